// The show's control panel and the window classes of a show run.
#include "ui/showmedia/controlpanel.h"

#include <cstdio>
#include <memory>

#include "chrome/framecontrol.h"
#include "chrome/onxbutton.h"
#include "chrome/panelbutton.h"
#include "chrome/showslider.h"
#include "platform/classlib/wnd.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showprefsdialog.h"
#include "ui/showmedia/showview.h"
#include "win/gdi.h"
#include "win/user.h"

namespace showmedia {

namespace {

// Runs the modeless dialog that steers a running slide show, and registers the window classes a
// run needs. One panel at a time lives in g_panel; a window message finds it through DialogProc,
// goes to OnMessage and, for a control, on to OnCommand. Choosing a slide changes just the panel's
// own selection until Go hands it to the view, while pausing, volume and closing are asked of the
// show window by command messages. A keyboard hook, set while the dialog is initialised, acts on
// some keys before the controls see them.
std::unique_ptr<CShowControlPanel> g_panel;
// Set just while CreateDialogParam runs, when DialogProc gets messages for a window whose handle
// the panel doesn't know yet.
CShowControlPanel* g_creating = nullptr;

enum : uint16_t { MSG_OUT_OF_MEMORY = 5507, MSG_ABOUT = 5523 };

struct ButtonSpec {
  uint16_t id;
  uint16_t style;
  bool gapBefore;
};
// The order fixes both the place on the panel and the picture, since a button's index is also its
// row in the bitmap. The MIDI button has to stay last: building stops there when the show has no
// media.
constexpr ButtonSpec kButtons[] = {
    {PANEL_FIRST, chrome::PBS_PUSH, false},   {PANEL_PREVIOUS, chrome::PBS_PUSH, false},
    {PANEL_NEXT, chrome::PBS_PUSH, false},    {PANEL_LAST, chrome::PBS_PUSH, false},
    {PANEL_END, chrome::PBS_PUSH, true},      {PANEL_GO, chrome::PBS_PUSH, false},
    {PANEL_PAUSE, chrome::PBS_TOGGLE, false}, {PANEL_STOP_MIDI, chrome::PBS_PUSH, true},
};
constexpr uint16_t kNavigationButtons[] = {PANEL_FIRST, PANEL_PREVIOUS, PANEL_NEXT, PANEL_LAST,
                                           PANEL_GO};
constexpr uint16_t kFontControls[] = {PANEL_SLIDES, PANEL_NUMBER,      PANEL_OF,
                                      PANEL_COUNT,  PANEL_PREFERENCES, PANEL_VOLUME_LABEL};

BOOL CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    RECT r;
    GetWindowRect(dialog, &r);
    SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

CShowControlPanel::CShowControlPanel(CShowView& view)
    : m_view(view), m_selection(view.CurrentSlide()) {}

CShowControlPanel::~CShowControlPanel() {
  RemoveHook();
  if (m_dialog) {
    HWND dialog = m_dialog;
    // Cleared before the window is destroyed, so that DialogProc no longer matches the dying
    // dialog to this panel. WM_DESTROY therefore doesn't reach OnMessage, which is why the hook is
    // removed first.
    m_dialog = 0;
    DestroyWindow(dialog);
  }
  if (m_speaker) DeleteObject(m_speaker);
}

bool CShowControlPanel::HasMedia() const {
  return m_view.Prefs() && m_view.Prefs()->mediaAvailable;
}

bool CShowControlPanel::Create() {
  g_creating = this;
  HWND dialog = CreateDialogParam(AfxGetInstanceHandle(),
                                  MAKEINTRESOURCE(HasMedia() ? PANEL_MEDIA : PANEL_PLAIN),
                                  m_view.GetSafeHwnd(), &DialogProc, LPARAM(this));
  g_creating = nullptr;
  if (!dialog) {
    m_dialog = 0;
    return false;
  }
  m_dialog = dialog;
  ShowWindow(dialog, SW_SHOW);
  return true;
}

void CShowControlPanel::RemoveHook() {
  if (m_hook) {
    UnhookWindowsHookEx(m_hook);
    m_hook = 0;
  }
}

void CShowControlPanel::CreateShowControlPanel() {
  // The margins come from the system font: with base units of 8 by 16, x0 is 7 and y0 is 16 / 2 -
  // 1 = 7.
  const DWORD units = GetDialogBaseUnits();
  const int x0 = LOWORD(units) - 1, y0 = HIWORD(units) / 2 - 1;
  HINSTANCE instance = AfxGetInstanceHandle();
  int x = x0;
  bool first = true;
  uint8_t cell = 0;
  for (const ButtonSpec& spec : kButtons) {
    if (spec.id == PANEL_STOP_MIDI && !HasMedia()) break;
    // Neighbours overlap by one pixel. A gap puts 2 * x0 + 1 pixels after the previous cell
    // instead, 15 when x0 is 7.
    if (!first) x = spec.gapBefore ? x + kPanelCellWidth + 2 * x0 + 1 : x + kPanelCellWidth - 1;
    first = false;
    HWND button = CreateWindow(chrome::kPanelButtonClass, "", WS_CHILD | WS_VISIBLE | spec.style, x,
                               y0, kPanelCellWidth, kPanelCellHeight, m_dialog,
                               HMENU(uintptr_t(spec.id)), instance, nullptr);
    if (button) {
      chrome::PanelButtonInfo info;
      info.bitmapId = uint8_t(IDB_PANEL_BUTTONS);
      info.width = kPanelCellWidth;
      info.height = kPanelCellHeight;
      info.row = cell;
      uint8_t packed[chrome::kPanelButtonInfoSize];
      chrome::PackPanelButtonInfo(info, packed);
      SendMessage(button, chrome::PBM_SETINFO, 0, LPARAM(packed));
      m_buttons.push_back(button);
    }
    // Counts a button that failed to be created too, so the ones after it keep their own pictures.
    ++cell;
  }
  UpdatePanelButtons();
  m_hook = SetWindowsHookEx(WH_KEYBOARD, &PanelKeyboardHook, instance, GetCurrentTask());
}

// Moves the panel's choice without touching the show. The index counts from 0 and the number shown
// from 1, so index 4 reads as 5. With updateList false the list is left alone, as when it made the
// change itself.
void CShowControlPanel::SelectPanelSlide(int16_t index, bool updateList) {
  m_selection = index;
  if (!m_dialog) return;
  if (updateList) SendDlgItemMessage(m_dialog, PANEL_SLIDES, CB_SETCURSEL, WPARAM(index), 0);
  char text[16];
  std::snprintf(text, sizeof text, "%u", unsigned(uint16_t(index + 1)));
  SetDlgItemText(m_dialog, PANEL_NUMBER, text);
}

void CShowControlPanel::UpdatePanelButtons() {
  if (!m_dialog) return;
  const bool paused = m_view.IsPaused();
  if (HWND pause = GetDlgItem(m_dialog, PANEL_PAUSE))
    SendMessage(pause, chrome::PBM_SETCHECK, paused ? 1 : 0, 0);
  for (uint16_t id : kNavigationButtons)
    if (HWND button = GetDlgItem(m_dialog, id)) EnableWindow(button, !paused);
}

void CShowControlPanel::OnInit() {
  RECT r;
  GetWindowRect(m_dialog, &r);
  SetWindowPos(m_dialog, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top), 0, 0, SWP_NOSIZE);
  CreateShowControlPanel();
  m_speaker = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_PANEL_SPEAKER));
  const CVelaroPrefs* prefs = m_view.Prefs();
  if (HasMedia()) {
    HWND slider = GetDlgItem(m_dialog, PANEL_VOLUME);
    SendMessage(slider, chrome::SLM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessage(slider, chrome::SLM_SETLINE, 1, 0);
    SendMessage(slider, chrome::SLM_SETPAGE, 0, MAKELPARAM(50, 10));
    SendMessage(slider, chrome::SLM_SETPOS, WPARAM(prefs->masterVolume), 0);
    EnableWindow(slider, !prefs->runSilent);
  }
  LOGFONT system{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  // The ANSI font has no Japanese characters, so where the system font is Shift-JIS the dialog
  // keeps the font it has.
  if (system.lfCharSet != SHIFTJIS_CHARSET) {
    HGDIOBJ font = GetStockObject(ANSI_VAR_FONT);
    SendMessage(m_dialog, WM_SETFONT, WPARAM(font), 0);
    for (uint16_t id : kFontControls)
      if (HWND control = GetDlgItem(m_dialog, id))
        SendMessage(control, WM_SETFONT, WPARAM(font), 0);
  }
  HWND list = GetDlgItem(m_dialog, PANEL_SLIDES);
  for (int16_t i = 0; i < m_view.SlideCount(); ++i) {
    CSlideInfo* entry = m_view.SlideEntry(i);
    // A slide without an entry still gets a blank line, because the position in the list is used
    // as the slide's index.
    SendMessage(list, CB_ADDSTRING, 0, LPARAM(entry ? entry->name.c_str() : ""));
  }
  SelectPanelSlide(m_selection, true);
  char count[16];
  std::snprintf(count, sizeof count, "%d", int(m_view.SlideCount()));
  SetDlgItemText(m_dialog, PANEL_COUNT, count);
  if (HMENU system = GetSystemMenu(m_dialog, FALSE)) {
    char about[64] = "";
    LoadString(AfxGetInstanceHandle(), MSG_ABOUT, about, sizeof about);
    AppendMenu(system, MF_SEPARATOR, 0, nullptr);
    AppendMenu(system, MF_STRING, PANEL_ABOUT_COMMAND, about);
  }
}

// Works in int so that a step past either end can be seen before it is narrowed. With five slides
// and the last chosen, +1 gives 5, which becomes 0 when the show runs continuously and 4
// otherwise. Callers show the result through SelectPanelSlide.
void CShowControlPanel::MoveSelection(int delta) {
  const int16_t count = m_view.SlideCount();
  if (count <= 0) return;
  int next = m_selection + delta;
  const bool wrap = m_view.Prefs() && m_view.Prefs()->runContinuously;
  if (next < 0) next = wrap ? count - 1 : 0;
  if (next >= count) next = wrap ? 0 : count - 1;
  m_selection = int16_t(next);
}

void CShowControlPanel::Go() {
  if (m_view.IsPaused() || m_selection == m_view.CurrentSlide()) return;
  m_view.SetCurrentSlide(m_selection);
  SendMessage(m_view.GetSafeHwnd(), WM_COMMAND, SHOWCMD_REDISPLAY, 0);
}

void CShowControlPanel::OnPreferences() {
  CVelaroPrefs* prefs = m_view.Prefs();
  if (!prefs) return;
  const int16_t full = prefs->fullOptions;
  // Raised just for the length of the dialog and put back afterwards, so the stored setting isn't
  // changed by opening it here.
  if (prefs->mediaAvailable) prefs->fullOptions = 1;
  RunShowPrefsDialog(*prefs, false, false, m_dialog, AfxGetInstanceHandle());
  prefs->fullOptions = full;
  if (!m_dialog) return;
  if (prefs->runContinuously) m_view.AllowPrebuild();
  m_view.RefreshCue();
  HWND show = m_view.GetSafeHwnd();
  if (HasMedia()) {
    EnableWindow(GetDlgItem(m_dialog, PANEL_VOLUME), !prefs->runSilent);
    if (prefs->runSilent) PostMessage(show, WM_COMMAND, SHOWCMD_APPLY_SILENT, 0);
  }
  if (prefs->runManual) PostMessage(show, WM_COMMAND, SHOWCMD_STOP_TIMER, 0);
  m_view.ReloadPointerCursor();
}

void CShowControlPanel::OnCommand(uint16_t id, uint16_t code) {
  HWND show = m_view.GetSafeHwnd();
  switch (id) {
    case PANEL_FIRST:
    case PANEL_LAST:
      if (code == chrome::PBN_CLICKED)
        SelectPanelSlide(id == PANEL_FIRST ? int16_t(0) : int16_t(m_view.SlideCount() - 1), true);
      return;
    case PANEL_PREVIOUS:
    case PANEL_NEXT: {
      const int delta = id == PANEL_NEXT ? 1 : -1;
      if (code == chrome::PBN_CLICKED) {
        // A threshold still at its starting value means that holding the button hasn't moved
        // anything yet, so the click makes the step itself. After a repeat the click just resets
        // both counters; otherwise letting go would add one step too many.
        if (m_threshold == kRepeatThreshold) {
          MoveSelection(delta);
          SelectPanelSlide(m_selection, true);
        }
        m_repeat = 0;
        m_threshold = kRepeatThreshold;
      } else if (code == chrome::PBN_HELD) {
        if (++m_repeat > m_threshold) {
          MoveSelection(delta);
          SelectPanelSlide(m_selection, false);
          m_repeat = 0;
          // Holding speeds up: the wait drops by 250 while it is at least 300, then settles at 50.
          // From 550 it would go to 300, to 50 and stay there.
          m_threshold = m_threshold >= 300 ? uint16_t(m_threshold - 250) : uint16_t(50);
        }
      }
      return;
    }
    case PANEL_SLIDES:
      if (code == CBN_SELCHANGE) {
        LRESULT index = SendDlgItemMessage(m_dialog, PANEL_SLIDES, CB_GETCURSEL, 0, 0);
        if (index >= 0) SelectPanelSlide(int16_t(index), false);
      }
      return;
    case PANEL_GO:
      if (code == chrome::PBN_CLICKED) Go();
      return;
    case PANEL_END:
      if (code == chrome::PBN_CLICKED) m_view.RequestEnd();
      return;
    case PANEL_PAUSE:
      if (code == chrome::PBN_CLICKED) {
        SendMessage(show, WM_COMMAND, SHOWCMD_PAUSE, 0);
        // The pause command is handled before SendMessage returns and may have closed the panel,
        // so members are touched just if this panel is still the current one.
        if (g_panel.get() == this) UpdatePanelButtons();
      }
      return;
    case PANEL_STOP_MIDI:
      if (code == chrome::PBN_CLICKED) SendMessage(show, WM_COMMAND, SHOWCMD_STOP_MIDI, 0);
      return;
    case PANEL_VOLUME:
      if (code == chrome::SLN_CHANGING || code == chrome::SLN_CHANGED) {
        LRESULT position = SendDlgItemMessage(m_dialog, PANEL_VOLUME, chrome::SLM_GETPOS, 0, 0);
        SendMessage(show, WM_COMMAND, SHOWCMD_VOLUME, LPARAM(position));
      }
      return;
    case PANEL_PREFERENCES:
      if (code == BN_CLICKED) OnPreferences();
      return;
    case IDCANCEL:
      // Posted, so the panel is not deleted while its own handler is running.
      PostMessage(show, WM_COMMAND, SHOWCMD_CLOSE_PANEL, 0);
      return;
    default:
      return;
  }
}

void CShowControlPanel::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_dialog, &ps);
  HWND slider = GetDlgItem(m_dialog, PANEL_VOLUME);
  if (HasMedia() && slider && m_speaker) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
      EndPaint(m_dialog, &ps);
      ShowShowError(MSG_OUT_OF_MEMORY, 808, 5, m_dialog, nullptr);
      return;
    }
    RECT r;
    GetWindowRect(slider, &r);
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ScreenToClient(m_dialog, &topLeft);
    ScreenToClient(m_dialog, &bottomRight);
    // Centres the 25 pixel high pictures on the slider: one 15 high puts them 5 above its top.
    const int y = topLeft.y - (25 - (bottomRight.y - topLeft.y)) / 2;
    HGDIOBJ was = SelectObject(memory, m_speaker);
    BitBlt(dc, topLeft.x - 16, y, 11, 25, memory, 0, 0, SRCCOPY);
    BitBlt(dc, bottomRight.x + 5, y, 26, 25, memory, 0, 25, SRCCOPY);
    // A bitmap still selected into a device context can't be deleted, and the destructor deletes
    // this one.
    SelectObject(memory, was);
    DeleteDC(memory);
  }
  EndPaint(m_dialog, &ps);
}

