// A scene of the engine's fills, lines, curves, text and a DIB image, drawn off-screen and
// written as a placeable metafile: another reader of metafiles (libwmf's wmf2svg, its SVG
// rasterised by librsvg) renders the file as the engine renders the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/bitmapref.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/metafilecontext.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using namespace graphics;

using SceneTest = test::EngineTest;

// The scene both contexts draw, in device pixels of a 240 x 160 page.
void DrawScene(CRenderContext& ctx, const ImageRef& dib) {
  CSolidFill blue(MakeRgbColor(0, 0, 255));
  CSolidFill yellow(MakeRgbColor(255, 215, 0));
  // Colours of SVG's own names: the reader writes every colour as the nearest name.
  CSolidFill orange(MakeRgbColor(255, 165, 0));
  CPatternFill hatch(HS_CROSS);
  hatch.SetForeColor(MakeRgbColor(0, 128, 0));
  hatch.SetBackColor(MakeRgbColor(255, 255, 255));
  // A dither: a pattern of built-in pattern 10 (a checker of two colours).
  CImageFill dither(true, 100, true);
  {
    auto pattern = std::make_unique<BitmapRef>();
    EXPECT_TRUE(
        MakePatternBitmapRef(10, MakeRgbColor(200, 0, 0), MakeRgbColor(255, 255, 255), *pattern));
    dither.TakeImage(MakeImageRef(std::move(pattern)));
  }
  CSolidLineFill black(MakeRgbColor(0, 0, 0));
  CSolidLineFill dashed(MakeRgbColor(0, 0, 0), PS_DASH);
  CWideLineFill wide;
  wide.widthX = wide.widthY = 9;
  wide.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(128, 0, 128)));

  // A page-sized white background: readers that map the drawing's extent onto their
  // canvas then map the page.
  CSolidFill white(MakeRgbColor(255, 255, 255));
  ctx.SetLineFill(StockInvisibleLine(), false);
  ctx.SetInteriorFill(&white, false);
  ctx.DrawRectangle({0, 0, 239, 159});
  ctx.SetLineFill(&black, false);
  ctx.SetInteriorFill(&blue, false);
  ctx.DrawRectangle({10, 10, 70, 50});
  ctx.SetInteriorFill(&orange, false);
  ctx.DrawEllipse({120, 100, 180, 130});
  ctx.SetInteriorFill(&hatch, false);
  ctx.DrawEllipse({90, 10, 160, 60});
  ctx.SetInteriorFill(&dither, false);
  ctx.DrawRectangle({175, 10, 230, 60});
  ctx.SetInteriorFill(&yellow, false);
  ctx.DrawArc({10, 70, 80, 140}, {80, 105}, {45, 70}, 1, 1);
  ctx.SetInteriorFill(StockInvisibleFill(), false);
  ctx.SetLineFill(&dashed, false);
  const PointL zigzag[4] = {{95, 70}, {125, 95}, {155, 70}, {185, 95}};
  ctx.DrawPolyline(zigzag, 4, false);
  ctx.SetLineFill(&wide, false);
  const PointL bar[2] = {{100, 145}, {200, 145}};
  ctx.DrawPolyline(bar, 2, false);
  ctx.SetLineFill(&black, false);
  ctx.DrawArc({195, 70, 235, 110}, {235, 90}, {195, 90}, 0, 0);
  ctx.DrawImage({200, 115, 232, 131}, dib, nullptr, SRCCOPY);
  ctx.Device()->TextOut("Scene", 5, {20, 145}, nullptr, nullptr, ctx.MakeDrawState(&blue, nullptr));
}

// A 32 x 16 24-bit DIB image in four colour blocks.
ImageRef MakeDib() {
  auto dib = std::make_unique<DibImage>();
  EXPECT_TRUE(InitDibImage(32, 16, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 15, 7}, MakeRgbColor(255, 0, 0));
  dib->FillRect({16, 0, 31, 7}, MakeRgbColor(0, 200, 0));
  dib->FillRect({0, 8, 15, 15}, MakeRgbColor(0, 0, 255));
  dib->FillRect({16, 8, 31, 15}, MakeRgbColor(40, 40, 40));
  return MakeImageRef(std::move(dib));
}

