/*
 * Breaks paragraphs of codes with hand-set widths and checks where each line ends, why, and how it
 * is placed, so that every expected number can be added up by hand. Text fills the codes, BreakOne
 * makes one BreakLine call, and BreakAll starts each line where the last one ended until the text
 * is used up. Breaking writes into the shared codes: justified spaces, tabs and hyphen points keep
 * what a pass stored in them. The hyphenation session is global and has to be installed before the
 * fixture is constructed. DistributeJustification is also tested directly.
 */
#include "textengine/linebreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testkit/cpuclock.h"
#include "textengine/codewidth.h"
#include "textengine/hyphenation.h"
#include "textengine/tests/codefixture.h"

namespace textengine::test {
namespace {

constexpr int32_t kLetter = 100;
// The width of the hyphen added at a break. A "-" typed in the text is an ordinary code of width
// 100.
constexpr int32_t kHyphen = 30;

// Hyphenates at fixed letter positions and counts the words it was asked about.
class CFixedPointsSession : public CHyphenationSession {
 public:
  // Marks the listed letters with strength 2 and returns 1 if the word had one of them. It writes
  // an entry for each letter, zeros included, so the caller's array must be at least as long as
  // the word. Points beyond the word are ignored.
  int16_t HyphenateWord(const char* word, uint16_t* strengths) override {
    ++m_calls;
    m_lastWord = word;
    const size_t n = std::strlen(word);
    bool any = false;
    for (size_t p = 0; p < n; ++p) {
      strengths[p] = 0;
      for (int at : m_points)
        if (size_t(at) == p) {
          strengths[p] = 2;
          any = true;
        }
    }
    return any ? 1 : 0;
  }
  bool HyphenationAvailable() const override { return true; }

  // Letter positions counted from 0, with the break after the letter: 5 in "hyphenation" gives
  // "hyphen-".
  std::vector<int> m_points;
  // Lets a test tell a word that was never asked about from one that was asked about and had no
  // point.
  int m_calls = 0;
  std::string m_lastWord;
};

CFixedPointsSession g_session;

// The session must be current before the fixture's layout is made, which takes it then.
struct SessionInstaller {
  explicit SessionInstaller(bool on) {
    // Clears the points, calls and last word of the test before. The object stays the same, so its
    // address can be handed out again.
    g_session = CFixedPointsSession{};
    SetHyphenationSession(on ? &g_session : nullptr);
  }
  ~SessionInstaller() { SetHyphenationSession(nullptr); }
};

struct Line {
  int32_t start = 0;
  int32_t consumed = 0;
  uint8_t kind = 0;
  int32_t x = 0;
  int32_t width = 0;
  // The letter spacing left to the composer when justification finds no interior space to widen,
  // otherwise 0.
  int32_t composer = 0;
  uint16_t alignment = 0;
};

// Codes with fixed widths (every character 100, spaces 50/100/200, the hyphen 30) in one run,
// broken line by line as the composer would.
class BreakFixture : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    m_run = MakeRun(1000);
    // Comes before the widths below, so that these stand and not those of the run's font.
    ASSERT_EQ(SelectRunForMeasuring(&m_context, m_run), 0);
    MeasuringFields& m = m_context.measuring;
    m.spaceWidth[0] = 50;
    m.spaceWidth[1] = 100;
    m.spaceWidth[2] = 200;
    m.hyphenWidth = kHyphen;
    m.spacing[0] = m.spacing[1] = m.spacing[2] = 0;
    m.lineAlignment = LINEALIGN_LEFT;
  }
  // Gives codes below 32, such as tabs and line breaks, no width and all others 100, spaces
  // included. The measuring fields, with the alignment, stay as the test set them.
  void Text(const std::string& text) {
    SetText(text.c_str(), m_run);
    for (int32_t i = 0; i < m_count; ++i) m_codes[i].value = m_codes[i].type < 32 ? 0 : kLetter;
  }
  // Breaks a single line from start. The hyphen count, run and style are passed by pointer because
  // BreakLine carries them from line to line; a caller that goes back to an earlier start must
  // reset them too.
  Line BreakOne(int32_t start, int32_t width, int16_t lineNumber, int16_t* hyphenRun,
                const CodeRun** run, CTextRun** style) {
    LineFitRecord fit;
    fit.x = 0;
    fit.y = 1000;
    fit.availableWidth = width;
    LineBounds bounds;
    Line line;
    line.start = start;
    line.kind = BreakLine(&m_context, m_codes, start, &line.consumed, &fit, lineNumber, hyphenRun,
                          run, style, &bounds, &line.composer, m_count);
    // Read after the call: x went in as 0 and comes back moved by the line's alignment.
    line.x = fit.x;
    line.width = fit.lineWidth;
    line.alignment = fit.alignment;
    return line;
  }
  std::vector<Line> BreakAll(int32_t width, int16_t hyphenRun = 0) {
    std::vector<Line> lines;
    const CodeRun* run = m_runs;
    CTextRun* style = m_run;
    int32_t start = 0;
    // The limit only stops a runaway loop. Line numbers are held at INT16_MAX because long
    // paragraphs make more lines than 16 bits can count.
    for (int32_t n = 0; n < 1000000; ++n) {
      Line line = BreakOne(start, width, int16_t(std::min<int32_t>(n, INT16_MAX)), &hyphenRun, &run,
                           &style);
      lines.push_back(line);
      start += line.consumed;
      // A line that takes no code would be repeated forever, so it ends the loop as well. It is
      // stored first, so the result has at least one line.
      if (line.kind == BREAK_END || line.consumed == 0) break;
    }
    return lines;
  }
  std::vector<int32_t> Consumed(const std::vector<Line>& lines) {
    std::vector<int32_t> out;
    for (const Line& l : lines) out.push_back(l.consumed);
    return out;
  }
  std::vector<int> Kinds(const std::vector<Line>& lines) {
    std::vector<int> out;
    for (const Line& l : lines) out.push_back(l.kind);
    return out;
  }

