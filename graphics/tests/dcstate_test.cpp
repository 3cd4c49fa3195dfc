/*
 * Checks the per-DC state that stands between drawing code and GDI: it caches created pens,
 * brushes and fonts, shadows modes and colours, and is shared by count. Most cases change the DC
 * directly, then ask the state for something, so that what the DC holds shows whether a GDI call
 * was made. Acquire and release must balance, because the last release restores the DC and deletes
 * the cached objects. Further cases cover the 8 by 8 dither patterns for 8-bit displays, where
 * display depth and settings are put in place before the engine session starts.
 */
#include "graphics/dcstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "graphics/bitmapref.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

// GDI reads only the x part of a LOGPEN's width, so y stays 0.
LOGPEN Pen(COLORREF color, int16_t width = 1) {
  return LOGPEN{PS_SOLID, {width, 0}, color};
}

// The braces zero the whole record first, including the tail of the face name, so two calls with
// one height give identical bytes.
LOGFONT Font(int16_t height) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// GetObject returns 0 for a deleted handle. The 64 bytes are room enough for the pen, brush and
// bitmap records asked for here.
bool Alive(HGDIOBJ h) {
  char buf[64];
  return GetObject(h, sizeof buf, buf) > 0;
}

// A memory DC with its DC state, on a running engine.
class DCStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(0);
    bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    // A new memory DC holds a 1 by 1 monochrome bitmap; this one gives it a 32-bit colour surface.
    SelectObject(dc, bitmap);
    state = AcquireDCState(dc);
    ASSERT_NE(state, nullptr);
  }
  // Releases exactly the one count taken in SetUp, so a test that gives that count up must acquire
  // again before it ends. The DC goes before the bitmap, since a bitmap still selected into a DC
  // cannot be deleted.
  void TearDown() override {
    ReleaseDCState(dc);
    EXPECT_EQ(DCStateCount(), 0);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The pen the DC now has, learnt by swapping the stock pen in and back.
  HGDIOBJ SelectedPen() {
    // SelectObject returns the object it displaces, which is the only thing wanted here. The state
    // is not told of either call, and the second leaves the DC as it was.
    HGDIOBJ cur = SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, cur);
    return cur;
  }
  // As a member, the session starts before SetUp and ends after TearDown, so the state is acquired
  // and released while the engine runs.
  test::CEngineSession engine;
  HDC dc = 0;
  HBITMAP bitmap = 0;
  CDCState* state = nullptr;
};

TEST_F(DCStateTest, EqualPenIsNotSelectedAgain) {
  state->SelectPen(Pen(RGB(1, 2, 3)));
  HGDIOBJ h = state->m_pens.entries[0].handle;
  EXPECT_EQ(SelectedPen(), h);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  state->SelectPen(Pen(RGB(1, 2, 3)));  // equal to the current key: no GDI call
  EXPECT_EQ(SelectedPen(), GetStockObject(WHITE_PEN));
  EXPECT_EQ(state->m_pens.count, 1);
}

TEST_F(DCStateTest, PenCacheKeepsTheFiveMostRecent) {
  HGDIOBJ handles[6];
  for (int i = 0; i < 6; ++i) {
    state->SelectPen(Pen(RGB(i, 0, 0)));
    handles[i] = state->m_pens.entries[0].handle;
    EXPECT_EQ(state->m_pens.count, i < 5 ? i + 1 : 5);
  }
  EXPECT_FALSE(Alive(handles[0]));  // made room for the sixth
  for (int i = 1; i < 6; ++i) EXPECT_TRUE(Alive(handles[i]));
  // Before this call the entries hold reds 5, 4, 3, 2, 1. The hit on 1 makes them 1, 5, 4, 3, 2,
  // which is why handle 5 is second.
  state->SelectPen(Pen(RGB(1, 0, 0)));  // a hit moves to the front, nothing created
  EXPECT_EQ(state->m_pens.entries[0].handle, handles[1]);
  EXPECT_EQ(state->m_pens.entries[1].handle, handles[5]);
  EXPECT_EQ(SelectedPen(), handles[1]);
  EXPECT_EQ(state->m_pens.count, 5);
}

TEST_F(DCStateTest, FontCacheHoldsThree) {
  HGDIOBJ first = 0;
  for (int16_t i = 0; i < 4; ++i) {
    state->SelectFont(Font(int16_t(10 + i)));
    if (i == 0) first = state->m_fonts.entries[0].handle;
    EXPECT_LE(state->m_fonts.count, 3);
  }
  EXPECT_EQ(state->m_fonts.count, 3);
  EXPECT_FALSE(Alive(first));
  // Heights 10 to 13 went in, so the three entries are 13, 12, 11: height 13 is at index 0, 11 at
  // index 2, and 10 is not found.
  EXPECT_EQ(FindCachedFont(state->m_fonts, Font(10)), -1);
  EXPECT_EQ(FindCachedFont(state->m_fonts, Font(13)), 0);
  EXPECT_EQ(FindCachedFont(state->m_fonts, Font(11)), 2);
}

