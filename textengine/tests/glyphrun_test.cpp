/*
 * Builds lines over hand-made codes and checks two things: what DrawLine hands to a glyph drawer,
 * and how XOfIndexInLine and IndexAtXInLine translate between code indices and x. A test makes a
 * run, adds a paragraph of codes with given widths, then adds lines with their index range and
 * position, so the expected numbers follow from plain sums. The recorder behind the drawer
 * collects the drawn runs and has to be cleared before another drawing is judged. Leader and
 * hyphen widths sit in the context's measuring state, so a run is selected before they are set or
 * read.
 */
#include "textengine/glyphrun.h"

#include <string>
#include <vector>

#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/fontcache.h"
#include "textengine/tests/linefixture.h"

namespace textengine {
namespace {

using test::LineTest;

class GlyphRunTest : public LineTest {
 protected:
  // The run with one engine tab stop of the leader and fill kind, whose leader measures 100.
  CTextRun* LeaderRun(uint16_t leader, uint8_t kind) {
    CTextRun* run = MakeRun(4000);
    run->m_tabs = std::make_unique<EngineTabStop[]>(1);
    run->m_tabs[0].position = 1250;
    run->m_tabs[0].leader = leader;
    run->m_tabs[0].zero = kind;
    // Has to match the size of the array above. The stop at 1250 is where a tab of 1000 from x
    // 250, or of 1050 from x 200, ends.
    run->m_tabCount = 1;
    return run;
  }
  void MeasureLeaderAs100(CTextRun* run, uint16_t leader) {
    // Selecting comes first, so that the width written next lands in the cache of this run. A
    // failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
    m_context.widthCache[leader] = 100;
  }
  using Glyphs = std::vector<std::pair<char, int32_t>>;
  // Joins the runs into one list of character and x advance, so run boundaries, positions and y
  // advances are not compared. The character is cut to its low byte.
  static Glyphs Flat(const std::vector<test::RecordedRun>& runs) {
    Glyphs out;
    for (const auto& r : runs)
      for (const GlyphEntry& g : r.glyphs) out.push_back({char(g.character), g.xAdvance});
    return out;
  }
  // The parentheses pick the count constructor: Leaders(9, 100) is nine dots of advance 100.
  static Glyphs Leaders(int n, int32_t advance) { return Glyphs(size_t(n), {'.', advance}); }
  static Glyphs Cat(std::initializer_list<Glyphs> parts) {
    Glyphs out;
    for (const Glyphs& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

TEST(GlyphCodes, ControlCodesDrawAsSpacesAndTheHyphenWidthAsAHyphen) {
  // Goes past 31 to show that printing codes from 32 on stay as they are, as do 0 to 7, 12 to 18
  // and 27.
  for (uint16_t code = 0; code < 40; ++code) {
    const bool space =
        (code >= 8 && code <= 11) || (code >= 19 && code <= 25) || (code >= 28 && code <= 31);
    const uint16_t expected = space ? 32 : code == 26 ? '-' : code;
    EXPECT_EQ(DisplayCharOfCode(code), expected) << code;
  }
  EXPECT_EQ(DisplayCharOfCode(0x8441), 0x8441);
}

TEST_F(GlyphRunTest, LongLinesGoOutInRunsOfTwoHundredGlyphs) {
  CTextRun* run = MakeRun(4000);
  ContentNode* p = AddParagraph(Chars(std::string(250, 'a'), 10), run);
  TextLine* line = AddLine(p, 0, 250, 300, 900);
  line->offset = 40;
  // Widens the advance of a character from 10 to 13, which is why the second run starts 200 * 13 =
  // 2600 to the right of the first.
  line->composerValue = 3;
  line->header.flags |= NODEFLAG_REDRAW;
  GlyphDrawer drawer = m_recorder.Drawer();
  drawer.originX = 5;
  drawer.originY = 7;
  EXPECT_EQ(DrawLine(&m_context, line, drawer), 7);
  ASSERT_EQ(m_recorder.runs.size(), 2u);
  EXPECT_EQ(m_recorder.runs[0].glyphs.size(), 200u);
  EXPECT_EQ(m_recorder.runs[1].glyphs.size(), 50u);
  EXPECT_EQ(m_recorder.runs[0].x, 305);
  // The line's y, its offset and the drawer's origin add up: 900 + 40 + 7.
  EXPECT_EQ(m_recorder.runs[0].y, 947);
  // Every character carries the line's extra spacing.
  EXPECT_EQ(m_recorder.runs[1].x, 305 + 200 * 13);
  EXPECT_EQ(m_recorder.runs[1].y, 947);
  EXPECT_EQ(m_recorder.runs[0].run, run);
  EXPECT_FALSE(line->header.flags & NODEFLAG_REDRAW);

  // Through the walks of the frame.
  m_recorder.runs.clear();
  // This drawer has no origin set, so the 7 it ends with is the drawing's result and not originY.
  // The redraw flag is clear by now, and the line is drawn all the same.
  GlyphDrawer walk = m_recorder.Drawer();
  // The walk itself returns 0; the step leaves the line's result in the drawer. The drawer travels
  // as an integer holding its address, so it must live until the walk returns.
  EXPECT_EQ(WalkFrameLines(&m_context, m_frame, &DrawLineStep, reinterpret_cast<uintptr_t>(&walk)),
            0);
  EXPECT_EQ(m_recorder.runs.size(), 2u);
  EXPECT_EQ(walk.result, 7);
}

TEST_F(GlyphRunTest, AdvancesFollowTheCodes) {
  CTextRun* run = MakeRun(40000);
  std::vector<TextCode> codes = {{'a', 0, 100},
                                 {'b', 0, 100},
                                 {' ', 0, 50},
                                 {CODE_ADJUST_UNITS, 0, -40},
                                 {CODE_ADJUST_EM, 0, 250},
                                 {CODE_HYPHEN_WIDTH, 0, 30},
                                 {CODE_FIGURE_SPACE, 0, 80},
                                 {'c', 0, 100}};
  ContentNode* p = AddParagraph(codes, run);
  TextLine* line = AddLine(p, 0, 8, 0, 500);
  // Adds 5 to 'a', 'c', the hyphen (30 + 5) and the figure space (80 + 5). The figure space is
  // drawn as a space but is spaced like a character.
  line->composerValue = 5;
  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, line, drawer);
  // Read after drawing, so that the measuring state is that of the run just drawn.
  const int32_t em = AdjustmentToUnits(m_context.measuring.fontSize, 250);
  // A character before a space and a space itself take no extra spacing; adjustments take
  // their amounts.
  EXPECT_EQ(Flat(m_recorder.runs), (Glyphs{{'a', 105},
                                           {'b', 100},
                                           {' ', 50},
                                           {' ', -40},
                                           {' ', em},
                                           {'-', 35},
                                           {' ', 85},
                                           {'c', 105}}));
}

TEST_F(GlyphRunTest, RunAndScriptVariantChangesStartNewRuns) {
  CTextRun* plain = MakeRun(4000);
  CTextRun* bold = MakeRun(6000);
  std::vector<TextCode> codes = Chars("abcdefgh", 100);
  // c and d raised and reduced.
  codes[2].type = uint16_t(0xF700 | 'c');
  // The high byte is the variant the recorder reports, 0xF7, and the low byte the character drawn,
  // so the text still reads "cd".
  codes[3].type = uint16_t(0xF700 | 'd');
  ContentNode* p = AddParagraph(codes, plain);
  // The range is half open: codes 6 and 7 become bold. With the variant changes at 2 and 4 this
  // gives four runs of two codes, 200 apart.
  ASSERT_EQ(SetCodeRunStyle(p->runs, p->runCount, p->runCapacity, p->codeCount, 6, 8, bold), 0);
  TextLine* line = AddLine(p, 0, 8, 0, 500);
  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, line, drawer);
  ASSERT_EQ(m_recorder.runs.size(), 4u);
  const std::vector<std::string> texts = {"ab", "cd", "ef", "gh"};
  const std::vector<int32_t> xs = {0, 200, 400, 600};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m_recorder.runs[i].Text(), texts[i]);
    EXPECT_EQ(m_recorder.runs[i].x, xs[i]);
  }
  EXPECT_EQ(m_recorder.runs[1].variant, 0xF7);
  EXPECT_EQ(m_recorder.runs[2].variant, 0);
  EXPECT_EQ(m_recorder.runs[2].run, plain);
  EXPECT_EQ(m_recorder.runs[3].run, bold);
}

TEST_F(GlyphRunTest, HyphenatedLinesEndWithAZeroAdvanceHyphen) {
  CTextRun* run = MakeRun(4000);
  std::vector<TextCode> codes = Chars("abcdef", 100);
  // This is the last code of the first line, where the flag makes a hyphen appear. The second line
  // ends in an unflagged code and gets none.
  codes[2].flags = CODEFLAG_HYPHEN_POINT;
  ContentNode* p = AddParagraph(codes, run);
  TextLine* first = AddLine(p, 0, 3, 0, 500);
  TextLine* second = AddLine(p, 3, 6, 0, 1000);
  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, first, drawer);
  DrawLine(&m_context, second, drawer);
  ASSERT_EQ(m_recorder.runs.size(), 2u);
  // The hyphen adds nothing to the sum of the advances, which stays at the 300 of the three codes.
  EXPECT_EQ(Flat({m_recorder.runs[0]}), (Glyphs{{'a', 100}, {'b', 100}, {'c', 100}, {'-', 0}}));
  EXPECT_EQ(m_recorder.runs[1].Text(), "def");

