// Off-screen pictures of the engine compared pixel for pixel with reference PNGs under
// tests/data/graphics (INKSTRA_UPDATE_REFERENCES=1 writes them instead).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace graphics::test {

class PictureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
  }
  void TearDown() override {
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  // A white off-screen context of w x h pixels, one unit a pixel, in device coordinates.
  void MakeOffscreen(COffscreenContext& ctx, int32_t w = 256, int32_t h = 256) {
    ASSERT_TRUE(ctx.InitOffscreen(m_ref, w, h));
    const CSolidFill white(MakeRgbColor(255, 255, 255), FILLRULE_ALTERNATE);
    ctx.FillRectangle({0, 0, w, h}, &white);
    ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  }
  void ExpectReference(COffscreenContext& ctx, const std::string& name) {
    ExpectReferenceIn(ctx, "graphics", name);
  }
  // The same, with the reference in another folder of tests/data.
  void ExpectReferenceIn(COffscreenContext& ctx, const std::string& folder,
                         const std::string& name) {
    platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/" + folder + "/" + name + ".png";
    EXPECT_EQ(testkit::CompareWithReference(platform::SurfaceToRgb(*surface), path), "");
  }

  HDC m_screen = 0;
  CRenderContext m_ref;
};

}  // namespace graphics::test