TEST_F(DCStateTest, RefusedObjectsLeaveTheCachesAsTheyWere) {
  state->SelectPen(Pen(RGB(9, 9, 9)));
  state->SelectBrush(LOGBRUSH{BS_SOLID, RGB(5, 5, 5), 0});
  HGDIOBJ pen = state->m_pens.entries[0].handle;
  // Copies, not references, so the comparisons below notice a refused request that overwrote the
  // current key.
  LOGPEN goodPen = state->m_currentPen;
  LOGBRUSH goodBrush = state->m_currentBrush;
  const LOGPEN badPens[] = {LOGPEN{99, {1, 0}, 0}, LOGPEN{0xFFFF, {0, 0}, 0}};
  for (const LOGPEN& p : badPens) {
    state->SelectPen(p);
    EXPECT_EQ(state->m_pens.count, 1);
    EXPECT_EQ(std::memcmp(&state->m_currentPen, &goodPen, sizeof goodPen), 0);
    EXPECT_EQ(SelectedPen(), pen);
  }
  const LOGBRUSH badBrushes[] = {
      {BS_PATTERN, 0, 0x7777}, {BS_HATCHED, 0, 40}, {77, 0, 0}, {BS_DIBPATTERN, 0, 0x1234}};
  for (const LOGBRUSH& b : badBrushes) {
    state->SelectBrush(b);
    EXPECT_EQ(state->m_brushes.count, 1);
    EXPECT_EQ(std::memcmp(&state->m_currentBrush, &goodBrush, sizeof goodBrush), 0);
  }
  EXPECT_EQ(CreatePenCached(dc, badPens[0], state->m_pens), 0);
  // The next request of a good object still reaches GDI.
  state->SelectPen(Pen(RGB(8, 8, 8)));
  EXPECT_EQ(state->m_pens.count, 2);
}

TEST_F(DCStateTest, ModesAndColoursReachGdiOnlyOnAChange) {
  state->SetROP2(R2_XORPEN);
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  SetROP2(dc, R2_COPYPEN);  // behind the state's back: the shadow still says XOR
  state->SetROP2(R2_XORPEN);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  // The setter returns the colour that was current before: black at first, then on the repeat the
  // very colour asked for.
  EXPECT_EQ(SetDeviceTextColor(RGB(1, 2, 3), *state), 0u);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetDeviceTextColor(RGB(1, 2, 3), *state), RGB(1, 2, 3));
  state->ResetCaches();  // after StartPage the shadows are read again
  EXPECT_EQ(state->m_rop2, R2_COPYPEN);
  LOGPEN none;
  // After a reset the current key is filled with 0xFF bytes. It equals no pen asked for in these
  // tests, so the next request is selected even if it repeats the last one.
  std::memset(&none, 0xFF, sizeof none);
  EXPECT_EQ(std::memcmp(&state->m_currentPen, &none, sizeof none), 0);
}

TEST_F(DCStateTest, StatesAreCountedPerDC) {
  // A second acquire returns the same state with its count at 2. DCStateCount counts states, not
  // holders, and stays 1.
  EXPECT_EQ(AcquireDCState(dc), state);
  EXPECT_EQ(DCStateCount(), 1);
  EXPECT_TRUE(ReleaseDCState(dc));
  EXPECT_EQ(FindDCState(dc), state);
  EXPECT_FALSE(ReleaseDCState(HDC(0x7FF0)));
  EXPECT_EQ(AcquireDCState(0), nullptr);
  state->SelectPen(Pen(RGB(4, 4, 4)));
  HGDIOBJ pen = state->m_pens.entries[0].handle;
  // This drops the last count and the state is gone, so the fixture's pointer must not be used
  // until it is acquired anew below.
  EXPECT_TRUE(ReleaseDCState(dc));
  EXPECT_EQ(FindDCState(dc), nullptr);
  EXPECT_FALSE(Alive(pen));  // restored: the stock pen is back and the cached one gone
  EXPECT_EQ(SelectedPen(), GetStockObject(BLACK_PEN));
  state = AcquireDCState(dc);  // for TearDown
}

