#include "text/textsymbolstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/dimension.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/symbolstream.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "stream/tokens.h"
#include "text/textblock.h"
#include "text/textdata.h"
#include "textengine/tests/formatfixture.h"

namespace text {
namespace {

using namespace textengine::test;
using document::CSymbol;
using document::CTextBlock;

class TextSymbolStreamTest : public TextStreamTest {
 protected:
  void SetUp() override {
    TextStreamTest::SetUp();
    RegisterTextFileHandlers();
  }
};

CTextBlock* PlainBlock(const std::string& chars) {
  auto* block = foundation::TryNewShared<CStoredTextBlock>();
  block->text = chars;
  block->alignment = 2;
  return block;
}

// The object read back from the bytes (0xC0000050 first).
SharedRef<CSymbol> ReadObjectBack(const std::string& bytes) {
  SharedRef<CSymbol> symbol;
  EXPECT_TRUE(ReadBody(bytes, [&](CDrawingStream& s) { return document::ReadObject(s, symbol); }));
  return symbol;
}

TEST_F(TextSymbolStreamTest, BothClassesRoundTripWithTheirText) {
  for (uint32_t code : {document::CLASSCODE_TEXT_SYMBOL, document::CLASSCODE_TEXT_SYMBOL_VARIANT}) {
    SCOPED_TRACE(code);
    CStoredTextSymbol symbol(PlainBlock("Label"), code);
    geometry::TransformRecord move;
    move.matrix.dx = 250;
    symbol.SetTransform(move);
    const std::string bytes = Written([&](CDrawingStream& s) { EXPECT_TRUE(symbol.Write(s)); });
    EXPECT_EQ(bytes.substr(0, 12), Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(code));
    EXPECT_EQ(bytes.substr(12, 4), Le32(document::TOKEN_SYMBOL_BODY));
    EXPECT_NE(bytes.find(Record(RECORD_PLAIN_TEXT, std::string("Label\0", 6))), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), Le32(code + 1) + Le32(stream::TOKEN_OBJECT_END));

    const SharedRef<CSymbol> read = ReadObjectBack(bytes);
    const auto* text = dynamic_cast<const CStoredTextSymbol*>(read.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->ClassCode(), code);
    EXPECT_EQ(text->GetTransform().matrix.dx, 250);
    const text::CTextBlock* block = AsTextBlock(text->Block());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Record().text, "Label");
    EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(text->Write(s)); }), bytes);
  }
}

// The text symbol the editor's tools make is the document's own class: it writes the object
// the text layer's class writes, and reads back as that class.
TEST_F(TextSymbolStreamTest, TheDocumentsTextSymbolWritesAsTheTextLayersClass) {
  for (uint32_t code : {document::CLASSCODE_TEXT_SYMBOL, document::CLASSCODE_TEXT_SYMBOL_VARIANT}) {
    SCOPED_TRACE(code);
    document::CTextSymbol made(PlainBlock("Typed"), code);
    CStoredTextSymbol stored(PlainBlock("Typed"), code);
    const std::string bytes = Written([&](CDrawingStream& s) { EXPECT_TRUE(made.Write(s)); });
    EXPECT_EQ(bytes, Written([&](CDrawingStream& s) { EXPECT_TRUE(stored.Write(s)); }));
    const SharedRef<CSymbol> read = ReadObjectBack(bytes);
    const auto* text = dynamic_cast<const CStoredTextSymbol*>(read.Get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(AsTextBlock(text->Block()), nullptr);
    EXPECT_EQ(AsTextBlock(text->Block())->Record().text, "Typed");
  }
}

TEST_F(TextSymbolStreamTest, TwoSymbolsSharingATextWriteItOnce) {
  SharedRef<CTextBlock> shared(PlainBlock("Shared"));
  CStoredTextSymbol first(const_cast<CTextBlock*>(shared.Get()));
  CStoredTextSymbol second(const_cast<CTextBlock*>(shared.Get()));
  shared.Release();
  const std::string bytes = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(first.Write(s));
    EXPECT_TRUE(second.Write(s));
  });
  const std::string text = Record(RECORD_PLAIN_TEXT, std::string("Shared\0", 7));
  const size_t once = bytes.find(text);
  ASSERT_NE(once, std::string::npos);
  EXPECT_EQ(bytes.find(text, once + 1), std::string::npos);

  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes))));
  SharedRef<CSymbol> a, b;
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token) && document::ReadObject(*in, a));
  ASSERT_TRUE(stream::ReadToken(*in, token) && document::ReadObject(*in, b));
  ASSERT_TRUE(a && b);
  EXPECT_NE(document::GetSymbolTextBlock(a.Get()), nullptr);
  EXPECT_EQ(document::GetSymbolTextBlock(a.Get()), document::GetSymbolTextBlock(b.Get()));
}

