// The slider and the two-dimensional slider: the mapping of values onto the
// travel, keys, clicks, drags and page clicks, their messages and colours.
#include "dialoglib/slider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

// Each row of the table feeds PositionOf, which maps a value to a pixel; the checks after the loop
// cover the way back through ValueAt, and then stepping. The two directions round differently:
// PositionOf drops a part step, ValueAt goes to the nearest step.
TEST(SliderAxis, MapsValuesOntoTheTravelAndBack) {
  struct Case {
    int32_t start, end, minimum, maximum, step;
    bool reversed;
    // The expected pixel is start plus the share of the travel that the whole steps cover. For 37
    // with step 10 over 4..104, 3 of 10 steps give 4 + 30 = 34. Reversed counts from the other
    // end: 25 gives 104 - 25 = 79.
    int32_t value, position;
  } cases[] = {
      {4, 104, 0, 100, 1, false, 50, 54},
      {4, 104, 0, 100, 1, false, 0, 4},
      {4, 104, 0, 100, 1, false, 100, 104},
      {4, 104, 0, 100, 1, true, 100, 4},
      {4, 104, 0, 100, 1, true, 25, 79},
      {4, 104, 0, 100, 10, false, 37, 34},  // on step 3
      {0, 300, -32768, 32767, 1, false, 32767, 300},
      {0, 300, -32768, 32767, 1, false, 0, 150},
      {0, 30000, -32768, 32767, 1, false, 32767, 30000},
      // A step below 1 counts as 1.
      {4, 104, 0, 100, 0, false, 50, 54},
      {4, 104, 0, 100, -7, false, 50, 54},
      // A range narrower than one step, or reversed, maps onto the first end.
      {4, 104, 0, 5, 10, false, 3, 4},
      {4, 104, 10, 0, 1, false, 5, 4},
  };
  for (const Case& c : cases) {
    SliderAxis a{c.start, c.end, c.minimum, c.maximum, c.step, c.reversed};
    EXPECT_EQ(a.PositionOf(c.value), c.position)
        << c.minimum << ".." << c.maximum << " " << c.value;
  }
  SliderAxis a{4, 104, 0, 100, 1, false};
  // A pixel is measured from the start of the travel: 30 - 4 = 26. Pixels beyond either end are
  // held to it, so -50 gives 0 and 500 gives 100.
  EXPECT_EQ(a.ValueAt(30), 26);
  EXPECT_EQ(a.ValueAt(-50), 0);
  EXPECT_EQ(a.ValueAt(500), 100);
  a.reversed = true;
  // Reversed, the same 26 pixels count down from the maximum: 100 - 26 = 74.
  EXPECT_EQ(a.ValueAt(30), 74);
  SliderAxis stepped{4, 104, 0, 100, 10, false};
  // With ten steps on 100 pixels, pixel 20 is 1.6 steps along and rounds to 2, value 20; pixel 18
  // is 1.4 steps along and rounds to 1, value 10.
  EXPECT_EQ(stepped.ValueAt(20), 20);
  EXPECT_EQ(stepped.ValueAt(18), 10);
  // No travel, or no whole step: the minimum.
  EXPECT_EQ((SliderAxis{5, 5, 0, 100, 1, false}).ValueAt(5), 0);
  EXPECT_EQ((SliderAxis{4, 104, 0, 5, 10, false}).ValueAt(90), 0);
  // Stepping stops at the ends, also at the 16-bit limits.
  SliderAxis wide{0, 100, -32768, 32767, 1000, false};
  // A step that would pass the end is not taken at all, rather than cut short at the limit: 32000
  // + 1000 exceeds 32767, so 32000 stays. From 31000 the step still fits.
  EXPECT_EQ(wide.Increment(32000), 32000);
  EXPECT_EQ(wide.Increment(31000), 32000);
  EXPECT_EQ(wide.Decrement(-32000), -32000);
  EXPECT_EQ(wide.Decrement(-31000), -32000);
}

