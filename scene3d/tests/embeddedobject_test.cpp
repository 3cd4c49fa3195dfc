/*
 * Checks that an embedded object survives writing, reading and cloning, both as a named scene
 * object and through its fill side. FillPartOf goes from the object to that side and
 * EmbeddedObjectOfFill goes back. The object may also hold a separate fill, whose bytes follow a
 * fixed twelve-byte payload. Tests compare bytes at known offsets, read them back and write again,
 * so a lossy read shows up as differing bytes.
 */
#include "scene3d/embeddedobject.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "scene3d/chunkstream.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

// The payload bytes: what follows the tag and id, without the end marker.
std::vector<uint8_t> Payload(const std::vector<uint8_t>& written) {
  // Needs at least 12 bytes of input, 8 in front and 4 behind; with fewer the iterators would
  // leave the vector.
  return std::vector<uint8_t>(written.begin() + 8, written.end() - 4);
}

TEST(EmbeddedObject, WithoutAFillItIsTwelveBytesThatReadBackTheSame) {
  auto object = Make<C3DEmbeddedObject>();
  const std::vector<uint8_t> bytes = WrittenObjects({object.Get()});
  EXPECT_EQ(Payload(bytes), Longs({SCENETYPE_EMBEDDEDOBJECT, 0, 0}));
  const auto read = ReadObject(bytes, SCENEKIND_EMBEDDED);
  ASSERT_TRUE(read);
  const auto* back = AsEmbeddedObject(read.Get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetHeldFill(), nullptr);
  EXPECT_EQ(back->GetBaseValue(), 0);
  EXPECT_EQ(FillPartOf(back)->GetStreamSize(), 0u);
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);
}

TEST(EmbeddedObject, AHeldFillTravelsInTheDrawingsForm) {
  auto object = Make<C3DEmbeddedObject>();
  object->SetHeldFill(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(10, 20, 30)));
  const uint32_t size = object->GetHeldFill()->GetStreamSize();
  EXPECT_EQ(FillPartOf(object.Get())->GetStreamSize(), size);
  const std::vector<uint8_t> bytes = WrittenObjects({object.Get()});
  ASSERT_EQ(Payload(bytes).size(), 12u + size);
  // After the 8 leading bytes come the type at 8, the fill's size at 12 and a long at 16 that is 1
  // with a fill and 0 without. The fill itself starts at 20.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 20),
            Longs({SCENETYPE_EMBEDDEDOBJECT, size, 1}));
  const auto read = ReadObject(bytes, SCENEKIND_EMBEDDED);
  ASSERT_TRUE(read);
  const graphics::CInteriorFill* held = AsEmbeddedObject(read.Get())->GetHeldFill();
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->Equals(*object->GetHeldFill()));
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);

  // A size that does not match the fill's bytes, one beyond the stream, and a kind the
  // fill reader does not know fail the read.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // Every case damages one field of a fresh copy. The huge size would wrap round to a small number
  // if 16 or more were added to it in 32 bits, so a careless bounds check would accept it.
  for (const Case& c : {Case{"size one short", 12, size - 1}, Case{"size one over", 12, size + 1},
                        Case{"size huge", 12, 0xFFFFFFF0u}, Case{"size zero", 12, 0},
                        Case{"unknown kind", 20, 0x0F0F}}) {
    std::vector<uint8_t> bad = bytes;
    const std::vector<uint8_t> v = Longs({c.value});
    std::copy(v.begin(), v.begin() + (c.at == 20 ? 2 : 4), bad.begin() + static_cast<long>(c.at));
    EXPECT_FALSE(ReadObject(bad)) << c.what;
  }
}

TEST(EmbeddedObject, ClonesAreUnnamedWithTheirOwnFill) {
  auto object = Make<C3DEmbeddedObject>();
  ASSERT_TRUE(SetObjectName(*object, "Arrows"));
  object->SetHeldFill(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(1, 2, 3)));
  // Called through the named-object base because the fill side has a Clone of its own that returns
  // a different type.
  foundation::CountedRef<C3DNamedObject> clone(static_cast<C3DNamedObject&>(*object).Clone());
  ASSERT_TRUE(clone);
  const auto* copy = AsEmbeddedObject(clone.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), nullptr);
  EXPECT_EQ(FillPartOf(copy)->Kind(), FillPartOf(object.Get())->Kind());
  ASSERT_NE(copy->GetHeldFill(), nullptr);
  EXPECT_NE(copy->GetHeldFill(), object->GetHeldFill());
  // Letting go of the original before reading the copy's fill shows that the copy does not depend
  // on it; value[1] is the 2 given as green.
  object.Release();
  EXPECT_EQ(copy->GetHeldFill()->GetForeColor()->value[1], 2);

  // The fill part's copy is a whole object, destroyed through the fill.
  std::unique_ptr<graphics::CAttribute> fill = FillPartOf(copy)->Clone();
  ASSERT_NE(fill, nullptr);
  // The returned object is the one owned by the fill pointer, so it must not be released
  // separately.
  const auto* fillObject = EmbeddedObjectOfFill(static_cast<graphics::CInteriorFill*>(fill.get()));
  ASSERT_NE(fillObject, nullptr);
  EXPECT_NE(fillObject->GetHeldFill(), nullptr);
}

TEST(EmbeddedObject, TheFillPartEqualsNoFillNotEvenItself) {
  auto object = Make<C3DEmbeddedObject>();
  const graphics::CInteriorFill* part = FillPartOf(object.Get());
  EXPECT_FALSE(part->Equals(*part));
  EXPECT_FALSE(part->Equals(graphics::CInvisibleFill()));
  EXPECT_EQ(FillPartOf(nullptr), nullptr);
  EXPECT_EQ(EmbeddedObjectOfFill(part), object.Get());
  const graphics::CSolidFill solid;
  // An ordinary fill is not part of an embedded object, so the way back yields null instead of a
  // bad cast.
  EXPECT_EQ(EmbeddedObjectOfFill(&solid), nullptr);
}

TEST(EmbeddedObject, TheFillPartStreamsTheSamePayload) {
  auto object = Make<C3DEmbeddedObject>();
  object->SetHeldFill(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(9, 8, 7)));
  foundation::ByteWriter out;
  ASSERT_TRUE(object->Write(out));
  // Writing directly gives the payload alone, without tag, id or end marker, and Read accepts
  // exactly those bytes.
  EXPECT_EQ(out.Bytes(), Payload(WrittenObjects({object.Get()})));
  auto back = Make<C3DEmbeddedObject>();
  foundation::ByteReader in(out.Bytes());
  ASSERT_TRUE(back->Read(in));
  ASSERT_NE(back->GetHeldFill(), nullptr);
  EXPECT_TRUE(back->GetHeldFill()->Equals(*object->GetHeldFill()));
}

}  // namespace
}  // namespace scene3d::testing
