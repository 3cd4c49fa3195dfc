// The symbol-level text operations: a change of placement goes into a copy of the block, so
// that every other holder keeps the text it had.
#include "text/symboltext.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "text/tests/textfixture.h"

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

}  // namespace
}  // namespace text::test
