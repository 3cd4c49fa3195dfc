/*
 * Tests the small steps that order commands are built from. Most are callbacks that EnumSelection
 * or ForEachSelected runs on each selected symbol; what a step returns decides whether the walk
 * goes on, and results are left in an object the caller passes in. The fixture supplies layers, a
 * selection and a history. In a layer's list the head is the back and the tail the front.
 */
#include "document/ordersteps.h"

#include <gtest/gtest.h>

#include "document/lineshape.h"
#include "document/tests/editfixtures.h"
#include "document/undorecords.h"

namespace document::test {
namespace {

using OrderStepsTest = EditTest;

TEST_F(OrderStepsTest, ReverseSwapsBackAndFrontAndKeepsTheRest) {
  // back, x, middle, y, front
  const CSymbol* back = AddRect(0, 0);
  const CSymbol* x = AddRect(0, 20);
  const CSymbol* middle = AddRect(0, 40);
  const CSymbol* y = AddRect(0, 60);
  const CSymbol* front = AddRect(0, 80);
  // Positions 0 and 4 trade places and position 2 is its own partner. The unselected x and y keep
  // their places.
  Select(0, {0, 2, 4});
  ASSERT_TRUE(ReverseSelection(view.selection));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{front, x, middle, y, back}));
}

TEST_F(OrderStepsTest, ReverseAcrossLayersAndOfOne) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(2, 0);
  Select(0, {0});
  // A single symbol has nothing to trade with, yet this counts as success and changes nothing.
  ASSERT_TRUE(ReverseSelection(view.selection));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{a}));
  Select(2, {0});
  // With one symbol selected on each layer, the two trade layers, and each layer keeps its number
  // of symbols.
  ASSERT_TRUE(ReverseSelection(view.selection));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{b}));
  EXPECT_EQ(Symbols(2), (std::vector<const CSymbol*>{a}));
}

TEST_F(OrderStepsTest, TakeFirstPositionGivesTheFrontOfTheHighestLayer) {
  AddRect(0, 0);
  AddRect(2, 0);
  const CSymbol* front = AddRect(2, 20);
  Select(0, {0});
  Select(2, {0, 1});
  SelectionPosition position;
  // The step stops the walk at its first symbol, hence the 0. The walk begins at the front of the
  // highest layer, so that is the last rectangle added to layer 2.
  EXPECT_EQ(EnumSelection(
                [&](CSelection& s, const CSymbol* y) { return TakeFirstPosition(s, y, &position); },
                view.selection),
            0);
  EXPECT_EQ(position.list, &List(2));
  EXPECT_EQ(position.node->data.Get(), front);
}

TEST_F(OrderStepsTest, StopAtSymbolAndInList) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  Select(0, {0});
  auto stop = [&](const CSymbol* target) {
    return ForEachSelected(
        [&](CSelection& s, const CSymbol* y) { return StopAtSymbol(s, y, target); },
        view.selection);
  };
  EXPECT_EQ(stop(a), a);
  // The walk meets selected symbols only, so b is not found although it is in the same layer.
  EXPECT_EQ(stop(b), nullptr);
  SymbolList list;
  // Shares the tail symbol, b, rather than copying it, because the filter looks for the very same
  // object.
  list.InsertRefBefore(nullptr, List(0).GetTailPosition()->data);
  EXPECT_EQ(InListFilter(view.selection, b, &list), 1);
  EXPECT_EQ(InListFilter(view.selection, a, &list), 0);
}

TEST_F(OrderStepsTest, MoveUpAndDownRecords) {
  AddRect(0, 0);
  AddRect(0, 20);
  Select(0, {0});
  // The name has to be set before the step creates the record it applies to.
  SetNextGroupNameId(UNDO_MOVE_UP);
  EXPECT_EQ(EnumSelection(RecordMoveUpStep, view.selection), 1);
  const auto* up = dynamic_cast<const CUndoReorder*>(history.Current());
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->oldIndex, 0);
  EXPECT_EQ(up->newIndex, 1);
  RecordList down;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return CollectMoveDownStep(s, y, down); },
                view.selection);
  ASSERT_EQ(down.size(), 1u);
  // For the rearmost symbol the index is plainly 0 - 1. The step does not clamp it, so whoever
  // applies the collected records has to deal with -1.
  EXPECT_EQ(static_cast<CUndoReorder&>(*down[0]).newIndex, -1);
}

TEST_F(OrderStepsTest, CollectCopyAtTailAndResetTransform) {
  CSymbol* s = AddRect(0, 0);
  s->OffsetL({5, 5});
  Select(0, {0});
  SymbolList copies;
  EXPECT_EQ(ForEachSelected([&](CSelection& sel,
                                const CSymbol* y) { return CollectCopyAtTail(sel, y, &copies); },
                            view.selection),
            nullptr);
  ASSERT_EQ(copies.GetCount(), 1u);
  EXPECT_NE(copies.GetHeadPosition()->data.Get(), s);
  EnumSelection(ResetTransformStep, view.selection);
  EXPECT_TRUE(List(0).GetHeadPosition()->data->IsUntransformed());
}

TEST_F(OrderStepsTest, GatherTextPathPairTakesAnOpenPath) {
  CSymbol* path = new CGroupSymbol(new CLineShape({0, 0}, {100, 0}));
  List(0).InsertSharedInList(nullptr, path);
  // A second reference makes the path shared. The step then puts a private copy in the layer,
  // while pathRef keeps the original.
  foundation::SharedRef<CSymbol> other(path);
  Select(0, {0});
  TextPathPair pair;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return GatherTextPathPair(s, y, pair); },
                view.selection);
  EXPECT_EQ(pair.pairFlags, PAIR_OPEN_PATH);
  EXPECT_EQ(pair.pathRef.Get(), path);
  ASSERT_NE(pair.privatePath, nullptr);
  EXPECT_NE(pair.privatePath, path);
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), pair.privatePath);
}

}  // namespace
}  // namespace document::test
