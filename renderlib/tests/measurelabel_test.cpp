// The library's measurement labels: lengths in its units, the unit record text both ways and
// its checks, the dimension value formats, and the label's record in the drawing stream, read
// and written as the editor's labels are.
#include "renderlib/measurelabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/module.h"
#include "renderlib/renderlibapp.h"
#include "stream/tokens.h"
#include "text/textdata.h"
#include "text/textsymbolstream.h"
#include "textengine/tests/formatfixture.h"
#include "win/windows.h"

namespace renderlib {
namespace {

using foundation::UnitDef;
using namespace textengine::test;

class MeasureLabelTest : public TextStreamTest {
 protected:
  void SetUp() override {
    TextStreamTest::SetUp();
    LibraryState().instance = platform_ThisModule();
  }
  void TearDown() override {
    LibraryState().instance = 0;
    WriteProfileString("intl", "sDecimal", nullptr);
    TextStreamTest::TearDown();
  }
  static UnitDef Unit(int16_t index) {
    UnitDef unit;
    EXPECT_TRUE(LoadUnitDefinition(index, unit)) << index;
    return unit;
  }
};

TEST_F(MeasureLabelTest, LengthsInTheLibrarysUnits) {
  struct Case {
    int16_t unit;
    int32_t value;
    bool decimals;
    const char* text;
  } cases[] = {
      {0, 50800, true, "2.00 in"},       {2, 50800, true, "50.8 mm"},
      {13, 50800, true, "0 ft 2.00 in"}, {13, 50800, false, "0 ft 2 in"},
      {5, 25400, true, "6 P 0 p"},       {1, 25400, true, "2.54 cm"},
      {8, 304800, true, "1.000 ft"},     {15, 0, true, "0.000 mi"},
      {11, 450, true, "45.0"},           {0, -25400, true, "-1.00 in"},
  };
  for (const Case& c : cases) {
    std::string out;
    FormatValueWithUnits(out, c.value, c.decimals, Unit(c.unit));
    EXPECT_EQ(out, c.text) << c.unit << " " << c.value;
  }
  // Halves go away from zero: -0.0005 inch at three decimals is -0.001.
  UnitDef fine = Unit(0);
  fine.decimals = 3;
  std::string out;
  FormatValueWithUnits(out, -13, true, fine);
  // The program's formatter writes a number below 1 without its leading zero.
  EXPECT_EQ(out, "-.001 in");
  EXPECT_EQ(RoundHalfAway(-0.0005, 3), -0.001);
  EXPECT_EQ(RoundHalfAway(0.0005, 3), 0.001);

  CMeasureLabel label;
  label.unit = Unit(0);
  label.prefix = "L = ";
  label.suffix = " (scaled)";
  EXPECT_EQ(label.MeasurementText(50800), "L = 2.00 in (scaled)");
}

TEST_F(MeasureLabelTest, TheUnitTable) {
  const UnitDef inches = Unit(0);
  EXPECT_EQ(inches.name, "inches");
  EXPECT_EQ(inches.abbreviation, "in");
  EXPECT_EQ(inches.secondAbbreviation, "");
  EXPECT_EQ(inches.flags, 0x20);
  const UnitDef feetInches = Unit(13);
  EXPECT_EQ(feetInches.secondAbbreviation, "in");
  EXPECT_EQ(feetInches.flags, 0x08 | 0x10 | 0x20 | 0x40 | 0x80);
  EXPECT_DOUBLE_EQ(renderlib::GetUnitScale(feetInches), 1.0 / 304800.0);
  EXPECT_DOUBLE_EQ(renderlib::GetUnitScale(Unit(15)), 1.0 / 1760.0 / 914400.0);
  EXPECT_EQ(Unit(12).flags, 12);
  UnitDef untouched;
  untouched.name = "kept";
  EXPECT_FALSE(LoadUnitDefinition(35, untouched));
  EXPECT_FALSE(LoadUnitDefinition(-1, untouched));
  EXPECT_EQ(untouched.name, "kept");
}

TEST_F(MeasureLabelTest, UnitRecordTextBothWays) {
  UnitDef centimetres = Unit(1);
  std::string text;
  WriteUnitRecordText(text, centimetres);
  EXPECT_EQ(text, std::string("B41~1~") + char(3));
  UnitDef back;
  ASSERT_TRUE(ParseUnitRecordText(text.c_str(), back));
  EXPECT_EQ(back.name, "centimeters");
  EXPECT_EQ(back.decimals, 2);
  ASSERT_TRUE(ParseUnitRecordText("3", back));
  EXPECT_EQ(back.name, "points");

  // A derived unit keeps "." in its factors under a decimal comma, and reads back the same.
  WriteProfileString("intl", "sDecimal", ",");
  UnitDef miles = Unit(15);
  WriteUnitRecordText(text, miles);
  EXPECT_EQ(text.substr(0, 4), "A41~");
  EXPECT_NE(text.find("~1.0000000000000000~1760.0000000000000000~"), std::string::npos) << text;
  ASSERT_TRUE(ParseUnitRecordText(text.c_str(), back));
  EXPECT_EQ(back.name, "miles");
  EXPECT_DOUBLE_EQ(back.firstFactor, 1.0);
  EXPECT_DOUBLE_EQ(back.secondFactor, 1760.0);
  EXPECT_EQ(back.decimals, miles.decimals);
  EXPECT_EQ(back.flags, miles.flags);
  EXPECT_EQ(back.abbreviation, "mi");
  // The older form: name, factor, abbreviation, minor count, minor abbreviation, flags.
  ASSERT_TRUE(ParseUnitRecordText("hands~0,25~hh~0~~\x60", back));
  EXPECT_DOUBLE_EQ(back.firstFactor, 0.25);
  EXPECT_DOUBLE_EQ(back.secondFactor, 1.0);
  EXPECT_EQ(back.decimals, 2);
  EXPECT_EQ(back.flags, 0x60);

  // What a drawing cannot be trusted to hold.
  const std::string refused[] = {
      "",
      "35",
      "-1",
      "B41~35~\x03",
      "B41~1~\x11",  // sixteen decimals
      "B41~1~",
      "B41~1~\x03~more",
      "A41~x~inf~1~a~0~b~\x03~\x60",
      "A41~x~nan~1~a~0~b~\x03~\x60",
      "A41~x~-2~1~a~0~b~\x03~\x60",
      "A41~x~1~1e400~a~0~b~\x03~\x60",
      "A41~x~1~1~a~0~b~\x03~\x4B",  // base 11
      "A41~x~1~1~a~0~b~\x14~\x60",  // nineteen decimals
      "A41~x~1~1~a~0~b",
      "hands~0.25~hh~0~~",
  };
  for (const std::string& bad : refused) {
    UnitDef unit;
    unit.name = "kept";
    EXPECT_FALSE(ParseUnitRecordText(bad.c_str(), unit)) << bad;
    EXPECT_EQ(unit.name, "kept") << bad;
  }
  UnitDef unit;
  EXPECT_FALSE(ParseUnitRecordText(nullptr, unit));
  // A factor written as 0 stands for 1.
  ASSERT_TRUE(ParseUnitRecordText("A41~x~0~2~a~0~b~\x03~\x60", unit));
  EXPECT_DOUBLE_EQ(unit.firstFactor, 1.0);
}

TEST_F(MeasureLabelTest, DimensionValues) {
  struct Case {
    BOOL metric;
    double divisor;
    int16_t type;
    int16_t factor;
    int32_t value;
    int16_t result;
    const char* text;
  } cases[] = {
      {0, 1, 6, 1, 31750, 1, "1 ft 3.00 in"},  // w = 1.25
      {0, 1, 7, 2, 25400, 1, "2.00 in"},
      {1, 1, 4, 1, 25400, 1, "2.54 cm"},
      {0, 1, 2, 1, 31750, 1, "1' 3.00\""},
      {0, 1, 17, 1, 31750, 1, "1 hr 15.00 min"},
      {0, 2, 28, 3, 10, 1, "15"},  // value times factor over the divisor
      {0, 0, 28, 3, 10, 0, ""},    // nothing to divide by
      {0, NAN, 28, 3, 10, 0, ""},
      // No such type: the text stays, and the answer says whether it holds anything.
      {0, 1, 0, 1, 100, 1, "as before"},
      {0, 1, 29, 1, 100, 1, "as before"},
      {0, 1, -32768, 1, 100, 1, "as before"},
  };
  for (const Case& c : cases) {
    std::string out = "as before";
    EXPECT_EQ(
        FormatDimensionValue(c.metric, c.divisor, nullptr, c.type, c.factor, c.value, &out) != 0,
        c.result != 0)
        << c.type;
    EXPECT_EQ(out, c.text) << c.type;
  }
  EXPECT_EQ(FormatDimensionValue(0, 1, nullptr, 6, 1, 1, nullptr), 0);
}

TEST_F(MeasureLabelTest, TheLabelsRecord) {
  CMeasureLabel label;
  label.unit = Unit(13);
  label.prefix = "L=";
  label.suffix = " max";
  const std::string bytes =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(label.WriteAsDimensionText(s)); });
  std::string unitText;
  WriteUnitRecordText(unitText, label.unit);
  const std::string head = Le32(0x800000B4) + Le32(176) + Le32(uint32_t(unitText.size())) +
                           unitText + Le32(2) + "L=" + Le32(4) + " max" + Le32(0x800000B5) +
                           Le32(stream::TOKEN_OBJECT);
  ASSERT_EQ(bytes.substr(0, head.size()), head);

