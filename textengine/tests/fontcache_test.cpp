/*
 * Checks the shared cache that keeps measured character advances per font, and the advance and
 * metric functions that read through it. The first group works on cache entries directly: lookup,
 * recycling, buckets and block allocation. The second goes through a layout and compares styled or
 * scaled measurements with plain ones. The cache belongs to no object here, so the fixture empties
 * it around each test and the counts start from zero. A layout must be given the render context
 * before it measures, which each test of the second group does itself.
 */
#include "textengine/fontcache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/rendercontext.h"
#include "platform/gdi/fontengine.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using graphics::FontRecord;

// The record starts zeroed and at most size - 1 name bytes are copied, so the name stays
// NUL-terminated and all fields not set here are equal between two records. That lets a test
// change one field and know it is the only difference.
FontRecord Face(const char* name, int32_t height) {
  FontRecord f{};
  std::strncpy(f.faceName, name, sizeof f.faceName - 1);
  f.height = height;
  f.weight = 400;
  f.charSet = 0;
  return f;
}

// The cache outlives a single test, so it is emptied on both sides of each one. The base fixture
// is set up first and torn down last, so the cache is freed while the base environment still
// stands.
class FontCacheTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    test::TextEngineTest::SetUp();
    FreeFontCache();
    m_context.InitWithoutDevice();
  }
  void TearDown() override {
    FreeFontCache();
    test::TextEngineTest::TearDown();
  }
  graphics::CRenderContext m_context;
};

// The cache holds ten fonts. The test fills it, touches font 0, then asks for one more and follows
// what happens to the entry, its characters and their storage.
TEST_F(FontCacheTest, AnEleventhFontRecyclesTheLeastRecentlyUsedEntry) {
  std::vector<FontRecord> fonts;
  // Only the height differs, 1000 to 1010, which is enough to make eleven distinct fonts.
  for (int i = 0; i < 11; ++i) fonts.push_back(Face("Liberation Sans", 1000 + i));
  std::vector<FontCacheEntry*> entries;
  for (int i = 0; i < 10; ++i) entries.push_back(FindFontCacheEntry(&m_context, &fonts[i]));
  EXPECT_EQ(FontCacheEntryCount(), 10);
  // Font 0 is used again, so font 1 is now the least recently used.
  EXPECT_EQ(FindFontCacheEntry(&m_context, &fonts[0]), entries[0]);
  // A hit moves the entry to the head, which is how the order of use is kept.
  EXPECT_EQ(FontCacheHead(), entries[0]);
  // Gives font 1 a character with a recognisable advance. Getting a character entry does not count
  // as a use of the font: font 1 is still the one recycled below.
  CharAdvanceEntry* a = GetCharAdvanceEntry(entries[1], 'a');
  ASSERT_NE(a, nullptr);
  a->advance = {123, 0};
  const uint16_t blocks = FontCacheBlockCount();

  FontCacheEntry* eleventh = FindFontCacheEntry(&m_context, &fonts[10]);
  // The entry is reused in place, so a pointer held from before now describes another font:
  // entries[1] was height 1001 and reads 1010 afterwards. Callers must not keep entry pointers
  // across a lookup of another font.
  EXPECT_EQ(eleventh, entries[1]);
  EXPECT_EQ(FontCacheEntryCount(), 10);
  // With the flag left set, the metrics of the old font would pass for those of the new one.
  EXPECT_EQ(eleventh->measured, 0);
  EXPECT_EQ(int(eleventh->record.height), 1010);
  EXPECT_EQ(a->code, kFreeCharCode);  // its characters became free
  for (CharAdvanceEntry* bucket : eleventh->buckets) ASSERT_EQ(bucket, nullptr);
  // ... and serve the next font without a new block.
  CharAdvanceEntry* b = GetCharAdvanceEntry(FindFontCacheEntry(&m_context, &fonts[2]), 'b');
  ASSERT_NE(b, nullptr);
  // Font 2 is still cached, since only font 1 gave way. The new character must start unmeasured; a
  // leftover 123 would be taken for a real width.
  EXPECT_EQ(b->advance.x, kUnmeasuredAdvance);
  EXPECT_EQ(FontCacheBlockCount(), blocks);
}

