// A composing set-up for the tests: frames in an engine context, chained, with paragraphs of
// codes of fixed widths (every character 100 wide, spaces the run's space width) composed
// into them as a chain's composer does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "textengine/compose.h"
#include "textengine/linefit.h"
#include "textengine/tests/codefixture.h"
#include "textengine/textframe.h"

namespace textengine::test {

inline constexpr int32_t kCharWidth = 100;

class ComposeFixture : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    m_style = MakeStyle(1000);
  }

  // A run of that font size: space width 100, leading 1200, left-aligned.
  CTextRun* MakeStyle(int32_t size, int32_t leading = -1) {
    CTextRun* run = MakeRun(size);
    run->m_spaceWidth = kCharWidth;
    run->m_lineHeight = leading < 0 ? size * 6 / 5 : leading;
    return run;
  }

  TextFrame* NewFrame(int32_t width, int32_t height) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, ++m_nextId, &frame, width, height), 0);
    return frame;
  }
  // Links the frames into one chain in this order.
  static void Chain(const std::vector<TextFrame*>& frames) {
    for (size_t i = 1; i < frames.size(); ++i)
      InsertNodesAfter(&frames[i - 1]->header, &frames[i]->header);
    RenumberChain(frames[0]);
  }

  // A paragraph of the text behind the last one made (the chain's content is the first).
  ContentNode* AddParagraph(TextFrame* chain, const std::string& text, CTextRun* style = nullptr) {
    if (!style) style = m_style;
    ContentNode* node = CreateContentNode(&m_context, style, m_last, uint16_t(m_paragraphs), 0);
    EXPECT_NE(node, nullptr);
    if (!node) return nullptr;
    std::vector<TextCode> codes;
    for (unsigned char c : text)
      codes.push_back(TextCode{c, 0, c < 32 || c == ' ' ? 0 : kCharWidth});
    EXPECT_EQ(InsertCodeRange(node->codes, node->codeCount, node->codeCapacity, codes.data(),
                              int32_t(codes.size()), 0),
              0);
    if (!m_last) SetChainContent(chain, node);
    m_last = node;
    ++m_paragraphs;
    return node;
  }

  // Composes every paragraph of the chain from its first frame on, as the chain's composer
  // does; the first failure's code.
  int16_t ComposeChain(TextFrame* first) {
    CompositionState state;
    ContentNode* paragraph = first->content;
    TextFrame* frame = first;
    AttachFrameRegion(&m_context, frame, paragraph, &state);
    ComposeResult result;
    int16_t code = 0;
    for (; paragraph; paragraph = NextParagraph(paragraph)) {
      code = ComposeParagraph(&m_context, paragraph, &frame, &state, &result,
                              paragraph == first->content ? 1 : 0);
      if (code != 0) break;
    }
    DetachFrameRegion(&m_context, frame, &state);
    return code;
  }

  static std::vector<TextLine*> LinesOf(const TextFrame* frame) {
    std::vector<TextLine*> out;
    for (TextLine* line = frame->firstLine; line; line = NextLine(line)) out.push_back(line);
    return out;
  }
  static std::vector<int32_t> Ys(const TextFrame* frame) {
    std::vector<int32_t> out;
    for (TextLine* line = frame->firstLine; line; line = NextLine(line)) out.push_back(line->y);
    return out;
  }
  // The code ranges of the frame's lines as "start-end".
  static std::vector<std::string> Ranges(const TextFrame* frame) {
    std::vector<std::string> out;
    for (TextLine* line = frame->firstLine; line; line = NextLine(line))
      out.push_back(std::to_string(line->start) + "-" + std::to_string(line->end));
    return out;
  }

  CTextRun* m_style = nullptr;
  ContentNode* m_last = nullptr;
  int32_t m_paragraphs = 0;
  uintptr_t m_nextId = 0;
};

}  // namespace textengine::test
