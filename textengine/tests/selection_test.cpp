#include "textengine/selection.h"

#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/byteorder.h"
#include "textengine/tests/positionfixture.h"

namespace textengine {
namespace {

using test::PositionTest;

struct DrawnRect {
  TextFrame* frame;
  uintptr_t owner;
  EngineRect rect;
  bool operator==(const DrawnRect&) const = default;
};

// Records the rectangles a highlight inverts.
struct Recorder {
  std::vector<DrawnRect> rects;
  HighlightCallback Callback() {
    return HighlightCallback{
        [](uintptr_t value, TextFrame* frame, uintptr_t owner, const EngineRect& r, CTextLayout*) {
          reinterpret_cast<Recorder*>(value)->rects.push_back({frame, owner, r});
        },
        reinterpret_cast<uintptr_t>(this)};
  }
};

// The screen an inverting highlight leaves: unit cells toggled per frame and line top.
using Screen = std::map<std::pair<const TextFrame*, int32_t>, std::set<int32_t>>;
void Invert(Screen& screen, const std::vector<DrawnRect>& rects) {
  for (const DrawnRect& d : rects)
    for (int32_t x = d.rect.left; x < d.rect.left + d.rect.width; x += 10) {
      auto& row = screen[{d.frame, d.rect.top}];
      if (!row.erase(x)) row.insert(x);
    }
  for (auto it = screen.begin(); it != screen.end();)
    it = it->second.empty() ? screen.erase(it) : std::next(it);
}

class SelectionTest : public PositionTest {
 protected:
  // One paragraph of 40 codes in five lines of 8, and a second frame with a paragraph "ij~kl"
  // in a hyphenated line and its rest.
  void SetUp() override {
    PositionTest::SetUp();
    m_p = AddParagraph("abcdefgh abcdefgh abcdefgh abcdefgh abcd");
    m_q = AddParagraph("ij~kl");
    m_one = AddFrame();
    m_two = AddFrame();
    for (int32_t s = 0; s < 40; s += 8) AddLine(m_one, m_p, s, s + 8);
    AddLine(m_two, m_q, 0, 3);
    AddLine(m_two, m_q, 3, 5);
  }
  TextLine* LineOf(int32_t n) {
    TextLine* l = m_one->firstLine;
    while (n-- > 0) l = NextLine(l);
    return l;
  }
  Screen Fresh(const TextSelection& s) {
    Recorder r;
    EXPECT_EQ(HighlightSelection(&m_context, s, r.Callback()), 0);
    Screen screen;
    Invert(screen, r.rects);
    return screen;
  }
  ContentNode* m_p = nullptr;
  ContentNode* m_q = nullptr;
  TextFrame* m_one = nullptr;
  TextFrame* m_two = nullptr;
};

TEST_F(SelectionTest, APointHitsTheNearestPositionOfTheFrame) {
  const int32_t hyphen = HyphenWidth();
  struct Case {
    TextFrame* frame;
    int32_t x, y;
    ContentNode* content;
    int32_t index, foundX;
    int16_t atLineEnd;
  };
  for (const Case c : {
           Case{m_one, 140, 500, m_p, 1, 100, 0},
           Case{m_one, 150, 1500, m_p, 10, 200, 0},         // at a middle: after the code
           Case{m_one, 3000, 500, m_p, 7, 700, 0},          // far right: the line's last index
           Case{m_one, -9000, 2500, m_p, 16, 0, 0},         // far left: the line's first
           Case{m_one, 240, -300, m_p, 2, 200, 0},          // above the first line
           Case{m_one, 100, 90000, m_p, 40, 800, 0},        // below the text: its end
           Case{m_two, 350, 500, m_q, 3, 300 + hyphen, 1},  // beyond a hyphenated end
           Case{m_two, 250, 500, m_q, 3, 300 + hyphen, 1},  // right of the last middle
       }) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TextPosition p;
    double distance = -1;
    ASSERT_EQ(HitTestFrame(&m_context, c.frame, c.x, c.y, &p, &distance), 1);
    EXPECT_EQ(p.content, c.content);
    EXPECT_EQ(p.index, c.index);
    EXPECT_EQ(p.x, c.foundX);
    EXPECT_EQ(p.atLineEnd, c.atLineEnd);
    EXPECT_EQ(p.frame, c.frame);
    EXPECT_GE(distance, 0.0);
  }
  TextFrame* empty = AddFrame();
  TextPosition p;
  double distance = 0;
  EXPECT_EQ(HitTestFrame(&m_context, empty, 0, 0, &p, &distance), 0);
  EXPECT_EQ(HitTestFrame(&m_context, reinterpret_cast<TextFrame*>(&p), 0, 0, &p, &distance), 0);
}

TEST_F(PositionTest, BelowAFrameWhoseParagraphGoesOnTheCaretStaysInTheFrame) {
  // A paragraph broken after a space, inside a word, or at a hyphenation point, with its
  // second line in the chain's next frame.
  struct Case {
    const char* text;
    int32_t index, x;
    int16_t atLineEnd;
  };
  const int32_t hyphen = HyphenWidth();
  for (const Case c : {Case{"abc efgh", 3, 300, 0}, Case{"abcdefgh", 4, 400, 1},
                       Case{"abc~defg", 4, 400 + hyphen, 1}}) {
    SCOPED_TRACE(c.text);
    TextFrame* one = nullptr;
    TextFrame* two = nullptr;
    ASSERT_EQ(CreateTextFrame(&m_context, 1, &one, 5000, 5000), 0);
    ASSERT_EQ(CreateTextFrame(&m_context, 2, &two, 5000, 5000), 0);
    InsertNodesAfter(&one->header, &two->header);
    RenumberChain(one);
    ContentNode* p = CreateContentNode(&m_context, m_run, nullptr, 0, 0);
    ASSERT_EQ(GrowCodeArray(p->codes, p->codeCapacity, 9), 0);
    for (int32_t i = 0; i < 8; ++i) {
      const bool point = c.text[i] == '~';
      p->codes[i] = TextCode{uint16_t(point ? 'x' : c.text[i]),
                             uint16_t(point ? CODEFLAG_HYPHEN_POINT : 0), 100};
    }
    p->codeCount = 8;
    SetEndCode(&p->codes[8]);
    SetChainContent(one, p);
    AddLine(one, p, 0, 4);
    AddLine(two, p, 4, 8);
    TextPosition hit;
    double distance = 0;
    ASSERT_EQ(HitTestFrame(&m_context, one, 200, 9000, &hit, &distance), 1);
    EXPECT_EQ(hit.index, c.index);
    EXPECT_EQ(hit.x, c.x);
    EXPECT_EQ(hit.atLineEnd, c.atLineEnd);
    EXPECT_EQ(hit.line, one->firstLine);
    // The position shows where the hit found it.
    TextPosition again = hit;
    ASSERT_EQ(UpdatePosition(&m_context, &again), 0);
    EXPECT_EQ(again.line, hit.line);
    EXPECT_EQ(again.x, hit.x);
  }
}

TEST_F(SelectionTest, AClickSelectsByKind) {
  ContentNode* r = AddParagraph("one two");
  AddLine(m_two, r, 0, 7);  // the third line of frame two: y 2000 to 3000
  struct Case {
    uint8_t kind;
    int32_t x, y;
    ContentNode *start, *end;
    int32_t startIndex, endIndex;
    int16_t endAtLineEnd;
  };
  for (const Case c : {
           Case{HIT_CARET, 540, 2500, r, r, 5, 5, 0},
           Case{HIT_WORD, 540, 2500, r, r, 4, 7, 0},
           Case{HIT_WORD, 320, 2500, r, r, 0, 3, 0},  // right behind a word
           Case{HIT_PARAGRAPH, 540, 2500, r, r, 0, 7, 0},
           Case{HIT_LINE, 100, 500, m_q, m_q, 0, 3, 1},
           Case{HIT_WHOLE_TEXT, 0, 0, m_p, r, 0, 7, 0},
       }) {
    SCOPED_TRACE(int(c.kind));
    TextSelection* out = nullptr;
    ASSERT_EQ(QueryTextPositionByKind(&m_context, m_two, c.x, c.y, c.kind, &out), 0);
    ASSERT_EQ(out, &m_context.handedOut);
    EXPECT_EQ(out->start.content, c.start);
    EXPECT_EQ(out->end.content, c.end);
    EXPECT_EQ(out->start.index, c.startIndex);
    EXPECT_EQ(out->end.index, c.endIndex);
    EXPECT_EQ(out->end.atLineEnd, c.endAtLineEnd);
    EXPECT_NE(out->end.line, nullptr);
  }
  // A click remembers its x as the x vertical moves aim for.
  TextSelection* out = nullptr;
  ASSERT_EQ(QueryTextPositionByKind(&m_context, m_two, 540, 2500, HIT_CARET, &out), 0);
  EXPECT_EQ(out->start.desiredX, 540);

  EXPECT_EQ(QueryTextPositionByKind(&m_context, reinterpret_cast<TextFrame*>(out), 0, 0, 0, &out),
            -4);
  EXPECT_EQ(out, nullptr);
  TextFrame* unlinked = nullptr;
  ASSERT_EQ(CreateTextFrame(&m_context, 5, &unlinked, 100, 100), 0);
  EXPECT_EQ(QueryTextPositionByKind(&m_context, unlinked, 0, 0, 0, &out), 0);
  EXPECT_EQ(out, nullptr);
  unlinked->content = m_p;
  EXPECT_EQ(QueryTextPositionByKind(&m_context, unlinked, 0, 0, 0, &out), -8);
  unlinked->content = nullptr;
}

TEST_F(SelectionTest, HighlightingALineKeepsToItsEnds) {
  TextLine* line = LineOf(1);  // x 0 to 800, top 1000, height 1000
  line->x = 100;
  line->width = 800;
  struct Case {
    int32_t x1, x2;
    bool drawn;
    int32_t left, width;
  };
  for (const Case c : {
           Case{kLineLeftEnd, kLineLeftEnd, false},
           Case{kLineRightEnd, kLineRightEnd, false},
           Case{kLineLeftEnd, kLineRightEnd, true, 100, 800},
           Case{kLineRightEnd, kLineLeftEnd, true, 100, 800},  // put in order first
           Case{300, 500, true, 300, 200},
           Case{500, 300, true, 300, 200},
           Case{-200, 500, true, -200, 700},  // a start left of the line begins there
           Case{-200, 50, false},
           Case{950, 1200, false},
           Case{300, kLineRightEnd, true, 300, 600},
           Case{kLineLeftEnd, 2000, true, 100, 800},
           Case{400, 400, false},
       }) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2);
    Recorder r;
    HighlightLineRange(&m_context, line, nullptr, c.x1, nullptr, c.x2, 77, r.Callback());
    ASSERT_EQ(r.rects.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(r.rects[0].rect, (EngineRect{c.left, 1000, c.width, 1000}));
    EXPECT_EQ(r.rects[0].owner, 77u);
    EXPECT_EQ(r.rects[0].frame, m_one);
  }
  // A line moved by its offset is highlighted where it is drawn.
  line->offset = 30;
  Recorder r;
  HighlightLineRange(&m_context, line, nullptr, kLineLeftEnd, nullptr, kLineRightEnd, 0,
                     r.Callback());
  ASSERT_EQ(r.rects.size(), 1u);
  EXPECT_EQ(r.rects[0].rect.top, 1030);

