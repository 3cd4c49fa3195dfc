// Text records: their two forms, copies and their alignment, the run list and its references,
// and the text record block in both stream versions.
#include "text/textrecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/rectshape.h"
#include "document/shapestream.h"
#include "stream/tests/streamfixture.h"
#include "stream/typedvalues.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/tests/textfixture.h"
#include "textengine/framerecords.h"
#include "textengine/tests/formatfixture.h"

namespace text {
namespace {

using foundation::SharedRef;
using streamtest::Le16;
using streamtest::Le32;
using test::TextBlockTest;
using textengine::test::Record;
using textengine::test::Values;
using textengine::test::Written;

// Appends the bytes of each double as they lie in memory, 8 a value, so the six numbers of a
// matrix give 48 bytes.
std::string Doubles(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s.append(reinterpret_cast<const char*>(&v), sizeof v);
  return s;
}

TEST_F(TextBlockTest, ARecordWithoutParagraphShapeOrStyleIsPlain) {
  // The counter covers all live records, so the test compares against its value at the start. The
  // inner scope ends the block's life before the last check, which expects that value again.
  const uint32_t before = TextRecordCount();
  {
    SharedRef<CTextBlock> block = Plain("Label");
    const TextRecord& record = block->Record();
    EXPECT_EQ(TextRecordCount(), before + 1);
    EXPECT_GE(TextRecordPeak(), before + 1);
    EXPECT_EQ(record.plain, 1);
    EXPECT_EQ(record.text, "Label");
    ASSERT_NE(record.font, nullptr);
    // The record holds a font of its own and not the caller's pointer, so a later change to m_font
    // does not reach the block.
    EXPECT_NE(record.font.get(), &m_font);
    EXPECT_EQ(record.paragraph, nullptr);
    EXPECT_EQ(record.style, nullptr);
    EXPECT_EQ(record.frameLink, nullptr);
    EXPECT_EQ(record.runs, nullptr);
    EXPECT_EQ(GetTextJustification(record), 5);
    EXPECT_EQ(GetTextAlignment(record), 2);
    EXPECT_EQ(GetTextBlockAlignment(*block), 2);
    EXPECT_EQ(record.frameWidth, kUnboundedFrameWidth);
    EXPECT_EQ(record.pathStart.x, kNoPathStart);
    EXPECT_EQ(record.pathState, 4);
    // Plain text counts as frame text too: the test is not whether the record has a frame link,
    // which is null here.
    EXPECT_TRUE(IsFrameText(&record));
    EXPECT_FALSE(IsPathText(&record));
  }
  EXPECT_EQ(TextRecordCount(), before);
}

TEST_F(TextBlockTest, NewFrameTextWithoutAFontStartsOneInchHigh) {
  textengine::ParagraphRecord paragraph;
  // Starting at -1 shows that the constructor itself writes the 0 that reports success.
  int16_t failed = -1;
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      nullptr, nullptr, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, &failed, true));
  ASSERT_TRUE(block);
  EXPECT_EQ(failed, 0);
  const TextRecord& record = block->Record();
  // The paragraph alone makes the record composed, even with neither text nor font.
  EXPECT_EQ(record.plain, 0);
  ASSERT_TRUE(record.frameLink && record.frameLink->descriptor);
  EXPECT_EQ(record.frameLink->descriptor->height, 25400);
  EXPECT_EQ(record.frameLink->descriptor->width, kUnboundedFrameWidth);
  ASSERT_NE(record.frameLink->descriptor->frame, nullptr);
  // The engine frame carries the descriptor as its id.
  EXPECT_EQ(record.frameLink->descriptor->frame->frameId,
            reinterpret_cast<uintptr_t>(record.frameLink->descriptor.get()));
  // With a font the first frame is three sizes high.
  SharedRef<CTextBlock> sized(foundation::TryNewShared<CTextBlock>(
      nullptr, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, nullptr, true));
  EXPECT_EQ(sized->Record().frameLink->descriptor->height, 3 * m_font.height);
}

