// The scale and rotation questions asked of a symbol's transform, and the availability tests
// of the ellipse and rectangle tools.
#include "document/transformqueries.h"

#include <gtest/gtest.h>

#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/tests/editfixtures.h"

namespace document {
namespace {

using geometry::TransformRecord;

TEST(TransformQueries, ScaleFactorAndRotation) {
  struct Row {
    const char* name;
    geometry::AffineMatrix m;
    double factor;
    bool rotated;
  };
  const Row rows[] = {
      {"identity", {1, 0, 0, 1, 0, 0}, 1.0, false},
      {"scaled and moved", {2, 0, 0, 3, 40, 50}, 3.0, false},
      {"rotated by 90 degrees", {0, -1, 1, 0, 0, 0}, 1.0, true},
      {"mirrored vertically", {1, 0, 0, -1, 0, 0}, 1.0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The ref owns the new group symbol, which is freed at the end of the row, so no transform
    // carries over to the next.
    foundation::SharedRef<CSymbol> s(new CGroupSymbol(new CRectShape({0, 0, 10, 10})));
    TransformRecord t;
    t.matrix = row.m;
    const_cast<CSymbol*>(s.Get())->SetTransform(t);
    // The scaled row expects 3, not the product 6 or the mean 2.5, and its offsets of 40 and 50
    // play no part. The mirrored row expects 1 although one axis is -1.
    EXPECT_NEAR(GetObjectScaleFactor(s.Get()), row.factor, 1e-6);
    EXPECT_EQ(IsRotatedOrComplexShape(s.Get()), row.rotated);
  }
  // With no symbol the answers are neutral: scale 1 and not rotated.
  EXPECT_EQ(GetObjectScaleFactor(nullptr), 1.0);
  EXPECT_FALSE(IsRotatedOrComplexShape(nullptr));
  const geometry::PointL two[2] = {{0, 0}, {5, 5}};
  // No transform is set here, so the true answer comes from the path shape alone.
  foundation::SharedRef<CSymbol> path(new CGroupSymbol(new CPathShape(0, two, 2, 0)));
  EXPECT_TRUE(IsRotatedOrComplexShape(path.Get()));
}

class ToolAvailability : public test::EditTest {};

TEST_F(ToolAvailability, OnlyOneUnrotatedShapeOfTheClass) {
  EXPECT_EQ(IsSingleUnrotatedRectSelected(0, 0), 0);
  CSymbol* rect = new CGroupSymbol(new CRectShape({0, 0, 10, 10}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, rect), nullptr);
  CSymbol* ellipse = new CGroupSymbol(new CEllipseShape({0, 0, 10, 10}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, ellipse), nullptr);
  Select(0, {0});
  EXPECT_EQ(IsSingleUnrotatedRectSelected(0, 0), 1);
  EXPECT_EQ(IsSingleUnrotatedEllipseSelected(0, 0), 0);
  // Select adds to the selection rather than replacing it. Both symbols are now selected, so
  // neither tool is available until Clear.
  Select(0, {1});
  EXPECT_EQ(IsSingleUnrotatedRectSelected(0, 0), 0);
  EXPECT_EQ(IsSingleUnrotatedEllipseSelected(0, 0), 0);
  view.selection.Clear();
  Select(0, {1});
  EXPECT_EQ(IsSingleUnrotatedEllipseSelected(0, 0), 1);
  // The rectangle is again the sole selection below, so the turn about its centre is what makes
  // the answer 0.
  rect->Rotate({5, 5}, 300);
  view.selection.Clear();
  Select(0, {0});
  EXPECT_EQ(IsSingleUnrotatedRectSelected(0, 0), 0);
}

}  // namespace
}  // namespace document
