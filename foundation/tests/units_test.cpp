/*
 * Checks the unit table, the registry scopes built from it, and the text forms in which units are
 * kept in a profile. The fixture installs an empty profile and a reset registry; a test that needs
 * stored units writes them first and then calls InitUnitRegistry(), which reads them while filling
 * the scopes. Other tests work on unit definitions, maps and lists directly. Refused input is
 * checked twice over: the call must fail, and the output must keep its earlier value.
 */
#include "foundation/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/tests/intl.h"

namespace foundation {
namespace {

// A registry filled from a profile the test prepares first.
struct UnitsTest : ::testing::Test {
  CProfileEntryTexts profile;
  // The registry is only reset here, not filled, so that a test can still put texts into the
  // profile before it calls InitUnitRegistry().
  void SetUp() override {
    SetCurrentProfile(&profile);
    GetUnitRegistry().Reset();
  }
  void TearDown() override {
    GetUnitRegistry().Reset();
    // The current profile is a pointer to this fixture's member, so it must be cleared before the
    // fixture is destroyed.
    SetCurrentProfile(nullptr);
  }
  // Texts go to properties 1003 and up, and their count goes to 1002 as decimal text. Three texts
  // fill 1003 to 1005, and 1002 holds "3".
  void StoreList(uint16_t entry, std::initializer_list<const char*> texts) {
    uint16_t property = 1003;
    for (const char* text : texts) SetProfileEntryText(entry, property++, text, profile);
    SetProfileEntryText(entry, 1002, std::to_string(texts.size()).c_str(), profile);
  }
  std::string Entry(uint16_t entry, uint16_t property) {
    // This text survives a failed lookup, which keeps a missing property apart from one stored as
    // an empty text.
    std::string text = "(missing)";
    GetProfileEntryString(entry, property, text, profile);
    return text;
  }
  static UnitDef Load(int16_t index) {
    UnitDef unit;
    EXPECT_TRUE(LoadUnitDef(index, unit));
    return unit;
  }
};

TEST_F(UnitsTest, TableRowsLoadWithTheirTextsAndFlags) {
  // The low four bits are the index of the base unit: row 13, feet, inches, has 0xF8 and so rests
  // on row 8, feet. 0x10 marks a compound unit and 0x20 a length, which the two angles in rows 11
  // and 12 lack.
  const uint8_t flags[kUnitTableSize] = {0x20, 0x21, 0x22, 0x23, 0x24, 0x35, 0x26, 0x27, 0x28,
                                         0x29, 0x2A, 0x0B, 0x0C, 0xF8, 0xF9, 0xE9, 0xE0, 0xEA,
                                         0xE1, 0xE2, 0xE1, 0xF1, 0xEA, 0xFA, 0xEA, 0xFA, 0xEA,
                                         0xFA, 0xE1, 0xE1, 0xF1, 0xE1, 0xF1, 0xE1, 0xF1};
  for (int16_t i = 0; i < kUnitTableSize; ++i) EXPECT_EQ(Load(i).flags, flags[i]) << i;

  const UnitDef picas = Load(5);
  EXPECT_EQ(picas.name, "picas, points");
  EXPECT_EQ(picas.abbreviation, "P");
  EXPECT_EQ(picas.secondAbbreviation, "p");
  EXPECT_EQ(picas.minorCount, 12);
  EXPECT_EQ(picas.decimals, 0);
  EXPECT_EQ(Load(0).secondAbbreviation, "");
  EXPECT_EQ(Load(34).name, "century, decade");

  UnitDef untouched = picas;
  // 35 is the first index past the table. 256 and 1024 have a low byte of 0, so they would pass
  // for row 0 if the index were cut to eight bits.
  for (int16_t bad : {-1, 35, 256, 1024}) {
    EXPECT_FALSE(LoadUnitDef(bad, untouched)) << bad;
    EXPECT_TRUE(UnitDefsEqual(untouched, picas));
  }
}

TEST_F(UnitsTest, ScalesFollowTheBaseUnit) {
  InitUnitRegistry();
  // A scale is the number of units in one internal step. A derived unit multiplies its factor by
  // the scale of its base: row 15 is 1/1760 of a yard, and a yard is 914400 steps. Angles have
  // 3600 steps to the turn, hence 2 pi / 3600 for radians.
  struct Case {
    int16_t index;
    double scale;
  } cases[] = {
      {0, 1.0 / 25400},
      {8, 1.0 / 304800},
      {13, 1.0 / 304800},  // feet, inches measures in feet
      {15, (1.0 / 1760) * (1.0 / 914400)},
      {20, 6 * (2.54 / 25400)},
      {12, 6.283185307179586 / 3600},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(GetUnitScale(Load(c.index)), c.scale) << c.index;
  EXPECT_EQ(GetUnitScale(Load(13)), GetUnitScale(Load(8)));
}

TEST_F(UnitsTest, StartUpRegistersEveryScope) {
  // This has to be stored before the registry is filled, because filling is what reads entry 111.
  StoreList(111, {"A41~furlong~1.0000000000000000~660.0000000000000000~fur~0~~\x03~\x69"});
  InitUnitRegistry();
  UnitDef unit;
  // A null name asks for the default unit of the scope.
  ASSERT_TRUE(GetUnitsRecord(UNITSCOPE_LINEAR).Find(unit, nullptr));
  EXPECT_EQ(unit.name, "inches");
  ASSERT_TRUE(GetUnitsRecord(UNITSCOPE_ANGLE).Find(unit, nullptr));
  EXPECT_EQ(unit.name, "degrees");
  // Rows 0 to 10 are the plain lengths. Position 10 is therefore the last valid one below, and 11
  // fails.
  EXPECT_EQ(GetUnitsRecord(UNITSCOPE_LINEAR).GetCount(), 11);
  EXPECT_EQ(GetUnitsRecord(UNITSCOPE_DRAWING).GetCount(), 22);
  // Filling the scope at start-up does not count as a change to it.
  EXPECT_FALSE(GetUnitsRecord(UNITSCOPE_DRAWING).IsModified());
  EXPECT_TRUE(IsUnitDefined(UNITSCOPE_PROFILE, "furlong"));
  EXPECT_TRUE(GetUnitByPosition(UNITSCOPE_LINEAR, 10, unit));
  EXPECT_EQ(unit.name, "meters");
  EXPECT_FALSE(GetUnitByPosition(UNITSCOPE_LINEAR, 11, unit));
  // Any scope beyond the four is the linear list; without a document window the
  // drawing scope is the registry's own map.
  EXPECT_EQ(&GetUnitsRecord(7), &GetUnitRegistry().linearUnits);
  EXPECT_EQ(&GetUnitsRecord(UNITSCOPE_DRAWING), &GetUnitRegistry().drawingUnits);
  for (int16_t i = 0; i < kBuiltinUnitCount; ++i) {
    ASSERT_NE(GetBuiltinUnit(i), nullptr);
    EXPECT_EQ(UnitBaseIndex(*GetBuiltinUnit(i)), i);
  }
  EXPECT_EQ(GetUnitRegistry().degreeSign, "\xB0");

  // Starts as true so that the check below proves the call writes false.
  bool isSecond = true;
  ASSERT_TRUE(FindUnitByAbbreviation(UNITSCOPE_LINEAR, unit, "p", isSecond));
  EXPECT_EQ(unit.name, "points");  // the first unit keeps an abbreviation
  EXPECT_FALSE(isSecond);
  // Inches has an empty second abbreviation, so an empty search text would find a match if it were
  // not refused.
  EXPECT_FALSE(FindUnitByAbbreviation(UNITSCOPE_LINEAR, unit, "", isSecond));
  EXPECT_FALSE(FindUnitByAbbreviation(UNITSCOPE_DRAWING, unit, "ft", isSecond));
}

TEST_F(UnitsTest, NamedMapsReplaceWhileListsKeepBoth) {
  // Both units have the same name and differ only in decimals, which tells them apart after a
  // lookup.
  UnitDef first = Load(16), second = Load(16);
  second.decimals = 5;
  CNamedUnitMap map;
  map.Add(first);
  map.Add(second);
  UnitDef found;
  EXPECT_EQ(map.GetCount(), 1);
  ASSERT_TRUE(map.Find(found, "miles (scaled)"));
  EXPECT_EQ(found.decimals, 5);
  ASSERT_TRUE(map.Find(found, nullptr));  // the default follows the replacement
  EXPECT_EQ(found.decimals, 5);
  EXPECT_TRUE(map.Remove("miles (scaled)"));
  // With its only unit removed the map has no default left either.
  EXPECT_FALSE(map.Find(found, nullptr));
  EXPECT_FALSE(map.Remove("miles (scaled)"));

  const UnitDef* slots[kBuiltinUnitCount] = {};
  CUnitList list(slots);
  list.Add(first);
  list.Add(second);
  EXPECT_EQ(list.GetCount(), 2);
  bool isSecond = false;
  ASSERT_TRUE(list.FindByAbbreviation(found, "mi", isSecond));
  // Both units share this abbreviation, and the one added earlier is found.
  EXPECT_EQ(found.decimals, first.decimals);
  list.RemoveAll();
  EXPECT_EQ(slots[0], nullptr);
}

TEST_F(UnitsTest, DisplayNamesAndListItems) {
  EXPECT_EQ(FormatUnitName(Load(0)), "inches (in),1");
  EXPECT_EQ(FormatUnitName(Load(13)), "feet, inches (ft,in),3");
  EXPECT_EQ(FormatUnitName(Load(11)), "degrees (deg),0");
  std::string item = "feet, inches (ft,in),3", name;
  // The call returns the number after the last comma and also cuts it off the text, so the item
  // must be a variable. The name has commas of its own, which must not be taken for that
  // separator.
  EXPECT_EQ(UnitListItemScope(item), 3);
  EXPECT_EQ(item, "feet, inches (ft,in)");
  SplitListItem(name, item);
  EXPECT_EQ(name, "feet, inches");
  std::string plain = "nothing";
  // Without a scope number the result is -1 and the text stays whole.
  EXPECT_EQ(UnitListItemScope(plain), -1);
  EXPECT_EQ(plain, "nothing");
}

TEST_F(UnitsTest, TheUnitTextsComeOneAtATimeWithOrWithoutAbbreviations) {
  CNamedUnitMap map;
  std::string text = "kept";
  // A true result means there is nothing to step through, as here with an empty map.
  EXPECT_TRUE(map.First());
  EXPECT_EQ(NextUnitText(text, true, map), 1);
  EXPECT_EQ(text, "kept");
  map.Add(Load(0));
  map.Add(Load(11));
  for (bool abbreviations : {true, false}) {
    std::vector<std::string> texts;
    // Each pass needs its own First() call, since the map itself holds the position.
    ASSERT_FALSE(map.First());
    for (int16_t ended = 0; !ended;) {
      // The end is reported together with the last text, not after it. The text must be stored
      // before the loop tests the flag, or the last unit would be lost.
      ended = NextUnitText(text, abbreviations, map);
      texts.push_back(text);
    }
    EXPECT_EQ(texts, abbreviations ? (std::vector<std::string>{"degrees (deg),0", "inches (in),1"})
                                   : (std::vector<std::string>{"degrees", "inches"}));
    // Past the end: ended, nothing delivered.
    EXPECT_EQ(NextUnitText(text, abbreviations, map), 1);
    EXPECT_EQ(text, texts.back());
  }
}

TEST_F(UnitsTest, TextFormsRoundTrip) {
  // With a decimal comma in force, the factors written below must still use a point, so that the
  // stored text does not depend on the locale.
  ScopedIntl intl{{"sDecimal", ","}};
  UnitDef feet = Load(8);
  std::string text;
  FormatUnitDefText(text, feet);
  // The decimals are stored as a character one higher than their number: 3 becomes \x04 and 0
  // becomes \x01. A count of 0 thus never puts a terminating null into the text.
  EXPECT_EQ(text, "B41~8~\x04");

  UnitDef custom = Load(21);  // "minutes, seconds": a name with a comma
  custom.firstFactor = 6.5;
  // This unit is written in full: name, two factors, abbreviation, minor count, second
  // abbreviation, decimals plus one, and flags. The separator is a tilde, so the comma in the name
  // does no harm.
  FormatUnitDefText(text, custom);
  EXPECT_EQ(text,
            "A41~minutes, seconds~6.5000000000000000~1.0000000000000000~min~60~sec~\x03~\xF1");
  UnitDef back;
  ASSERT_TRUE(ParseUnitDefText(text.c_str(), back));
  EXPECT_TRUE(UnitDefsEqual(back, custom));
  EXPECT_EQ(back.flags, 0xF1);

  // A bare number is a table index. The older form has no prefix, second factor or decimals field;
  // such a unit gets 2 decimals.
  struct Case {
    const char* text;
    const char* name;
    uint8_t decimals;
  } cases[] = {
      {"12", "radians", 2},
      {"B41~8~\x04", "feet", 3},
      {"B41~13~\x01", "feet, inches", 0},
      {"A41~x~2~0.0000000000000000~xx~0~~\x03~\x61", "x", 2},  // zero reads as 1
      {"old~2,5~o~0~~\x61", "old", 2},                         // older form
  };
  for (const Case& c : cases) {
    UnitDef unit;
    ASSERT_TRUE(ParseUnitDefText(c.text, unit)) << c.text;
    EXPECT_EQ(unit.name, c.name);
    EXPECT_EQ(unit.decimals, c.decimals);
  }
  UnitDef zero;
  ASSERT_TRUE(ParseUnitDefText("A41~x~2~0.0000000000000000~xx~0~~\x03~\x61", zero));
  EXPECT_EQ(zero.secondFactor, 1.0);
  ASSERT_TRUE(ParseUnitDefText("old~2,5~o~0~~\xE1", zero));
  EXPECT_EQ(zero.firstFactor, 2.5);
  // The older form loses the 0x80 bit, so 0xE1 becomes 0x61, whereas the full form above kept 0xF1
  // unchanged.
  EXPECT_EQ(zero.flags, 0x61);
}

// Texts come from profiles and drawing files: anything that cannot describe a usable
// unit is refused and leaves the unit alone.
TEST_F(UnitsTest, UnusableTextsAreRefused) {
  // Besides the cases noted, 35 is one past the table, "7x" has a character after its number,
  // 1e999 overflows a double, and "B41~8~" has no decimals character.
  const char* texts[] = {
      "",
      "35",
      "-1",
      "7x",
      "99999999999999999999",
      "B41~35~\x03",
      "B41~-2~\x03",
      "B41~8",
      "B41~8~",
      "A41~x~inf~1~xx~0~~\x03~\x61",
      "A41~x~nan~1~xx~0~~\x03~\x61",
      "A41~x~1~-4~xx~0~~\x03~\x61",
      "A41~x~1e999~1~xx~0~~\x03~\x61",
      "A41~x~4.1e62~1~xx~0~~\x03~\x61",  // a factor its field cannot hold
      "A41~x~1~5e-16~xx~0~~\x03~\x61",   // one it would hold as 0
      "A41~x~~1~xx~0~~\x03~\x61",
      "A41~x~1~1~xx~0~~\x03~\x6B",    // base index 11 is an angle
      "A41~x~1~1~xx~0~~\x03~\x6F",    // base index 15 has no unit
      "A41~x~1~1~xx~0~~\x03~\x21",    // not derived: would take a built-in slot
      "A41~x~1~1~xx~0~~\x03~\x41",    // not a length
      "A41~x~1~1~xx~0~yy~\x03~\x71",  // compound without minor units
      "A41~x~1~1~xx~99999~~\x03~\x61",
      "A41~x~1~1~xx~0~~\x03",
      "A41~x~1~1~xx~0~~~\x61",
      "old~abc~o~0~~\x61",
      "old~1~o~0~~",
  };
  const UnitDef inches = Load(0);
  for (const char* text : texts) {
    // Starting from a valid unit shows up a parser that fills in some fields before it fails.
    UnitDef unit = inches;
    EXPECT_FALSE(ParseUnitDefText(text, unit)) << text;
    EXPECT_TRUE(UnitDefsEqual(unit, inches)) << text;
  }
  UnitDef unit;
  EXPECT_FALSE(ParseUnitDefText(nullptr, unit));
}

TEST_F(UnitsTest, ProfileUnitsAreKeptInEntry111) {
  InitUnitRegistry();
  UnitDef miles = Load(15);
  // Clearing the bit turns 0xE9 into 0x69, the flags that profile texts carry in these tests.
  miles.flags &= ~UNITF_DRAWING;
  UnitDef km = Load(17);
  km.flags &= ~UNITF_DRAWING;
  ASSERT_TRUE(AddUnitToScope(UNITSCOPE_PROFILE, miles));
  ASSERT_TRUE(AddUnitToScope(UNITSCOPE_PROFILE, km));
  EXPECT_EQ(Entry(111, 1002), "2");
  miles.decimals = 1;
  ASSERT_TRUE(AddUnitToScope(UNITSCOPE_PROFILE, miles));  // replaces its own text
  // The name is the key: a second unit of the same name overwrites its text in place, and the
  // count stays 2.
  EXPECT_EQ(Entry(111, 1002), "2");
  UnitDef stored;
  ASSERT_TRUE(ParseUnitDefText(Entry(111, 1003).c_str(), stored));
  EXPECT_TRUE(UnitDefsEqual(stored, miles));
  EXPECT_TRUE(GetUnitRegistry().IsModified());

  ASSERT_TRUE(ClearUnitsOfScope(UNITSCOPE_PROFILE));
  EXPECT_EQ(Entry(111, 1002), "0");
  // Clearing leaves an empty text at the property; it does not remove it, or "(missing)" would
  // come back.
  EXPECT_EQ(Entry(111, 1003), "");
  EXPECT_EQ(GetUnitsRecord(UNITSCOPE_PROFILE).GetCount(), 0);
}

TEST_F(UnitsTest, OlderCustomUnitsAreCarriedOver) {
  // The first equals a default drawing unit but for its decimals and stays behind.
  StoreList(105, {"miles (scaled)~1~mi~0~~\xE0", "league~3~lea~0~~\x69", "garbage"});
  // Of the three texts only the league is carried over, unchanged: the garbage cannot be read as a
  // unit. The old entry is gone afterwards.
  EXPECT_TRUE(ConvertOldCustomUnits());
  EXPECT_EQ(Entry(111, 1002), "1");
  EXPECT_EQ(Entry(111, 1003), "league~3~lea~0~~\x69");
  EXPECT_EQ(Entry(105, 1002), "(missing)");
  InitUnitRegistry();
  EXPECT_TRUE(GetUnitRegistry().IsModified());
  EXPECT_EQ(profile.convertedUnitsMark, 0);
  EXPECT_TRUE(IsUnitDefined(UNITSCOPE_PROFILE, "league"));
}

TEST_F(UnitsTest, ProfileEntryTextsRefuseZeroIds) {
  std::string text = "kept";
  EXPECT_FALSE(SetProfileEntryText(0, 5, "x", profile));
  EXPECT_FALSE(SetProfileEntryText(5, 0, "x", profile));
  EXPECT_FALSE(SetProfileEntryText(5, 5, nullptr, profile));
  // The refused null text must not have created the property.
  EXPECT_FALSE(GetProfileEntryString(5, 5, text, profile));
  EXPECT_TRUE(SetProfileEntryText(5, 5, "x", profile));
  EXPECT_FALSE(GetProfileEntryString(0, 5, text, profile));
  EXPECT_TRUE(GetProfileEntryString(5, 5, text, profile));
  EXPECT_EQ(text, "x");
}

TEST_F(UnitsTest, SubdivisionsComeFromTheBaseUnitOrACompoundUnitsOwnCount) {
  UnitDef compound = Load(13);  // feet, inches: twelve inches to the foot
  ASSERT_TRUE(compound.flags & UNITF_COMPOUND);
  UnitDef empty = compound;
  empty.minorCount = 0;
  struct Case {
    UnitDef unit;
    int16_t subdivisions;
  } cases[] = {
      {Load(UNIT_INCHES), 16},
      {Load(8), 12},
      {Load(9), 18},
      {Load(UNIT_CENTIMETERS), 10},
      {Load(UNIT_POINTS), 10},
      {compound, compound.minorCount},
      {empty, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetUnitSubdivisions(c.unit), c.subdivisions) << c.unit.name;
}

}  // namespace
}  // namespace foundation
