// What attribute painting reaches of a shape far larger than the device.

#include "graphics/attrpaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/offscreencontext.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/testdevices.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using test::LinePath;
using test::LogDevice;
using test::RecordingDevice;
using test::RectPath;
using AttrPaintTest = test::EngineTest;

// The shape is 4,000,000,000 units wide, more than a signed 32-bit integer holds, so a width
// computed in int32_t would overflow. The test checks that the rectangles reaching the device
// cover the whole clip yet stay close to it.
TEST_F(AttrPaintTest, HugeShapesArePaintedOnlyWhereTheyCanBeSeen) {
  // Records each rectangle and reports success without drawing, so the test sees exactly what the
  // context asked the device to fill.
  struct Rects : COutputDevice {
    int16_t FillRect(const BoundsL& r, const DrawState&) override {
      rects.push_back(r);
      return 1;
    }
    std::vector<BoundsL> rects;
  };
  // The test never deletes the device: it is handed to the context, and this pointer serves only
  // to read the records while the context lives.
  auto* device = new Rects;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  ctx.SetClipRectDevice({0, 0, 99, 99});
  ctx.SetInteriorFill(StockSolidFill(), false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  geometry::Path huge = RectPath({-2000000000, -2000000000, 2000000000, 2000000000});
  ASSERT_EQ(ctx.DrawPath(huge), 1);
  ASSERT_FALSE(device->rects.empty());
  BoundsL covered = geometry::kEmptyBounds;
  // Painting may arrive as many rectangles, so only their union is compared with the clip. A union
  // can hide gaps between them; what is checked is its extent.
  for (const BoundsL& r : device->rects) geometry::UnionBounds(covered, r, covered);
  EXPECT_LE(covered.left, 0);
  EXPECT_LE(covered.top, 0);
  EXPECT_GE(covered.right, 99);
  EXPECT_GE(covered.bottom, 99);
  EXPECT_LT(covered.right, 110);
  // A wide line across the same range is cut down the same way.
  device->rects.clear();
  CWideLineFill pen;
  pen.widthX = pen.widthY = 9;
  ctx.SetLineFill(&pen, false);
  geometry::Path line = LinePath({-2000000000, 50}, {2000000000, 50});
  ASSERT_EQ(ctx.DrawPath(line), 1);
  ASSERT_FALSE(device->rects.empty());
  // Checks each rectangle by itself: horizontally at most 3 pixels beyond the clip's 0 to 99,
  // vertically within 6 of the line's centre at 50, which leaves room for the pen of width 9. The
  // assertion above keeps the loop from passing on an empty list.
  for (const BoundsL& r : device->rects) {
    EXPECT_GE(r.left, -3);
    EXPECT_LE(r.right, 102);
    EXPECT_GE(r.top, 44);
    EXPECT_LE(r.bottom, 56);
  }
}

// Which pixels of a closed rectangle outline a dash style draws at a device resolution (the
// dash unit), walked from the top left corner down the left side first.
std::vector<bool> DashedRectangle(int16_t style, int32_t unit, int32_t side) {
  auto* device = new LogDevice(unit);
  CRenderContext ctx;
  ctx.AttachDevice(device);
  const CSolidLineFill line(MakeRgbColor(0, 0, 0), style);
  geometry::Path path = RectPath({0, 0, side, side});
  EXPECT_EQ(DrawDashedOutline(ctx, path, line), 1);
  // The walk's order of the 4 x side pixels around the outline.
  std::vector<PointL> order;
  // Each side lists its starting corner and leaves its end corner to the next side, so no pixel is
  // counted twice: with side 30 the left side gives (0,0) to (0,29) and the bottom one starts at
  // (0,30), 120 pixels in all.
  for (int32_t i = 0; i < side; ++i) order.push_back({0, i});
  for (int32_t i = 0; i < side; ++i) order.push_back({i, side});
  for (int32_t i = 0; i < side; ++i) order.push_back({side, side - i});
  for (int32_t i = 0; i < side; ++i) order.push_back({side - i, 0});
  std::vector<bool> on;
  size_t next = 0;
  // One cursor runs through the device's pixels alongside the walk, moving on only when both
  // agree. A repeated, misplaced or out-of-order pixel stops it for good, and the count check
  // after the loop then fails.
  for (const PointL& p : order) {
    const bool drawn = next < device->pixels.size() && device->pixels[next] == p;
    if (drawn) ++next;
    on.push_back(drawn);
  }
  EXPECT_EQ(next, device->pixels.size()) << "pixels out of the outline's order";
  return on;
}

TEST_F(AttrPaintTest, DashedOutlinesRunOnAcrossCorners) {
  struct Case {
    int16_t style;
    int32_t unit;
    int32_t onLength, offLength;  // 0, 0: solid
  } cases[] = {
      {0, 96, 0, 0},   {44, 96, 0, 0}, {-3, 96, 0, 0}, {2, 96, 4, 4},
      {1, 192, 32, 8}, {1, 96, 16, 4}, {2, 48, 2, 2},  {2, 0, 4, 4},  // no resolution: 96
  };
  // Pattern lengths scale with the device resolution: style 1 is 16 on and 4 off at 96, and 32 on
  // and 8 off at 192. A resolution of 0 counts as 96, and styles 0, 44 and -3 draw solid.
  for (const Case& c : cases) {
    // 30 pixels a side: the pattern does not fit the sides, so corners fall inside dashes.
    const std::vector<bool> on = DashedRectangle(c.style, c.unit, 30);
    ASSERT_EQ(on.size(), 120u);
    for (size_t i = 0; i < on.size(); ++i) {
      // The zero test comes first because a solid style would otherwise divide by zero. For style
      // 1 at 96 the period is 20: pixel 30, the first corner, gives 30 % 20 = 10, below 16, so the
      // dash of pixels 20 to 35 runs on round the corner.
      const bool expected =
          c.onLength == 0 || static_cast<int32_t>(i) % (c.onLength + c.offLength) < c.onLength;
      EXPECT_EQ(on[i], expected) << "style " << c.style << " unit " << c.unit << " pixel " << i;
    }
  }
}

TEST_F(AttrPaintTest, DashStateStartsOnItsFirstDash) {
  LogDevice device(192);
  const ColorSpec color = MakeRgbColor(1, 2, 3);
  const int32_t* pattern = nullptr;
  uint16_t count = 0;
  ASSERT_TRUE(GetDashPattern(3, pattern, count));
  DashState state;
  InitDashState(state, device, color, pattern, count);
  // The state keeps the addresses of the device and the colour, so both have to outlive it.
  EXPECT_EQ(state.device, &device);
  EXPECT_EQ(state.color, &color);
  EXPECT_EQ(state.patternLength, 4);
  EXPECT_EQ(state.unit, 192);
  EXPECT_EQ(state.remaining, 32);  // 16 x 192 / 96
  // The first length is already loaded into remaining, so the index stands on the entry to take
  // next.
  EXPECT_EQ(state.index, 1);
  EXPECT_EQ(state.on, 1);
  // Without a pattern (or one of no lengths) every pixel is drawn.
  InitDashState(state, device, color, pattern, 0);
  // A count of zero drops the pattern even though the pointer passed in was not null.
  EXPECT_EQ(state.pattern, nullptr);
  EXPECT_EQ(state.patternLength, 0);
}

TEST_F(AttrPaintTest, SpanFillsOnAndOffADevice) {
  // Without a device nothing is painted, and that is a success.
  CRenderContext bare;
  geometry::Path square = RectPath({0, 0, 9, 9});
  EXPECT_EQ(FillPathSpans(bare, FILLRULE_WINDING, square), 1);

  // Two overlapping squares in one path: even-odd leaves the overlap out, winding fills it.
  geometry::Path two = RectPath({0, 0, 9, 9});
  // The second square overlaps the first between 5 and 9 in both directions. Both are made from
  // rectangles in the same way, so they run in the same direction and the winding number in the
  // overlap is 2, not 0.
  auto* second = geometry::AddPathPiece(two);
  ASSERT_NE(second, nullptr);
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {5, 5, 14, 14}, *second);
  for (uint16_t rule : {FILLRULE_ALTERNATE, FILLRULE_WINDING}) {
    auto* device = new LogDevice(96);
    CRenderContext ctx;
    ctx.AttachDevice(device);
    const CSolidFill red(MakeRgbColor(200, 0, 0));
    ASSERT_EQ(FillPathSpans(ctx, rule, two, &red), 1);
    int64_t area = 0;
    for (const BoundsL& r : device->rects) {
      // The edges are widened to 64 bits before subtracting, so neither the differences nor their
      // product can overflow.
      area += (int64_t{r.right} - r.left) * (int64_t{r.bottom} - r.top);
    }
    EXPECT_EQ(device->log, "R200 ");
    EXPECT_EQ(area > 0, true);
    // Looks for a rectangle holding pixel (6,6), which lies in the overlap; right and bottom count
    // as outside. The even-odd rule crosses two outlines there and leaves it unpainted.
    const bool overlapPainted = [&] {
      for (const BoundsL& r : device->rects) {
        if (r.left <= 6 && r.right > 6 && r.top <= 6 && r.bottom > 6) return true;
      }
      return false;
    }();
    EXPECT_EQ(overlapPainted, rule == FILLRULE_WINDING) << rule;
  }
}

