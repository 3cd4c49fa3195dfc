// The software blit: scale tables, the conversions between colour kinds, transparency,
// progress and the transfers to and from the display.
#include "imaging/softblit.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "imaging/packeddib.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

// Draws small VBMs and screen pixels through BlitImage and reads the result back with GetVbmPixel
// or GetPixel. The fixture deletes the whole profile section and resets the display probe before
// and after each of its tests, so that the colour layout is found anew and no setting passes from
// one test to the next. The two BlitScale tests need neither, since they call just the scale table
// and grey functions. Owned frees the VBMs, while Pt and Blit shorten the long argument list for
// transfers that start at the origin.
class SoftBlit : public testing::Test {
 protected:
  void SetUp() override {
    WriteProfileString("dedoza", nullptr, nullptr);
    ResetDisplayColorProbe();
  }
  void TearDown() override {
    WriteProfileString("dedoza", nullptr, nullptr);
    ResetDisplayColorProbe();
  }
};

// Ties a VBM to a scope. Keep a single Owned for each handle, because a copy would free the same
// handle again.
struct Owned {
  DeviceBitmap vbm;
  explicit Owned(DeviceBitmap v) : vbm(v) {}
  ~Owned() { FreeVbm(vbm); }
};

// Coordinates are cut to 16 bits, so callers must stay within -32768 to 32767.
POINT Pt(int x, int y) {
  return POINT{int16_t(x), int16_t(y)};
}

// VBM to VBM of the rectangles (0, 0) to the sizes.
int16_t Blit(DeviceBitmap from, DeviceBitmap to, int sw, int sh, int dw, int dh,
             const BlitProgress* progress = nullptr) {
  // BlitImage takes the far corner of a rectangle before its origin, and the far corner is
  // exclusive. With the origins at (0, 0) the sizes therefore serve as the corners directly.
  return BlitImage(from, to, 0, 0, Pt(sw, sh), Pt(0, 0), Pt(dw, dh), Pt(0, 0), SRCCOPY, 0,
                   progress);
}

