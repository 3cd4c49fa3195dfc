// The toolbox's panel of command panes in the running main window: panes
// filling the main area and flowing into the overflow window, the stored
// pane list, a pane button's click reaching the frame's map, and the pane
// buttons of dialogs.
#include "dialogs/commandpanel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "foundation/settings.h"
#include "framework/tool.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"

namespace app {
namespace {

using dialogs::CCommandPanel;
using dialogs::kPanelCountKey;
using dialogs::kPanelEntry;
using dialogs::kPanelFirstRowKey;
using dialogs::kPanelSection;

// A tool that notes the commands that reach it.
class CNotingTool : public framework::CToolBase {
 public:
  std::vector<std::pair<uint16_t, uint16_t>> events;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    events.emplace_back(id, code);
    return 1;
  }
};

int16_t Stored(uint16_t key) {
  int16_t value = -99;
  nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry, key, &value,
                                       nativefile::GetProfileDocument());
  return value;
}

void Store(uint16_t key, int16_t value) {
  nativefile::SetProfileEntryProperty(nativefile::GetProfileDocument(), value, key, kPanelEntry,
                                      kPanelSection);
}

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // The toolbox alone: no untitled drawing over the main area.
    StartQuietlyForTests(false);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    panel = GetMainFrame()->CommandPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->IsReady());
    framework::SetCurrentTool(&tool);
  }
  void TearDown() override {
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
  // Opens the panes of the table's rows from the first on until one goes to
  // the overflow area, and one more; their number.
  size_t FillTheMainArea() {
    size_t opened = 0;
    for (int16_t row = 0; row + 1 < dialogs::kPaneRowCount; ++row) {
      panel->OpenPanelPane(dialogs::PaneTableRow(row).command);
      ++opened;
      if (panel->OverflowIndex() != -1 && int16_t(opened) > panel->OverflowIndex() + 1) break;
    }
    return opened;
  }
  bool InArea(size_t position, HWND area) const {
    HWND pane = panel->PaneWindow(position);
    return pane && GetParent(pane) == area;
  }

  CNotingTool tool;
  HWND frame = 0;
  CCommandPanel* panel = nullptr;
};

TEST_F(PanelTest, PanesFlowIntoTheOverflowWindowAndBackAndTheProfileFollows) {
  HWND main = panel->MainAreaWindow(), overflow = panel->OverflowWindow();
  ASSERT_TRUE(main && overflow);
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(IsWindowVisible(overflow));

  const size_t opened = FillTheMainArea();
  const int16_t first = panel->OverflowIndex();
  ASSERT_GT(first, 1);
  ASSERT_EQ(panel->OpenPanes().size(), opened);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(IsWindowVisible(overflow));
  for (size_t i = 0; i < opened; ++i)
    EXPECT_TRUE(InArea(i, int16_t(i) < first ? main : overflow)) << i;
  // Each pane lies inside its area.
  RECT area, last;
  GetWindowRect(main, &area);
  GetWindowRect(panel->PaneWindow(size_t(first) - 1), &last);
  EXPECT_LE(last.bottom, area.bottom);
  // Entry 103: the count and each pane's row.
  EXPECT_EQ(Stored(kPanelCountKey), int16_t(opened));
  for (size_t i = 0; i < opened; ++i)
    EXPECT_EQ(Stored(uint16_t(kPanelFirstRowKey + i)), panel->OpenPanes()[i]);

  // Closing a main-area pane lets the first overflow pane come back.
  const uint16_t comingBack = dialogs::PaneTableRow(panel->OpenPanes()[size_t(first)]).command;
  ASSERT_GE(panel->ClosePanelPane(dialogs::PaneTableRow(0).command), 0);
  EXPECT_EQ(panel->OverflowIndex(), first);
  EXPECT_EQ(panel->FindOpenPane(comingBack), first - 1);
  EXPECT_TRUE(InArea(size_t(first) - 1, main));
  EXPECT_EQ(Stored(kPanelCountKey), int16_t(opened - 1));
  EXPECT_EQ(Stored(uint16_t(kPanelFirstRowKey + opened - 1)), -99);  // the stale row went
  // One more closed empties the overflow area, whose window hides.
  panel->ClosePanelPane(dialogs::PaneTableRow(1).command);
  EXPECT_EQ(panel->OverflowIndex(), -1);
  EXPECT_FALSE(IsWindowVisible(overflow));
  for (size_t i = 0; i < panel->OpenPanes().size(); ++i) EXPECT_TRUE(InArea(i, main)) << i;

  // A command without a row is not added; one not open is not closed.
  EXPECT_EQ(panel->OpenPanelPane(4242), 117);
  EXPECT_EQ(panel->ClosePanelPane(4242), -1);
  EXPECT_EQ(Stored(kPanelCountKey), int16_t(opened - 2));
}

