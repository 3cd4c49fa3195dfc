// The Warp tool in the running program: its toolbox command shows the warp ribbon, whose
// buttons reach the tool (one warp type button at a time, which drops the popup of the types,
// the grid commands, the node types of a Bezier warp), and another tool takes the ribbon away.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/editcommands.h"
#include "app/ribbons.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
#include "tools/reshaperibbon.h"
#include "tools/reshapetools.h"
#include "tools/ribbontool.h"
#include "tools/tests/runningprogram.h"
#include "tools/warpribbon.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using testing::RunningProgram;

std::map<HWND, WNDPROC> g_procs;
uint16_t g_choice = 0;
uint16_t g_focused = 0;
std::string g_popupLook = "not shown";

// While the warp type popup runs, its owner's idle spell looks at it and presses the choice.
LRESULT CALLBACK PopupOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_choice) {
    HWND popup = HWND(LOWORD(lp));
    g_focused = uint16_t(GetDlgCtrlID(GetFocus()));
    RECT r;
    GetWindowRect(popup, &r);
    g_popupLook = testkit::CompareWithReference(
        testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/tools/warptypepopup.png");
    HWND choice = GetDlgItem(popup, g_choice);
    g_choice = 0;
    if (choice) testkit::ClickClient(choice, 5, 5);
    return 0;
  }
  return CallWindowProc(g_procs[hwnd], hwnd, msg, wp, lp);
}

class WarpProgram : public RunningProgram {
 protected:
  void AddSelectedRectangle() {
    framework::CToolView* view = framework::GetActiveToolView();
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        new document::CRectShape(geometry::BoundsL{200, 200, 2200, 1400}, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    uint16_t layer = 0;
    document::CPage* page = view->Page();
    while (page && layer < page->LayerCount() && page->LayerAt(layer) != view->CurrentLayer()) {
      ++layer;
    }
    view->selection.Clear();
    view->selection.SelectNode(layer, list, node);
    view->selection.Commit();
    Settle();
  }
  // Bends the right edge of the selected symbol (over 200-2200 x 200-1400) out to x 2600.
  static void GiveSelectedSymbolAnEnvelope() {
    framework::CToolView* view = framework::GetActiveToolView();
    const document::CSymbol* symbol = document::GetFirst(view->selection);
    ASSERT_NE(symbol, nullptr);
    geometry::TransformRecord warped;
    auto envelope = std::make_unique<geometry::MeshWarp>();
    envelope->patchesAcross = envelope->patchesDown = 1;
    envelope->cubic = 1;
    ASSERT_TRUE(geometry::InitMeshWarpFromRect({200, 200, 2200, 1400}, *envelope));
    envelope->At(3, 0) = {2600, 0};
    warped.warps.entries.push_back(std::move(envelope));
    const_cast<document::CSymbol*>(symbol)->SetTransform(warped);
    view->selection.Commit();
  }
  static const document::CSymbol* SelectedSymbol() {
    return document::GetFirst(framework::GetActiveToolView()->selection);
  }
  static HWND Ribbon() {
    CWarpRibbon* ribbon = GetWarpRibbon();
    return ribbon ? ribbon->m_hWnd : HWND(0);
  }
  static HWND Button(uint16_t id) { return GetDlgItem(Ribbon(), id); }
};

TEST_F(WarpProgram, TheWarpButtonShowsTheRibbonAndItsButtonsReachTheTool) {
  AddSelectedRectangle();
  Command(1545);
  auto* tool = dynamic_cast<CWarpTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(Ribbon());
  EXPECT_TRUE(IsWindowVisible(Ribbon()));
  // Only the current warp type's button shows.
  EXPECT_FALSE(IsWindowVisible(Button(WARP_LINE)));
  EXPECT_TRUE(IsWindowVisible(Button(WARP_CURVE)));
  EXPECT_FALSE(IsWindowVisible(Button(WARP_BEZIER)));
  EXPECT_FALSE(IsWindowEnabled(Button(CMD_WARP_ADD)));
  EXPECT_FALSE(IsWindowEnabled(Button(WARP_NODE_CUSP)));
  ASSERT_TRUE(IsWindowEnabled(Button(CMD_WARP_MORE_COLUMNS)));
  ClickControl(Button(CMD_WARP_MORE_COLUMNS));
  EXPECT_EQ(tool->Lattice().pointsAcross, 7);
  // The shown type drops the popup of the three types, the type in use focused; Bezier chosen
  // there enables the node types.
  HWND typeButton = Button(WARP_CURVE);
  // Whichever window owns the popup hears of its idle spell.
  for (HWND w : {typeButton, Ribbon(), frame}) {
    g_procs[w] = WNDPROC(GetWindowPtr(w, GWL_WNDPROC));
    SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&PopupOwnerProc));
  }
  g_choice = WARP_BEZIER;
  ClickControl(typeButton);
  for (auto& [w, proc] : g_procs)
    if (IsWindow(w)) SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(proc));
  g_procs.clear();
  EXPECT_EQ(g_choice, 0) << "the popup ran";
  EXPECT_EQ(g_focused, WARP_CURVE);
  EXPECT_EQ(g_popupLook, "");
  EXPECT_EQ(tool->WarpType(), WARP_BEZIER);
  EXPECT_TRUE(IsWindowVisible(Button(WARP_BEZIER)));
  EXPECT_FALSE(IsWindowVisible(Button(WARP_CURVE)));
  EXPECT_TRUE(IsWindowEnabled(Button(WARP_NODE_CUSP)));
  ClickControl(Button(WARP_NODE_CUSP));
  EXPECT_EQ(tool->NodeType(), WARP_NODE_CUSP);
  RECT r;
  GetWindowRect(Ribbon(), &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/tools/warpribbon.png"),
            "");
  // Another tool takes the ribbon away.
  Command(1291);
  EXPECT_FALSE(Ribbon());
}

