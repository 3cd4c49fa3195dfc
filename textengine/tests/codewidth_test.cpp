/*
 * Checks how single text codes are measured against a text run and how those widths are written
 * back into a stretch of codes. A run is first selected into m_context, which takes over its
 * spacing and size and holds a 256-entry width cache that later calls fill and read. GetCodeWidth
 * and SetCodeWidth then work on one code, RemeasureRange on many. Expected letter widths come from
 * the fixture's Advance for the same run, so the font's own numbers need not be written down. Tab
 * stops, paragraph gaps and drop capitals are checked from the run's records.
 */
#include "textengine/codewidth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "textengine/charclass.h"
#include "textengine/tests/codefixture.h"

namespace textengine {
namespace {

using CodeWidthTest = test::CodeTest;

TEST_F(CodeWidthTest, FixedSpacesKeepTheirWidthsAtEverySize) {
  // The fixed spaces give the same numbers at all three sizes, so a code width does not grow with
  // the font size.
  for (int32_t size : {1000, 10000, 24000}) {
    CTextRun* run = MakeRun(size);
    ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_SPACE_167), 167) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_SPACE_500), 500) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_SPACE_1000), 1000) << size;
    // The digit's advance has to be positive first; otherwise the figure space could match it with
    // both at 0.
    const int32_t zero = Advance(run, '0');
    ASSERT_GT(zero, 0);
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_FIGURE_SPACE), zero) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_HYPHEN_WIDTH), Advance(run, '-')) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_HYPHEN_POINT), Advance(run, '-')) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, 'W'), Advance(run, 'W')) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_MARKER), 0) << size;
    EXPECT_EQ(GetCodeWidth(&m_context, CODE_END), 0) << size;
    EXPECT_EQ(GetHalfCharWidth(&m_context, CODE_SPACE_1000), 500) << size;
  }
}

TEST_F(CodeWidthTest, LetterSpacingJoinsEveryWidthButZero) {
  CTextRun* run = MakeRun(10000);
  run->m_style->tracking = 40;
  run->m_style->wordSpacing = 10;
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  // Slot 0 holds the word spacing alone (10), slot 1 the tracking as well (40 + 10 = 50).
  // GetCodeWidth adds slot 1: 500 + 50 = 550. The marker stays at 0, so a code that takes no room
  // gains none from tracking.
  EXPECT_EQ(m_context.measuring.spacing[0], 10);
  EXPECT_EQ(m_context.measuring.spacing[1], 50);
  EXPECT_EQ(GetCodeWidth(&m_context, CODE_SPACE_500), 550);
  EXPECT_EQ(GetCodeWidth(&m_context, CODE_MARKER), 0);
}

TEST_F(CodeWidthTest, ScriptVariantsScaleThePlainWidth) {
  struct Case {
    uint8_t variant;
    int32_t shift;
    int16_t scale;
  };
  for (const Case c :
       {Case{0xF7, -160, 5000}, Case{0xF8, 160, 5000}, Case{0xF9, -160, 7000},
        Case{0xFA, 160, 7000}, Case{0xFB, 0, 7000}, Case{0xFC, -230, 5000}, Case{0xFD, 349, 5000},
        Case{0xFE, 349, 5000}, Case{0xFF, 270, 6500}, Case{0xF6, 0, 10000}, Case{0x00, 0, 10000}}) {
    ScriptVariantRecord r;
    // The variant sits in the high byte, hence the shift by 8. The record keeps its scales in
    // ten-thousandths and the return value is the same scale as a factor: 5000 comes back as 0.5.
    // 0xF6 and 0x00 give the neutral 10000 and no shift.
    const double scale = GetVariantScale(uint16_t(c.variant << 8), &r);
    EXPECT_EQ(r.shift, c.shift) << int(c.variant);
    EXPECT_EQ(r.horizontalScale, c.scale) << int(c.variant);
    EXPECT_EQ(r.verticalScale, c.scale) << int(c.variant);
    EXPECT_DOUBLE_EQ(scale, c.scale * 0.0001) << int(c.variant);
  }
  CTextRun* run = MakeRun(10000);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  // A code with plain width 1000 under 0xF8.
  TextCode code{uint16_t(kVariantTypeBit | 0xF800 | CODE_SPACE_1000), 0, 0};
  // 1000 * 0.5 = 500. The record argument may be null when the factor alone is wanted.
  SetCodeWidth(&m_context, &code, true, GetVariantScale(0xF800, nullptr));
  EXPECT_EQ(code.value, 500);
  TextCode space{CODE_SPACE, 0, 0};
  SetCodeWidth(&m_context, &space, false, 1.0);
  EXPECT_EQ(space.value, run->m_spaceWidth);
  // Starting from 77 tells a width set to 0 from one left alone: these codes are written as 0,
  // while 23 to 25 below keep the value they came with.
  for (uint16_t zeroed : {9, 10, 11, 19, 20, 21, 22}) {
    TextCode t{zeroed, 0, 77};
    SetCodeWidth(&m_context, &t, false, 1.0);
    EXPECT_EQ(t.value, 0) << zeroed;
  }
  for (uint16_t kept : {23, 24, 25}) {
    TextCode t{kept, 0, 77};
    SetCodeWidth(&m_context, &t, false, 1.0);
    EXPECT_EQ(t.value, 77) << kept;
  }
}

