// Small fixtures shared by the scene tests: byte builders for hand-made chunk streams,
// translations, and node and surface classes for the walks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/chunkstream.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/typeregistry.h"

namespace scene3d::testing {

// A new object of the class, held once.
template <class T, class... Args>
foundation::CountedRef<T> Make(Args&&... args) {
  return foundation::CountedRef<T>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

// Little-endian bytes of 32-bit values, for streams written by hand.
inline std::vector<uint8_t> Longs(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (const uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> bytes;
  for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

inline C3DMatrix Translation(double x, double y, double z) {
  C3DMatrix m = kIdentity3DMatrix;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// A node that only carries what the walks read.
class CTestNode : public C3DNode {
 public:
  CTestNode* Clone() const override { return foundation::TryNew<CTestNode>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
  bool Render(C3DRenderState&) override { return false; }
  bool GetBounds(C3DTraversalState&, C3DBounds&) override { return false; }
};

// A surface stand-in: any scene object will do for the links a walk looks up.
class CTestSurface : public C3DNamedObject {
 public:
  CTestSurface* Clone() const override { return foundation::TryNew<CTestSurface>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
};

// One face a CPolygonNode emits: its corners in the node's coordinates and its colour.
struct TestFace {
  std::vector<C3DVector> corners;
  SceneColour colour = {1, 1, 1};
  uint8_t flags = 0;
  // Face indices for an edge-list face (negative: the edge that starts there is hidden).
  std::vector<int16_t> indices;
  // The face's own surface; the node's when null.
  C3DNamedObject* surface = nullptr;
};

// A node that stands in for the geometry nodes: it emits fixed faces into the pass's polygon
// list in the polygon-list modes, and measures the box of their corners. It counts its
// renders by mode.
class CPolygonNode : public C3DNode {
 public:
  static constexpr uint32_t kTypeId = 0x3102;

  CPolygonNode() { m_surface.Set(foundation::TryNew<CTestSurface>().release()); }
  CPolygonNode* Clone() const override { return foundation::TryNew<CPolygonNode>(*this).release(); }
  uint32_t GetTypeId() const override { return kTypeId; }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }

  bool Render(C3DRenderState& state) override {
    m_renders.push_back(state.GetMode());
    C3DPolygonListBase* list = state.GetPolygonList();
    if (!list || state.GetMode() < RENDERMODE_OUTLINES) return true;
    const C3DCamera* camera = state.GetCamera();
    bool all = true;
    for (const TestFace& face : m_faces) {
      const auto n = static_cast<uint16_t>(face.corners.size());
      std::vector<C3DVector> world(face.corners);
      std::vector<C3DVector> view(n);
      for (uint16_t k = 0; k < n; ++k) {
        TransformPoint(world[k], state.GetMatrix());
        TransformPointTo(view[k], world[k], camera->ViewMatrix());
      }
      C3DNamedObject* surface = face.surface ? face.surface : m_surface.Get();
      ScenePolygon* polygon = list->NewPolygon(surface);
      if (!polygon) return false;
      const C3DVector colour = {face.colour.red, face.colour.green, face.colour.blue};
      const std::vector<C3DVector> colours(n, colour);
      const bool built = face.indices.empty()
                             ? polygon->SetFromArrays(world.data(), colour, view.data(), n, surface)
                             : polygon->SetFromFace(face.indices.data(),
                                                    static_cast<uint16_t>(face.indices.size()),
                                                    world.data(), colours.data(), view.data(), n,
                                                    surface, (face.flags & POLYFLAG_EDGELIST) != 0);
      if (!built) return false;
      polygon->SetFlags(polygon->Flags() | face.flags);
      all = list->Add(polygon) && all;
    }
    return all;
  }

  bool GetBounds(C3DTraversalState&, C3DBounds& out) override {
    bool any = false;
    for (const TestFace& face : m_faces) {
      for (const C3DVector& p : face.corners) {
        if (!any) out.minimum = out.maximum = p;
        any = true;
        MinVectorInPlace(p, out.minimum);
        MaxVectorInPlace(p, out.maximum);
      }
    }
    return any;
  }

  std::vector<TestFace>& Faces() { return m_faces; }
  const std::vector<int16_t>& Renders() const { return m_renders; }
  C3DNamedObject* Surface() const { return m_surface.Get(); }

 private:
  std::vector<TestFace> m_faces;
  std::vector<int16_t> m_renders;
  foundation::CountedRef<C3DNamedObject> m_surface;
};

inline C3DNamedObject* CreatePolygonNode() {
  return foundation::TryNew<CPolygonNode>().release();
}

// A light stand-in for the scene's light array and stream.
class CTestLight : public C3DNamedObject {
 public:
  static constexpr uint32_t kTypeId = 0x3104;

  CTestLight* Clone() const override { return foundation::TryNew<CTestLight>(*this).release(); }
  uint32_t GetTypeId() const override { return kTypeId; }
  bool Read(C3DChunkStream& stream) override { return stream.ReadLong(m_value); }
  bool Write(C3DChunkStream& stream) const override { return stream.WriteLong(m_value); }

  uint32_t m_value = 0;
};

inline C3DNamedObject* CreateTestLight() {
  return foundation::TryNew<CTestLight>().release();
}

// The chunk stream bytes of the objects, written one after the other on one stream (so a
// second occurrence of a shared object is a back reference).
inline std::vector<uint8_t> WrittenObjects(std::initializer_list<const C3DNamedObject*> objects) {
  CMemorySceneStream port;
  C3DChunkStream stream(port);
  for (const C3DNamedObject* object : objects) {
    int32_t id;
    if (!WriteSceneObject(stream, id, *object)) return {};
  }
  return port.Bytes();
}

// The object of the first chunk of the bytes, read with the kind; null when it fails.
inline foundation::CountedRef<C3DNamedObject> ReadObject(const std::vector<uint8_t>& bytes,
                                                         int16_t kind = SCENEKIND_ANY) {
  CMemorySceneStream port(bytes);
  C3DChunkStream stream(port);
  foundation::CountedRef<C3DNamedObject> object;
  if (!ReadSceneObject(stream, object, kind)) return {};
  return object;
}

// A geometry that records the modes it is rendered in and measures a fixed box.
class CRecordingGeometry : public C3DGeometry {
 public:
  CRecordingGeometry* Clone() const override {
    return foundation::TryNew<CRecordingGeometry>(*this).release();
  }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
  int32_t GetBounds(C3DBounds& out) override {
    out = m_box;
    return m_measures ? 1 : 0;
  }
  void SetTolerance(int32_t tolerance) override { m_tolerance = tolerance; }
  bool Render(C3DRenderState& state) override {
    m_renders.push_back(state.GetMode());
    if (state.GetMode() == RENDERMODE_SIZEQUERY) return QuerySize(state);
    return true;
  }
  bool QuerySize(C3DRenderState& state) override {
    C3DSizeQuery* query = state.GetSizeQuery();
    if (!query) return false;
    *query = m_report;
    return true;
  }

  C3DBounds m_box = {{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}};
  bool m_measures = true;
  int32_t m_tolerance = 0;
  C3DSizeQuery m_report;
  std::vector<int16_t> m_renders;
};

// A progress callback that counts its calls and answers as told.
struct ProgressProbe {
  static inline int16_t s_answer = 1;
  static inline int s_calls = 0;
  static int16_t Callback(graphics::CRenderContext*) {
    ++s_calls;
    return s_answer;
  }
  static void Reset(int16_t answer) {
    s_answer = answer;
    s_calls = 0;
  }
};

// A camera at the origin looking down -z in parallel projection with view width 2: with a
// viewport half-size of 1 the outline of a view point is its x and y. Its depth range is
// fitted to the box.
inline foundation::CountedRef<C3DCamera> MakeFlatCamera(const C3DBounds& box) {
  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  SetCameraEye(*camera, {0, 0, 0});
  SetCameraTarget(*camera, {0, 0, -1});
  SetCameraUp(*camera, {0, 1, 0});
  SetCameraProjection(*camera, PROJECTION_PARALLEL);
  SetCameraViewWidth(*camera, 2.0);
  (void)UpdateCameraTransform(*camera);
  FitCameraDepthRange(box, *camera);
  (void)UpdateCameraTransform(*camera);
  return camera;
}

}  // namespace scene3d::testing
