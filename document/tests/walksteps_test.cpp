/*
 * Runs the step functions that selection walks call for single symbols, and checks the layer list,
 * the selection and the undo history they leave behind. Most tests add symbols to layer 0 through
 * the fixture, select some by their index in the list, and wrap a step in a lambda for
 * ForEachLayerSymbol, which walks a layer's list, or for EnumSelection and ForEachSelected, which
 * walk the selection. Selected() is read only after the selection has been committed, an order new
 * tests should keep. A walk that returns 0 was ended by its step.
 */
#include "document/walksteps.h"

#include <gtest/gtest.h>

#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/symbollinks.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

using WalkStepsTest = EditTest;

// Uses ToggleAllMatches as the step over a whole list. The argument goes to the step as it is, and
// the tests here leave it null; they also ignore the walk's result and look at the selection
// instead.
int16_t ToggleWalk(CSelection& sel, SymbolList& list, const void* argument = nullptr) {
  return ForEachLayerSymbol(
      [&](CSelection& s, const CSymbol* y) { return ToggleAllMatches(s, y, argument); }, 0, list,
      sel);
}

TEST_F(WalkStepsTest, ToggleAllMatchesInvertsTheLayersSelection) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  // The numbers are list positions, so a and c start out selected. One toggle leaves only b, and
  // the second brings a and c back.
  Select(0, {0, 2});
  ToggleWalk(view.selection, List(0));
  view.selection.Commit();
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{b}));
  ToggleWalk(view.selection, List(0));
  view.selection.Commit();
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{a, c}));
}

TEST_F(WalkStepsTest, HiddenAndLockedSymbolsAreNeverToggled) {
  CSymbol* a = AddRect(0, 0);
  CSymbol* b = AddRect(0, 20);
  a->SetShown(0);
  b->Props().SetProperty(PROP_LOCKED, 1);
  // This filter answers 1 for every symbol, the hidden and the locked one included, yet neither
  // may end up selected.
  view.selection.filter = [](CSelection&, const CSymbol*, const void*) -> int16_t { return 1; };
  ToggleWalk(view.selection, List(0));
  view.selection.Commit();
  EXPECT_TRUE(Selected().empty());
  // The filter is taken off again so that nothing done later with this selection, teardown
  // included, runs through it.
  view.selection.filter = nullptr;
}

TEST_F(WalkStepsTest, SelectFirstMatchStopsAtTheFirstNewlySelected) {
  AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  Select(0, {2});
  // From the front: c is deselected and the walk goes on; b is selected and the walk stops.
  EXPECT_EQ(ForEachLayerSymbol(
                [](CSelection& s, const CSymbol* y) { return SelectFirstMatch(s, y, nullptr); }, 0,
                List(0), view.selection),
            0);
  view.selection.Commit();
  // The first rectangle was not selected either, so its absence here shows that the walk really
  // ended at b.
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{b}));
  (void)c;
}

TEST_F(WalkStepsTest, LockCurrentLocksAPrivateCopy) {
  CSymbol* shared = AddRect(0, 0);
  // The second reference makes the symbol shared. With the list as its only holder, the lock could
  // be set in place and there would be no copy to test.
  foundation::SharedRef<CSymbol> other(shared);
  Select(0, {0});
  EnumSelection([](CSelection& s, const CSymbol* y) { return LockCurrent(s, y); }, view.selection);
  view.selection.Commit();
  // The symbol has to be fetched from the list again, because the cell now refers to the copy
  // while the old pointer still names the unlocked original.
  const CSymbol* now = List(0).GetHeadPosition()->data.Get();
  EXPECT_NE(now, shared);
  EXPECT_TRUE(now->Props().IsLocked());
  EXPECT_FALSE(other->Props().IsLocked());
  EXPECT_TRUE(Selected().empty());
  // Locking has already dropped the symbol from the selection; this walk checks that a toggle
  // cannot bring it back.
  ToggleWalk(view.selection, List(0));
  view.selection.Commit();
  EXPECT_TRUE(Selected().empty());
}

TEST_F(WalkStepsTest, HideTransformDeleteAndTake) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 20);
  const CSymbol* c = AddRect(0, 40);
  Select(0, {0});
  // The area starts out empty and the step adds the bounds of what it hides, so its left edge must
  // match that of a.
  geometry::BoundsL area = geometry::kEmptyBounds;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return HideCurrent(s, y, &area); },
                view.selection);
  EXPECT_FALSE(List(0).GetHeadPosition()->data->IsShown());
  EXPECT_EQ(area.left, a->GetBounds().left);

  // A hidden symbol stays in the list, so a still holds index 0 and b is found at 1.
  Select(0, {1});
  geometry::TransformRecord move;
  move.matrix.dx = 7;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return TransformCurrent(s, y, move); },
                view.selection);
  EXPECT_EQ(List(0).FindIndex(1)->data->GetTransform().matrix.dx, 7);

  Select(0, {2});
  foundation::SharedRef<CSymbol> taken;
  // The step hands over the symbol itself, not a copy, and ends the walk with 0. The list shrinks
  // from three symbols to two.
  EXPECT_EQ(
      EnumSelection([&](CSelection& s, const CSymbol* y) { return TakeCurrent(s, y, &taken); },
                    view.selection),
      0);
  EXPECT_EQ(taken.Get(), c);
  EXPECT_EQ(List(0).GetCount(), 2u);
  view.selection.Commit();
  EXPECT_EQ(Selected().size(), 1u);  // the transformed one
  EnumSelection([](CSelection& s, const CSymbol* y) { return DeleteCurrent(s, y); },
                view.selection);
  // Deleting the selected symbol takes the list from two to one; the hidden rectangle is what
  // remains.
  EXPECT_EQ(List(0).GetCount(), 1u);
  (void)b;
}