  // With a span highlighter the line and the positions go to it instead.
  static int s_calls = 0;
  m_context.spanHighlighter = [](EngineContext*, TextLine*, const TextPosition* a,
                                 const TextPosition* b, uintptr_t owner) {
    if (!a && !b && owner == 5) ++s_calls;
  };
  HighlightLineRange(&m_context, line, nullptr, 0, nullptr, 10, 5, r.Callback());
  EXPECT_EQ(s_calls, 1);
  EXPECT_EQ(r.rects.size(), 1u);
  m_context.spanHighlighter = nullptr;
}

TEST_F(SelectionTest, ASelectionIsHighlightedLineByLineAcrossFrames) {
  Recorder r;
  const TextSelection s = Range(m_q, 4, m_p, 12);  // backwards, over both frames
  ASSERT_EQ(HighlightSelection(&m_context, s, r.Callback()), 0);
  const uintptr_t ownerOne = m_one->frameId + 12;
  const uintptr_t ownerTwo = m_two->frameId + 12;
  const std::vector<DrawnRect> expected = {
      {m_one, ownerOne, {400, 1000, 400, 1000}}, {m_one, ownerOne, {0, 2000, 800, 1000}},
      {m_one, ownerOne, {0, 3000, 800, 1000}},   {m_one, ownerOne, {0, 4000, 800, 1000}},
      {m_two, ownerTwo, {0, 0, 300, 1000}},      {m_two, ownerTwo, {0, 1000, 100, 1000}}};
  EXPECT_EQ(r.rects, expected);

  // One line; one frame.
  r.rects.clear();
  HighlightSelection(&m_context, Range(m_p, 2, m_p, 5), r.Callback());
  EXPECT_EQ(r.rects, (std::vector<DrawnRect>{{m_one, ownerOne, {200, 0, 300, 1000}}}));
  r.rects.clear();
  HighlightSelection(&m_context, Range(m_p, 2, m_p, 17), r.Callback());
  EXPECT_EQ(r.rects, (std::vector<DrawnRect>{{m_one, ownerOne, {200, 0, 600, 1000}},
                                             {m_one, ownerOne, {0, 1000, 800, 1000}},
                                             {m_one, ownerOne, {0, 2000, 100, 1000}}}));
  // A caret inverts nothing; a record without the tag is refused.
  r.rects.clear();
  HighlightSelection(&m_context, Caret(m_p, 3), r.Callback());
  EXPECT_TRUE(r.rects.empty());
  TextSelection untagged = s;
  untagged.tag = 1;
  EXPECT_EQ(HighlightSelection(&m_context, untagged, r.Callback()), -4);
}

