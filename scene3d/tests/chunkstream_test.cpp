/*
 * Checks how scene objects are written as chunks and read back, and what a reader does with
 * damaged ones. A chunk is a tag, an object number, an optional name chunk, the payload of the
 * object's class and an end marker. Number 0 is an unshared object, a positive number the first
 * occurrence of a shared one, and a negative number refers back to it through the stream's table.
 * Many tests build a valid chunk, change a few of its bytes at known offsets and then check the
 * result, the stream position and the table.
 */
#include "scene3d/chunkstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/alloc.h"
#include "scene3d/camera.h"
#include "scene3d/tests/scenetesthelpers.h"
#include "scene3d/typeregistry.h"

namespace scene3d {
namespace {

using testing::Concat;
using testing::Longs;

// A tag is the type id with the two top bits set, and the end marker is the tag with its lowest
// bit set: type 0x1000 gives 0xC0001000 and 0xC0001001.
constexpr uint32_t kCameraTag = 0xC0001000u;
constexpr uint32_t kCameraEnd = 0xC0001001u;
// The camera's payload: three vector chunks, its header and 38 bytes of fields.
constexpr size_t kCameraPayload = 106;

// An object that may hold one child object chunk: enough to nest chunks.
class CNestingObject : public C3DNamedObject {
 public:
  // The lowest bit has to be clear, or tag and end marker would be the same number.
  static constexpr uint32_t kTypeId = 0x3000;

  // The copy shares the child, since copying the member only adds a reference. The caller owns the
  // pointer returned.
  CNestingObject* Clone() const override {
    return foundation::TryNew<CNestingObject>(*this).release();
  }
  uint32_t GetTypeId() const override { return kTypeId; }
  // The payload is a 32-bit flag and, when it is not 0, a whole child chunk. Reading the child
  // calls this method again for a nested child, which is how the tests reach the nesting limit.
  bool Read(C3DChunkStream& stream) override {
    uint32_t hasChild;
    if (!stream.ReadLong(hasChild)) return false;
    if (!hasChild) return true;
    foundation::CountedRef<C3DNamedObject> child;
    if (!ReadSceneObject(stream, child, SCENEKIND_ANY)) return false;
    // A child read as null is no failure: a back reference that finds nothing leaves the member
    // empty and the read still succeeds.
    m_child = child;
    return true;
  }
  bool Write(C3DChunkStream& stream) const override {
    // Only WriteSceneObject needs this; the number given to the child is not used here.
    int32_t id;
    if (!stream.WriteLong(m_child ? 1 : 0)) return false;
    return !m_child || WriteSceneObject(stream, id, *m_child);
  }

  // Public so that a test can walk down the chain of children.
  foundation::CountedRef<C3DNamedObject> m_child;
};

C3DNamedObject* CreateNestingObject() {
  return foundation::TryNew<CNestingObject>().release();
}

class ChunkStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The registry outlives the suite, so the static keeps the type from being registered again if
    // the suite is set up twice in one process.
    static const bool registered = [] {
      return SceneTypeRegistry().RegisterSceneType(CNestingObject::kTypeId, SCENEKIND_NODE,
                                                   CreateNestingObject) > 0;
    }();
    ASSERT_TRUE(registered);
  }

  static foundation::CountedRef<C3DCamera> MakeCamera() {
    return foundation::CountedRef<C3DCamera>(static_cast<C3DCamera*>(CreateCamera()));
  }

  // Gives the whole chunk from tag to end marker. The number in it depends on the holders: 0 for
  // an object with one reference, 1 for a shared one, as each call starts with a new stream.
  static std::vector<uint8_t> Written(const C3DNamedObject& object) {
    CMemorySceneStream port;
    C3DChunkStream stream(port);
    int32_t id;
    EXPECT_TRUE(WriteSceneObject(stream, id, object));
    return port.Bytes();
  }
};

