// The mouse tracker driven as a person drives a view: presses, moves, clicks, double clicks,
// the hold timer, the other button, the keys that stand in for the mouse, and messages in an
// order no tracker expects.
#include "framework/mousetracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/tests/viewfixture.h"

namespace framework {
namespace {

using testing::CRecordingTarget;
using testing::InputEvent;
using testing::ViewTest;

using Events = std::vector<InputEvent>;

class TrackerTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Drive(&target);
    target.events.clear();
  }
  // The events since the last call.
  Events Take() {
    Events taken = target.events;
    target.events.clear();
    return taken;
  }
  bool Captured() const { return GetCapture() == window; }

  CRecordingTarget target;
};

TEST_F(TrackerTest, MovesWithinFourUnitsOfThePressEndAsAClick) {
  // The person's press, a small move and the release, all queued before the view runs.
  POINT press = At(50, 50), moved = At(54, 46);
  testkit::MouseDown(press.x, press.y);
  testkit::MouseMove(moved.x, moved.y);
  testkit::MouseUp(moved.x, moved.y);
  testkit::PumpMessages();
  EXPECT_EQ(Take(), (Events{{"Click"}}));
  EXPECT_FALSE(Captured());
  EXPECT_FALSE(target.HasInputFlag(INPUT_PRESSED | INPUT_TIMER));

  // Every corner of the square, one message at a time.
  target.hovers.clear();
  CMouseTracker& tracker = view.Tracker();
  tracker.TrackButtonDown(window, 0, 50, 50);
  EXPECT_TRUE(target.HasInputFlag(INPUT_PRESSED | INPUT_TIMER));
  EXPECT_TRUE(Captured());
  for (auto [x, y] : {std::pair{54, 50}, {46, 54}, {50, 46}, {54, 54}, {46, 46}}) {
    tracker.TrackMouseMove(window, 0, int16_t(x), int16_t(y));
    EXPECT_EQ(Tracking().trackPoint.device, (geometry::PointL{50, 50}));
  }
  EXPECT_EQ(Take(), Events{});
  EXPECT_TRUE(target.hovers.empty());
  tracker.TrackButtonUp(window, 0, 46, 46);
  EXPECT_EQ(Take(), (Events{{"Click"}}));
}

TEST_F(TrackerTest, OneUnitFurtherBeginsTheDragBeforeTheMoveArrives) {
  POINT press = At(50, 50), moved = At(55, 50);
  testkit::MouseDown(press.x, press.y);
  testkit::MouseMove(moved.x, moved.y);
  testkit::PumpMessages();
  Events events = Take();
  ASSERT_EQ(events, (Events{{"Drag", DRAG_BEGIN}, {"Drag", DRAG_MOVE}}));
  EXPECT_EQ(events[0].device, (geometry::PointL{50, 50}));  // the drag begins at the press
  EXPECT_EQ(events[1].device, (geometry::PointL{55, 50}));
  Move(70, 80);
  Up(70, 80);
  EXPECT_EQ(Take(), (Events{{"Drag", DRAG_MOVE}, {"Drag", DRAG_END}}));
  EXPECT_FALSE(Captured());
  // Up and down past the square begin a drag as well.
  view.Tracker().TrackButtonDown(window, 0, 50, 50);
  view.Tracker().TrackMouseMove(window, 0, 50, 45);
  view.Tracker().TrackButtonUp(window, 0, 50, 45);
  EXPECT_EQ(Take(), (Events{{"Drag", DRAG_BEGIN}, {"Drag", DRAG_MOVE}, {"Drag", DRAG_END}}));
}

TEST_F(TrackerTest, HoldingTheButtonStillBeginsADragAtThePress) {
  const uint32_t pressed = platform::ClockNow();
  // With the button held and nothing else to do, the time passes until the hold timer, which
  // ticks at the next look at the queue.
  Down(60, 40);
  EXPECT_EQ(Take(), Events{});
  testkit::PumpMessages();
  Events events = Take();
  ASSERT_EQ(events, (Events{{"Drag", DRAG_BEGIN}}));
  EXPECT_EQ(events[0].device, (geometry::PointL{60, 40}));
  EXPECT_GE(platform::ClockNow() - pressed, GetDoubleClickTime() / 2);
  EXPECT_LT(platform::ClockNow() - pressed, GetDoubleClickTime());
  EXPECT_FALSE(target.HasInputFlag(INPUT_TIMER));
  // The drag then moves with the first small move.
  Move(61, 40);
  EXPECT_EQ(Take(), (Events{{"Drag", DRAG_MOVE}}));
  Up(61, 40);
  EXPECT_EQ(Take(), (Events{{"Drag", DRAG_END}}));
  // Another timer of the window is not the tracker's.
  EXPECT_EQ(target.OnTimer(window, 2), 0);
}

