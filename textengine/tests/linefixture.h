// Composed lines made by hand for the tests of drawing and measuring lines: a frame of the
// measuring context with paragraphs of given codes and lines over given ranges, and a
// drawing callback that records every glyph run it is handed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textengine/glyphrun.h"
#include "textengine/tests/codefixture.h"
#include "textengine/textframe.h"

namespace textengine::test {

struct RecordedRun {
  int32_t x = 0;
  int32_t y = 0;
  const CTextRun* run = nullptr;
  uint8_t variant = 0;
  const graphics::FontRecord* dropCapFont = nullptr;
  std::vector<GlyphEntry> glyphs;

  std::string Text() const {
    std::string s;
    for (const GlyphEntry& g : glyphs) s += char(g.character);
    return s;
  }
  int64_t Advance() const {
    int64_t sum = 0;
    for (const GlyphEntry& g : glyphs) sum += g.xAdvance + g.yAdvance;
    return sum;
  }
};

struct GlyphRecorder {
  std::vector<RecordedRun> runs;
  int16_t answer = 7;

  static int16_t Record(CTextLayout*, const GlyphRun& run, uintptr_t value) {
    auto* self = reinterpret_cast<GlyphRecorder*>(value);
    RecordedRun r;
    r.x = run.x;
    r.y = run.y;
    r.run = run.run;
    r.variant = run.variant;
    r.dropCapFont = run.dropCapFont;
    r.glyphs.assign(run.glyphs, run.glyphs + run.count);
    self->runs.push_back(std::move(r));
    return self->answer;
  }
  GlyphDrawer Drawer(int16_t mode = 1) {
    GlyphDrawer d;
    d.callback = &Record;
    d.value = reinterpret_cast<uintptr_t>(this);
    d.directionMode = mode;
    return d;
  }
};

class LineTest : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(CreateTextFrame(&m_context, 1, &m_frame, 100000, 100000), 0);
  }

  // A paragraph of the codes in one run, appended to the frame's content.
  ContentNode* AddParagraph(const std::vector<TextCode>& codes, CTextRun* run) {
    ContentNode* p = CreateContentNode(&m_context, run, m_last, 0, 0);
    if (!p) return nullptr;
    if (!m_frame->content) SetChainContent(m_frame, p);
    m_last = p;
    EXPECT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes.data(),
                              int32_t(codes.size()), 0),
              0);
    return p;
  }
  // Characters of one width each.
  static std::vector<TextCode> Chars(const std::string& text, int32_t width) {
    std::vector<TextCode> out;
    for (char c : text) out.push_back(TextCode{uint8_t(c), 0, width});
    return out;
  }
  TextLine* AddLine(ContentNode* p, int32_t start, int32_t end, int32_t x, int32_t y) {
    TextLine* line = CreateLine(p, m_frame, GetFrameLastLine(m_frame));
    if (!line) return nullptr;
    line->start = start;
    line->end = end;
    line->x = x;
    line->y = y;
    return line;
  }

  TextFrame* m_frame = nullptr;
  ContentNode* m_last = nullptr;
  GlyphRecorder m_recorder;
};

}  // namespace textengine::test