// Each case changes one field of a fresh copy of the base record. The flag says whether the
// changed record must still find the base entry, that is, whether the field is left out of the
// comparison.
TEST_F(FontCacheTest, RecordsShareAnEntryUnlessAMeasuredFieldDiffers) {
  const FontRecord base = Face("Arial", 2000);
  FontCacheEntry* entry = FindFontCacheEntry(&m_context, &base);
  ASSERT_NE(entry, nullptr);
  struct Case {
    const char* what;
    void (*change)(FontRecord&);
    bool shares;
  };
  // For the style word only bits 0x01 to 0x04 count: 0x5500 and 0x00F8 leave them clear and share,
  // 0x01 does not. "Arial" ends at byte 5, so a change at byte 20 lies behind the NUL. The face
  // name is compared with regard to case.
  const Case cases[] = {
      {"reserved byte", [](FontRecord& f) { f.style = 0x5500; }, true},
      {"style bits above 0x04", [](FontRecord& f) { f.style = 0x00F8; }, true},
      {"bytes after the NUL", [](FontRecord& f) { f.faceName[20] = 'q'; }, true},
      {"face in other case", [](FontRecord& f) { std::strcpy(f.faceName, "arial"); }, false},
      {"italic", [](FontRecord& f) { f.style = 0x01; }, false},
      {"height", [](FontRecord& f) { f.height = 2001; }, false},
      {"width", [](FontRecord& f) { f.width = 5; }, false},
      {"weight", [](FontRecord& f) { f.weight = 700; }, false},
      {"angle", [](FontRecord& f) { f.angle = 900; }, false},
      {"character set", [](FontRecord& f) { f.charSet = 2; }, false},
      {"font class", [](FontRecord& f) { f.fontClass = 1; }, false},
  };
  for (const Case& c : cases) {
    FontRecord other = base;
    c.change(other);
    EXPECT_EQ(FindFontCacheEntry(&m_context, &other) == entry, c.shares) << c.what;
    // Looking up the base again after each case also keeps it recently used. The base and the
    // eight differing records make nine entries, so none is recycled inside the loop.
    ASSERT_EQ(FindFontCacheEntry(&m_context, &base), entry);
  }
  // Another context, or this one set up again, keeps its own measurements.
  graphics::CRenderContext other;
  other.InitWithoutDevice();
  // This is the tenth entry. The lookup after the second set-up may need an eleventh, but the base
  // entry was used later than those of the cases and is not the one to go.
  EXPECT_NE(FindFontCacheEntry(&other, &base), entry);
  // The address of the context stays the same when it is set up again, so the serial number is
  // what shows that older measurements no longer apply.
  const uint32_t serial = m_context.Serial();
  m_context.InitWithoutDevice();
  EXPECT_NE(m_context.Serial(), serial);
  EXPECT_NE(FindFontCacheEntry(&m_context, &base), entry);
  EXPECT_EQ(FindFontCacheEntry(nullptr, &base), nullptr);
  EXPECT_EQ(FindFontCacheEntry(&m_context, nullptr), nullptr);
}