// One owner-draw request as the owner received it. The rectangle is the travel, not the thumb; the
// thumb's centre is packed into the data, x in the low word and y in the high word.
struct Drawn {
  RECT item;
  DWORD data;
  UINT state;
};

// A single list serves the whole process: RecordDraw, a plain function without access to the
// fixture, appends to it and Paint reads it. It outlives a test, so SetUp empties it.
std::vector<Drawn>& Draws() {
  static std::vector<Drawn> d;
  return d;
}

// The slider is owner-drawn: where its thumb is comes with WM_DRAWITEM.
bool RecordDraw(UINT msg, LPARAM lp, LRESULT& result) {
  // Just WM_DRAWITEM is claimed; for other messages the false return leaves the result untouched.
  if (msg != WM_DRAWITEM) return false;
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
  // The fields are copied because the structure behind the message's pointer belongs to the sender
  // and need not outlive the call.
  Draws().push_back({dis->rcItem, DWORD(dis->itemData), dis->itemState});
  result = TRUE;
  return true;
}

// Creates sliders as children of the owner window and observes them from outside: positions
// through messages, notifications through Codes(), and the thumb through the recorded draw
// requests.
class SliderTest : public OwnerTest {
 protected:
  SliderTest() : OwnerTest(400, 300, RecordDraw) {}
  void SetUp() override {
    OwnerTest::SetUp();
    Draws().clear();
  }
  // The default size gives easy numbers: a thumb 8 pixels wide in a width of 108 leaves the travel
  // 4..104, so over 0..100 one pixel is one unit. A null data pointer leaves the slider at its own
  // defaults.
  HWND Slider(DWORD style, const int16_t* data = nullptr, int cx = 108, int cy = 24,
              const char* cls = "QUILMAR:SLIDER") {
    HWND h = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, m_owner, HMENU(7),
                          Self(), const_cast<int16_t*>(data));
    // Handles what creation left in the queue, so that later checks start from a settled window.
    testkit::PumpMessages();
    return h;
  }
  // Where the thumb sits, from an owner-drawn paint.
  Drawn Paint(HWND slider) {
    Draws().clear();
    InvalidateRect(slider, nullptr, FALSE);
    // UpdateWindow sends the paint at once instead of queueing it, so the request is already
    // recorded when it returns. A slider without SLS_OWNERDRAW records nothing and yields an
    // all-zero Drawn.
    UpdateWindow(slider);
    return Draws().empty() ? Drawn{} : Draws().back();
  }
  // The cast to 16 bits brings back the sign of a coordinate, which LOWORD alone would lose.
  static int16_t X(const Drawn& d) { return int16_t(LOWORD(d.data)); }
  static int16_t Y(const Drawn& d) { return int16_t(HIWORD(d.data)); }
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
  // Counts accumulate until Codes() is cleared, so a test that starts a new phase clears it or
  // allows for the earlier notifications.
  int Count(uint16_t code) const {
    int n = 0;
    for (uint16_t c : Codes()) n += c == code;
    return n;
  }
};

