#include "geometry/pathops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/bandtable.h"
#include "geometry/lineruns.h"
#include "geometry/ramps.h"
#include "geometry/transform.h"

namespace geometry {
namespace {

TEST(PathOps, TransformPiecesByMatrix) {
  const double a = 30 * M_PI / 180;
  const AffineMatrix rotate{std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0};
  PathPiece rect;
  InitPathPieceFromRect(PIECE_RECT, {0, 0, 100, 50}, rect);
  ASSERT_TRUE(TransformPathPieceByMatrix(rotate, rect));
  EXPECT_EQ(rect.kind, PIECE_POLYLINE);
  EXPECT_EQ(rect.closed, 1);
  EXPECT_EQ(rect.points.count, 5);

  PathPiece scaled;
  InitPathPieceFromRect(PIECE_RECT, {0, 0, 100, 50}, scaled);
  ASSERT_TRUE(TransformPathPieceByMatrix({2, 0, 0, 3, 0, 0}, scaled));
  EXPECT_EQ(scaled.kind, PIECE_RECT);
  EXPECT_EQ(scaled.rect, (BoundsL{0, 0, 200, 150}));

  struct Case {
    AffineMatrix m;
    int16_t direction;
  };
  const Case mirrors[] = {{{-1, 0, 0, 1, 0, 0}, 1},
                          {{1, 0, 0, -1, 0, 0}, 1},
                          {{-1, 0, 0, -1, 0, 0}, 0},
                          {{2, 0, 0, 2, 5, 5}, 0}};
  for (const Case& c : mirrors) {
    PathPiece arc;
    InitArcPathPiece({-100, -100, 100, 100}, {100, 0}, {0, -100}, 0, 0, 0, arc);
    ASSERT_TRUE(TransformPathPieceByMatrix(c.m, arc));
    EXPECT_EQ(arc.kind, PIECE_ARC);
    EXPECT_EQ(arc.direction, c.direction);
    EXPECT_LE(arc.rect.left, arc.rect.right);
  }
  PathPiece round;
  InitRoundRectPathPiece(PIECE_ROUNDRECT, {0, 0, 100, 100}, {10, 10}, round);
  // The radii are the corner's: its curves meet the sides 10 from each corner, both in
  // Bezier form and flattened.
  PointList beziers, flat;
  ASSERT_TRUE(AppendPathPieceBeziers(beziers, round));
  ASSERT_TRUE(AppendFlattenedPathPiece(flat, false, false, round));
  for (const PointList* l : {&beziers, &flat}) {
    for (PointL end : {PointL{0, 10}, PointL{0, 90}, PointL{10, 0}, PointL{90, 100}}) {
      EXPECT_NE(std::find(l->begin(), l->end(), end), l->end()) << end.x << "," << end.y;
    }
  }
  ASSERT_TRUE(TransformPathPieceByMatrix({1, 0, 0, 0, 0, 0}, round));
  EXPECT_EQ(round.kind, PIECE_RECT);
  // An arc squashed until its ends meet becomes a polyline.
  PathPiece thin;
  InitArcPathPiece({-100, -100, 100, 100}, {100, 0}, {-100, 0}, 1, 0, 1, thin);
  ASSERT_TRUE(TransformPathPieceByMatrix({0.001, 0, 0, 1, 0, 0}, thin));
  EXPECT_EQ(thin.kind, PIECE_POLYLINE);
  EXPECT_EQ(thin.pie, 0);
}

TEST(PathOps, BoundsAndBezierForm) {
  // Exact bounds reach the curve's extremes, not the control points.
  const PointL s[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  BoundsL b;
  GetBezierBounds(b, s, 4);
  EXPECT_EQ(b, (BoundsL{0, 0, 100, 75}));
  GetBezierBounds(b, s, 3);
  EXPECT_EQ(b, kEmptyBounds);
  // A derivative without real roots adds nothing and never yields NaN bounds.
  const PointL line[] = {{0, 0}, {10, 10}, {20, 20}, {30, 30}};
  GetBezierBounds(b, line, 4);
  EXPECT_EQ(b, (BoundsL{0, 0, 30, 30}));
  // x' = 30t^2 - 40t + 20 (times 3) has a negative discriminant: x is monotone.
  const PointL monotone[] = {{0, 0}, {20, 5}, {20, 10}, {30, 15}};
  GetBezierBounds(b, monotone, 4);
  EXPECT_EQ(b, (BoundsL{0, 0, 30, 15}));

  PathPiece empty;
  BoundsL e = kEmptyBounds;
  GetPathPieceBounds(e, empty);
  EXPECT_EQ(e, kEmptyBounds);
  PathPiece three;
  const PointL q[] = {{0, 0}, {50, 100}, {100, 0}};
  InitPathPieceFromPoints(PIECE_BEZIER, q, 3, 0, 3, 0, three);
  GetPathPieceBounds(e, three);
  EXPECT_FALSE(IsRectEmptyL(e));

  for (uint16_t kind = PIECE_ARC; kind <= PIECE_ROUNDRECT; ++kind) {
    PathPiece p;
    const PointL pts[] = {{0, 0}, {50, 100}, {100, 0}, {150, 50}};
    InitPathPieceFromPoints(kind, pts, 4, 0, 3, 0, p);
    p.rect = {0, 0, 100, 50};
    p.radii = {10, 10};
    p.start = {100, 25};
    p.end = {50, 0};
    PointList appended;
    ASSERT_TRUE(AppendPathPieceBeziers(appended, p));
    ASSERT_TRUE(PathPieceToBeziers(p)) << kind;
    EXPECT_EQ(p.kind, PIECE_BEZIER);
    EXPECT_EQ((p.points.count - 1) % 3, 0) << kind;
  }
  PathPiece bad;
  bad.kind = 9;
  EXPECT_FALSE(PathPieceToBeziers(bad));
  // Straight segments get their controls at the thirds.
  PathPiece straight;
  const PointL st[] = {{0, 0}, {0, 0}, {30, 0}, {30, 0}};
  InitPathPieceFromPoints(PIECE_BEZIER, st, 4, 0, 3, 0, straight);
  ASSERT_TRUE(PathPieceToBeziers(straight));
  EXPECT_EQ(straight.points[1], (PointL{10, 0}));
  EXPECT_EQ(straight.points[2], (PointL{20, 0}));
}

TEST(PathOps, PathsAndHitTests) {
  Path open;
  const PointL line[] = {{0, 0}, {100, 0}};
  InitPathPieceFromPolygonPoints(line, 2, 0, *AddPathPiece(open));
  EXPECT_FALSE(HasDrawablePath(open));
  Path closed;
  const PointL tri[] = {{0, 0}, {100, 0}, {50, 100}, {0, 0}};
  InitPathPieceFromPolygonPoints(tri, 4, 1, *AddPathPiece(closed));
  EXPECT_TRUE(HasDrawablePath(closed));
  EXPECT_FALSE(HasDrawablePath(Path{}));

  EXPECT_TRUE(HitTestPath({100, 0}, 2, 0, 0, open));  // a vertex, tolerance 0
  EXPECT_FALSE(HitTestPath({50, 10}, 2, 0, 3, open));
  EXPECT_TRUE(HitTestPath({50, 30}, 1, 0, 0, closed));   // inside
  EXPECT_FALSE(HitTestPath({90, 90}, 1, 0, 0, closed));  // inside the bounds, outside the shape
  EXPECT_TRUE(HitTestPath({90, 90}, 0, 0, 0, closed));

  PathPiece ellipse;
  InitPathPieceFromRect(PIECE_ELLIPSE, {0, 0, 1000, 1000}, ellipse);
  EXPECT_TRUE(HitTestPathPiece({500, 500}, 1, 2, 0, ellipse));
  EXPECT_EQ(ellipse.kind, PIECE_POLYLINE);  // flattened in place

  Path copy;
  AssignPath(closed, copy);
  PointListSet set;
  ASSERT_TRUE(FlattenPathToPointLists(copy, set));
  ASSERT_EQ(set.lists.size(), 1u);
  std::vector<BoundsL> region;
  ASSERT_TRUE(BuildPathRegion(closed, false, region));
  EXPECT_GT(region.size(), 10u);

  TempPath temp;
  ASSERT_TRUE(InitTempPath(temp));
  InitPathPieceFromRect(PIECE_RECT, {0, 0, 10, 10}, temp.piece());
  EXPECT_EQ(temp.path.count(), 1);
  FreeTempPath(temp);
  EXPECT_EQ(temp.path.count(), 0);
}

TEST(PathOps, RefitAfterWarp) {
  Path path;
  InitPathPieceFromRect(PIECE_ELLIPSE, {0, 0, 2000, 1000}, *AddPathPiece(path));
  TransformRecord record;
  MeshWarp w;
  w.patchesAcross = w.patchesDown = 1;
  w.cubic = 1;
  ASSERT_TRUE(InitMeshWarpFromRect({0, 0, 2000, 1000}, w));
  w.At(1, 0).y -= 300;
  AppendPointerToArray(w, record.warps);
  ASSERT_TRUE(TransformPathByRecord(path, true, record));
  EXPECT_EQ(path.piece(0)->kind, PIECE_BEZIER);
  EXPECT_EQ(path.piece(0)->closed, 1);
  EXPECT_EQ((path.piece(0)->points.count - 1) % 3, 0);
}

struct Runs {
  std::vector<std::vector<int32_t>> runs;
  static int16_t Callback(uint16_t, void* p, int32_t start, int32_t end, int32_t cross,
                          int16_t vertical) {
    static_cast<Runs*>(p)->runs.push_back({start, end, cross, vertical});
    return 1;
  }
};

TEST(LineRuns, RunsAndPoints) {
  Runs r;
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 10, 0));
  EXPECT_EQ(r.runs, (std::vector<std::vector<int32_t>>{{0, 10, 0, 0}}));
  r.runs.clear();
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 0, -10));
  EXPECT_EQ(r.runs, (std::vector<std::vector<int32_t>>{{0, -10, 0, 1}}));
  r.runs.clear();
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 10, 3));
  ASSERT_EQ(r.runs.size(), 4u);
  EXPECT_EQ(r.runs.front()[0], 0);
  EXPECT_EQ(r.runs.back()[1], 10);
  EXPECT_EQ(r.runs.back()[2], 3);
  for (size_t i = 1; i < r.runs.size(); ++i) EXPECT_EQ(r.runs[i][0], r.runs[i - 1][1] + 1);
  r.runs.clear();
  EXPECT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 5, 5, 5, 5));
  EXPECT_TRUE(r.runs.empty());

  PointList l;
  const PointL pts[] = {{0, 0}, {2, 0}};
  CPointList::Append(l, pts, 2);
  std::vector<PointL> seen;
  auto collect = [](void* u, int32_t x, int32_t y) -> int16_t {
    static_cast<std::vector<PointL>*>(u)->push_back({x, y});
    return 1;
  };
  ASSERT_TRUE(StepPolylinePoints(collect, &seen, l));
  EXPECT_EQ(seen, (std::vector<PointL>{{0, 0}, {1, 0}, {2, 0}}));

  ContourList contours;
  ASSERT_TRUE(MoveContourFromPointList(contours, l));
  EXPECT_EQ(l.points, nullptr);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(contours.contours[0].count, 2);
  EXPECT_TRUE(AddContourCopy(contours, pts, 0));
  EXPECT_EQ(contours.count(), 1);
  FreeContourList(contours);
  EXPECT_EQ(contours.count(), 0);
}

