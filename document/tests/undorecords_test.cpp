#include "document/undorecords.h"

#include <gtest/gtest.h>

#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/symbollinks.h"
#include "document/tests/editfixtures.h"
#include "platform/platform.h"

namespace document::test {
namespace {

using UndoRecordsTest = EditTest;

TEST_F(UndoRecordsTest, UndoingADeletionPutsBackTheVeryObject) {
  AddRect(0, 0);
  CSymbol* victim = AddRect(0, 20);
  AddRect(0, 40);
  foundation::SharedRef<CSymbol> watch(victim);
  const uint16_t before = victim->RefCount();
  CUndoListPos record(0, &List(0), 1, UNDO_DELETE);
  EXPECT_EQ(record.Symbol(), victim);  // no copy
  List(0).RemoveAt(List(0).FindIndex(1));

  ASSERT_EQ(record.Undo(&view.selection), 1);
  EXPECT_EQ(List(0).FindIndex(1)->data.Get(), victim);
  EXPECT_EQ(victim->RefCount(), before);
  EXPECT_EQ(record.Symbol(), nullptr);
  EXPECT_TRUE(view.selection.IsSelected(victim) || view.selection.layerMap.empty());

  ASSERT_EQ(record.Redo(&view.selection), 1);
  EXPECT_EQ(List(0).GetCount(), 2u);
  EXPECT_EQ(record.Symbol(), victim);
  EXPECT_FALSE(view.selection.IsSelected(victim));
}

TEST_F(UndoRecordsTest, AListPositionAtTheCountInsertsAtTheTail) {
  AddRect(0, 0);
  CSymbol* added = AddRect(0, 20);
  CUndoListPos record(1, &List(0), 1, UNDO_ADD);
  EXPECT_EQ(record.Symbol(), nullptr);
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(List(0).GetCount(), 1u);
  ASSERT_EQ(record.Redo(nullptr), 1);
  EXPECT_EQ(List(0).GetTailPosition()->data.Get(), added);
}

TEST_F(UndoRecordsTest, ASwapUndoneAndRedoneTwiceEndsAsAfterTheFirstRedo) {
  CSymbol* original = AddRect(0, 0);
  CUndoSymbolSwap record(&List(0), List(0).GetHeadPosition(), original, UNDO_TRANSFORM);
  // The edit: a private copy in the layer.
  CSymbol* edited = RectSymbol({5, 5, 9, 9});
  List(0).GetHeadPosition()->data.Set(edited);
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), original);
  ASSERT_EQ(record.Redo(nullptr), 1);
  const CSymbol* afterRedo = List(0).GetHeadPosition()->data.Get();
  EXPECT_EQ(afterRedo, edited);
  ASSERT_EQ(record.Undo(nullptr), 1);
  ASSERT_EQ(record.Redo(nullptr), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), afterRedo);
}

TEST_F(UndoRecordsTest, UndoOfALinkedLineRelinksTheLabel) {
  CSymbol* line = new CGroupSymbol(new CLineShape({0, 0}, {100, 0}));
  ASSERT_NE(InsertSymbolInLayer(nullptr, line, &List(0), nullptr, 0, &view), nullptr);
  CSymbol* label = new CMetafileSymbol();
  ASSERT_NE(InsertSymbolInLayer(line, label, &List(0), List(0).GetHeadPosition(), 0, &view),
            nullptr);
  ASSERT_TRUE(IsLinkedLine(line, true));

  CUndoSymbolSwap record(&List(0), List(0).GetHeadPosition(), line, UNDO_TRANSFORM);
  ASSERT_NE(record.Symbol(), line);  // a copy
  const CSymbol* saved = record.Symbol();
  // The edit changes the line in place (linked symbols are never cloned).
  line->OffsetL({10, 10});
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), saved);
  EXPECT_EQ(LinkPartner(label), saved);
  EXPECT_EQ(LinkPartner(saved), label);
  EXPECT_EQ(label->GetChildCount(), 1);
  // Linked symbols hold each other; the pair is unlinked before the drawing goes.
  UnlinkPair(LinkedForChange(saved), label);
}

TEST_F(UndoRecordsTest, NodeTransformExchangesAndCopiesAShared) {
  CSymbol* s = AddRect(0, 0);
  foundation::SharedRef<CSymbol> other(s);
  CUndoTransform record(&List(0), 0, s->GetTransform(), UNDO_TRANSFORM);
  // The edit moved a private copy.
  CSymbol* moved = s->Copy();
  moved->OffsetL({50, 0});
  List(0).GetHeadPosition()->data.Set(moved);
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data->GetTransform().matrix.dx, 0);
  ASSERT_EQ(record.Redo(nullptr), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data->GetTransform().matrix.dx, 50);
  EXPECT_EQ(other->GetTransform().matrix.dx, 0);
}