  // A line of a lone marker broken with a hyphen draws nothing.
  m_recorder.runs.clear();
  ContentNode* lone = AddParagraph({TextCode{CODE_MARKER, CODEFLAG_HYPHEN_POINT, 0}}, run);
  TextLine* line = AddLine(lone, 0, 1, 0, 1500);
  DrawLine(&m_context, line, drawer);
  EXPECT_TRUE(m_recorder.runs.empty());
}

TEST_F(GlyphRunTest, VerticalModesAdvanceDownwards) {
  CTextRun* run = MakeRun(4000);
  ContentNode* p = AddParagraph(Chars(std::string(210, 'a'), 10), run);
  TextLine* line = AddLine(p, 0, 210, 3000, 500);
  line->offset = 100;
  // In these modes the offset is taken from x, 3000 - 100 = 2900, instead of being added to y, and
  // the second run starts 200 * 10 further down.
  for (int16_t mode : {3, 4}) {
    m_recorder.runs.clear();
    GlyphDrawer drawer = m_recorder.Drawer(mode);
    DrawLine(&m_context, line, drawer);
    ASSERT_EQ(m_recorder.runs.size(), 2u) << mode;
    EXPECT_EQ(m_recorder.runs[0].x, 2900);
    EXPECT_EQ(m_recorder.runs[0].y, 500);
    EXPECT_EQ(m_recorder.runs[1].x, 2900);
    EXPECT_EQ(m_recorder.runs[1].y, 500 + 2000);
    EXPECT_EQ(m_recorder.runs[0].glyphs[0].xAdvance, 0);
    EXPECT_EQ(m_recorder.runs[0].glyphs[0].yAdvance, 10);
  }
  m_recorder.runs.clear();
  // Mode 2 advances along x, so the second run starts at 3000 + 200 * 10.
  GlyphDrawer drawer = m_recorder.Drawer(2);
  DrawLine(&m_context, line, drawer);
  EXPECT_EQ(m_recorder.runs[0].glyphs[0].xAdvance, 10);
  EXPECT_EQ(m_recorder.runs[0].glyphs[0].yAdvance, 0);
  EXPECT_EQ(m_recorder.runs[1].x, 3000 + 2000);
}

