/*
 * Checks the caret moves made through MoveCaretByKind, and the word and letter steps on a bare
 * code array. The fixture lays three paragraphs out as lines in two frames; a test builds a
 * selection on them, passes it in with a move kind and reads the new selection from the context's
 * handedOut record. A result of 0 means a selection was handed out, 1 that the kind had nowhere to
 * go or is unknown, and -4 that the record passed in was refused.
 */
#include "textengine/caretmove.h"

#include "textengine/tests/positionfixture.h"

namespace textengine {
namespace {

using test::PositionTest;

// Three paragraphs in two frames:
//   frame A: "one " | "two a" (P0), "three " | "fo" | "ur" (P1, broken inside "four")
//   frame B: "five six" (P2)
class CaretMoveTest : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    m_p[0] = AddParagraph("one two a");
    m_p[1] = AddParagraph("three four");
    m_p[2] = AddParagraph("five six");
    m_a = AddFrame();
    m_b = AddFrame();
    // The last argument is an exclusive end: 0 to 4 is "one ", and index 4 is already the first
    // code of the next line. The lines of a paragraph must join up like this to cover all its
    // codes.
    AddLine(m_a, m_p[0], 0, 4);
    AddLine(m_a, m_p[0], 4, 9);
    AddLine(m_a, m_p[1], 0, 6);
    AddLine(m_a, m_p[1], 6, 8);
    AddLine(m_a, m_p[1], 8, 10);
    AddLine(m_b, m_p[2], 0, 8);
  }
  // The move's result; the handed-out record is left as a marker when it is refused.
  int16_t Move(int16_t kind, int32_t paragraph, int32_t index) {
    TextSelection marker;
    // No move yields index -99, so finding it in handedOut afterwards shows that the move left the
    // record alone.
    marker.start.index = marker.end.index = -99;
    HandOutSelection(&m_context, nullptr, marker);
    const TextSelection caret = Caret(m_p[paragraph], index);
    return MoveCaretByKind(&m_context, &caret, kind);
  }
  ContentNode* m_p[3] = {};
  TextFrame* m_a = nullptr;
  TextFrame* m_b = nullptr;
};