TEST_F(SliderTest, AHorizontalSliderMapsItsValueAlongTheTravel) {
  // The six words are value, minimum, maximum, step and the two tick settings, in the order
  // SLM_SETALL takes them too.
  const int16_t data[6] = {50, 0, 100, 1, 0, 0};
  HWND s = Slider(SLS_HORZ | SLS_OWNERDRAW, data);
  ASSERT_TRUE(s);
  Drawn d = Paint(s);
  // The travel is inset by half the thumb at both ends: 8 / 2 = 4 and 108 - 4 = 104. Across it,
  // the full height of 24 is reported and the thumb centres on 12.
  EXPECT_EQ(d.item.left, 4);
  EXPECT_EQ(d.item.right, 104);
  EXPECT_EQ(d.item.top, 0);
  EXPECT_EQ(d.item.bottom, 24);
  EXPECT_EQ(X(d), 54);
  EXPECT_EQ(Y(d), 12);
  EXPECT_EQ(SendMessage(s, SLM_GETRANGE, 0, 0), MAKELONG(0, 100));
  EXPECT_EQ(SendMessage(s, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(8, 16));
  // The minimum size fixes just the direction across the travel, at the thumb's 16 pixels; the
  // length is reported as 0.
  EXPECT_EQ(SendMessage(s, QCM_GETMINSIZE, 0, 0), MAKELONG(0, 16));
  // Inside a dialog this answer makes the arrow keys reach the slider instead of moving the focus.
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);

  // The press itself sets the value, 30 - 4 = 26, takes the focus and sends one SLN_CHANGE; the
  // release adds SLN_ENDCHANGE.
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 12));
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 26);
  EXPECT_EQ(GetFocus(), s);
  EXPECT_EQ(Count(SLN_CHANGE), 1);
  SendMessage(s, WM_LBUTTONUP, 0, At(30, 12));
  EXPECT_EQ(Count(SLN_ENDCHANGE), 1);

  // Stored as given; the thumb rests at the nearer end. No notification.
  Codes().clear();
  SendMessage(s, SLM_SETPOS, 150, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 150);
  EXPECT_EQ(X(Paint(s)), 104);
  SendMessage(s, SLM_SETPOS, WPARAM(-20), 0);
  // The position comes back sign-extended, as -20 and not as the word 65516.
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), -20);
  EXPECT_EQ(X(Paint(s)), 4);
  EXPECT_TRUE(Codes().empty());

  // At the maximum a key moves nothing, yet its release ends the change.
  SendMessage(s, SLM_SETPOS, 100, 0);
  SendMessage(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Count(SLN_CHANGE), 0);
  SendMessage(s, WM_KEYUP, VK_RIGHT, 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{SLN_ENDCHANGE});
  // Left and Page Down each take one step down, 100 to 99 to 98, and Page Up one step up to 99;
  // paging is no larger than an arrow step here.
  SendMessage(s, WM_KEYDOWN, VK_LEFT, 0);
  SendMessage(s, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 98);
  SendMessage(s, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 99);
  SendMessage(s, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 0);
  SendMessage(s, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 100);
  // Left, Page Down, Page Up, Home and End each changed the value once; the Right key at the
  // maximum added nothing.
  EXPECT_EQ(Count(SLN_CHANGE), 5);
  // Up and down are not this slider's arrows.
  Codes().clear();
  SendMessage(s, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(s, WM_KEYUP, VK_DOWN, 0);
  // The release of Home ends a change although no press came before it: the key alone decides, not
  // whether anything moved.
  SendMessage(s, WM_KEYUP, VK_HOME, 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{SLN_ENDCHANGE});
  SendMessage(s, WM_LBUTTONDBLCLK, 0, At(54, 12));
  EXPECT_EQ(Codes().back(), SLN_DBLCLK);
}

TEST_F(SliderTest, AVerticalOrReversedSliderMovesWithTheArrows) {
  // Without SLS_HORZ the slider is vertical, and travel, thumb and minimum size swap their axes.
  // Down raises the value, since the minimum is at the top.
  HWND v = Slider(SLS_OWNERDRAW, nullptr, 24, 108);
  Drawn d = Paint(v);
  EXPECT_EQ(d.item.top, 4);
  EXPECT_EQ(d.item.bottom, 104);
  EXPECT_EQ(d.item.left, 0);
  EXPECT_EQ(d.item.right, 24);
  EXPECT_EQ(SendMessage(v, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(16, 8));
  EXPECT_EQ(SendMessage(v, QCM_GETMINSIZE, 0, 0), MAKELONG(16, 0));
  SendMessage(v, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(v, SLM_GETPOS, 0, 0), 1);
  EXPECT_EQ(Y(Paint(v)), 5);
  SendMessage(v, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(v, SLM_GETPOS, 0, 0), 1);

  const int16_t data[6] = {50, 0, 100, 1, 0, 0};
  HWND r = Slider(SLS_HORZ | SLS_REVERSED | SLS_OWNERDRAW, data);
  const int16_t before = X(Paint(r));
  // On a reversed slider Left raises the value, so the thumb still moves the way the arrow points:
  // 51 sits at 104 - 51 = 53, left of the earlier 54.
  SendMessage(r, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessage(r, SLM_GETPOS, 0, 0), 51);
  EXPECT_LT(X(Paint(r)), before);
  SendMessage(r, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 12));
  // Pixel 30 is 26 from the left end, where the maximum lies: 100 - 26 = 74.
  EXPECT_EQ(SendMessage(r, SLM_GETPOS, 0, 0), 74);
  SendMessage(r, WM_LBUTTONUP, 0, At(30, 12));
}