TEST(TabLeaders, LeadersFillTheSpanExactly) {
  // Inputs are the kind, the span from start to end, the line number and the leader's width;
  // outputs are the blank before the leaders, the blank after them and the advance given to a
  // leader.
  struct Case {
    uint8_t kind;
    int32_t start, end, line, advance;
    int32_t leadIn, tail, leaderAdvance;
  };
  // First case: from 250 the next multiple of 100 is 300, so the lead-in is 50, nine leaders reach
  // 1200 and the tail is 50. Kind 2 starts leaders at the span's start and kind 3 ends them at its
  // end. Kind 4 fits ten leaders into 1035 and shares the 35 left over as 3 apiece, leaving 5. In
  // the last case 99 to the multiple plus half a leader would pass the end, so the lead-in takes
  // the whole 109.
  const Case cases[] = {
      // On multiples of the leader.
      {0, 250, 1250, 0, 100, 50, 50, 100},
      // Odd lines staggered by half a leader; even lines as kind 0.
      {1, 250, 1250, 1, 100, 100, 0, 100},
      {1, 250, 1250, 2, 100, 50, 50, 100},
      // Staggered where the end's remainder is below half a leader: the tail reaches the end.
      {1, 250, 1220, 1, 100, 100, 70, 100},
      {2, 250, 1275, 0, 100, 0, 25, 100},
      // The remainder spread over the leaders, and what the spreading leaves as tail.
      {4, 200, 1250, 0, 100, 0, 0, 105},
      {4, 0, 1035, 0, 100, 0, 5, 103},
      {3, 250, 1275, 0, 100, 25, 0, 100},
      // Narrower than a leader: no leaders.
      {0, 250, 310, 0, 100, 60, 0, 100},
      // Staggered with a remainder of 0: the tail is the half leader the lead-in took.
      {1, 290, 400, 1, 100, 60, 50, 100},
      {1, 201, 310, 1, 100, 109, 0, 100},
  };
  for (const Case& c : cases) {
    const LeaderFill f = TabLeaderFill(c.kind, c.start, c.end, c.line, c.advance);
    EXPECT_EQ(f.leadIn, c.leadIn) << int(c.kind) << " " << c.start << " " << c.end;
    EXPECT_EQ(f.tail, c.tail) << int(c.kind) << " " << c.start << " " << c.end;
    EXPECT_EQ(f.advance, c.leaderAdvance) << int(c.kind) << " " << c.start << " " << c.end;
    const int64_t d = int64_t(c.end) - c.start;
    // What lies between lead-in and tail is a whole number of leaders, zero included; otherwise
    // the text after the tab would shift. For 250 to 1220 it is 970 - 100 - 70 = 800.
    EXPECT_EQ((d - f.leadIn - f.tail) % f.advance, 0);
  }
}

