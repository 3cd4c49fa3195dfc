// 3D scene objects in the stream: the scene-aware raw reader, the hidden placeholder and the
// scene picture that holds what a conversion gave.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/rectshape.h"
#include "document/shapesymbol.h"
#include "document/symbolstream.h"
#include "document/valuelist.h"
#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace document {
namespace {

using namespace streamtest;
using foundation::SharedRef;
using stream::CDrawingStream;

constexpr uint32_t kSceneKey = foundation::MakeHandlerKey(1, 27);

// Factory for the tests that want a scene picture. It peeks eight bytes, passes the second 32-bit
// word to the picture and gives null when the bytes can't be had.
std::unique_ptr<CSymbol> MakeScenePicture(CDrawingStream& stream) {
  const uint8_t* head = stream.PeekBlock(8);
  if (!head) return nullptr;
  return foundation::TryNew<CScenePicture>(foundation::Le32(head + 4));
}
std::unique_ptr<CSymbol> MakePlaceholder(CDrawingStream&) {
  return foundation::TryNew<CScenePlaceholder>();
}

// Counts the calls of both conversion handlers below, so a test can tell a handler that refused
// from one that was not called.
int g_conversions = 0;
// Converts every scene into one rectangle group.
bool ConvertToRectangle(const CScenePlaceholder& scene, SharedList<CSymbol>& out) {
  ++g_conversions;
  EXPECT_NE(scene.Values(), nullptr);
  CShape* rect = foundation::TryNew<CRectShape>(geometry::BoundsL{0, 0, 100, 50}, 0).release();
  // Success is reported only if the list took the new group.
  return out.InsertSharedInList(nullptr, foundation::TryNew<CGroupSymbol>(rect).release()) !=
         nullptr;
}
// Leaves the output list untouched and reports failure, after counting the call.
bool RefuseConversion(const CScenePlaceholder&, SharedList<CSymbol>&) {
  ++g_conversions;
  return false;
}

// Gives each test its own task registry. The tests choose which factory answers kSceneKey, so the
// same scene bytes can be read as a bare placeholder or as a picture.
class SceneStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    RegisterSymbolStreamHandlers();
    // The counter is global and would otherwise carry over from the test before.
    g_conversions = 0;
  }
  void TearDown() override {
    // Takes the test's factory back while the registry still exists, so the next test starts
    // without one.
    RegisterObjectFactory(kSceneKey, nullptr);
    foundation::DestroyTaskRegistry(m_registry);
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// Gives the bytes that the body wrote into a stored chunk, without the first four bytes of the
// chunk data. Shorter data is returned whole, since substr would throw when started past the end.
std::string Written(const std::function<void(CDrawingStream&)>& body) {
  const std::string data = StoredChunkData(WriteChunk(stream::BLOCKMETHOD_STORED, body));
  return data.size() >= 4 ? data.substr(4) : data;
}

// The symbol list of a chunk (0x80000046 first) and the stream's error code.
int16_t ReadList(const std::string& symbols, SharedList<CSymbol>& list, uint32_t* error = nullptr) {
  ReadStream in(Form(0x200, Chunk("test", Block(1, symbols))));
  uint32_t token = 0;
  // Consumes the token that opens the list, so ReadSymbolList starts at the first object.
  EXPECT_TRUE(stream::ReadToken(*in, token));
  const int16_t r = ReadSymbolList(*in, list);
  if (error) *error = in->ErrorCode();
  return r;
}

std::string List(const std::string& objects) {
  return Le32(stream::TOKEN_SYMBOL_LIST) + objects + Le32(stream::TOKEN_SYMBOL_LIST_END);
}

// The length field comes from the data, so a record whose length must disagree with its bytes has
// to be spelled out by hand, as the short and empty records below are.
std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

// A scene object: its frame, its class token and factory key, the body, the ends.
std::string Scene(const std::string& body, int32_t number = 0, uint32_t classToken = 0x88000090) {
  // The end token of a class is its start token plus one: 0x88000090 closes with 0x88000091.
  return Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(number)) + Le32(classToken) + Le32(kSceneKey) +
         body + Le32(classToken + 1) + Le32(stream::TOKEN_OBJECT_END);
}

const CSymbol* At(const SharedList<CSymbol>& list, uint32_t i) {
  return SharedList<CSymbol>::GetAt(list.FindIndex(i));
}

