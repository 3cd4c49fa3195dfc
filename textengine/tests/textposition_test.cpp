/*
 * Checks how carets and selections move, compare and stay valid over paragraphs laid out as lines
 * in a chain of frames. A position names a paragraph and an index counted from that paragraph's
 * start; its line, frame and x follow from these and must be found again when lines change. In
 * these layouts a code is 100 units wide, so index 7 on a line starting at 4 has x 300. An index
 * at a hyphenated line end belongs to two places, and atLineEnd tells them apart. The tests lay
 * out text, apply an operation and compare the whole position, including the desired x that line
 * moves aim at.
 */
#include "textengine/textposition.h"

#include "platform/platform.h"
#include "textengine/enginepool.h"
#include "textengine/tests/positionfixture.h"

namespace textengine {
namespace {

using test::PositionTest;

class TextPositionTest : public PositionTest {
 protected:
  // The four values that a test states itself. ExpectShown derives the remaining fields from the
  // line, so a step table needs no frame or paragraph columns.
  struct Shown {
    const TextLine* line;
    int32_t index;
    int32_t x;
    int16_t atLineEnd;
  };
  // Checks that the fields copied from the line and its frame agree with that line, so a position
  // that changed line but kept its old frame fails. With a null line only the four stated values
  // are compared.
  static void ExpectShown(const TextPosition& p, const Shown& s, const char* what) {
    EXPECT_EQ(p.line, s.line) << what;
    EXPECT_EQ(p.index, s.index) << what;
    EXPECT_EQ(p.x, s.x) << what;
    EXPECT_EQ(p.atLineEnd, s.atLineEnd) << what;
    if (s.line) {
      EXPECT_EQ(p.frame, s.line->frame) << what;
      EXPECT_EQ(p.content, s.line->content) << what;
      EXPECT_EQ(p.lineNumber, s.line->lineNumber) << what;
      EXPECT_EQ(p.chainIndex, s.line->frame->chainIndex) << what;
      EXPECT_EQ(p.ownerReference, s.line->frame->frameId + 12) << what;
    }
  }
};

// Index 4 is both the end of "abc~" and the start of "defg". The first place has x 400 plus the
// hyphen's width and atLineEnd 1; the second has x 0 and atLineEnd 0. A caret needs one step for
// each.
TEST_F(TextPositionTest, ACaretStepsOverAHyphenatedLineEndInTwoSteps) {
  ContentNode* p = AddParagraph("abc~defg");
  TextFrame* frame = AddFrame();
  TextLine* first = AddLine(frame, p, 0, 4);
  TextLine* second = AddLine(frame, p, 4, 8);
  const int32_t hyphen = HyphenWidth();
  TextSelection s = Caret(p, 3);
  struct Step {
    int32_t move;
    Shown shown;
  };
  // The steps run on one selection, so each row starts where the previous one ended, and their
  // order matters.
  for (const Step step : {
           Step{1, {first, 4, 400 + hyphen, 1}},  // after the last code: at the line's end
           Step{1, {second, 4, 0, 0}},            // the flag clears, the index stays
           Step{-1, {first, 4, 400 + hyphen, 1}},
           Step{-1, {first, 3, 300, 0}},
           Step{1, {first, 4, 400 + hyphen, 1}},
       }) {
    ASSERT_EQ(MoveSelection(&m_context, &s, step.move, 1), 0);
    ExpectShown(s.start, step.shown, "start");
    ExpectShown(s.end, step.shown, "end");
    // Moves by codes reset the desired x to the landing place, hyphen included, so a later line
    // move aims from there.
    EXPECT_EQ(s.start.desiredX, step.shown.x);
  }
  // Without the caret flag an index step does not stop at the line end.
  s = Caret(p, 3);
  // The last argument is the caret flag. With 0, the step from 3 to 4 goes straight to the second
  // line's start, skipping the stop at the hyphen.
  ASSERT_EQ(MoveSelection(&m_context, &s, 1, 0), 0);
  ExpectShown(s.start, {second, 4, 0, 0}, "plain step");
}

// Line l2 holds only two codes, so a caret aiming at 300 lands at its end, index 10 and x 200. The
// desired x must stay 300 there, or the next move down would reach index 2 of m0 instead of 3.
// Frame one's last line leads on to frame two's first.
TEST_F(TextPositionTest, LineMovesAimAtTheDesiredXAcrossFrames) {
  ContentNode* p = AddParagraph("abcdefghij");
  ContentNode* q = AddParagraph("klmnop");
  TextFrame* one = AddFrame();
  TextFrame* two = AddFrame();
  TextLine* l0 = AddLine(one, p, 0, 4);
  TextLine* l1 = AddLine(one, p, 4, 8);
  TextLine* l2 = AddLine(one, p, 8, 10);
  TextLine* m0 = AddLine(two, q, 0, 6);
  TextSelection s = Caret(p, 3);
  struct Step {
    int32_t move;
    Shown shown;
  };
  for (const Step step : {
           Step{kMoveLineUp, {l0, 3, 300, 0}},  // the first line of the first frame stays
           Step{kMoveLineDown, {l1, 7, 300, 0}},
           Step{kMoveLineDown, {l2, 10, 200, 0}},  // a short last line: its end
           Step{kMoveLineDown, {m0, 3, 300, 0}},   // the desired x survived the short line
           Step{kMoveLineDown, {m0, 3, 300, 0}},   // the last line of the last frame stays
           Step{kMoveLineUp, {l2, 10, 200, 0}},
       }) {
    ASSERT_EQ(MoveSelection(&m_context, &s, step.move, 0), 0);
    ExpectShown(s.start, step.shown, "line move");
    EXPECT_EQ(s.end, s.start);
    EXPECT_EQ(s.start.desiredX, 300);
  }
  EXPECT_EQ(s.start.paragraphNumber, 0);
  // A move by codes takes the desired x from where the caret lands.
  ASSERT_EQ(MoveSelection(&m_context, &s, -1, 1), 0);
  EXPECT_EQ(s.start.desiredX, 100);
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineDown, 0), 0);
  ExpectShown(s.start, {m0, 1, 100, 0}, "after a code move");
  EXPECT_EQ(s.start.paragraphNumber, 1);
  EXPECT_EQ(s.start.chainIndex, 1);
}

