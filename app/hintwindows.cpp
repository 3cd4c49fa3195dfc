#include "app/hintwindows.h"

#include <string>

#include "app/mainframe.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "nativefile/profiledocument.h"
#include "platform/classlib/winapp.h"
#include "quilmar.h"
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

// The main window at its natural size again, in its parent's coordinates.
void ResizeMainWindow() {
  HWND main = framework::GetMainWindow();
  if (!main) return;
  RECT r;
  GetWindowRect(main, &r);
  if (HWND parent = GetParent(main)) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  QMRESIZEDIALOG(main, &r);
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
  setup.mainWindow = framework::GetMainWindow();
  setup.instance = AfxGetInstanceHandle();
  manager.InitHintManager(setup);
  if (CMainFrame* frame = GetMainFrame(); frame && frame->AcceleratorTableId())
    manager.SetAcceleratorTable(AfxGetInstanceHandle(),
                                MAKEINTRESOURCE(frame->AcceleratorTableId()));
  chrome::InstallHelpHook();
  chrome::InstallHelpUpcalls();
}

void EndProgramHints(chrome::CHintManager& manager) {
  chrome::RemoveHelpHook();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.showHelp = nullptr;
  calls.exchangeHelpContext = nullptr;
  foundation::SetUpcalls(calls);
  manager.Shutdown();
}

}  // namespace app
