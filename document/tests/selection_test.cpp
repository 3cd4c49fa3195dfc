/*
 * Checks the walks over a selection and the replacing of symbols during a walk. The fixture puts
 * rectangles into layers and selects some by index; a walk then calls a step for each selected
 * symbol, going on while the step returns nonzero. EnumSelection also sets the cur fields of the
 * selection, which name the visited entry in both the layer list and the selection list.
 * ReplaceCurrent and ReplaceCurrentSymbol work on that current entry, so the tests call them only
 * from inside a step. Reference counts show who still holds a symbol afterwards.
 */
#include "document/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

using SelectionTest = EditTest;

TEST_F(SelectionTest, NothingSelectedVisitsNothing) {
  // The layer holds a symbol that is not selected, so the walks must go by the selection and not
  // by the layer.
  AddRect(0, 0);
  CSelection& sel = view.selection;
  EXPECT_EQ(GetFirst(sel), nullptr);
  int calls = 0;
  auto count = [&](CSelection&, const CSymbol*) -> int16_t { return ++calls, 1; };
  EXPECT_EQ(ForEachSelected(count, sel), nullptr);
  // With no step to stop it, this walk gives 1, while ForEachSelected gives null.
  EXPECT_EQ(ForEachSelectedSymbol(count, 0, sel), 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(SelectionTest, WalksVisitLayersInTheirOrders) {
  // Layer 0: a0 a1 a2; layer 1 unselected; layer 2: c0 c1.
  const CSymbol* a[3] = {AddRect(0, 0), AddRect(0, 20), AddRect(0, 40)};
  AddRect(1, 0);
  const CSymbol* c[2] = {AddRect(2, 0), AddRect(2, 20)};
  Select(0, {0, 2});
  Select(2, {0, 1});
  CSelection& sel = view.selection;
  EXPECT_EQ(sel.count, 4);
  // The range from lowLayer to highLayer spans layer 1 as well, although nothing is selected
  // there.
  EXPECT_EQ(sel.lowLayer, 0);
  EXPECT_EQ(sel.highLayer, 2);
  SymbolList* first = nullptr;
  EXPECT_EQ(GetFirst(sel, &first), a[0]);
  EXPECT_EQ(first, &List(0));

  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{a[0], a[2], c[0], c[1]}));
  std::vector<const CSymbol*> reverse;
  SelectionForEachReverse(
      [&](CSelection&, const CSymbol* s) -> int16_t {
        reverse.push_back(s);
        return 1;
      },
      sel);
  EXPECT_EQ(reverse, (std::vector<const CSymbol*>{c[1], c[0], a[2], a[0]}));

  struct Visit {
    const CSymbol* symbol;
    int32_t index;
    int16_t layer;
  };
  std::vector<Visit> visits;
  // EnumSelection goes from the highest layer down and from the last symbol to the first, as the
  // visits below show.
  EXPECT_EQ(EnumSelection(
                [&](CSelection& s, const CSymbol* symbol) -> int16_t {
                  EXPECT_EQ(s.curLayerNode->data.Get(), symbol);
                  EXPECT_EQ(s.curSelNode->data.Get(), symbol);
                  EXPECT_EQ(s.matched, 1);
                  EXPECT_EQ(GetSelectionLayer(s), &List(static_cast<uint32_t>(s.curLayer)));
                  visits.push_back({symbol, s.curIndex, s.curLayer});
                  return 1;
                },
                sel),
            1);
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_EQ(visits[0].symbol, c[1]);
  EXPECT_EQ(visits[0].index, 1);
  EXPECT_EQ(visits[1].symbol, c[0]);
  EXPECT_EQ(visits[2].symbol, a[2]);
  // curIndex is the place in the layer, not in the selection: a[2] is the second selected symbol
  // of its layer but has index 2.
  EXPECT_EQ(visits[2].index, 2);
  EXPECT_EQ(visits[2].layer, 0);
  EXPECT_EQ(visits[3].symbol, a[0]);
  // Both walk flags must be cleared again once the walk has ended.
  EXPECT_EQ(sel.walking, 0);
  EXPECT_EQ(sel.enumerating, 0);
}

TEST_F(SelectionTest, FrontSymbolOfFiveHasIndexFour) {
  for (int i = 0; i < 5; ++i) AddRect(0, i * 20);
  Select(0, {4});
  int32_t index = -1;
  EnumSelection([&](CSelection& s, const CSymbol*) -> int16_t { return index = s.curIndex, 1; },
                view.selection);
  EXPECT_EQ(index, 4);
}

TEST_F(SelectionTest, AStepThatGivesZeroStopsTheWalk) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  AddRect(0, 40);
  Select(0, {0, 1, 2});
  int calls = 0;
  auto second = [&](CSelection&, const CSymbol*) -> int16_t { return ++calls == 2 ? 0 : 1; };
  // ForEachSelected gives the symbol whose step returned zero, here the second, while
  // ForEachSelectedSymbol gives the zero itself.
  EXPECT_EQ(ForEachSelected(second, view.selection), b);
  calls = 0;
  EXPECT_EQ(ForEachSelectedSymbol(second, 0, view.selection), 0);
  EXPECT_EQ(calls, 2);
  (void)a;
}

