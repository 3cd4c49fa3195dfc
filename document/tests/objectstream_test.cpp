/*
 * Checks the object frame in which symbols are stored: lists, shared objects, factories, unknown
 * groups and damaged input. CNestingSymbol stands for a symbol class with children, so its Read
 * and Write call ReadSymbolList and WriteSymbolList, which lead back to it for nested objects. The
 * fixture registers its class code before each test, and ReadList feeds a chunk to the reader.
 * Some chunks come from the writer, others are put together word by word to reach cases the writer
 * would not produce.
 */
#include "document/objectstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/taskregistry.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace document {
namespace {

using namespace streamtest;
using stream::CDrawingStream;

// The token that ends the class is this value plus 1, so both values must stay free of other
// classes.
constexpr uint32_t kTestClass = 0x800000F0;

// A picture-like symbol with child symbols, read and written in the object frame the way
// the symbol classes are: the reference value, the class token, a symbol list, the class
// end token and 0xC0000051.
class CNestingSymbol : public CSymbol {
 public:
  CNestingSymbol() : CSymbol(SYMTYPE_METAFILE) {}
  CNestingSymbol(const CNestingSymbol&) = default;

  void CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                         uint32_t) const override {
    out = geometry::kEmptyBounds;
  }
  CSymbol* Copy() const override { return CopySymbol(*this); }
  uint32_t ClassCode() const override { return kTestClass; }

  // Expects the object token to be consumed already and starts at the reference value. Returns 1
  // only if the closing object token follows the class end; a stream that runs out at any step
  // gives 0.
  int16_t Read(CDrawingStream& stream) override {
    uint32_t value, token;
    if (!stream::ReadU32(stream, value) || !stream::ReadToken(stream, token)) return 0;
    uint32_t key;
    // A class token with the factory flag is followed by a key. It is read and dropped here, or
    // the loop below would take it for a token.
    if ((token & stream::TOKEN_FACTORY_KEY) && !stream::ReadU32(stream, key)) return 0;
    // Stored before the children are read, so a child can already refer to this number while the
    // object is incomplete.
    if (int32_t(value) > 0) stream.StoreReference(int32_t(value), this);
    for (;;) {
      if (!stream::ReadToken(stream, token)) return 0;
      if (token == kTestClass + 1) break;
      if (token == stream::TOKEN_SYMBOL_LIST) {
        if (!ReadSymbolList(stream, m_children)) return 0;
      } else {
        // Groups this class does not know are passed over, so they do not fail the read.
        stream::SkipToEndToken(stream, token);
      }
    }
    return stream::ReadToken(stream, token) && token == stream::TOKEN_OBJECT_END;
  }

  int16_t Write(CDrawingStream& stream) const override {
    // Only an object with two or more references asks for a number; the others are written with 0.
    // The first time the number is positive, and later it is the same number negated.
    const int32_t number = RefCount() >= 2 ? stream.AddReference(this) : 0;
    if (!stream::WriteToken(stream, stream::TOKEN_OBJECT) ||
        !stream::WriteU32(stream, uint32_t(number)) || !stream::WriteToken(stream, kTestClass)) {
      return 0;
    }
    // A negative number is a back reference: the frame is still written in full, but the children
    // are left out.
    if (number >= 0 && !WriteSymbolList(stream, m_children)) return 0;
    return stream::WriteToken(stream, kTestClass + 1) &&
           stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
  }

  SharedList<CSymbol>& Children() { return m_children; }
  const SharedList<CSymbol>& Children() const { return m_children; }

 private:
  SharedList<CSymbol> m_children;
};

std::unique_ptr<CSymbol> MakeNesting() {
  return foundation::TryNew<CNestingSymbol>();
}

class ObjectStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry has to exist before a class can be registered in it; TearDown undoes the two
    // steps in reverse.
    foundation::CreateTaskRegistry(m_registry);
    RegisterSymbolClass(kTestClass, &MakeNesting);
  }
  void TearDown() override {
    RegisterSymbolClass(kTestClass, nullptr);
    foundation::DestroyTaskRegistry(m_registry);
  }

  // Reads the symbol list of the chunk (its 0x80000046 first).
  static int16_t ReadList(const std::string& file, SharedList<CSymbol>& list,
                          uint32_t* error = nullptr) {
    ReadStream in(file);
    uint32_t token = 0;
    EXPECT_TRUE(stream::ReadToken(*in, token));
    EXPECT_EQ(token, stream::TOKEN_SYMBOL_LIST);
    // ReadSymbolList expects its opening token to be consumed already, hence the read above.
    const int16_t r = ReadSymbolList(*in, list);
    if (error) *error = in->ErrorCode();
    return r;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The index must be below the count, as the walk has no check for the end. The cast relies on the
// lists here holding nothing but CNestingSymbol.
const CNestingSymbol* At(const SharedList<CSymbol>& list, int i) {
  auto pos = list.GetHeadPosition();
  while (i-- > 0) pos = SharedList<CSymbol>::Next(pos);
  return static_cast<const CNestingSymbol*>(SharedList<CSymbol>::GetAt(pos));
}

TEST_F(ObjectStreamTest, ASharedObjectIsWrittenOnceAndReadBackShared) {
  auto* shared = foundation::TryNewShared<CNestingSymbol>();
  auto* inner = foundation::TryNewShared<CNestingSymbol>();
  ASSERT_TRUE(shared->Children().InsertSharedInList(nullptr, inner));
  SharedList<CSymbol> list;
  ASSERT_TRUE(list.InsertSharedInList(nullptr, shared));
  // The same object goes in twice, which raises its reference count to 2 and makes Write number
  // it. The inner one is held once and gets 0.
  ASSERT_TRUE(list.InsertSharedInList(nullptr, shared));
  const std::string file = WriteChunk(stream::BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    // Numbering starts afresh, so the shared object gets 1 and its second appearance is written as
    // -1.
    s.ClearReferences();
    EXPECT_TRUE(WriteSymbolList(s, list));
  });
  // In full under number 1, then its back reference without a body.
  const std::string backReference = Le32(0xC0000050) + Le32(uint32_t(-1)) + Le32(kTestClass) +
                                    Le32(kTestClass + 1) + Le32(0xC0000051);
  EXPECT_NE(StoredChunkData(file).find(backReference), std::string::npos);
  SharedList<CSymbol> back;
  ASSERT_TRUE(ReadList(file, back));
  ASSERT_EQ(back.GetCount(), 2u);
  // Compares addresses: one object listed twice, not two equal ones.
  EXPECT_EQ(At(back, 0), At(back, 1));
  EXPECT_EQ(At(back, 0)->Children().GetCount(), 1u);
}

// Neither back reference is an error. Each yields no symbol, so the list still reads and object 1
// ends up without children. The second one has no class token at all and goes straight from its
// number to the object end.
TEST_F(ObjectStreamTest, ABackReferenceToAnObjectBeingReadIsNull) {
  // Object 1 holds a back reference to itself, then one to a number never stored.
  const std::string body =
      Le32(0x80000046) + Le32(0xC0000050) + Le32(1) + Le32(kTestClass) + Le32(0x80000046) +
      Le32(0xC0000050) + Le32(uint32_t(-1)) + Le32(kTestClass) + Le32(kTestClass + 1) +
      Le32(0xC0000051) + Le32(0xC0000050) + Le32(uint32_t(-9)) + Le32(0xC0000051) +
      Le32(0x80000047) + Le32(kTestClass + 1) + Le32(0xC0000051) + Le32(0x80000047);
  SharedList<CSymbol> list;
  ASSERT_TRUE(ReadList(Form(0x200, Chunk("test", Block(1, body))), list));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(At(list, 0)->Children().GetCount(), 0u);
}

TEST_F(ObjectStreamTest, NestingIsCapped) {
  // Builds a list holding an object whose list holds an object, and so on, depth times. The first
  // loop opens them all and the second closes them, innermost first.
  auto nested = [](int depth) {
    std::string s = Le32(0x80000046);
    for (int i = 0; i < depth; ++i)
      s += Le32(0xC0000050) + Le32(0) + Le32(kTestClass) + Le32(0x80000046);
    for (int i = 0; i < depth; ++i) s += Le32(0x80000047) + Le32(kTestClass + 1) + Le32(0xC0000051);
    return Form(0x200, Chunk("test", StoredBlocks(s + Le32(0x80000047))));
  };
  SharedList<CSymbol> list;
  EXPECT_TRUE(ReadList(nested(64), list));
  EXPECT_EQ(list.GetCount(), 1u);
  SharedList<CSymbol> deep;
  uint32_t error = 0;
  // One level more than the 64 accepted above. The whole read fails with a stream error, and the
  // objects already begun are not left in the list.
  EXPECT_FALSE(ReadList(nested(65), deep, &error));
  EXPECT_EQ(error, stream::STREAMERR_IO);
  EXPECT_EQ(deep.GetCount(), 0u);
}

