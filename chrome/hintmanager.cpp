/*
 * Follows what the pointer or the menu selection rests on and shows its hint in a title and text
 * line and in a floating tip. The HintOn functions feed the one global manager, which looks up a
 * source's hint id and help value, loads the text, splits it in UpdateHintDisplay and steps the
 * tip's timer. The bits of m_tipState hold the tip's progress between timer ticks and new sources.
 * The hint library stays loaded while either the hint line or the floating tips are on.
 * InitHintManager must run first, because the free functions and the timer reach the manager
 * through g_manager.
 */
#include "chrome/hintmanager.h"

#include <algorithm>
#include <cstring>

#include "chrome/help.h"
#include "foundation/byteorder.h"
#include "foundation/format.h"
#include "foundation/libbinding.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"
#include "quilmar.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace chrome {

namespace {

CHintManager* g_manager = nullptr;

// Hint texts and the strings built from them are at most this long.
constexpr int kHintTextLimit = 255;
constexpr int kDefaultTitleLimit = 39;
constexpr int kAccelTextLimit = 25;

std::string LoadProgramString(uint16_t id, int limit) {
  // One byte more than the limit, for the terminator LoadString writes.
  std::vector<char> buffer(size_t(limit) + 1, '\0');
  const int n = LoadString(foundation::GetMessageModule(), id, buffer.data(), limit + 1);
  return n > 0 ? std::string(buffer.data(), size_t(std::min(n, limit))) : std::string();
}

// Folds only a to z, so accented letters must match byte for byte whatever the language setting.
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

void CALLBACK TipTimerProc(HWND, UINT message, UINT id, DWORD) {
  // A WM_TIMER already queued when its timer was killed still arrives. Its id no longer matches
  // the running timer, so it is dropped and does not advance the tip early.
  if (message != WM_TIMER || !g_manager || id == 0 || id != g_manager->TimerId()) return;
  g_manager->StepFloatingHintTimer(1, 1);
}

void SetWindowTextIfAny(HWND hwnd, const std::string& text) {
  // The hint line's windows belong to others and may have been destroyed since they were attached.
  if (hwnd && IsWindow(hwnd)) SetWindowText(hwnd, text.c_str());
}

}  // namespace

CHintManager* GetHintManager() {
  return g_manager;
}

void SetCurrentHintId(uint16_t hintId) {
  if (g_manager) g_manager->SetHintId(hintId);
}

void ShowTextHint(const char* text) {
  if (g_manager) g_manager->SetHintLineText(text);
}

void HideFloatingHint() {
  if (g_manager) g_manager->HideFloatingHint();
}

CHintManager::~CHintManager() {
  Shutdown();
}

void CHintManager::InitHintManager(const HintManagerSetup& setup) {
  // The manager set up last takes over the global. The Shutdown of an earlier one then sees that
  // it is not current and leaves the help engine and the tool callbacks alone.
  g_manager = this;
  m_setup = setup;
  m_mainWindow = setup.mainWindow;
  SetHelpFileNames(setup.mainHelpFile, setup.typefaceHelpFile, setup.helpDirectory);
  m_classRegistered = RegisterFloatingHintClass(setup.instance) != 0;
  if (m_hintLineMode != HINTLINE_OFF) UpdateHintDisplay(1);
  framework::ToolState& tools = framework::GetToolState();
  tools.showHint = &SetCurrentHintId;
  tools.setHelpContext = &SetHelpContext;
}

// Can run twice, as it does when called before the destructor: handles are zeroed once released.
// CloseHelp comes first, while the main window and help path are at hand, and the timer is killed
// before the library is freed.
void CHintManager::Shutdown() {
  if (g_manager == this) {
    CloseHelp(*this);
    framework::ToolState& tools = framework::GetToolState();
    // A callback that someone else has installed since is left in place.
    if (tools.showHint == &SetCurrentHintId) tools.showHint = nullptr;
    if (tools.setHelpContext == &SetHelpContext) tools.setHelpContext = nullptr;
  }
  if (m_tipWindow && IsWindow(m_tipWindow)) DestroyWindow(m_tipWindow);
  m_tipWindow = 0;
  m_tipState = 0;
  KillTipTimer();
  if (m_library) FreeLibrary(m_library);
  m_library = 0;
  m_timerProc = false;
  if (g_manager == this) g_manager = nullptr;
}

