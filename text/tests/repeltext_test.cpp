// Text that repelling symbols push away: the page's record, its checksum and the re-flow, on a
// page holding a text flowing in a wide rectangle and a rectangle over its left half.
#include "text/repeltext.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/drawdocument.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "text/blockops.h"
#include "text/tests/textfixture.h"
#include "text/textblock.h"
#include "textengine/framerecords.h"
#include "textengine/paragraph.h"

namespace text::test {
namespace {

using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;

class RepelTextTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    ASSERT_TRUE(m_page.InsertLayer(0, std::make_unique<document::CLayer>()));
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    SharedRef<document::CShape> shape(
        foundation::TryNewShared<document::CRectShape>(BoundsL{0, 0, 20000, 6000}, 0));
    auto* block = foundation::TryNewShared<CTextBlock>(
        "words and more words that fill the lines of the text from side to side", &m_font, nullptr,
        nullptr, nullptr, &paragraph, nullptr, shape.Get());
    SharedRef<CTextBlock> holdBlock(block);
    auto* text = foundation::TryNewShared<document::CTextSymbol>();
    m_text.Set(text);
    AttachTextBlock(block, *text);
    m_repeller.Set(foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(BoundsL{0, 0, 10000, 6000}, 0)));
    Symbols().InsertSharedInList(nullptr, m_text.Get());
    Symbols().InsertSharedInList(nullptr, m_repeller.Get());
  }
  document::SymbolList& Symbols() { return m_page.LayerAt(0)->Symbols(); }
  // The symbol the layer holds, changed in place.
  CSymbol& Repeller() { return *const_cast<CSymbol*>(m_repeller.Get()); }
  void SetRepels(int16_t on) { Repeller().Props().SetProperty(document::PROP_LAYOUT_WATCH, on); }
  // The left edge of the text's first line, in the frame.
  int32_t FirstLineLeft() {
    auto* block = const_cast<CTextBlock*>(
        AsTextBlock(static_cast<const document::CTextSymbol*>(m_text.Get())->Block()));
    textengine::TextFrame* frame = BlockFrame(*block);
    return frame && frame->firstLine ? frame->firstLine->bounds.left : -1;
  }
  // The repeller selected alone, as a view's selection refresh finds it.
  BoundsL RefreshSelection(document::CDrawDocument& document) {
    document::CSelection selection;
    selection.SelectNode(0, Symbols(), Symbols().Find(m_repeller.Get()));
    selection.Commit();
    BoundsL repaint = geometry::kEmptyBounds;
    UpdateSelectionRepel(m_page, selection, document, repaint);
    return repaint;
  }
  document::CPage m_page;
  SharedRef<CSymbol> m_text;
  SharedRef<CSymbol> m_repeller;
};

TEST_F(RepelTextTest, APageWithoutRepellingSymbolsKeepsNoRecord) {
  document::CDrawDocument document;
  BoundsL repaint = geometry::kEmptyBounds;
  TrackPageRepel(document, m_page, repaint);
  EXPECT_TRUE(document.RepelRecords().records.empty());
  EXPECT_TRUE(geometry::IsRectEmptyL(RefreshSelection(document)));
  EXPECT_TRUE(document.RepelRecords().records.empty());
}

TEST_F(RepelTextTest, TheTextFlowsAroundTheRepellerOnceForEachChange) {
  const int32_t before = FirstLineLeft();
  SetRepels(1);
  document::CDrawDocument document;
  BoundsL repaint = geometry::kEmptyBounds;
  TrackPageRepel(document, m_page, repaint);
  ASSERT_EQ(document.RepelRecords().records.size(), 1u);
  EXPECT_FALSE(geometry::IsRectEmptyL(repaint));
  // The first line now starts right of the repelling rectangle.
  EXPECT_LT(before, 10000);
  EXPECT_GE(FirstLineLeft(), 10000);
  // A refresh without a change flows nothing again.
  EXPECT_TRUE(geometry::IsRectEmptyL(RefreshSelection(document)));
  // Moved away to the right, the repeller lets the text back: one re-flow, then none.
  Repeller().OffsetL({30000, 0});
  EXPECT_FALSE(geometry::IsRectEmptyL(RefreshSelection(document)));
  EXPECT_EQ(FirstLineLeft(), before);
  EXPECT_TRUE(geometry::IsRectEmptyL(RefreshSelection(document)));
  // Two views of the document find the one record of the page.
  document::CSelection other;
  BoundsL more = geometry::kEmptyBounds;
  UpdateSelectionRepel(m_page, other, document, more);
  EXPECT_EQ(document.RepelRecords().records.size(), 1u);
}

TEST_F(RepelTextTest, ASymbolThatLeavesThePageLeavesTheRecord) {
  SetRepels(1);
  document::CDrawDocument document;
  BoundsL repaint = geometry::kEmptyBounds;
  TrackPageRepel(document, m_page, repaint);
  document::RepelRecord* record = document::FindRepelRecord(document.RepelRecords(), &m_page);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->repelling.size(), 1u);
  Symbols().RemoveAt(Symbols().Find(m_repeller.Get()));
  EXPECT_TRUE(document::PruneRepelRecord(m_page, *record));
  EXPECT_TRUE(record->repelling.empty());
  EXPECT_EQ(record->flowing.size(), 1u);
}

TEST(RepelChecksumTest, SumsBytesAndMarksRepellingRecords) {
  const uint8_t bytes[] = {1, 2, 250};
  EXPECT_EQ(document::ByteSum(bytes, 3), 253u);
  EXPECT_EQ(document::ByteSum(nullptr, 3), 0u);
  document::RepelRecord empty;
  BoundsL bounds;
  EXPECT_EQ(document::RepelChecksum(empty, bounds), 0u);
  SharedRef<CSymbol> box(foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(BoundsL{0, 0, 100, 100}, 0)));
  document::RepelRecord record;
  record.repelling.push_back(box);
  const uint32_t sum = document::RepelChecksum(record, bounds);
  EXPECT_EQ(sum & 1, 1u);
  const_cast<CSymbol*>(box.Get())->OffsetL({10, 0});
  EXPECT_NE(document::RepelChecksum(record, bounds), sum);
}

}  // namespace
}  // namespace text::test
