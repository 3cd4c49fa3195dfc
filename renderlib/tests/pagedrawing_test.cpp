// DRAWPAGE and GETSYMBOLUNION: the page painted or not, the background page beneath it, the
// fit into the client's rectangle and the mapping it leaves for the coordinate exports, and
// metafile contexts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

// The placeable header that metafile readers take the frame and the inch from.
std::string PlaceableHeader(int16_t right, int16_t bottom, uint16_t inch) {
  const uint16_t words[10] = {0xCDD7,          0x9AC6,           0,    0, 0,
                              uint16_t(right), uint16_t(bottom), inch, 0, 0};
  uint16_t sum = 0;
  std::string out;
  for (const uint16_t w : words) {
    sum ^= w;
    out += char(w & 0xFF);
    out += char(w >> 8);
  }
  out += char(sum & 0xFF);
  out += char(sum >> 8);
  return out;
}

const graphics::CSolidFill kRedFill(graphics::MakeRgbColor(255, 0, 0));
const graphics::CSolidFill kGreenFill(graphics::MakeRgbColor(0, 255, 0));
const graphics::CInvisibleFill kNoFill;

using PageDrawingTest = TrellicTest;

TEST_F(PageDrawingTest, PaintingTheDestinationAndTheBackgroundPage) {
  // A small symbol in the middle of the page, on a red page; the background page is green
  // with a symbol of its own in a corner.
  PageSpec page{{LayerSpec{{RectSpec{40, 40, 60, 60, true}}}}, "Page", 0, &kRedFill};
  PageSpec background{{LayerSpec{{RectSpec{0, 0, 10, 10, true}}}}, "Master", 0, &kGreenFill};
  const HDRAWING h = Load({page}, {background});
  ASSERT_NE(h, 0u);
  struct Case {
    WORD flags;
    bool pageFill;
    COLORREF corner;
  } cases[] = {{0, false, RGB(255, 255, 255)},
               {1, true, RGB(255, 0, 0)},
               {2, false, RGB(255, 255, 255)},
               {3, true, RGB(255, 0, 0)}};
  for (const Case& c : cases) {
    CBitmapDC bitmap(100, 100);
    RECT dest{0, 0, 100, 100};
    EXPECT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, c.flags), 1) << c.flags;
    EXPECT_EQ(GetPixel(bitmap.dc(), 99, 0), c.corner) << c.flags;
    // The symbol of the page is drawn in its own fill either way.
    EXPECT_EQ(GetPixel(bitmap.dc(), 75, 75), RGB(30, 120, 200)) << c.flags;
    // The background's symbol only with flag 2, at the top left of the fitted content.
    const bool drawsBackground = (c.flags & TRELLIC_DRAW_BACKGROUND) != 0;
    EXPECT_EQ(GetPixel(bitmap.dc(), 4, 4) == RGB(30, 120, 200), drawsBackground) << c.flags;
  }
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);

  // Without a fill of its own the page takes the background's, when the background is drawn.
  page.fill = &kNoFill;
  const HDRAWING unfilled = Load({page}, {background}, "C:\\NOFILL.IK4");
  ASSERT_NE(unfilled, 0u);
  for (const WORD flags : {WORD(1), WORD(3)}) {
    CBitmapDC bitmap(100, 100);
    RECT dest{0, 0, 100, 100};
    EXPECT_EQ(TR(DRAWPAGE)(unfilled, bitmap.dc(), &dest, nullptr, flags), 1);
    EXPECT_EQ(GetPixel(bitmap.dc(), 99, 0), flags == 3 ? RGB(0, 255, 0) : RGB(255, 255, 255))
        << flags;
  }
  EXPECT_EQ(TR(FREEDRAWING)(unfilled), 1);

  // A background page list whose first page is hidden is no background.
  background.layers[0].rects[0].filled = true;
  document::CDrawing drawing;
  drawing.SetFileName("C:\\HIDDEN.IK4");
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  ASSERT_TRUE(drawing.AppendPart(MakePageList(document::PAGELIST_PAGES, {page})));
  auto master = MakePageList(document::PAGELIST_MASTER, {background});
  master->PageAt(0)->Props().SetProperty(document::PROP_SHOWN, 0);
  ASSERT_TRUE(drawing.AppendPart(std::move(master)));
  ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x30000000));
  const HDRAWING hidden = TR(LOADDRAWING)("C:\\HIDDEN.IK4");
  ASSERT_NE(hidden, 0u);
  CBitmapDC bitmap(100, 100);
  RECT dest{0, 0, 100, 100};
  EXPECT_EQ(TR(DRAWPAGE)(hidden, bitmap.dc(), &dest, nullptr, 3), 1);
  EXPECT_EQ(GetPixel(bitmap.dc(), 99, 0), RGB(255, 255, 255));
  EXPECT_EQ(TR(FREEDRAWING)(hidden), 1);
}

