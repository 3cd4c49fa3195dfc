/*
 * Checks that attribute lists are written and read back slot by slot, and that damaged or
 * unfamiliar records are handled without losing the place in the stream. A list comes from
 * WrittenList or is put together from raw numbers, and ReadList reads it into a Slots object under
 * a mask of wanted slots. The token 0x42 placed behind a list shows that the reader stopped
 * exactly at the list's end, since a wrong step inside it would make another number, or none, come
 * next.
 */
#include "stream/attributelist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/taskregistry.h"
#include "imaging/dibimage.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace stream {
namespace {

using namespace streamtest;

struct Slots {
  std::unique_ptr<graphics::CLineFill> lineFill;
  std::unique_ptr<graphics::CLineEnds> lineEnds;
  std::unique_ptr<graphics::CInteriorFill> interiorFill;
  std::unique_ptr<graphics::CLineStyle> lineStyle;
  std::unique_ptr<graphics::FontRecord> font;
  // The refs point into this object, so it has to outlive the read that fills them.
  AttributeSlotRefs Refs() { return {&lineFill, &lineEnds, &interiorFill, &lineStyle, &font}; }
};

std::string WrittenList(const graphics::CLineFill* a, const graphics::CLineEnds* b,
                        const graphics::CInteriorFill* c, const graphics::CLineStyle* d,
                        const graphics::FontRecord* e) {
  return WriteChunk(BLOCKMETHOD_LZW11, [&](CDrawingStream& s) {
    EXPECT_TRUE(WriteAttributeRecords(s, a, b, c, d, e));
    EXPECT_TRUE(WriteToken(s, 0x42));
  });
}

// Reads the list of the file (its 0x800000C0 first) and gives the token after it.
uint32_t ReadList(const std::string& file, uint16_t mask, Slots& slots, int16_t* result = nullptr) {
  ReadStream in(file);
  uint32_t token = 0;
  EXPECT_TRUE(ReadToken(*in, token));
  EXPECT_EQ(token, TOKEN_ATTRIBUTE_LIST);
  // The list's begin token is already consumed by the ReadToken above; the list reader starts at
  // the first record.
  const int16_t r = ReadTypedRecordList(*in, mask, slots.Refs());
  if (result) *result = r;
  uint32_t next = 0;
  return ReadToken(*in, next) ? next : 0;
}

class AttributeListTest : public ::testing::Test {
 protected:
  // RegisterHandlerAs is handed no registry, so one is set up before a test body can register a
  // factory. A new one per test keeps that factory out of the other tests.
  void SetUp() override { foundation::CreateTaskRegistry(m_registry); }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(AttributeListTest, EverySlotRoundTrips) {
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(1, 2, 3), 3);
  const graphics::CShapeLineEnds ends(4, 7);
  graphics::CImageFill fill(false, 50, true);
  auto dib = std::make_unique<imaging::DibImage>();
  // Rows of a DIB are padded to 4 bytes: 8 pixels at 1 bit fill one byte plus three of padding,
  // and two rows make 8 bytes.
  const uint8_t bits[8] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                         graphics::MakeRgbColor(255, 0, 0)};
  ASSERT_TRUE(imaging::InitDibImage(8, 2, 1, bits, colors, 0, 0, 0, 0, 2, 0, *dib));
  fill.TakeImage(graphics::MakeImageRef(std::move(dib)));
  const graphics::CPlainLineStyle style(5);
  graphics::FontRecord font;
  font.weight = 700;
  std::strcpy(font.faceName, "Mono");
  const std::string file = WrittenList(&line, &ends, &fill, &style, &font);
  Slots slots;
  int16_t result = 0;
  EXPECT_EQ(ReadList(file, ATTRSLOT_ALL, slots, &result), 0x42u);
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(slots.lineFill && slots.lineEnds && slots.interiorFill && slots.lineStyle &&
              slots.font);
  EXPECT_TRUE(slots.lineFill->Equals(line));
  EXPECT_TRUE(slots.lineEnds->Equals(ends));
  EXPECT_TRUE(slots.interiorFill->Equals(fill));
  EXPECT_EQ(static_cast<const graphics::CImageFill&>(*slots.interiorFill).Image().kind,
            graphics::IMAGEKIND_DIB);
  EXPECT_TRUE(slots.lineStyle->Equals(style));
  EXPECT_EQ(slots.font->weight, 700);
  EXPECT_STREQ(slots.font->faceName, "Mono");
  // Written again from what was read, the list gives the same bytes.
  EXPECT_EQ(WrittenList(slots.lineFill.get(), slots.lineEnds.get(), slots.interiorFill.get(),
                        slots.lineStyle.get(), slots.font.get()),
            file);
}