  CTextRun* m_run = nullptr;
};

class LineBreakTest : public BreakFixture {};

struct SessionBase {
  SessionInstaller m_installer{true};
};

// Base classes are constructed in the order listed, so SessionBase installs the session before
// BreakFixture exists and removes it after the fixture is gone. Swapping the two would break that.
class HyphenatedBreakTest : private SessionBase, public BreakFixture {};

TEST_F(LineBreakTest, WordsBreakAfterTheirSpacesAndTheEndEndsTheParagraph) {
  Text("aaa bbb ccc");
  const auto lines = BreakAll(750);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{8, 3}));
  EXPECT_EQ(Kinds(lines), (std::vector<int>{BREAK_SPACE, BREAK_END}));
  // Eight codes are consumed, but the width leaves out the trailing space. This is why the line
  // fits in 750 although its codes add up to 800.
  EXPECT_EQ(lines[0].width, 700);
  // The line broke after its trailing space.
  EXPECT_TRUE(m_codes[7].flags & CODEFLAG_LINE_BROKE);
}

TEST_F(LineBreakTest, AnEmAdjustmentWidensTheLineByItsThousandthsOfTheFontSize) {
  // The fixture's font is 1000 units high, so 250 thousandths of its em are 250 units.
  Text("aaxaa");
  m_codes[2].type = CODE_ADJUST_EM;
  m_codes[2].value = 250;
  const auto lines = BreakAll(10000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 4 * 100 + 250);
}

TEST_F(LineBreakTest, AWordWithoutSpacesBreaksAfterItsLastFittingCodeWithAHyphen) {
  Text("abcdefghij");
  // Four letters and the hyphen fit in 450.
  auto lines = BreakAll(450);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{4, 4, 2}));
  EXPECT_EQ(Kinds(lines), (std::vector<int>{BREAK_HYPHENATED, BREAK_HYPHENATED, BREAK_END}));
  // Narrower than one letter: the line still takes one code.
  lines = BreakAll(50);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].consumed, 1);
  // One code for each line, even where none fits; otherwise the text would never end.
  EXPECT_EQ(Consumed(lines).size(), 10u);
}