// Index 10 is six codes into the second line, so the desired x is 600, beyond the four codes of
// the first. The caret must take the hyphenated end with atLineEnd set; index 4 without the flag
// would show on the line it just left. Moving down aims at 600 again and returns to index 10.
TEST_F(TextPositionTest, AMoveUpBeyondAHyphenatedLineStaysAtItsEnd) {
  ContentNode* p = AddParagraph("abc~defghij");
  TextFrame* frame = AddFrame();
  TextLine* first = AddLine(frame, p, 0, 4);
  TextLine* second = AddLine(frame, p, 4, 11);
  const int32_t hyphen = HyphenWidth();
  TextSelection s = Caret(p, 10);
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineUp, 0), 0);
  ExpectShown(s.start, {first, 4, 400 + hyphen, 1}, "up");
  EXPECT_EQ(s.start.desiredX, 600);
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineDown, 0), 0);
  ExpectShown(s.start, {second, 10, 600, 0}, "down");
  // Revalidating keeps the caret at the hyphenated end rather than the next line's start.
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineUp, 0), 0);
  ASSERT_EQ(MoveSelection(&m_context, &s, kRevalidateMove, 0), 0);
  ExpectShown(s.start, {first, 4, 400 + hyphen, 1}, "revalidated");
  // Aiming right of the last code's middle finds the end too, and stays on the line.
  s = Caret(p, 7);
  // Index 7 alone would aim at 300 and find index 3. Setting both ends to 350, halfway across the
  // code between 300 and 400, makes the move choose index 4, which again needs the line-end flag.
  s.start.desiredX = s.end.desiredX = 350;
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineUp, 0), 0);
  ExpectShown(s.start, {first, 4, 400 + hyphen, 1}, "up into the last code");
}

