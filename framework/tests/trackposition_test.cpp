// What the tracked position reaches: PositionContext, the rulers, the scrolling of the view at
// its edges and the crosshair.
#include "framework/trackposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "framework/tests/viewfixture.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"

namespace framework {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using testing::CWindowView;
using testing::ViewTest;

class CCountingListener : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++heard; }
  int heard = 0;
};

class TrackPositionTest : public ViewTest {
 protected:
  void TearDown() override {
    for (HWND ruler : {m_horizontal, m_vertical}) {
      if (ruler) DestroyWindow(ruler);
    }
    ViewTest::TearDown();
  }
  // Two ruler windows of the view's class, which keep what they are sent.
  void ShowRulers() {
    m_horizontal = CreateWindow(kClass, "H", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    m_vertical = CreateWindow(kClass, "V", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    view.SetRulers(m_horizontal, m_vertical);
    view.SetViewFlags(view.ViewFlags() | VIEW_RULERS_SHOWN);
  }
  // The messages of a window, as (message, wParam, lParam) text.
  static std::vector<std::string> SentTo(HWND window) {
    std::vector<std::string> out;
    for (const CWindowView::Message& m : CWindowView::Sent()) {
      if (m.window != window) continue;
      out.push_back(std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
                    std::to_string(int32_t(m.lParam)));
    }
    return out;
  }
  HWND m_horizontal = 0;
  HWND m_vertical = 0;
};

std::string Sent(uint16_t message, WPARAM wParam, int32_t lParam) {
  return std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

TEST_F(TrackPositionTest, TheRulersHearTheSpanThenTheMarkerAndTheContextHearsOnce) {
  ShowRulers();
  CCountingListener listener;
  PositionContext().AddListener(&listener);
  PublishTrackPosition({120, -35}, {100, -50, 300, 70}, &view);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(PositionContext().point, (PointL{120, -35}));
  EXPECT_EQ(PositionContext().rect, (BoundsL{100, -50, 300, 70}));
  EXPECT_EQ(SentTo(m_horizontal), (std::vector<std::string>{Sent(RULER_SET_SPAN_START, 0, 100),
                                                            Sent(RULER_SET_SPAN_END, 0, 300),
                                                            Sent(RULER_SET_MARKER, 1, 120)}));
  EXPECT_EQ(SentTo(m_vertical), (std::vector<std::string>{Sent(RULER_SET_SPAN_START, 0, -50),
                                                          Sent(RULER_SET_SPAN_END, 0, 70),
                                                          Sent(RULER_SET_MARKER, 1, -35)}));
  // The same position again changes nothing the listeners hear of; the rulers are told.
  PublishTrackPosition({120, -35}, {100, -50, 300, 70}, &view);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(SentTo(m_horizontal).size(), 6u);
  // Hidden rulers hear nothing; the extremes of the range go out as they are.
  CWindowView::Sent().clear();
  view.SetViewFlags(0);
  PublishTrackPosition({INT32_MAX, INT32_MIN}, {0, 0, 0, 0}, &view);
  EXPECT_TRUE(SentTo(m_horizontal).empty());
  EXPECT_EQ(listener.heard, 2);
  EXPECT_EQ(PositionContext().point, (PointL{INT32_MAX, INT32_MIN}));
  PositionContext().RemoveListener(&listener);
}

TEST_F(TrackPositionTest, ADragScrollsOneLinePerAxisTowardAnEdgeItReaches) {
  view.SetVisibleRect({0, 0, 1000, 800});
  struct Case {
    PointL point;
    std::vector<std::string> sent;
  } cases[] = {
      {{0, 400}, {Sent(WM_HSCROLL, SB_LINEUP, 0)}},
      {{1, 1}, {}},
      {{999, 799}, {}},
      {{1000, 400}, {Sent(WM_HSCROLL, SB_LINEDOWN, 0)}},
      {{-5000, 800}, {Sent(WM_HSCROLL, SB_LINEUP, 0), Sent(WM_VSCROLL, SB_LINEDOWN, 0)}},
      {{500, 0}, {Sent(WM_VSCROLL, SB_LINEUP, 0)}},
      {{32767, -32768}, {Sent(WM_HSCROLL, SB_LINEDOWN, 0), Sent(WM_VSCROLL, SB_LINEUP, 0)}},
  };
  for (const Case& c : cases) {
    CWindowView::Sent().clear();
    view.SetViewFlags(VIEW_SCROLL_WHILE_DRAGGING);
    AutoScrollToPoint(c.point, &view);
    EXPECT_EQ(SentTo(window), c.sent) << c.point.x << "," << c.point.y;
    // A view that does not scroll while dragging stays.
    CWindowView::Sent().clear();
    view.SetViewFlags(0);
    AutoScrollToPoint(c.point, &view);
    EXPECT_TRUE(SentTo(window).empty());
  }
}

// A target whose drag publishes where it is, as the creation tools' drags do.
class CPublishingTarget : public CInputTarget {
 public:
  explicit CPublishingTarget(CToolView* view) : m_view(view) {}
  void OnDrag(int16_t) override {
    const PointL p = Tracking().trackPoint.document;
    PublishTrackPosition(p, {0, 0, 0, 0}, m_view);
  }

 private:
  CToolView* m_view;
};

class CrosshairTest : public TrackPositionTest {
 protected:
  void SetUp() override {
    TrackPositionTest::SetUp();
    ASSERT_TRUE(m_context.InitForWindow(window));
    // The view shows its client area one document unit to the pixel.
    m_context.SetClipRectDevice({0, 0, 320, 240});
    view.ViewCrosshair().ctx = &m_context;
    SetCrosshairEnabled(view.ViewCrosshair(), 1);
    SetCrosshairsShown(true);
    testkit::PumpMessages();
  }
  void TearDown() override {
    SetCrosshairEnabled(view.ViewCrosshair(), 0);
    view.ViewCrosshair().ctx = nullptr;
    m_context.InitEmpty();
    SetCrosshairsShown(false);
    TrackPositionTest::TearDown();
  }
  platform::RgbImage Picture() const {
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r);
  }
  graphics::test::CEngineSession m_engine;
  graphics::CWindowContext m_context;
};

TEST_F(CrosshairTest, ADragShowsTheCrosshairAtThePointer) {
  const platform::RgbImage blank = Picture();
  CPublishingTarget target(&view);
  Drive(&target);
  POINT from = At(60, 50), to = At(210, 170);
  testkit::MouseDown(from.x, from.y);
  testkit::MouseMove(to.x - 40, to.y - 30);
  testkit::MouseMove(to.x, to.y);
  testkit::PumpMessages();
  EXPECT_TRUE(view.ViewCrosshair().shown);
  EXPECT_EQ(view.ViewCrosshair().last, (PointL{210, 170}));
  // The pointer itself is hidden while crosshairs are shown.
  EXPECT_EQ(GetCursor(), HCURSOR(0));
  EXPECT_EQ(testkit::CompareWithReference(
                Picture(), std::string(INKSTRA_TEST_DATA) + "/framework/crosshair_drag.png"),
            "");
  // Hiding it gives the view back as it was.
  HideCrosshair(view.ViewCrosshair());
  EXPECT_EQ(Picture().pixels, blank.pixels);
  EXPECT_EQ(view.ViewCrosshair().last, (PointL{INT32_MIN + 1, INT32_MIN + 1}));
  testkit::MouseUp(to.x, to.y);
  testkit::PumpMessages();
  // Crosshairs switched off take a shown crosshair away at the next update.
  UpdateCrosshair({100, 100}, view.ViewCrosshair());
  EXPECT_TRUE(view.ViewCrosshair().shown);
  SetCrosshairsShown(false);
  UpdateCrosshair({100, 100}, view.ViewCrosshair());
  EXPECT_FALSE(view.ViewCrosshair().shown);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  view.Tracker().SetTrackerTarget(window, nullptr);
}

}  // namespace
}  // namespace framework