// Three variants with step 10, where a step is 10 pixels wide: the plain slider's thumb follows
// the pixel, SLS_SNAP holds it on steps throughout, and SLS_SNAPONRELEASE moves it onto a step
// when the button goes up.
TEST_F(SliderTest, DraggingFollowsThePixelsOrSnapsToSteps) {
  const int16_t data[6] = {50, 0, 100, 10, 0, 0};
  HWND s = Slider(SLS_HORZ | SLS_OWNERDRAW, data);
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(54, 12));
  EXPECT_EQ(Count(SLN_CHANGE), 0);  // on the thumb's own pixel
  for (int x = 55; x <= 58; ++x) SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, At(x, 12));
  // Each new pixel notifies, even though the value stays 50: pixel 58 is 5.4 steps along and
  // rounds to 5.
  EXPECT_EQ(Count(SLN_CHANGE), 4);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 50);
  EXPECT_EQ(X(Paint(s)), 58);
  SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, At(300, 12));
  EXPECT_EQ(X(Paint(s)), 104);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 100);
  SendMessage(s, WM_LBUTTONUP, 0, At(61, 12));
  // Pixel 61 is 5.7 steps along, so the value becomes 60 while the thumb stays at 61 instead of
  // moving to 64.
  EXPECT_EQ(X(Paint(s)), 61);  // the thumb stays at the point
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 60);
  EXPECT_EQ(Count(SLN_ENDCHANGE), 1);
  // A release without a press does nothing.
  SendMessage(s, WM_LBUTTONUP, 0, At(61, 12));
  EXPECT_EQ(Count(SLN_ENDCHANGE), 1);

  HWND snap = Slider(SLS_HORZ | SLS_SNAP | SLS_OWNERDRAW, data);
  Codes().clear();
  SendMessage(snap, WM_LBUTTONDOWN, MK_LBUTTON, At(54, 12));
  for (int x = 55; x <= 58; ++x) SendMessage(snap, WM_MOUSEMOVE, MK_LBUTTON, At(x, 12));
  // Snapping notifies when the step changes, not the pixel. Up to 58 the nearest step remains 5;
  // at 60, 5.6 steps round to 6 and the thumb jumps to 4 + 60 = 64.
  EXPECT_EQ(Count(SLN_CHANGE), 0);
  SendMessage(snap, WM_MOUSEMOVE, MK_LBUTTON, At(60, 12));
  EXPECT_EQ(Count(SLN_CHANGE), 1);
  EXPECT_EQ(X(Paint(snap)), 64);
  SendMessage(snap, WM_LBUTTONUP, 0, At(60, 12));

  HWND release = Slider(SLS_HORZ | SLS_SNAPONRELEASE | SLS_OWNERDRAW, data);
  SendMessage(release, WM_LBUTTONDOWN, MK_LBUTTON, At(61, 12));
  EXPECT_EQ(X(Paint(release)), 61);
  SendMessage(release, WM_LBUTTONUP, 0, At(61, 12));
  EXPECT_EQ(X(Paint(release)), 64);
  // Losing the focus ends the tracking.
  SendMessage(release, WM_LBUTTONDOWN, MK_LBUTTON, At(61, 12));
  EXPECT_EQ(GetCapture(), release);
  SetFocus(m_owner);
  EXPECT_NE(GetCapture(), release);
  // Cleared after the focus has moved, so that the check covers the mouse move alone.
  Codes().clear();
  SendMessage(release, WM_MOUSEMOVE, MK_LBUTTON, At(90, 12));
  EXPECT_TRUE(Codes().empty());
  // Without the focus style a click leaves the focus where it was.
  HWND nofocus = Slider(SLS_HORZ | SLS_NOFOCUS, data);
  SendMessage(nofocus, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 12));
  // This relies on the SetFocus above having given the owner the focus before the click.
  EXPECT_EQ(GetFocus(), m_owner);
  SendMessage(nofocus, WM_LBUTTONUP, 0, At(30, 12));
}

