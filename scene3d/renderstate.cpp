#include "scene3d/renderstate.h"

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "scene3d/camera.h"

namespace scene3d {

namespace {

// The one place a pass takes its clip from the render context: in the coordinates the
// scene's points are drawn in, those of the object being drawn (a scene symbol placed on its
// page draws under its own transform).
geometry::BoundsL RenderClipOf(const graphics::CRenderContext* context) {
  if (!context) return kNoRenderClip;
  const geometry::BoundsL world = context->GetClipRectWorld();
  if (context->Transform().TransformCount() == 0) return world;
  return context->Transform().RemoveObjectTransformFromRect(world);
}

}  // namespace

void C3DTraversalState::Init(C3DNode& node) {
  Destroy();
  m_visits = 0;
  m_matrix = node.GetMatrix();
  m_node.Set(&node);
}

bool C3DTraversalState::Push() {
  if (!foundation::TryReserve(m_nodes, m_nodes.size() + 1) ||
      !foundation::TryReserve(m_matrices, m_matrices.size() + 1)) {
    return false;
  }
  m_nodes.push_back(m_node);
  m_matrices.push_back(m_matrix);
  return true;
}

void C3DTraversalState::EnterNode(C3DNode& node) {
  m_node.Set(&node);
  ApplyMatrix(node.GetMatrix());
}

void C3DTraversalState::ApplyMatrix(const C3DMatrix& matrix) {
  MultiplyMatrix4x3(matrix, m_matrix, m_matrix);
}

void C3DTraversalState::Pop() {
  if (m_nodes.empty()) return;
  m_node = std::move(m_nodes.back());
  m_nodes.pop_back();
  m_matrix = m_matrices.back();
  m_matrices.pop_back();
}

C3DNamedObject* C3DTraversalState::FindMaterial() const {
  if (m_node && m_node->GetMaterial()) return m_node->GetMaterial();
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    if (*it && (*it)->GetMaterial()) return (*it)->GetMaterial();
  }
  return nullptr;
}

C3DNamedObject* C3DTraversalState::FindEmbeddedObject() const {
  if (m_node && m_node->GetEmbeddedObject()) return m_node->GetEmbeddedObject();
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    if (*it && (*it)->GetEmbeddedObject()) return (*it)->GetEmbeddedObject();
  }
  return nullptr;
}

void C3DTraversalState::Destroy() {
  while (!m_nodes.empty()) Pop();
  m_node.Release();
  m_matrix = kIdentity3DMatrix;
}

bool C3DRenderState::Init(C3DNode& root, C3DCamera* camera, const C3DLightArray* lights,
                          graphics::CRenderContext* context, int32_t halfWidth, int32_t halfHeight,
                          C3DPolygonListBase* polygons, int16_t mode) {
  C3DTraversalState::Init(root);
  m_polygonCounter = 0;
  m_cancelled = false;
  m_polygons = polygons;
  m_context = context;
  m_camera = camera;
  m_lights = lights;
  m_mode = mode;
  m_halfWidth = halfWidth;
  m_halfHeight = halfHeight;
  m_sizeQuery = nullptr;
  m_clip = RenderClipOf(context);
  // A camera without a view would turn every projected point into NaN or infinity.
  if (mode >= RENDERMODE_BOXES && (!camera || !PrepareCamera(*camera))) return false;
  return true;
}

}  // namespace scene3d
