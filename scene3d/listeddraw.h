// The drawers of listed polygons: a finished polygon (outline and colours) drawn straight
// onto the pass's render context, the plain drawer for an ordinary polygon and the edge-list
// drawer for one with POLYFLAG_EDGELIST. The polygon list's Draw calls them; the order is
// passed along and not used.
#pragma once

#include <cstdint>

namespace scene3d {

class C3DRenderState;
class ScenePolygon;

// False when memory runs out or a drawing operation fails or is cancelled.
[[nodiscard]] bool DrawListedPolygon(const ScenePolygon& polygon, int16_t order,
                                     C3DRenderState& state);
[[nodiscard]] bool DrawListedEdgeListPolygon(const ScenePolygon& polygon, int16_t order,
                                             C3DRenderState& state);

}  // namespace scene3d
