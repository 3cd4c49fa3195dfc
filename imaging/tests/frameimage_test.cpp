// The frame store and frame images: limits, rows and their 1-bit unpacked form, colour
// tables, pixels, copies, and output on GDI scaled into a device rectangle by rows.
#include "imaging/frameimage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/gdidevice.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"

namespace imaging {
namespace {

using geometry::BoundsL;
using graphics::MakeRgbColor;

// Packs a colour as 0xRRGGBB. A COLORREF keeps red in its lowest byte, so the channels are taken
// apart and put together again; pure red then reads 0xFF0000 in the expectations.
uint32_t Rgb(const graphics::ColorSpec& c) {
  const COLORREF r = graphics::ColorToCOLORREF(c);
  return (uint32_t(GetRValue(r)) << 16) | (uint32_t(GetGValue(r)) << 8) | GetBValue(r);
}

using FrameTest = graphics::test::EngineTest;

TEST_F(FrameTest, FramesOfEachTypeAndTheirLimits) {
  EXPECT_NE(CreateFrame(FRAMETYPE_GREY, 1, 16383, 0), nullptr);
  EXPECT_EQ(CreateFrame(FRAMETYPE_GREY, 1, 16384, 0), nullptr);
  EXPECT_EQ(CreateFrame(FRAMETYPE_GREY, 0, 10, 0), nullptr);
  EXPECT_EQ(CreateFrame(5, 10, 10, 0), nullptr);
  // More than the free memory above the reserve is refused, not tried.
  EXPECT_EQ(CreateFrame(FRAMETYPE_CMYK, 32767, 16383, 0), nullptr);
  // Row sizes are for 10 pixels: at one bit each they round up to 2 bytes, and CMYK takes 4 x 10 =
  // 40. One-bit frames report 0 bytes a pixel, so code that steps by that value must treat them
  // apart.
  struct Case {
    int16_t type, bpp, bytesPerRow;
  } cases[] = {{FRAMETYPE_MONO, 0, 2},
               {FRAMETYPE_GREY, 1, 10},
               {FRAMETYPE_INDEXED, 1, 10},
               {FRAMETYPE_RGB, 3, 30},
               {FRAMETYPE_CMYK, 4, 40}};
  for (const Case& c : cases) {
    // The resolution of -5 is not kept: the frame reports 75 instead.
    FramePtr f = CreateFrame(c.type, 10, 3, -5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GetFrameBytesPerPixel(f.get()), c.bpp);
    EXPECT_EQ(GetFrameBytesPerRow(f.get()), c.bytesPerRow);
    EXPECT_EQ(GetFrameResolution(f.get()), 75);
    EXPECT_EQ(GetFrameColorTable(f.get()) != nullptr, c.type == FRAMETYPE_INDEXED);
  }
  EXPECT_EQ(GetFrameWidth(nullptr), -1);
  // Rows outside the frame give the scratch row.
  FramePtr f = CreateFrame(FRAMETYPE_GREY, 4, 4, 72);
  // Valid rows are 0 to 3, so -1 and 4 lie just outside on either side and must give the same
  // pointer, even when asked for writing.
  uint8_t* scratch = LoadFrameLine(f.get(), 0, -1, true);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 4, false), scratch);
  EXPECT_NE(LoadFrameLine(f.get(), 0, 3, false), scratch);
}

TEST_F(FrameTest, StoreSettings) {
  // This refers to the live settings, so the defaults have to be checked before InitFrameStore
  // changes them below.
  const FrameStoreSettings& defaults = GetFrameStoreSettings();
  EXPECT_EQ(defaults.reserveKB, 1024);
  EXPECT_EQ(defaults.sharePercent, 75);
  ASSERT_FALSE(defaults.cacheDirectory.empty());
  EXPECT_EQ(defaults.cacheDirectory.back(), '\\');
  InitFrameStore("D:\\CACHE", 64, 50);
  EXPECT_EQ(GetFrameStoreSettings().cacheDirectory, "D:\\CACHE");
  EXPECT_EQ(GetFrameStoreSettings().reserveKB, 64);
  // The settings outlive the test, so the usual reserve and share are put back for those that
  // follow.
  InitFrameStore(nullptr, 1024, 75);
}