// Each row starts from a caret at paragraph:index and gives the selection expected. From 0:5,
// inside "two", the previous word is "one", 0 to 3; from 0:9 the next word is "three" in the
// following paragraph, 1:0 to 1:5.
TEST_F(CaretMoveTest, EveryKindMovesOrIsRefused) {
  struct Case {
    int16_t kind;
    int32_t paragraph, index;
    int16_t result;
    // Rows for refused moves stop after the result; the fields left out are then zero and are not
    // read.
    int32_t startParagraph, startIndex, endParagraph, endIndex;
    // Index 8 of P1 is both the end of "fo" and the start of "ur". The flag is 1 for the first
    // place and 0 for the second, so the index alone does not settle the line.
    int16_t endAtLineEnd;
  };
  for (const Case c : {
           // Words: the previous word ends the previous paragraph's one-letter word.
           Case{CARET_PREVIOUS_WORD, 1, 0, 0, 0, 8, 0, 9, 0},
           Case{CARET_PREVIOUS_WORD, 0, 5, 0, 0, 0, 0, 3, 0},
           Case{CARET_PREVIOUS_WORD, 0, 0, 1},
           Case{CARET_NEXT_WORD, 0, 1, 0, 0, 4, 0, 7, 0},
           Case{CARET_NEXT_WORD, 0, 9, 0, 1, 0, 1, 5, 0},
           Case{CARET_NEXT_WORD, 2, 6, 1},  // the last word of the last paragraph
           Case{CARET_PREVIOUS_LETTERS, 0, 5, 0, 0, 0, 0, 3, 0},
           Case{CARET_NEXT_LETTERS, 2, 1, 0, 2, 5, 2, 8, 0},
           Case{CARET_WORD_START, 0, 5, 0, 0, 4, 0, 4, 0},
           Case{CARET_WORD_END, 0, 5, 0, 0, 7, 0, 7, 0},
           // Lines.
           Case{CARET_LINE_UP, 1, 3, 0, 0, 7, 0, 7, 0},
           Case{CARET_LINE_UP, 0, 2, 1},
           Case{CARET_LINE_DOWN, 1, 3, 0, 1, 7, 1, 7, 0},
           Case{CARET_LINE_DOWN, 2, 3, 1},
           Case{CARET_SELECT_PREVIOUS_LINE, 1, 3, 0, 0, 4, 0, 9, 0},
           Case{CARET_SELECT_PREVIOUS_LINE, 0, 1, 1},
           Case{CARET_SELECT_NEXT_LINE, 1, 3, 0, 1, 6, 1, 8, 1},
           Case{CARET_SELECT_NEXT_LINE, 2, 0, 1},
           Case{CARET_LINE_START, 1, 9, 0, 1, 8, 1, 8, 0},
           Case{CARET_LINE_END, 1, 3, 0, 1, 5, 1, 5, 0},  // before the closing space
           Case{CARET_LINE_END, 1, 7, 0, 1, 8, 1, 8, 1},  // inside a word: at the line end
           // Paragraphs.
           Case{CARET_SELECT_PREVIOUS_PARAGRAPH, 0, 3, 1},
           Case{CARET_SELECT_PREVIOUS_PARAGRAPH, 1, 2, 0, 0, 0, 0, 9, 0},
           Case{CARET_SELECT_NEXT_PARAGRAPH, 2, 2, 1},
           Case{CARET_SELECT_NEXT_PARAGRAPH, 1, 2, 0, 2, 0, 2, 8, 0},
           Case{CARET_PARAGRAPH_START, 1, 7, 0, 1, 0, 1, 0, 0},
           Case{CARET_PARAGRAPH_END, 1, 7, 0, 1, 10, 1, 10, 0},
           Case{CARET_SELECT_FIRST_PARAGRAPH, 0, 3, 0, 0, 0, 0, 9, 0},
           Case{CARET_SELECT_LAST_PARAGRAPH, 0, 3, 0, 2, 0, 2, 8, 0},
           // Frames.
           Case{CARET_SELECT_PREVIOUS_FRAME, 2, 3, 0, 0, 0, 1, 10, 0},
           Case{CARET_SELECT_PREVIOUS_FRAME, 0, 3, 1},
           Case{CARET_SELECT_NEXT_FRAME, 0, 3, 0, 2, 0, 2, 8, 0},
           Case{CARET_SELECT_NEXT_FRAME, 2, 3, 1},
           Case{CARET_FRAME_START, 1, 3, 0, 0, 0, 0, 0, 0},
           Case{CARET_FRAME_END, 0, 3, 0, 1, 10, 1, 10, 0},
           Case{22, 0, 3, 1},
           Case{-1, 0, 3, 1},
       }) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << c.kind << " from " << c.paragraph << ":" << c.index);
    // Stops the test on a wrong result, since the checks below depend on whether a selection was
    // handed out.
    ASSERT_EQ(Move(c.kind, c.paragraph, c.index), c.result);
    const TextSelection& h = m_context.handedOut;
    if (c.result != 0) {
      EXPECT_EQ(h.start.index, -99);  // nothing handed out
      continue;
    }
    EXPECT_EQ(h.start.content, m_p[c.startParagraph]);
    EXPECT_EQ(h.start.index, c.startIndex);
    EXPECT_EQ(h.end.content, m_p[c.endParagraph]);
    EXPECT_EQ(h.end.index, c.endIndex);
    EXPECT_EQ(h.end.atLineEnd, c.endAtLineEnd);
    // Both ends must come back with their line filled in.
    EXPECT_NE(h.start.line, nullptr);
    EXPECT_NE(h.end.line, nullptr);
    // Paragraph numbers run on across frames: P2 is number 2 although it is the first paragraph of
    // frame B.
    EXPECT_EQ(h.start.paragraphNumber, c.startParagraph);
  }
}