void CHintManager::SetHelpFileNames(const std::string& mainFile, const std::string& typefaceFile,
                                    const std::string& directory) {
  m_mainHelpFile = mainFile;
  m_typefaceHelpFile = typefaceFile;
  std::string dir = directory;
  // "C:\APP" and "MAIN.HLP" give "C:\APP\MAIN.HLP". An empty directory leaves the bare name and
  // gets no backslash, which would point at the root.
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  m_mainHelpPath = dir + mainFile;
  m_typefaceHelpPath = dir + typefaceFile;
}

// ---------------------------------------------------------------------------
// The hint library.

bool CHintManager::LoadHintLibrary() {
  if (!m_library) {
    // From the program's own directory only: along the search path the current
    // directory comes first, and the file dialogs leave it wherever the user browsed.
    const std::string dir =
        m_libraryDirectory.empty() ? foundation::ProgramDirectory() : m_libraryDirectory;
    HINSTANCE h = foundation::LoadLibraryFromDirectory(dir, kHintLibraryName);
    // Values below 32 are error codes of the loader, not module handles.
    if (h >= 32) {
      m_library = h;
    } else {
      m_library = 0;
      foundation::ShowMessageFmt(m_setup.libraryMissingId, kHintLibraryName,
                                 int16_t(m_setup.libraryMissingContext), MB_ICONEXCLAMATION,
                                 m_mainWindow);
    }
  }
  m_timerProc = true;
  return m_library != 0;
}

// The timer goes first, so no tick asks for a hint whose text source is gone.
void CHintManager::FreeHintLibrary() {
  KillTipTimer();
  if (m_library) FreeLibrary(m_library);
  m_library = 0;
  m_timerProc = false;
}

std::string CHintManager::LoadLibraryString(uint16_t id, int limit) const {
  // The program's strings answer only for ids outside the library's: within them, an id the
  // library has no text for shows no hint, whatever the program holds under it.
  const bool library = IsHintLibraryId(id);
  // For a library id with no library loaded this is 0, and the answer is an empty string.
  const HINSTANCE from = library ? m_library : foundation::GetMessageModule();
  if (!from || id == 0) return std::string();
  std::vector<char> buffer(size_t(limit) + 1, '\0');
  const int n = LoadString(from, id, buffer.data(), limit + 1);
  return n > 0 ? std::string(buffer.data(), size_t(std::min(n, limit))) : std::string();
}

// Takes the part before the first '~' or '^', or else before the first ';'. "Open~Opens a file"
// gives "Open"; a text with none of these marks has no title and gives an empty string.
std::string CHintManager::HintTitle(uint16_t hintId) const {
  const std::string raw = LoadLibraryString(hintId, kHintTextLimit);
  size_t end = raw.find_first_of("~^");
  if (end == std::string::npos) end = raw.find(';');
  return end == std::string::npos ? std::string() : raw.substr(0, end);
}

int16_t CHintManager::AttachHintLine(HWND titleWindow, HWND textWindow, uint8_t mode) {
  if (mode == HINTLINE_OFF) {
    m_titleWindow = m_textWindow = 0;
    m_raw = " ";
    m_body.clear();
    m_title.clear();
    m_hintLineMode = HINTLINE_OFF;
    // Floating tips read from the same library, so it is freed only when they are off too.
    // EnableFloatingHints makes the matching test on the hint line.
    if (m_library && !(m_tipState & TIP_ENABLED)) FreeHintLibrary();
    return m_hintLineMode;
  }
  m_titleWindow = titleWindow;
  m_textWindow = textWindow;
  LoadHintLibrary();
  if (m_currentHintId) UpdateHintDisplay(1);
  m_hintLineMode = mode > HINTLINE_WINDOW ? uint8_t(HINTLINE_WINDOW) : mode;
  return m_hintLineMode;
}

