// The text engine tests' fixtures: a running graphics engine with the text engine started,
// and small builders of frames and lines.
#pragma once

#include <gtest/gtest.h>

#include "document/textsymbol.h"
#include "graphics/tests/enginesession.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/framerecords.h"

namespace textengine::test {

class TextEngineTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    graphics::test::EngineTest::SetUp();
    ASSERT_TRUE(InitTextEngine());
  }
  void TearDown() override { ShutdownTextEngine(); }
};

// A block that only stands for an owner.
class COwnerBlock : public document::CTextBlock {
 public:
  CSharedObject* Clone() const override { return new COwnerBlock(*this); }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    out = geometry::kEmptyBounds;
  }
  bool HasLayout() const override { return true; }
  bool IsFlowed() const override { return false; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }
};

// A frame of the given size with n lines, each 100 high below the one before.
inline TextFrame* MakeFrame(int32_t width, int32_t height) {
  void* block = AllocEngineBlock(kFrameNodeSize);
  if (!block) return nullptr;
  auto* frame = new (block) TextFrame{};
  InitNodeHeader(&frame->header, NODE_FRAME, kFrameNodeSize);
  frame->width = width;
  frame->height = height;
  return frame;
}

inline TextLine* AddLine(TextFrame* frame, int32_t y) {
  TextLine* line = CreateLine(nullptr, frame, GetFrameLastLine(frame));
  if (!line) return nullptr;
  line->y = y;
  line->bounds = EngineRect{0, y - 80, 500, 100};
  line->width = 500;
  line->top = y - 80;
  line->bottom = y + 20;
  line->end = 10;
  return line;
}

inline void FillFrame(TextFrame* frame, uint32_t lines) {
  for (uint32_t i = 0; i < lines; ++i) AddLine(frame, int32_t(i) * 100 + 80);
}

}  // namespace textengine::test
