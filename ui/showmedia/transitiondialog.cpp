// The Transition Effects dialog and the merged values the ribbon shows.
#include "ui/showmedia/transitiondialog.h"

#include <algorithm>

#include "document/undohistory.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/transitionset.h"
#include "ui/showmedia/slideshowcommands.h"

namespace showmedia {

namespace {

using framework::EVT_EXECUTE;

// The spinner control's own messages. As used below, the maximum travels in lParam and the value
// in wParam.
constexpr int kSpinnerSetMin = WM_USER + 706;
constexpr int kSpinnerSetMax = WM_USER + 708;
constexpr int kSpinnerGetValue = WM_USER + 709;
constexpr int kSpinnerSetValue = WM_USER + 710;

// Slider position p holds the speed bits (6 - p) x 8192.
int16_t SpeedPosition(uint16_t bits) {
  return int16_t(6 - SpeedChoice(bits == 24576 ? 24576 : bits));
}

}  // namespace

// The dialog has no map entries of its own, so the base is handed the end entry directly.
CTransitionDialog::CTransitionDialog() : CQmModelessDialog(kTransitionTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_member;
}

// The bitmap is loaded at the first paint and kept while the dialog is closed and opened again, so
// only the object's end frees it.
CTransitionDialog::~CTransitionDialog() {
  if (m_previewBitmap) DeleteObject(m_previewBitmap);
}

// The package must be in m_edit before the window is made, because OnInitDialog fills the controls
// from it. An open dialog is only brought forward and refreshed, and the null selection leaves its
// slide list as the user had it.
int16_t CTransitionDialog::Open(CShowDocument& show, CSorterRibbon& ribbon) {
  m_show = &show;
  CopyPackageValues(ribbon.Current(), m_edit);
  m_effect = m_edit.GetEffect();
  m_direction = m_edit.GetDirectionBits();
  m_speed = m_edit.GetSpeedBits();
  if (IsOpen()) {
    ShowWindow(m_hWnd, SW_SHOW);
    BringWindowToTop(m_hWnd);
    ShowPackage(m_edit, nullptr);
    return 1;
  }
  return HandleEvent(kTransitionTemplate, EVT_EXECUTE, nullptr, nullptr);
}

// Both lists are filled before the last call to ShowPackage, which finds the effect by its item
// data and selects slides by line.
int16_t CTransitionDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  m_previewState = 1;
  CheckDlgButton(m_hWnd, TRANS_PREVIEW_ON, 1);
  CheckDlgButton(m_hWnd, TRANS_ALL, 0);
  SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_RESETCONTENT, 0, 0);
  for (int16_t e = 1; e <= kEffectCount; ++e) {
    const std::string name = foundation::LoadProgramString(uint16_t(STR_EFFECT_FIRST + e - 1), "");
    const LRESULT at =
        SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    // The effect number goes into the item data, so the code does not depend on the order in which
    // the list box keeps the names.
    SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_SETITEMDATA, WPARAM(at), LPARAM(e));
  }
  // Number, title, effect and advance columns under the captions above the list.
  const int16_t stops[] = {20, 90, 180};
  // Tab stops count in dialog units, quarters of an average character's width, and not in pixels.
  SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_SETTABSTOPS, 3, LPARAM(stops));
  SetScrollRange(GetDlgItem(m_hWnd, TRANS_SPEED), SB_CTL, 1, 5, FALSE);
  SendDlgItemMessage(m_hWnd, TRANS_SECONDS, kSpinnerSetMin, 0, 0);
  SendDlgItemMessage(m_hWnd, TRANS_SECONDS, kSpinnerSetMax, 0, 900);
  // 30 seconds is only the starting value; ShowPackage replaces it when the package has an advance
  // of zero or more.
  SendDlgItemMessage(m_hWnd, TRANS_SECONDS, kSpinnerSetValue, 30, 0);
  FillSlideList();
  // The slides selected in the show are the list's selection.
  std::string selection = m_show ? m_show->slides.MarkedString(0) : std::string();
  ShowPackage(m_edit, &selection);
  return answer;
}

