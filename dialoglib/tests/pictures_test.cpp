// The picture objects: DIB files and their checks, the shared bitmap cache,
// placement in a rectangle, cells of a strip, metafile resources with their
// placeable header, and the masked strip.
#include "dialoglib/pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/metafile.h"

namespace {

using namespace quilmar;

// Bitmaps and metafiles that the tests load by number are resources of this test module, so their
// ids go with this handle.
HINSTANCE Self() {
  return platform_ThisModule();
}

// Stores the low byte first, the order BMP headers use. It overwrites in place and does not grow
// the string, so at + 1 must already lie inside it.
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v);
  s[at + 1] = char(v >> 8);
}
// Byte i comes from a shift by 8 * i, so 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

// A 24-bit BMP file.
std::string Bmp24(int w, int h, const std::function<COLORREF(int, int)>& pixel) {
  // Rows are padded to a multiple of 4 bytes: 20 pixels fill 60 bytes exactly, while 3 pixels take
  // 9 and are padded to 12. The string starts out as zeros, so padding and header fields not set
  // below stay 0.
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string s(54 + size_t(stride) * h, '\0');
  s[0] = 'B', s[1] = 'M';
  Put32(s, 2, uint32_t(s.size()));
  // The bits follow the 14-byte file header and the 40-byte info header directly, as 24-bit pixels
  // need no colour table.
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, uint32_t(w));
  Put32(s, 22, uint32_t(h));
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  Put32(s, 34, uint32_t(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = pixel(x, y);
      // A positive height means the rows run bottom-up, so with h = 10 the row y = 0 is stored
      // last, as row 9. Within a pixel the order is blue, green, red.
      size_t at = 54 + size_t(h - 1 - y) * stride + size_t(x) * 3;
      s[at] = char(GetBValue(c)), s[at + 1] = char(GetGValue(c)), s[at + 2] = char(GetRValue(c));
    }
  return s;
}

// The checks on a whole file's bytes, its DIB part aligned as a read gives it.
int64_t Check(const std::string& file) {
  if (file.size() < 14) return -1;
  // Rounding up to whole words and adding one keeps data() usable even when the file is nothing
  // but its 14-byte header. The uint32_t elements give the alignment that an address 14 bytes into
  // the string may lack.
  std::vector<uint32_t> aligned((file.size() - 14 + 3) / 4 + 1);
  std::memcpy(aligned.data(), file.data() + 14, file.size() - 14);
  const auto* header = reinterpret_cast<const uint8_t*>(file.data());
  uint32_t bfSize = uint32_t(uint8_t(file[2])) | uint32_t(uint8_t(file[3])) << 8 |
                    uint32_t(uint8_t(file[4])) << 16 | uint32_t(uint8_t(file[5])) << 24;
  // The length passed on must not exceed the bytes copied, so a size field outside 14 to
  // file.size() is replaced by the real count. For a 78-byte file, bfSize 77 gives 63 and bfSize
  // 79 gives 64. The header still goes along with its bad field, so the check can see it.
  uint32_t dib = bfSize >= 14 && bfSize <= file.size() ? bfSize - 14 : uint32_t(file.size() - 14);
  return CheckDibFile(header, uint32_t(file.size()),
                      reinterpret_cast<const uint8_t*>(aligned.data()), dib);
}

std::string WriteDos(const std::string& name, const std::string& bytes) {
  // The file is written under its host path and loaded later under the DOS name returned. EXPECT
  // is used because ASSERT would need a function returning void.
  EXPECT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/" + name), bytes));
  return "C:\\TEMP\\" + name;
}

// A memory DC on a white 32-bit bitmap.
struct Canvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  Canvas(int w, int h) {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen DC, not the memory DC: a new memory DC holds a
    // monochrome bitmap, and a match to that would lose the colours the tests read back.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back in first,
    // and the DC goes last.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255);

TEST(DibFile, ReadsAFileAndSharesItsBitmap) {
  const std::string name =
      WriteDos("twotone.bmp", Bmp24(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }));
  // Counts are compared with this starting value, so bitmaps already in the cache do not upset the
  // test.
  const int cached = CachedBitmapCount();
  CBitmapPicture a, b;
  ASSERT_TRUE(a.LoadFile(name.c_str()));
  // The same path in other letter case must find the cached entry, giving one new bitmap for two
  // pictures.
  ASSERT_TRUE(b.LoadFile("c:\\temp\\TWOTONE.BMP"));
  EXPECT_EQ(CachedBitmapCount(), cached + 1);
  EXPECT_EQ(a.Record().handle, b.Record().handle);
  EXPECT_EQ(a.Record().right, 20);
  EXPECT_EQ(a.Record().bottom, 10);
  EXPECT_EQ(a.Record().resolution, 0);
  Canvas c(20, 10);
  a.Draw(c.dc, RECT{0, 0, 20, 10}, 0, 0, 0);
  EXPECT_EQ(GetPixel(c.dc, 2, 2), kRed);
  EXPECT_EQ(GetPixel(c.dc, 15, 8), kBlue);
  // The entry is shared by both pictures, so it has to outlive the first Free and go with the
  // second.
  a.Free();
  EXPECT_EQ(CachedBitmapCount(), cached + 1);
  b.Free();
  EXPECT_EQ(CachedBitmapCount(), cached);
  EXPECT_FALSE(a.LoadFile("C:\\TEMP\\NONE.BMP"));
}