TEST_F(FrameTest, OneBitRowsAreHandedOutUnpacked) {
  FramePtr f = CreateFrame(FRAMETYPE_MONO, 12, 2, 0);
  ASSERT_NE(f, nullptr);
  std::memset(LoadFrameLine(f.get(), 0, 0, true), 0, 2);
  std::memset(LoadFrameLine(f.get(), 0, 1, true), 0, 2);
  // The unpacked row has one byte a pixel, so row[9] is pixel 9, while the packed row holds it in
  // its second byte.
  uint8_t* row = GetFrameLine(f.get(), 0, 0, true);
  row[0] = 255;
  row[9] = 200;
  // A reader of packed rows sees the written row.
  const uint8_t* packed = LoadFrameLine(f.get(), 0, 0, false);
  // The leftmost pixel is the top bit: pixel 0 gives 0x80 in byte 0, and pixel 9 is bit 1 from the
  // left of byte 1, 0x40. The 200 counts as set.
  EXPECT_EQ(packed[0], 0x80);
  EXPECT_EQ(packed[1], 0x40);
  // Another row unpacks; the first stays as written.
  EXPECT_EQ(GetFrameLine(f.get(), 0, 1, false)[0], 0);
  // Pixel 9 was written as 200 but comes back as 255, since only one bit of it survived the
  // packing. The x argument moves the pointer, so index 0 is pixel 9 here.
  EXPECT_EQ(GetFrameLine(f.get(), 9, 0, false)[0], 255);
  FrameImage image;
  FillFrameImageFromFrame(std::move(f), image);
  EXPECT_EQ(Rgb(image.GetPixel({0, 0})), 0xFFFFFFu);  // a set bit is white
  EXPECT_EQ(Rgb(image.GetPixel({1, 0})), 0u);
  EXPECT_EQ(image.BitCount(), 1);
}

TEST_F(FrameTest, ColourTablesAndPixels) {
  FrameColorTablePtr table = NewDefaultFrameColorTable();
  ASSERT_NE(table, nullptr);
  // The first 216 entries are a 6 x 6 x 6 cube at red x 36 + green x 6 + blue, in steps of 51;
  // green level 2 is 102.
  EXPECT_EQ(table->entries[1 * 36 + 2 * 6 + 3][1], 102);
  EXPECT_EQ(table->entries[230][0], 230);
  const uint8_t orange[3] = {250, 100, 0};
  // 250, 100, 0 lies nearest to levels 5, 2, 0 (255, 102, 0), which is entry 192.
  EXPECT_EQ(FindNearestFrameColor(*table, orange), 5 * 36 + 2 * 6 + 0);
  EXPECT_EQ(FindNearestFrameColor(*table, orange), 5 * 36 + 2 * 6 + 0);  // cached
  FrameImage image;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_INDEXED, 6, 6, 96, image));
  // Six rows of six bytes: rows are not padded to four bytes as in a DIB, which would make 48.
  EXPECT_EQ(image.totalBytes, 36);
  image.FillRect({1, 1, 3, 3}, MakeRgbColor(255, 0, 0));
  // Pure red and blue are corners of the colour cube, so they come back exactly from an indexed
  // frame.
  EXPECT_EQ(Rgb(image.GetPixel({2, 2})), 0xFF0000u);
  image.SetPixel({4, 4}, MakeRgbColor(0, 0, 255));
  EXPECT_EQ(Rgb(image.GetPixel({4, 4})), 0x0000FFu);
  EXPECT_EQ(Rgb(image.GetPixel({6, 0})), 0xFFFFFFu);  // outside
  // Frames are not inverted.
  image.InvertRect({0, 0, 5, 5});
  EXPECT_EQ(Rgb(image.GetPixel({2, 2})), 0xFF0000u);
  std::unique_ptr<graphics::CImageObject> copy = image.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Equals(image));
  // Changing the clone must leave the source alone; if they shared pixels, the two would still be
  // equal.
  copy->SetPixel({0, 0}, MakeRgbColor(0, 255, 0));
  EXPECT_FALSE(copy->Equals(image));
  FrameImage rgb;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_RGB, 2, 2, 0, rgb));
  rgb.SetPixel({1, 1}, MakeRgbColor(1, 2, 3));
  EXPECT_EQ(Rgb(rgb.GetPixel({1, 1})), 0x010203u);
  EXPECT_EQ(rgb.BitCount(), 24);
}