// Rebuilds one line per slide and selects the same line numbers as before. On the first call the
// list is empty, so there is no selection to bring back.
void CTransitionDialog::FillSlideList() {
  if (!m_hWnd || !m_show) return;
  // While locked, DispatchEvent ignores selection changes, so the rebuild is not taken for the
  // user's choice. The lock is a flag and not a count: the end of this method also ends a lock
  // that the caller has set.
  m_listLocked = true;
  const std::string selection = ListSelection();
  SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_RESETCONTENT, 0, 0);
  for (int16_t i = 0; i < m_show->slides.PageCount(); ++i) {
    CShowSlide* slide = m_show->slides.PageSlide(i);
    std::string label;
    (void)FormatSlideLabel(label, "\t ", i, -1, -1, slide);
    const std::string line = FormatTransitionLine(label, slide->EffectiveTransition());
    SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_ADDSTRING, 0, LPARAM(line.c_str()));
  }
  for (size_t i = 0; i < selection.size(); ++i)
    if (selection[i] == '1') SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_SETSEL, 1, LPARAM(i));
  m_listLocked = false;
}

// One character per line: the second and third of four lines selected give "0110", the form that
// MarkedString has too. An error answer from LB_GETSEL is negative and counts as not selected.
std::string CTransitionDialog::ListSelection() const {
  std::string out;
  if (!m_hWnd) return out;
  const LRESULT count = SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    out += SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_GETSEL, WPARAM(i), 0) > 0 ? '1' : '0';
  return out;
}

void CTransitionDialog::SetSpeedPosition() {
  if (!m_hWnd) return;
  if (SpeedChoice(m_speed) == 3 && m_speed != 24576) m_speed = 16384;
  // A mixed speed has no position of its own and is shown at 3, the middle of the range 1 to 5.
  SetScrollPos(GetDlgItem(m_hWnd, TRANS_SPEED), SB_CTL,
               int16_t(m_speed) == kMixedValue ? 3 : SpeedPosition(m_speed), TRUE);
}

// Button ids and direction numbers differ by 31, so button 32 is direction 1 and button 51 is
// direction 20. The direction word holds the number times 256: 1280 is direction 5. The valid
// direction is worked out for the display alone, and m_direction keeps its value.
void CTransitionDialog::ShowDirections() {
  if (!m_hWnd) return;
  // Directions start at 1, so -1 for a mixed value leaves every button unchecked.
  const int16_t current = int16_t(m_direction) == kMixedValue
                              ? -1
                              : ValidDirection(m_effect, int16_t(m_direction / 256));
  for (uint16_t id = TRANS_FIRST_DIRECTION; id <= TRANS_LAST_DIRECTION; ++id) {
    const int16_t direction = int16_t(id - 31);
    HWND button = GetDlgItem(m_hWnd, id);
    if (!button) continue;
    ShowWindow(button, TakesDirection(m_effect, direction) ? SW_SHOW : SW_HIDE);
    SendMessage(button, BM_SETCHECK, direction == current ? 1 : 0, 0);
  }
}

