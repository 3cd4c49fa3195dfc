/*
 * Checks how lights and surface materials turn a point, a normal and an eye position into a
 * colour, and that both survive a trip through the chunk stream. The light tests call Illuminate
 * directly, while the shading tests collect lights in a C3DLightArray and let Shade sum their
 * terms. The stream tests write an object, compare 32-bit words at fixed offsets, read it back and
 * feed in shortened bytes that must be refused. The last test runs SetStrokeColour on an
 * initialised render pass and inspects the fills left in the context. Colour channels are floats
 * in which a byte of 255 is 1.0, and shades may exceed that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "scene3d/chunkstream.h"
#include "scene3d/light.h"
#include "scene3d/lightarray.h"
#include "scene3d/material.h"
#include "scene3d/renderstate.h"
#include "scene3d/surface.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::Longs;
using testing::Make;
using testing::ReadObject;
using testing::WrittenObjects;

// Reads a little-endian word, lowest byte first. The index is not checked, so at + 3 must lie
// inside the vector; the callers assert the size before they look at words.
uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

constexpr float kGrey64 = 64 * 0.00392156862745098f;

// The tolerance has to absorb float rounding: near 6.25, the brightest shade expected here,
// neighbouring floats are already about 4.8e-7 apart.
void ExpectColour(const SceneColour& c, double r, double g, double b, const char* what = "") {
  EXPECT_NEAR(c.red, r, 1e-6) << what;
  EXPECT_NEAR(c.green, g, 1e-6) << what;
  EXPECT_NEAR(c.blue, b, 1e-6) << what;
}

TEST(Lights, DerivedVectorsAndColoursFollowTheStoredOnes) {
  auto light = Make<C3DLight>();
  // The effective vector of a directional light is its direction scaled to length 1, so three
  // equal parts come out as 1 / sqrt(3) = 0.57735.
  const C3DVector e = light->GetEffectiveVector();
  EXPECT_NEAR(e.x, 0.57735, 1e-5);
  EXPECT_NEAR(e.y, 0.57735, 1e-5);
  EXPECT_NEAR(e.z, 0.57735, 1e-5);
  ExpectColour(light->GetColourFloats(), 1, 1, 1);
  EXPECT_EQ(light->GetColour(), 0x00FFFFFFu);

  // A zero direction cannot be scaled to length 1 and has to stay zero instead of becoming NaN.
  // The light still answers full strength, so callers must cope with a zero direction.
  light->SetDirection(0, 0, 0);
  EXPECT_EQ(light->GetEffectiveVector(), (C3DVector{0, 0, 0}));
  C3DVector direction;
  EXPECT_EQ(light->Illuminate({1, 2, 3}, {0, 0, 1}, direction), 1.0);
  EXPECT_EQ(direction, (C3DVector{0, 0, 0}));

  // Red sits in the lowest byte of the packed colour: 0x00336699 is red 0x99, green 0x66 and blue
  // 0x33.
  light->SetColour(0x00336699u);
  ExpectColour(light->GetColourFloats(), 0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0);

  auto point = Make<C3DPointLight>();
  // For a point light the same setter stores a position. The effective vector keeps its length of
  // 10, and Illuminate returns the unit vector from the lit point toward the light.
  point->SetDirection(10, 0, 0);
  EXPECT_EQ(point->GetEffectiveVector(), (C3DVector{10, 0, 0}));
  EXPECT_EQ(point->Illuminate({0, 0, 0}, {0, 0, 1}, direction), 1.0);
  EXPECT_EQ(direction, (C3DVector{1, 0, 0}));
  // At the light's own position there is no direction: nothing is lit, and nothing is NaN.
  EXPECT_EQ(point->Illuminate({10, 0, 0}, {0, 0, 1}, direction), 0.0);
  EXPECT_EQ(direction, (C3DVector{0, 0, 0}));

  // Cloning has to keep the concrete class and the derived vector but not the reference count: the
  // copy starts with the one reference held here.
  foundation::CountedRef<C3DLight> copy(point->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetTypeId(), SCENETYPE_POINTLIGHT);
  EXPECT_EQ(copy->GetEffectiveVector(), (C3DVector{10, 0, 0}));
  EXPECT_EQ(copy->RefCount(), 1);
}

TEST(Lights, FalloffAndSpotLightsLimitTheirLight) {
  auto falloff = Make<C3DFalloffLight>();
  // Strength falls in a straight line, 1 - distance / range. The default range is 100, so 50 away
  // gives 0.5, 100 away gives 0, and 150 away goes negative because the result is not clamped. At
  // the light's own position the answer is 0, not 1, since there is no direction.
  EXPECT_DOUBLE_EQ(falloff->GetReciprocalRange(), 0.01);
  falloff->SetDirection(0, 0, 0);
  C3DVector direction;
  EXPECT_NEAR(falloff->Illuminate({50, 0, 0}, {0, 0, 1}, direction), 0.5, 1e-12);
  EXPECT_EQ(direction, (C3DVector{-1, 0, 0}));
  EXPECT_NEAR(falloff->Illuminate({0, 100, 0}, {0, 0, 1}, direction), 0.0, 1e-12);
  EXPECT_LT(falloff->Illuminate({0, 0, 150}, {0, 0, 1}, direction), 0.0);
  EXPECT_EQ(falloff->Illuminate({0, 0, 0}, {0, 0, 1}, direction), 0.0);
  falloff->SetRange(200);
  EXPECT_NEAR(falloff->Illuminate({50, 0, 0}, {0, 0, 1}, direction), 0.75, 1e-12);
  // A range of 0 lights nothing anywhere.
  falloff->SetRange(0);
  // Written as a negated comparison, which also holds if the strength is NaN; an ordinary
  // less-or-equal check would fail then.
  EXPECT_FALSE(falloff->Illuminate({1, 0, 0}, {0, 0, 1}, direction) > kLightCutOff);

  auto spot = Make<C3DSpotLight>();
  EXPECT_DOUBLE_EQ(spot->GetCutOffCosine(), 0.7071067811865476);
  // A full turn more than 45 degrees has the same cosine as the default angle, within rounding.
  spot->SetCutOffAngle(2 * M_PI + M_PI / 4);
  EXPECT_NEAR(spot->GetCutOffCosine(), 0.7071067811865476, 1e-15);
  spot->SetCutOffAngle(M_PI / 6);
  EXPECT_DOUBLE_EQ(spot->GetCutOffCosine(), std::cos(M_PI / 6));
  // Without a spot direction the cone is not limited.
  spot->SetDirection(0, 0, 10);
  EXPECT_NEAR(spot->Illuminate({10, 0, 10}, {0, 0, 1}, direction), 0.9, 1e-12);
  // Shining down -z: a point straight below is lit, one 45 degrees aside is outside 30.
  spot->SetSpotDirection({0, 0, -2});
  EXPECT_NEAR(spot->Illuminate({0, 0, 0}, {0, 0, 1}, direction), 0.9, 1e-12);
  EXPECT_EQ(direction, (C3DVector{0, 0, 1}));
  // The point is atan(3 / 10), about 16.7 degrees, off the axis and so inside the cone. Being off
  // the axis costs nothing by itself: only the distance of 10.44 counts, giving about 0.896.
  EXPECT_NEAR(spot->Illuminate({3, 0, 0}, {0, 0, 1}, direction), 1 - 0.01 * std::hypot(3, 10),
              1e-9);
  EXPECT_EQ(spot->Illuminate({10, 0, 0}, {0, 0, 1}, direction), 0.0);
}

TEST(Lights, StreamFormsKeepTheDirectionalLightsChunk) {
  struct Case {
    foundation::CountedRef<C3DLight> light;
    uint32_t type;
    size_t payload;
  };
  // These two are built outside the table to get settings of their own; the spot light is also
  // read back after the loop, with the direction and colour the loop gave it.
  auto spot = Make<C3DSpotLight>();
  spot->SetSpotDirection({0, -1, 0});
  spot->SetCutOffAngle(0.5);
  spot->SetRange(40);
  auto falloff = Make<C3DFalloffLight>();
  falloff->SetRange(25);
  Case cases[] = {
      {Make<C3DLight>(), SCENETYPE_LIGHT, 32},
      {foundation::CountedRef<C3DLight>(Make<C3DPointLight>().Get()), SCENETYPE_POINTLIGHT, 32},
      {foundation::CountedRef<C3DLight>(falloff.Get()), SCENETYPE_FALLOFFLIGHT, 32 + 16},
      {foundation::CountedRef<C3DLight>(spot.Get()), SCENETYPE_SPOTLIGHT, 32 + 16 + 20 + 8},
  };
  for (Case& c : cases) {
    c.light->SetDirection(3, -4, 12);
    c.light->SetColour(0x00102030u);
    const std::vector<uint8_t> bytes = WrittenObjects({c.light.Get()});
    // Tag and id take 8 bytes and the end marker 4, so a spot light is 8 + 76 + 4 = 88 bytes. The
    // check is fatal because the word reads below rely on the length.
    ASSERT_EQ(bytes.size(), 8 + c.payload + 4) << c.type;
    EXPECT_EQ(LongAt(bytes, 0), c.type | kObjectTagBits);
    EXPECT_EQ(LongAt(bytes, 8), SCENECHUNK_VECTOR);
    // The vector chunk fills bytes 8 to 27. The colour follows under the directional light's tag
    // whatever the class, so a derived class's own data cannot start before byte 40.
    EXPECT_EQ(LongAt(bytes, 28), SCENETYPE_LIGHT) << c.type;
    EXPECT_EQ(LongAt(bytes, 32), 4u);
    EXPECT_EQ(LongAt(bytes, 36), 0x00102030u);
    if (c.type == SCENETYPE_FALLOFFLIGHT || c.type == SCENETYPE_SPOTLIGHT) {
      EXPECT_EQ(LongAt(bytes, 40), SCENETYPE_FALLOFFLIGHT) << c.type;
    }

    const auto read = ReadObject(bytes, SCENEKIND_LIGHT);
    ASSERT_TRUE(read) << c.type;
    // A cast to a reference throws on the wrong class, and the pointer must be known to be
    // non-null first.
    const auto& light = dynamic_cast<const C3DLight&>(*read);
    EXPECT_EQ(light.GetTypeId(), c.type);
    EXPECT_EQ(light.GetDirection(), (C3DVector{3, -4, 12}));
    // For the directional light this is (3, -4, 12) / 13, for the point light the stored position
    // itself. Comparing with the original covers both without a case for each class.
    EXPECT_EQ(light.GetEffectiveVector(), c.light->GetEffectiveVector()) << c.type;
    ExpectColour(light.GetColourFloats(), 0x30 / 255.0, 0x20 / 255.0, 0x10 / 255.0);
    // The same bytes but the id: the lights held here twice are written with one.
    std::vector<uint8_t> again = WrittenObjects({read.Get()});
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_TRUE(std::equal(again.begin() + 8, again.end(), bytes.begin() + 8)) << c.type;
  }
  const auto read = ReadObject(WrittenObjects({spot.Get()}), SCENEKIND_LIGHT);
  ASSERT_TRUE(read);
  const auto& back = static_cast<const C3DSpotLight&>(*read);
  EXPECT_EQ(back.GetSpotDirection(), (C3DVector{0, -1, 0}));
  EXPECT_DOUBLE_EQ(back.GetCutOffCosine(), std::cos(0.5));
  EXPECT_DOUBLE_EQ(back.GetReciprocalRange(), 1.0 / 40);
  // Every light chunk cut short fails, and a failed read is not half a light.
  std::vector<uint8_t> bytes = WrittenObjects({spot.Get()});
  // Cuts fall on word boundaries. With 88 bytes, keep runs from 0 to 80, so the cut that drops
  // nothing but the end marker is not among them.
  for (size_t keep = 0; keep + 4 < bytes.size(); keep += 4) {
    EXPECT_FALSE(
        ReadObject(std::vector<uint8_t>(bytes.begin(), bytes.begin() + keep), SCENEKIND_LIGHT))
        << keep;
  }
}

TEST(Materials, DefaultsAndTheirDerivedColours) {
  auto material = Make<C3DMaterial>();
  // Both outputs start at 9, a value no expected result has, so a Shade that leaves one of them
  // unwritten is noticed.
  SceneColour colour = {9, 9, 9};
  SceneColour diffuse = {9, 9, 9};
  C3DLightArray lights;
  auto light = Make<C3DLight>();
  ASSERT_TRUE(lights.Append(light.Get()));
  EXPECT_TRUE(material->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 5}, &lights, colour, diffuse));
  // The basic material answers its ambient colour, 64 / 255, even though a light is in the array;
  // light sums belong to the specular material.
  ExpectColour(colour, 0.25098039, 0.25098039, 0.25098039);
  ExpectColour(diffuse, 1, 1, 1);
  EXPECT_FALSE(material->IsDiffuseTinted());
  EXPECT_FALSE(material->HasSecondColour());
  EXPECT_FALSE(material->HasHighlight());
  ExpectColour(material->GetDiffuseLessSecond(), 1, 1, 1);
  ExpectColour(material->GetDiffuseComplement(), 0, 0, 0);
  ExpectColour(material->GetReflectanceColour(), 0, 0, 0);
  EXPECT_EQ(material->GetScalar(), 1.0);

  auto specular = Make<C3DSpecularMaterial>();
  ExpectColour(specular->GetReflectanceColour(), 0.78431374, 0.78431374, 0.78431374);
  ExpectColour(specular->GetHighlightColour(), 1, 1, 1);
  ExpectColour(specular->GetAmbientColour(), kGrey64, kGrey64, kGrey64);
  EXPECT_TRUE(specular->HasHighlight());
  // The exponent is the square of the highlight size: a size of 3 gives 9 below, and the default
  // 0.25 corresponds to a size of 0.5.
  EXPECT_EQ(specular->GetHighlightExponent(), 0.25);
  // The fourth byte does not count as colour, so black with a 7 there is still no highlight.
  specular->SetHighlightBytes({0, 0, 0, 7});
  EXPECT_FALSE(specular->HasHighlight());
  specular->SetHighlightSize(3);
  EXPECT_EQ(specular->GetHighlightExponent(), 9);

  auto plain = Make<C3DPlainSurface>();
  // For a plain surface both colours are input that has to pass through untouched, including
  // channels outside 0 to 1.
  colour = {0.5f, 2.0f, -1.0f};
  diffuse = {0.1f, 0.2f, 0.3f};
  EXPECT_TRUE(plain->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 5}, &lights, colour, diffuse));
  EXPECT_EQ(colour, (SceneColour{0.5f, 2.0f, -1.0f}));
  EXPECT_EQ(diffuse, (SceneColour{0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(plain->IsDiffuseTinted());
  // Starts non-zero to prove that the call writes a zero margin instead of leaving the argument
  // alone.
  C3DVector margin = {1, 1, 1};
  plain->GetBoundsMargin(margin);
  EXPECT_EQ(margin, (C3DVector{0, 0, 0}));
}

TEST(Materials, StreamFormsAndCopies) {
  auto material = Make<C3DMaterial>();
  // One step below white in a single channel is enough to count as tinted. The fourth byte is no
  // part of the tint but must survive the stream.
  material->SetDiffuseBytes({255, 255, 254, 9});
  material->SetAmbientBytes({1, 2, 3, 4});
  material->SetScalar(2.5);
  std::vector<uint8_t> bytes = WrittenObjects({material.Get()});
  ASSERT_EQ(bytes.size(), 8 + 24 + 4u);
  EXPECT_EQ(LongAt(bytes, 8), SCENETYPE_MATERIAL);
  EXPECT_EQ(LongAt(bytes, 12), 16u);
  auto read = ReadObject(bytes, SCENEKIND_SURFACE);
  ASSERT_TRUE(read);
  const auto& back = dynamic_cast<const C3DMaterial&>(*read);
  EXPECT_TRUE(back.IsDiffuseTinted());
  EXPECT_EQ(back.GetDiffuseBytes(), (C3DColourBytes{255, 255, 254, 9}));
  ExpectColour(back.GetAmbientColour(), 1 / 255.0, 2 / 255.0, 3 / 255.0);
  EXPECT_EQ(back.GetScalar(), 2.5);
  // The complement is 1 minus the diffuse colour: 1 - 254 / 255 leaves 1 / 255 in blue.
  ExpectColour(back.GetDiffuseComplement(), 0, 0, 1 / 255.0);

  auto specular = Make<C3DSpecularMaterial>();
  bytes = WrittenObjects({specular.Get()});
  // A payload of 48: the material's 24 and the specular chunk's 24.
  ASSERT_EQ(bytes.size(), 8 + 48 + 4u);
  // The specular chunk follows the material's 24 bytes, at 8 + 24 = 32. Its first data word is the
  // reflectance, where 0xC8 is 200, the 0.78431374 seen in the defaults.
  EXPECT_EQ(LongAt(bytes, 32), SCENETYPE_SPECULARMATERIAL);
  EXPECT_EQ(LongAt(bytes, 36), 16u);
  EXPECT_EQ(LongAt(bytes, 40), 0x00C8C8C8u);
  specular->SetReflectanceBytes({10, 20, 30, 0});
  specular->SetHighlightBytes({0, 0, 0, 0});
  specular->SetHighlightSize(2);
  read = ReadObject(WrittenObjects({specular.Get()}), SCENEKIND_SURFACE);
  ASSERT_TRUE(read);
  const auto& again = dynamic_cast<const C3DSpecularMaterial&>(*read);
  ExpectColour(again.GetReflectanceColour(), 10 / 255.0, 20 / 255.0, 30 / 255.0);
  EXPECT_FALSE(again.HasHighlight());
  EXPECT_EQ(again.GetHighlightExponent(), 4);
  foundation::CountedRef<C3DSpecularMaterial> copy(again.Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetReflectanceBytes(), (C3DColourBytes{10, 20, 30, 0}));
  EXPECT_EQ(copy->GetHighlightExponent(), 4);
  EXPECT_EQ(copy->RefCount(), 1);

  // A plain surface is a chunk of tag, id and end marker.
  auto plain = Make<C3DPlainSurface>();
  bytes = WrittenObjects({plain.Get()});
  // The id is 0 because WrittenObjects opens a new stream on each call and this is the first
  // object on it.
  EXPECT_EQ(bytes, Longs({SCENETYPE_PLAINSURFACE | kObjectTagBits, 0,
                          SCENETYPE_PLAINSURFACE | kObjectEndBits}));
  read = ReadObject(bytes, SCENEKIND_SURFACE);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetTypeId(), SCENETYPE_PLAINSURFACE);

  // Cut chunks fail.
  bytes = WrittenObjects({specular.Get()});
  // Starts at 8 so that tag and id are always complete and the cut falls in the payload.
  for (size_t keep = 8; keep + 4 < bytes.size(); keep += 4) {
    EXPECT_FALSE(
        ReadObject(std::vector<uint8_t>(bytes.begin(), bytes.begin() + keep), SCENEKIND_SURFACE))
        << keep;
  }
}

// A specular material that shows only one of its terms.
foundation::CountedRef<C3DSpecularMaterial> TermMaterial(bool diffuseTerm, bool highlightTerm) {
  auto m = Make<C3DSpecularMaterial>();
  // Ambient is black so that the shade holds nothing but the enabled term. The highlight size
  // keeps its default, and the numbers expected below depend on that.
  m->SetAmbientBytes({0, 0, 0, 0});
  m->SetReflectanceBytes(diffuseTerm ? C3DColourBytes{255, 255, 255, 0} : C3DColourBytes{});
  m->SetHighlightBytes(highlightTerm ? C3DColourBytes{255, 255, 255, 0} : C3DColourBytes{});
  return m;
}

TEST(Shading, TheSpecularMaterialSumsItsTermsOverTheLights) {
  SceneColour colour;
  SceneColour diffuse;
  // Without lights: exactly the ambient colour, and the diffuse colour out.
  auto specular = Make<C3DSpecularMaterial>();
  ASSERT_TRUE(specular->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 5}, nullptr, colour, diffuse));
  EXPECT_EQ(colour, specular->GetAmbientColour());
  EXPECT_EQ(diffuse, specular->GetDiffuseColour());
  C3DLightArray none;
  // An empty array must behave like a null one.
  ASSERT_TRUE(specular->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 5}, &none, colour, diffuse));
  EXPECT_EQ(colour, specular->GetAmbientColour());

  // The highlight term with n 0.25 and I 1: t 1 gives 1, t 0.5 gives 0.15384615.
  C3DLightArray overhead;
  auto light = Make<C3DLight>();
  light->SetDirection(0, 0, 1);
  ASSERT_TRUE(overhead.Append(light.Get()));
  auto highlight = TermMaterial(false, true);
  struct Case {
    C3DVector eye;
    double h;
  };
  // The eyes are 10 away from the point, at 0, 60 and 180 degrees from the normal. The light is
  // straight overhead, so R equals N and R . V is 1, 0.5 and -1.
  const Case cases[] = {
      {{0, 0, 10}, 1.0},
      {{static_cast<float>(10 * std::sin(M_PI / 3)), 0,
        static_cast<float>(10 * std::cos(M_PI / 3))},
       0.15384615},
      // Seen from below the surface, R . V is not positive: no highlight.
      {{0, 0, -10}, 0.0},
  };
  for (const Case& c : cases) {
    // The normal has length 2 on purpose. Shade has to scale it to length 1, or the terms would
    // not match the values in the table.
    ASSERT_TRUE(highlight->Shade({0, 0, 0}, {0, 0, 2}, nullptr, c.eye, &overhead, colour, diffuse));
    ExpectColour(colour, c.h, c.h, c.h);
  }

  // The diffuse term: L . N, weighted by the light's colour.
  auto matte = TermMaterial(true, false);
  // The array refers to this same light, so changes made after Append show in the next Shade.
  // Scaled to length 1 the direction is (0, 0.707, 0.707), which gives L . N = sqrt(0.5), and the
  // colour is pure red.
  light->SetDirection(0, 1, 1);
  light->SetColour(0x000000FFu);
  ASSERT_TRUE(matte->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 10}, &overhead, colour, diffuse));
  ExpectColour(colour, std::sqrt(0.5), 0, 0);

  // A light behind the surface adds no diffuse term but may add a highlight.
  light->SetColour(0x00FFFFFFu);
  light->SetDirection(0, 0.6, -0.8);
  ASSERT_TRUE(matte->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 10}, &overhead, colour, diffuse));
  ExpectColour(colour, 0, 0, 0);
  // d = -0.8, R = 2 d N - L = (0, -0.6, -0.8): toward an eye at (0, -6, -8).
  ASSERT_TRUE(
      highlight->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, -6, -8}, &overhead, colour, diffuse));
  ExpectColour(colour, 1, 1, 1);

  // Bright lights on a bright material are passed on above 1.0.
  C3DLightArray bright;
  auto front = Make<C3DLight>();
  front->SetDirection(0, 0, 1);
  // The same light entered three times counts three times. Each entry adds 1 for the diffuse term
  // and 1 for the highlight, so a channel ends at 0.251 + 3 + 3 = 6.251.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(bright.Append(front.Get()));
  auto shiny = Make<C3DSpecularMaterial>();
  shiny->SetReflectanceBytes({255, 255, 255, 0});
  ASSERT_TRUE(shiny->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 10}, &bright, colour, diffuse));
  ExpectColour(colour, kGrey64 + 3 + 3, kGrey64 + 3 + 3, kGrey64 + 3 + 3);
}

TEST(Shading, DegenerateGeometryGivesNumbersAndSkipsWhatCannotLight) {
  auto matte = TermMaterial(true, true);
  SceneColour colour;
  SceneColour diffuse;
  C3DLightArray lights;
  auto falloff = Make<C3DFalloffLight>();
  falloff->SetDirection(0, 0, 0);
  auto spot = Make<C3DSpotLight>();
  spot->SetDirection(1, 2, 3);
  auto zero = Make<C3DLight>();
  // Such a light answers strength 1.0 with a zero direction, so the terms themselves have to stay
  // finite for a zero vector.
  zero->SetDirection(0, 0, 0);
  ASSERT_TRUE(lights.Append(falloff.Get()));
  ASSERT_TRUE(lights.Append(spot.Get()));
  ASSERT_TRUE(lights.Append(zero.Get()));
  // An entry that is no light lights nothing.
  auto notALight = Make<C3DMaterial>();
  ASSERT_TRUE(lights.Append(notALight.Get()));
  struct Case {
    C3DVector point;
    C3DVector normal;
    C3DVector eye;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 0, 10}},  // at the falloff light
      {{1, 2, 3}, {0, 0, 1}, {0, 0, 10}},  // at the spot light
      {{5, 0, 0}, {0, 0, 0}, {0, 0, 10}},  // no normal
      {{5, 0, 0}, {0, 0, 1}, {5, 0, 0}},   // the eye on the point
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(matte->Shade(c.point, c.normal, nullptr, c.eye, &lights, colour, diffuse));
    // Only finiteness is asked for here; the shades themselves differ from case to case and are
    // not fixed.
    EXPECT_TRUE(std::isfinite(colour.red) && std::isfinite(colour.green) &&
                std::isfinite(colour.blue))
        << c.point.x << " " << c.normal.z << " " << c.eye.x;
  }
  // At the falloff light's position only the spot light (1, 2, 3) away lights the point.
  ASSERT_TRUE(matte->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 10}, &lights, colour, diffuse));
  // Index 0 is the falloff light because it was appended first. The spot light is sqrt(14), about
  // 3.74, away and has strength 0.963. Exact equality is right: a skipped light adds nothing to
  // the sum, not even rounding.
  lights.RemoveAt(0);
  SceneColour without;
  ASSERT_TRUE(matte->Shade({0, 0, 0}, {0, 0, 1}, nullptr, {0, 0, 10}, &lights, without, diffuse));
  EXPECT_EQ(colour, without);
}

TEST(Shading, StrokeColourSetsAnInvisibleFillAndASolidLine) {
  foundation::CountedRef<testing::CTestNode> root(
      foundation::TryNew<testing::CTestNode>().release());
  auto material = Make<C3DMaterial>();
  C3DRenderState pass;
  // Without a render context there is nothing to set.
  EXPECT_FALSE(material->SetStrokeColour(pass, {1, 0.5f, 0}));

  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  graphics::CRenderContext context;
  // Init supplies the context that the refused call above lacked. The root node is there only
  // because Init takes one.
  ASSERT_TRUE(
      pass.Init(*root, camera.Get(), nullptr, &context, 100, 100, nullptr, RENDERMODE_WIREFRAME));
  struct Case {
    SceneColour colour;
    uint8_t r, g, b;
  };
  // Channels are multiplied by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127. Limiting
  // has to come before the conversion, since turning a float as large as 1e30 into a byte is
  // undefined in C++.
  const Case cases[] = {
      {{1, 0.5f, 0}, 255, 127, 0},
      {{0.2f, 0.4f, 0.6f}, 51, 102, 153},
      // Unclamped shades stay within the bytes.
      {{1.4f, -0.5f, 1e30f}, 255, 0, 255},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(material->SetStrokeColour(pass, c.colour));
    ASSERT_NE(context.InteriorFill(), nullptr);
    // No interior is expressed by a fill object of kind none, not by a null pointer, which is why
    // the pointer is checked first.
    EXPECT_EQ(context.InteriorFill()->Kind(), graphics::FILLKIND_NONE);
    // The cast gives null both for a missing line fill and for one of another class, so the next
    // check covers both.
    const auto* line = dynamic_cast<const graphics::CSolidLineFill*>(context.LineFill());
    ASSERT_NE(line, nullptr);
    const graphics::ColorSpec* spec = line->GetForeColor();
    // The three values mean red, green and blue only under this colour model.
    EXPECT_EQ(spec->Model(), graphics::COLORMODEL_RGB);
    EXPECT_EQ(spec->value[0], c.r);
    EXPECT_EQ(spec->value[1], c.g);
    EXPECT_EQ(spec->value[2], c.b);
  }
}

}  // namespace
}  // namespace scene3d
