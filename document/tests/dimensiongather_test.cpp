// The common attributes of the selected dimensions: the first dimension's values, and a
// mixed bit for each attribute in which a later one differs.
#include "document/dimensiongather.h"

#include <gtest/gtest.h>

#include <functional>

#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

using DimensionGatherTest = DocumentTest;

// Gives equal dimensions on each call, so a test can change one attribute and know that it is the
// only difference. The extension, gap and arrow settings keep the constructor's defaults.
CDimensionSymbol Dimension() {
  CDimensionSymbol d(DIMKIND_HORIZONTAL, nullptr, {0, 0}, {10000, 0}, {5000, 5000}, 0, 0, 0, 1,
                     true);
  foundation::UnitDef inches;
  EXPECT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
  DimensionTextFormat format;
  SetDimensionUnit(format, inches);
  format.prefix = "~";
  format.suffix = "in";
  d.SetTextFormat(format);
  return d;
}

// Adds to the record passed in without resetting it, so a second call with the same record
// continues the same walk, with the first dimension still the reference.
uint16_t Gather(std::initializer_list<const CSymbol*> symbols, DimensionAttributes& record) {
  for (const CSymbol* s : symbols) EXPECT_EQ(GatherDimensionAttributes(s, record), 1);
  return record.Mixed();
}

TEST_F(DimensionGatherTest, OneDimensionIsCopiedWithNothingMixed) {
  CDimensionSymbol d = Dimension();
  d.SetGap(1234);
  DimensionAttributes record;
  // Bit 0 says that at least one dimension was seen; no other bit can be set before there is a
  // second one to compare.
  EXPECT_EQ(Gather({&d}, record), 0x0001);
  EXPECT_EQ(record.gap, 1234);
  EXPECT_EQ(record.extension, kDefaultDimExtension);
  EXPECT_EQ(record.suffix, "in");
  EXPECT_EQ(record.unit.name, "inches");
  EXPECT_EQ(record.precision, record.unit.decimals);
  EXPECT_EQ(record.vpos, d.TextVPos());
  // The exact comparison also proves that the outside arrows option is off by default.
  EXPECT_EQ(record.options, DimensionAttributes::SHOW_EXTENSIONS | DimensionAttributes::SHOW_TEXT);
}

