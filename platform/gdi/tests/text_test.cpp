// Font objects and the text calls on memory DCs.
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Checks GDI font objects and text calls by drawing on memory DCs and reading the pixels back. A
// test makes a MemDC, selects a font through WithFont, sets the background mode and alignment,
// draws, and then compares the result of Ink, Rgb or Black with positions worked out from the
// metrics that the DC itself reports. Some tests realize the same LOGFONT directly in the font
// engine and require GDI to give equal widths or outlines. The enumeration tests pass a container
// through the LPARAM, and the callbacks fill it. A WithFont has to be declared after its MemDC, so
// that it is destroyed first, while the DC still exists.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// Selects a font into a DC for the scope.
struct WithFont {
  HDC dc;
  HFONT font, old;
  // SelectObject returns the font that was selected before, which the destructor needs. Two of
  // these on one DC nest: the later one is destroyed first and puts back the earlier one's font.
  WithFont(HDC d, HFONT f) : dc(d), font(f), old(HFONT(SelectObject(d, f))) {}
  ~WithFont() {
    // The old font goes back in first, because a font should not be deleted while a DC still has
    // it selected.
    SelectObject(dc, old);
    DeleteObject(font);
  }
};

struct Bounds {
  // The start values lie beyond any bitmap used here, so the first inked pixel sets all four
  // sides: a lone pixel at (5, 7) gives 5, 7, 5, 7. As both ends are inclusive, a width is x1 - x0
  // + 1.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when empty
  bool Empty() const { return x1 < 0; }
};

// The box of the pixels that are not white.
Bounds Ink(const MemDC& m, int w, int h, uint32_t background = 0xFFFFFF) {
  // Painted background counts as ink as well, so after opaque text the box is that of the filled
  // cells and not of the glyphs.
  Bounds b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m.Rgb(x, y) != background) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST(FontObjects, LogFontRoundTripAndStockFonts) {
  // Zeroing the whole record matters for the memcmp below, which also compares the bytes after the
  // end of the face name.
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  // Escapement is counted in tenths of a degree, so this is 45 degrees.
  lf.lfEscapement = 450;
  strcpy(lf.lfFaceName, "Helv");
  HFONT f = CreateFontIndirect(&lf);
  ASSERT_NE(f, 0);
  LOGFONT back{};
  // The record is 50 bytes: five 16-bit numbers make 10, eight single-byte fields make 18, and the
  // 32-byte face name makes 50.
  EXPECT_EQ(GetObject(f, sizeof back, &back), 50);
  EXPECT_EQ(memcmp(&lf, &back, sizeof lf), 0);
  // A buffer shorter than the record gets as many bytes as it holds, and that count is returned;
  // 10 bytes end just after the weight.
  EXPECT_EQ(GetObject(f, 10, &back), 10);
  EXPECT_TRUE(DeleteObject(f));
  EXPECT_EQ(GetObject(f, sizeof back, &back), 0) << "a deleted font is stale";

  for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                    DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
    HGDIOBJ s = GetStockObject(index);
    ASSERT_NE(s, 0) << index;
    EXPECT_EQ(GetObject(s, sizeof back, &back), 50);
    EXPECT_TRUE(DeleteObject(s));  // stock objects are never deleted
    EXPECT_EQ(GetObject(s, sizeof back, &back), 50);
  }
  GetObject(GetStockObject(SYSTEM_FONT), sizeof back, &back);
  EXPECT_STREQ(back.lfFaceName, "System");
  EXPECT_EQ(back.lfCharSet, ANSI_CHARSET);
  // The character set of the stock font follows the current ANSI code page, even for a handle that
  // was handed out earlier. The setting outlives this test, so it is put back to 1252 below.
  platform::SetAnsiCodePageForTests(932);
  GetObject(GetStockObject(SYSTEM_FONT), sizeof back, &back);
  EXPECT_EQ(back.lfCharSet, SHIFTJIS_CHARSET);
  platform::SetAnsiCodePageForTests(1252);

  // A new DC draws in the system font.
  MemDC m(10, 10, 32);
  char face[32];
  // GetTextFace names the face that was realized, not the one asked for: the stock LOGFONT says
  // System while the DC answers with the installed substitute.
  EXPECT_GT(GetTextFace(m.dc, sizeof face, face), 0);
  EXPECT_STREQ(face, "Liberation Sans");
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST(TextMeasure, ExtentsWidthsAndSpacing) {
  MemDC m(10, 10, 32);
  WithFont f(m.dc, MakeFont("DejaVu Sans", -20));
  // The same request realized in the font engine, without a DC, gives the widths that GDI has to
  // reproduce.
  auto font = platform::fonts::Font::Realize([] {
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, "DejaVu Sans");
    return lf;
  }());
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // A negative height asks for the character height, which leaves out the internal leading, so the
  // cell is taller than 20 by exactly that leading.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  DWORD e = GetTextExtent(m.dc, "Hello", 5);
  EXPECT_EQ(LOWORD(e), font->TextWidth("Hello", 5));
  EXPECT_EQ(HIWORD(e), tm.tmHeight);
  SIZE sz;
  ASSERT_TRUE(GetTextExtentPoint(m.dc, "Hello", 5, &sz));
  EXPECT_EQ(sz.cx, int16_t(LOWORD(e)));
  EXPECT_EQ(sz.cy, tm.tmHeight);
  EXPECT_EQ(LOWORD(GetTextExtent(m.dc, "", 0)), 0);

  // The range is inclusive at both ends: H, I, J, K and L need five entries. A range given
  // backwards fails.
  int16_t widths[5];
  ASSERT_TRUE(GetCharWidth(m.dc, 'H', 'L', widths));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(widths[i], font->Advance(uint16_t('H' + i)));
  EXPECT_FALSE(GetCharWidth(m.dc, 'L', 'H', widths));

  // The setter returns the previous value. The extra is added to all five characters, the last one
  // included, so the extent grows by 5 * 3 = 15.
  EXPECT_EQ(SetTextCharacterExtra(m.dc, 3), 0);
  EXPECT_EQ(LOWORD(GetTextExtent(m.dc, "Hello", 5)), LOWORD(e) + 15);
  EXPECT_EQ(SetTextCharacterExtra(m.dc, 0), 3);
  int32_t ab = LOWORD(GetTextExtent(m.dc, "a b c", 5));
  // Eleven units do not divide evenly over the two spaces, yet the total has to grow by exactly
  // 11, so the remainder must not be lost in rounding.
  SetTextJustification(m.dc, 11, 2);
  EXPECT_EQ(LOWORD(GetTextExtent(m.dc, "a b c", 5)), ab + 11);
  // Clearing the justification brings the old extent back, which shows that no remainder is
  // carried into later calls.
  SetTextJustification(m.dc, 0, 0);
  EXPECT_EQ(LOWORD(GetTextExtent(m.dc, "a b c", 5)), ab);

  // Logical units follow the mapping mode: two device pixels per unit.
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExt(m.dc, 1, 1);
  SetViewportExt(m.dc, 2, 2);
  WithFont g(m.dc, MakeFont("DejaVu Sans", -10));
  // Ten units at two pixels each realize the same 20-pixel font as before, so the extent in
  // logical units is about half of the earlier one. The tolerance of 1 covers rounding.
  EXPECT_NEAR(LOWORD(GetTextExtent(m.dc, "Hello", 5)), LOWORD(e) / 2, 1);
  ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 10, 1);
}

