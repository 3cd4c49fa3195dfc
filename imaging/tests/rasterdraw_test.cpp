// Raster records drawn on GDI devices: one-bit records in their two colours, a transparent one
// leaving the destination showing, and the 4-bit copy that lets a monochrome device reduce the
// colours itself.
#include <gtest/gtest.h>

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
      {kRed, kYellow, true, 0, 0x000000},    // red reduces to black, yellow to white
      {kYellow, kRed, true, 0, 0xFFFFFF},    // and the other way round
      {kYellow, kRed, false, 1, 0x000000},   // not recoloured: the bits go as they are
      {0, 0xFFFFFF, false, 0, 0x000000},     // black on white needs no copy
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

}  // namespace
}  // namespace imaging
