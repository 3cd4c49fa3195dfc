#include "foundation/unitparse.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/intl.h"
#include "foundation/unitformat.h"
#include "win/user.h"

namespace foundation {
namespace {

UnitDef Unit(int16_t index) {
  UnitDef unit;
  EXPECT_TRUE(LoadUnitDef(index, unit));
  return unit;
}

// Each test gets its own tokenizer, so that the separators it sets are the ones read.
struct UnitParseTest : ::testing::Test {
  MeasureTokenizer tokenizer;
  void SetUp() override { InitUnitRegistry(); }
  void TearDown() override { GetUnitRegistry().Reset(); }
};

TEST_F(UnitParseTest, TextsWithUnits) {
  ScopedIntl intl{{"sList", ";"}};
  struct Case {
    int16_t field;  // the field's unit
    const char* text;
    int32_t value;
    const char* unitAfter;
  } cases[] = {
      {13, "5 ft 3 in", 1600200, "feet, inches"},
      {13, "5 ft 3", 1600200, "feet, inches"},
      {13, "5 ft;3 in", 1600200, "feet, inches"},
      {13, "5 ft ; 3", 1600200, "feet, inches"},
      {13, "3 in", 76200, "feet, inches"},
      {13, "5", 1524000, "feet, inches"},
      {13, "-3 ft", -914400, "feet, inches"},
      {0, "2.5 cm", 25000, "centimeters"},
      {0, "2.5", 63500, "inches"},
      {0, "4 CM", 101600, "inches"},  // abbreviations are case-sensitive
      {0, "5 parsecs", 127000, "inches"},
      {3, "2 P", 8467, "picas"},
      {3, "2 P 3 p", 8467, "picas"},  // picas have no minor part
      {0, "1-2", 25400, "inches"},
      {0, "5 6", 127000, "inches"},  // a number where none may stand changes nothing
      {13, "5 ft cm", 1524000, "feet, inches"},
      {11, "45 rad", 25783, "radians"},
      {11, "12.5", 125, "degrees"},
      {13, ".5", 152400, "feet, inches"},
      {0, "99999999999999999999", 2147483647, "inches"},
      {0, "-99999999999999999999 mm", -2147483647, "millimeters"},
  };
  for (const Case& c : cases) {
    UnitDef unit = Unit(c.field);
    int32_t value = -7;
    ASSERT_TRUE(ParseMeasurementText(value, c.text, unit, tokenizer)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(unit.name, c.unitAfter) << c.text;
  }
}

TEST_F(UnitParseTest, LocaleSeparators) {
  {
    ScopedIntl intl{{"sDecimal", ","}, {"sList", ";"}};
    MeasureTokenizer local;
    UnitDef unit = Unit(0);
    int32_t value = 0;
    ASSERT_TRUE(ParseMeasurementText(value, "1,5", unit, local));
    EXPECT_EQ(value, 38100);
  }
  ScopedIntl intl{{"sDecimal", "."}, {"sList", ","}};
  MeasureTokenizer local;
  UnitDef unit = Unit(13);
  int32_t value = 0;
  ASSERT_TRUE(ParseMeasurementText(value, "1,5", unit, local));
  EXPECT_EQ(value, 304800);  // the comma ends the number
}

// Typed text can be anything: what does not begin with a number fails and leaves
// the value and the unit as they were.
TEST_F(UnitParseTest, GarbageLeavesTheValue) {
  std::string longText(40000, '9');
  std::string mixed;
  for (int c = 1; c < 256; ++c) mixed += static_cast<char>(c);
  const std::string texts[] = {"",    "   ",  "abc", "ft 5", ";",        "-",  "+",
                               "+-.", "\t\n", "in",  "\xB0", "\x01\xFF", mixed};
  for (const std::string& text : texts) {
    UnitDef unit = Unit(13);
    int32_t value = 1234;
    EXPECT_FALSE(ParseMeasurementText(value, text.c_str(), unit, tokenizer)) << text;
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(unit.name, "feet, inches");
  }
  UnitDef unit = Unit(0);
  int32_t value = 0;
  EXPECT_TRUE(ParseMeasurementText(value, longText.c_str(), unit, tokenizer));
  EXPECT_EQ(value, 2147483647);
  EXPECT_FALSE(ParseMeasurementText(value, nullptr, unit, tokenizer));
}

TEST_F(UnitParseTest, ALengthWithoutAUnitIsInInches) {
  const struct {
    const char* text;
    bool parsed;
    int32_t value;
  } cases[] = {{"1", true, 25400}, {"0.25", true, 6350}, {"2 cm", true, 20000},
               {"", false, -1},    {"abc", false, -1},   {nullptr, false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    int32_t value = -1;
    EXPECT_EQ(ParseLengthInDefaultUnit(c.text, value), c.parsed);
    EXPECT_EQ(value, c.value);
  }
}

// A field takes only text that is a measurement from end to end; the loose
// parser would read the leading number of each refused text.
TEST_F(UnitParseTest, AWholeMeasurementIsReadAndAnythingElseRefused) {
  ScopedIntl intl{{"sDecimal", "."}, {"sList", ";"}};
  struct Case {
    int16_t field;
    const char* text;
    bool taken;
    int32_t value;
  } cases[] = {
      {0, "2.5", true, 63500},
      {0, " 2.5 cm ", true, 25000},
      {13, "5 ft 3 in", true, 1600200},
      {13, "5 ft;3", true, 1600200},
      {0, "-1", true, -25400},
      {0, "12abc", false, 0},
      {0, "5 parsecs", false, 0},
      {0, "1.2.3", false, 0},
      {0, "--4", false, 0},
      {0, "1-2", false, 0},
      {0, "5 6", false, 0},
      {13, "5 ft cm", false, 0},
      {0, "99999999999999999999", false, 0},
      {0, "84550 in", false, 0},  // beyond the 32-bit range in internal units
      {0, "", false, 0},
      {0, "   ", false, 0},
      {0, "abc", false, 0},
  };
  for (const Case& c : cases) {
    UnitDef unit = Unit(c.field);
    const std::string before = unit.name;
    int32_t value = -7;
    EXPECT_EQ(ParseWholeMeasurementText(value, c.text, unit, tokenizer), c.taken) << c.text;
    EXPECT_EQ(value, c.taken ? c.value : -7) << c.text;
    if (!c.taken) {
      EXPECT_EQ(unit.name, before) << c.text;
    }
  }
}

TEST_F(UnitParseTest, SpinStepsAndTolerances) {
  struct Case {
    int16_t unit;
    int32_t step;
    int32_t tolerance;
  } cases[] = {
      {13, 25400, 25399},  // one inch in feet, inches
      {3, 176, 3},         // half a point
      {0, 2540, 253},     {2, 100, 9}, {11, 10, 0}, {12, 11, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSpinStep(Unit(c.unit)), c.step) << c.unit;
    EXPECT_EQ(GetDisplayTolerance(Unit(c.unit)), c.tolerance) << c.unit;
  }
}

// A measurement field over a real edit window.
struct TextField : MeasureFieldRecord {
  TextField() {
    edit = CreateWindow("edit", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 120, 24, 0, 0, 0, nullptr);
  }
  ~TextField() { DestroyWindow(edit); }
  void SetText(const char* text) { SetWindowText(edit, text); }
};

struct Spinner : MeasureSpinnerRecord {
  int32_t stored = 0;
  bool steppingSeen = false;
  void StoreValue(int32_t v) override {
    stored = v;
    steppingSeen = (flags & kStepping) != 0;
    if (field && field->value) *field->value = v;
  }
};

TEST_F(UnitParseTest, SpinningWrapsAtTheLimits) {
  int32_t fieldValue = 0;
  TextField field;
  field.value = &fieldValue;
  Spinner spinner;
  spinner.unit = Unit(0);
  spinner.minimum = -25400;
  spinner.maximum = 254000;
  spinner.field = &field;
  struct Step {
    bool up;
    int32_t from;
    int32_t to;
  } steps[] = {
      {true, 0, 2540},        {true, 252000, 254000},  // just below the maximum lands on it
      {true, 254000, -25400},                          // and the next step wraps
      {true, 253800, -25400},                          // within the tolerance counts as there
      {false, 2540, 0},       {false, -24000, -25400}, {false, -25400, 254000},
  };
  for (const Step& s : steps) {
    fieldValue = s.from;
    StepMeasurementValue(s.up, spinner);
    EXPECT_EQ(spinner.stored, s.to) << s.from;
    EXPECT_TRUE(spinner.steppingSeen);
    EXPECT_EQ(spinner.flags & MeasureSpinnerRecord::kStepping, 0);
  }
  // Edited text is read after the step was taken in the old unit; text that does
  // not parse keeps the stored value.
  field.editState = 2;
  field.SetText("1 cm");
  StepMeasurementValue(true, spinner);
  EXPECT_EQ(spinner.stored, 10000 + 2540);
  EXPECT_EQ(spinner.unit.name, "centimeters");
  EXPECT_EQ(field.editState, 1);
  field.editState = 2;
  field.SetText("junk");
  fieldValue = 500;
  StepMeasurementValue(true, spinner);
  EXPECT_EQ(spinner.stored, 1500);
  // An empty text keeps the value too, and the field reads as unchanged again.
  field.editState = 2;
  field.SetText("");
  fieldValue = 700;
  EXPECT_EQ(GetMeasurementFieldValue(spinner.unit, field), 700);
  EXPECT_EQ(field.editState, 1);
}

}  // namespace
}  // namespace foundation