TEST_F(TextPositionTest, IndicesBeyondAParagraphMoveToItsNeighbour) {
  ContentNode* a = AddParagraph("abc");
  ContentNode* b = AddParagraph("de");
  ContentNode* c = AddParagraph("");
  TextFrame* frame = AddFrame();
  Compose(10, frame);
  struct Case {
    ContentNode* from;
    int32_t index;
    int32_t move;
    ContentNode* to;
    int32_t toIndex;
  };
  // A step past either end of a paragraph lands at the near edge of its neighbour and drops the
  // excess: index 1 plus 7 is 8 in a paragraph of three codes, yet the result is index 0 of the
  // next one. The empty paragraph is a valid target and still has a line.
  for (const Case k : {
           Case{a, 3, 1, b, 0},   // one beyond the count: index 0 of the next paragraph
           Case{b, 0, -1, a, 3},  // before index 0: the end of the previous one
           Case{b, 2, 1, c, 0}, Case{c, 0, 1, c, 0},  // the last paragraph's end stays
           Case{a, 0, -1, a, 0},                      // the first paragraph's start stays
           Case{a, 1, 7, b, 0},                       // a long step goes one paragraph on at most
       }) {
    TextSelection s = Caret(k.from, k.index);
    ASSERT_EQ(MoveSelection(&m_context, &s, k.move, 0), 0);
    EXPECT_EQ(s.start.content, k.to);
    EXPECT_EQ(s.start.index, k.toIndex);
    EXPECT_EQ(s.start.paragraphNumber, k.to->paragraphNumber);
    EXPECT_NE(s.start.line, nullptr);
  }
  // An index past the count of a paragraph without lines is clamped; nothing shows it.
  ContentNode* hidden = AddParagraph("xyz");
  TextPosition p;
  p.content = hidden;
  p.index = 9;
  ASSERT_EQ(UpdatePosition(&m_context, &p), 0);
  EXPECT_EQ(p.content, hidden);
  EXPECT_EQ(p.index, 3);
  EXPECT_EQ(p.line, nullptr);
  EXPECT_EQ(p.x, kUnshownEnd);
}