// Requests other than 0 and 1 change nothing and just report the state, as does asking for the
// state already set. The answer after a request of 1 is still 0 if the library could not be
// loaded.
int16_t CHintManager::EnableFloatingHints(int16_t request) {
  if (request == 1 && !(m_tipState & TIP_ENABLED)) {
    // Button hints come on only with the library to read their texts from.
    if (LoadHintLibrary()) m_tipState |= TIP_ENABLED;
  } else if (request == 0 && (m_tipState & TIP_ENABLED)) {
    if (m_tipWindow && IsWindow(m_tipWindow)) DestroyWindow(m_tipWindow);
    m_tipWindow = 0;
    KillTipTimer();
    // All progress bits go with the enabling bit, so that tips turned on again start with the full
    // first delay.
    m_tipState =
        uint8_t(m_tipState & ~(TIP_ENABLED | TIP_JUST_SHOWN | TIP_WAITING | TIP_FOLLOWING));
    if (m_hintLineMode == HINTLINE_OFF) FreeHintLibrary();
  }
  return (m_tipState & TIP_ENABLED) ? 1 : 0;
}

void CHintManager::SetHintLineText(const char* text) {
  std::string t = text ? text : "";
  if (t.size() > size_t(kHintTextLimit)) t.resize(size_t(kHintTextLimit));
  // The comparison also spares the windows a repaint when the same text is sent again. The text is
  // cut before it, so that a long text matches its stored, shortened form.
  if (m_hintLineMode == HINTLINE_OFF || EqualIgnoringAsciiCase(t, m_raw)) return;
  m_raw = t;
  UpdateHintDisplay(0);
}

void CHintManager::SetHintId(uint16_t hintId) {
  if (hintId == m_currentHintId) return;
  m_currentHintId = hintId;
  if (m_hintLineMode != HINTLINE_OFF) UpdateHintDisplay(1);
}

// ---------------------------------------------------------------------------
// Sources.

void CHintManager::OnHintSourceChanged() {
  if (m_hintLineMode != HINTLINE_OFF || (m_tipState & TIP_ENABLED)) {
    if (m_source.menuItem && !m_source.hintId) {
      m_source.hintId = kDefaultMenuHintId;
      m_source.helpValue = kDefaultMenuHelp;
    }
    // Set directly and not through SetHintId, which would stop at an equal id. Two controls may
    // share a hint, yet the tip has to move to the new one and the accelerator text may differ.
    m_currentHintId = m_source.hintId;
    UpdateHintDisplay(1);
  }
  // A source without a help value leaves the last nonzero one standing for ShowDialogHelp.
  if (m_source.helpValue) m_menuContext = m_source.helpValue;
}

void CHintManager::SetHintSourceMenuItem(HWND window, uint16_t itemId, uint16_t menuFlags) {
  // The same item again is skipped only if it had a hint or help value; one that had neither is
  // looked up anew.
  if (itemId == m_source.itemId && (m_source.hintId || m_source.helpValue)) return;
  DWORD found = window ? QMGETHELPHINT(window, itemId) : 0;
  if (!found) {
    HWND popup = window;
    while (popup && !(DWORD(GetWindowLong(popup, GWL_STYLE)) & WS_POPUP)) popup = GetParent(popup);
    if (popup) found = QMGETHELPHINT(popup, itemId);
  }
  OnHintSourceChanging();
  // The high word of a found value is the hint id, the low word the help value. The control stays
  // 0, so ShowFloatingHint shows no tip for a menu item.
  m_source = HintSource{window, 0, itemId, HIWORD(found), LOWORD(found), menuFlags, 1};
  OnHintSourceChanged();
}

