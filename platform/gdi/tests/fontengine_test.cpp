/*
 * Exercises the GDI font engine end to end: LOGFONT requests go into Font::Realize, and the
 * realised fonts are checked for metrics, text widths, glyph bitmaps, native outlines and
 * character mapping. FreeType, opened separately on the same font file, gives independent numbers
 * for advances and outline points. Outline tests run through two helpers: Native fetches the bytes
 * with a size query and then a fill, and ParseNative turns them into contours that can be
 * compared. Expected names and families assume the DejaVu and Liberation fonts are installed,
 * while the Nimbus Sans test skips itself when no CFF face is found.
 */
#include "platform/gdi/fontengine.h"

#include <ft2build.h>
#include <gtest/gtest.h>

#include "platform/fontsubstitutes.h"
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

namespace {

using platform::fonts::Font;

LOGFONT MakeLogFont(const char* face, int16_t height, int16_t weight = FW_NORMAL,
                    uint8_t pitchAndFamily = 0) {
  // Zeroing matters: width, escapement, italic and character set stay 0 unless a test sets them,
  // and 0 is ANSI_CHARSET.
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitchAndFamily;
  // Copies at most 31 characters, so the zeroed last byte always ends the name, even when the face
  // is too long.
  strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// FreeType opened on its own, to check the engine against.
struct FreeType {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit FreeType(const platform::fonts::FaceEntry& e) {
    // Constructors can't use the ASSERT macros, which return from the function, so failures here
    // are only recorded and the test carries on.
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, e.file.c_str(), e.index, &face), 0);
  }
  ~FreeType() {
    // The face goes first: FT_Done_FreeType also destroys the library's remaining faces, so the
    // reverse order would release this one twice.
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

// Reads a little-endian 32-bit value, used both for byte counts and for 16.16 FIXED coordinates.
// Bytes 00 80 01 00 give 0x00018000, which as FIXED is 1.5. The shifts are done unsigned so that a
// high top byte never shifts into a sign bit.
int32_t Fixed(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}
uint16_t Word(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

struct Contour {
  std::vector<std::pair<int32_t, int32_t>> points;  // start, then every record's points
  // One entry per curve record, not per point, so its length differs from that of points.
  std::vector<uint16_t> types;
};

// Parses native outline data, checking every size against the bytes given.
std::vector<Contour> ParseNative(const std::vector<uint8_t>& data) {
  std::vector<Contour> out;
  size_t at = 0;
  while (at < data.size()) {
    // A failed EXPECT doesn't stop the function, so the same condition is tested again to leave
    // the loop before reading past the data.
    EXPECT_GE(data.size() - at, 16u);
    if (data.size() - at < 16) break;
    // The contour's byte count includes its own 16-byte header. A contour with a single record of
    // 3 points takes 16 + 4 + 3 * 8 = 44 bytes.
    uint32_t cb = uint32_t(Fixed(&data[at]));
    EXPECT_EQ(Fixed(&data[at + 4]), TT_POLYGON_TYPE);
    EXPECT_LE(cb, data.size() - at);
    EXPECT_GE(cb, 16u);
    // A count below 16 must also end the loop: a zero would never move the position forward.
    if (cb < 16 || cb > data.size() - at) break;
    Contour c;
    c.points.push_back({Fixed(&data[at + 8]), Fixed(&data[at + 12])});
    size_t p = at + 16;
    while (p < at + cb) {
      uint16_t type = Word(&data[p]), n = Word(&data[p + 2]);
      EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
      EXPECT_GE(n, 1);
      c.types.push_back(type);
      p += 4;
      for (uint16_t i = 0; i < n; ++i, p += 8)
        c.points.push_back({Fixed(&data[p]), Fixed(&data[p + 4])});
    }
    // The records must fill the contour exactly, because the next header is found from the byte
    // count and not from where the records ended.
    EXPECT_EQ(p, at + cb);
    out.push_back(std::move(c));
    at += cb;
  }
  return out;
}

// Fetches an outline in the GDI manner: a call with no buffer returns the size, and a second call
// with that size must write the same number of bytes. It also checks that a buffer one byte too
// small is refused with GDI_ERROR.
std::vector<uint8_t> Native(const Font& font, uint16_t ch, const MAT2* m) {
  uint32_t size = font.GlyphOutline(ch, GGO_NATIVE, nullptr, 0, nullptr, m);
  EXPECT_NE(size, GDI_ERROR);
  EXPECT_GT(size, 0u);
  std::vector<uint8_t> data(size);
  GLYPHMETRICS gm{};
  EXPECT_EQ(font.GlyphOutline(ch, GGO_NATIVE, &gm, size, data.data(), m), size);
  if (size > 1) {
    EXPECT_EQ(font.GlyphOutline(ch, GGO_NATIVE, &gm, size - 1, data.data(), m), GDI_ERROR);
  }
  return data;
}

// Sets only the whole-number parts of the diagonal, leaving the fractions and the off-diagonal
// terms at zero, so the matrix scales without shear or rotation.
MAT2 Scale(int16_t sx, int16_t sy) {
  MAT2 m{};
  m.eM11.value = sx;
  m.eM22.value = sy;
  return m;
}

TEST(FontEngine, HelloExtentIsTheSumOfFreeTypeAdvances) {
  auto font = Font::Realize(MakeLogFont("DejaVu Sans", -20));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FaceName(), "DejaVu Sans");
  FreeType ft(font->Face());
  // A width of 0 means the same as the height, so this is a 20-pixel em, matching the lfHeight of
  // -20.
  ASSERT_EQ(FT_Set_Pixel_Sizes(ft.face, 0, 20), 0);
  int32_t sum = 0;
  for (char c : std::string("Hello")) {
    ASSERT_EQ(FT_Load_Char(ft.face, FT_ULong(c), FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP), 0);
    // Advances are in 26.6 fixed point, and adding 32 before the shift rounds to the nearest
    // pixel: 800 (12.5 pixels) becomes 832 >> 6 = 13. Each glyph is rounded before summing, as
    // rounding only the total could give another width.
    sum += int32_t((ft.face->glyph->advance.x + 32) >> 6);
    EXPECT_EQ(font->Advance(uint8_t(c)), int32_t((ft.face->glyph->advance.x + 32) >> 6));
  }
  EXPECT_GT(sum, 0);
  EXPECT_EQ(font->TextWidth("Hello", 5), sum);
  EXPECT_EQ(font->TextWidth("Hello", 0), 0);
}

TEST(FontEngine, MetricsFollowCellAndCharacterHeights) {
  struct Case {
    const char* face;
    int16_t height;
    uint8_t family;
    bool fixed;
  } cases[] = {
      {"DejaVu Sans", -20, FF_SWISS, false},    {"DejaVu Sans", 20, FF_SWISS, false},
      {"Liberation Sans", 13, FF_SWISS, false}, {"Liberation Serif", -1000, FF_ROMAN, false},
      {"Liberation Mono", 16, FF_MODERN, true}, {"DejaVu Sans Mono", -11, FF_MODERN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    auto font = Font::Realize(MakeLogFont(c.face, c.height));
    ASSERT_TRUE(font);
    const NEWTEXTMETRIC& tm = font->Metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A positive height asks for the whole cell, ascent plus descent. A negative one asks for the
    // character height, which is the cell without internal leading: -11 must give tmHeight -
    // tmInternalLeading = 11.
    if (c.height > 0) {
      EXPECT_EQ(tm.tmHeight, c.height);
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    }
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // The high four bits hold the family and the low four hold the TMPF flags tested next.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, c.family);
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed);  // set = variable
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_VECTOR);
    EXPECT_EQ(int(tm.tmDigitizedAspectX), 96);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_LE(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmBreakChar, 0x20);
    if (c.fixed) {
      EXPECT_EQ(font->Advance('i'), font->Advance('W'));
    }
    // The bars lie inside the cell.
    EXPECT_GT(font->UnderlineOffset(), 0);
    // Offsets count downwards from the baseline: the underline is positive and must end within the
    // descent, while the strikeout is negative and must stay within the ascent.
    EXPECT_LE(font->UnderlineOffset() + font->UnderlineThickness(), tm.tmDescent);
    EXPECT_LT(font->StrikeOutOffset(), 0);
    EXPECT_GT(-font->StrikeOutOffset(), 0);
    EXPECT_LT(-font->StrikeOutOffset(), tm.tmAscent);
  }
}

TEST(FontEngine, WeightItalicAndWidthChooseOrMakeTheStyle) {
  auto bold = Font::Realize(MakeLogFont("DejaVu Sans", -20, FW_BOLD));
  EXPECT_EQ(bold->Face().style, "Bold");
  EXPECT_EQ(bold->Metrics().tmWeight, FW_BOLD);
  EXPECT_TRUE(uint32_t(bold->Metrics().ntmFlags) & NTM_BOLD);
  LOGFONT lf = MakeLogFont("Liberation Serif", -20);
  lf.lfItalic = 1;
  auto italic = Font::Realize(lf);
  EXPECT_EQ(italic->Face().style, "Italic");
  EXPECT_EQ(italic->Metrics().tmItalic, 1);
  // Serves as the yardstick for the bold and stretched fonts, and is compared at the end with a
  // second identical request.
  auto regular = Font::Realize(MakeLogFont("DejaVu Sans", -20));
  EXPECT_GT(bold->TextWidth("Hello", 5), regular->TextWidth("Hello", 5));
  // An explicit average width stretches the font horizontally only.
  lf = MakeLogFont("DejaVu Sans", -20);
  lf.lfWidth = 20;
  auto wide = Font::Realize(lf);
  EXPECT_EQ(wide->Metrics().tmAveCharWidth, 20);
  EXPECT_EQ(wide->Metrics().tmHeight, regular->Metrics().tmHeight);
  EXPECT_GT(wide->TextWidth("Hello", 5), regular->TextWidth("Hello", 5) * 3 / 2);
  // The same request gives the same realised font.
  EXPECT_EQ(Font::Realize(MakeLogFont("DejaVu Sans", -20)), regular);
}

TEST(FontEngine, SubstitutionsAreStable) {
  struct Case {
    const char* face;
    // Only a hint for names that can't be resolved: Courier with FF_ROMAN still gives the mono
    // face. Among the fallbacks a fixed pitch outranks the family, so FIXED_PITCH | FF_SWISS gives
    // mono too.
    uint8_t pitchAndFamily;
    const char* expected;
  } cases[] = {
      {"Helv", 0, "Liberation Sans"},
      {"Helvetica", 0, "Liberation Sans"},
      {"Arial", 0, "Liberation Sans"},
      {"arial", 0, "Liberation Sans"},
      {"MS Sans Serif", 0, "Liberation Sans"},
      {"System", 0, "Liberation Sans"},
      {"Times New Roman", 0, "Liberation Serif"},
      {"Tms Rmn", 0, "Liberation Serif"},
      {"Courier New", 0, "Liberation Mono"},
      {"Courier", FF_ROMAN, "Liberation Mono"},
      {"DejaVu Serif", 0, "DejaVu Serif"},
      {"dejavu sans", 0, "DejaVu Sans"},
      // Missing faces fall back by pitch and family.
      {"No Such Face", 0, "Liberation Sans"},
      {"No Such Face", FF_ROMAN, "Liberation Serif"},
      {"No Such Face", FF_MODERN, "Liberation Mono"},
      {"No Such Face", FIXED_PITCH | FF_SWISS, "Liberation Mono"},
      {"", 0, "Liberation Sans"},
  };
  // The second round repeats the table after ResetFontEngine, so the answers can't depend on what
  // earlier lookups left behind.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.face);
      LOGFONT lf = MakeLogFont(c.face, -12, FW_NORMAL, c.pitchAndFamily);
      EXPECT_EQ(platform::fonts::ResolveFamily(lf), c.expected);
      auto font = Font::Realize(lf);
      ASSERT_TRUE(font);
      EXPECT_EQ(font->FaceName(), c.expected);
      EXPECT_GT(font->TextWidth("x", 1), 0);
    }
    platform::fonts::ResetFontEngine();
  }
}

