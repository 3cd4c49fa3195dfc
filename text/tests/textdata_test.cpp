/*
 * Checks that text blocks survive a trip through the drawing stream, byte for byte. The tests fill
 * stored text blocks or build record bytes by hand, pass them through WriteTextData and
 * ReadTextData, and compare both the fields and the bytes written again. The formatfixture header
 * supplies helpers such as Written, Record and ReadStream, which the tests combine into whole
 * streams. Shared objects are a recurring theme: a positive number introduces one, and the negated
 * number refers back to it within the same stream.
 */
#include "text/textdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "stream/tokens.h"
#include "text/textblock.h"
#include "textengine/tests/formatfixture.h"

namespace text {
namespace {

using namespace textengine::test;
using document::CTextBlock;
using namespace textengine;

// Covers the plain form against bytes assembled by hand, so a change in record order or width
// shows up here. The block is a local object rather than one held by a SharedRef, and the number
// after its opening token is expected to be 0.
TEST_F(TextStreamTest, PlainTextIsItsFourRecordsAndTheAttributeList) {
  CStoredTextBlock block;
  block.text = "Hello";
  // The anchor is stored as raw bytes: 1,0,0,0 and 2,0,0,0 are the little-endian 32-bit values 1
  // and 2, which the expected anchor record spells as Values({1, 2}) and the read side returns as
  // x and y.
  block.anchor = {1, 0, 0, 0, 2, 0, 0, 0};
  block.flowMode = 3;
  block.alignment = 2;
  block.kind = 7;
  const std::string bytes =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, block)); });
  const std::string expected =
      Le32(TOKEN_TEXT_DATA) + Le32(0) + Record(RECORD_PLAIN_TEXT, std::string("Hello\0", 6)) +
      Record(RECORD_TEXT_ANCHOR, Values({1, 2})) +
      Record(RECORD_TEXT_PLACEMENT, Le16(3) + Le16(2)) + Record(RECORD_TEXT_KIND, Le16(7)) +
      kEmptyList + Le32(TOKEN_TEXT_DATA_END);
  EXPECT_EQ(bytes, expected);

  // Unqualified CTextBlock means document::CTextBlock here, because the using declaration in the
  // unnamed namespace hides text::CTextBlock. The latter must be written with its qualifier, as in
  // the AsTextBlock result below.
  SharedRef<CTextBlock> read;
  ASSERT_TRUE(ReadBody(expected, [&](CDrawingStream& s) { return ReadTextData(s, read); }));
  // A plain text is a text block in plain form at once.
  const text::CTextBlock* real = AsTextBlock(read.Get());
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->Stored(), nullptr);
  EXPECT_FALSE(real->HasLayout());
  EXPECT_EQ(real->Layout(), nullptr);
  const TextRecord& record = real->Record();
  EXPECT_EQ(record.text, "Hello");
  EXPECT_EQ(record.anchor.x, 1);
  EXPECT_EQ(record.anchor.y, 2);
  // The stored flowMode of 3 arrives as justification, the first of the two 16-bit values in the
  // placement record; alignment is the second.
  EXPECT_EQ(record.justification, 3);
  EXPECT_EQ(record.alignment, 2);
  EXPECT_EQ(record.kind, 7);
  // Writing from the form produced by reading must give the bytes that the stored block gave, so
  // both forms have to agree on the layout.
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *read)); }), expected);
}

TEST_F(TextStreamTest, ATextHeldTwiceIsWrittenOnce) {
  SharedRef<CTextBlock> one(foundation::TryNewShared<CStoredTextBlock>());
  SharedRef<CTextBlock> two(one);
  const std::string bytes = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(WriteTextData(s, *one));
    EXPECT_TRUE(WriteTextData(s, *two));
  });
  uint32_t number;
  // The object number follows the 4-byte opening token, hence offset 4. Copying it out avoids
  // reading an integer through a possibly misaligned pointer.
  std::memcpy(&number, bytes.data() + 4, 4);
  EXPECT_GT(int32_t(number), 0);
  const std::string back =
      Le32(TOKEN_TEXT_DATA) + Le32(uint32_t(-int32_t(number))) + Le32(TOKEN_TEXT_DATA_END);
  // Guards the subtraction below, which would wrap around if the output were shorter than the
  // 12-byte back reference.
  ASSERT_GT(bytes.size(), back.size());
  EXPECT_EQ(bytes.substr(bytes.size() - back.size()), back);

  // Both texts are read from one stream, since a back reference such as -n can only be resolved
  // after object n has been read there. The caller consumes the opening token before each
  // ReadTextData call.
  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes))));
  SharedRef<CTextBlock> first, second;
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token) && ReadTextData(*in, first));
  ASSERT_TRUE(stream::ReadToken(*in, token) && ReadTextData(*in, second));
  // Two null references would also compare equal, so this check gives the next one its meaning.
  EXPECT_NE(first.Get(), nullptr);
  EXPECT_EQ(first.Get(), second.Get());
}