// One alignment to test; the name becomes the suffix of the test's name, so it has to be unique
// and made of letters and digits.
struct AlignCase {
  UINT align;
  const char* name;
};

class TextAlignment : public testing::TestWithParam<AlignCase> {};

// Works out where the cell and baseline should be for the given flags, then compares them with the
// box of the ink. H at both ends gives upright edges, and capitals without descenders make the
// lowest inked row mark the baseline.
TEST_P(TextAlignment, TextSitsOnTheReferencePoint) {
  const UINT align = GetParam().align;
  MemDC m(200, 100, 32);
  WithFont f(m.dc, MakeFont("DejaVu Sans", -20));
  SetBkMode(m.dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(m.dc, &tm);
  int width = LOWORD(GetTextExtent(m.dc, "HIH", 3));
  SetTextAlign(m.dc, align);
  EXPECT_EQ(GetTextAlign(m.dc), align);
  // The point is near the middle of the bitmap, so the text fits whichever side of it the
  // alignment puts it on.
  const int x = 100, y = 50;
  ASSERT_TRUE(TextOut(m.dc, x, y, "HIH", 3));
  Bounds b = Ink(m, 200, 100);
  ASSERT_FALSE(b.Empty());
  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole mask and tested first; a
  // plain bit test for TA_RIGHT would also match centred text. TA_BASELINE and TA_BOTTOM overlap
  // in the same way below.
  if ((align & TA_CENTER) == TA_CENTER)
    left = x - width / 2;
  else if (align & TA_RIGHT)
    left = x - width;
  // With top alignment y is the upper edge of the cell, so the baseline lies one ascent lower.
  int baseline = y + tm.tmAscent;
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (align & TA_BOTTOM)
    baseline = y - tm.tmDescent;
  // The stems of the H stand a little inside their cell, by its side bearings; two pixels in with
  // a tolerance of 2 allows for that at both ends.
  EXPECT_NEAR(b.x0, left + 2, 2);
  EXPECT_NEAR(b.x1, left + width - 2, 2);
  // Rows count downwards and the baseline is the boundary below the capitals, so their last row is
  // baseline - 1. Fifteen rows of cap height then begin at baseline - 15.
  EXPECT_EQ(b.y1, baseline - 1) << "capitals stand on the baseline";
  EXPECT_NEAR(b.y0, baseline - 15, 1);  // the cap height of 20 pixels
}

INSTANTIATE_TEST_SUITE_P(
    Aligns, TextAlignment,
    testing::Values(AlignCase{TA_LEFT | TA_TOP, "LeftTop"}, AlignCase{TA_RIGHT, "Right"},
                    AlignCase{TA_CENTER, "Center"}, AlignCase{TA_BASELINE, "Baseline"},
                    AlignCase{TA_BOTTOM | TA_RIGHT, "BottomRight"}),
    [](const testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.name); });

