#include "document/pathshapefit.h"

#include <gtest/gtest.h>

#include <climits>

#include "document/groupsymbol.h"
#include "document/tests/docfixtures.h"

namespace document::test {
namespace {

using PathShapeFitTest = DocumentTest;

// A five-point outline spanning (0, 0)-(10, 20): its centre is (5, 10).
CGroupSymbol* FivePointSymbol() {
  const geometry::PointL points[5] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 5}};
  return new CGroupSymbol(new CPathShape(0, points, 5, 0));
}

// The centre mapped per axis; a source side below 1 counts as 1 (no division by zero), the
// target's sides as they are; rectangles at the limits give a defined point.
TEST_F(PathShapeFitTest, CollapsesEveryPointOntoTheMappedCentre) {
  struct Case {
    geometry::BoundsL source, target;
    geometry::PointL want;
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, {200, 300, 400, 500}, {210, 320}},
      {{5, 10, 15, 30}, {0, 0, 1, 1}, {0, 0}},               // the centre itself maps to the corner
      {{0, 0, 0, 100}, {200, 300, 210, 400}, {250, 310}},    // zero width counts as 1
      {{9, 0, 3, 100}, {200, 300, 210, 400}, {160, 310}},    // inverted: as 1, from 9
      {{0, 0, 100, 100}, {400, 500, 200, 300}, {390, 480}},  // an inverted target mirrors
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1000, 1000}, {500, 500}},
  };
  for (const Case& c : cases) {
    foundation::SharedRef<CSymbol> symbol(FivePointSymbol());
    CSymbol* s = symbol.Mutable();
    CPathShape* path = CollapseShapeToMappedCentre(s, c.source, c.target);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path, GetShapeOfShapeSymbol(s));
    ASSERT_EQ(path->GetPointCount(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(path->GetPoint(i), c.want) << i;
  }
}

// The path is made private first: a symbol sharing it keeps its points. A symbol without a
// path shape is left alone.
TEST_F(PathShapeFitTest, ChangesOnlyThePathOfTheSymbolGiven) {
  foundation::SharedRef<CSymbol> first(FivePointSymbol());
  const CShape* shared = GetShapeOfShapeSymbol(first.Get());
  foundation::SharedRef<CSymbol> second(new CGroupSymbol(const_cast<CShape*>(shared)));
  CPathShape* changed =
      CollapseShapeToMappedCentre(second.Mutable(), {0, 0, 10, 10}, {0, 0, 10, 10});
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, shared);
  EXPECT_EQ(AsPathShape(shared)->GetPoint(1), (geometry::PointL{10, 0}));
  EXPECT_EQ(changed->GetPoint(1), (geometry::PointL{5, 10}));

  foundation::SharedRef<CSymbol> rect(RectSymbol({0, 0, 10, 10}));
  EXPECT_EQ(CollapseShapeToMappedCentre(rect.Mutable(), {0, 0, 1, 1}, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(CollapseShapeToMappedCentre(nullptr, {0, 0, 1, 1}, {0, 0, 1, 1}), nullptr);
  foundation::SharedRef<CSymbol> empty(new CGroupSymbol());
  EXPECT_EQ(CollapseShapeToMappedCentre(empty.Mutable(), {0, 0, 1, 1}, {0, 0, 1, 1}), nullptr);
}

// Each take empties the record first; the record holds the shape by reference.
TEST(PathRecord, TakesOneShapeAtATime) {
  foundation::SharedRef<CShape> a(new CTestRect({0, 0, 1, 1}));
  foundation::SharedRef<CShape> b(new CTestRect({0, 0, 2, 2}));
  const uint16_t before = a->RefCount();
  PathRecord record;
  EXPECT_EQ(TakeShapeIntoPathRecord(a.Get(), record), 1);
  ASSERT_EQ(record.holders.size(), 1u);
  EXPECT_EQ(record.holders[0].shape.Get(), a.Get());
  EXPECT_EQ(a->RefCount(), before + 1);
  EXPECT_EQ(TakeShapeIntoPathRecord(b.Get(), record), 1);
  ASSERT_EQ(record.holders.size(), 1u);
  EXPECT_EQ(record.holders[0].shape.Get(), b.Get());
  EXPECT_EQ(a->RefCount(), before);
  EXPECT_EQ(TakeShapeIntoPathRecord(nullptr, record), 0);
  EXPECT_TRUE(record.holders.empty());
}

}  // namespace
}  // namespace document::test