TEST_F(TrackerTest, TwoQuickClicksMakeADoubleClickAndAThirdStartsAnewPair) {
  const uint32_t quick = GetDoubleClickTime() / 4;
  Down(30, 30);
  Up(30, 30);
  Wait(quick);
  Down(33, 27);
  Up(33, 27);
  Wait(quick);
  Down(33, 27);
  Up(33, 27);
  EXPECT_EQ(Take(), (Events{{"Click"}, {"DoubleClick"}, {"Click"}}));
  // Too late, or too far, is a click again.
  Wait(GetDoubleClickTime());
  Down(33, 27);
  Up(33, 27);
  Wait(quick);
  Down(38, 27);
  Up(38, 27);
  EXPECT_EQ(Take(), (Events{{"Click"}, {"Click"}}));
}

TEST_F(TrackerTest, ATargetWithoutDoubleClicksGetsClicksOnly) {
  target.SetInputFlag(INPUT_DOUBLE_CLICKS, false);
  Down(30, 30);
  Up(30, 30);
  Down(30, 30);
  Up(30, 30);
  EXPECT_EQ(Take(), (Events{{"Click"}, {"Click"}}));
}

TEST_F(TrackerTest, AFirstClickPairsWithNoClickThatDidNotHappen) {
  // The clock and the point of the last click say "just now, right here", but no click was
  // made since the tracker turned on.
  Tracking().lastClickTime = static_cast<uint32_t>(platform::ClockNow());
  Tracking().lastClickPoint = {20, 20};
  Tracking().hasLastClick = 0;
  Down(20, 20);
  Up(20, 20);
  EXPECT_EQ(Take(), (Events{{"Click"}}));
}

