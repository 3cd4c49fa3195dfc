/*
 * Checks that an image object survives being written, read back and cloned, and that damaged bytes
 * are refused. A small frame with known pixels goes into an image and is written to a byte vector,
 * which is then compared, read again or altered at chosen offsets. The written object holds its
 * type, its size, the frame type, width, height and a zero, then the rows from last to first.
 */
#include "scene3d/sceneimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene3d/chunkstream.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

// An 8-bit frame of two rows of 4 bytes (the store keeps rows unpadded): row y holds 10 y + x.
imaging::FramePtr SmallFrame() {
  imaging::FramePtr frame = imaging::CreateFrame(imaging::FRAMETYPE_GREY, 4, 2, 72);
  EXPECT_TRUE(frame);
  if (!frame) return frame;
  for (int32_t y = 0; y < 2; ++y) {
    uint8_t* row = imaging::LoadFrameLine(frame.get(), 0, y, true);
    for (int32_t x = 0; x < 4; ++x) row[x] = static_cast<uint8_t>(10 * y + x);
  }
  return frame;
}

// Copies the line into a vector, so that rows of two frames compare by value and not by address.
std::vector<uint8_t> Row(imaging::FrameHeader* frame, int32_t y) {
  const uint8_t* row = imaging::LoadFrameLine(frame, 0, y, false);
  return std::vector<uint8_t>(row, row + imaging::GetFrameBytesPerRow(frame));
}

TEST(SceneImage, WritesItsRowsLastFirstAndReadsThemBack) {
  auto image = Make<C3DImage>();
  image->SetFrame(SmallFrame());
  ASSERT_EQ(imaging::GetFrameBytesPerRow(image->GetFrame()), 4);
  const std::vector<uint8_t> bytes = WrittenObjects({image.Get()});
  // Leaves out the 8 bytes ahead of the object and the 4 after it. The size, 22, counts what
  // follows it: 2 for the frame type, 12 for three longs and 8 for two rows of 4.
  const std::vector<uint8_t> payload(bytes.begin() + 8, bytes.end() - 4);
  const std::vector<uint8_t> expected = Concat(
      {Longs({SCENETYPE_IMAGE, 22}), {1, 0}, Longs({4, 2, 0}), {10, 11, 12, 13}, {0, 1, 2, 3}});
  EXPECT_EQ(payload, expected);

  const auto read = ReadObject(bytes, SCENEKIND_IMAGE);
  ASSERT_TRUE(read);
  imaging::FrameHeader* frame = static_cast<C3DImage&>(*read).GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(imaging::GetFrameType(frame), imaging::FRAMETYPE_GREY);
  EXPECT_EQ(imaging::GetFrameWidth(frame), 4);
  EXPECT_EQ(imaging::GetFrameHeight(frame), 2);
  EXPECT_EQ(Row(frame, 0), Row(image->GetFrame(), 0));
  EXPECT_EQ(Row(frame, 1), Row(image->GetFrame(), 1));
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);
}

TEST(SceneImage, ACloneHasAFrameOfItsOwn) {
  auto image = Make<C3DImage>();
  image->SetFrame(SmallFrame());
  foundation::CountedRef<C3DNamedObject> clone(image->Clone());
  ASSERT_TRUE(clone);
  imaging::FrameHeader* copy = static_cast<C3DImage&>(*clone).GetFrame();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, image->GetFrame());
  EXPECT_EQ(Row(copy, 1), Row(image->GetFrame(), 1));
  // The pointer in copy may dangle from here on; the source must still have its own pixels.
  clone.Release();
  EXPECT_EQ(Row(image->GetFrame(), 1), (std::vector<uint8_t>{10, 11, 12, 13}));

  auto empty = Make<C3DImage>();
  foundation::CountedRef<C3DNamedObject> bare(empty->Clone());
  ASSERT_TRUE(bare);
  EXPECT_EQ(static_cast<C3DImage&>(*bare).GetFrame(), nullptr);
  // An image without a frame has no stream form.
  CMemorySceneStream port;
  C3DChunkStream stream(port);
  int32_t id;
  EXPECT_FALSE(WriteSceneObject(stream, id, *empty));
}

TEST(SceneImage, SizesAndTypesFromTheStreamAreCheckedFirst) {
  auto image = Make<C3DImage>();
  image->SetFrame(SmallFrame());
  const std::vector<uint8_t> good = WrittenObjects({image.Get()});
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  // Offsets count from the first written byte, so the size is at 12, the frame type at 16, the
  // width at 18 and the height at 22. A height of 0x10002 would pass as the correct 2 if it were
  // narrowed to 16 bits before the check.
  const Case cases[] = {
      {"type 5", 16, {5, 0}},
      {"type -1", 16, {0xFF, 0xFF}},
      {"width 0", 18, Longs({0})},
      {"width 32768", 18, Longs({32768})},
      {"height -2", 22, Longs({0xFFFFFFFEu})},
      {"height 0x10002 (2 in 16 bits)", 22, Longs({0x10002})},
      {"size that does not match", 12, Longs({23})},
      {"rows the stream does not hold", 22, Longs({30000})},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
    EXPECT_FALSE(ReadObject(bad)) << c.what;
  }
  // Cut short inside the rows.
  std::vector<uint8_t> cut(good.begin(), good.end() - 6);
  // Four of the six bytes cut lie after the object, so the last row loses two pixels.
  EXPECT_FALSE(ReadObject(cut));
}

}  // namespace
}  // namespace scene3d::testing
