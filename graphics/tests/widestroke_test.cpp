// The wide line stroker: nib extents, caps, joins, dashes, polygon chunks, bad fields, and a
// picture of every cap and join through an off-screen context.
#include "graphics/widestroke.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <vector>

#include "geometry/pathops.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/picturetest.h"
#include "platform/testkit/cpuclock.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using Polygon = std::vector<PointL>;

class CRecordingStroker : public CWideStroker {
 public:
  explicit CRecordingStroker(const CWideLineFill& line) : CWideStroker(line, true) {}
  std::vector<Polygon> polygons;

 protected:
  int16_t EmitPolygon(const PointL* points, uint16_t count) override {
    polygons.emplace_back(points, points + count);
    return stop ? 0 : 1;
  }

 public:
  bool stop = false;
};

CWideLineFill Line(int32_t w, int32_t h, uint16_t cap, uint16_t join, int16_t dash = 0,
                   int16_t angle = 0) {
  CWideLineFill line;
  line.widthX = w;
  line.widthY = h;
  line.nibAngle = angle;
  line.dashStyle = dash;
  line.flags = static_cast<uint8_t>(cap | (join << 3));
  return line;
}

BoundsL BoundsOf(const Polygon& p) {
  BoundsL b = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(b, p.data(), static_cast<uint16_t>(p.size()));
  return b;
}

std::vector<Polygon> Stroke(const CWideLineFill& line, std::vector<PointL> points,
                            bool closed = false, bool curved = false) {
  CRecordingStroker s(line);
  EXPECT_EQ(s.StrokePiece(points.data(), static_cast<uint16_t>(points.size()), curved, closed), 1);
  return s.polygons;
}

TEST(WideStroke, EllipticalNibThickness) {
  // Half widths 10 and 2 at angle 0.
  const CWideLineFill nib = Line(20, 4, CAP_BUTT, JOIN_MITER);
  auto h = Stroke(nib, {{0, 0}, {100, 0}});
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(BoundsOf(h[0]).bottom - BoundsOf(h[0]).top, 4);
  auto v = Stroke(nib, {{0, 0}, {0, 100}});
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(BoundsOf(v[0]).right - BoundsOf(v[0]).left, 20);
  // Turned by 90 degrees the nib swaps them.
  auto turned = Stroke(Line(20, 4, CAP_BUTT, JOIN_MITER, 0, 900), {{0, 0}, {100, 0}});
  EXPECT_EQ(BoundsOf(turned[0]).bottom - BoundsOf(turned[0]).top, 20);
  // Equal widths: a circle, whatever the angle.
  auto round = Stroke(Line(9, 9, CAP_BUTT, JOIN_MITER, 0, 450), {{0, 0}, {100, 0}});
  EXPECT_EQ(BoundsOf(round[0]).bottom - BoundsOf(round[0]).top, 10);
}

TEST(WideStroke, JoinsByTurn) {
  struct Case {
    uint16_t join;
    double turnDegrees;
    size_t points;  // caps 2 + 2, inner side 2, outer side as the join says
  };
  const Case cases[] = {
      {JOIN_MITER, 90, 7}, {JOIN_MITER, 175, 8},    {JOIN_MITER, 5, 8},
      {JOIN_BEVEL, 90, 8}, {JOIN_ROUND, 90, 6 + 7},  // 90 degrees in steps of 15: 7 points
  };
  for (const Case& c : cases) {
    const double t = c.turnDegrees * M_PI / 180;
    const PointL end{100 + static_cast<int32_t>(std::lround(1000 * std::cos(t))),
                     static_cast<int32_t>(std::lround(1000 * std::sin(t)))};
    auto p = Stroke(Line(20, 20, CAP_BUTT, c.join), {{-1000, 0}, {100, 0}, end});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].size(), c.points) << c.join << " " << c.turnDegrees;
  }
  // The miter point of a right angle: where the outer edges meet.
  auto m = Stroke(Line(20, 20, CAP_BUTT, JOIN_MITER), {{0, 0}, {100, 0}, {100, 100}});
  const PointL corner{110, -10};
  EXPECT_NE(std::find(m[0].begin(), m[0].end(), corner), m[0].end());
}

