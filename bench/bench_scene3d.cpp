// A scene of 2,000 faces drawn at 300 dots per inch in the same run two ways: as pixels by
// the scanline renderer (RenderToImage, mode 4) and as the painter's order of polygons
// (RenderScene, mode 3) whose outlines are drawn as filled symbols on an off-screen context
// of the same size. The aim: the scanline image in at most twice the painter's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "geometry/path.h"
#include "graphics/colorrecord.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "scene3d/camera.h"
#include "scene3d/light.h"
#include "scene3d/material.h"
#include "scene3d/meshbuilders.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/surface.h"
#include "scene3d/vectorarray.h"
#include "win/windows.h"

namespace {

constexpr int32_t kSize = 1000;
constexpr int16_t kDotsPerInch = 300;
// A capped prism of 999 sides, each side cut into two triangles: 1,998 faces and 2 caps.
constexpr int kSides = 999;

template <class T>
foundation::CountedRef<T> Make() {
  return foundation::CountedRef<T>(foundation::TryNew<T>().release());
}

class CBenchScene {
 public:
  CBenchScene() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    (void)m_reference.InitFromDC(m_screen);

    scene3d::C3DVectorArray ring;
    for (int i = 0; i < kSides; ++i) {
      const double t = 2 * 3.141592653589793 * i / kSides;
      // A wavy outline, so that the faces differ in shade and depth.
      const double r = 300 + 40 * std::sin(7 * t);
      (void)ring.Append(
          {static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)), 0});
    }
    m_mesh = Make<scene3d::C3DPolygonMesh>();
    (void)scene3d::BuildExtrusionMesh(ring, {0, 0, 400}, 1, true, true, true, 1.0, 1.0, false,
                                      *m_mesh);
    m_node = Make<scene3d::C3DShapeNode>();
    m_node->SetGeometry(m_mesh.Get());
    m_material = Make<scene3d::C3DSpecularMaterial>();
    m_material->SetDiffuseBytes({200, 120, 60, 0});
    m_node->SetMaterial(m_material.Get());
    m_camera = foundation::CountedRef<scene3d::C3DCamera>(
        static_cast<scene3d::C3DCamera*>(scene3d::CreateCamera()));
    scene3d::SetCameraEye(*m_camera, {500, 700, 1200});
    scene3d::SetCameraTarget(*m_camera, {0, 0, 200});
    scene3d::SetCameraUp(*m_camera, {0, 0, 1});
    scene3d::SetCameraProjection(*m_camera, scene3d::PROJECTION_PERSPECTIVE);
    scene3d::SetCameraViewWidth(*m_camera, 900);
    m_light = Make<scene3d::C3DLight>();
    m_light->SetDirection(-1, 2, 3);
    m_light->Update();
    m_scene.SetRootNode(m_node.Get());
    m_scene.SetCamera(m_camera.Get());
    m_scene.AddLight(m_light.Get());
    m_scene.SetViewport(0, 0, kSize, kSize);
  }
  ~CBenchScene() {
    m_reference.InitWithoutDevice();
    DeleteDC(m_screen);
  }

  // A white off-screen surface of the size whose device says it has 300 dots per inch, the
  // scene's origin in its middle.
  bool Prepare(graphics::COffscreenContext& context) {
    if (!context.InitOffscreen(m_reference, kSize, kSize)) return false;
    context.Device()->m_caps.logPixelsX = kDotsPerInch;
    context.Device()->m_caps.logPixelsY = kDotsPerInch;
    const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
    (void)context.FillRectangle({0, 0, kSize, kSize}, &white);
    context.SetWorldToView({1, 0, 0, -1, kSize / 2.0, kSize / 2.0});
    context.SetClipRectDevice({0, 0, kSize, kSize});
    return true;
  }

  scene3d::C3DScene& Scene() { return m_scene; }
  uint16_t Faces() const { return m_mesh->GetFaceCount(); }

 private:
  HDC m_screen = 0;
  graphics::CRenderContext m_reference;
  foundation::CountedRef<scene3d::C3DPolygonMesh> m_mesh;
  foundation::CountedRef<scene3d::C3DShapeNode> m_node;
  foundation::CountedRef<scene3d::C3DSpecularMaterial> m_material;
  foundation::CountedRef<scene3d::C3DCamera> m_camera;
  foundation::CountedRef<scene3d::C3DLight> m_light;
  scene3d::C3DScene m_scene;
};

CBenchScene& BenchScene() {
  static CBenchScene scene;
  return scene;
}

// Each polygon of the painter's order drawn at once as a filled symbol in its colour.
bool DrawPolygon(const geometry::Path& path, const scene3d::SceneColour& colour, void* data) {
  auto& context = *static_cast<graphics::CRenderContext*>(data);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(
      scene3d::ColourComponentToByte(colour.red), scene3d::ColourComponentToByte(colour.green),
      scene3d::ColourComponentToByte(colour.blue)));
  context.SetInteriorFill(&fill, false);
  geometry::Path copy;
  geometry::CopyPath(path, copy);
  return context.DrawPath(copy) != 0;
}

void BM_SceneAsPixels(benchmark::State& state) {
  CBenchScene& bench = BenchScene();
  graphics::COffscreenContext context;
  if (!bench.Prepare(context)) {
    state.SkipWithError("no surface");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        bench.Scene().Render(&context, 0, scene3d::RENDERMODE_RASTER_VERTICES));
  }
  state.counters["faces"] = bench.Faces();
}

void BM_SceneAsPainterSymbols(benchmark::State& state) {
  CBenchScene& bench = BenchScene();
  graphics::COffscreenContext context;
  if (!bench.Prepare(context)) {
    state.SkipWithError("no surface");
    return;
  }
  context.SetLineFill(graphics::StockInvisibleLine(), false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.Scene().RenderScene(&context, 0, scene3d::RENDERMODE_POLYGONS,
                                                       DrawPolygon, &context));
  }
  state.counters["faces"] = bench.Faces();
}

BENCHMARK(BM_SceneAsPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneAsPainterSymbols)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
