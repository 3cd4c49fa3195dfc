// The undo state of linked text: every text symbol of a chain on the page, saved as copies
// that hold a chain of their own; a chain recorded once per undo step; and the exchange of
// the chain with its saved state by the document model's restore.
#include "text/chainundo.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "text/tests/textfixture.h"
#include "text/textchain.h"

namespace text::test {
namespace {

using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;

class ChainUndoTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    m_view.position.drawing = &m_drawing;
    ASSERT_NE(m_view.Page(), nullptr);
    document::SetActiveView(&m_view);
    while (m_view.Page()->LayerCount() < 2)
      ASSERT_TRUE(m_view.Page()->AppendLayer(std::make_unique<document::CLayer>()));
    ForgetRecordedChains();
  }
  void TearDown() override {
    ForgetRecordedChains();
    document::SetActiveView(nullptr);
    // The texts go while the text engine still runs.
    for (const auto& layer : m_view.Page()->Layers()) layer->Symbols().ReleaseListItems();
    TextBlockTest::TearDown();
  }
  document::SymbolList& List(uint32_t layer) { return m_view.Page()->LayerAt(layer)->Symbols(); }
  // A text symbol flowing in a rectangle, appended to the layer.
  document::CTextSymbol* AddText(uint32_t layer, const char* text, int32_t i) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    SharedRef<document::CShape> shape(
        new document::CRectShape(BoundsL{i * 5000, 0, i * 5000 + 4000, 6000}, 0));
    auto* symbol = new document::CTextSymbol();
    auto* block = foundation::TryNewShared<CTextBlock>(text, &m_font, nullptr, nullptr, nullptr,
                                                       &paragraph, nullptr, shape.Get());
    AttachTextBlock(block, *symbol);
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }
  static CTextBlock& BlockOf(const CSymbol* symbol) {
    return *const_cast<CTextBlock*>(AsTextBlock(document::GetSymbolTextBlock(symbol)));
  }

  document::CDrawing m_drawing;
  document::CViewRecord m_view;
};

// A chain of three over two layers is recorded whole: one item per symbol with its list and
// index, the saved copies linked among themselves in the chain's order; a second record of
// the same chain in the step is covered; the recorded symbol's item carries the added mark.
TEST_F(ChainUndoTest, AChainIsRecordedOnceWithEverySymbolAndACopiedChain) {
  CSymbol* a = AddText(1, "one two three four five six seven eight nine ten", 0);
  CSymbol* b = AddText(0, "", 1);
  CSymbol* c = AddText(1, "", 2);
  ASSERT_EQ(LinkTextBlocks(BlockOf(b), BlockOf(a)), 1);
  ASSERT_EQ(LinkTextBlocks(BlockOf(c), BlockOf(a)), 1);
  SharedRef<document::LinkedTextUndoState> state(
      foundation::TryNewShared<document::LinkedTextUndoState>());
  ASSERT_TRUE(RecordTextChainForUndo(b, 1, 1, *state.Mutable()));
  EXPECT_EQ(state->covered, 0);
  ASSERT_EQ(state->items.size(), 3u);
  const struct {
    const CSymbol* source;
    uint32_t layer;
    int32_t index;
    int16_t present;
  } expected[] = {{b, 0, 0, 1}, {a, 1, 0, 0}, {c, 1, 1, 0}};
  const TextChainCell* copied = nullptr;
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const document::LinkedTextUndoItem& item = state->items[k];
    EXPECT_EQ(item.source, expected[k].source);
    EXPECT_EQ(item.list, &List(expected[k].layer));
    EXPECT_EQ(item.index, expected[k].index);
    EXPECT_EQ(item.present, expected[k].present);
    ASSERT_TRUE(item.symbol);
    const CTextBlock& saved = BlockOf(item.symbol.Get());
    EXPECT_NE(&saved, &BlockOf(item.source));
    ASSERT_NE(saved.ChainCell(), nullptr);
    EXPECT_NE(saved.ChainCell(), BlockOf(a).ChainCell());
    if (copied) {
      EXPECT_EQ(saved.ChainCell(), copied);
    }
    copied = saved.ChainCell();
  }
  EXPECT_EQ(ChainHead(nullptr, copied)->Owner(), state->items[1].symbol.Get());

  // The same chain again in the step: covered, and its added mark goes to the first record.
  SharedRef<document::LinkedTextUndoState> again(
      foundation::TryNewShared<document::LinkedTextUndoState>());
  ASSERT_TRUE(RecordTextChainForUndo(c, 1, 1, *again.Mutable()));
  EXPECT_EQ(again->covered, 1);
  EXPECT_TRUE(again->items.empty());
  EXPECT_EQ(state->items[2].present, 1);
  // A new step records it anew.
  ForgetRecordedChains();
  ASSERT_TRUE(RecordTextChainForUndo(c, 1, 0, *again.Mutable()));
  EXPECT_EQ(again->covered, 0);
  EXPECT_EQ(again->items.size(), 3u);
}