// A composed text as the text engine leaves it, with every record it can carry.
std::unique_ptr<CStoredTextBlock> ComposedText(const SharedRef<CTextChainCell>& chain,
                                               bool withImage) {
  auto block = std::make_unique<CStoredTextBlock>();
  block->composed = true;
  graphics::CSolidFill fill;
  block->attributes.SetInteriorFill(&fill);
  block->frame.present = true;
  block->frame.bytes[0] = 0x11;
  block->frame.bytes[85] = 0x22;
  const textengine::TabStop tabs[] = {{100, 1, 46}, {250, 0, 32}};
  EXPECT_EQ(textengine::SetParagraphTabs(tabs, 2, block->paragraph), 0);
  block->paragraph.leading = 240;
  block->style.flags = 2;
  block->style.dropCapFont = std::make_unique<graphics::FontRecord>();
  std::strcpy(block->style.dropCapFont->faceName, "Times");
  TextLayoutRecord& layout = block->layout;
  // The mask states which optional layout parts are present. Keep it in step with the values
  // filled in below when adding a part.
  layout.present = TextLayoutRecord::HAS_LAYOUT | TextLayoutRecord::HAS_FRAME_EXTENSION |
                   TextLayoutRecord::HAS_BYTES8 | TextLayoutRecord::HAS_TRANSFORM;
  layout.value1 = 4;
  layout.value3 = {6, 6};
  layout.frameExtensionLong = -5;
  layout.bytes8[2] = 9;
  layout.transform.matrix.dx = 1500;
  layout.flowShape.Set(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 100, 50}, 0));
  TextRunEntry run;
  run.identity = 0x1234;
  run.paragraph.alignment = 0;
  run.style.tracking = 12;
  run.object.Set(foundation::TryNewShared<CFramedSymbol>(kPictureClass));
  run.attributes.SetInteriorFill(&fill);
  run.hasBackground = true;
  run.background.SetInteriorFill(&fill);
  block->runs.push_back(run);
  // A second run with nothing but an identity puts the defaults next to the fully filled run, so
  // both extremes are written and read in one text.
  TextRunEntry plain;
  plain.identity = 0x5678;
  block->runs.push_back(plain);
  block->chain = chain;
  block->hasImage = withImage;
  if (withImage) block->image = {1, 2, 3, 4, 5};
  return block;
}

// Two composed texts share one chain cell. The first brings the cell into the stream, the second
// only refers to it, and reading must rebuild that sharing.
TEST_F(TextStreamTest, ComposedLinkedTextsReadBackAndWriteTheSameBytes) {
  SharedRef<CTextChainCell> chain(foundation::TryNewShared<CTextChainCell>());
  chain.Mutable()->value = 2;
  // release() gives up the unique_ptr's ownership so that the SharedRef becomes the sole owner;
  // using get() would leave two owners.
  SharedRef<CTextBlock> first(ComposedText(chain, true).release());
  SharedRef<CTextBlock> second(ComposedText(chain, false).release());
  const auto writeBoth = [](const CTextBlock& a, const CTextBlock& b) {
    return Written([&](CDrawingStream& s) {
      EXPECT_TRUE(WriteTextData(s, a));
      EXPECT_TRUE(WriteTextData(s, b));
    });
  };
  const std::string bytes = writeBoth(*first, *second);
  // The continuation carries a back reference to the chain and no image.
  const std::string chainEnd = Le32(TOKEN_TEXT_CHAIN_END) + Le32(TOKEN_TEXT_DATA_END);
  // The number is read 12 bytes from the end: 4 for itself and 8 for the two closing tokens. This
  // check keeps that offset inside the string.
  ASSERT_GT(bytes.size(), 8 + chainEnd.size());
  EXPECT_EQ(bytes.substr(bytes.size() - chainEnd.size()), chainEnd);
  uint32_t chainNumber;
  std::memcpy(&chainNumber, bytes.data() + bytes.size() - chainEnd.size() - 4, 4);
  EXPECT_LT(int32_t(chainNumber), 0);
  EXPECT_NE(bytes.find(Record(RECORD_COMPOSED_TEXT, std::string("\1\2\3\4\5", 5))),
            std::string::npos);

  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes))));
  SharedRef<CTextBlock> a, b;
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token) && ReadTextData(*in, a));
  ASSERT_TRUE(stream::ReadToken(*in, token) && ReadTextData(*in, b));
  // A composed text keeps its records as read until it is laid out.
  ASSERT_TRUE(AsTextBlock(a.Get()) && AsTextBlock(b.Get()));
  const CStoredTextBlock* readA = AsTextBlock(a.Get())->Stored();
  const CStoredTextBlock* readB = AsTextBlock(b.Get())->Stored();
  ASSERT_TRUE(readA && readB);
  EXPECT_TRUE(a->HasLayout());
  EXPECT_TRUE(a->IsFlowed());
  EXPECT_EQ(a->Link(), b->Link());
  EXPECT_TRUE(readA->HasLayout());
  EXPECT_TRUE(readA->IsFlowed());
  EXPECT_NE(readA->Link(), nullptr);
  EXPECT_EQ(readA->Link(), readB->Link());
  EXPECT_EQ(readA->chain->value, 2);
  ASSERT_EQ(readA->runs.size(), 2u);
  EXPECT_EQ(readA->runs[0].identity, 0x1234u);
  EXPECT_TRUE(readA->runs[0].hasBackground);
  EXPECT_NE(readA->runs[0].object.Get(), nullptr);
  EXPECT_EQ(readA->layout.transform.matrix.dx, 1500);
  EXPECT_EQ(readA->layout.formatMark, 4);
  EXPECT_EQ(readA->paragraph.tabCount, 2);
  EXPECT_FALSE(readB->hasImage);
  // Equal bytes also require the object numbers and the back reference to come out as before, so
  // the two texts must be written together and in the same order.
  EXPECT_EQ(writeBoth(*a, *b), bytes);

  // A copy is whole and writes the same.
  SharedRef<CTextBlock> copy(static_cast<CTextBlock*>(readA->Clone()));
  ASSERT_NE(copy.Get(), nullptr);
  // The copy is compared with the first text written alone, because bytes holds both texts.
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *copy)); }),
            Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *a)); }));
}