// The exchange is its own inverse: Undo twice gives the first transform back, Redo twice the
// second, for both records; the bounds record exchanges the measured bounds as well.
TEST_F(UndoRecordsTest, TransformRecordsExchangeBackAndForth) {
  for (bool withBounds : {false, true}) {
    SCOPED_TRACE(withBounds);
    List(0).ReleaseListItems();
    CSymbol* s = AddRect(0, 0);
    const geometry::BoundsL first = s->GetBounds();
    std::unique_ptr<CUndoTransform> record =
        withBounds ? std::make_unique<CUndoTransformBounds>(&List(0), 0, s->GetTransform(), first)
                   : std::make_unique<CUndoTransform>(&List(0), 0, s->GetTransform(),
                                                      UNDO_RESET_TRANSFORM);
    EXPECT_EQ(record->GetSize(), withBounds ? 86u : 70u);
    // The edit moved the symbol by 50.
    geometry::TransformRecord moved;
    moved.matrix.dx = 50;
    foundation::MakeSharedUnique(List(0).GetHeadPosition()->data)->SetTransform(moved);
    const geometry::BoundsL second = Symbols(0)[0]->GetBounds();
    auto dx = [&] { return Symbols(0)[0]->GetTransform().matrix.dx; };
    // Undo, then Undo again: the first transform, then the second; Redo twice likewise.
    const struct {
      bool undo;
      double dx;
    } steps[] = {{true, 0}, {true, 50}, {true, 0}, {false, 50}, {false, 0}, {false, 50}};
    for (const auto& step : steps) {
      ASSERT_EQ(step.undo ? record->Undo(&view.selection) : record->Redo(&view.selection), 1);
      EXPECT_EQ(dx(), step.dx);
    }
    ASSERT_EQ(record->Undo(&view.selection), 1);
    EXPECT_EQ(Symbols(0)[0]->GetBounds().left, first.left);
    if (withBounds) {
      EXPECT_EQ(static_cast<CUndoTransformBounds&>(*record).bounds.left, second.left);
    }
    std::unique_ptr<CUndoRecord> clone = record->Clone();
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Redo(nullptr), 1);
    EXPECT_EQ(dx(), 50);
    // Nothing at the record's position: nothing changes.
    List(0).ReleaseListItems();
    EXPECT_EQ(record->Undo(nullptr), 0);
  }
}

TEST_F(UndoRecordsTest, ReorderMovesOneSymbolAndBack) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  CUndoReorder record(&List(0), a, 0, 2, UNDO_MOVE_UP);
  ASSERT_EQ(record.Redo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{b, c, a}));
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{a, b, c}));
  CUndoReorder same(&List(0), b, 1, 1, UNDO_MOVE_UP);
  EXPECT_EQ(same.Redo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{a, b, c}));
}

