// The preferences dialog and its two window classes.
#include "showmedia/showprefsdialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace showmedia {

namespace {

// Runs the modal preferences dialog and registers two window classes for it. RunShowPrefsDialog
// adds the classes if asked, runs the dialog, removes what it added and saves on OK. DialogProc
// finds the running object through g_running and hands messages to it. The pointer id and the
// seconds are edited in members, while the other choices live in the controls themselves. OnOK
// alone copies them into the caller's preferences, so Cancel changes nothing.
constexpr const char* kFrameClass = "FrameClass";
constexpr const char* kButtonClass = "OnxBtn";
// The system button's own procedure, taken when the class is registered; ButtonProc forwards every
// message to it.
WNDPROC g_buttonProc = nullptr;
// The pointer preview's icon id: window word 4, beside the frame control's kind and width.
constexpr int kPreviewIconWord = 4;

// The pointer preview: the icon of the pointer id centred on the window colour inside a thin
// border. The dialog puts it in place of the frame's own painting, whichever frame class the
// program has.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  // Shrinking the rectangle by one border width leaves a black edge from the first fill showing
  // round the second.
  InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, window);
  DeleteObject(window);
  const uint16_t iconId = uint16_t(GetWindowWord(hwnd, kPreviewIconWord));
  if (iconId) {
    HINSTANCE module = HINSTANCE(GetWindowWord(GetParent(hwnd), GWW_HINSTANCE));
    if (HICON icon = LoadIcon(module, MAKEINTRESOURCE(iconId))) {
      const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
      // For a client area 64 wide and a border of 1, r runs from 1 to 63, and an icon 32 wide
      // starts at (1 + 63 - 32) / 2 = 16.
      DrawIcon(dc, (r.left + r.right - cx) / 2, (r.top + r.bottom - cy) / 2, icon);
    }
  }
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(g_buttonProc, hwnd, message, wParam, lParam);
}

// The dialog whose messages DialogProc handles; null when none is running.
CShowPrefsDialog* g_running = nullptr;

}  // namespace

// The registered bits report only the classes added by this call. A class that already exists is
// used as it is and left out of the bits, so the later unregistering doesn't remove it.
bool RegisterShowPrefsClasses(HINSTANCE instance, uint8_t& registered) {
  registered = 0;
  WNDCLASS had{};
  if (!GetClassInfo(instance, kFrameClass, &had)) {
    // A plain window for the pointer preview, which the dialog paints itself.
    WNDCLASS frame{};
    frame.lpfnWndProc = &DefWindowProc;
    // Room for three words; the preview's icon id is the last, at offset 4.
    frame.cbWndExtra = 6;
    frame.hInstance = instance;
    frame.hCursor = LoadCursor(0, IDC_ARROW);
    frame.lpszClassName = kFrameClass;
    if (!RegisterClass(&frame)) return false;
    registered |= SHOWPREFS_FRAME;
  }
  if (!GetClassInfo(instance, kButtonClass, &had)) {
    WNDCLASS button{};
    // The new class is a copy of the system button with only its procedure, instance and name
    // changed, so it looks and behaves the same.
    bool made = GetClassInfo(0, "button", &button) != 0;
    if (made) {
      g_buttonProc = button.lpfnWndProc;
      button.lpfnWndProc = &ButtonProc;
      button.hInstance = instance;
      button.lpszClassName = kButtonClass;
      made = RegisterClass(&button) != 0;
    }
    if (!made) {
      // Takes back the frame class if this call had added it, so a failure leaves nothing
      // registered behind.
      UnregisterShowPrefsClasses(instance, registered);
      registered = 0;
      return false;
    }
    registered |= SHOWPREFS_BUTTON;
  }
  return true;
}

void UnregisterShowPrefsClasses(HINSTANCE instance, uint8_t registered) {
  if (registered & SHOWPREFS_FRAME) UnregisterClass(kFrameClass, instance);
  if (registered & SHOWPREFS_BUTTON) UnregisterClass(kButtonClass, instance);
}

int RunShowPrefsDialog(CVelaroPrefs& prefs, bool registerClasses, bool save, HWND owner,
                       HINSTANCE instance) {
  uint8_t registered = 0;
  if (registerClasses && !RegisterShowPrefsClasses(instance, registered)) return -1;
  CShowPrefsDialog dialog(prefs, owner);
  const int result = dialog.Run(instance);
  // Must follow Run: a class can't be unregistered while a window of it exists.
  UnregisterShowPrefsClasses(instance, registered);
  if (save && result == IDOK) WriteShowPrefs(prefs);
  return result;
}

