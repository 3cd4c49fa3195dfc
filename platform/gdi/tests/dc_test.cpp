// Device contexts, objects, capabilities, escapes and mapping modes.
#include <cstring>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Checks how device contexts are created and refused, what they report at each display depth, how
// long GDI objects live, how state is saved and restored, and how logical points become pixels.
// Display depth, armed faults and the desktop's pixels are shared by the whole process, so a test
// that changes the depth or arms a fault puts it back before it ends. Object tests follow one
// order: select, try to delete, put the old object back, then delete. The last test draws on the
// desktop itself through a moved origin and a visible region.
TEST(DeviceContexts, DisplayNamesAndPrintersWithoutDriverFail) {
  for (const char* name : {"DISPLAY", "Display", "display"}) {
    HDC dc = CreateDC(name, nullptr, nullptr, nullptr);
    EXPECT_NE(dc, 0) << name;
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "a deleted DC is stale";
  }
  EXPECT_EQ(CreateDC("NOSUCH", "Printer", "LPT1:", nullptr), 0);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, 0);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 1024);
  RECT box;
  EXPECT_EQ(GetClipBox(ic, &box), NULLREGION) << "an information context draws nothing";
  DeleteDC(ic);
}

// What the display should report at one depth. rcPalette is the RC_PALETTE bit or 0, ready to
// compare with the masked capabilities. numColors is -1 where the depth has too many colours to
// count. colorTable says whether the GETCOLORTABLE escape is supported.
struct CapsCase {
  int bpp;
  int numColors, rcPalette, sizePalette, reserved;
  bool colorTable;
};

class DisplayCaps : public testing::TestWithParam<CapsCase> {};

TEST_P(DisplayCaps, AnswersFollowTheDepth) {
  const CapsCase& c = GetParam();
  // Set before the DC is created, so that the context belongs to a display of this depth.
  testkit::SetDisplayDepth(c.bpp);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bpp);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.numColors);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, c.rcPalette);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
  EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.reserved);
  EXPECT_GE(GetDeviceCaps(dc, DRIVERVERSION), 0x300);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB);
  EXPECT_TRUE(GetDeviceCaps(dc, CURVECAPS) & CC_ELLIPSES);
  // Ties the reported depth to the surface that is really drawn on.
  EXPECT_EQ(platform::SurfaceOfDC(dc)->Bpp(), c.bpp);
  // QUERYESCSUPPORT answers only what the driver does.
  for (int16_t esc : {int16_t(QUERYESCSUPPORT), int16_t(GETCOLORTABLE), int16_t(4099),
                      int16_t(4097), int16_t(MFCOMMENT)}) {
    // QUERYESCSUPPORT reports itself as supported. The number asked about is passed as a 16-bit
    // value, hence the int16_t and the count of 2.
    bool expected = esc == QUERYESCSUPPORT || (esc == GETCOLORTABLE && c.colorTable);
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&esc), nullptr),
              expected ? 1 : 0)
        << esc;
  }
  if (c.colorTable) {
    int16_t index = 1;
    COLORREF color = 0;
    EXPECT_EQ(Escape(dc, GETCOLORTABLE, 2, reinterpret_cast<LPCSTR>(&index), &color), 1);
    // Entry 1 is white in the two-colour table and dark red in the larger ones.
    EXPECT_EQ(color, c.bpp == 1 ? RGB(255, 255, 255) : RGB(128, 0, 0));
  }
  // A memory DC answers as its device.
  HDC mem = CreateCompatibleDC(dc);
  EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), c.bpp);
  HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP info;
  ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, c.bpp);
  DeleteObject(bm);
  DeleteDC(mem);
  DeleteDC(dc);
  // The depth is shared, and other tests expect 32 bits, such as the one that reads RGB(255, 1, 7)
  // back unchanged.
  testkit::SetDisplayDepth(32);
}

// A 16-bit display answers as one and keeps only the bits of its layout in what is drawn.
TEST(DeviceContexts, SixteenBitDisplaysReadColoursBackInTheirLayout) {
  // The low bits that a layout cannot hold read back as zero. Five bits turn 255 into 248, and the
  // six green bits of 565 turn it into 252. The grey 133, 130, 134 becomes 128 in each channel
  // under both layouts.
  const struct {
    int layout;
    COLORREF red, green, grey;
  } layouts[] = {{555, RGB(248, 0, 0), RGB(0, 248, 0), RGB(128, 128, 128)},
                 {565, RGB(248, 0, 0), RGB(0, 252, 0), RGB(128, 128, 128)}};
  for (const auto& l : layouts) {
    // Lives for one pass of the loop, so the depth is back to normal before the check after the
    // loop.
    testkit::CScopedDisplayDepth depth(16, l.layout);
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    const int16_t esc = GETCOLORTABLE;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&esc), nullptr), 0);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 255, 0));
    SetPixel(dc, 2, 0, RGB(133, 130, 134));
    EXPECT_EQ(GetPixel(dc, 0, 0), l.red) << l.layout;
    EXPECT_EQ(GetPixel(dc, 1, 0), l.green) << l.layout;
    EXPECT_EQ(GetPixel(dc, 2, 0), l.grey) << l.layout;
    DeleteDC(dc);
  }
  // Drawn after the scoped depth has ended: 1 and 7 would both read back as 0 if a 16-bit layout
  // were still in force.
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  SetPixel(dc, 0, 0, RGB(255, 1, 7));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 1, 7)) << "the display keeps every bit again";
  DeleteDC(dc);
}

