// The main frame once the program has started: commands and accelerators
// through its map to the current tool, the menu and pane states that follow
// the targets, the close protocol, and the window placement kept in the
// profile.
#include "app/mainframe.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/commandmaps.h"
#include "app/globalobjects.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "buildpaths/testpaths.h"
#include "foundation/settings.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "nativefile/profiledocument.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"

namespace app {
namespace {

// The print queue's question at close (null: its default).
void InstallPrintQueueQuestion(bool (*query)()) {
  AppUpcalls calls = GetAppUpcalls();
  calls.queryCancelPrintJobs = query;
  SetAppUpcalls(calls);
}

// A tool whose command part logs what reaches it and answers a fixed value.
class CAnsweringTool : public framework::CToolBase {
 public:
  int16_t answer = 1;
  std::vector<std::pair<uint16_t, uint16_t>> events;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    events.emplace_back(id, code);
    return answer;
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // The frame alone: no untitled drawing at the start.
    StartQuietlyForTests(false);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    ASSERT_TRUE(IsWindow(frame));
  }
  void TearDown() override {
    InstallPrintQueueQuestion(nullptr);
    framework::SetCurrentTool(nullptr);
    GetMainFrame()->DocumentWindows().clear();
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    CWnd::DeleteTempMap();
  }
  // The application's own loop body: its pre-translation (the accelerators)
  // sees every message.
  static void PumpThroughTheApplication() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT;
         ++i)
      GetInkstraApp()->PumpMessage();
  }
  UINT MenuState(uint16_t id) const {
    return GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  HWND frame = 0;
};

TEST_F(FrameTest, AnAcceleratorReachesTheCurrentToolAsAnExecution) {
  CAnsweringTool tool;
  framework::SetCurrentTool(&tool);
  // The accelerator's notification code 1 without a control becomes EVT_EXECUTE.
  SendMessage(frame, WM_COMMAND, 516, MAKELONG(0, 1));
  // So does the Delete key through the frame's accelerator table: the Edit menu asks the tool
  // again before the key is tried, so the grey it showed before the tool came does not
  // swallow the key.
  testkit::KeyPress(VK_DELETE);
  PumpThroughTheApplication();
  std::vector<std::pair<uint16_t, uint16_t>> executions;
  for (auto event : tool.events)
    if (event.second != framework::EVT_QUERY && event.second != framework::EVT_QUERY_CHECKED)
      executions.push_back(event);
  const std::pair<uint16_t, uint16_t> deleted{516, framework::EVT_EXECUTE};
  EXPECT_EQ(executions, (std::vector<std::pair<uint16_t, uint16_t>>{deleted, deleted}));
}

TEST_F(FrameTest, WithoutAToolTheEditItemsAreGreyedAndUndoHasItsPlainText) {
  CMainMenu& menu = *GetMainMenu();
  UpdateMenuItemStates(menu);
  UpdateUndoRedoMenuItems(menu);
  UpdateImportExportStates(menu);
  for (uint16_t id : {514, 515, 516, 517, 528, 512, 513}) EXPECT_NE(MenuState(id), 0u) << id;
  // The names change, the keys stay.
  EXPECT_EQ(MenuText(512), "&Undo\tCtrl+Z");
  EXPECT_EQ(MenuText(513), "&Redo\tCtrl+Y");
  // Import waits for a document window even though its target would take it.
  EXPECT_NE(MenuState(337), 0u);
  // Exit is always there.
  EXPECT_EQ(MenuState(317), 0u);
  // The ClipArt Manager is reached from the File menu, after Export.
  EXPECT_EQ(MenuText(336), "ClipAr&t...");
  HMENU file = GetSubMenu(GetMenu(frame), 0);
  const int count = GetMenuItemCount(file);
  int exportAt = -1;
  for (int i = 0; i < count; ++i)
    if (GetMenuItemID(file, i) == 338) exportAt = i;
  ASSERT_GE(exportAt, 0);
  EXPECT_EQ(GetMenuItemID(file, exportAt + 1), 336u);

  // A tool that takes the commands enables them; Undo stays greyed without a
  // view, though it shows the undo text.
  CAnsweringTool tool;
  framework::SetCurrentTool(&tool);
  foundation::EditStateContext().undoNameId = 24833;
  UpdateMenuItemStates(menu);
  UpdateUndoRedoMenuItems(menu);
  for (uint16_t id : {514, 515, 516, 517, 528}) EXPECT_EQ(MenuState(id), 0u) << id;
  EXPECT_EQ(MenuText(512), "&Redo\tCtrl+Z");
  EXPECT_NE(MenuState(512), 0u);
  foundation::EditStateContext().undoNameId = 24838;
  UpdateUndoRedoMenuItems(menu);
  EXPECT_EQ(MenuText(512), "&Undo Transformation\tCtrl+Z");
  foundation::EditStateContext().undoNameId = 0;
}