TEST(TextOutput, MonochromeInkBackgroundModesAndColours) {
  MemDC m(120, 40, 32);
  WithFont f(m.dc, MakeFont("Liberation Serif", -24));
  SetTextColor(m.dc, RGB(200, 0, 0));
  SetBkColor(m.dc, RGB(0, 0, 255));
  SetBkMode(m.dc, TRANSPARENT);
  SetROP2(m.dc, R2_NOT);  // text ignores the raster operation
  ASSERT_TRUE(TextOut(m.dc, 5, 5, "Wag", 3));
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      uint32_t c = m.Rgb(x, y);
      // No blended shades may appear, and no blue either, because the background colour is unused
      // in transparent mode. RGB(200, 0, 0) reads back as 0xC80000, since Rgb returns red in the
      // high byte.
      EXPECT_TRUE(c == 0xFFFFFF || c == 0xC80000) << x << "," << y;
      ink += c == 0xC80000;
    }
  EXPECT_GT(ink, 30);

  // Opaque: the cells are filled in the background colour.
  MemDC o(120, 40, 32);
  WithFont g(o.dc, MakeFont("Liberation Serif", -24));
  TEXTMETRIC tm;
  GetTextMetrics(o.dc, &tm);
  int w = LOWORD(GetTextExtent(o.dc, "Wag", 3));
  SetBkColor(o.dc, RGB(0, 0, 255));
  ASSERT_TRUE(TextOut(o.dc, 5, 5, "Wag", 3));
  Bounds b = Ink(o, 120, 40);
  EXPECT_EQ(b.x0, 5);
  EXPECT_EQ(b.y0, 5);
  // The fill covers the whole cell, from x 5 for w columns, so the last one is 5 + w - 1; the
  // height works the same way with tmHeight.
  EXPECT_EQ(b.x1, 5 + w - 1);
  EXPECT_EQ(b.y1, 5 + tm.tmHeight - 1);
  EXPECT_EQ(o.Rgb(5, 5), 0x0000FFu);
}

TEST(TextOutput, CurrentPositionSpacingClippingAndOpaqueRectangles) {
  MemDC m(200, 60, 32);
  WithFont f(m.dc, MakeFont("DejaVu Sans", -16));
  SetBkMode(m.dc, TRANSPARENT);
  int wAb = LOWORD(GetTextExtent(m.dc, "Ab", 2)), wCd = LOWORD(GetTextExtent(m.dc, "Cd", 2));
  // With TA_UPDATECP the coordinates passed to TextOut are ignored: text starts at the current
  // position and moves it on by its extent.
  SetTextAlign(m.dc, TA_UPDATECP);
  MoveTo(m.dc, 10, 5);
  TextOut(m.dc, 0, 0, "Ab", 2);
  EXPECT_EQ(LOWORD(GetCurrentPosition(m.dc)), 10 + wAb);
  TextOut(m.dc, 0, 0, "Cd", 2);
  EXPECT_EQ(LOWORD(GetCurrentPosition(m.dc)), 10 + wAb + wCd);
  EXPECT_EQ(HIWORD(GetCurrentPosition(m.dc)), 5);
  // Right-aligned text ends at the current position and moves it back to the left: 10 + wAb + wCd
  // less wAb leaves 10 + wCd.
  SetTextAlign(m.dc, TA_UPDATECP | TA_RIGHT);
  TextOut(m.dc, 0, 0, "Ab", 2);
  EXPECT_EQ(LOWORD(GetCurrentPosition(m.dc)), 10 + wCd);
  SetTextAlign(m.dc, TA_LEFT | TA_TOP);

  // Advances place each character: two bars forty pixels apart.
  MemDC s(200, 40, 32);
  WithFont g(s.dc, MakeFont("DejaVu Sans", -16));
  // Each entry is the distance from one character's origin to the next and replaces the font's own
  // advance.
  const int16_t dx[2] = {40, 40};
  ExtTextOut(s.dc, 10, 5, 0, nullptr, "II", 2, dx);
  std::vector<int> starts;
  for (int x = 0; x < 200; ++x) {
    bool col = false, prev = false;
    for (int y = 0; y < 40; ++y) col = col || s.Black(x, y);
    for (int y = 0; x > 0 && y < 40; ++y) prev = prev || s.Black(x - 1, y);
    // A bar starts where a column has ink and the column to its left has none, so a stem several
    // pixels wide is counted once.
    if (col && !prev) starts.push_back(x);
  }
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1] - starts[0], 40);

  // Clipped to the rectangle, which ETO_OPAQUE fills first.
  MemDC c(200, 40, 32);
  WithFont h(c.dc, MakeFont("DejaVu Sans", -30));
  SetBkColor(c.dc, RGB(0, 255, 0));
  // The transparent mode affects the character cells; ETO_OPAQUE still fills the rectangle in the
  // background colour.
  SetBkMode(c.dc, TRANSPARENT);
  RECT r{20, 10, 60, 30};
  // The text starts at x 10, left of the rectangle, and runs on past its right side, so clipping
  // is tested at both edges. The right and bottom edges of a RECT are exclusive: 60 and 30 make 59
  // and 29 the last inked column and row.
  ExtTextOut(c.dc, 10, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "WWWW", 4, nullptr);
  Bounds b = Ink(c, 200, 40);
  EXPECT_EQ(b.x0, 20);
  EXPECT_EQ(b.y0, 10);
  EXPECT_EQ(b.x1, 59);
  EXPECT_EQ(b.y1, 29);
  int black = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 20; x < 60; ++x) {
      uint32_t px = c.Rgb(x, y);
      EXPECT_TRUE(px == 0x00FF00 || px == 0) << x << "," << y;
      black += px == 0;
    }
  EXPECT_GT(black, 0);
}