TEST_F(LineBreakTest, ForcedAndHyphenBreaksGiveTheirKinds) {
  Text("aa aaa-bbbbb");
  auto lines = BreakAll(750);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].consumed, 7);
  EXPECT_EQ(lines[0].kind, BREAK_AFTER_HYPHEN);
  // A compound as the line's first word breaks after its hyphen, not inside its second part.
  Text("aa-bbbbb");
  lines = BreakAll(450);
  ASSERT_GE(lines.size(), 2u);
  // "aa-b" with an added hyphen would fit, at 430 of 450, but the hyphen already in the word is
  // preferred.
  EXPECT_EQ(lines[0].consumed, 3);
  EXPECT_EQ(lines[0].kind, BREAK_AFTER_HYPHEN);

  Text("ab\ncd");
  lines = BreakAll(1000);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(Kinds(lines), (std::vector<int>{BREAK_FORCED, BREAK_END}));

  // Split in two because a hex escape takes in every hex digit after it, and "c" and "d" are hex
  // digits.
  Text(
      "ab\x0B"
      "cd");
  lines = BreakAll(1000);
  EXPECT_EQ(Kinds(lines), (std::vector<int>{BREAK_FORCED_11, BREAK_END}));

  // A line break at the very end leaves an empty last line.
  Text("ab\n");
  lines = BreakAll(1000);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(lines.back().kind, BREAK_END);
}

TEST_F(LineBreakTest, AlignmentCodesEndTheLineAndSetItsAlignment) {
  struct Case {
    char code;
    int32_t x;
  };
  // The line "ab" is 200 wide, which leaves 800: code 19 centres it at 400, 20 puts it at 0 and 21
  // at 800. The code less 19 is the alignment's number.
  for (Case c : {Case{19, 400}, Case{20, 0}, Case{21, 800}}) {
    Text(std::string("ab") + c.code + "cd");
    const auto lines = BreakAll(1000);
    ASSERT_EQ(lines.size(), 2u) << int(c.code);
    EXPECT_EQ(lines[0].kind, BREAK_FORCED);
    EXPECT_EQ(lines[0].consumed, 3);
    EXPECT_EQ(lines[0].x, c.x) << int(c.code);
    EXPECT_EQ(lines[0].alignment & LINEALIGN_MASK, c.code - 19);
    // The next line is the paragraph's alignment again.
    EXPECT_EQ(lines[1].x, 0);
  }
  // As the last code: kind 0.
  Text("ab\x15");
  const auto lines = BreakAll(1000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, BREAK_END);
  EXPECT_EQ(lines[0].x, 800);
}

TEST_F(LineBreakTest, CentredAndRightLinesArePlacedByTheirNaturalWidth) {
  Text("abc");
  m_context.measuring.lineAlignment = LINEALIGN_CENTRE;
  // (1000 - 300) / 2 = 350 when centred, and 1000 - 300 = 700 when set right.
  EXPECT_EQ(BreakAll(1000)[0].x, 350);
  m_context.measuring.lineAlignment = LINEALIGN_RIGHT;
  EXPECT_EQ(BreakAll(1000)[0].x, 700);
}

TEST_F(LineBreakTest, JustifiedLinesShareTheExtraWidthOverInteriorSpaces) {
  Text("aa bb cc dd");
  m_context.measuring.lineAlignment = LINEALIGN_JUSTIFY;
  auto lines = BreakAll(950);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].consumed, 9);
  // (950 - 600) / 2 for both interior spaces; the trailing space keeps its width.
  EXPECT_EQ(m_codes[2].value, 175);
  EXPECT_EQ(m_codes[5].value, 175);
  EXPECT_EQ(m_codes[8].value, 100);
  EXPECT_EQ(lines[0].composer, 0);
  EXPECT_EQ(lines[0].width, 950);
  // The last line is ragged.
  EXPECT_EQ(lines[1].width, 200);
  EXPECT_EQ(lines[1].composer, 0);

  // Unless the last line is justified too: without spaces all goes into letter spacing.
  m_context.measuring.lineAlignment = LINEALIGN_JUSTIFY | LINEALIGN_JUSTIFY_LAST;
  // The codes are broken again with the spaces of 175 from the first pass. "dd" has one gap for
  // all of the 950 - 200 = 750.
  lines = BreakAll(950);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].composer, 750);
  EXPECT_EQ(lines[1].width, 950);

  // One character without a hyphen: the whole extra width.
  Text("a");
  lines = BreakAll(950);
  EXPECT_EQ(lines[0].composer, 850);
}