// Draws frames on a 64 x 64 offscreen bitmap that starts white, so a pixel reading 0xFFFFFF was
// not drawn on. The offscreen context is set up from the reference context, and that from the
// screen DC.
class FrameOutputTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    graphics::test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_off.InitOffscreen(m_ref, 64, 64));
    m_off.SetFlags(m_off.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
    PatBlt(m_off.GetDC(), 0, 0, 64, 64, WHITENESS);
  }
  void TearDown() override {
    // The contexts let go of their devices before the screen DC that m_ref was set up from is
    // deleted.
    m_off.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  uint32_t At(int32_t x, int32_t y) {
    return platform::SurfaceOfBitmap(m_off.OffscreenBitmap())->Rgb(x, y) & 0xFFFFFF;
  }
  // A frame whose left half is red and right half blue, one grey level a row.
  static graphics::ImageRef Halves(int32_t w, int32_t h) {
    auto image = std::make_unique<FrameImage>();
    EXPECT_TRUE(CreateFrameImage(FRAMETYPE_RGB, w, h, 0, *image));
    // FillRect includes the right and bottom edges: for a width of 10, columns 0 to 4 are red and
    // 5 to 9 blue.
    image->FillRect({0, 0, w / 2 - 1, h - 1}, MakeRgbColor(255, 0, 0));
    image->FillRect({w / 2, 0, w - 1, h - 1}, MakeRgbColor(0, 0, 255));
    return graphics::MakeImageRef(std::move(image));
  }
  static const FrameImage& Frame(const graphics::ImageRef& ref) {
    // The cast is unchecked, so the reference must hold a FrameImage, as those from Halves do.
    return static_cast<const FrameImage&>(*ref.image);
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
  graphics::COffscreenContext m_off;
};

TEST_F(FrameOutputTest, EachSourceRowIsFetchedOnce) {
  graphics::ImageRef ref = Halves(10, 20);
  const uint32_t before = Frame(ref).frame->rowFetches;
  // Twenty source rows fill forty device rows, so each is shown twice; fetching per device row
  // would count 40. Unlike FillRect, the destination leaves out its right and bottom edges, so
  // column 10 and row 40 stay white.
  m_off.DrawImage({0, 0, 10, 40}, ref, nullptr, SRCCOPY);
  EXPECT_EQ(Frame(ref).frame->rowFetches - before, 20u);
  EXPECT_EQ(At(0, 0), 0xFF0000u);
  EXPECT_EQ(At(9, 39), 0x0000FFu);
  EXPECT_EQ(At(0, 40), 0xFFFFFFu);
  EXPECT_EQ(At(10, 0), 0xFFFFFFu);
  // At its own size from a source point.
  PatBlt(m_off.GetDC(), 0, 0, 64, 64, WHITENESS);
  m_off.BlitImage({20, 20, 25, 25}, ref, {3, 0}, SRCCOPY);
  EXPECT_EQ(At(21, 20), 0xFF0000u);  // source columns 3 and 4
  EXPECT_EQ(At(22, 20), 0x0000FFu);  // source column 5
  EXPECT_EQ(At(25, 20), 0xFFFFFFu);
}

TEST_F(FrameOutputTest, HalfOutsideTheDeviceClipShowsTheMatchingHalf) {
  graphics::ImageRef ref = Halves(20, 20);
  m_off.SetClipRectDevice({0, 0, 63, 63});
  // The left half of the destination lies left of the clip: the blue half shows.
  m_off.DrawImage({-20, 0, 20, 40}, ref, nullptr, SRCCOPY);
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(19, 39), 0x0000FFu);
  EXPECT_EQ(At(20, 0), 0xFFFFFFu);
  // A destination the clip does not meet draws nothing and succeeds.
  PatBlt(m_off.GetDC(), 0, 0, 64, 64, WHITENESS);
  m_off.SetClipRectDevice({0, 0, 9, 9});
  m_off.DrawImage({20, 20, 40, 40}, ref, nullptr, SRCCOPY);
  // Drawn at its own size, the frame would be blue from column 10 on. The clip includes its edge
  // at 9, so column 10 stays white.
  m_off.DrawImage({0, 0, 20, 20}, ref, nullptr, SRCCOPY);
  EXPECT_EQ(At(5, 5), 0xFF0000u);
  EXPECT_EQ(At(10, 5), 0xFFFFFFu);
}

int16_t g_calls = 0;
// A hook result of 1 lets the drawing go on and 0 stops it. The count is a global because a plain
// function pointer carries no state, so the test resets it before drawing.
int16_t StopAtTheSecondCall(graphics::CRenderContext*) {
  return ++g_calls < 2 ? 1 : 0;
}

TEST_F(FrameOutputTest, ACancelStopsPartWay) {
  graphics::ImageRef ref = Halves(10, 60);
  m_off.SwapHookField(StopAtTheSecondCall);
  g_calls = 0;
  auto& gdi = static_cast<graphics::CGdiDevice&>(*m_off.Device());
  // The output is put together by hand to call DrawFrameScaled directly and see its result, which
  // is 0 after a cancel.
  graphics::ImageOutput out{m_off.GetDC(), gdi.State(), &gdi.m_caps, &m_off, &gdi.FrameBuffers()};
  EXPECT_EQ(DrawFrameScaled(Frame(ref), {0, 0, 10, 60}, {0, 0, 10, 60}, out), 0);
  EXPECT_EQ(g_calls, 2);
  // Rows sent before the cancel stay on the device, while the last of the 60 was never reached.
  EXPECT_EQ(At(0, 0), 0xFF0000u);
  EXPECT_EQ(At(0, 59), 0xFFFFFFu);
  EXPECT_TRUE(gdi.FrameBuffers().ready);
}

}  // namespace
}  // namespace imaging