TEST_F(PanelTest, ClosingTheLastPaneAtTheOverflowIndexLeavesNoOverflow) {
  const size_t opened = FillTheMainArea();
  while (panel->OpenPanes().size() > size_t(panel->OverflowIndex()) + 1) {
    const int16_t last = panel->OpenPanes().back();
    panel->ClosePanelPane(dialogs::PaneTableRow(last).command);
  }
  ASSERT_NE(panel->OverflowIndex(), -1);
  ASSERT_LT(panel->OpenPanes().size(), opened);
  panel->ClosePanelPane(dialogs::PaneTableRow(panel->OpenPanes().back()).command);
  EXPECT_EQ(panel->OverflowIndex(), -1);
  EXPECT_FALSE(IsWindowVisible(panel->OverflowWindow()));
}

TEST_F(PanelTest, ThePanelComesBackFromTheProfileWithWhatCannotBeReadDropped) {
  // Row 5, a row twice, two spaces, rows outside the table, a missing row.
  const int16_t rows[] = {5, 0, 5, 116, -3, 500, 116, 2};
  for (size_t i = 0; i < std::size(rows); ++i) Store(uint16_t(kPanelFirstRowKey + i), rows[i]);
  Store(kPanelCountKey, 9);
  panel->RestorePanelPanes();
  EXPECT_EQ(panel->OpenPanes(), (std::vector<int16_t>{5, 0, 116, 116, 2}));
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(panel->PaneWindow(i)) << i;
  // Two spaces stand on the panel, each its own window.
  EXPECT_NE(panel->PaneWindow(2), panel->PaneWindow(3));
  // The profile holds what the panel shows.
  EXPECT_EQ(Stored(kPanelCountKey), 5);
  EXPECT_EQ(Stored(kPanelFirstRowKey + 4), 2);
  EXPECT_EQ(Stored(kPanelFirstRowKey + 5), -99);
  // Closing a space takes the first one.
  HWND second = panel->PaneWindow(3);
  panel->ClosePanelPane(dialogs::kSpacePaneCommand);
  EXPECT_EQ(panel->OpenPanes(), (std::vector<int16_t>{5, 0, 116, 2}));
  EXPECT_EQ(panel->PaneWindow(2), second);

  // A stored list equal to the panel leaves its windows alone.
  const HWND before = panel->PaneWindow(0);
  panel->RestorePanelPanes();
  EXPECT_EQ(panel->PaneWindow(0), before);
  // Counts beyond the table or below 0.
  for (int16_t count : {int16_t(-4), int16_t(30000)}) {
    Store(kPanelCountKey, count);
    panel->RestorePanelPanes();
    EXPECT_LE(panel->OpenPanes().size(), size_t(dialogs::kPaneRowCount)) << count;
    if (count < 0) {
      EXPECT_TRUE(panel->OpenPanes().empty());
    }
  }
}

TEST_F(PanelTest, APaneButtonsClickReachesTheFramesMap) {
  panel->OpenPanelPane(528);  // Select All
  HWND button = GetDlgItem(panel->PaneWindow(0), 528);
  ASSERT_TRUE(IsWindowVisible(button));
  RECT r;
  GetWindowRect(button, &r);
  tool.events.clear();
  testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  testkit::PumpMessages();
  const std::pair<uint16_t, uint16_t> selectAll{528, framework::EVT_EXECUTE};
  EXPECT_NE(std::find(tool.events.begin(), tool.events.end(), selectAll), tool.events.end());
  // The refresh asks the map whether the command is on.
  tool.events.clear();
  panel->RefreshPanelPaneStates();
  const std::pair<uint16_t, uint16_t> query{528, framework::EVT_QUERY};
  EXPECT_NE(std::find(tool.events.begin(), tool.events.end(), query), tool.events.end());
}