// Codes 127 and 254 both leave remainder 0 and so share bucket 0, which shows the chaining. The
// rest counts entries against blocks.
TEST_F(FontCacheTest, AdvanceEntriesAreBucketedByCodeModulo127) {
  const FontRecord f = Face("Arial", 2000);
  FontCacheEntry* entry = FindFontCacheEntry(&m_context, &f);
  // The code 0xFFFF never gets an entry, and a null font entry gives null as well.
  EXPECT_EQ(GetCharAdvanceEntry(entry, 0xFFFF), nullptr);
  EXPECT_EQ(GetCharAdvanceEntry(nullptr, 'a'), nullptr);
  CharAdvanceEntry* e127 = GetCharAdvanceEntry(entry, 127);
  CharAdvanceEntry* e254 = GetCharAdvanceEntry(entry, 254);
  ASSERT_NE(e127, nullptr);
  ASSERT_NE(e254, nullptr);
  // A new entry goes to the front of its bucket, so 254 comes before the older 127.
  EXPECT_EQ(entry->buckets[0], e254);
  EXPECT_EQ(e254->next, e127);
  EXPECT_EQ(GetCharAdvanceEntry(entry, 127), e127);
  // More characters than a block holds take a second block.
  for (uint16_t c = 0; c < 300; ++c)
    ASSERT_NE(GetCharAdvanceEntry(entry, uint16_t(1000 + c)), nullptr);
  // Entries so far: 2 + 300 = 302. A block holds 128, so two blocks take 256 and the third has 46
  // in use, which leaves the 82 used up next.
  EXPECT_EQ(FontCacheBlockCount(), 3);
  // 82 entries are left in the third block; the fourth block cannot be made.
  for (uint16_t c = 0; c < 82; ++c)
    ASSERT_NE(GetCharAdvanceEntry(entry, uint16_t(5000 + c)), nullptr);
  // All 384 places are taken, so the next character needs a new block, and that one allocation is
  // made to fail.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(GetCharAdvanceEntry(entry, 6000), nullptr);
  platform::ClearFaults();
  // The same code works once memory is available again, so the failed attempt left no half-made
  // entry behind.
  EXPECT_NE(GetCharAdvanceEntry(entry, 6000), nullptr);
  EXPECT_EQ(FontCacheBlockCount(), 4);
}

// Script variants scale by 583/1000 and small capitals by 7/10, and the two multiply: 10000
// becomes 5830, then 4081. When both script bits are set, superscript decides. The shift does not
// grow with the size: it is 400 for 10000 and for 1059000 alike. Subscript with small capitals
// gives no shift.
TEST(ScriptVariants, ScaleInSixtyFourBits) {
  struct Case {
    int32_t size;
    uint8_t variant;
    int32_t scaled;
    int32_t shift;
  };
  for (const Case c :
       {Case{10000, VARIANT_SUPERSCRIPT, 5830, 400}, Case{10000, VARIANT_SUBSCRIPT, 5830, -500},
        Case{10000, VARIANT_SUBSCRIPT | VARIANT_SMALL_CAPS, 4081, 0},
        Case{10000, VARIANT_SUPERSCRIPT | VARIANT_SUBSCRIPT, 5830, 400},
        Case{10000, VARIANT_SMALL_CAPS, 7000, 0}, Case{10000, 0, 10000, 0},
        // 3000 pt: the 32-bit product would overflow.
        Case{3000 * 353, VARIANT_SUPERSCRIPT, 617397, 400},
        Case{INT32_MAX, VARIANT_SUBSCRIPT, 1251982966, -500}}) {
    // Starts at a value no case expects, so a shift that was never written shows up, also where
    // the right answer is 0.
    int32_t shift = 99;
    EXPECT_EQ(ScaleForScriptVariant(c.size, c.variant, &shift), c.scaled) << c.size;
    EXPECT_EQ(shift, c.shift) << c.size;
  }
  // The shift pointer may be null. 100 * 0.583 is 58.3, and the fraction is dropped.
  EXPECT_EQ(ScaleForScriptVariant(100, VARIANT_SUPERSCRIPT, nullptr), 58);
}

// The result says whether the character is to be set at the reduced size, not whether it changed:
// '.' stays '.' and still returns 1. Lower-case letters move down by 0x20, such as 0xE9 to 0xC9.
// Capitals, digits, the space and codes like 0x1234 return 0.
TEST(SmallCapitals, RaiseLettersAndPunctuationOnly) {
  struct Case {
    uint16_t in;
    uint16_t out;
    int16_t result;
  };
  for (const Case c :
       {Case{'a', 'A', 1}, Case{'A', 'A', 0}, Case{'1', '1', 0}, Case{'.', '.', 1},
        Case{0xE9, 0xC9, 1}, Case{0xFF, 0xDF, 1}, Case{' ', ' ', 0}, Case{0x1234, 0x1234, 0}}) {
    uint16_t ch = c.in;
    EXPECT_EQ(ToSmallCapital(&ch), c.result) << c.in;
    EXPECT_EQ(ch, c.out) << c.in;
  }
  EXPECT_EQ(ToSmallCapital(nullptr), 0);
}