void CHintManager::SetHintSourceWindow(HWND dialog, HWND window) {
  // WM_SETCURSOR comes with each mouse move. Without this return, moving within one control would
  // keep restarting the delay of a waiting tip, and it would not appear until the pointer stood
  // still.
  if (window == m_source.control && (m_source.hintId || m_source.helpValue)) return;
  const uint16_t id = window ? uint16_t(GetDlgCtrlID(window)) : 0;
  const DWORD found = dialog ? QMGETHELPHINT(dialog, id) : 0;
  OnHintSourceChanging();
  m_source = HintSource{dialog, window, id, HIWORD(found), LOWORD(found), 0, 0};
  if ((!m_source.helpValue || !m_source.hintId) && dialog) {
    // Id 0 asks for the dialog's own entry, used as a fallback for what the control lacks.
    const DWORD own = QMGETHELPHINT(dialog, 0);
    if (!m_source.helpValue)
      m_source.helpValue = LOWORD(own);
    else
      m_source.hintId = HIWORD(own);
  }
  OnHintSourceChanged();
}

// ---------------------------------------------------------------------------
// The hint line.

void CHintManager::SetAcceleratorTable(HINSTANCE instance, LPCSTR name) {
  m_accelerators.clear();
  HRSRC found = name ? FindResource(instance, name, RT_ACCELERATOR) : 0;
  HGLOBAL resource = found ? LoadResource(instance, found) : 0;
  const auto* bytes = resource ? static_cast<const uint8_t*>(LockResource(resource)) : nullptr;
  // The bytes are copied, so the resource can be released at once. A null name or a missing table
  // leaves the list empty, and hints then carry no accelerator text.
  if (bytes) m_accelerators.assign(bytes, bytes + SizeofResource(instance, found));
  if (resource) FreeResource(resource);
}

std::string CHintManager::AcceleratorText() const {
  if (!m_accelEnabled || m_accelerators.empty()) return std::string();
  // Entries of five bytes: flags, key, command id; bit 7 of the flags marks the last.
  for (size_t at = 0; at + 5 <= m_accelerators.size(); at += 5) {
    const uint8_t* e = m_accelerators.data() + at;
    const uint8_t flags = e[0];
    const uint16_t key = foundation::Le16(e + 1), command = foundation::Le16(e + 3);
    if (command == m_source.itemId) {
      // A character accelerator names a character, not a virtual key: "^N" is the
      // control character 14, typed as Ctrl and the letter, and a letter is typed on
      // the key of its capital. Read as a key, the key-name table has no name for them.
      uint8_t vk = uint8_t(key & 0xFF);
      bool control = (flags & FCONTROL) != 0;
      if (!(flags & FVIRTKEY)) {
        if (vk >= 1 && vk <= 26) {
          control = true;
          vk = uint8_t('A' + vk - 1);
        } else if (vk >= 'a' && vk <= 'z') {
          vk = uint8_t(vk - 'a' + 'A');
        }
      }
      const std::string ctrl = control ? LoadProgramString(kAccelCtrlId, 31) : "";
      const std::string alt = (flags & FALT) ? LoadProgramString(kAccelAltId, 31) : "";
      const std::string shift = (flags & FSHIFT) ? LoadProgramString(kAccelShiftId, 31) : "";
      // The key code is the low byte of the string id: for N, code 78, the id is kKeyNameBlock *
      // 256 + 78.
      const std::string name = LoadProgramString(uint16_t(kKeyNameBlock * 256 + vk), 31);
      const std::string format = LoadProgramString(kAccelFormatId, 63);
      char text[kAccelTextLimit + 1] = "";
      foundation::FormatText(text, int16_t(sizeof text), format.c_str(), ctrl.c_str(), alt.c_str(),
                             shift.c_str(), name.c_str());
      return text;
    }
    if (flags & 0x80) break;
  }
  return std::string();
}