TEST_F(TextBlockTest, TextWithAFlowShapeIsNoFrameTextAndPathTextNeedsItsObject) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 30000, 20000}, 0));
  // No paragraph is given here, so the flow shape alone keeps the record from being plain.
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "Flowed", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, shape.Get()));
  ASSERT_TRUE(block);
  TextRecord& record = Own(block)->Record();
  EXPECT_EQ(record.plain, 0);
  EXPECT_FALSE(IsFrameText(&record));
  EXPECT_FALSE(IsPathText(&record));
  // A null record is answered, not dereferenced: it counts as frame text and not as path text.
  EXPECT_TRUE(IsFrameText(nullptr));
  EXPECT_FALSE(IsPathText(nullptr));
  // The path object alone decides. Once it is set, the same record is path text, although its flow
  // shape is still there.
  record.pathText = std::make_unique<PathTextObject>();
  EXPECT_TRUE(IsPathText(&record));
  EXPECT_FALSE(IsFrameText(&record));
  record.pathText.reset();
  // The frame encloses the shape's outline.
  geometry::BoundsL frame;
  GetFrameRect(&frame, *record.frameLink);
  EXPECT_EQ(frame.right - frame.left, 30000);
  EXPECT_EQ(frame.bottom - frame.top, 20000);
  EXPECT_EQ(TextOf(*block), "Flowed");
}

TEST_F(TextBlockTest, ACopyOfATextAlignedToTheMiddleOrBottomIsAlignedAgain) {
  struct Case {
    int16_t alignment;
    int16_t copied;
  };
  // 0 and 2 read back as 2 from the engine frame and need nothing; 4 and 5 read back as 5.
  const Case cases[] = {{1, 1}, {3, 3}, {2, 2}, {0, 2}, {4, 5}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    // Composing is left out here, so that the layout with the case's alignment is the first one
    // the block gets.
    SharedRef<CTextBlock> source = Composed("Aligned text", kUnboundedFrameWidth, false);
    CTextBlock& own = *Own(source);
    ASSERT_EQ(LayoutTextBlock(kDefaultJustification, c.alignment, own), 0);
    SharedRef<CTextBlock> copy(CopyTextBlock(*source));
    ASSERT_TRUE(copy);
    // The copy is compared with the value the engine frame reads back, not with the one passed to
    // the layout: 4 is expected as 5, and 0 as 2.
    EXPECT_EQ(GetTextAlignment(copy->Record()), c.copied);
    geometry::BoundsL a, b;
    GetFrameRect(&a, *source->Record().frameLink);
    // Equal tops and bottoms show that aligning the copy again put its frame where the source has
    // it, with no second shift.
    GetFrameRect(&b, *copy->Record().frameLink);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(TextOf(*copy), "Aligned text");
  }
}