// Convert To Curves from the menu with the Warp tool on an enveloped rectangle: the warp goes into
// a path, the tool then edits a symbol without an envelope.
TEST_F(WarpProgram, ToCurvesPutsTheEnvelopeIntoThePath) {
  AddSelectedRectangle();
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NO_FATAL_FAILURE(GiveSelectedSymbolAnEnvelope());
  const document::CSymbol* symbol = nullptr;
  Command(1545);
  auto* tool = dynamic_cast<CWarpTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->HasEnvelope());
  Command(536);
  symbol = document::GetFirst(view->selection);
  ASSERT_NE(symbol, nullptr);
  ASSERT_EQ(document::GetShapeOfShapeSymbol(symbol)->ShapeType(), document::SHAPE_PATH);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(symbol->GetTransform()));
  EXPECT_NEAR(symbol->GetBounds().right, 2600, 4);
  EXPECT_NEAR(symbol->GetBounds().top, 0, 4);
  EXPECT_EQ(framework::GetCurrentTool(), tool);
  EXPECT_FALSE(tool->HasEnvelope());
  // Undo reaches the history with the tool current.
  Command(512);
  symbol = document::GetFirst(view->selection);
  ASSERT_NE(symbol, nullptr);
  EXPECT_TRUE(geometry::TransformHasExtras(symbol->GetTransform()));
}

TEST_F(WarpProgram, TheEditRibbonsToolButtonsMakeTheToolsOfItsTableCurrent) {
  AddSelectedPath();
  app::CRibbon* edit = app::ProgramRibbon(app::RIBBON_EDIT);
  ASSERT_TRUE(edit);
  const RibbonToolEntry(&table)[kEditRibbonToolCount] = EditRibbonTools();
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(table[i].tool, nullptr) << i;
    // The reshape tools' own ribbon takes the area: the Edit ribbon is shown again.
    Command(app::RIBBON_EDIT);
    ClickControl(GetDlgItem(edit->Body()->m_hWnd, table[i].id));
    EXPECT_EQ(framework::GetCurrentTool(), table[i].tool) << table[i].id;
    EXPECT_EQ(RibbonToolButton(table, table[i].tool), table[i].id);
  }
  EXPECT_EQ(table[4].id, 0);
  EXPECT_EQ(table[5].tool, nullptr);
  // Rotate/Skew again: its mode and its handles.
  Command(app::RIBBON_EDIT);
  ClickControl(GetDlgItem(edit->Body()->m_hWnd, 1554));
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_ROTATE_SKEW);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 8);
}