TEST_F(CodeWidthTest, OnlyAnotherRunResetsTheCache) {
  CTextRun* first = MakeRun(10000);
  CTextRun* second = MakeRun(12000);
  EXPECT_EQ(SelectRunForMeasuring(&m_context, nullptr), -7);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, first), 0);
  const int32_t a = GetCodeWidth(&m_context, 'a');
  EXPECT_EQ(m_context.widthCache['a'], a);
  // A planted value. Reading 4321 back after the same run is selected again shows that the cache
  // survived and that GetCodeWidth returns a cached entry instead of measuring anew.
  m_context.widthCache['b'] = 4321;
  ASSERT_EQ(SelectRunForMeasuring(&m_context, first), 0);
  EXPECT_EQ(m_context.widthCache['a'], a);
  EXPECT_EQ(GetCodeWidth(&m_context, 'b'), 4321);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, second), 0);
  // Cached widths belong to one run, so a change of run puts all 256 entries back to unmeasured.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(m_context.widthCache[i], kUnmeasuredWidth) << i;
  EXPECT_EQ(m_context.currentRun, second);
  EXPECT_EQ(m_context.measuring.fontSize, 12000);
  // The em unit is the font size over 1000: 12000 gives 12.0.
  EXPECT_DOUBLE_EQ(m_context.measuring.emUnit, 12.0);
  EXPECT_DOUBLE_EQ(m_context.widthScale, 1.0);
}

TEST_F(CodeWidthTest, TheSlantIsInTenthsOfADegree) {
  CTextRun* run = MakeRun(10000);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  EXPECT_EQ(m_context.measuring.slant, 0);
  int32_t upright[4], leaning[4];
  GetFontVerticalMetrics(&m_context, upright);
  EXPECT_LT(upright[0], 0);         // the ascent side is above the baseline
  m_context.measuring.slant = 150;  // 15 degrees
  GetFontVerticalMetrics(&m_context, leaning);
  // std::tan takes radians, hence the conversion. The lean over one font size is 10000 * 0.268,
  // about 2679; the tolerance of 1 leaves room for rounding. A positive slant adds it to entry 3
  // and leaves entry 2 alone, a negative one adds it to entry 2.
  const double lean = 10000 * std::tan(15 * std::numbers::pi / 180);
  EXPECT_NEAR(leaning[3] - upright[3], lean, 1.0);
  EXPECT_EQ(leaning[2], upright[2]);
  m_context.measuring.slant = -150;
  GetFontVerticalMetrics(&m_context, leaning);
  EXPECT_NEAR(leaning[2] - upright[2], lean, 1.0);
}

