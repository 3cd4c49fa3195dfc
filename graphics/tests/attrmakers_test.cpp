// The attribute constructors and setters the importers use: the kinds and defaults of what
// they make, and the limits their setters keep.
#include "graphics/attrmakers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace graphics {
namespace {

// Compares the raw fields, flags and ids included, so it is stricter than comparing with black: a
// record whose channels are all zero but whose model or id is set still fails.
bool AllZero(const ColorSpec& c) {
  return c.flags == 0 && c.id == 0 && c.idWord == 0 && c.value[0] == 0 && c.value[1] == 0 &&
         c.value[2] == 0 && c.value[3] == 0;
}

TEST(AttrMakers, ObjectsComeWithTheirKindsAndDefaults) {
  EXPECT_EQ(NewSolidFill()->Kind(), FILLKIND_SOLID);
  EXPECT_EQ(NewSolidFill()->FillRule(), FILLRULE_ALTERNATE);
  // The form without arguments leaves its colour record entirely zero, while the three-channel
  // form on the next line must read back as the RGB colour it was given.
  EXPECT_TRUE(AllZero(*NewSolidFill()->GetForeColor()));
  EXPECT_EQ(ColorToCOLORREF(*NewSolidFill(10, 20, 30)->GetForeColor()), RGB(10, 20, 30));
  EXPECT_EQ(NewNoFill()->Kind(), FILLKIND_NONE);
  EXPECT_EQ(NewNoFill()->Extra(), 0);
  auto gradient = NewGradientFill();
  EXPECT_EQ(gradient->Kind(), FILLKIND_GRADIENT);
  EXPECT_EQ(gradient->FillRule(), 1);
  EXPECT_TRUE(AllZero(gradient->Spec().start));
  EXPECT_TRUE(AllZero(gradient->Spec().end));
  EXPECT_EQ(gradient->Spec().kind, 0);
  auto line = NewSolidLineFill(RGB(1, 2, 3), 7);
  EXPECT_EQ(line->Kind(), LINEFILL_SOLID);
  EXPECT_EQ(line->DashStyle(), 7);
  EXPECT_EQ(ColorToCOLORREF(*line->GetForeColor()), RGB(1, 2, 3));
  // This form takes a colour record instead of a COLORREF, and leaving the dash style out gives
  // style 0.
  EXPECT_EQ(NewSolidLineFill(MakeRgbColor(4, 5, 6))->DashStyle(), 0);
  EXPECT_EQ(NewNoLine()->Kind(), LINEFILL_NONE);
  auto pen = NewPen();
  EXPECT_EQ(pen->Kind(), LINEFILL_WIDE);
  // A new pen has neither paint nor size, so a caller that wants a visible nib has to set both.
  EXPECT_EQ(pen->Paint(), nullptr);
  EXPECT_EQ(pen->widthX, 0);
  EXPECT_EQ(pen->widthY, 0);
  EXPECT_EQ(pen->flags, 0);
}

TEST(AttrMakers, SettersStoreTheirValuesWithinTheirLimits) {
  auto gradient = NewGradientFill();
  SetGradientType(*gradient, 2);
  SetGradientValue(*gradient, 450);
  const struct {
    uint8_t given, kept;
  } percents[] = {{0, 0}, {55, 55}, {100, 100}, {101, 100}, {250, 100}};
  // The percent setters keep 0 to 100 inclusive and lower anything above to 100, so 101 and 250
  // both read back as 100. The argument is an unsigned byte, so there is no lower limit to test.
  for (const auto& p : percents) {
    SetGradientPercent1(*gradient, p.given);
    SetGradientPercent2(*gradient, p.given);
    EXPECT_EQ(gradient->Spec().centreX, p.kept) << int(p.given);
    EXPECT_EQ(gradient->Spec().centreY, p.kept) << int(p.given);
  }
  SetGradientStartColor(*gradient, MakeRgbColor(255, 0, 0));
  SetGradientEndColor(*gradient, MakeRgbColor(0, 0, 255));
  // Kind and angle were set before the percents and colours, so reading them here also shows that
  // the later setters left them alone.
  EXPECT_EQ(gradient->Spec().kind, 2);
  EXPECT_EQ(gradient->Spec().angle, 450);
  EXPECT_EQ(ColorToCOLORREF(gradient->Spec().start), RGB(255, 0, 0));
  EXPECT_EQ(ColorToCOLORREF(gradient->Spec().end), RGB(0, 0, 255));
  // The call answers with the rule it replaces: a new gradient is on the alternate rule, so that
  // comes back while winding is stored.
  EXPECT_EQ(SetFillSubKind(*gradient, FILLRULE_WINDING), FILLRULE_ALTERNATE);
  EXPECT_EQ(gradient->FillRule(), FILLRULE_WINDING);

  CPatternFill hatch(kHatchLineFamily);
  SetPatternForeground(hatch, MakeRgbColor(9, 9, 9));
  SetPatternBackground(hatch, MakeRgbColor(8, 8, 8));
  EXPECT_EQ(ColorToCOLORREF(*hatch.GetForeColor()), RGB(9, 9, 9));
  EXPECT_EQ(ColorToCOLORREF(*hatch.GetBackColor()), RGB(8, 8, 8));

  auto line = NewSolidLineFill(RGB(0, 0, 0));
  SetLineFillStyle(*line, 12);
  SetLineFillColor(*line, MakeRgbColor(0, 128, 0));
  EXPECT_EQ(line->DashStyle(), 12);
  EXPECT_EQ(ColorToCOLORREF(*line->GetForeColor()), RGB(0, 128, 0));

  // The pen's style byte keeps join, cap and flag apart.
  auto pen = NewPen();
  SetPenJoin(*pen, 2);
  SetPenCap(*pen, 3);
  SetPenFlag(*pen, true);
  // The cap sits in the low bits and the join starts at bit 3, so join 2 with cap 3 gives 16 + 3 =
  // 19, plus the flag's own bit.
  EXPECT_EQ(pen->flags, (2 << 3) | 3 | WIDEFLAG_SCALE_WITH_OBJECT);
  // Setting a field to zero has to clear its old bits, not merely OR in new ones; only the cap's 3
  // may be left afterwards.
  SetPenJoin(*pen, 0);
  SetPenFlag(*pen, false);
  EXPECT_EQ(pen->flags, 3);
  SetPenStyle(*pen, 5);
  SetPenValue(*pen, -900);
  SetPenSize(*pen, 40, 60);
  EXPECT_EQ(pen->dashStyle, 5);
  EXPECT_EQ(pen->nibAngle, -900);
  EXPECT_EQ(pen->widthX, 40);
  EXPECT_EQ(pen->widthY, 60);
  // The paint is the pen's own copy, and a second replaces the first.
  CSolidFill red(MakeRgbColor(255, 0, 0));
  ASSERT_TRUE(SetPenPaint(*pen, red));
  EXPECT_NE(pen->Paint(), &red);
  EXPECT_TRUE(pen->Paint()->Equals(red));
  ASSERT_TRUE(SetPenPaint(*pen, *NewNoFill()));
  EXPECT_EQ(pen->Paint()->Kind(), FILLKIND_NONE);
}

TEST(AttrMakers, PenSizesAndColourRecords) {
  const struct {
    double width, sx, sy;
    int32_t x, y;
  } sizes[] = {
      {10, 2, -3, 20, 30},
      {2.9, 1, 1, 2, 2},  // truncated
      {1, 1e300, std::numeric_limits<double>::quiet_NaN(), 2147483647, 0},
  };
  // The sign of a scale is dropped: 10 x -3 gives 30. A product beyond the 32-bit range ends at
  // 2147483647 and NaN gives 0; both must be settled before the conversion, because C++ leaves
  // converting such doubles to an integer undefined.
  for (const auto& s : sizes) {
    const geometry::PointL size = PenSizeFromWidth(s.width, s.sx, s.sy);
    EXPECT_EQ(size.x, s.x) << s.width;
    EXPECT_EQ(size.y, s.y) << s.width;
  }
  const ColorSpec c = MakeRgbColorSpec(RGB(10, 20, 30));
  EXPECT_EQ(c.Model(), COLORMODEL_RGB);
  EXPECT_EQ(c.value[0], 10);
  EXPECT_EQ(c.value[1], 20);
  EXPECT_EQ(c.value[2], 30);
  EXPECT_EQ(c.value[3], 0);
  EXPECT_EQ(c.id, 0);
  const uint8_t rgb[3] = {1, 2, 3};
  EXPECT_EQ(ColorToCOLORREF(ColorSpecFromRgb(rgb)), RGB(1, 2, 3));
  ColorSpec modelled = c;
  modelled.flags = 0xA0;
  // The model argument has to be cut to its low nibble: 0xA0 with 3 gives 0xA3, where a plain OR
  // of 0x13 would give 0xB3.
  SetColorSpecModel(modelled, 0x13);
  EXPECT_EQ(modelled.flags, 0xA3);  // only the low nibble changes
  geometry::BoundsL rect = {1, 2, 3, 4};
  ClearRect(rect);
  EXPECT_EQ(rect, (geometry::BoundsL{0, 0, 0, 0}));
}

}  // namespace
}  // namespace graphics
