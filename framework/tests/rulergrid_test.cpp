// The application's ruler settings: a ruler's unit written into the record of its axis.
#include "framework/rulergrid.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

// Counts the calls and ignores which context made them. Two of these listen at once, one playing
// the sender of a change and one a bystander, so the two counts show who was told.
struct Counter : foundation::CStateListener {
  int told = 0;
  void OnChange(foundation::CStateContext*) override { ++told; }
};

struct RulerRecordTest : ::testing::Test {
  foundation::CProfileEntryTexts profile;
  Counter sender, other;
  RulerGridSettings saved = GetRulerGridSettings();
  void SetUp() override {
    foundation::SetCurrentProfile(&profile);
    RulerSettingsContext().AddListener(&sender);
    RulerSettingsContext().AddListener(&other);
  }
  // The listeners and the profile are members of this fixture while the context and the settings
  // are global, so both are detached here before the members are destroyed. The settings go back
  // to the copy taken when the fixture was constructed.
  void TearDown() override {
    RulerSettingsContext().RemoveListener(&sender);
    RulerSettingsContext().RemoveListener(&other);
    foundation::SetCurrentProfile(nullptr);
    GetRulerGridSettings() = saved;
  }
  static foundation::UnitDef Unit(int16_t index) {
    foundation::UnitDef unit;
    EXPECT_TRUE(foundation::LoadUnitDef(index, unit));
    return unit;
  }
};

TEST_F(RulerRecordTest, AUnitOfAnotherNameIsCopiedKeptAndToldToTheOthers) {
  const foundation::UnitDef cm = Unit(foundation::UNIT_CENTIMETERS);
  // Axis 1 is the vertical one. The sender passes itself so that it is left out of the telling.
  EXPECT_TRUE(WriteRulerRecord(1, cm, &sender));
  EXPECT_EQ(GetRulerGridSettings().verticalUnit.name, cm.name);
  EXPECT_EQ(GetRulerGridSettings().horizontalUnit.name, saved.horizontalUnit.name);
  std::string kept, expected;
  foundation::FormatUnitDefText(expected, cm);
  EXPECT_TRUE(foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry,
                                                kRulerUnitProfileKey + 1, kept, profile));
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(sender.told, 0);
  EXPECT_EQ(other.told, 1);
  // The same name again changes nothing and tells nobody, whatever else differs.
  foundation::UnitDef same = cm;
  same.decimals = uint8_t(cm.decimals + 1);
  // Only the name is compared: decimals one higher are not copied.
  EXPECT_FALSE(WriteRulerRecord(1, same, nullptr));
  EXPECT_EQ(GetRulerGridSettings().verticalUnit.decimals, cm.decimals);
  EXPECT_EQ(other.told, 1);
  // The key without the offset belongs to axis 0, whose entry must not appear when axis 1 is
  // written.
  EXPECT_FALSE(foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry,
                                                 kRulerUnitProfileKey, kept, profile));
}

}  // namespace
}  // namespace framework