TEST_F(CodeWidthTest, RemeasuringSetsWidthsAndClearsWorkingBits) {
  CTextRun* a = MakeRun(10000);
  CTextRun* b = MakeRun(20000);
  SetText("ab cd", a);
  // Codes 3 and 4, the letters c and d, go to the larger run; the end of the range is exclusive.
  ASSERT_EQ(SetCodeRunStyle(m_runs, m_runCount, m_runCapacity, m_count, 3, 5, b), 0);
  // 0x77 mixes bits that go with bits that stay: remeasuring clears 0x33 and leaves 0x44.
  for (int32_t i = 0; i < m_count; ++i) m_codes[i].flags = 0x0077;
  // The end of 100 lies far past the five codes, so the call has to stop by itself where the text
  // ends.
  ASSERT_EQ(RemeasureRange(&m_context, m_codes, m_runs, 0, 100, nullptr), 0);
  EXPECT_EQ(m_codes[0].value, Advance(a, 'a'));
  EXPECT_EQ(m_codes[2].value, a->m_spaceWidth);
  EXPECT_EQ(m_codes[3].value, Advance(b, 'c'));
  EXPECT_EQ(m_codes[4].value, Advance(b, 'd'));
  for (int32_t i = 0; i < m_count; ++i) EXPECT_EQ(m_codes[i].flags, 0x0044) << i;

  // With a filter only that run's codes change.
  for (int32_t i = 0; i < m_count; ++i) m_codes[i].value = -1;
  ASSERT_EQ(RemeasureRange(&m_context, m_codes, m_runs, 0, 100, b), 0);
  EXPECT_EQ(m_codes[0].value, -1);
  EXPECT_EQ(m_codes[3].value, Advance(b, 'c'));

  // Around a change: the word, space to space.
  SetText("ab cd ef", a);
  for (int32_t i = 0; i < m_count; ++i) m_codes[i].value = -1;
  // Code 4 is the d of "cd". The stretch runs from the space at 2 to the space at 5, both
  // included, and the words on either side keep their -1.
  ASSERT_EQ(RemeasureAroundChange(&m_context, m_codes, m_runs, 4, m_count), 0);
  const std::vector<bool> measured{false, false, true, true, true, true, false, false};
  for (int32_t i = 0; i < m_count; ++i) EXPECT_EQ(m_codes[i].value != -1, measured[i]) << i;
}

// Remeasuring takes cached character widths directly: every code must still get what
// SetCodeWidth gives it, the first time (widths not yet cached) and again from the cache.
TEST_F(CodeWidthTest, RemeasuringGivesEveryCodeWhatSetCodeWidthGives) {
  CTextRun* run = MakeRun(10000);
  run->m_style->tracking = 40;
  run->m_style->wordSpacing = 10;
  SetText("", run, 40);
  const uint16_t variantX = uint16_t(kVariantTypeBit | 0xF800 | 'x');
  // The order matters: variantX comes both before and after the plain x whose low byte it shares,
  // and W and a repeat, so even the first pass meets cached widths as well as unmeasured ones.
  const std::vector<uint16_t> types = {'W',
                                       'a',
                                       CODE_SPACE,
                                       'a',
                                       CODE_FIGURE_SPACE,
                                       CODE_SPACE_167,
                                       CODE_SPACE_1000,
                                       CODE_HYPHEN_WIDTH,
                                       CODE_TAB,
                                       CODE_ADJUST_UNITS,
                                       CODE_MARKER,
                                       variantX,
                                       'x',
                                       '-',
                                       0xE9,
                                       'W',
                                       variantX,
                                       'a'};
  for (size_t i = 0; i < types.size(); ++i) m_codes[i] = TextCode{types[i], 0, 77};
  m_count = int32_t(types.size());
  // RemeasureRange is given no count, so the codes written by hand need their own end code behind
  // them.
  SetEndCode(&m_codes[m_count]);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  ASSERT_EQ(m_context.measuring.spacing[1], 50);
  // What each code gets measured alone, from a cache that SetCodeWidth fills itself.
  std::vector<int32_t> expected;
  for (uint16_t type : types) {
    TextCode alone{type, 0, 77};
    const bool variant = (type & kVariantTypeBit) != 0;
    SetCodeWidth(&m_context, &alone, variant,
                 variant ? GetVariantScale(uint16_t(type & 0xFF00), nullptr) : 1.0);
    expected.push_back(alone.value);
  }
  EXPECT_EQ(expected[0], Advance(run, 'W') + 50);
  EXPECT_EQ(expected[2], run->m_spaceWidth);
  EXPECT_EQ(expected[5], 167 + 50);
  // The tab at index 8 is set to 0, while CODE_ADJUST_UNITS at index 9 keeps the 77 it started
  // with.
  EXPECT_EQ(expected[8], 0);
  EXPECT_EQ(expected[9], 77);
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass starts from an empty cache, the second finds every width in it.
    if (pass == 0) {
      // Selecting a different run is what empties the cache. Without it the first pass would find
      // the widths left by the loop that filled expected.
      ASSERT_EQ(SelectRunForMeasuring(&m_context, MakeRun(12000)), 0);
    }
    // Put back before each pass, so that the second cannot succeed on widths left by the first.
    for (int32_t i = 0; i < m_count; ++i) m_codes[i].value = 77;
    ASSERT_EQ(RemeasureRange(&m_context, m_codes, m_runs, 0, 100, nullptr), 0);
    for (int32_t i = 0; i < m_count; ++i)
      EXPECT_EQ(m_codes[i].value, expected[size_t(i)]) << "pass " << pass << ", code " << i;
  }
}

