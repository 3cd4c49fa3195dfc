// The sized blocks of the scene records and the colour bytes of the scene's materials.
#include "renderlib/scenestream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/colorrecord.h"
#include "renderlib/tests/scenefixture.h"
#include "scene3d/material.h"

namespace renderlib {
namespace {

using streamtest::Le32;

// A sized block is a 32-bit length followed by that many payload bytes. A block shorter than the
// count asked for leaves the buffer as it was. A longer one fills it with its first bytes, and the
// skip flag decides whether the rest is passed over. The call answers 1 in all four cases.
TEST(ReadSizedBlock, FillsSkipsOrLeavesTheBufferByTheBlocksLength) {
  struct Case {
    uint32_t length;
    uint32_t count;
    bool skip;
    std::string expected;  // the buffer afterwards
    uint8_t next;          // the byte read after the call
  };
  // With length 10 and count 6 the buffer takes 012345. Skipping then passes over 6789, so the
  // next byte is A; without skipping it is 6. With length 1 and count 2 the single byte is passed
  // over but not stored.
  const Case cases[] = {
      {0, 6, true, "......", 'A'},
      {10, 6, true, "012345", 'A'},
      {1, 2, true, "......", 'A'},
      {10, 6, false, "012345", '6'},
  };
  for (const Case& c : cases) {
    const std::string file = scenetest::Written([&](stream::CDrawingStream& s) {
      const std::string body = Le32(c.length) + std::string("0123456789").substr(0, c.length) + "A";
      ASSERT_TRUE(s.Write(body.data(), uint32_t(body.size())));
    });
    streamtest::ReadStream in(file);
    ASSERT_TRUE(in.Entered());
    char buffer[6];
    // The dots tell an untouched buffer from one that was filled.
    std::memset(buffer, '.', sizeof buffer);
    EXPECT_EQ(ReadSizedBlock(buffer, c.count, c.skip, *in), 1) << c.length;
    EXPECT_EQ(std::string(buffer, 6), c.expected) << c.length;
    char next = 0;
    ASSERT_TRUE(in->Read(&next, 1));
    EXPECT_EQ(next, char(c.next)) << c.length;
  }
}

TEST(ReadSizedBlock, FailsWhenTheLengthOrThePayloadIsCutShort) {
  // The first body ends inside the length word; the second announces 8 bytes and carries 3. Both
  // must give 0.
  for (const std::string& body : {std::string("\x05\x00", 2), Le32(8) + "abc"}) {
    const std::string file = scenetest::Written([&](stream::CDrawingStream& s) {
      ASSERT_TRUE(s.Write(body.data(), uint32_t(body.size())));
    });
    streamtest::ReadStream in(file);
    char buffer[6] = {};
    EXPECT_EQ(ReadSizedBlock(buffer, 6, true, *in), 0);
  }
}

TEST(UnpackColorEntry, GivesTheRgbAndTheLowByteOfTheIdentityWord) {
  uint8_t out[4];
  graphics::ColorSpec rgb = graphics::MakeRgbColor(10, 20, 30);
  EXPECT_EQ(UnpackColorEntry(rgb, out), out);
  // The explicit length of 4 keeps the closing zero byte in the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("\x0A\x14\x1E\x00", 4));
  rgb.idWord = 0x1234;
  (void)UnpackColorEntry(rgb, out);
  EXPECT_EQ(out[3], 0x34);
  // Another model is converted first.
  (void)UnpackColorEntry(graphics::MakeCmykColor(0, 0, 0, 0), out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "\xFF\xFF\xFF");
}

TEST(StoreMaterialColour, SetsTheReflectanceAndItsFloats) {
  scene3d::C3DSpecularMaterial material;
  // A blue of 51 becomes 51 / 255 = 0.2 in the float colour.
  StoreMaterialColour(PackColorEntry(graphics::MakeRgbColor(255, 0, 51)), material);
  EXPECT_EQ(material.GetReflectanceBytes(), (scene3d::C3DColourBytes{255, 0, 51, 0}));
  EXPECT_FLOAT_EQ(material.GetReflectanceColour().blue, 0.2f);
}

}  // namespace
}  // namespace renderlib