TEST(DibFile, RefusesFilesWhoseHeadersDoNotHold) {
  // With 4 pixels to a row the stride is 12, so the file has 78 bytes and its DIB part 64: 40 of
  // header and 24 of bits. The cases below spoil a fresh copy of it, so their faults do not add
  // up.
  const std::string good = Bmp24(4, 2, [](int, int) { return kRed; });  // 54 + 2 * 12 bytes
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
  } cases[] = {
      {"bfSize below 54", [](std::string& s) { Put32(s, 2, 53); }},
      {"bfSize past the file", [](std::string& s) { Put32(s, 2, uint32_t(s.size() + 1)); }},
      {"the file cut short", [](std::string& s) { s.resize(s.size() - 10); }},
      {"bits missing", [](std::string& s) { Put32(s, 2, uint32_t(s.size() - 1)); }},
      {"a core header", [](std::string& s) { Put32(s, 14, 12); }},
      {"an info header past the data", [](std::string& s) { Put32(s, 14, 4000); }},
      {"width 0", [](std::string& s) { Put32(s, 18, 0); }},
      {"a negative height", [](std::string& s) { Put32(s, 22, uint32_t(-2)); }},
      {"two planes", [](std::string& s) { Put16(s, 26, 2); }},
      {"3 bits a pixel", [](std::string& s) { Put16(s, 28, 3); }},
      {"RLE8 at 24 bits", [](std::string& s) { Put32(s, 30, BI_RLE8); }},
      {"bit fields", [](std::string& s) { Put32(s, 30, 3); }},
      {"a colour table past the data",
       [](std::string& s) {
         // A table of 200 colours at 4 bytes takes 800 bytes, far more than the whole file holds.
         Put16(s, 28, 8);
         Put32(s, 46, 200);
       }},
      {"more colours than the depth has",
       [](std::string& s) {
         // One bit a pixel can tell 2 colours apart, so a count of 3 contradicts the depth.
         Put16(s, 28, 1);
         Put32(s, 46, 3);
       }},
      {"bits inside the header", [](std::string& s) { Put32(s, 10, 40); }},
      {"bits past the end", [](std::string& s) { Put32(s, 10, uint32_t(s.size() + 4)); }},
      {"RLE4 without its size",
       [](std::string& s) {
         Put16(s, 28, 4);
         Put32(s, 30, BI_RLE4);
         Put32(s, 34, 0);
         Put32(s, 46, 1);
         // One table entry of 4 bytes moves the earliest place for the bits from 54 to 58, so the
         // offset agrees with the table and the missing image size stands out.
         Put32(s, 10, 58);
       }},
      {"wider than the display takes", [](std::string& s) { Put32(s, 18, 40000); }},
  };
  EXPECT_GE(Check(good), 0);
  for (const Case& c : cases) {
    std::string bytes = good;
    c.spoil(bytes);
    EXPECT_LT(Check(bytes), 0) << c.what;
    CBitmapPicture picture;
    // The load has to refuse what the check refuses, and leave the picture empty. One file name
    // serves for the whole table, so a later case overwrites the file of the one before.
    EXPECT_FALSE(picture.LoadFile(WriteDos("spoilt.bmp", bytes).c_str())) << c.what;
    EXPECT_FALSE(picture.Loaded()) << c.what;
  }
  // Bits where the file header says, past a gap; and a table of 2 colours.
  std::string gap = good;
  // Six bytes between headers and bits move the bits to 54 + 6 = 60 in the file. The check answers
  // with their offset inside the DIB part, hence 60 - 14 = 46.
  gap.insert(54, 6, '\0');
  Put32(gap, 2, uint32_t(gap.size()));
  Put32(gap, 10, 60);
  EXPECT_EQ(Check(gap), 46);
}

