// The dimension ribbon in the started program: its button in the main window shows it in the
// ribbon area, a decimals pick changes the selected dimensions of the open drawing in one
// undo step that the Edit menu names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/attributemenus.h"
#include "app/commandmaps.h"
#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/ribbonarea.h"
#include "app/ribbons.h"
#include "app/tests/programstart.h"
#include "attrdialogs/statusbar.h"
#include "chrome/hintmanager.h"
#include "chrome/linepickers.h"
#include "dialoglib/spinner.h"
#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/currentattributes.h"
#include "graphics/lineends.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "tools/creationtool.h"
#include "tools/dimensionribbon.h"
#include "tools/dimensiontool.h"
#include "tools/polygontool.h"
#include "tools/programtools.h"
#include "tools/reshaperibbon.h"

namespace tools {
namespace {

class ProgramRibbonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    document::ResetDimensionUnitSettings();
    foundation::SetMessageModule(AfxGetInstanceHandle());
    app::StartQuietlyForTests(true);
    app::ConstructGlobalObjects();
    InstallProgramTools();
    ASSERT_TRUE(app::StartProgramForTests());
    frame = app::GetMainFrame()->m_hWnd;
    ASSERT_TRUE(IsWindow(frame));
    testkit::PumpMessages();
  }
  void TearDown() override {
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    app::GetInkstraApp()->ExitInstance();
    app::SetMainFrame(nullptr);
    RemoveProgramTools();
    app::DestroyGlobalObjects();
    CWnd::DeleteTempMap();
    document::ResetDimensionUnitSettings();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    testkit::PumpMessages();
  }
  HWND frame = 0;
};

TEST_F(ProgramRibbonTest, TheRibbonChangesTheSelectedDimensionsOfTheDrawingWithUndo) {
  Command(kDimensionRibbonCommand);
  auto* ribbon = dynamic_cast<CDimensionRibbon*>(
      app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon));
  ASSERT_NE(ribbon, nullptr);
  ASSERT_TRUE(IsWindow(ribbon->m_hWnd));
  EXPECT_EQ(GetParent(ribbon->m_hWnd), frame);
  EXPECT_TRUE(IsWindowVisible(ribbon->m_hWnd));

  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NE(view, nullptr);
  // A tool is current (the drawing tool of "Box: Diagonal"): the Edit menu asks it.
  Command(1291);
  ASSERT_NE(framework::GetCurrentTool(), nullptr);
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  for (int16_t precision : {2, 3}) {
    auto* dimension = new document::CDimensionSymbol(document::DIMKIND_HORIZONTAL, nullptr, {0, 0},
                                                     {25400, 0}, {12700, 5000}, 0, 0, 0, 0, true);
    document::DimensionTextFormat format = dimension->TextFormat();
    format.precision = precision;
    dimension->SetTextFormat(format);
    ASSERT_TRUE(view->selection.SelectNode(0, list, list.InsertSharedInList(nullptr, dimension)));
  }
  view->selection.Commit();
  framework::SelectionContext().SetContextSelection(&view->selection, nullptr);
  framework::SelectionContext().NotifyChange(nullptr);
  EXPECT_EQ(ribbon->SummaryFlags(),
            DIMSUMMARY_SELECTED | DIMSUMMARY_UNITS_DIFFER | DIMSUMMARY_DECIMALS_DIFFER);

  HWND picker = GetDlgItem(ribbon->m_hWnd, DIMRIBBON_DECIMALS);
  SendMessage(picker, CB_SETCURSEL, 1, 0);
  SendMessage(ribbon->m_hWnd, WM_COMMAND, DIMRIBBON_DECIMALS, MAKELONG(picker, CBN_CLOSEUP));
  auto precisions = [&] {
    std::vector<int16_t> out;
    for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (auto* d = dynamic_cast<const document::CDimensionWithText*>(n->data.Get()))
        out.push_back(d->TextFormat().precision);
    return out;
  };
  EXPECT_EQ(precisions(), (std::vector<int16_t>{1, 1}));
  EXPECT_EQ(foundation::EditStateContext().undoNameId, kUndoDimensionStyleChange);
  char text[64] = {};
  GetMenuString(GetMenu(frame), 512, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Undo Dimension Style Change\tCtrl+Z");
  // The step the menu names takes the change back.
  ASSERT_NE(document::GetActiveHistory(), nullptr);
  ASSERT_EQ(document::GetActiveHistory()->Undo(), 1);
  EXPECT_EQ(precisions(), (std::vector<int16_t>{2, 3}));

  // The button takes the ribbon away again.
  Command(kDimensionRibbonCommand);
  EXPECT_EQ(ribbon->m_hWnd, HWND(0));
}