// Adds a layout and a font of height 10000, so that a scaled size can be read off directly, such
// as 5830 for superscript.
class AdvanceTest : public FontCacheTest {
 protected:
  // Gives the run its own copy of the font and returns plain pointers into the run. The run must
  // outlive the result, and later changes to its style or flags are seen through it.
  RunMeasure Measure(CTextRun& run) {
    run.m_font = DuplicateFontRecord(m_font);
    return RunMeasure{run.m_font.get(), &run};
  }
  // Measures without a run, so no style can alter the size. This is the yardstick for the styled
  // results.
  int32_t Plain(int32_t height, uint16_t code) {
    FontRecord f = m_font;
    f.height = height;
    return GetCharAdvance(&m_layout, RunMeasure{&f, nullptr}, code);
  }
  FontRecord m_font = Face("Liberation Sans", 10000);
  CTextLayout m_layout;
};

// Code 16 has no width in either direction tested. Code 15 has one until its object is placed, and
// a missing font measures as 0.
TEST_F(AdvanceTest, SpecialCodesAndScriptVariants) {
  m_layout.SetRenderContext(&m_context);
  CTextRun run;
  const RunMeasure m = Measure(run);
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 16), 0);
  EXPECT_GT(GetCharAdvance(&m_layout, m, 15), 0);
  run.m_objectFlags = RUNOBJ_PLACED;
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 15), 0);
  run.m_objectFlags = 0;
  EXPECT_EQ(GetCharAdvance(&m_layout, RunMeasure{nullptr, &run}, 'a'), 0);

  const int32_t plainA = GetCharAdvance(&m_layout, m, 'a');
  ASSERT_GT(plainA, 0);
  // The style is added after the measure was built, which works because the measure points at the
  // run.
  run.m_style = std::make_unique<TextStyleRecord>();
  run.m_style->flags = TEXTSTYLE_SUPERSCRIPT;
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'a'), Plain(5830, 'a'));
  run.m_style->flags = TEXTSTYLE_SUBSCRIPT | TEXTSTYLE_SMALL_CAPS;
  // Small capitals: the lower-case letter raised and measured at 4081; capitals keep the
  // reduced script size alone (the record's size).
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'a'), Plain(4081, 'A'));
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'A'), Plain(10000, 'A'));
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 16), 0);

  // Vertical: every advance is the font height, with no small capitals (so the record's
  // size).
  m_layout.SetDirectionMode(DIRECTION_VERTICAL_A);
  graphics::FontMetrics metrics;
  GetFontMetrics(&metrics, &m_font, &m_context);
  ASSERT_GT(metrics.height, 0);
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'a'), metrics.height);
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'W'), metrics.height);
  m_layout.SetDirectionMode(DIRECTION_VERTICAL_B);
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'i'), metrics.height);
  // Without small capitals the script size applies in vertical text too, so the expected height
  // comes from a font of 5830.
  run.m_style->flags = TEXTSTYLE_SUPERSCRIPT;
  FontRecord scaled = m_font;
  scaled.height = 5830;
  GetFontMetrics(&metrics, &scaled, &m_context);
  EXPECT_EQ(GetCharAdvance(&m_layout, m, 'a'), metrics.height);
}