TEST_F(WalkStepsTest, FindNextShapeSymbolStepsThroughTheSelectedShapes) {
  const CSymbol* s[3] = {AddRect(0, 0), AddRect(0, 20), AddRect(0, 40)};
  Select(0, {0, 1, 2});
  struct Case {
    const CSymbol* target;
    const CSymbol* expected;
  };
  const CSymbol* stranger = RectSymbol({0, 0, 1, 1});
  // The stranger is in no layer, so this reference is what owns it and frees it at the end of the
  // test.
  foundation::SharedRef<CSymbol> keep(const_cast<CSymbol*>(stranger));
  // The cases cover a target with a successor (s[1] gives s[2]), the last one, which wraps round
  // to s[0], and a target outside the selection, which falls back to the first shape. Each case
  // needs a fresh ShapeSearch, since the step keeps its progress there.
  for (const Case& c : {Case{s[1], s[2]}, Case{s[2], s[0]}, Case{stranger, s[0]}}) {
    ShapeSearch search;
    search.target = c.target;
    ForEachSelected(
        [&](CSelection& sel, const CSymbol* y) { return FindNextShapeSymbol(sel, y, search); },
        view.selection);
    EXPECT_EQ(search.found, c.expected);
  }
}

TEST_F(WalkStepsTest, SymbolInsideRectCountsTheEdges) {
  CSymbol* s = AddRect(0, 10, 10);
  const geometry::BoundsL b = s->GetBounds();
  const geometry::BoundsL exact = b;
  geometry::BoundsL less = b;
  // Moving the left edge in by a single unit is enough to put the symbol outside, while a
  // rectangle equal to its bounds still contains it.
  ++less.left;
  EXPECT_EQ(SymbolInsideRect(view.selection, s, &exact), 1);
  EXPECT_EQ(SymbolInsideRect(view.selection, s, &less), 0);
}

TEST_F(WalkStepsTest, ReshapeCurrentInsertsAnUntransformedCopyInFront) {
  CSymbol* s = AddRect(0, 0);
  // The original is moved first, so that the check for an untransformed copy below has something
  // to tell apart.
  s->OffsetL({30, 0});
  Select(0, {0});
  foundation::SharedRef<CSymbol> copy;
  EXPECT_EQ(EnumSelection(
                [&](CSelection& sel, const CSymbol* y) { return ReshapeCurrent(sel, y, &copy); },
                view.selection),
            0);
  ASSERT_NE(copy.Get(), nullptr);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{s, copy.Get()}));
  EXPECT_TRUE(copy->IsUntransformed());
  EXPECT_EQ(history.RecordCount(), 1u);
  EXPECT_EQ(history.Current()->nameId, UNDO_RESHAPE);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{s}));
}

TEST_F(WalkStepsTest, SpellCheckWithoutAChangeRecordsNothing) {
  AddRect(0, 0);
  Select(0, {0});
  TextOperationContext context;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return SpellCheckCurrent(s, y, context); },
                view.selection);
  // A count of 0 also relies on AddRect leaving no record of its own.
  EXPECT_EQ(history.RecordCount(), 0u);
}

TEST_F(WalkStepsTest, DeleteDimensionLabelUnlinksAndRecords) {
  CSymbol* line = new CGroupSymbol(new CLineShape({0, 0}, {100, 0}));
  ASSERT_NE(InsertSymbolInLayer(nullptr, line, &List(0), nullptr, 0, &view), nullptr);
  CSymbol* label = new CMetafileSymbol();
  ASSERT_NE(InsertSymbolInLayer(line, label, &List(0), nullptr, 0, &view), nullptr);
  // The line is selected along with its label, so the step meets both and must take out only the
  // label.
  Select(0, {0, 1});
  geometry::BoundsL area = geometry::kEmptyBounds;
  EnumSelection([&](CSelection& s, const CSymbol* y) { return DeleteDimensionLabel(s, y, &area); },
                view.selection);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{line}));
  EXPECT_EQ(line->Links(), nullptr);
  // The link list and the flag that announces it have to be cleared together.
  EXPECT_FALSE(line->Flags() & SYMFLAG_HAS_LINKS);
  EXPECT_EQ(history.Current()->nameId, UNDO_DIMENSIONING_TEXT);
}

}  // namespace
}  // namespace document::test