TEST(TextOutput, TheSamePixelsAtEveryDepth) {
  // Draws the same text on a bitmap of the given depth and returns it as characters, which makes
  // surfaces of different pixel formats comparable.
  auto draw = [](int bpp) {
    MemDC m(80, 30, bpp);
    WithFont f(m.dc, MakeFont("Liberation Sans", -18));
    SetBkMode(m.dc, TRANSPARENT);
    TextOut(m.dc, 2, 2, "Ink 42", 6);
    std::string picture = gditest::Picture(m.Surf(), 0, 0, 80, 30);
    return picture;
  };
  std::string reference = draw(32);
  // Guards the comparison below, where blank pictures would also be equal.
  EXPECT_NE(reference.find('#'), std::string::npos);
  for (int bpp : {1, 4, 8, 24}) EXPECT_EQ(draw(bpp), reference) << bpp << " bits";
}

// A face that is not installed never stops text from drawing: the DC gets a
// substitute of the asked pitch and family, whatever the character set.
TEST(TextOutput, MissingFacesDrawInASubstitute) {
  // Where expected is null, the chosen face is left open and the case requires just that some font
  // measures and draws. A height of 0 asks for a default size.
  const struct {
    const char* face;
    uint8_t charSet;
    uint8_t pitchAndFamily;
    int16_t height;
    const char* expected;
  } cases[] = {
      {"No Such Face", ANSI_CHARSET, 0, -16, "Liberation Sans"},
      {"No Such Face", ANSI_CHARSET, FF_ROMAN, -16, "Liberation Serif"},
      {"No Such Face", ANSI_CHARSET, FIXED_PITCH, 16, "Liberation Mono"},
      {"No Such Face", OEM_CHARSET, 0, -16, "Liberation Sans"},
      {"No Such Face", SHIFTJIS_CHARSET, 0, -16, nullptr},
      {"Wingdings", SYMBOL_CHARSET, 0, -16, nullptr},
      {"Zapf Chancery Italic", 200, FF_SCRIPT, 0, nullptr},
      {"", DEFAULT_CHARSET, 0, 0, "Liberation Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " charset " + std::to_string(c.charSet));
    MemDC m(80, 30, 32);
    // MakeFont fixes the character set and pitch, which are what vary here, so CreateFont is
    // called directly.
    HFONT font = CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, c.charSet, 0, 0, 0,
                            c.pitchAndFamily, c.face);
    ASSERT_NE(font, 0);
    WithFont f(m.dc, font);
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFace(m.dc, sizeof face, face), 0);
    if (c.expected) {
      EXPECT_STREQ(face, c.expected);
    }
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(LOWORD(GetTextExtent(m.dc, "Ink", 3)), 0);
    SetBkMode(m.dc, TRANSPARENT);
    EXPECT_TRUE(TextOut(m.dc, 2, 2, "Ink", 3));
    EXPECT_FALSE(Ink(m, 80, 30).Empty());
  }
}