TEST(WideStroke, CapsAndSinglePoints) {
  // A one-point piece with round caps: a full circle of nib points.
  auto dot = Stroke(Line(20, 20, CAP_ROUND, JOIN_ROUND), {{50, 50}, {50, 50}});
  ASSERT_EQ(dot.size(), 1u);
  for (const PointL& p : dot[0]) {
    EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - 50.0), 10, 0.75);
  }
  const BoundsL b = BoundsOf(dot[0]);
  EXPECT_EQ(b.right - b.left, 20);
  EXPECT_EQ(b.bottom - b.top, 20);
  // Square caps reach half a width past the ends, butt caps stop at them.
  auto square = Stroke(Line(20, 20, CAP_SQUARE, JOIN_MITER), {{0, 0}, {100, 0}});
  EXPECT_EQ(BoundsOf(square[0]).left, -10);
  EXPECT_EQ(BoundsOf(square[0]).right, 110);
  auto butt = Stroke(Line(20, 20, CAP_BUTT, JOIN_MITER), {{0, 0}, {100, 0}});
  EXPECT_EQ(BoundsOf(butt[0]).left, 0);
  EXPECT_EQ(BoundsOf(butt[0]).right, 100);
}

TEST(WideStroke, ClosedPiecesGetJoinsOnly) {
  // A rectangle with butt caps: four miter corners, the ring closed on both sides.
  auto p = Stroke(Line(10, 10, CAP_BUTT, JOIN_MITER),
                  {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, true);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].size(), 4u * 3 + 2);
  const BoundsL b = BoundsOf(p[0]);
  EXPECT_EQ(b.left, -5);
  EXPECT_EQ(b.top, -5);
  EXPECT_EQ(b.right, 105);
  EXPECT_EQ(b.bottom, 55);
}

TEST(WideStroke, DashesFromTheBitPattern) {
  // Style 1 (11110): dashes of four widths and gaps of one with butt caps.
  auto butt = Stroke(Line(10, 10, CAP_BUTT, JOIN_MITER, 1), {{0, 0}, {200, 0}});
  ASSERT_GE(butt.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(BoundsOf(butt[i]).left, int32_t(50 * i));
    EXPECT_EQ(BoundsOf(butt[i]).right, int32_t(50 * i + 40));
  }
  // A one-bit dash (style 2: 4 on, 4 off) with round caps is a dot one width across.
  auto dots = Stroke(Line(10, 10, CAP_ROUND, JOIN_ROUND, 2), {{0, 0}, {100, 0}});
  ASSERT_GE(dots.size(), 2u);
  EXPECT_EQ(BoundsOf(dots[0]).right - BoundsOf(dots[0]).left, 10);
  EXPECT_EQ(BoundsOf(dots[1]).left, 15);  // one-bit gap of one width
  // A dash runs on round a corner, collecting the vertex.
  auto corner = Stroke(Line(10, 10, CAP_BUTT, JOIN_MITER, 1), {{0, 0}, {20, 0}, {20, 100}});
  EXPECT_EQ(BoundsOf(corner[0]).bottom, 20);
}

