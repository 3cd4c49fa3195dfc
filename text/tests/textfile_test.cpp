// Drawings holding text symbols through the drawing file: both text classes in plain and
// composed form, texts shared and chained, and a dimension whose text is a measure label,
// in both format versions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/dimension.h"
#include "document/ellipseshape.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/sharedlist.h"
#include "document/symbolstream.h"
#include "foundation/units.h"
#include "nativefile/tests/filefixture.h"
#include "text/framelink.h"
#include "text/pathsettings.h"
#include "text/styledtext.h"
#include "text/tests/textfixture.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdata.h"
#include "text/textsymbolstream.h"
#include "textengine/layoutobject.h"

namespace text {
namespace {

using document::CSymbol;
using document::CTextBlock;
using foundation::SharedRef;

// Tests on this fixture build their texts from stored records set field by field, with no layout
// run; the later fixture works with blocks that have a layout. The text handlers have to be
// registered before a test writes or reads a drawing with text symbols, so it happens here for
// each test.
class TextFileTest : public filetest::DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    RegisterTextFileHandlers();
  }
};

// Fills a composed block's stored record by hand. The tests never look at these values one by one:
// a value that reading changes shows up when the drawing read back is written again and the bytes
// of the two files differ. The block comes back as a bare pointer, and the caller hands it
// straight to a symbol.
CStoredTextBlock* Composed(const SharedRef<CTextChainCell>& chain, bool first) {
  auto* block = foundation::TryNewShared<CStoredTextBlock>();
  block->composed = true;
  block->frame.present = true;
  block->frame.bytes[3] = 7;
  block->layout.present = textengine::TextLayoutRecord::HAS_LAYOUT;
  block->layout.value1 = 2;
  TextRunEntry run;
  run.identity = 0x40;
  block->runs.push_back(run);
  block->chain = chain;
  // Only the head of the chain gets an image, so one drawing holds a composed block with an image
  // and one without.
  block->hasImage = first;
  if (first) block->image = {9, 8, 7};
  return block;
}

// Builds one page with one layer of five symbols, and the tests find them by index: 0 the plain
// text, 1 the variant class sharing that text, 2 and 3 the chain's head and tail, 4 the dimension.
// Inserting or reordering a symbol here means changing those indexes and the expected count of 5.
// Checks are EXPECT and not ASSERT because a gtest ASSERT can only stand in a function returning
// void.
std::unique_ptr<document::CDrawing> TextDrawing(const std::string& name) {
  auto drawing = std::make_unique<document::CDrawing>();
  drawing->SetFileName(name);
  drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  auto page = std::make_unique<document::CPage>(0, 0, 0);
  auto layer = std::make_unique<document::CLayer>();
  document::SharedList<CSymbol>& symbols = layer->Symbols();

  // This one block goes into two symbols, so that the round trip can show whether a shared text
  // comes back as one object.
  auto* plain = foundation::TryNewShared<CStoredTextBlock>();
  plain->text = "Section A-A";
  auto* first = foundation::TryNewShared<CStoredTextSymbol>(plain);
  geometry::TransformRecord move;
  // The shift tells the two formats apart: the test of the older one expects a dx of 0 when the
  // symbol is read back.
  move.matrix.dx = 5000;
  first->SetTransform(move);
  EXPECT_TRUE(symbols.InsertSharedInList(nullptr, first));
  // The same text in a second symbol of the other class.
  EXPECT_TRUE(symbols.InsertSharedInList(
      nullptr,
      foundation::TryNewShared<CStoredTextSymbol>(plain, document::CLASSCODE_TEXT_SYMBOL_VARIANT)));
  // Both passes of the loop below hand over this same cell, and that alone makes the two blocks a
  // chain. A cell made inside the loop would give two unrelated blocks, and the comparison of
  // their links after reading would fail.
  SharedRef<CTextChainCell> chain(foundation::TryNewShared<CTextChainCell>());
  chain.Mutable()->value = 2;
  for (bool head : {true, false}) {
    EXPECT_TRUE(symbols.InsertSharedInList(
        nullptr, foundation::TryNewShared<CStoredTextSymbol>(Composed(chain, head))));
  }
  foundation::UnitDef inches;
  EXPECT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
  // Set after the load so that loading the unit cannot overwrite it; the round trip looks for the
  // 2 again in the label that was read.
  inches.decimals = 2;
  auto* label = foundation::TryNewShared<CMeasureLabel>(inches, nullptr, "", "");
  label->SetBlock(foundation::TryNewShared<CStoredTextBlock>());
  EXPECT_TRUE(symbols.InsertSharedInList(
      nullptr,
      foundation::TryNewShared<document::CDimensionSymbol>(
          document::DIMKIND_HORIZONTAL, label, geometry::PointL{0, 0}, geometry::PointL{6350, 0},
          geometry::PointL{3175, -400}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, true)));
  // The drawing is put together from the inside out, since each unique_ptr is empty once moved.
  // The symbols reference stayed good up to here because the layer object itself does not move,
  // only its ownership.
  EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  EXPECT_TRUE(part->AppendPage(std::move(page)));
  EXPECT_TRUE(drawing->AppendPart(std::move(part)));
  return drawing;
}