// The unit of a table row with the given decimals.
foundation::UnitDef TableUnit(int16_t index, uint8_t decimals) {
  foundation::UnitDef unit;
  EXPECT_TRUE(foundation::LoadUnitDef(index, unit));
  unit.decimals = decimals;
  return unit;
}

std::string UnitText(const foundation::UnitDef& unit) {
  std::string text;
  foundation::FormatUnitDefText(text, unit);
  return text;
}

TEST_F(TextSymbolStreamTest, TheUnitRecordNeedsItsNumberAndItsWholeText) {
  const foundation::UnitDef mm = TableUnit(foundation::UNIT_MILLIMETERS, 1);
  const std::string mmText = UnitText(mm);
  const struct {
    const char* what;
    std::string bytes;
    int16_t read;
    bool unitTaken;
  } cases[] = {
      {"the record", Le32(176) + Le32(uint32_t(mmText.size())) + mmText, 1, true},
      {"another number", Le32(177) + Le32(uint32_t(mmText.size())) + mmText, 0, false},
      {"a text cut short", Le32(176) + Le32(uint32_t(mmText.size()) + 40) + mmText, 0, false},
      {"no usable unit", Le32(176) + Le32(7) + "5.00 in", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMeasureLabel label(TableUnit(foundation::UNIT_INCHES, 2), nullptr, "", "");
    ReadStream in(Form(0x200, Chunk("test", Block(1, c.bytes))));
    EXPECT_EQ(ReadUnitToken(*in, label), c.read);
    EXPECT_EQ(foundation::UnitDefsEqual(label.Unit(), mm), c.unitTaken);
  }
}

TEST_F(TextSymbolStreamTest, TheLabelsRecordHoldsItsUnitNotItsValue) {
  foundation::UnitDef derived = TableUnit(foundation::UNIT_INCHES, 3);
  derived.name = "spans";
  derived.abbreviation = "sp";
  derived.firstFactor = 9.0;
  derived.flags |= foundation::UNITF_DERIVED;
  for (const foundation::UnitDef& unit : {TableUnit(foundation::UNIT_INCHES, 2), derived}) {
    CMeasureLabel label(unit, nullptr, "", "");
    label.SetValue(1270 * 100, unit);
    const std::string text = UnitText(label.Unit());
    EXPECT_EQ(text.substr(0, 4), (unit.flags & foundation::UNITF_DERIVED) ? "A41~" : "B41~");
    EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteMeasureLabelValue(label, s)); }),
              Le32(176) + Le32(uint32_t(text.size())) + text);
    // The value itself is the dimension's to measure; it is shown in the label's unit.
    std::string formatted;
    foundation::FormatMeasurement(formatted, 1270 * 100, false, label.Unit());
    EXPECT_EQ(label.FormatValue(), formatted);
  }
  EXPECT_EQ(CMeasureLabel().FormatValue(), "");
}