// A button that notes the pressed look it is told.
int g_look = -1;
LRESULT CALLBACK LookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 1) {
    g_look = int(wp);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(PanelTest, ADialogsPaneButtonPutsItsPaneOnAndOffAndShowsWhichHolds) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LookProc;
  wc.lpszClassName = "PaneLook";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND look = CreateWindow("PaneLook", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  CWnd button;
  button.Attach(look);
  dialogs::CPaneButtonHandler handler(26);
  auto shown = [] { return g_look; };
  EXPECT_EQ(handler.HandleEvent(9, framework::EVT_ATTACH, &button, nullptr), 0);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(handler.HandleEvent(9, framework::EVT_EXECUTE, &button, nullptr), 1);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(panel->FindOpenPane(26), 0);
  EXPECT_EQ(handler.HandleEvent(9, framework::EVT_ATTACH, &button, nullptr), 0);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(handler.HandleEvent(9, framework::EVT_EXECUTE, &button, nullptr), 1);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(panel->FindOpenPane(26), -1);
  EXPECT_EQ(handler.HandleEvent(9, framework::EVT_QUERY, &button, nullptr), 0);
  button.Detach();
  DestroyWindow(look);
  UnregisterClass("PaneLook", 0);
}

TEST_F(PanelTest, EveryRowHasAPaneTemplateWithItsCommandAndARowName) {
  std::vector<bool> templates(135, false);
  for (int16_t row = 0; row < dialogs::kPaneRowCount; ++row) {
    const dialogs::PaneRow& r = dialogs::PaneTableRow(row);
    ASSERT_GE(r.templateId, 8192);
    ASSERT_LE(r.templateId, 8326);
    EXPECT_FALSE(templates[r.templateId - 8192]) << row;
    templates[r.templateId - 8192] = true;
    const uint16_t command = r.command;
    EXPECT_EQ(dialogs::FindPaneRow(command), row);
    ASSERT_EQ(panel->OpenPanelPane(command), 0) << row;
    HWND pane = panel->PaneWindow(0);
    ASSERT_TRUE(pane) << row;
    EXPECT_EQ(GetWindowWord(pane, GWW_ID), command);
    EXPECT_TRUE(GetDlgItem(pane, command)) << row;
    char name[80] = "";
    const uint16_t string = dialogs::PaneNameString(row);
    if (command == dialogs::kSpacePaneCommand) {
      EXPECT_EQ(string, 0);
    } else {
      EXPECT_GT(LoadString(AfxGetInstanceHandle(), string, name, sizeof name), 0) << row;
    }
    panel->ClosePanelPane(command);
  }
  char name[80] = "";
  LoadString(AfxGetInstanceHandle(), dialogs::PaneNameString(0), name, sizeof name);
  EXPECT_EQ(std::string(name), "Coordinates...");
  EXPECT_EQ(dialogs::PaneNameString(0), 2097);
}

// The point editing panes' buttons say the command they run, and the ruler position pane's
// name is its own, not the separation command's.
TEST_F(PanelTest, ThePointPanesAndTheRulerPositionPaneAreNamedForTheirCommands) {
  const struct {
    uint16_t command;
    const char* label;
  } cases[] = {{1537, "Add Pt"}, {1538, "Del Pt"}, {1539, "Join Pts"}, {1540, "Break Pt"}};
  for (const auto& c : cases) {
    ASSERT_EQ(panel->OpenPanelPane(c.command), 0) << c.command;
    HWND button = GetDlgItem(panel->PaneWindow(0), c.command);
    ASSERT_TRUE(button) << c.command;
    char text[32] = "";
    GetWindowText(button, text, sizeof text);
    EXPECT_STREQ(text, c.label) << c.command;
    panel->ClosePanelPane(c.command);
  }
  char name[80] = "";
  const int16_t row = dialogs::FindPaneRow(4356);
  ASSERT_GE(row, 0);
  EXPECT_NE(dialogs::PaneNameString(row), 2157);
  LoadString(AfxGetInstanceHandle(), dialogs::PaneNameString(row), name, sizeof name);
  EXPECT_STREQ(name, "Show Ruler Position");
  LoadString(AfxGetInstanceHandle(), 2157, name, sizeof name);
  EXPECT_STREQ(name, "Platewise...");
}

TEST_F(PanelTest, TheToolboxWithItsOverflowWindowLooksAsItShould) {
  // The main area full, two panes in the overflow window beside it.
  const size_t opened = FillTheMainArea();
  ASSERT_EQ(int16_t(opened), panel->OverflowIndex() + 2);
  while (printing::RunBackgroundTasks()) {
  }
  testkit::PumpMessages();
  RECT main, overflow;
  GetWindowRect(panel->MainAreaWindow(), &main);
  GetWindowRect(panel->OverflowWindow(), &overflow);
  const RECT toolbox{main.left, main.top, int16_t(overflow.right + 60), main.bottom};
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(toolbox),
                                          INKSTRA_TEST_DATA + "/chrome/toolbox.png"),
            "");
}

}  // namespace
}  // namespace app
