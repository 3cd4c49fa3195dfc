/*
 * Draws small pictures into memory canvases and reads single pixels back, so that each expected
 * position follows from the picture's size and the target rectangle. Other tests compare bitmap
 * handles and the cache's entry count to show that holders of one picture share it, work a device
 * mapping through by numbers alone, or load a bitmap file with one header field changed. The mask
 * setting and the cache outlive a test, so the one is set back and the other counted from a
 * starting value.
 */
#include "chrome/controlbitmaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

HINSTANCE Self() {
  return platform_ThisModule();
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A true-colour memory bitmap filled with one colour, to draw pictures into.
class Canvas {
 public:
  // The new bitmap must be selected before the fill, since a fresh memory DC draws into a 1 x 1
  // monochrome one. The size has to fit RECT's 16-bit fields.
  Canvas(int cx, int cy, COLORREF fill) {
    HDC screen = GetDC(0);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(0, screen);
    m_old = SelectObject(m_dc, m_bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, int16_t(cx), int16_t(cy)};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    // The old bitmap goes back first, because GDI does not delete a bitmap still selected into a
    // DC.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return m_dc; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

TEST(ControlBitmap, FramesOfAStripAreCutAtTheirBorders) {
  struct Case {
    int16_t width, height, border, row, column;
    RECT want;
  };
  // A frame starts at column * (width + border) + border: column 3 of 16-pixel frames with border
  // 1 starts at 3 * 17 + 1 = 52 and ends at 68. Rows work the same way, 2 * 17 + 1 = 35.
  const Case cases[] = {
      {16, 16, 1, 2, 3, {52, 35, 68, 51}},
      {16, 16, 0, 2, 3, {48, 32, 64, 48}},
      {20, 20, 1, 1, 0, {1, 22, 21, 42}},
      {20, 20, 1, 0, 1, {22, 1, 42, 21}},
  };
  for (const Case& c : cases) {
    chrome::CCachedBitmap strip(c.width, c.height, c.row, c.column, c.border);
    const RECT r = strip.SourceRect();
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
  // Without a frame size the whole bitmap shows, less its border.
  chrome::CCachedBitmap whole(0, 0, 0, 0, 1);
  ASSERT_TRUE(whole.LoadFromResource(Self(), MAKEINTRESOURCE(300)));
  const RECT r = whole.SourceRect();
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 19);
  EXPECT_EQ(r.bottom, 9);
}

// The 20 x 10 picture placed in a 40 x 40 rectangle at (0, 0) by each
// alignment: where its top-left and bottom-right pixels land.
TEST(ControlBitmap, PlacementAlignsThePictureInItsRectangle) {
  struct Case {
    uint16_t flags;
    int left, top, right, bottom;  // the picture's pixels, inclusive
  };
  // Centring leaves (40 - 20) / 2 = 10 pixels at the left and (40 - 10) / 2 = 15 above, so the
  // last pixels are 10 + 19 = 29 and 15 + 9 = 24.
  const Case cases[] = {
      {chrome::BMP_HCENTER | chrome::BMP_VCENTER, 10, 15, 29, 24},
      {chrome::BMP_ONE_TO_ONE | chrome::BMP_HCENTER | chrome::BMP_VCENTER, 10, 15, 29, 24},
      {0, 0, 0, 19, 9},
      {chrome::BMP_RIGHT | chrome::BMP_BOTTOM, 20, 30, 39, 39},
      {chrome::BMP_STRETCH, 0, 0, 39, 39},
  };
  chrome::CCachedBitmap picture;
  ASSERT_TRUE(picture.LoadFromResource(Self(), MAKEINTRESOURCE(300)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Canvas canvas(50, 50, kWhite);
    const RECT area{0, 0, 40, 40};
    picture.Draw(canvas.dc(), area, c.flags, 1, 1);
    EXPECT_EQ(canvas.At(c.left, c.top), kRed);
    EXPECT_EQ(canvas.At(c.right, c.bottom), kRed);
    // With the picture at the canvas edge there is no pixel before it: GetPixel would return
    // CLR_INVALID, not white.
    if (c.left > 0) {
      EXPECT_EQ(canvas.At(c.left - 1, c.top), kWhite);
    }
    if (c.top > 0) {
      EXPECT_EQ(canvas.At(c.left, c.top - 1), kWhite);
    }
    EXPECT_EQ(canvas.At(c.right + 1, c.bottom), kWhite);
    EXPECT_EQ(canvas.At(c.right, c.bottom + 1), kWhite);
  }
  // Scaled by 2 / 1 and clipped to the rectangle.
  Canvas canvas(50, 50, kWhite);
  // Twice 20 x 10 is 40 x 20, from (5,5) to (45,25). The rectangle cuts the width at 30, while the
  // height ends by itself at 25.
  picture.Draw(canvas.dc(), RECT{5, 5, 30, 30}, chrome::BMP_SCALED, 2, 1);
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(29, 24), kRed);
  EXPECT_EQ(canvas.At(30, 24), kWhite);
  EXPECT_EQ(canvas.At(29, 25), kWhite);
}

TEST(ControlBitmap, TilesRepeatToTheRectanglesEdges) {
  chrome::CCachedBitmap picture;
  ASSERT_TRUE(picture.LoadFromResource(Self(), MAKEINTRESOURCE(301)));
  Canvas canvas(20, 10, kWhite);
  // The rectangle holds no whole number of tiles: the third column keeps only its blue half,
  // pixels 8 and 9, and the third row only its first line, y = 4.
  picture.Tile(canvas.dc(), RECT{0, 0, 10, 5}, 1, 1);
  // The 4 x 2 picture, blue left half and green right half, again every 4
  // pixels across and every 2 down.
  for (int x : {0, 4, 8}) {
    EXPECT_EQ(canvas.At(x, 0), kBlue) << x;
    EXPECT_EQ(canvas.At(x + 1, 4), kBlue) << x;
  }
  for (int x : {2, 6}) EXPECT_EQ(canvas.At(x + 1, 3), kGreen) << x;
  EXPECT_EQ(canvas.At(10, 0), kWhite);
  EXPECT_EQ(canvas.At(0, 5), kWhite);
}

TEST(ControlBitmap, HoldersOfOnePictureShareOneBitmap) {
  const int before = quilmar::CachedBitmapCount();
  auto first = std::make_unique<chrome::CCachedBitmap>();
  auto second = std::make_unique<chrome::CCachedBitmap>();
  ASSERT_TRUE(first->LoadFromResource(Self(), MAKEINTRESOURCE(300)));
  ASSERT_TRUE(second->LoadFromResource(Self(), MAKEINTRESOURCE(300)));
  const HBITMAP shared = first->Bitmap();
  EXPECT_EQ(second->Bitmap(), shared);
  EXPECT_EQ(quilmar::CachedBitmapCount(), before + 1);
  BITMAP bm{};
  first.reset();
  ASSERT_TRUE(GetObject(shared, sizeof bm, &bm));  // the second still draws with it
  EXPECT_EQ(bm.bmWidth, 20);
  second.reset();
  EXPECT_EQ(quilmar::CachedBitmapCount(), before);
  EXPECT_FALSE(GetObject(shared, sizeof bm, &bm));  // the last holder deleted it

  // The masked pictures share theirs in the same way, picture and mask.
  chrome::CMaskBitmap a(kBlue), b(kBlue);
  ASSERT_TRUE(a.LoadFromResource(Self(), MAKEINTRESOURCE(301)));
  ASSERT_TRUE(b.LoadFromResource(Self(), MAKEINTRESOURCE(301)));
  EXPECT_EQ(a.Bitmap(), b.Bitmap());
  EXPECT_EQ(a.Mask(), b.Mask());
  EXPECT_NE(a.Mask(), 0);
  // A missing resource loads nothing and adds no entry.
  chrome::CCachedBitmap missing;
  EXPECT_FALSE(missing.LoadFromResource(Self(), MAKEINTRESOURCE(399)));
  // The one entry is picture 301 with its mask, held by a and b; the entry for 300 went with its
  // last holder.
  EXPECT_EQ(quilmar::CachedBitmapCount(), before + 1);
}

// The key colour lets the destination show, for both kinds of mask and for a
// picture with a colour table and one without.
TEST(ControlBitmap, MaskedPicturesLetTheKeyColourThrough) {
  struct Case {
    int resource;
    bool mono;
    bool direct;
  };
  const Case cases[] = {
      {301, true, false}, {301, false, false}, {302, true, false}, {301, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource * 10 + c.mono * 2 + c.direct);
    // Set before the picture loads. The inner block destroys the picture before the next case
    // changes the setting, so no holder made for one kind of mask is left for the next.
    chrome::SetUseMonoMask(c.mono);
    {
      chrome::CMaskBitmap picture(kBlue);
      picture.SetDirectDrawing(c.direct);
      ASSERT_TRUE(picture.LoadFromResource(Self(), MAKEINTRESOURCE(c.resource)));
      // Red stands for the destination: the picture covers x 1 to 4, where its blue key half at 1
      // and 2 must leave the red and its green half at 3 and 4 must cover it.
      Canvas canvas(8, 4, kRed);
      picture.Draw(canvas.dc(), RECT{1, 1, 5, 3}, 0, 1, 1);
      EXPECT_EQ(canvas.At(1, 1), kRed);  // key
      EXPECT_EQ(canvas.At(2, 2), kRed);
      EXPECT_EQ(canvas.At(3, 1), kGreen);
      EXPECT_EQ(canvas.At(4, 2), kGreen);
      EXPECT_EQ(canvas.At(5, 2), kRed);  // outside
    }
  }
  // Leaves mono masks on for the tests that follow, whatever the case table ends with.
  chrome::SetUseMonoMask(true);
}

TEST(ControlBitmap, MappingsMoveAndScale) {
  quilmar::DCMapping m;
  chrome::ScaleMapping(0, RECT{5, 6, 50, 60}, 0, 1, 2, 0, 0, &m);
  EXPECT_EQ(m.mode, MM_ANISOTROPIC);
  EXPECT_EQ(m.viewportOrgX, 5);
  EXPECT_EQ(m.viewportOrgY, 6);
  EXPECT_EQ(m.windowExtX, 200);  // half size: 200 logical units per 100 pixels
  EXPECT_EQ(m.viewportExtX, 100);
  // Device pixels become logical units by the extent ratio; 64 means logical.
  chrome::OffsetDCMapping(3, -4, 0, &m);
  EXPECT_EQ(m.windowOrgX, 6);
  EXPECT_EQ(m.windowOrgY, -8);
  chrome::OffsetDCMapping(3, 4, 64, &m);
  EXPECT_EQ(m.windowOrgX, 9);
  EXPECT_EQ(m.windowOrgY, -4);
  const SIZE s = chrome::MappedSize(m, 20, 10);
  EXPECT_EQ(s.cx, 10);
  EXPECT_EQ(s.cy, 5);
  // The window origin is replaced, not moved on from 9: the second rectangle becomes the window,
  // 10 units high, and the first the viewport, 30 pixels high.
  chrome::StretchMapping(RECT{0, 0, 40, 30}, RECT{2, 3, 22, 13}, &m);
  EXPECT_EQ(m.windowOrgX, 2);
  EXPECT_EQ(m.windowExtY, 10);
  EXPECT_EQ(m.viewportExtY, 30);
}

// DIB files: a sound file, then the same bytes changed at one place each.
std::vector<uint8_t> SolidFile() {
  const std::string bytes =
      testkit::ReadHostFile(std::string(INKSTRA_SOURCE_DIR) + "/chrome/tests/resources/solid.bmp");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Writes v low byte first, as bitmap headers store numbers: 53 becomes 35 00 00 00 in hex. The
// four bytes from at must lie inside b.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

TEST(DibImage, FilesAreCheckedBeforeUse) {
  struct Case {
    const char* what;
    size_t at;  // 0: the file as it is
    uint32_t value;
    int width;  // 1, 2 or 4 bytes
    bool loads;
  };
  const uint32_t fileSize = uint32_t(SolidFile().size());
  // A 14-byte file header precedes the 40-byte info header, so 13, 53 and 39 are each one byte
  // short. Offset 22 is the height, 28 the bits per pixel and 46 the number of colours used.
  const Case cases[] = {
      {"sound", 0, 0, 0, true},
      {"size below the file header", 2, 13, 4, false},
      {"size below both headers", 2, 53, 4, false},
      {"size past the file", 2, fileSize + 1, 4, false},
      {"size within the file but short of the rows", 2, fileSize - 1, 4, false},
      {"info header too short", 14, 39, 4, false},
      {"16 bits per pixel", 28, 16, 2, false},
      {"32 bits per pixel", 28, 32, 2, false},
      {"table past the block", 46, 200, 4, false},
      {"rows past the block", 22, 1000, 4, false},
      {"not a bitmap file", 0, 'X', 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = SolidFile();
    // The width decides whether anything is written: the sound case has width 0, while the last
    // case puts its X at offset 0.
    if (c.width == 4) Put32(bytes, c.at, c.value);
    if (c.width == 2) bytes[c.at] = uint8_t(c.value), bytes[c.at + 1] = 0;
    if (c.width == 1) bytes[c.at] = uint8_t(c.value);
    chrome::CDibImage image;
    EXPECT_EQ(image.LoadFromFileBytes(bytes.data(), uint32_t(bytes.size())) != 0, c.loads);
    EXPECT_EQ(image.Loaded(), c.loads);
    // The file on disk reads the same way.
    const std::string path = testkit::DriveC("TEST.BMP");
    ASSERT_TRUE(testkit::WriteHostFile(path, std::string(bytes.begin(), bytes.end())));
    chrome::CDibImage fromFile;
    EXPECT_EQ(fromFile.LoadFromFile("C:\\TEST.BMP") != 0, c.loads);
    if (c.loads) {
      EXPECT_EQ(fromFile.Width(), 20);
      EXPECT_EQ(fromFile.Height(), 10);
      EXPECT_EQ(fromFile.SourceKind(), 1);
      EXPECT_EQ(fromFile.ColorCount(), 2);
      EXPECT_EQ(fromFile.TableColor(1), kRed);
      EXPECT_EQ(fromFile.FindTableColor(kRed), 1);
      EXPECT_EQ(fromFile.FindTableColor(kBlue), -1);
    }
  }
  chrome::CDibImage none;
  EXPECT_FALSE(none.LoadFromFile("C:\\MISSING.BMP"));
  EXPECT_FALSE(none.LoadFromFileBytes(nullptr, 0));
}

TEST(DibImage, FilePicturesAreCachedByName) {
  const std::string path = testkit::DriveC("PIC.BMP");
  const std::vector<uint8_t> bytes = SolidFile();
  ASSERT_TRUE(testkit::WriteHostFile(path, std::string(bytes.begin(), bytes.end())));
  chrome::CCachedBitmap a, b;
  ASSERT_TRUE(a.LoadFromFile("C:\\PIC.BMP"));
  // The other spelling must find the same cache entry, so names match without regard to case.
  ASSERT_TRUE(b.LoadFromFile("c:\\pic.bmp"));
  EXPECT_EQ(a.Bitmap(), b.Bitmap());
  Canvas canvas(30, 20, kWhite);
  a.Draw(canvas.dc(), RECT{0, 0, 30, 20}, 0, 1, 1);
  EXPECT_EQ(canvas.At(19, 9), kRed);
  EXPECT_EQ(canvas.At(20, 9), kWhite);
  chrome::CCachedBitmap broken;
  // Only the two signature bytes: the file opens and starts as a bitmap should, but has no headers
  // to read.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("BAD.BMP"), "BM"));
  EXPECT_FALSE(broken.LoadFromFile("C:\\BAD.BMP"));
}

}  // namespace
