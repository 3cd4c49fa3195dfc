// Font aliases and adjustments read from onx.ini: the keys compared exactly, the factors of
// a value, the styles of an adjusted face, long key lists, and what an imported run's face
// and size become.
#include "text/fontalias.h"

#include <gtest/gtest.h>

#include <string>

#include "win/kernel.h"

namespace text {
namespace {

// Each test starts and ends with both sections gone and the tables forgotten, so keys written by
// one test can't decide a lookup in another.
class FontAliasTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // A null key name removes the whole section, not a single entry.
    WritePrivateProfileString(kFontAliasSection, nullptr, nullptr, kFontSettingsFile);
    WritePrivateProfileString(kFontAdjustSection, nullptr, nullptr, kFontSettingsFile);
    ForgetFontTables();
  }
  // A failed ASSERT_TRUE returns from this helper only, so the calling test runs on without the
  // key. Tests write their keys before the first lookup, since tables are forgotten only in Clear.
  static void Alias(const std::string& key, const char* value) {
    ASSERT_TRUE(
        WritePrivateProfileString(kFontAliasSection, key.c_str(), value, kFontSettingsFile));
  }
  static void Adjust(const std::string& key, const char* value) {
    ASSERT_TRUE(
        WritePrivateProfileString(kFontAdjustSection, key.c_str(), value, kFontSettingsFile));
  }
};

const std::string kMark(1, char(kAdjustedFaceMark));

TEST_F(FontAliasTest, AliasesCompareTheirKeysExactly) {
  Alias("Helv", "Liberation Sans");
  Alias(kMark + "Tms Rmn", "Liberation Serif");
  std::string to;
  EXPECT_TRUE(LookupFontAlias("Helv", to));
  EXPECT_EQ(to, "Liberation Sans");
  // Differs from the stored key in case alone and must still miss.
  EXPECT_FALSE(LookupFontAlias("helv", to));
  EXPECT_FALSE(LookupFontAlias("Courier", to));
  EXPECT_TRUE(LookupFontAlias(kMark + "Tms Rmn", to));
  EXPECT_EQ(to, "Liberation Serif");
}

TEST_F(FontAliasTest, AdjustmentFactorsAndStyles) {
  Adjust(kMark + "Face Bold Italic", "1.5,0.25");
  // An empty value still makes an entry: it is found, with size factor 1.0 and leading factor 0.0.
  Adjust(kMark + "Face Bold", "");
  Adjust(kMark + "Face", "1.2");
  struct Case {
    uint8_t style;
    const char* name;
    double size, leading;
  } cases[] = {
      {ADJUST_BOLD | ADJUST_ITALIC, "Face Bold Italic", 1.5, 0.25},
      {ADJUST_BOLD, "Face Bold", 1.0, 0.0},
      {0, "Face", 1.2, 0.0},
  };
  for (const Case& c : cases) {
    // The face goes in without its style words; the style bits select the key that ends in " Bold
    // Italic", " Bold" or nothing.
    const FontAdjustment* a = FontAdjustmentAt(FindFontAdjustment(kMark + "Face", c.style));
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->name, kMark + c.name);
    EXPECT_DOUBLE_EQ(a->sizeFactor, c.size) << c.name;
    EXPECT_DOUBLE_EQ(a->leadingFactor, c.leading) << c.name;
  }
  // A style without its own key gives -1 and doesn't fall back to the plain "Face" entry.
  EXPECT_EQ(FindFontAdjustment(kMark + "Face", ADJUST_ITALIC), -1);
  EXPECT_EQ(FindFontAdjustment("Face", 0), -1);
}

TEST_F(FontAliasTest, AnImportedRunTakesItsAdjustmentAndAlias) {
  Adjust(kMark + "Face Bold", "1.5,0.25");
  // The alias key carries no style, so the bold and plain rows both become Liberation Sans, while
  // only bold is scaled: 1000 * 1.5 = 1500.
  Alias(kMark + "Face", "Liberation Sans");
  Adjust("Plain", "2.0");
  Alias("Plain", "Liberation Mono");
  struct Case {
    std::string face;
    uint8_t style;
    std::string faceAfter;
    int32_t sizeAfter;
    double leading;
  } cases[] = {
      {kMark + "Face", ADJUST_BOLD, "Liberation Sans", 1500, 0.25},
      {kMark + "Face", 0, "Liberation Sans", 1000, 0.0},
      // Without the mark a face is never adjusted, but it is aliased.
      {"Plain", 0, "Liberation Mono", 1000, 0.0},
      {"", 0, "", 1000, 0.0},
  };
  for (const Case& c : cases) {
    std::string face = c.face;
    int32_t size = 1000;
    // A start value no row expects shows that leading is set even where no adjustment applies.
    double leading = 9.0;
    ApplyImportFontSettings(face, size, c.style, leading);
    EXPECT_EQ(face, c.faceAfter) << c.face;
    EXPECT_EQ(size, c.sizeAfter) << c.face;
    EXPECT_DOUBLE_EQ(leading, c.leading) << c.face;
  }
  EXPECT_EQ(ExtraLeadingOf(1000, 0.25), 250);
  // With factor 0 the result is a fifth of the size rounded to a multiple of 176: 4233 / 5 = 846,
  // plus 88 is 934, giving 5 * 176 = 880.
  EXPECT_EQ(ExtraLeadingOf(4233, 0.0), (4233 / 5 + 88) / 176 * 176);
}

TEST_F(FontAliasTest, LongKeyListsAreReadWhole) {
  // More keys than the first two buffers hold.
  for (int i = 0; i < 400; ++i) Alias("Face number " + std::to_string(i), "Liberation Sans");
  std::string to;
  EXPECT_TRUE(LookupFontAlias("Face number 0", to));
  // The last key written would be the one lost if the list, about 6,290 bytes with terminators,
  // were cut short.
  EXPECT_TRUE(LookupFontAlias("Face number 399", to));
  EXPECT_EQ(to, "Liberation Sans");
}

}  // namespace
}  // namespace text
