/*
 * Runs the paragraph list operations against real lists in a measuring context: rebuilding from a
 * character stream, deleting, restyling, splitting, joining, pasting, typing and batching. Most
 * tests build lists from strings, call one operation and read back the texts, run starts, flags
 * and result codes. Where lines matter, a frame is laid over the list by hand, because operations
 * that drop paragraphs must also drop the lines that point at them. Lists made with List() belong
 * to the fixture, so a test that links one list into another or frees its head has to correct that
 * ownership before teardown.
 */
#include "textengine/paralist.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/cpuclock.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/tests/parafixture.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"
#include "win/kernel.h"

namespace textengine {
namespace {

using test::CPlainSource;
using Strings = std::vector<std::string>;

// The two runs differ in font height, so a code's measured width tells which run it was measured
// with, and the run pointers tell which style a range carries.
class ParaListTest : public test::ParagraphTest {
 protected:
  void SetUp() override {
    ParagraphTest::SetUp();
    m_run = MakeRun(1200);
    m_big = MakeRun(2400);
  }
  // A frame whose lines show the paragraphs, one line per paragraph.
  TextFrame* FrameShowing(ContentNode* first) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, 1, &frame, 5000, 5000), 0);
    SetChainContent(frame, first);
    int32_t y = 1000;
    for (ContentNode* p = first; p; p = NextParagraph(p), y += 1000) {
      // Line and paragraph are linked both ways, as line->content and p->firstLine. An operation
      // that frees one side has to clear the other, and the tests look for dangling links here.
      TextLine* line = test::AddLine(frame, y);
      line->content = p;
      line->end = p->codeCount;
      line->paragraphEnd = 1;
      p->firstLine = line;
    }
    return frame;
  }
  CTextRun* m_run = nullptr;
  CTextRun* m_big = nullptr;
  CTextRunList m_runList;
};

