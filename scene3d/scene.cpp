/*
 * Holds a node tree with its camera, lights and viewport, and turns it into bounds, pictures or a
 * stream. Render keeps its polygons in m_cache and gathers them again only when a change mark is
 * set or the cache is empty; RenderScene and RenderToImage gather into lists of their own. Render
 * and RenderScene first fit the camera's depth range to the world bounds, then set up a
 * C3DRenderState and walk the tree. Bounds and points climb the same levels: model, world, camera,
 * projected. Nodes and camera should be altered through the Edit methods, which set the mark.
 */
#include "scene3d/scene.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "scene3d/chunkstream.h"
#include "scene3d/matrix.h"
#include "scene3d/rasterlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/typeregistry.h"

namespace scene3d {

namespace {

// The flags that count as settings: they are copied with the scene, written to the stream and
// replaced by SetOptions.
constexpr uint8_t kStreamOptions =
    SCENEFLAG_DEPTHSORT | SCENEFLAG_RESOLVEOVERLAPS | SCENEFLAG_SORTOVERLAYS;
// Either mark tells Render that the cached polygons are stale. They describe the cache, not the
// scene, so they stay out of the stream.
constexpr uint8_t kChangeMarks = SCENEFLAG_CHANGED | SCENEFLAG_LIGHTSCHANGED;

// The option bits of the stream: bit 0 depth sort, bit 1 resolve, bit 2 sort overlays.
uint32_t OptionBitsOf(uint8_t flags) {
  // The stream has bit numbers of its own, so stored scenes do not depend on the values of the
  // flags in memory.
  return ((flags & SCENEFLAG_DEPTHSORT) ? 1u : 0u) |
         ((flags & SCENEFLAG_RESOLVEOVERLAPS) ? 2u : 0u) |
         ((flags & SCENEFLAG_SORTOVERLAYS) ? 4u : 0u);
}

// The inverse of OptionBitsOf. Higher bits are dropped: 5 gives depth sort and sort overlays
// without resolve.
uint8_t FlagsOfOptionBits(uint32_t bits) {
  return static_cast<uint8_t>(((bits & 1u) ? SCENEFLAG_DEPTHSORT : 0) |
                              ((bits & 2u) ? SCENEFLAG_RESOLVEOVERLAPS : 0) |
                              ((bits & 4u) ? SCENEFLAG_SORTOVERLAYS : 0));
}

bool IsFinite(const C3DVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A render can leave many large blocks free: they go back to the system.
void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

}  // namespace

// The cache may be missing when memory is short, so code that uses it has to test for null first.
C3DScene::C3DScene() : m_cache(foundation::TryNew<C3DPolygonList>()) {
  m_camera.Set(static_cast<C3DCamera*>(CreateCamera()));
}

// Camera and node tree are cloned, while the lights are shared with the source. The cached
// polygons stay behind: the copy starts with an empty cache and with both change marks set, so its
// first polygon render gathers its own.
C3DScene::C3DScene(const C3DScene& other)
    : m_halfWidth(other.m_halfWidth),
      m_halfHeight(other.m_halfHeight),
      m_flags(static_cast<uint8_t>(other.m_flags & kStreamOptions)),
      m_cache(foundation::TryNew<C3DPolygonList>()) {
  if (other.m_camera) m_camera.Set(other.m_camera->Clone());
  if (other.m_root) m_root.Set(other.m_root->Clone());
  for (uint16_t i = 0; i < other.m_lights.GetCount(); ++i) AddLight(other.m_lights.GetAt(i));
  m_flags |= kChangeMarks;
}

C3DScene::~C3DScene() = default;

void C3DScene::SetRootNode(C3DNode* node) {
  m_root.Set(node);
  m_flags |= SCENEFLAG_CHANGED;
  // Without a root the renders draw nothing, so the old polygons would only take up memory.
  if (!node && m_cache) m_cache->Clear();
}

void C3DScene::SetCamera(C3DCamera* camera) {
  m_camera.Set(camera);
  m_flags |= SCENEFLAG_CHANGED;
}

// The mark is set when the node is fetched, not when it is altered. A polygon render clears it, so
// a caller who keeps the pointer has to fetch it again before altering the node after such a
// render.
C3DNode* C3DScene::EditRootNode() {
  m_flags |= SCENEFLAG_CHANGED;
  return m_root.Get();
}

C3DCamera* C3DScene::EditCamera() {
  m_flags |= SCENEFLAG_CHANGED;
  return m_camera.Get();
}

void C3DScene::AddLight(C3DNamedObject* light) {
  m_flags |= SCENEFLAG_LIGHTSCHANGED;
  if (light) (void)m_lights.Append(light);
}

void C3DScene::RemoveLight(C3DNamedObject* light) {
  for (uint16_t i = 0; i < m_lights.GetCount(); ++i) {
    if (m_lights.GetAt(i) == light) {
      m_lights.RemoveAt(i);
      m_flags |= SCENEFLAG_LIGHTSCHANGED;
    }
  }
}

void C3DScene::SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Subtracting as doubles avoids 32-bit overflow: from -2000000000 to 2000000000 is 4000000000,
  // whose half fits again.
  m_halfWidth = geometry::RoundToLong((static_cast<double>(right) - left) / 2.0);
  m_halfHeight = geometry::RoundToLong((static_cast<double>(bottom) - top) / 2.0);
}

void C3DScene::SetOptions(uint8_t options) {
  // Bits of the argument outside the three settings are ignored, so a caller can neither set nor
  // clear the change marks here.
  m_flags = static_cast<uint8_t>((m_flags & ~kStreamOptions) | (options & kStreamOptions));
}

// The levels add up: each stage starts from the box the stage before left in out, so a request for
// projected bounds passes through world and camera as well. On failure out may hold an empty box
// or that of an earlier stage.
bool C3DScene::ComputeBounds(int16_t level, C3DBounds& out, C3DNode& node) {
  C3DTraversalState state;
  state.Init(node);
  SetEmptyBounds(out);
  if (!node.GetBounds(state, out)) return false;
  if (level >= SCENELEVEL_WORLD) TransformBox(out, node.GetMatrix());
  if (level >= SCENELEVEL_CAMERA) {
    if (!m_camera || !PrepareCamera(*m_camera)) return false;
    TransformBox(out, m_camera->ViewMatrix());
  }
  if (level >= SCENELEVEL_PROJECTED) {
    // Projection is done on the corners, and a new box is put around them. It encloses the
    // projected camera box, so it can be larger than the picture of the scene itself.
    C3DVector corners[8];
    GetBoundsCorners(out, corners);
    ProjectSceneVertices(corners, 8, m_halfWidth, m_halfHeight, *m_camera);
    BoundsFromPoints(corners, 8, out);
  }
  return true;
}

bool C3DScene::GetBounds(int16_t level, C3DBounds& out) {
  if (!m_root) return false;
  // Measured anew on each call; out is written only on success.
  if (!ComputeBounds(level, m_boundsCache, *m_root)) return false;
  out = m_boundsCache;
  return true;
}

bool C3DScene::GetBoxCorners(int16_t level, C3DVectorArray& corners) {
  C3DBounds model;
  if (!GetBounds(SCENELEVEL_MODEL, model)) return false;
  if (!GetBoundsCornerArray(corners, model)) return false;
  if (level > SCENELEVEL_MODEL) {
    // The corners are moved one by one instead of being boxed again, so the result follows the
    // turn of the scene and need not lie along the axes. A failure part way leaves the earlier
    // corners already moved.
    for (C3DVector& corner : corners) {
      if (!TransformPoint(SCENELEVEL_MODEL, level, corner, corner)) return false;
    }
  }
  return true;
}

bool C3DScene::TransformPoint(int16_t fromLevel, int16_t toLevel, const C3DVector& in,
                              C3DVector& out) {
  // Copying first lets in and out be the same vector, as GetBoxCorners passes them. On failure out
  // holds the point as far as it got.
  out = in;
  if (fromLevel < SCENELEVEL_MODEL) return false;
  int16_t level = fromLevel;
  // Works upwards only, one level per block. From model to camera the first two blocks run and the
  // third is passed over, as level has reached toLevel; a target at or below the start returns the
  // point unchanged.
  if (level == SCENELEVEL_MODEL && toLevel > level) {
    if (!m_root) return false;
    scene3d::TransformPoint(out, m_root->GetMatrix());
    level = SCENELEVEL_WORLD;
  }
  if (level == SCENELEVEL_WORLD && toLevel > level) {
    if (!m_camera || !PrepareCamera(*m_camera)) return false;
    scene3d::TransformPoint(out, m_camera->ViewMatrix());
    level = SCENELEVEL_CAMERA;
  }
  if (level == SCENELEVEL_CAMERA && toLevel > level) {
    if (!m_camera || !PrepareCamera(*m_camera)) return false;
    ProjectSceneVertices(&out, 1, m_halfWidth, m_halfHeight, *m_camera);
  }
  return true;
}

void C3DScene::FitDepthRange() {
  // The root is used without a test, so callers check it first.
  C3DBounds world;
  // Bounds that measure nothing, or nothing finite, would leave the camera without a depth
  // range: it keeps the one it has.
  if (m_camera && ComputeBounds(SCENELEVEL_WORLD, world, *m_root) && IsFinite(world.minimum) &&
      IsFinite(world.maximum) && world.minimum.x <= world.maximum.x &&
      world.minimum.y <= world.maximum.y && world.minimum.z <= world.maximum.z) {
    FitCameraDepthRange(world, *m_camera);
  }
}

// Needs a root, a cache and an initialised state. Above wireframe the cache is emptied first, or
// the new polygons would join those of the last build.
bool C3DScene::BuildPolygons(C3DRenderState& state) {
  const int16_t mode = state.GetMode();
  if (mode > RENDERMODE_WIREFRAME) m_cache->Clear();
  (void)RenderNode(*m_root, state);
  // The result of the walk is dropped: lost memory and cancelling are what make a build fail.
  bool ok = !m_cache->RanOutOfMemory() && !state.IsCancelled();
  if (ok && mode > RENDERMODE_WIREFRAME && (m_flags & SCENEFLAG_DEPTHSORT)) {
    ok = m_cache->Sort(state, (m_flags & SCENEFLAG_RESOLVEOVERLAPS) != 0,
                       (m_flags & SCENEFLAG_SORTOVERLAYS) != 0);
  }
  // A build that lost polygons keeps none: a part of a scene is no picture of it.
  if (!ok && mode > RENDERMODE_WIREFRAME) m_cache->Clear();
  m_cache->Pool().TrimPool();
  return ok;
}

bool C3DScene::RenderScene(graphics::CRenderContext* context, uint16_t requestFlags, int16_t detail,
                           SceneOutputFunction output, void* data) {
  // With nothing to draw, or nobody to take it, there is no failure to report.
  if (!m_root || !output) return true;
  bool resolve = (m_flags & SCENEFLAG_RESOLVEOVERLAPS) != 0;
  FitDepthRange();
  const auto order = static_cast<int16_t>(requestFlags & RENDERFLAG_ORDERMASK);
  if (requestFlags & RENDERFLAG_NORESOLVE) resolve = false;
  // Other numbers are pulled into the range, so the modes for size queries, release and raster
  // images cannot be reached from here.
  const int16_t mode = std::clamp<int16_t>(detail, RENDERMODE_WIREFRAME, RENDERMODE_POLYGONS);
  // Declared before the state, which is given its address, so that the list outlives it.
  C3DOutputPolygonList list(output, data);
  C3DRenderState state;
  if (!state.Init(*m_root, m_camera.Get(), &m_lights, context, m_halfWidth, m_halfHeight, &list,
                  mode)) {
    return false;
  }
  // The polygons go to the local list, so the cached ones are dropped. The next polygon Render
  // finds the cache empty and gathers again, even without a change mark.
  if (mode > RENDERMODE_WIREFRAME && m_cache) m_cache->Clear();
  (void)RenderNode(*m_root, state);
  // A pass that ran out of memory or was cancelled while gathering hands out nothing.
  bool ok = !list.RanOutOfMemory() && !state.IsCancelled();
  if (!ok) list.Clear();
  if (ok && (m_flags & SCENEFLAG_DEPTHSORT) && mode > RENDERMODE_WIREFRAME) {
    ok = list.Sort(state, resolve, (m_flags & SCENEFLAG_SORTOVERLAYS) != 0);
  }
  list.Pool().TrimPool();
  list.FinishColours(state);
  // Draw runs even after a failed pass, on the emptied list; keeping its result apart stops the
  // failure from skipping the call.
  const bool handedOut = list.Draw(state, order);
  return ok && handedOut;
}

bool C3DScene::Render(graphics::CRenderContext* context, uint16_t requestFlags, int16_t mode) {
  bool result = true;
  if (m_root) {
    FitDepthRange();
    C3DRenderState state;
    switch (mode) {
      case RENDERMODE_SIZEQUERY:
      case RENDERMODE_RELEASE:
        (void)state.Init(*m_root, m_camera.Get(), &m_lights, context, m_halfWidth, m_halfHeight,
                         nullptr, mode);
        // The cached polygons go with either request, so the next polygon render has to gather
        // them again.
        if (m_cache) m_cache->Clear();
        (void)RenderNode(*m_root, state);
        break;
      case RENDERMODE_BOXES:
      case RENDERMODE_WIREFRAME:
        // These modes pass no list to the state, and the result of the build is dropped: only a
        // missing cache or a failed Init makes them answer false.
        if (!m_cache || !state.Init(*m_root, m_camera.Get(), &m_lights, context, m_halfWidth,
                                    m_halfHeight, nullptr, mode)) {
          result = false;
          break;
        }
        (void)BuildPolygons(state);
        break;
      case RENDERMODE_OUTLINES:
      case RENDERMODE_POLYGONS: {
        const auto order = static_cast<int16_t>(requestFlags & RENDERFLAG_ORDERMASK);
        if (!m_cache || !state.Init(*m_root, m_camera.Get(), &m_lights, context, m_halfWidth,
                                    m_halfHeight, m_cache.get(), mode)) {
          result = false;
          break;
        }
        // An unchanged scene goes straight to Draw. One that yields no polygons leaves the count
        // at 0 and is gathered again on each such render.
        if ((m_flags & kChangeMarks) || m_cache->GetCount() == 0) {
          // BuildPolygons reads the resolve option from m_flags, so a request without resolving
          // clears it for the length of the build. It is put back afterwards; otherwise one
          // request would switch the option off for good and Write would store it so.
          const uint8_t resolve = m_flags & SCENEFLAG_RESOLVEOVERLAPS;
          if (requestFlags & RENDERFLAG_NORESOLVE) m_flags &= ~SCENEFLAG_RESOLVEOVERLAPS;
          result = BuildPolygons(state);
          m_flags = static_cast<uint8_t>((m_flags & ~SCENEFLAG_RESOLVEOVERLAPS) | resolve);
          m_cache->FinishColours(state);
          // The marks go even when the build failed. The next render still tries again, because a
          // failed build leaves the cache empty.
          m_flags &= static_cast<uint8_t>(~kChangeMarks);
        }
        // Draw stands first in the condition, so a failed build does not skip it.
        result = m_cache->Draw(state, order) && result;
        break;
      }
      case RENDERMODE_RASTER_VERTICES:
      case RENDERMODE_RASTER_PIXELS:
        result = RenderToImage(mode, context);
        break;
      default:
        // No mode of that number.
        result = false;
        break;
    }
  }
  if (mode > RENDERMODE_BOXES || mode == RENDERMODE_RELEASE) GiveBackFreeMemory();
  return result;
}

bool C3DScene::RenderToImage(int16_t mode, graphics::CRenderContext* context) {
  if (!context || !m_root || !m_cache) return false;
  if (mode != RENDERMODE_RASTER_VERTICES && mode != RENDERMODE_RASTER_PIXELS) return false;
  C3DBounds projected;
  // A scene that cannot be measured has nothing to draw, which counts as success here, as does one
  // outside the clip rectangle below.
  if (!ComputeBounds(SCENELEVEL_PROJECTED, projected, *m_root)) return true;
  int32_t left = geometry::RoundToLong(projected.minimum.x);
  int32_t top = geometry::RoundToLong(projected.minimum.y);
  int32_t right = geometry::RoundToLong(projected.maximum.x);
  int32_t bottom = geometry::RoundToLong(projected.maximum.y);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // All four corners: the context's mapping may turn or mirror the rectangle.
  geometry::PointL corners[4] = {{left, top}, {right, bottom}, {right, top}, {left, bottom}};
  context->Transform().ObjectToDevicePoints(corners, 4);
  geometry::BoundsL area = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(area, corners, 4);
  const geometry::BoundsL clip = context->GetClipRectDevice();
  // Only an area wholly outside is dropped; one that just touches the edge, with area.left equal
  // to clip.right, is still drawn.
  if (area.left > clip.right || area.right < clip.left || area.top > clip.bottom ||
      area.bottom < clip.top) {
    return true;
  }
  // Nothing beyond the walkable range is drawn: the area stays within it, so that the grid's
  // rows and columns stay far inside 32 bits.
  const auto walkable = [](int32_t v) {
    return std::clamp(v, -kMaxRasterCoordinate, kMaxRasterCoordinate);
  };
  area = {walkable(area.left), walkable(area.top), walkable(area.right), walkable(area.bottom)};
  const int64_t width = int64_t{area.right} - area.left;
  const int64_t height = int64_t{area.bottom} - area.top;
  const graphics::COutputDevice* device = context->Device();
  const int32_t xResolution = device ? device->m_caps.logPixelsX : 0;
  const int32_t yResolution = device ? device->m_caps.logPixelsY : 0;
  m_cache->Clear();
  // The list covers the whole projected area, not just the part within the clip rectangle, and has
  // its origin at the area's top left corner.
  C3DRasterPolygonList list(geometry::ClampToLong(width), geometry::ClampToLong(height),
                            xResolution, yResolution, area.left, area.top);
  C3DRenderState state;
  if (!state.Init(*m_root, m_camera.Get(), &m_lights, context, m_halfWidth, m_halfHeight, &list,
                  mode)) {
    return false;
  }
  (void)RenderNode(*m_root, state);
  // A build that lost edges is no picture of the scene.
  if (list.RanOutOfMemory()) return false;
  return list.Draw(state, DRAWORDER_LIST);
}

// The light count goes into the leading chunk because Read needs it before it reaches the lights.
// After the chunk come root, camera and lights, in the order in which Read asks for them. A scene
// without a root or camera is not written at all.
bool C3DScene::Write(C3DChunkStream& stream) const {
  if (!m_root || !m_camera) return false;
  int32_t id;
  if (!stream.WriteLong(kSceneTypeId | kObjectTagBits) ||
      !stream.WriteChunkHeader(kSceneTypeId, kSceneChunkValue) ||
      !stream.WriteShort(m_lights.GetCount()) || !stream.WriteLong(OptionBitsOf(m_flags)) ||
      !stream.WriteLong(static_cast<uint32_t>(m_halfWidth)) ||
      !stream.WriteLong(static_cast<uint32_t>(m_halfHeight)) ||
      !stream.EndWriteChunk(kSceneTypeId) || !WriteSceneObject(stream, id, *m_root) ||
      !WriteSceneObject(stream, id, *m_camera)) {
    return false;
  }
  for (uint16_t i = 0; i < m_lights.GetCount(); ++i) {
    if (!WriteSceneObject(stream, id, *m_lights.GetAt(i))) return false;
  }
  return true;
}

// Settings take effect as they are read, so a failure part way leaves the scene with a mixture of
// new and old parts; a caller should not go on using it as the old scene.
bool C3DScene::Read(C3DChunkStream& stream) {
  if (!TakeObjectTag(stream, kSceneTypeId)) return false;
  uint32_t type;
  uint32_t value;
  int16_t lightCount;
  uint32_t options;
  int32_t halfWidth;
  int32_t halfHeight;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadShort(lightCount) ||
      !stream.ReadLong(options) || !stream.ReadLong(halfWidth) || !stream.ReadLong(halfHeight) ||
      !stream.EndReadChunk(value)) {
    return false;
  }
  SetOptions(FlagsOfOptionBits(options));
  m_halfWidth = halfWidth;
  m_halfHeight = halfHeight;
  // The count is read as a signed number, so a negative one is refused before any object is read.
  if (lightCount < 0) return false;

  foundation::CountedRef<C3DNamedObject> object;
  if (!ReadSceneObject(stream, object, SCENEKIND_NODE)) return false;
  // An absent object passes as a null root, while an object that is present but is no node fails
  // the read. The camera is treated the same way.
  auto* root = dynamic_cast<C3DNode*>(object.Get());
  if (object && !root) return false;
  SetRootNode(root);
  if (!ReadSceneObject(stream, object, SCENEKIND_CAMERA)) return false;
  auto* camera = dynamic_cast<C3DCamera*>(object.Get());
  if (object && !camera) return false;
  SetCamera(camera);

  // Lights are read one by one: the count comes from the stream and sizes nothing.
  m_lights.Clear();
  // The lights are appended without AddLight and so without its mark; SetRootNode and SetCamera
  // have already set one that makes Render gather again.
  for (int16_t i = 0; i < lightCount; ++i) {
    if (!ReadSceneObject(stream, object, SCENEKIND_LIGHT)) return false;
    // A dangling back reference reads as no light at all.
    if (object && !m_lights.Append(object.Get())) return false;
  }
  return true;
}

}  // namespace scene3d