TEST(DibFile, TheReadFailingMidwayLoadsNothing) {
  const std::string name = WriteDos("midway.bmp", Bmp24(8, 8, [](int, int) { return kRed; }));
  // A failing global allocation stands for trouble in the middle of a load. After ClearFaults the
  // same object loads the same file, so the failure must leave nothing behind that blocks a retry.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  CBitmapPicture picture;
  EXPECT_FALSE(picture.LoadFile(name.c_str()));
  platform::ClearFaults();
  EXPECT_TRUE(picture.LoadFile(name.c_str()));
}

TEST(Pictures, PlacementInTheRectangle) {
  const std::string name = WriteDos("place.bmp", Bmp24(20, 10, [](int, int) { return kRed; }));
  CBitmapPicture p;
  ASSERT_TRUE(p.LoadFile(name.c_str()));
  struct Case {
    uint16_t flags;
    // The picture is scaled by zoomY / zoomX: 1 and 2 turn 20 x 10 into 40 x 20, while 2 and 1
    // give 10 x 5. Centring uses the scaled size, so that last one starts at (40 - 10) / 2 = 15.
    int16_t zoomX, zoomY;
    RECT expected;  // where the red lands in a 40 x 40 rectangle at (0, 0)
  } cases[] = {
      {0, 0, 0, {0, 0, 20, 10}},
      {PIC_HCENTER | PIC_VCENTER, 0, 0, {10, 15, 30, 25}},
      {PIC_RIGHT | PIC_BOTTOM, 0, 0, {20, 30, 40, 40}},
      {PIC_STRETCH, 0, 0, {0, 0, 40, 40}},
      {PIC_ZOOM, 1, 2, {0, 0, 40, 20}},
      {PIC_ZOOM | PIC_HCENTER, 2, 1, {15, 0, 25, 5}},
      {PIC_PHYSICAL, 0, 0, {0, 0, 20, 10}},  // a bitmap has no resolution: 1:1
  };
  for (const Case& c : cases) {
    // The canvas is 8 pixels larger than the rectangle, which leaves room to see paint that
    // escapes past 40.
    Canvas canvas(48, 48);
    p.Draw(canvas.dc, RECT{0, 0, 40, 40}, c.flags, c.zoomX, c.zoomY);
    const RECT& e = c.expected;
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
    EXPECT_EQ(GetPixel(canvas.dc, e.left, e.top), kRed);
    // The right and bottom edges of a RECT are exclusive, so the last painted pixel is one before
    // them.
    EXPECT_EQ(GetPixel(canvas.dc, e.right - 1, e.bottom - 1), kRed);
    // With a left edge of 0 the neighbour would be at -1, outside the bitmap, where GetPixel has
    // no colour to return.
    if (e.left > 0) {
      EXPECT_EQ(GetPixel(canvas.dc, e.left - 1, e.top), kWhite);
    }
    EXPECT_EQ(GetPixel(canvas.dc, e.left, e.bottom), kWhite);
    // Clipped to the rectangle, and the DC's mapping is back.
    EXPECT_EQ(GetPixel(canvas.dc, 41, 41), kWhite);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
  }
  // Tiles: the picture again and again, across and down.
  Canvas tiles(48, 48);
  // Tiles of 20 x 10 need three columns and three rows for 45 x 25. The last ones begin at 40 and
  // 20 and are cut off, so column 44 is red and column 45 stays white.
  p.Tile(tiles.dc, RECT{0, 0, 45, 25}, 0, 0);
  EXPECT_EQ(GetPixel(tiles.dc, 44, 24), kRed);
  EXPECT_EQ(GetPixel(tiles.dc, 45, 24), kWhite);
}

