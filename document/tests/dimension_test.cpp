/*
 * Builds dimension symbols from two measured points and a text point, then checks the line
 * segments that the layout gives them. RecomputeDimension fills numbered line slots that the tests
 * read back: 0 and 1 hold the extension lines, 2 the dimension line or the first outside arrow, 3
 * a leader or the second outside arrow. Drawing through Enumerate runs the same layout when it is
 * needed, and takes the context's transform into account. Changing a setting marks the symbol
 * dirty, and the next layout clears the mark. The remaining tests cover extreme values, conversion
 * to a picture and creation by class code.
 */
#include "document/dimension.h"

#include <gtest/gtest.h>

#include <limits>

#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/symbolclasses.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

using DimensionTest = DocumentTest;

struct Segment {
  geometry::PointL a;
  geometry::PointL b;
};

// An empty slot gives (-1,-1) at both ends, which no test expects, so a missing line shows up as a
// mismatch and not as a null dereference. The cast relies on the layout storing line shapes in its
// slots.
Segment SegmentOf(const CDimensionSymbol& d, int index) {
  const auto* line = static_cast<const CLineShape*>(d.Line(index));
  if (!line) return {{-1, -1}, {-1, -1}};
  return {line->Start(), line->End()};
}

void ExpectSegment(const CDimensionSymbol& d, int index, geometry::PointL a, geometry::PointL b) {
  const Segment s = SegmentOf(d, index);
  EXPECT_EQ(s.a.x, a.x) << index;
  EXPECT_EQ(s.a.y, a.y) << index;
  EXPECT_EQ(s.b.x, b.x) << index;
  EXPECT_EQ(s.b.y, b.y) << index;
}

// Measures 10000 along the x axis; the y of the text point sets the height of the dimension line.
CDimensionSymbol Horizontal(geometry::PointL text, bool outside = false) {
  return CDimensionSymbol(DIMKIND_HORIZONTAL, nullptr, {0, 0}, {10000, 0}, text, 0, 0, 0, 0, true,
                          kDefaultDimExtension, kDefaultDimGap, kDefaultOutsideArrowLength, true,
                          outside);
}

// The extension lines start 2540 (the gap) from the anchors and run 3175 (the extension) past the
// dimension line at y 5000, hence 8175. With the text between the anchors, slot 3 stays empty.
TEST_F(DimensionTest, HorizontalLayout) {
  CDimensionSymbol d = Horizontal({5000, 5000});
  d.RecomputeDimension();
  ExpectSegment(d, 0, {0, 2540}, {0, 8175});
  ExpectSegment(d, 1, {10000, 2540}, {10000, 8175});
  ExpectSegment(d, 2, {0, 5000}, {10000, 5000});
  EXPECT_EQ(d.Line(3), nullptr);
  EXPECT_EQ(d.GetMeasuredLength(), 10000);
  EXPECT_EQ(d.GetSymbolDirtyMark(), 0);
}

// The text lies 3000 before the first anchor, so the dimension line keeps its span and the leader
// joins the text to its nearer end.
TEST_F(DimensionTest, ATextOutsideGetsALeader) {
  CDimensionSymbol d = Horizontal({-3000, 5000});
  d.RecomputeDimension();
  ExpectSegment(d, 2, {0, 5000}, {10000, 5000});
  ExpectSegment(d, 3, {-3000, 5000}, {0, 5000});
}

// Each arrow line is 12700 long and ends at its anchor's x, coming from outside: 0 - 12700 =
// -12700 and 10000 + 12700 = 22700. No line is left between the anchors.
TEST_F(DimensionTest, OutsideArrows) {
  CDimensionSymbol d = Horizontal({5000, 5000}, true);
  d.RecomputeDimension();
  ExpectSegment(d, 2, {-12700, 5000}, {0, 5000});
  ExpectSegment(d, 3, {22700, 5000}, {10000, 5000});
}