// The ribbon's line-end picker sets the line ends of dimension lines; the same pick on the
// Style ribbon's menu sets the current line ends, as before.
TEST_F(ProgramRibbonTest, TheLineEndPickerSetsTheLineEndsOfDimensionLines) {
  // The line ends both picks set are the process's: the tests after this one get back the
  // ones they had, so that their new lines do not end in arrows.
  struct KeepLineEnds {
    foundation::CStateContext& context;
    std::unique_ptr<graphics::CLineEnds> before;
    explicit KeepLineEnds(foundation::CStateContext& c) : context(c) {
      if (const auto* held = c.GetObjectAs<graphics::CLineEnds>())
        before.reset(static_cast<graphics::CLineEnds*>(held->Clone().release()));
    }
    ~KeepLineEnds() { context.SetObjectClone(before.get(), nullptr); }
  };
  const KeepLineEnds keepCurrent(foundation::CurrentLineEndsHolder());
  const KeepLineEnds keepDimension(document::DimensionLineEnds());
  Command(kDimensionRibbonCommand);
  auto* ribbon = dynamic_cast<CDimensionRibbon*>(
      app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon));
  ASSERT_TRUE(ribbon && IsWindow(ribbon->m_hWnd));
  framework::SelectionContext().NotifyChange(nullptr);
  HWND picker = GetDlgItem(ribbon->m_hWnd, DIMRIBBON_LINE_ENDS);
  ASSERT_TRUE(picker);
  EXPECT_TRUE(IsWindowEnabled(picker)) << "a drawing is open";
  app::CLineEndsMenu* menu = app::GetLineEndsMenu();
  const uint16_t first = uint16_t(menu ? menu->CommandId(app::ATTRITEM_FIRST) : 0);
  ASSERT_NE(menu, nullptr);
  auto entry = [&](uint16_t k) {
    return static_cast<const chrome::LineEndsPreview&>(menu->List().Entry(k)).lineEnds.get();
  };
  auto held = [](foundation::CStateContext& c) { return c.GetObjectAs<graphics::CLineEnds>(); };
  // The first use loads the menu's entries.
  ASSERT_EQ(menu->HandleEvent(DIMRIBBON_LINE_ENDS, framework::EVT_QUERY, nullptr, nullptr), 1);
  ASSERT_GT(menu->List().Count(), 4);
  SendMessage(ribbon->m_hWnd, WM_COMMAND, first + 2, 0);
  testkit::PumpMessages();
  ASSERT_NE(held(document::DimensionLineEnds()), nullptr);
  EXPECT_TRUE(held(document::DimensionLineEnds())->Equals(*entry(2)));
  EXPECT_EQ(menu->Target(), nullptr) << "the Style ribbon's menu is the current line ends' again";
  EXPECT_FALSE(foundation::EditStateContext().canUndo);
  // The Style ribbon's pick leaves dimension lines alone.
  Command(uint16_t(first + 4));
  ASSERT_NE(held(foundation::CurrentLineEndsHolder()), nullptr);
  EXPECT_TRUE(held(foundation::CurrentLineEndsHolder())->Equals(*entry(4)));
  EXPECT_TRUE(held(document::DimensionLineEnds())->Equals(*entry(2)));
  Command(kDimensionRibbonCommand);
}