// Reads each body into a placeholder and compares everything it writes, frame included, with the
// expected bytes.
TEST_F(SceneStreamTest, SceneDataIsWrittenBackWithTheFormsOnlyItUses) {
  // These sizes matter. A 0x1000 record that claims 20 bytes is really followed by 38, and a
  // 0x1070 record that claims 0 by 28. The reader must take the real size and write it as the
  // length. Lengths of 21 and 2 under the same numbers come back unchanged, so the correction
  // depends on the length as well as the number.
  const std::string bytes38(38, 'a'), bytes28(28, 'b'), fixed(104, 'f');
  struct Case {
    const char* what;
    std::string body;     // as the file holds it
    std::string written;  // empty: written back as read
  } cases[] = {
      {"short record 0x1000", Le32(0x1000) + Le32(20) + bytes38, Le32(0x1000) + Le32(38) + bytes38},
      {"empty record 0x1070", Le32(0x1070) + Le32(0) + bytes28, Le32(0x1070) + Le32(28) + bytes28},
      {"other lengths kept", Record(0x1000, std::string(21, 'c')) + Record(0x1070, "xy"), ""},
      {"fixed record", Le32(0xC0001150) + Le32(0) + fixed + Le32(0xC0001151), ""},
      {"toggled group", Le32(0xC0001F01) + Le32(0) + Record(0x1001, "abcd") + Le32(0xC0001F01), ""},
      {"toggled group holding a group",
       Le32(0xC0001F01) + Le32(0) + Le32(0x80000200) + Record(3, "z") + Le32(0x80000201) +
           Le32(0xC0001F01),
       ""},
      {"marked record", Le32(0x80000346) + Le32(3) + "xyz", ""},
      {"valued record", Le32(0xC000103C) + Le32(0x103C) + Le32(5) + "12345", ""},
      {"record group",
       Le32(0xC0000094) + Le32(0xC000103C) + Le32(0x103C) + Le32(1) + "q" + Le32(0xC0000095), ""},
      {"valued marker", Le32(0x8000008A) + Le32(0x12345678) + Record(7, "r") + Le32(0x8000008B),
       ""},
  };
  RegisterObjectFactory(kSceneKey, &MakePlaceholder);
  for (const Case& c : cases) {
    const std::string object = Scene(c.body);
    SharedList<CSymbol> list;
    // The empty scene behind the object shows that reading stopped exactly at the object's end.
    // One byte too many or too few would spoil the second object and the count of two.
    ASSERT_TRUE(ReadList(List(object + Scene("")), list)) << c.what;
    ASSERT_EQ(list.GetCount(), 2u) << c.what;
    const auto* scene = dynamic_cast<const CScenePlaceholder*>(At(list, 0));
    ASSERT_NE(scene, nullptr) << c.what;
    EXPECT_FALSE(scene->IsShown()) << c.what;
    const std::string expected = c.written.empty() ? object : Scene(c.written);
    EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(scene->Write(s)); }), expected)
        << c.what;
  }
}

TEST_F(SceneStreamTest, DamagedSceneDataFailsTheObject) {
  const std::string fixed(104, 'f');
  // The length 0xFFFFFFF0 is so large that adding 16 to it in 32 bits gives 0, so a bounds check
  // made by such a sum would let it pass. The last case claims 20 bytes and has 20, but that form
  // is read as 38, which runs past the body into the closing tokens.
  const std::string cases[] = {
      // The fixed record must end with its own end token.
      Le32(0xC0001150) + Le32(0) + fixed + Le32(0xC0001153),
      // A toggled group that is never closed.
      Le32(0xC0001F01) + Le32(0) + Record(1, "a"),
      // Lengths beyond the data.
      Le32(0x80000346) + Le32(1000),
      Le32(0xC000103C) + Le32(0x103C) + Le32(0xFFFFFFF0) + "1",
      Le32(0x1000) + Le32(20) + std::string(20, 'a'),
  };
  RegisterObjectFactory(kSceneKey, &MakePlaceholder);
  for (const std::string& body : cases) {
    SharedList<CSymbol> list;
    EXPECT_FALSE(ReadList(List(Scene(body)), list));
    // A scene that fails halfway must not leave a partial symbol in the list.
    EXPECT_EQ(list.GetCount(), 0u);
  }
}

