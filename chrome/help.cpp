/*
 * Turns every request for help into a context number and hands it to ShowHelpFile, which makes it
 * one WinHelp command or a message box. Requests come from menu commands, the F1 hook and the
 * upcalls of the lower layers. File paths, the main window and the two remembered contexts belong
 * to the hint manager; the hook handle is the one piece of state kept here. Commands, hook and
 * upcalls look the manager up on each call, so they can run before it is set up or after it is
 * gone.
 */
#include "chrome/help.h"

#include <string>

#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "framework/inputtarget.h"
#include "framework/mousetracker.h"
#include "framework/tool.h"
#include "quilmar.h"
#include "win/kernel.h"
#include "win/user.h"

namespace chrome {

namespace {

// Zero while no hook is installed. The filter procedure needs it to pass messages on.
HHOOK g_hook = 0;

// A tool that holds the mouse lets it go before help takes the screen.
void EndToolTracking() {
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool && tool->HasInputFlag(framework::INPUT_PRESSED))
    framework::EndTracking(GetCapture(), tool);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  // OF_EXIST opens and closes the file at once, so no handle is left over. A name without a
  // directory is looked for along the search path.
  OFSTRUCT of{};
  return OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

BOOL ShowHelpFile(uint16_t context, bool search, const std::string& path, uint16_t missingId,
                  uint16_t missingContext, CHintManager& manager) {
  EndToolTracking();
  const HintManagerSetup& s = manager.Setup();
  UINT command = HELP_CONTEXT;
  DWORD_PTR data = context;
  static const char kEmptyKey[] = "";
  // The first match decides. A context such as 17074, if the setup gives it no special role, stays
  // HELP_CONTEXT with data 17074. With search false, the search context too goes out as a plain
  // topic number.
  if (context == 0 || context == s.contentsContext) {
    command = HELP_CONTENTS, data = 0;
  } else if (context == s.helpOnHelpContext) {
    command = HELP_HELPONHELP, data = 0;
  } else if (search && context == s.searchContext) {
    command = HELP_PARTIALKEY, data = DWORD_PTR(kEmptyKey);
  }
  // Checked first so that the help engine is not started on a missing file. A manager without a
  // main window ends in the same message.
  if (FileExists(path) && manager.MainWindow())
    return WinHelp(manager.MainWindow(), path.c_str(), command, data);
  MessageBoxById(missingId, missingContext, MB_ICONEXCLAMATION, manager);
  return 0;
}

}  // namespace

BOOL ShowHelp(uint16_t context, CHintManager& manager) {
  const HintManagerSetup& s = manager.Setup();
  return ShowHelpFile(context, true, manager.MainHelpPath(), s.mainHelpMissingId,
                      s.mainHelpMissingContext, manager);
}

BOOL ShowTypefaceHelp(uint16_t context, CHintManager& manager) {
  const HintManagerSetup& s = manager.Setup();
  return ShowHelpFile(context, false, manager.TypefaceHelpPath(), s.typefaceHelpMissingId,
                      s.typefaceHelpMissingContext, manager);
}

BOOL ShowDialogHelp(CHintManager& manager) {
  return ShowHelp(manager.MenuContext(), manager);
}

BOOL ShowCurrentTopicHelp(CHintManager& manager) {
  return ShowHelp(manager.CurrentTopic(), manager);
}

void SetHelpContext(uint16_t context) {
  if (CHintManager* m = GetHintManager()) {
    m->SetCurrentTopic(context);
    m->SetMenuContext(context);
  }
}

uint16_t SwapHelpContext(uint16_t context) {
  const CHintManager* manager = GetHintManager();
  // Read before SetHelpContext overwrites it. The menu context is not saved: putting the answer
  // back sets both contexts to it.
  const uint16_t saved = manager ? manager->CurrentTopic() : 0;
  SetHelpContext(context);
  return saved;
}

void CloseHelp(CHintManager& manager) {
  if (manager.MainWindow() && !manager.MainHelpPath().empty())
    WinHelp(manager.MainWindow(), manager.MainHelpPath().c_str(), HELP_QUIT, 0);
}

int16_t MessageBoxById(uint16_t stringId, uint16_t helpContext, uint16_t style,
                       CHintManager& manager) {
  char text[256] = "";
  LoadString(foundation::GetMessageModule(), stringId, text, sizeof text);
  return foundation::GetUpcalls().messageBox(text, int16_t(helpContext), style,
                                             manager.MainWindow());
}

// An answer of 1 means the command was taken, even if the help file was missing and only a message
// appeared.
int16_t CHelpCommands::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  CHintManager* m = GetHintManager();
  if (code != framework::EVT_EXECUTE || !m) return 0;
  switch (id) {
    case CMD_HELP_CURRENT_TOPIC:
      ShowCurrentTopicHelp(*m);
      return 1;
    case CMD_HELP_CONTENTS:
      ShowHelp(kContentsContext, *m);
      return 1;
    case CMD_HELP_SEARCH:
      ShowHelp(kSearchContext, *m);
      return 1;
    case CMD_HELP_USING_INKSTRA:
      ShowHelp(kUsingInkstraContext, *m);
      return 1;
    case CMD_HELP_README:
      ShowHelp(kReadMeContext, *m);
      return 1;
    case CMD_HELP_USING_HELP:
      ShowHelp(kHelpOnHelpContext, *m);
      return 1;
    case CMD_HELP_TYPEFACES:
      ShowTypefaceHelp(kContentsContext, *m);
      return 1;
    case CMD_HELP_DIALOG:
    case CMD_HELP_BUTTON:
      ShowDialogHelp(*m);
      return 1;
    default:
      return 0;
  }
}

