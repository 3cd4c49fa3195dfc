/*
 * Checks that a style record owns a private copy of its drop cap font, and what that ownership
 * means for comparing, replacing, freeing and failing to allocate. A last test maps style flags to
 * the script variant bits used in measuring.
 */
#include "textengine/textstyle.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace textengine {
namespace {

// The record starts out zeroed, so the bytes behind the face name's terminator are defined and the
// byte comparison below can rely on them.
graphics::FontRecord Font(int32_t height) {
  graphics::FontRecord f{};
  std::strcpy(f.faceName, "Liberation Serif");
  f.height = height;
  return f;
}

TEST(TextStyles, DropCapFontsAreOwnedCopiesComparedAsPointers) {
  graphics::FontRecord given = Font(9000);
  TextStyleRecord a, b;
  InitTextStyle(TEXTSTYLE_SMALL_CAPS, 1, 2, 30, 40, 5, &given, a);
  ASSERT_NE(a.dropCapFont, nullptr);
  EXPECT_NE(a.dropCapFont.get(), &given);
  // Changing the original afterwards shows that the style does not look at it any more.
  given.height = 1;
  EXPECT_EQ(int(a.dropCapFont->height), 9000);
  CopyTextStyle(a, b);
  ASSERT_NE(b.dropCapFont, nullptr);
  EXPECT_NE(b.dropCapFont.get(), a.dropCapFont.get());
  EXPECT_EQ(std::memcmp(b.dropCapFont.get(), a.dropCapFont.get(), 49), 0);
  EXPECT_FALSE(TextStylesEqual(a, b));  // equal content, other pointers
  EXPECT_TRUE(TextStylesEqual(a, a));

  // With both pointers null, equality rests on the remaining fields.
  SetStyleFont(nullptr, a);
  SetStyleFont(nullptr, b);
  EXPECT_TRUE(TextStylesEqual(a, b));  // plain fields alone
  b.tracking = 41;
  EXPECT_FALSE(TextStylesEqual(a, b));
}

TEST(TextStyles, SettingFreeingAndZeroing) {
  TextStyleRecord r;
  EXPECT_EQ(FreeTextStyleFont(r), 0);
  EXPECT_EQ(r.dropCapFont, nullptr);
  const graphics::FontRecord f = Font(5000);
  SetStyleFont(&f, r);
  ASSERT_NE(r.dropCapFont, nullptr);
  // The argument belongs to the record being changed, so the copy has to be taken before the old
  // font is released.
  SetStyleFont(r.dropCapFont.get(), r);  // its own font
  ASSERT_NE(r.dropCapFont, nullptr);
  EXPECT_EQ(int(r.dropCapFont->height), 5000);
  EXPECT_EQ(FreeTextStyleFont(r), 0);
  EXPECT_EQ(r.dropCapFont, nullptr);

  // Fills the fields with non-zero values first, so that the zeroing can be seen.
  InitTextStyle(0xFF, 1, 2, 3, 4, 5, &f, r);
  ZeroTextStyle(r);
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.value16, 0);
  EXPECT_EQ(r.dropCapFont, nullptr);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  InitTextStyle(0, 0, 0, 0, 0, 0, &f, r);
  platform::ClearFaults();
  EXPECT_EQ(r.dropCapFont, nullptr);  // no drop caps when the copy fails
}

TEST(TextStyles, ScriptVariantsAreTheMeasuringBits) {
  TextStyleRecord r;
  r.flags = TEXTSTYLE_SUPERSCRIPT;
  EXPECT_EQ(ScriptVariantOfStyle(&r), VARIANT_SUPERSCRIPT);
  // The bit 0x80 has no variant and must drop out of the result.
  r.flags = TEXTSTYLE_SUBSCRIPT | TEXTSTYLE_SMALL_CAPS | 0x80;
  EXPECT_EQ(ScriptVariantOfStyle(&r), VARIANT_SUBSCRIPT | VARIANT_SMALL_CAPS);
  EXPECT_EQ(ScriptVariantOfStyle(nullptr), 0);
}

}  // namespace
}  // namespace textengine