// Expects the first part to be a page list with at least one page and one layer, as both builders
// here make it; nothing is checked on the way. The reference points into the drawing, so the
// drawing has to outlive it.
const document::SharedList<CSymbol>& FirstLayer(const document::CDrawing& drawing) {
  const auto* pages = dynamic_cast<const document::CPageListPart*>(drawing.Parts()[0].get());
  return pages->PageAt(0)->Layers()[0]->Symbols();
}

// Checks the structure first, by classes, sharing, chain and unit, and then writes the drawing
// read back a second time. Comparing the bytes of the two files covers the fields that have no
// check of their own.
TEST_F(TextFileTest, TextSymbolsRoundTripThroughTheDrawingFile) {
  const std::unique_ptr<document::CDrawing> drawing = TextDrawing("C:\\TEMP\\TEXT1.IK4");
  ASSERT_TRUE(filetest::WriteChecked(*drawing));
  document::CDrawing back;
  back.SetFileName("C:\\TEMP\\TEXT1.IK4");
  ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
  const document::SharedList<CSymbol>& symbols = FirstLayer(back);
  // Stops the test here if a symbol is missing, because the lookups below dereference what
  // FindIndex returns.
  ASSERT_EQ(symbols.GetCount(), 5u);
  const CSymbol* first = symbols.FindIndex(0)->data.Get();
  const CSymbol* second = symbols.FindIndex(1)->data.Get();
  EXPECT_EQ(first->ClassCode(), document::CLASSCODE_TEXT_SYMBOL);
  EXPECT_EQ(second->ClassCode(), document::CLASSCODE_TEXT_SYMBOL_VARIANT);
  // Compares pointers, not contents: two equal copies of the text would fail.
  EXPECT_EQ(document::GetSymbolTextBlock(first), document::GetSymbolTextBlock(second));
  const CTextBlock* head = document::GetSymbolTextBlock(symbols.FindIndex(2)->data.Get());
  const CTextBlock* tail = document::GetSymbolTextBlock(symbols.FindIndex(3)->data.Get());
  ASSERT_TRUE(head && tail);
  // Needed beside the next check, since two blocks that both lost their chain would have equal
  // null links.
  EXPECT_NE(head->Link(), nullptr);
  EXPECT_EQ(head->Link(), tail->Link());
  const auto* dimension =
      dynamic_cast<const document::CDimensionSymbol*>(symbols.FindIndex(4)->data.Get());
  ASSERT_NE(dimension, nullptr);
  const auto* label = dynamic_cast<const CMeasureLabel*>(dimension->Text());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Unit().name, "inches");
  EXPECT_EQ(label->Unit().decimals, 2);

  // A new name keeps the first file on disk for the comparison.
  back.SetFileName("C:\\TEMP\\TEXT2.IK4");
  ASSERT_TRUE(filetest::WriteChecked(back));
  EXPECT_EQ(filetest::FileBytes("C:\\TEMP\\TEXT2.IK4"), filetest::FileBytes("C:\\TEMP\\TEXT1.IK4"));
}