// Takes over the package even without a window; only the controls need one. The package may be
// m_edit itself, as Open and OnInitDialog pass it. A null selection leaves the slide list alone,
// which matters when the change came from that list.
void CTransitionDialog::ShowPackage(const CTransitionProps& package, const std::string* selection) {
  CopyPackageValues(package, m_edit);
  m_effect = m_edit.GetEffect();
  m_direction = m_edit.GetDirectionBits();
  m_speed = m_edit.GetSpeedBits();
  if (!m_hWnd) return;
  // Setting the seconds can raise EN_CHANGE, which DispatchEvent would take as typing and answer
  // by checking the timed advance.
  m_listLocked = true;
  const LRESULT count = SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_GETCOUNT, 0, 0);
  // An effect that matches no item, such as a mixed one, leaves -1, and LB_SETCURSEL with -1
  // clears the selection.
  LRESULT chosen = -1;
  for (LRESULT i = 0; i < count; ++i)
    if (SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_GETITEMDATA, WPARAM(i), 0) == m_effect)
      chosen = i;
  SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_SETCURSEL, WPARAM(chosen), 0);
  ShowDirections();
  SetSpeedPosition();
  // -1 checks the manual button, and zero or more checks the timed one and fills in the seconds.
  // Other negative values check neither, a state that ApplyTransitionDialog reads back as
  // kMixedAdvance.
  const int16_t advance = m_edit.GetAdvance();
  CheckDlgButton(m_hWnd, TRANS_MANUAL, advance == -1 ? 1 : 0);
  CheckDlgButton(m_hWnd, TRANS_AFTER, advance >= 0 ? 1 : 0);
  if (advance >= 0) SendDlgItemMessage(m_hWnd, TRANS_SECONDS, kSpinnerSetValue, WPARAM(advance), 0);
  if (selection) {
    // An index of -1 addresses all lines, so the old selection is cleared before the new one is
    // set. The first selected slide is then scrolled to the top.
    SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_SETSEL, 0, LPARAM(-1));
    bool first = true;
    for (size_t i = 0; i < selection->size(); ++i)
      if ((*selection)[i] == '1') {
        SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_SETSEL, 1, LPARAM(i));
        if (first) SendDlgItemMessage(m_hWnd, TRANS_SLIDES, LB_SETTOPINDEX, WPARAM(i), 0);
        first = false;
      }
  }
  m_listLocked = false;
}

// Gathers the controls into m_edit and then lays that package over each chosen slide, with the old
// and new values recorded for undo.
void CTransitionDialog::ApplyTransitionDialog() {
  if (!m_show || !m_hWnd) return;
  if (IsDlgButtonChecked(m_hWnd, TRANS_AFTER)) {
    m_edit.SetAdvance(int16_t(SendDlgItemMessage(m_hWnd, TRANS_SECONDS, kSpinnerGetValue, 0, 0)));
  } else if (IsDlgButtonChecked(m_hWnd, TRANS_MANUAL)) {
    m_edit.SetAdvance(-1);
  } else {
    m_edit.SetAdvance(kMixedAdvance);
  }
  m_edit.SetEffect(m_effect);
  m_edit.SetField(1, 1, int16_t(m_speed));
  m_edit.SetField(1, 2, int16_t(m_direction));
  const bool all = IsDlgButtonChecked(m_hWnd, TRANS_ALL) != 0;
  const std::string selection = ListSelection();
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) (void)history->BeginUndoGroup();
  for (int16_t i = 0; i < m_show->slides.PageCount(); ++i) {
    // A slide beyond the end of the string counts as not selected: with "010" and five slides, the
    // last two are skipped.
    if (!all && (size_t(i) >= selection.size() || selection[size_t(i)] != '1')) continue;
    CShowSlide& slide = *m_show->slides.PageSlide(i);
    CTransitionProps before;
    // The package is applied to the slide in place, so the old values have to be copied first.
    CopyPackageValues(slide.transition, before);
    ApplyTransitionPackage(slide, m_edit);
    (void)RecordTransitionChange(*m_show, slide, before, slide.transition);
  }
  if (history) (void)history->EndUndoGroup();
  // Apply to All holds for one use; the next one goes by the list's selection again.
  CheckDlgButton(m_hWnd, TRANS_ALL, 0);
  m_listLocked = true;
  if (m_show->refreshSorter) m_show->refreshSorter(-1);
  FillSlideList();
  m_listLocked = false;
}