// A document window of the close protocol that answers as it is told.
class CDocumentStandIn : public CCloseParticipant {
 public:
  CDocumentStandIn(std::vector<std::string>& log, const char* name, bool agree)
      : m_log(log), m_name(name), m_agree(agree) {
    m_window = CreateWindow("static", name, WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  ~CDocumentStandIn() override {
    if (IsWindow(m_window)) DestroyWindow(m_window);
  }
  int16_t QueryClose() override {
    m_log.push_back(std::string("query ") + m_name);
    return m_agree;
  }
  int16_t CloseRefused() override {
    m_log.push_back(std::string("refused ") + m_name);
    return 1;
  }
  HWND CloseWindowHandle() const override { return m_window; }

 private:
  std::vector<std::string>& m_log;
  const char* m_name;
  bool m_agree;
  HWND m_window;
};

class CLoggingFrame : public CMainFrame {};

TEST_F(FrameTest, TheToolsContextsHaveTheirFirstValuesAndTheMenuFollowsThem) {
  const framework::CShapeOptionsContext& shape = framework::ShapeOptionsContext();
  EXPECT_EQ(shape.cornerRadius, kFirstCornerRadius);
  EXPECT_EQ(shape.creationOptions & 3, 0);
  EXPECT_EQ(shape.cornerOptions & 3, 0);
  EXPECT_EQ(shape.starOptions & 1, 0);
  EXPECT_EQ(framework::SecondReadoutContext().flags & 1, 0);
  EXPECT_EQ(framework::ReadoutContext().kind, 0);
  // A change of the current tool's selection, or of the tool's state, reaches the menu: the
  // items the new tool takes are enabled without any other context telling.
  CAnsweringTool tool;
  framework::SetCurrentTool(&tool);
  const foundation::CStateContext* contexts[] = {
      &framework::SelectionContext(), &framework::ShapeOptionsContext(),
      &framework::ReadoutContext(), &framework::SecondReadoutContext()};
  for (size_t i = 0; i < std::size(contexts); ++i) {
    tool.answer = 0;
    UpdateMenuItemStates(*GetMainMenu());
    ASSERT_NE(MenuState(516), 0u);
    tool.answer = 1;
    const_cast<foundation::CStateContext*>(contexts[i])->NotifyChange(nullptr);
    EXPECT_EQ(MenuState(516), 0u) << "context " << i;
  }
}

TEST_F(FrameTest, ARefusedCloseDestroysNothingAndTellsWhoTookPart) {
  struct Case {
    bool secondAgrees;
    bool printJobsCancelled;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      // The print-jobs question answered No: both windows and the frame hear of it.
      {true, false, {"query 1", "query 2", "refused 1", "refused 2"}},
      // The second window refuses: the first and the second hear of it, the
      // frame's question is never asked.
      {false, true, {"query 1", "query 2", "refused 1", "refused 2"}},
  };
  static int printQuestions = 0;
  for (const Case& c : cases) {
    std::vector<std::string> log;
    CDocumentStandIn one(log, "1", true), two(log, "2", c.secondAgrees);
    GetMainFrame()->DocumentWindows() = {&one, &two};
    printQuestions = 0;
    InstallPrintQueueQuestion(c.printJobsCancelled ? +[] { return ++printQuestions, true; }
                                                   : +[] { return ++printQuestions, false; });
    SendMessage(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(printQuestions, c.secondAgrees ? 1 : 0);
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(IsWindow(one.CloseWindowHandle()));
    EXPECT_TRUE(IsWindow(two.CloseWindowHandle()));
    EXPECT_FALSE(GetMainFrame()->ShutDownDone());
    GetMainFrame()->DocumentWindows().clear();
  }
}

TEST_F(FrameTest, TheEndOfTheSessionAsksTheSameAndDestroysNothing) {
  std::vector<std::string> log;
  CDocumentStandIn one(log, "1", true);
  GetMainFrame()->DocumentWindows() = {&one};
  InstallPrintQueueQuestion([] { return false; });
  EXPECT_EQ(SendMessage(frame, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"query 1", "refused 1"}));
  EXPECT_TRUE(IsWindow(one.CloseWindowHandle()));
  EXPECT_EQ(GetMainFrame()->SessionEnding(), 1);
  InstallPrintQueueQuestion(nullptr);
  EXPECT_EQ(SendMessage(frame, WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_TRUE(IsWindow(frame));
  GetMainFrame()->DocumentWindows().clear();
}

TEST_F(FrameTest, ExitClosesTheWindowsInOrderAndStoresTheMaximisedPlacementOnce) {
  std::vector<std::string> log;
  CDocumentStandIn one(log, "1", true);
  GetMainFrame()->DocumentWindows() = {&one};
  ASSERT_TRUE(IsZoomed(frame));
  RECT maximised;
  GetWindowRect(frame, &maximised);
  SendMessage(frame, WM_COMMAND, kExitCommandId, 0);
  EXPECT_FALSE(IsWindow(one.CloseWindowHandle()));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(GetMainFrame()->ShutDownDone());
  MSG quit;
  EXPECT_TRUE(PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));

  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const int16_t expected[] = {3, int16_t(maximised.left), int16_t(maximised.top),
                              int16_t(maximised.right - maximised.left),
                              int16_t(maximised.bottom - maximised.top)};
  for (uint16_t i = 0; i < 5; ++i) {
    int16_t value = -1;
    EXPECT_TRUE(
        nativefile::GetProfileEntryValue(kPlacementSection, uint16_t(1001 + i), &value, profile));
    EXPECT_EQ(value, expected[i]) << 1001 + i;
  }
  // A second shut-down (the session's end after the window went) stores nothing again.
  nativefile::WriteSettingValue(kPlacementSection, 1001, 9, profile);
  GetMainFrame()->Close(0);
  int16_t state = 0;
  nativefile::GetProfileEntryValue(kPlacementSection, 1001, &state, profile);
  EXPECT_EQ(state, 9);
  GetMainFrame()->DocumentWindows().clear();
}

TEST_F(FrameTest, ThePlacementOfTheProfileDecidesHowTheWindowComesUp) {
  struct Case {
    std::vector<std::pair<uint16_t, int16_t>> keys;
    int show;
    bool shift;
    const char* state;  // "max", "min", "normal" or "hidden"
  };
  const Case cases[] = {
      {{{1001, 1}, {1002, 10}, {1003, 20}, {1004, 800}, {1005, 600}},
       SW_SHOWNORMAL,
       false,
       "normal"},
      {{{1001, 6}}, SW_SHOWNORMAL, false, "max"},
      {{}, SW_SHOWNORMAL, false, "max"},
      {{{1001, 1}, {1002, 10}, {1003, 20}, {1004, 800}, {1005, 600}}, SW_SHOWNORMAL, true, "min"},
      {{{1001, 1}}, SW_SHOWMINNOACTIVE, false, "min"},
      {{{1001, 1}}, SW_HIDE, false, "hidden"},
  };
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  for (const Case& c : cases) {
    for (uint16_t key = 1001; key <= 1005; ++key)
      nativefile::WriteSettingValue(kPlacementSection, key, 0, profile);
    nativefile::WriteSettingValue(kPlacementSection, 1001, -1, profile);
    for (auto [key, value] : c.keys)
      nativefile::WriteSettingValue(kPlacementSection, key, value, profile);
    HWND window = CreateWindow("static", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    if (c.shift) {
      testkit::KeyDown(VK_SHIFT);
      testkit::PumpMessages();
    }
    ShowMainWindowByPlacement(window, c.show);
    if (c.shift) {
      testkit::KeyUp(VK_SHIFT);
      testkit::PumpMessages();
    }
    std::string state = !IsWindowVisible(window) ? "hidden"
                        : IsZoomed(window)       ? "max"
                        : IsIconic(window)       ? "min"
                                                 : "normal";
    EXPECT_EQ(state, c.state) << c.state;
    if (state == "normal") {
      RECT r;
      GetWindowRect(window, &r);
      EXPECT_EQ(r.left, 10);
      EXPECT_EQ(r.top, 20);
      EXPECT_EQ(r.right - r.left, 800);
      EXPECT_EQ(r.bottom - r.top, 600);
    }
    DestroyWindow(window);
  }
}

// A command object that answers the pane's queries as it is told.
class CPaneTarget : public framework::CEventTarget {
 public:
  int16_t enabled = 1, checked = 1;
  int16_t HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) override {
    if (code == framework::EVT_QUERY) return enabled;
    if (code == framework::EVT_QUERY_CHECKED) return checked;
    return 0;
  }
};

TEST_F(FrameTest, TheNewButtonIsAvailableWithOrWithoutADrawing) {
  HWND newButton = GetDlgItem(GetDlgItem(frame, 20), kNewCommandId);
  ASSERT_TRUE(newButton);
  for (int drawings = 0; drawings < 2; ++drawings) {
    SCOPED_TRACE(drawings);
    RefreshFrameControls();
    EXPECT_TRUE(IsWindowEnabled(newButton));
    EXPECT_EQ(MenuState(kNewCommandId), 0u);
    RECT r;
    GetWindowRect(newButton, &r);
    testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PumpThroughTheApplication();
  }
  EXPECT_EQ(GetMainFrame()->DocumentWindows().size(), 2u);
}

TEST_F(FrameTest, ABurstOfChangesQueuesOneRefreshOfThePaneButtons) {
  // Whatever the start left pending runs first.
  while (printing::RunBackgroundTasks()) {
  }
  EXPECT_FALSE(ControlRefreshPending());
  // A check box in the pane, under the id of the grid's display command.
  CPaneTarget target;
  BindCommandTarget(CommandTarget::kDisplayMenu, &target);
  HWND pane = GetDlgItem(frame, 20);
  ASSERT_TRUE(pane);
  HWND gridBox = CreateWindow("button", "Grid", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 50,
                              20, pane, HMENU(4352), 0, nullptr);
  ASSERT_TRUE(gridBox);
  HWND noId = CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, pane, 0, 0, nullptr);

  foundation::CStateContext& selection = foundation::SelectionStateContext();
  for (int i = 0; i < 3; ++i) {
    auto batch = selection.BeginBatch();
    selection.EndBatch(batch, nullptr);
    GetMainFrame()->ControlStateListener().OnChange(&selection);
  }
  EXPECT_TRUE(ControlRefreshPending());
  EXPECT_EQ(ScheduleControlRefresh(), 0);
  // One step runs the refresh and empties the queue.
  EXPECT_EQ(printing::RunBackgroundTasks(), 0);
  EXPECT_FALSE(ControlRefreshPending());
  EXPECT_TRUE(IsWindowEnabled(gridBox));
  EXPECT_EQ(SendMessage(gridBox, WM_USER + 0, 0, 0) & 3, 1);
  EXPECT_FALSE(IsWindowEnabled(noId));
  // A command the map refuses greys its button.
  target.enabled = 0;
  ScheduleControlRefresh();
  printing::RunBackgroundTasks();
  EXPECT_FALSE(IsWindowEnabled(gridBox));
  BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
}

TEST_F(FrameTest, TheSetUpMakesTheGreyCheckMarkAsACheckerboard) {
  HBITMAP grey = GetMainMenu()->GreyCheckMark();
  ASSERT_TRUE(grey);
  BITMAP info{};
  ASSERT_TRUE(GetObject(grey, sizeof info, &info));
  const DWORD size = GetMenuCheckMarkDimensions();
  EXPECT_EQ(info.bmWidth, LOWORD(size));
  EXPECT_EQ(info.bmHeight, HIWORD(size));
  EXPECT_EQ(info.bmBitsPixel, 1);
  std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * size_t(info.bmHeight));
  ASSERT_GT(GetBitmapBits(grey, LONG(bits.size()), bits.data()), 0);
  EXPECT_EQ(bits[0], 0xAA);
  EXPECT_EQ(bits[size_t(info.bmWidthBytes)], 0x55);
}

TEST_F(FrameTest, TheMainFrameAfterTheStartLooksAsItShould) {
  // Whatever the start queued (the refresh of the panes, paints) runs first.
  while (printing::RunBackgroundTasks()) {
  }
  testkit::PumpMessages();
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  EXPECT_EQ(screen.right, 1024);
  EXPECT_EQ(screen.bottom, 768);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(screen),
                                          INKSTRA_TEST_DATA + "/app/mainframe.png"),
            "");
}