TEST_F(GlyphRunTest, TabsDrawTheirLeadersBetweenLeadInAndTail) {
  struct Case {
    uint8_t kind;
    int16_t lineNumber;
    int32_t tabWidth;
    Glyphs expected;
  };
  // The tab itself comes first with advance 0, then a space for the lead-in, the leaders and a
  // space for the tail. A lead-in or tail of 0 gets no entry, as the kind 1 and kind 4 cases show.
  const Case cases[] = {
      {0, 0, 1000, Cat({{{' ', 0}, {' ', 50}}, Leaders(9, 100), {{' ', 50}, {'x', 10}}})},
      {1, 1, 1000, Cat({{{' ', 0}, {' ', 100}}, Leaders(9, 100), {{'x', 10}}})},
      {4, 0, 1050, Cat({{{' ', 0}}, Leaders(10, 105), {{'x', 10}}})},
      // Narrower than its leader: a zero-advance tab and a space as wide as the tab.
      {0, 0, 60, {{' ', 0}, {' ', 60}, {'x', 10}}},
  };
  for (const Case& c : cases) {
    m_recorder.runs.clear();
    CTextRun* run = LeaderRun('.', c.kind);
    ContentNode* p = AddParagraph({TextCode{CODE_TAB, 0, c.tabWidth}, TextCode{'x', 0, 10}}, run);
    // The kind 4 span starts on a leader multiple.
    TextLine* line = AddLine(p, 0, 2, c.kind == 4 ? 200 : 250, 500);
    // Matters to kind 1, which staggers its leaders on odd lines.
    line->lineNumber = c.lineNumber;
    MeasureLeaderAs100(run, '.');
    GlyphDrawer drawer = m_recorder.Drawer();
    DrawLine(&m_context, line, drawer);
    EXPECT_EQ(Flat(m_recorder.runs), c.expected) << int(c.kind);
    // The text after the tab stands where it was composed.
    int64_t x = line->x;
    // First case: 0 + 50 + 9 * 100 + 50 + 10 = 1010, the tab's 1000 and the 10 of the 'x'.
    for (const auto& [ch, advance] : Flat(m_recorder.runs)) x += advance;
    EXPECT_EQ(x, line->x + c.tabWidth + 10) << int(c.kind);
  }

  // A space leader draws the tab as one space.
  m_recorder.runs.clear();
  CTextRun* run = LeaderRun(' ', 0);
  ContentNode* p = AddParagraph({TextCode{CODE_TAB, 0, 700}}, run);
  TextLine* line = AddLine(p, 0, 1, 250, 500);
  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, line, drawer);
  // Here the tab's entry carries the whole width, unlike the zero-advance entry that precedes
  // visible leaders.
  EXPECT_EQ(Flat(m_recorder.runs), (Glyphs{{' ', 700}}));

  // A fill tab takes the leader of the paragraph's first stop.
  m_recorder.runs.clear();
  CTextRun* fill = MakeRun(4000);
  // Only the leader matters here: the span is the code's own 300, far short of the stop at 5000.
  // From x 0 no lead-in is needed, and three leaders fill it.
  const TabStop stop{5000, 0, '*'};
  ASSERT_EQ(SetParagraphTabs(&stop, 1, *fill->m_paragraph), 0);
  ContentNode* q = AddParagraph({TextCode{CODE_FILL_TAB, 0, 300}}, fill);
  TextLine* fillLine = AddLine(q, 0, 1, 0, 500);
  MeasureLeaderAs100(fill, '*');
  DrawLine(&m_context, fillLine, drawer);
  EXPECT_EQ(Flat(m_recorder.runs), (Glyphs{{' ', 0}, {'*', 100}, {'*', 100}, {'*', 100}}));
}

