#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/testkit/cpuclock.h"
#include "textengine/changelist.h"
#include "textengine/compose.h"
#include "textengine/curveexpand.h"
#include "textengine/outlineregion.h"
#include "textengine/regionchain.h"
#include "textengine/tests/composefixture.h"
#include "textengine/tests/regionfixture.h"
#include "textengine/textframe.h"

namespace textengine::test {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

class RegionComposeTest : public ComposeFixture {
 protected:
  // A paragraph of fixed-width codes that the chain's composer is to lay out.
  ContentNode* Add(TextFrame* chain, const std::string& text, CTextRun* style = nullptr) {
    ContentNode* p = AddParagraph(chain, text, style);
    if (p) {
      p->header.flags &= uint16_t(~CONTENTFLAG_UNMEASURED);
      p->header.flags |= NODEFLAG_CHANGED;
    }
    return p;
  }
  int16_t Compose(TextFrame* head, ContentNode* from = nullptr) {
    ResetChangeList(&m_context);
    return ComposeRegionText(&m_context, head, from);
  }
  // The frames of the change list, up to its closing entry.
  std::vector<TextFrame*> Changed() const {
    std::vector<TextFrame*> out;
    for (uint16_t i = 0; i < m_context.changeCapacity && m_context.changeList[i].frame; ++i)
      out.push_back(m_context.changeList[i].frame);
    return out;
  }
  void ClearMarks(const std::vector<TextFrame*>& frames) {
    for (TextFrame* f : frames) {
      f->header.flags &= uint16_t(~NODEFLAG_REDRAW);
      f->updateArea = EngineRect{};
      for (TextLine* line : LinesOf(f)) line->header.flags = 0;
    }
  }
  static void AppendCodes(ContentNode* p, const std::string& text) {
    std::vector<TextCode> codes;
    for (unsigned char c : text) codes.push_back(TextCode{c, 0, c == ' ' ? 0 : kCharWidth});
    ASSERT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes.data(),
                              int32_t(codes.size()), p->codeCount),
              0);
    p->header.flags |= NODEFLAG_CHANGED;
  }
};

TEST_F(RegionComposeTest, ComposesTheChangedParagraphsThroughTheChainAndListsTheFrames) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 2500);
  TextFrame* c = NewFrame(1000, 5000);
  Chain({a, b, c});
  ContentNode* p = Add(a, "aaa bbb ccc ddd eee");
  ContentNode* q = Add(a, "fff ggg");
  // Left unmeasured: the composer measures it first, in the run's real font.
  ContentNode* r = AddParagraph(a, "iii");
  ASSERT_EQ(Compose(a), 0);
  EXPECT_EQ(Ranges(a), (Strings{"0-8", "8-16"}));
  EXPECT_EQ(Ranges(b), (Strings{"16-19", "0-7"}));
  EXPECT_EQ(Ys(b), (Ints{1000, 2200}));
  EXPECT_EQ(Ranges(c), (Strings{"0-3"}));
  for (ContentNode* n : {p, q, r}) {
    EXPECT_FALSE(n->header.flags & (NODEFLAG_CHANGED | CONTENTFLAG_UNMEASURED));
  }
  EXPECT_NE(r->codes[0].value, kCharWidth);
  EXPECT_GT(r->codes[0].value, 0);
  // Every frame that got lines is listed once, in chain order, and the list is closed.
  EXPECT_EQ(Changed(), (std::vector<TextFrame*>{a, b, c}));
  EXPECT_EQ(m_context.changeCount, 3);
  for (TextFrame* f : {a, b, c}) EXPECT_FALSE(f->header.flags & NODEFLAG_REDRAW);

  // Nothing changed: nothing is composed and the list holds only its end.
  ASSERT_EQ(Compose(a), 0);
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(m_context.changeCount, 0);
}