TEST_F(SelectionTest, ADragRedrawsOnlyWhatChanged) {
  // The drag's anchor on line 2; the other end moves. What is inverted at every step must
  // leave exactly the new selection highlighted.
  const int32_t anchorY = 2500;
  Recorder r;
  TextSelection* out = nullptr;
  ASSERT_EQ(SelectAtPoint(&m_context, m_one, 340, anchorY, r.Callback(), &out), 0);
  ASSERT_EQ(out->start.index, 19);
  EXPECT_EQ(out->end, out->start);
  Screen screen;
  Invert(screen, r.rects);
  EXPECT_TRUE(screen.empty());

  struct Step {
    int32_t x, y;
    size_t maxRects;  // 0: no limit
  };
  for (const Step step : {
           Step{500, 3500, 0},  // down one line
           Step{200, 4500, 3},  // further down: the old end's line and the new ones only
           Step{700, 3500, 3},  // back up, still below the anchor
           Step{100, 2500, 0},  // onto the anchor's line: all of it again
           Step{600, 500, 0},   // above the anchor
           Step{300, 1500, 3},  // back down, still above
           Step{300, 1500, 0},  // the same point: nothing
           Step{400, 4600, 0},  // across the anchor in one move
           Step{5000, 4400, 3},
       }) {
    SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
    const TextSelection before = m_context.drag;
    r.rects.clear();
    ASSERT_EQ(ExtendSelectionToPoint(&m_context, m_one, step.x, step.y, r.Callback(), &out), 0);
    EXPECT_EQ(out->start, before.start);  // the anchor stays
    Invert(screen, r.rects);
    EXPECT_EQ(screen, Fresh(*out));
    if (step.maxRects) {
      EXPECT_LE(r.rects.size(), step.maxRects);
    }
    if (SelectionsEqual(&before, out)) {
      EXPECT_TRUE(r.rects.empty());
    }
  }
  // A frame showing another text refuses to extend the drag; nothing hit gives -6.
  ContentNode* other = CreateContentNode(&m_context, m_run, nullptr, 0, 0);
  TextFrame* stranger = nullptr;
  ASSERT_EQ(CreateTextFrame(&m_context, 9, &stranger, 100, 100), 0);
  stranger->content = other;
  EXPECT_EQ(ExtendSelectionToPoint(&m_context, stranger, 1, 1, r.Callback(), &out), -5);
  EXPECT_EQ(SelectAtPoint(&m_context, stranger, 1, 1, r.Callback(), &out), -6);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(GetDragSelection(&m_context, m_one, &out), 0);
  EXPECT_EQ(out->start.index, 19);
}

