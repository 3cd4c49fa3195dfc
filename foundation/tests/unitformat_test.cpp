/*
 * Checks how measurements held as 32-bit internal values are rounded, limited, scaled and turned
 * into text. The fixture fills the unit registry before each test and resets it afterwards. Tests
 * take table rows by index through Unit(), or use the hand-made FineUnit() whose scale pushes
 * results beyond 32 bits.
 */
#include "foundation/unitformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/tests/intl.h"

namespace foundation {
namespace {

// A failed load is reported but does not end the test, since ASSERT_TRUE cannot be used in a
// function that returns a value.
UnitDef Unit(int16_t index) {
  UnitDef unit;
  EXPECT_TRUE(LoadUnitDef(index, unit));
  return unit;
}

// Ten thousand units per millimeter: one inch is 254000 of them, far beyond what a
// 32-bit scaled value holds at 4 decimals.
UnitDef FineUnit() {
  UnitDef unit;
  unit.name = "fine";
  unit.abbreviation = "u";
  // One millimeter is 1000 internal steps, so each step is 10 of these units: 25400 reads as
  // 254000.00.
  unit.firstFactor = 10000;
  unit.secondFactor = 1;
  unit.decimals = 2;
  unit.flags = UNITF_LINEAR | UNITF_DERIVED | UNIT_MILLIMETERS;
  return unit;
}

struct UnitFormatTest : ::testing::Test {
  void SetUp() override { InitUnitRegistry(); }
  void TearDown() override { GetUnitRegistry().Reset(); }
};

TEST(RoundToDecimals, HalfAwayFromZeroInDouble) {
  struct Case {
    double x;
    int16_t n;
    double expected;
  } cases[] = {
      {2.25, 1, 2.3},
      {-2.25, 1, -2.3},
      {0, 3, 0},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {2.345, 2, 2.35},  // 2.345 is held as 2.34500000000000019...
      {1.005, 2, 1.00},  // and 1.005 as 1.00499999999999989...
      {123456789012.34567, 4, 123456789012.3457},
      {1e300, 10, 1e300},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x;
  // The comparison above takes -0.0 and 0.0 as equal, so only the sign bit shows that -0.2 rounds
  // to a plain zero.
  EXPECT_FALSE(std::signbit(RoundToDecimals(-0.2, 0)));
}

TEST_F(UnitFormatTest, ClampMeasurementSaturates) {
  const UnitDef inches = Unit(0);
  UnitDef broken = inches;
  // With a factor of 0 there is no finite result to convert to: 1 saturates at the maximum, while
  // 0 stays 0.
  broken.firstFactor = 0;
  struct Case {
    double x;
    const UnitDef* unit;
    int32_t expected;
  } cases[] = {
      {1.5, &inches, 38100},
      {-0.00001, &inches, 0},
      {1e12, &inches, 2147483647},
      {-1e12, &inches, -2147483647},
      {std::numeric_limits<double>::infinity(), &inches, 2147483647},
      {std::numeric_limits<double>::quiet_NaN(), &inches, 0},
      {1, &broken, 2147483647},
      {0, &broken, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampMeasurement(c.x, *c.unit), c.expected) << c.x;
  const UnitDef fine = FineUnit();
  EXPECT_EQ(ClampMeasurement(254000, fine), 25400);
  EXPECT_DOUBLE_EQ(ToUnitValue(2147483647, fine), 21474836470.0);
}

// The window's two millimeter values become internal values, the sign kept.
TEST_F(UnitFormatTest, WindowMillimetersAreStoredAsInternalValues) {
  StoreWindowMillimeterPair(10, -32768);
  EXPECT_EQ(StoredWindowLength(0), 10000);
  EXPECT_EQ(StoredWindowLength(1), -32768000);
  // A pair fills slots 0 and 1; index 2 lies past it and reads as 0.
  EXPECT_EQ(StoredWindowLength(2), 0);
  StoreWindowMillimeterPair(0, 32767);
  EXPECT_EQ(StoredWindowLength(0), 0);
  EXPECT_EQ(StoredWindowLength(1), 32767000);
}

TEST_F(UnitFormatTest, MeasurementTexts) {
  const UnitDef fine = FineUnit();
  // 190500 is 7.5 inches: the minor part rounds to 8 unless minor decimals are asked for. Angles
  // count tenths of a degree, so 900 is 90.0.
  struct Case {
    int32_t value;
    int16_t unit;  // table index, -1 for the fine unit
    bool minorDecimals;
    const char* text;
  } cases[] = {
      {25400, 0, false, "1.00 in"},      {25400, 1, false, "2.54 cm"},
      {25400, 2, false, "25.4 mm"},      {25400, 3, false, "72.00 p"},
      {25400, 5, false, "6 P 0 p"},      {-304800, 13, false, "-1 ft 0 in"},
      {190500, 13, false, "0 ft 8 in"},  {190500, 13, true, "0 ft 7.50 in"},
      {900, 11, false, "90.0\xB0"},      {900, 11, true, "90.0\xB0"},
      {900, 12, false, "1.57 rad"},      {-2147483647, 9, false, "-2348.517 yd"},
      {25400, -1, false, "254000.00 u"}, {2147483647, -1, false, "21474836470.00 u"},
  };
  for (const Case& c : cases) {
    std::string text;
    FormatMeasurement(text, c.value, c.minorDecimals, c.unit < 0 ? fine : Unit(c.unit));
    EXPECT_EQ(text, c.text) << c.value << " in unit " << c.unit;
  }
  ScopedIntl intl{{"sDecimal", ","}};
  std::string text;
  FormatMeasurement(text, 25400, false, Unit(1));
  EXPECT_EQ(text, "2,54 cm");
  UnitDef whole = fine;
  whole.decimals = 0;
  // A value far beyond 32 bits must come out with neither an exponent nor a trailing separator.
  FormatUnitNumber(text, 1e12, whole);
  EXPECT_EQ(text, "1000000000000");
}

TEST_F(UnitFormatTest, CompoundValuesSplitTowardZero) {
  const UnitDef feetInches = Unit(13);
  double minor = 0;
  EXPECT_EQ(SplitCompoundValue(1600200, minor, feetInches), 5);
  EXPECT_DOUBLE_EQ(minor, 3.0);
  // 1600200 is 63 inches, or 5 * 12 + 3. For a negative value both parts carry the sign, so they
  // still add up to it: -5 * 12 - 3 = -63.
  EXPECT_EQ(SplitCompoundValue(-1600200, minor, feetInches), -5);
  EXPECT_DOUBLE_EQ(minor, -3.0);
}

}  // namespace
}  // namespace foundation