int16_t CTransitionDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  if (code == framework::EVT_QUERY) return 1;
  // The drawing whose slides the dialog shows may have been closed meanwhile.
  if (m_show && !IsLiveShowDocument(m_show)) m_show = nullptr;
  // 3 - state swaps 1 and 2. Only a repaint is asked for here, and the transition itself runs in
  // PaintPreview. The pane is not erased, and nothing happens while the preview is switched off.
  auto changed = [this] {
    if (IsDlgButtonChecked(m_hWnd, TRANS_PREVIEW_ON)) {
      m_previewState = int16_t(3 - m_previewState);
      m_previewChanged = true;
      InvalidateRect(GetDlgItem(m_hWnd, TRANS_PREVIEW), nullptr, FALSE);
    }
  };
  switch (id) {
    case TRANS_EFFECT:
      if (code == LBN_SELCHANGE) {
        const LRESULT at = SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_GETCURSEL, 0, 0);
        if (at >= 0)
          m_effect =
              int16_t(SendDlgItemMessage(m_hWnd, TRANS_EFFECT, LB_GETITEMDATA, WPARAM(at), 0));
        ShowDirections();
        SetSpeedPosition();
        changed();
      }
      return 1;
    case TRANS_SLIDES:
      if (code == LBN_SELCHANGE && !m_listLocked && m_show) {
        const std::string selection = ListSelection();
        // The null selection keeps the list as the user is just selecting it.
        ShowPackage(MergeTransitions(m_show->slides, selection, 0), nullptr);
      }
      return 1;
    case TRANS_AFTER:
      if (code == EVT_EXECUTE || code == BN_CLICKED) SetFocus(GetDlgItem(m_hWnd, TRANS_SECONDS));
      return 1;
    case TRANS_SECONDS:
      // Typing a number of seconds chooses the timed advance. The lock tells this from a value
      // that ShowPackage sets.
      if (code == EN_CHANGE && !m_listLocked) {
        CheckDlgButton(m_hWnd, TRANS_AFTER, 1);
        CheckDlgButton(m_hWnd, TRANS_MANUAL, 0);
      }
      return 1;
    case TRANS_PREVIEW_ON:
      changed();
      return 1;
    case IDOK:
      if (code == EVT_EXECUTE || code == BN_CLICKED) ApplyTransitionDialog();
      return 1;
    case IDCANCEL:
      // A modeless dialog ends by destroying its window, not through EndDialog. The object stays
      // for the next Open.
      if (code == EVT_EXECUTE || code == BN_CLICKED) ::DestroyWindow(m_hWnd);
      return 1;
    default:
      if (id >= TRANS_FIRST_DIRECTION && id <= TRANS_LAST_DIRECTION) {
        // Button 33 gives (33 - 31) x 256 = 512, which is direction 2.
        m_direction = uint16_t((id - 31) * 256);
        ShowDirections();
        changed();
        return 1;
      }
      return CQmModelessDialog::DispatchEvent(id, code, control, target);
  }
}

// The preview: one transition into the pane's top-left 150 x 100, from the slide shown to the
// other one of the preview bitmap (the upper in state 1, the lower in state 2). Unchanged, or
// with a mixed value, the picture is drawn plainly.
void CTransitionDialog::PaintPreview(HDC dc, const RECT& pane) {
  HBRUSH ground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &pane, ground);
  DeleteObject(ground);
  if (!m_previewBitmap)
    m_previewBitmap = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(kPreviewBitmap));
  if (!m_previewBitmap) return;
  // What the pane showed before the change: the other slide.
  const int16_t shown = m_previewState == 1 ? 100 : 0;
  const int16_t next = int16_t(100 - shown);
  // The fill above has covered the pane, so the old slide is drawn again for the transition to
  // start from.
  if (m_previewChanged) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(memory, m_previewBitmap);
    BitBlt(dc, pane.left, pane.top, kPreviewWidth, kPreviewHeight, memory, 0, shown, SRCCOPY);
    SelectObject(memory, was);
    DeleteDC(memory);
  }
  const bool mixed =
      m_effect < 1 || m_effect > kEffectCount || m_direction == 0xFFFF || m_speed == 0xFFFF;
  // The effect takes the low byte, the direction bits 8 to 12 and the speed bits 13 to 15. Effect
  // 8, direction 256 and speed 16384 give 0x4108.
  const uint16_t word =
      m_previewChanged && !mixed
          ? uint16_t((m_effect & 0xFF) | (m_direction & 0x1F00) | (m_speed & 0xE000))
          : 0;
  TransitionSet set;
  if (AllocTransitions(set, 1) &&
      AddTransition(set, dc, word, m_previewBitmap, POINT{pane.left, pane.top},
                    SIZE{kPreviewWidth, kPreviewHeight}, POINT{0, next},
                    SIZE{kPreviewWidth, kPreviewHeight})) {
    if (!StartShowTimer(set)) {
      EndTransitions(set, true);
    } else {
      // The timer only counts down; each look at the queue is where it runs. Bounded, so that
      // a clock that stands still cannot hold the dialog.
      DWORD last = GetTickCount();
      int still = 0;
      // PM_NOREMOVE leaves the messages in the queue for the program's own loop. The counter
      // starts again whenever the tick changes, so the limit ends a stopped clock and not a long
      // transition.
      while (!PollTransitions(set)) {
        MSG m;
        (void)PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
        const DWORD now = GetTickCount();
        if (now != last) {
          last = now;
          still = 0;
        } else if (++still > 100000) {
          EndTransitions(set, true);
          break;
        }
      }
    }
  }
  // A later repaint that no change has caused then draws the picture without a transition.
  m_previewChanged = false;
}