BOOL CShowControlPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case WM_COMMAND:
      // The 16-bit message layout: the control's code comes in the high word of lParam, not of
      // wParam.
      OnCommand(LOWORD(wParam), HIWORD(lParam));
      return TRUE;
    case WM_PAINT:
      if (!HasMedia()) return FALSE;
      Paint();
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == (PANEL_ABOUT_COMMAND & 0xFFF0) && wParam == PANEL_ABOUT_COMMAND) {
        DialogBox(AfxGetInstanceHandle(), MAKEINTRESOURCE(SHOW_ABOUT), m_dialog, &AboutProc);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // Handled before it returns and may delete this panel, so nothing of the object is used
      // after it.
      SendMessage(m_view.GetSafeHwnd(), WM_COMMAND, SHOWCMD_CLOSE_PANEL, 0);
      return TRUE;
    case WM_DESTROY:
      RemoveHook();
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL CALLBACK CShowControlPanel::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  CShowControlPanel* panel = nullptr;
  // Some messages arrive before WM_INITDIALOG, so the first one of any kind supplies the handle.
  // After that the window is recognised by it, and messages for another dialog are left unhandled.
  if (g_creating && (message == WM_INITDIALOG || !g_creating->m_dialog)) {
    panel = g_creating;
    panel->m_dialog = dialog;
  } else if (g_panel && g_panel->m_dialog == dialog) {
    panel = g_panel.get();
  }
  return panel ? panel->OnMessage(message, wParam, lParam) : FALSE;
}

