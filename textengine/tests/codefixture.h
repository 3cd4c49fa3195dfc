// A measuring set-up for the code tests: an engine context on a layout that measures in a
// render context without a device, and runs in Liberation Sans.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/rendercontext.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fontcache.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"

namespace textengine::test {

inline graphics::FontRecord FaceRecord(const char* name, int32_t height) {
  graphics::FontRecord f{};
  std::strncpy(f.faceName, name, sizeof f.faceName - 1);
  f.height = height;
  f.weight = 400;
  return f;
}

class CodeTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    FreeFontCache();
    m_render.InitWithoutDevice();
    m_layout.SetRenderContext(&m_render);
    ASSERT_EQ(InitEngineContext(&m_context, &m_layout), 0);
  }
  void TearDown() override {
    FreeEngineBlock(m_codes);
    FreeEngineBlock(m_runs);
    DestroyEngineContext(&m_context);
    m_made.clear();
    FreeFontCache();
    TextEngineTest::TearDown();
  }

  // A run in the face at the size, with its paragraph and style records.
  CTextRun* MakeRun(int32_t height, const char* face = "Liberation Sans") {
    auto run = std::make_unique<CTextRun>();
    run->m_font = std::make_unique<graphics::FontRecord>(FaceRecord(face, height));
    run->m_paragraph = std::make_unique<ParagraphRecord>();
    run->m_style = std::make_unique<TextStyleRecord>();
    run->m_spaceWidth = height / 4;
    run->m_lineHeight = height * 6 / 5;
    m_made.push_back(std::move(run));
    return m_made.back().get();
  }
  // The plain advance of a character in a run's font.
  int32_t Advance(CTextRun* run, uint16_t code) {
    return GetCharAdvance(&m_layout, RunMeasure{run->m_font.get(), run}, code);
  }

  // The test's paragraph: text in one run, a capacity of count + spare + 1.
  void SetText(const char* text, CTextRun* run, int32_t spare = 20) {
    FreeEngineBlock(m_codes);
    FreeEngineBlock(m_runs);
    m_codes = nullptr;
    m_runs = nullptr;
    m_count = 0;
    m_capacity = 0;
    const int32_t n = int32_t(std::strlen(text));
    ASSERT_EQ(GrowCodeArray(m_codes, m_capacity, n + spare + 1), 0);
    for (int32_t i = 0; i < n; ++i) m_codes[i] = TextCode{uint8_t(text[i]), 0, 0};
    m_count = n;
    SetEndCode(&m_codes[n]);
    m_runCapacity = 0;
    ASSERT_EQ(InitContentRuns(m_runs, m_runCount, m_runCapacity, run), 1);
  }
  std::vector<uint16_t> Types() const {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < m_count; ++i) out.push_back(m_codes[i].type);
    EXPECT_EQ(m_codes[m_count].type, CODE_END);
    return out;
  }

  graphics::CRenderContext m_render;
  CTextLayout m_layout;
  EngineContext m_context;
  std::vector<std::unique_ptr<CTextRun>> m_made;
  TextCode* m_codes = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
  CodeRun* m_runs = nullptr;
  int32_t m_runCount = 0;
  int32_t m_runCapacity = 0;
};

}  // namespace textengine::test