TEST_F(TrackerTest, AClickInAWindowWithoutTheFocusOnlyFocusesIt) {
  Down(20, 20);
  SetFocus(0);
  Up(20, 20);
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(TrackerTest, EscapeCancelsADragWithoutItsEnd) {
  Down(50, 50);
  Move(80, 50);
  Take();
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(Take(), (Events{{"Cancel"}}));
  EXPECT_FALSE(Captured());
  EXPECT_FALSE(target.HasInputFlag(INPUT_PRESSED | INPUT_DRAGGING | INPUT_TIMER));
  Move(90, 50);
  Up(90, 50);
  EXPECT_EQ(Take(), Events{});
}

TEST_F(TrackerTest, TheOtherButtonDuringADragDragsOnItsOwnAndTheDragGoesOn) {
  Down(50, 50);
  Move(60, 50);
  Take();
  Down(60, 50, 1);
  Move(70, 60);
  Up(70, 60, 1);
  Move(80, 60);
  Up(80, 60);
  EXPECT_EQ(Take(), (Events{{"SecondDrag", DRAG_BEGIN},
                            {"SecondDrag", DRAG_MOVE},
                            {"SecondDrag", DRAG_END},
                            {"Drag", DRAG_MOVE},
                            {"Drag", DRAG_END}}));
  EXPECT_FALSE(Captured());
}

TEST_F(TrackerTest, TheOtherButtonAloneDrivesTheSecondaryTargetForItsPress) {
  CRecordingTarget secondary;
  view.Tracker().SetSecondaryTarget(&secondary, window);
  Down(40, 40, 1);
  EXPECT_EQ(view.Tracker().SecondaryMode(), 1);
  Up(40, 40, 1);
  EXPECT_EQ(view.Tracker().SecondaryMode(), 0);
  EXPECT_EQ(secondary.events, (Events{{"Activate"}, {"Click"}, {"Release"}}));
  EXPECT_EQ(Take(), (Events{{"Release"}, {"Activate"}}));
  view.Tracker().SetSecondaryTarget(nullptr, window);
}

TEST_F(TrackerTest, SpaceIsAClickAtThePointerAndArrowsMoveItOneUnit) {
  Move(70, 45);
  Key(VK_SPACE, true);
  EXPECT_TRUE(Captured());
  Key(VK_SPACE, false);
  Events events = Take();
  ASSERT_EQ(events, (Events{{"Click"}}));
  EXPECT_EQ(events[0].device, (geometry::PointL{70, 45}));

  struct Step {
    uint16_t key;
    int x, y;
  };
  for (Step step : {Step{VK_RIGHT, 71, 45},
                    {VK_DOWN, 71, 46},
                    {VK_LEFT, 70, 46},
                    {VK_UP, 70, 45},
                    {VK_HOME, 70, 45}}) {
    target.hovers.clear();
    Key(step.key, true);
    Key(step.key, false);
    EXPECT_EQ(Tracking().trackPoint.device, (geometry::PointL{step.x, step.y})) << step.key;
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT expected = At(step.x, step.y);
    EXPECT_EQ(cursor.x, expected.x) << step.key;
    EXPECT_EQ(cursor.y, expected.y) << step.key;
    // A move reaches the target when the point moved.
    EXPECT_EQ(target.hovers.size(), step.key == VK_HOME ? 0u : 1u) << step.key;
  }
}

TEST_F(TrackerTest, ArrowsDragAPressHeldBySpace) {
  Move(70, 45);
  Key(VK_SPACE, true);
  for (int i = 0; i < 5; ++i) {
    Key(VK_RIGHT, true);
    Key(VK_RIGHT, false);
  }
  Key(VK_SPACE, false);
  Events events = Take();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), (InputEvent{"Drag", DRAG_BEGIN}));
  EXPECT_EQ(events.back(), (InputEvent{"Drag", DRAG_END}));
  for (size_t i = 1; i + 1 < events.size(); ++i)
    EXPECT_EQ(events[i], (InputEvent{"Drag", DRAG_MOVE}));
  EXPECT_EQ(events.back().device.y, 45);
  EXPECT_GT(events.back().device.x, 70);
  EXPECT_FALSE(Captured());
}

TEST_F(TrackerTest, AnAutoRepeatedShiftReportsItsChangeOnce) {
  Key(VK_SHIFT, true);
  Key(VK_SHIFT, true);
  Key(VK_SHIFT, true);
  EXPECT_EQ(Tracking().shiftDown, 1);
  Key(VK_SHIFT, false);
  EXPECT_EQ(Take(), (Events{{"Modifier", 1}, {"Modifier", 1}}));
  EXPECT_EQ(Tracking().shiftDown, 0);
  // A move with Ctrl in its flags tells of Ctrl as well.
  view.Tracker().TrackMouseMove(window, TRACK_CONTROL, 10, 10);
  EXPECT_EQ(Take(), (Events{{"Modifier", 0}}));
  EXPECT_EQ(Tracking().ctrlDown, 1);
}

TEST_F(TrackerTest, MessagesOutOfOrderLeaveNoCaptureNorTimerBehind) {
  // A release without a press, and a second press during a drag.
  Up(20, 20);
  EXPECT_EQ(Take(), Events{});
  POINT press = At(20, 20), moved = At(40, 20);
  testkit::MouseDown(press.x, press.y);
  testkit::MouseMove(moved.x, moved.y);
  testkit::PumpMessages();
  view.Tracker().TrackButtonDown(window, 0, 45, 20);
  Up(45, 20);
  EXPECT_EQ(
      Take(),
      (Events{{"Drag", DRAG_BEGIN}, {"Drag", DRAG_MOVE}, {"Drag", DRAG_MOVE}, {"Drag", DRAG_END}}));
  EXPECT_FALSE(Captured());

  // Another window takes the mouse away while the button is held.
  Down(20, 20);
  SendMessage(window, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Take(), (Events{{"Cancel"}}));
  EXPECT_FALSE(Captured());
  EXPECT_FALSE(target.HasInputFlag(INPUT_PRESSED | INPUT_TIMER | INPUT_DRAGGING));
  Wait(GetDoubleClickTime());
  Up(20, 20);
  EXPECT_EQ(Take(), Events{});

  // A storm of Space repeats presses once.
  for (int i = 0; i < 20; ++i) testkit::KeyDown(VK_SPACE);
  testkit::KeyUp(VK_SPACE);
  testkit::PumpMessages();
  EXPECT_EQ(Take(), (Events{{"Click"}}));
  EXPECT_FALSE(Captured());
}