TEST(Pictures, CellsOfAStrip) {
  const int cached = CachedBitmapCount();
  {
    // The inner block makes both destructors run before the cache is counted again, which shows
    // that they release the shared strip without a Free.
    CBitmapPicture a(16, 16), b(16, 16);
    ASSERT_TRUE(a.Load(Self(), MAKEINTRESOURCE(1100)));
    ASSERT_TRUE(b.Load(Self(), MAKEINTRESOURCE(1100)));
    EXPECT_EQ(CachedBitmapCount(), cached + 1);
    // The drawn size is that of one cell, not of the whole strip.
    EXPECT_EQ(a.DrawnSize().cx, 16);
    const COLORREF colours[4] = {kRed, RGB(0, 160, 0), kBlue, RGB(255, 255, 0)};
    for (int cell = 0; cell < 4; ++cell) {
      Canvas c(16, 16);
      a.SelectCell(cell, 0);
      a.Draw(c.dc, RECT{0, 0, 16, 16}, 0, 0, 0);
      EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0)) << cell;  // its frame
      EXPECT_EQ(GetPixel(c.dc, 8, 8), colours[cell]) << cell;
    }
  }
  EXPECT_EQ(CachedBitmapCount(), cached);
  // With a one-pixel border around every cell.
  CBitmapPicture bordered(16, 16, true);
  // With borders the cells are 17 pixels apart and start 1 pixel in: 3 * 17 + 1 = 52 and 2 * 17 +
  // 1 = 35. Selecting a cell works from the cell size alone, before a bitmap is loaded.
  bordered.SelectCell(3, 2);
  EXPECT_EQ(bordered.Record().left, 52);
  EXPECT_EQ(bordered.Record().top, 35);
  EXPECT_FALSE(bordered.Load(Self(), MAKEINTRESOURCE(999)));
}

TEST(Pictures, TheMaskedStripLetsTheKeyColourThrough) {
  CCachedBitmap strip(8, 8);
  ASSERT_TRUE(strip.Load(Self(), MAKEINTRESOURCE(1101)));
  EXPECT_EQ(strip.CellCount(), 3);
  Canvas c(16, 16);
  HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
  RECT all{0, 0, 16, 16};
  // Grey differs from the blue square and from the canvas white, so a grey pixel inside the cell
  // proves that the key colour was left out.
  FillRect(c.dc, &all, grey);
  DeleteObject(grey);
  // An 8 x 8 cell centred in 16 x 16 covers 4 to 11. Pixels 4 and 10 therefore lie inside the cell
  // but outside its square, which includes 6 and 9.
  strip.Draw(c.dc, all, 2);  // the blue square, centred
  EXPECT_EQ(GetPixel(c.dc, 4, 4), RGB(90, 90, 90));
  EXPECT_EQ(GetPixel(c.dc, 6, 6), kBlue);
  EXPECT_EQ(GetPixel(c.dc, 9, 9), kBlue);
  EXPECT_EQ(GetPixel(c.dc, 10, 10), RGB(90, 90, 90));
  strip.Draw(c.dc, all, 3);  // no such cell: nothing
  CCachedBitmap other(8, 8);
  ASSERT_TRUE(other.Load(Self(), MAKEINTRESOURCE(1101)));
}

std::vector<uint16_t> Functions(HMETAFILE mf) {
  std::vector<uint16_t> out;
  HDC screen = GetDC(0);
  // The lambda captures nothing, as it must to serve as a plain callback, so the vector travels
  // through the LPARAM. Returning 1 keeps the enumeration going to the end.
  EnumMetaFile(
      screen, mf,
      [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM data) {
        reinterpret_cast<std::vector<uint16_t>*>(data)->push_back(r->rdFunction);
        return 1;
      },
      LPARAM(&out));
  ReleaseDC(0, screen);
  return out;
}

TEST(Pictures, AMetafileDrawsInTheMappingItIsGiven) {
  for (int id : {1200, 1201}) {
    CMetafilePicture m;
    ASSERT_TRUE(m.Load(Self(), MAKEINTRESOURCE(id))) << id;
    // Its own window origin and extent made the bounds and scaled the inch.
    EXPECT_EQ(m.Record().left, 1);
    EXPECT_EQ(m.Record().top, 1);
    EXPECT_EQ(m.Record().right, 95);
    EXPECT_EQ(m.Record().bottom, 95);
    // The division is in whole numbers: 1440 * 94 / 100 gives 1353. The 94 is the width of the
    // bounds, 95 - 1.
    EXPECT_EQ(m.Record().resolution, 1440 * 94 / 100);
    std::vector<uint16_t> f = Functions(HMETAFILE(m.Record().handle));
    ASSERT_GE(f.size(), 4u);
    // Escapes leave the mapping alone. A window origin or extent record still standing here would
    // override the mapping that Draw sets up for the target rectangle.
    EXPECT_EQ(f[0], META_ESCAPE);
    EXPECT_EQ(f[1], META_ESCAPE);
    EXPECT_EQ(f[2], META_ESCAPE);
    EXPECT_EQ(f[3], META_RECTANGLE);
    // Stretched to its own size: the rectangle from 20 lands at 19.
    Canvas c(100, 100);
    // Blue sets the background apart from both the black outline and the white inside of the
    // rectangle.
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT all{0, 0, 100, 100};
    FillRect(c.dc, &all, blue);
    DeleteObject(blue);
    m.Draw(c.dc, RECT{0, 0, 94, 94}, PIC_STRETCH, 0, 0);
    EXPECT_EQ(GetPixel(c.dc, 19, 50), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 18, 50), kBlue);
    EXPECT_EQ(GetPixel(c.dc, 50, 50), kWhite);
  }
  CMetafilePicture none;
  EXPECT_FALSE(none.Load(Self(), MAKEINTRESOURCE(1100)));
}

