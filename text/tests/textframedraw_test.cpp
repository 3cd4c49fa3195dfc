// The frame an edited text shows around it.
#include "text/textframedraw.h"

#include <gtest/gtest.h>

#include "document/rectshape.h"
#include "graphics/engine.h"
#include "text/tests/editorfixture.h"

namespace text {
namespace {

using geometry::BoundsL;
using TextFrameTest = test::EditorTest;

// The rectangle the text flows in: document units, 50 a pixel.
constexpr BoundsL kContainer{2000, 1000, 12000, 4000};

// The channels are unpacked from 0xRRGGBB. White fails although its blue of 255 passes, because
// its red of 255 is not below 64.
bool IsBlue(uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return b > 128 && r < 64 && g < 64;
}

foundation::SharedRef<CTextBlock> FramedText(const graphics::FontRecord& font) {
  // The block keeps its own reference on the shape.
  const foundation::SharedRef<document::CRectShape> shape(
      foundation::TryNewShared<document::CRectShape>(kContainer));
  textengine::ParagraphRecord paragraph;
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "Framed", &font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get(), nullptr, true));
  EXPECT_TRUE(block);
  if (block) RecomposeTextBlock(*block.Mutable());
  return block;
}

TEST_F(TextFrameTest, OnlyTextInARectangleHasAFrameAndItsAreaTakesInTheMargin) {
  const foundation::SharedRef<CTextBlock> framed = FramedText(m_font);
  EXPECT_EQ(TextFrameRect(*framed), kContainer);
  const int32_t out = kTextFrameMargin + 1;
  // The matrix only translates, by 100 and 200, so the left edge becomes 2000 - out + 100 and the
  // bottom edge 4000 + out + 200.
  EXPECT_EQ(TextFrameArea(*framed, {1, 0, 0, 1, 100, 200}),
            (BoundsL{kContainer.left - out + 100, kContainer.top - out + 200,
                     kContainer.right + out + 100, kContainer.bottom + out + 200}));
  // Neither block has a flow shape. The area must stay empty as well, so the margin may not be
  // added to an empty rectangle, which would give it a size.
  for (const foundation::SharedRef<CTextBlock>& other : {Composed("Free"), Plain("Plain")}) {
    EXPECT_TRUE(geometry::IsRectEmptyL(TextFrameRect(*other)));
    EXPECT_TRUE(geometry::IsRectEmptyL(TextFrameArea(*other, geometry::kIdentityMatrix)));
  }
}

TEST_F(TextFrameTest, FrameDrawnOnlyWhenAskedAndNotEmptyInBlueOrItsOwnColour) {
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  struct Case {
    BoundsL frame;
    bool draw;
    bool highlighted;
    bool drawn;
  };
  const Case cases[] = {
      {{1000, 1000, 9000, 4000}, true, true, true},
      {{1000, 1000, 9000, 4000}, true, false, true},
      {{1000, 1000, 9000, 4000}, false, true, false},
      {{1000, 1000, 1000, 4000}, true, true, false},  // no width
      {{1000, 4000, 9000, 4000}, true, true, false},  // no height
  };
  for (const Case& c : cases) {
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    m_context.FillRectangle({0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel}, &white);
    // The white fill must not count in the bounds that are compared at the end of the pass.
    m_context.ResetBounds();
    // The text's own transform moves the outline by 1000 units (20 pixels) to the right.
    geometry::TransformRecord moved;
    moved.matrix = {1, 0, 0, 1, 1000, 0};
    // The result is 1 even in the cases that draw nothing, so only the pixels tell whether a frame
    // appeared.
    EXPECT_EQ(DrawTextSymbolFrame(m_context, c.frame, c.draw, moved, c.highlighted, red, 500), 1);
    const platform::RgbImage image = Pixels();
    // Pixel (30, 50) lies at 1500, 2500 in units. The widened and moved left edge falls there:
    // 1000 - 500 + 1000 = 1500. The frame with no width would show here too if it were widened
    // before the test for emptiness.
    const uint32_t pixel = image.pixels[size_t(50) * size_t(image.width) + size_t(30)];
    const bool blue = IsBlue(pixel);
    // White has a red of 255 as well, so the low blue is what tells a red frame from the
    // background.
    const bool isRed = ((pixel >> 16) & 0xFF) > 128 && (pixel & 0xFF) < 64;
    EXPECT_EQ(blue || isRed, c.drawn) << c.frame.left << "," << c.frame.top;
    if (c.drawn) {
      EXPECT_EQ(blue, c.highlighted);
      // The widened rectangle was taken into the bounds.
      EXPECT_EQ(m_context.GetBounds().left, c.frame.left - 500 + 1000);
    }
  }
}

}  // namespace
}  // namespace text