// Merged points: every polygon outlines the same area with no more points, and the small
// dashes of a line a few pixels wide (as a dashed hatch of a swatch draws thousands of) come
// out as their corners.
TEST(WideStroke, MergedPointsOutlineTheSameAreasWithFewerPoints) {
  struct Case {
    const char* what;
    CWideLineFill line;
    std::vector<PointL> points;
    bool closed;
    size_t mostPointsPerPolygon;  // merged
    bool merges = true;           // false: nothing to merge
  };
  const Case cases[] = {
      {"dots two pixels wide", Line(2, 2, CAP_ROUND, JOIN_ROUND, 2), {{0, 0}, {219, 0}}, false, 4},
      {"dashes two pixels wide, slanted",
       Line(2, 2, CAP_ROUND, JOIN_ROUND, 2),
       {{0, 0}, {150, 150}},
       false,
       8},
      {"square caps three wide are corners already",
       Line(3, 3, CAP_SQUARE, JOIN_MITER, 1),
       {{0, 5}, {300, 5}},
       false,
       4,
       false},
      {"round dashes of an elliptical nib",
       Line(9, 3, CAP_ROUND, JOIN_ROUND, 3, 300),
       {{0, 0}, {400, 90}},
       false,
       64},
      {"a closed ring with round joins",
       Line(4, 4, CAP_ROUND, JOIN_ROUND),
       {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}},
       true,
       512},
      {"a dashed zigzag",
       Line(6, 6, CAP_BUTT, JOIN_MITER, 4),
       {{0, 0}, {30, 30}, {60, 0}, {90, 30}},
       false,
       512},
  };
  auto areaOf = [](const Polygon& p) {
    geometry::TempPath temp;
    EXPECT_TRUE(geometry::InitTempPath(temp));
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, p.data(), int32_t(p.size()), 1, 0,
                                      0, temp.piece());
    std::vector<BoundsL> rects;
    EXPECT_TRUE(geometry::BuildPathRegion(temp.path, true, rects));
    return rects;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stroke = [&](bool merge) {
      CRecordingStroker s(c.line);
      s.MergePoints(merge);
      EXPECT_EQ(s.StrokePiece(c.points.data(), uint16_t(c.points.size()), false, c.closed), 1);
      return s.polygons;
    };
    const std::vector<Polygon> plain = stroke(false), merged = stroke(true);
    ASSERT_EQ(merged.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    size_t plainPoints = 0, mergedPoints = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_LE(merged[i].size(), plain[i].size());
      EXPECT_LE(merged[i].size(), c.mostPointsPerPolygon);
      EXPECT_EQ(BoundsOf(merged[i]), BoundsOf(plain[i]));
      EXPECT_EQ(areaOf(merged[i]), areaOf(plain[i]));
      plainPoints += plain[i].size();
      mergedPoints += merged[i].size();
    }
    if (c.merges) {
      EXPECT_LT(mergedPoints, plainPoints);
    } else {
      EXPECT_EQ(mergedPoints, plainPoints);
    }
  }
}

TEST(WideStroke, AStrokeDrawsAtMostSixteenThousandDashes) {
  // Style 1 at width 10: a dash every 50 units along 10 million, all of them visible.
  const CWideLineFill line = Line(10, 10, CAP_ROUND, JOIN_ROUND, 1);
  const std::vector<PointL> points = {{-5000000, 0}, {5000000, 0}};
  CRecordingStroker s(line);
  ASSERT_EQ(s.StrokePiece(points.data(), 2, false, false), 1);
  EXPECT_EQ(s.polygons.size(), 16384u);
}

// Measuring only: the first thousand dashes are measured one by one, the rest of a long
// dashed line by its vertices and the reach of a dash's caps, so that its bounds cover the
// line without a million dashes walked.
TEST(WideStroke, TheBoundsOfAMillionDashesCoverTheLineWithoutWalkingThemAll) {
  const CWideLineFill line = Line(10, 10, CAP_ROUND, JOIN_ROUND, 1);
  // A short line's bounds are its dashes', measured one by one.
  CWideStroker few(line, false);
  const std::vector<PointL> shortLine = {{0, 0}, {1000, 0}};
  ASSERT_EQ(few.StrokePiece(shortLine.data(), 2, false, false), 1);
  EXPECT_EQ(few.Bounds(), (BoundsL{-5, -5, 1005, 5}));
  // Style 1 at width 10: a dash every 50 units along 50 million, with a turn at its end.
  const std::vector<PointL> points = {{0, 0}, {50000000, 0}, {50000000, 3000}};
  CWideStroker many(line, false);
  const auto start = testkit::ThreadCpuClock::now();
  ASSERT_EQ(many.StrokePiece(points.data(), 3, false, false), 1);
  EXPECT_LT(testkit::ThreadCpuClock::now() - start, std::chrono::seconds(1));
  // At least what the dashes cover, at most the reach of their caps and joins beyond it.
  const BoundsL b = many.Bounds();
  constexpr int32_t kReach = 12 * 5 + 3;
  EXPECT_EQ(b.left, -5);  // the first dashes, measured
  EXPECT_LE(b.top, -5);
  EXPECT_GE(b.top, -kReach);
  EXPECT_GE(b.right, 50000005);
  EXPECT_LE(b.right, 50000000 + kReach);
  EXPECT_GE(b.bottom, 3005);
  EXPECT_LE(b.bottom, 3000 + kReach);
}