// A run that counts its destruction.
class CCountedRun : public textengine::CTextRun {
 public:
  // The counter belongs to the test and must outlive the run, since the destructor writes through
  // the pointer.
  explicit CCountedRun(int* destroyed) : m_destroyed(destroyed) {}
  ~CCountedRun() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

TEST_F(TextBlockTest, ARunGoesOnlyWithItsLastRecord) {
  int destroyed = 0;
  TextRecord first;
  TextRecord second;
  // The test never deletes the run. The lists that hold it own it together, and the last one to
  // let go destroys it.
  auto* run = new CCountedRun(&destroyed);
  run->m_font = textengine::DuplicateFontRecord(m_font);
  EXPECT_TRUE(AddRunToTextRecord(run, first));
  // Adding the same run twice is refused with false and leaves the count at 1, so one record holds
  // one reference to it.
  EXPECT_FALSE(AddRunToTextRecord(run, first));
  ASSERT_EQ(first.runs->Count(), 1u);
  // Sharing copies the reference and not the run: both lists hold the same pointer, and the run
  // now has two holders.
  ShareRunList(first, second);
  ASSERT_EQ(second.runs->Count(), 1u);
  EXPECT_EQ(second.runs->At(0), run);
  FreeTextRecord(first);
  EXPECT_EQ(destroyed, 0);
  // The font is still readable after the first record is freed, so freeing a record must not
  // release what a shared run owns.
  EXPECT_EQ(second.runs->At(0)->m_font->height, m_font.height);
  // A list handed over is the taker's.
  std::unique_ptr<textengine::CTextRunList> taken = ClearRunList(second);
  EXPECT_EQ(second.runs, nullptr);
  // The list has already left this record, so freeing it lets go of no run and the counter stays
  // at 0.
  FreeTextRecord(second);
  EXPECT_EQ(destroyed, 0);
  // The list taken over holds the last reference, so the run is destroyed here, exactly once.
  taken.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(TextBlockTest, ComposedTextListsTheRunsItsTextUses) {
  SharedRef<CTextBlock> block = Composed("Runs");
  const TextRecord& record = block->Record();
  ASSERT_NE(record.runs, nullptr);
  EXPECT_GE(record.runs->Count(), 1u);
  EXPECT_FALSE(TextRunsHaveShapes(record));
  // With no shapes among the runs there is nothing to measure, which is reported by false.
  geometry::PointL size;
  EXPECT_FALSE(MeasureRunShapes(size, record));
  TextRecord other;
  // The collected runs are the block's own and not copies, as the lookup by pointer below shows.
  AddRunsOfChain(other, *block);
  EXPECT_GE(other.runs->Count(), 1u);
  EXPECT_TRUE(record.runs->Contains(other.runs->At(0)));
}

// Fills the record that is passed in and returns that same one. The values are picked to be told
// apart in the bytes; 140 is the encoded form of the offset 40, that is 100 + 40.
TextRecord& PathRecord(TextRecord& record) {
  record.plain = 0;
  record.hyphenation = 1;
  record.pathSide = 0;
  record.pathPositionMode = 3;
  record.encodedPathOffset = 140;
  record.pathOffset = 40;
  record.pathStartOption = 2;
  record.justification = 0;
  record.alignment = 3;
  record.anchor = geometry::PointL{-7, 70000};
  record.pathStartIndex = 9;
  record.pathReversed = 1;
  record.pathStart = geometry::PointL{11, 12};
  record.kind = 1;
  record.frameTransform.matrix.dx = 2.5;
  record.pathState = 1;
  return record;
}

TEST_F(TextBlockTest, TheTextRecordBlockHoldsItsRecordsInTheirOrderForEachVersion) {
  TextRecord record;
  PathRecord(record);
  const std::string head = Le32(TOKEN_TEXT_RECORD);
  // The start index 9 is written in 32 bits and followed by the reversed flag in 16 bits, here 1
  // as in the record.
  const std::string tail = Record(RECORD_PATH_START, Values({9}) + Le16(1)) +
                           Record(RECORD_PATH_START_POINT, Values({11, 12})) +
                           Record(RECORD_TEXT_KIND_VALUE, Le16(1));
  // The second value is where the versions part: 0 here, which matches the side, and 3 in the
  // older settings below, which is the mode. The order is fixed, so a swapped pair of fields would
  // change the bytes.
  const std::string settings41 =
      Record(RECORD_TEXT_SETTINGS, Le16(1) + Le16(0) + Le16(140) + Le16(2) + Le16(0) + Le16(3) +
                                       Le16(TEXTFORM_FRAME) + Values({-7, 70000}));
  // The dx of 2.5 is the fifth of the six matrix values. A 32-bit and a 16-bit zero follow, so the
  // payload is 48 + 4 + 2 = 54 bytes.
  const std::string frame =
      Record(RECORD_FRAME_TRANSFORM, Doubles({1, 0, 0, 1, 2.5, 0}) + Le32(0) + Le16(0));
  EXPECT_EQ(
      Written([&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextRecord(s, nullptr, record)); }),
      head + settings41 + tail + frame + Record(RECORD_PATH_OFFSET, Le16(40)) +
          Le32(TOKEN_TEXT_RECORD_END));
  // The older version has no records 139 and 142, and the path settings in its encoding:
  // mode 3 with side 0 folds the offset in as 100 + offset, and path state 1 inverts the
  // reversed flag.
  const std::string settings40 =
      Record(RECORD_TEXT_SETTINGS, Le16(1) + Le16(3) + Le16(140) + Le16(2) + Le16(0) + Le16(3) +
                                       Le16(TEXTFORM_FRAME) + Values({-7, 70000}));
  // The record's reversed flag is 1 and its path state is 1, so the flag is written as 0. The
  // other two records are the same as in the newer version.
  const std::string tail40 = Record(RECORD_PATH_START, Values({9}) + Le16(0)) +
                             Record(RECORD_PATH_START_POINT, Values({11, 12})) +
                             Record(RECORD_TEXT_KIND_VALUE, Le16(1));
  EXPECT_EQ(
      Written([&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextRecord(s, nullptr, record)); },
              stream::FORMAT_VERSION_40),
      head + settings40 + tail40 + Le32(TOKEN_TEXT_RECORD_END));
}

