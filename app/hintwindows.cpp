#include "app/hintwindows.h"

#include <algorithm>
#include <string>

#include "app/mainframe.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/commandpanel.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "nativefile/profiledocument.h"
#include "platform/classlib/winapp.h"
#include "quilmar.h"
#include "win/gdi.h"
#include "win/user.h"

namespace app {

using framework::EVT_EXECUTE;

namespace {

void AttachTo(HWND window, uint16_t title, uint16_t text, uint8_t mode) {
  chrome::CHintManager* m = chrome::GetHintManager();
  if (m && window) m->AttachHintLine(GetDlgItem(window, title), GetDlgItem(window, text), mode);
}

void ReleaseHintLine() {
  if (chrome::CHintManager* m = chrome::GetHintManager())
    m->AttachHintLine(0, 0, chrome::HINTLINE_OFF);
}

// The main window's menu item of a command checked or not.
void CheckMainMenuItem(uint16_t id, bool checked) {
  HWND main = framework::GetMainWindow();
  if (HMENU menu = main ? GetMenu(main) : 0)
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool ButtonHintsOn() {
  chrome::CHintManager* m = chrome::GetHintManager();
  return m && m->EnableFloatingHints(3) != 0;
}

}  // namespace

void ResizeMainWindow() {
  if (HWND main = framework::GetMainWindow()) dialogs::RelayoutWindow(main);
}

int16_t ReadHintSettings() {
  int16_t settings = chrome::kDefaultHintSettings;
  nativefile::GetProfileEntryValue(chrome::kHintSettingsSection, chrome::kHintSettingsKey,
                                   &settings, nativefile::GetProfileDocument());
  return settings;
}

void WriteHintSettings(uint8_t mode, bool buttonHints) {
  nativefile::WriteSettingValue(chrome::kHintSettingsSection, chrome::kHintSettingsKey,
                                int16_t(uint16_t(mode) | (buttonHints ? 0x0100 : 0)),
                                nativefile::GetProfileDocument());
}

CHintLineWindow::CHintLineWindow() : dialogs::CQmModelessDialog(kHintWindowTemplate, m_map) {
  using framework::InitEventMapEntry;
  InitEventMapEntry(uint16_t(CMD_HINTS_FONT_SMALL >> 8), &m_options, 1, &m_map[0]);
  InitEventMapEntry(CMD_HINTS_WINDOW, &m_options, 0, &m_map[1]);
  InitEventMapEntry(CMD_HINTS_BAR, &m_options, 0, &m_map[2]);
  InitEventMapEntry(CMD_HINTS_OFF, &m_options, 0, &m_map[3]);
  InitEventMapEntry(CMD_HINTS_BUTTON_HINTS, &m_options, 0, &m_map[4]);
  InitEventMapEntry(IDCANCEL, &m_options, 0, &m_map[5]);
  InitEventMapEntry(kHintHelpControl, &m_options, 0, &m_map[6]);
  framework::InitEventMapEnd(&m_map[7]);
}

CHintLineWindow::~CHintLineWindow() {
  if (m_titleFont) DeleteObject(m_titleFont);
  if (m_textFont) DeleteObject(m_textFont);
}

RECT CHintLineWindow::DefaultRect(const RECT& c, int w, int h) {
  RECT r;
  r.top = int16_t(c.top + 3 * h + h / 2);
  r.bottom = int16_t(r.top + (c.bottom - (c.top + 3 * h)) / 2 + h / 2);
  r.right = int16_t(c.right - 2 * w);
  r.left = int16_t(r.right - (c.right - c.left) / 6);
  return r;
}

int16_t CHintLineWindow::OnInitDialog(HWND focus) {
  HWND main = framework::GetMainWindow();
  HWND relative = m_placementMode == 2 ? GetActiveWindow() : main;
  if (relative && relative != m_hWnd) {
    RECT r = m_saved;
    if (m_placementMode != 2) {
      RECT client;
      GetClientRect(relative, &client);
      r = DefaultRect(client, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    }
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(relative, &a);
    ClientToScreen(relative, &b);
    SetWindowPos(m_hWnd, 0, a.x, a.y, b.x - a.x, b.y - a.y, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (HWND title = GetDlgItem(m_hWnd, kHintTitleControl)) {
    SendMessage(title, QCM_SETCOLOR, 2, LPARAM(0x00FF0000));
    SendMessage(title, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
  }
  if (HWND text = GetDlgItem(m_hWnd, kHintTextControl))
    SendMessage(text, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
  MakeFonts();
  return dialogs::CQmModelessDialog::OnInitDialog(focus);
}

void CHintLineWindow::MakeFonts() {
  HDC dc = GetDC(0);
  if (!dc) return;
  TEXTMETRIC ansi{}, system{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  GetTextMetrics(dc, &ansi);
  char face[LF_FACESIZE] = "";
  GetTextFace(dc, sizeof face, face);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &system);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  m_heights[0] = int16_t(ansi.tmHeight);
  m_heights[1] = int16_t(system.tmHeight);
  m_heights[2] = int16_t(2 * system.tmHeight - ansi.tmHeight);
  const int height = m_heights[std::clamp<int16_t>(m_textSize, 0, 2)];
  // The old fonts go once the controls have the new ones.
  HFONT oldTitle = m_titleFont, oldText = m_textFont;
  m_titleFont = CreateFont(height, 0, 0, 0, 700, 0, 0, 0, ansi.tmCharSet, 0, 0, 0, 0, face);
  m_textFont = CreateFont(height, 0, 0, 0, 400, 0, 0, 0, ansi.tmCharSet, 0, 0, 0, 0, face);
  if (m_hWnd) {
    if (HWND title = GetDlgItem(m_hWnd, kHintTitleControl))
      SendMessage(title, WM_SETFONT, WPARAM(m_titleFont), TRUE);
    if (HWND text = GetDlgItem(m_hWnd, kHintTextControl))
      SendMessage(text, WM_SETFONT, WPARAM(m_textFont), TRUE);
  }
  if (oldTitle) DeleteObject(oldTitle);
  if (oldText) DeleteObject(oldText);
}

void CHintLineWindow::SaveRect() {
  HWND main = framework::GetMainWindow();
  if (!m_hWnd || !main || main == m_hWnd) return;
  RECT r;
  GetWindowRect(m_hWnd, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(main, &a);
  ScreenToClient(main, &b);
  m_saved = RECT{int16_t(a.x), int16_t(a.y), int16_t(b.x), int16_t(b.y)};
}

int16_t CHintLineWindow::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // A small screen has no room for the help button.
  m_templateId =
      GetSystemMetrics(SM_CXSCREEN) <= 640 ? kSmallHintWindowTemplate : kHintWindowTemplate;
  const bool wasOpen = m_hWnd != 0;
  const int16_t answer = dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
  if (code == EVT_EXECUTE && !wasOpen && m_hWnd)
    AttachTo(m_hWnd, kHintTitleControl, kHintTextControl, chrome::HINTLINE_WINDOW);
  return answer;
}

LRESULT CHintLineWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONUP || message == WM_NCRBUTTONUP) {
    // The right button on the window or its caption opens the options under the caption.
    RECT r;
    GetWindowRect(m_hWnd, &r);
    ShowOptionsMenu(POINT{r.left, int16_t(r.top + GetSystemMetrics(SM_CYCAPTION))});
    return 0;
  }
  if (message == WM_MOVE || message == WM_SIZE) {
    // Wherever the window is placed, its rectangle is kept.
    const LRESULT result = dialogs::CQmModelessDialog::WindowProc(message, wParam, lParam);
    SaveRect();
    return result;
  }
  if (message == WM_DESTROY) {
    chrome::CHintManager* m = chrome::GetHintManager();
    if (m && m->HintLineMode() == chrome::HINTLINE_WINDOW) ReleaseHintLine();
  }
  return dialogs::CQmModelessDialog::WindowProc(message, wParam, lParam);
}

BOOL CHintLineWindow::ShowOptionsMenu(POINT at) {
  if (!m_hWnd) return 0;
  HMENU bar = LoadMenu(foundation::GetMessageModule(), MAKEINTRESOURCE(kHintOptionsMenu));
  if (!bar) return 0;
  HMENU menu = GetSubMenu(bar, 0);
  chrome::CHintManager* m = chrome::GetHintManager();
  const uint8_t mode = m ? m->HintLineMode() : uint8_t(chrome::HINTLINE_OFF);
  auto check = [menu](uint16_t id, bool on) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  check(CMD_HINTS_WINDOW, mode == chrome::HINTLINE_WINDOW);
  check(CMD_HINTS_BAR, mode == chrome::HINTLINE_BAR);
  check(CMD_HINTS_OFF, mode == chrome::HINTLINE_OFF);
  for (int16_t size = 0; size <= CMD_HINTS_FONT_LARGE - CMD_HINTS_FONT_SMALL; ++size)
    check(uint16_t(CMD_HINTS_FONT_SMALL + size), size == m_textSize);
  check(CMD_HINTS_BUTTON_HINTS, m && m->EnableFloatingHints(3));
  // The chosen command comes to the window as WM_COMMAND, into its map.
  const BOOL shown = TrackPopupMenu(menu, TPM_LEFTALIGN, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(bar);
  return shown;
}

int16_t CHintLineWindow::COptionCommands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                      framework::CEventRouter*) {
  if (code != EVT_EXECUTE) return 0;
  chrome::CHintManager* m = chrome::GetHintManager();
  CMainFrame* frame = GetMainFrame();
  if (id >= CMD_HINTS_FONT_SMALL && id <= CMD_HINTS_FONT_LARGE) {
    m_window.m_textSize = int16_t(id - CMD_HINTS_FONT_SMALL);
    m_window.MakeFonts();
    return 1;
  }
  switch (id) {
    case CMD_HINTS_WINDOW:
      return 1;  // the hint line is in the window already
    case CMD_HINTS_BAR:
    case CMD_HINTS_OFF:
      // The main window's commands move the hint line, which closes this window.
      if (frame && frame->m_hWnd)
        frame->DispatchControlEvent(id == CMD_HINTS_BAR ? CMD_HINTLINE_BAR : CMD_HINTLINE_OFF,
                                    EVT_EXECUTE, frame->m_hWnd);
      return 1;
    case CMD_HINTS_BUTTON_HINTS: {
      const bool on = m && m->EnableFloatingHints(ButtonHintsOn() ? 0 : 1);
      CheckMainMenuItem(CMD_BUTTON_HINTS, on);
      WriteHintSettings(uint8_t(ReadHintSettings() & 0xFF), on);
      return 1;
    }
    case kHintHelpControl:
      if (m) chrome::ShowHelp(kHintWindowHelpTopic, *m);
      return 1;
    case IDCANCEL:
      // Closing the window turns the hint line off; button hints stay as they are.
      WriteHintSettings(chrome::HINTLINE_OFF, ButtonHintsOn());
      CheckMainMenuItem(CMD_HINTLINE_WINDOW, false);
      CheckMainMenuItem(CMD_HINTLINE_OFF, true);
      m_window.Close(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

CHintBarPane::CHintBarPane()
    : dialogs::CQmPaneDialog(kHintBarTemplate, kHintBarContainer, nullptr) {}

int16_t CHintBarPane::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  if (code != EVT_EXECUTE) return dialogs::CQmPaneDialog::HandleEvent(id, code, control, sender);
  HWND main = framework::GetMainWindow();
  int16_t answer = 1;
  if (m_hWnd) {
    chrome::CHintManager* m = chrome::GetHintManager();
    if (m && m->HintLineMode() == chrome::HINTLINE_BAR) ReleaseHintLine();
    if (!main || !QMDESTROYSUBDIALOG(main, kHintBarContainer)) ::DestroyWindow(m_hWnd);
  } else {
    answer = dialogs::CQmPaneDialog::HandleEvent(id, code, control, sender);
    if (m_hWnd) {
      if (HWND title = GetDlgItem(m_hWnd, kHintBarTitleControl)) {
        SendMessage(title, QCM_SETCOLOR, 2, LPARAM(0x00FF0000));
        SendMessage(title, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
      }
      if (HWND text = GetDlgItem(m_hWnd, kHintBarTextControl))
        SendMessage(text, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
      AttachTo(m_hWnd, kHintBarTitleControl, kHintBarTextControl, chrome::HINTLINE_BAR);
      ShowWindow(m_hWnd, SW_SHOW);
    }
  }
  ResizeMainWindow();
  return answer;
}

// --- The main window's Hint Line commands ------------------------------------------------

void CHintLineCommands::CheckItems() {
  chrome::CHintManager* m = chrome::GetHintManager();
  const uint8_t mode = m ? m->HintLineMode() : uint8_t(chrome::HINTLINE_OFF);
  CheckMainMenuItem(CMD_HINTLINE_WINDOW, mode == chrome::HINTLINE_WINDOW);
  CheckMainMenuItem(CMD_HINTLINE_BAR, mode == chrome::HINTLINE_BAR);
  CheckMainMenuItem(CMD_HINTLINE_OFF, mode == chrome::HINTLINE_OFF);
  CheckMainMenuItem(CMD_BUTTON_HINTS, ButtonHintsOn());
}

int16_t CHintLineCommands::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  chrome::CHintManager* m = chrome::GetHintManager();
  const uint8_t mode = m ? m->HintLineMode() : uint8_t(chrome::HINTLINE_OFF);
  if (id < CMD_HINTLINE_WINDOW || id > CMD_HINTLINE_TOGGLE ||
      (id > CMD_HINTLINE_OFF && id < CMD_BUTTON_HINTS))
    return 0;
  if (code == framework::EVT_QUERY) return m ? 1 : 0;
  if (code == framework::EVT_QUERY_CHECKED) {
    switch (id) {
      case CMD_HINTLINE_WINDOW:
        return mode == chrome::HINTLINE_WINDOW;
      case CMD_HINTLINE_BAR:
        return mode == chrome::HINTLINE_BAR;
      case CMD_HINTLINE_OFF:
        return mode == chrome::HINTLINE_OFF;
      case CMD_BUTTON_HINTS:
        return ButtonHintsOn();
      default:
        return 0;
    }
  }
  if (code != EVT_EXECUTE || !m) return 0;
  const bool windowShown = m_window.m_hWnd != 0, barShown = m_bar.m_hWnd != 0;
  switch (id) {
    case CMD_HINTLINE_TOGGLE:
      return HandleEvent(windowShown || barShown ? CMD_HINTLINE_OFF : CMD_HINTLINE_WINDOW, code,
                         control, sender);
    case CMD_HINTLINE_WINDOW:
      if (mode == chrome::HINTLINE_WINDOW && windowShown) return 1;
      if (barShown) m_bar.HandleEvent(CMD_HINTLINE_BAR, EVT_EXECUTE, nullptr, nullptr);
      m_window.HandleEvent(id, EVT_EXECUTE, nullptr, nullptr);
      break;
    case CMD_HINTLINE_BAR:
      if (mode == chrome::HINTLINE_BAR && barShown) return 1;
      if (windowShown) m_window.Close(IDCANCEL);
      m_bar.HandleEvent(id, EVT_EXECUTE, nullptr, nullptr);
      break;
    case CMD_HINTLINE_OFF:
      if (windowShown)
        m_window.Close(IDCANCEL);
      else if (barShown)
        m_bar.HandleEvent(CMD_HINTLINE_BAR, EVT_EXECUTE, nullptr, nullptr);
      m->AttachHintLine(0, 0, chrome::HINTLINE_OFF);
      break;
    case CMD_BUTTON_HINTS:
      m->EnableFloatingHints(ButtonHintsOn() ? 0 : 1);
      break;
    default:
      return 0;
  }
  WriteHintSettings(m->HintLineMode(), ButtonHintsOn());
  CheckItems();
  return 1;
}

void CHintLineCommands::ApplySettings(int16_t stored) {
  chrome::CHintManager* m = chrome::GetHintManager();
  if (!m) return;
  HWND main = framework::GetMainWindow();
  HMENU menu = main ? GetMenu(main) : 0;
  const auto offered = [menu](uint16_t id) {
    return menu && GetMenuState(menu, id, MF_BYCOMMAND) != UINT(-1);
  };
  uint8_t mode = std::min<uint8_t>(uint8_t(stored & 0xFF), chrome::HINTLINE_WINDOW);
  const bool buttonHints = ((uint16_t(stored) >> 8) & 0xFF) != 0 && offered(CMD_BUTTON_HINTS);
  if (mode == chrome::HINTLINE_WINDOW && !offered(CMD_HINTLINE_WINDOW)) mode = chrome::HINTLINE_BAR;
  if (mode == chrome::HINTLINE_WINDOW && main && IsIconic(main)) mode = chrome::HINTLINE_OFF;
  if (mode != chrome::HINTLINE_WINDOW && m_window.m_hWnd) m_window.Close(IDCANCEL);
  if (mode != chrome::HINTLINE_BAR && m_bar.m_hWnd)
    m_bar.HandleEvent(CMD_HINTLINE_BAR, EVT_EXECUTE, nullptr, nullptr);
  if (mode == chrome::HINTLINE_WINDOW && !m_window.m_hWnd)
    m_window.HandleEvent(CMD_HINTLINE_WINDOW, EVT_EXECUTE, nullptr, nullptr);
  if (mode == chrome::HINTLINE_BAR && !m_bar.m_hWnd)
    m_bar.HandleEvent(CMD_HINTLINE_BAR, EVT_EXECUTE, nullptr, nullptr);
  if (mode == chrome::HINTLINE_OFF) m->AttachHintLine(0, 0, chrome::HINTLINE_OFF);
  // A hint library the hint line could not load has been reported once already; button
  // hints, which need it too, stay off without a second message.
  const bool libraryMissing = mode != chrome::HINTLINE_OFF && !m->HintLibrary();
  m->EnableFloatingHints(buttonHints && !libraryMissing ? 1 : 0);
  CheckItems();
  // The settings as adjusted, not as they came out: a hint library that could not be loaded
  // this time does not switch button hints off for good.
  WriteHintSettings(mode, buttonHints);
}

// --- The start-up -------------------------------------------------------------------------

namespace {

std::string LoadProgramString(uint16_t id) {
  char text[128] = "";
  const int n = LoadString(foundation::GetMessageModule(), id, text, sizeof text);
  return n > 0 ? std::string(text, size_t(n)) : std::string();
}

}  // namespace

void InitProgramHints(chrome::CHintManager& manager) {
  chrome::HintManagerSetup setup;
  setup.mainHelpFile = LoadProgramString(chrome::kMainHelpFileId);
  setup.typefaceHelpFile = LoadProgramString(chrome::kTypefaceHelpFileId);
  char directory[260] = "";
  foundation::ReadSettingsString(foundation::ProductSettings(), "Inkstra 4.1", "Help", "",
                                 directory, int16_t(sizeof directory));
  setup.helpDirectory = directory;
  // Without a directory of their own the help files are those installed beside the program.
  if (setup.helpDirectory.empty()) {
    char module[260] = "";
    const int length = GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
    std::string path(module, size_t(length > 0 ? length : 0));
    const size_t cut = path.find_last_of("\\/:");
    if (cut != std::string::npos) setup.helpDirectory = path.substr(0, cut);
  }
  setup.mainWindow = framework::GetMainWindow();
  setup.instance = AfxGetInstanceHandle();
  manager.InitHintManager(setup);
  if (CMainFrame* frame = GetMainFrame(); frame && frame->AcceleratorTableId())
    manager.SetAcceleratorTable(AfxGetInstanceHandle(),
                                MAKEINTRESOURCE(frame->AcceleratorTableId()));
  chrome::InstallHelpHook();
}

void EndProgramHints(chrome::CHintManager& manager) {
  chrome::RemoveHelpHook();
  manager.Shutdown();
}

}  // namespace app