TEST_F(RegionComposeTest, WithoutTextOrWithCompositionOffNothingIsComposed) {
  TextFrame* empty = NewFrame(1000, 2500);
  EXPECT_EQ(Compose(empty), 0);
  EXPECT_EQ(empty->firstLine, nullptr);

  TextFrame* a = NewFrame(1000, 2500);
  ContentNode* p = Add(a, "aaa bbb");
  m_context.composition = 0;
  EXPECT_EQ(Compose(a), 0);
  EXPECT_EQ(a->firstLine, nullptr);
  EXPECT_TRUE(a->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_TRUE(p->header.flags & NODEFLAG_CHANGED);
  EXPECT_TRUE(Changed().empty());

  m_context.composition = 1;
  EXPECT_EQ(Compose(a), 0);
  EXPECT_EQ(Ranges(a), (Strings{"0-7"}));
}

TEST_F(RegionComposeTest, AParagraphStillRightBelowAnEditedOneIsNotComposedAgain) {
  TextFrame* a = NewFrame(1000, 10000);
  ContentNode* p = Add(a, "aaa bbb ccc");
  ContentNode* q = Add(a, "ddd eee");
  ASSERT_EQ(Compose(a), 0);
  ASSERT_EQ(Ys(a), (Ints{1000, 2200, 3400}));
  TextLine* qLine = q->firstLine;

  // The first paragraph changes without moving its end: the second keeps its lines and is
  // not laid out again (composing would clear this state bit).
  p->header.flags |= NODEFLAG_CHANGED;
  q->header.state |= 0x02;
  ASSERT_EQ(Compose(a), 0);
  EXPECT_TRUE(q->header.state & 0x02);
  EXPECT_FALSE(q->header.flags & NODEFLAG_CHANGED);
  EXPECT_EQ(q->firstLine, qLine);

  // Now it grows by a line: the second paragraph moves down a leading.
  AppendCodes(p, " fff ggg");
  ASSERT_EQ(Compose(a), 0);
  EXPECT_FALSE(q->header.state & 0x02);
  EXPECT_EQ(Ys(a), (Ints{1000, 2200, 3400, 4600}));
  EXPECT_EQ(q->firstLine->y, 4600);
  q->header.state &= uint16_t(~0x02);
}

TEST_F(RegionComposeTest, TheNextParagraphIsFlaggedUnlessItsFirstLineIsWhereComposingPutsIt) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 10000);
  Chain({a, b});
  CTextRun* spaced = MakeStyle(1000);
  spaced->m_paragraph->spaceBefore = 500;
  m_style->m_paragraph->spaceAfter = 300;
  ContentNode* p = Add(a, "aaa");
  ContentNode* q = Add(a, "bbb", spaced);
  ContentNode* r = Add(a, "ccc");
  ContentNode* s = Add(a, "ddd");
  ASSERT_EQ(Compose(a), 0);
  // q sits below p by both spacings; r starts the next frame; s follows r.
  ASSERT_EQ(Ys(a), (Ints{1000, 1800}));
  ASSERT_EQ(b->firstLine->content, r);

  struct Case {
    ContentNode* paragraph;
    ContentNode* next;
    int32_t shift;  // moves next's first line down
    bool flagged;
  };
  const Case cases[] = {
      {p, q, 0, false},  // right where it belongs
      {p, q, 1, true},   // moved
      {q, r, 0, true},   // in another frame
      {p, r, 0, true},   // not the line after p's end
      {s, nullptr, 0, false},
  };
  // A first line that does not start at code 0: the paragraph lost lines.
  q->header.flags &= uint16_t(~NODEFLAG_CHANGED);
  q->firstLine->start = 1;
  MarkNextParagraphIfMoved(&m_context, p, q);
  q->firstLine->start = 0;
  EXPECT_TRUE(q->header.flags & NODEFLAG_CHANGED);
  for (const Case& c : cases) {
    if (!c.next) {
      MarkNextParagraphIfMoved(&m_context, c.paragraph, nullptr);
      continue;
    }
    c.next->header.flags &= uint16_t(~NODEFLAG_CHANGED);
    c.next->firstLine->y += c.shift;
    MarkNextParagraphIfMoved(&m_context, c.paragraph, c.next);
    c.next->firstLine->y -= c.shift;
    EXPECT_EQ(bool(c.next->header.flags & NODEFLAG_CHANGED), c.flagged)
        << c.paragraph->paragraphNumber << " " << c.shift;
  }
  // A paragraph without lines flags its next.
  s->header.flags &= uint16_t(~NODEFLAG_CHANGED);
  MarkNextParagraphIfMoved(&m_context, nullptr, s);
  EXPECT_TRUE(s->header.flags & NODEFLAG_CHANGED);
}

TEST_F(RegionComposeTest, FramesBehindTheTextLoseTheirLinesAndAreListed) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 2500);
  TextFrame* c = NewFrame(1000, 2500);
  Chain({a, b, c});
  ContentNode* p = Add(a, "aaa bbb ccc ddd eee fff ggg hhh iii jjj");
  ASSERT_EQ(Compose(a), 0);
  ASSERT_EQ(CountFrameLines(c), 1u);
  ClearMarks({a, b, c});

  // The paragraph shrinks to two lines: b and c end up empty.
  p->codeCount = 15;
  SetEndCode(&p->codes[15]);
  p->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a), 0);
  EXPECT_EQ(Ranges(a), (Strings{"0-8", "8-15"}));
  EXPECT_EQ(b->firstLine, nullptr);
  EXPECT_EQ(c->firstLine, nullptr);
  // a's last line now ends the paragraph.
  EXPECT_EQ(Changed(), (std::vector<TextFrame*>{a, b, c}));
  EXPECT_NE(c->updateArea, EngineRect{});
}