TEST_F(TextFileTest, TheOlderFormatKeepsTheTexts) {
  std::unique_ptr<document::CDrawing> drawing = TextDrawing("C:\\TEMP\\TEXT40.IK4");
  // Replaces the 4.1 version that TextDrawing set; it has to happen before the write, which is
  // when the format matters.
  drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_40);
  ASSERT_TRUE(filetest::WriteChecked(*drawing));
  document::CDrawing back;
  back.SetFileName("C:\\TEMP\\TEXT40.IK4");
  ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
  const document::SharedList<CSymbol>& symbols = FirstLayer(back);
  ASSERT_EQ(symbols.GetCount(), 5u);
  // Plain text is written untransformed; the dimension becomes the picture that draws it.
  EXPECT_EQ(symbols.FindIndex(0)->data->GetTransform().matrix.dx, 0);
  // The using declaration at the top makes the bare name CTextBlock mean the document's class in
  // this namespace, so the text module's own class needs its text:: prefix. AsTextBlock gets from
  // the one to the other.
  const text::CTextBlock* block =
      AsTextBlock(document::GetSymbolTextBlock(symbols.FindIndex(0)->data.Get()));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Record().text, "Section A-A");
  EXPECT_EQ(symbols.FindIndex(4)->data->Type(), document::SYMTYPE_METAFILE);
}

// Drawings whose texts are text blocks: a plain text, a composed frame text and a text in a
// shape, in both versions. Texts read back keep their records until they are laid out, so the
// file reads and writes back byte for byte; laid out, they write what the engine makes of them.
class TextBlockFileTest : public test::TextBlockTest {};

// Puts each text into a symbol of its own, in the order given, so symbol i belongs to texts[i].
// The symbols receive the caller's blocks themselves, not copies, which is why a test can write
// the same texts in one version after the other.
std::unique_ptr<document::CDrawing> BlockDrawing(
    const std::string& name, uint16_t version,
    const std::vector<SharedRef<text::CTextBlock>>& texts) {
  auto drawing = std::make_unique<document::CDrawing>();
  drawing->SetFileName(name);
  drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, version);
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  auto page = std::make_unique<document::CPage>(0, 0, 0);
  auto layer = std::make_unique<document::CLayer>();
  for (const SharedRef<text::CTextBlock>& t : texts) {
    EXPECT_TRUE(layer->Symbols().InsertSharedInList(
        nullptr,
        foundation::TryNewShared<CStoredTextSymbol>(const_cast<text::CTextBlock*>(t.Get()))));
  }
  EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  EXPECT_TRUE(part->AppendPage(std::move(page)));
  EXPECT_TRUE(drawing->AppendPart(std::move(part)));
  return drawing;
}

// Collects the characters of each symbol's text in list order. A plain block has them in its
// record, while for any other they are gathered from the layout, so blocks read from a file need
// TakeStoredText first. A symbol without a text block fails the test and adds no entry, which
// leaves the result shorter than the list.
std::vector<std::string> TextsOf(const document::CDrawing& drawing) {
  std::vector<std::string> texts;
  const document::SharedList<CSymbol>& symbols = FirstLayer(drawing);
  for (uint32_t i = 0; i < symbols.GetCount(); ++i) {
    const text::CTextBlock* block =
        AsTextBlock(document::GetSymbolTextBlock(symbols.FindIndex(i)->data.Get()));
    EXPECT_NE(block, nullptr);
    if (!block) continue;
    std::string chars;
    if (block->Record().plain)
      chars = block->Record().text;
    else
      GetSymbolPlainText(block->Layout(), chars, block->Record());
    texts.push_back(chars);
  }
  return texts;
}