// The anchors are given in descending order on purpose: the layout swaps them by x for a
// horizontal dimension and by y for a vertical one.
TEST_F(DimensionTest, AnchorsAreOrderedAndVerticalSwapsTheAxes) {
  CDimensionSymbol d(DIMKIND_HORIZONTAL, nullptr, {10000, 0}, {0, 0}, {5000, 5000}, 0, 0, 0, 0,
                     true);
  d.RecomputeDimension();
  EXPECT_EQ(d.GetAnchor1().x, 0);
  EXPECT_EQ(d.GetAnchor2().x, 10000);

  CDimensionSymbol v(DIMKIND_VERTICAL, nullptr, {0, 10000}, {0, 0}, {5000, 5000}, 0, 0, 0, 0, true);
  v.RecomputeDimension();
  EXPECT_EQ(v.GetAnchor1().y, 0);
  ExpectSegment(v, 0, {2540, 0}, {8175, 0});
  ExpectSegment(v, 2, {5000, 0}, {5000, 10000});
  EXPECT_EQ(v.GetMeasuredLength(), 10000);
}

TEST_F(DimensionTest, TextAngleByOrientation) {
  // Angles are in tenths of a degree. The first two rows share their points, so the orientation
  // alone turns 0 into 1800.
  struct Case {
    int16_t orientation;
    geometry::PointL a2;
    geometry::PointL text;
    int16_t angle;
  };
  // A horizontal dimension with the text below (greater y) computes 1800; a plumb aligned one
  // with the text on the left 900; an aligned one at 45 degrees 450.
  for (const Case& c : {Case{DIMTEXT_ALIGNED_FACE_UP, {10000, 0}, {5000, 5000}, 0},
                        Case{DIMTEXT_TOWARDS_SYMBOL, {10000, 0}, {5000, 5000}, 1800},
                        Case{DIMTEXT_HORIZ_VERT, {0, 10000}, {-5000, 5000}, 900},
                        Case{DIMTEXT_HORIZ_VERT, {10000, -10000}, {0, -10000}, 0}}) {
    CDimensionSymbol d(DIMKIND_ALIGNED, nullptr, {0, 0}, c.a2, c.text, c.orientation, 0, 0, 0,
                       true);
    d.SetTextOrientation(c.orientation, 0);
    d.RecomputeDimension();
    EXPECT_EQ(d.TextAngle(), c.angle) << c.orientation;
  }
}

// The direction (3000,4000) and the text vector (-4000,3000) have a dot product of 0, so the text
// sits exactly at the start of the dimension line and needs no leader. The measured length is the
// 3-4-5 hypotenuse, 5000.
TEST_F(DimensionTest, AlignedLayoutUsesTheFeetOfThePerpendiculars) {
  CDimensionSymbol d(DIMKIND_ALIGNED, nullptr, {0, 0}, {3000, 4000}, {-4000, 3000}, 1, 0, 0, 0,
                     true);
  d.RecomputeDimension();
  // The text point lies 5000 from the anchors' line along its normal.
  ExpectSegment(d, 2, {-4000, 3000}, {-1000, 7000});
  EXPECT_EQ(d.GetMeasuredLength(), 5000);
  EXPECT_EQ(d.Line(3), nullptr);
}

TEST_F(DimensionTest, BadValuesRecomputeWithoutFault) {
  const int32_t big = std::numeric_limits<int32_t>::max();
  // One above the minimum, so that its negation still fits in 32 bits.
  const int32_t small = std::numeric_limits<int32_t>::min() + 1;
  // Kind 9 is none of the three kinds and must still lay out.
  for (int16_t kind : {int16_t(DIMKIND_HORIZONTAL), int16_t(DIMKIND_VERTICAL),
                       int16_t(DIMKIND_ALIGNED), int16_t(9)}) {
    for (geometry::PointL a2 :
         {geometry::PointL{0, 0}, geometry::PointL{big, small}, geometry::PointL{small, big}}) {
      CDimensionSymbol d(kind, nullptr, {0, 0}, a2, {big, big}, 4, 32767, 3, 2, true, big, small,
                         big, true, true);
      d.RecomputeDimension();
      // The diagonal between the extreme points is about 3037000498, more than an int32_t can
      // hold, so a wrapped length would show as a negative number here.
      EXPECT_GE(d.GetMeasuredLength(), 0);
      // Drawing and measuring go through the same layout.
      EXPECT_EQ(d.Enumerate(ctx, 0), 1);
      (void)d.GetBounds();
    }
  }
}