TEST_F(SliderTest, APageClickStepsTowardTheCursorOnTimerOne) {
  const int16_t data[6] = {80, 0, 100, 10, 0, 0};
  HWND s = Slider(SLS_HORZ | SLS_PAGECLICK | SLS_OWNERDRAW, data);
  // The real cursor is placed under the press because a timer message carries no mouse position.
  // SetCursorPos takes screen coordinates, hence the conversion.
  POINT screen{20, 12};
  ClientToScreen(s, &screen);
  SetCursorPos(screen.x, screen.y);
  const DWORD start = GetTickCount();
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 12));
  // The thumb is at 84, so a press at 20 is off it and steps once toward the cursor immediately,
  // 80 to 70, instead of jumping there.
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 70);
  EXPECT_EQ(Count(SLN_CHANGE), 1);
  // Held: steps every 150 ms until the value under the cursor (20).
  while (SendMessage(s, SLM_GETPOS, 0, 0) != 20 && GetTickCount() - start < 3000) {
    testkit::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const DWORD took = GetTickCount() - start;
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 20);
  // From 70 to 20 takes five timer steps, at least 750 ms, less 20 ms for the coarse tick count.
  // With the step made by the press that is six changes.
  EXPECT_GE(took, 5u * 150 - 20);
  EXPECT_EQ(Count(SLN_CHANGE), 6);
  SendMessage(s, WM_TIMER, 1, 0);
  EXPECT_EQ(Count(SLN_CHANGE), 6);
  // Dragging while paging moves nothing; the release ends the paging once.
  SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, At(90, 12));
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 20);
  SendMessage(s, WM_LBUTTONUP, 0, At(90, 12));
  EXPECT_EQ(Count(SLN_ENDCHANGE), 1);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 20);
  // After the release a stray timer message must not start stepping again.
  SendMessage(s, WM_TIMER, 1, 0);
  EXPECT_EQ(Count(SLN_CHANGE), 6);
  // On the thumb a page-click slider drags.
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(24, 12));
  SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, At(44, 12));
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 40);
  SendMessage(s, WM_LBUTTONUP, 0, At(44, 12));
}

TEST_F(SliderTest, SettingMessagesAndTheThumbSize) {
  HWND s = Slider(SLS_HORZ | SLS_OWNERDRAW);
  EXPECT_EQ(SendMessage(s, SLM_GETRANGE, 0, 0), MAKELONG(0, 100));
  SendMessage(s, SLM_SETRANGE, 0, MAKELPARAM(-10, 10));
  SendMessage(s, SLM_SETSTEP, 5, 0);
  SendMessage(s, SLM_SETTICKS, 0, MAKELPARAM(5, 1));
  // The range is packed as two words, so -10 travels as 0xFFF6 in the low word.
  EXPECT_EQ(SendMessage(s, SLM_GETRANGE, 0, 0), LRESULT(DWORD(MAKELONG(-10, 10))));
  EXPECT_EQ(SendMessage(s, SLM_GETTICKS, 0, 0), MAKELONG(5, 1));
  SendMessage(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 5);
  const int16_t all[6] = {3, 1, 9, 2, 4, 0};
  SendMessage(s, SLM_SETALL, 0, LPARAM(all));
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 3);
  EXPECT_EQ(SendMessage(s, SLM_GETRANGE, 0, 0), MAKELONG(1, 9));
  EXPECT_EQ(SendMessage(s, SLM_GETTICKS, 0, 0), MAKELONG(4, 0));
  // A null pointer is refused with 0 and the earlier settings stay.
  EXPECT_EQ(SendMessage(s, SLM_SETALL, 0, 0), 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 3);

  SendMessage(s, SLM_SETTHUMBSIZE, 0, MAKELPARAM(20, 10));
  // The inset follows the new thumb, 20 / 2 = 10. A size set this way survives resizing the
  // window, until a zero size brings the default back.
  EXPECT_EQ(Paint(s).item.left, 10);
  MoveWindow(s, 10, 10, 208, 30, TRUE);
  EXPECT_EQ(SendMessage(s, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(20, 10));
  Drawn d = Paint(s);
  EXPECT_EQ(d.item.left, 10);
  EXPECT_EQ(d.item.right, 208 - 10);
  SendMessage(s, SLM_SETTHUMBSIZE, 0, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(8, 16));
  EXPECT_EQ(Paint(s).item.left, 4);
  // A new style turns the slider upright.
  SendMessage(s, QCM_SETSTYLE, SLS_OWNERDRAW, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(16, 8));
  EXPECT_EQ(Paint(s).item.top, 4);
  // The slider's own messages are not the two-dimensional slider's.
  EXPECT_EQ(SendMessage(s, SLM_GETRANGEX, 0, 0), 0);
}

