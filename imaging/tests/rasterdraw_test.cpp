// Raster records drawn on GDI devices: one-bit records in their two colours, a transparent one
// leaving the destination showing, and the 4-bit copy that lets a monochrome device reduce the
// colours itself.
#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "graphics/engine.h"
#include "graphics/tests/enginesession.h"
#include "imaging/packeddib.h"
#include "imaging/rasterrecord.h"
#include "imaging/vbm.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255);

// An 8 x 2 one-bit record whose left half is the foreground.
RasterRecord Halves(COLORREF foreground, COLORREF background, bool transparent) {
  RasterRecord r;
  EXPECT_TRUE(InitRasterRecord(8, 2, 1, 1, r));
  r.bitmap->colors = {background, foreground};
  for (int32_t y = 0; y < 2; ++y) r.bitmap->rows[size_t(r.bitmap->bytesPerRow) * y] = 0xF0;
  if (transparent) r.planes |= RASTERFLAG_TRANSPARENT;
  return r;
}

// A memory DC of the display's depth over a 16 x 4 bitmap filled with a colour.
class Canvas {
 public:
  explicit Canvas(COLORREF fill) {
    m_dc = CreateCompatibleDC(m_screen.Get());
    m_bitmap = CreateCompatibleBitmap(m_screen.Get(), 16, 4);
    m_old = SelectObject(m_dc, m_bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all = {0, 0, 16, 4};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  uint32_t At(int32_t x, int32_t y) const {
    return platform::SurfaceOfBitmap(m_bitmap)->Rgb(x, y) & 0xFFFFFF;
  }

 private:
  CScreenDC m_screen;
  HDC m_dc = 0;
  HBITMAP m_bitmap = 0;
  HGDIOBJ m_old = 0;
};

// The display's pixel layout is probed once a run: each test probes its own display again.
class RasterDrawTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetDisplayColorProbe();
  }
  void TearDown() override { ResetDisplayColorProbe(); }
};

TEST_F(RasterDrawTest, OneBitRecordsDrawInTheirColoursAndTransparentOnesLetTheDestinationShow) {
  testkit::CScopedDisplayDepth depth(32);
  ResetDisplayColorProbe();
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    Canvas canvas(kBlue);
    graphics::ImageOutput out;
    out.hdc = canvas.dc();
    const RasterRecord r = Halves(kRed, kYellow, transparent);
    EXPECT_EQ(DrawRasterRecord(out, {2, 1, 10, 3}, {0, 0}, SRCCOPY, r), 1);
    EXPECT_EQ(canvas.At(2, 1), 0xFF0000u);
    EXPECT_EQ(canvas.At(9, 2), transparent ? 0x0000FFu : 0xFFFF00u);
    EXPECT_EQ(canvas.At(1, 1), 0x0000FFu);
    // Stretched over twice the width.
    EXPECT_EQ(StretchRasterRecord(out, {0, 0, 16, 1}, {0, 0, 8, 2}, SRCCOPY, r), 1);
    EXPECT_EQ(canvas.At(7, 0), 0xFF0000u);
    EXPECT_EQ(canvas.At(8, 0), transparent ? 0x0000FFu : 0xFFFF00u);
  }
  // A source outside the image draws nothing.
  Canvas canvas(kBlue);
  graphics::ImageOutput out;
  out.hdc = canvas.dc();
  EXPECT_EQ(StretchRasterRecord(out, {0, 0, 16, 4}, {20, 0, 30, 2}, SRCCOPY,
                                Halves(kRed, kYellow, false)),
            1);
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
}

