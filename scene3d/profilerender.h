// What the profile geometries share to render: the crossing checks of their contours, the
// copies of contours they flatten, and the cap faces of an extrusion in a marked mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/path.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DMarkedMesh;
class C3DVectorArray;

// Whether the size pass checks the contours of a profile for crossings; on unless turned
// off.
bool ContourChecksEnabled();
void SetContourChecks(bool enabled);

// Whether two edges of the open walk through the points cross (geometry::SegmentsCross),
// neighbours included (which meet only when they run back over each other).
[[nodiscard]] bool ContourSelfIntersects(const geometry::PointL* points, uint16_t count);
// Whether an edge of the closed outline a crosses one of the closed outline b inside both.
[[nodiscard]] bool ContoursIntersect(const geometry::PointL* a, uint16_t countA,
                                     const geometry::PointL* b, uint16_t countB);
// The distance along +x from the origin to the closed outline through the points when the
// origin lies inside it (by the even-odd rule); -FLT_MAX when it lies outside.
double RayDistanceToOutline(const geometry::PointL* points, uint16_t count,
                            geometry::PointL origin);

// A deep copy of the contours; false, with the copy not to be used, when memory runs out.
// The geometries flatten such copies with geometry::FlattenBezierPieces.
[[nodiscard]] bool CopyContours(const geometry::Path& contours, geometry::Path& copy);

// Appends a face and its unit normal to a marked mesh: the normal of the first three
// corners with three of them or forced, else the sum over every three consecutive ones
// (indices by absolute value). False, nothing added, when the face cannot be added.
[[nodiscard]] bool AddMarkedFace(const int16_t* indices, uint16_t count, bool forceThreePoint,
                                 C3DMarkedMesh& mesh);
// Appends the ring's points (without its repeated last point unless closed) and their back
// copy (x and y scaled, moved by the offset), then the front cap over the first and the back
// cap over the second, each with the edges that start at the hidden ring positions marked.
// With orient the front cap looks against the offset's z, the back cap along it. False when
// the mesh cannot take them.
[[nodiscard]] bool AddExtrudedCaps(const C3DVectorArray& ring, const C3DVector& offset, bool closed,
                                   double scaleX, double scaleY,
                                   const std::vector<int32_t>* hiddenEdges, bool orient,
                                   C3DMarkedMesh& mesh);

}  // namespace scene3d