// The substitutes the program's own outputs ask for are those GDI draws in.
TEST(FontEngine, AFaceSubstituteIsTheFaceGdiDrawsIn) {
  const struct {
    const char* face;
    const char* expected;  // null: no substitute
  } cases[] = {
      {"Times New Roman", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"Arial", "Liberation Sans"},
      {"Symbol", "Standard Symbols PS"},
      // Installed faces and names without an entry have none.
      {"Liberation Serif", nullptr},
      {"No Such Face", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    // Filled beforehand so that a miss is seen to clear the buffer as well as return false.
    char out[LF_FACESIZE] = "stale";
    EXPECT_EQ(platform::FindFaceSubstitute(c.face, out, sizeof out), c.expected != nullptr);
    EXPECT_STREQ(out, c.expected ? c.expected : "");
    if (!c.expected) continue;
    // The substitute lookup and the engine's own resolution must agree, or text would be laid out
    // for one face and drawn in another.
    EXPECT_EQ(platform::fonts::ResolveFamily(MakeLogFont(c.face, -12)), c.expected);
    // A short answer is cut, and still ends.
    char shortOut[8];
    EXPECT_TRUE(platform::FindFaceSubstitute(c.face, shortOut, sizeof shortOut));
    // Eight bytes hold 7 characters and the terminator, so "Liberation Serif" comes back as
    // "Liberat". A cut name still counts as found.
    EXPECT_EQ(std::string(shortOut), std::string(c.expected).substr(0, 7));
  }
  EXPECT_FALSE(platform::FindFaceSubstitute(nullptr, nullptr, 0));
}

TEST(FontEngine, FaceNamesAreAtMost31Characters) {
  for (const std::string& f : platform::fonts::Families()) {
    // LF_FACESIZE is 32 including the terminator, so a longer family name couldn't be requested
    // through a LOGFONT.
    EXPECT_LE(f.size(), 31u);
    // In GDI a leading '@' marks the vertical-writing variant of a face, so it mustn't appear in a
    // plain family name.
    EXPECT_NE(f[0], '@');
  }
  ASSERT_FALSE(platform::fonts::FacesOf("DejaVu Sans").empty());
  // A face name filling all 32 bytes without its terminator reads as its
  // first 31 characters.
  LOGFONT lf = MakeLogFont("", -12);
  memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName);
  auto font = Font::Realize(lf);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FaceName(), "Liberation Sans");
  // The request kept by the font has its terminator put back, so its name can be read as an
  // ordinary string.
  EXPECT_EQ(font->Request().lfFaceName[31], 0);
}