TEST_F(SliderTest, ColoursAndTheirOverrides) {
  HWND s = Slider(SLS_HORZ);
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  ASSERT_NE(fixed, nullptr);
  // The array counts from 0 while the schemes number their colours from 1, so color[12] is colour
  // 13.
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 7, 0)), fixed->color[12]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 8, 0)), fixed->color[13]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 19, 0)), fixed->color[13]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 9, 0)), fixed->color[11]);
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 20, 0)), RGB(0, 0, 0));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 21, 0)), fixed->color[15]);
  EXPECT_EQ(SendMessage(s, QCM_GETCOLOR, 6, 0), QCM_NOCOLOR);
  EXPECT_EQ(SendMessage(s, QCM_GETCOLOR, 22, 0), QCM_NOCOLOR);
  SendMessage(s, QCM_SETCOLOR, 20, LPARAM(RGB(1, 2, 3)));
  SendMessage(s, QCM_SETCOLOR, 21, LPARAM(RGB(4, 5, 6)));
  SendMessage(s, QCM_SETCOLOR, 7, LPARAM(RGB(7, 8, 9)));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 20, 0)), RGB(1, 2, 3));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 21, 0)), RGB(4, 5, 6));
  // Setting colour 7 has no effect on this slider, unlike 20 and 21: it still reports the scheme's
  // colour. On the two-dimensional slider below, 7 does take an override.
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 7, 0)), fixed->color[12]);
  // Setting -1 removes the override, and the earlier default shows again.
  SendMessage(s, QCM_SETCOLOR, 20, LPARAM(-1));
  EXPECT_EQ(COLORREF(SendMessage(s, QCM_GETCOLOR, 20, 0)), RGB(0, 0, 0));

  HWND f = Slider(0, nullptr, 80, 80, "QUILMAR:SLIDER2D");
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 6, 0)), fixed->color[14]);
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 7, 0)), RGB(255, 255, 255));
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 22, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SendMessage(f, QCM_GETCOLOR, 20, 0), QCM_NOCOLOR);
  SendMessage(f, QCM_SETCOLOR, 7, LPARAM(RGB(10, 20, 30)));
  SendMessage(f, QCM_SETCOLOR, 22, LPARAM(RGB(40, 50, 60)));
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 7, 0)), RGB(10, 20, 30));
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 22, 0)), RGB(40, 50, 60));
}