// The dimension ribbon and the reshape ribbon share the ribbon area with the others: whichever
// comes sends the one there away.
TEST_F(ProgramRibbonTest, TheDimensionAndReshapeRibbonsTakeTheRibbonAreaInTurn) {
  auto* dimensions = dynamic_cast<CDimensionRibbon*>(
      app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon));
  ASSERT_NE(dimensions, nullptr);
  app::CRibbonBody& edit = *app::ProgramRibbon(app::RIBBON_EDIT)->Body();
  Command(app::RIBBON_EDIT);
  ASSERT_TRUE(edit.IsShown());
  Command(kDimensionRibbonCommand);
  EXPECT_TRUE(IsWindow(dimensions->m_hWnd));
  EXPECT_FALSE(IsWindow(edit.m_hWnd));
  EXPECT_EQ(app::RibbonAreaOccupant(), dimensions);
  Command(app::RIBBON_EDIT);
  EXPECT_FALSE(IsWindow(dimensions->m_hWnd));
  EXPECT_TRUE(edit.IsShown());
  ASSERT_NE(GetReshapeRibbon(), nullptr);
  ShowReshapeRibbon(true);
  testkit::PumpMessages();
  EXPECT_TRUE(IsWindow(GetReshapeRibbon()->m_hWnd));
  EXPECT_FALSE(IsWindow(edit.m_hWnd));
  ShowReshapeRibbon(false);
  EXPECT_EQ(app::RibbonAreaOccupant(), nullptr);
}

// The ribbons of one row are all as high as each other: whichever is shown, the toolbox under
// them stays where it is.
TEST_F(ProgramRibbonTest, EveryRibbonOfOneRowLeavesTheToolboxInPlace) {
  const HWND toolbox = GetDlgItem(frame, 19);
  ASSERT_TRUE(toolbox);
  Command(app::RIBBON_DRAW);
  RECT first{};
  GetWindowRect(toolbox, &first);
  const struct {
    const char* name;
    uint16_t command;
  } ribbons[] = {{"Edit", app::RIBBON_EDIT},     {"Dimension", kDimensionRibbonCommand},
                 {"Text", app::RIBBON_TEXT},     {"Style", app::RIBBON_STYLE},
                 {"Bitmap", app::RIBBON_BITMAP}, {"Draw", app::RIBBON_DRAW}};
  for (const auto& ribbon : ribbons) {
    SCOPED_TRACE(ribbon.name);
    Command(ribbon.command);
    ASSERT_NE(app::RibbonAreaOccupant(), nullptr);
    RECT now{};
    GetWindowRect(toolbox, &now);
    EXPECT_EQ(now.top, first.top);
    EXPECT_EQ(now.bottom, first.bottom);
  }
}

// The toolbox's button shows the ribbon with the Aligned dimension tool current, so that a
// drag right after it draws a dimension; a dimension tool chosen before keeps its kind when the
// ribbon comes again.
TEST_F(ProgramRibbonTest, TheRibbonComesWithTheAlignedDimensionToolUnlessOneOfItsToolsIsCurrent) {
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NE(view, nullptr);
  framework::CToolBase* standard = view->DefaultTool();
  ASSERT_EQ(view->SelectedTool(), standard);
  const auto kind = [&] {
    const auto* tool = dynamic_cast<const CDimensionTool*>(view->SelectedTool());
    return tool ? DimensionKindOfOption(tool->OptionValue()) : 0;
  };
  struct Step {
    const char* name;
    std::vector<uint16_t> commands;
    int16_t kind;
  };
  const Step steps[] = {
      {"shown from the select tool", {kDimensionRibbonCommand}, 3},
      {"Vert on the ribbon", {5121}, 2},
      {"taken away and shown again", {kDimensionRibbonCommand, kDimensionRibbonCommand}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (uint16_t command : step.commands) Command(command);
    EXPECT_EQ(kind(), step.kind);
    EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DIMENSION);
    auto* ribbon = dynamic_cast<CDimensionRibbon*>(
        app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon));
    ASSERT_TRUE(ribbon && IsWindow(ribbon->m_hWnd));
  }
  Command(kDimensionRibbonCommand);
  view->RestoreDefaultTool();
}

std::map<HWND, WNDPROC> g_procs;
app::CVariantFlyout* g_flyout = nullptr;
uint16_t g_variant = 0;

// While the flyout runs, its owner's idle message presses a variant in it.
LRESULT CALLBACK IdleOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_variant && g_flyout) {
    HWND choice = GetDlgItem(g_flyout->m_hWnd, g_variant);
    g_variant = 0;
    if (choice) testkit::ClickClient(choice, 5, 5);
    return 0;
  }
  return CallWindowProc(g_procs[hwnd], hwnd, msg, wp, lp);
}