TEST_F(TextSymbolStreamTest, TheLabelStoresItsValueBeforeItsFrame) {
  SharedRef<CSymbol> made;
  const auto factory = foundation::LookupTaskHandlerAs<document::DimensionTextFactory>(
      document::kDimensionTextFactoryKey);
  ASSERT_NE(factory, nullptr);
  ASSERT_TRUE(factory(made));
  auto* label = dynamic_cast<CMeasureLabel*>(const_cast<CSymbol*>(made.Get()));
  ASSERT_NE(label, nullptr);
  const foundation::UnitDef mm = TableUnit(foundation::UNIT_MILLIMETERS, 1);
  label->SetValue(4200, mm);
  const std::string unitText = UnitText(label->Unit());
  label->prefix = "L=";
  label->suffix = " max";
  label->SetBlock(PlainBlock("L=42 mm max"));
  const std::string bytes =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(label->WriteAsDimensionText(s)); });
  const std::string head = Le32(TOKEN_MEASURE_LABEL) + Le32(176) + Le32(uint32_t(unitText.size())) +
                           unitText + Le32(2) + "L=" + Le32(4) + " max" +
                           Le32(TOKEN_MEASURE_LABEL_END) + Le32(stream::TOKEN_OBJECT);
  EXPECT_EQ(bytes.substr(0, head.size()), head);

  // Read as the dimension reader does: the label reads its whole form itself.
  CMeasureLabel back;
  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes + Le32(kAfter) + Le32(kAfter + 1)))));
  ASSERT_TRUE(back.Read(*in));
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, kAfter);
  EXPECT_TRUE(foundation::UnitDefsEqual(back.Unit(), label->Unit()));
  EXPECT_EQ(back.Unit().decimals, 1);
  EXPECT_EQ(back.prefix, "L=");
  EXPECT_EQ(back.suffix, " max");
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(back.WriteAsDimensionText(s)); }), bytes);

  // Outside a dimension (a back reference can put it in any list) the label is written as its
  // text symbol, which every symbol list reads.
  const std::string alone = Written([&](CDrawingStream& s) { EXPECT_TRUE(label->Write(s)); });
  EXPECT_EQ(alone, bytes.substr(head.size() - 4));
  const SharedRef<CSymbol> plain = ReadObjectBack(alone);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->ClassCode(), document::CLASSCODE_TEXT_SYMBOL);

  // Out of order, or cut short, the label fails.
  for (const std::string& broken :
       {bytes.substr(0, 4) + Le32(177) + bytes.substr(8), bytes.substr(0, head.size() - 8)}) {
    CMeasureLabel bad;
    ReadStream damaged(Form(0x200, Chunk("test", Block(1, broken))));
    EXPECT_FALSE(bad.Read(*damaged));
  }
  // Begun by another token (another type, or other flags), the label fails before anything
  // of it or of its text is read.
  for (const uint32_t begin : {TOKEN_MEASURE_LABEL + 2, TOKEN_MEASURE_LABEL | 0x40000000u}) {
    SCOPED_TRACE(begin);
    CMeasureLabel bad;
    ReadStream damaged(Form(0x200, Chunk("test", Block(1, Le32(begin) + bytes.substr(4)))));
    EXPECT_FALSE(bad.Read(*damaged));
    EXPECT_EQ(document::GetSymbolTextBlock(&bad), nullptr);
    ASSERT_TRUE(stream::ReadToken(*damaged, token));
    EXPECT_EQ(token, 176u);
  }
}

TEST_F(TextSymbolStreamTest, ADimensionKeepsItsLabelThroughTheStream) {
  const foundation::UnitDef inches = TableUnit(foundation::UNIT_INCHES, 2);
  auto* label = foundation::TryNewShared<CMeasureLabel>(inches, nullptr, "", "");
  label->SetValue(12700, inches);
  label->suffix = " typ";
  label->SetBlock(PlainBlock("5.00 in typ"));
  document::CDimensionSymbol dimension(document::DIMKIND_HORIZONTAL, label, {0, 0}, {12700, 0},
                                       {6350, -500}, 0, 0, 0, 0, true);
  const std::string bytes = Written([&](CDrawingStream& s) { EXPECT_TRUE(dimension.Write(s)); });
  const std::string unitText = UnitText(inches);
  EXPECT_NE(bytes.find(Le32(TOKEN_MEASURE_LABEL) + Le32(176) + Le32(uint32_t(unitText.size())) +
                       unitText),
            std::string::npos);
  const SharedRef<CSymbol> back = ReadObjectBack(bytes);
  const auto* read = dynamic_cast<const document::CDimensionSymbol*>(back.Get());
  ASSERT_NE(read, nullptr);
  const auto* readLabel = dynamic_cast<const CMeasureLabel*>(read->Text());
  ASSERT_NE(readLabel, nullptr);
  EXPECT_TRUE(foundation::UnitDefsEqual(readLabel->Unit(), inches));
  EXPECT_EQ(readLabel->suffix, " typ");
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(read->Write(s)); }), bytes);
}

