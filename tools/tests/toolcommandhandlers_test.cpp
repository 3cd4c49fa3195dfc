// The command handlers of the tools whose click is not the select tool's, in the running
// program: with the Zoom tool, Cut and Select All reach the drawing and the view ends with
// the select tool; a tool that returns after Select All gives the view back to its default
// tool; and one that refuses Delete keeps the selection.
#include <gtest/gtest.h>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "dialogs/toolgroups.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "tools/blendpoints.h"
#include "tools/dimensiontool.h"
#include "tools/ribboncommands.h"
#include "tools/rulerdrag.h"
#include "tools/selecttool.h"
#include "tools/shapereshape.h"
#include "tools/tests/runningprogram.h"
#include "tools/tool.h"
#include "tools/zoomtool.h"

namespace tools {
namespace {

using geometry::BoundsL;

// A tool that answers the commands with one of the handlers.
class CHandlerTool : public CTool {
 public:
  explicit CHandlerTool(int16_t (*handler)(framework::CToolBase*, uint16_t, uint16_t))
      : m_handler(handler) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    return m_handler(this, id, code);
  }

 private:
  int16_t (*m_handler)(framework::CToolBase*, uint16_t, uint16_t);
};

class ToolCommandHandlers : public testing::RunningProgram {
 protected:
  static app::CDrawView* View() {
    return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  }
  static document::SymbolList& Layer() { return View()->CurrentLayer()->Symbols(); }
  void AddRectangles(bool selectFirst) {
    for (const BoundsL& r : {BoundsL{2000, 2000, 4000, 4000}, BoundsL{5000, 2000, 7000, 4000}}) {
      auto* symbol = new document::CGroupSymbol(new document::CRectShape(r, 0));
      foundation::SharedRef<document::CSymbol> hold(symbol);
      document::SymbolNode* node = Layer().InsertSharedInList(nullptr, symbol);
      if (selectFirst) {
        View()->selection.SelectNode(0, Layer(), node);
        View()->selection.Commit();
        selectFirst = false;
      }
    }
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
  }
  void Keys(std::vector<uint16_t> modifiers, uint16_t vk) {
    testkit::Chord(std::move(modifiers), vk);
    app::PumpThroughTheApplicationForTests();
    Settle();
  }
  static uint16_t UndoText() { return foundation::EditStateContext().undoNameId; }
};

TEST_F(ToolCommandHandlers, WithTheZoomToolCutAndSelectAllReachTheDrawingAndTheSelectTool) {
  AddRectangles(true);
  ASSERT_NE(ProgramZoomTool(), nullptr);
  ASSERT_TRUE(View()->SetTool(ProgramZoomTool(), 0));
  Settle();
  Keys({VK_CONTROL}, 'X');
  EXPECT_EQ(Layer().GetCount(), 1u);
  EXPECT_EQ(UndoText(), document::UNDO_CUT);
  EXPECT_EQ(View()->SelectedTool(), ProgramSelectTool());
  ASSERT_TRUE(View()->SetTool(ProgramZoomTool(), 0));
  Settle();
  Keys({VK_CONTROL}, 'A');
  EXPECT_EQ(document::CountSelected(View()->selection), 1u);
  EXPECT_EQ(View()->SelectedTool(), ProgramSelectTool());
  // The cut comes back with Undo.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Layer().GetCount(), 2u);
}

TEST_F(ToolCommandHandlers, SelectAllGivesTheViewBackAndDeleteCanBeRefused) {
  AddRectangles(false);
  CHandlerTool returning(&HandleSelectAllReturnEvent);
  ASSERT_TRUE(View()->SetTool(&returning, 0));
  Settle();
  Keys({VK_CONTROL}, 'A');
  EXPECT_EQ(document::CountSelected(View()->selection), 2u);
  EXPECT_EQ(View()->SelectedTool(), View()->DefaultTool());

  CHandlerTool keeping(&HandleNoDeleteEvent);
  ASSERT_TRUE(View()->SetTool(&keeping, 0));
  Settle();
  const uint32_t records = document::GetActiveHistory()->RecordCount();
  Keys({}, VK_DELETE);
  EXPECT_EQ(Layer().GetCount(), 2u);
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), records);
  EXPECT_EQ(View()->SelectedTool(), &keeping);
  // Everything else goes on: Select All with Shift inverts the selection.
  Keys({VK_SHIFT, VK_CONTROL}, 'A');
  EXPECT_EQ(document::CountSelected(View()->selection), 0u);
  View()->RestoreDefaultTool();
  Settle();
}

// The tools that have no command handler of their own (the ruler's guide drag, the dimension
// tool, the shape reshape tools, the Blend dialog's point choice) enable no edit command but
// Undo and Redo while current, so the Edit menu does not offer what they would not carry out,
// and carrying one out changes nothing.
TEST_F(ToolCommandHandlers, ToolsWithoutAHandlerOfTheirOwnEnableNoEditCommand) {
  AddRectangles(true);
  framework::CEventRouter& router = *app::GetMainFrame();
  ASSERT_EQ(framework::DispatchEvent(app::EDIT_DELETE, framework::EVT_QUERY, nullptr, router), 1);
  CRulerDragTool ruler;
  CDimensionTool dimension;
  CRectangleReshapeTool rectangle;
  CDimensionReshapeTool dimensionReshape;
  CBlendPointTool blend;
  for (framework::CToolBase* tool : std::initializer_list<framework::CToolBase*>{
           &ruler, &dimension, &rectangle, &dimensionReshape, &blend}) {
    for (uint16_t id : app::EditCommandIds()) {
      SCOPED_TRACE(id);
      EXPECT_EQ(tool->HandleEvent(id, framework::EVT_QUERY, nullptr, &router), 0);
      EXPECT_EQ(tool->HandleEvent(id, framework::EVT_EXECUTE, nullptr, &router), 0);
    }
  }
  EXPECT_EQ(Layer().GetCount(), 2u);
  // The program's dimension tool made the view's: Delete is greyed and its key does nothing.
  framework::CToolBase* programDimension = dialogs::ToolGroupTable(7)[0].tool;
  ASSERT_NE(programDimension, nullptr);
  ASSERT_TRUE(View()->SetTool(programDimension, 0));
  Settle();
  ASSERT_EQ(framework::GetCurrentTool(), programDimension);
  EXPECT_EQ(framework::DispatchEvent(app::EDIT_DELETE, framework::EVT_QUERY, nullptr, router), 0);
  EXPECT_EQ(framework::DispatchEvent(app::EDIT_SELECT_ALL, framework::EVT_QUERY, nullptr, router),
            0);
  Keys({}, VK_DELETE);
  EXPECT_EQ(Layer().GetCount(), 2u);
  // Undo acts: a step made before the tool came is taken back, the tool staying.
  View()->RestoreDefaultTool();
  Keys({}, VK_DELETE);
  ASSERT_EQ(Layer().GetCount(), 1u);
  ASSERT_TRUE(View()->SetTool(programDimension, 0));
  Settle();
  EXPECT_EQ(framework::DispatchEvent(app::EDIT_UNDO, framework::EVT_QUERY, nullptr, router), 1);
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(Layer().GetCount(), 2u);
  EXPECT_EQ(framework::GetCurrentTool(), programDimension);
}

}  // namespace
}  // namespace tools