// A family button of the Draw ribbon runs its variant flyout; the button pressed in it ends
// the flyout and makes that variant's tool current.
TEST_F(ProgramRibbonTest, AVariantFlyoutEndsWithThePressedButtonAndItsToolBecomesCurrent) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  HWND rectangles = GetDlgItem(draw->m_hWnd, 1026);
  ASSERT_TRUE(rectangles);
  ASSERT_TRUE(IsWindowEnabled(rectangles));
  g_flyout = &draw->Family(2).Flyout();
  g_variant = 1293;
  // Whichever window owns the flyout hears of its idle spell.
  for (HWND w : {rectangles, draw->m_hWnd, frame}) {
    g_procs[w] = WNDPROC(GetWindowPtr(w, GWL_WNDPROC));
    SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&IdleOwnerProc));
  }
  testkit::ClickClient(rectangles, 10, 10);
  testkit::PumpMessages();
  for (auto& [w, proc] : g_procs)
    if (IsWindow(w)) SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(proc));
  g_procs.clear();
  EXPECT_EQ(g_variant, 0) << "the flyout ran";
  EXPECT_FALSE(IsWindow(g_flyout->m_hWnd));
  EXPECT_EQ(framework::GetStatusLine().ModeId(), 5656);  // "Height/Width Rectangle Mode"
  EXPECT_NE(framework::GetCurrentTool(), nullptr);
  // The variant is its tool group's entry and the last one chosen.
  dialogs::CToolList& group = draw->Family(2).Group();
  EXPECT_EQ(group.CurrentCommand(), 1293);
  ASSERT_GE(group.CurrentIndex(), 0);
  EXPECT_EQ(dialogs::ToolGroupTable(3)[group.CurrentIndex()].tool, framework::GetCurrentTool());
  g_flyout = nullptr;
}

// Picking in the flyout the variant that is current keeps it: the family does not run the
// variant's command, which would end the tool.
TEST_F(ProgramRibbonTest, PickingTheCurrentVariantAgainKeepsItsTool) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  HWND polygons = GetDlgItem(draw->m_hWnd, 1027);
  ASSERT_TRUE(polygons);
  const auto pick = [&](uint16_t variant) {
    g_flyout = &draw->Family(3).Flyout();
    g_variant = variant;
    for (HWND w : {polygons, draw->m_hWnd, frame}) {
      g_procs[w] = WNDPROC(GetWindowPtr(w, GWL_WNDPROC));
      SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&IdleOwnerProc));
    }
    testkit::ClickClient(polygons, 10, 10);
    testkit::PumpMessages();
    for (auto& [w, proc] : g_procs)
      if (IsWindow(w)) SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(proc));
    g_procs.clear();
    EXPECT_EQ(g_variant, 0) << "the flyout ran";
  };
  app::CMainFrame* main = app::GetMainFrame();
  for (const uint16_t variant : {uint16_t{1295}, uint16_t{1295}, uint16_t{1296}, uint16_t{1296}}) {
    SCOPED_TRACE(variant);
    pick(variant);
    framework::CToolView* view = framework::GetActiveToolView();
    ASSERT_TRUE(view);
    EXPECT_NE(view->SelectedTool(), view->DefaultTool());
    EXPECT_TRUE(main->DispatchControlEvent(variant, framework::EVT_QUERY_CHECKED, frame));
    EXPECT_EQ(draw->Family(3).Group().CurrentCommand(), variant);
  }
  g_flyout = nullptr;
}

// The status bar's mode field is the status line's: it names the current tool's mode, keeps it
// across a change of layout and goes back to "Select Mode" when the last drawing closes.
TEST_F(ProgramRibbonTest, TheStatusBarNamesTheModeOfTheCurrentTool) {
  auto mode = [] {
    char text[64] = "";
    GetDlgItemText(app::StatusBar().Window(), attrdialogs::SB_MODE, text, sizeof text);
    return std::string(text);
  };
  ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  ASSERT_TRUE(app::StatusBar().Window());
  EXPECT_EQ(mode(), "Select Mode");
  Command(1293);
  EXPECT_EQ(mode(), "Height/Width Rectangle Mode");
  Command(app::CMD_STATUS_DOUBLE);
  EXPECT_EQ(mode(), "Height/Width Rectangle Mode");
  Command(app::CMD_STATUS_OFF);
  EXPECT_FALSE(app::StatusBar().Window());
  EXPECT_EQ(framework::GetStatusLine().ModeField(), HWND(0));
  Command(app::CMD_STATUS_SINGLE);
  EXPECT_EQ(mode(), "Height/Width Rectangle Mode");
  for (app::CMDIChildFrame* w : app::DocumentWindowList()) w->Close(0);
  app::SettleForTests();
  EXPECT_EQ(app::DocumentWindowList().size(), 0u);
  EXPECT_EQ(document::GetActiveView(), nullptr);
  EXPECT_EQ(mode(), "Select Mode");
}