// A chain not wholly on the page, an unchained text and no active page are not recorded.
TEST_F(ChainUndoTest, AChainNotWhollyOnThePageIsNotRecorded) {
  CSymbol* a = AddText(0, "text", 0);
  CSymbol* alone = AddText(0, "alone", 2);
  SharedRef<document::CTextSymbol> elsewhere(new document::CTextSymbol());
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  SharedRef<document::CShape> shape(new document::CRectShape(BoundsL{0, 0, 4000, 6000}, 0));
  AttachTextBlock(foundation::TryNewShared<CTextBlock>("", &m_font, nullptr, nullptr, nullptr,
                                                       &paragraph, nullptr, shape.Get()),
                  *elsewhere.Mutable());
  ASSERT_EQ(LinkTextBlocks(BlockOf(elsewhere.Get()), BlockOf(a)), 1);
  document::LinkedTextUndoState state;
  EXPECT_FALSE(RecordTextChainForUndo(a, 1, 0, state));
  EXPECT_FALSE(RecordTextChainForUndo(alone, 1, 0, state));
  EXPECT_TRUE(state.items.empty());
  document::SetActiveView(nullptr);
  EXPECT_FALSE(RecordTextChainForUndo(a, 1, 0, state));
}

// Installed as the document model's call, a linked text symbol's capture holds the chain's
// state, and restoring it exchanges the whole chain with the saved one and back.
TEST_F(ChainUndoTest, RestoringTheStateExchangesTheWholeChain) {
  document::DocumentUpcalls calls = document::GetDocumentUpcalls();
  AddTextDocumentCalls(calls);
  document::CScopedDocumentUpcalls installed(calls);
  CSymbol* a = AddText(0, "one two three four five six seven eight nine ten", 0);
  CSymbol* b = AddText(0, "", 1);
  ASSERT_EQ(LinkTextBlocks(BlockOf(b), BlockOf(a)), 1);
  document::CUndoSymbolSwap record(&List(0), 1, b, 0);
  ASSERT_NE(record.TextState(), nullptr);
  ASSERT_EQ(record.TextState()->items.size(), 2u);
  const CSymbol* savedA = record.TextState()->items[0].symbol.Get();
  const CSymbol* savedB = record.TextState()->items[1].symbol.Get();
  document::RestoreLinkedText(*record.textState);
  EXPECT_EQ(document::SymbolList::GetAt(List(0).FindIndex(0)), savedA);
  EXPECT_EQ(document::SymbolList::GetAt(List(0).FindIndex(1)), savedB);
  EXPECT_EQ(ChainCount(BlockOf(savedA).ChainCell()), 2u);
  std::string chars;
  GetSymbolPlainText(BlockOf(savedA).Layout(), chars, BlockOf(savedA).Record());
  EXPECT_EQ(chars, "one two three four five six seven eight nine ten");
  document::RestoreLinkedText(*record.textState);
  EXPECT_EQ(document::SymbolList::GetAt(List(0).FindIndex(0)), a);
  EXPECT_EQ(document::SymbolList::GetAt(List(0).FindIndex(1)), b);
  // Unlinking through the document model's call.
  document::GetDocumentUpcalls().unlinkText(*b);
  EXPECT_EQ(BlockOf(a).ChainCell(), nullptr);
}

}  // namespace
}  // namespace text::test