TEST_F(TrackerTest, TheWindowDestroyedWhileCapturedLeavesNothingBehind) {
  Down(20, 20);
  Move(60, 20);
  Take();
  DestroyWindow(window);
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_FALSE(target.HasInputFlag(INPUT_PRESSED | INPUT_TIMER | INPUT_DRAGGING));
  EXPECT_EQ(Take(), (Events{{"Cancel"}}));
  Wait(GetDoubleClickTime());
  EXPECT_EQ(Take(), Events{});
}

TEST_F(TrackerTest, KeysAtTheEdgeOfTheCoordinateRangeDoNotWrap) {
  view.Tracker().TrackMouseMove(window, 0, 32767, -32768);
  view.Tracker().TrackKeyDown(window, VK_RIGHT, 1, 0);
  view.Tracker().TrackKeyDown(window, VK_UP, 1, 0);
  EXPECT_EQ(Tracking().trackPoint.device, (geometry::PointL{32767, -32768}));
}

TEST_F(TrackerTest, AnInactiveTrackerOrADisabledTargetDropsTheMouse) {
  view.Tracker().ActivateTracker(0, window);
  EXPECT_EQ(Take(), (Events{{"Release"}}));
  EXPECT_FALSE(target.HasInputFlag(INPUT_ENABLED));
  Down(20, 20);
  Up(20, 20);
  EXPECT_EQ(Take(), Events{});
  EXPECT_FALSE(Captured());
  // Only one tracker is on at a time.
  CMouseTracker other;
  view.Tracker().ActivateTracker(1, window);
  EXPECT_EQ(other.ActivateTracker(1, window), 0);
  EXPECT_EQ(Tracking().activeTracker, &view.Tracker());
  EXPECT_EQ(other.ActivateTracker(0, window), 0);
  EXPECT_EQ(Tracking().activeTracker, &view.Tracker());
}

TEST_F(TrackerTest, ChangingTheTargetDuringADragEndsItBeforeTheRelease) {
  Down(20, 20);
  Move(60, 20);
  Take();
  CRecordingTarget next;
  view.Tracker().SetTrackerTarget(window, &next);
  EXPECT_EQ(Take(), (Events{{"Cancel"}, {"Release"}}));
  EXPECT_FALSE(Captured());
  EXPECT_EQ(next.events, (Events{{"Activate"}}));
  EXPECT_TRUE(next.HasInputFlag(INPUT_ENABLED | INPUT_ACTIVE));
  view.Tracker().SetTrackerTarget(window, nullptr);
  // The button is still down on the display: let go of it, so that the tests
  // after this one start with no button held.
  Up(60, 20);
}

TEST_F(TrackerTest, ATargetMadeCurrentWhileTheTrackerIsOffGetsTheInputWhenItTurnsOn) {
  view.Tracker().ActivateTracker(0, window);
  CRecordingTarget next;
  view.Tracker().SetTrackerTarget(window, &next);
  EXPECT_TRUE(next.HasInputFlag(INPUT_ACTIVE));
  EXPECT_EQ(view.Tracker().ActivateTracker(1, window), 1);
  EXPECT_TRUE(next.HasInputFlag(INPUT_ENABLED));
  next.events.clear();
  Down(20, 20);
  Up(20, 20);
  EXPECT_EQ(next.events, (Events{{"Click"}}));
  view.Tracker().SetTrackerTarget(window, nullptr);
}