TEST_F(SelectionTest, ReplaceCurrentMovesBothReferencesAndGathersTheArea) {
  CSymbol* old = AddRect(0, 100, 10);
  Select(0, {0});
  foundation::SharedRef<CSymbol> keep(old);
  // The three holders are the layer, the selection and keep. After the replacement only keep is
  // left, which gives the count of 1 below.
  EXPECT_EQ(old->RefCount(), 3);
  // Takes out the area gathered while setting up, so the bounds checked below come from the
  // replacement.
  view.selection.TakeRepaintArea();
  foundation::SharedRef<CSymbol> fresh(RectSymbol({0, 0, 5, 5}));
  EnumSelection(
      [&](CSelection& s, const CSymbol*) -> int16_t {
        EXPECT_EQ(ReplaceCurrent(fresh.Mutable(), s), List(0).GetHeadPosition());
        return 1;
      },
      view.selection);
  EXPECT_EQ(old->RefCount(), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), fresh.Get());
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{fresh.Get()}));
  // savedBounds may be wider than the old symbol, so it is tested with inequalities, while
  // addedBounds must match its left and right exactly.
  EXPECT_LE(view.selection.savedBounds.left, old->GetBounds().left);
  EXPECT_GE(view.selection.savedBounds.right, old->GetBounds().right);
  EXPECT_EQ(view.selection.addedBounds.left, old->GetBounds().left);
  EXPECT_EQ(view.selection.addedBounds.right, old->GetBounds().right);
}

// A symbol that only the layer and the selection hold is freed by its replacement, after its
// area was gathered, not before.
TEST_F(SelectionTest, ReplaceCurrentOfASymbolNothingElseHolds) {
  // The symbol is freed during the walk, so no pointer to it is kept. Its right edge is checked as
  // a number instead: 100 plus 10 is 110.
  AddRect(0, 100, 10);
  Select(0, {0});
  view.selection.TakeRepaintArea();
  foundation::SharedRef<CSymbol> fresh(RectSymbol({0, 0, 5, 5}));
  EnumSelection(
      [&](CSelection& s, const CSymbol*) -> int16_t {
        EXPECT_NE(ReplaceCurrent(fresh.Mutable(), s), nullptr);
        return 1;
      },
      view.selection);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{fresh.Get()}));
  // Held by fresh, the layer and the selection.
  EXPECT_EQ(fresh->RefCount(), 3);
  EXPECT_GE(view.selection.savedBounds.right, 110);
  EXPECT_GE(view.selection.addedBounds.right, 110);
}

// References from the layer and the selection alone don't make a symbol shared. The extra one in
// other does, so that symbol is copied and other keeps the original to itself.
TEST_F(SelectionTest, ReplaceCurrentSymbolCopiesOnlyASharedSymbol) {
  CSymbol* alone = AddRect(0, 0);
  CSymbol* shared = AddRect(0, 20);
  foundation::SharedRef<CSymbol> other(shared);
  Select(0, {0, 1});
  std::vector<CSymbol*> got;
  EnumSelection(
      [&](CSelection& s, const CSymbol*) -> int16_t {
        got.push_back(ReplaceCurrentSymbol(s));
        return 1;
      },
      view.selection);
  ASSERT_EQ(got.size(), 2u);
  // The walk starts from the last symbol, so the first result belongs to the shared one.
  EXPECT_NE(got[0], shared);  // the shared one was copied
  EXPECT_EQ(got[1], alone);   // the one only the layer holds was not
  EXPECT_EQ(other->RefCount(), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{alone, got[0]}));
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{alone, got[0]}));
}

TEST_F(SelectionTest, TheWalkStepRunsTheActionOnlyForTheCurrentEntryAndMarksItBusy) {
  const CSymbol* unselected = AddRect(0, 0);
  AddRect(0, 20);
  AddRect(0, 40);
  Select(0, {1, 2});
  int calls = 0;
  EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        ++calls;
        EXPECT_EQ(s.matched, 1);
        EXPECT_EQ(symbol, s.curSymbol);
        // Another entry than the current one is passed over without the action.
        const int before = calls;
        // Called from inside a step with a symbol that is not the current entry, it returns 1 so
        // the walk goes on, and the action count stays as it was.
        EXPECT_EQ(SelectionWalkStep(unselected, s), 1);
        EXPECT_EQ(calls, before);
        return 1;
      },
      view.selection);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(view.selection.matched, 0);
}

// The step deletes the very nodes the walk stands on, so the walk must not need them to find its
// next entry.
TEST_F(SelectionTest, AStepMayRemoveTheVisitedNodes) {
  AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  AddRect(0, 40);
  Select(0, {0, 2});
  EnumSelection(
      [&](CSelection& s, const CSymbol*) -> int16_t {
        s.curLayerSel->symbols.RemoveAt(s.curSelNode);
        List(0).RemoveAt(s.curLayerNode);
        return 1;
      },
      view.selection);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{b}));
  // The nodes were taken straight out of the lists, so the count is checked only after Commit.
  view.selection.Commit();
  EXPECT_EQ(view.selection.count, 0);
}

}  // namespace
}  // namespace document::test
