// The text block tests' set-up: the graphics engine with the text engine started, a font
// that measures (Liberation Sans), and builders of plain and composed blocks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textsymbolstream.h"
#include "textengine/fontcache.h"
#include "textengine/paragraph.h"
#include "textengine/tests/codefixture.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textstyle.h"

namespace text::test {

class TextBlockTest : public textengine::test::TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    RegisterTextFileHandlers();
    textengine::FreeFontCache();
    m_font = textengine::test::FaceRecord("Liberation Sans", 2400);
  }
  void TearDown() override {
    textengine::FreeFontCache();
    foundation::DestroyTaskRegistry(m_registry);
    TextEngineTest::TearDown();
  }

  // A plain block of the text in the test font.
  foundation::SharedRef<CTextBlock> Plain(const char* text) {
    return foundation::SharedRef<CTextBlock>(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  // A composed frame text of the text in the test font (a default paragraph), composed in a
  // frame of the width at the origin unless compose is false.
  foundation::SharedRef<CTextBlock> Composed(const char* text, int32_t width = kUnboundedFrameWidth,
                                             bool compose = true) {
    textengine::ParagraphRecord paragraph;
    foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, nullptr, true));
    EXPECT_TRUE(block);
    if (!block) return block;
    CTextBlock* own = Own(block);
    own->Record().frameWidth = width;
    if (compose) {
      EXPECT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, *own), 0);
    }
    return block;
  }
  // The block itself, to change (a text block is never copied on write).
  static CTextBlock* Own(foundation::SharedRef<CTextBlock>& block) { return block.Mutable(); }
  // The characters of the text.
  static std::string TextOf(const CTextBlock& block) {
    std::string text;
    GetSymbolPlainText(block.Layout(), text, block.Record());
    return text;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  graphics::FontRecord m_font{};
};

}  // namespace text::test
