#include "scene3d/listeddraw.h"

namespace scene3d {

// The renderer's drawing operations are not part of this library yet: nothing can be drawn,
// and saying so keeps a render from reporting a picture it did not make.
bool DrawListedPolygon(const ScenePolygon&, int16_t, C3DRenderState&) {
  return false;
}

bool DrawListedEdgeListPolygon(const ScenePolygon&, int16_t, C3DRenderState&) {
  return false;
}

}  // namespace scene3d
