// Text set along a path drawn on an off-screen bitmap of the headless display: round a
// circle and along an open curve, with what it measures and the placements it keeps.
#include "text/pathdraw.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "document/ellipseshape.h"
#include "document/pathshape.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "text/pathsettings.h"
#include "text/tests/textfixture.h"
#include "text/textdraw.h"

namespace text::test {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using SharedShape = foundation::SharedRef<document::CShape>;

// Size of the bitmap in pixels. At a hundred world units a pixel the page is 24000 units each way,
// so the shapes below keep their coordinates within 0 to 24000 to stay in the picture.
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 240;

class PathTextDrawTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    // Each step needs the one before it: the reference context is set up from the screen's device
    // context, and the off-screen one from the reference. The ASSERTs end the set-up at the first
    // failure.
    ASSERT_TRUE(m_reference.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_reference, kWidth, kHeight));
    // A hundred world units a pixel: the 2400-unit test font is 24 pixels high.
    m_ctx.SetWorldToView(geometry::AffineMatrix{0.01, 0, 0, 0.01, 0, 0});
    m_ctx.SetViewToDevice(geometry::kIdentityMatrix);
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    // The rectangle is in world units: 240 * 100 = 24000 covers the 240 pixels exactly. White is a
    // local used for this call alone, while the black fill set next stays current and is therefore
    // a member.
    m_ctx.FillRectangle({0, 0, kWidth * 100, kHeight * 100}, &white);
    m_ctx.SetInteriorFill(&m_black, false);
    m_ctx.SetLineFill(graphics::StockAttributes().invisibleLine.get(), false);
  }
  void TearDown() override {
    // Taken down in the reverse order of the set-up: both contexts let go of the device before the
    // screen's context is deleted, and the base fixture goes last.
    m_ctx.InitWithoutDevice();
    m_reference.InitWithoutDevice();
    DeleteDC(m_screen);
    TextBlockTest::TearDown();
  }
  platform::RgbImage Image() const {
    platform::Surface* surface = platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap());
    // The check does not stop the test, so a null surface yields an empty image instead of being
    // dereferenced.
    EXPECT_NE(surface, nullptr);
    return surface ? platform::SurfaceToRgb(*surface) : platform::RgbImage{};
  }
  // A composed text of the characters along the shape.
  foundation::SharedRef<CTextBlock> Along(const char* characters, const SharedShape& shape,
                                          int16_t startOption, int16_t side) {
    foundation::SharedRef<CTextBlock> block = Composed(characters);
    // The path's settings go into the block's own record, where drawing and measuring find them.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(AttachTextToPath(block->Layout(), *shape, startOption, side, 0, 0, 0, 0,
                                 Own(block)->Record()));
    return block;
  }

  // Declared before the contexts, so it is destroyed after them and outlives the context that has
  // it set.
  graphics::CSolidFill m_black{graphics::MakeRgbColor(0, 0, 0), 1};
  HDC m_screen = 0;
  graphics::CRenderContext m_reference;
  graphics::COffscreenContext m_ctx;
};

TEST_F(PathTextDrawTest, TextRoundACircleMatchesItsReferenceImage) {
  SharedShape circle(new document::CEllipseShape({3000, 3000, 21000, 21000}));
  foundation::SharedRef<CTextBlock> block = Along("Ink round a circle", circle, 0, 0);
  ASSERT_TRUE(IsPathText(&block->Record()));
  EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
  // Every character keeps its placement for the editor.
  EXPECT_EQ(block->Record().pathPoints.size(), 18u);
  // Spaces count as characters: 3 + 1 + 5 + 1 + 1 + 1 + 6 = 18. The record and its path object
  // must agree on the number.
  EXPECT_EQ(block->Record().pathText->placements.size(), 18u);
  EXPECT_EQ(testkit::CompareWithReference(Image(),
                                          std::string(INKSTRA_TEST_DATA) + "/text/path_circle.png"),
            "");
}

TEST_F(PathTextDrawTest, TextAlongAnOpenCurveMatchesItsReferenceImage) {
  // One cubic segment from pixel (35, 170) to pixel (225, 90); the two middle points are its
  // controls.
  const PointL points[] = {{3500, 17000}, {8000, 5000}, {16000, 22000}, {22500, 9000}};
  SharedShape curve(new document::CPathShape(document::PATHKIND_BEZIER, points, 4, 0));
  foundation::SharedRef<CTextBlock> block = Along("Along a curve", curve, 0, 0);
  EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
  EXPECT_EQ(testkit::CompareWithReference(Image(),
                                          std::string(INKSTRA_TEST_DATA) + "/text/path_curve.png"),
            "");
}

TEST_F(PathTextDrawTest, BoundsFollowThePath) {
  const PointL points[] = {{0, 20000}, {20000, 0}};
  SharedShape line(new document::CPathShape(0, points, 2, 0));
  foundation::SharedRef<CTextBlock> block = Along("Diagonal", line, 0, 2);
  BoundsL bounds = geometry::kEmptyBounds;
  // Measured without drawing first, so the bounds do not depend on placements left by an earlier
  // draw.
  ComputeTextBounds(m_ctx, *Own(block), 0, 0, bounds);
  ASSERT_FALSE(geometry::IsRectEmptyL(bounds));
  // Climbing from the lower left: wider than one line is high, and as tall as it is wide.
  EXPECT_GT(bounds.right - bounds.left, 3 * m_font.height);
  EXPECT_GT(bounds.bottom - bounds.top, 3 * m_font.height);
  // These two limits pin the text to the path's first point, (0, 20000): its left edge lies near 0
  // and its bottom near 20000.
  EXPECT_LT(bounds.left, 2000);
  EXPECT_GT(bounds.bottom, 16000);
}

TEST_F(PathTextDrawTest, AnEmptyPathTextDrawsNothingAndSucceeds) {
  SharedShape circle(new document::CEllipseShape({3000, 3000, 21000, 21000}));
  foundation::SharedRef<CTextBlock> block = Along("", circle, 0, 1);
  // No characters still gives 1, the same result as a text that was drawn, so callers need no
  // special case for empty text.
  EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
  EXPECT_TRUE(block->Record().pathPoints.empty());
}

}  // namespace
}  // namespace text::test