TEST(WideStroke, DashesOutsideTheVisibleAreaAreNotStroked) {
  // Style 1 at width 10: a dash every 50 units along a stroke of 10 million.
  const CWideLineFill line = Line(10, 10, CAP_BUTT, JOIN_MITER, 1);
  const std::vector<PointL> points = {{-5000000, 0}, {5000000, 0}};
  CRecordingStroker s(line);
  s.SetVisibleArea({0, -50, 255, 50});
  ASSERT_EQ(s.StrokePiece(points.data(), 2, false, false), 1);
  // The dashes that reach the area, with the reach of their caps and joins to spare.
  ASSERT_FALSE(s.polygons.empty());
  EXPECT_LE(s.polygons.size(), 10u);
  for (const Polygon& p : s.polygons) {
    EXPECT_GE(BoundsOf(p).right, -200);
    EXPECT_LE(BoundsOf(p).left, 455);
  }
  // The dashes inside are the ones a stroke without an area has there.
  const auto all = Stroke(line, {{0, 0}, {255, 0}});
  EXPECT_EQ(BoundsOf(all[1]).left, 50);
}

TEST(WideStroke, ALongDashedLineThroughASmallAreaDrawsTheDashesOfItsStretchThere) {
  // Lines of four thousand million units, a million dash pieces and more, crossing a small
  // area around the origin: the whole passes of the pattern far from it are stepped over,
  // and the dashes that reach it are the ones a line over a short stretch there, starting
  // at the same place in the pattern, has.
  struct Case {
    const char* what;
    CWideLineFill line;
    int32_t period;  // of the dash pattern, in units
    bool vertical;
  };
  const Case cases[] = {
      {"butt dashes", Line(10, 10, CAP_BUTT, JOIN_MITER, 1), 50, false},
      {"round dots of no length", Line(10, 10, CAP_ROUND, JOIN_ROUND, 2), 20, true},
      {"square dots, elliptical nib", Line(6, 2, CAP_SQUARE, JOIN_BEVEL, 2, 450), 12, false},
  };
  const BoundsL area = {-40, -30, 60, 50};
  const int32_t start = -2000000000, end = 2000000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto at = [&](int32_t s) { return c.vertical ? PointL{7, s} : PointL{s, 7}; };
    CRecordingStroker far(c.line);
    far.SetVisibleArea(area);
    const PointL whole[] = {at(start), at(end)};
    const auto clock = testkit::ThreadCpuClock::now();
    ASSERT_EQ(far.StrokePiece(whole, 2, false, false), 1);
    const double seconds =
        std::chrono::duration<double>(testkit::ThreadCpuClock::now() - clock).count();
    EXPECT_LT(seconds, 0.1);
    // The stretch: whole periods from the start to well before the area and past it.
    const int32_t from = start + (-1000 - start) / c.period * c.period;
    CRecordingStroker near(c.line);
    near.SetVisibleArea(area);
    const PointL stretch[] = {at(from), at(from + 2000 / c.period * c.period)};
    ASSERT_EQ(near.StrokePiece(stretch, 2, false, false), 1);
    ASSERT_GE(near.polygons.size(), 3u);
    ASSERT_EQ(far.polygons.size(), near.polygons.size());
    EXPECT_EQ(far.polygons, near.polygons);
  }
}

