// Measurement fields and their units: following one unit of a units settings object, the
// clamp of lengths, the normalisation of angles and the angle spinner's wrap at its ends.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/measurevalue.h"
#include "foundation/measuresettings.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"

namespace dialogs {
namespace {

foundation::UnitDef Row(int16_t index) {
  foundation::UnitDef unit;
  EXPECT_TRUE(foundation::LoadUnitDef(index, unit));
  return unit;
}

TEST(MeasureUnits, AnglesAreNormalisedIntoOneTurn) {
  const foundation::UnitDef degrees = Row(foundation::UNIT_DEGREES);
  const foundation::UnitDef other = Row(12);       // an angle unit with slack
  const foundation::UnitDef millimetres = Row(2);  // slack 9
  ASSERT_EQ(foundation::GetUnitSlack(degrees), 0);
  ASSERT_GT(foundation::GetUnitSlack(other), 0);
  ASSERT_EQ(foundation::GetUnitSlack(millimetres), 9);
  struct Case {
    int32_t in;
    const foundation::UnitDef* unit;
    int32_t out;
  } cases[] = {
      {-1, &degrees, 3599},
      {3600, &degrees, 0},
      {7200, &degrees, 0},
      {-3600, &degrees, 3600},
      {-3600, &other, 0},
      {3595, &millimetres, 0},
      {3591, &millimetres, 3591},
      {0, &degrees, 0},
      {1800, &other, 1800},
      {INT32_MIN + 1, &degrees, 3600 + (INT32_MIN + 1) % 3600},
      {INT32_MAX, &degrees, INT32_MAX % 3600},
  };
  for (const Case& c : cases) {
    int32_t value = c.in;
    EXPECT_EQ(NormalizeAngleValue(value, *c.unit), c.out) << c.in;
    EXPECT_EQ(value, c.out) << c.in;
  }
}

TEST(MeasureUnits, LengthFieldsClampToTheirRange) {
  foundation::CInheritedSettings settings;
  CMeasureValue field(&settings, 0x03, 0, 1);
  struct Case {
    int32_t minimum, maximum, in, out;
  } cases[] = {
      {kMeasureFullMinimum, kMeasureFullMaximum, INT32_MIN, INT32_MIN + 1},
      {kMeasureFullMinimum, kMeasureFullMaximum, INT32_MAX, INT32_MAX},
      {kMeasureFullMinimum, kMeasureFullMaximum, -5, -5},
      {0, 100, -1, 0},
      {0, 100, 101, 100},
      {-50, 50, 7, 7},
  };
  for (const Case& c : cases) {
    field.SetMeasureRange(0, c.minimum, c.maximum);
    int32_t value = c.in;
    field.ClampValue(value);
    EXPECT_EQ(value, c.out) << c.in;
  }
  EXPECT_FALSE(field.IsAngleField());
}

class AngleSpinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetAngleUnit(settings, nullptr, Row(foundation::UNIT_DEGREES));
    field.OnUnitsChanged(&settings.notifier);
    field.SetMeasureRange(0, 0, 3600);
    step = foundation::GetUnitSpinStep(field.Unit());
    ASSERT_EQ(step, 10);
  }
  int32_t SpinFrom(int32_t from, bool up) {
    field.ShowValue(from);
    field.StepValue(up);
    return field.GetValue();
  }
  foundation::CInheritedSettings settings;
  CAngleMeasureValue field{&settings, 0, 1};
  int32_t step = 0;
};

TEST_F(AngleSpinTest, TheSpinnerWrapsAtBothEndsWithoutClampingAgain) {
  struct Case {
    int32_t from;
    bool up;
    int32_t to;
  } cases[] = {
      {3600 - 10, true, 3600},  // up to the maximum, shown as it is
      {3600, true, 0},          // the next step up wraps to the minimum
      {0, false, 3600 - 10},    // down from the minimum: one step below the maximum
      {3595, true, 3600},       // less than a step below the maximum snaps to it
      {5, false, 0},            // less than a step above the minimum snaps to it
      {100, true, 110},        {100, false, 90},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpinFrom(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
    EXPECT_EQ(field.Flags() & CMeasureValue::kStepping, 0);
  }
  // Committed outside a spin, the full turn is stored as 0; the offset is added first.
  field.Commit(3600);
  EXPECT_EQ(field.GetValue(), 0);
  field.SetOffset(-10);
  field.ShowValue(5);
  EXPECT_EQ(field.CommittedAngle(), 3595);
}

TEST(MeasureUnits, FieldsFollowOnlyTheirOwnSettingsAndTheChosenUnit) {
  foundation::CInheritedSettings settings;
  foundation::CInheritedSettings other;
  CMeasureValue horizontal(&settings, 0x03, 25400, 1);
  CMeasureValue vertical(&settings, 0x01, 25400, 1);
  CAngleMeasureValue angle(&settings, 450, 1);
  settings.notifier.AddListener(&horizontal);
  settings.notifier.AddListener(&vertical);
  settings.notifier.AddListener(&angle);
  other.notifier.AddListener(&horizontal);

  foundation::SetFirstUnit(settings, nullptr, Row(foundation::UNIT_CENTIMETERS));
  foundation::SetSecondUnit(settings, nullptr, Row(foundation::UNIT_INCHES));
  foundation::SetAngleUnit(settings, nullptr, Row(foundation::UNIT_DEGREES));
  EXPECT_EQ(horizontal.Unit().name, "centimeters");
  EXPECT_EQ(vertical.Unit().name, "inches");
  EXPECT_EQ(angle.Unit().name, "degrees");
  // A unit change shows the same value in the new unit.
  std::string text;
  foundation::FormatMeasurement(text, 25400, false, Row(foundation::UNIT_CENTIMETERS));
  EXPECT_EQ(horizontal.Text(), text);
  EXPECT_EQ(horizontal.GetValue(), 25400);

  foundation::SetFirstUnit(other, nullptr, Row(foundation::UNIT_MILLIMETERS));
  EXPECT_EQ(horizontal.Unit().name, "centimeters");
  EXPECT_EQ(horizontal.Text(), text);
  other.notifier.RemoveListener(&horizontal);
  settings.notifier.RemoveListener(&horizontal);
  settings.notifier.RemoveListener(&vertical);
  settings.notifier.RemoveListener(&angle);
}

TEST(MeasureUnits, ABlankFieldShowsNothingUntilAValueIsShown) {
  foundation::CInheritedSettings settings;
  foundation::SetFirstUnit(settings, nullptr, Row(foundation::UNIT_INCHES));
  CMeasureValue field(&settings, 0x03, 0, 1);
  field.OnUnitsChanged(&settings.notifier);
  field.Edit().SetFieldBlankState(1);
  field.Redisplay();
  EXPECT_EQ(field.Text(), "");
  field.ShowValue(25400);
  EXPECT_EQ(field.Edit().BlankState(), 2);
  EXPECT_FALSE(field.Text().empty());
}

}  // namespace
}  // namespace dialogs