// A test can take the screen's context away from the next GetDC(0).
TEST(DeviceContexts, TheScreensContextCanBeMadeToFail) {
  // Arms a single failure: the next GetDC(0) returns 0 and the one after it works.
  platform::FailNth(platform::FAULT_SCREEN_DC, 1);
  EXPECT_EQ(GetDC(0), 0);
  HDC dc = GetDC(0);
  EXPECT_NE(dc, 0);
  ReleaseDC(0, dc);
  // Makes sure that no armed fault reaches a later test.
  platform::ClearFaults();
}

// And a new context of the display from the next CreateDC or CreateIC.
TEST(DeviceContexts, ANewDisplayContextCanBeMadeToFail) {
  platform::FailNth(platform::FAULT_DISPLAY_DC, 1);
  EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), 0);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_NE(dc, 0);
  DeleteDC(dc);
  // Armed again because the first CreateDC used up the earlier fault. CreateIC draws on the same
  // fault, here with the display named in the second argument.
  platform::FailNth(platform::FAULT_DISPLAY_DC, 1);
  EXPECT_EQ(CreateIC(nullptr, "display", nullptr, nullptr), 0);
  platform::ClearFaults();
}

// Only the 8-bit display has a palette: 256 entries, 20 of them reserved. The name generator must
// give each case a distinct name made of letters and digits, such as Bpp8.
INSTANTIATE_TEST_SUITE_P(Depths, DisplayCaps,
                         testing::Values(CapsCase{1, 2, 0, 0, 0, true},
                                         CapsCase{4, 16, 0, 0, 0, true},
                                         CapsCase{8, 256, RC_PALETTE, 256, 20, true},
                                         CapsCase{32, -1, 0, 0, 0, false}),
                         [](const auto& info) { return "Bpp" + std::to_string(info.param.bpp); });

TEST(Objects, RecordsHaveWin16SizesAndStaleHandlesFail) {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  LOGPEN lp;
  // The Win16 record is packed: 2 bytes of style, 4 for a point of two 16-bit values and 4 of
  // colour make 10.
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 10);
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(COLORREF(lp.lopnColor), RGB(1, 2, 3));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  LOGBRUSH lb;
  // Again packed: 2 bytes of style, 4 of colour and 2 of hatch.
  EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 8);
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, HS_CROSS);
  HPALETTE pal = HPALETTE(GetStockObject(DEFAULT_PALETTE));
  uint16_t entries = 0;
  // For a palette GetObject returns the number of entries as one 16-bit word, not a record.
  EXPECT_EQ(GetObject(pal, 2, &entries), 2);
  EXPECT_EQ(entries, 20);

  MemDC m(8, 8, 32);
  EXPECT_EQ(SelectObject(m.dc, m.dc), 0) << "a DC is not selectable";
  HPEN old = HPEN(SelectObject(m.dc, pen));
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen)) << "a selected pen stays alive";
  // Selecting the old pen releases this one, and only then does deletion succeed.
  SelectObject(m.dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
  EXPECT_EQ(SelectObject(m.dc, pen), 0);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects ignore deletion";
  // The stock brush still answers after a DeleteObject that reported success.
  EXPECT_NE(GetObject(GetStockObject(BLACK_BRUSH), sizeof lb, &lb), 0);
  EXPECT_TRUE(DeleteObject(brush));
  // Wrong kinds.
  EXPECT_EQ(CreatePatternBrush(HBITMAP(GetStockObject(WHITE_PEN))), 0);
  // Hatch styles run from 0 to 5 and pen styles from 0 to 6, so 6 here and 7 below are the first
  // values out of range.
  EXPECT_EQ(CreateHatchBrush(6, 0), 0);
  EXPECT_EQ(CreatePen(7, 1, 0), 0);
  EXPECT_EQ(SelectPalette(m.dc, HPALETTE(GetStockObject(WHITE_BRUSH)), FALSE), 0);
  EXPECT_EQ(GetDeviceCaps(HDC(GetStockObject(WHITE_BRUSH)), BITSPIXEL), 0);
}