TEST_F(SceneStreamTest, APlaceholderNeverShowsAndCopiesAsAPlainRawSymbol) {
  CScenePlaceholder scene;
  EXPECT_FALSE(scene.IsShown());
  EXPECT_EQ(scene.SetShown(1), 0);
  EXPECT_FALSE(scene.IsShown());
  // The answer 1 shows that the earlier SetShown(1) was remembered, although IsShown kept giving
  // false.
  EXPECT_EQ(scene.SetShown(0), 1);
  EXPECT_FALSE(scene.IsShown());
  SharedRef<CSymbol> copy(scene.Copy());
  ASSERT_TRUE(copy);
  // The copy is still a shape symbol but loses the placeholder type, and with it the rule that it
  // never shows.
  EXPECT_EQ(dynamic_cast<const CScenePlaceholder*>(copy.Get()), nullptr);
  EXPECT_NE(dynamic_cast<const CShapeSymbol*>(copy.Get()), nullptr);
}

// Two objects are read, the second being only a reference to number 5 by its negative, -5. The
// scene is converted once and both list entries are the same picture.
TEST_F(SceneStreamTest, AConvertedSceneHoldsItsSymbolsAndBackReferencesNameThePicture) {
  RegisterObjectFactory(kSceneKey, &MakeScenePicture);
  foundation::RegisterHandlerAs<SceneConversion>(kSceneConversionKey, &ConvertToRectangle);
  const std::string scene = Scene(Record(0x1000, std::string(38, 's')), 5, 0x88000092);
  // A later object refers back to the scene.
  const std::string back = Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(-5)) + Le32(0x88000092) +
                           Le32(kSceneKey) + Le32(0x88000093) + Le32(stream::TOKEN_OBJECT_END);
  SharedList<CSymbol> list;
  ASSERT_TRUE(ReadList(List(scene + back), list));
  EXPECT_EQ(g_conversions, 1);
  ASSERT_EQ(list.GetCount(), 2u);
  const auto* picture = dynamic_cast<const CScenePicture*>(At(list, 0));
  ASSERT_NE(picture, nullptr);
  // The picture keeps the class token it was read with, while saving writes the metafile class
  // code instead.
  EXPECT_EQ(picture->ClassCode(), 0x88000092u);
  EXPECT_TRUE(picture->IsShown());
  ASSERT_NE(picture->SceneData(), nullptr);
  ASSERT_EQ(picture->Children().GetCount(), 1u);
  EXPECT_NE(dynamic_cast<const CGroupSymbol*>(At(picture->Children(), 0)), nullptr);
  EXPECT_EQ(At(list, 1), picture);
  // Saved as the plain picture of what it converted to.
  const std::string data = Written([&](CDrawingStream& s) { EXPECT_TRUE(picture->Write(s)); });
  // The class code sits at offset 8, behind the object token and the object number of four bytes
  // each. The run of 's' bytes must be absent, because the raw scene data is not saved along with
  // the converted symbols.
  EXPECT_EQ(data.substr(8, 4), Le32(CLASSCODE_METAFILE_SYMBOL));
  EXPECT_EQ(data.find(std::string(38, 's')), std::string::npos);
}

TEST_F(SceneStreamTest, ASceneThatWasNotConvertedStaysHiddenInsideItsPicture) {
  RegisterObjectFactory(kSceneKey, &MakeScenePicture);
  // The record claims length 0 but carries 28 bytes, and the object has number 3. Written back
  // below, it has length 28 and number 2.
  const std::string scene = Scene(Le32(0x1070) + Le32(0) + std::string(28, '\0'), 3);
  // The pass without a handler has to come first, since the handler registered in the second pass
  // stays until TearDown.
  for (bool withConversion : {false, true}) {
    if (withConversion)
      foundation::RegisterHandlerAs<SceneConversion>(kSceneConversionKey, &RefuseConversion);
    SharedList<CSymbol> list;
    ASSERT_TRUE(ReadList(List(scene), list));
    const auto* picture = dynamic_cast<const CScenePicture*>(At(list, 0));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsShown());
    ASSERT_EQ(picture->Children().GetCount(), 1u);
    const auto* held = dynamic_cast<const CScenePlaceholder*>(At(picture->Children(), 0));
    // The picture's only child and its scene data are one object, not two copies.
    EXPECT_EQ(held, picture->SceneData());
    ASSERT_NE(held, nullptr);
    // The scene inside is written back as read (with its corrected length).
    EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(held->Write(s)); }),
              Scene(Le32(0x1070) + Le32(28) + std::string(28, '\0'), 2));
  }
  // Only the second pass had a handler to call.
  EXPECT_EQ(g_conversions, 1);
}

}  // namespace
}  // namespace document