TEST_F(RegionComposeTest, AChainOfTwelveFramesGrowsTheChangeList) {
  std::vector<TextFrame*> frames;
  for (int i = 0; i < 12; ++i) frames.push_back(NewFrame(1000, 1300));
  Chain(frames);
  for (int i = 0; i < 12; ++i) Add(frames[0], "aaa");
  ASSERT_EQ(Compose(frames[0]), 0);
  EXPECT_EQ(Changed(), frames);
  EXPECT_EQ(m_context.changeCount, 12);
  EXPECT_GT(m_context.changeCapacity, 12);
}

TEST_F(RegionComposeTest, AFullLastFrameEndsWithZeroAndLaterParagraphsGetNoLines) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 2500);
  Chain({a, b});
  std::vector<ContentNode*> paragraphs;
  for (int i = 0; i < 6; ++i) paragraphs.push_back(Add(a, "aaa bbb ccc"));
  ASSERT_EQ(Compose(a), 0);
  EXPECT_EQ(CountFrameLines(a), 2u);
  EXPECT_EQ(CountFrameLines(b), 2u);
  EXPECT_EQ(TextContinues(b), 1);
  EXPECT_NE(paragraphs[1]->firstLine, nullptr);
  for (int i = 2; i < 6; ++i) {
    EXPECT_EQ(paragraphs[i]->firstLine, nullptr) << i;
    EXPECT_FALSE(paragraphs[i]->header.flags & NODEFLAG_CHANGED) << i;
  }

  // A frame linked behind takes the rest once the text is composed again.
  TextFrame* c = NewFrame(1000, 20000);
  InsertNodesAfter(&b->header, &c->header);
  RenumberChain(a);
  SetChainContent(a, a->content);
  for (ContentNode* n : paragraphs) n->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a), 0);
  EXPECT_EQ(CountFrameLines(c), 8u);
  EXPECT_EQ(TextContinues(c), 0);
}

TEST_F(RegionComposeTest, AParagraphBehindTextThatRanOutOfTheFramesStaysWithoutLines) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 2500);
  Chain({a, b});
  Add(a, "aaa bbb ccc ddd eee fff ggg hhh");
  ContentNode* q = Add(a, "iii");
  ContentNode* r = Add(a, "jjj");
  ASSERT_EQ(Compose(a), 0);
  ASSERT_EQ(Ranges(b), (Strings{"16-24", "24-31"}));
  ASSERT_EQ(q->firstLine, nullptr);

  // Composing from the last paragraph on must not start it at the top of a frame.
  r->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a, r), 0);
  EXPECT_EQ(Ranges(a), (Strings{"0-8", "8-16"}));
  EXPECT_EQ(Ranges(b), (Strings{"16-24", "24-31"}));
  EXPECT_EQ(q->firstLine, nullptr);
  EXPECT_EQ(r->firstLine, nullptr);

  // Nor when the walk comes to it from the first paragraph.
  r->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a), 0);
  EXPECT_EQ(Ranges(b), (Strings{"16-24", "24-31"}));
  EXPECT_EQ(r->firstLine, nullptr);

  // Room behind: both follow.
  b->height = 10000;
  r->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a, r), 0);
  EXPECT_EQ(Ranges(b), (Strings{"16-24", "24-31", "0-3", "0-3"}));
}

TEST_F(RegionComposeTest, APreviousParagraphNotComposedYetIsComposedAgainInTheNextFrame) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 10000);
  Chain({a, b});
  ContentNode* p = Add(a, "aaa bbb ccc ddd");
  ContentNode* q = Add(a, "eee fff");
  ASSERT_EQ(Compose(a), 0);
  ASSERT_EQ(Ranges(a), (Strings{"0-8", "8-15"}));
  ASSERT_EQ(Ranges(b), (Strings{"0-7"}));

  // p was not laid out in this pass and starts a frame before q: composing q steps back and
  // lays p out again from the top of the frame after its first one.
  p->header.state |= 0x02;
  q->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a, q), 0);
  EXPECT_EQ(a->firstLine, nullptr);
  EXPECT_EQ(Ranges(b), (Strings{"0-8", "8-15", "0-7"}));
  EXPECT_EQ(Ys(b), (Ints{1000, 2200, 3400}));
  EXPECT_EQ(p->firstLine, b->firstLine);
  EXPECT_FALSE(p->header.state & 0x02);
  EXPECT_EQ(Changed(), (std::vector<TextFrame*>{a, b}));

  // Both in one frame now: nothing steps back any more.
  p->header.state |= 0x02;
  q->header.flags |= NODEFLAG_CHANGED;
  ASSERT_EQ(Compose(a, q), 0);
  EXPECT_EQ(Ranges(b), (Strings{"0-8", "8-15", "0-7"}));
  EXPECT_TRUE(p->header.state & 0x02);
  p->header.state &= uint16_t(~0x02);
}