class Collector : public CBandTable {
 public:
  using CBandTable::CBandTable;
  std::vector<std::vector<PointL>> polygons;
  int16_t EmitBand(const PointL* p, uint16_t n) override {
    polygons.emplace_back(p, p + n);
    return 1;
  }
};

// Every entry free: count 0, empty bounds, no chain storage.
void ExpectAllFree(const CBandTable& table) {
  EXPECT_EQ(table.inUse(), 0);
  for (uint16_t i = 0; i < CBandTable::kEntries; ++i) {
    EXPECT_EQ(table.EntryAt(i).count, 0);
    EXPECT_EQ(table.EntryAt(i).bounds, kEmptyBounds);
    EXPECT_EQ(table.EntryAt(i).left.points, nullptr);
    EXPECT_EQ(table.EntryAt(i).right.points, nullptr);
  }
}

TEST(BandTable, StartsAndResetsEmpty) {
  Collector t;
  ExpectAllFree(t);
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.AddBand({20, 0, 29, 9}, 0));
  t.Reset();
  ExpectAllFree(t);
  EXPECT_TRUE(t.polygons.empty());
}

TEST(BandTable, CallbackReceivesPolygonsAndCanRefuse) {
  std::vector<std::vector<PointL>> got;
  CBandTable t;
  t.SetCallback(
      [](void* arg, const PointL* p, uint16_t n) -> int16_t {
        static_cast<std::vector<std::vector<PointL>>*>(arg)->emplace_back(p, p + n);
        return 1;
      },
      &got);
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.FlushAll());
  EXPECT_EQ(got, (std::vector<std::vector<PointL>>{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}));

  CBandTable refusing;
  refusing.SetCallback([](void*, const PointL*, uint16_t) -> int16_t { return 0; }, nullptr);
  ASSERT_TRUE(refusing.AddBand({0, 0, 9, 9}, 0));
  EXPECT_FALSE(refusing.FlushAll());
  EXPECT_EQ(refusing.inUse(), 0);
}