TEST(TextOutput, UprightInAMappingModeWithYUp) {
  MemDC m(200, 100, 32);
  SetMapMode(m.dc, MM_HIMETRIC);                    // 0.01 mm, y up: (0, -1000) is 1 cm down
  WithFont f(m.dc, MakeFont("DejaVu Sans", -500));  // 5 mm characters
  SetBkMode(m.dc, TRANSPARENT);
  SetTextAlign(m.dc, TA_BASELINE);
  TEXTMETRIC tm;
  GetTextMetrics(m.dc, &tm);
  // The metrics are whole pixels turned back into hundredths of a millimetre, so they can miss 500
  // by a fraction of a pixel.
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 500, 15);
  TextOut(m.dc, 500, -2000, "T", 1);
  POINT ref{500, -2000};
  // Ink works in pixels, so the reference point is converted too; the test then holds at any
  // device resolution.
  LPtoDP(m.dc, &ref, 1);
  Bounds b = Ink(m, 200, 100);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(b.y1, ref.y - 1) << "standing on the baseline";
  EXPECT_LT(b.y0, ref.y - 10);
  // The T's bar is at the top: its first row is wider than its last.
  int top = 0, bottom = 0;
  // Counts the black pixels in the first and last inked rows. Text mirrored by the upward y axis
  // would have the wide bar in the last row instead.
  for (int x = 0; x < 200; ++x) top += m.Black(x, b.y0), bottom += m.Black(x, b.y1);
  EXPECT_GT(top, bottom * 3);
}

TEST(TextOutput, HugeTextRastersOnlyWhatIsSeen) {
  MemDC m(100, 100, 32);
  WithFont f(m.dc, MakeFont("DejaVu Sans", -30000));
  SetBkMode(m.dc, TRANSPARENT);
  // The stem of a 30000-pixel I covers the whole DC.
  EXPECT_TRUE(TextOut(m.dc, -4000, -20000, "I", 1));
  EXPECT_TRUE(m.Black(0, 0));
  EXPECT_TRUE(m.Black(99, 99));
  // Nothing visible: nothing drawn, nothing made.
  MemDC n(10, 10, 32);
  WithFont g(n.dc, MakeFont("DejaVu Sans", -30000));
  EXPECT_TRUE(TextOut(n.dc, 20000, 20000, "WWWW", 4));
  EXPECT_TRUE(Ink(n, 10, 10).Empty());
}

// An opaque rectangle and background that a mapping mode makes millions of
// rows tall paint the rows of the DC and make nothing for the rest.
TEST(TextOutput, HugeOpaqueRectanglesPaintOnlyTheDC) {
  MemDC m(40, 30, 32);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExt(m.dc, 1, 1);
  SetViewportExt(m.dc, 30000, 30000);
  SetBkColor(m.dc, RGB(0, 0, 255));
  // At 30000 pixels per unit this is 270,000 pixels wide and 768 * 30000 = 23,040,000 rows tall,
  // far beyond the 16-bit range of device coordinates.
  RECT r{0, 0, 9, 768};
  EXPECT_TRUE(ExtTextOut(m.dc, 0, 0, ETO_OPAQUE, &r, "x", 1, nullptr));
  EXPECT_EQ(m.Rgb(0, 0), 0x0000FFu);
  EXPECT_EQ(m.Rgb(39, 29), 0x0000FFu);
}