TEST_F(CodeWidthTest, TheNearestSpaceGivesTheSpaceWidth) {
  const TextCode none[] = {{'a', 0, 1}, {'b', 0, 2}, {0, 0, 0}};
  EXPECT_EQ(FindSpaceWidth(none, 2, 1), 0);
  const TextCode spaced[] = {{' ', 0, 11}, {'a', 0, 1}, {' ', 0, 22}, {'b', 0, 2}, {0, 0, 0}};
  // The spaces at 0 and 2 are equally far from position 1, and the later one wins. Position 4 is
  // the end of the text, from where the search goes back to the space at 2.
  EXPECT_EQ(FindSpaceWidth(spaced, 4, 1), 22);
  EXPECT_EQ(FindSpaceWidth(spaced, 4, 3), 22);
  EXPECT_EQ(FindSpaceWidth(spaced, 4, 4), 22);
  const TextCode broke[] = {{' ', 0, 11}, {'a', 0, 1}, {' ', CODEFLAG_LINE_BROKE, 22}, {0, 0, 0}};
  // The nearer space at 2 has the line-broke flag and is passed over, which leaves the one at 0.
  EXPECT_EQ(FindSpaceWidth(broke, 3, 1), 11);
  EXPECT_EQ(FindSpaceWidth(nullptr, 0, 0), 0);
  // Three thousandths of 10000: 10000 * 3 / 1000 = 30.
  EXPECT_EQ(AdjustmentToUnits(10000.0, 3), 30);
  EXPECT_EQ(ToLowerCode(223), 255);
  EXPECT_EQ(ToLowerCode(215), 215);
}

TEST_F(CodeWidthTest, TabStopsAndParagraphValuesOfARun) {
  CTextRun* run = MakeRun(10000);
  EngineTabStop stop;
  stop.position = 99;
  // A run without tabs still succeeds and overwrites the caller's 99 with a default stop at 0.
  ASSERT_EQ(FindTabStop(run, &stop, 0), 0);
  EXPECT_EQ(int32_t{stop.position}, 0);
  EXPECT_EQ(uint8_t{stop.one}, 1);
  EXPECT_EQ(uint16_t{stop.leader}, 32);
  run->m_tabs = std::make_unique<EngineTabStop[]>(3);
  // The count decides, not the size of the array: two more stops are stored but not yet looked at.
  run->m_tabCount = 1;
  run->m_tabs[0].position = 500;
  run->m_tabs[1].position = 1000;
  run->m_tabs[2].position = 2000;
  ASSERT_EQ(FindTabStop(run, &stop, 800), 0);
  EXPECT_EQ(int32_t{stop.position}, 500);  // the only one
  run->m_tabCount = 3;
  // The stop must lie strictly beyond x, so 500 leads on to 1000. At 2000 none is left and the
  // last stop is returned again.
  for (auto [x, position] : {std::pair{0, 500}, {500, 1000}, {1999, 2000}, {2000, 2000}}) {
    ASSERT_EQ(FindTabStop(run, &stop, x), 0);
    EXPECT_EQ(int32_t{stop.position}, position) << x;
  }
  uint16_t leader = 0;
  uint8_t kind = 9;
  GetRunFirstTabLeader(run, &leader, &kind);
  EXPECT_EQ(leader, 32);
  EXPECT_EQ(kind, 0);
  run->m_paragraph->spaceAfter = 0;
  run->m_paragraph->spaceBefore = 0;
  // With no spacing before or after, the gap is 1 and not 0.
  EXPECT_EQ(GetRunParagraphGap(run), 1);
  run->m_paragraph->spaceAfter = 300;
  EXPECT_EQ(GetRunSpaceAfter(run), 300);
  EXPECT_EQ(GetRunParagraphGap(run), 300);
  run->m_paragraph->alignment = ALIGN_FORCE_JUSTIFY;
  // With no current run, this one cannot count as already selected, so its new alignment is taken
  // over.
  m_context.currentRun = nullptr;
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  EXPECT_EQ(m_context.measuring.lineAlignment, 19);
  // 4 is folded into 2 and 5 into 1; 0 to 3 map to themselves.
  for (auto [in, out] : {std::pair<int16_t, int16_t>{0, 0}, {2, 2}, {4, 2}, {3, 3}, {5, 1}, {1, 1}})
    EXPECT_EQ(MapParagraphAlignment(in), out) << in;
}

