/*
 * Checks which WinHelp call results when help is asked for by context number, by menu command, by
 * F1 or through the upcalls of lower layers. The hint fixture supplies the manager, the main
 * window and a message recorder, and this fixture adds the main help file. A test clears the
 * recorded calls, asks for help and reads the one call through OnlyCall; where a help file is
 * missing, it looks for a recorded message instead.
 */
#include "chrome/help.h"

#include <gtest/gtest.h>

#include "hint_fixture.h"

namespace hinttest {
namespace {

class HelpTest : public HintTest {
 protected:
  void SetUp() override {
    HintTest::SetUp();
    PlaceHelpFile("ik41.hlp");
  }
  // The content is a placeholder: the tests depend only on whether the file exists. It is looked
  // for when help is asked for, so a test can add or remove it midway.
  static void PlaceHelpFile(const char* name) {
    std::filesystem::create_directories(testkit::DriveC("HELP"));
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(std::string("HELP/") + name), "help"));
  }
  // Returns a static blank call when none was recorded, so that a failed count is reported without
  // reading the back of an empty vector.
  static const platform::WinHelpCall& OnlyCall() {
    static const platform::WinHelpCall s_none;
    const auto& calls = platform::WinHelpCalls();
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? s_none : calls.back();
  }
};

TEST_F(HelpTest, ContextsChooseTheHelpCommand) {
  struct Case {
    uint16_t context;
    uint16_t command;
    uint32_t data;
  };
  // Contexts 0 and 17002 open the contents, 17004 the help on help and 17005 the search with a
  // blank key. Another number, such as 17650, is a topic, and only then does the number travel on
  // as data.
  const Case cases[] = {
      {0, HELP_CONTENTS, 0},       {17002, HELP_CONTENTS, 0},    {17004, HELP_HELPONHELP, 0},
      {17005, HELP_PARTIALKEY, 0}, {17650, HELP_CONTEXT, 17650},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    // OnlyCall expects exactly one call, so those of the case before have to go.
    platform::ClearWinHelpCalls();
    EXPECT_TRUE(chrome::ShowHelp(c.context, m_manager));
    const platform::WinHelpCall& call = OnlyCall();
    EXPECT_EQ(call.command, c.command);
    EXPECT_EQ(call.data, c.data);
    EXPECT_EQ(call.key, "");
    EXPECT_EQ(call.file, "C:\\HELP\\ik41.hlp");
    EXPECT_EQ(call.window, m_main);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HelpTest, MissingHelpFilesShowTheirMessage) {
  // The typeface help is missing though the main help file is there.
  chrome::CHelpCommands commands;
  // The command answers 1, handled, even though no help could be opened; the user gets the message
  // instead.
  EXPECT_EQ(
      commands.HandleEvent(chrome::CMD_HELP_TYPEFACES, framework::EVT_EXECUTE, nullptr, nullptr),
      1);
  EXPECT_TRUE(platform::WinHelpCalls().empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Typeface Help file not found.");
  EXPECT_EQ(Messages()[0].helpContext, 20005);
  PlaceHelpFile("ik41type.hlp");
  EXPECT_TRUE(chrome::ShowTypefaceHelp(17002, m_manager));
  EXPECT_EQ(OnlyCall().file, "C:\\HELP\\ik41type.hlp");
  // The typeface help has no search: its search context is a topic.
  platform::ClearWinHelpCalls();
  chrome::ShowTypefaceHelp(17005, m_manager);
  EXPECT_EQ(OnlyCall().command, HELP_CONTEXT);
  // Without the main help file.
  platform::ClearWinHelpCalls();
  std::filesystem::remove(testkit::DriveC("HELP/ik41.hlp"));
  EXPECT_FALSE(chrome::ShowHelp(17650, m_manager));
  EXPECT_TRUE(platform::WinHelpCalls().empty());
  // The messages are not cleared in between, so this one is the second, at index 1.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].text, "Help file not found.");
  EXPECT_EQ(Messages()[1].helpContext, 20004);
  EXPECT_EQ(Messages()[1].style, MB_ICONEXCLAMATION);
}

TEST_F(HelpTest, TheHelpMenuOpensItsTopics) {
  // The current-topic, dialog and button commands below all take their topic from this context.
  chrome::SetHelpContext(17650);
  struct Case {
    uint16_t id;
    uint16_t command;
    uint32_t data;
  };
  const Case cases[] = {
      {chrome::CMD_HELP_CURRENT_TOPIC, HELP_CONTEXT, 17650},
      {chrome::CMD_HELP_CONTENTS, HELP_CONTENTS, 0},
      {chrome::CMD_HELP_SEARCH, HELP_PARTIALKEY, 0},
      {chrome::CMD_HELP_USING_INKSTRA, HELP_CONTEXT, 17074},
      {chrome::CMD_HELP_README, HELP_CONTEXT, 17075},
      {chrome::CMD_HELP_USING_HELP, HELP_HELPONHELP, 0},
      {chrome::CMD_HELP_DIALOG, HELP_CONTEXT, 17650},
      {chrome::CMD_HELP_BUTTON, HELP_CONTEXT, 17650},
  };
  chrome::CHelpCommands commands;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    platform::ClearWinHelpCalls();
    EXPECT_EQ(commands.HandleEvent(c.id, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(OnlyCall().command, c.command);
    EXPECT_EQ(OnlyCall().data, c.data);
    // Only executing does anything.
    EXPECT_EQ(commands.HandleEvent(c.id, framework::EVT_QUERY, nullptr, nullptr), 0);
  }
  // An id that is not a help command answers 0, even when executed.
  EXPECT_EQ(commands.HandleEvent(2056, framework::EVT_EXECUTE, nullptr, nullptr), 0);
  // The tools set both contexts through their callback.
  framework::GetToolState().setHelpContext(17003);
  EXPECT_EQ(m_manager.CurrentTopic(), 17003);
  EXPECT_EQ(m_manager.MenuContext(), 17003);
}

TEST_F(HelpTest, F1ShowsTheHelpOfWhatIsUnderThePointer) {
  ASSERT_TRUE(chrome::InstallHelpHook());
  HWND dialog = HintDialog();
  // CallMsgFilter runs the message filter hooks as a menu's or dialog's own loop would, so no
  // modal loop is needed. The position travels in the message; the pointer itself is not moved
  // between the cases.
  auto pressF1 = [](int code, POINT at) {
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    msg.pt = at;
    return CallMsgFilter(&msg, code);
  };
  auto centre = [](HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
  };
  struct Case {
    int code;
    HWND at;
    uint16_t command;
    uint32_t data;
  };
  // The first two cases use the same control with different codes: a menu answers with this
  // context, 17201, and ignores the control, while a dialog answers with the control's own 17102.
  m_manager.SetMenuContext(17201);
  RECT frame;
  GetWindowRect(dialog, &frame);
  const Case cases[] = {
      {MSGF_MENU, GetDlgItem(dialog, 12), HELP_CONTEXT, 17201},  // a menu: its context
      {MSGF_DIALOGBOX, GetDlgItem(dialog, 12), HELP_CONTEXT, 17102},
      {MSGF_DIALOGBOX, GetDlgItem(dialog, 15), HELP_CONTENTS, 0},  // no help value
      {MSGF_DIALOGBOX, dialog, HELP_CONTEXT, 17100},
  };
  for (const Case& c : cases) {
    platform::ClearWinHelpCalls();
    // The dialog's centre could fall on one of its buttons, so its own case uses a point 3 pixels
    // in from the lower right corner.
    POINT at =
        c.at == dialog ? POINT{int16_t(frame.right - 3), int16_t(frame.bottom - 3)} : centre(c.at);
    EXPECT_TRUE(pressF1(c.code, at));
    EXPECT_EQ(OnlyCall().command, c.command);
    EXPECT_EQ(OnlyCall().data, c.data);
  }
  // Other keys pass on.
  platform::ClearWinHelpCalls();
  MSG other{};
  other.message = WM_KEYDOWN;
  other.wParam = VK_F2;
  // FALSE means that the hook did not take the message, so the dialog still gets the key.
  EXPECT_FALSE(CallMsgFilter(&other, MSGF_DIALOGBOX));
  EXPECT_TRUE(platform::WinHelpCalls().empty());
  // Taken out before the fixture shuts down the manager that the hook asks for its contexts.
  chrome::RemoveHelpHook();
}

TEST_F(HelpTest, LowerLayersReachHelpThroughTheirCalls) {
  // Starts from the calls the fixture installed, so that its message recorder stays in place
  // beside the help calls added here.
  foundation::Upcalls calls = foundation::GetUpcalls();
  chrome::AddHelpUpcalls(calls);
  foundation::CScopedUpcalls installed(calls);
  EXPECT_TRUE(foundation::GetUpcalls().showHelp(0, HELP_CONTEXT, 17766));
  EXPECT_EQ(OnlyCall().data, 17766u);
  // A dialog with a topic of its own makes it current and puts the one before back.
  m_manager.SetCurrentTopic(17002);
  // The exchange answers the context it replaces: 17002 comes back as 17650 goes in, and the
  // second call reverses that.
  EXPECT_EQ(foundation::GetUpcalls().exchangeHelpContext(17650), 17002);
  EXPECT_EQ(m_manager.CurrentTopic(), 17650);
  EXPECT_EQ(foundation::GetUpcalls().exchangeHelpContext(17002), 17650);
  // Messages by id.
  EXPECT_EQ(chrome::MessageBoxById(28679, 20004, MB_OK, m_manager), IDOK);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Help file not found.");
  EXPECT_EQ(Messages()[0].helpContext, 20004);
  // The end of the run tells the help engine.
  platform::ClearWinHelpCalls();
  // The fixture's TearDown calls Shutdown again after this, so it has to bear a second call.
  m_manager.Shutdown();
  EXPECT_EQ(OnlyCall().command, HELP_QUIT);
  EXPECT_EQ(chrome::GetHintManager(), nullptr);
  // The upcall is still installed at this point but finds no manager, and so answers false.
  EXPECT_FALSE(foundation::GetUpcalls().showHelp(0, HELP_CONTENTS, 0));
}

}  // namespace
}  // namespace hinttest
