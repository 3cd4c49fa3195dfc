// Attribute changes of whole texts and of selected text symbols: the record setters' masks and
// limits, the scaled leading of the paragraph walk, the chain's head taking a change made on
// any of its blocks, a selection's bounds over a chain, and deleting a symbol of a chain.
#include "text/applytext.h"

#include <gtest/gtest.h>

#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "text/tests/textfixture.h"
#include "text/textchain.h"
#include "textengine/enginecontext.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"
#include "textengine/textrun.h"

namespace text::test {
namespace {

using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;

class ApplyTextTest : public TextBlockTest {
 protected:
  // A text symbol flowing in a rectangle (or frame text), under a scale.
  SharedRef<document::CTextSymbol> Text(bool shaped, int32_t i = 0, double scale = 1.0) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    paragraph.leading = 800;
    SharedRef<document::CShape> shape(
        new document::CRectShape(BoundsL{i * 5000, 0, i * 5000 + 4000, 6000}, 0));
    SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol());
    AttachTextBlock(
        foundation::TryNewShared<CTextBlock>(
            i == 0 ? "one two three four five six seven" : "", &m_font, nullptr, nullptr, nullptr,
            &paragraph, nullptr, shaped ? shape.Get() : nullptr, nullptr, !shaped),
        *symbol.Mutable());
    geometry::TransformRecord t;
    t.matrix.m11 = t.matrix.m22 = scale;
    symbol.Mutable()->SetTransform(t);
    return symbol;
  }
  static CTextBlock& BlockOf(const CSymbol* symbol) {
    return *const_cast<CTextBlock*>(AsTextBlock(document::GetSymbolTextBlock(symbol)));
  }
};

// Justified alignment does not take on frame text but does in a shape; margins are clamped.
TEST_F(ApplyTextTest, TheParagraphSetterKeepsItsLimits) {
  textengine::ParagraphRecord paragraph;
  paragraph.alignment = textengine::ALIGN_JUSTIFY;
  paragraph.leftMargin = 300000000;
  paragraph.rightMargin = 120;
  const uint16_t mask = textengine::PARAMASK_ALIGNMENT | textengine::PARAMASK_LEFT_MARGIN |
                        textengine::PARAMASK_RIGHT_MARGIN;
  for (const bool shaped : {false, true}) {
    SCOPED_TRACE(shaped ? "in a shape" : "frame text");
    SharedRef<document::CTextSymbol> symbol = Text(shaped);
    CTextBlock& block = BlockOf(symbol.Get());
    const int16_t before = block.Record().paragraph->alignment;
    ApplyChainParagraph(paragraph, &mask, true, block);
    EXPECT_EQ(block.Record().paragraph->alignment,
              shaped ? int16_t(textengine::ALIGN_JUSTIFY) : before);
    EXPECT_EQ(block.Record().paragraph->leftMargin, kMaxParagraphMargin);
    EXPECT_EQ(block.Record().paragraph->rightMargin, 120);
  }
}