// Positions order by paragraph, then index, then line end. At equal indices the one with atLineEnd
// set comes first, because it shows on the earlier line: 4 with the flag before 4 without it is
// ordered, the reverse is not. Identical ends count as ordered.
TEST_F(TextPositionTest, SelectionsOrderByParagraphIndexAndLineEnd) {
  struct Case {
    int32_t startParagraph, startIndex;
    int16_t startEnd;
    int32_t endParagraph, endIndex;
    int16_t endEnd;
    int16_t ordered;
  };
  for (const Case c :
       {Case{0, 5, 0, 1, 0, 0, 1}, Case{1, 0, 0, 0, 5, 0, 0}, Case{2, 3, 0, 2, 4, 0, 1},
        Case{2, 4, 0, 2, 3, 0, 0}, Case{2, 4, 1, 2, 4, 0, 1}, Case{2, 4, 0, 2, 4, 1, 0},
        Case{2, 4, 1, 2, 4, 1, 1}}) {
    TextSelection s;
    s.start.paragraphNumber = c.startParagraph;
    s.start.index = c.startIndex;
    s.start.atLineEnd = c.startEnd;
    s.end.paragraphNumber = c.endParagraph;
    s.end.index = c.endIndex;
    s.end.atLineEnd = c.endEnd;
    EXPECT_EQ(IsSelectionOrdered(&s), c.ordered);
    TextSelection n = s;
    NormaliseSelection(&n);
    EXPECT_EQ(IsSelectionOrdered(&n), 1);
    EXPECT_EQ(n.start, c.ordered ? s.start : s.end);
  }
  // A drag backwards, normalised: the ends swap, and negative values clamp to 0.
  ContentNode* p = AddParagraph("abcdefgh");
  TextFrame* frame = AddFrame();
  Compose(4, frame);
  TextSelection drag = Range(p, 6, p, 1);
  const TextSelection before = drag;
  NormaliseSelection(&drag);
  EXPECT_EQ(drag.start, before.end);
  EXPECT_EQ(drag.end, before.start);
  // The start still precedes the end with these values, so no swap happens and only the clamping
  // shows.
  drag.start.index = -4;
  drag.start.paragraphNumber = -1;
  NormaliseSelection(&drag);
  EXPECT_EQ(drag.start.index, 0);
  EXPECT_EQ(drag.start.paragraphNumber, 0);

  // Comparing: by chain index, paragraph, then line.
  TextSelection s = Range(p, 1, p, 6);
  EXPECT_EQ(ComparePositions(&s), 3);
  std::swap(s.start, s.end);
  EXPECT_EQ(ComparePositions(&s), 1);
  s = Range(p, 1, p, 3);
  EXPECT_EQ(ComparePositions(&s), 2);
  s.start.chainIndex = 1;
  EXPECT_EQ(ComparePositions(&s), 1);

  // The selection s still carries the chain index 1 set above, while t has that of the first
  // frame, and they compare equal all the same. Equality therefore does not cover the chain index,
  // but it does cover atLineEnd.
  TextSelection t = Range(p, 1, p, 3);
  EXPECT_EQ(SelectionsEqual(&s, &t), 1);
  t.end.atLineEnd = 1;
  EXPECT_EQ(SelectionsEqual(&s, &t), 0);
}

TEST_F(TextPositionTest, RecordsFromCallersAreCheckedBeforeUse) {
  ContentNode* p = AddParagraph("abcdefgh");
  ContentNode* q = AddParagraph("ijkl");
  TextFrame* frame = AddFrame();
  Compose(4, frame);
  TextSelection s = Caret(p, 5);

  // The tag marks a record as a selection, and without it the move is refused with -4 although the
  // positions in it are good.
  TextSelection untagged = s;
  untagged.tag = 0;
  EXPECT_EQ(MoveSelection(&m_context, &untagged, 1, 0), -4);

  // A paragraph of another text is refused, and nothing is read through it.
  EngineContext other;
  ASSERT_EQ(InitEngineContext(&other, &m_layout), 0);
  ContentNode* foreign = CreateContentNode(&other, m_run, nullptr, 0, 0);
  TextSelection alien = s;
  // Only the end is foreign, so both ends have to be checked before the move. The other context
  // shares this layout, which shows that belonging is decided by the context's own text.
  alien.end.content = foreign;
  EXPECT_EQ(MoveSelection(&m_context, &alien, 1, 0), -4);
  EXPECT_EQ(UpdatePosition(&m_context, &alien.end), -4);
  FreeContentNode(&other, foreign);
  DestroyEngineContext(&other);

  // A line or frame that does not show the position is dropped and found again.
  TextSelection stale = s;
  stale.start.line = q->firstLine;
  // These pointers lead to an object that is neither a frame nor a line, so they must be
  // recognised as unknown before they are used. Content and index are still good, and the right
  // line is found from them.
  stale.end.frame = reinterpret_cast<TextFrame*>(&stale);
  stale.end.line = reinterpret_cast<TextLine*>(&stale);
  ASSERT_EQ(MoveSelection(&m_context, &stale, kRevalidateMove, 0), 0);
  EXPECT_EQ(stale.start, s.start);
  EXPECT_EQ(stale.end, s.end);
}