TEST_F(TextBlockFileTest, TextBlocksReadBackAndWriteTheSameBytesUntilTheyAreLaidOut) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 40000, 20000}, 0));
  textengine::ParagraphRecord paragraph;
  std::vector<SharedRef<text::CTextBlock>> texts = {
      Plain("Plain label"), Composed("Composed\rtext"),
      SharedRef<text::CTextBlock>(foundation::TryNewShared<text::CTextBlock>(
          "In a shape", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()))};
  // The carriage return of the composed text comes back as code 0x12: "Composed\rtext" keeps its
  // 13 characters and only the ninth differs. The hex escape ends after 12 because the t that
  // follows is no hex digit.
  const std::vector<std::string> expected = {"Plain label", "Composed\x12text", "In a shape"};
  for (uint16_t version : {stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40}) {
    SCOPED_TRACE(version);
    const std::unique_ptr<document::CDrawing> drawing =
        BlockDrawing("C:\\TEMP\\BLOCKS1.IK4", version, texts);
    ASSERT_TRUE(filetest::WriteChecked(*drawing));
    document::CDrawing back;
    back.SetFileName("C:\\TEMP\\BLOCKS1.IK4");
    ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
    back.SetFileName("C:\\TEMP\\BLOCKS2.IK4");
    // This write has to come before TakeStoredText below. Up to that call the blocks still hold
    // the records they were read with, and equal bytes can be expected only of those.
    ASSERT_TRUE(filetest::WriteChecked(back));
    EXPECT_EQ(filetest::FileBytes("C:\\TEMP\\BLOCKS2.IK4"),
              filetest::FileBytes("C:\\TEMP\\BLOCKS1.IK4"));

    // Laid out, the texts are the ones written, and they read back as such.
    const document::SharedList<CSymbol>& symbols = FirstLayer(back);
    ASSERT_EQ(symbols.GetCount(), 3u);
    for (uint32_t i = 0; i < symbols.GetCount(); ++i) {
      const document::CTextBlock* held =
          document::GetSymbolTextBlock(symbols.FindIndex(i)->data.Get());
      ASSERT_NE(AsTextBlock(held), nullptr);
      auto* block = const_cast<text::CTextBlock*>(AsTextBlock(held));
      // Builds the text from the stored record and gives the record up, so Stored is null
      // afterwards.
      EXPECT_TRUE(block->TakeStoredText());
      EXPECT_EQ(block->Stored(), nullptr);
    }
    EXPECT_EQ(TextsOf(back), expected);
    back.SetFileName("C:\\TEMP\\BLOCKS3.IK4");
    // This third file is compared by its texts only, not by bytes, because it is written from the
    // layouts and no longer from the records read.
    ASSERT_TRUE(filetest::WriteChecked(back));
    document::CDrawing again;
    again.SetFileName("C:\\TEMP\\BLOCKS3.IK4");
    ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, again));
    const document::SharedList<CSymbol>& read = FirstLayer(again);
    // The count needs no check of its own here: a missing or extra symbol makes the list from
    // TextsOf differ in length from the expected one.
    for (uint32_t i = 0; i < read.GetCount(); ++i) {
      auto* block = const_cast<text::CTextBlock*>(
          AsTextBlock(document::GetSymbolTextBlock(read.FindIndex(i)->data.Get())));
      ASSERT_NE(block, nullptr);
      EXPECT_TRUE(block->TakeStoredText());
    }
    EXPECT_EQ(TextsOf(again), expected);
  }
}

// A linked text of three blocks in a drawing: a 4.1 file keeps the chain, which is made
// again when the drawing's texts are laid out, the text flowing through the same frames; a
// 4.0 file holds the blocks standing alone, the first with the whole text. The chain in
// memory stays as it was.
TEST_F(TextBlockFileTest, ALinkedTextKeepsItsChainInA41File) {
  const char* const kText = "one two three four five six seven eight nine ten eleven twelve";
  std::vector<SharedRef<text::CTextBlock>> texts;
  std::vector<SharedRef<document::CShape>> shapes;
  textengine::ParagraphRecord paragraph;
  for (int32_t i = 0; i < 3; ++i) {
    // Three frames side by side, each 4000 wide and 6000 high with a gap of 1000: for i = 1 the
    // box runs from x 5000 to 9000. Only the first block gets characters, so lines in the other
    // two can only have flowed there.
    shapes.emplace_back(foundation::TryNewShared<document::CRectShape>(
        geometry::BoundsL{i * 5000, 0, i * 5000 + 4000, 6000}, 0));
    texts.emplace_back(foundation::TryNewShared<text::CTextBlock>(
        i == 0 ? kText : "", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr,
        shapes.back().Get()));
  }
  ASSERT_EQ(LinkTextBlocks(*Own(texts[1]), *Own(texts[0])), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(texts[2]), *Own(texts[0])), 1);
  // Counts the lines in the block's own frame of the shared layout. It returns -1 when there is no
  // frame, which keeps that case apart from a frame with no lines. The frame link is dereferenced
  // unchecked, so it is called only for linked blocks that are laid out.
  const auto linesOf = [](const text::CTextBlock& block) {
    const textengine::TextFrame* frame = LinkFrame(block.Layout(), *block.Record().frameLink);
    return frame ? textengine::GetTextLineCount(block.Layout(), frame, false) : -1;
  };
  const std::vector<int32_t> lines{linesOf(*texts[0]), linesOf(*texts[1]), linesOf(*texts[2])};
  // Makes sure the text is long enough to reach the third frame; otherwise the later comparison of
  // line counts would say little about the flow.
  ASSERT_GT(lines[2], 0);
  for (uint16_t version : {stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40}) {
    SCOPED_TRACE(version);
    const std::unique_ptr<document::CDrawing> drawing =
        BlockDrawing("C:\\TEMP\\CHAIN1.IK4", version, texts);
    ASSERT_TRUE(filetest::WriteChecked(*drawing));
    EXPECT_EQ(ChainCount(texts[0]->ChainCell()), 3u);
    document::CDrawing back;
    back.SetFileName("C:\\TEMP\\CHAIN1.IK4");
    ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
    back.SetFileName("C:\\TEMP\\CHAIN2.IK4");
    ASSERT_TRUE(filetest::WriteChecked(back));
    EXPECT_EQ(filetest::FileBytes("C:\\TEMP\\CHAIN2.IK4"),
              filetest::FileBytes("C:\\TEMP\\CHAIN1.IK4"));
    const document::SharedList<CSymbol>& symbols = FirstLayer(back);
    ASSERT_EQ(symbols.GetCount(), 3u);
    std::vector<text::CTextBlock*> read;
    for (uint32_t i = 0; i < symbols.GetCount(); ++i) {
      read.push_back(const_cast<text::CTextBlock*>(
          AsTextBlock(document::GetSymbolTextBlock(symbols.FindIndex(i)->data.Get()))));
      ASSERT_NE(read.back(), nullptr);
    }
    // All three are laid out before the first check, because the chain count and the line counts
    // depend on the blocks together.
    for (text::CTextBlock* block : read) EXPECT_TRUE(block->TakeStoredText());
    if (version == stream::FORMAT_VERSION_41) {
      EXPECT_EQ(ChainCount(read[0]->ChainCell()), 3u);
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(read[k]->ChainCell(), read[0]->ChainCell());
        EXPECT_EQ(linesOf(*read[k]), lines[k]) << k;
      }
      // Each linked block reports the whole text, since the characters come from the layout they
      // share and not from the part in its own frame. The parentheses keep the macro from
      // splitting its arguments at the commas in the braces.
      EXPECT_EQ(TextsOf(back), (std::vector<std::string>{kText, kText, kText}));
    } else {
      for (text::CTextBlock* block : read) EXPECT_EQ(block->ChainCell(), nullptr);
      EXPECT_EQ(TextsOf(back), (std::vector<std::string>{kText, "", ""}));
    }
  }
}

}  // namespace
}  // namespace text