TEST_F(TrackerTest, TheKey2StandsInForTheOtherButton) {
  Down(50, 50);
  Move(60, 50);
  Take();
  Key('2', true);
  Key('2', false);
  Up(60, 50);
  EXPECT_EQ(Take(),
            (Events{{"SecondDrag", DRAG_BEGIN}, {"SecondDrag", DRAG_END}, {"Drag", DRAG_END}}));
  // Without a press the key hands the input to the secondary target for its length.
  CRecordingTarget secondary;
  view.Tracker().SetSecondaryTarget(&secondary, window);
  testkit::KeyDown('2');
  testkit::KeyUp('2');
  testkit::PumpMessages();
  EXPECT_EQ(secondary.events, (Events{{"Activate"}, {"Click"}, {"Release"}}));
  EXPECT_EQ(Take(), (Events{{"Release"}, {"Activate"}}));
  EXPECT_EQ(view.Tracker().SecondaryMode(), 0);
  EXPECT_FALSE(Captured());
  view.Tracker().SetSecondaryTarget(nullptr, window);
}

// A target that takes one key itself and keeps every key message it is offered.
class CKeyTarget : public CRecordingTarget {
 public:
  int16_t OnKey(HWND, uint16_t message, uint16_t virtualKey, uint16_t, uint16_t) override {
    keys.push_back({message, virtualKey});
    return virtualKey == taken ? 1 : 0;
  }
  uint16_t taken = VK_SPACE;
  std::vector<std::pair<uint16_t, uint16_t>> keys;
};

// System keys of the window reach the current target and then the window's default
// processing, whatever the target answers; the focus coming and going reaches it too.
TEST_F(TrackerTest, SystemKeysAndTheFocusReachTheCurrentTarget) {
  struct CFocusTarget : CKeyTarget {
    void OnFocusChanged(int16_t gained) override { focus.push_back(gained); }
    std::vector<int16_t> focus;
  } keyed;
  view.Tracker().SetTrackerTarget(window, &keyed);
  LRESULT result = -1;
  for (UINT message : {UINT(WM_SYSKEYDOWN), UINT(WM_SYSKEYUP)})
    for (WPARAM key : {WPARAM(VK_SPACE), WPARAM('X')})
      EXPECT_FALSE(view.Tracker().RouteMessage(window, uint16_t(message), key, 1, &result));
  using Keys = std::vector<std::pair<uint16_t, uint16_t>>;
  EXPECT_EQ(keyed.keys, (Keys{{WM_SYSKEYDOWN, VK_SPACE},
                              {WM_SYSKEYDOWN, 'X'},
                              {WM_SYSKEYUP, VK_SPACE},
                              {WM_SYSKEYUP, 'X'}}));
  view.Tracker().ForwardFocusToTarget(1);
  view.Tracker().ForwardFocusToTarget(0);
  EXPECT_EQ(keyed.focus, (std::vector<int16_t>{1, 0}));
  view.Tracker().SetTrackerTarget(window, nullptr);
}

TEST_F(TrackerTest, AKeyTheTargetTakesGoesNoFurtherAndCharactersReachIt) {
  CKeyTarget keyed;
  view.Tracker().SetTrackerTarget(window, &keyed);
  keyed.events.clear();
  Move(30, 30);
  Key(VK_SPACE, true);
  Key(VK_SPACE, false);
  EXPECT_EQ(keyed.events, Events{});
  EXPECT_FALSE(Captured());
  using Keys = std::vector<std::pair<uint16_t, uint16_t>>;
  EXPECT_EQ(keyed.keys, (Keys{{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}));
  keyed.keys.clear();
  view.Tracker().ForwardCharToTarget(window, 'a', 1, 0);
  EXPECT_EQ(view.Tracker().ForwardSysKeyToTarget(window, VK_SPACE, 1, 0), 1);
  EXPECT_EQ(view.Tracker().ForwardSysKeyToTarget(window, 'X', 1, 0), 0);
  EXPECT_EQ(keyed.keys, (Keys{{WM_CHAR, 'a'}, {WM_SYSKEYDOWN, VK_SPACE}, {WM_SYSKEYDOWN, 'X'}}));
  // Shift and Ctrl are the tracker's: the target is not asked.
  keyed.keys.clear();
  Key(VK_CONTROL, true);
  Key(VK_CONTROL, false);
  EXPECT_EQ(keyed.keys, (Keys{{WM_KEYUP, VK_CONTROL}}));
  EXPECT_EQ(keyed.events, (Events{{"Modifier", 0}, {"Modifier", 0}}));
  view.Tracker().SetTrackerTarget(window, nullptr);
}

}  // namespace
}  // namespace framework
