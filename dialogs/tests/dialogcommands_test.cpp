// The shared command objects of the dialogs' maps: OK and Cancel, which close
// the sending dialog, and the Help button, which opens its dialog's topic.
#include "dialogs/dialogcommands.h"

#include <gtest/gtest.h>

#include "foundation/upcalls.h"
#include "platform/module.h"
#include "quilmar.h"

namespace dialogs {
namespace {

using framework::CEventRouter;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// Sends events straight to the shared command objects, with no event map between, and checks both
// the answer and the effect. Closing is seen through this router, which only notes the result
// given to Close, and help through a recorder installed as the showHelp upcall. The command
// pointers set by SetDialogCommands are global, so the test that sets them also clears them.
class CTestRouter : public CEventRouter {
 public:
  CTestRouter() : CEventRouter(nullptr) {}
  void Close(int16_t result) override { closedWith = result; }
  int16_t closedWith = -1;
};

TEST(DialogCommandsTest, TheEndDialogCommandClosesTheSender) {
  CEndDialogCommand command;
  CTestRouter dialog;
  EXPECT_EQ(command.HandleEvent(2, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(command.HandleEvent(2, EVT_EXECUTE, nullptr, &dialog), 1);
  // The event's id becomes the dialog's result: id 2 closes with 2, id 1 with 1.
  EXPECT_EQ(dialog.closedWith, 2);
  EXPECT_EQ(command.HandleEvent(1, EVT_EXECUTE, nullptr, &dialog), 1);
  EXPECT_EQ(dialog.closedWith, 1);
  // Back to a value neither id gives, so that a refused event that closed the dialog anyway would
  // show.
  dialog.closedWith = -1;
  EXPECT_EQ(command.HandleEvent(1, EVT_EXECUTE, nullptr, nullptr), 0);  // no sender
  EXPECT_EQ(command.HandleEvent(1, EVT_QUERY_CHECKED, nullptr, &dialog), 0);
  EXPECT_EQ(command.HandleEvent(1, 3, nullptr, &dialog), 0);
  EXPECT_EQ(dialog.closedWith, -1);
}

struct HelpShown {
  HWND owner;
  uint16_t command;
  uint32_t data;
  int count;
};
HelpShown g_help;

BOOL RecordHelp(HWND owner, uint16_t command, uint32_t data) {
  // The old count is read before the assignment replaces the struct, so it grows while the other
  // members are overwritten.
  g_help = {owner, command, data, g_help.count + 1};
  return 1;
}

TEST(DialogCommandsTest, TheHelpButtonOpensTheTopicOfItsDialog) {
  foundation::Upcalls calls;
  calls.showHelp = &RecordHelp;
  foundation::CScopedUpcalls scope(calls);
  g_help = {};
  CHelpButtonCommand command;
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, nullptr, nullptr), 0);  // no control
  EXPECT_EQ(command.HandleEvent(8, EVT_QUERY, nullptr, nullptr), 0);

  RECT rect{10, 10, 10, 10};
  HWND dialog = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(65), &rect, nullptr, 0);
  ASSERT_TRUE(dialog);
  CWnd* button = CWnd::FromHandle(GetDlgItem(dialog, 8));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(command.HandleEvent(8, EVT_QUERY, button, nullptr), 0);
  // A query that finds a control must not open help either.
  EXPECT_EQ(g_help.count, 0);
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, button, nullptr), 1);
  EXPECT_EQ(g_help.count, 1);
  // Help belongs to the dialog that holds the button, not to the button.
  EXPECT_EQ(g_help.owner, dialog);
  EXPECT_EQ(g_help.command, HELP_CONTEXT);
  EXPECT_EQ(g_help.data, 17944u);

  // A control outside any dialog has no topic to show.
  CWnd loose;
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, &loose, nullptr), 1);
  // The event is answered with 1, yet the count stays at 1 because nothing was shown.
  EXPECT_EQ(g_help.count, 1);
  DestroyWindow(dialog);
  CWnd::DeleteTempMap();
}

TEST(DialogCommandsTest, TheProgramHandsItsObjectsToTheFramework) {
  EXPECT_EQ(GetHelpButtonCommand(), nullptr);
  CHelpButtonCommand help;
  CEndDialogCommand end;
  SetDialogCommands(&help, &end);
  EXPECT_EQ(GetHelpButtonCommand(), &help);
  EXPECT_EQ(GetEndDialogCommand(), &end);
  // Both objects are locals, so the global pointers must let go of them before the test ends.
  SetDialogCommands(nullptr, nullptr);
  EXPECT_EQ(GetEndDialogCommand(), nullptr);
}

}  // namespace
}  // namespace dialogs