// The Rectangle and Polygon flyouts end with their option: the family's first variant becomes
// current and the option switches.
TEST_F(ProgramRibbonTest, TheRoundedAndStarEntriesSwitchTheirOptionOnTheFamilysTool) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  const struct {
    size_t family;
    uint16_t button, option;
    uint16_t mode;
  } cases[] = {{2, 1026, 1031, 5655}, {3, 1027, 1032, 5687}};
  CShapeOptionsContext& options = ShapeOptionsContext();
  const uint16_t corners = options.cornerOptions, star = options.starOptions;
  for (const auto& c : cases) {
    HWND button = GetDlgItem(draw->m_hWnd, c.button);
    ASSERT_TRUE(button);
    g_flyout = &draw->Family(c.family).Flyout();
    g_variant = c.option;
    for (HWND w : {button, draw->m_hWnd, frame}) {
      g_procs[w] = WNDPROC(GetWindowPtr(w, GWL_WNDPROC));
      SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&IdleOwnerProc));
    }
    testkit::ClickClient(button, 10, 10);
    testkit::PumpMessages();
    for (auto& [w, proc] : g_procs)
      if (IsWindow(w)) SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(proc));
    g_procs.clear();
    EXPECT_EQ(g_variant, 0) << c.option;
    EXPECT_EQ(framework::GetStatusLine().ModeId(), c.mode) << c.option;
  }
  EXPECT_EQ(options.cornerOptions & 3, (corners & 3) == 0 ? 1 : 0);
  EXPECT_EQ(options.starOptions & 1, (star & 1) ^ 1);
  // The star switch is kept in the profile.
  int16_t kept = -1;
  EXPECT_TRUE(nativefile::GetProfileEntryValue(104, 1055, &kept, nativefile::GetProfileDocument()));
  EXPECT_EQ(kept, int16_t(options.starOptions & 1));
  options.cornerOptions = corners;
  options.starOptions = star;
  g_flyout = nullptr;
}

// The Draw ribbon's Sides spinner sets the number of sides of the polygons the tool draws in
// the open drawing, taking a number out of range as the nearest one it allows, and shows the
// number when it changes elsewhere.
TEST_F(ProgramRibbonTest, TheDrawRibbonsSidesSpinnerSetsThePolygonsSides) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  HWND spinner = GetDlgItem(draw->m_hWnd, app::kPolygonSidesSpinner);
  ASSERT_TRUE(spinner);
  EXPECT_EQ(SendMessage(spinner, quilmar::SPM_GETVALUE, 0, 0), 5);
  ASSERT_FALSE(app::DocumentWindowList().empty());
  app::CDrawView* view = &app::DocumentWindowList().front()->View();
  const struct {
    int16_t typed;
    uint16_t sides;
  } cases[] = {{8, 8}, {3, 3}, {250, 100}, {1, 3}};
  int offset = 0;
  for (const auto& c : cases) {
    SendMessage(spinner, quilmar::SPM_SETVALUE, WPARAM(c.typed), 0);
    SendMessage(draw->m_hWnd, WM_COMMAND, app::kPolygonSidesSpinner,
                MAKELONG(spinner, quilmar::SPN_COMMITTED));
    testkit::PumpMessages();
    EXPECT_EQ(ShapeOptionsContext().polygonSides, c.sides) << c.typed;
    EXPECT_EQ(SendMessage(spinner, quilmar::SPM_GETVALUE, 0, 0), c.sides) << c.typed;
    Command(316);
    Command(POLYGON_TO_CORNER);
    const POINT from = testkit::ClientPoint(view->m_hWnd, 60 + offset, 100);
    const POINT to = testkit::ClientPoint(view->m_hWnd, 90 + offset, 120);
    offset += 80;
    const size_t before = view->CurrentLayer()->Symbols().GetCount();
    testkit::Drag(from.x, from.y, to.x, to.y);
    app::PumpThroughTheApplicationForTests();
    ASSERT_EQ(view->CurrentLayer()->Symbols().GetCount(), before + 1) << c.typed;
    document::SymbolNode* last = view->CurrentLayer()->Symbols().GetTailPosition();
    ASSERT_NE(last, nullptr) << c.typed;
    const auto* made = dynamic_cast<const document::CPolygonShape*>(
        document::GetShapeOfShapeSymbol(last->data.Get()));
    ASSERT_NE(made, nullptr) << c.typed;
    EXPECT_EQ(made->Sides(), c.sides) << c.typed;
    // The number is kept in the profile at once.
    int16_t kept = 0;
    EXPECT_TRUE(
        nativefile::GetProfileEntryValue(104, 1054, &kept, nativefile::GetProfileDocument()));
    EXPECT_EQ(kept, int16_t(c.sides)) << c.typed;
  }
  // The settings step of the start brings the kept number back, and the spinner shows it.
  ShapeOptionsContext().polygonSides = 5;
  app::ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  testkit::PumpMessages();
  EXPECT_EQ(ShapeOptionsContext().polygonSides, 3);
  EXPECT_EQ(SendMessage(spinner, quilmar::SPM_GETVALUE, 0, 0), 3);
  // The tool's number set elsewhere shows in the spinner.
  CPolygonTool::SetSides(12);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(spinner, quilmar::SPM_GETVALUE, 0, 0), 12);
  CPolygonTool::SetSides(5);
}

