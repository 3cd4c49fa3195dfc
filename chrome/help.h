// Help over the help engine and messages by string id. Help shows the main
// help file or the typeface help file of the hint and help manager; a missing
// file shows its message instead. F1 anywhere in a dialog or a menu asks for
// help through a message-filter hook of the main window's task.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "framework/eventtarget.h"
#include "win/windows.h"

namespace chrome {

class CHintManager;

// Shows help for a context: 0 and the contents context open the contents, the
// help-on-help context the help on help, the search context the search with an
// empty key, any other the context's topic. A tracking tool stops first. Nonzero
// when the help engine was asked; 0 when the main help file is missing (its
// message shown) or the manager knows no main window.
BOOL ShowHelp(uint16_t context, CHintManager& manager);
// The same with the typeface help file (no search).
BOOL ShowTypefaceHelp(uint16_t context, CHintManager& manager);
// Help for the menu context (what F1 shows in a menu), and for the current topic.
BOOL ShowDialogHelp(CHintManager& manager);
BOOL ShowCurrentTopicHelp(CHintManager& manager);
// Makes a context both the current topic and the menu context of the program's manager.
void SetHelpContext(uint16_t context);
// The same, answering the current topic it replaced (0 without a manager), for a dialog that
// puts it back when it closes.
uint16_t SwapHelpContext(uint16_t context);
// Tells the help engine that the program no longer needs it.
void CloseHelp(CHintManager& manager);

// Loads a string of the program's message module and shows it in the program's message
// box with the help context and style; the button that closed it (0 when none showed).
int16_t MessageBoxById(uint16_t stringId, uint16_t helpContext, uint16_t style,
                       CHintManager& manager);

// The Help menu's commands, and the two without items (2050 the typeface help's contents,
// 2054 and 8 the help of the menu context).
enum : uint16_t {
  CMD_HELP_CONTENTS = 2048,
  CMD_HELP_CURRENT_TOPIC = 2049,
  CMD_HELP_TYPEFACES = 2050,
  CMD_HELP_USING_INKSTRA = 2051,
  CMD_HELP_README = 2052,
  CMD_HELP_USING_HELP = 2053,
  CMD_HELP_DIALOG = 2054,
  CMD_HELP_SEARCH = 2055,
  CMD_HELP_BUTTON = 8,
};
inline constexpr uint16_t kUsingInkstraContext = 17074;
inline constexpr uint16_t kReadMeContext = 17075;

// The target of the Help menu's commands in the main window's map: each executes its
// help and answers 1; other codes answer 0.
class CHelpCommands : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The F1 hook: installed for the current task for the whole run (removed by RemoveHelpHook).
// In a menu F1 shows the menu context; elsewhere the help value of the window under the
// pointer, or of the nearest window above it that has one, or the contents.
bool InstallHelpHook();
void RemoveHelpHook();
LRESULT CALLBACK HelpMessageFilterProc(int code, WPARAM wParam, LPARAM lParam);

// Serves the help calls of the lower layers (foundation::Upcalls: showHelp and
// exchangeHelpContext) over the program's manager, in a table the program's start installs;
// without a manager set up they do nothing.
void AddHelpUpcalls(foundation::Upcalls& calls);

}  // namespace chrome
