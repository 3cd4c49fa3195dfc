// Contexts on a DC and off-screen bitmaps.

#include "graphics/offscreencontext.h"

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
using OffscreenContextTest = test::EngineTest;

TEST_F(OffscreenContextTest, ContextsOnADcAndOffscreenBitmaps) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    // The inner block ends every context before the DC they were made from is deleted.
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    ASSERT_NE(ref.Device(), nullptr);
    EXPECT_EQ(ref.Device()->IsBound(), 1);

    // A copy shares the DC and clones device and attributes.
    CSolidFill red(MakeRgbColor(255, 0, 0), 1);
    ref.SetInteriorFill(&red, false);
    {
      CRenderContext copy;
      // Afterwards both contexts draw on the same DC, but each has a device object and attributes
      // of its own, so changing or ending the copy leaves ref alone.
      copy.CopySharingDC(ref);
      EXPECT_EQ(copy.GetDC(), screen);
      EXPECT_NE(copy.Device(), ref.Device());
      EXPECT_NE(copy.InteriorFill(), &red);
      EXPECT_TRUE(copy.InteriorFill()->Equals(red));
      const CRenderContext::Attributes& slots = copy.AttributeSlots();
      // All four slots own their clones, so the copy frees these when it ends and does not touch
      // red, which ref was only lent.
      EXPECT_TRUE(slots.lineFill.Owns() && slots.lineEnds.Owns() && slots.interiorFill.Owns() &&
                  slots.lineStyle.Owns());
    }
    // The copy is gone by now and must not have left a reference on the device of ref.
    EXPECT_EQ(ref.Device()->RefCount(), 1);

    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 40, 30));
    // With false the call hands the bitmap over: the context reports 0 from then on and the caller
    // has to delete it.
    HBITMAP bitmap = off.ResizeOffscreen(false);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(off.OffscreenBitmap(), 0);
    DeleteObject(bitmap);

    // Sizes GDI cannot make leave a context that draws nothing and ends safely.
    COffscreenContext bad;
    EXPECT_FALSE(bad.InitOffscreen(ref, -5, 10));
    geometry::Path rect = RectPath({0, 0, 10, 10});
    // Drawing still reports 1 on a context without a bitmap.
    EXPECT_EQ(bad.DrawPath(rect), 1);
    COffscreenContext none;
    // A reference context that was never initialised is refused as well.
    EXPECT_FALSE(none.InitOffscreen(CRenderContext(), 10, 10));
  }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