// The Edit ribbon's Warp button brings the warp and cusp panel with its ten buttons, its
// Point and Curve Reshape buttons the point-editing panel, which takes the ribbon area. Shown
// again over a reshape tool, the Edit ribbon's buttons bring the panel back, also for the tool
// that is current already.
TEST_F(WarpProgram, TheEditRibbonsToolButtonsBringTheirToolsPanels) {
  AddSelectedPath();
  app::CRibbon* edit = app::ProgramRibbon(app::RIBBON_EDIT);
  ASSERT_TRUE(edit && GetReshapeRibbon());
  Command(app::RIBBON_EDIT);
  ClickControl(GetDlgItem(edit->Body()->m_hWnd, 1545));
  ASSERT_TRUE(IsWindow(Ribbon()));
  for (uint16_t id : {1792, 1793, 1794, 1546, 1547, 1548, 1550, 1551, 1552, 1553})
    EXPECT_TRUE(GetDlgItem(Ribbon(), id)) << id;
  EXPECT_FALSE(IsWindow(GetReshapeRibbon()->m_hWnd));
  const RibbonToolEntry(&table)[kEditRibbonToolCount] = EditRibbonTools();
  struct Step {
    uint16_t button;
    framework::CToolBase* tool;
  } steps[] = {{1555, table[2].tool}, {1557, table[3].tool}, {1557, table[3].tool}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    Command(app::RIBBON_EDIT);
    ASSERT_TRUE(edit->Body()->IsShown());
    EXPECT_FALSE(IsWindow(GetReshapeRibbon()->m_hWnd));
    ClickControl(GetDlgItem(edit->Body()->m_hWnd, step.button));
    EXPECT_EQ(framework::GetCurrentTool(), step.tool);
    EXPECT_FALSE(IsWindow(Ribbon()));
    ASSERT_TRUE(IsWindow(GetReshapeRibbon()->m_hWnd));
    for (uint16_t id : {1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544})
      EXPECT_TRUE(GetDlgItem(GetReshapeRibbon()->m_hWnd, id)) << id;
  }
  // The panel brought back reshapes the drawing as one undo step.
  HWND panel = GetReshapeRibbon()->m_hWnd;
  ClickControl(GetDlgItem(panel, app::EDIT_SELECT_ALL));
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(panel, CMD_SYMMETRICAL)));
  ClickControl(GetDlgItem(panel, CMD_SYMMETRICAL));
  auto points = [] {
    const document::CShape* shape = document::GetShapeOfShapeSymbol(SelectedSymbol());
    return shape && shape->AsPath() ? shape->AsPath()->GetPointCount() : -1;
  };
  EXPECT_EQ(points(), 10);
  ASSERT_NE(document::GetActiveHistory()->Current(), nullptr);
  EXPECT_EQ(document::GetActiveHistory()->Current()->nameId, kUndoReshapeTextId);
  Command(512);
  EXPECT_EQ(points(), 4);
}

// The warp and cusp panel that the Edit ribbon's Warp button brings works on the drawing:
// Remove Warp takes the envelope off the selected symbol, and Edit > Undo puts it back.
TEST_F(WarpProgram, TheWarpPanelOfTheEditRibbonRemovesAnEnvelopeWithUndo) {
  AddSelectedRectangle();
  ASSERT_NO_FATAL_FAILURE(GiveSelectedSymbolAnEnvelope());
  app::CRibbon* edit = app::ProgramRibbon(app::RIBBON_EDIT);
  ASSERT_TRUE(edit);
  Command(app::RIBBON_EDIT);
  ClickControl(GetDlgItem(edit->Body()->m_hWnd, 1545));
  ASSERT_NE(dynamic_cast<CWarpTool*>(framework::GetCurrentTool()), nullptr);
  ASSERT_TRUE(IsWindow(Ribbon()));
  // The Edit ribbon stays above its panel.
  EXPECT_TRUE(edit->Body()->IsShown());
  ASSERT_TRUE(IsWindowEnabled(Button(CMD_WARP_REMOVE)));
  ClickControl(Button(CMD_WARP_REMOVE));
  ASSERT_NE(SelectedSymbol(), nullptr);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(SelectedSymbol()->GetTransform()));
  EXPECT_NEAR(SelectedSymbol()->GetBounds().right, 2200, 4);
  EXPECT_FALSE(IsWindowEnabled(Button(CMD_WARP_REMOVE)));
  Command(512);
  ASSERT_NE(SelectedSymbol(), nullptr);
  EXPECT_TRUE(geometry::TransformHasExtras(SelectedSymbol()->GetTransform()));
  EXPECT_NEAR(SelectedSymbol()->GetBounds().right, 2600, 4);
  // The tool stays with its panel, which follows the envelope that came back.
  EXPECT_NE(dynamic_cast<CWarpTool*>(framework::GetCurrentTool()), nullptr);
  ASSERT_TRUE(IsWindow(Ribbon()));
  EXPECT_TRUE(IsWindowVisible(Ribbon()));
  EXPECT_TRUE(IsWindowEnabled(Button(CMD_WARP_REMOVE)));
}

}  // namespace
}  // namespace tools