// Pages that carry no fill of their own (every page of an older drawing, and the pages the
// editor adds to a drawing) are on paper: each answers white and is painted white, on a
// bitmap that was black.
TEST_F(PageDrawingTest, PagesWithoutAFillOfTheirOwnAreWhite) {
  std::vector<std::string> files;
  for (const char* name :
       {"text5.ik4", "raster22.ik4", "group2.drw", "tiles27.ik4", "pathtext29.drw"}) {
    ASSERT_TRUE(testkit::WriteHostFile(
        testkit::DriveC(name),
        testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/nativefile/older/" + name)));
    files.push_back(std::string("C:\\") + name);
  }
  WriteDrawing("C:\\THREE.IK4", {PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20, true}}}}},
                                 PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20, true}}}}},
                                 PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20, true}}}}}});
  files.push_back("C:\\THREE.IK4");
  for (const std::string& file : files) {
    const HDRAWING h = TR(LOADDRAWING)(file.c_str());
    ASSERT_NE(h, 0u) << file;
    for (int16_t page = 1; page <= TR(GETNUMBEROFPAGES)(h); ++page) {
      ASSERT_EQ(TR(SETCURRENTPAGE)(h, page), 1);
      int16_t type = 0;
      COLORREF one = 1, two = 1;
      ASSERT_EQ(TR(GETPAGECOLOR)(h, &type, &one, &two), 1) << file << " " << page;
      EXPECT_EQ(type, TRELLIC_FILL_SOLID) << file << " " << page;
      EXPECT_EQ(one, RGB(255, 255, 255)) << file << " " << page;
      CBitmapDC bitmap(160, 120);
      PatBlt(bitmap.dc(), 0, 0, 160, 120, BLACKNESS);
      RECT dest{0, 0, 160, 120};
      EXPECT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, 3), 1) << file << " " << page;
      for (const POINT corner : {POINT{0, 0}, POINT{159, 0}, POINT{0, 119}, POINT{159, 119}}) {
        EXPECT_EQ(GetPixel(bitmap.dc(), corner.x, corner.y), RGB(255, 255, 255))
            << file << " " << page << " " << corner.x << "," << corner.y;
      }
    }
    EXPECT_EQ(TR(FREEDRAWING)(h), 1);
  }
}

