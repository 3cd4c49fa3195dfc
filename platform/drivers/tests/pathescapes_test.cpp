// The PostScript driver's path escapes: shapes collected between BEGIN_PATH and END_PATH
// become PostScript paths (with curves), END_PATH shows them with its PATHINFO, and
// CLIP_TO_PATH clips the PostScript and the GDI drawing that follow until the restore.
// Ghostscript renders every job.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/drivers/tests/print_test_util.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace {

using printtest::Host;
using printtest::RunTool;

#pragma pack(push, 1)
struct PathInfo {
  int16_t renderMode;
  uint8_t fillMode, bkMode;
  LOGPEN pen;
  LOGBRUSH brush;
  COLORREF bkColor;
};
#pragma pack(pop)
static_assert(sizeof(PathInfo) == 26);

int Esc(HDC dc, int escape, const void* in, int bytes, void* out = nullptr) {
  return Escape(dc, escape, bytes, static_cast<LPCSTR>(in), out);
}

int EndPath(HDC dc, int16_t mode, LOGBRUSH brush = {BS_NULL, 0, 0},
            LOGPEN pen = {PS_NULL, {0, 0}, 0}) {
  PathInfo info{mode, ALTERNATE, TRANSPARENT, pen, brush, RGB(255, 255, 255)};
  return Esc(dc, END_PATH, &info, sizeof info);
}

int Clip(HDC dc, int16_t mode, int16_t fillMode = ALTERNATE) {
  const int16_t in[2] = {mode, fillMode};
  return Esc(dc, CLIP_TO_PATH, in, sizeof in);
}

int SendPostScript(HDC dc, const std::string& text) {
  std::string buf(2, '\0');
  const uint16_t n = uint16_t(text.size());
  std::memcpy(buf.data(), &n, 2);
  buf += text;
  return Escape(dc, POSTSCRIPT_DATA, 0, buf.data(), nullptr);
}

// Renders the job at 30 dpi (a tenth of the printer's): pixel (x, y) of the page is
// printer pixel (10 x - 75, 10 y - 75) of the printable area.
bool Render(const std::string& dosJob, platform::RgbImage& img, std::string& log) {
  const std::string png = testkit::Home() + "/paths.png";
  if (RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r30",
               "-sOutputFile=" + png, Host(dosJob)},
              log) != 0)
    return false;
  return log.find("Error") == std::string::npos && platform::ReadPng(png, img);
}

uint32_t At(const platform::RgbImage& img, int px, int py) {
  // Printer pixels of the printable area to the 30 dpi rendering.
  const int x = (px + 75) / 10, y = (py + 75) / 10;
  return img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
}