LRESULT CALLBACK HelpMessageFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  CHintManager* m = GetHintManager();
  // A negative code must go on to the next hook untouched. Returning 1 further down swallows the
  // key, so the menu or dialog does not see F1 as well.
  if (code < 0 || !msg || !m || msg->message != WM_KEYDOWN || msg->wParam != VK_F1)
    return CallNextHookEx(g_hook, code, wParam, lParam);
  if (code == MSGF_MENU) {
    ShowDialogHelp(*m);
    return 1;
  }
  HWND w = WindowFromPoint(msg->pt);
  // The id stays that of the window under the pointer while w climbs, so each ancestor is asked
  // about that control first and then, with 0, about itself.
  const uint16_t id = w ? uint16_t(GetDlgCtrlID(w)) : 0;
  DWORD found = 0;
  // The nearest window whose template gives the control (or the window itself) a help
  // value, up to the main window.
  while (w) {
    found = QMGETHELPHINT(w, id);
    if (!found) found = QMGETHELPHINT(w, 0);
    if (found || w == m->MainWindow()) break;
    w = GetParent(w);
  }
  // The low word is the help value. If the climb found nothing it is 0, which opens the contents.
  ShowHelp(LOWORD(found), *m);
  return 1;
}

bool InstallHelpHook() {
  if (!g_hook) g_hook = SetWindowsHookEx(WH_MSGFILTER, HelpMessageFilterProc, 0, GetCurrentTask());
  return g_hook != 0;
}

void RemoveHelpHook() {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  // Zeroed so that a second removal does nothing and InstallHelpHook can hook again.
  g_hook = 0;
}

namespace {

// The caller's window is ignored, since WinHelp is called for the manager's main window.
BOOL ShowHelpUpcall(HWND, uint16_t command, uint32_t data) {
  CHintManager* m = GetHintManager();
  if (!m) return 0;
  switch (command) {
    case HELP_CONTENTS:
      return ShowHelp(0, *m);
    case HELP_HELPONHELP:
      return ShowHelp(m->Setup().helpOnHelpContext, *m);
    case HELP_CONTEXT:
      return ShowHelp(uint16_t(data), *m);
    default:
      return 0;
  }
}

// Changes the current topic alone, unlike SwapHelpContext. The casts keep the bits: topic 40000
// travels as -25536 and comes back as 40000.
int16_t ExchangeHelpContextUpcall(int16_t context) {
  CHintManager* m = GetHintManager();
  if (!m) return 0;
  const int16_t before = int16_t(m->CurrentTopic());
  m->SetCurrentTopic(uint16_t(context));
  return before;
}

}  // namespace

void AddHelpUpcalls(foundation::Upcalls& calls) {
  calls.showHelp = &ShowHelpUpcall;
  calls.exchangeHelpContext = &ExchangeHelpContextUpcall;
}

}  // namespace chrome