TEST_F(ParaListTest, RebuildingReusesParagraphsInOrderAndFreesThoseLeftBehind) {
  struct Case {
    Strings before;
    std::string stream;
    Strings after;
  };
  // The character \x12 ends a paragraph in the stream. The literals are broken after it because a
  // hex escape swallows all hex digits that follow, so "\x12" directly before "cd" would be read
  // as one large number.
  const Case cases[] = {
      {{"one", "two", "three"},
       "ab\x12"
       "cd",
       {"ab", "cd"}},
      {{"one", "two", "three"}, "", {""}},
      {{"one"},
       "a\x12"
       "b\x12"
       "c",
       {"a", "b", "c"}},
      // A stream written paragraph by paragraph ends with a paragraph end.
      {{"one", "two"},
       "a\x12"
       "b\x12",
       {"a", "b"}},
      // An empty paragraph between others is text and stays.
      {{"x"},
       "a\x12\x12"
       "b",
       {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    ContentNode* first = List(c.before, m_run);
    TextFrame* frame = FrameShowing(first);
    const uint32_t linesBefore = CountFrameLines(frame);
    CPlainSource source(c.stream, m_big);
    ContentNode* head = first;
    ASSERT_EQ(RebuildParagraphs(&m_context, &head, source), 0);
    // The head paragraph is reused even for an empty stream, which leaves one empty paragraph.
    // Pointers to the start of the text therefore stay valid.
    EXPECT_EQ(head, first);
    EXPECT_EQ(Texts(first), c.after);
    for (ContentNode* p = first; p; p = NextParagraph(p)) {
      EXPECT_TRUE(p->header.flags & CONTENTFLAG_UNMEASURED);
      EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
      EXPECT_EQ(GetCodeRunStyle(p->runs, 0), m_big);
    }
    // The lines of freed paragraphs go with them and leave their area to repaint.
    const size_t kept = std::min(c.before.size(), c.after.size());
    // Only reused paragraphs still have lines. Three paragraphs rebuilt to two keep two lines,
    // while one rebuilt to three keeps its single line, since the new paragraphs are not composed
    // yet.
    EXPECT_EQ(CountFrameLines(frame), std::min<uint32_t>(linesBefore, uint32_t(kept)));
    for (TextLine* line = frame->firstLine; line; line = NextLine(line)) {
      bool found = false;
      for (ContentNode* p = first; p; p = NextParagraph(p)) found |= line->content == p;
      EXPECT_TRUE(found);
    }
    if (kept < c.before.size()) {
      EXPECT_GT(frame->updateArea.height, 0);
    }
    // The paragraphs stay with the fixture, so the frame gives up its lines and its content before
    // the next case.
    FreeFrameLines(frame, false);
    SetChainContent(frame, nullptr);
  }
  ContentNode* none = nullptr;
  CPlainSource source("a", m_run);
  EXPECT_EQ(RebuildParagraphs(&m_context, &none, source), ENGINE_MISSING);
}

TEST_F(ParaListTest, ParagraphIdsCountOnFromTheTickCount) {
  // With a virtual clock the tick count stands still between the calls, so the ids can be
  // predicted exactly.
  platform::ClockSetVirtual(true);
  platform::ClockAdvance(4321);
  const uint32_t now = GetCurrentTime();
  ASSERT_EQ(m_context.paragraphIdCounter, 0u);
  ContentNode* first = List({"old"}, m_run);
  // The context's counter is still 0 here, so it is seeded from the tick count and the first id is
  // one more.
  EXPECT_EQ(first->paragraphId, now + 1);
  CPlainSource source(
      "a\x12"
      "b\x12"
      "c",
      m_run);
  ASSERT_EQ(RebuildParagraphs(&m_context, &first, source), 0);
  ASSERT_EQ(Texts(first), (Strings{"a", "b", "c"}));
  // The first paragraph is reused and takes no new id, so "b" and "c" get the next two.
  EXPECT_EQ(NextParagraph(first)->paragraphId, now + 2);
  EXPECT_EQ(NextParagraph(NextParagraph(first))->paragraphId, now + 3);
}

TEST_F(ParaListTest, DeletingARangeClampsItAndReportsAWholeParagraph) {
  struct Case {
    int32_t from, to;
    int16_t result;
    std::string text;
  };
  // Ranges are half open: 2..5 takes out "llo". -5..1000 is clamped to 0..11 and reported as a
  // whole paragraph with 1. An empty range, or one whose end lies before its start, removes
  // nothing; the ends are not swapped.
  const Case cases[] = {
      {-5, 1000, 1, ""},        {0, 11, 1, ""},
      {2, 5, 0, "he world"},    {6, 0x7FFFFFFF, 0, "hello "},
      {4, 4, 0, "hello world"}, {8, 3, 0, "hello world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    ContentNode* p = List({"hello world"}, m_run);
    ASSERT_EQ(SetRangeStyle(&m_context, p, 3, 7, m_big), 0);
    p->header.flags &= uint16_t(~NODEFLAG_CHANGED);
    EXPECT_EQ(DeleteCodeRange(&m_context, p, c.from, c.to), c.result);
    EXPECT_EQ(Text(p), c.text);
    // This holds for 4..4 and 8..3 too, although their text stays the same.
    EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
    // The runs follow the codes and stay inside them.
    for (int32_t i = 0; i < p->runCount; ++i) EXPECT_LE(p->runs[i].start, p->codeCount);
    // Even when the codes of the first run are gone, the first entry has to start at 0, so that
    // each code has a run.
    EXPECT_EQ(p->runs[0].start, 0);
  }
  ContentNode* p = List({"hello world"}, m_run);
  ASSERT_EQ(SetRangeStyle(&m_context, p, 3, 7, m_big), 0);
  // Runs start at 0, 3 and 7. Deleting three codes from 2 takes two codes of the big run, which
  // now covers 2..4, and moves the last run from 7 to 4.
  EXPECT_EQ(DeleteCodeRange(&m_context, p, 2, 5), 0);
  EXPECT_EQ(Runs(p),
            (std::vector<std::pair<int32_t, CTextRun*>>{{0, m_run}, {2, m_big}, {4, m_run}}));
  EXPECT_EQ(DeleteCodeRange(&m_context, nullptr, 0, 1), ENGINE_MISSING);
}

TEST_F(ParaListTest, MarkerCodesAreTakenOutOrOnlyMarkTheParagraph) {
  struct Case {
    bool remove;
    int32_t from;
    std::string text;
  };
  // Markers stand at 0, 3 and 4 of "xab..cd".
  const Case cases[] = {{true, 0, "abcd"}, {true, 1, "xabcd"}, {false, 0, "xab..cd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remove << " from " << c.from);
    ContentNode* p = List({"xab..cd"}, m_run);
    for (int32_t i : {0, 3, 4}) p->codes[i].type = CODE_MARKER;
    p->header.flags &= uint16_t(~NODEFLAG_CHANGED);
    EXPECT_EQ(DeleteMarkCodes(&m_context, p, c.remove, c.from), 0);
    EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
    std::string kept;
    // Markers are read back as the characters they replaced, 'x' at the start and '.' elsewhere,
    // so the result compares as a plain string.
    for (int32_t i = 0; i < p->codeCount; ++i)
      kept += CodeOf(p->codes[i]) == CODE_MARKER ? (i == 0 ? 'x' : '.') : char(p->codes[i].type);
    EXPECT_EQ(kept, c.text);
    EXPECT_LE(p->runs[p->runCount - 1].start, p->codeCount);
  }
  EXPECT_EQ(DeleteMarkCodes(&m_context, nullptr, true), ENGINE_MISSING);
}

TEST_F(ParaListTest, DeletingFromTheStartFreesAFirstLineThatEndsInTheRange) {
  ContentNode* first = List({"hello world", "next"}, m_run);
  TextFrame* frame = FrameShowing(first);
  first->firstLine->end = 6;
  // The range ends at 5, short of the line's end at 6, so the line stays.
  EXPECT_EQ(DeleteCodeRange(&m_context, first, 0, 5), 0);
  EXPECT_NE(first->firstLine, nullptr);
  // Six codes are left, so 0..6 is the whole paragraph and also reaches the line's end. The line
  // is freed, and only the line of the second paragraph remains.
  EXPECT_EQ(DeleteCodeRange(&m_context, first, 0, 6), 1);
  EXPECT_EQ(first->firstLine, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 1u);
  EXPECT_GT(frame->updateArea.height, 0);
}

TEST_F(ParaListTest, RestylingARangeRemeasuresItsCodes) {
  ContentNode* p = List({"abcdefgh"}, m_run);
  const int32_t small = p->codes[3].value;
  // The ends come in reverse order and are swapped, so codes 2 to 4 are restyled. DeleteCodeRange
  // treats such a range as empty instead.
  ASSERT_EQ(SetRangeStyle(&m_context, p, 5, 2, m_big), 0);
  EXPECT_EQ(Runs(p),
            (std::vector<std::pair<int32_t, CTextRun*>>{{0, m_run}, {2, m_big}, {5, m_run}}));
  // Code 3 lies inside the range and now has the big advance. Code 6 lies behind it and keeps the
  // small one.
  EXPECT_EQ(p->codes[3].value, Advance(m_big, 'd'));
  EXPECT_GT(p->codes[3].value, small);
  EXPECT_EQ(p->codes[6].value, Advance(m_run, 'g'));
  EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
  // Beyond the codes the range is clamped; without a style nothing happens.
  ASSERT_EQ(SetRangeStyle(&m_context, p, -10, 100, m_run), 0);
  // Restyling everything with one run leaves one entry, so neighbouring ranges of the same style
  // are merged.
  EXPECT_EQ(Runs(p), (std::vector<std::pair<int32_t, CTextRun*>>{{0, m_run}}));
  EXPECT_EQ(SetRangeStyle(&m_context, p, 0, 2, nullptr), ENGINE_MISSING);
}

TEST_F(ParaListTest, SplittingAndJoiningKeepCodesRunsAndNumbers) {
  ContentNode* first = List({"zero", "hello world", "two"}, m_run);
  ContentNode* second = NextParagraph(first);
  ASSERT_EQ(SetRangeStyle(&m_context, second, 4, 8, m_big), 0);
  int32_t at = 6;
  // The index is passed by reference and follows the text into the tail, where the old position 6
  // becomes 0.
  ContentNode* tail = SplitParagraph(&m_context, second, at);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(Texts(first), (Strings{"zero", "hello ", "world", "two"}));
  // The tail shares its origin's id. That is what lets the join below succeed with the id check
  // on.
  EXPECT_EQ(tail->paragraphId, second->paragraphId);
  EXPECT_TRUE(tail->header.flags & NODEFLAG_CHANGED);
  // The big run covered 4..8. Its part behind the cut, 6..8, becomes 0..2 of the tail, and the
  // small run follows at 2.
  EXPECT_EQ(Runs(tail), (std::vector<std::pair<int32_t, CTextRun*>>{{0, m_big}, {2, m_run}}));
  EXPECT_EQ(tail->codes[0].value, Advance(m_big, 'w'));

  EXPECT_EQ(JoinWithPreviousParagraph(&m_context, tail, true), second);
  EXPECT_EQ(Texts(first), (Strings{"zero", "hello world", "two"}));
  // The seam at 6 lies within the big run, and its two halves are one entry again after the join.
  EXPECT_EQ(Runs(second),
            (std::vector<std::pair<int32_t, CTextRun*>>{{0, m_run}, {4, m_big}, {8, m_run}}));
  // With the id check, paragraphs of different ids stay apart; the first has nothing before.
  EXPECT_EQ(JoinWithPreviousParagraph(&m_context, second, true), nullptr);
  EXPECT_EQ(JoinWithPreviousParagraph(&m_context, first, false), nullptr);
  EXPECT_EQ(JoinWithPreviousParagraph(&m_context, second, false), first);
  EXPECT_EQ(Texts(first), (Strings{"zerohello world", "two"}));

  // Memory running out leaves the paragraph whole.
  int32_t index = 3;
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(SplitParagraph(&m_context, first, index), nullptr);
  EXPECT_EQ(Texts(first), (Strings{"zerohello world", "two"}));
}

TEST_F(ParaListTest, JoinedRunsTakeTheFormatOfTheParagraphTheyJoin) {
  // The copies outlive the paragraphs: the fixture frees those first.
  m_layout.m_runList = &m_runList;
  // This run differs from the plain ones in alignment, leading and stops, so a copied format can
  // be recognised by each of them.
  CTextRun* centred = MakeRun(1200);
  centred->m_paragraph->alignment = ALIGN_CENTRE;
  centred->m_paragraph->leading = 3000;
  const TabStop stop{4000, 0, kDefaultTabLeader};
  ASSERT_EQ(SetParagraphTabs(&stop, 1, *centred->m_paragraph), 0);

  ContentNode* first = List({"ab", "cdef"}, centred);
  ContentNode* second = NextParagraph(first);
  // Runs of the other format, one of them in two ranges: one copy each, sharing the ranges.
  ASSERT_EQ(SetRangeStyle(&m_context, second, 0, 4, m_run), 0);
  ASSERT_EQ(SetRangeStyle(&m_context, second, 1, 2, m_big), 0);
  ASSERT_EQ(JoinWithPreviousParagraph(&m_context, second, false), first);
  EXPECT_EQ(Texts(first), (Strings{"abcdef"}));
  const auto runs = Runs(first);
  // "ab" keeps its run at 0. The joined codes have ranges at 2, 3 and 4, where the first and third
  // had the same source run and so share one copy: four entries, two new runs.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], (std::pair<int32_t, CTextRun*>{0, centred}));
  EXPECT_EQ(runs[3].second, runs[1].second);
  EXPECT_EQ(m_runList.Count(), 2u);
  for (size_t i : {1u, 2u}) {
    const CTextRun* copy = runs[i].second;
    const CTextRun* source = i == 1 ? m_run : m_big;
    ASSERT_TRUE(m_runList.Contains(copy)) << i;
    // Alignment, line height and stops come from the paragraph joined to, while the font stays
    // that of the source run. The line height and tab count are held in the run itself and have to
    // be refreshed with the format.
    EXPECT_EQ(copy->m_paragraph->alignment, ALIGN_CENTRE);
    EXPECT_EQ(copy->m_lineHeight, 3000);
    EXPECT_EQ(copy->m_tabCount, 1);
    EXPECT_EQ(copy->m_font->height, source->m_font->height);
    // One of the copies serves two ranges and still counts one reference, so run entries hold no
    // references of their own.
    EXPECT_EQ(copy->RefCount(), 1);
  }
  // The shared source run must stay as it was, because other paragraphs may still use it.
  EXPECT_EQ(m_run->m_paragraph->alignment, ALIGN_LEFT);

  // Unifying on its own: the format of the run in force at the end wins; runs that have it
  // are kept.
  ContentNode* p = List({"wxyz"}, centred);
  // The centred run covers "wx" and the plain run "yz". The plain one is in force at the end, so
  // only the centred run is replaced by a copy.
  ASSERT_EQ(SetRangeStyle(&m_context, p, 2, 4, m_run), 0);
  p->header.flags &= uint16_t(~NODEFLAG_CHANGED);
  ASSERT_EQ(UnifyParagraphRuns(&m_context, p), 0);
  ASSERT_EQ(p->runCount, 2);
  EXPECT_EQ(p->runs[1].style, m_run);
  EXPECT_NE(p->runs[0].style, centred);
  EXPECT_EQ(p->runs[0].style->m_paragraph->alignment, ALIGN_LEFT);
  EXPECT_EQ(p->runs[0].style->m_tabCount, 0);
  EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
  EXPECT_EQ(m_runList.Count(), 3u);
  // A paragraph of many runs takes the format in one pass: two copies, the entries kept.
  constexpr int32_t kMany = 60000;
  ContentNode* many = List({std::string(kMany, 'm')}, centred);
  // The run array is replaced by hand. Pointer and capacity are cleared together, so that growing
  // starts from nothing and does not use the freed block.
  FreeEngineBlock(many->runs);
  many->runs = nullptr;
  many->runCapacity = 0;
  // One entry more than the runs is needed for the end entry behind them.
  ASSERT_EQ(GrowCodeRunArray(many->runs, many->runCapacity, kMany + 1), 0);
  for (int32_t i = 0; i < kMany; ++i) many->runs[i] = CodeRun{i, i % 2 ? m_big : m_run};
  many->runCount = kMany;
  InitCodeRunEnd(&many->runs[kMany]);
  ContentNode* before = List({"x"}, centred);
  ASSERT_EQ(InsertParagraphAfter(before, many), 0);
  // The paragraph now hangs in the list headed by before, and keeping it as a list of its own
  // would free it twice.
  Forget(many);
  ASSERT_EQ(JoinWithPreviousParagraph(&m_context, many, false), before);
  // The run of "x" plus 60000 entries. Neighbours alternate between two copies, so nothing is
  // merged.
  EXPECT_EQ(before->runCount, kMany + 1);
  // Three copies existed before. This join adds two of its own, even though copies of the same
  // runs were made earlier.
  EXPECT_EQ(m_runList.Count(), 5u);

  // Once one format holds, nothing more is made; without a run list, nothing is made at all.
  ASSERT_EQ(UnifyParagraphRuns(&m_context, p), 0);
  EXPECT_EQ(m_runList.Count(), 5u);
  m_layout.m_runList = nullptr;
  ContentNode* q = List({"ab"}, centred);
  ASSERT_EQ(SetRangeStyle(&m_context, q, 1, 2, m_run), 0);
  // Without a run list the call still succeeds and leaves the paragraph with mixed formats.
  ASSERT_EQ(UnifyParagraphRuns(&m_context, q), 0);
  EXPECT_EQ(q->runs[0].style, centred);
}

TEST_F(ParaListTest, SplittingAtTheStartTakesTheParagraphsLines) {
  ContentNode* first = List({"ab", "cd"}, m_run);
  TextFrame* frame = FrameShowing(first);
  ContentNode* second = NextParagraph(first);
  int32_t at = 0;
  // The cut at 0 moves all codes into the new tail and leaves second empty. Its line showed those
  // codes and is freed, so second has no first line until it is composed again.
  ASSERT_NE(SplitParagraph(&m_context, second, at), nullptr);
  EXPECT_EQ(second->firstLine, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 1u);
  // Joined away now, it leaves no line behind pointing at it.
  EXPECT_EQ(JoinWithPreviousParagraph(&m_context, second, false), first);
  for (TextLine* line = frame->firstLine; line; line = NextLine(line))
    EXPECT_EQ(line->content, first);
  EXPECT_EQ(Texts(first), (Strings{"ab", "cd"}));
}

TEST_F(ParaListTest, PastingParagraphsSplitsAroundThemAndLeavesTheCaretInTheTail) {
  struct Case {
    Strings pasted;
    int32_t at;
    Strings after;
    int32_t caretParagraph, caretIndex;
  };
  // The first pasted paragraph continues the text before the caret, and the last one is followed
  // by the text behind it. At 2, "X1" and "X2" give "abX1" and "X2cd", with the caret behind "X2"
  // at index 2 of paragraph 1. Index 99 is clamped to 4, the end of "abcd".
  const Case cases[] = {
      {{"XY"}, 2, {"abXYcd"}, 0, 4},
      {{"X1", "X2"}, 2, {"abX1", "X2cd"}, 1, 2},
      {{"X1", "X2", "X3", "X4"}, 0, {"X1", "X2", "X3", "X4abcd"}, 3, 2},
      {{"", ""}, 4, {"abcd", ""}, 1, 0},
      {{"X1", "", "X3"}, 99, {"abcdX1", "", "X3"}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.front());
    ContentNode* first = List({"abcd"}, m_run);
    ContentNode* pasted = List(c.pasted, m_big);
    ContentNode* caret = first;
    int32_t index = c.at;
    ASSERT_EQ(PasteParagraphs(&m_context, caret, pasted, index), 0);
    EXPECT_EQ(Texts(first), c.after);
    EXPECT_EQ(caret->paragraphNumber, c.caretParagraph);
    EXPECT_EQ(index, c.caretIndex);
    // Pasting works on copies, so the same list can be pasted again.
    EXPECT_EQ(Texts(pasted), c.pasted);
    // The pasted codes carry their own runs.
    if (!c.pasted.front().empty()) {
      // One behind the insertion point is the second pasted code, for example index 3 when pasting
      // at 2.
      EXPECT_EQ(GetCodeRunStyle(first->runs, std::min(c.at, 4) + 1), m_big);
    }
  }
  // A failed copy leaves the text as it was.
  ContentNode* first = List({"abcd"}, m_run);
  ContentNode* pasted = List({"X1", "X2", "X3"}, m_big);
  // Each of the first four pool allocations of the paste fails in turn. Whatever was copied by
  // then has to be given back, with text and caret unchanged. The fault is armed after the lists
  // are made, so their allocations are not counted.
  for (int n = 1; n <= 4; ++n) {
    ContentNode* caret = first;
    int32_t index = 2;
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    EXPECT_EQ(PasteParagraphs(&m_context, caret, pasted, index), ENGINE_NO_MEMORY);
    EXPECT_EQ(Texts(first), (Strings{"abcd"}));
    EXPECT_EQ(caret, first);
    platform::ClearFaults();
  }
}

TEST_F(ParaListTest, PastingManyParagraphsStaysLinear) {
  ContentNode* first = List({"abcd"}, m_run);
  constexpr int kParagraphs = 20000;
  ContentNode* pasted = List({"p"}, m_run);
  ContentNode* last = pasted;
  for (int i = 1; i < kParagraphs; ++i) {
    // The nodes are chained directly and stay without text, so the time measured below goes into
    // handling paragraphs, not codes.
    last = CreateContentNode(&m_context, m_run, last, 0, 0);
    ASSERT_NE(last, nullptr);
  }
  ContentNode* caret = first;
  int32_t index = 2;
  // Timed in the thread's own CPU time, so that a busy machine does not count.
  const auto start = testkit::ThreadCpuClock::now();
  ASSERT_EQ(PasteParagraphs(&m_context, caret, pasted, index), 0);
  EXPECT_LT(testkit::ThreadCpuClock::now() - start, std::chrono::seconds(3));
  // The first pasted paragraph merges into paragraph 0, so the caret ends in number 19999.
  EXPECT_EQ(caret->paragraphNumber, kParagraphs - 1);
}

TEST_F(ParaListTest, TypedCodesMoveSplitJoinOrEdit) {
  struct Case {
    const char* name;
    uint16_t code;
    int paragraph;  // where the caret stands
    int32_t index;
    bool atEnd;
    Strings after;
    int caretParagraph;
    int32_t caretIndex;
    int32_t x;
    int16_t direction;
    bool refused, changed;
  };
  // The index names the place of the edit, and x tells how far the caret still has to move.
  // Backspace at 2 in "abc" gives "ac", index 2 and x -1; typing 'x' at 1 gives index 1 and x 1.
  // Up and down use the extreme values of opposite sign. A join returns the length of the text in
  // front, 3, as the index.
  const Case cases[] = {
      {"back", CODE_CARET_BACK, 0, 2, false, {"abc", "de"}, 0, 2, -1, 2, false, false},
      {"forward", CODE_CARET_FORWARD, 0, 2, false, {"abc", "de"}, 0, 2, 1, 1, false, false},
      {"up", CODE_CARET_UP, 1, 1, false, {"abc", "de"}, 1, 1, int32_t(0x80000001), 4, false, false},
      {"down", CODE_CARET_DOWN, 0, 0, false, {"abc", "de"}, 0, 0, 0x7FFFFFFF, 3, false, false},
      {"split", CODE_SPLIT, 0, 1, false, {"a", "bc", "de"}, 1, 0, 0, 6, false, true},
      {"split at end", CODE_SPLIT, 1, 2, true, {"abc", "de", ""}, 2, 0, -1, 12, false, true},
      {"backspace first", CODE_BACKSPACE, 0, 0, false, {"abc", "de"}, 0, 0, 0, 0, true, false},
      {"backspace join", CODE_BACKSPACE, 1, 0, false, {"abcde"}, 0, 3, 0, 5, false, true},
      {"backspace", CODE_BACKSPACE, 0, 2, false, {"ac", "de"}, 0, 2, -1, 0, false, true},
      {"delete last", CODE_DELETE, 1, 2, false, {"abc", "de"}, 1, 2, 0, 0, true, false},
      {"delete join", CODE_DELETE, 0, 3, false, {"abcde"}, 0, 3, 0, 5, false, true},
      {"delete", CODE_DELETE, 0, 0, false, {"bc", "de"}, 0, 0, 0, 0, false, true},
      {"character", 'x', 1, 1, false, {"abc", "dxe"}, 1, 1, 1, 0, false, true},
      {"index clamped", 'x', 1, 99, false, {"abc", "dex"}, 1, 2, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentNode* first = List({"abc", "de"}, m_run);
    ContentNode* paragraph = c.paragraph ? NextParagraph(first) : first;
    ContentNode* const start = paragraph;
    TextInputEntry entry;
    entry.inputCode = c.code;
    TypedCode typed{&entry, 0, false, c.atEnd};
    // The values of before, x and changed are set to something wrong beforehand, so the checks
    // show that the call writes them in each case, including those where nothing is edited.
    ContentNode* before = reinterpret_cast<ContentNode*>(1);
    int32_t index = c.index;
    int32_t x = 77;
    bool changed = true;
    ASSERT_EQ(ApplyTypedCode(&m_context, &before, paragraph, index, typed, &x, &changed, false), 0);
    EXPECT_EQ(Texts(first), c.after);
    EXPECT_EQ(paragraph->paragraphNumber, c.caretParagraph);
    EXPECT_EQ(index, c.caretIndex);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(typed.direction, c.direction);
    EXPECT_EQ(typed.refused, c.refused);
    EXPECT_EQ(changed, c.changed);
    // Caret moves report no paragraph, while the other codes, even refused ones, report where they
    // started. After a join by backspace that paragraph has left the list, so the pointer is
    // compared here but not followed.
    EXPECT_EQ(before, c.code <= CODE_CARET_DOWN ? nullptr : start);
    if (c.changed) {
      EXPECT_TRUE(paragraph->header.flags & NODEFLAG_CHANGED);
    }
    // Both kinds of join report direction 5. For delete the caret was at the end of its paragraph,
    // and atEnd tells so.
    if (c.direction == 5 && c.code == CODE_DELETE) {
      EXPECT_TRUE(typed.atEnd);
    }
  }
}

TEST_F(ParaListTest, WithNoDeleteBackspaceAndDeleteLeaveTheCodes) {
  ContentNode* first = List({"abc"}, m_run);
  for (uint16_t code : {CODE_BACKSPACE, CODE_DELETE}) {
    TextInputEntry entry;
    entry.inputCode = code;
    TypedCode typed{&entry};
    ContentNode* paragraph = first;
    int32_t index = 1;
    bool changed = true;
    // The last argument forbids deleting. The call still succeeds and reports no change, and it
    // accepts null for the outputs that the caller does not want.
    ASSERT_EQ(ApplyTypedCode(&m_context, nullptr, paragraph, index, typed, nullptr, &changed, true),
              0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Text(first), "abc");
  }
}

TEST_F(ParaListTest, CodeInfoAtTheStartInsideAndBeyond) {
  ContentNode* p = List({"ab cd"}, m_run);
  ASSERT_EQ(SetRangeStyle(&m_context, p, 3, 5, m_big), 0);
  CodeInfo info;
  ASSERT_EQ(GetCodeInfoAt(&m_context, p, 0, info), 0);
  // The info describes the code before the index. Nothing stands before 0, so a paragraph end
  // without width is reported, with the style of the first run.
  EXPECT_EQ(info.code, CODE_PARAGRAPH_END);
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(info.style, m_run);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.spaceWidth, p->codes[2].value);
  ASSERT_EQ(GetCodeInfoAt(&m_context, p, 4, info), 0);
  // Index 4 yields the code at 3, the first one of the big run.
  EXPECT_EQ(info.code, 'c');
  EXPECT_EQ(info.width, Advance(m_big, 'c'));
  EXPECT_EQ(info.style, m_big);
  ASSERT_EQ(GetCodeInfoAt(&m_context, p, 6, info), 0);
  // Index 6 is beyond the five codes: there is no code and no style, but the width of a space is
  // still filled in.
  EXPECT_EQ(info.code, 0);
  EXPECT_EQ(info.style, nullptr);
  EXPECT_EQ(info.spaceWidth, p->codes[2].value);
  // At 0 there is no code before, and the first code is returned instead.
  EXPECT_EQ(GetCodeTypeBefore(p, 0), 'a');
  EXPECT_EQ(GetCodeTypeBefore(p, 2), 'b');
  EXPECT_EQ(GetCodeTypeBefore(p, 9), CODE_END);
  EXPECT_EQ(LastRunStyle(p), m_big);
  int32_t start = -1, end = -1;
  ASSERT_EQ(GetWordBoundsAt(p, 4, &start, &end), 0);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 5);
  // An index beyond the end is clamped, so the last word's end is returned.
  ASSERT_EQ(GetWordBoundsAt(p, 99, &start, &end), 0);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(GetWordBoundsAt(nullptr, 0, &start, &end), ENGINE_MISSING);
  EXPECT_EQ(FirstRunStyleOf(&p->header), m_run);
}

TEST_F(ParaListTest, ListsRenumberAndDetachKeepsTheChainsContent) {
  ContentNode* first = List({"a", "b"}, m_run);
  ContentNode* added = Para("c", m_run);
  EXPECT_EQ(AppendParagraph(first, added), 0);
  // A null paragraph gives the out-of-memory result, and one that is already in the list is
  // refused as invalid.
  EXPECT_EQ(AppendParagraph(first, nullptr), ENGINE_NO_MEMORY);
  EXPECT_EQ(AppendParagraph(first, NextParagraph(first)), ENGINE_INVALID);
  // A paragraph comes with those behind it.
  ContentNode* more = List({"d", "e"}, m_run);
  // Once appended, these paragraphs are freed with the first list, so the fixture must not keep
  // them as a list too.
  Forget(more);
  EXPECT_EQ(AppendParagraph(first, more), 0);
  EXPECT_EQ(Texts(first), (Strings{"a", "b", "c", "d", "e"}));
  ContentNode* last = reinterpret_cast<ContentNode*>(GetLastNode(&first->header));
  // Detaching only takes the paragraph out of the list, and freeing it is a separate step that
  // comes after. The frame may be null when none shows the list.
  DetachParagraph(nullptr, last);
  FreeParagraph(&m_context, last);
  last = reinterpret_cast<ContentNode*>(GetLastNode(&first->header));
  DetachParagraph(nullptr, last);
  FreeParagraph(&m_context, last);
  ContentNode* between = Para("x", m_run);
  EXPECT_EQ(InsertParagraphAfter(first, between), 0);
  EXPECT_EQ(Texts(first), (Strings{"a", "x", "b", "c"}));

  TextFrame* frame = FrameShowing(first);
  EXPECT_EQ(LastComposedParagraph(first), added);
  // The search starts with the paragraph itself, so one that has a line is its own answer.
  EXPECT_EQ(PrevComposedParagraph(added), added);
  DetachParagraph(frame, between);
  FreeParagraph(&m_context, between);
  EXPECT_EQ(Texts(first), (Strings{"a", "b", "c"}));
  EXPECT_EQ(CountFrameLines(frame), 3u);
  ContentNode* rest = NextParagraph(first);
  // Detaching the head moves the frame's content on to the next paragraph, so the frame does not
  // keep pointing at a paragraph about to be freed.
  DetachParagraph(frame, first);
  EXPECT_EQ(frame->content, rest);
  EXPECT_EQ(first->header.next, nullptr);
  EXPECT_EQ(Texts(rest), (Strings{"b", "c"}));
  EXPECT_EQ(PrevComposedParagraph(rest), rest);
  rest->firstLine = nullptr;
  EXPECT_EQ(PrevComposedParagraph(NextParagraph(rest)), NextParagraph(rest));
  Forget(first);
  FreeParagraph(&m_context, first);
  // The fixture held the list by its old head. The new head takes its place, so that "b" and "c"
  // are freed at teardown.
  m_lists.push_back(rest);
  FreeFrameLines(frame, false);
  SetChainContent(frame, nullptr);
}

TEST_F(ParaListTest, RunBatchEntriesCoverARangeRunByRun) {
  ContentNode* first = List({"zero", "abcdefgh"}, m_run);
  ContentNode* p = NextParagraph(first);
  ASSERT_EQ(SetRangeStyle(&m_context, p, 3, 6, m_big), 0);
  struct Entry {
    int32_t start;
    CTextRun* style;
    bool operator==(const Entry&) const = default;
  };
  auto entries = [&] {
    std::vector<Entry> out;
    for (int32_t i = 0; i < m_context.editBatchUsed; ++i) {
      EXPECT_EQ(m_context.editBatch[i].text, first);
      EXPECT_EQ(m_context.editBatch[i].paragraphNumber, 1);
      out.push_back({m_context.editBatch[i].start, m_context.editBatch[i].style});
    }
    return out;
  };
  ResetEditBatch(&m_context);
  // Runs start at 0, 3 and 6. The range 1..7 gives one entry where it begins, one at each run
  // start inside it, and a closing entry at 7 whose null style marks the end.
  ASSERT_EQ(AddRunBatchEntries(&m_context, p, 1, 7), 0);
  EXPECT_EQ(entries(), (std::vector<Entry>{{1, m_run}, {3, m_big}, {6, m_run}, {7, nullptr}}));
  ResetEditBatch(&m_context);
  // Reversed ends are swapped to 3..5, which lies inside the big run and so needs one entry and
  // the closing one.
  ASSERT_EQ(AddRunBatchEntries(&m_context, p, 5, 3), 0);
  EXPECT_EQ(entries(), (std::vector<Entry>{{3, m_big}, {5, nullptr}}));
  ResetEditBatch(&m_context);
  // The range is clamped to the eight codes, 0..8.
  ASSERT_EQ(AddRunBatchEntries(&m_context, p, -4, 99), 0);
  EXPECT_EQ(entries(), (std::vector<Entry>{{0, m_run}, {3, m_big}, {6, m_run}, {8, nullptr}}));
}

TEST_F(ParaListTest, AnAdjustmentCancelledBehindTheCaretLeavesTheCaretThere) {
  ContentNode* p = List({"abc"}, m_run);
  struct Step {
    int32_t index;
    int32_t value;
    int32_t x;
    int32_t count;
  };
  // In at 0 (the caret goes behind it), cancelled from behind it, then in front of the caret
  // and cancelled from there.
  const Step steps[] = {{0, 50, 1, 4}, {0, -50, 0, 3}, {1, 30, 1, 4}, {2, -30, -1, 3}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    TextInputEntry entry;
    entry.inputCode = CODE_ADJUST_UNITS;
    entry.value = step.value;
    TypedCode typed{&entry};
    ContentNode* paragraph = p;
    int32_t index = step.index;
    int32_t x = 99;
    bool changed = false;
    ASSERT_EQ(ApplyTypedCode(&m_context, nullptr, paragraph, index, typed, &x, &changed, false), 0);
    EXPECT_EQ(x, step.x);
    EXPECT_EQ(p->codeCount, step.count);
    EXPECT_TRUE(changed);
  }
  EXPECT_EQ(Text(p), "abc");
}

}  // namespace
}  // namespace textengine
