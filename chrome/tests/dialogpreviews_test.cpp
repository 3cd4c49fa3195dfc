// The owner-drawn previews of dialogs, painted through real owner-drawn items and read back
// from the screen: Page Setup's margins, tile lines and page fill, the Line dialog's stroke
// and red centre line, the gradient editor's bands, and the symbol fill's background task.
#include "chrome/dialogpreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chrome/tests/preview_fixture.h"
#include "document/symbolfill.h"
#include "graphics/colorrecord.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "printing/backgroundtask.h"

namespace chrome {
namespace {

using chrometest::PreviewTest;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr uint32_t kLightGrey = 0xC0C0C0, kTileGrey = 0x808080;

// A square page of 100000 units in a 120 x 100 item: about 90 pixels on each side, centred
// at (60, 50), its half-inch-ish margins of 10000 units 9 pixels inside.
PageSetupPreview SquarePage() {
  PageSetupPreview p;
  p.width = p.height = 100000;
  p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 10000;
  return p;
}

class PageSetupPreviewTest : public PreviewTest {
 protected:
  platform::RgbImage Draw(const PageSetupPreview& p) {
    if (!m_item) {
      Item(kPageSetupPreviewId, 120, 100,
           [this](const DRAWITEMSTRUCT& item) { DrawPageSetupPreview(item, m_preview); });
    }
    m_preview = p;
    Repaint([this](const DRAWITEMSTRUCT& item) { DrawPageSetupPreview(item, m_preview); });
    return Shot();
  }
  PageSetupPreview m_preview;
};

TEST_F(PageSetupPreviewTest, MarginsThatMeetOrCrossDrawNoFrame) {
  const struct {
    const char* name;
    int32_t left, right, top, bottom;
    bool frame;
  } cases[] = {
      {"room between", 10000, 10000, 10000, 10000, true},
      {"left and right meet", 50000, 50000, 10000, 10000, false},
      {"left and right cross", 60000, 50000, 10000, 10000, false},
      {"top and bottom cross", 10000, 10000, 70000, 40000, false},
  };
  for (const auto& c : cases) {
    PageSetupPreview p = SquarePage();
    p.marginLeft = c.left;
    p.marginRight = c.right;
    p.marginTop = c.top;
    p.marginBottom = c.bottom;
    const platform::RgbImage shot = Draw(p);
    // The top edge of the margin frame runs 9 pixels below the page's top edge.
    EXPECT_EQ(Count(shot, RECT{40, 11, 80, 17}, kBlack) > 0, c.frame) << c.name;
    // The page itself is drawn either way: its outline and its white inside.
    EXPECT_GT(Count(shot, RECT{40, 2, 80, 8}, kBlack), 0) << c.name;
    EXPECT_EQ(At(shot, 60, 50), kWhite) << c.name;
  }
}

TEST_F(PageSetupPreviewTest, TileLinesFollowThePrintersPaperAndItsTurnedPage) {
  // A page 100000 wide and 150000 high; the printer's paper the same turned on its side, so
  // one horizontal line falls at 25000 units (15 pixels) below the page's middle.
  const struct {
    const char* name;
    geometry::PointL paper, printable;
    bool extDeviceMode;
    bool lines;
  } cases[] = {
      {"a driver that turns the paper", {150000, 100000}, {150000, 100000}, true, false},
      {"a driver without ExtDeviceMode", {150000, 100000}, {150000, 100000}, false, true},
      {"the paper as reference without a printable size", {150000, 100000}, {0, 0}, true, false},
      {"a printable area that is not the turned page",
       {150000, 100000},
       {140000, 90000},
       true,
       true},
      {"no target printer: no step", {0, 0}, {0, 0}, false, false},
  };
  for (const auto& c : cases) {
    PageSetupPreview p;
    p.width = 100000;
    p.height = 150000;
    p.paperSize = c.paper;
    p.printableSize = c.printable;
    p.extDeviceMode = c.extDeviceMode;
    const platform::RgbImage shot = Draw(p);
    EXPECT_EQ(Count(shot, kTileGrey) > 0, c.lines) << c.name;
    if (c.lines) {
      EXPECT_GT(Count(shot, RECT{32, 63, 88, 68}, kTileGrey), 10) << c.name;
    }
  }
}

TEST_F(PageSetupPreviewTest, TheCheckedPageFillShowsUnlessItIsInvisible) {
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  const graphics::CInvisibleFill invisible;
  const struct {
    const char* name;
    bool checked;
    const graphics::CInteriorFill* fill;
    uint32_t inside;
  } cases[] = {
      {"checked red", true, &red, kRed},
      {"unchecked red", false, &red, kWhite},
      {"checked invisible", true, &invisible, kWhite},
      {"checked without a fill object", true, nullptr, kWhite},
  };
  for (const auto& c : cases) {
    PageSetupPreview p = SquarePage();
    p.pageFillChecked = c.checked;
    p.pageFill = c.fill;
    EXPECT_EQ(At(Draw(p), 60, 50), c.inside) << c.name;
  }
}

TEST_F(PageSetupPreviewTest, APageWithoutSizeShowsTheBackgroundOnlyAndOtherItemsAreNotDrawn) {
  PageSetupPreview p = SquarePage();
  p.height = 0;
  const platform::RgbImage shot = Draw(p);
  EXPECT_EQ(Count(shot, kLightGrey), shot.width * shot.height);
  DRAWITEMSTRUCT other{};
  other.CtlID = kPageSetupPreviewId + 1;
  EXPECT_FALSE(DrawPageSetupPreview(other, SquarePage()));
}

TEST_F(PageSetupPreviewTest, TheReferencePicture) {
  PageSetupPreview p;
  p.width = 215900;
  p.height = 279400;
  p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 12700;
  p.paperSize = {127000, 101600};
  p.printableSize = {120000, 95000};
  p.printableOffset = {3500, 3300};
  EXPECT_EQ(testkit::CompareWithReference(Draw(p), Reference("pagesetup-preview")), "");
}

// A weighted pen of the width in internal units, painted blue.
std::unique_ptr<graphics::CWideLineFill> BluePen(int32_t width) {
  auto pen = std::make_unique<graphics::CWideLineFill>();
  pen->widthX = pen->widthY = width;
  pen->SetPaint(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(0, 0, 255)));
  return pen;
}

class LinePreviewTest : public PreviewTest {
 protected:
  platform::RgbImage Draw(const LineDialogPreview& p) {
    m_preview = p;
    const auto painter = [this](const DRAWITEMSTRUCT& item) {
      DrawLineDialogPreview(item, m_preview);
    };
    if (!m_item) Item(300, 160, 40, painter);
    Repaint(painter);
    return Shot();
  }
  LineDialogPreview m_preview;
};

TEST_F(LinePreviewTest, APenOfFourPixelsOrMoreShowsItsRedCentreLine) {
  // 25400 units an inch on a display of 96 pixels an inch.
  const struct {
    int32_t width;
    bool centreLine;
  } cases[] = {{794, false}, {1059, true}, {2117, true}};
  for (const auto& c : cases) {
    const auto pen = BluePen(c.width);
    LineDialogPreview p;
    p.strokeKind = LINEPREVIEW_PEN;
    p.penStroke = pen.get();
    p.penWidth = p.penHeight = c.width;
    const platform::RgbImage shot = Draw(p);
    EXPECT_GT(Count(shot, kBlue), 0) << c.width;
    EXPECT_EQ(Count(shot, kRed) > 0, c.centreLine) << c.width;
    // The pen's stroke is inset by half the item's height at each end.
    EXPECT_EQ(Count(shot, RECT{0, 0, 15, 40}, kBlue), 0) << c.width;
  }
}

TEST_F(LinePreviewTest, APlainStrokeCrossesTheWholeItemAndAnInvisibleOneLeavesItWhite) {
  const graphics::CSolidLineFill black(graphics::MakeRgbColor(0, 0, 0), 0);
  LineDialogPreview plain;
  plain.strokeKind = LINEPREVIEW_PLAIN;
  plain.plainStroke = &black;
  platform::RgbImage shot = Draw(plain);
  EXPECT_GE(Count(shot, RECT{1, 20, 159, 21}, kBlack), 150);
  EXPECT_EQ(Count(shot, RECT{0, 0, 160, 19}, kBlack), 0);
  LineDialogPreview invisible;
  invisible.strokeKind = LINEPREVIEW_INVISIBLE;
  invisible.plainStroke = &black;
  shot = Draw(invisible);
  EXPECT_EQ(Count(shot, kWhite), shot.width * shot.height);
}

TEST_F(LinePreviewTest, TheReferencePicture) {
  const auto pen = BluePen(2117);
  LineDialogPreview p;
  p.strokeKind = LINEPREVIEW_PEN;
  p.penStroke = pen.get();
  p.penWidth = p.penHeight = 2117;
  EXPECT_EQ(testkit::CompareWithReference(Draw(p), Reference("line-preview")), "");
}

graphics::CGradientFill RedToBlue() {
  graphics::GradientSpec spec;
  spec.start = graphics::MakeRgbColor(255, 0, 0);
  spec.end = graphics::MakeRgbColor(0, 0, 255);
  spec.step = 40;
  return graphics::CGradientFill(spec);
}

TEST_F(PreviewTest, TheGradientPreviewDrawsBandsOfFourPixelsAndLeavesTheGradientAlone) {
  const graphics::CGradientFill gradient = RedToBlue();
  Item(kGradientPreviewId, 160, 60,
       [&](const DRAWITEMSTRUCT& item) { EXPECT_TRUE(DrawGradientPreview(item, gradient)); });
  const platform::RgbImage shot = Shot();
  EXPECT_EQ(gradient.Spec().step, 40);
  // Bands 4 pixels wide: a run of one colour across the bands (down the middle column, the
  // gradient running from top to bottom) never passes 4 pixels by much; the gradient's own
  // band width of 40 would give runs of 40.
  int longest = 0, run = 0;
  for (int y = 1; y < shot.height; ++y) {
    run = At(shot, 80, y) == At(shot, 80, y - 1) ? run + 1 : 0;
    longest = std::max(longest, run + 1);
  }
  EXPECT_LE(longest, 8);
  EXPECT_NE(At(shot, 80, 1), At(shot, 80, 58));
  EXPECT_EQ(testkit::CompareWithReference(shot, Reference("gradient-preview")), "");
  DRAWITEMSTRUCT other{};
  other.CtlID = kGradientPreviewId + 1;
  EXPECT_FALSE(DrawGradientPreview(other, gradient));
}

TEST(SymbolFillZoom, StepsBelowZeroShrinkAndStepsAboveGrow) {
  const struct {
    int16_t zoom;
    double scale;
  } cases[] = {{-1, 0.5}, {0, 1.0}, {1, 2.0}, {-3, 0.25}, {4, 5.0}, {-32768, 1.0 / 32769}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SymbolFillZoomScale(c.zoom), c.scale) << c.zoom;
}

class SymbolFillPreviewTest : public PreviewTest {
 protected:
  void Blacken() {
    HDC dc = GetDC(m_item);
    RECT r;
    GetClientRect(m_item, &r);
    PatBlt(dc, 0, 0, r.right, r.bottom, BLACKNESS);
    ReleaseDC(m_item, dc);
  }
  document::CSymbolFill m_fill;
  CSymbolFillPreview m_preview;
};

TEST_F(SymbolFillPreviewTest, ARepaintCancelsThePreviewStillDrawing) {
  const auto painter = [this](const DRAWITEMSTRUCT& item) { m_preview.Start(item, m_fill, 0); };
  // The first paint queues a task that never starts: the next one frees it and its job.
  Item(400, 80, 60, painter);
  Repaint(painter);
  ASSERT_TRUE(m_preview.Running());
  Blacken();
  // The task starts and waits at its first poll; a repaint cancels it before it draws.
  printing::RunBackgroundTasks();
  ASSERT_TRUE(m_preview.Running());
  Repaint(painter);
  Blacken();
  EXPECT_EQ(Count(Shot(), kBlack), 80 * 60) << "the cancelled task drew nothing";
  ASSERT_TRUE(m_preview.Running()) << "the new preview is queued";
  for (int steps = 0; printing::RunBackgroundTasks() && steps < 100; ++steps) {
  }
  EXPECT_FALSE(m_preview.Running());
  EXPECT_EQ(Count(Shot(), kWhite), 80 * 60) << "the new preview drew the background";
}

TEST_F(SymbolFillPreviewTest, ClosingTheDialogStopsItsPreview) {
  const auto painter = [this](const DRAWITEMSTRUCT& item) { m_preview.Start(item, m_fill, 1); };
  Item(400, 40, 30, painter);
  printing::RunBackgroundTasks();
  ASSERT_TRUE(m_preview.Running());
  m_preview.Cancel();
  EXPECT_FALSE(m_preview.Running());
  EXPECT_EQ(printing::QueuedBackgroundTaskCount(), 0u);
}

// A picture of the size whose left half is red and right half blue.
graphics::ImageRef RedBlueImage(int32_t width, int32_t height) {
  auto dib = std::make_unique<imaging::DibImage>();
  EXPECT_TRUE(imaging::InitDibImage(width, height, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      imaging::SetDibPixel(
          {x, y},
          x < width / 2 ? graphics::MakeRgbColor(255, 0, 0) : graphics::MakeRgbColor(0, 0, 255),
          *dib);
  return imaging::NewDibImageRef(std::move(dib));
}

TEST_F(PreviewTest, AFileWithoutThumbnailShowsALightGreyBoxCrossedByBlackDiagonals) {
  Item(kFileThumbnailId, 120, 90,
       [](const DRAWITEMSTRUCT& item) { EXPECT_TRUE(DrawFileThumbnailBox(item, false, nullptr)); });
  const platform::RgbImage shot = Shot();
  // Both diagonals pass the centre and the quarter points; the rest is light grey.
  for (const POINT p :
       {POINT{60, 45}, POINT{30, 22}, POINT{90, 22}, POINT{30, 67}, POINT{90, 67}}) {
    const RECT near{int16_t(p.x - 2), int16_t(p.y - 2), int16_t(p.x + 3), int16_t(p.y + 3)};
    EXPECT_GT(Count(shot, near, kBlack), 0) << p.x << "," << p.y;
  }
  EXPECT_EQ(At(shot, 60, 10), kLightGrey);
  EXPECT_EQ(At(shot, 10, 45), kLightGrey);
  EXPECT_EQ(At(shot, 110, 45), kLightGrey);
  EXPECT_GT(Count(shot, {0, 0, 120, 90}, kLightGrey), 120 * 90 * 3 / 4);
  DRAWITEMSTRUCT other{};
  other.CtlID = kFileThumbnailId + 1;
  EXPECT_FALSE(DrawFileThumbnailBox(other, false, nullptr));
}

TEST_F(PreviewTest, AThumbnailIsStretchedIntoTheBoxOrCopiedWhenItFitsExactly) {
  struct Case {
    int32_t width, height;
  };
  for (const Case c : {Case{60, 45}, Case{120, 90}, Case{200, 30}}) {
    const graphics::ImageRef image = RedBlueImage(c.width, c.height);
    Item(kFileThumbnailId, 120, 90, [&](const DRAWITEMSTRUCT& item) {
      EXPECT_TRUE(DrawFileThumbnailBox(item, true, &image));
    });
    const platform::RgbImage shot = Shot();
    // The whole image fills the whole box, whatever its own proportions.
    EXPECT_EQ(At(shot, 2, 2), kRed) << c.width;
    EXPECT_EQ(At(shot, 2, 87), kRed) << c.width;
    EXPECT_EQ(At(shot, 117, 2), kBlue) << c.width;
    EXPECT_EQ(At(shot, 117, 87), kBlue) << c.width;
    EXPECT_EQ(Count(shot, {0, 0, 60, 90}, kRed), 60 * 90) << c.width;
    EXPECT_EQ(Count(shot, {60, 0, 120, 90}, kBlue), 60 * 90) << c.width;
    DestroyWindow(m_host);
    m_host = 0;
    m_item = 0;
  }
}

TEST_F(PreviewTest, AThumbnailWithoutImagesDrawsNothing) {
  // No background either: what stood there stays.
  Item(kFileThumbnailId, 120, 90, [](const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawFileThumbnailBox(item, true, nullptr));
  });
  EXPECT_EQ(Count(Shot(), {0, 0, 120, 90}, kWhite), 120 * 90);
}

}  // namespace
}  // namespace chrome
