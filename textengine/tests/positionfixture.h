// A composed text built by hand for the position, selection and caret tests: paragraphs of
// codes 100 units wide (unless given), laid into lines of frames of one chain exactly where
// the test says, with a run in Liberation Sans so that hyphens and adjustments measure.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/tests/codefixture.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"

namespace textengine::test {

inline constexpr int32_t kCodeWidth = 100;
inline constexpr int32_t kLineHeight = 1000;

class PositionTest : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    m_run = MakeRun(2400);
  }

  // A frame at the end of the chain (the chain's content is its first paragraph).
  TextFrame* AddFrame(int32_t width = 5000, int32_t height = 10000) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, 1000 + m_frames.size(), &frame, width, height), 0);
    if (!m_frames.empty()) InsertNodesAfter(&m_frames.back()->header, &frame->header);
    m_frames.push_back(frame);
    RenumberChain(frame);
    if (!m_paragraphs.empty()) SetChainContent(frame, m_paragraphs.front());
    return frame;
  }

  // A paragraph of the text's characters; '~' stands for a code with a hyphenation point
  // after it (the character 'x'), every code kCodeWidth wide.
  ContentNode* AddParagraph(const char* text) {
    ContentNode* previous = m_paragraphs.empty() ? nullptr : m_paragraphs.back();
    ContentNode* p =
        CreateContentNode(&m_context, m_run, previous, uint16_t(m_paragraphs.size()), 0);
    EXPECT_NE(p, nullptr);
    const int32_t n = int32_t(std::strlen(text));
    EXPECT_EQ(GrowCodeArray(p->codes, p->codeCapacity, n + 1), 0);
    for (int32_t i = 0; i < n; ++i) {
      const bool point = text[i] == '~';
      p->codes[i] = TextCode{uint16_t(point ? 'x' : uint8_t(text[i])),
                             uint16_t(point ? CODEFLAG_HYPHEN_POINT : 0), kCodeWidth};
    }
    p->codeCount = n;
    SetEndCode(&p->codes[n]);
    m_paragraphs.push_back(p);
    for (TextFrame* f : m_frames) f->content = m_paragraphs.front();
    return p;
  }

  // A line of the paragraph's codes [start, end) at the bottom of the frame, at x.
  TextLine* AddLine(TextFrame* frame, ContentNode* p, int32_t start, int32_t end, int32_t x = 0) {
    TextLine* last = GetFrameLastLine(frame);
    TextLine* line = CreateLine(p, frame, last);
    EXPECT_NE(line, nullptr);
    const int32_t top = last ? last->bounds.top + last->bounds.height : 0;
    line->y = top + 800;
    line->top = top;
    line->bottom = top + kLineHeight;
    line->x = x;
    line->start = start;
    line->end = end;
    int64_t width = 0;
    for (int32_t i = start; i < end; ++i) width += p->codes[i].value;
    line->width = int32_t(width);
    line->spanWidth = frame->width;
    line->bounds = EngineRect{x, top, line->width, kLineHeight};
    int16_t number = 0;
    for (TextLine* l = PrevLineInChain(line); l && l->content == p; l = PrevLineInChain(l))
      ++number;
    line->lineNumber = number;
    if (number == 0) p->firstLine = line;
    line->paragraphEnd = end >= p->codeCount ? 1 : 0;
    return line;
  }

  // The lines of every paragraph, broken every `perLine` codes, one frame.
  void Compose(int32_t perLine, TextFrame* frame) {
    for (ContentNode* p : m_paragraphs) {
      if (p->codeCount == 0) AddLine(frame, p, 0, 0);
      for (int32_t s = 0; s < p->codeCount; s += perLine)
        AddLine(frame, p, s, std::min(s + perLine, p->codeCount));
    }
  }

  // A caret shown where the index is.
  TextSelection Caret(ContentNode* p, int32_t index, int16_t atLineEnd = 0) {
    TextSelection s;
    s.start.content = p;
    s.start.index = index;
    s.start.atLineEnd = atLineEnd;
    EXPECT_EQ(UpdatePosition(&m_context, &s.start), 0);
    s.end = s.start;
    return s;
  }
  TextSelection Range(ContentNode* a, int32_t i, ContentNode* b, int32_t j) {
    TextSelection s = Caret(a, i);
    s.end = Caret(b, j).start;
    return s;
  }

  int32_t HyphenWidth() {
    SelectRunForMeasuring(&m_context, m_run);
    return m_context.measuring.hyphenWidth;
  }

  CTextRun* m_run = nullptr;
  std::vector<TextFrame*> m_frames;
  std::vector<ContentNode*> m_paragraphs;
};

}  // namespace textengine::test