TEST_F(ChunkStreamTest, AnUnsharedObjectIsWrittenWithIdZeroAndLeavesTheTableAlone) {
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  SetCameraViewWidth(*camera, 42.0);
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  // The value -7 is no result the test expects, so the 0 below must come from the call.
  int32_t id = -7;
  ASSERT_TRUE(WriteSceneObject(writer, id, *camera));
  EXPECT_EQ(id, 0);
  const std::vector<uint8_t>& bytes = out.Bytes();
  ASSERT_EQ(bytes.size(), 4 + 4 + kCameraPayload + 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), Longs({kCameraTag, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), Longs({kCameraEnd}));

  CMemorySceneStream in(bytes);
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> object;
  ASSERT_TRUE(ReadSceneObject(reader, object, SCENEKIND_CAMERA));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeId(), SCENETYPE_CAMERA);
  EXPECT_EQ(static_cast<C3DCamera&>(*object).ViewWidth(), 42.0);
  EXPECT_EQ(object->RefCount(), 1);
  EXPECT_EQ(in.Remaining(), 0u);
  // A count of 1 is that of a table in which nothing has been stored; later tests rely on this to
  // show that a failed read left no entry.
  EXPECT_EQ(in.ReferenceCount(), 1u);
}

TEST_F(ChunkStreamTest, ASharedObjectIsWrittenOnceAndReadBackAsOneObject) {
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  // The second holder is what makes the object shared. With one reference both writes would give
  // number 0 and a full chunk.
  foundation::CountedRef<C3DCamera> second = camera;
  ASSERT_EQ(camera->RefCount(), 2);
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  int32_t first;
  int32_t again;
  ASSERT_TRUE(WriteSceneObject(writer, first, *camera));
  const size_t fullSize = out.Bytes().size();
  ASSERT_TRUE(WriteSceneObject(writer, again, *camera));
  EXPECT_EQ(first, 1);
  // The further occurrence answers with the negative of the first number, and the stream holds it
  // as 0xFFFFFFFF.
  EXPECT_EQ(again, -1);
  EXPECT_EQ(fullSize, 4 + 4 + kCameraPayload + 4);
  // The further occurrence is tag, negative id and end marker: 12 bytes.
  EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin() + static_cast<ptrdiff_t>(fullSize),
                                 out.Bytes().end()),
            Longs({kCameraTag, 0xFFFFFFFFu, kCameraEnd}));

  CMemorySceneStream in(out.Bytes());
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> a;
  foundation::CountedRef<C3DNamedObject> b;
  ASSERT_TRUE(ReadSceneObject(reader, a, SCENEKIND_CAMERA));
  ASSERT_TRUE(ReadSceneObject(reader, b, SCENEKIND_CAMERA));
  ASSERT_TRUE(a);
  EXPECT_EQ(a.Get(), b.Get());
  // The two holders and the stream's table.
  EXPECT_EQ(a->RefCount(), 3);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(ChunkStreamTest, ABackReferenceToANumberNeverStoredReadsAsNull) {
  // The numbers are -5 and the lowest 32-bit integer, whose negative does not fit in 32 bits. Both
  // succeed with a null object, and the chunk is consumed to its end marker.
  for (const uint32_t id : {0xFFFFFFFBu, 0x80000000u}) {
    CMemorySceneStream in(Longs({kCameraTag, id, kCameraEnd}));
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    EXPECT_TRUE(ReadSceneObject(reader, object, SCENEKIND_CAMERA)) << id;
    EXPECT_FALSE(object);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST_F(ChunkStreamTest, AWrongKindOrTypeFailsWithoutConsuming) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  const std::vector<uint8_t> bytes = Written(*camera);
  // A type registered without a class of this library.
  constexpr uint32_t kClasslessType = 0x3180;
  // Registered with a null creator: the type is known, but no object can be made for it.
  static const bool registered =
      SceneTypeRegistry().RegisterSceneType(kClasslessType, SCENEKIND_NODE, nullptr) > 0;
  ASSERT_TRUE(registered);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t kind;
  };
  const Case cases[] = {
      {"camera read as a node", bytes, SCENEKIND_NODE},
      {"kind outside the table", bytes, SCENEKIND_COUNT},
      {"back reference read as a node", Longs({kCameraTag, 0xFFFFFFFFu, kCameraEnd}),
       SCENEKIND_NODE},
      {"registered type without a class", Longs({0xC0000000u | kClasslessType, 0, 0}),
       SCENEKIND_ANY},
      {"unknown type", Longs({0xC0000000u | 4097, 0, 0xC0000000u | 4097}), SCENEKIND_ANY},
      {"fewer than 8 bytes", Longs({kCameraTag}), SCENEKIND_ANY},
  };
  for (const Case& c : cases) {
    CMemorySceneStream in(c.bytes);
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    EXPECT_FALSE(ReadSceneObject(reader, object, c.kind)) << c.what;
    EXPECT_FALSE(object) << c.what;
    // The position must be back at the tag, so that a caller can try the same chunk as something
    // else.
    EXPECT_EQ(in.Position(), 0u) << c.what;
  }
}