TEST(BlitScale, TablesStepTheLongerAxisAndMirrorBackwards) {
  using Pairs = std::vector<std::pair<int, int>>;
  // The table has as many entries as the longer side has steps, and the shorter side repeats. Four
  // source rows onto two give the destinations 0, 0, 1, 1. A negative source length walks down
  // from the first row, so 9 with -3 reads 9, 8, 7.
  const struct {
    int32_t first, source, dest;
    Pairs expected;
  } cases[] = {
      {0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, {0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {5, 3, 3, {{5, 0}, {6, 1}, {7, 2}}},         {9, -3, 3, {{9, 0}, {8, 1}, {7, 2}}},
      {0, 3, 1, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const auto& c : cases) {
    BlitScaleEntry table[8];
    int32_t n = 0;
    ASSERT_TRUE(BuildBlitScaleTable(c.first, c.source, c.dest, table, 8, n));
    Pairs got;
    for (int32_t i = 0; i < n; ++i) got.push_back({table[i].source, table[i].dest});
    EXPECT_EQ(got, c.expected) << c.source << " onto " << c.dest;
  }
  BlitScaleEntry big[1];
  int32_t n = 0;
  EXPECT_FALSE(BuildBlitScaleTable(0, 16383, 1, big, 1, n));
  EXPECT_FALSE(BuildBlitScaleTable(0, 4, 0, big, 1, n));
}

TEST(BlitScale, GreyRoundsEachTermOnItsOwn) {
  // The rounded shares of white are 77 + 150 + 28 = 255, so the sum stays within a byte.
  EXPECT_EQ(GreyOfColor(0xFFFFFF), 255);
  EXPECT_EQ(GreyOfColor(0x000000), 0);
  EXPECT_EQ(GreyOfColor(0x0000FF), 77);   // (7650 + 50) / 100
  EXPECT_EQ(GreyOfColor(0x00FF00), 150);  // (15045 + 50) / 100
  EXPECT_EQ(GreyOfColor(0xFF0000), 28);   // (2805 + 50) / 100
  // The terms are (30 + 50) / 100 = 0, (59 + 50) / 100 = 1 and (11 + 50) / 100 = 0.
  EXPECT_EQ(GreyOfColor(0x010101), 1);    // 0 + 1 + 0
}

TEST_F(SoftBlit, ShrinkingDrawsTheLastOfTheSourceRowsOfEachDestinationRow) {
  Owned from(CreateVbmSized(1, 4, 1, 8, GMEM_MOVEABLE));
  Owned to(CreateVbmSized(1, 2, 1, 8, GMEM_MOVEABLE));
  // Source rows hold the greys 10 to 13. Rows 0 and 1 both land on destination row 0, and the
  // later one remains, which is 11 or 0x0B; rows 2 and 3 leave 13 or 0x0D on row 1.
  for (int y = 0; y < 4; ++y) SetVbmPixel(from.vbm, 0, y, 0x010101u * uint32_t(10 + y));
  ASSERT_EQ(Blit(from.vbm, to.vbm, 1, 4, 1, 2), 1);
  EXPECT_EQ(GetVbmPixel(to.vbm, 0, 0), 0x0B0B0B);
  EXPECT_EQ(GetVbmPixel(to.vbm, 0, 1), 0x0D0D0D);
  // Stretching repeats them, and a source given bottom to top mirrors them.
  Owned tall(CreateVbmSized(1, 8, 1, 8, GMEM_MOVEABLE));
  ASSERT_EQ(Blit(from.vbm, tall.vbm, 1, 4, 1, 8), 1);
  EXPECT_EQ(GetVbmPixel(tall.vbm, 0, 0), 0x0A0A0A);
  EXPECT_EQ(GetVbmPixel(tall.vbm, 0, 7), 0x0D0D0D);
  // The source runs from row 3 to the exclusive row -1, a length of -4, so destination row 0
  // receives source row 3 and row 3 receives source row 0.
  ASSERT_EQ(BlitImage(from.vbm, tall.vbm, 0, 0, Pt(1, -1), Pt(0, 3), Pt(1, 4), Pt(0, 0), SRCCOPY, 0,
                      nullptr),
            1);
  EXPECT_EQ(GetVbmPixel(tall.vbm, 0, 0), 0x0D0D0D);
  EXPECT_EQ(GetVbmPixel(tall.vbm, 0, 3), 0x0A0A0A);
}

TEST_F(SoftBlit, ConversionsFollowTheColourKinds) {
  // A 24-bit row of a colour ramp, each pixel a different colour.
  Owned rgb(CreateVbmSized(32, 16, 1, 24, GMEM_MOVEABLE));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      SetVbmPixel(rgb.vbm, x, y, RGB(x * 8, y * 16, (x * 5 + y * 3) & 0xFF));
  // Onto eight colours on three planes: only the primaries, in the Bayer pattern.
  Owned eight(CreateVbmSized(32, 16, 3, 1, GMEM_MOVEABLE));
  ASSERT_EQ(Blit(rgb.vbm, eight.vbm, 32, 16, 32, 16), 1);
  std::set<int32_t> colours;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) colours.insert(GetVbmPixel(eight.vbm, x, y));
  for (int32_t c : colours)
    EXPECT_TRUE(((c & 0xFF) == 0 || (c & 0xFF) == 0xFF) && ((c >> 8 & 0xFF) % 255 == 0) &&
                ((c >> 16 & 0xFF) % 255 == 0))
        << std::hex << c;
  // Eight corners are possible; asking for more than four shows that the ramp was dithered on
  // several planes and not reduced to black and white.
  EXPECT_GT(colours.size(), 4u);
  // Onto a monochrome VBM: the halftone of the grey.
  Owned mono(CreateVbmSized(8, 8, 1, 1, GMEM_MOVEABLE));
  Owned grey(CreateVbmSized(8, 8, 1, 24, GMEM_MOVEABLE));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetVbmPixel(grey.vbm, x, y, 0x808080);
  ASSERT_EQ(Blit(grey.vbm, mono.vbm, 8, 8, 8, 8), 1);
  int white = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) white += GetVbmPixel(mono.vbm, x, y) == 0xFFFFFF;
  EXPECT_EQ(white, 32) << "half of the 64 thresholds lie at or below 128";
  EXPECT_EQ(GetVbmPixel(mono.vbm, 1, 1), 0xFFFFFF);  // threshold 0
  EXPECT_EQ(GetVbmPixel(mono.vbm, 5, 1), 0);         // threshold 254
  // Onto sixteen default greys: the grey level.
  Owned greys(CreateVbmSized(8, 8, 1, 4, GMEM_MOVEABLE));
  ASSERT_EQ(Blit(rgb.vbm, greys.vbm, 8, 8, 8, 8), 1);
  // Pixel (3, 2) of the ramp is RGB(24, 32, 21). Its grey is 7 + 19 + 2 = 28, and 28 / 16 = 1
  // selects the level 0x111111.
  EXPECT_EQ(GetVbmPixel(greys.vbm, 3, 2), int32_t(0x111111u * (GreyOfColor(RGB(24, 32, 21)) / 16)));
  // And back to 24 bits through colour.
  Owned back(CreateVbmSized(8, 8, 1, 24, GMEM_MOVEABLE));
  ASSERT_EQ(Blit(greys.vbm, back.vbm, 8, 8, 8, 8), 1);
  EXPECT_EQ(GetVbmPixel(back.vbm, 3, 2), GetVbmPixel(greys.vbm, 3, 2));
  // Four default greys take four levels, never the values of sixteen.
  Owned four(CreateVbmSized(8, 1, 1, 2, GMEM_MOVEABLE));
  ASSERT_EQ(Blit(rgb.vbm, four.vbm, 8, 1, 8, 1), 1);
  // Ramp pixel (7, 0) is RGB(56, 0, 35) with grey 17 + 0 + 4 = 21. That is level 0 of four, but it
  // would be level 1 of sixteen.
  EXPECT_EQ(GetVbmPixel(four.vbm, 7, 0), 0);
  Owned light(CreateVbmSized(1, 1, 1, 24, GMEM_MOVEABLE));
  SetVbmPixel(light.vbm, 0, 0, 0xFFFFFF);
  ASSERT_EQ(Blit(light.vbm, four.vbm, 1, 1, 1, 1), 1);
  EXPECT_EQ(GetVbmPixel(four.vbm, 0, 0), 0xFFFFFF);
}

TEST_F(SoftBlit, ArgumentsThatDescribeNoTransferGiveZero) {
  Owned a(CreateVbmSized(4, 4, 1, 8, GMEM_MOVEABLE));
  Owned b(CreateVbmSized(4, 4, 1, 8, GMEM_MOVEABLE));
  CScreenDC screen;
  const POINT z = Pt(0, 0), four = Pt(4, 4);
  EXPECT_EQ(BlitImage(0, 0, screen.Get(), screen.Get(), four, z, four, z, SRCCOPY, 0, nullptr), 0)
      << "DC to DC";
  // Each side must be named exactly once: this call gives the source both as a VBM and as a DC,
  // and the next one gives neither side at all.
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, screen.Get(), 0, four, z, four, z, SRCCOPY, 0, nullptr), 0);
  EXPECT_EQ(BlitImage(0, 0, 0, 0, four, z, four, z, SRCCOPY, 0, nullptr), 0);
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, 0, 0, Pt(16383, 4), z, four, z, SRCCOPY, 0, nullptr), 0);
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, 0, 0, four, z, Pt(4, 16383), z, SRCCOPY, 0, nullptr), 0);
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, 0, 0, four, z, z, z, SRCCOPY, 0, nullptr), 0);
  // A source rectangle beyond the VBM reads nothing outside it.
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, 0, 0, Pt(40, 40), Pt(-20, -20), four, z, SRCCOPY, 0, nullptr),
            1);
  EXPECT_EQ(BlitImage(a.vbm, b.vbm, 0, 0, four, z, Pt(60, 60), Pt(-30, -30), SRCCOPY, 0, nullptr),
            1);
}