TEST(Pictures, MetafileBytesFromOutside) {
  HINSTANCE self = Self();
  HRSRC r = FindResource(self, MAKEINTRESOURCE(1200), MAKEINTRESOURCE(100));
  HGLOBAL h = LoadResource(self, r);
  const auto* p = static_cast<const uint8_t*>(LockResource(h));
  // The bytes are copied before the resource is freed, because p points into the resource's own
  // memory.
  std::vector<uint8_t> good(p, p + SizeofResource(self, r));
  FreeResource(h);

  CMetafilePicture m;
  // The header at the end instead of the start.
  std::vector<uint8_t> moved(good.begin() + 22, good.end());
  moved.insert(moved.end(), good.begin(), good.begin() + 22);
  EXPECT_TRUE(m.LoadBytes(moved.data(), uint32_t(moved.size())));
  // A record shorter than 3 words, one past the end, no end record, no key.
  struct Case {
    const char* what;
    // Offset 40 is the size of the first record, after 22 bytes of placeable header and 18 of
    // metafile header. Sizes count 16-bit words, so 200 means 400 bytes. The end record starts at
    // 82 with a 4-byte size, which puts its function number at 86.
    size_t at;
    uint8_t value;
    bool loads;
  } cases[] = {
      {"a record of 2 words", 40, 2, false},
      {"a record past the end", 40, 200, false},
      {"no key", 0, 0, false},
      {"the end record cut", 82, 7, false},
      {"no end record", 86, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    EXPECT_EQ(m.LoadBytes(bytes.data(), uint32_t(bytes.size())) != 0, c.loads) << c.what;
  }
  // Tries each shorter length, from 0 to one byte less than the whole. The results are not
  // compared; the loads just have to come back.
  for (size_t n = 0; n < good.size(); ++n) m.LoadBytes(good.data(), uint32_t(n));
}

TEST(Pictures, IconsAndMappings) {
  HINSTANCE library = LoadLibrary("QUILMAR.DLL");
  // LoadLibrary reports failure here through values below 32, not through 0 alone.
  ASSERT_GE(library, 32);
  {
    // The block ends the icon's life before FreeLibrary takes away the module it was loaded from.
    CIconPicture icon;
    ASSERT_TRUE(icon.Load(library, MAKEINTRESOURCE(1)));
    EXPECT_EQ(icon.Record().right, GetSystemMetrics(SM_CXICON));
    Canvas c(64, 64);
    icon.Draw(c.dc, RECT{0, 0, 64, 64}, PIC_HCENTER | PIC_VCENTER, 0, 0);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) changed += GetPixel(c.dc, x, y) != kWhite;
    EXPECT_GT(changed, 0);
    EXPECT_FALSE(icon.LoadFile("C:\\TEMP\\ANY.ICO"));
    EXPECT_FALSE(icon.Load(library, MAKEINTRESOURCE(77)));
  }
  FreeLibrary(library);

  Canvas c(4, 4);
  // The mode comes first because extents can be set freely only in a scalable mode; MM_TEXT would
  // ignore them. The eight numbers differ, so a mixed-up pair would show.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowOrg(c.dc, 3, 4);
  SetWindowExt(c.dc, 10, 20);
  SetViewportOrg(c.dc, 5, 6);
  SetViewportExt(c.dc, 30, 40);
  DCMapping saved;
  SaveDCMapping(c.dc, &saved);
  // MM_TEXT also puts both extents back to 1, so the restore has to bring back the extents as well
  // as the mode and the origins.
  SetMapMode(c.dc, MM_TEXT);
  SetWindowOrg(c.dc, 0, 0);
  RestoreDCMapping(c.dc, saved);
  EXPECT_EQ(GetMapMode(c.dc), MM_ANISOTROPIC);
  EXPECT_EQ(GetWindowOrg(c.dc), DWORD(MAKELONG(3, 4)));
  EXPECT_EQ(GetWindowExt(c.dc), DWORD(MAKELONG(10, 20)));
  EXPECT_EQ(GetViewportOrg(c.dc), DWORD(MAKELONG(5, 6)));
  EXPECT_EQ(GetViewportExt(c.dc), DWORD(MAKELONG(30, 40)));
}

}  // namespace
