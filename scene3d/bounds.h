// The scene's bounding record (a minimum, a centre and a maximum) and the small measuring
// operations built on vectors: extending bounds, the corners of a box, the signed area of
// an outline and the reversal of a vector array. The operations that build bounds from
// points set the minimum and maximum only and leave the centre as it was.
#pragma once

#include <cstdint>

#include "scene3d/vector.h"

namespace scene3d {

class C3DVectorArray;

struct C3DBounds {
  C3DVector minimum;
  C3DVector centre;
  C3DVector maximum;
  friend bool operator==(const C3DBounds&, const C3DBounds&) = default;
};

// Minimum +FLT_MAX, centre 0, maximum -FLT_MAX: the first point taken in becomes both ends.
void SetEmptyBounds(C3DBounds& bounds);
// The componentwise extremes of the points; a count of 0 leaves out unchanged.
void BoundsFromPoints(const C3DVector* points, uint16_t count, C3DBounds& out);
// A copy of bounds whose minimum and maximum take in the point; answers out, which may be
// bounds.
C3DBounds& ExtendBounds(C3DBounds& out, const C3DBounds& bounds, const C3DVector& point);
// Bounds a extended by the eight corners of the box of b, keeping a's centre; out may be a
// or b.
C3DBounds& UnionBoundsWithBox(C3DBounds& out, const C3DBounds& a, const C3DBounds& b);
// The eight corners: 0 to 3 on the maximum z (x0y0, x1y0, x1y1, x0y1), then 4 to 7 the same
// on the minimum z.
void GetBoundsCorners(const C3DBounds& bounds, C3DVector corners[8]);
// The array holds exactly the eight corners afterwards; false when it cannot grow to them.
[[nodiscard]] bool GetBoundsCornerArray(C3DVectorArray& corners, const C3DBounds& bounds);
// Half the sum of x_i y_j - x_j y_i around the closed outline through the points' x and y,
// in doubles: positive counter-clockwise with y up, 0 for fewer than two points.
double SignedArea(const C3DVectorArray& points);
void ReverseVectorArray(C3DVectorArray& array);

}  // namespace scene3d
