// Convert To Curves of a text in the running program: the text's characters become one shape
// symbol of curves in its place, with the text's fill, as one undo step that Undo and Redo
// take back and forth.
#include <gtest/gtest.h>

#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"
#include "text/textblock.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

class TextToCurvesProgram : public testing::RunningProgram {
 protected:
  static const document::CSymbol* Selected() {
    framework::CToolView* view = framework::GetActiveToolView();
    return document::CountSelected(view->selection) == 1 ? document::GetFirst(view->selection)
                                                         : nullptr;
  }
  static void CtrlR() {
    testkit::KeyDown(VK_CONTROL);
    testkit::KeyDown('R');
    testkit::KeyUp('R');
    testkit::KeyUp(VK_CONTROL);
    app::PumpThroughTheApplicationForTests();
  }
};

TEST_F(TextToCurvesProgram, CtrlRTurnsATextIntoCurvesInItsPlaceAsOneStep) {
  Command(CMD_TEXT_BUTTON);
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {1000, 1000}, "Ab");
  ASSERT_NE(made, nullptr);
  // Back to picking, with the text selected alone.
  Command(316);
  ASSERT_EQ(Selected(), made);
  // Held, so that the text's attributes can be read after it left the drawing.
  foundation::SharedRef<document::CSymbol> text;
  text.Share(made);
  const geometry::BoundsL before = made->GetBounds();
  const auto* block = text::AsTextBlock(document::GetSymbolTextBlock(made));
  ASSERT_NE(block, nullptr);
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  const uint32_t steps = history->RecordCount();
  CtrlR();
  const document::CSymbol* curves = Selected();
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(document::GetSymbolType(curves), document::SYMTYPE_GROUP);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(curves);
  ASSERT_NE(shape, nullptr);
  // Two characters, three outlines at least (the A's counter): a compound of paths.
  ASSERT_NE(shape->AsCompound(), nullptr);
  EXPECT_GE(shape->GetSubShapeCount(), 3);
  EXPECT_EQ(history->RecordCount(), steps + 1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_CONVERT_TO_CURVES);
  // The outlines lie inside the text's box.
  const geometry::BoundsL after = curves->GetBounds();
  EXPECT_GE(after.left, before.left - 2);
  EXPECT_LE(after.right, before.right + 2);
  EXPECT_GE(after.top, before.top - 2);
  EXPECT_LE(after.bottom, before.bottom + 2);
  EXPECT_GT(after.right - after.left, (before.right - before.left) / 2);
  if (block->TextInteriorFill()) {
    ASSERT_NE(curves->GetAttr3(), nullptr);
    EXPECT_TRUE(curves->GetAttr3()->Equals(*block->TextInteriorFill()));
  }
  Command(app::EDIT_UNDO);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(document::GetSymbolType(Selected()), document::SYMTYPE_TEXT);
  EXPECT_EQ(Selected()->GetBounds(), before);
  Command(app::EDIT_REDO);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(document::GetSymbolType(Selected()), document::SYMTYPE_GROUP);
}

}  // namespace
}  // namespace tools