TEST(PathEscapes, OutsideAPageOrPathTheyFail) {
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_LT(Esc(dc, BEGIN_PATH, nullptr, 0), 0);  // no page
  DOCINFO di{10, "Paths", "C:\\NOPATH.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_LT(EndPath(dc, 1), 0);  // no path begun
  EXPECT_LT(Clip(dc, 1), 0);     // nothing saved
  const int16_t bezier = 2, lines = 1, bad = 7;
  EXPECT_EQ(Esc(dc, SET_POLY_MODE, &bezier, 2), lines);  // the mode before
  EXPECT_EQ(Esc(dc, SET_POLY_MODE, &bad, 2), 0);
  EXPECT_EQ(Esc(dc, SET_POLY_MODE, &lines, 2), bezier);
  EXPECT_EQ(Esc(dc, BEGIN_PATH, nullptr, 0), 1);
  EXPECT_EQ(Esc(dc, BEGIN_PATH, nullptr, 0), 2);  // nested: one path
  EXPECT_EQ(EndPath(dc, 0), 1);
  EXPECT_EQ(EndPath(dc, 0), 1);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
}

TEST(PathEscapes, ClipAndShowPathsAsGhostscriptRendersThem) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_COLOR;
  dm.dmColor = DMCOLOR_COLOR;
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", &dm);
  ASSERT_NE(dc, 0);
  DOCINFO di{10, "Paths", "C:\\PATHS.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);

  // A clip to the circle on (500, 500) of radius 250, collected in two nested groups
  // as the engine sends them.
  ASSERT_GT(Clip(dc, 0), 0);
  ASSERT_GT(Esc(dc, BEGIN_PATH, nullptr, 0), 0);
  ASSERT_GT(Esc(dc, BEGIN_PATH, nullptr, 0), 0);
  EXPECT_TRUE(Ellipse(dc, 250, 250, 750, 750));
  ASSERT_GT(EndPath(dc, 0), 0);
  ASSERT_GT(EndPath(dc, 0), 0);
  ASSERT_GT(Clip(dc, 2), 0);
  // Inside the clip: PostScript of the program and a GDI rectangle, both wider than it.
  EXPECT_GT(SendPostScript(dc, "0 0 1 setrgbcolor 0 0 1200 500 rectfill\n"), 0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 500, 1200, 1000);
  ASSERT_GT(Clip(dc, 1), 0);
  // After the restore nothing is clipped.
  Rectangle(dc, 100, 1100, 300, 1150);

  // A closed Bezier path, filled green and outlined: a lens between (200, 1300) and
  // (800, 1300), 75 above and below it.
  const int16_t bezier = 2;
  const int16_t lines = Esc(dc, SET_POLY_MODE, &bezier, 2);
  ASSERT_GT(lines, 0);
  ASSERT_GT(Esc(dc, BEGIN_PATH, nullptr, 0), 0);
  const POINT lens[7] = {{200, 1300}, {400, 1200}, {600, 1200}, {800, 1300},
                         {600, 1400}, {400, 1400}, {200, 1300}};
  EXPECT_TRUE(Polygon(dc, lens, 7));
  ASSERT_GT(
      EndPath(dc, 2, LOGBRUSH{BS_SOLID, RGB(0, 255, 0), 0}, LOGPEN{PS_SOLID, {4, 0}, RGB(0, 0, 0)}),
      0);
  EXPECT_EQ(Esc(dc, SET_POLY_MODE, &lines, 2), bezier);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  DeleteObject(red);

  const std::string job = testkit::ReadHostFile(Host("C:\\PATHS.PS"));
  EXPECT_NE(job.find(" curveto\n"), std::string::npos);
  EXPECT_NE(job.find("eoclip newpath\n"), std::string::npos);
  platform::RgbImage img;
  std::string log;
  ASSERT_TRUE(Render("C:\\PATHS.PS", img, log)) << log;
  EXPECT_EQ(At(img, 500, 400), 0x0000FFu);  // PostScript inside the circle
  EXPECT_EQ(At(img, 150, 400), 0xFFFFFFu);  // and outside it
  EXPECT_EQ(At(img, 900, 450), 0xFFFFFFu);
  EXPECT_EQ(At(img, 500, 650), 0xFF0000u);   // GDI inside
  EXPECT_EQ(At(img, 250, 650), 0xFFFFFFu);   // and outside
  EXPECT_EQ(At(img, 500, 800), 0xFFFFFFu);   // below the circle
  EXPECT_EQ(At(img, 200, 1125), 0xFF0000u);  // after the restore
  EXPECT_EQ(At(img, 500, 1300), 0x00FF00u);  // the lens's inside
  EXPECT_EQ(At(img, 500, 1245), 0x00FF00u);  // under its curved top (1225)
  EXPECT_EQ(At(img, 500, 1205), 0xFFFFFFu);  // above it: a curve, not the control polygon
  EXPECT_EQ(At(img, 900, 1300), 0xFFFFFFu);
}

TEST(PathEscapes, BezierPointsOutsideAPathAreDrawnAsCurves) {
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", nullptr);
  ASSERT_NE(dc, 0);
  DOCINFO di{10, "Curve", "C:\\CURVE.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  const int16_t bezier = 2;
  ASSERT_GT(Esc(dc, SET_POLY_MODE, &bezier, 2), 0);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const POINT lens[7] = {{400, 600},  {800, 300}, {1200, 300}, {1600, 600},
                         {1200, 900}, {800, 900}, {400, 600}};
  EXPECT_TRUE(Polygon(dc, lens, 7));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  platform::RgbImage img;
  std::string log;
  ASSERT_TRUE(Render("C:\\CURVE.PS", img, log)) << log;
  EXPECT_EQ(At(img, 1000, 600) & 0xFF, 0u);
  EXPECT_EQ(At(img, 1000, 400) & 0xFF, 0u);
  EXPECT_EQ(At(img, 1000, 330) & 0xFF, 0xFFu);
}

}  // namespace