TEST(Objects, BitmapSelectionAndBits) {
  HBITMAP bm = CreateBitmap(16, 2, 1, 1, nullptr);
  BITMAP info;
  ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmWidthBytes, 2) << "rows are padded to words";
  const uint8_t bits[4] = {0xF0, 0x0F, 0xAA, 0x55};
  EXPECT_EQ(SetBitmapBits(bm, 4, bits), 4);
  uint8_t back[4] = {};
  EXPECT_EQ(GetBitmapBits(bm, 4, back), 4);
  EXPECT_EQ(std::memcmp(bits, back, 4), 0);
  HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
  // old is the bitmap the DC came with. It has to go back in before bm can be deleted.
  HGDIOBJ old = SelectObject(a, bm);
  EXPECT_NE(old, 0);
  EXPECT_EQ(SelectObject(b, bm), 0) << "a bitmap is selected into one DC at a time";
  // The first byte is 0xF0, highest bit leftmost: pixels 0 to 3 are set and read white, and pixel
  // 4 is clear and reads black.
  EXPECT_EQ(GetPixel(a, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(a, 4, 0), RGB(0, 0, 0));
  EXPECT_FALSE(DeleteObject(bm));
  SelectObject(a, old);
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmap(8, 8, 1, 3, nullptr), 0);
  // The pixels alone would take 32767 * 32767 * 4 = 4294705156 bytes, just under 2^32, so a size
  // held in a signed 32-bit integer would turn negative.
  EXPECT_EQ(CreateBitmap(32767, 32767, 1, 32, nullptr), 0) << "far too many bytes";
  // A zero size is not an error. It gives a monochrome bitmap one pixel wide, and the 8 bits asked
  // for are dropped.
  HBITMAP empty = CreateBitmap(0, 0, 1, 8, nullptr);
  ASSERT_NE(empty, 0);
  GetObject(empty, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(empty);
  DeleteDC(a);
  DeleteDC(b);
}

TEST(DeviceContexts, RestoreDCRestoresObjectsAndState) {
  MemDC m(8, 8, 32);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // SaveDC returns the new depth of the stack, counted from 1. The value is kept so that this
  // level can be named later.
  int level = SaveDC(m.dc);
  EXPECT_EQ(level, 1);
  SelectObject(m.dc, red);
  SelectObject(m.dc, blue);
  SetMapMode(m.dc, MM_LOMETRIC);
  SetROP2(m.dc, R2_XORPEN);
  // In MM_LOMETRIC y grows upwards, so a bottom of -1 lies below the top at 0.
  IntersectClipRect(m.dc, 0, 0, 1, -1);
  EXPECT_EQ(SaveDC(m.dc), 2);
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  // -1 means the newest save, which was made with the red pen selected and before NULL_PEN
  // replaced it.
  EXPECT_TRUE(RestoreDC(m.dc, -1));
  LOGPEN lp;
  // Selecting another pen is how the test learns the current one, so the red pen is put back
  // straight afterwards.
  HGDIOBJ cur = SelectObject(m.dc, GetStockObject(BLACK_PEN));
  EXPECT_EQ(cur, red);
  SelectObject(m.dc, cur);
  // A positive number names a level. Restoring level 1 also removes it, which leaves the stack
  // empty for the failing calls below.
  EXPECT_TRUE(RestoreDC(m.dc, level));
  EXPECT_EQ(SelectObject(m.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(m.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
  EXPECT_EQ(GetROP2(m.dc), R2_COPYPEN);
  RECT box;
  EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 8);
  EXPECT_FALSE(RestoreDC(m.dc, -1)) << "nothing left to restore";
  EXPECT_FALSE(RestoreDC(m.dc, 5));
  // Deletion succeeds only if the restore really released the pen and the brush.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_EQ(GetObject(red, sizeof lp, &lp), 0);
}

TEST(Mapping, AnisotropicIsotropicAndMetric) {
  MemDC m(100, 100, 32);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExt(m.dc, 1000, 1000);
  SetViewportExt(m.dc, 100, -100);
  POINT p{500, 500};
  LPtoDP(m.dc, &p, 1);
  // Each axis scales by viewport over window extent: 500 * 100 / 1000 = 50, and the negative
  // viewport height turns y into -50.
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, -50);
  DPtoLP(m.dc, &p, 1);
  EXPECT_EQ(p.x, 500);
  EXPECT_EQ(p.y, 500);
  // Origins and offsets.
  SetWindowOrg(m.dc, 100, 0);
  // Returns the origin as it was before the move, x in the low word and y in the high word. The
  // new origin is (100 + 100, 0 + 10).
  EXPECT_EQ(OffsetWindowOrg(m.dc, 100, 10), MAKELONG(100, 0));
  EXPECT_EQ(GetWindowOrg(m.dc), DWORD(MAKELONG(200, 10)));
  SetViewportOrg(m.dc, 5, 5);
  // This is the window origin itself, so whatever the scale it lands on the viewport origin (5,
  // 5).
  p = POINT{200, 10};
  LPtoDP(m.dc, &p, 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  // Also returns the old value. The new extents are 100 * 2 / 1 = 200 and -100 * 1 / 2 = -50. The
  // casts pack a negative y as its 16-bit pattern, -100 as 65436.
  EXPECT_EQ(ScaleViewportExt(m.dc, 2, 1, 1, 2), DWORD(MAKELONG(100, uint16_t(-100))));
  EXPECT_EQ(GetViewportExt(m.dc), DWORD(MAKELONG(200, uint16_t(-50))));
  EXPECT_EQ(ScaleViewportExt(m.dc, 1, 0, 1, 1), 0u) << "a zero denominator fails";
  // Isotropic keeps logical units square.
  SetMapMode(m.dc, MM_ISOTROPIC);
  // The window extent goes first, because the viewport extent is then trimmed to fit its shape:
  // for a square window, 400 x 200 shrinks to 200 x 200.
  SetWindowExt(m.dc, 100, 100);
  SetViewportExt(m.dc, 400, 200);
  EXPECT_EQ(GetViewportExt(m.dc), DWORD(MAKELONG(200, 200)));
  // A metric mode turns y upwards.
  SetMapMode(m.dc, MM_LOMETRIC);
  // The mapping mode does not reset the origins, so the ones set above would shift the result.
  SetWindowOrg(m.dc, 0, 0);
  SetViewportOrg(m.dc, 0, 0);
  // The unit is a tenth of a millimetre: 254 of them are 25.4 mm, which is 96 pixels at 96 per
  // inch.
  p = POINT{254, 254};  // one inch
  LPtoDP(m.dc, &p, 1);
  EXPECT_EQ(p.x, 96);
  EXPECT_EQ(p.y, -96);
  // Extents are fixed outside the two scalable modes.
  EXPECT_EQ(SetWindowExt(m.dc, 1, 1), GetWindowExt(m.dc));
  SetMapMode(m.dc, MM_TEXT);
  p = POINT{7, 9};
  LPtoDP(m.dc, &p, 1);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 9);
}

}  // namespace