// The Draw ribbon's Rounded and Star buttons switch the options through the current tool and
// show them pressed; without a drawing tool they are greyed.
TEST_F(ProgramRibbonTest, TheDrawRibbonsOptionButtonsFollowTheShapeOptions) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  CShapeOptionsContext& options = ShapeOptionsContext();
  const uint16_t corners = options.cornerOptions, star = options.starOptions;
  Command(1291);
  testkit::PumpMessages();
  for (uint16_t id : {uint16_t{1031}, uint16_t{1032}}) {
    HWND button = GetDlgItem(draw->m_hWnd, id);
    ASSERT_TRUE(button);
    ASSERT_TRUE(IsWindowEnabled(button)) << id;
    const LRESULT before = SendMessage(button, WM_USER + 0, 0, 0);
    testkit::ClickClient(button, 10, 10);
    testkit::PumpMessages();
    EXPECT_NE(SendMessage(button, WM_USER + 0, 0, 0), before) << id;
  }
  EXPECT_EQ(options.cornerOptions & 3, (corners & 3) == 0 ? 1 : 0);
  EXPECT_EQ(options.starOptions & 1, (star & 1) ^ 1);
  // The star switch is kept in the profile.
  int16_t kept = -1;
  EXPECT_TRUE(nativefile::GetProfileEntryValue(104, 1055, &kept, nativefile::GetProfileDocument()));
  EXPECT_EQ(kept, int16_t(options.starOptions & 1));
  options.cornerOptions = corners;
  options.starOptions = star;
  options.NotifyChange(nullptr);
}

