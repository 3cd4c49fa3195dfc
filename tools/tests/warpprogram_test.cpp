// The Warp tool in the running program: its toolbox command shows the warp ribbon, whose
// buttons reach the tool (one warp type button at a time, which drops the popup of the types,
// the grid commands, the node types of a Bezier warp), and another tool takes the ribbon away.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ribbons.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/groupsymbol.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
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

// Convert To Curves from the menu with the Warp tool on an enveloped rectangle: the warp goes into a path, the tool
// then edits a symbol without an envelope.
TEST_F(WarpProgram, ToCurvesPutsTheEnvelopeIntoThePath) {
  AddSelectedRectangle();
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

}  // namespace
}  // namespace tools