// A global counter, because the callback is a plain function that receives just the two words of
// the progress record.
int g_calls = 0;
int16_t StopAtSecond(uint16_t first, uint16_t second) {
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 9);
  // A nonzero answer continues the blit, so the first call lets it go on and the second stops it.
  return ++g_calls < 2;
}

TEST_F(SoftBlit, ProgressIsAskedEvery32RowsAndMayStop) {
  Owned from(CreateVbmSized(2, 64, 1, 8, GMEM_MOVEABLE));
  Owned to(CreateVbmSized(2, 64, 1, 8, GMEM_MOVEABLE));
  FillVbm(from.vbm, 200);
  BlitProgress progress;
  progress.first = 7;
  progress.second = 9;
  progress.callback = StopAtSecond;
  g_calls = 0;
  // The callback is asked before row 0 and again before row 32, where it refuses. Rows 0 to 31 are
  // then drawn, the rest keep their initial zero, and the blit still returns 1.
  EXPECT_EQ(Blit(from.vbm, to.vbm, 2, 64, 2, 64, &progress), 1);
  EXPECT_EQ(g_calls, 2);
  for (int y = 0; y < 64; ++y) EXPECT_EQ(GetVbmPixel(to.vbm, 1, y), y < 32 ? 0xC8C8C8 : 0) << y;
  // Without the magic the callback is never asked.
  progress.magic = 0;
  g_calls = 0;
  EXPECT_EQ(Blit(from.vbm, to.vbm, 2, 64, 2, 64, &progress), 1);
  EXPECT_EQ(g_calls, 0);
}