TEST_F(TextPositionTest, ALayoutCaretWithoutAShownEndReachesToTheEndOfTheText) {
  ContentNode* p = AddParagraph("abcdef");
  ContentNode* q = AddParagraph("ghi~jk");
  TextFrame* frame = AddFrame();
  AddLine(frame, p, 0, 6);
  AddLine(frame, q, 0, 4);
  TextSelection source = Caret(p, 2);
  TextSelection out;
  EXPECT_EQ(BuildSelectionRecord(source, &out), 1);
  EXPECT_EQ(out, source);

  // The text's last line is hyphenated here, as when the text overflows its frames.
  source.end = TextPosition{};
  ASSERT_EQ(BuildSelectionRecord(source, &out), 1);
  EXPECT_EQ(out.start, source.start);
  EXPECT_EQ(out.end.content, q);
  EXPECT_EQ(out.end.paragraphNumber, 1);
  EXPECT_EQ(out.end.index, 4);
  EXPECT_EQ(out.end.line, GetFrameLastLine(frame));
  EXPECT_EQ(out.end.x, 400);
  EXPECT_EQ(out.end.atLineEnd, 1);

  // Without a frame at the start there is nothing to build: the result is 0 and the output is
  // emptied, not left with the previous selection. It keeps a proper tag, so it remains a
  // recognisable empty selection.
  source.start.frame = nullptr;
  EXPECT_EQ(BuildSelectionRecord(source, &out), 0);
  EXPECT_EQ(out.start.content, nullptr);
  EXPECT_EQ(out.start.x, kUnshownStart);
  EXPECT_EQ(out.end.x, kUnshownEnd);
  EXPECT_EQ(out.tag, kSelectionTag);
}

TEST_F(TextPositionTest, TheHandedOutRecordFollowsItsParagraphs) {
  ContentNode* p = AddParagraph("abcdefgh");
  ContentNode* q = AddParagraph("ijkl");
  TextFrame* frame = AddFrame();
  Compose(4, frame);
  TextSelection* out = nullptr;
  // The record lives in the context, and the returned pointer and the output argument both name
  // it. Later calls change it in place, which is why the tests below keep reading through the same
  // pointer.
  TextSelection* handed = MakeSelection(&m_context, &out, Caret(p, 1).start, Caret(q, 2).start);
  ASSERT_EQ(handed, out);
  EXPECT_EQ(handed, &m_context.handedOut);
  EXPECT_EQ(handed->tag, kSelectionTag);

  // After the lines are composed anew, revalidating shows the same indices on the new lines.
  FreeFrameLines(frame, false);
  Compose(2, frame);
  ASSERT_EQ(RevalidateSelection(&m_context), 0);
  EXPECT_EQ(handed->start.line, p->firstLine);
  EXPECT_EQ(handed->end.line, NextLine(q->firstLine));
  EXPECT_EQ(handed->end.x, 0);

  // Releasing a text forgets selections in it first.
  ForgetSelectionInContent(&m_context, q);
  EXPECT_EQ(handed->start.content, nullptr);
  EXPECT_EQ(handed->end.x, kUnshownEnd);
  handed->start.content = p;
  // An unknown paragraph pointer empties the handed-out record and still returns 0, whereas
  // MoveSelection answers -4 for a record passed in by a caller.
  handed->end.content = reinterpret_cast<ContentNode*>(&m_context);
  ASSERT_EQ(RevalidateSelection(&m_context), 0);
  EXPECT_EQ(handed->start.content, nullptr);

  MakeSelection(&m_context, &out, Caret(p, 1).start, Caret(p, 2).start);
  // Releasing the chain frees the paragraphs the record names, so both ends must be emptied, or
  // the context would hold dangling pointers.
  ASSERT_EQ(ReleaseChainContent(&m_context, frame), 0);
  EXPECT_EQ(handed->start.content, nullptr);
  EXPECT_EQ(handed->end.content, nullptr);
}

