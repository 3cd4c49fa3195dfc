// The symbol-level text operations: a change of placement goes into a copy of the block, so
// that every other holder keeps the text it had.
#include "text/symboltext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "text/tests/textfixture.h"
#include "text/textsymbolstream.h"

namespace text::test {
namespace {

using foundation::SharedRef;

// The justification and the vertical alignment: a new value leaves the block that another
// holder (an undo record) shares as it was and gives the symbol a copy; the same value
// changes nothing.
TEST_F(TextBlockTest, APlacementChangeLeavesASharedBlockToItsOtherHolders) {
  const struct {
    const char* what;
    bool composed;
    bool justification;
  } cases[] = {{"plain justification", false, true},
               {"plain alignment", false, false},
               {"composed justification", true, true},
               {"composed alignment", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SharedRef<CTextBlock> held = c.composed ? Composed("held") : Plain("held");
    SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol());
    ASSERT_EQ(AttachTextBlock(Own(held), *symbol.Mutable()), 1);
    const int16_t before =
        c.justification ? GetTextJustification(held->Record()) : GetTextAlignment(held->Record());
    // The same value: the symbol keeps the block.
    EXPECT_TRUE(c.justification ? SetSymbolTextJustification(before, *symbol.Mutable())
                                : SetSymbolTextAlignment(before, *symbol.Mutable()));
    EXPECT_EQ(symbol->Block(), held.Get());
    const int16_t value =
        c.justification ? int16_t(textengine::ALIGN_CENTRE) : int16_t(VALIGN_BOTTOM);
    EXPECT_TRUE(c.justification ? SetSymbolTextJustification(value, *symbol.Mutable())
                                : SetSymbolTextAlignment(value, *symbol.Mutable()));
    const CTextBlock* now = GetSymbolDataRef(symbol.Get());
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, held.Get());
    EXPECT_EQ(now->Owner(), symbol.Get());
    EXPECT_EQ(
        c.justification ? GetTextJustification(now->Record()) : GetTextAlignment(now->Record()),
        value);
    EXPECT_EQ(
        c.justification ? GetTextJustification(held->Record()) : GetTextAlignment(held->Record()),
        before);
    EXPECT_EQ(TextOf(*now), TextOf(*held));
  }
}

// Only a text symbol has a text block.
TEST_F(TextBlockTest, OnlyATextSymbolWithATextHasABlock) {
  SharedRef<document::CSymbol> shape(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 10, 10})));
  EXPECT_EQ(GetSymbolDataRef(shape.Get()), nullptr);
  EXPECT_EQ(GetSymbolDataRef(nullptr), nullptr);
  SharedRef<document::CTextSymbol> empty(new document::CTextSymbol());
  EXPECT_EQ(GetSymbolDataRef(empty.Get()), nullptr);
  SharedRef<CTextBlock> block = Plain("x");
  SharedRef<document::CTextSymbol> text(new document::CTextSymbol(Own(block)));
  EXPECT_EQ(GetSymbolDataRef(text.Get()), block.Get());
}

// The flag query: the second text class answers 28 whatever it holds; the first 16 for text
// flowing in a shape and 0 for frame text.
TEST_F(TextBlockTest, TheSecondTextClassAnswers28AndShapeText16) {
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  SharedRef<document::CShape> shape(new document::CRectShape({0, 0, 5000, 5000}, 0));
  SharedRef<CTextBlock> shaped(foundation::TryNewShared<CTextBlock>(
      "in a shape", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  ASSERT_TRUE(shaped);
  const struct {
    uint32_t classCode;
    CTextBlock* block;
    uint32_t bits;
  } cases[] = {
      {document::CLASSCODE_TEXT_SYMBOL, nullptr, 0},
      {document::CLASSCODE_TEXT_SYMBOL, Own(shaped), 16},
      {document::CLASSCODE_TEXT_SYMBOL_VARIANT, nullptr, 28},
      {document::CLASSCODE_TEXT_SYMBOL_VARIANT, Own(shaped), 28},
  };
  for (const auto& c : cases) {
    SharedRef<CStoredTextSymbol> symbol(new CStoredTextSymbol(c.block, c.classCode));
    EXPECT_EQ(symbol->GetCapabilities(), c.bits) << std::hex << c.classCode;
  }
  SharedRef<CTextBlock> frame = Composed("frame text");
  EXPECT_EQ(
      SharedRef<document::CTextSymbol>(new document::CTextSymbol(Own(frame)))->GetCapabilities(),
      0u);
}

// The element interface of a text symbol shows and changes its text's attributes; each setter
// takes its own override bits from the caller's high word and keeps the others.
TEST_F(TextBlockTest, TheElementSettersChangeTheTextAndTheirOverrideBits) {
  const graphics::CSolidFill fill(graphics::MakeRgbColor(200, 0, 0), 1);
  const graphics::CWideLineFill line;
  const graphics::CCustomLineStyle style;
  const graphics::FontRecord font = textengine::test::FaceRecord("Liberation Serif", 1800);
  SharedRef<CTextBlock> block = Plain("attributes");
  SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol(Own(block)));
  document::CTextSymbol& s = *symbol.Mutable();
  const struct {
    const char* what;
    std::function<void(uint32_t)> set;
    std::function<bool()> shown;
    uint16_t mask;
  } cases[] = {
      {"line fill", [&](uint32_t f) { s.SetAttr1(&line, f); },
       [&] { return s.GetAttr1() && block->Record().attribute3.get() == s.GetAttr1(); }, 0x0003},
      {"interior fill", [&](uint32_t f) { s.SetAttr3(&fill, f); },
       [&] { return s.GetAttr3() && block->Record().attribute1.get() == s.GetAttr3(); }, 0x0030},
      {"line style", [&](uint32_t f) { s.SetAttr4(&style, f); },
       [&] { return s.GetAttr4() && block->Record().attribute4.get() == s.GetAttr4(); }, 0x0808},
      {"font", [&](uint32_t f) { s.SetAttr5(&font, f); },
       [&] { return s.GetAttr5() && std::string(s.GetAttr5()->faceName) == "Liberation Serif"; },
       0x4040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.SetAttrOverrides(0x8100);
    c.set(0xFFFF0000u);
    EXPECT_TRUE(c.shown());
    EXPECT_EQ(s.AttrOverrides(), 0x8100 | c.mask);
    c.set(0x0000FFFFu);
    EXPECT_EQ(s.AttrOverrides(), 0x8100);
    EXPECT_EQ(GetSymbolDataRef(&s), block.Get());
  }
  // Without a text nothing is set and no bit taken.
  SharedRef<document::CTextSymbol> empty(new document::CTextSymbol());
  empty.Mutable()->SetAttr1(&line, 0xFFFF0000u);
  EXPECT_EQ(empty->GetAttr1(), nullptr);
  EXPECT_EQ(empty->AttrOverrides(), 0);
}

}  // namespace
}  // namespace text::test