TEST_F(AttrPaintTest, CopiesOfRecordsAndEntries) {
  CWideLineFill source;
  source.widthX = 100;
  source.widthY = 200;
  source.nibAngle = 450;
  source.dashStyle = 7;
  source.flags = 0xFF;
  source.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(9, 0, 0)));
  CWideLineFill destination;
  // The destination starts with a paint of another kind, so the copy has to replace the paint
  // object and not just overwrite its fields.
  destination.SetPaint(std::make_unique<CPatternFill>());
  ASSERT_TRUE(CopyAttributeRecord(source, destination));
  EXPECT_TRUE(destination.Equals(source));
  EXPECT_EQ(destination.flags, 0xFF);
  EXPECT_NE(destination.Paint(), source.Paint());
  // Copying a source without paint must also remove the paint left in the destination by the first
  // copy.
  source.SetPaint(nullptr);
  ASSERT_TRUE(CopyAttributeRecord(source, destination));
  EXPECT_EQ(destination.Paint(), nullptr);

  const HatchEntry entries[3] = {{6, 0, 100, 0, 0, 0}, {6, 900, 200, 1, 2, 3}, {2, 0, 0, 0, 0, 0}};
  const CPatternFill hatch(entries, 3, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255));
  HatchEntry buffer[4] = {};
  // The answer is the number of entries copied, the smaller of the fill's entries and the buffer's
  // room: 3 into a buffer of 4, but 2 into a buffer of 2.
  EXPECT_EQ(CopyAttributeEntries(hatch, buffer), 3);
  EXPECT_EQ(buffer[1], entries[1]);
  EXPECT_EQ(buffer[2], entries[2]);
  HatchEntry small[2] = {};
  EXPECT_EQ(CopyAttributeEntries(hatch, small), 2);
  EXPECT_EQ(small[1], entries[1]);
}

}  // namespace
}  // namespace graphics
