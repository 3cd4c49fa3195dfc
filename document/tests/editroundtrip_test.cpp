// Every step that records undo, run on a small drawing, undone and redone: the layers come
// back exactly as before and after. And every allocation of an edit made to fail in turn
// leaves the drawing as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/align.h"
#include "document/attributesteps.h"
#include "document/ordersteps.h"
#include "document/tests/editfixtures.h"
#include "document/undorecords.h"
#include "document/walksteps.h"
#include "foundation/statecontext.h"
#include "platform/platform.h"

namespace document::test {
namespace {

using Step = std::function<int16_t(CSelection&, const CSymbol*)>;

struct Row {
  std::string name;
  // Records the selection before the change (null: the change records itself).
  Step record;
  // The change, walked over the selection; or, when custom is set, run once.
  Step change;
  std::function<void()> custom;
  // Undo puts back the very objects (not copies with the same content).
  bool sameObjects = true;
};

class EditRoundTripTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    foundation::CurrentFillContext().SetObject(RedFill(77));
    foundation::CurrentFillContext().SetChangeMode(2);
    foundation::CurrentLineContext().SetObject(RedLine(66));
  }
  void TearDown() override {
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    EditTest::TearDown();
  }
  // Layer 0: three rectangles (the middle one also held by a clipboard), layer 1: two;
  // selected: the back and front of layer 0, the front of layer 1.
  void Build() {
    history.ResetUndoHistory(0);
    view.selection.Clear();
    List(0).ReleaseListItems();
    List(1).ReleaseListItems();
    for (int i = 0; i < 3; ++i) {
      CSymbol* s = AddRect(0, i * 20);
      s->SetAttr3(RedFill(static_cast<uint8_t>(10 + i)).get(), 0);
      s->OffsetL({i, 0});
    }
    clipboard.Set(List(0).FindIndex(1)->data.Mutable());
    AddRect(1, 0)->SetAttr1(RedLine(5).get(), 0);
    AddRect(1, 30);
    Select(0, {0, 2});
    Select(1, {1});
  }
  int16_t Run(const Row& row) {
    if (row.custom) {
      history.BeginUndoGroup();
      SetNextGroupNameId(UNDO_PLAIN);
      if (row.record) EnumSelection(row.record, view.selection);
      row.custom();
      history.EndUndoGroup();
      return 1;
    }
    return history.ApplyEdit(view, UNDO_PLAIN, row.record ? StepRef(row.record) : StepRef(),
                             StepRef(row.change));
  }

  foundation::SharedRef<CSymbol> clipboard;
  AlignSettings align;
  uint16_t fillOverlaps = FILLSTATUS_FILL_OVERLAPS;
  geometry::TransformRecord move;
};

std::vector<Row> Rows(EditRoundTripTest& t, AlignSettings& align, uint16_t& command,
                      geometry::TransformRecord& move) {
  (void)t;
  Step recordSymbol = RecordCurrentSymbol;
  Step recordTransform = RecordCurrentTransform;
  return {
      {"lock", recordSymbol, LockCurrent, nullptr},
      {"hide", recordSymbol,
       [](CSelection& s, const CSymbol* y) { return HideCurrent(s, y, nullptr); }, nullptr},
      {"transform", recordTransform,
       [&move](CSelection& s, const CSymbol* y) { return TransformCurrent(s, y, move); }, nullptr,
       false},
      {"delete", RecordCurrentRemoval, DeleteCurrent, nullptr},
      {"interior fill", recordSymbol,
       [](CSelection& s, const CSymbol* y) { return ApplyInteriorFillStep(s, y, GetActiveView()); },
       nullptr},
      {"line fill", recordSymbol,
       [](CSelection& s, const CSymbol* y) { return ApplyLineFillStep(s, y, GetActiveView()); },
       nullptr},
      {"fill status", recordSymbol,
       [&command](CSelection& s, const CSymbol* y) { return FillStatusStep(s, y, &command); },
       nullptr},
      {"supply fills", recordSymbol,
       [](CSelection& s, const CSymbol* y) { return SupplyMissingFillsStep(s, y, nullptr); },
       nullptr},
      {"align", recordTransform,
       [&align](CSelection& s, const CSymbol* y) { return AlignCurrent(s, y, align); }, nullptr,
       false},
      {"reset transform", recordSymbol, ResetTransformStep, nullptr},
      {"reshape", nullptr,
       [](CSelection& s, const CSymbol* y) {
         foundation::SharedRef<CSymbol> copy;
         ReshapeCurrent(s, y, &copy);
         return int16_t(1);
       },
       nullptr},
      {"reverse", recordSymbol, nullptr,
       [] { EXPECT_TRUE(ReverseSelection(GetActiveView()->selection)); }},
      {"move up", RecordMoveUpStep, nullptr,
       [] {
         // The view's move: each selected symbol one place towards the front, front first.
         EnumSelection(
             [](CSelection& s, const CSymbol*) -> int16_t {
               MoveSymbolInList(*GetSelectionLayer(s), s.curIndex, s.curIndex + 1);
               return 1;
             },
             GetActiveView()->selection);
       }},
  };
}

TEST_F(EditRoundTripTest, UndoAndRedoGiveBackBeforeAndAfter) {
  move.matrix.dx = 3;
  move.matrix.m11 = 2;
  align.mode = ALIGN_RIGHT;
  for (const Row& row : Rows(*this, align, fillOverlaps, move)) {
    SCOPED_TRACE(row.name);
    Build();
    const LayerState before = State();
    ASSERT_EQ(Run(row), 1);
    view.selection.Commit();
    const LayerState after = State();
    EXPECT_FALSE(Same(before, after, false));
    ASSERT_EQ(history.Undo(), 1);
    EXPECT_TRUE(Same(State(), before, row.sameObjects));
    ASSERT_EQ(history.Redo(), 1);
    EXPECT_TRUE(Same(State(), after, row.sameObjects));
    ASSERT_EQ(history.Undo(), 1);
    EXPECT_TRUE(Same(State(), before, row.sameObjects));
  }
}

TEST_F(EditRoundTripTest, EveryFailedAllocationLeavesTheDrawingAsItWas) {
  move.matrix.dx = 3;
  align.mode = ALIGN_RIGHT;
  for (const Row& row : Rows(*this, align, fillOverlaps, move)) {
    if (row.custom) continue;
    SCOPED_TRACE(row.name);
    Build();
    ASSERT_EQ(Run(row), 1);
    view.selection.Commit();
    const LayerState after = State();
    // Until the edit runs through three times in a row: every allocation it makes has failed.
    int successes = 0;
    for (int n = 1; n < 120 && successes < 3; ++n) {
      Build();
      const LayerState before = State();
      platform::FailNth(platform::FAULT_POOL_ALLOC, n);
      const int16_t result = Run(row);
      platform::ClearFaults();
      view.selection.Commit();
      // Either the whole edit or none of it.
      successes = result == 1 ? successes + 1 : 0;
      if (result == 1) {
        EXPECT_TRUE(Same(State(), after, false)) << n;
      } else {
        EXPECT_TRUE(Same(State(), before, row.sameObjects)) << n;
      }
    }
  }
}

}  // namespace
}  // namespace document::test
