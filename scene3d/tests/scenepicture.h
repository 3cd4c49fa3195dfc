// Scenes drawn onto an off-screen surface of the engine: a white 200 x 200 picture whose
// centre is the scene's origin (y up), polygons filled in light grey with their outlines in
// their shaded colour, lines in dark blue. Pixel (i, j) is the device point (i, j).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "scene3d/camera.h"
#include "scene3d/light.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/scene.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {

inline constexpr int32_t kPictureSize = 200;
inline constexpr uint32_t kPictureWhite = 0xFFFFFF;
inline constexpr uint32_t kPictureGrey = 0xC8C8C8;
inline constexpr uint32_t kPictureBlue = 0x000080;

class CScenePicture {
 public:
  CScenePicture() {
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(m_screen, 0);
    EXPECT_TRUE(m_reference.InitFromDC(m_screen));
  }
  ~CScenePicture() {
    m_reference.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  CScenePicture(const CScenePicture&) = delete;
  CScenePicture& operator=(const CScenePicture&) = delete;

  // The scene rendered in the mode; an empty picture when the surface could not be made.
  // A resolution other than 0 is what the surface's device says it has.
  platform::RgbImage Render(C3DScene& scene, int16_t mode, int16_t dotsPerInch = 0) {
    graphics::COffscreenContext context;
    if (!context.InitOffscreen(m_reference, kPictureSize, kPictureSize)) return {};
    if (dotsPerInch != 0) {
      context.Device()->m_caps.logPixelsX = dotsPerInch;
      context.Device()->m_caps.logPixelsY = dotsPerInch;
    }
    const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
    (void)context.FillRectangle({0, 0, kPictureSize, kPictureSize}, &white);
    const double half = kPictureSize / 2;
    context.SetWorldToView({1, 0, 0, -1, half, half});
    const graphics::CSolidFill grey(graphics::MakeRgbColor(0xC8, 0xC8, 0xC8));
    const graphics::CSolidLineFill blue(graphics::MakeRgbColor(0, 0, 0x80));
    context.SetInteriorFill(&grey, false);
    context.SetLineFill(&blue, false);
    scene.SetViewport(0, 0, kPictureSize, kPictureSize);
    EXPECT_TRUE(scene.Render(&context, 0, mode));
    platform::Surface* surface = platform::SurfaceOfBitmap(context.OffscreenBitmap());
    if (!surface) return {};
    return platform::SurfaceToRgb(*surface);
  }

 private:
  graphics::test::CEngineSession m_engine;
  HDC m_screen = 0;
  graphics::CRenderContext m_reference;
};

// The stored picture of a test (under tests/data/scene3d); INKSTRA_UPDATE_REFERENCES=1
// writes it instead.
inline std::string CompareWithStoredPicture(const platform::RgbImage& image, const char* name) {
  return testkit::CompareWithReference(
      image, std::string(INKSTRA_TEST_DATA) + "/scene3d/" + name + ".png");
}

// A scene of one node, seen in perspective from the eye, lit from the upper left front.
struct CPictureScene {
  explicit CPictureScene(C3DNode& root, const C3DVector& eye, double viewWidth = 2.0) {
    camera = MakePerspectiveCameraAt(eye, viewWidth);
    scene.SetRootNode(&root);
    scene.SetCamera(camera.Get());
    light->SetDirection(-1, 2, 3);
    light->Update();
    scene.AddLight(light.Get());
  }
  static foundation::CountedRef<C3DCamera> MakePerspectiveCameraAt(const C3DVector& eye,
                                                                   double viewWidth) {
    foundation::CountedRef<C3DCamera> c(static_cast<C3DCamera*>(CreateCamera()));
    SetCameraEye(*c, eye);
    SetCameraTarget(*c, {0, 0, 0});
    SetCameraUp(*c, {0, 1, 0});
    SetCameraProjection(*c, PROJECTION_PERSPECTIVE);
    SetCameraViewWidth(*c, viewWidth);
    return c;
  }
  // The point of the node's coordinates on the picture (device x, y).
  bool ToPicture(const C3DVector& model, double& x, double& y, double& z) {
    C3DVector p;
    if (!scene.TransformPoint(SCENELEVEL_MODEL, SCENELEVEL_PROJECTED, model, p)) return false;
    x = kPictureSize / 2 + double{p.x};
    y = kPictureSize / 2 - double{p.y};
    z = p.z;
    return true;
  }

  C3DScene scene;
  foundation::CountedRef<C3DCamera> camera;
  foundation::CountedRef<C3DLight> light = Make<C3DLight>();
};

// A lit material of the diffuse colour.
inline foundation::CountedRef<C3DSpecularMaterial> MakeLitMaterial(uint8_t r, uint8_t g,
                                                                   uint8_t b) {
  foundation::CountedRef<C3DSpecularMaterial> m = Make<C3DSpecularMaterial>();
  m->SetAmbientBytes(
      {static_cast<uint8_t>(r / 4), static_cast<uint8_t>(g / 4), static_cast<uint8_t>(b / 4), 0});
  m->SetDiffuseBytes({r, g, b, 0});
  return m;
}

// The distance from the point to the segment.
inline double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double ex = ax + t * dx - px;
  const double ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

inline uint32_t PixelAt(const platform::RgbImage& image, int32_t x, int32_t y) {
  return image
      .pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
}

}  // namespace scene3d::testing
