// A drawing written by the PostScript file device and rendered by Ghostscript looks like the
// engine's own off-screen render of it at the same resolution, up to the pixels along edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "platform/surface.h"
#include "printing/psdevice.h"
#include "printing/tests/psfixture.h"
#include "win/windows.h"

namespace printing {
namespace {

using pstest::PSDeviceTest;

// Two inches by one at 25400 units per inch, rendered at 300 dots per inch.
constexpr geometry::BoundsL kBox = {0, 0, 50800, 25400};
constexpr int32_t kDpi = 300, kWidth = 600, kHeight = 300;
// The pixels the two renders may differ in: those along the edges of the shapes, where the
// rasterisers' rules for pixel centres differ (under 1.5 % of the picture).
constexpr double kEdgeShare = 0.015;

void DrawFixture(graphics::CRenderContext& ctx) {
  graphics::CSolidLineFill black(graphics::MakeRgbColor(0, 0, 0), 0);
  ctx.SetLineFill(&black, false);
  graphics::CSolidFill yellow(graphics::MakeRgbColor(255, 220, 0));
  ctx.SetInteriorFill(&yellow, false);
  ctx.DrawRectangle({2540, 2540, 22860, 22860});
  graphics::CSolidFill blue(graphics::MakeRgbColor(30, 60, 200));
  ctx.SetInteriorFill(&blue, false);
  ctx.DrawEllipse({17780, 5080, 35560, 20320});
  graphics::CSolidFill red(graphics::MakeRgbColor(220, 20, 20));
  ctx.SetInteriorFill(&red, false);
  const geometry::PointL triangle[3] = {{33020, 22860}, {48260, 22860}, {40640, 3810}};
  ctx.DrawPolyline(triangle, 3, true);
  ctx.SetInteriorFill(nullptr, false);
  ctx.SetLineFill(nullptr, false);
}

TEST_F(PSDeviceTest, GhostscriptsRenderMatchesTheEnginesOwn) {
  PS_REQUIRE_TOOL("gs");
  PS_REQUIRE_TOOL("compare");
  // The PostScript side.
  const char* eps = "C:\\FIXTURE.EPS";
  {
    auto* device = new CPostScriptDevice;
    ASSERT_TRUE(device->InitForFile(eps, 0, PSPREVIEW_NONE, nullptr, 25400, kBox));
    graphics::CRenderContext ctx;
    ctx.InitWithoutDevice();
    ASSERT_EQ(ctx.AttachDevice(device), 1);
    ASSERT_EQ(ctx.SetUnitsPerInch(25400, false), 1);
    ctx.SetClipRectWorld(kBox);
    ASSERT_EQ(device->StartDoc(eps), 1);
    device->StartPage();
    DrawFixture(ctx);
    device->EndPage();
    ASSERT_EQ(device->EndDoc(), 1);
  }
  const std::string psPng = testkit::HostPath("C:\\FROMPS.PNG");
  pstest::ExpectCleanGs(testkit::HostPath(eps));
  const pstest::GsRun run = pstest::RunGs(
      testkit::HostPath(eps), {"-r300", "-dEPSCrop", "-sOutputFile=" + psPng}, "png16m");
  ASSERT_EQ(run.status, 0) << run.output;
  // The engine's side.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext reference;
  ASSERT_TRUE(reference.InitFromDC(screen));
  graphics::COffscreenContext off;
  ASSERT_TRUE(off.InitOffscreen(reference, kWidth, kHeight));
  const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
  off.SetFlags(off.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
  off.FillRectangle({0, 0, kWidth, kHeight}, &white);
  off.SetFlags(off.GetFlags() & ~graphics::RCFLAG_DEVICE_COORDS);
  const double k = double(kDpi) / 25400;
  off.SetViewToDevice({k, 0, 0, k, 0, 0});
  off.SetClipRectWorld(kBox);
  DrawFixture(off);
  const std::string enginePng = testkit::HostPath("C:\\ENGINE.PNG");
  platform::Surface* surface = platform::SurfaceOfBitmap(off.OffscreenBitmap());
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(platform::WritePng(*surface, enginePng));
  off.InitWithoutDevice();
  reference.InitWithoutDevice();
  DeleteDC(screen);
  // ImageMagick counts the differing pixels (on standard error).
  std::string out;
  const int status = testkit::RunTool({"compare", "-metric", "AE", "-fuzz", "10%", psPng, enginePng,
                                       testkit::HostPath("C:\\DIFF.PNG")},
                                      out);
  ASSERT_TRUE(status == 0 || status == 1) << out;
  const double differing = std::strtod(out.c_str(), nullptr);
  EXPECT_LE(differing, kEdgeShare * kWidth * kHeight) << out;
}

}  // namespace
}  // namespace printing
