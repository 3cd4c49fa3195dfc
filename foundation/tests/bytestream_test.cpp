#include "foundation/bytestream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace foundation {
namespace {

// Every field goes out least significant byte first, at its exact width, and reads back as
// written; signed fields keep their sign through the unsigned bytes.
TEST(ByteStream, FieldsAreLittleEndianAtTheirWidths) {
  ByteWriter w;
  w.WriteU8(0xA5);
  w.WriteU16(0x1234);
  w.WriteI16(-2);
  w.WriteU32(0x89ABCDEF);
  w.WriteI32(-0x12345678);
  w.WriteDouble(-1.5);
  const uint8_t tail[3] = {7, 8, 9};
  w.WriteBytes(tail, 3);
  w.WriteBytes(nullptr, 0);
  const std::vector<uint8_t> expected = {0xA5, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB,
                                         0x89, 0x88, 0xA9, 0xCB, 0xED, 0,    0,    0,
                                         0,    0,    0,    0xF8, 0xBF, 7,    8,    9};
  EXPECT_EQ(w.Bytes(), expected);
  EXPECT_EQ(w.Size(), expected.size());

  ByteReader r(w.Bytes());
  EXPECT_EQ(r.ReadU8(), 0xA5);
  EXPECT_EQ(r.ReadU16(), 0x1234);
  EXPECT_EQ(r.ReadI16(), -2);
  EXPECT_EQ(r.ReadU32(), 0x89ABCDEFu);
  EXPECT_EQ(r.ReadI32(), -0x12345678);
  EXPECT_EQ(r.ReadDouble(), -1.5);
  uint8_t back[3] = {};
  EXPECT_TRUE(r.ReadBytes(back, 3));
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(tail, tail + 3));
  EXPECT_TRUE(r.ReadBytes(nullptr, 0));
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.Position(), expected.size());
}

// A field that ends exactly at the end of the body reads; one byte fewer fails it, yields 0,
// leaves the position where it was, and fails every later read, even one that would fit.
TEST(ByteStream, AShortFieldFailsForGood) {
  struct Case {
    const char* field;
    uint32_t width;
    std::function<bool(ByteReader&)> readsNonZero;
  };
  const Case cases[] = {
      {"U8", 1, [](ByteReader& r) { return r.ReadU8() != 0; }},
      {"U16", 2, [](ByteReader& r) { return r.ReadU16() != 0; }},
      {"I16", 2, [](ByteReader& r) { return r.ReadI16() != 0; }},
      {"U32", 4, [](ByteReader& r) { return r.ReadU32() != 0; }},
      {"I32", 4, [](ByteReader& r) { return r.ReadI32() != 0; }},
      {"Double", 8, [](ByteReader& r) { return r.ReadDouble() != 0; }},
      {"Bytes", 5,
       [](ByteReader& r) {
         uint8_t out[5] = {};
         return r.ReadBytes(out, 5) && out[4] != 0;
       }},
  };
  // One byte before the field, then the field's bytes, all 0x40 (no read of them is 0).
  const std::vector<uint8_t> body(1 + 8, 0x40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ByteReader fits(body.data(), 1 + c.width);
    fits.ReadU8();
    EXPECT_TRUE(c.readsNonZero(fits));
    EXPECT_TRUE(fits.Ok());
    EXPECT_EQ(fits.Remaining(), 0u);

    ByteReader cut(body.data(), c.width);
    cut.ReadU8();
    EXPECT_FALSE(c.readsNonZero(cut));
    EXPECT_FALSE(cut.Ok());
    EXPECT_EQ(cut.Position(), 1u);
    EXPECT_EQ(cut.Remaining(), 0u);
    EXPECT_EQ(cut.ReadU8(), 0);
    EXPECT_EQ(cut.Position(), 1u);
  }
}

// A failed ReadBytes leaves the caller's buffer alone; a body marked unusable fails the reads
// after it although bytes remain, and a count past the end does not wrap the position.
TEST(ByteStream, FailureKeepsTheBufferAndTheBounds) {
  const uint8_t bytes[4] = {1, 2, 3, 4};
  ByteReader r(bytes, 4);
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(r.ReadBytes(out, 0xFFFFFFFFu));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 9));
  EXPECT_EQ(r.Position(), 0u);

  ByteReader marked(bytes, 4);
  EXPECT_EQ(marked.ReadU16(), 0x0201);
  EXPECT_EQ(marked.Remaining(), 2u);
  marked.Fail();
  EXPECT_EQ(marked.Remaining(), 0u);
  EXPECT_EQ(marked.ReadU16(), 0);

  ByteReader empty(nullptr, 0);
  EXPECT_TRUE(empty.ReadBytes(nullptr, 0));
  EXPECT_EQ(empty.ReadU8(), 0);
  EXPECT_FALSE(empty.Ok());
}

// The single-field helpers that the reader and writer use for the wider fields.
TEST(ByteOrder, WideFieldsAndFloats) {
  uint8_t b[8];
  PutLe64(b, 0x0102030405060708ull);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Le64(b), 0x0102030405060708ull);
  PutLeDouble(b, -0.0);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80}));
  EXPECT_TRUE(std::signbit(LeDouble(b)));
  PutLeFloat(b, 1.0f);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));
  EXPECT_EQ(LeFloat(b), 1.0f);
}

}  // namespace
}  // namespace foundation