class LineMeasureTest : public LineTest {};

TEST_F(LineMeasureTest, IndexAtXStopsAtCodeMiddlesAndLineEnds) {
  CTextRun* run = MakeRun(4000);
  ContentNode* p = AddParagraph(Chars("abcdefgh", 100), run);
  TextLine* first = AddLine(p, 0, 4, 1000, 500);
  TextLine* last = AddLine(p, 4, 8, 1000, 1500);
  // The point is given at the line's y, so this offset is its vertical distance: for x 400 the
  // result is 600 * 600 + 20 * 20, a squared distance.
  last->offset = 20;
  struct Case {
    const TextLine* line;
    int32_t x;
    int32_t index;
    int32_t foundX;
  };
  // Codes are 100 wide from x 1000. At 1251 the middle of the third code, 1250, is passed, so the
  // answer is index 3. Beyond the first line the answer is 3 and not 4, because 4 is where the
  // next line starts.
  const Case cases[] = {
      {first, 1049, 0, 1000},
      // The exact middle of a code belongs to the index after it.
      {first, 1050, 1, 1100},
      {first, 1251, 3, 1300},
      // Left of the line: its first index.
      {first, 400, 0, 1000},
      {last, 400, 4, 1000},
      // Beyond a line that the next one continues: before its last code.
      {first, 9000, 3, 1300},
      // Beyond the last line of the paragraph: its end.
      {last, 9000, 8, 1400},
  };
  for (const Case& c : cases) {
    int32_t index = -1;
    int32_t x = -1;
    const double d = IndexAtXInLine(&m_context, c.line, c.x, c.line->y, &index, &x);
    EXPECT_EQ(index, c.index) << c.x;
    EXPECT_EQ(x, c.foundX) << c.x;
    const double dy = c.line->offset;
    EXPECT_DOUBLE_EQ(d, double(c.x - c.foundX) * (c.x - c.foundX) + dy * dy) << c.x;
  }
}

