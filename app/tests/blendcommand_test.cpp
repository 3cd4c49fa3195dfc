// Blend Now (3073) in the started program: enabled for two selected symbols, it puts the
// intermediate symbols below the upper end as one undo step, with the steps the Blend dialog
// left behind.
#include "app/blendcommand.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "geometry/matrix.h"

namespace app {
namespace {

using document::CSymbol;
using document::SymbolList;
using geometry::BoundsL;

// Puts shapes on the first layer, selects them, sends Blend Now to the frame window and reads the
// result from the symbol list, the selection and the undo state. List order is stacking order, so
// walking from the head shows where the new symbols went. Query asks the command's target whether
// it is enabled without running it. The blend settings are shared by the whole program, so
// teardown resets them.
class BlendNowTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    // The reset comes first because dialogValues may still hold a reference to a local variable of
    // the finished test.
    GetBlendSettings() = BlendSettings{};
    NewDrawingTest::TearDown();
  }
  SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  const CSymbol* Add(document::CShape* shape) {
    auto* symbol = new document::CGroupSymbol(shape);
    EXPECT_NE(Symbols().InsertSharedInList(nullptr, symbol), nullptr);
    // The 0 adds to the selection, so two calls of Add leave both symbols selected, as the command
    // needs.
    ToggleSymbolSelection(*view, 0, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
    return symbol;
  }
  int16_t Query() {
    framework::CEventTarget* target = framework::LookupEventMap(CMD_BLEND_NOW, FrameEventMap(), 1);
    // A result of -1 means that no target was found, which keeps a missing map entry apart from a
    // disabled command (0).
    return target ? target->HandleEvent(CMD_BLEND_NOW, framework::EVT_QUERY, nullptr, nullptr) : -1;
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    SettleForTests();
  }
};

TEST_F(BlendNowTest, TwoShapesGiveTheStepsBetweenThemAsOneUndoStep) {
  const CSymbol* low = Add(new document::CRectShape({0, 0, 1000, 1000}));
  const CSymbol* top = Add(new document::CEllipseShape({4000, 0, 6000, 2000}));
  // Something above the ends, so that the new symbols must go below the upper end.
  Symbols().InsertSharedInList(
      nullptr, new document::CGroupSymbol(new document::CRectShape({0, 9000, 10, 9010})));
  EXPECT_EQ(Query(), 1);
  // The values the Blend dialog stored when it closed.
  GetBlendSettings().lastSteps = 3;
  Command(CMD_BLEND_NOW);
  // Two ends, the shape above them and three steps make 6.
  ASSERT_EQ(Symbols().GetCount(), 6u);
  auto* n = Symbols().GetHeadPosition();
  EXPECT_EQ(n->data.Get(), low);
  int32_t lastLeft = 0;
  for (int i = 0; i < 3; ++i) {
    n = SymbolList::Next(n);
    const BoundsL b = n->data->GetBounds();
    // Left edges must grow strictly from the lower end's 0, which proves both the order of the
    // steps and that none is a plain copy of the lower end.
    EXPECT_GT(b.left, lastLeft) << i;
    EXPECT_LT(b.right, 6000) << i;
    lastLeft = b.left;
  }
  EXPECT_EQ(SymbolList::Next(n)->data.Get(), top);
  // The new symbols and both ends are selected.
  EXPECT_EQ(document::CountSelected(view->selection), 5u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BLEND);
  // One undo takes all three steps away together, 6 to 3, and the next command brings them back.
  Command(512);
  EXPECT_EQ(Symbols().GetCount(), 3u);
  Command(513);
  EXPECT_EQ(Symbols().GetCount(), 6u);
}

TEST_F(BlendNowTest, CopiesOfOneShapeBlendByTheirTransforms) {
  const CSymbol* low = Add(new document::CRectShape({0, 0, 1000, 1000}));
  // The copy keeps the same shape object and differs only in its transform, which is the case this
  // test needs.
  CSymbol* copy = low->Copy();
  geometry::TransformRecord moved;
  moved.matrix.dx = 4000;
  copy->SetTransform(moved);
  Symbols().InsertSharedInList(nullptr, copy);
  ToggleSymbolSelection(*view, 0, copy, view->Page()->LayerAt(0));
  view->selection.Commit();
  int16_t steps = 0;
  // When this callback is set, the command takes its steps and option from it; the counter shows
  // that it is asked exactly once.
  GetBlendSettings().dialogValues = [&steps](int16_t& s, int16_t& option) {
    s = 1;
    option = 0;
    ++steps;
    return true;
  };
  Command(CMD_BLEND_NOW);
  EXPECT_EQ(steps, 1);
  ASSERT_EQ(Symbols().GetCount(), 3u);
  const CSymbol* middle = SymbolList::GetAt(SymbolList::Next(Symbols().GetHeadPosition()));
  EXPECT_EQ(document::GetShapeOfShapeSymbol(middle), document::GetShapeOfShapeSymbol(low));
  // One step lies halfway between offsets 0 and 4000, hence 2000.
  EXPECT_DOUBLE_EQ(middle->GetTransform().matrix.dx, 2000);
}

TEST_F(BlendNowTest, OneOrThreeSymbolsLeaveTheCommandDisabled) {
  Add(new document::CRectShape({0, 0, 1000, 1000}));
  EXPECT_EQ(Query(), 0);
  Add(new document::CRectShape({2000, 0, 3000, 1000}));
  Add(new document::CRectShape({4000, 0, 5000, 1000}));
  EXPECT_EQ(Query(), 0);
  // The command is sent although it is disabled, to show that it then adds neither symbols nor an
  // undo step.
  Command(CMD_BLEND_NOW);
  EXPECT_EQ(Symbols().GetCount(), 3u);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), 0);
}

}  // namespace
}  // namespace app