// With load set, the text comes from the current hint id; with 0, m_raw is used as SetHintLineText
// left it. "Open~Opens a file" gives the title "Open", the body "Opens a file" and a tip.
// "Open;Opens a file" splits the same way but gives no tip, and a text without marks becomes the
// body under the default title.
void CHintManager::UpdateHintDisplay(int16_t load) {
  if (load) m_raw = LoadLibraryString(m_currentHintId, kHintTextLimit);
  // Cleared before the text is examined, so a tick for a hint without a tip title cannot show a
  // tip.
  m_tipState = uint8_t(m_tipState & ~TIP_TITLED);
  // No text takes the tip away but leaves the last title and body in the hint line.
  if (m_raw.empty()) {
    StepFloatingHintTimer(0, 0);
    return;
  }
  m_right = 0;
  const size_t p = m_raw.find_first_of("~^");
  if (p == std::string::npos) {
    StepFloatingHintTimer(0, 0);
    const size_t semi = m_raw.find(';');
    if (semi != std::string::npos) {
      m_title = m_raw.substr(0, semi);
      m_body = m_raw.substr(semi + 1);
    } else {
      m_title = LoadLibraryString(kDefaultTitleId, kDefaultTitleLimit);
      m_body = m_raw;
    }
  } else {
    // A '^' anywhere in the text, even after a '~', places the tip to the right of its control.
    m_right = m_raw.find('^') != std::string::npos ? 1 : 0;
    m_title = m_raw.substr(0, p);
    m_body = m_raw.substr(p + 1);
    m_tipState |= TIP_TITLED;
    // Called only after title, side and TIP_TITLED are set, because this step may show the tip at
    // once and ShowFloatingHint reads them.
    StepFloatingHintTimer(1, 0);
  }
  // Added after the split, so the accelerator appears in the text line and not in the tip, which
  // shows the title alone.
  m_body += AcceleratorText();
  SetWindowTextIfAny(m_titleWindow, m_title);
  SetWindowTextIfAny(m_textWindow, m_body);
}

// ---------------------------------------------------------------------------
// The floating tip.

void CHintManager::KillTipTimer() {
  if (m_timerId) KillTimer(0, m_timerId);
  m_timerId = 0;
}

void CHintManager::StartTipTimer(UINT delay) {
  // One timer at a time: a timer of no window is a new one on every call.
  KillTipTimer();
  // Without a window SetTimer ignores the id passed and returns one of its own, which must be kept
  // for KillTimer and for the check in TipTimerProc. Nothing starts before LoadHintLibrary has run
  // or after the library was freed.
  if (m_timerProc) m_timerId = SetTimer(0, 1, delay, TipTimerProc);
}

// The first titled hint sets TIP_WAITING and starts the long wait. Its tick shows the tip and sets
// TIP_JUST_SHOWN for kNextTipPeriod; the next tick turns that into TIP_FOLLOWING while the tip
// still stands. In either of these two states another titled hint shows at once, so moving along a
// row of buttons needs no new wait. Request 0 takes the tip away, and request 1 asks for one,
// either from a tick or from a new hint.
void CHintManager::StepFloatingHintTimer(int16_t request, int16_t fromTimer) {
  if (!(m_tipState & TIP_ENABLED)) return;
  auto show = [this] {
    ShowFloatingHint();
    m_tipState |= TIP_JUST_SHOWN;
    StartTipTimer(kNextTipPeriod);
  };
  if (request == 0) {
    if (m_tipWindow && IsWindow(m_tipWindow)) DestroyWindow(m_tipWindow);
    m_tipWindow = 0;
    if (m_tipState & TIP_FOLLOWING) {
      // Leaving a standing tip opens a short grace period: a titled hint within it shows at once,
      // and if it runs out the next one waits the full delay.
      m_tipState = uint8_t((m_tipState & ~TIP_FOLLOWING) | TIP_JUST_SHOWN);
      StartTipTimer(kNextTipPeriod);
    }
    return;
  }
  if (m_tipState & TIP_JUST_SHOWN) {
    if (fromTimer) {
      m_tipState = uint8_t(m_tipState & ~(TIP_JUST_SHOWN | TIP_WAITING));
      KillTipTimer();
      // The tip may have been taken away during the period. Then there is nothing to follow, and
      // the next hint begins with the first delay.
      if (m_tipWindow)
        m_tipState |= TIP_FOLLOWING;
      else
        m_tipState = uint8_t(m_tipState & ~TIP_FOLLOWING);
    } else {
      KillTipTimer();
      show();
    }
  } else if (m_tipState & TIP_WAITING) {
    if (fromTimer && (m_tipState & TIP_TITLED)) {
      KillTipTimer();
      m_tipState = uint8_t(m_tipState & ~TIP_WAITING);
      show();
    } else {
      // A new hint during the wait starts the delay over, and so does a tick that finds the
      // current hint without a tip title.
      StartTipTimer(kFirstTipDelay);
    }
  } else if (m_tipState & TIP_FOLLOWING) {
    if (fromTimer) KillTipTimer();
    m_tipState = uint8_t(m_tipState & ~TIP_FOLLOWING);
    show();
  } else {
    m_tipState |= TIP_WAITING;
    StartTipTimer(kFirstTipDelay);
  }
}