TEST_F(DimensionGatherTest, EachDifferenceSetsItsOwnBitAndTheFirstValueStays) {
  // The change is applied to the second dimension only. The mask is the whole expected value, so
  // it includes bit 0: a different gap sets 0x0008 and gives 0x0009.
  struct Case {
    const char* what;
    std::function<void(CDimensionSymbol&)> change;
    uint16_t mixed;
  } cases[] = {
      {"suffix",
       [](CDimensionSymbol& d) {
         DimensionTextFormat f = d.TextFormat();
         f.suffix = "inch";
         d.SetTextFormat(f);
       },
       0x0801},
      {"prefix",
       [](CDimensionSymbol& d) {
         DimensionTextFormat f = d.TextFormat();
         f.prefix = "";
         d.SetTextFormat(f);
       },
       0x0401},
      {"decimals only",
       [](CDimensionSymbol& d) {
         foundation::UnitDef u = DimensionUnit(d.TextFormat());
         // The addition is done in int, so the result is cast back to the field's width.
         u.decimals = uint8_t(u.decimals + 1);
         DimensionTextFormat f = d.TextFormat();
         SetDimensionUnit(f, u);
         d.SetTextFormat(f);
       },
       0x0007},  // the precision, and the unit as UnitDefsEqual counts decimals
      {"unit",
       [](CDimensionSymbol& d) {
         foundation::UnitDef cm;
         // A failed ASSERT_TRUE leaves only this lambda. The second dimension would then stay
         // unchanged, and the mask would be 0x0001 where the case expects 0x0003.
         ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_CENTIMETERS, cm));
         // Takes over the decimals of the old unit, so that the precision stays equal and only the
         // unit bit, 0x0002, is added.
         cm.decimals = DimensionUnit(d.TextFormat()).decimals;
         DimensionTextFormat f = d.TextFormat();
         SetDimensionUnit(f, cm);
         d.SetTextFormat(f);
       },
       0x0003},
      {"gap", [](CDimensionSymbol& d) { d.SetGap(1); }, 0x0009},
      {"extension", [](CDimensionSymbol& d) { d.SetExtension(1); }, 0x0011},
      {"extension lines", [](CDimensionSymbol& d) { d.SetShowExtensions(false); }, 0x0041},
      {"text shown", [](CDimensionSymbol& d) { d.SetShowText(false); }, 0x0081},
      {"orientation", [](CDimensionSymbol& d) { d.SetTextOrientation(2, 0); }, 0x0101},
      {"horizontal position", [](CDimensionSymbol& d) { d.SetTextHPos(3); }, 0x1001},
      {"vertical position", [](CDimensionSymbol& d) { d.SetTextVPos(2); }, 0x2001},
      {"outside arrows", [](CDimensionSymbol& d) { d.SetOutsideArrows(true); }, 0x4001},
      {"arrow length", [](CDimensionSymbol& d) { d.SetOutsideArrowLength(99); }, 0x8001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both dimensions and the record are made afresh for each case, so no bit or value carries
    // over from the case before.
    CDimensionSymbol first = Dimension();
    CDimensionSymbol second = Dimension();
    c.change(second);
    DimensionAttributes record;
    EXPECT_EQ(Gather({&first, &second}, record), c.mixed);
    // A third equal to the first never clears a mixed bit.
    CDimensionSymbol third = Dimension();
    // Runs on the record that already holds the difference: a mixed bit stays set for the rest of
    // the walk, even when later dimensions agree with the first.
    EXPECT_EQ(Gather({&third}, record), c.mixed);
    EXPECT_EQ(record.suffix, "in");
    EXPECT_EQ(record.gap, kDefaultDimGap);
  }
}

// A null symbol also returns 1, the same result as a gathered dimension, so the return value does
// not tell whether one was found. Bit 0 does: 0 means none, 0x0001 means some with no differences.
TEST_F(DimensionGatherTest, OtherSymbolsAreSkippedAndNoDimensionLeavesBitZeroClear) {
  DimensionAttributes record;
  EXPECT_EQ(GatherDimensionAttributes(nullptr, record), 1);
  EXPECT_EQ(record.Mixed(), 0);
  DimensionUnitsRecord units;
  EXPECT_EQ(GatherDimensionUnits(nullptr, units), 1);
  EXPECT_EQ(units.mixed, 0);
}

TEST_F(DimensionGatherTest, TheUnitWalkMarksOnlyUnitAndPrecision) {
  CDimensionSymbol a = Dimension();
  CDimensionSymbol b = Dimension();
  // The gap differs between the two, yet the mask below stays 0x0001, because this walk does not
  // compare gaps.
  b.SetGap(1);
  DimensionUnitsRecord record;
  GatherDimensionUnits(&a, record);
  GatherDimensionUnits(&b, record);
  EXPECT_EQ(record.mixed, 0x0001);
  foundation::UnitDef u = DimensionUnit(b.TextFormat());
  u.decimals = uint8_t(u.decimals + 2);
  DimensionTextFormat f = b.TextFormat();
  SetDimensionUnit(f, u);
  b.SetTextFormat(f);
  // Gathers b a second time into the same record, now with two more decimals. It is compared with
  // the values kept from a, which adds the unit bit 0x0002 and the precision bit 0x0004 to bit 0.
  GatherDimensionUnits(&b, record);
  EXPECT_EQ(record.mixed, 0x0007);  // UnitDefsEqual counts the decimals too
  // The precision reported is still that of the first dimension, not the latest one.
  EXPECT_EQ(record.precision, DimensionUnit(a.TextFormat()).decimals);
}

}  // namespace
}  // namespace document::test
