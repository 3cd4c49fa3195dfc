// The right button in a drawing window while a variant tool of the Draw ribbon is current
// drops its family's variants at the pointer, and while an Edit ribbon or dimension tool is
// current the tools of its ribbon, and while a reshape tool is current the reshape ribbon's
// commands: the right button of the view goes to the tool's menu.
#include <gtest/gtest.h>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/rightclick.h"
#include "app/textattrcommand.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "framework/tool.h"
#include "text/textblock.h"
#include "tools/reshapetools.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

class MouseMenus : public testing::RunningProgram {};

TEST_F(MouseMenus, EachVariantToolsRightButtonOpensItsFamilysVariants) {
  const struct {
    uint16_t tool;
    uint16_t menu;
  } cases[] = {{1280, 206},
               {1283, 206},
               {1284, 206},
               {1285, 207},
               {1289, 207},
               {1290, 207},
               {1291, 208},
               {1292, 208},
               {1293, 208},
               {1294, 209},
               {1296, 209},
               {1297, 210},
               {1298, 210},
               {1299, 210},
               {1300, 210},
               {1301, 210},
               {1302, 210},
               // The Edit ribbon's tools and the dimension tools.
               {1554, 211},
               {1545, 211},
               {5120, 219},
               {5122, 219}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    Command(316);
    Command(c.tool);
    app::CDrawView* view = app::GetActiveDrawView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->SelectedTool(), ProgramSelectTool());
    ASSERT_EQ(view->SelectedTool(), framework::GetCurrentTool());
    const auto* menu =
        dynamic_cast<const app::CRightClickTarget*>(view->Tracker().SecondaryTarget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MouseMenuTemplate(), c.menu);
  }
  // Back at the select tool the right button offers the Edit ribbon's tools.
  Command(316);
  const auto* menu = dynamic_cast<const app::CRightClickTarget*>(
      app::GetActiveDrawView()->Tracker().SecondaryTarget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->MouseMenuTemplate(), 211);
}

// Point and Curve Reshape offer the reshape ribbon's commands; what the menu posts to the main
// window acts on the selected path as the ribbon's buttons do, with undo.
TEST_F(MouseMenus, TheReshapeToolsRightButtonOffersTheRibbonsCommands) {
  AddSelectedPath();
  for (uint16_t tool : {uint16_t{CMD_CURVE_RESHAPE}, uint16_t{CMD_POINT_RESHAPE}}) {
    SCOPED_TRACE(tool);
    Command(316);
    Command(tool);
    ASSERT_NE(dynamic_cast<CReshapeTool*>(framework::GetCurrentTool()), nullptr);
    const auto* menu = dynamic_cast<const app::CRightClickTarget*>(
        app::GetActiveDrawView()->Tracker().SecondaryTarget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MouseMenuTemplate(), kReshapeMenuTemplate);
  }
  auto selectedPath = [] {
    framework::CToolView* view = framework::GetActiveToolView();
    const document::CShape* shape =
        document::GetShapeOfShapeSymbol(GetSingleSelectedSymbol(&view->selection));
    return shape ? shape->AsPath() : nullptr;
  };
  const auto menuChoice = [this](uint16_t id) {
    PostMessage(frame, WM_COMMAND, id, 0);
    Settle();
  };
  menuChoice(app::EDIT_SELECT_ALL);
  EXPECT_EQ(GetReshapeState().selectedCount, 4);
  menuChoice(CMD_SYMMETRICAL);
  ASSERT_NE(selectedPath(), nullptr);
  EXPECT_EQ(selectedPath()->GetPointCount(), 10);
  menuChoice(512);
  ASSERT_NE(selectedPath(), nullptr);
  EXPECT_EQ(selectedPath()->GetPointCount(), 4);
  // A point tool chosen from the menu keeps the menu.
  menuChoice(CMD_ADD_POINT);
  EXPECT_EQ(framework::GetCurrentTool(), PointEditTool(CMD_ADD_POINT));
  const auto* menu = dynamic_cast<const app::CRightClickTarget*>(
      app::GetActiveDrawView()->Tracker().SecondaryTarget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->MouseMenuTemplate(), kReshapeMenuTemplate);
}

