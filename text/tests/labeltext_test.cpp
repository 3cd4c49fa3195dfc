// Labels of line lengths: the anchor, the direction and the fit of the text, and the measure
// label's value.
#include "text/labeltext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/textsymbol.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "text/tests/textfixture.h"
#include "text/textsymbolstream.h"

namespace text {
namespace {

using foundation::SharedRef;
using geometry::PointL;
using test::TextBlockTest;

TEST(LabelPlacement, TheAnchorByPlacementAndTheAngleReadsUpright) {
  struct Case {
    PointL a, b;
    int16_t placement;
    PointL anchor;
    int16_t angle;
  };
  const Case cases[] = {
      {{0, 0}, {1000, 0}, 0, {500, 0}, 0},
      {{1000, 0}, {0, 0}, 0, {500, 0}, 0},
      {{0, 0}, {1000, 0}, 4, {1000, 0}, 0},
      {{0, 0}, {1000, 0}, 5, {0, 0}, 0},
      {{1000, 0}, {0, 0}, 4, {1000, 0}, 0},
      // A vertical line: the right end is the upper one, the left end the lower one.
      {{50, 0}, {50, 800}, 4, {50, 0}, 900},
      {{50, 0}, {50, 800}, 5, {50, 800}, 900},
      {{50, 800}, {50, 0}, 4, {50, 0}, 900},
      {{-3, -3}, {4, 4}, 0, {0, 0}, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " " << c.placement);
    const PointL anchor = LabelAnchor(c.a, c.b, c.placement);
    EXPECT_EQ(anchor.x, c.anchor.x);
    EXPECT_EQ(anchor.y, c.anchor.y);
    const int16_t angle = LabelAngle(c.a, c.b);
    EXPECT_GE(angle, -1799);
    EXPECT_LE(angle, 1800);
    // Upright: never in the half turn from 90 to 270 degrees.
    const int16_t turned = int16_t((angle + 3600) % 3600);
    EXPECT_FALSE(turned > 900 && turned <= 2700) << angle;
    if (c.angle == 0) {
      EXPECT_EQ(angle, 0);
    }
  }
}

TEST_F(TextBlockTest, APageLabelIsATenPointArialTextSymbolAtTheOriginUntilMoved) {
  EXPECT_FALSE(MakeLabelTextSymbol(""));
  SharedRef<document::CSymbol> symbol = MakeLabelTextSymbol("drawing.ik4 - Page: 2");
  ASSERT_TRUE(symbol);
  const auto* textSymbol = dynamic_cast<const document::CTextSymbol*>(symbol.Get());
  ASSERT_TRUE(textSymbol && textSymbol->Block());
  const auto* block = static_cast<const CTextBlock*>(textSymbol->Block());
  EXPECT_EQ(TextOf(*block), "drawing.ik4 - Page: 2");
  const graphics::FontRecord* font = block->TextFont();
  ASSERT_TRUE(font);
  EXPECT_STREQ(font->faceName, "Arial");
  EXPECT_EQ(font->height, kPageLabelTextHeight);
  EXPECT_EQ(font->weight, FW_NORMAL);
  // Its box hangs from the origin, and moves whole with the symbol.
  const geometry::BoundsL at = symbol->GetBounds();
  ASSERT_FALSE(geometry::IsRectEmptyL(at));
  EXPECT_NEAR(at.left, 0, 400);
  EXPECT_NEAR(at.top, 0, 400);
  EXPECT_GT(at.right - at.left, 10 * kPageLabelTextHeight / 2);
  symbol.Mutable()->MoveToL({6350, 6350});
  const geometry::BoundsL moved = symbol->GetBounds();
  EXPECT_EQ(moved.left - at.left, 6350);
  EXPECT_EQ(moved.top - at.top, 6350);
}

TEST_F(TextBlockTest, ALabelIsPlainTextTurnedToItsLineAndMovedToItsAnchor) {
  const graphics::CSolidLineFill line(graphics::ColorSpec{});
  geometry::TransformRecord transform;
  geometry::BoundsL box;
  int16_t fits = -1;
  SharedRef<CTextBlock> block(BuildLabelTextBlock(PointL{0, 0}, PointL{1000, 0}, "L", "long", "",
                                                  &line, &m_font, 0, 1, transform, box, fits));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Record().plain, 1);
  EXPECT_EQ(block->Record().kind, TEXTKIND_LABEL);
  EXPECT_EQ(block->Record().text.substr(0, 2), "L ");
  EXPECT_EQ(block->Record().text.substr(block->Record().text.size() - 5), " long");
  EXPECT_EQ(GetTextJustification(block->Record()), 0);
  EXPECT_EQ(GetTextAlignment(block->Record()), 1);
  EXPECT_EQ(transform.matrix.dx, 500);
  EXPECT_EQ(transform.matrix.dy, 0);
  EXPECT_DOUBLE_EQ(transform.matrix.m11, 1.0);
  EXPECT_NEAR(transform.matrix.m12, 0.0, 1e-12);
  EXPECT_FALSE(geometry::IsRectEmptyL(box));
  EXPECT_EQ(fits, 0);

