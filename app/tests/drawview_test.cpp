// The drawing view on its own window: the view transform and its history, fitting and
// zooming, the scroll ranges and scrolling, the grid's spacing, and painting as a background
// task or at once.
#include "app/drawview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/documentwindow.h"
#include "app/viewtransform.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/snappoints.h"
#include "foundation/sharedobject.h"
#include "graphics/engine.h"
#include "graphics/marklist.h"
#include "graphics/stockattributes.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "printing/backgroundtask.h"
#include "printing/pagesetup.h"

namespace app {
namespace {

class DrawViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    graphics::AddEngineUser();
    doc = std::make_unique<CWindowDocument>();
    ASSERT_TRUE(doc->Drawing());
    ASSERT_TRUE(printing::CreateNewDrawingPageList(*doc->Drawing(), 0));
    ASSERT_TRUE(FindDrawingParts(*doc->Drawing(), parts));
    LPCSTR cls = AfxRegisterWndClass(CS_OWNDC, 0, HBRUSH(GetStockObject(WHITE_BRUSH)), 0);
    ASSERT_TRUE(view.CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
    view.position = {doc->Drawing(), parts.pageList, parts.page, parts.layer};
    SetViewDocument(view, parts.page);
    ActivateView(view, 1);
  }
  void TearDown() override {
    ActivateView(view, 0);
    SetBackgroundDrawing(1);
    view.DestroyWindow();
    while (printing::RunBackgroundTasks()) {
    }
    view.position = document::DrawingPosition{};
    doc.reset();
    graphics::ReleaseEngineUser();
  }
  // Shows the world rectangle in the window.
  void Show(const geometry::BoundsL& rect) {
    geometry::AffineMatrix t;
    FitRectInView(rect, t, view);
    SetViewTransform(view, VIEWKIND_FITTED, t);
  }
  static void ExpectNear(const geometry::BoundsL& got, const geometry::BoundsL& want) {
    EXPECT_NEAR(got.left, want.left, 2);
    EXPECT_NEAR(got.top, want.top, 2);
    EXPECT_NEAR(got.right, want.right, 2);
    EXPECT_NEAR(got.bottom, want.bottom, 2);
  }
  // Fills the page's layer with rectangles in a grid, each a symbol of its own.
  void FillPage(int count) {
    for (int i = 0; i < count; ++i) {
      const int32_t x = 12700 + (i % 20) * 9000, y = 12700 + (i / 20) * 9000;
      foundation::SharedRef<document::CGroupSymbol> made(
          new document::CGroupSymbol(new document::CRectShape({x, y, x + 7000, y + 7000})));
      made.Mutable()->SetAttr3(graphics::StockDarkGreyFill(), 0);
      parts.layer->Symbols().InsertSharedInList(nullptr, made.Get());
    }
  }
  platform::RgbImage Picture() {
    RECT r;
    GetWindowRect(view.m_hWnd, &r);
    return testkit::ScreenArea(r);
  }
  // Lets the paints and the paint task run out.
  void PaintOut() {
    for (int i = 0; i < 10000; ++i) {
      UpdateWindow(view.m_hWnd);
      if (!printing::RunBackgroundTasks() && !GetUpdateRect(view.m_hWnd, nullptr, FALSE)) break;
    }
  }