TEST_F(LineBreakTest, AnAutoWidthLineIsNeverJustified) {
  Text("aa bb cc dd");
  m_context.measuring.lineAlignment = LINEALIGN_JUSTIFY | LINEALIGN_JUSTIFY_LAST;
  // An unbounded line has no edge to fill, so even JUSTIFY_LAST leaves the eleven codes at their
  // natural 1100.
  const auto lines = BreakAll(kUnboundedWidth);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, BREAK_END);
  EXPECT_EQ(lines[0].x, 0);
  EXPECT_EQ(lines[0].composer, 0);
  EXPECT_EQ(lines[0].width, 1100);
  EXPECT_EQ(m_codes[2].value, 100);
}

TEST_F(LineBreakTest, ATabWhoseStopPassesTheLineEndsTheLineBeforeIt) {
  m_run->m_tabs = std::make_unique<EngineTabStop[]>(1);
  m_run->m_tabs[0].position = 5000;
  m_run->m_tabCount = 1;
  Text("ab\tcd");
  auto lines = BreakAll(1000);
  ASSERT_GE(lines.size(), 2u);
  // The tab is not consumed with "ab" but starts the next line.
  EXPECT_EQ(lines[0].consumed, 2);
  // Within the line the tab advances to its stop.
  m_run->m_tabs[0].position = 600;
  lines = BreakAll(1000);
  ASSERT_EQ(lines.size(), 1u);
  // The breaker writes the tab's width into its code: from 200 to the stop at 600 is 400, and "cd"
  // brings the line to 800.
  EXPECT_EQ(m_codes[2].value, 400);
  EXPECT_EQ(lines[0].width, 800);
}