  CMeasureLabel back;
  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes + Le32(kAfter) + Le32(kAfter + 1)))));
  ASSERT_TRUE(back.Read(*in));
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, kAfter);
  EXPECT_EQ(back.unit.name, "feet, inches");
  EXPECT_EQ(back.prefix, "L=");
  EXPECT_EQ(back.suffix, " max");
  EXPECT_EQ(back.MeasurementText(50800), "L=0 ft 2.00 in max");

  // Out of order, a unit the library refuses, a length beyond the bytes, or cut short.
  const std::string tail = bytes.substr(8 + 4 + unitText.size());
  const std::string broken[] = {
      bytes.substr(0, 4) + Le32(177) + bytes.substr(8),
      Le32(0x800000B4) + Le32(176) + Le32(2) + "40" + tail,
      Le32(0x800000B4) + Le32(176) + Le32(0x7FFFFFF0) + unitText + tail,
      Le32(0x800000B4) + Le32(176) + Le32(0xFFFFFFFF) + unitText + tail,
      bytes.substr(0, head.size() - 8),
  };
  for (const std::string& b : broken) {
    CMeasureLabel bad;
    ReadStream damaged(Form(0x200, Chunk("test", Block(1, b))));
    EXPECT_FALSE(bad.Read(*damaged));
  }

  // The factory of the label and the dimension values are the task's handlers once the
  // library has put them in place.
  RegisterMeasurementHandlers();
  const auto factory = foundation::LookupTaskHandlerAs<decltype(&CreateDimensionTextObject)>(
      kMeasureLabelFactoryKey);
  ASSERT_EQ(factory, &CreateDimensionTextObject);
  foundation::SharedRef<document::CSymbol> made;
  ASSERT_EQ(factory(made), 1);
  EXPECT_NE(dynamic_cast<const CMeasureLabel*>(made.Get()), nullptr);
  EXPECT_EQ(foundation::LookupTaskHandlerAs<decltype(&FormatDimensionValue)>(kDimensionValueKey),
            &FormatDimensionValue);
}