TEST(WideStroke, LongStrokesShareTheirChunkBoundaries) {
  std::vector<PointL> zigzag;
  for (int i = 0; i < 2000; ++i) zigzag.push_back({i * 10, (i % 2) * 10});
  auto p = Stroke(Line(4, 4, CAP_BUTT, JOIN_BEVEL), zigzag);
  ASSERT_GT(p.size(), 3u);
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    ASSERT_LE(p[k].size(), CStrokeBuilder::kCapacity);
    // The next polygon starts on this one's last front point and ends on its last back point.
    EXPECT_NE(std::find(p[k].begin(), p[k].end(), p[k + 1].front()), p[k].end());
    EXPECT_NE(std::find(p[k].begin(), p[k].end(), p[k + 1].back()), p[k].end());
  }
}

TEST(WideStroke, CurvesAreFlattenedInThirtyTwoSteps) {
  auto p = Stroke(Line(6, 6, CAP_BUTT, JOIN_MITER), {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, false,
                  true);
  ASSERT_EQ(p.size(), 1u);
  // 31 smooth inner points, one point on each side; the butt ends two each.
  EXPECT_EQ(p[0].size(), 31u * 2 + 4);
  const BoundsL b = BoundsOf(p[0]);
  EXPECT_EQ(b.left, -3);
  EXPECT_EQ(b.right, 103);
}

TEST(WideStroke, HostileFieldsStayBounded) {
  const CWideLineFill lines[] = {Line(INT32_MAX, INT32_MAX, 7, 7, 43, 32767),
                                 Line(INT32_MIN, -5, 3, 6, -1, -32768), Line(0, 0, 0, 0, 44),
                                 Line(1, INT32_MAX, CAP_ROUND, JOIN_ROUND, 1, 1234)};
  for (const CWideLineFill& line : lines) {
    CRecordingStroker s(line);
    const PointL pts[] = {{INT32_MIN, 0}, {INT32_MAX, 5}, {0, INT32_MAX}, {INT32_MIN, 0}};
    EXPECT_EQ(s.StrokePiece(pts, 4, false, true), 1);
    EXPECT_EQ(s.StrokePiece(pts, 4, true, false), 1);
    EXPECT_LT(s.polygons.size(), 1u << 21);
  }
  // A stop from the emission ends the piece with 0.
  CRecordingStroker stopped(Line(10, 10, CAP_BUTT, JOIN_MITER, 2));
  stopped.stop = true;
  const PointL pts[] = {{0, 0}, {1000, 0}};
  EXPECT_EQ(stopped.StrokePiece(pts, 2, false, false), 0);
  EXPECT_EQ(stopped.polygons.size(), 1u);
}

class WideLinePicture : public test::PictureTest {};

TEST_F(WideLinePicture, CapsJoinsAndADash) {
  COffscreenContext ctx;
  MakeOffscreen(ctx);
  const CSolidFill red(MakeRgbColor(200, 30, 30));
  const CSolidFill blue(MakeRgbColor(30, 60, 200));
  int16_t row = 0;
  for (uint16_t cap : {CAP_ROUND, CAP_BUTT, CAP_SQUARE}) {
    for (uint16_t join : {JOIN_ROUND, JOIN_BEVEL, JOIN_MITER}) {
      CWideLineFill line = Line(14, 14, cap, join);
      line.SetPaint(CloneOf<CInteriorFill>(row % 2 ? blue : red));
      ctx.SetLineFill(&line, false);
      ctx.SetInteriorFill(StockInvisibleFill(), false);
      const int32_t x = 20 + (row % 3) * 80, y = 20 + (row / 3) * 70;
      const PointL zig[] = {{x, y + 40}, {x + 25, y}, {x + 50, y + 40}};
      ASSERT_EQ(ctx.DrawPolyline(zig, 3, false), 1);
      ++row;
    }
  }
  CWideLineFill dashed = Line(10, 4, CAP_ROUND, JOIN_ROUND, 3, 300);
  ctx.SetLineFill(&dashed, false);
  const PointL wave[] = {{16, 236}, {80, 200}, {170, 250}, {240, 220}};
  ASSERT_EQ(ctx.DrawBezier(wave, 4, false), 1);
  ctx.SetLineFill(StockBlackLine(), false);
  ExpectReference(ctx, "wide_lines");
}

}  // namespace
}  // namespace graphics
