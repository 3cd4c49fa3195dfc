// Positions, selections and caret moves over paragraphs the composer laid out.
#include "textengine/caretmove.h"
#include "textengine/selection.h"
#include "textengine/tests/composefixture.h"
#include "textengine/textposition.h"

namespace textengine {
namespace {

using test::ComposeFixture;

class ComposedPositionTest : public ComposeFixture {
 protected:
  // "aaa bbb ccc ddd eee" and "fff" in two frames of a chain: lines 0-8 and 8-16 in the
  // first, 16-19 and the second paragraph in the second.
  void SetUp() override {
    ComposeFixture::SetUp();
    m_a = NewFrame(1000, 2500);
    m_b = NewFrame(1000, 5000);
    Chain({m_a, m_b});
    m_p = AddParagraph(m_a, "aaa bbb ccc ddd eee");
    m_q = AddParagraph(m_a, "fff");
    ASSERT_EQ(ComposeChain(m_a), 0);
    ASSERT_EQ(Ranges(m_a), (std::vector<std::string>{"0-8", "8-16"}));
    ASSERT_EQ(Ranges(m_b), (std::vector<std::string>{"16-19", "0-3"}));
  }
  TextSelection Caret(ContentNode* p, int32_t index) {
    TextSelection s;
    s.start.content = p;
    s.start.index = index;
    EXPECT_EQ(UpdatePosition(&m_context, &s.start), 0);
    s.end = s.start;
    return s;
  }
  TextFrame* m_a = nullptr;
  TextFrame* m_b = nullptr;
  ContentNode* m_p = nullptr;
  ContentNode* m_q = nullptr;
};

TEST_F(ComposedPositionTest, CaretsFollowTheComposedLinesAcrossFrames) {
  TextSelection s = Caret(m_p, 18);
  EXPECT_EQ(s.start.frame, m_b);
  EXPECT_EQ(s.start.chainIndex, 1);
  EXPECT_EQ(s.start.lineNumber, 2);
  EXPECT_EQ(s.start.x, 200);
  // Up into the first frame, down again, and on into the next paragraph.
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineUp, 0), 0);
  EXPECT_EQ(s.start.frame, m_a);
  EXPECT_EQ(s.start.index, 10);
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineDown, 0), 0);
  EXPECT_EQ(s.start.index, 18);
  ASSERT_EQ(MoveSelection(&m_context, &s, kMoveLineDown, 0), 0);
  EXPECT_EQ(s.start.content, m_q);
  EXPECT_EQ(s.start.index, 2);
  // One code on from the end of the first paragraph is the start of the second.
  s = Caret(m_p, 19);
  ASSERT_EQ(MoveSelection(&m_context, &s, 1, 1), 0);
  EXPECT_EQ(s.start.content, m_q);
  EXPECT_EQ(s.start.index, 0);
  EXPECT_EQ(s.start.line, m_q->firstLine);

  // The End key on a line that ends with a space stops before it.
  const TextSelection first = Caret(m_p, 2);
  ASSERT_EQ(MoveCaretByKind(&m_context, &first, CARET_LINE_END), 0);
  EXPECT_EQ(m_context.handedOut.start.index, 7);
  ASSERT_EQ(MoveCaretByKind(&m_context, &first, CARET_SELECT_NEXT_FRAME), 0);
  EXPECT_EQ(m_context.handedOut.start.content, m_p);
  EXPECT_EQ(m_context.handedOut.start.index, 16);
  EXPECT_EQ(m_context.handedOut.end.content, m_q);
  EXPECT_EQ(m_context.handedOut.end.index, 3);
}

TEST_F(ComposedPositionTest, ClicksAndDragsHitTheComposedLines) {
  const TextLine* second = NextLine(m_a->firstLine);
  TextPosition p;
  double distance = 0;
  ASSERT_EQ(HitTestFrame(&m_context, m_a, 140, second->y, &p, &distance), 1);
  EXPECT_EQ(p.index, 9);
  EXPECT_EQ(p.line, second);

  // A drag from the first frame into the second highlights both frames' lines.
  struct Rect {
    TextFrame* frame;
    EngineRect r;
  };
  std::vector<Rect> rects;
  HighlightCallback cb{[](uintptr_t v, TextFrame* f, uintptr_t, const EngineRect& r, CTextLayout*) {
                         reinterpret_cast<std::vector<Rect>*>(v)->push_back({f, r});
                       },
                       reinterpret_cast<uintptr_t>(&rects)};
  TextSelection* out = nullptr;
  ASSERT_EQ(SelectAtPoint(&m_context, m_a, 140, m_a->firstLine->y, cb, &out), 0);
  rects.clear();
  ASSERT_EQ(ExtendSelectionToPoint(&m_context, m_b, 140, m_b->firstLine->y, cb, &out), 0);
  EXPECT_EQ(out->start.index, 1);
  EXPECT_EQ(out->end.index, 17);
  EXPECT_EQ(out->end.frame, m_b);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].frame, m_a);
  EXPECT_EQ(rects[0].r.left, 100);
  EXPECT_EQ(rects[1].frame, m_a);
  EXPECT_EQ(rects[2].frame, m_b);
  EXPECT_EQ(rects[2].r.left, 0);
  EXPECT_EQ(rects[2].r.width, 100);
}

TEST_F(ComposedPositionTest, AnEmptyFrameGetsAParagraphForItsCaret) {
  TextFrame* empty = NewFrame(2000, 2000);
  TextSelection* out = nullptr;
  ASSERT_EQ(SelectInEmptyFrame(&m_context, empty, m_style, &out, 500, 500), 0);
  ASSERT_NE(empty->content, nullptr);
  EXPECT_EQ(out->start.content, empty->content);
  EXPECT_EQ(out->start.index, 0);
  EXPECT_EQ(out->start.line, empty->firstLine);
  EXPECT_EQ(SelectInEmptyFrame(&m_context, m_b, m_style, &out, 0, 0), -5);
  EXPECT_EQ(SelectInEmptyFrame(&m_context, reinterpret_cast<TextFrame*>(&out), m_style, &out, 0, 0),
            -4);
  // With composition switched off nothing shows the new paragraph: it goes again.
  TextFrame* later = NewFrame(2000, 2000);
  m_context.composition = 0;
  EXPECT_EQ(SelectInEmptyFrame(&m_context, later, m_style, &out, 500, 500), -6);
  EXPECT_EQ(later->content, nullptr);
  m_context.composition = 1;
}

}  // namespace
}  // namespace textengine