LRESULT CTransitionDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // In 16-bit Windows the scroll bar's handle is in the high word of lParam, the thumb position in
  // the low word and the scroll code in wParam.
  if (message == WM_HSCROLL && HWND(HIWORD(lParam)) == GetDlgItem(m_hWnd, TRANS_SPEED)) {
    HWND slider = GetDlgItem(m_hWnd, TRANS_SPEED);
    int position = GetScrollPos(slider, SB_CTL);
    switch (wParam) {
      case SB_LINELEFT:
      case SB_PAGELEFT:
        --position;
        break;
      case SB_LINERIGHT:
      case SB_PAGERIGHT:
        ++position;
        break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        position = int16_t(LOWORD(lParam));
        break;
      case SB_LEFT:
        position = 1;
        break;
      case SB_RIGHT:
        position = 5;
        break;
      default:
        // Other codes, such as the end of scrolling, return here so that they do not start another
        // preview.
        return 0;
    }
    // A step past an end is taken back: left from 1 gives 0, which becomes 1 again.
    position = std::clamp(position, 1, 5);
    // A scroll bar control does not move its thumb by itself, so the new position has to be set.
    SetScrollPos(slider, SB_CTL, position, TRUE);
    // Position 1 gives 40960 and position 5 gives 8192, so the word falls as the slider moves
    // right.
    m_speed = uint16_t((6 - position) * 8192);
    if (IsDlgButtonChecked(m_hWnd, TRANS_PREVIEW_ON)) {
      m_previewState = int16_t(3 - m_previewState);
      m_previewChanged = true;
      InvalidateRect(GetDlgItem(m_hWnd, TRANS_PREVIEW), nullptr, FALSE);
    }
    return 0;
  }
  if (message == WM_DRAWITEM && wParam == TRANS_PREVIEW) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Focus and selection notices are answered without drawing, as the picture does not depend on
    // them.
    if (item->itemAction == ODA_DRAWENTIRE) PaintPreview(item->hDC, item->rcItem);
    return TRUE;
  }
  return CQmModelessDialog::WindowProc(message, wParam, lParam);
}

// The ribbon's current package is updated even when display is false, so a dialog opened later
// starts from the merged values. An open dialog also gets the selection string, so its list
// follows.
void MergeSelectedTransitions(const std::string& selection, bool display, bool dialog,
                              CShowDocument& show, CSorterRibbon& ribbon) {
  CTransitionProps merged = MergeTransitions(show.slides, selection, 0);
  CopyPackageValues(merged, ribbon.Current());
  if (display) ShowRibbonTransition(ribbon.Current());
  if (dialog && ribbon.Dialog() && ribbon.Dialog()->IsOpen())
    ribbon.Dialog()->ShowPackage(merged, &selection);
}

}  // namespace showmedia
