/*
 * Checks the stream form of property lists byte by byte and then reads it back. A list is an
 * opening token, a flag record when the flags differ from their initial state, one token group per
 * entry and a closing token. One helper writes a list into an uncompressed chunk and returns its
 * bytes, the other wraps given bytes in a chunk and reads a list from them. The task registry must
 * exist throughout, because named entries are stored by their name and turned back into a key on
 * reading.
 */
#include "document/propertystream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/taskregistry.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace document {
namespace {

using namespace streamtest;
using stream::CDrawingStream;

class PropertyStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::CreateTaskRegistry(m_registry); }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  // The decoded bytes the list writes.
  static std::string Written(const PropertyList& list) {
    const std::string file = WriteChunk(stream::BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
      EXPECT_TRUE(WritePropertyList(s, list));
    });
    // Drops the four bytes that stand ahead of what WritePropertyList wrote; shorter data is
    // returned as it is.
    const std::string stored = StoredChunkData(file);
    return stored.size() >= 4 ? stored.substr(4) : stored;
  }
  // Reads a list from decoded bytes that begin after its 0x80000010; gives the token after.
  static uint32_t ReadBack(const std::string& data, PropertyList& list, int16_t* result = nullptr) {
    // Callers cut off the opening token, as in Written(list).substr(4). The token that follows
    // shows whether the reader stopped exactly at the end of the list; 0 means that none could be
    // read.
    ReadStream in(Form(0x200, Chunk("test", StoredBlocks(data))));
    const int16_t r = ReadPropertyList(*in, list);
    if (result) *result = r;
    uint32_t next = 0;
    return stream::ReadToken(*in, next) ? next : 0;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// A record is its number, the length of its body and the body, with numbers in little-endian
// order: Rec(16, Le16(3)) is 10 00 00 00, 02 00 00 00, 03 00.
std::string Rec(uint32_t number, const std::string& body) {
  return Le32(number) + Le32(uint32_t(body.size())) + body;
}

TEST_F(PropertyStreamTest, DefaultListWritesNothingAndFlagsOnlyWhenChanged) {
  PropertyList list;
  // With initial flags and no entries not even the opening and closing tokens are written.
  EXPECT_EQ(Written(list), "");
  list.SetProperty(PROP_SHOWN, 0);
  EXPECT_EQ(Written(list), Le32(0x80000010) + Rec(16, Le16(0)) + Le32(0x80000011));
  list.SetProperty(PROP_SHOWN, 1);
  list.SetProperty(PROP_LOCKED, 1);
  EXPECT_EQ(Written(list), Le32(0x80000010) + Rec(16, Le16(3)) + Le32(0x80000011));
}

TEST_F(PropertyStreamTest, WritesEntriesByTheKindsOfKeyAndValue) {
  PropertyList list;
  ASSERT_TRUE(list.SetPropertyText("Chassis", PROP_NAME));
  list.SetProperty(13, -1);
  ASSERT_TRUE(SetPropertyTextByName("Price", "12", list));
  ASSERT_TRUE(SetPropertyNumberByName("Count", 7, list));
  // The group token tells the kinds of key and value: 0x80000016 is an id with a text, 0x80000018
  // an id with a number, 0x80000012 a name with a text and 0x80000014 a name with a number. Each
  // group closes with the next higher token. Record 17 holds the key and record 18 the value;
  // texts carry no terminating zero, and -1 is stored as 0xFFFF.
  const std::string expected =
      Le32(0x80000010) +                                                             //
      Le32(0x80000016) + Rec(17, Le16(5)) + Rec(18, "Chassis") + Le32(0x80000017) +  //
      Le32(0x80000018) + Rec(17, Le16(13)) + Rec(18, Le16(0xFFFF)) + Le32(0x80000019) +
      Le32(0x80000012) + Rec(17, "Price") + Rec(18, "12") + Le32(0x80000013) + Le32(0x80000014) +
      Rec(17, "Count") + Rec(18, Le16(7)) + Le32(0x80000015) + Le32(0x80000011);
  const std::string written = Written(list);
  EXPECT_EQ(written, expected);
  PropertyList back;
  EXPECT_EQ(ReadBack(written.substr(4) + Le32(0x42), back), 0x42u);
  std::string text;
  EXPECT_TRUE(back.GetPropertyText(PROP_NAME, text));
  EXPECT_EQ(text, "Chassis");
  // The same name gives the same key in the same task.
  EXPECT_TRUE(back.GetPropertyText(foundation::FindPropertyName("Price", false), text));
  EXPECT_EQ(text, "12");
  EXPECT_TRUE(GetPropertyTextByName("Count", text, back));
  EXPECT_EQ(text, "7");
  // Writing the list again must give identical bytes, which also covers the order and the kinds
  // that the lookups above don't check.
  EXPECT_EQ(Written(back), written);
}

TEST_F(PropertyStreamTest, ReadsWhatOtherWritersMayHaveWritten) {
  struct Case {
    const char* what;
    std::string entries;
    int16_t locked;
    const char* name;  // property 5, or null for none
  };
  // Of the longer key record only the first two bytes are the id and "more" is ignored. The
  // one-byte flag record can't hold the 16-bit flag word, so both flags keep their initial state.
  const Case cases[] = {
      {"property 1 in an entry sets the flag",
       Le32(0x80000018) + Rec(17, Le16(1)) + Rec(18, Le16(1)) + Le32(0x80000019), 1, nullptr},
      {"a longer key record",
       Le32(0x80000016) + Rec(17, Le16(5) + "more") + Rec(18, "abc") + Le32(0x80000017), 0, "abc"},
      {"an unknown record inside an entry",
       Le32(0x80000016) + Rec(99, "zz") + Rec(17, Le16(5)) + Le32(0x80000070) + Le32(0x80000071) +
           Rec(18, "abc") + Le32(0x80000017),
       0, "abc"},
      {"an entry without its value", Le32(0x80000016) + Rec(17, Le16(5)) + Le32(0x80000017), 0,
       nullptr},
      {"a flag record too short", Rec(16, "x"), 0, nullptr},
      {"an unknown group between entries", Le32(0x80000090) + Rec(5, "q") + Le32(0x80000091), 0,
       nullptr},
  };
  // Each case must end at the same following token: an entry or record that can't be used is
  // dropped without disturbing the rest of the list.
  for (const Case& c : cases) {
    PropertyList list;
    EXPECT_EQ(ReadBack(c.entries + Le32(0x80000011) + Le32(0x42), list), 0x42u) << c.what;
    EXPECT_EQ(list.IsLocked(), c.locked != 0) << c.what;
    EXPECT_TRUE(list.IsShown()) << c.what;
    std::string name;
    EXPECT_EQ(list.GetPropertyText(PROP_NAME, name) != 0, c.name != nullptr) << c.what;
    if (c.name) {
      EXPECT_EQ(name, c.name) << c.what;
    }
  }
}

TEST_F(PropertyStreamTest, NamesDifferingInCaseStayApart) {
  PropertyList list;
  ASSERT_TRUE(SetPropertyTextByName("Cost", "1", list));
  ASSERT_TRUE(SetPropertyTextByName("cost", "2", list));
  PropertyList back;
  // Nothing follows the list here, so the 0 means that the data ended together with it.
  EXPECT_EQ(ReadBack(Written(list).substr(4), back), 0u);
  std::string a, b;
  EXPECT_TRUE(GetPropertyTextByName("Cost", a, back));
  EXPECT_TRUE(GetPropertyTextByName("cost", b, back));
  EXPECT_EQ(a + b, "12");
}

TEST_F(PropertyStreamTest, ALengthBeyondTheChunkFailsTheList) {
  PropertyList list;
  int16_t result = 1;
  // The record claims 0xFFFFFFF0 bytes where three follow, a length big enough for a 32-bit
  // position plus length to wrap round. The result starts as 1, so the 0 has to come from the
  // reader.
  ReadBack(Le32(0x80000012) + Le32(17) + Le32(0xFFFFFFF0) + "abc", list, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(list.Entries(), nullptr);
}

TEST_F(PropertyStreamTest, SectionsAndBlocksWrapTheList) {
  PropertyList list;
  list.SetProperty(PROP_SHOWN, 0);
  const std::string file = WriteChunk(stream::BLOCKMETHOD_LZW11, [&](CDrawingStream& s) {
    EXPECT_TRUE(WritePropertySection(s, list));
    // Unlike the bare list, the block of a default list is written: its token 0x80000044 is found
    // again below.
    EXPECT_TRUE(WritePropertyBlock(s, PropertyList()));
  });
  ReadStream in(file);
  uint32_t token;
  PropertyList section, block;
  // The caller reads the token that opens a section or block, and uses it to choose the reader;
  // ReadPropertySection and ReadPropertyBlock start behind it.
  ASSERT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, 0x80000000u);
  EXPECT_TRUE(ReadPropertySection(*in, section));
  EXPECT_FALSE(section.IsShown());
  ASSERT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, 0x80000044u);
  EXPECT_TRUE(ReadPropertyBlock(*in, block));
  EXPECT_TRUE(block.IsShown());
}

}  // namespace
}  // namespace document