// A bar with two legs: the right side steps inwards at row 3 and the left at row 6.
TEST(BandTable, StepPlacement) {
  const BoundsL bands[] = {{0, 0, 11, 2}, {0, 3, 3, 5}, {2, 6, 3, 8}};
  const struct {
    CBandTable::Steps steps;
    int16_t columns;
    std::vector<PointL> outline;
  } cases[] = {
      {CBandTable::Steps::kBoundary,
       0,
       {{0, 0}, {0, 6}, {2, 6}, {2, 9}, {4, 9}, {4, 3}, {12, 3}, {12, 0}}},
      {CBandTable::Steps::kRowSlicer,
       0,
       {{0, 0}, {0, 5}, {2, 5}, {2, 9}, {4, 9}, {4, 2}, {12, 2}, {12, 0}}},
      // Columns: the same bands arrive transposed and leave transposed back.
      {CBandTable::Steps::kRowSlicer,
       1,
       {{0, 0}, {5, 0}, {5, 2}, {9, 2}, {9, 4}, {2, 4}, {2, 12}, {0, 12}}},
  };
  for (const auto& c : cases) {
    Collector t(c.columns, c.steps);
    for (const BoundsL& b : bands) {
      BoundsL in = c.columns ? BoundsL{b.top, b.left, b.bottom, b.right} : b;
      ASSERT_TRUE(t.AddBand(in, b.top));
    }
    ASSERT_TRUE(t.FlushAll());
    ASSERT_EQ(t.polygons.size(), 1u);
    EXPECT_EQ(t.polygons[0], c.outline) << int(c.steps) << " " << c.columns;
  }
}

