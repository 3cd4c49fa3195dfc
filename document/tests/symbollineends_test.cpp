#include "document/symbollineends.h"

#include <gtest/gtest.h>

#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"

namespace document {
namespace {

using foundation::SharedRef;

int g_progress = 0;
void CountProgress() {
  ++g_progress;
}

class SymbolLineEndsTest : public test::DocumentTest {
 protected:
  // A picture of one rectangle (10 by 10) filled with red byte 9.
  CMetafileSymbol* EndPicture() {
    auto* picture = new CMetafileSymbol();
    CGroupSymbol* rect = test::RectSymbol({0, 0, 10, 10});
    auto fill = test::RedFill(9);
    rect->SetAttr3(fill.get(), 0);
    EXPECT_TRUE(picture->AppendChild(rect));
    return picture;
  }
  // Draws an open line from (0, 0) to (1000, 0) with the line ends in a line fill of red 5.
  void DrawLine(const graphics::CLineEnds& ends) {
    line = test::RedLine(5);
    ctx.SetFlags(graphics::RCFLAG_OUTPUT | graphics::RCFLAG_LINE_ENDS);
    ctx.SetLineEnds(&ends, false);
    ctx.SetLineFill(line.get(), false);
    const geometry::PointL points[2] = {{0, 0}, {1000, 0}};
    ASSERT_EQ(ctx.DrawPolyline(points, 2, false), 1);
  }
  std::unique_ptr<graphics::CSolidLineFill> line;
};

TEST_F(SymbolLineEndsTest, DefaultsAndStyles) {
  CSymbolLineEnds ends(2, 7);
  EXPECT_EQ(ends.Kind(), graphics::LINEENDS_SYMBOL);
  EXPECT_EQ(ends.Start().record.shape, 2);
  EXPECT_EQ(ends.EndOfLine().record.shape, 7);
  EXPECT_EQ(ends.Start().record.lengthScale, 100);
  EXPECT_EQ(ends.Start().record.useLineFill, 1);
  EXPECT_EQ(ends.BaseSize(), 3175);
  EXPECT_EQ(ends.SizeFactor(), 4);
  ends.SetStartSymbol(EndPicture());
  ends.SetStartStyle(3);
  EXPECT_FALSE(ends.Start().symbol);
  EXPECT_EQ(ends.Start().record.shape, 3);
}

TEST_F(SymbolLineEndsTest, ClonesCopyTheSymbolsAndCompareByMembers) {
  CSymbolLineEnds ends;
  CMetafileSymbol* picture = EndPicture();
  ends.SetEndSymbol(picture);
  std::unique_ptr<graphics::CAttribute> clone = ends.Clone();
  ASSERT_TRUE(clone);
  const auto& copy = static_cast<const CSymbolLineEnds&>(*clone);
  EXPECT_NE(copy.EndOfLine().symbol.Get(), picture);
  // The copied picture shares its child, so the two compare equal.
  EXPECT_TRUE(ends.Equals(copy));
  EXPECT_TRUE(copy.Equals(ends));

  CSymbolLineEnds other;
  other.SetEndSymbol(EndPicture());  // another child
  EXPECT_FALSE(ends.Equals(other));

  CSymbolLineEnds moved(*static_cast<const CSymbolLineEnds*>(clone.get()));
  moved.EndOfLine().record.xOffset = 5;
  EXPECT_FALSE(ends.Equals(moved));

  // Without symbols the shape ids decide.
  EXPECT_TRUE(CSymbolLineEnds(1, 2).Equals(CSymbolLineEnds(1, 2)));
  EXPECT_FALSE(CSymbolLineEnds(1, 2).Equals(CSymbolLineEnds(1, 3)));
  EXPECT_FALSE(CSymbolLineEnds(1, 2).Equals(graphics::CShapeLineEnds(1, 2)));
}

TEST_F(SymbolLineEndsTest, SymbolsDrawInTheEndBoxInTheLineColour) {
  CSymbolLineEnds ends;
  ends.SetEndSymbol(EndPicture());
  DrawLine(ends);
  ASSERT_EQ(drawn.size(), 2u);
  // The 10-unit square fills the 200-unit box of a thin line's 3175-unit shapes, its right
  // edge on the end point.
  const geometry::BoundsL& b = drawn[1].bounds;
  EXPECT_NEAR(b.left, 1000 - 3175, 1);
  EXPECT_EQ(b.right, 1000);
  EXPECT_NEAR(b.top, -1588, 1);
  EXPECT_NEAR(b.bottom, 1588, 1);
  EXPECT_EQ(drawn[1].fillRed, 5);
  EXPECT_EQ(drawn[1].lineRed, 5);
  EXPECT_EQ(ctx.LineEnds(), &ends);

  drawn.clear();
  ends.EndOfLine().record.useLineFill = 0;
  DrawLine(ends);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].fillRed, 9);
}

TEST_F(SymbolLineEndsTest, BuiltInShapesWithoutSymbolsAndNoProgress) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  g_progress = 0;
  foundation::RegisterHandlerAs<SymbolProgressHandler>(kSymbolProgressKey, &CountProgress);
  CSymbolLineEnds ends(2, 0);
  ends.SetEndSymbol(EndPicture());
  DrawLine(ends);
  // The line, the built-in arrow at the start, the symbol at the end.
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_EQ(g_progress, 0);
  EXPECT_NE(foundation::LookupTaskHandler(kSymbolProgressKey), nullptr);
  foundation::DestroyTaskRegistry(registry);
}

// A symbol whose bounds have no width is scaled as if it were one unit wide: its height then
// decides, and it fills the box's height on the tip. With the automatic size the box of a thin
// line is 2381 units.
TEST_F(SymbolLineEndsTest, ZeroWidthSymbolsAndTheAutomaticSize) {
  struct Case {
    int16_t baseSize;
    double box;
  };
  for (const Case& c : {Case{3175, 3175}, Case{graphics::kAutoLineEndSize, 2381}}) {
    drawn.clear();
    CSymbolLineEnds ends;
    auto* picture = new CMetafileSymbol();
    ASSERT_TRUE(picture->AppendChild(test::RectSymbol({0, 0, 0, 10})));
    ends.SetEndSymbol(picture);
    ends.SetSizes(c.baseSize, 4);
    DrawLine(ends);
    ASSERT_EQ(drawn.size(), 2u) << c.baseSize;
    const geometry::BoundsL& b = drawn[1].bounds;
    EXPECT_NEAR(b.top, -c.box / 2, 1) << c.baseSize;
    EXPECT_NEAR(b.bottom, c.box / 2, 1) << c.baseSize;
    EXPECT_NEAR(b.left, 1000, 1) << c.baseSize;
    EXPECT_NEAR(b.right, 1000, 1) << c.baseSize;
  }
}

}  // namespace
}  // namespace document