TEST_F(SelectionTest, EqualSelectionsRedrawNothing) {
  const TextSelection s = Range(m_p, 3, m_p, 30);
  Recorder r;
  ASSERT_EQ(UpdateSelectionHighlight(&m_context, s, s, r.Callback()), 0);
  EXPECT_TRUE(r.rects.empty());
}

TEST_F(SelectionTest, ExternalRecordsRoundTripAndNameNoAddress) {
  TextSelection s = Range(m_p, 9, m_q, 3);
  s.end = Caret(m_q, 3, 1).start;
  uint8_t a[kExternalPositionSize];
  uint8_t b[kExternalPositionSize];
  ASSERT_EQ(SelectionToExternal(&m_context, s, a, b), 0);
  const ExternalPosition e = DecodeExternalPosition(a);
  EXPECT_EQ(e.text, m_p->paragraphId);
  EXPECT_EQ(e.frameId, uint32_t(m_one->frameId));
  EXPECT_EQ(e.paragraphNumber, 0);
  EXPECT_EQ(e.index, 9);
  EXPECT_EQ(e.codeBefore, ' ');
  EXPECT_EQ(e.codeKind, 2);
  EXPECT_EQ(e.codeWidth, 100);
  EXPECT_EQ(e.style, 1u);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.font, 1u);
  EXPECT_EQ(e.fontHeight, 2400);
  EXPECT_EQ(e.lineY, 1800);
  EXPECT_EQ(e.lineWidth, 800);
  EXPECT_EQ(e.spaceWidth, 100);
  // Field by field, little-endian: the index at byte 12, x at byte 29.
  EXPECT_EQ(a[12], 9);
  EXPECT_EQ(a[29], 100);
  EXPECT_EQ(a[18], ' ');
  EXPECT_EQ(a[20], 2);
  uint8_t again[kExternalPositionSize];
  EncodeExternalPosition(e, again);
  EXPECT_TRUE(std::equal(a, a + kExternalPositionSize, again));
  EXPECT_EQ(DecodeExternalPosition(b).atLineEnd, 1);  // the hyphenated line's end

  TextSelection back;
  ASSERT_EQ(SelectionFromExternal(&m_context, &back, a, b), 0);
  EXPECT_EQ(back.start, s.start);
  EXPECT_EQ(back.end, s.end);
  TextSelection* out = nullptr;
  ExternalPosition moved = e;
  moved.desiredX = 777;
  EncodeExternalPosition(moved, a);
  ASSERT_EQ(MakeSelectionFromExternal(&m_context, a, b, &out), 0);
  EXPECT_EQ(out->start.desiredX, 777);
  EXPECT_EQ(out->start.index, 9);

  // At index 0 the code before is the paragraph end; beyond the count there is none.
  TextPosition p = Caret(m_q, 0).start;
  ASSERT_EQ(PositionToExternal(&m_context, p, a), 0);
  EXPECT_EQ(DecodeExternalPosition(a).codeBefore, 18);
  EXPECT_EQ(DecodeExternalPosition(a).codeKind, 2);
  EXPECT_EQ(DecodeExternalPosition(a).codeWidth, 0);
  EXPECT_EQ(DecodeExternalPosition(a).style, 1u);
  p.index = 99;
  p.line = nullptr;
  ASSERT_EQ(PositionToExternal(&m_context, p, a), 0);
  EXPECT_EQ(DecodeExternalPosition(a).codeBefore, 0);
  EXPECT_EQ(DecodeExternalPosition(a).style, 0u);
  EXPECT_EQ(DecodeExternalPosition(a).x, int32_t(0x80000001));
  EXPECT_EQ(DecodeExternalPosition(a).lineY, int32_t(0x80000001));
}

