// The application object's loop and command line, and the MDI frame's client,
// accelerators and command hand-off.
#include "platform/classlib/winapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/mdiframe.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"

namespace {

// Words with blanks are quoted, and an empty word becomes a pair of quotes so that it is not lost
// when the line is split.
TEST(CommandLineTest, WordsWithBlanksSurviveTheRoundTrip) {
  struct Case {
    std::vector<const char*> args;
    std::string line;
  };
  const Case cases[] = {
      {{"inkstra"}, ""},
      {{"inkstra", "A.IK4", "B.IK4"}, "A.IK4 B.IK4"},
      {{"inkstra", "/p", "C:\\MY DOCS\\A.IK4"}, "/p \"C:\\MY DOCS\\A.IK4\""},
      {{"inkstra", ""}, "\"\""},
  };
  for (const Case& c : cases) {
    std::string line = AfxBuildCommandLine(int(c.args.size()), c.args.data());
    EXPECT_EQ(line, c.line);
    std::vector<std::string> words = AfxCommandLineWords(line);
    ASSERT_EQ(words.size(), c.args.size() - 1) << line;
    // The program's own name in args[0] is left out of the line, so word i matches argument i + 1.
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], c.args[i + 1]);
  }
}

// A quote toggles inside a word instead of starting a new one, so a"b c"d is the single word ab
// cd. Without a closing quote the word runs to the end, and blanks alone give no words.
TEST(CommandLineTest, OutsideLinesAreSplitWithoutOverrun) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t  ", {}},
      {"  -Embedding C:\\A.IK4", {"-Embedding", "C:\\A.IK4"}},
      {"\"unmatched quote runs on", {"unmatched quote runs on"}},
      {"a\"b c\"d", {"ab cd"}},
      {std::string(4000, 'x'), {std::string(4000, 'x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(AfxCommandLineWords(c.line), c.words) << c.line;
}

class CLoopApp : public CWinApp {
 public:
  std::vector<LONG> idleCounts;
  std::vector<UINT> seen;
  LONG quitAt = 2;
  BOOL OnIdle(LONG count) override {
    idleCounts.push_back(count);
    if (count == quitAt) PostQuitMessage(7);
    // TRUE asks for more idle time, which is what makes the count rise; the quit message posted at
    // quitAt ends it.
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // Messages below WM_USER are left out, so system messages cannot disturb the comparison.
    if (msg->message >= WM_USER) seen.push_back(msg->message);
    return CWinApp::PreTranslateMessage(msg);
  }
};

TEST(WinAppTest, RunGivesIdleTimeWithARisingCountAndEndsWithTheQuitCode) {
  CLoopApp app;
  // Constructing the object is enough to make it the program's application.
  EXPECT_EQ(AfxGetApp(), &app);
  PostMessage(0, WM_USER + 5, 0, 0);
  EXPECT_EQ(app.Run(), 7);
  // The posted message came first, then the idle spell until the quit.
  EXPECT_EQ(app.seen, std::vector<UINT>{WM_USER + 5});
  // The count of 2 equals quitAt, so the quit is posted there and no fourth call follows.
  EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2}));
}

class CFailingApp : public CWinApp {
 public:
  BOOL InitInstance() override { return FALSE; }
};

TEST(WinAppTest, AFailedStartRunsNoLoopAndHandsTheStartOver) {
  CFailingApp app;
  EXPECT_EQ(AfxWinMain(app, AfxGetInstanceHandle(), "  x.ik4", SW_HIDE), -1);
  // The leading blanks are kept: the line is stored as given, not split or trimmed.
  EXPECT_EQ(app.m_lpCmdLine, "  x.ik4");
  EXPECT_EQ(app.m_nCmdShow, SW_HIDE);
  EXPECT_EQ(app.m_hInstance, AfxGetInstanceHandle());
}

// A window object that records the messages its PreTranslateMessage is asked.
class CAsked : public CWnd {
 public:
  // The objects share one log by reference, so its order is the order in which they were asked.
  // The log has to outlive them.
  explicit CAsked(std::vector<std::string>& log, const char* name, bool take = false)
      : m_log(log), m_name(name), m_take(take) {}
  BOOL PreTranslateMessage(MSG*) override {
    m_log.push_back(m_name);
    return m_take;
  }

 private:
  std::vector<std::string>& m_log;
  const char* m_name;
  bool m_take;
};

TEST(WinAppTest, PreTranslateAsksTheObjectsUpTheParentsThenTheMainWindow) {
  std::vector<std::string> log;
  CWinApp app;
  CAsked main(log, "main"), top(log, "top"), child(log, "child");
  ASSERT_TRUE(main.CreateEx(0, "static", "", WS_POPUP, 0, 0, 50, 50, 0, 0));
  ASSERT_TRUE(top.CreateEx(0, "static", "", WS_POPUP, 0, 0, 50, 50, 0, 0));
  ASSERT_TRUE(child.CreateEx(0, "static", "", WS_CHILD, 0, 0, 5, 5, top.m_hWnd, HMENU(3)));
  // This window has no object. The walk starts at it, finds nothing to ask and goes on to its
  // parent.
  HWND bare = CreateWindow("static", "", WS_CHILD, 0, 0, 2, 2, child.m_hWnd, HMENU(4), 0, nullptr);
  app.m_pMainWnd = &main;
  MSG msg{};
  msg.hwnd = bare;
  msg.message = WM_KEYDOWN;
  EXPECT_FALSE(app.PreTranslateMessage(&msg));
  // main is not a parent of top; it is asked last because it is the application's main window.
  EXPECT_EQ(log, (std::vector<std::string>{"child", "top", "main"}));

  // An object that takes the message ends the walk.
  log.clear();
  CAsked taker(log, "taker", true);
  ASSERT_TRUE(taker.CreateEx(0, "static", "", WS_CHILD, 0, 0, 5, 5, main.m_hWnd, HMENU(5)));
  msg.hwnd = taker.m_hWnd;
  EXPECT_TRUE(app.PreTranslateMessage(&msg));
  // main is both the taker's parent and the main window, yet it is not asked once the message is
  // taken.
  EXPECT_EQ(log, std::vector<std::string>{"taker"});
  // Destroying top takes its descendants child and bare with it.
  top.DestroyWindow();
  main.DestroyWindow();
}

