// Conversion of path pieces to poly-Bezier form: a list of 3k + 1 points holding k cubic
// segments (start, then per segment control 1, control 2, end). Every conversion appends;
// false means the list could not grow, and what was appended so far stays.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// Appends the start only when the list is empty, then the other three points.
[[nodiscard]] bool AppendBezierSegment(PointList& list, const PointL* four);
// A straight segment with its controls at the thirds (truncating).
[[nodiscard]] bool AppendLineAsBezier(PointList& list, PointL p, PointL q);
// A straight segment from the list's last point; fails on an empty list.
[[nodiscard]] bool AppendLineFromLast(PointList& list, PointL q);
// Appends the last point, q and q: a straight segment with its controls on its ends.
[[nodiscard]] bool AppendStraightBezier(PointList& list, PointL q);
// The quarter ellipse between two axis points.
[[nodiscard]] bool AppendQuarterEllipse(PointList& list, PointL a, PointL b);
// The four points, relative to the centre, of an arc of at most 90 degrees from the axis
// point s to the point of angle a (with reverse: from the next quadrant's axis point).
void ComputeArcPieceBezier(int16_t a, PointL s, int32_t xr, int32_t yr, bool reverse, PointL* out);
[[nodiscard]] bool AppendArcFromAxis(PointList& list, PointL centre, int32_t xr, int32_t yr,
                                     PointL w, PointL e, bool reverse);
[[nodiscard]] bool AppendArcInQuadrant(PointList& list, int16_t quadrant, const BoundsL& rect,
                                       PointL s, PointL e);
// The arc from a to b in increasing angle (with direction: the complementary arc, still
// listed from a); pie closes through the centre, closed by a chord.
[[nodiscard]] bool EllipticArcToBeziers(PointList& list, const BoundsL& rect, PointL a, PointL b,
                                        int16_t pie, int16_t closed, int16_t direction);
[[nodiscard]] bool EllipseToBeziers(PointList& list, const BoundsL& rect);
[[nodiscard]] bool RectangleToBeziers(PointList& list, const BoundsL& rect);
[[nodiscard]] bool RoundRectToBeziers(PointList& list, const BoundsL& rect, int32_t cornerWidth,
                                      int32_t cornerHeight);
[[nodiscard]] bool PolylineToBeziers(PointList& list, const PointL* points, int32_t n);
void ReversePointList(PointList& list);

// Splits the cubic held in points[0..3] at t by de Casteljau's construction, in place:
// points[0..6] become the start, the first half's two controls, the point at t, the second
// half's two controls and the end. points must hold seven entries.
void SplitBezierAtParameter(PointD* points, double t);

// Shared by the point-array conversions: on a non-empty list, the last point again and the
// first new point twice (results unchecked); on an empty list, the first point.
[[nodiscard]] bool AppendConnectorOrStart(PointList& list, PointL first);
// v * f / 16384 rounded half away from zero, in 64 bits.
int32_t ScaleByFixed(int64_t v, int64_t f);

}  // namespace geometry