CShowPrefsDialog::CShowPrefsDialog(CVelaroPrefs& prefs, HWND owner)
    : m_prefs(prefs),
      m_owner(owner),
      m_full(prefs.fullOptions != 0),
      m_pointerId(prefs.pointerId),
      m_seconds(prefs.runAllAutoTime) {}

int CShowPrefsDialog::Run(HINSTANCE instance) {
  // The previous value is put back afterwards, so a dialog started while another runs doesn't cut
  // the outer one off from its messages.
  CShowPrefsDialog* outer = g_running;
  g_running = this;
  const int result =
      DialogBoxParam(instance, MAKEINTRESOURCE(TemplateId()), m_owner, &DialogProc, LPARAM(this));
  g_running = outer;
  return result;
}

BOOL CALLBACK CShowPrefsDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  CShowPrefsDialog* self = g_running;
  if (!self) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      // In the 16-bit message layout wParam is the control id and the high word of lParam the
      // notification code; for WM_VSCROLL below, that high word is the scroll bar's window.
      self->OnCommand(uint16_t(wParam), HIWORD(lParam));
      return TRUE;
    case WM_VSCROLL:
      if (GetDlgCtrlID(HWND(uintptr_t(HIWORD(lParam)))) == PREFS_POINTER_SCROLL)
        self->OnPointerScroll(uint16_t(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void CShowPrefsDialog::Check(uint16_t id, bool on) {
  CheckDlgButton(m_dialog, id, on ? 1 : 0);
}

bool CShowPrefsDialog::IsChecked(uint16_t id) const {
  return IsDlgButtonChecked(m_dialog, id) != 0;
}

void CShowPrefsDialog::Enable(uint16_t id, bool on) {
  if (HWND item = GetDlgItem(m_dialog, id)) EnableWindow(item, on);
}

void CShowPrefsDialog::OnInit(HWND dialog) {
  // Set first, because Check, Enable and ShowSeconds all work through m_dialog.
  m_dialog = dialog;
  RECT r;
  GetWindowRect(dialog, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Every control takes the variable-pitch ANSI font unless the system font is Japanese.
  LOGFONT system{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  if (system.lfCharSet != SHIFTJIS_CHARSET) {
    HFONT font = HFONT(GetStockObject(ANSI_VAR_FONT));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      SendMessage(child, WM_SETFONT, WPARAM(font), 0);
  }
  Check(PREFS_SHOW_POINTER, m_prefs.showPointer);
  Enable(PREFS_POINTER_SCROLL, m_prefs.showPointer);
  SetScrollRange(GetDlgItem(dialog, PREFS_POINTER_SCROLL), SB_CTL, kFirstPointerId, kLastPointerId,
                 FALSE);
  SetScrollPos(GetDlgItem(dialog, PREFS_POINTER_SCROLL), SB_CTL, m_pointerId, TRUE);
  if (HWND preview = GetDlgItem(dialog, PREFS_POINTER_PREVIEW)) {
    // From here on the frame control paints through PreviewProc, which reads the icon id from
    // window word 4, so its class must reserve at least six extra bytes.
    SetWindowPtr(preview, GWL_WNDPROC, LONG_PTR(&PreviewProc));
    SetWindowWord(preview, kPreviewIconWord, WORD(PointerIconId(m_pointerId)));
  }
  Check(PREFS_VISIBLE_CUE, m_prefs.visibleCue);
  Check(PREFS_AUDIBLE_CUE, m_prefs.audibleCue);
  Check(PREFS_CHANGE_TRANSITIONS, m_prefs.changeTransitions);
  Enable(PREFS_FASTER, m_prefs.changeTransitions);
  Enable(PREFS_SLOWER, m_prefs.changeTransitions);
  Check(PREFS_FASTER, m_prefs.runFaster);
  Check(PREFS_SLOWER, !m_prefs.runFaster);
  Check(PREFS_RUN_CONTINUOUSLY, m_prefs.runContinuously);
  // Without the full options the remaining controls aren't touched; OnOK makes the same split and
  // stores the override box as runManual.
  if (!m_full) {
    Check(PREFS_OVERRIDE, m_prefs.runManual);
    return;
  }
  Check(PREFS_VIA_HYPERLINK, m_prefs.runViaHyperlink);
  Check(PREFS_DIM_BODY, m_prefs.dimBodyText);
  Check(PREFS_DISABLE_ESC, m_prefs.disableEsc);
  Check(PREFS_MUTE, m_prefs.mediaAvailable && m_prefs.runSilent);
  Enable(PREFS_MUTE, m_prefs.mediaAvailable);
  Check(PREFS_PREBUILD, m_prefs.alwaysPrebuild);
  ShowSeconds();
  // As Specified is tested first and automatic is what remains, the same precedence the settings
  // constructor uses.
  const uint16_t advance = m_prefs.runAsSpecified ? PREFS_AS_SPECIFIED
                           : m_prefs.runManual    ? PREFS_ALL_MANUAL
                                                  : PREFS_ALL_AUTOMATIC;
  CheckRadioButton(dialog, PREFS_ALL_AUTOMATIC, PREFS_AS_SPECIFIED, advance);
  // Comes after the hyperlink box is set, since it reads that box.
  EnableAdvanceControls();
}

// The hyperlink box turns the advance choices and the seconds off and Disable Esc on; clearing it
// does the reverse. Only the enabled state changes, so checks and text survive.
void CShowPrefsDialog::EnableAdvanceControls() {
  const bool viaLink = IsChecked(PREFS_VIA_HYPERLINK);
  for (uint16_t id : {PREFS_AS_SPECIFIED, PREFS_ALL_MANUAL, PREFS_ALL_AUTOMATIC, PREFS_SECONDS,
                      PREFS_PLUS, PREFS_MINUS, PREFS_SECONDS_LABEL})
    Enable(id, !viaLink);
  Enable(PREFS_DISABLE_ESC, viaLink);
}

void CShowPrefsDialog::ShowSeconds() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", m_seconds);
  // SetDlgItemText makes the edit control send EN_CHANGE before it returns. The flag lets
  // OnCommand ignore that; otherwise writing the number would count as typing and switch the
  // choice to All Automatic.
  m_settingSeconds = true;
  SetDlgItemText(m_dialog, PREFS_SECONDS, text);
  m_settingSeconds = false;
}

int CShowPrefsDialog::RestoreEmptySeconds() {
  char text[20] = {};
  GetDlgItemText(m_dialog, PREFS_SECONDS, text, 19);
  if (text[0]) return int(std::strlen(text));
  ShowSeconds();
  return 0;
}

void CShowPrefsDialog::SelectAllAutomatic() {
  CheckRadioButton(m_dialog, PREFS_ALL_AUTOMATIC, PREFS_AS_SPECIFIED, PREFS_ALL_AUTOMATIC);
}

void CShowPrefsDialog::OnAdvanceSecondsChanged() {
  // Typing in the field chooses All Automatic, even when the text is then refused.
  if (!IsChecked(PREFS_ALL_AUTOMATIC)) SelectAllAutomatic();
  char text[20] = {};
  GetDlgItemText(m_dialog, PREFS_SECONDS, text, 19);
  // Whole characters: a two-byte one is never a digit.
  bool accepted = true;
  long value = 0;
  for (const char* p = text; *p && accepted; p = AnsiNext(p)) {
    if (*p < '0' || *p > '9' || IsDBCSLeadByte(uint8_t(*p))) {
      accepted = false;
    } else {
      value = value * 10 + (*p - '0');
      // Checking after each digit stops early and keeps value small: "9012" gives 9, 90, then 901,
      // which is refused. ShowSeconds then puts the number in m_seconds back.
      accepted = value <= 900;
    }
  }
  // An empty field keeps the stored number, which comes back when the field is left.
  if (accepted) {
    if (text[0]) m_seconds = int16_t(value);
    return;
  }
  MessageBeep(UINT(-1));
  ShowSeconds();
}

// Stepping wraps at both ends: up from 1500 gives 1507 and down from 1507 gives 1500. Top and
// bottom jump to the ends, and other codes, such as dragging the thumb, change nothing.
void CShowPrefsDialog::OnPointerScroll(uint16_t code) {
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      m_pointerId = m_pointerId <= kFirstPointerId ? kLastPointerId : uint16_t(m_pointerId - 1);
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      m_pointerId = m_pointerId >= kLastPointerId ? kFirstPointerId : uint16_t(m_pointerId + 1);
      break;
    case SB_TOP:
      m_pointerId = kFirstPointerId;
      break;
    case SB_BOTTOM:
      m_pointerId = kLastPointerId;
      break;
    default:
      return;
  }
  SetScrollPos(GetDlgItem(m_dialog, PREFS_POINTER_SCROLL), SB_CTL, m_pointerId, TRUE);
  HWND preview = GetDlgItem(m_dialog, PREFS_POINTER_PREVIEW);
  SetWindowWord(preview, kPreviewIconWord, WORD(PointerIconId(m_pointerId)));
  InvalidateRect(preview, nullptr, TRUE);
}

void CShowPrefsDialog::OnCommand(uint16_t id, uint16_t code) {
  switch (id) {
    case PREFS_SHOW_POINTER:
      Enable(PREFS_POINTER_SCROLL, IsChecked(PREFS_SHOW_POINTER));
      return;
    case PREFS_CHANGE_TRANSITIONS: {
      const bool on = IsChecked(PREFS_CHANGE_TRANSITIONS);
      Enable(PREFS_FASTER, on);
      Enable(PREFS_SLOWER, on);
      return;
    }
    case PREFS_VIA_HYPERLINK:
      EnableAdvanceControls();
      return;
    case PREFS_PLUS:
      SelectAllAutomatic();
      // Wraps round the range: 900 goes to 0 here, and 0 goes to 900 for minus.
      m_seconds = m_seconds >= 900 ? 0 : int16_t(m_seconds + 1);
      ShowSeconds();
      return;
    case PREFS_MINUS:
      SelectAllAutomatic();
      m_seconds = m_seconds <= 0 ? 900 : int16_t(m_seconds - 1);
      ShowSeconds();
      return;
    case PREFS_SECONDS: {
      if (m_settingSeconds) return;
      if (code == EN_KILLFOCUS) {
        (void)RestoreEmptySeconds();
        return;
      }
      if (code == EN_CHANGE) OnAdvanceSecondsChanged();
      return;
    }
    case IDOK:
      OnOK();
      return;
    case IDCANCEL:
      EndDialog(m_dialog, IDCANCEL);
      return;
    default:
      return;
  }
}

void CShowPrefsDialog::OnOK() {
  RestoreEmptySeconds();
  m_prefs.showPointer = IsChecked(PREFS_SHOW_POINTER);
  // The chosen pointer is stored only when the pointer is shown, so hiding it preserves the
  // earlier id. The speed direction and the seconds follow the same pattern below.
  if (m_prefs.showPointer) m_prefs.pointerId = m_pointerId;
  m_prefs.visibleCue = IsChecked(PREFS_VISIBLE_CUE);
  m_prefs.audibleCue = IsChecked(PREFS_AUDIBLE_CUE);
  m_prefs.changeTransitions = IsChecked(PREFS_CHANGE_TRANSITIONS);
  if (m_prefs.changeTransitions) m_prefs.runFaster = IsChecked(PREFS_FASTER);
  m_prefs.runContinuously = IsChecked(PREFS_RUN_CONTINUOUSLY);
  if (m_full) {
    m_prefs.runViaHyperlink = IsChecked(PREFS_VIA_HYPERLINK);
    m_prefs.dimBodyText = IsChecked(PREFS_DIM_BODY);
    m_prefs.disableEsc = IsChecked(PREFS_DISABLE_ESC);
    m_prefs.runSilent = IsChecked(PREFS_MUTE);
    m_prefs.alwaysPrebuild = IsChecked(PREFS_PREBUILD);
    m_prefs.runAllAuto = IsChecked(PREFS_ALL_AUTOMATIC);
    if (m_prefs.runAllAuto) m_prefs.runAllAutoTime = m_seconds;
    m_prefs.runAsSpecified = IsChecked(PREFS_AS_SPECIFIED);
    m_prefs.runManual = IsChecked(PREFS_ALL_MANUAL);
  } else {
    m_prefs.runManual = IsChecked(PREFS_OVERRIDE);
  }
  EndDialog(m_dialog, IDOK);
}

}  // namespace showmedia