// Event 4 must leave the stream untouched and event 5 must write the run. In both cases the
// function returns the entry it was given.
TEST_F(TextStreamTest, RunRecordsAreWrittenOnlyForTheFormatEvent) {
  TextRunEntry run;
  run.identity = 77;
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_EQ(WriteTextRunRecord(4, &run, s), &run); }),
            "");
  const std::string bytes =
      Written([&](CDrawingStream& s) { EXPECT_EQ(WriteTextRunRecord(5, &run, s), &run); });
  EXPECT_EQ(bytes.substr(0, 8), Le32(TOKEN_TEXT_RUN) + Le32(77));
  EXPECT_EQ(bytes.substr(bytes.size() - 12), kEmptyList + Le32(TOKEN_TEXT_RUN_END));
}

// Each damaged body keeps its opening token intact, so ReadToken succeeds and the failure has to
// come from ReadTextData, which must also leave the reference null. The first case, for instance,
// declares 6 bytes and supplies 2.
TEST_F(TextStreamTest, DamagedTextDataFails) {
  const std::string cases[] = {
      // Cut inside the plain string.
      Le32(TOKEN_TEXT_DATA) + Le32(0) + Le32(RECORD_PLAIN_TEXT) + Le32(6) + "He",
      // An image longer than the chunk.
      Le32(TOKEN_TEXT_DATA) + Le32(0) + Le32(RECORD_COMPOSED_TEXT) + Le32(0x7FFFFFF0) + "ab",
      // A run cut before its end.
      Le32(TOKEN_TEXT_DATA) + Le32(0) + Le32(TOKEN_TEXT_RUN) + Le32(1) +
          Le32(TOKEN_PARAGRAPH_FORMAT),
  };
  for (const std::string& body : cases) {
    ReadStream in(Form(0x200, Chunk("test", Block(1, body))));
    uint32_t token;
    SharedRef<CTextBlock> read;
    ASSERT_TRUE(stream::ReadToken(*in, token));
    EXPECT_FALSE(ReadTextData(*in, read));
    EXPECT_EQ(read.Get(), nullptr);
  }
  // A text whose paragraph's picture names the text itself gets nothing for it.
  const std::string self = Le32(TOKEN_TEXT_DATA) + Le32(3) + Le32(TOKEN_PARAGRAPH_FORMAT) +
                           Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(-3)) + Le32(kPictureClass) +
                           Le32(kPictureClass + 1) + Le32(stream::TOKEN_OBJECT_END) +
                           Le32(TOKEN_PARAGRAPH_FORMAT_END) + Le32(TOKEN_TEXT_DATA_END);
  SharedRef<CTextBlock> read;
  // The text is number 3 and its picture refers to -3 while the text is still being read. Unlike
  // the cases above, the read succeeds and only attachedSymbol stays null, so the text never holds
  // a reference to itself.
  ASSERT_TRUE(ReadBody(self, [&](CDrawingStream& s) { return ReadTextData(s, read); }));
  ASSERT_TRUE(AsTextBlock(read.Get()) && AsTextBlock(read.Get())->Stored());
  EXPECT_EQ(AsTextBlock(read.Get())->Stored()->paragraph.attachedSymbol.Get(), nullptr);
}

}  // namespace
}  // namespace text