TEST_F(AttributeListTest, SlotsNotAskedForAreSkipped) {
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(1, 2, 3), 0);
  const graphics::CInvisibleFill none;
  Slots slots;
  EXPECT_EQ(
      ReadList(WrittenList(&line, nullptr, &none, nullptr, nullptr), ATTRSLOT_INTERIORFILL, slots),
      0x42u);
  EXPECT_EQ(slots.lineFill, nullptr);
  ASSERT_NE(slots.interiorFill, nullptr);
  // An invisible fill is an object of its own kind, distinct from the null of an empty slot.
  EXPECT_EQ(slots.interiorFill->Kind(), graphics::FILLKIND_NONE);
}

TEST_F(AttributeListTest, UnknownKindsLeaveTheSlotEmptyAndShortRecordsFail) {
  // Record 194 has length 4: the kind 0x77 and one more word. The length is enough to step over a
  // kind that is not known, so the list still succeeds.
  const std::string unknown = Le32(TOKEN_ATTRIBUTE_LIST) + Le32(194) + Le32(4) + Le16(0x77) +
                              Le16(1) + Le32(TOKEN_ATTRIBUTE_LIST_END) + Le32(0x42);
  Slots slots;
  int16_t result = 0;
  EXPECT_EQ(ReadList(Form(0x200, Chunk("test", Block(1, unknown))), ATTRSLOT_ALL, slots, &result),
            0x42u);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(slots.interiorFill, nullptr);
  // A solid fill whose colour is cut off, and a font record of 10 bytes.
  for (const std::string& record :
       {Le32(194) + Le32(4) + Le16(2) + Le16(1), Le32(195) + Le32(10) + std::string(10, 'f')}) {
    // New slots per record keep one case from hiding the other. These lists carry no 0x42, so what
    // ReadList returns is ignored; result still holds 1 from the list above, and the 0 has to come
    // from the failed read.
    Slots cut;
    ReadList(Form(0x200, Chunk("test", Block(1, Le32(TOKEN_ATTRIBUTE_LIST) + record +
                                                    Le32(TOKEN_ATTRIBUTE_LIST_END)))),
             ATTRSLOT_ALL, cut, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cut.interiorFill, nullptr);
    EXPECT_EQ(cut.font, nullptr);
  }
}

// An item factory of category 8: reads its item up to 0x800000C3 and gives a solid fill.
std::unique_ptr<graphics::CInteriorFill> ReadTileItem(CDrawingStream& stream) {
  uint32_t token;
  // In the list below, record 197 with its 2 bytes is stepped over, then the item's end token
  // gives the fill. That token is consumed here, which leaves the stream at the closing bracket of
  // the line fill. A stream that ends earlier gives null.
  while (ReadToken(stream, token)) {
    if (token == TOKEN_ATTRIBUTE_ITEM_END) return std::make_unique<graphics::CSolidFill>();
    SkipToEndToken(stream, token);
  }
  return nullptr;
}

