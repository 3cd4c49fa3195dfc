// The builders that fill a polygon mesh from a profile of points: one flat face from a
// ring, a sweep of a profile along a vector in steps, and a revolution of a profile about
// the y axis. Each writes its own vertices into the mesh from vertex 0 (sizing the vertex
// array exactly once), appends its faces, widens the mesh's bounds by the vertices it uses
// and answers whether every face went in. A builder that finds no room for its vertices
// adds no face; one that fails while adding faces keeps those added. The sweeps want a mesh
// without faces, whose indices would otherwise name vertices they replace.
#pragma once

#include <cstdint>

#include "scene3d/vector.h"

namespace scene3d {

class C3DPolygonMesh;
class C3DVectorArray;

// The mesh's faces are emptied, then one face over all the points with the three-point
// normal. With orient, a normal whose z runs against the vector's z has its z negated.
[[nodiscard]] bool BuildCapMesh(const C3DVectorArray& points, const C3DVector& vector, bool orient,
                                C3DPolygonMesh& mesh);

// The profile swept along the vector in steps (at least 1): each ring is the one before
// with x scaled by scaleX and y by scaleY, then moved by vector / steps. Side faces join the
// rings (quads, or two triangles each with triangulate; the edge from the last point back to
// the first only when closed). With capped (and 3 points or more) a start cap over the first
// ring and an end cap over the last, reversed; with orient their normals' z are turned
// against and along the vector's z.
[[nodiscard]] bool BuildExtrusionMesh(const C3DVectorArray& profile, const C3DVector& vector,
                                      int32_t steps, bool capped, bool closed, bool triangulate,
                                      double scaleX, double scaleY, bool orient,
                                      C3DPolygonMesh& mesh);

// The profile (x the distance from the axis, y the height) turned about the y axis through
// the sweep in steps (at least 1) rings at the angles 0, sweep / steps, ...; the last step
// joins the last ring to the first. Points on the axis are one vertex each. Without open the
// edge from the last profile point back to the first makes faces too. The mesh becomes a
// closed solid.
[[nodiscard]] bool BuildRevolutionMesh(const C3DVectorArray& profile, double sweep, int32_t steps,
                                       bool open, C3DPolygonMesh& mesh);

}  // namespace scene3d