// The Draw ribbon's constraint buttons show the creation options of the current tool: greyed
// where a constraint does not apply (all four under the pick tool), pressed while on; a press
// turns one on or off, and the next shape drawn keeps to it.
TEST_F(ProgramRibbonTest, TheDrawRibbonsConstraintButtonsSwitchTheCurrentToolsConstraints) {
  CShapeOptionsContext& options = ShapeOptionsContext();
  const uint16_t kept = options.creationOptions;
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  HWND buttons[4];
  for (uint16_t k = 0; k < 4; ++k) {
    buttons[k] = GetDlgItem(draw->m_hWnd, uint16_t(app::kFirstConstraintButton + k));
    ASSERT_TRUE(buttons[k]) << k;
  }
  Command(316);
  testkit::PumpMessages();
  for (uint16_t k = 0; k < 4; ++k) EXPECT_FALSE(IsWindowEnabled(buttons[k])) << k;
  // The diagonal rectangle: squares and drawing from the centre apply, angles and the side
  // do not.
  Command(1291);
  testkit::PumpMessages();
  const bool applies[4] = {false, true, false, true};
  for (uint16_t k = 0; k < 4; ++k) EXPECT_EQ(bool(IsWindowEnabled(buttons[k])), applies[k]) << k;
  ASSERT_EQ(CreationOptionBits(CREATION_SQUARE), 0);
  testkit::ClickClient(buttons[1], 10, 10);
  testkit::PumpMessages();
  EXPECT_EQ(CreationOptionBits(CREATION_SQUARE), 1);
  EXPECT_EQ(SendMessage(buttons[1], WM_USER + 0, 0, 0), 1);
  // A greyed button changes nothing.
  const uint16_t before = options.creationOptions;
  SendMessage(draw->m_hWnd, WM_COMMAND, app::kFirstConstraintButton, MAKELONG(buttons[0], 0));
  testkit::PumpMessages();
  EXPECT_EQ(options.creationOptions, before);
  // A rectangle dragged wider than high comes out square.
  ASSERT_FALSE(app::DocumentWindowList().empty());
  app::CDrawView* view = &app::DocumentWindowList().front()->View();
  const POINT from = testkit::ClientPoint(view->m_hWnd, 60, 100);
  const POINT to = testkit::ClientPoint(view->m_hWnd, 140, 130);
  const size_t count = view->CurrentLayer()->Symbols().GetCount();
  testkit::Drag(from.x, from.y, to.x, to.y);
  app::PumpThroughTheApplicationForTests();
  ASSERT_EQ(view->CurrentLayer()->Symbols().GetCount(), count + 1);
  const auto* made = dynamic_cast<const document::CRectShape*>(document::GetShapeOfShapeSymbol(
      view->CurrentLayer()->Symbols().GetTailPosition()->data.Get()));
  ASSERT_NE(made, nullptr);
  const geometry::BoundsL& r = made->Rect();
  EXPECT_NEAR(std::abs(r.right - r.left), std::abs(r.bottom - r.top), 2);
  // A second press turns it off.
  testkit::ClickClient(buttons[1], 10, 10);
  testkit::PumpMessages();
  EXPECT_EQ(CreationOptionBits(CREATION_SQUARE), 0);
  EXPECT_EQ(SendMessage(buttons[1], WM_USER + 0, 0, 0), 0);
  options.creationOptions = kept;
  options.NotifyChange(nullptr);
}

// Each constraint button has its hint: a title for the floating tip and a text for the hint line,
// the program's own strings past the hint library's ids.
TEST_F(ProgramRibbonTest, TheDrawRibbonsConstraintButtonsHaveTheirHints) {
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  chrome::CHintManager* hints = chrome::GetHintManager();
  ASSERT_NE(hints, nullptr);
  const HINSTANCE previous = foundation::GetMessageModule();
  foundation::SetMessageModule(AfxGetInstanceHandle());
  const char* titles[4] = {"Angle Constraint", "Proportional Constraint", "Reverse Direction",
                           "From Center"};
  for (uint16_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const uint16_t hint =
        HIWORD(QMGETHELPHINT(draw->m_hWnd, uint16_t(app::kFirstConstraintButton + k)));
    EXPECT_FALSE(chrome::IsHintLibraryId(hint)) << hint;
    EXPECT_EQ(hints->HintTitle(hint), titles[k]);
  }
  foundation::SetMessageModule(previous);
}

// The Box tool made current again, after the view's default tool stood between: the shape
// options are as they were, and still the Rounded button lights for the tool.
TEST_F(ProgramRibbonTest, ADrawingToolChosenAgainLightsTheOptionButtons) {
  Command(1291);
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NE(view, nullptr);
  view->RestoreDefaultTool();
  testkit::PumpMessages();
  Command(app::RIBBON_DRAW);
  auto* draw = static_cast<app::CDrawRibbon*>(app::ProgramRibbon(app::RIBBON_DRAW)->Body());
  ASSERT_TRUE(draw->IsShown());
  HWND rounded = GetDlgItem(draw->m_hWnd, 1031);
  ASSERT_TRUE(rounded);
  EXPECT_FALSE(IsWindowEnabled(rounded));
  Command(1291);
  EXPECT_TRUE(IsWindowEnabled(rounded));
}

}  // namespace
}  // namespace tools