TEST_F(AttributeListTest, AWideLineFillTakesTheItemBetweenItsBrackets) {
  // The same key follows TOKEN_ATTRIBUTE_ITEM in the bytes below; it is what leads the list reader
  // to ReadTileItem.
  foundation::RegisterHandlerAs(kSymbolFillItemKey, &ReadTileItem);
  graphics::CWideLineFill wide;
  wide.widthX = wide.widthY = 500;
  foundation::ByteWriter body;
  ASSERT_TRUE(wide.Write(body));
  const std::string bodyBytes(body.Bytes().begin(), body.Bytes().end());
  const std::string list =
      Le32(TOKEN_ATTRIBUTE_LIST) + Le32(192) + Le32(body.Size()) + bodyBytes +
      Le32(TOKEN_WIDE_LINE_FILL_INTERIOR) + Le32(TOKEN_ATTRIBUTE_ITEM) + Le32(kSymbolFillItemKey) +
      Le32(197) + Le32(2) + "ab" + Le32(TOKEN_ATTRIBUTE_ITEM_END) +
      Le32(TOKEN_WIDE_LINE_FILL_INTERIOR_END) + Le32(TOKEN_ATTRIBUTE_LIST_END) + Le32(0x42);
  Slots slots;
  int16_t result = 0;
  EXPECT_EQ(ReadList(Form(0x200, Chunk("test", Block(1, list))), ATTRSLOT_ALL, slots, &result),
            0x42u);
  EXPECT_EQ(result, 1);
  ASSERT_NE(slots.lineFill, nullptr);
  const auto& read = static_cast<const graphics::CWideLineFill&>(*slots.lineFill);
  ASSERT_NE(read.Paint(), nullptr);
  // No paint was set on the fill that was written, so the solid one comes from ReadTileItem.
  EXPECT_EQ(read.Paint()->Kind(), graphics::FILLKIND_SOLID);
  // Without the closing bracket the list fails.
  const std::string unclosed = list.substr(0, list.size() - 12) + Le32(TOKEN_ATTRIBUTE_LIST_END);
  // The 12 bytes cut off are the last three tokens: the closing bracket, the list's end and 0x42.
  // The list's end is put back, so the list itself is closed and its bracket is not.
  Slots again;
  ReadList(Form(0x200, Chunk("test", Block(1, unclosed))), ATTRSLOT_ALL, again, &result);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace stream

namespace stream {
namespace {

// Line ends of kind 2 are 38 bytes; files long carried the length 36 for them. Such a record
// is read whole in every slot, asked for or not, and the list stays in step.
TEST_F(AttributeListTest, ShapeLineEndsWithTheOlderLengthAreReadInStep) {
  const graphics::CShapeLineEnds ends(4, 7);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(9, 8, 7));
  // The block is stored, not compressed, so that the record's bytes can be found and changed in
  // the file.
  const std::string file = WriteChunk(BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    EXPECT_TRUE(WriteAttributeRecords(s, nullptr, &ends, &fill, nullptr, nullptr));
    EXPECT_TRUE(WriteToken(s, 0x42));
  });
  const std::string record = Le32(RECORD_LINE_ENDS) + Le32(38) + Le16(graphics::LINEENDS_SHAPE);
  const size_t at = file.find(record);
  ASSERT_NE(at, std::string::npos);
  std::string older = file;
  // The length follows the 4 bytes of the record's number. Taken at its word, 36 would end the
  // record 2 bytes early, and the next number would be put together from those 2 bytes and the
  // first 2 of the fill's record.
  older.replace(at + 4, 4, Le32(36));
  // The stored block's data is as long as before: only a length inside it changed.
  for (const std::string* bytes : {&file, static_cast<const std::string*>(&older)}) {
    // The second mask leaves the line ends out, so their record is skipped instead of parsed, and
    // the skip has to cover 38 bytes too.
    for (uint16_t mask : {uint16_t(ATTRSLOT_ALL), uint16_t(ATTRSLOT_INTERIORFILL)}) {
      Slots slots;
      int16_t result = 0;
      EXPECT_EQ(ReadList(*bytes, mask, slots, &result), 0x42u);
      EXPECT_EQ(result, 1);
      ASSERT_TRUE(slots.interiorFill);
      EXPECT_TRUE(slots.interiorFill->Equals(fill));
      EXPECT_EQ(slots.lineEnds != nullptr, mask == ATTRSLOT_ALL);
      if (slots.lineEnds) {
        EXPECT_TRUE(slots.lineEnds->Equals(ends));
      }
    }
    // Stepped over whole as well.
    ReadStream in(*bytes);
    uint32_t token = 0;
    ASSERT_TRUE(ReadToken(*in, token));
    // Given the list's begin token, this passes the whole list without the list reader, so the
    // older length has to be allowed for on this path as well.
    SkipToEndToken(*in, token);
    ASSERT_TRUE(ReadToken(*in, token));
    EXPECT_EQ(token, 0x42u);
  }
}

}  // namespace
}  // namespace stream
