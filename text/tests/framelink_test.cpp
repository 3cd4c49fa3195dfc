// Frame links: the frame descriptor and its engine frame, and record 132 in the stream.
#include "text/framelink.h"

#include <gtest/gtest.h>

#include <string>

#include "document/rectshape.h"
#include "stream/tests/streamfixture.h"
#include "text/frametext.h"
#include "text/tests/textfixture.h"
#include "textengine/frameops.h"
#include "textengine/layoutobject.h"
#include "textengine/tests/formatfixture.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"

namespace text {
namespace {

using foundation::SharedRef;
using streamtest::Le16;
using streamtest::Le32;
using test::TextBlockTest;
using textengine::test::ReadBody;
using textengine::test::Record;
using textengine::test::Values;
using textengine::test::Written;

// The 86 bytes of record 132: the descriptor, the link's first word and its text bounds.
std::string LinkRecordBytes(uint32_t handle, int32_t width, int32_t height) {
  // The fields before the link's first word take 8 + 4 + 16 + 16 + 16 + 8 = 68 bytes; that word
  // and the bounds add 2 + 16 to reach 86. The test below cuts this string at offset 68 to swap
  // the word, so a field added here moves that cut too.
  return Values({7, 8}) + Le32(handle) + Values({100, 200, 300, 400}) + std::string(16, '\x5a') +
         std::string(16, '\x6b') + Values({width, height}) + Le16(1) + Values({1, 2, 3, 4});
}

// The stored handle is a plain number out of the stream. It has to survive reading and writing
// back, while the frame pointer stays null, because a number from a file cannot point to a frame
// of the running engine.
TEST_F(TextBlockTest, RecordOneThirtyTwoIsReadFieldByFieldAndNeverTakenForAFrame) {
  // The reader has to pass over two things by their lengths before it meets the end token: the
  // three bytes "xyz" beyond the known 86, and a record numbered 0x12345 of length 0.
  const std::string body =
      Le32(TOKEN_FRAME_LINK) +
      Record(RECORD_FRAME_LINK, LinkRecordBytes(0xDEADBEEF, 5000, 6000) + "xyz") + Le32(0x12345) +
      Le32(0) + Le32(TOKEN_FRAME_LINK_END);
  TextFrameLink link;
  ASSERT_TRUE(
      ReadBody(body, [&](stream::CDrawingStream& s) { return ReadTextFrameLink(s, link); }));
  ASSERT_NE(link.descriptor, nullptr);
  const FrameDescriptor& d = *link.descriptor;
  EXPECT_EQ(d.word0, 7);
  EXPECT_EQ(d.word1, 8);
  EXPECT_EQ(d.storedHandle, 0xDEADBEEFu);
  EXPECT_EQ(d.frame, nullptr);
  EXPECT_EQ(d.rect.left, 100);
  EXPECT_EQ(d.rect.bottom, 400);
  EXPECT_EQ(d.block1[0], 0x5a);
  EXPECT_EQ(d.block2[15], 0x6b);
  EXPECT_EQ(d.width, 5000);
  EXPECT_EQ(d.height, 6000);
  // A link read is not being measured, whatever it was when it was written.
  EXPECT_EQ(link.measuring, 0);
  EXPECT_EQ(link.textBounds.left, 1);
  EXPECT_EQ(link.textBounds.bottom, 4);
  // The output differs from the input in three places: the measuring word is 0 instead of 1, "xyz"
  // is gone, and so is record 0x12345.
  EXPECT_EQ(Written([&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextFrameLink(s, link)); }),
            Le32(TOKEN_FRAME_LINK) +
                Record(RECORD_FRAME_LINK, LinkRecordBytes(0xDEADBEEF, 5000, 6000).substr(0, 68) +
                                              Le16(0) + Values({1, 2, 3, 4})) +
                Le32(TOKEN_FRAME_LINK_END));
}

// The record is one byte short of 86, or absent. Both are successful reads that leave a zeroed
// descriptor; had part of the short record been taken, word0 would show its bytes of value 1.
TEST_F(TextBlockTest, AShortFrameLinkRecordIsPassedOver) {
  const std::string cases[] = {
      Le32(TOKEN_FRAME_LINK) + Record(RECORD_FRAME_LINK, std::string(85, '\1')) +
          Le32(TOKEN_FRAME_LINK_END),
      Le32(TOKEN_FRAME_LINK) + Le32(TOKEN_FRAME_LINK_END),
  };
  for (const std::string& body : cases) {
    TextFrameLink link;
    ASSERT_TRUE(
        ReadBody(body, [&](stream::CDrawingStream& s) { return ReadTextFrameLink(s, link); }));
    ASSERT_NE(link.descriptor, nullptr);
    EXPECT_EQ(link.descriptor->width, 0);
    EXPECT_EQ(link.descriptor->word0, 0);
  }
  // Here the length promises 86 bytes and 3 follow, so the data itself runs out. That fails the
  // read, unlike a record whose own length is too small.
  const std::string cut = Le32(TOKEN_FRAME_LINK) + Le32(RECORD_FRAME_LINK) + Le32(86) + "abc";
  streamtest::ReadStream in(
      streamtest::Form(0x200, streamtest::Chunk("test", streamtest::Block(1, cut))));
  uint32_t token;
  // The opening token is consumed first, since ReadTextFrameLink starts with what follows it.
  ASSERT_TRUE(stream::ReadToken(*in, token));
  TextFrameLink link;
  EXPECT_FALSE(ReadTextFrameLink(*in, link));
}

TEST_F(TextBlockTest, TheFrameIsMadeThroughTheCheckedEngineCallOnly) {
  SharedRef<CTextBlock> block = Composed("Sized");
  textengine::CTextLayout* layout = block->Layout();
  FrameDescriptor descriptor;
  // The first rectangle has a width of 5 - 10 = -5, the second one of 4000000000, more than 32
  // signed bits hold. A refused size leaves the descriptor without a frame.
  EXPECT_FALSE(SetFrameSize(layout, geometry::BoundsL{10, 10, 5, 20}, descriptor));
  EXPECT_FALSE(SetFrameSize(layout, geometry::BoundsL{-2000000000, 0, 2000000000, 10}, descriptor));
  EXPECT_EQ(descriptor.frame, nullptr);
  EXPECT_FALSE(SetFrameSize(nullptr, geometry::BoundsL{0, 0, 10, 10}, descriptor));
  ASSERT_TRUE(SetFrameSize(layout, geometry::BoundsL{0, 0, 700, 900}, descriptor));
  ASSERT_NE(descriptor.frame, nullptr);
  EXPECT_EQ(descriptor.width, 700);
  EXPECT_EQ(descriptor.frame->height, 900);
  textengine::TextFrame* made = descriptor.frame;
  ASSERT_TRUE(SetFrameSize(layout, geometry::BoundsL{0, 0, 800, 1000}, descriptor));
  EXPECT_EQ(descriptor.frame, made);
  EXPECT_EQ(made->width, 800);
  TextFrameLink link;
  // The link holds a copy of the descriptor, so discarding clears the copy's pointer while the
  // local one keeps its old value. After that, made serves as a value to look up and is not
  // followed.
  link.descriptor = std::make_unique<FrameDescriptor>(descriptor);
  DiscardLinkFrame(layout, link);
  EXPECT_EQ(link.descriptor->frame, nullptr);
  EXPECT_EQ(textengine::FindTextFrame(layout->Context(), made), nullptr);
}

TEST_F(TextBlockTest, TheFrameAlignmentReadsBackInItsFiveValues) {
  SharedRef<CTextBlock> block = Composed("Aligned");
  TextFrameLink& link = *Own(block)->Record().frameLink;
  textengine::TextFrame* frame = link.descriptor->frame;
  // Anything outside 1 to 5 reads as 2, including 0x10000, whose low 16 bits are zero.
  const int32_t stored[] = {0, 1, 2, 3, 4, 5, 6, -1, 0x10000};
  const int16_t read[] = {2, 1, 2, 3, 4, 5, 2, 2, 2};
  for (size_t i = 0; i < std::size(stored); ++i) {
    frame->verticalAlignment = stored[i];
    EXPECT_EQ(GetFrameAlignment(link), read[i]) << stored[i];
  }
  TextFrameLink empty;
  EXPECT_EQ(GetFrameAlignment(empty), 2);
  EXPECT_FALSE(FrameTextOverflows(block->Layout(), empty));
  // Starting from ones shows that the call itself writes the zeros for an empty link.
  geometry::BoundsL rect{1, 1, 1, 1};
  EXPECT_EQ(GetFrameRect(&rect, empty), &rect);
  EXPECT_EQ(rect.right, 0);
}

TEST_F(TextBlockTest, TextFlowsAroundPathsTakenOutOfItsRegion) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 40000, 40000}, 0));
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "Around", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, shape.Get()));
  geometry::PointList hole;
  const geometry::PointL corners[] = {
      {10000, 10000}, {20000, 10000}, {20000, 20000}, {10000, 20000}};
  ASSERT_TRUE(geometry::CPointList::InitWithCapacity(hole, 4));
  for (const geometry::PointL& p : corners) hole.points[hole.count++] = p;
  EXPECT_TRUE(SubtractPathsFromTextRegion(block->Layout(), &hole, 1, Own(block)->Record()));
  EXPECT_EQ(block->Record().frameLink->descriptor->frame->mode & textengine::FRAME_KIND_BITS,
            textengine::FRAME_REGION);
  // A record made by default has no frame to cut the path from, so the call reports failure.
  TextRecord plain;
  EXPECT_FALSE(SubtractPathsFromTextRegion(block->Layout(), &hole, 1, plain));
}

}  // namespace
// The descriptor's rectangle follows its size from the corner where the frame was placed,
// saturating at 32 bits.
TEST(FrameDescriptorRect, FollowsTheSizeFromThePlacedCorner) {
  // The old right and bottom do not count: 100 + 400 = 500 and 200 + 30 = 230 replace 150 and 260.
  // In the last case both sums pass 2147483647, the bottom by just one, and stop there.
  const struct {
    geometry::BoundsL rect;
    int32_t width, height;
    geometry::BoundsL expected;
  } cases[] = {
      {{100, 200, 150, 260}, 400, 30, {100, 200, 500, 230}},
      {{-50, -60, 0, 0}, 0, 0, {-50, -60, -50, -60}},
      {{200000000, 1, 0, 0},
       kUnboundedFrameWidth,
       2147483647,
       {200000000, 1, 2147483647, 2147483647}},
  };
  for (const auto& c : cases) {
    FrameDescriptor d;
    d.rect = c.rect;
    d.width = c.width;
    d.height = c.height;
    UpdateFrameDescriptorRect(d);
    EXPECT_EQ(d.rect, c.expected) << c.width;
  }
}

}  // namespace text