TEST(BandTable, JoinsMergesAndOverflows) {
  Collector t;
  ASSERT_TRUE(t.AddBand({0, 0, 9, 9}, 0));
  ASSERT_TRUE(t.AddBand({0, 10, 9, 19}, 10));
  ASSERT_TRUE(t.FlushAll());
  ASSERT_EQ(t.polygons.size(), 1u);
  EXPECT_EQ(t.polygons[0], (std::vector<PointL>{{0, 0}, {0, 20}, {10, 20}, {10, 0}}));

  // Two columns joined by a band below them become one polygon.
  Collector m;
  ASSERT_TRUE(m.AddBand({0, 0, 4, 9}, 0));
  ASSERT_TRUE(m.AddBand({10, 0, 14, 9}, 0));
  ASSERT_TRUE(m.AddBand({0, 10, 14, 19}, 10));
  ASSERT_TRUE(m.FlushAll());
  EXPECT_EQ(m.polygons.size(), 1u);
  // Placed for a row slicer, the band only continues the first column.
  Collector s(0, CBandTable::Steps::kRowSlicer);
  ASSERT_TRUE(s.AddBand({0, 0, 4, 9}, 0));
  ASSERT_TRUE(s.AddBand({10, 0, 14, 9}, 0));
  ASSERT_TRUE(s.AddBand({0, 10, 14, 19}, 10));
  ASSERT_TRUE(s.FlushAll());
  EXPECT_EQ(s.polygons.size(), 2u);

  // A band that touches nothing starts a new entry; a full table emits a band alone.
  Collector full;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(full.AddBand({i * 10, 0, i * 10 + 5, 9}, 0));
  EXPECT_EQ(full.inUse(), 64);
  ASSERT_TRUE(full.AddBand({0, 100, 5, 109}, 0));
  EXPECT_EQ(full.polygons.size(), 1u);
  EXPECT_EQ(full.polygons[0].size(), 4u);
  full.Reset();
  EXPECT_EQ(full.inUse(), 0);

  Collector tr(1);
  ASSERT_TRUE(tr.AddBand({0, 0, 9, 4}, 0));
  ASSERT_TRUE(tr.FlushAll());
  EXPECT_EQ(tr.polygons[0], (std::vector<PointL>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
}

void RgbOf(const RampColor& c, uint8_t rgb[3]) {
  rgb[0] = c.bytes[4];
  rgb[1] = c.bytes[5];
  rgb[2] = c.bytes[6];
}

TEST(Ramps, TwoColoursAndStops) {
  const RampColor black = MakeRampRgb(0, 0, 0), white = MakeRampRgb(255, 255, 255);
  std::vector<RampColor> r = BuildTwoColorRamp(5, black, white, &RgbOf);
  ASSERT_EQ(r.size(), 5u);
  const uint8_t grey[] = {0, 64, 128, 191, 255};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i], MakeRampRgb(grey[i], grey[i], grey[i])) << i;
  }
  r = BuildTwoColorRamp(1, black, white, &RgbOf);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], black);
  GradientRampSource fill;
  fill.first = black;
  fill.last = white;
  r = GetGradientBandColor(fill, 1, &RgbOf);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], black);
  EXPECT_TRUE(GetGradientBandColor(fill, 0, &RgbOf).empty());

  const RampStop stops[] = {{MakeRampRgb(255, 0, 0), 50}, {MakeRampRgb(0, 0, 255), 50}};
  fill.stopCount = 2;
  fill.stops = stops;
  r = GetGradientBandColor(fill, 3, &RgbOf);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].bytes[4], 0);
  EXPECT_EQ(r[1].bytes[4], 255);  // the first of the equal stops
  EXPECT_EQ(r[2].bytes[4], 255);
  const std::vector<RampStop> table = BuildStopTable(fill);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[1].color, stops[0].color);
  EXPECT_EQ(table[2].color, stops[1].color);
  r = GetGradientBandColor(fill, 2, &RgbOf);  // two bands ignore the stops
  EXPECT_EQ(r[1], white);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

