// A render context whose device records what reaches it instead of painting: every stroked
// polyline and filled path with the colour it was drawn in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "scene3d/camera.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/surface.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {

struct DrawnShape {
  std::vector<geometry::PointL> points;
  // A closed piece (an area).
  bool filled = false;
  // The line colour's red, green and blue (0 without a line fill).
  uint8_t line[3] = {0, 0, 0};
};

class CRecordingDevice : public graphics::COutputDevice {
 public:
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                       const graphics::DrawState& state) override {
    Note(points, count, fill != 0, state);
    return 1;
  }
  // The device draws fills and lines itself, so every path reaches FillPath whole.
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override {
    for (const auto& piece : path.pieces) {
      Note(piece->points.points, piece->points.count, piece->closed != 0, state);
    }
    return 1;
  }
  std::vector<DrawnShape> shapes;

 private:
  void Note(const geometry::PointL* points, uint16_t count, bool filled,
            const graphics::DrawState& state) {
    DrawnShape shape;
    shape.points.assign(points, points + count);
    shape.filled = filled;
    if (state.line && state.line->GetForeColor()) {
      for (int i = 0; i < 3; ++i) shape.line[i] = state.line->GetForeColor()->value[i];
    }
    shapes.push_back(std::move(shape));
  }
};

// A context of identity transforms drawing into a recording device.
class CRecordingContext {
 public:
  CRecordingContext() {
    m_device = new CRecordingDevice;
    EXPECT_EQ(m_context.AttachDevice(m_device), 1);
  }
  graphics::CRenderContext& Context() { return m_context; }
  std::vector<DrawnShape>& Shapes() { return m_device->shapes; }
  // The open lines drawn, as "x0,y0-x1,y1" strings in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const DrawnShape& s : m_device->shapes) {
      if (s.filled || s.points.size() != 2) continue;
      lines.push_back(std::to_string(s.points[0].x) + "," + std::to_string(s.points[0].y) + "-" +
                      std::to_string(s.points[1].x) + "," + std::to_string(s.points[1].y));
    }
    return lines;
  }

 private:
  // The engine's stock attributes are what a fresh context draws with.
  graphics::test::CEngineSession m_engine;
  graphics::CRenderContext m_context;
  CRecordingDevice* m_device;
};

// A surface whose shade is a fixed colour, whatever the light.
class CFixedSurface final : public C3DSurface {
 public:
  explicit CFixedSurface(SceneColour colour = {1.4f, 0.5f, 0.2f}) : m_colour(colour) {}
  CFixedSurface* Clone() const override {
    return foundation::TryNew<CFixedSurface>(*this).release();
  }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
  bool Shade(const C3DVector&, const C3DVector&, const void*, const C3DVector&,
             const C3DLightArray*, SceneColour& colour, SceneColour&) const override {
    colour = m_colour;
    return true;
  }

 private:
  SceneColour m_colour;
};

// A perspective camera looking at the origin from the eye, its depth fitted to the unit cube.
inline foundation::CountedRef<C3DCamera> MakePerspectiveCamera(const C3DVector& eye) {
  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  SetCameraEye(*camera, eye);
  SetCameraTarget(*camera, {0, 0, 0});
  SetCameraUp(*camera, {0, 1, 0});
  SetCameraProjection(*camera, PROJECTION_PERSPECTIVE);
  SetCameraViewWidth(*camera, 2.0);
  (void)UpdateCameraTransform(*camera);
  FitCameraDepthRange({{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}}, *camera);
  (void)UpdateCameraTransform(*camera);
  return camera;
}

// Renders geometries straight, as a shape node would: a pass under a matrix over a root that
// carries a fixed surface, seen in perspective from the eye, onto a recording context.
class CGeometryPass {
 public:
  explicit CGeometryPass(const C3DMatrix& matrix = kIdentity3DMatrix,
                         const C3DVector& eye = {2, 3, 4})
      : m_camera(MakePerspectiveCamera(eye)) {
    m_root->GetMatrix() = matrix;
    m_root->SetMaterial(m_surface.Get());
  }
  bool Render(C3DGeometry& geometry, int16_t mode) {
    m_list.Clear();
    C3DRenderState state;
    EXPECT_TRUE(state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                           &m_list, mode));
    state.SetSizeQuery(&m_query);
    return geometry.Render(state);
  }
  // The size query's record, from a cleared one; the render's answer must be measured.
  C3DSizeQuery Query(C3DGeometry& geometry, bool measured = true) {
    m_query = C3DSizeQuery{};
    EXPECT_EQ(Render(geometry, RENDERMODE_SIZEQUERY), measured);
    return m_query;
  }
  C3DPolygonList& List() { return m_list; }
  CRecordingContext& Recorder() { return m_recorder; }

 private:
  foundation::CountedRef<CTestNode> m_root = Make<CTestNode>();
  foundation::CountedRef<CFixedSurface> m_surface = Make<CFixedSurface>();
  foundation::CountedRef<C3DCamera> m_camera;
  CRecordingContext m_recorder;
  C3DPolygonList m_list;
  C3DSizeQuery m_query;
};

}  // namespace scene3d::testing
