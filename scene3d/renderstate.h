// The state of a walk down the node graph and of one render pass.
//
// A traversal state keeps the stack of nodes entered so far with their accumulated
// matrices: the current matrix maps the current node's coordinates to those of the node the
// walk started at, the innermost matrix applied first. Every level pushed is popped again
// by the code that pushed it. A render state adds what a pass draws with: its mode, camera,
// lights, render context with its clip, and the polygon list that receives its polygons.
// Both live on the stack of the operation that walks.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "scene3d/matrix.h"
#include "scene3d/node.h"
#include "scene3d/sceneobject.h"

namespace graphics {
class CRenderContext;
}

namespace scene3d {

class C3DCamera;
class C3DLightArray;
class C3DPolygonListBase;
struct C3DSizeQuery;

enum : int16_t {
  // Nodes and geometries only count what a render would produce.
  RENDERMODE_SIZEQUERY = -2,
  // Geometries free their cached tessellation.
  RENDERMODE_RELEASE = -1,
  // Straight onto the render context: the visible edges of bounding boxes.
  RENDERMODE_BOXES = 0,
  // Straight onto the render context: wire frames.
  RENDERMODE_WIREFRAME = 1,
  // Faces emitted one by one as closed outlines; the polygon list stays empty.
  RENDERMODE_OUTLINES = 2,
  // Flat-shaded polygons into the pass's polygon list.
  RENDERMODE_POLYGONS = 3,
  // Row by row into an image, shading the vertices or every pixel.
  RENDERMODE_RASTER_VERTICES = 4,
  RENDERMODE_RASTER_PIXELS = 5,
};

class C3DTraversalState {
 public:
  C3DTraversalState() = default;
  ~C3DTraversalState() { Destroy(); }
  C3DTraversalState(const C3DTraversalState&) = delete;
  C3DTraversalState& operator=(const C3DTraversalState&) = delete;

  // Starts at the node with its own matrix and empty stacks.
  void Init(C3DNode& node);
  // Saves the current node and matrix; the caller then changes the current matrix freely.
  // False, with nothing changed, when the stacks cannot grow.
  [[nodiscard]] bool Push();
  // Makes the node current and applies its matrix.
  void EnterNode(C3DNode& node);
  // current = matrix x current: the given matrix applies first.
  void ApplyMatrix(const C3DMatrix& matrix);
  // Back to the node and matrix of the matching Push; nothing without one.
  void Pop();
  const C3DMatrix& GetMatrix() const { return m_matrix; }
  C3DMatrix& GetMatrix() { return m_matrix; }
  C3DNode* GetNode() const { return m_node.Get(); }
  // Levels pushed and not yet popped.
  size_t Depth() const { return m_nodes.size(); }
  // The current node's surface (embedded object), else that of the nearest node on the
  // stack that has one; null when none has.
  C3DNamedObject* FindMaterial() const;
  C3DNamedObject* FindEmbeddedObject() const;
  // Pops every level and lets go of the current node.
  void Destroy();

  // The most nodes one walk visits. A graph that shares its nodes can name far more visits
  // than it holds nodes (every level of groups that hold one group twice doubles them), so
  // a walk ends there instead of running for ever.
  static constexpr uint32_t kMaxNodeVisits = 1u << 17;
  // Counts the visit of one node; false, and nothing counted, once the walk has made
  // kMaxNodeVisits.
  [[nodiscard]] bool CountNodeVisit() {
    if (m_visits >= kMaxNodeVisits) return false;
    ++m_visits;
    return true;
  }
  uint32_t GetNodeVisits() const { return m_visits; }

 private:
  std::vector<foundation::CountedRef<C3DNode>> m_nodes;
  std::vector<C3DMatrix> m_matrices;
  foundation::CountedRef<C3DNode> m_node;
  C3DMatrix m_matrix = kIdentity3DMatrix;
  uint32_t m_visits = 0;
};

// The empty clip of a pass without a render context.
inline constexpr geometry::BoundsL kNoRenderClip = geometry::kEmptyBounds;

class C3DRenderState : public C3DTraversalState {
 public:
  // Starts a pass at the root node. The camera is brought up to date first when it is
  // marked changed; a pass that projects (every mode from 0 up) refuses an unusable camera
  // and answers false, and must not render.
  [[nodiscard]] bool Init(C3DNode& root, C3DCamera* camera, const C3DLightArray* lights,
                          graphics::CRenderContext* context, int32_t halfWidth, int32_t halfHeight,
                          C3DPolygonListBase* polygons, int16_t mode);

  int16_t GetMode() const { return m_mode; }
  C3DCamera* GetCamera() const { return m_camera; }
  const C3DLightArray* GetLights() const { return m_lights; }
  graphics::CRenderContext* GetRenderContext() const { return m_context; }
  C3DPolygonListBase* GetPolygonList() const { return m_polygons; }
  // The render context's clip in drawing coordinates when the pass began.
  const geometry::BoundsL& GetClipRect() const { return m_clip; }
  int32_t GetHalfWidth() const { return m_halfWidth; }
  int32_t GetHalfHeight() const { return m_halfHeight; }
  // Each polygon a geometry emits takes the next number, from 0.
  uint32_t TakePolygonNumber() { return m_polygonCounter++; }
  uint32_t GetPolygonCounter() const { return m_polygonCounter; }
  // Set once the progress callback has asked the pass to stop: the rest of the pass asks it
  // no more and renders nothing further.
  bool IsCancelled() const { return m_cancelled; }
  void MarkCancelled() { m_cancelled = true; }
  // The counters of the size-query mode; set by the node that renders.
  C3DSizeQuery* GetSizeQuery() const { return m_sizeQuery; }
  void SetSizeQuery(C3DSizeQuery* query) { m_sizeQuery = query; }

 private:
  uint32_t m_polygonCounter = 0;
  bool m_cancelled = false;
  C3DPolygonListBase* m_polygons = nullptr;
  geometry::BoundsL m_clip = kNoRenderClip;
  graphics::CRenderContext* m_context = nullptr;
  C3DCamera* m_camera = nullptr;
  const C3DLightArray* m_lights = nullptr;
  int16_t m_mode = RENDERMODE_BOXES;
  int32_t m_halfWidth = 0;
  int32_t m_halfHeight = 0;
  C3DSizeQuery* m_sizeQuery = nullptr;
};

}  // namespace scene3d