TEST_F(SceneTest, AnotherReaderRendersThePlaceableSceneAsTheEngineDoes) {
  m_engine.RestartOnDefaultDesktop();
  constexpr int32_t kW = 240, kH = 160;
  const ImageRef dib = MakeDib();
  // The engine's own rendering.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  COffscreenContext off;
  ASSERT_TRUE(off.InitOffscreen(ref, kW, kH));
  PatBlt(off.GetDC(), 0, 0, kW, kH, WHITENESS);
  DrawScene(off, dib);
  const platform::RgbImage engine =
      platform::SurfaceToRgb(*platform::SurfaceOfBitmap(off.OffscreenBitmap()));
  // The same scene as a placeable metafile of the page at 96 units per inch.
  {
    CMetafileContext meta;
    ASSERT_TRUE(meta.InitForMetafileFile("C:\\SCENE.WMF", 96, {0, 0, kW - 1, kH - 1}));
    DrawScene(meta, dib);
    ASSERT_EQ(meta.CloseMetafileOutput(), 1);
  }
  off.InitWithoutDevice();
  ref.InitWithoutDevice();
  DeleteDC(screen);
  const std::string wmf = testkit::HostPath("C:\\SCENE.WMF");
  const std::string svg = testkit::Home() + "/scene.svg", png = testkit::Home() + "/scene.png";
  std::string log;
  ASSERT_EQ(testkit::RunTool({"wmf2svg", "-o", svg, wmf}, log), 0) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  // wmf2svg writes images as xlink:href without declaring the namespace, which strict
  // readers refuse: it is declared before rasterising.
  std::string text = testkit::ReadHostFile(svg);
  const size_t open = text.find("<svg");
  ASSERT_NE(open, std::string::npos);
  if (text.find("xmlns:xlink") == std::string::npos)
    text.insert(open + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
  // Edges are rendered without anti-aliasing, as the engine renders them.
  text.insert(open + 4, " shape-rendering=\"crispEdges\"");
  // It writes the ends of a pie's arc relative to its centre: the centre, the point its
  // path closes through, is added back.
  for (size_t at = text.find("<path d=\"M"); at != std::string::npos;
       at = text.find("<path d=\"M", at + 1)) {
    const size_t m = at + 10, end = text.find('"', m);
    double x0, y0, rx, ry, rot, x1, y1, cx, cy;
    int large, sweep;
    if (std::sscanf(text.c_str() + m, "%lf,%lf A%lf,%lf %lf %d,%d %lf,%lf L%lf,%lf Z", &x0, &y0,
                    &rx, &ry, &rot, &large, &sweep, &x1, &y1, &cx, &cy) != 11) {
      continue;
    }
    char fixed[256];
    std::snprintf(fixed, sizeof fixed, "%f,%f A%f,%f %f %d,%d %f,%f L%f,%f Z", x0 + cx, y0 + cy, rx,
                  ry, rot, large, sweep, x1 + cx, y1 + cy, cx, cy);
    text.replace(m, end - m, fixed);
  }
  // It draws every fill at half opacity while the background mode is transparent, which in
  // GDI concerns hatches and dashes only.
  for (size_t at = text.find("fill-opacity:0.5"); at != std::string::npos;
       at = text.find("fill-opacity:0.5", at))
    text.replace(at, 16, "fill-opacity:1.0");
  // It maps the drawing's extent onto its canvas with a margin of its own: the page's
  // background rectangle, the first element, tells where it put the page, and the content
  // is mapped back onto the page.
  {
    const size_t rect = text.find("<rect");
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_NE(rect, std::string::npos);
    ASSERT_EQ(std::sscanf(text.c_str() + rect,
                          "<rect x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"", &x, &y, &w, &h),
              4);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    char group[160];
    std::snprintf(group, sizeof group, "<g transform=\"matrix(%f 0 0 %f %f %f)\">", kW / w, kH / h,
                  -x * kW / w, -y * kH / h);
    text.insert(rect, group);
    text.insert(text.rfind("</svg>"), "</g>\n");
  }
  // It also leaves the fill of polylines unsaid, which SVG takes as black.
  for (size_t at = text.find("<polyline"); at != std::string::npos;
       at = text.find("<polyline", at + 1)) {
    const size_t style = text.find("style=\"", at);
    if (style != std::string::npos && text.find("fill:", style) > text.find('"', style + 7))
      text.insert(style + 7, "fill:none; ");
  }
  ASSERT_TRUE(testkit::WriteHostFile(svg, text));
  ASSERT_EQ(testkit::RunTool({"rsvg-convert", "-w", std::to_string(kW), "-h", std::to_string(kH),
                              "-b", "white", "-o", png, svg},
                             log),
            0)
      << log;
  platform::RgbImage other;
  ASSERT_TRUE(platform::ReadPng(png, other));
  ASSERT_EQ(other.width, kW);
  ASSERT_EQ(other.height, kH);
  // Where libwmf's SVG writer is known to lose what the metafile says (hatch and pattern
  // brushes become plain colours, arcs, chords and pies are drawn about the wrong centre,
  // images are placed with their offset twice, text takes the reader's own font), the
  // pixels are not compared; the elements it wrote there are checked below instead.
  const BoundsL masked[] = {{88, 8, 162, 62},    {173, 8, 232, 62},    {8, 68, 82, 142},
                            {193, 68, 237, 112}, {196, 104, 239, 135}, {10, 132, 90, 159}};
  auto maskedAt = [&](int32_t x, int32_t y) {
    for (const BoundsL& m : masked)
      if (x >= m.left && x <= m.right && y >= m.top && y <= m.bottom) return true;
    return false;
  };
  // The tolerance: anti-aliased edges and the reader's dash lengths differ by design. Of
  // the pixels compared at most 3% may differ by more than 96 in a channel, and the mean
  // difference per channel stays below 6.
  size_t compared = 0, far = 0;
  double sum = 0;
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      if (maskedAt(x, y)) continue;
      const size_t i = size_t(y) * size_t(kW) + size_t(x);
      const uint32_t a = engine.pixels[i], b = other.pixels[i];
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
        sum += d;
      }
      far += worst > 96;
      ++compared;
    }
  }
  const double farShare = double(far) / double(compared);
  const double mean = sum / (3.0 * double(compared));
  EXPECT_LT(farShare, 0.03) << "mean " << mean;
  EXPECT_LT(mean, 6.0) << "far " << farShare;
  if (const char* keep = std::getenv("INKSTRA_KEEP_SCENE")) {
    platform::WritePng(engine, std::string(keep) + "/engine.png");
    testkit::WriteHostFile(std::string(keep) + "/scene.svg", text);
    testkit::WriteHostFile(std::string(keep) + "/scene.png", testkit::ReadHostFile(png));
    testkit::WriteHostFile(std::string(keep) + "/scene.wmf", testkit::ReadHostFile(wmf));
  }
  auto at = [&](const platform::RgbImage& img, int x, int y) {
    return img.pixels[size_t(y) * size_t(kW) + size_t(x)] & 0xFFFFFF;
  };
  EXPECT_EQ(at(other, 40, 30), at(engine, 40, 30));      // solid fill
  EXPECT_EQ(at(other, 150, 115), at(engine, 150, 115));  // the ellipse
  EXPECT_EQ(at(other, 150, 145), at(engine, 150, 145));  // the wide line
  // The masked elements, as wmf2svg wrote them: the hatched ellipse and the pattern
  // square in their places, the pie, the arc, the text and the image, whose pixels libwmf
  // writes to a file of its own.
  auto number = [&](const std::string& element, const char* attribute) {
    const std::string key = std::string(attribute) + "=\"";
    const size_t at = element.find(key);
    return at == std::string::npos ? -1.0 : std::atof(element.c_str() + at + key.size());
  };
  std::vector<std::string> elements;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    elements.push_back(text.substr(at, text.find('>', at) - at));
  auto find = [&](const char* tag, auto&& test) {
    for (const std::string& e : elements)
      if (e.rfind(tag, 0) == 0 && test(e)) return true;
    return false;
  };
  auto near = [](double a, double b) { return std::abs(a - b) <= 2.0; };
  EXPECT_TRUE(find("<ellipse", [&](const std::string& e) {
    return near(number(e, "cx"), 125.5) && near(number(e, "cy"), 35.5) &&
           e.find("fill:green") != std::string::npos;
  }));
  EXPECT_TRUE(find("<rect", [&](const std::string& e) {
    return near(number(e, "x"), 175) && near(number(e, "y"), 10) && near(number(e, "width"), 56);
  }));
  EXPECT_TRUE(
      find("<path", [&](const std::string& e) { return e.find(" A") != std::string::npos; }));
  EXPECT_TRUE(find("<ellipse", [&](const std::string& e) {
    return near(number(e, "cx"), 215.5) && e.find("fill:none") != std::string::npos;
  }));
  EXPECT_NE(text.find(">Scene</text>"), std::string::npos);
  platform::RgbImage image;
  ASSERT_TRUE(platform::ReadPng(wmf + "-1.png", image));
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 16);
  EXPECT_EQ(image.pixels[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixels[31] & 0xFFFFFF, 0x00C800u);
  EXPECT_EQ(image.pixels[15 * 32] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixels[15 * 32 + 31] & 0xFFFFFF, 0x282828u);
}

}  // namespace
}  // namespace imaging