TEST(FontEngine, GlyphsAreMonochromeAndTurnWithTheEscapement) {
  auto font = Font::Realize(MakeLogFont("DejaVu Sans", -40));
  platform::fonts::GlyphBitmap g;
  ASSERT_TRUE(font->Render('I', g));
  EXPECT_GT(g.rows, g.width * 2);  // a tall bar
  // Bitmap rows count downwards from the baseline, the opposite of gmptGlyphOrigin.y in the
  // outline metrics.
  EXPECT_LT(g.top, 0);             // above the baseline
  int set = 0;
  for (int32_t y = 0; y < g.rows; ++y)
    for (int32_t x = 0; x < g.width; ++x) set += g.Pixel(x, y);
  EXPECT_GT(set, 0);
  // A space has no ink, so Render returns false for it; that isn't a failed font.
  EXPECT_FALSE(font->Render(' ', g));

  LOGFONT lf = MakeLogFont("DejaVu Sans", -40);
  // Escapement is in tenths of a degree, anticlockwise: 900 is 90 degrees, whose sine is 1.
  lf.lfEscapement = 900;
  auto turned = Font::Realize(lf);
  EXPECT_NEAR(turned->EscapementSin(), 1.0, 1e-9);
  platform::fonts::GlyphBitmap t;
  ASSERT_TRUE(turned->Render('I', t));
  EXPECT_GT(t.width, t.rows * 2);  // lying on its side, left of the pen
  // What stood above the baseline now lies left of the pen, so the right edge may pass it by only
  // a few pixels.
  EXPECT_LT(t.left + t.width, 4);
}