TEST(TextOutput, EscapementUnderlineAndStrikeOut) {
  MemDC m(100, 100, 32);
  // 900 tenths of a degree turn the baseline by 90 degrees counterclockwise, so the text climbs
  // from its reference point.
  WithFont f(m.dc, CreateFont(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"));
  SetBkMode(m.dc, TRANSPARENT);
  SetTextAlign(m.dc, TA_BASELINE);
  TextOut(m.dc, 50, 90, "HHH", 3);
  Bounds b = Ink(m, 100, 100);
  ASSERT_FALSE(b.Empty());
  // Three capitals in a row make the long side and one cap height the short side. Their tops point
  // left, so the ink stays left of x 50 and above y 90.
  EXPECT_GT(b.y1 - b.y0, (b.x1 - b.x0) * 2) << "the text runs upwards";
  EXPECT_LE(b.x1, 50);
  EXPECT_LE(b.y1, 90);

  MemDC u(100, 40, 32);
  WithFont g(u.dc, CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 1, 1, 0, 0, 0, 0, 0, "DejaVu Sans"));
  SetBkMode(u.dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(u.dc, &tm);
  EXPECT_TRUE(tm.tmUnderlined);
  EXPECT_TRUE(tm.tmStruckOut);
  int w = LOWORD(GetTextExtent(u.dc, "  ", 2));
  TextOut(u.dc, 10, 5, "  ", 2);  // spaces: only the bars are drawn
  Bounds bars = Ink(u, 100, 40);
  ASSERT_FALSE(bars.Empty());
  // The bars span the full advance of the text, so two spaces give ink from x 10 to 10 + w - 1,
  // although the glyphs themselves are blank.
  EXPECT_EQ(bars.x0, 10);
  EXPECT_EQ(bars.x1, 10 + w - 1);
  EXPECT_GT(bars.y1, 5 + tm.tmAscent) << "the underline is below the baseline";
  EXPECT_LT(bars.y0, 5 + tm.tmAscent) << "the strike-out is above it";
}

// The outline metrics place the bars where TextOut draws them, and their names follow the
// record.
TEST(TextOutput, OutlineMetricsPlaceTheBarsTextOutDraws) {
  // Underline and strike-out get a font each, so the ink box holds a single bar and can be
  // measured without telling two apart.
  for (int bar : {0, 1}) {
    SCOPED_TRACE(bar ? "strike-out" : "underline");
    MemDC m(100, 60, 32);
    WithFont f(m.dc, CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, bar == 0, bar == 1, 0, 0, 0, 0, 0,
                                "Times New Roman"));
    SetBkMode(m.dc, TRANSPARENT);
    // A null buffer asks for the size. The names are stored after the fixed structure, which is
    // why the size exceeds sizeof and the record is read into a byte block.
    const UINT size = GetOutlineTextMetrics(m.dc, 0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRIC));
    std::vector<uint8_t> block(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRIC*>(block.data());
    ASSERT_EQ(GetOutlineTextMetrics(m.dc, size, otm), 1u);
    EXPECT_EQ(otm->otmSize, size);
    ASSERT_LT(otm->otmpFamilyName, size);
    // The name member holds an offset from the start of the block and not an address, so it is
    // added to the block's data pointer.
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + otm->otmpFamilyName),
                 "Liberation Serif");
    const int ascent = otm->otmTextMetrics.tmAscent;
    // Positions are measured upwards from the baseline while rows count downwards, hence the
    // subtraction. With an ascent of 27, an underline at -3 would start at row 5 + 27 + 3 = 35.
    const int top = 5 + ascent - (bar ? otm->otmsStrikeoutPosition : otm->otmsUnderscorePosition);
    const int thick = bar ? int(otm->otmsStrikeoutSize) : otm->otmsUnderscoreSize;
    ASSERT_GT(thick, 0);
    TextOut(m.dc, 10, 5, "  ", 2);  // spaces: only the bar is drawn
    const Bounds ink = Ink(m, 100, 60);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.y0, top, 1);
    EXPECT_NEAR(ink.y1 - ink.y0 + 1, thick, 1);
  }
  // Without a font the DC cannot answer for; a short record takes what fits.
  MemDC m(10, 10, 32);
  WithFont f(m.dc, MakeFont("Liberation Sans", -12));
  OUTLINETEXTMETRIC head{};
  // The buffer length covers the size field alone: the call succeeds, fills that field with the
  // full size and leaves the zeroed metrics behind it untouched.
  EXPECT_EQ(GetOutlineTextMetrics(m.dc, sizeof head.otmSize, &head), 1u);
  EXPECT_EQ(head.otmSize, GetOutlineTextMetrics(m.dc, 0, nullptr));
  EXPECT_EQ(head.otmTextMetrics.tmHeight, 0) << "only the size";
  EXPECT_EQ(GetOutlineTextMetrics(HDC(0), 0, nullptr), 0u);
}

// Records each face as family/style/type, such as DejaVu Sans/Book/4, where 4 is
// TRUETYPE_FONTTYPE. The data must be the address of a vector of strings. Returning 1 keeps the
// enumeration going.
int CountFaces(const ENUMLOGFONT* elf, const NEWTEXTMETRIC* tm, int type, LPARAM data) {
  auto* seen = reinterpret_cast<std::vector<std::string>*>(data);
  EXPECT_NE(elf->elfLogFont.lfFaceName[0], '@');
  // Thirty-one characters and the terminator fill the 32 bytes of the face name.
  EXPECT_LE(strlen(elf->elfLogFont.lfFaceName), 31u);
  if (type & TRUETYPE_FONTTYPE) {
    EXPECT_TRUE(tm->tmPitchAndFamily & TMPF_TRUETYPE);
  }
  seen->push_back(std::string(elf->elfLogFont.lfFaceName) + "/" + elf->elfStyle + "/" +
                  std::to_string(type));
  return 1;
}

// Returning 0 ends the enumeration; the counter shows whether the callback is called again after
// that.
int StopAtOnce(const ENUMLOGFONT*, const NEWTEXTMETRIC*, int, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 0;
}

// The callback form of EnumFonts, which passes plain LOGFONT and TEXTMETRIC records without a
// style name, so the face name is all that is kept.
int OldStyle(const LOGFONT* lf, const TEXTMETRIC* tm, int, LPARAM data) {
  auto* seen = reinterpret_cast<std::vector<std::string>*>(data);
  EXPECT_GT(tm->tmHeight, 0);
  seen->push_back(lf->lfFaceName);
  return 1;
}

