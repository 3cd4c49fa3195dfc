/*
 * Checks how measurement units get from the profile or the locale into a settings record, and how
 * changes travel on to listeners. The fixture makes its own profile the current one, sets up the
 * unit registry and attaches a counting listener, so a test can compare the record, the stored
 * text and the number of notifications. The last test works without the fixture and follows units
 * from a parent settings object down to its child.
 */
#include "foundation/measuresettings.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/intl.h"

namespace foundation {
namespace {

struct Counter : CStateListener {
  int count = 0;
  void OnChange(CStateContext*) override { ++count; }
};

struct MeasureSettingsTest : ::testing::Test {
  CProfileEntryTexts profile;
  // The number 20 is the first of three profile properties: 20 holds the primary unit, 21 the
  // second and 22 the angle unit.
  MeasureSettings record{20};
  Counter listener;
  void SetUp() override {
    SetCurrentProfile(&profile);
    InitUnitRegistry();
    record.notifier.AddListener(&listener);
  }
  void TearDown() override {
    GetUnitRegistry().Reset();
    // The profile is a member and dies with the fixture, so it is withdrawn as the current one
    // first.
    SetCurrentProfile(nullptr);
  }
  std::string Entry(uint16_t property) {
    std::string text = "(missing)";
    GetProfileEntryString(112, property, text, profile);  // the measure units entry
    return text;
  }
};

TEST_F(MeasureSettingsTest, EmptyProfileTakesTheLocaleDefaults) {
  // In WIN.INI, iMeasure 0 means metric and 1 means inches.
  ScopedIntl intl{{"iMeasure", "0"}};
  InitUnitsFromLocale(record);
  EXPECT_EQ(record.primaryUnit.name, "centimeters");
  EXPECT_EQ(record.secondUnit.name, "centimeters");
  EXPECT_EQ(record.angleUnit.name, "degrees");
  EXPECT_EQ(record.defaultLinearUnit, GetBuiltinUnit(UNIT_CENTIMETERS));
  // The defaults are also written back to the profile, and setting all three units notifies once.
  EXPECT_EQ(Entry(20), "B41~1~\x03");
  EXPECT_EQ(Entry(21), "B41~1~\x03");
  EXPECT_EQ(Entry(22), "B41~11~\x02");
  EXPECT_EQ(listener.count, 1);
}

TEST_F(MeasureSettingsTest, StoredUnitsWinAndUnreadableOnesAreRepaired) {
  // Unit 8 reads back as feet and \x05 as 4 decimals. Unit 99 below cannot be read, so the
  // locale's unit takes its place and its entry is rewritten, while this one stays as stored.
  SetProfileEntryText(kProfileMeasureUnitsEntry, 20, "B41~8~\x05", profile);
  SetProfileEntryText(kProfileMeasureUnitsEntry, 21, "B41~99~\x05", profile);
  InitUnitsFromLocale(record);  // iMeasure is missing: inches
  EXPECT_EQ(record.primaryUnit.name, "feet");
  EXPECT_EQ(record.primaryUnit.decimals, 4);
  EXPECT_EQ(record.secondUnit.name, "inches");
  EXPECT_EQ(Entry(20), "B41~8~\x05");
  EXPECT_EQ(Entry(21), "B41~0~\x03");
}

TEST_F(MeasureSettingsTest, OnlyRealChangesNotify) {
  Counter sender;
  // The sender listens too, yet its count stays 0: whoever makes a change is passed over when the
  // others are told.
  record.notifier.AddListener(&sender);
  UnitDef mm;
  ASSERT_TRUE(LoadUnitDef(UNIT_MILLIMETERS, mm));
  StoreUnitDefInSettings(record, &sender, mm);
  SetSecondUnit(record, &sender, mm);
  SetAngleUnit(record, &sender, mm);
  SetPrefix(record, &sender, "~");
  SetSuffix(record, &sender, "mm");
  EXPECT_EQ(listener.count, 5);
  EXPECT_EQ(sender.count, 0);
  // Repeating the same five calls changes nothing, so the count stays at 5.
  StoreUnitDefInSettings(record, &sender, mm);
  SetSecondUnit(record, &sender, mm);
  SetAngleUnit(record, &sender, mm);
  SetPrefix(record, &sender, "~");
  SetSuffix(record, &sender, "mm");
  mm.flags |= UNITF_DRAWING;  // not part of what makes two units equal
  StoreUnitDefInSettings(record, &sender, mm);
  EXPECT_EQ(listener.count, 5);
  UnitDef copy;
  CopyUnitDefFromSettings(copy, record);
  EXPECT_EQ(copy.name, "millimeters");
}

// The parent's notification makes the child copy the parent's units and, if that changed anything,
// notify its own listeners. An object built without a parent hangs from the shared root, which has
// none.
TEST(InheritedSettings, ChildrenFollowTheirParentUntilGivenUnitsOfTheirOwn) {
  CInheritedSettings parent;
  CInheritedSettings child(&parent);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(parent.Parent(), &CInheritedSettings::RootUnitsSettings());
  EXPECT_EQ(CInheritedSettings::RootUnitsSettings().Parent(), nullptr);
  // A new object's units are empty, with 2 decimals.
  EXPECT_TRUE(child.primaryUnit.name.empty());
  EXPECT_EQ(child.angleUnit.decimals, 2);
  EXPECT_EQ(child.secondUnit.flags, 0);

  Counter heard;
  child.notifier.AddListener(&heard);
  UnitDef cm, mm, degrees;
  ASSERT_TRUE(LoadUnitDef(UNIT_CENTIMETERS, cm));
  ASSERT_TRUE(LoadUnitDef(UNIT_MILLIMETERS, mm));
  ASSERT_TRUE(LoadUnitDef(UNIT_DEGREES, degrees));
  SetFirstUnit(parent, nullptr, cm);
  SetSecondUnit(parent, nullptr, mm);
  SetAngleUnit(parent, nullptr, degrees);
  EXPECT_EQ(child.primaryUnit.name, "centimeters");
  EXPECT_EQ(child.secondUnit.name, "millimeters");
  EXPECT_EQ(child.angleUnit.name, "degrees");
  // One per setter call on the parent, each passed on by the child.
  EXPECT_EQ(heard.count, 3);
  // Units of its own hold until the parent changes again; a change that leaves the
  // parent's units as they are tells the child's listeners nothing.
  SetFirstUnit(child, nullptr, mm);
  EXPECT_EQ(child.primaryUnit.name, "millimeters");
  // The parent's units did not change, but its notification alone makes the child drop its own
  // millimeters.
  parent.notifier.NotifyChange(nullptr);
  EXPECT_EQ(child.primaryUnit.name, "centimeters");
  const int before = heard.count;
  parent.notifier.NotifyChange(nullptr);
  EXPECT_EQ(heard.count, before);
  // Another context's change is not the parent's.
  CStateContext stranger;
  SetFirstUnit(child, nullptr, mm);
  child.OnChange(&stranger);
  EXPECT_EQ(child.primaryUnit.name, "millimeters");
  // Declared after child, heard is destroyed before it, so it is taken off the child's list first.
  child.notifier.RemoveListener(&heard);
}

}  // namespace
}  // namespace foundation
