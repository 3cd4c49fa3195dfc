/*
 * Draws a sorter cell's frame into a visible window and reads it back pixel by pixel. Draw paints
 * the ground and the frame afresh; Top, Left, Bottom and Right then collect colours from the
 * frame's outer edge inwards by way of Run and Pixel. A fifth colour of kBack in a run shows that
 * the frame is four pixels thick. Draw must come before the readings, which take what the window
 * shows at that moment.
 */
#include "chrome/sortercellframe.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

constexpr COLORREF kBack = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255), kLightGrey = RGB(192, 192, 192),
                   kGrey = RGB(128, 128, 128);

class SorterCellFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::AddEngineUser();
    m_window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 80, 60, 0, 0, 0, nullptr);
    // The control's own first painting is done here, so that it can't later cover what Draw
    // paints.
    testkit::PumpMessages();
  }
  void TearDown() override {
    DestroyWindow(m_window);
    graphics::ReleaseEngineUser();
  }
  // The cell (0, 0)-(60, 40) drawn on a dark blue ground; the frame lies in (5, 2)-(55, 38).
  void Draw(bool pressed, bool framed) {
    HDC dc = GetDC(m_window);
    HBRUSH back = CreateSolidBrush(kBack);
    RECT all{0, 0, 80, 60};
    FillRect(dc, &all, back);
    DeleteObject(back);
    {
      // The context lives in an inner block, so it is closed and destroyed before its DC is
      // released.
      graphics::CRenderContext ctx;
      ASSERT_TRUE(ctx.InitFromDC(dc));
      ctx.SetLineFill(graphics::StockBlackLine(), false);
      ctx.SetInteriorFill(graphics::StockSolidFill(), false);
      chrome::DrawSorterCellFrame(ctx, {0, 0, 60, 40}, pressed, framed);
      // What the context held before is current again.
      EXPECT_EQ(ctx.LineFill(), graphics::StockBlackLine());
      EXPECT_EQ(ctx.InteriorFill(), graphics::StockSolidFill());
      ctx.CloseDC();
    }
    ReleaseDC(m_window, dc);
  }
  COLORREF Pixel(int x, int y) const {
    HDC dc = GetDC(m_window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(m_window, dc);
    return c;
  }
  // The colours from the frame's edge inwards along a line through the middle of each side.
  std::vector<COLORREF> Top(int n) const { return Run(30, 2, 0, 1, n); }
  std::vector<COLORREF> Left(int n) const { return Run(5, 20, 1, 0, n); }
  // The frame's right and bottom bounds are exclusive: its last row is 37 and its last column 54,
  // hence the starts of Bottom and Right.
  std::vector<COLORREF> Bottom(int n) const { return Run(30, 37, 0, -1, n); }
  std::vector<COLORREF> Right(int n) const { return Run(54, 20, -1, 0, n); }
  std::vector<COLORREF> Run(int x, int y, int dx, int dy, int n) const {
    std::vector<COLORREF> out;
    for (int i = 0; i < n; ++i) out.push_back(Pixel(x + i * dx, y + i * dy));
    return out;
  }
  HWND m_window = 0;
};

TEST_F(SorterCellFrameTest, APressedFrameIsABevelOfFourSteps) {
  // The expected runs are written for a border one pixel wide; with another width the test stops
  // here.
  ASSERT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  Draw(true, true);
  using V = std::vector<COLORREF>;
  EXPECT_EQ(Top(5), (V{kWhite, kWhite, kGrey, kGrey, kBack}));
  EXPECT_EQ(Left(5), (V{kWhite, kWhite, kGrey, kGrey, kBack}));
  // Read from outside, these two sides reverse the upper ones: the outer pair is grey and the
  // inner pair white.
  EXPECT_EQ(Bottom(5), (V{kGrey, kGrey, kWhite, kWhite, kBack}));
  EXPECT_EQ(Right(5), (V{kGrey, kGrey, kWhite, kWhite, kBack}));
  // One pixel outside each side the ground must be untouched.
  EXPECT_EQ(Pixel(4, 20), kBack);
  EXPECT_EQ(Pixel(30, 1), kBack);
  EXPECT_EQ(Pixel(55, 20), kBack);
  EXPECT_EQ(Pixel(30, 38), kBack);
}

TEST_F(SorterCellFrameTest, FlatFrameAndGrooveAreFourOutlines) {
  struct Case {
    bool framed;
    std::vector<COLORREF> lines;
  };
  const Case cases[] = {
      {false, {kLightGrey, kLightGrey, kLightGrey, kLightGrey, kBack}},
      {true, {kLightGrey, kGrey, kGrey, kLightGrey, kBack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framed);
    Draw(false, c.framed);
    EXPECT_EQ(Top(5), c.lines);
    EXPECT_EQ(Left(5), c.lines);
    // Outlines take their right and bottom edges in: moved in by one, they end where the
    // bevel does.
    EXPECT_EQ(Bottom(5), c.lines);
    EXPECT_EQ(Right(5), c.lines);
    EXPECT_EQ(Pixel(55, 20), kBack);
    EXPECT_EQ(Pixel(30, 38), kBack);
    EXPECT_EQ(Pixel(4, 20), kBack);
    EXPECT_EQ(Pixel(30, 1), kBack);
  }
}

}  // namespace