  std::unique_ptr<CWindowDocument> doc;
  DrawingParts parts;
  CDrawView view;
};

// The view's current tool hears when the view gains and loses the focus.
TEST_F(DrawViewTest, TheCurrentTargetHearsOfTheFocus) {
  struct CFocusTarget : framework::CInputTarget {
    void OnFocusChanged(int16_t gained) override { focus.push_back(gained); }
    std::vector<int16_t> focus;
  } target;
  HWND other = CreateWindow("edit", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
  SetFocus(other);
  view.Tracker().SetTrackerTarget(view.m_hWnd, &target);
  SetFocus(view.m_hWnd);
  SetFocus(other);
  EXPECT_EQ(target.focus, (std::vector<int16_t>{1, 0}));
  view.Tracker().SetTrackerTarget(view.m_hWnd, nullptr);
  DestroyWindow(other);
}

TEST_F(DrawViewTest, ZoomStepsHalveAndDoubleTheVisibleAreaAroundItsMiddle) {
  Show({0, 0, 16000, 12000});
  ExpectNear(view.ClientRectWorld(), {0, 0, 16000, 12000});
  CZoomCommand zoom;
  ASSERT_EQ(
      zoom.HandleEvent(4608 + VIEWCMD_ZOOM_IN_CENTRED, framework::EVT_EXECUTE, nullptr, nullptr),
      1);
  ExpectNear(view.ClientRectWorld(), {4000, 3000, 12000, 9000});
  Show({0, 0, 16000, 12000});
  ASSERT_EQ(zoom.HandleEvent(4608 + VIEWCMD_ZOOM_OUT, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ExpectNear(view.ClientRectWorld(), {-8000, -6000, 24000, 18000});

  // One world unit a pixel is as far as zooming in goes; a window of 0x3FFFFFFF units as far
  // as zooming out goes.
  Show({0, 0, 800, 600});
  EXPECT_FALSE(CanZoom(view, true));
  EXPECT_EQ(zoom.HandleEvent(4608 + VIEWCMD_ZOOM_IN, framework::EVT_QUERY, nullptr, nullptr), 0);
  Show({0, 0, 0x40000000, 0x30000000});
  EXPECT_FALSE(CanZoom(view, false));
  EXPECT_TRUE(CanZoom(view, true));
}

TEST_F(DrawViewTest, SixteenTransformsStayInTheHistoryAndPreviousViewWalksBackFifteen) {
  CZoomCommand zoom;
  for (int i = 0; i < 17; ++i)
    ASSERT_EQ(zoom.HandleEvent(4608 + (i % 2 ? VIEWCMD_ZOOM_IN_CENTRED : VIEWCMD_ZOOM_OUT),
                               framework::EVT_EXECUTE, nullptr, nullptr),
              1);
  EXPECT_EQ(view.HistoryCount(), 16);
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(zoom.HandleEvent(4608 + VIEWCMD_PREVIOUS, framework::EVT_QUERY, nullptr, nullptr), 1)
        << i;
    zoom.HandleEvent(4608 + VIEWCMD_PREVIOUS, framework::EVT_EXECUTE, nullptr, nullptr);
  }
  EXPECT_EQ(view.HistoryCount(), 1);
  EXPECT_EQ(zoom.HandleEvent(4608 + VIEWCMD_PREVIOUS, framework::EVT_QUERY, nullptr, nullptr), 0);
  // Full Page refits: after a resize that shows the full page the history has not grown.
  zoom.HandleEvent(4608 + VIEWCMD_FULL_PAGE, framework::EVT_EXECUTE, nullptr, nullptr);
  const int16_t count = view.HistoryCount();
  MoveWindow(view.m_hWnd, 0, 0, 600, 500, TRUE);
  OnViewWindowSized(view, SIZE_RESTORED);
  EXPECT_EQ(view.HistoryCount(), count);
  EXPECT_EQ(view.FullPageFlag(), 1);
}

TEST_F(DrawViewTest, FullPageLeavesOneScrollBarOfPasteboardWhateverTheViewShowedBefore) {
  const document::CPage& page = *parts.page;
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  // Where the page's corners land on the window, in pixels.
  const auto pageOnWindow = [&] {
    const geometry::AffineMatrix& m = view.DisplayContext().Transform().WorldToDevice();
    const double w = page.Setup().width, h = page.Setup().height;
    return std::vector<double>{m.dx, m.dy, m.dx + w * m.m11, m.dy + h * m.m22};
  };
  struct Case {
    const char* before;
    int width, height;
  };
  const Case cases[] = {{"a tall window", 800, 600}, {"a wide window", 700, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    MoveWindow(view.m_hWnd, 0, 0, c.width, c.height, TRUE);
    ZoomFullPage(view, 0);
    const std::vector<double> first = pageOnWindow();
    // The page fills the window less one scroll bar each side along the axis that limits it.
    const double marginX = first[0], marginY = first[1];
    EXPECT_TRUE(std::fabs(marginX - sx) < 1 || std::fabs(marginY - sy) < 1)
        << marginX << " " << marginY;
    EXPECT_GE(marginX, sx - 1);
    EXPECT_GE(marginY, sy - 1);
    // Whatever scale the view had, Full Page of the same window gives the same picture.
    for (const bool in : {true, false, true}) {
      ZoomStep(view, in, nullptr);
      ZoomStep(view, in, nullptr);
      ZoomFullPage(view, 0);
      const std::vector<double> again = pageOnWindow();
      for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(again[i], first[i], 1e-6) << i;
    }
    // A window that went through another size and came back shows the page where it was.
    MoveWindow(view.m_hWnd, 0, 0, c.width / 2, c.height / 3, TRUE);
    OnViewWindowSized(view, SIZE_RESTORED);
    MoveWindow(view.m_hWnd, 0, 0, c.width, c.height, TRUE);
    OnViewWindowSized(view, SIZE_RESTORED);
    const std::vector<double> back = pageOnWindow();
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(back[i], first[i], 1e-6) << i;
  }
}

TEST_F(DrawViewTest, FittingARectangleWithoutAreaChangesNothing) {
  geometry::AffineMatrix t = {2, 0, 0, 2, 5, 5};
  EXPECT_EQ(FitRectInView({100, 100, 100, 100}, t, view), 0);
  EXPECT_EQ(t.m11, 2);
  EXPECT_EQ(t.dx, 5);
  // A line across: the width alone decides the scale.
  EXPECT_EQ(FitRectInView({0, 500, 8000, 500}, t, view), 1);
  view.ApplyViewMatrix(t);
  const geometry::BoundsL shown = view.ClientRectWorld();
  EXPECT_NEAR(shown.left, 0, 2);
  EXPECT_NEAR(shown.right, 8000, 2);
  EXPECT_NEAR((shown.top + shown.bottom) / 2, 500, 2);
}

TEST_F(DrawViewTest, ScrollRangesStayBelow32767ThroughTheirDivisors) {
  struct Case {
    int64_t extent, visible;
    int32_t range, divisor;
  };
  const Case cases[] = {
      {1000, 400, 600, 1},        {1000, 1000, 0, 1},         {1000, 2000, 0, 1},
      {32766 + 10, 10, 32766, 1}, {32767 + 10, 10, 16383, 2}, {0xFFFFFFFFll, 0, 16383, 1 << 18},
  };
  for (const Case& c : cases) {
    int32_t divisor = 0;
    EXPECT_EQ(ScrollRange(c.extent, c.visible, divisor), c.range) << c.extent;
    EXPECT_EQ(divisor, c.divisor) << c.extent;
  }
}

TEST_F(DrawViewTest, ScrollCodesMoveByAnEighthOrAWholeViewAndNeverPastTheExtent) {
  Show({0, 0, 16000, 12000});
  UpdateScrollState(view, 1);
  const int32_t width = geometry::RectWidthL(view.Visible());
  EXPECT_EQ(ScrollViewByCode(WM_HSCROLL, SB_LINEDOWN, 0, view), width / 8);
  EXPECT_NEAR(view.ClientRectWorld().left, width / 8, 40);
  EXPECT_EQ(ScrollViewByCode(WM_HSCROLL, SB_PAGEUP, 0, view), -width);
  EXPECT_EQ(ScrollViewByCode(WM_HSCROLL, SB_THUMBTRACK, 10, view), 0);
  // However far it is asked, the view stops at the extent's edge.
  for (int i = 0; i < 200; ++i) ScrollViewByCode(WM_VSCROLL, SB_PAGEDOWN, 0, view);
  EXPECT_LE(view.Visible().bottom, view.ScrollExtent().bottom);
  EXPECT_GE(view.Visible().bottom, view.ScrollExtent().bottom - 40);
}

TEST_F(DrawViewTest, PagesWithoutSizeOrOfTheWholeRangeGiveClampedScrollRanges) {
  for (int32_t size : {0, 1, 0x7FFFFFF0}) {
    SCOPED_TRACE(size);
    parts.page->Setup().width = size;
    parts.page->Setup().height = size;
    parts.page->SetPageTransform(geometry::kIdentityMatrix);
    SetViewDocument(view, parts.page);
    ZoomFullPage(view, 0);
    UpdateScrollState(view, 1);
    for (bool vertical : {false, true}) {
      const geometry::BoundsL& e = view.ScrollExtent();
      const geometry::BoundsL& v = view.Visible();
      const int64_t extent = vertical ? int64_t(e.bottom) - e.top : int64_t(e.right) - e.left;
      const int64_t visible = vertical ? int64_t(v.bottom) - v.top : int64_t(v.right) - v.left;
      int32_t divisor = 0;
      EXPECT_LT(ScrollRange(extent, visible, divisor), 32767);
      EXPECT_GE(divisor, 1);
    }
    // The view can be zoomed and scrolled at the limits without overflowing.
    CanZoom(view, false);
    ZoomStep(view, false, nullptr);
    ScrollViewByCode(WM_HSCROLL, SB_PAGEDOWN, 0, view);
    ScrollViewByCode(WM_VSCROLL, SB_THUMBPOSITION, 32767, view);
  }
}

TEST_F(DrawViewTest, TheGridGrowsTenfoldUntilItsStepsAreWiderThanSixPixels) {
  struct Case {
    double step;
    int32_t subdivisions;
    double pixelsPerUnit;
    bool drawn;
    double wantStep;
    int32_t wantSubdivisions;
  };
  const Case cases[] = {
      {25400, 8, 96.0 / 25400, true, 25400, 8},   // an inch of 96 pixels, eighths of 12
      {25400, 8, 9.6 / 25400, true, 25400, 2},    // an inch of 9.6 pixels: halves
      {25400, 8, 0.96 / 25400, true, 254000, 2},  // ten inches of 9.6 pixels
      {0.3, 4, 1.0, false, 0, 0},                 // a step that rounds to 0: no grid
      {25400, 4, 0, false, 0, 0},                 // no scale: no grid
      {25400, 0, 96.0 / 25400, true, 25400, 1},   // no subdivisions: one
  };
  for (const Case& c : cases) {
    GridSpacing s;
    ASSERT_EQ(ComputeGridSpacing(c.step, c.subdivisions, c.pixelsPerUnit, s), c.drawn) << c.step;
    if (!c.drawn) continue;
    EXPECT_EQ(s.step, c.wantStep);
    EXPECT_EQ(s.subdivisions, c.wantSubdivisions);
  }
  EXPECT_EQ(TileLinePositions(100, 10, 0, 350), (std::vector<int32_t>{10, 110, 210, 310}));
  EXPECT_TRUE(TileLinePositions(0, 10, 0, 350).empty());
  EXPECT_TRUE(TileLinePositions(-5, 10, 0, 350).empty());
}

TEST_F(DrawViewTest, ABackgroundDrawStopsWhenInvalidatedAndTheFinishedPictureIsTheForegroundOne) {
  FillPage(200);
  // At once, under a wait cursor.
  SetBackgroundDrawing(0);
  InvalidateView(view);
  PaintOut();
  const platform::RgbImage foreground = Picture();

  SetBackgroundDrawing(1);
  InvalidateView(view);
  UpdateWindow(view.m_hWnd);
  // The paint made a task and ran one step of it; the task waits at a poll.
  ASSERT_NE(view.PaintTask().task, nullptr);
  EXPECT_FALSE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
  // An invalidation stops it at its next poll, and the whole view is to be drawn again.
  InvalidateView(view);
  while (view.PaintTask().task && printing::RunBackgroundTasks()) {
  }
  EXPECT_EQ(view.PaintTask().task, nullptr);
  EXPECT_TRUE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
  EXPECT_NE(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  PaintOut();
  EXPECT_EQ(testkit::Differences(Picture(), foreground), 0);

  // A paint while the task runs validates the window and stops the task; the stopped draw
  // asks for the whole view again.
  InvalidateView(view);
  UpdateWindow(view.m_hWnd);
  ASSERT_NE(view.PaintTask().task, nullptr);
  InvalidateRect(view.m_hWnd, nullptr, FALSE);
  PaintView(view);
  EXPECT_EQ(view.PaintTask().task, nullptr);
  EXPECT_TRUE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
  PaintOut();
  EXPECT_EQ(testkit::Differences(Picture(), foreground), 0);
}

TEST_F(DrawViewTest, AppendedSymbolsAreCountedUnlessACompleteRedrawIsPending) {
  PaintOut();
  ASSERT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  // An empty rectangle with a count of 0 asks for a complete redraw, invalidating nothing.
  view.InvalidateChangedArea(geometry::kEmptyBounds, 0);
  EXPECT_NE(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  EXPECT_FALSE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
  InvalidateView(view);
  PaintOut();
  ASSERT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  // One appended symbol: only it is drawn by the next paint.
  const RECT r{100, 100, 120, 120};
  InvalidateViewArea(view, 1, &r);
  EXPECT_EQ(view.PendingSymbols(), 1);
  EXPECT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(view.m_hWnd, &update, FALSE));
  EXPECT_EQ(update.left, 99);
  EXPECT_EQ(update.bottom, 122);
  // With a complete redraw pending the count is dropped.
  InvalidateView(view);
  InvalidateViewArea(view, 3, &r);
  EXPECT_EQ(view.PendingSymbols(), 1);
  PaintOut();
  EXPECT_EQ(view.PendingSymbols(), 0);
}

TEST_F(DrawViewTest, SnapPointsAndShownGuidesLieOverThePictureAndStayThroughAnAppendingPaint) {
  view.SetDocument(doc.get());
  graphics::SetMarkModule(platform_ThisModule());
  SetBackgroundDrawing(0);
  InvalidateView(view);
  PaintOut();
  const platform::RgbImage plain = Picture();
  // A snap point and a horizontal guide through the middle of the page.
  graphics::CMarkList& points = doc->SnapPointMarks();
  *points.InsertMarks(0, document::kSnapPointMark, 1) = {107950, 139700};
  points.SetFlags(uint16_t(points.Flags() | graphics::MARKLIST_SHOWN));
  *doc->GuideMarks().InsertMarks(0, graphics::MARKGLYPH_GUIDE_H, 1) = {0, 139700};
  InvalidateView(view);
  PaintOut();
  const int pointOnly = testkit::Differences(Picture(), plain);
  EXPECT_GT(pointOnly, 0);
  // The guide only while guides are shown: a line across the view.
  view.SetGuidesShown(true);
  PaintOut();
  const platform::RgbImage overlaid = Picture();
  EXPECT_GT(testkit::Differences(overlaid, plain), pointOnly + 700);
  // A paint of appended symbols takes both off and puts them back.
  const RECT whole{0, 0, 800, 600};
  InvalidateViewArea(view, 1, &whole);
  EXPECT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  PaintOut();
  EXPECT_EQ(testkit::Differences(Picture(), overlaid), 0);
  view.SetDocument(nullptr);
  graphics::SetMarkModule(0);
}

TEST_F(DrawViewTest, AViewWithoutAPageValidatesAndDrawsNothing) {
  SetViewDocument(view, nullptr);
  PaintOut();
  const platform::RgbImage before = Picture();
  InvalidateRect(view.m_hWnd, nullptr, FALSE);
  UpdateWindow(view.m_hWnd);
  EXPECT_FALSE(GetUpdateRect(view.m_hWnd, nullptr, FALSE));
  EXPECT_EQ(view.PaintTask().task, nullptr);
  EXPECT_EQ(testkit::Differences(Picture(), before), 0);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(DrawViewTest, PendingCountsAddUpUntilACountOfZeroAsksForTheWholeWindow) {
  PaintOut();
  ASSERT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  ASSERT_EQ(view.PendingSymbols(), 0);
  const RECT r{200, 100, 220, 130};
  InvalidateViewArea(view, 2, &r);
  InvalidateViewArea(view, 3, &r);
  EXPECT_EQ(view.PendingSymbols(), 5);
  EXPECT_EQ(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  EXPECT_NE(view.DisplayFlags() & VIEWFLAG_ABORT, 0);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(view.m_hWnd, &update, FALSE));
  EXPECT_EQ(update.left, 199);
  EXPECT_EQ(update.top, 99);
  EXPECT_EQ(update.right, 222);
  EXPECT_EQ(update.bottom, 132);
  // A count of 0: the whole window is to be drawn, and later areas add nothing.
  InvalidateViewArea(view, 0, &r);
  EXPECT_NE(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  InvalidateViewArea(view, 4, &r);
  EXPECT_EQ(view.PendingSymbols(), 5);
  // No rectangle: the whole view.
  PaintOut();
  InvalidateViewArea(view, 1, nullptr);
  EXPECT_NE(view.DisplayFlags() & VIEWFLAG_REDRAW_ALL, 0);
  ASSERT_TRUE(GetUpdateRect(view.m_hWnd, &update, FALSE));
  RECT client;
  GetClientRect(view.m_hWnd, &client);
  EXPECT_EQ(update.right - update.left, client.right - client.left);
  PaintOut();
}

}  // namespace
}  // namespace app