// A leading of 1200 shows as asked on shape texts scaled 2 and 4 (600 and 300 in their
// records); frame text keeps its own.
TEST_F(ApplyTextTest, TheParagraphWalkScalesTheLeadingAndFrameTextKeepsIts) {
  textengine::ParagraphRecord paragraph;
  paragraph.leading = 1200;
  const ParagraphApply data{textengine::PARAMASK_LEADING, &paragraph};
  const struct {
    bool shaped;
    double scale;
    int32_t leading;
  } cases[] = {{true, 2.0, 600}, {true, 4.0, 300}, {false, 2.0, 800}, {true, 1.0, 1200}};
  for (const auto& c : cases) {
    SharedRef<document::CTextSymbol> symbol = Text(c.shaped, 0, c.scale);
    int16_t out = 1;
    EXPECT_EQ(ApplyParagraphToSymbol(out, symbol.Get(), data), 1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(BlockOf(symbol.Get()).Record().paragraph->leading, c.leading) << c.scale;
  }
  EXPECT_EQ(paragraph.leading, 1200);
}

// A change made through any block of a chain is the head's; the selection's bounds take in
// every frame of the chain; deleting one symbol of three leaves the other two linked, and so
// does doing the deletion again after an undo.
TEST_F(ApplyTextTest, ChangesAndDeletionsOfAChain) {
  SharedRef<document::CTextSymbol> a = Text(true, 0), b = Text(true, 1), c = Text(true, 2);
  ASSERT_EQ(LinkTextBlocks(BlockOf(b.Get()), BlockOf(a.Get())), 1);
  ASSERT_EQ(LinkTextBlocks(BlockOf(c.Get()), BlockOf(a.Get())), 1);
  int16_t out = 1;
  SetSelectedTextHyphenation(out, c.Get(), 1);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(BlockOf(a.Get()).Record().hyphenation, 1);
  EXPECT_EQ(BlockOf(c.Get()).Record().hyphenation, 0);
  SetSelectedTextAlignment(out, b.Get(), 3);
  EXPECT_EQ(GetTextAlignment(BlockOf(a.Get()).Record()), 3);

  SelectionBounds bounds;
  AddChainBoundsToSelection(bounds, b.Get());
  EXPECT_EQ(bounds.count, 1);
  EXPECT_LE(bounds.frames.left, a->GetBounds().left);
  EXPECT_GE(bounds.frames.right, c->GetBounds().right);
  EXPECT_EQ(bounds.symbols.left, b->GetBounds().left);

  document::SymbolList layer, undo;
  for (const auto* s : {a.Get(), b.Get(), c.Get()}) layer.InsertSharedInList(nullptr, s);
  BoundsL repaint = geometry::kEmptyBounds;
  EXPECT_EQ(DeleteSelectedSymbol(undo, nullptr, layer, b.Get(), repaint), 1);
  EXPECT_EQ(layer.GetCount(), 2u);
  EXPECT_EQ(undo.GetCount(), 1u);
  EXPECT_FALSE(geometry::IsRectEmptyL(repaint));
  EXPECT_EQ(BlockOf(b.Get()).ChainCell(), nullptr);
  EXPECT_EQ(ChainCount(BlockOf(a.Get()).ChainCell()), 2u);
  EXPECT_EQ(BlockOf(c.Get()).ChainCell(), BlockOf(a.Get()).ChainCell());

  // Undone, the text is linked again; done again, it leaves the chain first.
  ASSERT_EQ(LinkTextBlocks(BlockOf(b.Get()), BlockOf(a.Get())), 1);
  ASSERT_EQ(ChainCount(BlockOf(a.Get()).ChainCell()), 3u);
  out = 1;
  EXPECT_EQ(RedoDeleteUnlinkText(out, undo), 1);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(BlockOf(b.Get()).ChainCell(), nullptr);
  EXPECT_EQ(ChainCount(BlockOf(a.Get()).ChainCell()), 2u);
  out = 1;
  EXPECT_EQ(RedoDeleteUnlinkText(out, undo), 1);
  EXPECT_EQ(out, 1);
  layer.ReleaseListItems();
  undo.ReleaseListItems();
}

// A font on a scaled text keeps its apparent size with flag 1, and is taken as it is without;
// the runs of the text take it as the record does.
TEST_F(ApplyTextTest, AFontOnAScaledTextKeepsItsApparentSizeWhenAsked) {
  const graphics::FontRecord font = textengine::test::FaceRecord("Liberation Serif", 3000);
  for (const auto& [flags, size] : {std::pair{uint16_t(1), 1500}, std::pair{uint16_t(0), 3000}}) {
    SharedRef<document::CTextSymbol> symbol = Text(true, 0, 2.0);
    const FontApply data{flags, textengine::FONTMASK_SIZE | textengine::FONTMASK_FACE, &font};
    EXPECT_EQ(ApplyFontToSymbol(symbol.Get(), data), 1);
    const graphics::FontRecord* applied = BlockOf(symbol.Get()).Record().font.get();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(int32_t{applied->height}, size);
    EXPECT_STREQ(applied->faceName, "Liberation Serif");
    // The characters' run took it too.
    const textengine::EngineContext* context = BlockOf(symbol.Get()).Layout()->Context();
    ASSERT_TRUE(context && context->frames && context->frames->content);
    const textengine::CTextRun* run = context->frames->content->runs[0].style;
    EXPECT_EQ(int32_t{run->m_font->height}, size);
    EXPECT_STREQ(run->m_font->faceName, "Liberation Serif");
  }
}

}  // namespace
}  // namespace text::test