TEST_F(ChunkStreamTest, TagFlagBitsDoNotChangeTheType) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  std::vector<uint8_t> bytes = Written(*camera);
  // Byte 3 is the top byte of the little-endian tag, so 0xC0 becomes 0x40. The end marker stays
  // 0xC0001001 and is still accepted.
  bytes[3] = 0x40;  // tag 0x40001000
  CMemorySceneStream in(bytes);
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> object;
  ASSERT_TRUE(ReadSceneObject(reader, object, SCENEKIND_CAMERA));
  EXPECT_EQ(object->GetTypeId(), SCENETYPE_CAMERA);
}

TEST_F(ChunkStreamTest, AWrongEndMarkerFailsAndStoresNothing) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  std::vector<uint8_t> bytes = Written(*camera);
  // Make it the first occurrence of shared object 1, then end it with the tag itself.
  const std::vector<uint8_t> one = Longs({1});
  // Offset 4 is the object number, right after the tag.
  std::copy(one.begin(), one.end(), bytes.begin() + 4);
  const std::vector<uint8_t> wrongEnd = Longs({kCameraTag});
  std::copy(wrongEnd.begin(), wrongEnd.end(), bytes.end() - 4);
  // A back reference to number 1 follows the damaged chunk, to ask the same stream for the
  // discarded camera.
  bytes = Concat({bytes, Longs({kCameraTag, 0xFFFFFFFFu, kCameraEnd})});

  CMemorySceneStream in(bytes);
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> object;
  EXPECT_FALSE(ReadSceneObject(reader, object, SCENEKIND_CAMERA));
  EXPECT_FALSE(object);
  // An object enters the table only once its end marker has matched, so nothing was added.
  EXPECT_EQ(in.ReferenceCount(), 1u);
  // The discarded camera cannot be reached through its number afterwards.
  foundation::CountedRef<C3DNamedObject> later;
  // This read starts at the appended chunk because the failed one had consumed all its bytes, the
  // wrong marker included. It succeeds and finds nothing.
  EXPECT_TRUE(ReadSceneObject(reader, later, SCENEKIND_CAMERA));
  EXPECT_FALSE(later);
}

TEST_F(ChunkStreamTest, AFailedPayloadDiscardsTheObjectAndStoresNothing) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  // The second reference makes Written use number 1. With number 0 there would be nothing to
  // store, and the check of the table would prove nothing.
  const foundation::CountedRef<C3DCamera> holder = camera;
  const std::vector<uint8_t> bytes = Written(*camera);
  // From 8 on, tag and number are complete, so the cuts fall in the payload or in the end marker.
  for (size_t cut = 8; cut < bytes.size(); ++cut) {
    CMemorySceneStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    EXPECT_FALSE(ReadSceneObject(reader, object, SCENEKIND_CAMERA)) << cut;
    EXPECT_FALSE(object);
    EXPECT_EQ(in.ReferenceCount(), 1u) << cut;
  }
}