TEST_F(SliderTest, TheTwoDimensionalSliderMovesOnBothAxes) {
  HWND f = Slider(SLS_OWNERDRAW, nullptr, 112, 62, "QUILMAR:SLIDER2D");
  ASSERT_TRUE(f);
  Drawn d = Paint(f);
  // A 12 by 12 thumb insets both axes by 6, leaving 100 pixels across and 50 down.
  EXPECT_EQ(d.item.left, 6);
  EXPECT_EQ(d.item.right, 106);
  EXPECT_EQ(d.item.top, 6);
  EXPECT_EQ(d.item.bottom, 56);
  EXPECT_EQ(SendMessage(f, SLM_GETTHUMBSIZE, 0, 0), MAKELONG(12, 12));
  EXPECT_EQ(SendMessage(f, QCM_GETMINSIZE, 0, 0), MAKELONG(12, 12));
  EXPECT_EQ(SendMessage(f, SLM_GETTICKS, 0, 0), MAKELONG(25, 25));
  EXPECT_EQ(SendMessage(f, SLM_GETRANGEX, 0, 0), MAKELONG(0, 100));
  EXPECT_EQ(SendMessage(f, SLM_GETRANGEY, 0, 0), MAKELONG(0, 100));
  EXPECT_EQ(SendMessage(f, SLM_GETRANGE, 0, 0), 0);
  SendMessage(f, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessage(f, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(f, WM_KEYDOWN, VK_DOWN, 0);
  // The default step is 5 on each axis: one Right gives x = 5, two Downs give y = 10. Page Up has
  // no meaning on two axes and neither moves nor notifies.
  EXPECT_EQ(SendMessage(f, SLM_GETPOS, 0, 0), MAKELONG(5, 10));
  SendMessage(f, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(SendMessage(f, SLM_GETPOS, 0, 0), MAKELONG(5, 10));
  EXPECT_EQ(Count(SLN_CHANGE), 3);
  SendMessage(f, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessage(f, SLM_GETPOS, 0, 0), MAKELONG(100, 100));
  d = Paint(f);
  EXPECT_EQ(X(d), 106);
  EXPECT_EQ(Y(d), 56);
  Codes().clear();
  SendMessage(f, WM_KEYUP, VK_PRIOR, 0);
  SendMessage(f, WM_KEYUP, VK_LEFT, 0);
  SendMessage(f, WM_KEYUP, VK_END, 0);
  // Two entries for three releases: Left and End each end a change, Page Up does not.
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{SLN_ENDCHANGE, SLN_ENDCHANGE}));
  // A click maps both axes, to whole steps of each.
  SendMessage(f, WM_LBUTTONDOWN, MK_LBUTTON, At(31, 16));
  // Across, 25 of 100 pixels give 25; down, 10 of 50 pixels give 20.
  EXPECT_EQ(SendMessage(f, SLM_GETPOS, 0, 0), MAKELONG(25, 20));
  SendMessage(f, WM_LBUTTONUP, 0, At(31, 16));
  SendMessage(f, SLM_SETRANGEX, 0, MAKELPARAM(-50, 50));
  SendMessage(f, SLM_SETRANGEY, 0, MAKELPARAM(0, 10));
  // This slider takes step and position in lParam, x in the low word and y in the high word, where
  // the one-dimensional slider reads them from wParam.
  SendMessage(f, SLM_SETSTEP, 0, MAKELPARAM(10, 1));
  SendMessage(f, SLM_SETPOS, 0, MAKELPARAM(0, 5));
  d = Paint(f);
  // The value 0 is halfway through -50..50, so x = 6 + 50 = 56; 5 is halfway through 0..10, so y =
  // 6 + 25 = 31.
  EXPECT_EQ(X(d), 56);
  EXPECT_EQ(Y(d), 31);
  // The words go in pairs, x before y: position 1,2, minima 0,0, maxima 10,20, and the ticks 5,0
  // at the end.
  const int16_t all[10] = {1, 2, 0, 0, 10, 20, 1, 2, 5, 0};
  SendMessage(f, SLM_SETALL, 0, LPARAM(all));
  EXPECT_EQ(SendMessage(f, SLM_GETPOS, 0, 0), MAKELONG(1, 2));
  EXPECT_EQ(SendMessage(f, SLM_GETRANGEY, 0, 0), MAKELONG(0, 20));
  EXPECT_EQ(SendMessage(f, SLM_GETTICKS, 0, 0), MAKELONG(5, 0));
  // Reversed: minima at the right and bottom.
  HWND r = Slider(SLS_REVERSED | SLS_OWNERDRAW, nullptr, 112, 62, "QUILMAR:SLIDER2D");
  d = Paint(r);
  EXPECT_EQ(X(d), 106);
  EXPECT_EQ(Y(d), 56);
  SendMessage(r, WM_KEYDOWN, VK_LEFT, 0);
  SendMessage(r, WM_KEYDOWN, VK_UP, 0);
  // With the minima at the right and bottom, Left and Up are the keys that raise the values.
  EXPECT_EQ(SendMessage(r, SLM_GETPOS, 0, 0), MAKELONG(5, 5));
}

TEST_F(SliderTest, DegenerateStepsRangesAndTicksStayBounded) {
  // Step 0 from creation data counts as 1; negative ticks draw none; the
  // 16-bit limits and a client too small for any travel paint and map.
  const int16_t zero[6] = {5, 0, 10, 0, -3, -1};
  HWND s = Slider(SLS_HORZ, zero);
  SendMessage(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 6);
  SendMessage(s, SLM_SETSTEP, 0, 0);
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(54, 12));
  // With the step counted as 1, pixel 54 is halfway through 0..10, value 5; a step of 0 must not
  // become a divisor.
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 5);
  SendMessage(s, WM_LBUTTONUP, 0, At(54, 12));
  SendMessage(s, SLM_SETRANGE, 0, MAKELPARAM(-32768, 32767));
  SendMessage(s, SLM_SETTICKS, 0, MAKELPARAM(1, 1));
  SendMessage(s, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 32767);
  SendMessage(s, WM_KEYDOWN, VK_PRIOR, 0);
  // Page Up at the 16-bit maximum stays there and does not wrap round to -32768.
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 32767);
  // Delivers a pending paint now, while the extreme range and ticks are still in force; the next
  // messages replace them.
  UpdateWindow(s);
  SendMessage(s, SLM_SETRANGE, 0, MAKELPARAM(10, 2));
  SendMessage(s, SLM_SETTICKS, 0, MAKELPARAM(-5, 0));
  SendMessage(s, WM_KEYDOWN, VK_LEFT, 0);
  UpdateWindow(s);
  SendMessage(s, SLM_SETSTEP, 20000, 0);
  SendMessage(s, SLM_SETRANGE, 0, MAKELPARAM(0, 5));
  SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, At(90, 12));
  // No whole step of 20000 fits into 0..5, so a click anywhere on the travel gives the minimum.
  EXPECT_EQ(SendMessage(s, SLM_GETPOS, 0, 0), 0);
  SendMessage(s, WM_LBUTTONUP, 0, At(90, 12));
  // Three pixels are less than the thumb, so there is no travel to divide by. Nothing is compared;
  // press, drag, release and paint just have to return.
  HWND tiny = Slider(SLS_HORZ, nullptr, 3, 3);
  SendMessage(tiny, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  SendMessage(tiny, WM_MOUSEMOVE, MK_LBUTTON, At(2, 2));
  SendMessage(tiny, WM_LBUTTONUP, 0, At(2, 2));
  UpdateWindow(tiny);
  HWND field = Slider(0, nullptr, 80, 80, "QUILMAR:SLIDER2D");
  SendMessage(field, SLM_SETRANGEX, 0, MAKELPARAM(-32768, 32767));
  SendMessage(field, SLM_SETTICKS, 0, MAKELPARAM(-1, 0));
  SendMessage(field, SLM_SETSTEP, 0, MAKELPARAM(0, -4));
  SendMessage(field, WM_KEYDOWN, VK_DOWN, 0);
  // The y step of -4 counts as 1, so Down moves y to 1.
  EXPECT_EQ(SendMessage(field, SLM_GETPOS, 0, 0), MAKELONG(0, 1));
  UpdateWindow(field);
  testkit::PumpMessages();
}

}  // namespace
