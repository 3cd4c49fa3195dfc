/*
 * Exercises window and window frame contexts against a real popup window that the fixture
 * registers and creates before each test and destroys after it. The tests follow the device
 * context through its life: acquired on attaching, shared with a copy, given back on release. They
 * also pin what the calls answer when there is no window or no region to work with.
 */
#include "graphics/windowcontext.h"

#include <gtest/gtest.h>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowframecontext.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace graphics {
namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}

class WindowContextTest : public test::EngineTest {
 protected:
  // The base SetUp runs first. The fatal assertions end the setup at the first failure, so no test
  // body runs without a window.
  void SetUp() override {
    test::EngineTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "RenderTarget";
    ASSERT_TRUE(RegisterClass(&wc));
    m_window =
        CreateWindow("RenderTarget", "", WS_POPUP | WS_VISIBLE, 10, 20, 120, 80, 0, 0, 0, nullptr);
    ASSERT_NE(m_window, 0);
  }
  void TearDown() override {
    DestroyWindow(m_window);
    UnregisterClass("RenderTarget", 0);
  }
  HWND m_window = 0;
};

TEST_F(WindowContextTest, WindowContextHoldsAndReleasesItsDC) {
  CWindowContext ctx;
  ASSERT_TRUE(ctx.InitForWindow(m_window));
  EXPECT_TRUE(ctx.HoldsDC());
  EXPECT_NE(ctx.GetDC(), 0);
  EXPECT_NE(ctx.Device(), nullptr);
  EXPECT_EQ(ctx.GetWindowClientRect(), (geometry::BoundsL{0, 0, 120, 80}));
  // A popup without border styles has a client area as large as the window, so 120 by 80 at (10,
  // 20) gives the corner (130, 100).
  EXPECT_EQ(ctx.GetWindowScreenRect(), (geometry::BoundsL{10, 20, 130, 100}));
  {
    // The copy draws on the same DC but leaves releasing it to the source.
    CWindowContext copy;
    copy.CopyWindowContext(ctx);
    EXPECT_EQ(copy.GetDC(), ctx.GetDC());
    EXPECT_FALSE(copy.HoldsDC());
  }
  EXPECT_EQ(ctx.ReleaseWindow(), 1);
  EXPECT_FALSE(ctx.HoldsDC());
  EXPECT_EQ(ctx.Device(), nullptr);
  EXPECT_EQ(ctx.Window(), 0);

  CWindowContext empty;
  empty.InitEmpty();
  EXPECT_EQ(empty.GetDC(), 0);
  EXPECT_TRUE(geometry::IsRectEmptyL(empty.GetWindowClientRect()));
}

TEST_F(WindowContextTest, RegionOperationsWithoutRegionsRefuse) {
  CWindowContext a, b;
  ASSERT_TRUE(a.InitForWindow(m_window));
  ASSERT_TRUE(b.InitForWindow(m_window));
  // Both contexts hold a DC but no clip region was set on either, so the operations answer 0.
  EXPECT_EQ(a.ExcludeRegion(b), 0);
  EXPECT_EQ(a.AddRegion(b), 0);
  EXPECT_EQ(a.FillClipRegion(MakeRgbColor(0, 0, 255)), 0);
  EXPECT_EQ(a.ClipRegion(), 0);
}

TEST_F(WindowContextTest, FrameContextHoldsTheWindowDC) {
  CWindowFrameContext frame;
  EXPECT_EQ(frame.AttachWindowFrame(m_window), 1);
  EXPECT_TRUE(frame.HoldsDC());
  EXPECT_EQ(frame.Window(), m_window);
  ASSERT_NE(frame.Device(), nullptr);
  EXPECT_EQ(frame.AttachWindowFrame(m_window), 1);  // the DC held first is given back
  frame.ReleaseWindowFrame();
  EXPECT_FALSE(frame.HoldsDC());
  EXPECT_EQ(frame.Device(), nullptr);
  EXPECT_EQ(frame.AttachWindowFrame(0), 0);
}

}  // namespace
}  // namespace graphics