void CHintManager::ShowFloatingHint() {
  if (m_tipWindow && IsWindow(m_tipWindow)) DestroyWindow(m_tipWindow);
  m_tipWindow = 0;
  HWND control = m_source.control;
  // Leaves no tip window, since the old one is already destroyed.
  if (!control || !IsWindow(control) || !m_classRegistered) return;

  HDC screen = GetDC(0);
  HGDIOBJ oldFont = SelectObject(screen, GetStockObject(ANSI_VAR_FONT));
  const DWORD extent = GetTextExtent(screen, m_title.c_str(), int(m_title.size()));
  SelectObject(screen, oldFont);
  ReleaseDC(0, screen);
  // Room for the margins of FloatingHintWndProc, which draws the text at 4, 2. Both must use the
  // same font, or the text would not fit its box.
  const int width = LOWORD(extent) + 8, height = HIWORD(extent) + 6;

  RECT r;
  GetWindowRect(control, &r);
  const int parentId = GetParent(control) ? GetDlgCtrlID(GetParent(control)) : 0;
  const bool sidePanel = std::find(std::begin(kSidePanelIds), std::end(kSidePanelIds), parentId) !=
                         std::end(kSidePanelIds);
  int left;
  if (sidePanel || m_right) {
    left = r.right + 4;
  } else {
    const int controlWidth = r.right - r.left;
    // A tip wider than its control is centred on it: a control from 100 to 120 and a tip 60 wide
    // give 100 + (20 - 60) / 2 = 80. The next line keeps it 8 pixels from the left edge.
    left = controlWidth >= width ? r.left : r.left + (controlWidth - width) / 2;
    left = std::max(left, 8);
  }
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
            screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 640 wide, a tip 60 wide at 600 would end at 660, so it moves to 572.
  if (left + width > screenWidth) left = screenWidth - width - 8;
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  // Whichever is higher, just under the control or half a cursor below the pointer, so that the
  // tip of a tall control stays near the pointer. If it would pass the bottom of the screen it
  // goes above the control.
  int top = std::min<int>(r.bottom + 3, cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2);
  if (top + height > screenHeight) top = r.top - height - 3;

  // A pop-up placed in screen coordinates, owned by the main window; it never
  // takes the activation from the window under the pointer.
  m_tipWindow = CreateWindowEx(0, kFloatingHintClass, m_title.c_str(), WS_POPUP, left, top, width,
                               height, m_mainWindow, 0, m_setup.instance, nullptr);
  if (m_tipWindow) ShowWindow(m_tipWindow, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK FloatingHintWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  char text[256] = "";
  // The title travels as the window's text, so painting needs nothing from the manager.
  GetWindowText(hwnd, text, sizeof text);
  RECT client;
  GetClientRect(hwnd, &client);
  // A hollow brush keeps Rectangle from filling over the background of the class.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  Rectangle(dc, 0, 0, client.right - 1, client.bottom - 1);
  HPEN shadow = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ oldPen = SelectObject(dc, shadow);
  const POINT edge[3] = {{0, int16_t(client.bottom - 1)},
                         {int16_t(client.right - 1), int16_t(client.bottom - 1)},
                         {int16_t(client.right - 1), 0}};
  Polyline(dc, edge, 3);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 4, 2, text, int(strlen(text)));
  // The pen must be out of the device context before it can be deleted; the stock font and brush
  // are not deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  DeleteObject(shadow);
  EndPaint(hwnd, &ps);
  return 0;
}