// While a point tool is current the menu's point commands act as the reshape ribbon's do: the
// point tools switch among themselves and back, and a point type goes back to Point Reshape and
// acts on the marked points. A rectangle's reshape has no points: their commands are off, and
// the wireframe switch shows the rectangle as its outline.
TEST_F(MouseMenus, ThePointCommandsActFromThePointToolsAndAreOffForARectanglesReshape) {
  AddSelectedPath();
  Command(316);
  Command(CMD_POINT_RESHAPE);
  CReshapeTool* reshape = GetReshapeState().currentReshapeTool;
  ASSERT_NE(reshape, nullptr);
  ASSERT_EQ(framework::GetCurrentTool(), reshape);
  const auto menuChoice = [this](uint16_t id) {
    PostMessage(frame, WM_COMMAND, id, 0);
    Settle();
  };
  const auto answer = [this](uint16_t id, uint16_t code) {
    return app::GetMainFrame()->DispatchControlEvent(id, code, frame);
  };
  menuChoice(app::EDIT_SELECT_ALL);
  ASSERT_EQ(GetReshapeState().selectedCount, 4);
  menuChoice(CMD_ADD_POINT);
  ASSERT_EQ(framework::GetCurrentTool(), PointEditTool(CMD_ADD_POINT));
  EXPECT_EQ(answer(CMD_ADD_POINT, framework::EVT_QUERY_CHECKED), 1);
  menuChoice(CMD_SLICE);
  EXPECT_EQ(framework::GetCurrentTool(), PointEditTool(CMD_SLICE));
  // Pressed again, the point tool hands back to Point Reshape.
  menuChoice(CMD_SLICE);
  EXPECT_EQ(framework::GetCurrentTool(), reshape);
  menuChoice(CMD_ADD_POINT);
  ASSERT_EQ(framework::GetCurrentTool(), PointEditTool(CMD_ADD_POINT));
  EXPECT_EQ(answer(CMD_SYMMETRICAL, framework::EVT_QUERY), 1);
  // Point Reshape has no cusps, from its point tools either.
  EXPECT_EQ(answer(CMD_LOCKED_CUSP, framework::EVT_QUERY), 0);
  menuChoice(CMD_SYMMETRICAL);
  EXPECT_EQ(framework::GetCurrentTool(), reshape);
  framework::CToolView* view = framework::GetActiveToolView();
  const document::CShape* shape =
      document::GetShapeOfShapeSymbol(GetSingleSelectedSymbol(&view->selection));
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(shape->AsPath(), nullptr);
  EXPECT_EQ(shape->AsPath()->GetPointCount(), 10);

  // A rectangle's reshape.
  Command(316);
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  auto* rectangle =
      new document::CGroupSymbol(new document::CRectShape({3000, 3000, 6000, 5000}, 0));
  foundation::SharedRef<document::CSymbol> hold(rectangle);
  document::SymbolNode* node = list.InsertSharedInList(nullptr, rectangle);
  view->selection.Clear();
  view->selection.SelectNode(0, list, node);
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  Command(CMD_POINT_RESHAPE);
  ASSERT_NE(framework::GetCurrentTool(), reshape);
  ASSERT_NE(framework::GetCurrentTool(), ProgramSelectTool());
  for (uint16_t id = CMD_ADD_POINT; id <= CMD_SYMMETRICAL; ++id)
    EXPECT_EQ(answer(id, framework::EVT_QUERY), 0) << id;
  ASSERT_EQ(answer(CMD_RESHAPE_WIREFRAME, framework::EVT_QUERY), 1);
  EXPECT_EQ(answer(CMD_RESHAPE_WIREFRAME, framework::EVT_QUERY_CHECKED), 0);
  menuChoice(CMD_RESHAPE_WIREFRAME);
  EXPECT_EQ(answer(CMD_RESHAPE_WIREFRAME, framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(document::WireframeSymbol(), rectangle);
  menuChoice(CMD_RESHAPE_WIREFRAME);
  EXPECT_EQ(answer(CMD_RESHAPE_WIREFRAME, framework::EVT_QUERY_CHECKED), 0);
  EXPECT_EQ(document::WireframeSymbol(), nullptr);
}

// The text tools offer the text styles; Bold from the menu makes the selected text bold as one
// undo step.
TEST_F(MouseMenus, TheTextToolsRightButtonOffersTheTextStyles) {
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {1000, 1000}, "plain");
  ASSERT_NE(made, nullptr);
  framework::SetCurrentTool(nullptr);
  Command(316);
  Command(CMD_TEXT_BUTTON);
  ASSERT_NE(framework::GetCurrentTool(), ProgramSelectTool());
  const auto* menu = dynamic_cast<const app::CRightClickTarget*>(
      app::GetActiveDrawView()->Tracker().SecondaryTarget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->MouseMenuTemplate(), 222);
  ASSERT_TRUE(app::TextSelectionCase());
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  const uint32_t records = history->RecordCount();
  PostMessage(frame, WM_COMMAND, 2818, 0);
  Settle();
  const auto weight = [] {
    const document::CSymbol* symbol = nullptr;
    if (document::CViewRecord* view = document::GetActiveView()) {
      document::EnumSelection(
          [&](document::CSelection&, const document::CSymbol* each) -> int16_t {
            symbol = each;
            return 0;
          },
          view->selection);
    }
    const auto* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
    const graphics::FontRecord* font = block ? block->Record().font.get() : nullptr;
    return font ? int(font->weight) : -1;
  };
  EXPECT_EQ(weight(), 700);
  EXPECT_GT(history->RecordCount(), records);
  Command(512);
  EXPECT_EQ(weight(), 400);
}

}  // namespace
}  // namespace tools
