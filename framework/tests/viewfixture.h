// A test view: a top-level window whose messages go through the tracker of a tool view, as a
// drawing view's do, and that records the scroll messages it gets; and a target that records
// the input operations it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/format.h"
#include "framework/mousetracker.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/user.h"

namespace framework {
namespace testing {

// One input operation as a target received it, with the track point at that moment.
struct InputEvent {
  std::string what;
  int16_t argument = 0;
  geometry::PointL device = {0, 0};

  friend bool operator==(const InputEvent& a, const InputEvent& b) {
    return a.what == b.what && a.argument == b.argument;
  }
};

inline std::ostream& operator<<(std::ostream& os, const InputEvent& e) {
  return os << e.what << "(" << e.argument << ")@" << e.device.x << "," << e.device.y;
}

inline void Record(std::vector<InputEvent>& log, const char* what, int16_t argument = 0) {
  log.push_back({what, argument, Tracking().trackPoint.device});
}

// Records every operation but hover moves (kept apart, they come with every move).
class CRecordingTarget : public CInputTarget {
 public:
  explicit CRecordingTarget(int16_t doubleClicks = 1) : CInputTarget(doubleClicks) {}
  void OnCancel() override { Record(events, "Cancel"); }
  void OnClick() override { Record(events, "Click"); }
  void OnDoubleClick() override { Record(events, "DoubleClick"); }
  void OnHover() override { Record(hovers, "Hover"); }
  void OnDrag(int16_t phase) override { Record(events, "Drag", phase); }
  void OnSecondDrag(int16_t phase) override { Record(events, "SecondDrag", phase); }
  void OnModifierChanged(int16_t shift) override { Record(events, "Modifier", shift); }
  void Release() override {
    Record(events, "Release");
    CInputTarget::Release();
  }
  void Activate(HWND window) override {
    Record(events, "Activate");
    CInputTarget::Activate(window);
  }

  std::vector<InputEvent> events;
  std::vector<InputEvent> hovers;
};

// The window of a test view: its tracker gets the input messages; scroll messages are kept.
class CWindowView : public CToolView {
 public:
  struct Message {
    HWND window;
    uint16_t message;
    WPARAM wParam;
    LPARAM lParam;
  };

  static std::vector<Message>& Sent() {
    static std::vector<Message> sent;
    return sent;
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindowView* view = Current();
    if (message == WM_HSCROLL || message == WM_VSCROLL || message == RULER_SET_MARKER ||
        message == RULER_SET_SPAN_START || message == RULER_SET_SPAN_END) {
      Sent().push_back({hwnd, static_cast<uint16_t>(message), wParam, lParam});
      return 0;
    }
    if (view && view->Window() == hwnd) {
      LRESULT result = 0;
      if (view->Tracker().RouteMessage(hwnd, static_cast<uint16_t>(message), wParam, lParam,
                                       &result)) {
        return result;
      }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }

  static CWindowView*& Current() {
    static CWindowView* view = nullptr;
    return view;
  }
};

// A test view on the screen at (100, 80), 320 x 240, active with its tracker on.
class ViewTest : public ::testing::Test {
 protected:
  static constexpr const char* kClass = "FrameworkTestView";

  void SetUp() override {
    // The program's strings are the test program's.
    foundation::SetMessageModule(platform_ThisModule());
    ResetTracking();
    ResetToolContexts();
    GetToolState() = ToolState{};
    // The tools snap their points to the ruler grid while it is on: a test starts without.
    GetRulerGridSettings() = RulerGridSettings{};
    CWindowView::Sent().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = CWindowView::Proc;
    wc.lpszClassName = kClass;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(RegisterClass(&wc), 0);
    CWindowView::Current() = &view;
    window =
        CreateWindow(kClass, "View", WS_POPUP | WS_VISIBLE, 100, 80, 320, 240, 0, 0, 0, nullptr);
    ASSERT_TRUE(window);
    view.SetWindow(window);
    SetActiveWindow(window);
    SetFocus(window);
    document::SetActiveView(&view);
    testkit::PumpMessages();
  }

  void TearDown() override {
    if (view.Tracker().IsActive()) view.Tracker().ActivateTracker(0, window);
    view.Tracker().SetTrackerTarget(window, nullptr);
    DestroyWindow(window);
    // A test may end with a button still held on the display; the next one
    // starts with none held.
    const struct {
      int vk, button;
    } buttons[] = {{VK_LBUTTON, 0}, {VK_RBUTTON, 1}, {VK_MBUTTON, 2}};
    for (const auto& held : buttons)
      if (GetAsyncKeyState(held.vk) & 0x8000) testkit::MouseUp(0, 0, held.button);
    testkit::PumpMessages();
    CWindowView::Current() = nullptr;
    UnregisterClass(kClass, 0);
    document::SetActiveView(nullptr);
    SetCurrentTool(nullptr);
    ResetTracking();
    testkit::PumpMessages();
  }

  // Makes the target the view tracker's current target and turns the tracker on.
  void Drive(CInputTarget* target) {
    view.Tracker().SetTrackerTarget(window, target);
    view.Tracker().ActivateTracker(1, window);
  }

  POINT At(int x, int y) const { return testkit::ClientPoint(window, x, y); }
  void Down(int x, int y, int button = 0) {
    POINT p = At(x, y);
    testkit::MouseDown(p.x, p.y, button);
    testkit::PumpMessages();
  }
  void Up(int x, int y, int button = 0) {
    POINT p = At(x, y);
    testkit::MouseUp(p.x, p.y, button);
    testkit::PumpMessages();
  }
  void Move(int x, int y) {
    POINT p = At(x, y);
    testkit::MouseMove(p.x, p.y);
    testkit::PumpMessages();
  }
  void Key(uint16_t vk, bool down) {
    if (down) {
      testkit::KeyDown(vk);
    } else {
      testkit::KeyUp(vk);
    }
    testkit::PumpMessages();
  }
  // Lets the virtual clock run, then the timers that fell due tick.
  void Wait(uint32_t ms) {
    platform::ClockAdvance(ms);
    testkit::PumpMessages();
  }

  CWindowView view;
  HWND window = 0;
};

}  // namespace testing
}  // namespace framework