TEST_F(ChunkStreamTest, BackReferencesMustNameASceneObjectOfTheTagsType) {
  // A shared object that is no scene object, as something else using the same table could store.
  class COtherShared : public foundation::CSharedObject {
   public:
    CSharedObject* Clone() const override { return nullptr; }
  };
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  struct Case {
    const char* what;
    uint32_t storedTag;
    bool storeCamera;
    uint32_t readTag;
    bool ok;
  };
  // A back reference counts only if the tag it was stored under and the object itself both fit the
  // tag being read. The last case has matching tags and fails on the camera's real type.
  const Case cases[] = {
      {"camera under its own tag", kCameraTag, true, kCameraTag, true},
      {"camera under another tag", 0x88000090u, true, kCameraTag, false},
      {"drawing object under the camera's tag", kCameraTag, false, kCameraTag, false},
      {"camera named as another type", 0xC0000000u | CNestingObject::kTypeId, true,
       0xC0000000u | CNestingObject::kTypeId, false},
  };
  for (const Case& c : cases) {
    // A complete back reference to number 1, the entry stored below.
    CMemorySceneStream in(Longs({c.readTag, 0xFFFFFFFFu, c.readTag | 1}));
    COtherShared* other = new COtherShared;
    foundation::CSharedObject* stored =
        c.storeCamera ? static_cast<foundation::CSharedObject*>(camera.Get()) : other;
    ASSERT_TRUE(in.StoreReference(1, c.storedTag, stored));
    if (c.storeCamera) foundation::CSharedObject::Release(other);
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    EXPECT_EQ(ReadSceneObject(reader, object, SCENEKIND_ANY), c.ok) << c.what;
    EXPECT_EQ(object.Get(), c.ok ? camera.Get() : nullptr) << c.what;
    if (!c.ok) {
      EXPECT_EQ(in.Position(), 0u) << c.what;
    }
  }
  // The table's references and those of the results are gone with their streams and holders,
  // leaving the test's own.
  EXPECT_EQ(camera->RefCount(), 1);
}

TEST_F(ChunkStreamTest, HostileObjectNumbersAreRefused) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  // Nothing has been stored yet, so the first number expected is 1. An otherwise valid chunk that
  // claims 2000 or the largest 32-bit integer fails, and the table does not grow to make room for
  // it.
  for (const uint32_t id : {0x7FFFFFFFu, 2000u}) {
    std::vector<uint8_t> bytes = Written(*camera);
    const std::vector<uint8_t> number = Longs({id});
    std::copy(number.begin(), number.end(), bytes.begin() + 4);
    CMemorySceneStream in(bytes);
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    EXPECT_FALSE(ReadSceneObject(reader, object, SCENEKIND_CAMERA)) << id;
    EXPECT_LT(in.ReferenceCount(), 2u) << id;
  }
}

TEST_F(ChunkStreamTest, NestingIsBoundedAndAChunkCannotReachItself) {
  // Chunks nested n deep, each the first occurrence of its own number.
  const auto nested = [](int depth, bool backReferenceToOuter) {
    std::vector<uint8_t> bytes;
    const uint32_t tag = 0xC0000000u | CNestingObject::kTypeId;
    // One level opens with its tag, its number and the flag 1 for a child. The end markers can
    // only follow once all the inner chunks are complete.
    for (int i = 0; i < depth; ++i) bytes = Concat({bytes, Longs({tag, uint32_t(i + 1), 1})});
    if (backReferenceToOuter) {
      bytes = Concat({bytes, Longs({tag, 0xFFFFFFFFu, tag | 1})});
    } else {
      // The innermost chunk is an unshared object without a child, so depth counts the chunks
      // around it: nested(1, false) holds two.
      bytes = Concat({bytes, Longs({tag, 0, 0, tag | 1})});
    }
    for (int i = 0; i < depth; ++i) bytes = Concat({bytes, Longs({tag | 1})});
    return bytes;
  };
  const auto read = [](const std::vector<uint8_t>& bytes,
                       foundation::CountedRef<C3DNamedObject>& object) {
    // The stream and its table end with this call, so the objects live on only through the result.
    CMemorySceneStream in(bytes);
    C3DChunkStream reader(in);
    return ReadSceneObject(reader, object, SCENEKIND_ANY);
  };
  foundation::CountedRef<C3DNamedObject> object;
  // kMaxNesting - 1 levels and the innermost chunk make exactly kMaxNesting chunks, the most that
  // can be read. One level more fails.
  EXPECT_TRUE(read(nested(C3DChunkStream::kMaxNesting - 1, false), object));
  EXPECT_FALSE(read(nested(C3DChunkStream::kMaxNesting, false), object));
  // The object still held the result of the successful read, so the failed one must have cleared
  // it.
  EXPECT_FALSE(object);
  // The innermost chunk names the outermost, which is still being read: it finds nothing.
  ASSERT_TRUE(read(nested(3, true), object));
  const C3DNamedObject* node = object.Get();
  // Three steps lead from the outermost object to the child of the third, the place of the back
  // reference. Were the outermost object found there, the chain would hold a reference to itself
  // and never be freed.
  for (int i = 0; i < 3; ++i) node = static_cast<const CNestingObject*>(node)->m_child.Get();
  EXPECT_EQ(node, nullptr);
}

