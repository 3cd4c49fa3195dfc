/*
 * Checks the offsets that alignment and distribution give to selected symbols, and the searches
 * that prepare them. Most tests put rectangles in layer 0, select them by index and run a step
 * over the selection through EnumSelection; distribution is tested by direct calls to
 * DistributeOffset. The AlignSettings object carries the mode in and the running totals out, so
 * what one call leaves in it is the input of the next.
 */
#include "document/align.h"

#include <gtest/gtest.h>

#include "document/lineshape.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

using AlignTest = EditTest;

// A rectangle symbol with exact bounds (the test rectangle measures what it spans).
CSymbol* AddBox(EditTest& t, CSymbol* s, uint32_t layer = 0) {
  (void)t;
  (void)layer;
  return s;
}

// Each offset is the reference edge less the symbol's: right 40 - 20 = 20, bottom 5 - 2 = 3,
// horizontal centre 20 - 15 = 5. The page modes measure from the printable area instead, so left
// gives 12700 - 10 = 12690. An unknown mode such as 99 acts as left.
TEST_F(AlignTest, ModeTable) {
  struct Case {
    int16_t mode;
    int32_t dx;
    int32_t dy;
  };
  // The symbol spans (10, 0)-(20, 2); the other (0, 0)-(40, 5) makes the reference
  // (0, 0)-(40, 5); the page's printable area is the default (12700, 12700)-(203200, 266700).
  for (const Case& c :
       {Case{ALIGN_LEFT, -10, 0}, Case{ALIGN_RIGHT, 20, 0}, Case{ALIGN_BOTTOM, 0, 3},
        Case{ALIGN_TOP, 0, 0}, Case{ALIGN_VCENTER, 0, 1}, Case{ALIGN_HCENTER, 5, 0},
        Case{ALIGN_PAGE_LEFT, 12690, 0}, Case{ALIGN_PAGE_TOP, 0, 12700}, Case{ALIGN_CENTER, 5, 1},
        Case{99, -10, 0}}) {
    // Every case starts with fresh symbols, because an offset left in a transform by the case
    // before would add to the next one.
    view.selection.Clear();
    List(0).ReleaseListItems();
    List(0).InsertSharedInList(nullptr, RectSymbol({10, 0, 20, 2}));
    List(0).InsertSharedInList(nullptr, RectSymbol({0, 0, 40, 5}));
    Select(0, {0, 1});
    AlignSettings s;
    s.mode = c.mode;
    // Align only the first symbol.
    const CSymbol* first = List(0).GetHeadPosition()->data.Get();
    // Returning 1 without calling AlignCurrent leaves the second symbol in place, though it still
    // counts in the reference bounds.
    EnumSelection(
        [&](CSelection& sel, const CSymbol* y) { return y == first ? AlignCurrent(sel, y, s) : 1; },
        view.selection);
    const geometry::AffineMatrix& m = List(0).GetHeadPosition()->data->GetTransform().matrix;
    EXPECT_EQ(m.dx, c.dx) << c.mode;
    EXPECT_EQ(m.dy, c.dy) << c.mode;
  }
}

TEST_F(AlignTest, VerticalCentresRoundTowardZeroEachBeforeTheDifference) {
  // Reference top 0, bottom 5: its centre is 2, not 2.5; the symbol's centre is taken the
  // same way from the bounds it reports.
  CSymbol* s = RectSymbol({0, 0, 10, 2});
  List(0).InsertSharedInList(nullptr, s);
  // Taken before the walk, since the alignment moves the symbol and the expected offset is
  // measured from its old position.
  const geometry::BoundsL b = s->GetBounds();
  Select(0, {0});
  // Set after Select, so that this reference replaces whatever bounds the selection had.
  view.selection.selBounds = {0, 0, 10, 5};
  AlignSettings settings;
  settings.mode = ALIGN_VCENTER;
  EnumSelection([&](CSelection& sel, const CSymbol* y) { return AlignCurrent(sel, y, settings); },
                view.selection);
  const int32_t expected = 5 / 2 - (b.top + b.bottom) / 2;
  EXPECT_EQ(List(0).GetHeadPosition()->data->GetTransform().matrix.dy, expected);
}