TEST_F(SoftBlit, TheScreenCopiesIntoAVbmOfItsFormatUnchanged) {
  CScreenDC screen;
  HDC dc = screen.Get();
  // The channels differ within the first two colours, so an exchange of red and blue would be
  // noticed.
  const COLORREF pixels[3] = {RGB(1, 2, 3), RGB(250, 128, 7), RGB(0, 0, 255)};
  for (int x = 0; x < 3; ++x) SetPixel(dc, 100 + x, 50, pixels[x]);
  Owned v(CreateVbmSized(3, 1, 1, 32, GMEM_MOVEABLE));
  ASSERT_EQ(
      BlitImage(0, v.vbm, dc, 0, Pt(103, 51), Pt(100, 50), Pt(3, 1), Pt(0, 0), SRCCOPY, 0, nullptr),
      1);
  // The VBM holds the colours, red in the lowest byte, whatever order the display keeps.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(GetVbmPixel(v.vbm, x, 0), int32_t(pixels[x]));
  // And back onto the screen elsewhere, the same colours.
  ASSERT_EQ(
      BlitImage(v.vbm, 0, 0, dc, Pt(3, 1), Pt(0, 0), Pt(203, 61), Pt(200, 60), SRCCOPY, 0, nullptr),
      1);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(dc, 200 + x, 60), pixels[x]);
}

TEST_F(SoftBlit, MonochromeAndTransparentVbmsOnTheDisplay) {
  CScreenDC screen;
  HDC dc = screen.Get();
  Owned mono(CreateVbmSized(4, 1, 1, 1, GMEM_MOVEABLE));
  SetVbmPixel(mono.vbm, 1, 0, 0xFFFFFF);
  SetVbmPixel(mono.vbm, 3, 0, 0xFFFFFF);
  // Pixels with bit 0 take the text colour and pixels with bit 1 the background colour. Neither
  // colour is black or white, so a transfer that ignored the DC's colours would fail.
  SetTextColor(dc, RGB(200, 0, 0));
  SetBkColor(dc, RGB(0, 0, 90));
  ASSERT_EQ(BlitImage(mono.vbm, 0, 0, dc, Pt(4, 1), Pt(0, 0), Pt(14, 11), Pt(10, 10), SRCCOPY, 0,
                      nullptr),
            1);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dc, 11, 10), RGB(0, 0, 90));
  EXPECT_EQ(GetPixel(dc, 13, 10), RGB(0, 0, 90));

  // A transparent VBM leaves the screen where it holds the background's nearest value.
  Owned rgb(CreateVbmSized(3, 1, 1, 24, GMEM_MOVEABLE));
  SetVbmPixel(rgb.vbm, 0, 0, RGB(10, 20, 30));
  SetVbmPixel(rgb.vbm, 1, 0, RGB(255, 255, 255));
  SetVbmPixel(rgb.vbm, 2, 0, RGB(40, 50, 60));
  // This marker appears nowhere in the VBM, so finding it afterwards proves that the white middle
  // pixel was skipped.
  for (int x = 0; x < 3; ++x) SetPixel(dc, 20 + x, 10, RGB(1, 1, 1));
  SetBkColor(dc, RGB(255, 255, 255));
  ASSERT_EQ(BlitImage(rgb.vbm, 0, 0, dc, Pt(3, 1), Pt(0, 0), Pt(23, 11), Pt(20, 10), SRCCOPY,
                      BLIT_TRANSPARENT, nullptr),
            1);
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 21, 10), RGB(1, 1, 1));
  EXPECT_EQ(GetPixel(dc, 22, 10), RGB(40, 50, 60));
  SetTextColor(dc, 0);
}

TEST_F(SoftBlit, TheDestinationClipBoxBoundsTheRows) {
  CScreenDC screen;
  HDC dc = screen.Get();
  Owned rgb(CreateVbmSized(4, 4, 1, 24, GMEM_MOVEABLE));
  FillVbm(rgb.vbm, 0x40);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, 300 + x, 300 + y, RGB(255, 255, 255));
  // The right and bottom edges of a region are exclusive, so the clip covers columns and rows 301
  // and 302, four pixels of the sixteen.
  HRGN clip = CreateRectRgn(301, 301, 303, 303);
  SelectClipRgn(dc, clip);
  // SelectClipRgn works with a copy, so the region can be deleted at once.
  DeleteObject(clip);
  ASSERT_EQ(BlitImage(rgb.vbm, 0, 0, dc, Pt(4, 4), Pt(0, 0), Pt(304, 304), Pt(300, 300), SRCCOPY, 0,
                      nullptr),
            1);
  // The clip has to go before the check, since GetPixel gives no colour for a point outside the
  // clipping region.
  SelectClipRgn(dc, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(GetPixel(dc, 300 + x, 300 + y), inside ? RGB(64, 64, 64) : RGB(255, 255, 255))
          << x << "," << y;
    }
}

}  // namespace
}  // namespace imaging