class CChild : public CMDIChildWnd {
 public:
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return TRUE;
  }
};

class CFrame : public CMDIFrameWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  bool takeAll = false;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(wParam, lParam);
    // The command is recorded before it is decided. With takeAll set the base class is not called,
    // and that is where the active child would be offered the command.
    return takeAll || CMDIFrameWnd::OnCommand(wParam, lParam);
  }
};

TEST(MdiFrameTest, TheFrameMakesItsClientAndOffersCommandsToTheActiveChild) {
  CFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                             300, 0, 0));
  ASSERT_TRUE(frame.m_hWndMDIClient);
  EXPECT_EQ(GetParent(frame.m_hWndMDIClient), frame.m_hWnd);
  EXPECT_EQ(frame.MDIGetActive(), 0);
  // No child: the command is nobody's.
  EXPECT_EQ(SendMessage(frame.m_hWnd, WM_COMMAND, 277, 0), 0);

  CChild child;
  MDICREATESTRUCT mcs{};
  mcs.szClass = "static";
  mcs.szTitle = "Doc";
  mcs.x = mcs.y = 0;
  mcs.cx = 100;
  mcs.cy = 80;
  // The low word of the result is the new child's handle.
  HWND made = HWND(LOWORD(SendMessage(frame.m_hWndMDIClient, WM_MDICREATE, 0, LPARAM(&mcs))));
  ASSERT_TRUE(made);
  // The window was made without an object; binding one lets the frame's command reach
  // CChild::OnCommand.
  ASSERT_TRUE(child.SubclassWindow(made));
  EXPECT_EQ(frame.MDIGetActive(), made);
  SendMessage(frame.m_hWnd, WM_COMMAND, 516, 0);
  EXPECT_EQ(child.commands, std::vector<WPARAM>{516});
  // A frame that takes the command itself keeps it from the child.
  frame.takeAll = true;
  SendMessage(frame.m_hWnd, WM_COMMAND, 517, 0);
  // Still the single 516 from before: 517 stopped at the frame.
  EXPECT_EQ(child.commands, std::vector<WPARAM>{516});
  frame.DestroyWindow();
  // The client goes with the frame, and the frame must not keep its old handle.
  EXPECT_EQ(frame.m_hWndMDIClient, 0);
}

// A child that notes whether its object had the window at its first message.
class CBoundChild : public CMDIChildWnd {
 public:
  bool sawCreate = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Both messages are sent while the window is being created, so an object bound only after that
    // would leave the flag false.
    if (message == WM_NCCREATE || message == WM_CREATE) sawCreate = true;
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(MdiFrameTest, ACreatedChildIsItsObjectsFromTheFirstMessageAndMayStartMaximised) {
  CFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                             300, 0, 0));
  const LPCSTR cls = AfxRegisterWndClass(0);
  CBoundChild first, second;
  ASSERT_TRUE(first.Create(cls, "One", WS_MAXIMIZE, frame.m_hWndMDIClient));
  EXPECT_TRUE(first.sawCreate);
  EXPECT_EQ(CWnd::FromHandlePermanent(first.m_hWnd), &first);
  LRESULT active = SendMessage(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0);
  EXPECT_EQ(HWND(LOWORD(active)), first.m_hWnd);
  // The low word of the answer is the active child and the high word is 1 when it is maximised.
  EXPECT_EQ(HIWORD(active), 1);
  // The second object cannot take a window it has; nor is a child made without a client.
  EXPECT_FALSE(first.Create(cls, "Again", 0, frame.m_hWndMDIClient));
  EXPECT_FALSE(second.Create(cls, "Two", 0, 0));
  // The refused attempt without a client left the object unbound, so it can still be created.
  ASSERT_TRUE(second.Create(cls, "Two", 0, frame.m_hWndMDIClient));
  // The newest child becomes the active one in place of the first.
  EXPECT_EQ(HWND(LOWORD(SendMessage(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0))), second.m_hWnd);
  frame.DestroyWindow();
}

TEST(MdiFrameTest, AcceleratorsOfTheLoadedTableArriveAsCommandsOfCode1) {
  CFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             0, 0, 400, 300, 0, 0));
  EXPECT_FALSE(frame.LoadAccelTable(MAKEINTRESOURCE(99)));
  ASSERT_TRUE(frame.LoadAccelTable(MAKEINTRESOURCE(2)));
  // Makes the frame take the command itself, so the test needs no child.
  frame.takeAll = true;
  MSG msg{};
  msg.hwnd = frame.m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_DELETE;
  EXPECT_TRUE(frame.PreTranslateMessage(&msg));
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0].first, 516u);
  // The high word of lParam is 1 for an accelerator, where a menu choice gives 0.
  EXPECT_EQ(HIWORD(frame.commands[0].second), 1);
  // Keys without an entry and other messages pass.
  msg.wParam = VK_F9;
  EXPECT_FALSE(frame.PreTranslateMessage(&msg));
  // wParam is still VK_F9 here, but the message is not a key message, so it passes whatever wParam
  // holds.
  msg.message = WM_MOUSEMOVE;
  EXPECT_FALSE(frame.PreTranslateMessage(&msg));
  frame.DestroyWindow();
}

}  // namespace