TEST(FontEnumeration, FamiliesAndTheirFaces) {
  MemDC m(4, 4, 32);
  std::vector<std::string> all;
  // The return value is that of the last callback, here 1. A null family lists a representative
  // face for each family, so the bold face must be missing.
  EXPECT_EQ(EnumFontFamilies(m.dc, nullptr, &CountFaces, LPARAM(&all)), 1);
  auto has = [&](const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
  };
  EXPECT_TRUE(has("DejaVu Sans/Book/4")) << "one regular face per family";
  EXPECT_TRUE(has("Liberation Serif/Regular/4"));
  EXPECT_FALSE(has("DejaVu Sans/Bold/4"));

  all.clear();
  EnumFontFamilies(m.dc, "Liberation Sans", &CountFaces, LPARAM(&all));
  EXPECT_TRUE(has("Liberation Sans/Regular/4"));
  EXPECT_TRUE(has("Liberation Sans/Bold/4"));
  EXPECT_TRUE(has("Liberation Sans/Italic/4"));
  EXPECT_TRUE(has("Liberation Sans/Bold Italic/4"));

  all.clear();
  EnumFontFamilies(m.dc, "DejaVu Sans", &CountFaces, LPARAM(&all));
  EXPECT_TRUE(has("DejaVu Sans/Bold Oblique/4"));
  for (const std::string& s : all)
    EXPECT_EQ(s.find("Condensed"), std::string::npos)
        << "condensed faces are a family of their own";

  int calls = 0;
  EXPECT_EQ(EnumFontFamilies(m.dc, nullptr, &StopAtOnce, LPARAM(&calls)), 0);
  EXPECT_EQ(calls, 1);
  all.clear();
  // An unknown family calls nothing back and still returns 1, so the result does not tell whether
  // anything was found.
  EXPECT_EQ(EnumFontFamilies(m.dc, "No Such Family", &CountFaces, LPARAM(&all)), 1);
  EXPECT_TRUE(all.empty());

  std::vector<std::string> old;
  EnumFonts(m.dc, "DejaVu Serif", &OldStyle, LPARAM(&old));
  EXPECT_FALSE(old.empty());
  for (const std::string& s : old) EXPECT_EQ(s, "DejaVu Serif");
}

// The TrueType engine's enumeration walks families, and the faces of each
// family from inside the family callback.
ENGINEENUMERATEFONTPROC g_engineEnum = nullptr;

int EngineFace(const ENUMLOGFONT* elf, const NEWTEXTMETRIC*, int type, LPARAM data) {
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(
      std::string(elf->elfLogFont.lfFaceName) + "/" + elf->elfStyle);
  return 1;
}

// Starts a second enumeration, of this family's faces, while the outer one is still running, so
// the entry has to be re-entrant. The data already carries the result vector, so the function
// pointer comes from g_engineEnum, which must be set first. Its result is passed on, and a 0 would
// end the outer walk too.
int EngineFamily(const ENUMLOGFONT* elf, const NEWTEXTMETRIC*, int, LPARAM data) {
  return g_engineEnum(elf->elfLogFont.lfFaceName, &EngineFace, data);
}

TEST(FontEnumeration, TrueTypeEngineEntryOfGdi) {
  // The entry is looked up by its ordinal, 300, in place of a name.
  g_engineEnum = reinterpret_cast<ENGINEENUMERATEFONTPROC>(
      GetProcAddress(GetModuleHandle("GDI"), MAKEINTRESOURCE(300)));
  ASSERT_NE(g_engineEnum, nullptr);
  std::vector<std::string> faces;
  EXPECT_EQ(g_engineEnum(nullptr, &EngineFamily, LPARAM(&faces)), 1);
  auto has = [&](const std::string& s) {
    return std::find(faces.begin(), faces.end(), s) != faces.end();
  };
  EXPECT_TRUE(has("DejaVu Sans/Bold"));
  EXPECT_TRUE(has("Liberation Mono/Italic"));
}