// The first draw lays out without a call to RecomputeDimension. The second must notice that the
// transform has changed although the symbol is not dirty. The text height doubles to 10000, but
// the extension stays 3175, which gives 13175.
TEST_F(DimensionTest, DrawingUnderAnotherPlacementLaysOutAgain) {
  CDimensionSymbol d = Horizontal({5000, 5000});
  EXPECT_EQ(d.Enumerate(ctx, 0), 1);
  EXPECT_EQ(d.GetSymbolDirtyMark(), 0);
  geometry::AffineMatrix zoom = geometry::kIdentityMatrix;
  zoom.m11 = zoom.m22 = 2;
  ASSERT_TRUE(ctx.PushTransform(zoom));
  EXPECT_EQ(d.Enumerate(ctx, 0), 1);
  ctx.PopTransform();
  EXPECT_EQ(d.Placement().m11, 2);
  // Anchors doubled, the gap the same.
  ExpectSegment(d, 0, {0, 2540}, {0, 13175});
  EXPECT_EQ(d.GetMeasuredLength(), 20000);
  // Drawing must leave the transform stack balanced.
  EXPECT_EQ(ctx.Transform().TransformCount(), 0);
}

TEST_F(DimensionTest, SettingsAndConversion) {
  CDimensionSymbol d = Horizontal({5000, 5000});
  DimensionSettings s;
  // A KEEP bit makes the apply step pass over that field, so the gap of 1 set below must not reach
  // the symbol.
  s.unchanged = DimensionSettings::KEEP_GAP;
  s.extension = 1000;
  s.gap = 1;
  s.outsideArrows = true;
  s.format.prefix = "L=";
  ApplyDimensionSettings(d, s);
  EXPECT_EQ(d.Extension(), 1000);
  EXPECT_EQ(d.Gap(), kDefaultDimGap);
  EXPECT_TRUE(d.UsesOutsideArrows());
  EXPECT_EQ(d.GetSymbolDirtyMark(), 1);
  d.RecomputeDimension();
  EXPECT_EQ(d.ValueText().rfind("L=", 0), 0u);

  // The caller owns the returned picture. Its four children match the four line slots: two
  // extension lines and two outside arrows. With both settings off, only the dimension line
  // remains.
  std::unique_ptr<CMetafileSymbol> picture(d.ConvertDimensionToPicture());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Children().GetCount(), 4u);
  d.SetShowExtensions(false);
  d.SetOutsideArrows(false);
  picture.reset(d.ConvertDimensionToPicture());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Children().GetCount(), 1u);
}

TEST_F(DimensionTest, TheClassCodesMakeTheThreeKinds) {
  RegisterDimensionClasses();
  for (auto [code, kind] : {std::pair{CLASSCODE_DIMENSION_1, DIMKIND_HORIZONTAL},
                            std::pair{CLASSCODE_DIMENSION_2, DIMKIND_VERTICAL},
                            std::pair{CLASSCODE_DIMENSION_3, DIMKIND_ALIGNED}}) {
    std::unique_ptr<CSymbol> s = CreateSymbolForClassCode(code);
    ASSERT_NE(s, nullptr);
    // This check must come before the static_cast below, which does no checking of its own.
    ASSERT_EQ(s->Type(), SYMTYPE_DIMENSION);
    const auto& d = static_cast<const CDimensionSymbol&>(*s);
    EXPECT_EQ(d.DimKind(), kind);
    EXPECT_EQ(d.ClassCode(), code);
    EXPECT_EQ(d.TextOrientation(), -1);
    EXPECT_TRUE(d.ShowsText());
    EXPECT_TRUE(d.ShowsExtensions());
    EXPECT_FALSE(d.UsesOutsideArrows());
    EXPECT_EQ(d.Gap(), kDefaultDimGap);
    // Clears the factory for this code, so that the registration does not carry over into later
    // tests.
    RegisterSymbolClass(code, nullptr);
  }
}

}  // namespace
}  // namespace document::test