// The caret starts at x 500 and passes two lines that are only 200 wide. On "fo" it stops at index
// 7, x 100, because index 8 already belongs to "ur"; on "ur" it can stand at the paragraph's end,
// index 10, x 200. The wide line in frame B brings it back to 500.
TEST_F(CaretMoveTest, VerticalMovesKeepTheirXThroughShortLines) {
  TextSelection s = Caret(m_p[1], 5);
  ASSERT_EQ(s.start.x, 500);
  struct Step {
    int16_t kind;
    int32_t paragraph, index, x;
  };
  for (const Step step : {Step{CARET_LINE_DOWN, 1, 7, 100}, Step{CARET_LINE_DOWN, 1, 10, 200},
                          Step{CARET_LINE_DOWN, 2, 5, 500}, Step{CARET_LINE_UP, 1, 10, 200},
                          Step{CARET_LINE_UP, 1, 7, 100}, Step{CARET_LINE_UP, 1, 5, 500}}) {
    ASSERT_EQ(MoveCaretByKind(&m_context, &s, step.kind), 0);
    // The next step must start from the handed-out selection, because that record carries
    // desiredX. A fresh caret at index 7 would only know x 100.
    s = m_context.handedOut;
    EXPECT_EQ(s.start.content, m_p[step.paragraph]);
    EXPECT_EQ(s.start.index, step.index);
    EXPECT_EQ(s.start.x, step.x);
    EXPECT_EQ(s.start.desiredX, 500);
    // A vertical move gives a caret, so both ends must agree in full.
    EXPECT_EQ(s.end, s.start);
  }
}

TEST_F(CaretMoveTest, ABackwardSelectionIsNormalisedAndForeignRecordsAreRefused) {
  // From a selection dragged backwards, the line above is that of the earlier end.
  TextSelection s = Range(m_p[1], 9, m_p[1], 3);
  ASSERT_EQ(MoveCaretByKind(&m_context, &s, CARET_LINE_UP), 0);
  EXPECT_EQ(m_context.handedOut.start.content, m_p[0]);
  // The line end is taken from the later end: index 9 lies on "ur", which ends at 10. From index 3
  // the answer would have been 5.
  ASSERT_EQ(MoveCaretByKind(&m_context, &s, CARET_LINE_END), 0);
  EXPECT_EQ(m_context.handedOut.start.index, 10);

  TextSelection untagged = s;
  untagged.tag = 0;
  EXPECT_EQ(MoveCaretByKind(&m_context, &untagged, CARET_LINE_END), -4);
  TextSelection foreign = s;
  // The pointer leads to the selection itself, which is no paragraph of this context, so the
  // record has to be refused.
  foreign.start.content = reinterpret_cast<ContentNode*>(&foreign);
  EXPECT_EQ(MoveCaretByKind(&m_context, &foreign, CARET_LINE_END), -4);
  // A record whose index lies beyond its paragraph is taken at the paragraph's end.
  TextSelection far = Caret(m_p[0], 2);
  // With the lines cleared as well, the place has to be found again from the paragraph and index.
  // Index 5000 becomes 9, the end of "a", and the word before that is "two" at 4.
  far.start.index = far.end.index = 5000;
  far.start.line = far.end.line = nullptr;
  ASSERT_EQ(MoveCaretByKind(&m_context, &far, CARET_PREVIOUS_WORD), 0);
  EXPECT_EQ(m_context.handedOut.start.index, 4);
}

TEST(CaretWordSteps, WordsAndLettersStopAtTheirClasses) {
  // "ab12cd ef" with an em adjustment inside "ef", and a double-byte code in "cd".
  TextCode codes[] = {{'a', 0, 0}, {'b', 0, 0}, {'1', 0, 0},
                      {'2', 0, 0}, {'c', 0, 0}, {0x4283, 0, 0},
                      {' ', 0, 0}, {'e', 0, 0}, {CODE_ADJUST_EM, 0, 40},
                      {'f', 0, 0}, {0, 0, 0}};
  struct Case {
    int32_t index;
    int32_t wordStart, wordEnd, letterStart, letterEnd;
  };
  // Words run through letters and digits, while letter steps also stop at digits and at the
  // adjustment code: index 7 gives the word 7 to 10 but the letters 7 to 8. On a digit the letter
  // range is empty, 3 to 3. On the space at 6 or the end code at 10, both steps take what lies
  // just before.
  for (const Case c :
       {Case{0, 0, 6, 0, 2}, Case{4, 0, 6, 4, 6}, Case{3, 0, 6, 3, 3}, Case{6, 0, 6, 4, 6},
        Case{7, 7, 10, 7, 8}, Case{9, 7, 10, 9, 10}, Case{10, 7, 10, 9, 10}}) {
    EXPECT_EQ(WordStart(codes, c.index), c.wordStart) << c.index;
    EXPECT_EQ(WordEnd(codes, c.index), c.wordEnd) << c.index;
    EXPECT_EQ(LetterStart(codes, c.index), c.letterStart) << c.index;
    EXPECT_EQ(LetterEnd(codes, c.index), c.letterEnd) << c.index;
  }
}

}  // namespace
}  // namespace textengine
