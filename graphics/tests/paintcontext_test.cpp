/*
 * Paints a real window through a paint context and reads the result back from the desktop surface.
 * The first context begins while part of the window is invalid, so it takes its own DC and clips
 * to that part. When nothing is invalid it still gets a DC, with an empty clip, and a DC passed in
 * by the caller is used without being released. Each context is ended before the window is looked
 * at by the next one.
 */
#include "graphics/paintcontext.h"

#include <gtest/gtest.h>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace graphics {
namespace {

// Leaves everything to the default procedure, which answers WM_PAINT by validating the window
// without drawing on it.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}

class PaintContextTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "RenderTarget";
    ASSERT_TRUE(RegisterClass(&wc));
    // A popup without a border: its client area starts at (10, 20) on the desktop, which is why
    // the pixel checks add these numbers.
    m_window =
        CreateWindow("RenderTarget", "", WS_POPUP | WS_VISIBLE, 10, 20, 120, 80, 0, 0, 0, nullptr);
    ASSERT_NE(m_window, 0);
  }
  void TearDown() override {
    DestroyWindow(m_window);
    // A class can only be unregistered once its last window is gone.
    UnregisterClass("RenderTarget", 0);
  }
  HWND m_window = 0;
};

TEST_F(PaintContextTest, PaintTakesTheUpdateRegionAsItsClip) {
  // Uses up the update region the new window starts with, so that afterwards only the dirty
  // rectangle is invalid.
  UpdateWindow(m_window);
  const RECT dirty = {20, 10, 60, 30};
  InvalidateRect(m_window, &dirty, TRUE);
  {
    CPaintContext paint;
    paint.BeginPaint(m_window, 0);
    EXPECT_TRUE(paint.TookDC());
    EXPECT_EQ(paint.GetClipRectDevice(), (geometry::BoundsL{20, 10, 60, 30}));
    ASSERT_NE(paint.Device(), nullptr);
    // The window is valid again.
    RECT box;
    EXPECT_EQ(GetUpdateRect(m_window, &box, FALSE), FALSE);

    // Filling the whole client area only reaches the update region.
    CSolidFill red(MakeRgbColor(255, 0, 0), 1);
    paint.SetInteriorFill(&red, false);
    paint.SetLineFill(StockInvisibleLine(), false);
    // Right and bottom count, so this covers all 120 x 80 pixels of the client area.
    paint.DrawRectangle({0, 0, 119, 79});
    const platform::Surface& desktop = platform::DesktopSurface();
    // In client coordinates, (30, 20) lies inside the dirty rectangle, (5, 5) above and to the
    // left of it, and (70, 20) to its right.
    EXPECT_EQ(desktop.Rgb(10 + 30, 20 + 20), 0xFF0000u);
    EXPECT_NE(desktop.Rgb(10 + 5, 20 + 5), 0xFF0000u);
    EXPECT_NE(desktop.Rgb(10 + 70, 20 + 20), 0xFF0000u);

    CPaintContext copy;
    copy.CopyPaintContext(paint);
    // The copy does not own the DC and holds a region handle of its own, so the two contexts can
    // end in either order.
    EXPECT_FALSE(copy.TookDC());
    EXPECT_NE(copy.UpdateRegion(), paint.UpdateRegion());
  }
  // Nothing to paint: no BeginPaint, a DC all the same, and an empty clip.
  CPaintContext idle;
  idle.BeginPaint(m_window, 0);
  EXPECT_TRUE(idle.TookDC());
  EXPECT_TRUE(geometry::IsRectEmptyL(idle.GetClipRectDevice()));
  idle.EndPaint();

  // A caller's DC is used and not released.
  HDC mine = GetDC(m_window);
  {
    CPaintContext given;
    given.BeginPaint(m_window, mine);
    EXPECT_FALSE(given.TookDC());
    EXPECT_EQ(given.GetDC(), mine);
  }
  // The result 1 shows that the DC was still there to be released.
  EXPECT_EQ(ReleaseDC(m_window, mine), 1);
}

}  // namespace
}  // namespace graphics