BOOL RegisterFloatingHintClass(HINSTANCE instance) {
  WNDCLASS existing{};
  // A class registered earlier counts as success, so a second InitHintManager still allows tips.
  if (GetClassInfo(instance, kFloatingHintClass, &existing)) return 1;
  WNDCLASS wc{};
  // Windows keeps the screen under the small, short-lived tip, so the windows beneath need not
  // repaint when it goes.
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = FloatingHintWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 127));
  wc.lpszClassName = kFloatingHintClass;
  if (RegisterClass(&wc)) return 1;
  // The system owns the brush only once the class is registered; after a failure it must be freed
  // here.
  DeleteObject(wc.hbrBackground);
  return 0;
}

// ---------------------------------------------------------------------------
// The message handlers.

HWND FindChildAtPoint(HWND parent, POINT p) {
  for (HWND w = parent ? GetWindow(parent, GW_CHILD) : 0; w && GetParent(w) == parent;
       w = GetWindow(w, GW_HWNDNEXT)) {
    // A hidden item (a pane not shown, a control laid out of view) has no hint to give.
    if (!IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    if (!PtInRect(&r, p)) continue;
    // A window that lets the mouse through, as a group box may, must not hide the control it
    // surrounds.
    if (LRESULT(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y))) == HTTRANSPARENT) continue;
    return w;
  }
  return 0;
}

void HintOnMenuSelect(HWND window, WPARAM wParam, LPARAM lParam) {
  if (g_manager) g_manager->SetHintSourceMenuItem(window, uint16_t(wParam), LOWORD(lParam));
}

void HintOnSetCursor(HWND window, HWND under) {
  if (g_manager) g_manager->SetHintSourceWindow(window, under);
}

// Returns true only when it has set the cursor itself, which happens when a child was found at the
// pointer and the parent did not handle WM_SETCURSOR.
bool HintOnDialogSetCursor(HWND dialog, WPARAM wParam, LPARAM lParam) {
  if (!g_manager) return false;
  HWND under = HWND(wParam);
  HWND child = 0;
  if (int16_t(LOWORD(lParam)) == HTCLIENT && under == dialog) {
    // Disabled controls get no WM_SETCURSOR of their own: the dialog finds them.
    POINT p;
    GetCursorPos(&p);
    child = FindChildAtPoint(dialog, p);
  }
  g_manager->SetHintSourceWindow(dialog, child ? child : under);
  if (!child) return false;
  HWND parent = GetParent(dialog);
  // The parent has the first say on the cursor, as in the default handling of WM_SETCURSOR, and is
  // told the child that was found, not the dialog.
  if (parent && SendMessage(parent, WM_SETCURSOR, WPARAM(child), lParam)) return false;
  HCURSOR cursor = HCURSOR(GetClassWord(dialog, GCW_HCURSOR));
  SetCursor(cursor ? cursor : LoadCursor(0, IDC_ARROW));
  return true;
}

void HintOnNcMouseMove() {
  HideFloatingHint();
}

void HintOnActivateApp(BOOL active) {
  if (!g_manager) return;
  // Tips go while another program is active; the hint line is not touched. On return the setting
  // is read again, so a change to it takes effect then.
  if (!active) {
    g_manager->EnableFloatingHints(0);
    return;
  }
  int16_t settings = kDefaultHintSettings;
  if (const auto read = foundation::GetUpcalls().readProfileValue)
    read(kHintSettingsSection, kHintSettingsKey, &settings);
  // The high byte alone switches the tips: 0x0100 turns them on, 0x00FF off. The unsigned cast
  // keeps a negative setting from carrying its sign into the shift.
  g_manager->EnableFloatingHints((uint16_t(settings) >> 8) & 0xFF ? 1 : 0);
}

}  // namespace chrome
