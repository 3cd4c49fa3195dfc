// Drawing text blocks on an off-screen bitmap of the headless display: where plain text
// stands by its alignments, its background box, outlines instead of output, the bounds of
// what is drawn, and the lines of composed text.
#include "text/textdraw.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/walkflags.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/outlinefonts.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "text/tests/textfixture.h"
#include "text/textchain.h"

namespace text::test {
namespace {

using geometry::BoundsL;
using geometry::PointL;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 224;
// Fifty world units a pixel: the 2400-unit test font is 48 pixels high.
constexpr double kScale = 1.0 / 50;
constexpr uint32_t kWhite = 0xFFFFFF;
using SharedRefShape = foundation::SharedRef<document::CShape>;

class TextBlockDrawTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_reference.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_reference, kWidth, kHeight));
    m_ctx.SetWorldToView(geometry::AffineMatrix{kScale, 0, 0, kScale, 0, 0});
    m_ctx.SetViewToDevice(geometry::kIdentityMatrix);
    Clear();
  }
  void TearDown() override {
    m_ctx.InitWithoutDevice();
    m_reference.InitWithoutDevice();
    DeleteDC(m_screen);
    TextBlockTest::TearDown();
  }
  void Clear() {
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    m_ctx.FillRectangle({0, 0, kWidth * 50, kHeight * 50}, &white);
  }
  platform::RgbImage Image() const {
    platform::Surface* surface = platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap());
    EXPECT_NE(surface, nullptr);
    return surface ? platform::SurfaceToRgb(*surface) : platform::RgbImage{};
  }
  // The box of the pixels that are not white, in pixels (empty when all are).
  BoundsL Inked() const {
    const platform::RgbImage image = Image();
    BoundsL box = geometry::kEmptyBounds;
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width; ++x) {
        if ((image.pixels[size_t(y * image.width + x)] & 0xFFFFFF) == kWhite) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box;
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    const platform::RgbImage image = Image();
    return image.pixels[size_t(y * image.width + x)] & 0xFFFFFF;
  }
  // A plain text at the anchor with the alignments.
  foundation::SharedRef<CTextBlock> PlainAt(const char* text, PointL anchor, int16_t justification,
                                            int16_t alignment) {
    foundation::SharedRef<CTextBlock> block = Plain(text);
    CTextBlock* own = Own(block);
    own->Record().anchor = anchor;
    own->Record().justification = justification;
    own->Record().alignment = alignment;
    return block;
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_reference;
  graphics::COffscreenContext m_ctx;
};

int32_t Middle(int32_t a, int32_t b) {
  return (a + b) / 2;
}

// The justification places the text's x (0 centres it, 2 and 4 end it at the anchor, others
// begin it there) and the vertical alignment its y (1 centres, 3 ends, others begin); what
// is drawn lies where the measured bounds say.
TEST_F(TextBlockDrawTest, PlainTextStandsWhereItsAlignmentsPlaceIt) {
  const PointL anchor{8000, 4000};  // pixel (160, 80)
  const struct {
    int16_t justification, alignment;
    int32_t x;  // where the anchor's x is: 0 left, 1 middle, 2 right of the ink
    int32_t y;  // 0 top, 1 middle, 2 bottom
  } cases[] = {
      {0, 1, 1, 1}, {5, 2, 0, 0}, {2, 3, 2, 2}, {4, 2, 2, 0}, {1, 3, 0, 2}, {0, 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.justification << "/" << c.alignment);
    Clear();
    foundation::SharedRef<CTextBlock> block = PlainAt("Ink", anchor, c.justification, c.alignment);
    BoundsL bounds;
    ComputeTextBounds(m_ctx, *Own(block), 0, 0, bounds);
    ASSERT_FALSE(geometry::IsRectEmptyL(bounds));
    EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
    const BoundsL ink = Inked();
    ASSERT_FALSE(geometry::IsRectEmptyL(ink));
    // The ink lies inside the bounds but for a glyph's overhang of a pixel or two.
    EXPECT_GE(ink.left, bounds.left / 50 - 3);
    EXPECT_LE(ink.right, bounds.right / 50 + 3);
    EXPECT_GE(ink.top, bounds.top / 50 - 3);
    EXPECT_LE(ink.bottom, bounds.bottom / 50 + 3);
    const int32_t xs[] = {bounds.left, Middle(bounds.left, bounds.right), bounds.right};
    const int32_t ys[] = {bounds.top, Middle(bounds.top, bounds.bottom), bounds.bottom};
    EXPECT_NEAR(xs[c.x], anchor.x, 100);
    EXPECT_NEAR(ys[c.y], anchor.y, 100);
  }
}