std::unique_ptr<CSymbol> MakeFromFactory(CDrawingStream&) {
  return foundation::TryNew<CNestingSymbol>();
}
// Its signature differs from that of an object factory; it exists to sit in the handler table
// under a key of its own.
void NotAFactory() {}

TEST_F(ObjectStreamTest, FactoryKeysOnlyNameRegisteredObjectFactories) {
  const uint32_t key = foundation::MakeHandlerKey(1, 27);
  const uint32_t other = foundation::MakeHandlerKey(5, 19);
  RegisterObjectFactory(key, &MakeFromFactory);
  foundation::RegisterHandlerAs(other, &NotAFactory);
  EXPECT_EQ(FindObjectFactory(key), &MakeFromFactory);
  // The key is registered, but not as an object factory, so the lookup must give null and not a
  // function of the wrong type.
  EXPECT_EQ(FindObjectFactory(other), nullptr);
  // An object whose class names the factory is made by it and read.
  const std::string body = Le32(0x80000046) + Le32(0xC0000050) + Le32(0) + Le32(0x88000090) +
                           Le32(key) + Le32(kTestClass + 1) + Le32(0xC0000051) + Le32(0x80000047);
  SharedList<CSymbol> list;
  EXPECT_TRUE(ReadList(Form(0x200, Chunk("test", Block(1, body))), list));
  EXPECT_EQ(list.GetCount(), 1u);
  RegisterObjectFactory(key, nullptr);
}

TEST_F(ObjectStreamTest, GroupsWhoseDataAreNotTokensArePassedOverByTheirSizes) {
  // Words that, read as tokens, would end the list or claim a record past the chunk.
  std::string decoys;
  // Even words are the list end token and odd ones 0x7FFFFFFF, 26 words or 104 bytes in all. A
  // reader that took them for tokens would stop at the very first.
  for (int i = 0; i < 26; ++i) decoys += Le32(i % 2 ? 0x7FFFFFFF : 0x80000047);
  const std::string object =
      Le32(0xC0000050) + Le32(0) + Le32(kTestClass) + Le32(kTestClass + 1) + Le32(0xC0000051);
  const struct {
    const char* name;
    std::string group;
  } cases[] = {
      {"an unknown group holding the fixed record of scene data",
       Le32(0x80000300) + Le32(0xC0001150) + Le32(3) + decoys + Le32(0xC0001151) +
           Le32(0x80000301)},
      {"a dimension's label where a list holds it",
       Le32(0x800000B4) + Le32(176) + Le32(8) + decoys.substr(0, 8) + Le32(12) +
           decoys.substr(0, 12) + Le32(4) + decoys.substr(0, 4) + Le32(0x800000B5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An object stands on each side of the group. A list ended early by a decoy would hold one
    // symbol, so the count of 2 shows that reading resumed right after the group.
    const std::string body = Le32(0x80000046) + object + c.group + object + Le32(0x80000047);
    SharedList<CSymbol> list;
    ASSERT_TRUE(ReadList(Form(0x200, Chunk("test", Block(1, body))), list));
    // Both objects, the one after the group too.
    EXPECT_EQ(list.GetCount(), 2u);
  }
}

TEST_F(ObjectStreamTest, AnObjectCutShortFailsTheList) {
  // The data stop after the class token, so the object's Read fails on its next token. The list
  // then fails too and keeps no half-read object.
  const std::string body = Le32(0x80000046) + Le32(0xC0000050) + Le32(0) + Le32(kTestClass);
  SharedList<CSymbol> list;
  EXPECT_FALSE(ReadList(Form(0x200, Chunk("test", Block(1, body))), list));
  EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
}  // namespace document
