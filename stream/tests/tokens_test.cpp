#include "stream/tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/tests/streamfixture.h"

namespace stream {
namespace {

using namespace streamtest;

// Chunk data of tokens, each a little-endian word, and raw bytes.
struct Tokens {
  std::string bytes;
  Tokens& operator<<(uint32_t token) {
    bytes += Le32(token);
    return *this;
  }
  Tokens& operator<<(const std::string& raw) { return Raw(raw); }
  Tokens& Raw(const std::string& s) {
    bytes += s;
    return *this;
  }
};

std::string StoredFile(const Tokens& t, const std::string& after = "") {
  return Form(0x200, Chunk("test", Block(1, t.bytes)) + after);
}

// Reads the first token, skips it and gives what the next token is.
uint32_t SkipFirstAndReadNext(const std::string& file, uint32_t* position = nullptr) {
  ReadStream in(file);
  uint32_t token = 0;
  EXPECT_TRUE(ReadToken(*in, token));
  EXPECT_EQ(SkipToEndToken(*in, token), 1);
  EXPECT_EQ(in->ErrorCode(), STREAMERR_SKIPPED);
  if (position) *position = in->ChunkPosition();
  uint32_t next = 0;
  return ReadToken(*in, next) ? next : 0;
}

TEST(Tokens, SkipsARecordByItsLength) {
  Tokens t;
  t << 0x21 << 6;
  t.Raw("abcdef") << 0x1234;
  uint32_t at = 0;
  EXPECT_EQ(SkipFirstAndReadNext(StoredFile(t), &at), 0x1234u);
  EXPECT_EQ(at, 4 + 4 + 6u);
}

TEST(Tokens, SkipsAGroupToItsOwnEnd) {
  Tokens t;
  t << 0x80000030 << 0x80000040 << 0x11 << 2;
  t.Raw("xy") << 0x80000043  // a stray end of a group never opened
              << 0x80000041 << 0x12 << 0 << 0x80000031 << 0x5555;
  EXPECT_EQ(SkipFirstAndReadNext(StoredFile(t)), 0x5555u);
}

TEST(Tokens, DropsTheValuesOfValueMarkers) {
  Tokens t;
  // The object's value looks like its own end; a factory marker's key like a record.
  t << 0xC0000050 << 0xC0000051 << 0x88000090 << 0x00000021 << 0x88000091 << 0xC0000051 << 0x77;
  EXPECT_EQ(SkipFirstAndReadNext(StoredFile(t)), 0x77u);
}

// Data that look like tokens (the ends of the groups around them, a record of a huge length)
// where the format says they are not.
std::string Decoys(size_t n) {
  std::string out;
  const uint32_t words[] = {0x80000047, 0x80000031, 0x00000021, 0x7FFFFFFF, 0xC0000051};
  while (out.size() < n) out += Le32(words[(out.size() / 4) % 5]);
  return out.substr(0, n);
}

TEST(Tokens, PassesTheFormsWhoseDataAreNotTokensByTheirSizes) {
  const struct {
    const char* name;
    Tokens body;
  } cases[] = {
      {"the fixed record of scene data",
       Tokens() << kSceneFixedRecord << 3 << Decoys(104) << 0xC0001151},
      {"a text run's format entry with its value",
       Tokens() << kTextRunEntry << 0x80000031 << 0x8000008B},
      {"a record whose token is a marker", Tokens() << kSceneMarkedRecord << 12 << Decoys(12)},
      {"a record whose marker a record number follows",
       Tokens() << kSceneValuedRecord << kSceneValuedRecordNumber << 8 << Decoys(8)},
      {"a group of such records, opened without a value",
       Tokens() << kSceneRecordGroup << kSceneValuedRecord << kSceneValuedRecordNumber << 4
                << Decoys(4) << 0xC0000095},
      {"the group that one token opens and closes",
       Tokens() << kSceneToggleGroup << 0x80000031 << kSceneMarkedRecord << 0 << kSceneToggleGroup},
      {"a dimension's label with its three counted texts",
       Tokens() << kDimensionLabel << kDimensionLabelValue << 5 << std::string("12 mm") << 8
                << Decoys(8) << 2 << std::string("ab") << 0x800000B5},
      {"the records whose stored lengths are short",
       Tokens() << 0x80000040 << kSceneRecordShort << kSceneRecordShortLength << Decoys(38)
                << kSceneRecordEmpty << 0 << Decoys(28) << 0x80000041},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each inside an unknown group, as a reader that skips the group meets it.
    Tokens t;
    t << 0x80000300 << c.body.bytes << 0x80000301;
    const size_t end = t.bytes.size();
    t << 0x5555;
    uint32_t at = 0;
    EXPECT_EQ(SkipFirstAndReadNext(StoredFile(t), &at), 0x5555u);
    EXPECT_EQ(at, end);
  }
}

TEST(Tokens, FollowsAChunkSwitchIntoTheChunkAfterTheData) {
  Tokens head;
  head << 0x80000046 << 0x20000052;
  Tokens tail;
  tail << 0x80000047 << 0x99;
  const std::string file =
      Form(0x200, Chunk("test", Block(1, head.bytes)) + Chunk("drbb", "item data") +
                      Chunk("drad", Block(1, tail.bytes)));
  EXPECT_EQ(SkipFirstAndReadNext(file), 0x99u);
}

TEST(Tokens, StopsAtTheEndOfTheData) {
  Tokens t;
  t << 0x80000030 << 0x80000040 << 0x21 << 2;
  t.Raw("ab");
  ReadStream in(StoredFile(t));
  uint32_t token = 0;
  ASSERT_TRUE(ReadToken(*in, token));
  EXPECT_EQ(SkipToEndToken(*in, token), 1);
  EXPECT_TRUE(in->RanOut());
  // A record whose length runs past the data.
  Tokens cut;
  cut << 0x21 << 1000;
  ReadStream in2(StoredFile(cut));
  ASSERT_TRUE(ReadToken(*in2, token));
  EXPECT_EQ(SkipToEndToken(*in2, token), 1);
  EXPECT_TRUE(in2->RanOut());
}

TEST(Tokens, ByteStringsMustFitTheChunk) {
  Tokens t;
  t.Raw("hello");
  ReadStream in(StoredFile(t));
  std::string text;
  EXPECT_FALSE(ReadTextString(*in, 0x7FFFFFFF, text));
  EXPECT_TRUE(in->RanOut());
  EXPECT_TRUE(ReadTextString(*in, 5, text));
  EXPECT_EQ(text, "hello");
}

// Fields and a byte string read from one block, across the end of a block at every place,
// and from data that ends at every place.
TEST(Tokens, FieldsReadTheSameWhereverABlockEnds) {
  const std::string data = Le32(0x11223344) + Le16(0xBEEF) + Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}) +
                           "hello world" + Le32(0x55);
  struct Fields {
    bool ok = false;
    uint32_t word = 0;
    uint16_t half = 0;
    double real = 0;
    std::string text;
    uint32_t last = 0;
    uint32_t position = 0;
    bool ranOut = false;
  };
  auto readFields = [](const std::string& chunkData) {
    ReadStream in(Form(0x200, Chunk("test", chunkData)));
    Fields f;
    std::vector<uint8_t> scratch;
    const uint8_t* bytes = nullptr;
    f.ok = ReadU32(*in, f.word) && ReadU16(*in, f.half) && ReadDouble(*in, f.real) &&
           ReadByteView(*in, 11, scratch, bytes);
    if (f.ok) f.text.assign(reinterpret_cast<const char*>(bytes), 11);
    f.ok = f.ok && ReadU32(*in, f.last);
    f.position = in->ChunkPosition();
    f.ranOut = in->RanOut();
    return f;
  };
  const Fields whole = readFields(Block(1, data));
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.word, 0x11223344u);
  EXPECT_EQ(whole.half, 0xBEEF);
  EXPECT_EQ(whole.real, 1.5);
  EXPECT_EQ(whole.text, "hello world");
  EXPECT_EQ(whole.last, 0x55u);
  EXPECT_EQ(whole.position, data.size());
  EXPECT_FALSE(whole.ranOut);
  for (size_t at = 1; at < data.size(); ++at) {
    SCOPED_TRACE(at);
    const Fields split = readFields(Block(1, data.substr(0, at)) + Block(1, data.substr(at)));
    EXPECT_TRUE(split.ok);
    EXPECT_EQ(split.word, whole.word);
    EXPECT_EQ(split.half, whole.half);
    EXPECT_EQ(split.real, whole.real);
    EXPECT_EQ(split.text, whole.text);
    EXPECT_EQ(split.last, whole.last);
    EXPECT_EQ(split.position, whole.position);
    EXPECT_FALSE(split.ranOut);
    const Fields cut = readFields(Block(1, data.substr(0, at)));
    EXPECT_FALSE(cut.ok);
    EXPECT_TRUE(cut.ranOut);
  }
}

TEST(Tokens, WritesRecordsAndFields) {
  const std::string file = WriteChunk(BLOCKMETHOD_STORED, [](CDrawingStream& s) {
    EXPECT_TRUE(WriteRecord(s, 32, "\x03\x00", 2));
    EXPECT_TRUE(WriteU16(s, 0xBEEF));
    EXPECT_TRUE(WriteDouble(s, 1.5));
  });
  EXPECT_EQ(StoredChunkData(file), Block(1, Le32(32) + Le32(2) + Bytes({3, 0, 0xEF, 0xBE}) +
                                                Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F})));
  ReadStream in(file);
  uint32_t number, length;
  uint16_t word, page;
  double d;
  ASSERT_TRUE(ReadU32(*in, number) && ReadU32(*in, length) && ReadU16(*in, page) &&
              ReadU16(*in, word) && ReadDouble(*in, d));
  EXPECT_EQ(number, 32u);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_EQ(d, 1.5);
}

}  // namespace
}  // namespace stream