TEST(PathOps, LowDegreeBeziersBecomeCubics) {
  const PointL pts[] = {{0, 0}, {30, 60}, {60, 0}, {90, 60}};
  PathPiece quad;
  InitPathPieceFromPoints(PIECE_BEZIER, pts, 4, 0, 2, 0, quad);
  ASSERT_TRUE(PathPieceToBeziers(quad));
  EXPECT_EQ(quad.degree, 3);
  ASSERT_EQ(quad.points.count, 7);  // one raised quadratic, one straight tail
  EXPECT_EQ(quad.points[1], (PointL{20, 40}));
  EXPECT_EQ(quad.points[3], pts[2]);
  EXPECT_EQ(quad.points[6], pts[3]);
  PathPiece lines;
  InitPathPieceFromPoints(PIECE_BEZIER, pts, 3, 0, 1, 0, lines);
  ASSERT_TRUE(PathPieceToBeziers(lines));
  EXPECT_EQ(lines.points.count, 7);
  EXPECT_EQ(lines.points[1], (PointL{10, 20}));
  // A polyline appends its points unchanged; a quadratic piece appends its cubic form.
  PathPiece poly;
  InitPathPieceFromPolygonPoints(pts, 4, 0, poly);
  PointList out;
  ASSERT_TRUE(AppendPathPieceBeziers(out, poly));
  EXPECT_EQ(out.count, 4);
  InitPathPieceFromPoints(PIECE_BEZIER, pts, 4, 0, 2, 0, quad);
  CPointList::InitEmpty(out);
  ASSERT_TRUE(AppendPathPieceBeziers(out, quad));
  EXPECT_EQ(out.count, 7);
  BoundsL b = kEmptyBounds;
  GetPathPieceBounds(b, quad);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 90);
  EXPECT_EQ(b.bottom, 60);  // the straight tail ends at (90, 60)
}

}  // namespace
}  // namespace geometry
