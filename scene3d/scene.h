// One 3D scene: a root node heading the node graph, a camera, the lights, the rendering
// options, the size of the view it is projected into, and the polygons of the last render,
// kept so that an unchanged scene is drawn again without walking its graph.
//
// A scene is no registered scene object: it has no type id and no count, and lives inside
// the scene data of a 3D scene symbol, which reads, writes and renders it. Whoever changes
// the graph, the camera or a light in place takes the object through EditRootNode or
// EditCamera (or changes the lights through the scene), so that the cached polygons are
// rebuilt.
#pragma once

#include <cstdint>
#include <memory>

#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/lightarray.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/vectorarray.h"

namespace graphics {
class CRenderContext;
}

namespace scene3d {

class C3DChunkStream;

enum : uint8_t {
  // The lights changed since the cached polygons were built.
  SCENEFLAG_LIGHTSCHANGED = 0x01,
  // The root node or the camera (or something under them) may have changed since.
  SCENEFLAG_CHANGED = 0x02,
  // The depth sort resolves overlapping pairs by swapping and cutting.
  SCENEFLAG_RESOLVEOVERLAPS = 0x08,
  // Polygons with an edge list take part in the depth sort instead of going last.
  SCENEFLAG_SORTOVERLAYS = 0x10,
  // The polygons of the polygon-list modes are depth sorted.
  SCENEFLAG_DEPTHSORT = 0x40,
};

enum : uint16_t {
  // The low four bits of the request flags: 0 hands out or draws in list order, 1 reversed.
  RENDERFLAG_ORDERMASK = 0x000F,
  RENDERFLAG_REVERSE = 0x0001,
  // This render does not resolve overlaps, whatever the scene says.
  RENDERFLAG_NORESOLVE = 0x0010,
};

// The coordinate levels of the bounds and point operations.
enum : int16_t {
  // The root node's own coordinates, before its matrix.
  SCENELEVEL_MODEL = 0,
  SCENELEVEL_WORLD = 1,
  // After the camera's view matrix.
  SCENELEVEL_CAMERA = 2,
  // Projected with the scene's viewport half-size.
  SCENELEVEL_PROJECTED = 3,
};

class C3DScene {
 public:
  // The stream tag and the inner chunk of a scene.
  static constexpr uint32_t kSceneTypeId = 4156;
  static constexpr uint32_t kSceneChunkValue = 14;

  // Depth sorting on, no root node, no lights, a default camera. Without memory the scene
  // has no polygon cache or no camera, and then refuses what needs them.
  C3DScene();
  // The source's viewport and options, a clone of its camera and root node, its lights
  // shared; marked changed.
  C3DScene(const C3DScene& other);
  C3DScene& operator=(const C3DScene&) = delete;
  virtual ~C3DScene();

  [[nodiscard]] virtual bool Read(C3DChunkStream& stream);
  // Fails for a scene without a root node or a camera: the stream has no form for either
  // missing, and reading needs both.
  [[nodiscard]] virtual bool Write(C3DChunkStream& stream) const;

  void SetRootNode(C3DNode* node);
  void SetCamera(C3DCamera* camera);
  C3DNode* GetRootNode() const { return m_root.Get(); }
  C3DCamera* GetCamera() const { return m_camera.Get(); }
  // For a change in place: marks the scene changed.
  C3DNode* EditRootNode();
  C3DCamera* EditCamera();
  // Adds an entry for the light with a reference of its own; without memory the light is
  // not added.
  void AddLight(C3DNamedObject* light);
  // Removes the entries of the light met walking up from the first, each with its
  // reference; of two adjacent entries of the light only the first goes in one call.
  void RemoveLight(C3DNamedObject* light);
  const C3DLightArray& GetLights() const { return m_lights; }

  // The viewport half-size, halves rounded away from zero.
  void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t GetHalfWidth() const { return m_halfWidth; }
  int32_t GetHalfHeight() const { return m_halfHeight; }
  uint8_t GetFlags() const { return m_flags; }
  // The options the stream keeps (depth sort, resolve, sort overlays); the change marks
  // are the scene's own.
  void SetOptions(uint8_t options);

  // The bounds of node's content at a level: from the node's own coordinates up through its
  // matrix, the camera and the projection. False when the node has nothing to measure, and
  // above the world level when the camera is missing or unusable.
  [[nodiscard]] bool ComputeBounds(int16_t level, C3DBounds& out, C3DNode& node);
  // ComputeBounds of the root node, kept in the bounds cache; false without a root node.
  [[nodiscard]] bool GetBounds(int16_t level, C3DBounds& out);
  // The eight corners of the model bounds, raised to the level.
  [[nodiscard]] bool GetBoxCorners(int16_t level, C3DVectorArray& corners);
  // The point raised from one level to a higher one; a from level at or above the target
  // gives the point unchanged.
  [[nodiscard]] bool TransformPoint(int16_t fromLevel, int16_t toLevel, const C3DVector& in,
                                    C3DVector& out);

  // Turns the scene into polygons handed one by one to the output function. detail 1 to 3
  // is the render mode (others are clamped). True for an empty scene or without an output
  // function; false when the camera is unusable, the render was cancelled, memory ran out
  // or the output refused a polygon.
  [[nodiscard]] bool RenderScene(graphics::CRenderContext* context, uint16_t requestFlags,
                                 int16_t detail, SceneOutputFunction output, void* data);
  // Renders onto the render context by mode: -2 measures, -1 releases the geometries'
  // caches, 0 and 1 draw boxes and wire frames, 2 and 3 build (when needed) and draw the
  // cached polygons, 4 and 5 draw the scene as pixels (RenderToImage).
  [[nodiscard]] bool Render(graphics::CRenderContext* context, uint16_t requestFlags, int16_t mode);

  // Draws the scene row by row as pixels onto the context, over the device area of its
  // projected bounds: mode 4 with shaded corners, 5 shaded at every pixel. True when there is
  // nothing to draw or the area lies outside the context's clip; false without a context or
  // a usable camera, when memory runs out, a row cannot be drawn or the progress callback
  // stops the render.
  [[nodiscard]] bool RenderToImage(int16_t mode, graphics::CRenderContext* context);

  // The cached polygons, for their owner's inspection.
  C3DPolygonList* GetPolygonCache() const { return m_cache.get(); }

 private:
  // Fills the cache in the state's mode (clearing it first for the polygon-list modes),
  // sorts it when asked and trims its pool. False when the build or the sort failed.
  [[nodiscard]] bool BuildPolygons(C3DRenderState& state);
  // Refits the camera's depth range to the world bounds of the scene.
  void FitDepthRange();

  C3DBounds m_boundsCache{};
  int32_t m_halfWidth = 0x7FFFFFFF;
  int32_t m_halfHeight = 0x7FFFFFFF;
  uint8_t m_flags = SCENEFLAG_DEPTHSORT;
  foundation::CountedRef<C3DNode> m_root;
  foundation::CountedRef<C3DCamera> m_camera;
  C3DLightArray m_lights;
  std::unique_ptr<C3DPolygonList> m_cache;
};

}  // namespace scene3d