// Odd field values must still give advances and heights that are not negative. The lowest 32-bit
// height has no positive counterpart, so its magnitude cannot be had by plain negation, and 32
// bytes of 'x' leave the name without a NUL.
TEST_F(AdvanceTest, DamagedRecordsMeasureSafely) {
  m_layout.SetRenderContext(&m_context);
  struct Case {
    const char* what;
    void (*change)(FontRecord&);
  };
  const Case cases[] = {
      {"height 0", [](FontRecord& f) { f.height = 0; }},
      {"negative height", [](FontRecord& f) { f.height = -10000; }},
      {"height near 2^31", [](FontRecord& f) { f.height = INT32_MAX; }},
      {"lowest height", [](FontRecord& f) { f.height = INT32_MIN; }},
      {"unterminated face", [](FontRecord& f) { std::memset(f.faceName, 'x', 32); }},
      {"wild angle", [](FontRecord& f) { f.angle = -32768; }},
  };
  for (const Case& c : cases) {
    FontRecord f = m_font;
    c.change(f);
    const int32_t a = GetCharAdvance(&m_layout, RunMeasure{&f, nullptr}, 'M');
    EXPECT_GE(a, 0) << c.what;
    graphics::FontMetrics metrics;
    GetFontMetrics(&metrics, &f, &m_context);
    EXPECT_GE(metrics.height, 0) << c.what;
    // Height 0 is stricter than the other cases: both results must be exactly 0.
    if (f.height == 0) {
      EXPECT_EQ(a, 0) << c.what;
      EXPECT_EQ(metrics.height, 0) << c.what;
    }
  }
  // A negative size measures as its magnitude.
  FontRecord negative = m_font;
  negative.height = -10000;
  EXPECT_EQ(GetCharAdvance(&m_layout, RunMeasure{&negative, nullptr}, 'M'), Plain(10000, 'M'));
}

// Metrics are scaled so that the font's height counts as 1000. A font 11500 high with a descent of
// 2300 would report -200, negative because it lies below the baseline.
TEST_F(AdvanceTest, EmMetricsAreThousandthsOfTheHeight) {
  m_layout.SetRenderContext(&m_context);
  graphics::FontMetrics metrics;
  GetFontMetrics(&metrics, &m_font, &m_context);
  ASSERT_GT(metrics.height, 0);
  CTextRun run;
  const RunMeasure m = Measure(run);
  int32_t ascent = 0, reduced = 0, again = 0, descent = 0, box[4] = {};
  EXPECT_EQ(GetFontEmMetrics(&m_layout, m, &ascent, &reduced, &again, &descent, box), 0);
  EXPECT_EQ(ascent, metrics.ascent * 1000 / metrics.height);
  EXPECT_EQ(again, ascent);
  EXPECT_EQ(reduced, ascent * 5 / 7);
  EXPECT_EQ(descent, metrics.descent * -1000 / metrics.height);
  // The font box is fixed and does not depend on the face. In vertical text the values -378 and
  // 3000 change places between the axes.
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 963);
  EXPECT_EQ(box[2], 3000);
  EXPECT_EQ(box[3], -378);

  const uint16_t code = 'W';
  int32_t charBox[4];
  GetCharEmBox(&m_layout, m, &code, charBox);
  const int32_t a = GetCharAdvance(&m_layout, m, code);
  EXPECT_EQ(charBox[1], metrics.ascent * 1000 / metrics.height);
  EXPECT_EQ(charBox[2], a * 1000 / metrics.height);
  m_layout.SetDirectionMode(DIRECTION_VERTICAL_A);
  GetFontEmMetrics(&m_layout, m, &ascent, &reduced, &again, &descent, box);
  EXPECT_EQ(box[0], -378);
  EXPECT_EQ(box[3], 3000);
  GetCharEmBox(&m_layout, m, &code, charBox);
  // A vertical advance equals the font height, so it comes out as height * 1000 / height = 1000.
  EXPECT_EQ(charBox[3], 1000);

  // A font that measures nothing (size 0) divides by a zero height: zeros, not a fault.
  FontRecord none = m_font;
  none.height = 0;
  m_layout.SetDirectionMode(0);
  GetFontEmMetrics(&m_layout, RunMeasure{&none, nullptr}, &ascent, &reduced, &again, &descent, box);
  EXPECT_EQ(ascent, 0);
  EXPECT_EQ(descent, 0);
  GetCharEmBox(&m_layout, RunMeasure{&none, nullptr}, &code, charBox);
  for (int32_t v : charBox) EXPECT_EQ(v, 0);
}