// The count runs 1 for the fixture, 2 with the first holder, still 2 after the move, 3 with
// another holder, 2 after the move assignment, 1 after Release, 2 once more, and 1 when the block
// ends.
TEST_F(DCStateTest, AHolderCountsTheStateInUntilItLetsGo) {
  {
    CDCStateHolder held(dc);
    ASSERT_TRUE(held);
    EXPECT_EQ(held.Get(), state);
    EXPECT_EQ(state->RefCount(), 2);
    CDCStateHolder moved(std::move(held));
    EXPECT_FALSE(held);
    EXPECT_EQ(moved.Get(), state);
    EXPECT_EQ(state->RefCount(), 2);
    CDCStateHolder other(dc);
    EXPECT_EQ(state->RefCount(), 3);
    // Taking another's count lets go of the one held before.
    other = std::move(moved);
    EXPECT_EQ(state->RefCount(), 2);
    EXPECT_TRUE(other.Release());
    EXPECT_FALSE(other);
    EXPECT_EQ(state->RefCount(), 1);
    EXPECT_TRUE(other.Release());  // nothing held
    CDCStateHolder again(dc);
    EXPECT_EQ(state->RefCount(), 2);
  }
  // Every holder's count went with it; the fixture's is left.
  EXPECT_EQ(state->RefCount(), 1);
  EXPECT_EQ(DCStateCount(), 1);
  // A null DC has no state to acquire, so the holder tests false.
  EXPECT_FALSE(CDCStateHolder(HDC(0)));
}

TEST(DCStatePalette, DisplayPensArePaletteRelative) {
  testkit::CScopedDisplayDepth depth(8);
  test::CEngineSession engine;
  ASSERT_NE(Engine().enginePalette, 0);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDCState* s = AcquireDCState(dc);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->m_savedPalette, 0);
  s->SelectPen(Pen(RGB(255, 0, 0)));
  // The cached key carries 0x02 in its high byte, GDI's mark for a palette-relative RGB, while the
  // current pen keeps the plain colour so that it can be compared with the next request.
  EXPECT_EQ(COLORREF(s->m_pens.entries[0].key.lopnColor), 0x020000FFu);
  EXPECT_EQ(COLORREF(s->m_currentPen.lopnColor), 0x000000FFu);
  s->SelectBrush(LOGBRUSH{BS_SOLID, RGB(100, 0, 0), 1});  // a dithered brush
  LOGBRUSH lb{};
  ASSERT_GT(GetObject(s->m_brushes.entries[0].handle, sizeof lb, &lb), 0);
  EXPECT_EQ(int(lb.lbStyle), BS_PATTERN);
  // For a pattern brush lbHatch holds the bitmap's handle. It is read now because the brush cannot
  // be asked once the release has deleted it.
  HBITMAP pattern = HBITMAP(lb.lbHatch);
  EXPECT_TRUE(Alive(pattern));
  ReleaseDCState(dc);
  EXPECT_FALSE(Alive(pattern));  // freed with its brush
  DeleteDC(dc);
}

TEST(DitherBrush, SolidWhereThePaletteHasTheColour) {
  testkit::CScopedDisplayDepth depth(8);
  test::CEngineSession engine;
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const struct {
    COLORREF color;
    int16_t style;
  } cases[] = {{RGB(255, 0, 0), BS_SOLID},
               {RGB(120, 120, 120), BS_SOLID},
               {RGB(64, 160, 192), BS_SOLID},
               {RGB(100, 0, 0), BS_PATTERN},
               {RGB(121, 121, 121), BS_PATTERN}};
  for (auto c : cases) {
    HBRUSH b = CreateDitherBrush(dc, c.color);
    ASSERT_NE(b, 0);
    LOGBRUSH lb{};
    ASSERT_GT(GetObject(b, sizeof lb, &lb), 0);
    EXPECT_EQ(int16_t(lb.lbStyle), c.style) << std::hex << c.color;
    // A solid brush is made in the palette-relative form of the colour, hence the 0x02 high byte.
    if (c.style == BS_SOLID) {
      EXPECT_EQ(COLORREF(lb.lbColor), c.color | 0x02000000u);
    }
    EXPECT_TRUE(FreeDitherBrush(b));
  }
  EXPECT_EQ(FreeDitherBrush(0), 0);
  DeleteDC(dc);
}