TEST_F(TextSymbolStreamTest, AFourPointZeroPictureOfALabelledDimensionReadsBackAsWritten) {
  // The 4.0 format writes a picture in the dimension's place; the label's own form is read
  // only after a dimension's text record, so in the picture's list it must be a plain text.
  auto* label = foundation::TryNewShared<CMeasureLabel>(TableUnit(foundation::UNIT_INCHES, 2),
                                                        nullptr, "", "");
  label->prefix = "W ";
  label->SetBlock(PlainBlock("W 5.00 in"));
  CStoredTextSymbol other(PlainBlock("Other"));
  document::CDimensionSymbol dimension(document::DIMKIND_ALIGNED, label, {0, 0}, {9000, 4000},
                                       {4500, 2500}, 0, 0, 0, 0, true);
  const uint16_t v40 = stream::FORMAT_VERSION_40;
  const std::string once =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(other.Write(s) && dimension.Write(s)); }, v40);
  EXPECT_EQ(once.find(Le32(TOKEN_MEASURE_LABEL)), std::string::npos);
  EXPECT_NE(once.find(Le32(document::CLASSCODE_METAFILE_SYMBOL)), std::string::npos);
  SharedRef<CSymbol> first, picture;
  ASSERT_TRUE(ReadBody(
      once,
      [&](CDrawingStream& s) {
        uint32_t token;
        return document::ReadObject(s, first) && stream::ReadToken(s, token) &&
               document::ReadObject(s, picture);
      },
      v40));
  ASSERT_TRUE(first && picture);
  const auto* read = dynamic_cast<const document::CMetafileSymbol*>(picture.Get());
  ASSERT_NE(read, nullptr);
  const CSymbol* text = document::SharedList<CSymbol>::GetAt(read->Children().GetTailPosition());
  ASSERT_NE(dynamic_cast<const CStoredTextSymbol*>(text), nullptr);
  EXPECT_EQ(dynamic_cast<const CMeasureLabel*>(text), nullptr);
  const text::CTextBlock* block = AsTextBlock(static_cast<const CStoredTextSymbol*>(text)->Block());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Record().text, "W 5.00 in");
  EXPECT_EQ(
      Written([&](CDrawingStream& s) { EXPECT_TRUE(first->Write(s) && picture->Write(s)); }, v40),
      once);
}

// A label's stored prefix and suffix end at their first 0. Kept whole, the characters after
// it went into the label's text, which a 4.0 drawing writes as a plain text ending at its 0:
// the drawing saved again lost them.
TEST_F(TextSymbolStreamTest, ALabelsPrefixAndSuffixEndAtTheirFirstZero) {
  struct Case {
    std::string prefix, suffix;
    std::string wantPrefix, wantSuffix;
  };
  const Case cases[] = {
      {std::string("W\0", 2), "", "W", ""},
      {"L=", std::string(" max\0 junk", 10), "L=", " max"},
      {std::string("\0W", 2), std::string("\0", 1), "", ""},
  };
  const foundation::UnitDef inches = TableUnit(foundation::UNIT_INCHES, 2);
  const std::string unitText = UnitText(inches);
  const uint16_t v40 = stream::FORMAT_VERSION_40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantPrefix + "|" + c.wantSuffix);
    const std::string bytes =
        Le32(TOKEN_MEASURE_LABEL) + Le32(176) + Le32(uint32_t(unitText.size())) + unitText +
        Le32(uint32_t(c.prefix.size())) + c.prefix + Le32(uint32_t(c.suffix.size())) + c.suffix +
        Le32(TOKEN_MEASURE_LABEL_END) + Written([&](CDrawingStream& s) {
          EXPECT_TRUE(CStoredTextSymbol(PlainBlock("5.00 in")).Write(s));
        });
    auto* label = foundation::TryNewShared<CMeasureLabel>();
    SharedRef<CSymbol> held(label);
    ReadStream in(Form(0x200, Chunk("test", Block(1, bytes))));
    ASSERT_TRUE(label->Read(*in));
    EXPECT_EQ(label->prefix, c.wantPrefix);
    EXPECT_EQ(label->suffix, c.wantSuffix);

    // A dimension read from a drawing shows its length anew: saved as 4.0 its picture holds
    // the label's text, which reads back and saves as it was written.
    document::CDimensionSymbol made(document::DIMKIND_HORIZONTAL, label, {0, 0}, {127000, 0},
                                    {6350, -500}, 0, 0, 0, 0, true);
    const SharedRef<CSymbol> dimension =
        ReadObjectBack(Written([&](CDrawingStream& s) { EXPECT_TRUE(made.Write(s)); }));
    ASSERT_TRUE(dimension);
    const std::string once =
        Written([&](CDrawingStream& s) { EXPECT_TRUE(dimension->Write(s)); }, v40);
    SharedRef<CSymbol> picture;
    ASSERT_TRUE(ReadBody(
        once, [&](CDrawingStream& s) { return document::ReadObject(s, picture); }, v40));
    const auto* read = dynamic_cast<const document::CMetafileSymbol*>(picture.Get());
    ASSERT_NE(read, nullptr);
    const auto* text = dynamic_cast<const CStoredTextSymbol*>(
        document::SharedList<CSymbol>::GetAt(read->Children().GetTailPosition()));
    ASSERT_NE(text, nullptr);
    const text::CTextBlock* block = AsTextBlock(text->Block());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Record().text, c.wantPrefix + "5.00 in" + c.wantSuffix);
    EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(picture->Write(s)); }, v40), once);
  }
}