LRESULT CALLBACK CShowControlPanel::PanelKeyboardHook(int code, WPARAM key, LPARAM data) {
  CShowControlPanel* panel = g_panel.get();
  // Bit 30 tells that the key was already down, so a first press passes on and the release, or a
  // repeat, is acted on. Negative codes must be passed on as well.
  if (!panel || !panel->m_dialog || code < 0 || !(uint32_t(data) & (1u << 30)))
    return panel ? CallNextHookEx(panel->m_hook, code, key, data) : 0;
  HWND show = panel->m_view.GetSafeHwnd();
  if (key == VK_PAUSE || key == VK_ESCAPE || key == VK_DELETE || (key >= VK_F2 && key <= VK_F12)) {
    SendMessage(show, WM_KEYUP, key, data);
    // A nonzero result keeps the key from the focused control.
    return 1;
  }
  if (key == VK_TAB) {
    SendMessage(panel->m_dialog, WM_NEXTDLGCTL, 0, 0);
    return 1;
  }
  if (key == VK_RETURN) {
    panel->Go();
    return 1;
  }
  return CallNextHookEx(panel->m_hook, code, key, data);
}

// The show's panel.

CShowControlPanel* CurrentControlPanel() {
  return g_panel.get();
}

void OpenControlPanel(CShowView& view) {
  if (g_panel && g_panel->Window()) {
    SetFocus(g_panel->Window());
    return;
  }
  auto panel = std::make_unique<CShowControlPanel>(view);
  CShowControlPanel* made = panel.get();
  // Stored before Create, because after the first message DialogProc finds the panel through
  // g_panel while the dialog is still being set up.
  g_panel = std::move(panel);
  if (!made->Create()) {
    g_panel.reset();
    view.SetControlPanel(0);
    ShowShowError(MSG_OUT_OF_MEMORY, 955, kShowWindowModule, view.GetSafeHwnd(), nullptr);
    return;
  }
  view.SetControlPanel(made->Window());
}