TEST_F(LineMeasureTest, XOfIndexAndIndexAtXAgree) {
  CTextRun* run = MakeRun(4000);
  std::vector<TextCode> codes = Chars("ab cd ef", 100);
  codes[2].value = 40;
  codes[5].value = 40;
  ContentNode* p = AddParagraph(codes, run);
  TextLine* line = AddLine(p, 0, 8, 700, 500);
  line->composerValue = 6;
  // The extra 6 goes to 'a', 'c', 'e' and 'f' but not to 'b' and 'd', which stand before a space,
  // nor to the spaces: 700 + 106 + 100 + 40 = 946 for index 3.
  const int32_t expected[] = {700, 806, 906, 946, 1052, 1152, 1192, 1298, 1404};
  for (int32_t i = 0; i <= 8; ++i) {
    const int32_t x = XOfIndexInLine(&m_context, line, i);
    EXPECT_EQ(x, expected[i]) << i;
    int32_t index = -1;
    int32_t found = -1;
    IndexAtXInLine(&m_context, line, x, line->y, &index, &found);
    EXPECT_EQ(index, i);
    EXPECT_EQ(found, x);
  }
}

TEST_F(LineMeasureTest, HyphenatedLineEndsCountTheHyphenOnce) {
  CTextRun* run = MakeRun(4000);
  std::vector<TextCode> codes = Chars("abc-defg", 100);
  codes[1].flags = CODEFLAG_HYPHEN_POINT;
  ContentNode* p = AddParagraph(codes, run);
  TextLine* soft = AddLine(p, 0, 2, 0, 500);
  TextLine* hard = AddLine(p, 2, 4, 0, 1000);
  // Keeps the line above from being the paragraph's last, so that its end is judged as that of a
  // continued line.
  AddLine(p, 4, 8, 0, 1500);
  ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0);
  const int32_t hyphen = m_context.measuring.hyphenWidth;
  // With a width of 0 the sums with and without the hyphen would agree and the checks below would
  // prove nothing.
  ASSERT_GT(hyphen, 0);
  EXPECT_EQ(XOfIndexInLine(&m_context, soft, 2), 200 + hyphen);
  // Broken after a hyphen character: no second hyphen.
  EXPECT_EQ(XOfIndexInLine(&m_context, hard, 4), 200);
  int32_t index = -1;
  int32_t x = -1;
  // A line ending in a hyphen, added or typed, yields its own end index, whereas a continued line
  // without one stops before its last code.
  IndexAtXInLine(&m_context, soft, 5000, 500, &index, &x);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(x, 200 + hyphen);
  IndexAtXInLine(&m_context, hard, 5000, 1000, &index, &x);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(x, 200);
}

class DropCapTest : public GlyphRunTest {
 protected:
  // The capital's font height and the run's line height are set apart, since their ratio decides
  // how far the capital drops.
  CTextRun* DropCapRun(int32_t capHeight, int32_t lineHeight) {
    CTextRun* run = MakeRun(4000);
    run->m_dropCap = 1;
    run->m_style->dropCapFont =
        std::make_unique<graphics::FontRecord>(test::FaceRecord("Liberation Sans", capHeight));
    run->m_lineHeight = lineHeight;
    return run;
  }
};

TEST_F(DropCapTest, DropCapsHangByWholeLinesBelowTheFirst) {
  graphics::FontMetrics m;
  const graphics::FontRecord cap = test::FaceRecord("Liberation Sans", 30000);
  GetFontMetrics(&m, &cap, &m_render);
  const int32_t reach = m.ascent - m.internalLeading;
  ASSERT_GT(reach, 1000);
  struct Case {
    int32_t lineHeight;
    int32_t lines;
  };
  // Two and a half line heights drop by two lines; exactly two by one.
  const Case cases[] = {{reach * 2 / 5, 2}, {reach / 2, reach % 2 == 0 ? 1 : 2}, {reach, 0}};
  for (const Case& c : cases) {
    CTextRun* run = DropCapRun(30000, c.lineHeight);
    DropCapMeasure measure;
    // Success is 1 here and for MeasureGlyphBox, not 0 as for the calls that return an error code.
    ASSERT_EQ(MeasureDropCap(&m_layout, run, &measure, 'W'), 1);
    EXPECT_EQ(measure.lineDrop, c.lines * c.lineHeight) << c.lineHeight;
  }
}