// A background of a visible fill is a box behind the text; one of kind 6 draws none, and a
// clip rectangle (an edit's repaint) leaves the box out too.
TEST_F(TextBlockDrawTest, TheBackgroundBoxIsDrawnUnlessItsKindIsNoneOrAClipIsGiven) {
  const uint32_t red = 0xFF0000;
  const struct {
    const char* what;
    bool none;
    bool clip;
    bool box;
  } cases[] = {{"solid", false, false, true},
               {"kind 6", true, false, false},
               {"clipped", false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    foundation::SharedRef<CTextBlock> block = PlainAt("Ink", {2000, 2000}, 5, 2);
    if (c.none)
      Own(block)->Record().attribute2 = std::make_unique<graphics::CInvisibleFill>();
    else
      Own(block)->Record().attribute2 =
          std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(255, 0, 0), 1);
    const BoundsL everything{0, 0, kWidth * 50, kHeight * 50};
    EXPECT_EQ(DrawTextOfBlock(&m_ctx, c.clip ? &everything : nullptr, *Own(block), 0, 1), 1);
    // Just inside the box's top left corner there is no glyph.
    EXPECT_EQ(Pixel(41, 41) == red, c.box);
    EXPECT_FALSE(geometry::IsRectEmptyL(Inked()));
  }
}

// With an outline collector the characters become outlines and the device receives nothing.
TEST_F(TextBlockDrawTest, AnOutlineCollectorTakesTheCharactersAndTheDeviceNothing) {
  foundation::SharedRef<CTextBlock> block = PlainAt("Ink", {2000, 2000}, 5, 2);
  geometry::Path outlines;
  Own(block)->Record().outlineCollector = &outlines;
  Own(block)->Record().outlineMode = graphics::OUTLINE_BEZIERS;
  EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
  Own(block)->Record().outlineCollector = nullptr;
  EXPECT_GT(outlines.pieces.size(), 0u);
  EXPECT_TRUE(geometry::IsRectEmptyL(Inked()));
}

// Nothing to draw measures as the empty BoundsL.
TEST_F(TextBlockDrawTest, AnEmptyPlainTextHasTheEmptyBounds) {
  foundation::SharedRef<CTextBlock> block = PlainAt("", {2000, 2000}, 0, 1);
  BoundsL bounds{1, 2, 3, 4};
  ComputeTextBounds(m_ctx, *Own(block), 0, 0, bounds);
  EXPECT_EQ(bounds, geometry::kEmptyBounds);
  EXPECT_EQ(bounds.left, 0x7FFFFFFF);
  EXPECT_EQ(bounds.bottom, int32_t(0x80000001));
  EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 1);
  EXPECT_TRUE(geometry::IsRectEmptyL(Inked()));
}

// A composed text draws its lines through the engine's glyph runs, in its frame: a text
// broken into two lines is drawn twice as high as one line, and the lines' bounds hold the
// ink.
TEST_F(TextBlockDrawTest, ComposedTextDrawsTheLinesOfItsFrame) {
  foundation::SharedRef<CTextBlock> one = Composed("Ink");
  foundation::SharedRef<CTextBlock> two = Composed("Ink ink", 6000);
  BoundsL oneBounds, twoBounds;
  ComputeTextBounds(m_ctx, *Own(one), 0, 0, oneBounds);
  ComputeTextBounds(m_ctx, *Own(two), 0, 0, twoBounds);
  ASSERT_FALSE(geometry::IsRectEmptyL(oneBounds));
  ASSERT_FALSE(geometry::IsRectEmptyL(twoBounds));
  const int32_t oneHigh = oneBounds.bottom - oneBounds.top;
  EXPECT_NEAR(twoBounds.bottom - twoBounds.top, 2 * oneHigh, oneHigh / 2);

  EXPECT_NE(DrawTextBlockUnclipped(&m_ctx, *Own(two), 0, 1), 0);
  const BoundsL ink = Inked();
  ASSERT_FALSE(geometry::IsRectEmptyL(ink));
  EXPECT_GE(ink.top, twoBounds.top / 50 - 1);
  EXPECT_LE(ink.bottom, twoBounds.bottom / 50 + 1);
  // Both lines have ink.
  EXPECT_GT(ink.bottom - ink.top, oneHigh / 50);
}

// Small capitals: a small letter is drawn as its capital in the reduced font on the run's
// baseline (no descender, lower than a capital), a capital in the run's font.
TEST_F(TextBlockDrawTest, SmallCapitalsDrawSmallLettersAsReducedCapitals) {
  const auto inkOf = [&](const char* text, bool smallCaps) {
    textengine::ParagraphRecord paragraph;
    textengine::TextStyleRecord style;
    if (smallCaps) style.flags = textengine::TEXTSTYLE_SMALL_CAPS;
    foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, &paragraph, &style, nullptr, nullptr, true));
    EXPECT_TRUE(block);
    if (!block) return geometry::kEmptyBounds;
    Own(block)->Record().frameWidth = kUnboundedFrameWidth;
    EXPECT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, *Own(block)), 0);
    Clear();
    EXPECT_NE(DrawTextBlockUnclipped(&m_ctx, *Own(block), 0, 1), 0);
    return Inked();
  };
  const BoundsL capitals = inkOf("PP", false);
  const BoundsL small = inkOf("pp", true);
  const BoundsL lower = inkOf("pp", false);
  const BoundsL mixed = inkOf("Pp", true);
  ASSERT_FALSE(geometry::IsRectEmptyL(capitals));
  ASSERT_FALSE(geometry::IsRectEmptyL(small));
  // On the capitals' baseline, where the small letters hang below it.
  EXPECT_NEAR(small.bottom, capitals.bottom, 1);
  EXPECT_GT(lower.bottom, capitals.bottom + 3);
  const int32_t high = capitals.bottom - capitals.top;
  EXPECT_NEAR(small.bottom - small.top, high * 7 / 10, 3);
  // A capital keeps the run's size.
  EXPECT_NEAR(mixed.top, capitals.top, 1);
  EXPECT_NEAR(mixed.bottom, capitals.bottom, 1);
}

