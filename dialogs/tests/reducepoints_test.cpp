// The Reduce Points fitting: the slider's tolerance, taken into the symbol's coordinates, a
// fit always made from the base, and the point counts shown.
#include "dialogs/reducepoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/sharedobject.h"

namespace dialogs {
namespace {

// At slider 0 the tolerance is a quarter of the smaller side, with the fraction dropped: 400 gives
// 100, and 12345 gives 3086 from 3086.25. Moving the slider up tightens it, so a side of 100000
// gives 252 at 99 instead of 25000. Bounds without width or height give 0.
TEST(ReducePoints, TheSliderGivesAShareOfTheSmallerSide) {
  const struct {
    geometry::BoundsL bounds;
    int32_t slider;
    int32_t tolerance;
  } cases[] = {
      {{0, 0, 1000, 400}, 0, 100},     {{0, 0, 12345, 20000}, 0, 3086},
      {{0, 0, 1000, 400}, 99, 1},      {{0, 0, 100000, 100000}, 99, 252},
      {{0, 0, 0, 400}, 0, 0},          {{10, 10, 500, 10}, 5, 0},
      {{-500, -500, 500, 500}, 9, 25},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReducePointsTolerance(c.bounds, c.slider), c.tolerance) << c.slider;
  // The scales differ, 2 across and 0.5 down, and 100 becomes 200. The offset of 30 and 40 plays
  // no part, since a tolerance is a length and not a position.
  EXPECT_EQ(ToleranceInSymbolSpace(100, geometry::AffineMatrix{2, 0, 0, 0.5, 30, 40}), 200);
  EXPECT_EQ(ToleranceInSymbolSpace(100, geometry::kIdentityMatrix), 100);
}

// A shape symbol of a wavy polyline of many points.
foundation::SharedRef<document::CSymbol> WavySymbol() {
  // Both ends of the loop count, so there are 201 points, 100 apart in x, with y swinging between
  // about 1000 and 7000. A smooth curve like this leaves many points that a fit can drop.
  std::vector<geometry::PointL> points;
  for (int i = 0; i <= 200; ++i)
    points.push_back({i * 100, int32_t(4000 + 3000 * std::sin(i * 0.05))});
  auto* path = new document::CPathShape(0, points.data(), int32_t(points.size()), 0);
  return foundation::SharedRef<document::CSymbol>(new document::CGroupSymbol(path));
}

TEST(ReducePoints, EachFitStartsFromTheBaseAndTheCountsAreShown) {
  const foundation::SharedRef<document::CSymbol> base = WavySymbol();
  // A second symbol of its own, not another reference to the base, because the fit writes into it.
  foundation::SharedRef<document::CSymbol> working = WavySymbol();
  ASSERT_EQ(GetSymbolPointCount(base.Get()), 201);
  ASSERT_TRUE(ReduceSymbolPoints(*base, *base, *working.Mutable(), 0));
  const uint16_t fewer = GetSymbolPointCount(working.Get());
  ASSERT_TRUE(ReduceSymbolPoints(*base, *base, *working.Mutable(), 99));
  const uint16_t more = GetSymbolPointCount(working.Get());
  EXPECT_LT(fewer, more);
  // Even the finest setting drops some points, yet it keeps more than the coarsest one.
  EXPECT_LT(more, 201);
  // Back at slider 0 the count must equal the first one. A fit that began from the last result
  // would depend on the slider's earlier positions and lose more points with each move.
  ASSERT_TRUE(ReduceSymbolPoints(*base, *base, *working.Mutable(), 0));
  EXPECT_EQ(GetSymbolPointCount(working.Get()), fewer);
  EXPECT_EQ(GetSymbolPointCount(base.Get()), 201);

  HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // The filler text shows whether a field was written: what still reads XXXXX was left alone.
  for (uint16_t id : {REDUCE_CURRENT_COUNT, REDUCE_ADJUSTED_COUNT})
    CreateWindow("STATIC", "XXXXX", WS_CHILD, 0, 0, 50, 20, dialog, HMENU(id), 0, nullptr);
  char text[16];
  // With false only the adjusted count is written; with true the current count, taken from the
  // base, is written as well.
  ShowPointCounts(dialog, false, *base, *working);
  GetDlgItemText(dialog, REDUCE_CURRENT_COUNT, text, sizeof text);
  EXPECT_STREQ(text, "XXXXX");
  GetDlgItemText(dialog, REDUCE_ADJUSTED_COUNT, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(fewer));
  ShowPointCounts(dialog, true, *base, *working);
  GetDlgItemText(dialog, REDUCE_CURRENT_COUNT, text, sizeof text);
  EXPECT_STREQ(text, "201");
  DestroyWindow(dialog);
}

// The wavy symbol sits in the outer compound directly and again inside a nested one, so one object
// is shared by several owners. Fitting must replace such a member in the working copy and not
// change it in place.
TEST(ReducePoints, ACompoundFitsItsPathMembersNestedOrNotAndSharesTheOthers) {
  const foundation::SharedRef<document::CSymbol> wavy = WavySymbol();
  const foundation::SharedRef<document::CSymbol> box(
      new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 500, 500}, 0)));
  auto* inner = new document::CCompoundShape(0);
  ASSERT_TRUE(inner->AppendMember(wavy.Get()));
  const foundation::SharedRef<document::CSymbol> nested(new document::CGroupSymbol(inner));
  auto* outer = new document::CCompoundShape(0);
  for (const auto* member : {wavy.Get(), box.Get(), nested.Get()})
    ASSERT_TRUE(outer->AppendMember(member));
  const foundation::SharedRef<document::CSymbol> base(new document::CGroupSymbol(outer));
  foundation::SharedRef<document::CSymbol> working(base.Get()->Copy());
  const uint16_t before = GetSymbolPointCount(base.Get());
  ASSERT_TRUE(ReduceSymbolPoints(*base, *base, *working.Mutable(), 0));
  const auto* fitted = document::GetShapeOfShapeSymbol(working.Get())->AsCompound();
  ASSERT_NE(fitted, nullptr);
  ASSERT_EQ(fitted->MemberCount(), 3u);
  const auto& members = fitted->Members();
  const auto* first = members.GetAt(members.FindIndex(0));
  // The fitted member is a new symbol at the same index, while the rectangle, which has no path to
  // fit, is still the very same object.
  EXPECT_NE(first, wavy.Get());
  EXPECT_LT(GetSymbolPointCount(first), 201);
  EXPECT_EQ(members.GetAt(members.FindIndex(1)), box.Get());
  EXPECT_LT(GetSymbolPointCount(working.Get()), before);
  // The shared original and the base keep their points, so a later fit can start from them again.
  EXPECT_EQ(GetSymbolPointCount(wavy.Get()), 201);
  EXPECT_EQ(GetSymbolPointCount(base.Get()), before);
}

}  // namespace
}  // namespace dialogs
