// Interior fills painting by themselves and drawing their samples.

#include "graphics/interiorfill.h"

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
using InteriorFillTest = test::EngineTest;

// Each fill draws its sample into a context of its own, and the world-to-view matrix is compared
// before and after the call. The draw must still return 1: unusable spacing drops the scaling, not
// the sample.
TEST_F(InteriorFillTest, PatternSamplesWithoutUsableSpacingKeepTheView) {
  // Spacing 0 or negative, and a spacing scale of 0 read from a file: no view scaling and
  // no division by zero.
  HatchEntry zero{6, 0, 0, 0, 0, 0};
  HatchEntry negative{6, 0, -3175, 0, 0, 0};
  std::vector<std::unique_ptr<CInteriorFill>> fills;
  fills.push_back(
      std::make_unique<CPatternFill>(&zero, 1, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255)));
  fills.push_back(std::make_unique<CPatternFill>(&negative, 1, MakeRgbColor(0, 0, 0),
                                                 MakeRgbColor(255, 255, 255)));
  {
    foundation::ByteWriter w;
    NewPatternFill(0)->Write(w);
    std::vector<uint8_t> bytes = w.Bytes();
    // The field is 16 bits wide and is found by counting back from the end of the record, so both
    // bytes are cleared; a change to what is written after it would move these offsets.
    bytes[bytes.size() - 8] = 0;  // the spacing scale
    bytes[bytes.size() - 7] = 0;
    foundation::ByteReader r(bytes);
    fills.push_back(ReadInteriorFill(r));
    // A scale of 0 must still load as a fill; a null here would be dereferenced in the loop below.
    ASSERT_TRUE(fills.back());
  }
  for (const auto& fill : fills) {
    CRenderContext ctx;
    ctx.AttachDevice(new LogDevice);
    ctx.SetUnitsPerInch(25400, false);
    const geometry::AffineMatrix view = ctx.Transform().WorldToView();
    EXPECT_EQ(fill->DrawSample(ctx, {0, 0, 40, 30}, nullptr), 1);
    // The matrix was copied by value before the draw, and the comparison is byte for byte, so even
    // a rounding difference in one element fails.
    EXPECT_EQ(std::memcmp(&view, &ctx.Transform().WorldToView(), sizeof view), 0);
  }
}

TEST_F(InteriorFillTest, FillSamples) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  {
    // Both contexts live in this inner block so that they are destroyed before the screen DC they
    // were set up from is deleted.
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 64, 64));
    off.SetUnitsPerInch(25400, false);
    platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(s, nullptr);

    CSolidFill green(MakeRgbColor(0, 200, 0), 1);
    ASSERT_EQ(green.DrawSample(off, {4, 4, 27, 27}, nullptr), 1);
    EXPECT_EQ(s->Rgb(15, 15), 0x00C800u);
    // After the sample the context holds a stock fill and not the local one that was drawn.
    EXPECT_EQ(off.InteriorFill(), StockInvisibleFill());

    const geometry::AffineMatrix view = off.Transform().WorldToView();
    auto hatch = NewPatternFill(4);
    ASSERT_EQ(hatch->DrawSample(off, {32, 4, 60, 27}, nullptr), 1);
    EXPECT_EQ(std::memcmp(&view, &off.Transform().WorldToView(), sizeof view), 0);

    CInvisibleFill none;
    ASSERT_EQ(none.DrawSample(off, {4, 32, 28, 56}, nullptr), 1);
    EXPECT_EQ(off.InteriorFill(), StockWhiteFill());
    EXPECT_EQ(off.LineFill(), StockBlackLine());
    EXPECT_EQ(s->Rgb(16, 44), 0x000000u);  // where the diagonals cross
    // The box spans x 4 to 28 and y 32 to 56, so its centre is (16, 44). Six pixels to the left on
    // the same row the diagonals run at y 38 and 50, which leaves the white ground showing.
    EXPECT_EQ(s->Rgb(10, 44), 0xFFFFFFu);
  }
  DeleteDC(screen);
}

TEST(SolidFill, ACloneEqualsItsSourceAndStaysApart) {
  CSolidFill source(MakeRgbColor(10, 20, 30), FILLRULE_WINDING);
  const std::unique_ptr<CAttribute> clone = source.Clone();
  ASSERT_TRUE(clone);
  EXPECT_TRUE(clone->Equals(source));
  const auto& copy = static_cast<const CSolidFill&>(*clone);
  EXPECT_EQ(copy.Kind(), FILLKIND_SOLID);
  EXPECT_EQ(copy.FillRule(), FILLRULE_WINDING);
  // Both properties of the source change after cloning; the clone must keep the old colour and
  // rule, which shows that it shares neither with its source.
  source.SetForeColor(MakeRgbColor(200, 0, 0));
  source.SetFillRule(FILLRULE_ALTERNATE);
  EXPECT_FALSE(clone->Equals(source));
  EXPECT_TRUE(EqualColorSpecs(*copy.GetForeColor(), MakeRgbColor(10, 20, 30)));
  EXPECT_EQ(copy.FillRule(), FILLRULE_WINDING);
}

}  // namespace
}  // namespace graphics
