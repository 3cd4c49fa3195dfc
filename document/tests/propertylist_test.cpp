/*
 * Checks a property list that keeps its two flag properties in one flag word and its other
 * properties in a map, where a key holds either a number or a text. The map exists only while it
 * has an entry: Entries() is null before the first store and again after the last removal. The
 * tests use that to see whether a call touched the map at all, and preset their output variables
 * to see whether a failed read left them alone.
 */
#include "document/propertylist.h"

#include <gtest/gtest.h>

namespace document {
namespace {

TEST(PropertyList, FlagPropertiesLiveOutsideTheMap) {
  PropertyList p;
  int16_t v = 0;
  std::string text = "unchanged";
  EXPECT_EQ(p.GetProperty(PROP_SHOWN, v), 1);
  EXPECT_EQ(v, 1);
  // A flag has no text form: the read answers 0 and the caller's string keeps its content.
  EXPECT_EQ(p.GetPropertyText(PROP_SHOWN, text), 0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(p.SetProperty(PROP_LOCKED, 1), 1);
  EXPECT_TRUE(p.IsLocked());
  p.SetProperty(PROP_LOCKED, 2);  // only bit 0 counts
  EXPECT_FALSE(p.IsLocked());
  p.SetProperty(PROP_SHOWN, 0);
  EXPECT_FALSE(p.IsShown());
  EXPECT_EQ(p.Entries(), nullptr);
  EXPECT_EQ(p.SetPropertyText("x", PROP_SHOWN), 0);
  // StorePropertyNumber sends a flag id to the flag word just as SetProperty does, so the map is
  // still absent afterwards.
  p.StorePropertyNumber(PROP_SHOWN, 1);
  EXPECT_TRUE(p.IsShown());
  EXPECT_EQ(p.Entries(), nullptr);
}

TEST(PropertyList, FlagValuesUseOnlyBitZero) {
  struct Case {
    uint16_t id;
    int16_t value;
    uint16_t flagWord;  // starting from the initial word 2 (shown, not locked)
  };
  // Locked is bit 0 of the flag word and shown is bit 1. From the initial 2, locking with -1,
  // whose bit 0 is set, gives 2 + 1 = 3, while setting shown to 2, whose bit 0 is clear, clears
  // bit 1 and gives 0.
  const Case cases[] = {{PROP_LOCKED, 1, 3}, {PROP_LOCKED, 2, 2},     {PROP_LOCKED, -1, 3},
                        {PROP_SHOWN, 0, 0},  {PROP_SHOWN, 2, 0},      {PROP_SHOWN, 3, 2},
                        {PROP_SHOWN, -2, 0}, {PROP_LOCKED, -32768, 2}};
  for (const Case& c : cases) {
    PropertyList p;
    EXPECT_EQ(p.SetProperty(c.id, c.value), 1);
    EXPECT_EQ(p.FlagWord(), c.flagWord) << c.id << " = " << c.value;
    // What comes back is the stored bit and not the number passed in: 3 reads as 1 and -2 reads as
    // 0.
    int16_t v = 99;
    EXPECT_EQ(p.GetProperty(c.id, v), 1);
    EXPECT_EQ(v, c.value & 1);
    EXPECT_EQ(p.Entries(), nullptr);
  }
  PropertyList p;
  // Bits 0 and 1 are clear in 0xFFFC, so the 0 also shows that the initial shown bit is replaced
  // and not merged.
  p.SetFlagWord(0xFFFC);  // unknown bits from a file are dropped
  EXPECT_EQ(p.FlagWord(), 0);
}

TEST(PropertyList, NumbersAndTexts) {
  PropertyList p;
  p.SetProperty(13, -1);
  std::string text;
  ASSERT_EQ(p.GetPropertyText(13, text), 1);
  EXPECT_EQ(text, "-1");
  ASSERT_EQ(p.SetPropertyText("Layer 1", PROP_NAME), 1);
  int16_t v = 99;
  // Conversion goes one way: a number can be read as decimal text, but a text is not read as a
  // number, and v keeps its 99.
  EXPECT_EQ(p.GetProperty(PROP_NAME, v), 0);
  EXPECT_EQ(v, 99);
  p.SetProperty(PROP_NAME, 4);  // a number replaces the text
  EXPECT_EQ(p.GetProperty(PROP_NAME, v), 1);
  EXPECT_EQ(v, 4);
  ASSERT_EQ(p.GetPropertyText(PROP_NAME, text), 1);
  EXPECT_EQ(text, "4");
  const uint32_t named = 0x00050001;
  // 100000 characters are more than a 16-bit length can count, so a shortened length would show in
  // the size check.
  ASSERT_EQ(p.SetPropertyText(std::string(100000, 'x').c_str(), named), 1);
  ASSERT_EQ(p.GetPropertyText(named, text), 1);
  EXPECT_EQ(text.size(), 100000u);
  // A null text removes the key and counts as success.
  EXPECT_EQ(p.SetPropertyText(nullptr, named), 1);
  EXPECT_FALSE(p.HasKey(named));
  p.RemoveKey(13);
  p.RemoveKey(PROP_NAME);
  EXPECT_EQ(p.Entries(), nullptr);
}

TEST(PropertyList, CopiesShareNothing) {
  PropertyList a;
  a.SetProperty(PROP_LOCKED, 1);
  ASSERT_EQ(a.SetPropertyText("page", PROP_NAME), 1);
  PropertyList b(a);
  // The source is emptied before the copy is read, so a text shared between the two would be gone
  // by now.
  a.FreePropertyList();
  std::string text;
  ASSERT_EQ(b.GetPropertyText(PROP_NAME, text), 1);
  EXPECT_EQ(text, "page");
  EXPECT_TRUE(b.IsLocked());
}

TEST(PropertyList, FlagsWithoutAMapAndTheMapGoesWithItsLastEntry) {
  PropertyList list;
  int16_t value = -5;
  EXPECT_EQ(list.GetProperty(1, value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(list.GetProperty(2, value), 1);
  EXPECT_EQ(value, 1);
  // This getter looks only in the map, so it misses the flag that GetProperty has just answered.
  EXPECT_EQ(list.GetMappedPropertyValue(1, value), 0);
  EXPECT_EQ(list.Entries(), nullptr);

  ASSERT_EQ(list.SetPropertyText("Layer", 5), 1);
  ASSERT_EQ(list.SetPropertyText("named", 0x00030001), 1);
  list.SetProperty(13, -7);
  std::string text;
  EXPECT_EQ(list.GetPropertyText(13, text), 1);
  EXPECT_EQ(text, "-7");
  EXPECT_EQ(list.GetProperty(13, value), 1);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(list.GetMappedPropertyValue(13, value), 1);
  EXPECT_EQ(list.GetMappedPropertyValue(5, value), 0);  // a text is no number
  EXPECT_EQ(list.GetPropertyText(5, text), 1);
  EXPECT_EQ(text, "Layer");
  EXPECT_EQ(list.GetPropertyText(6, text), 0);

  // Removing two of the three entries must leave the map in place, since the named key still lives
  // in it.
  for (uint32_t id : {5u, 13u}) EXPECT_EQ(list.SetPropertyText(nullptr, id), 1);
  ASSERT_NE(list.Entries(), nullptr);
  EXPECT_EQ(list.SetPropertyText(nullptr, 0x00030001), 1);
  EXPECT_EQ(list.Entries(), nullptr);
  EXPECT_EQ(list.SetPropertyText(nullptr, 5), 1);  // nothing there: still fine
}

// A value of either kind replaces what the key held; a number over a text frees the text.
TEST(PropertyList, StoredValuesOfEitherKindReplaceTheKey) {
  PropertyList p;
  PropertyList::Value text;
  text.isText = true;
  text.text = "Layer 1";
  PropertyList::Value number;
  number.number = -1;
  ASSERT_EQ(p.StorePropertyValue(PROP_NAME, text), 1);
  std::string got;
  ASSERT_EQ(p.GetPropertyText(PROP_NAME, got), 1);
  EXPECT_EQ(got, "Layer 1");
  int16_t v = 0;
  EXPECT_EQ(p.GetProperty(PROP_NAME, v), 0);
  ASSERT_EQ(p.StorePropertyValue(PROP_NAME, number), 1);
  ASSERT_EQ(p.GetProperty(PROP_NAME, v), 1);
  EXPECT_EQ(v, -1);
  ASSERT_EQ(p.GetPropertyText(PROP_NAME, got), 1);
  EXPECT_EQ(got, "-1");
  // The entry's own text has to be empty, not merely hidden behind a cleared isText.
  EXPECT_TRUE(p.Entries()->at(PROP_NAME).text.empty());
  // The flag properties take numbers into the flag word and no text.
  EXPECT_EQ(p.StorePropertyValue(PROP_SHOWN, text), 0);
  // A default Value is the number 0, so storing it as PROP_SHOWN hides the list. The map still has
  // one entry afterwards, the one for PROP_NAME.
  PropertyList::Value zero;
  EXPECT_EQ(p.StorePropertyValue(PROP_SHOWN, zero), 1);
  EXPECT_FALSE(p.IsShown());
  EXPECT_EQ(p.Entries()->size(), 1u);
}

}  // namespace
}  // namespace document