TEST(DitherBrush, TheSharedDescriptionIsAnEightByEightImageOfPaletteIndices) {
  // A reference to the one shared description, so what CreateDitherBrush writes further down is
  // visible through it.
  DitherBrushBitmap& d = GetDitherBrushBitmap();
  EXPECT_EQ(d.header.biSize, 40u);
  EXPECT_EQ(d.header.biWidth, 8);
  EXPECT_EQ(d.header.biHeight, 8);
  EXPECT_EQ(d.header.biPlanes, 1);
  EXPECT_EQ(d.header.biBitCount, 8);
  EXPECT_EQ(d.header.biCompression, uint32_t(BI_RGB));
  for (uint32_t v : {d.header.biSizeImage, d.header.biClrUsed, d.header.biClrImportant,
                     uint32_t(d.header.biXPelsPerMeter), uint32_t(d.header.biYPelsPerMeter)})
    EXPECT_EQ(v, 0u);
  // The table maps each index to itself, so a pixel byte is directly a palette index.
  for (int n = 0; n < 256; ++n) ASSERT_EQ(d.colorTable[n], n) << n;

  // A brush writes its pattern into the bits; setting the description up again keeps them.
  testkit::CScopedDisplayDepth depth(8);
  test::CEngineSession engine;
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBRUSH brush = CreateDitherBrush(dc, RGB(100, 0, 0));
  ASSERT_NE(brush, 0);
  // A positive biHeight means the rows are stored bottom up: device row 0 is the last row of bits,
  // at offset 56, and device row 7 the first. Eight one-byte pixels need no padding to a four-byte
  // boundary.
  EXPECT_EQ(d.bits[7 * 8 + 0], DitherPixelIndex(RGB(100, 0, 0), 0, 0));  // device row 0
  EXPECT_EQ(d.bits[0 * 8 + 5], DitherPixelIndex(RGB(100, 0, 0), 5, 7));
  uint8_t bits[64];
  std::memcpy(bits, d.bits, sizeof bits);
  // One entry is spoilt on purpose, to show that setting up again rewrites the table but leaves
  // the pattern bits.
  d.colorTable[9] = 0;
  InitDitherBrushBitmap();
  EXPECT_EQ(d.colorTable[9], 9);
  EXPECT_EQ(std::memcmp(bits, d.bits, sizeof bits), 0);
  EXPECT_TRUE(FreeDitherBrush(brush));
  DeleteDC(dc);
}

TEST(DitherBrush, PixelsMixTheNeighbouringLevels) {
  // F(100) = 36 between red levels 64 (entry 36) and 128 (entry 72).
  int high = 0, low = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t i = DitherPixelIndex(RGB(100, 0, 0), x, y);
      EXPECT_TRUE(i == 36 || i == 72) << int(i);
      (i == 72 ? high : low)++;
      // The pattern repeats every 8 pixels in both directions, so adjoining tiles meet without a
      // seam.
      EXPECT_EQ(DitherPixelIndex(RGB(100, 0, 0), x + 8, y + 16), i);
    }
  // 100 lies (100 - 64) * 64 / (128 - 64) = 36 sixty-fourths of the way up, so 36 pixels take 128
  // and 28 take 64. Their average is (36 * 128 + 28 * 64) / 64 = 100, the colour asked for.
  EXPECT_EQ(high, 36);
  EXPECT_EQ(low, 28);
  EXPECT_EQ(DitherPixelIndex(RGB(120, 120, 120), 3, 5), 222);
  EXPECT_EQ(DitherPixelIndex(RGB(255, 255, 255), 0, 0), 215);
  // Red level 64 alone is entry 36; with green and blue at 64 too the entry is 36 + 6 + 1 = 43.
  EXPECT_EQ(PaletteIndexToColor(43), RGB(64, 64, 64));
  EXPECT_EQ(PaletteIndexToColor(216), RGB(16, 16, 16));
  EXPECT_EQ(PaletteIndexToColor(300), RGB(0, 0, 0));  // past the used entries: black
}

// True when the value's low byte is at least the matrix entry at x and y modulo 8. For 288 at (9,
// 8) that is 32 against the entry at (1, 0), also 32, so it is reached.
TEST(DitherBrush, ThresholdTestAgainstTheMatrix) {
  struct Case {
    int32_t value, x, y;
    bool reached;
  } cases[] = {
      {0, 0, 0, true},    // threshold 0
      {31, 1, 0, false},  // first row: 0 32 8 ...
      {32, 1, 0, true},
      {32 + 256, 9, 8, true},  // only the low byte counts; the matrix repeats every 8
      {62, 0, 7, false},       // last row starts with 63
      {63, 0, 7, true},
      {-1, 0, 7, true},  // 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DitherThresholdTest(c.value, c.x, c.y), c.reached) << c.value << " " << c.x;
  }
}

}  // namespace
}  // namespace graphics