TEST_F(RasterDrawTest, MonochromeDevicesSeeTheColoursThroughA4BitCopy) {
  testkit::CScopedDisplayDepth depth(1);
  ResetDisplayColorProbe();
  const struct {
    COLORREF foreground, background;
    bool recolours;
    int16_t setting;   // DoNotInvertMonoBmps
    uint32_t fgPixel;  // what the foreground half becomes
  } cases[] = {
      {kRed, kYellow, true, 0, 0x000000},   // red reduces to black, yellow to white
      {kYellow, kRed, true, 0, 0xFFFFFF},   // and the other way round
      {kYellow, kRed, false, 1, 0x000000},  // not recoloured: the bits go as they are
      {0, 0xFFFFFF, false, 0, 0x000000},    // black on white needs no copy
  };
  const int16_t saved = graphics::Engine().settings.doNotInvertMonoBmps;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting * 10 + c.recolours);
    graphics::Engine().settings.doNotInvertMonoBmps = c.setting;
    Canvas canvas(RGB(255, 255, 255));
    EXPECT_EQ(RecolorsMonoForDevice(canvas.dc(), c.foreground, c.background), c.recolours);
    graphics::ImageOutput out;
    out.hdc = canvas.dc();
    EXPECT_EQ(DrawRasterRecord(out, {0, 0, 8, 2}, {0, 0}, SRCCOPY,
                               Halves(c.foreground, c.background, false)),
              1);
    EXPECT_EQ(canvas.At(1, 0), c.fgPixel);
  }
  graphics::Engine().settings.doNotInvertMonoBmps = saved;
  // A colour device never recolours.
  EXPECT_FALSE(RecolorsMonoForDevice(0, kRed, kYellow));
}

// The fixture of the bitmap symbol tests as a one-bit raster record, red where it is dark on
// yellow, stretched to 250 % on a monochrome page: the device reduces the two colours itself.
TEST_F(RasterDrawTest, AOneBitRecordOnAMonochromePageMatchesItsReference) {
  testkit::CScopedDisplayDepth depth(1);
  ResetDisplayColorProbe();
  const std::string dir = std::string(INKSTRA_TEST_DATA) + "/document/bitmapsymbol/";
  platform::RgbImage fixture;
  ASSERT_TRUE(platform::ReadPng(dir + "fixture.png", fixture));
  RasterRecord r;
  ASSERT_TRUE(InitRasterRecord(fixture.width, fixture.height, 1, 1, r));
  r.bitmap->colors = {kYellow, kRed};
  for (int32_t y = 0; y < fixture.height; ++y) {
    for (int32_t x = 0; x < fixture.width; ++x) {
      const uint32_t p = fixture.pixels[size_t(y) * size_t(fixture.width) + size_t(x)];
      const uint32_t grey = (30 * (p >> 16 & 0xFF) + 59 * (p >> 8 & 0xFF) + 11 * (p & 0xFF)) / 100;
      if (grey < 128) {
        r.bitmap->rows[size_t(r.bitmap->bytesPerRow) * size_t(y) + size_t(x / 8)] |=
            uint8_t(0x80 >> (x % 8));
      }
    }
  }
  CScreenDC screen;
  HDC dc = CreateCompatibleDC(screen.Get());
  HBITMAP page = CreateCompatibleBitmap(screen.Get(), 25, 20);
  HGDIOBJ old = SelectObject(dc, page);
  PatBlt(dc, 0, 0, 25, 20, WHITENESS);
  graphics::ImageOutput out;
  out.hdc = dc;
  EXPECT_EQ(StretchRasterRecord(out, {0, 0, 25, 20}, {0, 0, 10, 8}, SRCCOPY, r), 1);
  platform::RgbImage shown;
  shown.width = 25;
  shown.height = 20;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 25; ++x)
      shown.pixels.push_back(platform::SurfaceOfBitmap(page)->Rgb(x, y) & 0xFFFFFF);
  EXPECT_EQ(testkit::CompareWithReference(shown,
                                          std::string(INKSTRA_TEST_DATA) + "/imaging/monopage.png"),
            "");
  SelectObject(dc, old);
  DeleteObject(page);
  DeleteDC(dc);
}

}  // namespace
}  // namespace imaging