TEST_F(CodeWidthTest, ADropCapitalHangsByWholeLines) {
  CTextRun* run = MakeRun(10000);
  DropCapMeasure measure;
  measure.advance = 77;
  EXPECT_EQ(MeasureDropCap(&m_layout, run, &measure, 'W'), 0);
  EXPECT_EQ(measure.advance, 77);  // untouched without a drop cap

  run->m_dropCap = 1;
  run->m_style->dropCapFont =
      std::make_unique<graphics::FontRecord>(test::FaceRecord("Liberation Sans", 30000));
  run->m_lineHeight = 12000;
  ASSERT_EQ(MeasureDropCap(&m_layout, run, &measure, 'W'), 1);
  graphics::FontMetrics m;
  GetFontMetrics(&m, run->m_style->dropCapFont.get(), &m_render);
  const int32_t target = m.ascent - m.internalLeading;
  // A target of 0 would round to 0 lines and make the expected drop below negative.
  ASSERT_GT(target, 0);
  // Rounds up to whole lines: a target of 20000 needs 31999 / 12000 = 2 lines, so the capital
  // hangs one line height, 12000, below the first. An exact 12000 needs one line and has no drop.
  const int32_t lines = (target + 11999) / 12000;
  EXPECT_EQ(measure.measured, 1);
  EXPECT_EQ(measure.scaleA, 0);
  EXPECT_EQ(measure.scaleB, 1000);
  EXPECT_EQ(measure.lineDrop, (lines - 1) * 12000);
  EXPECT_EQ(measure.rest, m.height - measure.lineDrop - m.internalLeading);
  // The capital is as wide as the same letter in a plain run at the drop capital's own size of
  // 30000.
  EXPECT_EQ(measure.advance, Advance(MakeRun(30000), 'W'));
  EXPECT_GT(measure.advance, 0);

  // A line height of 0 would never cover the ascent.
  run->m_lineHeight = 0;
  ASSERT_EQ(MeasureDropCap(&m_layout, run, &measure, 'W'), 1);
  EXPECT_EQ(measure.lineDrop, 0);

  run->m_lineHeight = 12000;
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  DropCapRecord box;
  const TextCode lone[] = {{CODE_MARKER, 0, 0}, {0, 0, 0}};
  // A marker with nothing behind it leaves no letter to measure, so the result is 0; with W after
  // it the box is filled.
  EXPECT_EQ(MeasureGlyphBox(&m_context, &box, run, 0, 0, lone, 1), 0);
  const TextCode marked[] = {{CODE_MARKER, 0, 0}, {'W', 0, 0}, {0, 0, 0}};
  ASSERT_EQ(MeasureGlyphBox(&m_context, &box, run, 100, 200, marked, 2), 1);
  EXPECT_EQ(box.top, box.measure.lineDrop + 200);
  EXPECT_EQ(box.bottom, box.top);
  EXPECT_EQ(box.indentBottom, box.bottom);
  // The left offset of 100 is taken off the width but not off the right edge, so width is
  // rightEdge - 100.
  EXPECT_EQ(box.width, box.measure.advance + box.right - 100);
  EXPECT_EQ(box.rightEdge, box.measure.advance + box.right);
}

}  // namespace
}  // namespace textengine
