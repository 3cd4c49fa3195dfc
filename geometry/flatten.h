// Flattening: of path pieces and whole paths into polylines, of every piece kind's geometry,
// and the adaptive subdivision of Bezier segments with its tolerance, flatness measure and
// inflection test. Cubic subdivision uses integers only: halving by shifts and a distance
// estimate without square roots. Every flattening of the program goes through here.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/pointlist.h"
#include "geometry/polygonset.h"
#include "geometry/reduce.h"
#include "geometry/steppers.h"

namespace geometry {

// How curves are flattened: fast steps cubics by forward differences, keepRepeats keeps
// repeated points (and implies fast for Beziers), tolerance is the allowed deviation of a
// poly-Bezier in the points' units; the other kinds keep their own tolerances.
struct FlattenParams {
  bool fast = false;
  bool keepRepeats = false;
  int32_t tolerance = 1;
};

// Appends the polyline approximation of a piece. A spline flattened without fast goes through
// its Bezier form.
[[nodiscard]] bool AppendFlattenedPathPiece(PointList& list, const PathPiece& piece,
                                            const FlattenParams& params = {});
// In place: to a polyline (the piece keeps its old kind and points when this fails). A spline
// is stepped directly with its variant.
[[nodiscard]] bool FlattenPathPiece(PathPiece& piece, const FlattenParams& params = {});
// In place, poly-Beziers only: false for another kind.
[[nodiscard]] bool FlattenBezierPathPiece(PathPiece& piece, const FlattenParams& params);
// A flattened copy (explicitly closed when the piece is closed); null when memory runs out.
std::unique_ptr<PathPiece> GetFlattenedPathPiece(const PathPiece& piece);
[[nodiscard]] bool FlattenPath(Path& path, const FlattenParams& params = {});
[[nodiscard]] bool FlattenBezierPath(Path& path, const FlattenParams& params);
// One polygon per piece (polylines copied, the others flattened); false when memory runs
// out.
[[nodiscard]] bool FlattenPathToPointLists(const Path& path, PolygonSet& set);
// Every poly-Bezier piece of the path becomes a polyline within the tolerance (taken as at
// least one unit); pieces of other kinds stay as they are, and a piece that cannot be
// flattened keeps its curve while the others go on. False when one could not be flattened.
// (FlattenBezierPath, by contrast, stops at the first piece that is not a poly-Bezier.)
[[nodiscard]] bool FlattenBezierPieces(int32_t tolerance, Path& path);

// The context of AppendPointCallback: keepRepeats appends every point, otherwise repeats
// are dropped and straight runs merged.
struct AppendContext {
  PointList* list;
  bool keepRepeats;
};
int16_t AppendPointCallback(void* context, int32_t x, int32_t y);

// A poly-Bezier of degree 1 to 10 (others are taken as 3). fast steps cubics by forward
// differences; keepRepeats implies fast. A closed curve ends with at least three points.
[[nodiscard]] bool FlattenPolyBezier(PointList& list, const PointL* points, int32_t n,
                                     int16_t degree, bool fast, bool keepRepeats,
                                     int32_t tolerance);
[[nodiscard]] bool FlattenCubic(PointList& list, const PointL* four, int32_t tolerance);
[[nodiscard]] bool FlattenHighDegreeBezier(PointList& list, int32_t tolerance, const PointL* points,
                                           int32_t k);

// Subdivisions of a cubic. The scaled forms take points multiplied by 16384 and a tolerance
// scaled the same way; the long forms take unscaled points and stop at depth 1.
[[nodiscard]] bool SubdivideScaled(PointList& list, const ScaledPoint* cubic, int64_t tolerance);
[[nodiscard]] bool SubdivideScaledFlat(PointList& list, const ScaledPoint* cubic,
                                       int64_t tolerance);
[[nodiscard]] bool SubdivideLong(PointList& list, const ScaledPoint* cubic, int64_t tolerance,
                                 int32_t depth);
[[nodiscard]] bool SubdivideLongFlat(PointList& list, const ScaledPoint* cubic, int64_t tolerance,
                                     int32_t depth);
// The control polygon turns one way and then the other (differences rounded from 14 fraction
// bits; products in 64 bits).
[[nodiscard]] bool HasInflection(const ScaledPoint* cubic);
// The larger coordinate difference plus 7/16 of the smaller.
int64_t ApproxDistance(const ScaledPoint& a, const ScaledPoint& b);
// de Casteljau at t = 1/2 with floor halving: the first half in place, the second in out.
void SplitCubicHalf(ScaledPoint* cubic, ScaledPoint* second);
void SplitBezierHalf(ScaledPoint* points, ScaledPoint* second, int32_t degree);
// Three points of a quadratic become the four of the same curve as a cubic (truncating).
void ElevateQuadratic(PointL* points);
// The same in doubles, not rounded: each inner point lies two thirds of the way from its end
// to the quadratic's control point.
void ElevateQuadratic(PointD* points);

// A cubic at fixed steps: the points at t = k / steps for k = 1 .. steps of the cubic with
// control points c, each the Bernstein weights u^3, 3 u^2 t, 3 u t^2 and t^3 (u = 1 - t)
// times the control points, summed in that order, so that every caller gets the same sums.
// emit(point, k) takes them in turn and answers whether it kept the point (an append that
// may fail); its first false stops the walk and is passed back. With steps a power of two up
// to 128 and coordinates within 32 bits every weight, product and sum is exact: the points
// lie on the curve itself, and their floors are the whole numbers of an integer evaluation.
template <class Emit>
[[nodiscard]] bool EvaluateCubicUniform(const PointD (&c)[4], uint32_t steps, Emit&& emit) {
  for (uint32_t k = 1; k <= steps; ++k) {
    const double t = double(k) / steps, u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    const PointD p{b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
                   b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y};
    if (!emit(p, k)) return false;
  }
  return true;
}

// Piece flatteners; fast and keepRepeats as for FlattenPolyBezier.
[[nodiscard]] bool FlattenArcPiece(PointList& list, const BoundsL& rect, PointL a, PointL b,
                                   int16_t pie, int16_t closed, int16_t direction, bool fast,
                                   bool keepRepeats);
[[nodiscard]] bool FlattenBSpline(PointList& list, const PointL* points, int32_t n, bool fast,
                                  bool keepRepeats, int16_t variant);
// Ellipses up to 256 units wide and high are traced pixel by pixel, larger ones subdivided.
[[nodiscard]] bool FlattenEllipse(PointList& list, const BoundsL& rect, bool fast,
                                  bool keepRepeats);
[[nodiscard]] bool FlattenCurveThrough(PointList& list, const PointL* points, int32_t n,
                                       bool keepRepeats, int16_t variant);
// The corners in their order, without ordering the rectangle.
[[nodiscard]] bool FlattenRectangle(PointList& list, const BoundsL& rect);
[[nodiscard]] bool FlattenRoundRect(PointList& list, const BoundsL& rect, int32_t cornerWidth,
                                    int32_t cornerHeight, bool fast);
// Runs the ellipse tracer on the rectangle moved to the origin, then moves every point the
// list gained from startIndex on back by the centre.
[[nodiscard]] bool TraceEllipseCentred(PointList& list, uint16_t startIndex, StepCallback callback,
                                       void* context, const BoundsL& rect, const PointL* p1,
                                       const PointL* p2, uint16_t mode);

}  // namespace geometry
