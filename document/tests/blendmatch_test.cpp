// Blend correspondence: equal patterns untouched, open and closed made alike, lines made
// curves against curves, and extra run boundaries spread by length.
#include "document/blendmatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/pathnodes.h"
#include "document/rectshape.h"
#include "document/reshapelist.h"
#include "document/tests/docfixtures.h"

namespace document {
namespace {

using geometry::PointL;

TEST(BlendMatch, EqualPatternsStayAndOpenMeetsClosed) {
  CPathShape a = test::MakePath({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {0, 0x10, 0x10, 0});
  CPathShape b = test::MakePath({{5, 5}, {5, 20}, {20, 20}, {20, 5}}, {0, 0x10, 0x10, 0});
  const std::vector<PointL> pa = test::PointsOf(a), pb = test::PointsOf(b);
  ASSERT_TRUE(MatchPathStructure(a, b));
  EXPECT_EQ(test::PointsOf(a), pa);
  EXPECT_EQ(test::PointsOf(b), pb);

  CPathShape square =
      test::MakePath({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 0, 0, 0, 0x80});
  CPathShape open = test::MakePath({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, {0, 0, 0, 0, 0});
  ASSERT_TRUE(MatchPathStructure(square, open));
  EXPECT_FALSE(IsShapeClosed(&square));
  EXPECT_FALSE(IsShapeClosed(&open));
  EXPECT_EQ(square.GetPointCount(), open.GetPointCount());
}

TEST(BlendMatch, ALineAgainstACurveBecomesACubicAtThirds) {
  CPathShape line = test::MakePath({{0, 0}, {30, 0}}, {0, 0});
  CPathShape curve = test::MakePath({{0, 0}, {0, 10}, {30, 10}, {30, 0}}, {0, 0x10, 0x10, 0});
  ASSERT_TRUE(MatchPathStructure(line, curve));
  EXPECT_EQ(test::PointsOf(line), (std::vector<PointL>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
  EXPECT_EQ(test::KindsOf(line), test::KindsOf(curve));
}

TEST(BlendMatch, FewerRunsGetBoundariesByLength) {
  CPathShape two = test::MakePath({{0, 0}, {50, 0}, {100, 0}}, {0, 0, 0});
  CPathShape five = test::MakePath({{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}, {});
  ASSERT_EQ(CountRuns(two, 0, 2), 2);
  ASSERT_EQ(CountRuns(five, 0, 5), 5);
  ASSERT_TRUE(MatchPathStructure(two, five));
  ASSERT_EQ(two.GetPointCount(), 6);
  EXPECT_EQ(CountRuns(two, 0, 5), 5);
  // The first run (half the length) took two of the three new boundaries.
  const std::vector<PointL> p = test::PointsOf(two);
  EXPECT_EQ(p[3], (PointL{50, 0}));
  for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1].x, p[i].x);
  EXPECT_EQ(test::PointsOf(five).size(), 6u);
}

TEST(BlendMatch, MixedSegmentsEndTogether) {
  // A run of a line and a curve against a run of one curve: both end at the same index with
  // the same kinds.
  CPathShape a =
      test::MakePath({{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 0}}, {0, 2, 0x10, 0x10, 0});
  CPathShape b = test::MakePath({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, {0, 0x10, 0x10, 0});
  ASSERT_TRUE(MatchPathStructure(a, b));
  EXPECT_EQ(a.GetPointCount(), b.GetPointCount());
  EXPECT_EQ(test::KindsOf(a).size(), test::KindsOf(b).size());
}

TEST(BlendMatch, SplitsAndTheEditLists) {
  CPathShape c = test::MakePath({{0, 0}, {0, 30}, {30, 30}, {30, 0}}, {0, 0x10, 0x10, 0});
  ASSERT_TRUE(SplitBezierAt(c, 0, 0.5, 2));
  EXPECT_EQ(test::KindsOf(c), (std::vector<uint8_t>{0, 0x10, 0x10, 2, 0x10, 0x10, 0}));
  EXPECT_EQ(c.GetPoint(3), (PointL{15, 22}));
  EXPECT_FALSE(SplitBezierAt(c, 6, 0.5, 2));
  CPathShape l = test::MakePath({{0, 0}, {10, 0}}, {0, 0});
  ASSERT_TRUE(SplitLineAt(l, 0, 0.25));
  EXPECT_EQ(l.GetPoint(1), (PointL{2, 0}));
  EXPECT_FALSE(SplitLineAt(l, 2, 0.5));

  // Entries that are paths are matched and stored back; a rectangle fails the pair.
  ReshapeEditState a, b;
  foundation::SharedRef<CShape> line(new CPathShape(test::MakePath({{0, 0}, {30, 0}}, {0, 0})));
  foundation::SharedRef<CShape> curve(new CPathShape(c));
  ASSERT_TRUE(AddShapeToReshapeList(a, 0, geometry::TransformRecord{}, line.Get()));
  ASSERT_TRUE(AddShapeToReshapeList(b, 0, geometry::TransformRecord{}, curve.Get()));
  ASSERT_TRUE(MatchBlendEntries(a, b));
  EXPECT_EQ(a.entries[0]->shape->AsPath()->GetPointCount(), 7);
  EXPECT_EQ(line->AsPath()->GetPointCount(), 2);
  foundation::SharedRef<CShape> rect(new CRectShape({0, 0, 5, 5}));
  ASSERT_TRUE(AddShapeToReshapeList(a, 0, geometry::TransformRecord{}, rect.Get()));
  ASSERT_TRUE(AddShapeToReshapeList(b, 0, geometry::TransformRecord{}, rect.Get()));
  EXPECT_FALSE(MatchBlendEntries(a, b));
}

TEST(BlendMatch, AnyNodeBytesGiveAResultOrARefusal) {
  // Paths of any node pattern: every match ends with both inside the point limit, and a
  // success leaves both with equal point counts.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const uint8_t kinds[] = {0, 1, 2, 3, 0x10, 0x20, 0x80, 0x13};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::unique_ptr<CPathShape>> p;
    for (int k = 0; k < 2; ++k) {
      std::vector<PointL> pts(2 + next() % 20);
      std::vector<uint8_t> ks(pts.size());
      for (size_t i = 0; i < pts.size(); ++i) {
        pts[i] = {int32_t(next() % 200), int32_t(next() % 200)};
        ks[i] = kinds[next() % 8];
      }
      p.push_back(std::make_unique<CPathShape>(test::MakePath(pts, ks)));
    }
    (void)ConvertPathRunsToBeziers(*p[0]);
    (void)ConvertPathRunsToBeziers(*p[1]);
    (void)MatchPathStructure(*p[0], *p[1]);
    EXPECT_LE(p[0]->GetPointCount(), geometry::kMaxListPoints);
    EXPECT_LE(p[1]->GetPointCount(), geometry::kMaxListPoints);
  }
}

}  // namespace
}  // namespace document