TEST(FontEngine, NativeOutlineOfOMatchesFreeType) {
  auto font = Font::Realize(MakeLogFont("DejaVu Sans", -200));
  std::vector<Contour> contours = ParseNative(Native(*font, 'O', nullptr));
  ASSERT_EQ(contours.size(), 2u);

  FreeType ft(font->Face());
  // At 72 dpi a point is a pixel, so 200 * 64 in 26.6 units is a 200-pixel em. Hinting is turned
  // off below because native outlines are compared with unhinted points.
  ASSERT_EQ(FT_Set_Char_Size(ft.face, 0, 200 * 64, 72, 72), 0);
  ASSERT_EQ(FT_Load_Char(ft.face, 'O', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  const FT_Outline& o = ft.face->glyph->outline;
  ASSERT_EQ(o.n_contours, 2);
  // FreeType stores the index of each contour's last point, so the next one starts just after it.
  // The step reads contours[c] before c is incremented.
  for (int c = 0, first = 0; c < 2; first = o.contours[c] + 1, ++c) {
    SCOPED_TRACE(c);
    const Contour& got = contours[size_t(c)];
    int n = o.contours[c] - first + 1;
    // Closed: the last point is the start again.
    EXPECT_EQ(got.points.front(), got.points.back());
    // Just one extra point, the closing one: midpoints implied between neighbouring off-curve
    // points aren't written out.
    ASSERT_EQ(int(got.points.size()), n + 1);
    // The same points in the same order, from the first on-curve point.
    int s = 0;
    while (s < n && FT_CURVE_TAG(o.tags[first + s]) != FT_CURVE_TAG_ON) ++s;
    // With no on-curve point there would be nowhere to start the comparison.
    ASSERT_LT(s, n);
    for (int k = 0; k < n; ++k) {
      // Walks the contour from s and wraps round: with n = 5 and s = 2 the order is 2, 3, 4, 0, 1.
      FT_Vector p = o.points[first + (s + k) % n];
      // Goes from 26.6 to 16.16 by multiplying by 1024, so one pixel, 64, becomes 65536. The match
      // is exact, with no tolerance for rounding.
      EXPECT_EQ(got.points[size_t(k)].first, int32_t(p.x * 1024)) << k;
      EXPECT_EQ(got.points[size_t(k)].second, int32_t(p.y * 1024)) << k;
    }
    for (uint16_t t : got.types) EXPECT_EQ(t, TT_PRIM_QSPLINE);
  }
}

TEST(FontEngine, MatrixScalesOutlinesAndMetrics) {
  auto font = Font::Realize(MakeLogFont("Liberation Sans", -100));
  MAT2 identity = Scale(1, 1), twice = Scale(2, 2);
  std::vector<Contour> a = ParseNative(Native(*font, 'H', &identity));
  std::vector<Contour> b = ParseNative(Native(*font, 'H', &twice));
  ASSERT_EQ(a.size(), 1u);  // H is one polygon of lines
  ASSERT_EQ(b.size(), a.size());
  ASSERT_EQ(a[0].points.size(), b[0].points.size());
  for (size_t i = 0; i < a[0].points.size(); ++i) {
    EXPECT_EQ(b[0].points[i].first, a[0].points[i].first * 2);
    EXPECT_EQ(b[0].points[i].second, a[0].points[i].second * 2);
  }
  // A single record holds the whole polygon, its closing line included.
  EXPECT_EQ(a[0].types, std::vector<uint16_t>{TT_PRIM_LINE});
  EXPECT_EQ(ParseNative(Native(*font, 'H', nullptr))[0].points, a[0].points);

  GLYPHMETRICS g1{}, g2{};
  EXPECT_NE(font->GlyphOutline('H', GGO_METRICS, &g1, 0, nullptr, &identity), GDI_ERROR);
  EXPECT_NE(font->GlyphOutline('H', GGO_METRICS, &g2, 0, nullptr, &twice), GDI_ERROR);
  EXPECT_EQ(g1.gmCellIncX, font->Advance('H'));
  EXPECT_EQ(g1.gmCellIncY, 0);
  EXPECT_EQ(g2.gmCellIncX, g1.gmCellIncX * 2);
  // Black boxes are whole pixels, rounded separately at each scale, so doubling holds only to
  // within 2.
  EXPECT_NEAR(g2.gmBlackBoxX, g1.gmBlackBoxX * 2, 2);
  EXPECT_GT(g1.gmptGlyphOrigin.y, 60);  // the cap height, above the baseline
  EXPECT_LE(g1.gmptGlyphOrigin.y, font->Metrics().tmAscent);
  // The origin is the box's top left corner with y upwards, so subtracting the height gives the
  // bottom edge.
  EXPECT_EQ(g1.gmptGlyphOrigin.y - int(g1.gmBlackBoxY), 0);  // standing on the baseline
  EXPECT_EQ(font->GlyphOutline('H', 99, &g1, 0, nullptr, nullptr), GDI_ERROR);

  // The bitmap form: rows of the black box padded to 32 bits.
  uint32_t size = font->GlyphOutline('H', GGO_BITMAP, &g1, 0, nullptr, nullptr);
  // The size query fills g1 too, so its box gives the expected size. A box 67 pixels wide needs
  // (67 + 31) / 32 = 3 words, or 12 bytes, per row.
  EXPECT_EQ(size, ((g1.gmBlackBoxX + 31) / 32) * 4 * g1.gmBlackBoxY);
}

TEST(FontEngine, CubicOutlinesBecomeQuadratic) {
  auto faces = platform::fonts::FacesOf("Nimbus Sans");
  bool cff = false;
  for (auto* f : faces) cff = cff || f->format == platform::fonts::FORMAT_CFF;
  if (!cff) GTEST_SKIP() << "no CFF face installed";
  auto font = Font::Realize(MakeLogFont("Nimbus Sans", -1000));
  // Confirms that the realised face is itself CFF; otherwise the cubic conversion wouldn't be
  // tested at all.
  ASSERT_EQ(font->Face().format, platform::fonts::FORMAT_CFF);
  std::vector<Contour> c = ParseNative(Native(*font, 'O', nullptr));
  ASSERT_EQ(c.size(), 2u);
  for (const Contour& k : c) {
    EXPECT_EQ(k.points.front(), k.points.back());
    bool spline = false;
    for (uint16_t t : k.types) spline = spline || t == TT_PRIM_QSPLINE;
    EXPECT_TRUE(spline);
  }
  // The quadratic points stay within the glyph's box.
  GLYPHMETRICS gm{};
  font->GlyphOutline('O', GGO_METRICS, &gm, 0, nullptr, nullptr);
  for (const Contour& k : c)
    for (auto [x, y] : k.points) {
      // The shift drops the fraction of a 16.16 value and rounds down, so -0.5 becomes -1. The
      // one-pixel margin allows for that and for the box's own rounding.
      EXPECT_GE(x >> 16, gm.gmptGlyphOrigin.x - 1);
      EXPECT_LE(x >> 16, gm.gmptGlyphOrigin.x + int(gm.gmBlackBoxX) + 1);
      EXPECT_LE(y >> 16, gm.gmptGlyphOrigin.y + 1);
    }
}

TEST(FontEngine, CharacterSetsMapThroughUnicode) {
  EXPECT_EQ(platform::fonts::CharToUnicode(0x80, ANSI_CHARSET), 0x20ACu);  // euro
  EXPECT_EQ(platform::fonts::CharToUnicode(0xE9, ANSI_CHARSET), 0xE9u);
  // Symbol fonts map their characters into the private use area from 0xF000, so 0x41 becomes
  // 0xF041.
  EXPECT_EQ(platform::fonts::CharToUnicode(0x41, SYMBOL_CHARSET), 0xF041u);
  EXPECT_EQ(platform::fonts::CharToUnicode(0x82A0, SHIFTJIS_CHARSET), 0x3042u);  // hiragana a
  // Not every high byte leads a pair in Shift-JIS: 0xB1 is a complete half-width katakana.
  EXPECT_EQ(platform::fonts::CharToUnicode(0xB1, SHIFTJIS_CHARSET), 0xFF71u);
  auto font = Font::Realize(MakeLogFont("DejaVu Sans", -20));
  EXPECT_GT(font->Advance(0x80), 0);  // the euro sign is drawn
  LOGFONT lf = MakeLogFont("DejaVu Sans", -20);
  lf.lfCharSet = SHIFTJIS_CHARSET;
  auto jis = Font::Realize(lf);
  EXPECT_TRUE(jis->TwoByte());
  uint16_t code = 0;
  // NextChar returns the bytes consumed and puts the lead byte in the high half of the code. The
  // trailing x shows that it stops after the pair.
  EXPECT_EQ(jis->NextChar("\x82\xA0x", 3, code), 2);
  EXPECT_EQ(code, 0x82A0);
  // Consuming the lone byte keeps a caller's loop moving without reading past the given length.
  EXPECT_EQ(jis->NextChar("\x82", 1, code), 1);  // a lone lead byte at the end
  // The same bytes under ANSI_CHARSET are two separate characters, so just one is taken.
  EXPECT_EQ(font->NextChar("\x82\xA0", 2, code), 1);
}

}  // namespace