TEST_F(DropCapTest, TheCapitalStandsLeftOfTheFirstLine) {
  CTextRun* run = DropCapRun(30000, 5000);
  std::vector<TextCode> codes = Chars("Wxyz", 100);
  codes[0].flags = CODEFLAG_DROP_CAP;
  ContentNode* p = AddParagraph(codes, run);
  TextLine* line = AddLine(p, 0, 4, 20000, 3000);
  DropCapRecord box;
  ASSERT_EQ(MeasureGlyphBox(&m_context, &box, run, 0, 0, p->codes, p->codeCount), 1);
  const int32_t w = box.rightEdge;
  ASSERT_GT(w, 0);

  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, line, drawer);
  ASSERT_EQ(m_recorder.runs.size(), 2u);
  const test::RecordedRun& capital = m_recorder.runs[0];
  EXPECT_EQ(capital.dropCapFont, run->m_style->dropCapFont.get());
  EXPECT_EQ(capital.Text(), "W");
  // The capital ends where the line starts, so the rest of the text begins at 20000 and the 100
  // stored in the code of the 'W' is not used.
  EXPECT_EQ(capital.x, 20000 - w);
  EXPECT_EQ(capital.y, 3000 + box.measure.lineDrop);
  EXPECT_EQ(capital.glyphs[0].xAdvance, box.measure.advance);
  EXPECT_EQ(m_recorder.runs[1].Text(), "xyz");
  EXPECT_EQ(m_recorder.runs[1].x, 20000);

  EXPECT_EQ(XOfIndexInLine(&m_context, line, 0), 20000 - w);
  EXPECT_EQ(XOfIndexInLine(&m_context, line, 1), 20000);
  EXPECT_EQ(XOfIndexInLine(&m_context, line, 2), 20100);
  int32_t index = -1;
  int32_t x = -1;
  // The capital's left half is before it, its right half after it.
  IndexAtXInLine(&m_context, line, 20000 - w + w / 2, 3000, &index, &x);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(x, 20000 - w);
  IndexAtXInLine(&m_context, line, 20000 - w / 4, 3000, &index, &x);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(x, 20000);
  // The middle of the 'y', which covers 20100 to 20200, so the index after it.
  IndexAtXInLine(&m_context, line, 20150, 3000, &index, &x);
  EXPECT_EQ(index, 3);

  // Later lines of the paragraph have no capital.
  TextLine* second = AddLine(p, 2, 4, 20000, 8000);
  m_recorder.runs.clear();
  DrawLine(&m_context, second, drawer);
  ASSERT_EQ(m_recorder.runs.size(), 1u);
  EXPECT_EQ(m_recorder.runs[0].Text(), "yz");
}

TEST_F(LineMeasureTest, ChainsCountTheirCodes) {
  CTextRun* run = MakeRun(4000);
  ContentNode* empty = AddParagraph({}, run);
  int32_t total = -1;
  EXPECT_EQ(CountChainCodes(empty, &total), 0);
  EXPECT_EQ(total, 0);
  ContentNode* p = AddParagraph(Chars("abc", 100), run);
  AddParagraph(Chars("de", 100), run);
  // Counting starts at the given paragraph and follows the chain: 0 + 3 + 2. The total is set
  // afresh, not added to.
  EXPECT_EQ(CountChainCodes(empty, &total), 0);
  EXPECT_EQ(total, 5);
  // Nothing precedes index 0, so the first code itself is given.
  EXPECT_EQ(PrecedingCodeType(p, 0), 'a');
  EXPECT_EQ(PrecedingCodeType(p, 3), 'c');
  // A space of 0 counts as not set and the line height takes its place; 17 is then used as it is.
  run->m_paragraph->spaceBefore = 0;
  run->m_lineHeight = 4321;
  EXPECT_EQ(RunSpaceBefore(run), 4321);
  run->m_paragraph->spaceBefore = 17;
  EXPECT_EQ(RunSpaceBefore(run), 17);
  EXPECT_EQ(SameParagraphId(empty, p, true), 0);
  EXPECT_EQ(SameParagraphId(empty, p, false), 1);
  for (int32_t mode = 0; mode < 6; ++mode)
    EXPECT_EQ(IsNotRegionMode(mode), mode >= 1 && mode <= 4 ? 0 : 1) << mode;
}

}  // namespace
}  // namespace textengine
