// Faces a geometry makes itself, one at a time, handed on by the pass's render mode: drawn
// as outlines on the render context (modes 0 to 2) or put shaded into the pass's polygon
// list (mode 3); with the transform between the coordinate levels of a render and the way
// back from points of the drawing to a node's own coordinates.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DCamera;
class C3DRenderState;

// Copies count vertices (levels SCENELEVEL_*, scene.h) from source to destination (when they
// differ) and carries the destination from one level to a higher one: the current matrix, then the
// view matrix, then the projection, as the levels ask. False, the destination a plain copy, when
// from is not below to.
bool TransformToLevel(const C3DVector* source, C3DVector* destination, uint16_t count, int16_t from,
                      int16_t to, C3DRenderState& state);

// Whether a face through the point with the normal faces the camera: parallel cameras look
// along their view direction, perspective ones from their eye; any other kind sees every
// face.
[[nodiscard]] bool IsFaceTowardCamera(const C3DVector& point, const C3DVector& normal,
                                      const C3DCamera& camera);

// One face of count vertices at the level. vertices is scratch and is transformed in place;
// normals has one entry per vertex with perVertex, else one; faceNormal is at the level and
// is carried to world coordinates (and negated for a two-sided face seen from behind) in
// place. scratch has one entry per vertex for the surface's shading. A line piece uses
// vertices 0 and 2 as its ends. False when a line could not be drawn, the render was
// cancelled, memory ran out, or the mode emits nothing (6 and above, negative modes); a face
// that is not seen, or whose points are not finite, is dropped with true.
[[nodiscard]] bool EmitPolygonByMode(C3DVector* vertices, C3DVector* normals, C3DVector* scratch,
                                     C3DVector& faceNormal, uint16_t count, int16_t level,
                                     bool perVertex, bool line, bool twoSided,
                                     C3DRenderState& state);

// Points of the drawing turned into positions in the current node's own coordinates, at the
// depth of the node's origin; with vectors the points are offsets (no translation) and the
// positions offsets from the origin's place in the view.
void UnprojectDevicePoints(geometry::PointL* points, C3DVector* vertices, uint16_t count,
                           bool vectors, C3DRenderState& state);

}  // namespace scene3d