TEST_F(ChunkStreamTest, NamesTravelInANameChunk) {
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  ASSERT_TRUE(SetObjectName(*camera, "Front"));
  // The size covers the 32-bit length and the five characters, 4 + 5 = 9, but not the chunk's own
  // header of 8 bytes, which makes 17 in the stream.
  EXPECT_EQ(GetNameChunkSize(*camera), 9u);
  const std::vector<uint8_t> bytes = Written(*camera);
  ASSERT_EQ(bytes.size(), 4 + 4 + 17 + kCameraPayload + 4);
  // The name chunk stands between the object number and the payload of the class; an object
  // without a name has none.
  const std::vector<uint8_t> nameChunk(bytes.begin() + 8, bytes.begin() + 25);
  EXPECT_EQ(nameChunk, Concat({Longs({4222, 9, 5}), {'F', 'r', 'o', 'n', 't'}}));

  CMemorySceneStream in(bytes);
  C3DChunkStream reader(in);
  foundation::CountedRef<C3DNamedObject> object;
  ASSERT_TRUE(ReadSceneObject(reader, object, SCENEKIND_CAMERA));
  EXPECT_STREQ(object->GetName(), "Front");
  // The copy made by Clone takes the name along.
  foundation::CountedRef<C3DNamedObject> copy(object->Clone());
  EXPECT_STREQ(copy->GetName(), "Front");
}

TEST_F(ChunkStreamTest, NameLengthsAreCheckedBeforeUse) {
  const foundation::CountedRef<C3DCamera> camera = MakeCamera();
  const std::vector<uint8_t> unnamed = Written(*camera);
  const std::vector<uint8_t> head(unnamed.begin(), unnamed.begin() + 8);
  const std::vector<uint8_t> rest(unnamed.begin() + 8, unnamed.end());
  // Puts a name chunk of the given length between head and rest. The text is passed separately, so
  // that the length can disagree with the bytes that follow.
  const auto withName = [&](uint32_t length, const std::vector<uint8_t>& text) {
    return Concat({head, Longs({4222, length + 4, length}), text, rest});
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    const char* name;
  };
  // Lengths from 0 to 255 are accepted. A length of 0xFFFFFFFF also makes the chunk size wrap
  // round to 3, and the last case claims 100 characters where one byte follows.
  const Case cases[] = {
      {"no name", unnamed, true, nullptr},
      {"empty name", withName(0, {}), true, nullptr},
      {"NUL inside", withName(3, {'a', 0, 'b'}), true, "a"},
      {"longest", withName(255, std::vector<uint8_t>(255, 'n')), true, nullptr},
      {"too long", withName(256, std::vector<uint8_t>(256, 'n')), false, nullptr},
      {"negative", withName(0xFFFFFFFFu, {}), false, nullptr},
      {"beyond the bytes", Concat({head, Longs({4222, 104, 100}), {'x'}}), false, nullptr},
  };
  for (const Case& c : cases) {
    CMemorySceneStream in(c.bytes);
    C3DChunkStream reader(in);
    foundation::CountedRef<C3DNamedObject> object;
    ASSERT_EQ(ReadSceneObject(reader, object, SCENEKIND_CAMERA), c.ok) << c.what;
    if (!c.ok) continue;
    // The longest name has no text in its case, so its length is checked instead.
    if (std::string(c.what) == "longest") {
      EXPECT_EQ(std::strlen(object->GetName()), 255u);
    } else if (c.name) {
      // For the name with a NUL inside, all three bytes are consumed, but as a C string it ends
      // after the first.
      EXPECT_STREQ(object->GetName(), c.name) << c.what;
    } else {
      EXPECT_EQ(object->GetName(), nullptr) << c.what;
    }
  }
}

