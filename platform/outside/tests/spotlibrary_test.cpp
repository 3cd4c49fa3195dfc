// The stand-in of the spot-colour library, VURODIDO.DLL, loaded and called by entry name as
// the program calls it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "win/windows.h"

namespace {

class SpotLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library = LoadLibrary("VURODIDO.DLL");
    ASSERT_GT(m_library, 32);
  }
  void TearDown() override { FreeLibrary(m_library); }
  template <class F>
  F Named(const char* name) {
    F f = reinterpret_cast<F>(GetProcAddress(m_library, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  HINSTANCE m_library = 0;
};

TEST_F(SpotLibrary, TwoPalettesWithTheirNamesAndColours) {
  auto pals = Named<int16_t (*)()>("GetNumSpotPals");
  auto name = Named<const char* (*)(int16_t)>("GetSpotPalName");
  auto id = Named<int16_t (*)(int16_t)>("GetSpotPalGREId");
  auto count = Named<int16_t (*)(int16_t)>("GetNumSpotPalColors");
  auto colorName = Named<const char* (*)(int16_t, int16_t, int32_t)>("GetSpotPalColorName");
  ASSERT_TRUE(pals && name && id && count && colorName);
  EXPECT_EQ(pals(), 2);
  const struct {
    int16_t palette;
    const char* name;
    int16_t id, count;
    const char* first;
  } cases[] = {{0, "Hollin", 7, 6, "Slate Blue 210"},
               {1, "Ferrow", 8, 4, "Process Cyan"},
               {2, "", 0, 0, ""},
               {-1, "", 0, 0, ""}};
  for (auto c : cases) {
    EXPECT_STREQ(name(c.palette), c.name);
    EXPECT_EQ(id(c.palette), c.id);
    EXPECT_EQ(count(c.palette), c.count);
    EXPECT_STREQ(colorName(c.palette, 1, 0), c.first);
  }
  EXPECT_STREQ(colorName(0, 1, 6), "");        // past the count
  EXPECT_STREQ(colorName(0, 2, 0), "");        // only kind 1 names
  EXPECT_STREQ(colorName(0, 1, 0x10000), "");  // the whole 32-bit index counts
}

TEST_F(SpotLibrary, ColoursByKind) {
  auto color = Named<int16_t (*)(int16_t, int16_t, int32_t, uint8_t*)>("GetSpotPalColor");
  ASSERT_TRUE(color);
  const struct {
    int16_t palette, kind;
    int32_t index;
    int16_t answer;
    uint8_t result[4];
  } cases[] = {
      {0, 3, 2, 1, {0, 95, 100, 0}},   // CMYK
      {0, 0, 2, 1, {0, 95, 100, 0}},   // kind 0 is CMYK as well
      {0, 4, 2, 1, {237, 41, 31, 0}},  // RGB
      {0, 2, 4, 1, {4, 0, 0, 0}},      // colour number 4 is index 4
      {1, 2, 0, 1, {3, 0, 0, 0}},      // the second palette numbers in reverse
      {1, 2, 4, 0, {0, 0, 0, 0}},      // no colour number 4 there
      {0, 3, 6, 0, {0, 0, 0, 100}},    // unknown colours are CMYK black
      {0, 4, -1, 0, {0, 0, 0, 0}},    {3, 3, 0, 0, {0, 0, 0, 100}},
      {0, 1, 0, 0, {0, 0, 0, 0}},  // a kind it does not know
  };
  for (auto c : cases) {
    uint8_t result[4] = {9, 9, 9, 9};
    EXPECT_EQ(color(c.palette, c.kind, c.index, result), c.answer) << c.palette << c.kind;
    EXPECT_EQ(std::memcmp(result, c.result, 4), 0) << c.palette << " " << c.kind;
  }
  EXPECT_EQ(color(0, 3, 0, nullptr), 0);
}

}  // namespace