// A dimension the editor saved reads here with the editor's unit, and one written here reads
// back in the editor: both sides keep the unit's stored text in the label's record.
TEST_F(MeasureLabelTest, TheEditorsLabelsAndTheLibrarysAgree) {
  UnitDef derived = Unit(0);
  derived.name = "spans";
  derived.abbreviation = "sp";
  derived.firstFactor = 9.0;
  derived.decimals = 3;
  derived.flags |= foundation::UNITF_DERIVED;
  UnitDef twoDecimals = Unit(0);
  twoDecimals.decimals = 2;
  for (const UnitDef& unit : {twoDecimals, Unit(2), Unit(13), derived}) {
    auto* block = foundation::TryNewShared<text::CStoredTextBlock>();
    block->text = "W 12.00 in";
    text::CMeasureLabel editors(unit, nullptr, "W ", "");
    editors.SetBlock(block);
    const std::string fromEditor =
        Written([&](CDrawingStream& s) { EXPECT_TRUE(editors.WriteAsDimensionText(s)); });
    CMeasureLabel ours;
    ReadStream in(Form(0x200, Chunk("test", Block(1, fromEditor))));
    ASSERT_TRUE(ours.Read(*in)) << unit.name;
    EXPECT_EQ(ours.unit.name, unit.name);
    EXPECT_EQ(ours.unit.abbreviation, unit.abbreviation);
    EXPECT_EQ(ours.unit.decimals, unit.decimals) << unit.name;
    EXPECT_EQ(ours.unit.firstFactor, unit.firstFactor) << unit.name;
    EXPECT_EQ(ours.prefix, "W ");

    const std::string fromLibrary =
        Written([&](CDrawingStream& s) { EXPECT_TRUE(ours.WriteAsDimensionText(s)); });
    text::CMeasureLabel back;
    ReadStream again(Form(0x200, Chunk("test", Block(1, fromLibrary))));
    ASSERT_TRUE(back.Read(*again)) << unit.name;
    EXPECT_TRUE(foundation::UnitDefsEqual(back.Unit(), editors.Unit())) << unit.name;
    EXPECT_EQ(back.prefix, "W ");
  }
}

}  // namespace
}  // namespace renderlib