TEST_F(RegionComposeTest, TextFlowsThroughStarShapedRegionFrames) {
  // A five-pointed star cut into bands, in a chain of two frames.
  std::vector<PathPoint> star;
  for (int i = 0; i <= 10; ++i) {
    const double angle = -3.14159265358979 / 2 + (i % 10) * 3.14159265358979 / 5;
    const double radius = (i % 2) ? 9000 : 20000;
    PathPoint point;
    point.x = int32_t(20000 + radius * std::cos(angle));
    point.y = int32_t(20000 + radius * std::sin(angle));
    point.kind = i == 0 ? POINT_FIGURE : POINT_CORNER;
    star.push_back(point);
  }
  PathPoint end;
  end.kind = POINT_END;
  end.y = star.front().y;
  star.push_back(end);
  RegionPtr region(CreateBandRegion(kTextBandHeight));
  ASSERT_EQ(BuildRegionFromPath(region.get(), star.data(), star.size()), 0);

  std::vector<TextFrame*> frames;
  for (int i = 0; i < 2; ++i) {
    TextFrame* f = NewFrame(40000, 40000);
    ASSERT_EQ(SetFrameMode(f, FRAME_REGION), 0);
    f->region = CreateBandRegion(kTextBandHeight);
    ASSERT_EQ(CopyBandRegion(static_cast<BandRegion*>(f->region), region.get()), 0);
    frames.push_back(f);
  }
  Chain(frames);
  std::string text;
  for (int i = 0; i < 600; ++i) text += "abc de fghi ";
  ContentNode* p = Add(frames[0], text);
  ASSERT_EQ(Compose(frames[0]), 0);
  ASSERT_GT(CountFrameLines(frames[0]), 10u);
  EXPECT_GT(CountFrameLines(frames[1]), 0u);
  EXPECT_EQ(LastLineOfParagraph(p)->end, p->codeCount);

  // Every line lies inside the bands of each row it covers.
  const BandRegion* r = region.get();
  int32_t previousEnd = 0;
  for (TextFrame* f : frames)
    for (TextLine* line : LinesOf(f)) {
      EXPECT_EQ(line->start, previousEnd);
      previousEnd = line->end;
      for (int64_t row = (int64_t(line->top) / kTextBandHeight) * kTextBandHeight;
           row < line->bottom; row += kTextBandHeight) {
        bool inside = false;
        for (uint32_t i = 0; i < r->count; ++i) {
          const Band& band = r->bands[i];
          if (int64_t(band.y) + r->originY == row && int64_t(band.left) + r->originX <= line->x &&
              int64_t(line->x) + line->spanWidth <= int64_t(band.right) + r->originX)
            inside = true;
        }
        EXPECT_TRUE(inside) << "line at " << line->x << "," << line->y << " row " << row;
      }
    }
}

TEST_F(RegionComposeTest, RegionsOfOneBandAndEmptyRegionsComposeInLinearTime) {
  std::vector<TextFrame*> frames;
  for (int i = 0; i < 4; ++i) {
    TextFrame* f = NewFrame(100000, 100000);
    ASSERT_EQ(SetFrameMode(f, FRAME_REGION), 0);
    RegionPtr region = i % 2 ? MakeRegion({}) : MakeRegion({{0, 100000, 0}});
    ASSERT_NE(region, nullptr);
    f->region = region.release();
    frames.push_back(f);
  }
  Chain(frames);
  Add(frames[0], std::string(1000000, 'x'));
  for (int i = 0; i < 20000; ++i) Add(frames[0], "aaa bbb");
  const auto start = testkit::ThreadCpuClock::now();
  ASSERT_EQ(Compose(frames[0]), 0);
  const double seconds =
      std::chrono::duration<double>(testkit::ThreadCpuClock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
  for (TextFrame* f : frames) EXPECT_EQ(f->firstLine, nullptr);
  EXPECT_EQ(frames[0]->content->firstLine, nullptr);
}

}  // namespace
}  // namespace textengine::test