TEST_F(AlignTest, DistributionFollowsOnFromTheStart) {
  AlignSettings s;
  s.mode = ALIGN_DISTRIBUTE_H;
  s.nextX = 100;
  s.spacing = 10;
  // Without an order the bounds alone decide, so no symbol is needed. The first box goes to 100
  // and nextX moves on by its width and the spacing, 100 + 20 + 10 = 130; the second then needs dx
  // = 130 - 500 = -370 and leaves 130 + 30 + 10 = 170.
  const AlignOffset first = DistributeOffset(s, nullptr, {0, 0, 20, 10});
  const AlignOffset second = DistributeOffset(s, nullptr, {500, 0, 530, 10});
  EXPECT_EQ(0 + first.dx, 100);
  EXPECT_EQ(500 + second.dx, 130);
  EXPECT_EQ(s.nextX, 170);
  s.mode = ALIGN_LEFT;
  const AlignOffset none = DistributeOffset(s, nullptr, {0, 0, 20, 10});
  EXPECT_EQ(none.dx, 0);
}

TEST_F(AlignTest, OrderedDistributionSumsWhatComesBefore) {
  CSymbol* a = AddRect(0, 0, 20);
  CSymbol* b = AddRect(0, 50, 30);
  SymbolList order;
  order.InsertSharedInList(nullptr, a);
  order.InsertSharedInList(nullptr, b);
  AlignSettings s;
  s.mode = ALIGN_DISTRIBUTE_H;
  s.nextX = 100;
  s.spacing = 10;
  s.ordered = 1;
  s.order = &order;
  const geometry::BoundsL bb = b->GetBounds();
  const geometry::BoundsL ab = a->GetBounds();
  // With an order list the position comes from the symbols listed before b: 100 plus a's width
  // plus 10. nextX stays at 100, so the result does not depend on which symbol is asked for first.
  const AlignOffset o = DistributeOffset(s, b, bb);
  EXPECT_EQ(bb.left + o.dx, 100 + (ab.right - ab.left) + 10);
  EXPECT_EQ(s.nextX, 100);
}

TEST_F(AlignTest, SumSizeAndPathSearch) {
  CSymbol* r = AddRect(0, 0, 100);
  CSymbol* line = new CGroupSymbol(new CLineShape({0, 0}, {80, 0}));
  List(0).InsertSharedInList(nullptr, line);
  Select(0, {0, 1});
  AlignSettings s;
  s.mode = ALIGN_PAGE_DISTRIBUTE_H;
  EnumSelection([&](CSelection& sel, const CSymbol* y) { return SumSizeCurrent(sel, y, s); },
                view.selection);
  EXPECT_EQ(s.totalSize, (r->GetBounds().right - r->GetBounds().left) +
                             (line->GetBounds().right - line->GetBounds().left));
  // A mode that does not distribute adds nothing to the total.
  s.totalSize = 0;
  s.mode = ALIGN_VCENTER;
  EnumSelection([&](CSelection& sel, const CSymbol* y) { return SumSizeCurrent(sel, y, s); },
                view.selection);
  EXPECT_EQ(s.totalSize, 0);

  // Starts a new search each time, so that a path found earlier cannot carry over.
  auto find = [&] {
    AlignPathSearch search;
    ForEachSelected(
        [&](CSelection& sel, const CSymbol* y) { return FindAlignPath(sel, y, search); },
        view.selection);
    return search.path;
  };
  EXPECT_EQ(find(), r);
  // The stored value is 0, so it is the presence of the property that marks the path. Until then
  // the search gives the rectangle, the first symbol in the list.
  line->Props().StorePropertyNumber(PROP_ALIGN_PATH, 0);
  EXPECT_EQ(find(), line);

  // One slot is enough for two selected symbols because the marked line is left out. The index
  // runs downwards, from 0 to -1 after the single width, so a caller starts it at the last slot.
  int32_t widths[1] = {-1};
  PathWidthsRecord record{widths, 0};
  EnumSelection(
      [&](CSelection& sel, const CSymbol* y) { return CollectPathWidths(sel, y, record); },
      view.selection);
  EXPECT_EQ(widths[0], r->GetBounds().right - r->GetBounds().left);
  EXPECT_EQ(record.next, -1);
  (void)AddBox;
}

}  // namespace
}  // namespace document::test