namespace {

TEST(DeviceContexts, WindowOriginAndVisibleRegionClipTheDesktop) {
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // The desktop's own surface, read in desktop coordinates, so the checks do not depend on the
  // DC's origin or clip.
  platform::Surface& desk = *platform::SurfaceOfDC(dc);
  ASSERT_TRUE(platform::SetDCOrigin(dc, 100, 50));
  HRGN vis = CreateRectRgn(100, 50, 140, 70);  // desktop coordinates
  ASSERT_TRUE(platform::SetDCVisibleRegion(dc, vis));
  // Deleted at once, so the checks below hold only if the DC kept the region's shape for itself.
  DeleteObject(vis);
  EXPECT_EQ(GetDCOrg(dc), DWORD(MAKELONG(100, 50)));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  // The clip box is in the window's coordinates: 140 - 100 = 40 across and 70 - 50 = 20 down.
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 20);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // On the desktop this covers x 95 to 150 and y 60 to 80. The visible region cuts it to x 100 to
  // 139 and y 60 to 69, whose corners are checked next.
  Rectangle(dc, -5, 10, 50, 30);
  EXPECT_EQ(desk.Rgb(100, 60), 0u);
  EXPECT_EQ(desk.Rgb(139, 69), 0u);
  EXPECT_EQ(desk.Rgb(99, 60), 0xFFFFFFu) << "left of the visible region";
  EXPECT_EQ(desk.Rgb(120, 70), 0xFFFFFFu) << "below it";
  // The application's clip narrows the visible region further.
  IntersectClipRect(dc, 0, 0, 10, 5);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 5);
  // Asks for 40 x 20 but reaches only the 10 x 5 clip, so row 50 turns white while row 60 keeps
  // its black.
  PatBlt(dc, 0, 0, 40, 20, WHITENESS);
  EXPECT_EQ(desk.Rgb(100, 50), 0xFFFFFFu);
  EXPECT_EQ(desk.Rgb(100, 60), 0u);
  // A BitBlt from the window DC reads at its origin too.
  MemDC m(4, 4, 32);
  // Source (0, 10) is desktop (100, 60). It lies below the 5-row clip and is still read, because
  // the clip limits drawing into this DC, not reading from it.
  BitBlt(m.dc, 0, 0, 4, 4, dc, 0, 10, SRCCOPY);
  EXPECT_EQ(m.Rgb(0, 0), 0u);
  DeleteDC(dc);
}

}  // namespace
