/*
 * Drives a render context's path drawing from end to end and checks what reaches the device, what
 * bounds are gathered and what state the context is left in. Most of the order and dispatch tests
 * attach a small recording device, whose answer to SelectAttributes decides whether it gets whole
 * paths or just rectangles and pixels. The context takes over an attached device, while attributes
 * set with a false second argument stay the test's own and must live as long as they are drawn
 * with. Other tests use a display DC with an off-screen bitmap and read back its pixels, the last
 * one against a stored PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/offscreencontext.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;

class EngineFixture : public test::EngineTest {
 protected:
  // Pixel tests draw on the default 32-bit desktop, whatever earlier tests set up.
  void UseDefaultDesktop() { m_engine.RestartOnDefaultDesktop(); }
};

// A device that answers a fixed mask and records what reaches it, as (operation, colour)
// runs: 'P' FillPath, 'R' FillRect, 'S' SetPixel.
class RecordingDevice : public COutputDevice {
 public:
  // The capabilities describe a page of 2550 / 300 = 8.5 by 3300 / 300 = 11 inches, which the
  // scale test relies on. The log is borrowed and must outlive the last drawing call.
  explicit RecordingDevice(uint16_t mask, std::string* log) : m_mask(mask), m_log(log) {
    m_caps.horzRes = 2550;
    m_caps.vertRes = 3300;
    m_caps.logPixelsX = m_caps.logPixelsY = 300;
  }
  // Records each question before answering, so a test can see that the context asks again after it
  // has replaced an attribute. With mask 0 the drawing arrives as FillRect and SetPixel calls;
  // with mask 3 it arrives as one FillPath.
  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line, int16_t) override {
    (void)fill;
    asked.push_back(line ? line->Kind() : 0);
    askedRed.push_back(line ? line->GetForeColor()->value[0] : 0);
    // Only a solid line is known to have the dash style read here, so the kind is tested before
    // the cast; -1 marks any other line or none.
    askedDash.push_back(line && line->Kind() == LINEFILL_SOLID
                            ? static_cast<const CSolidLineFill*>(line)->DashStyle()
                            : -1);
    return m_mask;
  }
  int16_t FillPath(const geometry::Path&, const DrawState& state) override {
    Note('P', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    lastLineKind = state.line ? state.line->Kind() : 0;
    lastFillKind = state.fill ? state.fill->Kind() : 0;
    return 1;
  }
  int16_t FillRect(const BoundsL&, const DrawState& state) override {
    Note('R', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    return 1;
  }
  void SetPixel(PointL, const ColorSpec& color) override { Note('S', color.value[0]); }

  std::vector<uint16_t> asked;
  std::vector<uint8_t> askedRed;
  std::vector<int16_t> askedDash;
  uint16_t lastLineKind = 0;
  uint16_t lastFillKind = 0;

 private:
  // Appends an operation and its red byte unless the log already ends with the same run. A fill
  // that takes forty rectangles thus logs "R200 " once, and the expected strings do not depend on
  // how a shape is cut into spans.
  void Note(char op, uint8_t red) {
    const std::string run = std::string(1, op) + std::to_string(red) + " ";
    // The length is tested first because the unsigned subtraction below would wrap on a log
    // shorter than the run.
    if (m_log->size() >= run.size() &&
        m_log->compare(m_log->size() - run.size(), run.size(), run) == 0) {
      return;
    }
    *m_log += run;
  }
  uint16_t m_mask;
  std::string* m_log;
};

geometry::Path LinePath(PointL a, PointL b) {
  geometry::Path path;
  auto* piece = geometry::AddPathPiece(path);
  const PointL points[2] = {a, b};
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, 2, 0, 0, 0, *piece);
  return path;
}

geometry::Path RectPath(const BoundsL& r) {
  geometry::Path path;
  auto* piece = geometry::AddPathPiece(path);
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, r, *piece);
  return path;
}

TEST_F(EngineFixture, UnitsPerInchBuildsTheDeviceScale) {
  CRenderContext ctx;
  // The scale is derived from the device's capabilities, so without a device the call fails with
  // 0.
  EXPECT_EQ(ctx.SetUnitsPerInch(25400, false), 0);
  std::string log;
  ASSERT_EQ(ctx.AttachDevice(new RecordingDevice(0, &log)), 1);
  EXPECT_EQ(ctx.Device()->RefCount(), 1);
  EXPECT_EQ(ctx.SetUnitsPerInch(25400, false), 1);
  // 2550 pixels at 300 dpi are 8.5 inches, or 8.5 x 25400 = 215900 units; likewise 3300 pixels are
  // 11 inches, or 279400 units.
  EXPECT_DOUBLE_EQ(ctx.Transform().ViewToDevice().m11, 2550.0 / 215900.0);
  EXPECT_DOUBLE_EQ(ctx.Transform().ViewToDevice().m22, 3300.0 / 279400.0);
  // A null device is refused and the attached one stays, which is why the first release still
  // returns 1 and only the second finds nothing.
  EXPECT_EQ(ctx.AttachDevice(nullptr), 0);
  EXPECT_EQ(ctx.ReleaseDevice(), 1);
  EXPECT_EQ(ctx.ReleaseDevice(), 0);
}

// Colours: the style's copy green 20, the fill red 200, the line blue 50 (red byte used
// as the tag), the ends in the line's colour.
struct OrderFixture : EngineFixture {
  // Hands the context borrowed pointers to the fixture's members, so that the test can later
  // compare addresses. A second call replaces those members; the context prepared before must be
  // gone by then, as it is at the end of each loop pass.
  void Prepare(CRenderContext& ctx, std::string& log) {
    ctx.AttachDevice(new RecordingDevice(0, &log));
    fill = std::make_unique<CSolidFill>(MakeRgbColor(200, 0, 0), 1);
    line = std::make_unique<CSolidLineFill>(MakeRgbColor(50, 0, 0), 0);
    style = std::make_unique<CCustomLineStyle>();
    style->SetFill(std::make_unique<CSolidFill>(MakeRgbColor(20, 0, 0), 1));
    // With an invisible line the style's copy leaves only "R20" in the log and no pixel run of its
    // own.
    style->SetLineFill(std::make_unique<CInvisibleLineFill>());
    style->matrix = {1, 0, 0, 1, 5, 5};
    ends = std::make_unique<CShapeLineEnds>(2, 2);
    ctx.SetInteriorFill(fill.get(), false);
    ctx.SetLineFill(line.get(), false);
    ctx.SetLineStyle(style.get(), false);
    ctx.SetLineEnds(ends.get(), false);
    // 1 unit per pixel: the end shapes are 3175 pixels big, so a short open polyline with
    // a closed second piece shows every step.
    ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
  }
  // Only the open piece can carry ends, and only the closed one gives the fill something to paint.
  // At 0.01 pixel to the unit the line is 50 pixels long and the square 30 on a side.
  geometry::Path OpenAndClosed() {
    geometry::Path path = LinePath({0, 0}, {5000, 0});
    auto* square = geometry::AddPathPiece(path);
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {0, 1000, 3000, 4000}, *square);
    return path;
  }
  std::unique_ptr<CSolidFill> fill;
  std::unique_ptr<CSolidLineFill> line;
  std::unique_ptr<CCustomLineStyle> style;
  std::unique_ptr<CShapeLineEnds> ends;
};

TEST_F(OrderFixture, StyleFillLineEndsAndTheReversedPass) {
  struct Case {
    uint16_t flags;
    const char* order;
  };
  // In the first string "R20 R200 S50" is the style's copy, fill and line of the path, and each
  // following "R20 R50 S50" is one end shape: its style copy, its body in the line's colour and
  // its outline. Two such groups appear because the square has no ends. The overlap pass gives
  // exactly the same nine runs backwards.
  const Case cases[] = {
      // The end shapes are drawn through the pipeline too, with the style's copy of each.
      {RCFLAG_OUTPUT | RCFLAG_LINE_ENDS, "R20 R200 S50 R20 R50 S50 R20 R50 S50 "},
      {RCFLAG_OUTPUT | RCFLAG_LINE_ENDS | RCFLAG_OVERLAP_PASS,
       "S50 R50 R20 S50 R50 R20 S50 R200 R20 "},
      // Without flag 0x10 the ends are not drawn.
      {RCFLAG_OUTPUT, "R20 R200 S50 "},
      {RCFLAG_GATHER_BOUNDS, ""},
  };
  for (const Case& c : cases) {
    std::string log;
    CRenderContext ctx;
    Prepare(ctx, log);
    ctx.SetFlags(c.flags);
    geometry::Path path = OpenAndClosed();
    EXPECT_EQ(ctx.DrawPath(path), 1);
    EXPECT_EQ(log, c.order) << c.flags;
    // Ends and style copies are drawn by nested passes, so a depth other than 0 or changed flags
    // would mean that one of them did not undo its setup.
    EXPECT_EQ(ctx.DrawingDepth(), 0);
    EXPECT_EQ(ctx.BoundsDepth(), 0);
    EXPECT_EQ(ctx.GetFlags(), c.flags);
    // The context's own attributes are back in place.
    EXPECT_EQ(ctx.InteriorFill(), fill.get());
    EXPECT_EQ(ctx.LineFill(), line.get());
    EXPECT_EQ(ctx.LineStyle(), style.get());
    EXPECT_EQ(ctx.LineEnds(), ends.get());
  }
}

TEST_F(EngineFixture, GatheredBoundsIncludeLineEndsAndStyleCopies) {
  std::string log;
  CRenderContext ctx;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  // No shape at the start and shape 2 at the end, so the left bound is the bare start of the line.
  CShapeLineEnds ends(0, 2);
  ctx.SetLineEnds(&ends, false);
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS);
  geometry::Path path = LinePath({0, 0}, {10000, 0});
  ASSERT_EQ(ctx.DrawPath(path), 1);
  EXPECT_EQ(log, "");
  // The arrowhead: 3175 long behind the tip and 1587.5 to each side.
  const BoundsL b = ctx.GetBounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 10000);
  EXPECT_NEAR(b.top, -1588, 1);
  EXPECT_NEAR(b.bottom, 1588, 1);

  // Output and gathering together draw and gather; an outer call resets the bounds.
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_OUTPUT);
  geometry::Path rect = RectPath({100, 200, 300, 400});
  ctx.SetInteriorFill(StockSolidFill(), false);
  ASSERT_EQ(ctx.DrawPath(rect), 1);
  // Had the bounds of the earlier line been kept, the right edge would still be 10000.
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{100, 200, 300, 400}));
  EXPECT_NE(log, "");
}

TEST_F(EngineFixture, ThinWidePenBecomesACosmeticLine) {
  std::string log;
  CRenderContext ctx;
  // The context owns the device; the raw pointer is kept only to read its records while the
  // context lives.
  auto* device = new RecordingDevice(0, &log);
  ctx.AttachDevice(device);
  // 20 units to the pixel.
  ctx.SetViewToDevice({0.05, 0, 0, 0.05, 0, 0});
  CWideLineFill pen;
  // 20 units x 0.05 are exactly one pixel, thin enough for the pen to be replaced by a solid line.
  pen.widthX = pen.widthY = 20;
  pen.dashStyle = 7;
  pen.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(90, 0, 0), 1));
  ctx.SetLineFill(&pen, false);
  geometry::Path path = LinePath({0, 0}, {2000, 0});
  ASSERT_EQ(ctx.DrawPath(path), 1);
  // The device is asked again with the replacement: a solid line of the pen's colour and
  // dash.
  ASSERT_EQ(device->asked.size(), 2u);
  EXPECT_EQ(device->asked[0], LINEFILL_WIDE);
  EXPECT_EQ(device->asked[1], LINEFILL_SOLID);
  EXPECT_EQ(device->askedRed[1], 90);
  EXPECT_EQ(device->askedDash[1], 7);
  EXPECT_EQ(log, "S90 ");
  // The context still holds the wide pen.
  EXPECT_EQ(ctx.LineFill(), &pen);
}

TEST_F(EngineFixture, DeviceThatDrawsBothGetsOneFillPath) {
  std::string log;
  CRenderContext ctx;
  // Mask 3 claims both the fill and the line, so a single FillPath call has to carry both
  // attributes.
  auto* device = new RecordingDevice(3, &log);
  ctx.AttachDevice(device);
  ctx.SetInteriorFill(StockGreyFill(), false);
  geometry::Path rect = RectPath({0, 0, 10, 10});
  ASSERT_EQ(ctx.DrawPath(rect), 1);
  // No "S" run follows, because the outline went along with the fill and must not be drawn a
  // second time. 128 is the red byte of the stock grey.
  EXPECT_EQ(log, "P128 ");
  // No line was set here; the solid one is what a new context starts with.
  EXPECT_EQ(device->lastLineKind, LINEFILL_SOLID);
  EXPECT_EQ(device->lastFillKind, FILLKIND_SOLID);
}

// Drawing nothing counts as success: DrawPath returns 1 without a device, and also with a device
// when the flags ask for neither output nor bounds.
TEST_F(EngineFixture, NoDeviceOrNoOutputDrawsNothing) {
  CRenderContext ctx;
  geometry::Path rect = RectPath({0, 0, 10, 10});
  EXPECT_EQ(ctx.DrawPath(rect), 1);
  std::string log;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  ctx.SetInteriorFill(StockSolidFill(), false);
  ctx.SetFlags(0);
  EXPECT_EQ(ctx.DrawPath(rect), 1);
  EXPECT_EQ(log, "");
}

// Dash lengths grow with the resolution: style 1 is 16 on and 4 off at 96 dpi, and times 300 / 96
// that gives 50 and 12.5, cut to 12.
TEST_F(EngineFixture, DashesAdvancePixelByPixelAtTheDeviceResolution) {
  // A 300-dpi pixel device: dash style 1 is 50 on, 12 off.
  struct Pixels : COutputDevice {
    Pixels() { m_caps.logPixelsX = 300; }
    void SetPixel(PointL p, const ColorSpec&) override { xs.push_back(p.x); }
    std::vector<int32_t> xs;
  };
  auto* device = new Pixels;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  // Style 44 is drawn as a solid line, so it gives all 124 pixels from 0 to 123.
  for (int16_t dash : {1, 44}) {
    device->xs.clear();
    CSolidLineFill line(MakeRgbColor(0, 0, 0), dash);
    ctx.SetLineFill(&line, false);
    geometry::Path path = LinePath({0, 0}, {123, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    if (dash == 44) {
      EXPECT_EQ(device->xs.size(), 124u);  // solid, end point included
      continue;
    }
    std::vector<int32_t> expected;
    // The period is 50 + 12 = 62, so pixels 0 to 49 and 62 to 111 are set; the line ends at 123,
    // the last pixel of the second gap.
    for (int32_t x = 0; x <= 123; ++x) {
      if (x % 62 < 50) expected.push_back(x);
    }
    EXPECT_EQ(device->xs, expected);
  }
  // A line far outside the clip costs nothing and draws nothing.
  device->xs.clear();
  CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 3);
  ctx.SetLineFill(&dashed, false);
  // The line is 4,000,000,000 units long, more than a signed 32-bit value holds, and stepping
  // along it pixel by pixel would take far too long.
  geometry::Path far = LinePath({-2000000000, 50000}, {2000000000, 50000});
  ASSERT_EQ(ctx.DrawPath(far), 1);
  EXPECT_TRUE(device->xs.empty());
}

TEST_F(EngineFixture, HugeShapesArePaintedOnlyWhereTheyCanBeSeen) {
  struct Rects : COutputDevice {
    int16_t FillRect(const BoundsL& r, const DrawState&) override {
      rects.push_back(r);
      return 1;
    }
    std::vector<BoundsL> rects;
  };
  auto* device = new Rects;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  // The clip is tiny beside the shape, so rectangles reaching much past it would show that the
  // shape was not cut down before being filled.
  ctx.SetClipRectDevice({0, 0, 99, 99});
  ctx.SetInteriorFill(StockSolidFill(), false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  geometry::Path huge = RectPath({-2000000000, -2000000000, 2000000000, 2000000000});
  ASSERT_EQ(ctx.DrawPath(huge), 1);
  ASSERT_FALSE(device->rects.empty());
  // The union of all rectangles must reach every side of the clip and may pass the right side by
  // only a few pixels. It tells nothing about gaps between them.
  BoundsL covered = geometry::kEmptyBounds;
  for (const BoundsL& r : device->rects) geometry::UnionBounds(covered, r, covered);
  EXPECT_LE(covered.left, 0);
  EXPECT_LE(covered.top, 0);
  EXPECT_GE(covered.right, 99);
  EXPECT_GE(covered.bottom, 99);
  EXPECT_LT(covered.right, 110);
  // A wide line across the same range is cut down the same way.
  device->rects.clear();
  CWideLineFill pen;
  // A pen of 9 about y = 50 reaches from 45.5 to 54.5, so the limits 44 and 56 leave about a pixel
  // for rounding. Sideways the cut may leave three pixels beyond the clip.
  pen.widthX = pen.widthY = 9;
  ctx.SetLineFill(&pen, false);
  geometry::Path line = LinePath({-2000000000, 50}, {2000000000, 50});
  ASSERT_EQ(ctx.DrawPath(line), 1);
  ASSERT_FALSE(device->rects.empty());
  for (const BoundsL& r : device->rects) {
    EXPECT_GE(r.left, -3);
    EXPECT_LE(r.right, 102);
    EXPECT_GE(r.top, 44);
    EXPECT_LE(r.bottom, 56);
  }
}

TEST_F(EngineFixture, ContextsOnADcAndOffscreenBitmaps) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    // The inner scope ends all contexts that use the DC before DeleteDC takes it away.
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    ASSERT_NE(ref.Device(), nullptr);
    EXPECT_EQ(ref.Device()->IsBound(), 1);

    // A copy shares the DC and clones device and attributes.
    CSolidFill red(MakeRgbColor(255, 0, 0), 1);
    // The original only borrows this fill, which makes the ownership of the copy below tell: it
    // must hold clones even of borrowed attributes.
    ref.SetInteriorFill(&red, false);
    {
      CRenderContext copy;
      copy.CopySharingDC(ref);
      EXPECT_EQ(copy.GetDC(), screen);
      EXPECT_NE(copy.Device(), ref.Device());
      EXPECT_NE(copy.InteriorFill(), &red);
      EXPECT_TRUE(copy.InteriorFill()->Equals(red));
      const CRenderContext::Attributes& slots = copy.AttributeSlots();
      EXPECT_TRUE(slots.lineFill.Owns() && slots.lineEnds.Owns() && slots.interiorFill.Owns() &&
                  slots.lineStyle.Owns());
    }
    // The copy has its own device, so its end leaves the original's reference count at 1.
    EXPECT_EQ(ref.Device()->RefCount(), 1);

    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 40, 30));
    // The call gives the bitmap to the caller and the context no longer has one, so the test must
    // delete it.
    HBITMAP bitmap = off.ResizeOffscreen(false);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(off.OffscreenBitmap(), 0);
    DeleteObject(bitmap);

    // Sizes GDI cannot make leave a context that draws nothing and ends safely.
    COffscreenContext bad;
    EXPECT_FALSE(bad.InitOffscreen(ref, -5, 10));
    geometry::Path rect = RectPath({0, 0, 10, 10});
    EXPECT_EQ(bad.DrawPath(rect), 1);
    COffscreenContext none;
    // A reference context that was never initialised has no DC to be compatible with, so the call
    // fails.
    EXPECT_FALSE(none.InitOffscreen(CRenderContext(), 10, 10));
  }
  DeleteDC(screen);
}

TEST_F(EngineFixture, ConvenienceShapesGatherTheirBounds) {
  CRenderContext ctx;
  std::string log;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  // Gathering without output keeps the log empty, and each outer call starts its bounds afresh, so
  // the cases do not add up.
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS);
  struct Case {
    const char* name;
    // The lambdas capture the context and the points by reference and may run only within this
    // test.
    std::function<int16_t()> draw;
    BoundsL bounds;
  };
  const PointL poly[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  // The diameter from (0, 0) to (200, 0) gives centre (100, 0) and radius 100. The Bezier curve
  // does not reach its control points at x = 100: there x = 300t(1 - t), which peaks at 75 for t =
  // 0.5.
  const Case cases[] = {
      {"Circle",
       [&] {
         return ctx.DrawCircle({100, 100}, 50);
       },
       {50, 50, 150, 150}},
      {"OnDiameter",
       [&] {
         return ctx.DrawCircleOnDiameter({0, 0}, {200, 0});
       },
       {0, -100, 200, 100}},
      {"ThroughPoints",
       [&] {
         return ctx.DrawCircleThroughPoints({10, 0}, {0, 10}, {-10, 0});
       },
       {-10, -10, 10, 10}},
      {"RoundRect",
       [&] {
         return ctx.DrawRoundRect({0, 0, 80, 40}, 10, 10);
       },
       {0, 0, 80, 40}},
      {"Polyline", [&] { return ctx.DrawPolyline(poly, 4, true); }, {0, 0, 100, 50}},
      {"Bezier", [&] { return ctx.DrawBezier(poly, 4, false); }, {0, 0, 75, 50}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.draw(), 1) << c.name;
    const BoundsL b = ctx.GetBounds();
    // One unit of tolerance allows for rounding on the curved shapes.
    EXPECT_NEAR(b.left, c.bounds.left, 1) << c.name;
    EXPECT_NEAR(b.top, c.bounds.top, 1) << c.name;
    EXPECT_NEAR(b.right, c.bounds.right, 1) << c.name;
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1) << c.name;
  }
  EXPECT_EQ(log, "");
}

TEST_F(EngineFixture, FeedbackInvertsTwiceToNothingAndRestoresTheContext) {
  UseDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  {
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 64, 64));
    CSolidFill grey(MakeRgbColor(100, 120, 140), 1);
    // Gives the inversion a known background. The call leaves the context with the stock invisible
    // fill and black line instead of the attributes it had before, as the next checks show.
    off.FillRectangle({0, 0, 63, 63}, &grey);
    EXPECT_EQ(off.InteriorFill(), StockInvisibleFill());
    EXPECT_EQ(off.LineFill(), StockBlackLine());
    platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(s, nullptr);
    const platform::RgbImage before = platform::SurfaceToRgb(*s);
    CSolidLineFill red(MakeRgbColor(255, 0, 0), 0);
    // Set as a copy, so that the end of the test can check that the context still owns its line
    // after feedback has put its own in place.
    off.SetLineFill(&red, true);
    off.DrawFeedbackRect({10, 10, 40, 30});
    EXPECT_NE(platform::SurfaceToRgb(*s).pixels, before.pixels);
    // Feedback inverts the pixels it touches, so the same call repeated erases it. The first call
    // must change something, or the comparison would hold for a call that draws nothing.
    off.DrawFeedbackRect({10, 10, 40, 30});
    EXPECT_EQ(platform::SurfaceToRgb(*s).pixels, before.pixels);
    const PointL v[3] = {{5, 5}, {50, 20}, {20, 50}};
    off.DrawFeedbackPolyline(v, 3, false);
    off.DrawFeedbackPolyline(v, 3, false);
    EXPECT_EQ(platform::SurfaceToRgb(*s).pixels, before.pixels);
    EXPECT_EQ(off.RasterOp(), R2_COPYPEN);
    ASSERT_NE(off.LineFill(), nullptr);
    // Compared by value, since the line put back need not be the same object.
    EXPECT_TRUE(off.LineFill()->Equals(red));
    EXPECT_TRUE(off.AttributeSlots().lineFill.Owns());
  }
  DeleteDC(screen);
}

TEST_F(EngineFixture, FillSamples) {
  UseDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  {
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 64, 64));
    off.SetUnitsPerInch(25400, false);
    platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(s, nullptr);

    CSolidFill green(MakeRgbColor(0, 200, 0), 1);
    // The sample rectangle is in device pixels although the context is scaled to 25400 units per
    // inch; (15, 15) lies near its middle.
    ASSERT_EQ(green.DrawSample(off, {4, 4, 27, 27}, nullptr), 1);
    EXPECT_EQ(s->Rgb(15, 15), 0x00C800u);
    EXPECT_EQ(off.InteriorFill(), StockInvisibleFill());

    // A copy, not a reference, since the hatch sample may scale the view while it draws.
    const geometry::AffineMatrix view = off.Transform().WorldToView();
    auto hatch = NewPatternFill(4);
    ASSERT_EQ(hatch->DrawSample(off, {32, 4, 60, 27}, nullptr), 1);
    // A comparison of the bytes demands that the old matrix itself is put back; undoing a scale by
    // its inverse could leave a rounding error.
    EXPECT_EQ(std::memcmp(&view, &off.Transform().WorldToView(), sizeof view), 0);

    // The sample for no fill is a white box with its diagonals in black. Its centre is (16, 44),
    // while at x = 10 the diagonals pass at y = 38 and 50, so (10, 44) stays white.
    CInvisibleFill none;
    ASSERT_EQ(none.DrawSample(off, {4, 32, 28, 56}, nullptr), 1);
    EXPECT_EQ(off.InteriorFill(), StockWhiteFill());
    EXPECT_EQ(off.LineFill(), StockBlackLine());
    EXPECT_EQ(s->Rgb(16, 44), 0x000000u);  // where the diagonals cross
    EXPECT_EQ(s->Rgb(10, 44), 0xFFFFFFu);
  }
  DeleteDC(screen);
}

TEST_F(EngineFixture, PrinterContextsOwnTheirDC) {
  CRenderContext printer;
  // An unknown driver must leave the context without a device and still fit for the second
  // attempt.
  EXPECT_FALSE(printer.InitForDevice("NOSUCH", "Printer", "LPT1:", nullptr));
  EXPECT_EQ(printer.Device(), nullptr);
  ASSERT_TRUE(printer.InitForDevice("RASTER", "Raster Printer", "LPT2:", nullptr));
  ASSERT_NE(printer.Device(), nullptr);
  EXPECT_EQ(printer.Device()->m_caps.technology, DT_RASPRINTER);
  EXPECT_EQ(printer.SetUnitsPerInch(25400, false), 1);
  const auto& caps = printer.Device()->m_caps;
  ASSERT_GT(caps.logPixelsX, 0);
  // The page width in units is rounded to the nearest by adding half the divisor, so 2550 pixels
  // at 300 dpi would give 215900. The product needs 64 bits, as it passes the 32-bit range from
  // 84547 pixels on.
  const int64_t sx = (int64_t{caps.horzRes} * 25400 + caps.logPixelsX / 2) / caps.logPixelsX;
  EXPECT_DOUBLE_EQ(printer.Transform().ViewToDevice().m11, double(caps.horzRes) / double(sx));
  // A path draws in the same order as on screen; hatches paint themselves on a printer.
  auto hatch = NewPatternFill(4);
  printer.SetInteriorFill(hatch.get(), false);
  CShapeLineEnds ends(2, 2);
  printer.SetLineEnds(&ends, false);
  printer.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
  EXPECT_EQ(printer.DrawRectangle({25400, 25400, 50800, 50800}), 1);
  const PointL line[2] = {{25400, 76200}, {101600, 76200}};
  EXPECT_EQ(printer.DrawPolyline(line, 2, false), 1);
  // The printer context was declared first and outlives the hatch, so the borrowed pointer is
  // taken out before the hatch is destroyed.
  printer.SetInteriorFill(nullptr, false);
}

// A rectangle with a hatch, a dashed outline and an arrowed open line, drawn into a
// 200 x 200 off-screen bitmap at 96 dpi.
void DrawReferenceScene(CRenderContext& ctx) {
  ctx.SetUnitsPerInch(25400, false);
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  CInvisibleLineFill noLine;
  ctx.SetInteriorFill(&white, false);
  ctx.SetLineFill(&noLine, false);
  // 200 pixels at 96 dpi are 200 / 96 x 25400, about 52916 units, so this white rectangle is the
  // background of the whole bitmap.
  ctx.DrawRectangle({0, 0, 52916, 52916});

  CPatternFill hatch(5);
  hatch.SetForeColor(MakeRgbColor(0, 0, 160));
  hatch.SetBackColor(MakeRgbColor(255, 255, 200));
  CSolidLineFill dashed(MakeRgbColor(200, 0, 0), 6);
  ctx.SetInteriorFill(&hatch, false);
  ctx.SetLineFill(&dashed, false);
  ctx.DrawRectangle({5000, 5000, 30000, 25000});

  CShapeLineEnds arrows(1, 2);
  ctx.SetLineEnds(&arrows, false);
  // Line ends need their flag as well as the attribute; RCFLAG_OUTPUT has to be named again
  // because SetFlags replaces the whole set.
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
  const PointL line[3] = {{8000, 40000}, {30000, 32000}, {46000, 46000}};
  ctx.DrawPolyline(line, 3, false);
}

TEST_F(EngineFixture, ReferenceImageMatchesPixelForPixel) {
  UseDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 200, 200));
    DrawReferenceScene(off);
    platform::Surface* surface = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/graphics/drawpath_scene.png";
    // With the variable set to a value that starts with 1, the picture is written and nothing is
    // compared, so a pass in that mode says nothing about the drawing.
    if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
      ASSERT_TRUE(platform::WritePng(*surface, path));
    } else {
      platform::RgbImage expected;
      ASSERT_TRUE(platform::ReadPng(path, expected)) << path;
      const platform::RgbImage got = platform::SurfaceToRgb(*surface);
      // The sizes must agree before the loop, which uses one index for both pixel arrays.
      ASSERT_EQ(got.width, expected.width);
      ASSERT_EQ(got.height, expected.height);
      int wrong = 0;
      for (size_t i = 0; i < got.pixels.size(); ++i) {
        // The counter is reached only for a differing pixel, so all of them are counted but just
        // the first ten are reported.
        if (got.pixels[i] != expected.pixels[i] && wrong++ < 10) {
          // The 200 is the bitmap's width and must change with it: index 403 is reported as pixel
          // 3,2.
          ADD_FAILURE() << "pixel " << i % 200 << "," << i / 200 << " is " << std::hex
                        << got.pixels[i] << " not " << expected.pixels[i];
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