TEST_F(LineBreakTest, UnusableWidthsAndHugeCodesEndEveryLine) {
  Text("ab cd");
  auto lines = BreakAll(0);
  EXPECT_EQ(lines[0].consumed, 0);
  EXPECT_EQ(lines[0].kind, BREAK_SPACE);
  // A negative width stands for the fallback width.
  lines = BreakAll(-5);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{5}));
  Text("abcd");
  // The sum of two such widths passes the 32-bit range. Each line must still take exactly one
  // code.
  for (int32_t i = 0; i < 4; ++i) m_codes[i].value = INT32_MAX;
  lines = BreakAll(1000);
  EXPECT_EQ(Consumed(lines), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(LineBreakTest, AParagraphWithoutBreakPointsBreaksInTimeLinearInItsCodes) {
  const int32_t n = 200000;
  Text(std::string(size_t(n), 'x'));
  // CPU time of this thread, so that other load on the machine does not count.
  const auto started = testkit::ThreadCpuClock::now();
  const auto lines = BreakAll(1000);
  const auto seconds =
      std::chrono::duration<double>(testkit::ThreadCpuClock::now() - started).count();
  int64_t total = 0;
  for (const Line& l : lines) total += l.consumed;
  EXPECT_EQ(total, n);
  // Nine codes and the hyphen make 930, ten would make 1030. With over 22000 lines, scanning the
  // rest of the paragraph for each would mean billions of steps, which the time limit is there to
  // catch.
  EXPECT_EQ(lines.front().consumed, 9);
  EXPECT_LT(seconds, 3.0);
}

TEST_F(HyphenatedBreakTest, TheSessionsPointsHyphenateTheWordAtTheBreak) {
  g_session.m_points = {1, 5};
  Text("xx hyphenation");
  int16_t hyphenRun = 0;
  const CodeRun* run = m_runs;
  CTextRun* style = m_run;
  Line line = BreakOne(0, 1000, 0, &hyphenRun, &run, &style);
  EXPECT_EQ(g_session.m_lastWord, "hyphenation");
  // The word starts at code 3, so point 5 is code 8. Nine codes and the hyphen are 930 of 1000,
  // and the later of the two fitting points is taken.
  EXPECT_EQ(line.consumed, 9);
  EXPECT_EQ(line.kind, BREAK_HYPHENATED);
  EXPECT_EQ(m_codes[8].flags & 0x0003, 2);
  EXPECT_EQ(hyphenRun, 1);

  // After two hyphenated lines the third is not hyphenated.
  hyphenRun = 2;
  run = m_runs;
  style = m_run;
  line = BreakOne(0, 1000, 0, &hyphenRun, &run, &style);
  EXPECT_EQ(line.consumed, 3);
  EXPECT_EQ(line.kind, BREAK_SPACE);
  EXPECT_EQ(hyphenRun, 0);
}

TEST_F(HyphenatedBreakTest, ShortWordsAndWordsWithHyphensGetNoPoints) {
  g_session.m_points = {1};
  Text("xxxxxxx abc");
  auto lines = BreakAll(900);
  EXPECT_EQ(lines[0].consumed, 8);
  // The session is not even asked about a word of three letters.
  EXPECT_EQ(g_session.m_calls, 0);

  Text("xx hyph-enation");
  lines = BreakAll(1000);
  // "xx hyph-e" and an added hyphen would fit at 930, but a word with its own hyphen breaks only
  // there.
  EXPECT_EQ(lines[0].consumed, 8);
  EXPECT_EQ(lines[0].kind, BREAK_AFTER_HYPHEN);
  EXPECT_EQ(g_session.m_calls, 0);
}

TEST_F(HyphenatedBreakTest, ExplicitPointsAreUsedWithoutTheSession) {
  g_session.m_points = {1};
  Text("xx abcdef");
  m_codes[4].flags |= CODEFLAG_HYPHEN_POINT;  // after "ab"
  m_codes[6].flags |= CODEFLAG_HYPHEN_POINT;  // after "abcd"
  const auto lines = BreakAll(800);
  EXPECT_EQ(g_session.m_calls, 0);
  ASSERT_GE(lines.size(), 2u);
  // Seven codes and the hyphen are 730 of 800. The session's point would have ended the line after
  // "ab", at five codes.
  EXPECT_EQ(lines[0].consumed, 7);
  EXPECT_EQ(lines[0].kind, BREAK_HYPHENATED);
}

TEST_F(HyphenatedBreakTest, AnOverlongFirstWordBreaksInsideEvenWithPoints) {
  // This point needs nine letters, far beyond the line. The word is then cut after the last
  // fitting letter, four and the hyphen being 430, as if it had no points.
  g_session.m_points = {8};
  Text("abcdefghijkl");
  const auto lines = BreakAll(450);
  EXPECT_EQ(lines[0].consumed, 4);
  EXPECT_EQ(lines[0].kind, BREAK_HYPHENATED);
}

TEST_F(HyphenatedBreakTest, AJustifiedLineThatFillsExactlyIsNotHyphenated) {
  g_session.m_points = {1, 2};
  Text("aa bb cc dddddd");
  m_context.measuring.lineAlignment = LINEALIGN_JUSTIFY;
  const auto lines = BreakAll(950);
  // The two interior spaces take up the slack at (950 - 600) / 2 = 175 each, so the session is not
  // asked.
  EXPECT_EQ(lines[0].consumed, 9);
  EXPECT_EQ(lines[0].kind, BREAK_SPACE);
  EXPECT_EQ(g_session.m_calls, 0);
}

TEST(DistributeJustificationTest, SpacesBeforeVisibleCodesShareTheRest) {
  std::vector<TextCode> codes;
  for (char c : std::string("a b c ")) codes.push_back(TextCode{uint8_t(c), 0, 100});
  // An empty code closes the array behind the six that are justified.
  codes.push_back(TextCode{});
  // Two spaces have a letter after them; the trailing one counts with the letters.
  EXPECT_EQ(DistributeJustification(codes.data(), 0, 6, 800), 1);
  EXPECT_EQ(codes[1].value, 200);
  EXPECT_EQ(codes[3].value, 200);
  EXPECT_EQ(codes[5].value, 100);
  // The range now adds up to exactly 800, so nothing is left to share. The next call covers just
  // the "a", with no space to widen.
  EXPECT_EQ(DistributeJustification(codes.data(), 0, 6, 800), 0);
  EXPECT_EQ(DistributeJustification(codes.data(), 0, 1, 800), 0);
}

}  // namespace
}  // namespace textengine::test