void CloseControlPanel(CShowView& view) {
  view.SetControlPanel(0);
  if (!g_panel) return;
  // The panel may be deleting itself from one of its own messages: take it out first.
  std::unique_ptr<CShowControlPanel> panel = std::move(g_panel);
  // With g_panel already empty, messages and keys arriving during the destruction find no panel.
  panel.reset();
  if (HWND show = view.GetSafeHwnd()) SetFocus(show);
}

void SelectPanelSlide(CShowView&, int16_t index) {
  if (g_panel) g_panel->SelectPanelSlide(index, true);
}

void UpdatePanelButtons(CShowView&) {
  if (g_panel) g_panel->UpdatePanelButtons();
}

// The window classes of a run.

bool ShowClassRegistration::Register(HINSTANCE instance) {
  // Registers just the classes this instance lacks and notes each one it added. On a failure the
  // notes made so far stay, so Unregister can take back a partly finished registration.
  WNDCLASS had{};
  if (!GetClassInfo(instance, chrome::kPanelButtonClass, &had)) {
    if (!chrome::RegisterPanelButtonClass(instance)) return false;
    m_panelButton = true;
  }
  if (!GetClassInfo(instance, chrome::kFrameClass, &had)) {
    if (!chrome::RegisterFrameClass(instance)) return false;
    m_frame = true;
  }
  if (!GetClassInfo(instance, chrome::kOnxButtonClass, &had)) {
    if (!chrome::RegisterOnxBtn(instance)) return false;
    m_button = true;
  }
  // What the program lacks of the preferences dialog's classes.
  if (!RegisterShowPrefsClasses(instance, m_prefsClasses)) return false;
  if (!GetClassInfo(instance, chrome::kShowSliderClass, &had)) {
    if (!chrome::RegisterShowSliderClass(instance)) return false;
    m_slider = true;
  }
  return true;
}

// Removes what Register added and leaves classes that were there before. The notes are cleared at
// the end, so a second call doesn't remove the four flagged classes again.
void ShowClassRegistration::Unregister(HINSTANCE instance) {
  if (m_panelButton) UnregisterClass(chrome::kPanelButtonClass, instance);
  UnregisterShowPrefsClasses(instance, m_prefsClasses);
  if (m_frame) UnregisterClass(chrome::kFrameClass, instance);
  if (m_button) chrome::UnregisterOnxBtn(instance);
  if (m_slider) UnregisterClass(chrome::kShowSliderClass, instance);
  m_panelButton = m_frame = m_button = m_slider = false;
  m_prefsClasses = 0;
}

}  // namespace showmedia
