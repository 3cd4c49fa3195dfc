// Extreme and degenerate input through every piece kind and operation: nothing may divide by
// zero, overflow, loop or grow past the point-list limit (the sanitizers watch the rest).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/fitting.h"
#include "geometry/flatten.h"
#include "geometry/nearest.h"
#include "geometry/pathops.h"
#include "geometry/pieceends.h"
#include "geometry/transform.h"

namespace geometry {
namespace {

constexpr int32_t kMax = 0x7FFFFFFF;
// One above the lowest int32_t, so kMin and kMax negate into each other without overflow. A
// lower-bound check against kMin therefore fails for exactly one value, -2147483648.
constexpr int32_t kMin = -0x7FFFFFFF;

// Lists of 0, 1, 4, 4, 7, 5 and 5 points: coincident points, a line doubling back on itself, a
// closed square and coordinates past 16 bits. Five points do not fit the 3n + 1 of whole cubics,
// so a Bezier piece also meets leftover points.
std::vector<std::vector<PointL>> PointSets() {
  return {
      {},
      {{0, 0}},
      {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
      {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}},
      {{kMax, 0}, {kMin, 0}, {kMax, 0}, {kMin, 0}, {kMax, 0}, {kMin, 0}, {kMax, 0}},
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
      {{-40000, 40000}, {40000, -40000}, {-40000, -40000}, {40000, 40000}, {0, 0}},
  };
}

// What every result must keep: no more points than a list holds, every coordinate inside the
// clamp range (never the one value below it), and a rectangle either empty or ordered.
void ExpectInRange(const PathPiece& piece) {
  EXPECT_LE(piece.points.count, kMaxListPoints);
  for (const PointL& p : piece.points) {
    // There is no upper check because kMax is already the largest int32_t.
    EXPECT_GE(p.x, kMin);
    EXPECT_GE(p.y, kMin);
  }
}

void ExpectInRange(const PointL* points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_GE(points[i].x, kMin);
    EXPECT_GE(points[i].y, kMin);
  }
}

void ExpectEmptyOrOrdered(const BoundsL& b) {
  // The empty marker returns before the checks, so its own sides need not be ordered.
  if (b == kEmptyBounds) return;
  EXPECT_LE(b.left, b.right);
  EXPECT_LE(b.top, b.bottom);
  EXPECT_GE(b.left, kMin);
  EXPECT_GE(b.top, kMin);
}

// Zero-sized, reversed, full-range, thin and ordinary rectangles. The full range is 4294967294
// wide, which does not fit an int32_t.
std::vector<BoundsL> Rects() {
  return {{0, 0, 0, 0},      {10, 10, 0, 0}, {kMin, kMin, kMax, kMax}, {kMax, kMax, kMin, kMin},
          {0, 0, 1, 100000}, {-5, -5, 5, 5}};
}

TEST(BadInput, EveryKindThroughEveryOperation) {
  // The zero matrix collapses every point to the origin. The others push results past 32 bits:
  // even the half turn with offset 3 maps kMin to kMax + 3, which must be clamped.
  const AffineMatrix matrices[] = {{1, 0, 0, 1, 0, 0},
                                   {0, 0, 0, 0, 0, 0},
                                   {1e9, 0, 0, -1e9, 0, 0},
                                   {0.5, 0.5, -0.5, 0.5, 1e10, -1e10},
                                   {-1, 0, 0, -1, 3, 3}};
  for (const auto& pts : PointSets()) {
    for (const BoundsL& r : Rects()) {
      // With 7 point sets, 6 rectangles, 9 kinds and 2 closed states this builds 756 base pieces.
      for (uint16_t kind = 0; kind <= 8; ++kind) {
        for (int16_t closed = 0; closed <= 1; ++closed) {
          PathPiece base;
          // An empty vector's data() need not be null, so null is passed explicitly.
          InitPathPieceFromPoints(kind, pts.empty() ? nullptr : pts.data(), int32_t(pts.size()),
                                  closed, kind == PIECE_BEZIER ? 5 : 3, 1, base);
          // Set after the init, so that each kind meets every rectangle whatever its points are.
          // The radii come from the sides and can be negative: {-5, -5, 5, 5} gives 5 and -5.
          base.rect = r;
          base.radii = {r.right, r.left};
          base.start = pts.empty() ? PointL{0, 0} : pts.front();
          base.end = pts.empty() ? PointL{0, 0} : pts.back();
          base.pie = closed;

          BoundsL b = kEmptyBounds;
          GetPathPieceBounds(b, base);
          ExpectEmptyOrOrdered(b);
          BoundsL control = kEmptyBounds;
          GetPathPieceControlBounds(control, base);
          ExpectEmptyOrOrdered(control);
          PieceEnds ends;
          GetPathPieceEnds(base, ends);
          // Angles are tenths of a degree, so a full turn must come back as 0 and not 3600; -1 is
          // the one value accepted outside that range.
          for (int16_t angle : {ends.startAngle, ends.endAngle}) {
            EXPECT_TRUE(angle == -1 || (angle >= 0 && angle < 3600)) << angle;
          }

          PathPiece p;
          // The operations change the piece in place, so each one starts from a fresh copy of
          // base.
          CopyPathPiece(base, p);
          if (PathPieceToBeziers(p)) {
            EXPECT_EQ(p.kind, PIECE_BEZIER);
            // A converted piece has whole cubic segments (a Bezier keeps what it had).
            if (kind != PIECE_BEZIER) {
              // Counts such as 4, 7 and 13 pass. Zero is tested on its own because (0 - 1) % 3 is
              // -1 in int arithmetic.
              EXPECT_TRUE(p.points.count == 0 || (p.points.count - 1) % 3 == 0)
                  << kind << " " << p.points.count;
            }
          }
          // Runs even when the conversion returned false: a refused piece must still hold valid
          // points.
          ExpectInRange(p);
          CopyPathPiece(base, p);
          if (FlattenPathPiece(p)) {
            EXPECT_EQ(p.kind, PIECE_POLYLINE);
          }
          ExpectInRange(p);
          CopyPathPiece(base, p);
          (void)FlattenPathPiece(p, FlattenParams{true, true, 1});
          ExpectInRange(p);
          // Copying inside the loop keeps one matrix's clamped result from feeding the next.
          for (const AffineMatrix& m : matrices) {
            CopyPathPiece(base, p);
            (void)TransformPathPieceByMatrix(m, p);
            ExpectInRange(p);
            BoundsL mapped = kEmptyBounds;
            GetPathPieceControlBounds(mapped, p);
            ExpectEmptyOrOrdered(mapped);
          }
          for (int16_t mode = 0; mode <= 2; ++mode) {
            CopyPathPiece(base, p);
            (void)HitTestPathPiece({0, 0}, mode, 2, 3, p);
            ExpectInRange(p);
          }
        }
      }
    }
  }
}

TEST(BadInput, FittingAndNearestOnExtremes) {
  for (auto pts : PointSets()) {
    const int32_t n = int32_t(pts.size());
    for (int16_t mode : {0, 1, 13, 20, 99}) {
      for (const auto& fit : {FitCurveToPoints(pts.data(), n, mode, 0),
                              FitCurveWithReduction(pts.data(), n, 3, mode, 1)}) {
        // A refused fit is acceptable; only a returned list is held to the limits.
        if (!fit) continue;
        EXPECT_LE(fit->count, kMaxListPoints);
        ExpectInRange(fit->points, fit->count);
      }
    }
    std::vector<PointL> work = pts;
    const int32_t kept = ReducePoints(work.data(), n, 1, 0);
    EXPECT_GE(kept, 0);
    EXPECT_LE(kept, n);
    // Restored so that the second reduction starts from the full set and not from what the first
    // one left.
    work = pts;
    const int32_t keptToo = ReducePoints(work.data(), n, 0, -4);
    EXPECT_GE(keptToo, 0);
    EXPECT_LE(keptToo, n);
    Path path;
    // The empty set leaves the path without pieces, so the searches below also run on an empty
    // path.
    if (n) {
      ASSERT_TRUE(InitPathPieceFromPolygonPoints(pts.data(), n, 0, *AddPathPiece(path)));
    }
    // From this corner a coordinate difference can reach 4294967294, whose square exceeds int64_t.
    // Nothing is asserted: returning without a sanitizer report is the test.
    FindNearestPolylineSegment({kMax, kMin}, nullptr, nullptr, nullptr, path);
    FindNearestPolylineSegment({0, 0}, nullptr, nullptr, nullptr, path);
  }
}

TEST(BadInput, WarpsWithDegenerateRectangles) {
  for (const BoundsL& r : Rects()) {
    for (int16_t cubic = 0; cubic <= 1; ++cubic) {
      MeshWarp w;
      w.patchesAcross = 3;
      w.patchesDown = 2;
      w.cubic = cubic;
      ASSERT_TRUE(InitMeshWarpFromRect(r, w));
      PointL pts[3] = {{kMin, kMin}, {0, 0}, {kMax, kMax}};
      ApplyMeshWarpToPoints(pts, 3, kIdentityMatrix, w);
      ExpectInRange(pts, 3);
      // The points are warped in place, so this doubling pass starts from the first pass's output,
      // not from the extremes.
      ApplyMeshWarpToPoints(pts, 3, {2, 0, 0, 2, 0, 0}, w);
      ExpectInRange(pts, 3);
      PathPiece piece;
      InitPathPieceFromRect(PIECE_ELLIPSE, r, piece);
      (void)ApplyMeshWarpToPiece(piece, kIdentityMatrix, true, w);
      ExpectInRange(piece);
    }
  }
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

TEST(BadInput, RegionsOfHugeOutlinesStayInTheDeviceRange) {
  Path path;
  const PointL huge[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
  ASSERT_TRUE(InitPathPieceFromPolygonPoints(huge, 4, 1, *AddPathPiece(path)));
  std::vector<BoundsL> rects;
  ASSERT_TRUE(BuildPathRegion(path, true, rects));
  ASSERT_EQ(rects.size(), 1u);
  // The outline reaches far beyond 16 bits on every side, so each side is clamped to the symmetric
  // limit, -32767 and not -32768.
  EXPECT_EQ(rects[0], (BoundsL{-32767, -32767, 32767, 32767}));
}

}  // namespace
}  // namespace geometry