// A target that records the owner-draw events it gets.
class CDrawTarget : public framework::CEventTarget {
 public:
  std::vector<std::pair<uint16_t, uint16_t>> events;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    if (code == framework::EVT_DRAWITEM) events.emplace_back(id, code);
    return code == framework::EVT_DRAWITEM ? 1 : 0;
  }
};

TEST_F(FrameTest, AMenuItemIsDrawnByTheTargetOfItsItemId) {
  CDrawTarget target;
  BindCommandTarget(CommandTarget::kDisplayMenu, &target);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_MENU;
  item.CtlID = 20;  // a menu item's control id means nothing
  item.itemID = 4353;
  EXPECT_EQ(SendMessage(frame, WM_DRAWITEM, 0, LPARAM(&item)), TRUE);
  EXPECT_EQ(target.events,
            (std::vector<std::pair<uint16_t, uint16_t>>{{4353, framework::EVT_DRAWITEM}}));
  BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(FrameTest, CloseAllAsksEveryWindowFirstAndDestroysNoneWhenOneRefuses) {
  struct Case {
    bool secondAgrees;
    int16_t answer;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      // The third is neither asked nor told.
      {false, 0, {"query 1", "query 2", "refused 1", "refused 2"}},
      {true, 1, {"query 1", "query 2", "query 3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    CDocumentStandIn one(log, "1", true), two(log, "2", c.secondAgrees), three(log, "3", true);
    GetMainFrame()->DocumentWindows() = {&one, &two, &three};
    EXPECT_EQ(CloseAllDocumentWindows(*GetMainFrame()), c.answer);
    EXPECT_EQ(log, c.log);
    for (const CDocumentStandIn* w : {&one, &two, &three})
      EXPECT_EQ(IsWindow(w->CloseWindowHandle()) != 0, !c.secondAgrees);
    EXPECT_TRUE(IsWindow(frame));
    GetMainFrame()->DocumentWindows().clear();
  }
  // The menu's command: disabled and doing nothing without windows.
  framework::CEventTarget* closeAll = framework::FindEventTarget(285, 0, *GetMainFrame());
  ASSERT_NE(closeAll, nullptr);
  EXPECT_EQ(closeAll->HandleEvent(285, framework::EVT_QUERY, nullptr, nullptr), 0);
  EXPECT_EQ(closeAll->HandleEvent(285, framework::EVT_EXECUTE, nullptr, nullptr), 0);
}

TEST_F(FrameTest, ExitAnswersTheMenuQueryWithoutClosingAnything) {
  framework::CEventTarget* exit = framework::FindEventTarget(kExitCommandId, 0, *GetMainFrame());
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->HandleEvent(kExitCommandId, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(exit->HandleEvent(kExitCommandId, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_FALSE(GetMainFrame()->ShutDownDone());
}

TEST_F(FrameTest, DisablingTheFrameDisablesTheFloatingWindowsItOwnsOnly) {
  HWND owned =
      CreateWindow("static", "toolbox", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, frame, 0, 0, nullptr);
  HWND hidden = CreateWindow("static", "palette", WS_POPUP, 0, 0, 20, 20, frame, 0, 0, nullptr);
  HWND stranger =
      CreateWindow("static", "other", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
  HWND strangersOwn = CreateWindow("static", "theirs", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                   stranger, 0, 0, nullptr);
  for (BOOL enable : {FALSE, TRUE}) {
    EnableWindow(frame, enable);
    EXPECT_EQ(IsWindowEnabled(owned) != 0, enable != 0);
    EXPECT_EQ(IsWindowEnabled(hidden) != 0, enable != 0);
    EXPECT_TRUE(IsWindowEnabled(stranger));
    EXPECT_TRUE(IsWindowEnabled(strangersOwn));
  }
  for (HWND h : {strangersOwn, stranger, hidden, owned}) DestroyWindow(h);
}

// A click in the frame closes the list of the combo box with the focus first, whether the box
// itself or its edit field has the focus; another focused control is left alone.
TEST_F(FrameTest, AClickInTheFrameClosesTheOpenListOfTheFocusedComboBox) {
  for (DWORD style : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
    HWND combo = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 100,
                              frame, HMENU(4711), 0, nullptr);
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM("Helvetica"));
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << style;
    SendMessage(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 5));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << style;
    DestroyWindow(combo);
  }
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, frame, HMENU(4712),
                           0, nullptr);
  SetFocus(edit);
  SendMessage(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 5));
  EXPECT_EQ(GetFocus(), edit);
  DestroyWindow(edit);
}

}  // namespace
}  // namespace app
