// The polygon mesh's render by the pass's mode.
#include "scene3d/polygonmesh.h"
#include "scene3d/renderstate.h"

namespace scene3d {

bool C3DPolygonMesh::Render(C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_SIZEQUERY:
      return QuerySize(state);
    default:
      // A mesh keeps nothing to release. The drawing modes need the renderer's emission of
      // faces, which this library does not carry yet: nothing is drawn, and saying so keeps
      // a render from reporting a picture it did not make.
      return false;
  }
}

}  // namespace scene3d
