// The drawers of listed polygons: a finished polygon (outline and colours) drawn straight
// onto the pass's render context, the plain drawer for an ordinary polygon and the edge-list
// drawer for one with POLYFLAG_EDGELIST. The polygon list's Draw calls them; the order is
// passed along and not used. And the preview of render mode 0: the visible edges of the box
// around a mesh's bounds.
#pragma once

#include <cstdint>

#include "scene3d/scenearray.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

class C3DGeometry;
class C3DRenderState;
class ScenePolygon;

// False when memory runs out or a drawing operation fails or is cancelled.
[[nodiscard]] bool DrawListedPolygon(const ScenePolygon& polygon, int16_t order,
                                     C3DRenderState& state);
[[nodiscard]] bool DrawListedEdgeListPolygon(const ScenePolygon& polygon, int16_t order,
                                             C3DRenderState& state);

// One edge of the box: its first and second corner. A drawn edge has its first corner
// negated.
struct C3DBoxEdge {
  int16_t first;
  int16_t second;
};
using C3DBoxEdgeArray = C3DArray<C3DBoxEdge>;
using C3DBoxFaceArray = C3DArray<int16_t>;

// The box of the geometry's bounds: corner k has x from the minimum for k = 0, 3, 4, 7 (the
// maximum otherwise), y from the minimum for k = 0, 1, 4, 5, z from the minimum for k < 4;
// twelve edges; six faces of four edge references each (e walks edge e forward, -e
// backwards), turning counter-clockwise seen from outside. False when memory ran out.
[[nodiscard]] bool BuildBoundsBox(C3DGeometry& geometry, C3DVectorArray& corners,
                                  C3DBoxEdgeArray& edges, C3DBoxFaceArray& faces);
// The edges of the box's faces turned toward the camera, each drawn once. False when a line
// fails or the render is cancelled; a box without memory for its arrays, or of a geometry
// with nothing to measure, draws nothing and answers true.
[[nodiscard]] bool DrawBoundsBoxPreview(C3DGeometry& geometry, C3DRenderState& state);

}  // namespace scene3d
