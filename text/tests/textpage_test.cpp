// The page made of a string: its colour against the page's, and the one text symbol of its one
// layer in the current attributes.
#include "text/textpage.h"

#include <gtest/gtest.h>

#include "document/rectshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "foundation/statecontext.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "text/fontlist.h"
#include "text/tests/textfixture.h"
#include "text/textattrs.h"

namespace text {
namespace {

using graphics::ColorSpec;
using graphics::MakeRgbColor;

// The font list, the text attributes and the current fill and line are reached through global
// functions, so what one test sets would reach the next if the fixture did not clear it.
class TextPageTest : public test::TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    DestroyFontList();
    ResetTextAttributeContexts();
  }
  // This state is cleared before the base class frees the font cache and destroys the task
  // registry, the reverse of the order in SetUp.
  void TearDown() override {
    DestroyFontList();
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    ResetTextAttributeContexts();
    TextBlockTest::TearDown();
  }
};

TEST_F(TextPageTest, TheTextNeverTakesThePagesColour) {
  const ColorSpec black = MakeRgbColor(0, 0, 0), white = MakeRgbColor(255, 255, 255);
  const ColorSpec red = MakeRgbColor(255, 0, 0), grey = MakeRgbColor(128, 128, 128);
  // The fill's colour is taken, or the line's when the fill is none. If that equals the page's
  // colour, black replaces it, or white when the page is black. Grey on a grey page thus gives
  // black.
  const struct {
    const char* what;
    bool noFill;  // the current fill is none: the line's colour counts
    ColorSpec fill, line, page, expected;
  } cases[] = {
      {"the fill's colour", false, red, grey, white, red},
      {"the line's colour under no fill", true, red, grey, white, grey},
      {"the page's colour: the dark contrast", false, grey, red, grey, black},
      {"white on white: the dark contrast", false, white, red, white, black},
      {"black on black: the light contrast", false, black, red, black, white},
      {"the line's colour on its own page", true, red, black, black, white},
  };
  for (const auto& c : cases) {
    const graphics::CSolidFill solid(c.fill);
    const graphics::CInvisibleFill none;
    // The two fill classes are unrelated pointer types to the conditional operator, so one arm is
    // cast to their common base.
    foundation::CurrentFillContext().SetObjectClone(
        c.noFill ? static_cast<const graphics::CInteriorFill*>(&none) : &solid, nullptr);
    const graphics::CSolidLineFill line(c.line);
    foundation::CurrentLineContext().SetObjectClone(&line, nullptr);
    EXPECT_TRUE(graphics::EqualColorSpecs(StringTextColor(c.page), c.expected)) << c.what;
  }
  // Nothing current: the dark colour.
  foundation::CurrentFillContext().ClearObject();
  // The last pass left a black line here, which could account for the black result by itself, so
  // the line is cleared along with the fill.
  foundation::CurrentLineContext().ClearObject();
  EXPECT_TRUE(graphics::EqualColorSpecs(StringTextColor(white), black));
}

TEST_F(TextPageTest, ThePageHoldsOneTextSymbolInTheCurrentAttributes) {
  // A negative index means the font was not added. SetCharFace selects the face by this index,
  // narrowed to 16 bits.
  const int32_t face = AddFontToList(m_font);
  ASSERT_GE(face, 0);
  SetCharFace(int16_t(face));
  SetCharBold(1);
  // Red differs from the white page passed below, so it is kept and must turn up as the foreground
  // colour of attribute1.
  const graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  foundation::CurrentFillContext().SetObjectClone(&red, nullptr);
  std::unique_ptr<document::CPage> page =
      CreateTextPageFromString("First\rSecond", MakeRgbColor(255, 255, 255));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->LayerCount(), 1);
  const document::SymbolList& list = page->LayerAt(0)->Symbols();
  ASSERT_EQ(list.GetCount(), 1);
  const document::CSymbol* symbol = document::SymbolList::GetAt(list.GetHeadPosition());
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->Type(), document::SYMTYPE_TEXT);
  const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol));
  ASSERT_NE(block, nullptr);
  // The carriage return comes back as character 0x12. The hex escape ends before the S, which is
  // no hex digit.
  EXPECT_EQ(TextOf(*block), "First\x12Second");
  ASSERT_TRUE(block->Record().font);
  // The bold attribute set above must reach the block's font; 700 is the usual weight of bold.
  EXPECT_GE(block->Record().font->weight, 700);
  ASSERT_TRUE(block->Record().attribute1 && block->Record().attribute1->GetForeColor());
  EXPECT_TRUE(graphics::EqualColorSpecs(*block->Record().attribute1->GetForeColor(),
                                        MakeRgbColor(255, 0, 0)));
  // No outline; the text flows in the 100000-unit square.
  ASSERT_TRUE(block->Record().attribute3);
  // Having no outline is expressed by a line fill of the kind none, not by a null attribute3.
  EXPECT_EQ(block->Record().attribute3->Kind(), graphics::LINEFILL_NONE);
  ASSERT_TRUE(block->Record().flowShape);
  // The cast gives null for any other kind of shape, and the assertion then stops the test before
  // the rectangle is read.
  const auto* rect = dynamic_cast<const document::CRectShape*>(block->Record().flowShape.Get());
  ASSERT_NE(rect, nullptr);
  const geometry::BoundsL frame = rect->Rect();
  EXPECT_EQ(frame.right - frame.left, 100000);
  EXPECT_EQ(frame.bottom - frame.top, 100000);
}

}  // namespace
}  // namespace text