TEST_F(TextBlockTest, TheOlderEncodingOfThePathSettings) {
  struct Case {
    int16_t mode, side, offset, state, reversed;
    int16_t wantMode, wantEncoded, wantReversed;
  };
  // Mode 3 gives 100 + 40 = 140 on side 0 and -40 on side 1, while the other modes here give 0.
  // Only the third row has path state 1, so only there is the flag turned over, from 0 to 1.
  const Case cases[] = {
      {3, 0, 40, 2, 1, 3, 140, 1},
      {3, 1, 40, 2, 0, 3, -40, 0},
      {1, 1, 40, 1, 0, 1, 0, 1},
      {0, 0, 0, 4, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    TextRecord record;
    record.pathPositionMode = c.mode;
    record.pathSide = c.side;
    record.pathOffset = c.offset;
    record.pathState = c.state;
    record.pathReversed = c.reversed;
    // None of the expected results is -1, so an output that was left unwritten would fail the
    // comparison.
    int16_t mode = -1, encoded = -1, reversed = -1;
    EncodePathTextOffset(&mode, &encoded, &reversed, record);
    EXPECT_EQ(mode, c.wantMode);
    EXPECT_EQ(encoded, c.wantEncoded);
    EXPECT_EQ(reversed, c.wantReversed);
  }
}

TEST_F(TextBlockTest, TextInAShapeWritesItsShapeAndTransform) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 30000, 20000}, 0));
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "In a shape", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, shape.Get()));
  for (uint16_t version : {stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40}) {
    SCOPED_TRACE(version);
    const std::string bytes = Written(
        [&](stream::CDrawingStream& s) {
          EXPECT_TRUE(WriteTextRecord(s, block.Get(), block->Record()));
        },
        version);
    // The form value is followed directly by the anchor, so the two are searched for as one
    // string. The form alone, at two bytes, could match elsewhere by chance.
    EXPECT_NE(bytes.find(Le16(TEXTFORM_SHAPE) + Values({block->Record().anchor.x})),
              std::string::npos);
    const size_t shapeAt = bytes.find(Le32(document::TOKEN_SHAPE_OBJECT));
    ASSERT_NE(shapeAt, std::string::npos);
    // The search starts at the shape's token, so a transform written before the shape would not be
    // accepted.
    EXPECT_NE(bytes.find(Le32(stream::TVAL_TRANSFORM), shapeAt), std::string::npos);
    // The end token is 4 bytes long and must be the last thing written, after the shape and its
    // transform.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Le32(TOKEN_TEXT_RECORD_END));
  }
}

}  // namespace
}  // namespace text