TEST_F(TextSymbolStreamTest, ADimensionWithoutATextReadsBackWhereLabelsAreMade) {
  // Written without a label, the dimension goes on with its text flags record: the label's
  // maker must not take that for a label.
  document::CDimensionSymbol dimension(document::DIMKIND_ALIGNED, nullptr, {0, 0}, {5000, 5000},
                                       {2500, 2000}, 0, 0, 0, 0, true);
  const std::string bytes = Written([&](CDrawingStream& s) { EXPECT_TRUE(dimension.Write(s)); });
  EXPECT_EQ(bytes.find(Le32(TOKEN_MEASURE_LABEL)), std::string::npos);
  const SharedRef<CSymbol> back = ReadObjectBack(bytes);
  const auto* read = dynamic_cast<const document::CDimensionSymbol*>(back.Get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Text(), nullptr);
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(read->Write(s)); }), bytes);
}

// A label that links to itself (the file names it by a back reference inside its own links)
// is read inside its dimension, not as an object of its own: the link is made once the label
// is read whole, and a dimension cut short leaves no label holding itself.
TEST_F(TextSymbolStreamTest, ALabelLinkedToItselfIsLinkedOnlyOnceItIsReadWhole) {
  auto* label = foundation::TryNewShared<CMeasureLabel>();
  label->SetBlock(PlainBlock("5.00 in"));
  ASSERT_TRUE(label->AddChild(label));
  label->SetLinksFlag(true);
  std::string bytes;
  {
    document::CDimensionSymbol dimension(document::DIMKIND_ALIGNED, label, {0, 0}, {5000, 0},
                                         {2500, 500}, 0, 0, 0, 0, true);
    bytes = Written([&](CDrawingStream& s) { EXPECT_TRUE(dimension.Write(s)); });
    ASSERT_TRUE(label->RemoveChild(label));
  }
  const SharedRef<CSymbol> back = ReadObjectBack(bytes);
  const auto* read = dynamic_cast<const document::CDimensionSymbol*>(back.Get());
  ASSERT_NE(read, nullptr);
  const CSymbol* readLabel = read->Text();
  ASSERT_NE(readLabel, nullptr);
  ASSERT_TRUE(readLabel->Links());
  ASSERT_EQ(readLabel->Links()->GetCount(), 1u);
  EXPECT_EQ(CSymbol::LinkList::GetAt(readLabel->Links()->GetHeadPosition()), readLabel);
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(read->Write(s)); }), bytes);
  EXPECT_TRUE(const_cast<CSymbol*>(readLabel)->RemoveChild(readLabel));

  // Cut after the label's links, inside its frame: the link it asked for is never made (the
  // sanitizer's leak check at exit shows a label left holding itself).
  const size_t links = bytes.find(Le32(document::TOKEN_SYMBOL_LINKS_END));
  ASSERT_NE(links, std::string::npos);
  SharedRef<CSymbol> cut;
  EXPECT_FALSE(ReadBody(bytes.substr(0, links + 4),
                        [&](CDrawingStream& s) { return document::ReadObject(s, cut); }));
  EXPECT_FALSE(cut);
}

// Earlier builds stored the formatted value where the unit belongs: such a label still reads,
// keeps the unit it had and the text block it stored.
TEST_F(TextSymbolStreamTest, ALabelOfAnEarlierBuildStillReads) {
  const std::string bytes = Le32(TOKEN_MEASURE_LABEL) + Le32(176) + Le32(7) + "5.00 in" + Le32(0) +
                            Le32(0) + Le32(TOKEN_MEASURE_LABEL_END) +
                            Written([&](CDrawingStream& s) {
                              EXPECT_TRUE(CStoredTextSymbol(PlainBlock("5.00 in")).Write(s));
                            });
  CMeasureLabel back;
  const foundation::UnitDef before = back.Unit();
  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes))));
  ASSERT_TRUE(back.Read(*in));
  EXPECT_TRUE(foundation::UnitDefsEqual(back.Unit(), before));
  EXPECT_NE(back.Block(), nullptr);
}

}  // namespace
}  // namespace text
