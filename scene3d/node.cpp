#include "scene3d/node.h"

#include "scene3d/renderstate.h"

namespace scene3d {

bool RenderNode(C3DNode& node, C3DRenderState& state) {
  return node.Render(state);
}

}  // namespace scene3d