TEST_F(TextPositionTest, CollapsingKeepsTheStartOrMovesItToTheJoinedParagraph) {
  ContentNode* p = AddParagraph("abcdefgh");
  ContentNode* q = AddParagraph("ijkl");
  TextFrame* frame = AddFrame();
  Compose(4, frame);
  TextSelection s = Range(p, 2, q, 3);
  // The start moves only if it lies in the paragraph given as the third argument. Here that is q
  // and the start is in p, so it stays at index 2 and the end joins it.
  CollapseSelection(&s, q, q, 9);
  EXPECT_EQ(s.end, s.start);
  EXPECT_EQ(s.start.index, 2);
  s = Range(p, 2, q, 3);
  s.start.atLineEnd = 1;
  // Now the third argument is p, where the start lies, so it goes to index 0 of q. The line-end
  // flag set above must be cleared, since it described a place on the old line.
  CollapseSelection(&s, q, p, 3);
  EXPECT_EQ(s.start.content, q);
  EXPECT_EQ(s.start.index, 0);
  EXPECT_EQ(s.start.atLineEnd, 0);
  EXPECT_EQ(s.end, s.start);
  ASSERT_EQ(UpdatePosition(&m_context, &s.start), 0);
  EXPECT_EQ(s.start.line, q->firstLine);
}

TEST_F(TextPositionTest, ASelectionNamesItsLineWithinItsFrame) {
  ContentNode* p = AddParagraph("abcdefgh");
  ContentNode* q = AddParagraph("ijkl");
  TextFrame* one = AddFrame();
  TextFrame* two = AddFrame();
  AddLine(one, p, 0, 4);
  AddLine(one, p, 4, 8);
  AddLine(two, q, 0, 4);
  TextSelection s = Range(p, 5, q, 1);
  // The number counts from 1 within the frame and follows the selection's start: index 5 of p is
  // on frame one's second line, while the end in q would give 1. For the caret in frame two the
  // count starts anew.
  EXPECT_EQ(GetLineIndexOfSelection(&s), 2);
  s = Caret(q, 2);
  EXPECT_EQ(GetLineIndexOfSelection(&s), 1);
  s.start.line = one->firstLine;  // a line of another frame
  EXPECT_EQ(GetLineIndexOfSelection(&s), -1);
  s.start.line = nullptr;
  EXPECT_EQ(GetLineIndexOfSelection(&s), -1);
  s = Caret(q, 2);
  s.tag = 0;
  EXPECT_EQ(GetLineIndexOfSelection(&s), -1);
}

// The count passed back is the capacity, which may exceed the request. Growth keeps existing
// entries, as the 7 in entry 2 shows, and a smaller request returns the same table unchanged.
// Callers go on with the returned pointer after growth.
TEST_F(TextPositionTest, TheLinePlacementTableGrowsAndIsFreedWhenMemoryRunsOut) {
  AddFrame();
  uint16_t count = 0;
  LinePlacement* table = EnsureLinePlacementTable(&m_context, 3, &count);
  ASSERT_NE(table, nullptr);
  EXPECT_GE(count, 3);
  table[2].x = 7;
  LinePlacement* grown = EnsureLinePlacementTable(&m_context, 40, &count);
  ASSERT_NE(grown, nullptr);
  EXPECT_GE(count, 40);
  EXPECT_EQ(grown[2].x, 7);
  EXPECT_EQ(grown[39].line, nullptr);
  const uint16_t capacity = count;
  EXPECT_EQ(EnsureLinePlacementTable(&m_context, 10, &count), grown);
  EXPECT_EQ(count, capacity);
  // The next pool allocation is made to fail, and 400 entries are requested to force one. The old
  // table is given up too, so the buffer is null and the count 0; a caller must not fall back on
  // its earlier pointer.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(EnsureLinePlacementTable(&m_context, 400, &count), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(m_context.positionsBuffer, nullptr);
}

}  // namespace
}  // namespace textengine