TEST(GlyphOutlines, ThroughTheDCsFont) {
  MemDC m(4, 4, 32);
  WithFont f(m.dc, MakeFont("DejaVu Sans", -200));
  // The identity matrix: value is the whole part of a fixed-point number, so 1 on the diagonal and
  // 0 elsewhere leaves the outline unchanged.
  MAT2 id{};
  id.eM11.value = 1;
  id.eM22.value = 1;
  // The first call, without a buffer, returns the size needed; the second has to fill exactly that
  // many bytes.
  DWORD size = GetGlyphOutline(m.dc, 'O', GGO_NATIVE, nullptr, 0, nullptr, &id);
  ASSERT_NE(size, GDI_ERROR);
  std::vector<uint8_t> data(size);
  GLYPHMETRICS gm{};
  EXPECT_EQ(GetGlyphOutline(m.dc, 'O', GGO_NATIVE, &gm, size, data.data(), &id), size);
  EXPECT_EQ(gm.gmCellIncX, int16_t(LOWORD(GetTextExtent(m.dc, "O", 1))));
  // Two closed contours, byte for byte those of the font engine (checked there
  // against FreeType's own outline).
  int contours = 0;
  // Walks the contours by their length fields. The count and type take the first 8 bytes, which
  // the loop condition guarantees can be read.
  for (size_t at = 0; at + 8 <= data.size(); ++contours) {
    // The length is stored low byte first: 0x20, 0x01, 0, 0 gives 0x120, or 288. It includes the
    // 16-byte header, so requiring at least 16 keeps the walk moving, and the next check keeps it
    // inside the data.
    uint32_t cb = uint32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24);
    ASSERT_GE(cb, 16u);
    ASSERT_LE(cb, data.size() - at);
    EXPECT_EQ(data[at + 4], TT_POLYGON_TYPE);
    at += cb;
  }
  EXPECT_EQ(contours, 2);
  LOGFONT lf{};
  lf.lfHeight = -200;
  lf.lfWeight = FW_NORMAL;
  strcpy(lf.lfFaceName, "DejaVu Sans");
  auto font = platform::fonts::Font::Realize(lf);
  std::vector<uint8_t> engine(size);
  ASSERT_EQ(font->GlyphOutline('O', GGO_NATIVE, nullptr, size, engine.data(), &id), size);
  EXPECT_EQ(data, engine);
  EXPECT_EQ(GetGlyphOutline(0, 'O', GGO_NATIVE, nullptr, 0, nullptr, &id), GDI_ERROR);
}

TEST(DrawTextCalls, LayoutOfTheUserInterface) {
  MemDC m(200, 100, 32);
  WithFont f(m.dc, MakeFont("Liberation Sans", -12));
  SetBkMode(m.dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(m.dc, &tm);
  int w = LOWORD(GetTextExtent(m.dc, "Open", 4));

  // The rectangle starts empty at (10, 10), and DT_CALCRECT moves its right and bottom edges out
  // to the text. The length -1 means the string ends at its terminator.
  RECT calc{10, 10, 10, 10};
  EXPECT_EQ(DrawText(m.dc, "Open", -1, &calc, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(calc.right, 10 + w);
  EXPECT_EQ(calc.bottom, 10 + tm.tmHeight);
  EXPECT_TRUE(Ink(m, 200, 100).Empty()) << "measuring draws nothing";

  // A prefix is left out of the text and underlined.
  RECT p{0, 0, 200, 100};
  DrawText(m.dc, "&Open", -1, &p, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(p.right, w);
  p = RECT{0, 0, 200, 100};
  // With DT_NOPREFIX both ampersands are ordinary characters, so the width is that of all four.
  DrawText(m.dc, "A&&B", -1, &p, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(p.right, LOWORD(GetTextExtent(m.dc, "A&&B", 4)));

  RECT box{0, 0, 200, 100};
  EXPECT_EQ(DrawText(m.dc, "Open", 4, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER), tm.tmHeight);
  Bounds b = Ink(m, 200, 100);
  ASSERT_FALSE(b.Empty());
  // The ink is not centred exactly in its cell, because of side bearings and the descender of the
  // p, so the middle is compared loosely.
  EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 3);
  EXPECT_NEAR((b.y0 + b.y1) / 2.0, 50, 4);

  // Word breaks wrap at spaces; each line is one cell high.
  RECT narrow{0, 0, int16_t(w + 4), 100};
  EXPECT_EQ(DrawText(m.dc, "Open Open Open", -1, &narrow, DT_WORDBREAK | DT_CALCRECT),
            3 * tm.tmHeight);
  RECT lines{0, 0, 200, 100};
  // A carriage return with its line feed counts as one break, as does a lone line feed, so there
  // are three lines and not four.
  EXPECT_EQ(DrawText(m.dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  // Tabs expand to eight average character widths.
  RECT tab{0, 0, 200, 100};
  DrawText(m.dc, "\tx", -1, &tab, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_EQ(tab.right, 8 * tm.tmAveCharWidth + LOWORD(GetTextExtent(m.dc, "x", 1)));

  // Right aligned text ends at the right edge, and nothing leaves the box.
  MemDC r(200, 40, 32);
  WithFont g(r.dc, MakeFont("Liberation Sans", -12));
  RECT rr{0, 0, 100, 40};
  DrawText(r.dc, "Open", -1, &rr, DT_SINGLELINE | DT_RIGHT);
  Bounds rb = Ink(r, 200, 40);
  // The right edge of 100 is exclusive, which makes 99 the last column allowed; the lower bound
  // leaves room for the side bearing of the n.
  EXPECT_LE(rb.x1, 99);
  EXPECT_GE(rb.x1, 95);
  RECT clip{0, 0, 10, 40};
  MemDC c(200, 40, 32);
  WithFont h(c.dc, MakeFont("Liberation Sans", -12));
  DrawText(c.dc, "Wide text", -1, &clip, DT_SINGLELINE);
  EXPECT_LE(Ink(c, 200, 40).x1, 9);
}

}  // namespace
