/*
 * Checks operations on whole paths and their pieces: transforming, bounds, conversion to cubic
 * Beziers, flattening, hit tests and refitting after a warp. Several of them change the kind of
 * the piece they are given, because a shape such as a rectangle can't describe its own rotated
 * form. Tests that need the original shape again therefore build a new piece or work on a copy. A
 * Bezier piece of degree 3 shares its anchors between neighbouring curves, so n curves take 3n + 1
 * points.
 */
#include "geometry/pathops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/flatten.h"
#include "geometry/tests/support/pathtext.h"
#include "geometry/transform.h"

namespace geometry {
namespace {

TEST(PathOps, TransformPiecesByMatrix) {
  const double a = 30 * M_PI / 180;
  const AffineMatrix rotate{std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0};
  PathPiece rect;
  InitPathPieceFromRect(PIECE_RECT, {0, 0, 100, 50}, rect);
  // A rotated rectangle no longer fits a rect with upright sides. It becomes a closed polyline of
  // five points, the first corner being repeated at the end; the plain scale further down keeps
  // the kind.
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
  // One mirrored axis reverses the sense in which the arc runs, so direction flips from 0 to 1.
  // Two mirrored axes amount to a half turn and cancel out.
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
    // A mirror swaps left and right, so the transform has to put the sides in order again.
    EXPECT_LE(arc.rect.left, arc.rect.right);
  }
  PathPiece round;
  InitRoundRectPathPiece(PIECE_ROUNDRECT, {0, 0, 100, 100}, {10, 10}, round);
  // The radii are the corner's: its curves meet the sides 10 from each corner, both in
  // Bezier form and flattened.
  PointList beziers, flat;
  ASSERT_TRUE(AppendPathPieceBeziers(beziers, round));
  ASSERT_TRUE(AppendFlattenedPathPiece(flat, round));
  for (const PointList* l : {&beziers, &flat}) {
    for (PointL end : {PointL{0, 10}, PointL{0, 90}, PointL{10, 0}, PointL{90, 100}}) {
      EXPECT_NE(std::find(l->begin(), l->end(), end), l->end()) << end.x << "," << end.y;
    }
  }
  // This matrix multiplies y by 0, so the vertical radius vanishes and a plain rectangle remains.
  ASSERT_TRUE(TransformPathPieceByMatrix({1, 0, 0, 0, 0, 0}, round));
  EXPECT_EQ(round.kind, PIECE_RECT);
  // An arc squashed until its ends meet becomes a polyline.
  PathPiece thin;
  InitArcPathPiece({-100, -100, 100, 100}, {100, 0}, {-100, 0}, 1, 0, 1, thin);
  // The ends at x = 100 and x = -100 scale to 0.1 and -0.1, and both round to 0.
  ASSERT_TRUE(TransformPathPieceByMatrix({0.001, 0, 0, 1, 0, 0}, thin));
  EXPECT_EQ(thin.kind, PIECE_POLYLINE);
  EXPECT_EQ(thin.pie, 0);
}

TEST(PathOps, BoundsAndBezierForm) {
  // Exact bounds reach the curve's extremes, not the control points.
  const PointL s[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  BoundsL b;
  GetBezierBounds(b, s, 4);
  // At t = 0.5 the two middle controls weigh 3/8 each, so y peaks at 0.75 * 100 = 75.
  EXPECT_EQ(b, (BoundsL{0, 0, 100, 75}));
  // Three points make no cubic, and the bounds left from the call before are overwritten with the
  // empty ones.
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
  // Three points of a degree 3 piece do not complete a curve, yet the piece still has bounds.
  InitPathPieceFromPoints(PIECE_BEZIER, q, 3, 0, 3, 0, three);
  GetPathPieceBounds(e, three);
  EXPECT_FALSE(IsRectEmptyL(e));

  for (uint16_t kind = PIECE_ARC; kind <= PIECE_ROUNDRECT; ++kind) {
    PathPiece p;
    const PointL pts[] = {{0, 0}, {50, 100}, {100, 0}, {150, 50}};
    // The points and the shape fields are all filled in, so that whichever kind the loop is at
    // finds the data it reads.
    InitPathPieceFromPoints(kind, pts, 4, 0, 3, 0, p);
    p.rect = {0, 0, 100, 50};
    p.radii = {10, 10};
    p.start = {100, 25};
    p.end = {50, 0};
    PointList appended;
    // The append has to come first: PathPieceToBeziers rewrites the piece in place, and its
    // original kind is gone afterwards.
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
  // Both controls sit on their anchors, which draws a straight line; the conversion spreads them
  // to 10 and 20.
  const PointL st[] = {{0, 0}, {0, 0}, {30, 0}, {30, 0}};
  InitPathPieceFromPoints(PIECE_BEZIER, st, 4, 0, 3, 0, straight);
  ASSERT_TRUE(PathPieceToBeziers(straight));
  EXPECT_EQ(straight.points[1], (PointL{10, 0}));
  EXPECT_EQ(straight.points[2], (PointL{20, 0}));
}

TEST(PathOps, PathsAndHitTests) {
  Path open = test::PathFromText("poly 0,0 100,0");
  EXPECT_FALSE(HasDrawablePath(open));
  Path closed = test::PathFromText("poly 0,0 100,0 50,100 0,0 z");
  EXPECT_TRUE(HasDrawablePath(closed));
  EXPECT_FALSE(HasDrawablePath(Path{}));

  // The second argument picks the test: 2 hits the outline, 1 the area and 0 just the bounds. The
  // fourth is the tolerance, so with 3 a point 10 away from the line still misses.
  EXPECT_TRUE(HitTestPath({100, 0}, 2, 0, 0, open));  // a vertex, tolerance 0
  EXPECT_FALSE(HitTestPath({50, 10}, 2, 0, 3, open));
  EXPECT_TRUE(HitTestPath({50, 30}, 1, 0, 0, closed));  // inside
  // The outline's own pixels are inside the area: its corners and a point on a side hit,
  // one pixel beyond does not.
  EXPECT_TRUE(HitTestPath({100, 0}, 1, 0, 0, closed));
  EXPECT_TRUE(HitTestPath({50, 100}, 1, 0, 0, closed));
  EXPECT_TRUE(HitTestPath({25, 50}, 1, 0, 0, closed));
  // The left side runs along y = 2x through (25, 50), which puts (24, 51) just outside it.
  EXPECT_FALSE(HitTestPath({24, 51}, 1, 0, 0, closed));
  EXPECT_FALSE(HitTestPath({50, 101}, 1, 0, 0, closed));
  EXPECT_FALSE(HitTestPath({90, 90}, 1, 0, 0, closed));  // inside the bounds, outside the shape
  EXPECT_TRUE(HitTestPath({90, 90}, 0, 0, 0, closed));

  PathPiece ellipse;
  InitPathPieceFromRect(PIECE_ELLIPSE, {0, 0, 1000, 1000}, ellipse);
  // The call replaces the ellipse by its polyline, so a caller who needs the ellipse later must
  // pass a copy.
  EXPECT_TRUE(HitTestPathPiece({500, 500}, 1, 2, 0, ellipse));
  EXPECT_EQ(ellipse.kind, PIECE_POLYLINE);  // flattened in place

  Path copy;
  CopyPath(closed, copy);
  PolygonSet set;
  ASSERT_TRUE(FlattenPathToPointLists(copy, set));
  ASSERT_EQ(set.polygons.size(), 1u);
  std::vector<BoundsL> region;
  ASSERT_TRUE(BuildPathRegion(closed, false, region));
  // The region is a list of upright rectangles. The sides of the triangle slope, so its width
  // changes on the way down and a few rectangles can't cover it.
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
  // The patch counts and the cubic flag are set before this call, which lays out the mesh over the
  // rectangle; a mesh point is moved only after it.
  ASSERT_TRUE(InitMeshWarpFromRect({0, 0, 2000, 1000}, w));
  w.At(1, 0).y -= 300;
  ASSERT_TRUE(AppendPointerToArray(w, record.warps));
  ASSERT_TRUE(TransformPathByRecord(path, true, record));
  // A warped ellipse is no ellipse any more: it comes back as a closed chain of cubics.
  EXPECT_EQ(path.piece(0)->kind, PIECE_BEZIER);
  EXPECT_EQ(path.piece(0)->closed, 1);
  EXPECT_EQ((path.piece(0)->points.count - 1) % 3, 0);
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
  // Points 0 to 2 form the quadratic and point 3 is left over, so a straight cubic joins it on: 1
  // + 3 + 3 = 7 points. The first raised control lies two thirds of the way to the old one, at
  // (20, 40).
  ASSERT_EQ(quad.points.count, 7);  // one raised quadratic, one straight tail
  EXPECT_EQ(quad.points[1], (PointL{20, 40}));
  EXPECT_EQ(quad.points[3], pts[2]);
  EXPECT_EQ(quad.points[6], pts[3]);
  PathPiece lines;
  InitPathPieceFromPoints(PIECE_BEZIER, pts, 3, 0, 1, 0, lines);
  ASSERT_TRUE(PathPieceToBeziers(lines));
  // Degree 1 makes a straight cubic of each of the two segments, with the first control a third
  // along, at (10, 20).
  EXPECT_EQ(lines.points.count, 7);
  EXPECT_EQ(lines.points[1], (PointL{10, 20}));
  // A polyline appends its points unchanged; a quadratic piece appends its cubic form.
  PathPiece poly;
  ASSERT_TRUE(InitPathPieceFromPolygonPoints(pts, 4, 0, poly));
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