// Unpainted, the page is drawn in the walk mode of printing and previews (0x3E3F: among its
// bits, layers kept out of printing are left out); painted, in mode 0, which draws them.
TEST_F(PageDrawingTest, TheDrawModeFollowsThePaintFlag) {
  const HDRAWING h =
      Load({PageSpec{{LayerSpec{{RectSpec{0, 0, 50, 50, true}}},
                      LayerSpec{{RectSpec{50, 50, 100, 100, true}}, true, nullptr, false}}}});
  ASSERT_NE(h, 0u);
  for (const WORD flags : {WORD(0), WORD(1)}) {
    CBitmapDC bitmap(100, 100);
    RECT dest{0, 0, 100, 100};
    ASSERT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, flags), 1);
    EXPECT_EQ(GetPixel(bitmap.dc(), 25, 25), RGB(30, 120, 200)) << flags;
    EXPECT_EQ(GetPixel(bitmap.dc(), 75, 75) == RGB(30, 120, 200), flags == 1) << flags;
  }
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageDrawingTest, TheFitAndTheMappingItLeaves) {
  // A square of 2 inches; its one symbol fills it.
  const HDRAWING h = Load({PageSpec{{LayerSpec{{RectSpec{0, 0, 192, 192, true}}}}}});
  ASSERT_NE(h, 0u);
  const HSYMBOL s = TR(ENUMSYMBOLS)(
      h, [](HSYMBOL, LPARAM) -> int16_t { return 1; }, 0, 0);
  struct Case {
    RECT dest;
    RECT fitted;
  } cases[] = {
      {{0, 0, 300, 100}, {102, 2, 198, 98}},     // wide: the height minus 4, centred
      {{0, 0, 100, 300}, {2, 102, 98, 198}},     // tall: the width minus 4, centred
      {{10, 20, 110, 120}, {12, 22, 108, 118}},  // placed where the rectangle is
  };
  for (const Case& c : cases) {
    CBitmapDC bitmap(320, 320);
    RECT dest = c.dest;
    ASSERT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, 0), 1);
    RECT r{};
    ASSERT_EQ(TR(GETSYMBOLRECT)(h, s, &r), 1);
    EXPECT_NEAR(r.left, c.fitted.left, 1) << c.dest.right;
    EXPECT_NEAR(r.top, c.fitted.top, 1) << c.dest.right;
    EXPECT_NEAR(r.right, c.fitted.right, 1) << c.dest.right;
    EXPECT_NEAR(r.bottom, c.fitted.bottom, 1) << c.dest.right;
    // The point the mapping says is the symbol's centre finds it.
    POINT centre{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
    EXPECT_EQ(TR(SYMBOLFROMPOINT)(h, &centre, nullptr, 0), s);
    EXPECT_EQ(GetPixel(bitmap.dc(), centre.x, centre.y), RGB(30, 120, 200));
  }
  // Content smaller than the destination in device units is not blown up beyond one device
  // unit per drawing unit.
  const HDRAWING tiny =
      Load({PageSpec{{LayerSpec{{RectSpec{0, 0, 0, 0, true}}}}}}, {}, "C:\\TINY.IK4");
  ASSERT_NE(tiny, 0u);
  {
    CBitmapDC bitmap(500, 500);
    RECT dest{0, 0, 500, 500};
    ASSERT_EQ(TR(DRAWPAGE)(tiny, bitmap.dc(), &dest, nullptr, 0), 1);
    const HSYMBOL t = TR(ENUMSYMBOLS)(
        tiny, [](HSYMBOL, LPARAM) -> int16_t { return 1; }, 0, 0);
    RECT r{};
    ASSERT_EQ(TR(GETSYMBOLRECT)(tiny, t, &r), 1);
    EXPECT_LE(r.right - r.left, 1);
    EXPECT_NEAR(r.left, 250, 1);
  }
  // An empty destination draws nothing and keeps the mapping of the last page drawn, which
  // the other drawing's coordinates then speak in too.
  RECT before{};
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s, &before), 1);
  // Mapped by the tiny drawing's fit, one device unit a drawing unit: far beyond the 16-bit
  // range, where the coordinates stop.
  EXPECT_NEAR(before.left, 250, 1);
  EXPECT_EQ(before.right, 32767);
  for (RECT dest : {RECT{10, 10, 10, 50}, RECT{10, 50, 60, 10}, RECT{100, 0, 0, 100}}) {
    CBitmapDC bitmap(100, 100);
    EXPECT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, 1), 0);
    EXPECT_EQ(GetPixel(bitmap.dc(), 30, 30), RGB(255, 255, 255));
  }
  RECT after{};
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s, &after), 1);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(TR(DRAWPAGE)(h, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TR(DRAWPAGE)(0, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(TR(FREEDRAWING)(tiny), 1);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageDrawingTest, TheClipLimitsTheDrawing) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{{RectSpec{0, 0, 96, 96, true}}}}}});
  ASSERT_NE(h, 0u);
  CBitmapDC bitmap(100, 100);
  RECT dest{0, 0, 100, 100};
  RECT clip{0, 0, 50, 100};
  ASSERT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, &clip, 0), 1);
  EXPECT_EQ(GetPixel(bitmap.dc(), 25, 50), RGB(30, 120, 200));
  EXPECT_EQ(GetPixel(bitmap.dc(), 75, 50), RGB(255, 255, 255));
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageDrawingTest, SymbolUnionAndMetafiles) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{{RectSpec{96, 96, 288, 192, true}}}}}});
  ASSERT_NE(h, 0u);
  {
    CBitmapDC bitmap(10, 10);
    RECT size{};
    WORD perInch = 0;
    ASSERT_EQ(TR(GETSYMBOLUNION)(h, bitmap.dc(), &size, &perInch), 1);
    EXPECT_EQ(perInch, 96);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_NEAR(size.right, 192, 1);
    EXPECT_NEAR(size.bottom, 96, 1);
    EXPECT_EQ(TR(GETSYMBOLUNION)(h, bitmap.dc(), nullptr, &perInch), 0);
    EXPECT_EQ(TR(GETSYMBOLUNION)(0, bitmap.dc(), &size, &perInch), 0);
  }
  // A metafile keeps its own mapping; the engine's metafile resolution is its inch.
  HDC meta = CreateMetaFile(nullptr);
  ASSERT_NE(meta, 0);
  SetMapMode(meta, MM_ANISOTROPIC);
  RECT size{};
  WORD perInch = 0;
  ASSERT_EQ(TR(GETSYMBOLUNION)(h, meta, &size, &perInch), 1);
  EXPECT_EQ(perInch, 300);
  EXPECT_NEAR(size.right, 600, 2);
  EXPECT_NEAR(size.bottom, 300, 2);
  RECT dest{0, 0, size.right, size.bottom};
  ASSERT_EQ(TR(DRAWPAGE)(h, meta, &dest, nullptr, 1), 1);
  EXPECT_EQ(GetMapMode(meta), MM_ANISOTROPIC);
  HMETAFILE mf = CloseMetaFile(meta);
  ASSERT_NE(mf, 0);
  HGLOBAL bits = GetMetaFileBits(mf);
  ASSERT_NE(bits, 0);
  const char* p = static_cast<const char*>(GlobalLock(bits));
  const std::string wmf(p, p + GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  const std::string path = testkit::Home() + "/page.wmf";
  ASSERT_TRUE(
      testkit::WriteHostFile(path, PlaceableHeader(size.right, size.bottom, perInch) + wmf));
  const std::string command =
      "wmf2svg -o '" + testkit::Home() + "/page.svg' '" + path + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(testkit::ReadHostFile(testkit::Home() + "/page.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

// A drawing file cut short anywhere, in its page list or after it, is either refused or loads
// with a page count; a drawing that loads always draws its current page.
TEST_F(PageDrawingTest, ADrawingCutShortIsRefusedOrLoadsWithItsPageCount) {
  WriteDrawing("C:\\WHOLE.IK4",
               {PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20}}}}}, PageSpec{{LayerSpec{}}}});
  const std::string whole = testkit::ReadHostFile(testkit::HostPath("C:\\WHOLE.IK4"));
  ASSERT_GT(whole.size(), 64u);
  int refused = 0;
  for (size_t cut = 16; cut < whole.size(); cut += 3) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\CUT.IK4"), whole.substr(0, cut)));
    const HDRAWING h = TR(LOADDRAWING)("C:\\CUT.IK4");
    if (!h) {
      ++refused;
      continue;
    }
    EXPECT_GE(TR(GETNUMBEROFPAGES)(h), 0);
    if (TR(GETNUMBEROFPAGES)(h) > 0) {
      CBitmapDC bitmap(40, 40);
      RECT dest{0, 0, 40, 40};
      EXPECT_EQ(TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, 1), 1);
    }
    EXPECT_EQ(TR(FREEDRAWING)(h), 1);
  }
  EXPECT_GT(refused, 0);
  // A drawing of no page list at all is refused.
  {
    document::CDrawing drawing;
    drawing.SetFileName("C:\\NOLIST.IK4");
    drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
    ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x30000000));
  }
  EXPECT_EQ(TR(LOADDRAWING)("C:\\NOLIST.IK4"), 0u);
}

}  // namespace
}  // namespace trellictest