// The engine context keeps one width per low byte of the code, so 0x0161 finds the slot of 'a'
// (0x61). A slot is measured only while it holds the unmeasured mark.
TEST_F(AdvanceTest, TheContextTableMeasuresEachSlotOnce) {
  EngineContext ctx;
  ASSERT_EQ(InitEngineContext(&ctx, &m_layout), 0);
  m_layout.SetRenderContext(&m_context);
  CTextRun run;
  (void)Measure(run);
  // The table takes font and style from the current run, which got its font from the Measure call
  // above.
  ctx.currentRun = &run;
  const int32_t a = GetCachedCharAdvance(&ctx, 'a');
  EXPECT_EQ(a, Plain(10000, 'a'));
  EXPECT_EQ(ctx.widthCache['a'], a);
  EXPECT_EQ(GetCachedCharAdvance(&ctx, 0x0100 | 'a'), a);  // the low byte
  // The slot is reset by hand so that 'b' is certain to be measured under the new scale.
  ctx.widthCache['b'] = kUnmeasuredWidth;
  ctx.widthScale = 2.0;
  EXPECT_EQ(GetCachedCharAdvance(&ctx, 'b'), Plain(10000, 'b') * 2);
  DestroyEngineContext(&ctx);
}

// The advance widths of the file the platform realises, read by fontTools.
std::vector<int> FontToolsAdvances(const std::string& file, const std::string& text, int& upem) {
  // The script prints the units per em first, then one advance per character. The path is a raw
  // literal, so backslashes survive. The text stands in single quotes and must contain neither a
  // quote nor a backslash.
  std::ostringstream script;
  script << "from fontTools.ttLib import TTFont\n"
         << "f = TTFont(r'" << file << "')\n"
         << "cmap = f.getBestCmap()\n"
         << "print(f['head'].unitsPerEm)\n"
         << "for c in '" << text << "':\n"
         << "    print(f['hmtx'][cmap[ord(c)]][0])\n";
  std::string out;
  // When the tool fails, upem keeps the caller's value and the list is empty, so the caller's size
  // check ends the test.
  if (testkit::RunTool({INKSTRA_FONTTOOLS_PYTHON, "-c", script.str()}, out) != 0) {
    ADD_FAILURE() << out;
    return {};
  }
  std::istringstream in(out);
  in >> upem;
  std::vector<int> advances;
  for (int v; in >> v;) advances.push_back(v);
  return advances;
}

TEST_F(AdvanceTest, LiberationFacesMeasureAsTheirFontFiles) {
  const std::string text = "AWaim0.";
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
    const platform::fonts::FaceEntry* face =
        platform::fonts::FindFace(family, platform::fonts::FORMAT_TRUETYPE, 400, false);
    ASSERT_NE(face, nullptr) << family;
    int upem = 0;
    const std::vector<int> advances = FontToolsAdvances(face->file, text, upem);
    ASSERT_EQ(advances.size(), text.size()) << family;
    ASSERT_GT(upem, 0);
    m_layout.SetRenderContext(&m_context);
    for (const int32_t size : {240, 1000, 2540, 12000, 100000}) {
      FontRecord f = Face(family, size);
      for (size_t i = 0; i < text.size(); ++i) {
        // Font units to layout units: an advance of 1366 at 2048 units per em and size 1000 gives
        // about 667.
        const double expected = double(advances[i]) * size / upem;
        const int32_t got = GetCharAdvance(&m_layout, RunMeasure{&f, nullptr}, uint8_t(text[i]));
        // The font is realised at 1000 units at most, one unit a pixel here, and its hinted
        // whole-pixel advances scaled back: a pixel of rounding and about 1% of hinting.
        const double scale = size > 1000 ? size / 1000.0 : 1.0;
        // At size 12000 with 6000 expected, the scale is 12 and the tolerance 12 * (1 + 0.012 *
        // 500) = 84. At size 240 with 120 expected it is 1 + 1.44 = 2.44.
        const double tolerance = scale * (1.0 + 0.012 * expected / scale);
        EXPECT_NEAR(got, expected, tolerance) << family << " " << size << " '" << text[i] << "'";
      }
    }
  }
}

}  // namespace
}  // namespace textengine