// Redo puts the symbol at the edit's index, Undo back at the one it came from, with the
// indices taken within the list; equal indices change nothing either way. The clone replays
// the same move.
TEST_F(UndoRecordsTest, ReorderPlacesBySymbolAtItsIndices) {
  struct Case {
    int32_t from, to;
    std::vector<int> afterRedo, afterUndo;
  };
  const Case cases[] = {
      {2, 5, {0, 1, 3, 4, 5, 2}, {0, 1, 2, 3, 4, 5}},
      {5, 0, {5, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},
      {1, 2, {0, 2, 1, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {3, 3, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {4, 9, {0, 1, 2, 3, 5, 4}, {0, 1, 2, 3, 4, 5}},   // past the tail: at the tail
      {1, -1, {1, 0, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},  // before the head: at the head
  };
  for (const Case& c : cases) {
    List(0).ReleaseListItems();
    std::vector<const CSymbol*> s;
    for (int i = 0; i < 6; ++i) s.push_back(AddRect(0, 20 * i));
    auto order = [&](const std::vector<int>& idx) {
      std::vector<const CSymbol*> out;
      for (int i : idx) out.push_back(s[i]);
      return out;
    };
    CUndoReorder record(&List(0), s[c.from], c.from, c.to, UNDO_MOVE_UP);
    EXPECT_EQ(record.GetSize(), 20u);
    ASSERT_EQ(record.Redo(nullptr), 1);
    EXPECT_EQ(Symbols(0), order(c.afterRedo)) << c.from << " to " << c.to;
    std::unique_ptr<CUndoRecord> clone = record.Clone();
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Undo(nullptr), 1);
    EXPECT_EQ(Symbols(0), order(c.afterUndo)) << c.from << " to " << c.to;
    ASSERT_EQ(record.Redo(nullptr), 1);
    ASSERT_EQ(record.Undo(nullptr), 1);
    EXPECT_EQ(Symbols(0), order(c.afterUndo)) << c.from << " to " << c.to;
  }
}

// The record finds its symbol by identity: after its node was freed and a new one made
// (a deletion undone), or when the symbol stands elsewhere than the index says, the record
// still moves that symbol and no other; when the list holds a copy in its place, the record
// takes what stands at its index.
TEST_F(UndoRecordsTest, ReorderHoldsTheSymbolNotItsNode) {
  CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  CUndoReorder record(&List(0), a, 0, 2, UNDO_MOVE_UP);
  ASSERT_EQ(record.Redo(nullptr), 1);  // b c a
  // The deletion of a and its undo: a new node holds a.
  CUndoListPos removal(0, &List(0), 2, UNDO_DELETE);
  List(0).RemoveAt(List(0).FindIndex(2));
  ASSERT_EQ(removal.Undo(nullptr), 1);
  ASSERT_EQ(Symbols(0), (std::vector<const CSymbol*>{b, c, a}));
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{a, b, c}));

  // a stands at 1 where the record expects 2: a, not c, goes to 0.
  ASSERT_EQ(record.Redo(nullptr), 1);                              // b c a
  List(0).MoveBefore(List(0).FindIndex(2), List(0).FindIndex(1));  // b a c
  ASSERT_EQ(record.Undo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{a, b, c}));

  // A private copy of a in its place: the copy, at the index the record expects, moves.
  SymbolNode* head = List(0).GetHeadPosition();
  foundation::SharedRef<CSymbol> copy(a->Copy());
  ASSERT_NE(copy.Get(), nullptr);
  head->data = copy;
  ASSERT_EQ(record.Redo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{b, c, copy.Get()}));
  // A record made without a symbol moves what stands at the index, taken within the list (a
  // move up of the front symbol recorded an index past the tail); an empty list fails.
  CUndoReorder byIndex(&List(0), nullptr, 0, 1, UNDO_MOVE_UP);
  ASSERT_EQ(byIndex.Redo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{c, b, copy.Get()}));
  CUndoReorder past(&List(0), nullptr, 2, 3, UNDO_MOVE_UP);
  ASSERT_EQ(past.Undo(nullptr), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{c, b, copy.Get()}));
  CUndoReorder front(&List(0), nullptr, 0, 5, UNDO_MOVE_UP);
  ASSERT_EQ(front.Undo(nullptr), 1);  // from the tail to the head
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{copy.Get(), c, b}));
  SymbolList empty;
  CUndoReorder none(&empty, nullptr, 0, 1, UNDO_MOVE_UP);
  EXPECT_EQ(none.Redo(nullptr), 0);
}

// Undo and Redo select the moved symbol, and the selection's entry follows the layer's order.
TEST_F(UndoRecordsTest, ReorderSelectsTheMovedSymbolInLayerOrder) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  Select(0, {0, 2});
  CUndoReorder record(&List(0), c, 2, 0, UNDO_MOVE_DOWN);
  ASSERT_EQ(record.Redo(&view.selection), 1);
  view.selection.Commit();
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{c, a, b}));
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{c, a}));
  ASSERT_EQ(record.Undo(&view.selection), 1);
  view.selection.Commit();
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{a, c}));
  // From nothing selected, as while the history replays (the selection knows the page).
  view.selection.Clear();
  view.selection.BindToPage(view.Page());
  ASSERT_EQ(record.Redo(&view.selection), 1);
  view.selection.ReleasePageBinding();
  view.selection.Commit();
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{c}));
}

TEST_F(UndoRecordsTest, PickGroupEditRecordChoosesByTheValues) {
  CSymbol* s = AddRect(0, 0);
  CUndoGroupEdit edit(&List(0), 0, s);
  EXPECT_EQ(edit.GetSize(), 56u);
  EXPECT_EQ(edit.Undo(nullptr), 0);
  auto swap = PickGroupEditRecord(edit, edit, 0, 0);
  auto pos = PickGroupEditRecord(edit, edit, 1, 0);
  ASSERT_NE(swap, nullptr);
  ASSERT_NE(pos, nullptr);
  EXPECT_NE(dynamic_cast<CUndoSymbolSwap*>(swap.get()), nullptr);
  EXPECT_NE(dynamic_cast<CUndoListPos*>(pos.get()), nullptr);
  EXPECT_EQ(swap->nameId, UNDO_GROUP_EDIT);
  CCountingRecord plain;
  EXPECT_EQ(PickGroupEditRecord(plain, plain, 0, 0), nullptr);
}

TEST_F(UndoRecordsTest, ClonesFailWholeAndShareTheSymbol) {
  CSymbol* s = AddRect(0, 0);
  CUndoListPos record(0, &List(0), 0, UNDO_DELETE);
  const uint16_t count = s->RefCount();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(record.Clone(), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(s->RefCount(), count);
  auto clone = record.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(s->RefCount(), count + 1);
  clone.reset();
  EXPECT_EQ(s->RefCount(), count);
}

}  // namespace
}  // namespace document::test
