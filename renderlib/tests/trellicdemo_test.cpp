// The sample client run as a client runs it: its listing of a fixture drawing, and its PNG of
// page 1 against the engine's own render of the same page, pixel for pixel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/ellipseshape.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "renderlib/pagedrawing.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

namespace fs = std::filesystem;

// The size reaches the program as its third and fourth arguments and sizes the engine's bitmap
// too; the pixel comparison needs both to agree.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

const graphics::CSolidFill kPaper(graphics::MakeRgbColor(250, 240, 200));
const graphics::CInvisibleFill kClear;

// Both pages go into the fixture file, but only the first is rendered for comparison. The second,
// with an empty layer and an invisible fill, is there for the listing.
std::vector<PageSpec> DemoPages() {
  return {PageSpec{{LayerSpec{{RectSpec{10, 10, 90, 50, true, "Slab"},
                               RectSpec{30, 30, 120, 100, false, "Outline"}},
                              true,
                              "Structure"},
                    LayerSpec{{RectSpec{60, 5, 70, 15, true}}, false, "Notes"}},
                   "Ground floor",
                   0,
                   &kPaper},
          PageSpec{{LayerSpec{{}, true, "Empty"}}, "Roof", 0, &kClear}};
}

// The page as the engine draws it without the library: a context on a memory DC, the fit of
// the page's bounds, the page's fill and then the page.
platform::RgbImage EngineRender(const document::CPage& page) {
  // Paired with ReleaseEngineUser below; the context and the page drawing have to stay between the
  // two calls.
  graphics::AddEngineUser();
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a 1 by 1 monochrome bitmap and a
  // bitmap compatible with it would be monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A new bitmap has undefined contents, so whatever the drawing leaves uncovered must be given a
  // known colour first.
  PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
  {
    graphics::CRenderContext ctx;
    EXPECT_TRUE(ctx.InitFromDC(dc));
    ctx.SetUnitsPerInch(25400, false);
    {
      // The paper covers the whole bitmap, so it is drawn before the page's view and clip are set;
      // the inner scope keeps its fill and line settings to this one rectangle.
      graphics::CRenderContext::AttributeSaver saved(ctx);
      ctx.SetInteriorFill(page.GetAttr3(), false);
      ctx.SetLineFill(graphics::StockInvisibleLine(), false);
      (void)ctx.DrawRectangle(ctx.Transform().DeviceToWorldRect({0, 0, kWidth, kHeight}));
    }
    const geometry::BoundsL bounds = renderlib::GetPageDrawingBounds(page, nullptr);
    // The target rectangle leaves a margin of 2 pixels on each side, so the page is fitted into
    // 156 by 116 of the 160 by 120.
    geometry::AffineMatrix view;
    (void)renderlib::FitPageToRect(view, {2, 2, kWidth - 2, kHeight - 2}, bounds, ctx);
    ctx.SetWorldToView(view);
    ctx.SetClipRectWorld(bounds);
    EXPECT_EQ(page.Enumerate(ctx, 0), 1);
    ctx.CloseDC();
  }
  platform::RgbImage image;
  image.width = kWidth;
  image.height = kHeight;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // A COLORREF has red in its lowest byte, while the image wants red highest: the paper colour
      // (250, 240, 200) becomes 0xFAF0C8.
      image.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
                             GetBValue(c));
    }
  }
  // The bitmap has to be out of the DC before it is deleted, so the old one is selected back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  graphics::ReleaseEngineUser();
  return image;
}

// std::system answers a wait status, not an exit code, so it is unpacked here; -1 stands for a
// command that did not end normally.
int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using SampleClientTest = TrellicTest;

TEST_F(SampleClientTest, ListsTheDrawingAndDrawsPageOneAsTheEngineDoes) {
  const std::vector<PageSpec> pages = DemoPages();
  WriteDrawing("C:\\DEMO.IK4", pages);
  const fs::path program = fs::canonical("/proc/self/exe").parent_path() / "trellicdemo";
  const std::string png = testkit::Home() + "/demo.png";
  const std::string listing = testkit::Home() + "/demo.txt";
  ASSERT_EQ(RunCommand("'" + program.string() + "' '" + testkit::DriveC("DEMO.IK4") + "' '" + png +
                       "' " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " > '" +
                       listing + "' 2>&1"),
            0)
      << testkit::ReadHostFile(listing);
  std::string expected =
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/renderlib/trellicdemo.txt");
  std::string got = testkit::ReadHostFile(listing);
  // The PNG's name is the test's own.
  const size_t at = got.find(png);
  ASSERT_NE(at, std::string::npos) << got;
  // The listing repeats the path it was given, which depends on the test's home directory, so it
  // is replaced by the fixed name the expected text uses.
  got.replace(at, png.size(), "demo.png");
  EXPECT_EQ(got, expected);

  const std::string engine = testkit::Home() + "/engine.png";
  ASSERT_TRUE(platform::WritePng(EngineRender(*MakePage(pages[0])), engine));
  const std::string metric = testkit::Home() + "/metric.txt";
  // The AE metric counts the differing pixels. The tool prints it on its error stream, hence the
  // redirection of 2, and null: discards the difference image.
  EXPECT_EQ(
      RunCommand("compare -metric AE '" + png + "' '" + engine + "' null: 2> '" + metric + "'"), 0);
  EXPECT_EQ(testkit::ReadHostFile(metric), "0");

  // Arguments it cannot use, and a file that is no drawing.
  EXPECT_EQ(RunCommand("'" + program.string() + "' > /dev/null 2>&1"), 1);
  // A width of 0 is refused with status 1, as missing arguments are; a file that cannot be opened
  // as a drawing gives 2.
  EXPECT_EQ(RunCommand("'" + program.string() + "' x y 0 5 > /dev/null 2>&1"), 1);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("JUNK.IK4"), "RIFF junk"));
  EXPECT_EQ(RunCommand("'" + program.string() + "' 'C:\\JUNK.IK4' '" + png + "' > /dev/null 2>&1"),
            2);
}

}  // namespace
}  // namespace trellictest