TEST_F(SelectionTest, ExternalRecordsFromCallersAreCheckedNotFollowed) {
  const TextSelection s = Range(m_p, 9, m_q, 3);
  uint8_t a[kExternalPositionSize];
  uint8_t b[kExternalPositionSize];
  ASSERT_EQ(SelectionToExternal(&m_context, s, a, b), 0);
  const ExternalPosition good = DecodeExternalPosition(a);
  struct Case {
    uint32_t text;
    int32_t paragraph, index;
    int16_t result;
  };
  for (const Case c :
       {Case{good.text + 1, 0, 0, -4}, Case{good.text, 2, 0, -8}, Case{good.text, -1, 0, -8},
        Case{good.text, 1, 6, -8}, Case{good.text, 0, -1, -8}, Case{good.text, 1, 5, 0}}) {
    ExternalPosition e = good;
    e.text = c.text;
    e.paragraphNumber = c.paragraph;
    e.index = c.index;
    EncodeExternalPosition(e, a);
    TextPosition p;
    EXPECT_EQ(PositionFromExternal(&m_context, a, &p), c.result);
  }
  // Arbitrary records never lead anywhere but to a position of the text or a refusal.
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    uint8_t bytes[kExternalPositionSize];
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    if (i % 2) foundation::PutLe32(bytes, good.text);
    if (i % 4 == 1) foundation::PutLe32(bytes + 8, random() % 3);
    TextPosition p;
    const int16_t r = PositionFromExternal(&m_context, bytes, &p);
    ASSERT_TRUE(r == 0 || r == -4 || r == -8) << r;
    if (r == 0) {
      EXPECT_TRUE(p.content == m_p || p.content == m_q);
    }
  }

  // Records the engine did not make are refused with zeroed external records.
  TextSelection untagged = s;
  untagged.tag = 0;
  EXPECT_EQ(SelectionToExternal(&m_context, untagged, a, b), -4);
  EXPECT_TRUE(std::all_of(a, a + kExternalPositionSize, [](uint8_t v) { return v == 0; }));
  TextSelection foreign = s;
  foreign.start.content = reinterpret_cast<ContentNode*>(&foreign);
  EXPECT_EQ(SelectionToExternal(&m_context, foreign, a, b), -4);
  EXPECT_TRUE(std::all_of(b, b + kExternalPositionSize, [](uint8_t v) { return v == 0; }));
}

TEST_F(SelectionTest, AWholeParagraphRunsFromItsStartToItsCount) {
  TextSelection* out = nullptr;
  ASSERT_EQ(SelectWholeParagraph(&m_context, &out, m_q), 0);
  EXPECT_EQ(out->start.index, 0);
  EXPECT_EQ(out->end.index, 5);
  EXPECT_EQ(out->end.line, GetFrameLastLine(m_two));
  EXPECT_EQ(SelectWholeParagraph(&m_context, &out, reinterpret_cast<ContentNode*>(&out)), -4);
}

}  // namespace
}  // namespace textengine