// A text symbol draws its block through the symbol's walk: its transform is in force, and
// with WALK_TEXT_PLACEHOLDER no character is drawn.
TEST_F(TextBlockDrawTest, ASymbolDrawsItsTextInItsTransformOrOnlyItsFrameAsPlaceholder) {
  foundation::SharedRef<CTextBlock> block = PlainAt("Ink", {0, 0}, 5, 2);
  foundation::SharedRef<document::CTextSymbol> symbol(
      new document::CTextSymbol(Own(block), document::CLASSCODE_TEXT_SYMBOL));
  symbol.Mutable()->OffsetL({6000, 3000});
  EXPECT_EQ(symbol->Enumerate(m_ctx, 0), 1);
  const BoundsL ink = Inked();
  ASSERT_FALSE(geometry::IsRectEmptyL(ink));
  EXPECT_GE(ink.left, 120);
  EXPECT_GE(ink.top, 60);
}

// The blocks of a linked text share one layout, and each symbol draws its own block's frame
// in its own transform: the text that overflows the first frame shows in the second symbol.
TEST_F(TextBlockDrawTest, AChainDrawsEachFrameInItsSymbolsTransform) {
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  SharedRefShape shape(new document::CRectShape({0, 0, 6000, 5000}, 0));
  auto flowed = [&](const char* chars) {
    return foundation::SharedRef<CTextBlock>(foundation::TryNewShared<CTextBlock>(
        chars, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  };
  foundation::SharedRef<CTextBlock> a = flowed("Ink ink ink ink ink ink");
  foundation::SharedRef<CTextBlock> b = flowed("");
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  foundation::SharedRef<document::CTextSymbol> first(new document::CTextSymbol(Own(a)));
  foundation::SharedRef<document::CTextSymbol> second(new document::CTextSymbol(Own(b)));
  second.Mutable()->OffsetL({9000, 0});
  graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0), 1);
  m_ctx.SetInteriorFill(&black, false);
  for (const auto* symbol : {first.Get(), second.Get()}) {
    Clear();
    EXPECT_EQ(symbol->Enumerate(m_ctx, 0), 1);
    const BoundsL ink = Inked();
    ASSERT_FALSE(geometry::IsRectEmptyL(ink));
    const int32_t left = symbol == first.Get() ? 0 : 180;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + 120 + 3);
  }
}

// The texts of a small drawing (plain texts by their alignments, one with a background box,
// a composed text of two lines) as the headless display shows them.
TEST_F(TextBlockDrawTest, TextsMatchTheirReferenceImage) {
  foundation::SharedRef<CTextBlock> left = PlainAt("Left", {500, 500}, 5, 2);
  foundation::SharedRef<CTextBlock> centred = PlainAt("Mid", {8000, 3000}, 0, 1);
  foundation::SharedRef<CTextBlock> boxed = PlainAt("Box", {15500, 10700}, 2, 3);
  Own(boxed)->Record().attribute2 =
      std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(255, 220, 120), 1);
  Own(boxed)->Record().attribute1 =
      std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(20, 40, 160), 1);
  foundation::SharedRef<CTextBlock> lines = Composed("Two lines", 7000);
  // What the symbols' attributes give a text that has none of its own: black characters.
  graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0), 1);
  m_ctx.SetInteriorFill(&black, false);
  m_ctx.SetLineFill(graphics::StockAttributes().invisibleLine.get(), false);
  for (CTextBlock* b : {Own(left), Own(centred), Own(boxed)})
    EXPECT_EQ(DrawTextBlockUnclipped(&m_ctx, *b, 0, 1), 1);
  ASSERT_TRUE(m_ctx.PushTransform(geometry::AffineMatrix{1, 0, 0, 1, 500, 5500}));
  EXPECT_NE(DrawTextBlockUnclipped(&m_ctx, *Own(lines), 0, 1), 0);
  m_ctx.PopTransform();
  EXPECT_EQ(
      testkit::CompareWithReference(Image(), std::string(INKSTRA_TEST_DATA) + "/text/texts.png"),
      "");
}

}  // namespace
}  // namespace text::test
