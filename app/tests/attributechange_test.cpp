// A changed current fill, line or line ends carried to the selection as one undo step.
#include "app/attributechange.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/symbollineends.h"
#include "document/tests/editfixtures.h"
#include "document/undohistory.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace app {
namespace {

using document::CSymbol;

class AttributeChangeTest : public document::test::EditTest {
 protected:
  // The contexts are reached through global accessors and outlive the fixture, so a fill, line or
  // line ends left in one would still be there for the next test.
  void TearDown() override {
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    foundation::CurrentLineEndsHolder().ClearObject();
    EditTest::TearDown();
  }
  // Looks the symbol up afresh at each call, so a check after a change or an undo reads what the
  // list holds then. The index must exist, because the found node is used without a test.
  const CSymbol* At(int index) { return List(0).FindIndex(uint32_t(index))->data.Get(); }
};

TEST_F(AttributeChangeTest, EachContextReachesItsSlotOfEverySelectedSymbolAndUndoTakesItBack) {
  // The group around an open line becomes index 0 and the rectangles 1 and 2. Selecting 0 and 1
  // leaves the last rectangle as the control.
  ASSERT_NE(List(0).InsertSharedInList(
                nullptr, new document::CGroupSymbol(new document::CLineShape({0, 0}, {10, 0}))),
            nullptr);
  AddRect(0, 20);
  AddRect(0, 40);
  Select(0, {0, 1});
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  const graphics::CSolidLineFill dashed(graphics::MakeRgbColor(0, 0, 255), 3);
  const document::CSymbolLineEnds arrows(2, 5);
  foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(&red, nullptr);
  foundation::CurrentLineContext().SetObjectClone<graphics::CLineFill>(&dashed, nullptr);
  foundation::CurrentLineEndsHolder().SetObjectClone<graphics::CLineEnds>(&arrows, nullptr);
  ASSERT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentFillContext()), 1);
  ASSERT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentLineContext()), 1);
  ASSERT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentLineEndsHolder()), 1);
  // Two symbols are selected, yet three applications give three undo levels: a step covers the
  // whole selection.
  EXPECT_EQ(history.UndoLevels(), 3);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, document::UNDO_STYLE_CHANGE);
  for (int i : {0, 1}) {
    ASSERT_NE(At(i)->GetAttr1(), nullptr);
    EXPECT_TRUE(At(i)->GetAttr1()->Equals(dashed)) << i;
  }
  // The line is checked on both symbols, the ends on the group with the open line and the fill on
  // the rectangle.
  ASSERT_NE(At(0)->GetAttr2(), nullptr);
  EXPECT_TRUE(At(0)->GetAttr2()->Equals(arrows));
  ASSERT_NE(At(1)->GetAttr3(), nullptr);
  EXPECT_TRUE(At(1)->GetAttr3()->Equals(red));
  EXPECT_TRUE(At(2)->GetAttr3() == nullptr || !At(2)->GetAttr3()->Equals(red));
  // One undo takes back the last application, the line ends, and leaves the earlier line in place.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(At(0)->GetAttr2() == nullptr || !At(0)->GetAttr2()->Equals(arrows));
  EXPECT_TRUE(At(0)->GetAttr1()->Equals(dashed));
}

TEST_F(AttributeChangeTest, AFillTheSymbolsHaveAlreadyIsOneStepThatChangesNothing) {
  CSymbol* s = AddRect(0, 0);
  const graphics::CSolidFill green(graphics::MakeRgbColor(0, 255, 0));
  // Set on the symbol directly, so the single undo level counted below comes from the application.
  s->SetAttr3(&green, 0);
  Select(0, {0});
  const graphics::CInteriorFill* before = At(0)->GetAttr3();
  foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(&green, nullptr);
  ASSERT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentFillContext()), 1);
  EXPECT_EQ(history.UndoLevels(), 1);
  EXPECT_EQ(history.Current()->nameId, document::UNDO_STYLE_CHANGE);
  // Compares pointers, not values: the symbol keeps the very fill object it had, not an equal
  // copy.
  EXPECT_EQ(At(0)->GetAttr3(), before);
}

TEST_F(AttributeChangeTest, TheSwitchAnotherContextNoViewOrNoSelectionApplyNothing) {
  AddRect(0, 0);
  const graphics::CSolidFill blue(graphics::MakeRgbColor(0, 0, 255));
  foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(&blue, nullptr);
  // Nothing is selected yet. From the next line on a symbol is selected, so the later zeros have
  // other causes.
  EXPECT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentFillContext()), 0);
  Select(0, {0});
  EXPECT_EQ(ApplyAttributeChangeToSelection(&foundation::ActiveViewContext()), 0);
  EXPECT_EQ(ApplyAttributeChangeToSelection(nullptr), 0);
  {
    CSuspendAttributeApplication suspended;
    // Two guards overlap here. Both end with the block, and the check after it shows that they
    // leave no suspension behind.
    CSuspendAttributeApplication nested;
    EXPECT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentFillContext()), 0);
  }
  EXPECT_FALSE(AttributeApplicationSuspended());
  document::SetActiveView(nullptr);
  EXPECT_EQ(ApplyAttributeChangeToSelection(&foundation::CurrentFillContext()), 0);
  // None of the refused calls may leave an empty undo step.
  EXPECT_EQ(history.UndoLevels(), 0);
  EXPECT_TRUE(At(0)->GetAttr3() == nullptr || !At(0)->GetAttr3()->Equals(blue));
}

}  // namespace
}  // namespace app