  // The reversed line turns the text a half turn more: it reads upright the same way.
  geometry::TransformRecord reversed;
  SharedRef<CTextBlock> again(BuildLabelTextBlock(PointL{1000, 0}, PointL{0, 0}, "L", "long", "",
                                                  &line, &m_font, 0, 1, reversed, box, fits));
  ASSERT_TRUE(again);
  EXPECT_EQ(reversed.matrix.dx, 500);
  EXPECT_NEAR(reversed.matrix.m11, 1.0, 1e-12);
}

TEST_F(TextBlockTest, ALabelFitsALineOfFourThirdsOfItsWidth) {
  const graphics::CSolidLineFill line(graphics::ColorSpec{});
  geometry::TransformRecord transform;
  geometry::BoundsL box;
  int16_t fits = 0;
  const auto label = [&](int32_t length) {
    SharedRef<CTextBlock> block(BuildLabelTextBlock(PointL{0, 0}, PointL{length, 0}, "", "", "",
                                                    &line, &m_font, 0, 2, transform, box, fits));
    EXPECT_TRUE(block);
    return box.right - box.left;
  };
  // The length is shown in whole units: lengths of as many digits give boxes of one width.
  const int32_t width = label(5000);
  ASSERT_GT(width, 1000);
  const int32_t exact = int32_t(int64_t(width) * 4 / 3);
  ASSERT_GE(exact, 1000);
  ASSERT_LT(exact, 10000);
  EXPECT_EQ(label(exact), width);
  EXPECT_EQ(fits, 1);
  EXPECT_EQ(label(exact - 1), width);
  EXPECT_EQ(fits, 0);
}

TEST_F(TextBlockTest, ALabelValueGoesIntoACopyOfTheLabelsBlock) {
  CMeasureLabel label;
  foundation::UnitDef inches;
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
  inches.decimals = 2;
  label.SetValue(0, inches);
  label.prefix = "L";
  SharedRef<CTextBlock> old = Plain("before");
  EXPECT_EQ(AttachTextBlock(Own(old), label), 1);
  EXPECT_EQ(label.SetLabelValue(50800), 1);
  const CTextBlock* now = AsTextBlock(label.Block());
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old.Get());
  EXPECT_EQ(now->Owner(), &label);
  std::string value;
  foundation::FormatMeasurement(value, 50800, true, inches);
  EXPECT_EQ(now->Record().text, "L" + value);
  EXPECT_EQ(old->Record().text, "before");
  EXPECT_EQ(label.FormatValue().empty(), false);
  // Without a block the text stays as it is.
  CMeasureLabel bare;
  EXPECT_EQ(bare.SetLabelValue(100), 1);
  EXPECT_EQ(bare.Block(), nullptr);
}

}  // namespace
}  // namespace text

namespace text::test {
namespace {

// A label made from the dimension settings keeps the low seven bits of the unit's flags and
// centres its text; its value then reads as the prefix, the length and the unit, and nothing
// after an empty suffix.
TEST_F(TextBlockTest, ALabelOfTheSettingsShowsPrefixValueAndUnit) {
  foundation::UnitDef inches;
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
  inches.decimals = 2;
  const uint8_t own = inches.flags;
  inches.flags = uint8_t(own | 0x80);
  foundation::SharedRef<CTextBlock> block = Plain("x");
  CTextBlock* given = Own(block);
  foundation::SharedRef<CMeasureLabel> label(new CMeasureLabel(inches, given, "L", ""));
  EXPECT_EQ(label->Unit().flags, own);
  EXPECT_EQ(label->Unit().decimals, 2);
  EXPECT_EQ(label->prefix, "L");
  const CTextBlock* centred = AsTextBlock(label->Block());
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(GetTextJustification(centred->Record()), textengine::ALIGN_CENTRE);
  EXPECT_EQ(GetTextAlignment(centred->Record()), VALIGN_MIDDLE);
  // The block given is another holder's too: it keeps its own placement.
  EXPECT_EQ(GetTextJustification(given->Record()), kDefaultJustification);

  EXPECT_EQ(label.Mutable()->SetLabelValue(50800), 1);
  const CTextBlock* now = AsTextBlock(label->Block());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->Record().text, "L2.00 in");
}

}  // namespace
}  // namespace text::test