TEST_F(ChunkStreamTest, SetObjectNameReusesOrReplacesTheText) {
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  ASSERT_TRUE(SetObjectName(*camera, "longer name"));
  ASSERT_TRUE(SetObjectName(*camera, "short"));
  EXPECT_STREQ(camera->GetName(), "short");
  // An empty name is the same as none: the pointer becomes null and no name chunk is written.
  ASSERT_TRUE(SetObjectName(*camera, ""));
  EXPECT_EQ(camera->GetName(), nullptr);
  EXPECT_EQ(GetNameChunkSize(*camera), 0u);
  // No text is left to reuse, so the new name needs memory. When that fails the call answers false
  // and the object stays without a name.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(SetObjectName(*camera, "no memory"));
  EXPECT_EQ(camera->GetName(), nullptr);
}

TEST_F(ChunkStreamTest, WritingStopsAtTheFirstFailedWrite) {
  foundation::CountedRef<C3DCamera> camera = MakeCamera();
  ASSERT_TRUE(SetObjectName(*camera, "cam"));
  const size_t full = Written(*camera).size();
  // The limits run from 0 to one byte short of the whole chunk, so the write fails in turn in the
  // tag, the number, the name, the payload and the end marker. A result ignored anywhere on the
  // way would show up as a success.
  for (size_t limit = 0; limit < full; ++limit) {
    CMemorySceneStream out;
    out.SetWriteLimit(limit);
    C3DChunkStream writer(out);
    int32_t id;
    EXPECT_FALSE(WriteSceneObject(writer, id, *camera)) << limit;
  }
}

TEST_F(ChunkStreamTest, TakeObjectTagConsumesOnlyItsOwnTag) {
  CMemorySceneStream in(Longs({kCameraTag, 7}));
  C3DChunkStream reader(in);
  EXPECT_FALSE(TakeObjectTag(reader, SCENETYPE_GROUPNODE));
  // A tag of another type is left in the stream, so that the caller can go on to test for the next
  // type.
  EXPECT_EQ(in.Position(), 0u);
  EXPECT_TRUE(TakeObjectTag(reader, SCENETYPE_CAMERA));
  EXPECT_EQ(in.Position(), 4u);
  // The next value is 7, which is not the camera's tag.
  EXPECT_FALSE(TakeObjectTag(reader, SCENETYPE_CAMERA));
  EXPECT_FALSE(CheckChunkEnd(reader, 6));
}

TEST_F(ChunkStreamTest, VectorAndMatrixChunksAreLittleEndianFloatsAndDoubles) {
  CMemorySceneStream out;
  C3DChunkStream writer(out);
  C3DMatrix m = kIdentity3DMatrix;
  m.m[3][0] = -2.5;
  ASSERT_TRUE(WriteVectorChunk(writer, {1.0f, -2.0f, 0.5f}));
  ASSERT_TRUE(WriteMatrixChunk(writer, m));
  const std::vector<uint8_t>& bytes = out.Bytes();
  // Both chunks begin with a type and a payload size of 4 bytes each: 8 + 3 floats of 4 bytes is
  // 20, and 8 + 12 doubles of 8 bytes is 104.
  ASSERT_EQ(bytes.size(), 20u + 104u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20),
            Longs({4136, 12, 0x3F800000u, 0xC0000000u, 0x3F000000u}));
  // The double 1.0 is 0x3FF0000000000000. Its low half comes first, hence the pair 0 and
  // 0x3FF00000.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 36),
            Concat({Longs({4116, 96}), Longs({0, 0x3FF00000u})}));
  // m30 = -2.5 is the tenth double.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28 + 72, bytes.begin() + 28 + 80),
            Longs({0, 0xC0040000u}));

  CMemorySceneStream in(bytes);
  C3DChunkStream reader(in);
  C3DVector v;
  C3DMatrix back;
  ASSERT_TRUE(ReadVectorChunk(reader, v));
  ASSERT_TRUE(ReadMatrixChunk(reader, back));
  EXPECT_EQ(v, (C3DVector{1.0f, -2.0f, 0.5f}));
  EXPECT_EQ(back, m);
  // Both chunks are used up, so a further read fails at the end of the stream.
  EXPECT_FALSE(ReadVectorChunk(reader, v));
}

}  // namespace
}  // namespace scene3d