namespace graphics {
namespace {

TEST(DCStateMetafile, ModesAreAssumedAndNothingIsAskedOrClipped) {
  test::CEngineSession engine;
  HDC meta = CreateMetaFile(nullptr);
  ASSERT_NE(meta, 0);
  CDCState* s = AcquireDCState(meta);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(int16_t(s->m_caps.technology), DT_METAFILE);
  EXPECT_TRUE(HasDevCap(s->m_caps, DEVCAPS_METAFILE));
  // A metafile DC only records and cannot report its modes, so the state starts from GDI's
  // defaults: opaque background, copy pen, white background colour.
  EXPECT_EQ(s->m_bkMode, OPAQUE);
  EXPECT_EQ(s->m_rop2, R2_COPYPEN);
  EXPECT_EQ(s->m_bkColor, 0x00FFFFFFu);
  HRGN rgn = CreateRectRgn(0, 0, 5, 5);
  s->SelectClipRgn(rgn);  // a metafile DC never gets a clip region from the state
  s->SelectClipRgn(0);
  s->SelectPen(LOGPEN{PS_SOLID, {1, 0}, RGB(1, 1, 1)});
  s->ReleaseCachedObjects();  // before the metafile closes
  EXPECT_EQ(s->m_pens.count, 0);
  // CloseMetaFile ends the DC handle, so the state has to let go of it first.
  ReleaseDCState(meta);
  HMETAFILE mf = CloseMetaFile(meta);
  EXPECT_NE(mf, 0);
  DeleteMetaFile(mf);
  DeleteObject(rgn);
}

TEST_F(DCStateTest, AfterStartPageEqualObjectsAreSelectedAgain) {
  LOGPEN pen{PS_SOLID, {1, 0}, RGB(3, 3, 3)};
  state->SelectPen(pen);
  HGDIOBJ h = state->m_pens.entries[0].handle;
  SelectObject(dc, GetStockObject(WHITE_PEN));  // the driver reset the DC
  // The reset forgets which pen is current but keeps the cached handles, so the same pen is found
  // and selected with nothing created. Without it the request would count as a repeat and the
  // white pen would stay.
  state->ResetCaches();
  state->SelectPen(pen);
  EXPECT_EQ(SelectedPen(), h);  // taken from the cache, selected again
  EXPECT_EQ(state->m_pens.count, 1);
}

TEST(DCStateWithoutEnginePalette, PaletteDisplayDrawsInPlainColours) {
  testkit::CScopedDisplayDepth depth(8);
  // Must stand before the session: the engine then comes up on a palette display with no palette
  // of its own.
  test::CScopedEngineSetting noPalette("EnableSweepingPalette", "0");
  test::CEngineSession engine;
  ASSERT_TRUE(HasDevCap(Engine().screenCaps, DEVCAPS_PALETTE));
  ASSERT_EQ(Engine().enginePalette, 0);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDCState* s = AcquireDCState(dc);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_savedPalette, 0);
  EXPECT_FALSE(s->UsesPaletteColors());
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(100, 0, 0), RGB(121, 121, 121)};
  for (COLORREF c : colours) {
    s->SelectPen(LOGPEN{PS_SOLID, {1, 0}, c});
    // With no engine palette the key keeps the plain colour, without the 0x02 high byte.
    EXPECT_EQ(COLORREF(s->m_pens.entries[0].key.lopnColor), c);
    s->SelectBrush(LOGBRUSH{BS_SOLID, c, 1});  // dithered where the colour is not a level
    ASSERT_NE(s->m_brushes.entries[0].handle, 0);
    EXPECT_EQ(COLORREF(s->m_currentBrush.lbColor), c);
  }
  EXPECT_EQ(s->m_pens.count, 3);
  EXPECT_EQ(s->m_brushes.count, 3);
  RECT r{0, 0, 8, 8};
  EXPECT_TRUE(FillRect(dc, &r, HBRUSH(s->m_brushes.entries[0].handle)));
  LOGBRUSH lb{};
  // The newest brush is first: entry 0 is the grey 121, entry 1 the red 100 and entry 2 the red
  // 255.
  ASSERT_GT(GetObject(s->m_brushes.entries[1].handle, sizeof lb, &lb), 0);
  ASSERT_EQ(int(lb.lbStyle), BS_PATTERN);  // RGB(100, 0, 0) lies between two levels
  HBITMAP pattern = HBITMAP(lb.lbHatch);
  EXPECT_TRUE(Alive(pattern));
  EXPECT_TRUE(ReleaseDCState(dc));
  EXPECT_FALSE(Alive(pattern));
  DeleteDC(dc);
}

}  // namespace
}  // namespace graphics