namespace text {
namespace {

// A text along a circle is along its circle again when the drawing is read back, in both
// versions (the older one folds the side into the offset and reads it back from there).
TEST_F(TextBlockFileTest, PathTextReadsBackAlongItsPath) {
  const SharedRef<document::CShape> circle(
      foundation::TryNewShared<document::CEllipseShape>(geometry::BoundsL{0, 0, 30000, 30000}));
  for (uint16_t version : {stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40}) {
    SCOPED_TRACE(version);
    // Made anew for each version because attaching it to the path changes both its record and its
    // layout.
    SharedRef<text::CTextBlock> block = Composed("Round and round");
    text::TextRecord& r = Own(block)->Record();
    ASSERT_TRUE(AttachTextToPath(block->Layout(), *circle, PATHSTART_FIRST, 1, 400, 0, 0, 0, r));
    // The expected values are taken from the record after attaching, not from the arguments, so
    // the test holds whatever AttachTextToPath settles on.
    const int16_t side = r.pathSide, offset = r.pathOffset, mode = r.pathPositionMode;
    const std::unique_ptr<document::CDrawing> drawing =
        BlockDrawing("C:\\TEMP\\PATH1.IK4", version, {block});
    ASSERT_TRUE(filetest::WriteChecked(*drawing));
    document::CDrawing back;
    back.SetFileName("C:\\TEMP\\PATH1.IK4");
    ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back));
    auto* read = const_cast<text::CTextBlock*>(
        AsTextBlock(document::GetSymbolTextBlock(FirstLayer(back).FindIndex(0)->data.Get())));
    ASSERT_NE(read, nullptr);
    // Has to precede the checks below, which read the path fields of the record and the characters
    // of the layout.
    EXPECT_TRUE(read->TakeStoredText());
    ASSERT_TRUE(IsPathText(&read->Record()));
    EXPECT_EQ(read->Record().pathOffset, offset);
    EXPECT_EQ(read->Record().pathPositionMode, mode);
    // The older version keeps no side of its own: it is read from the folded offset.
    if (version == stream::FORMAT_VERSION_41) {
      EXPECT_EQ(read->Record().pathSide, side);
    }
    EXPECT_EQ(TextsOf(back), std::vector<std::string>{"Round and round"});
  }
}

}  // namespace
}  // namespace text
