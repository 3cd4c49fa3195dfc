// The dial: its angle arithmetic, clicks and drags snapped to whole values,
// the half dial's base, and its messages and colours.
#include "dialoglib/dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

// Checks the dial's integer angle functions against the floating-point library, then drives real
// dial windows by messages and reads back value, range, colours and notifications. Mouse points go
// straight to the window procedure as client coordinates, so no cursor or message loop is
// involved. Notification codes gather in the shared Codes() list, which a test clears before a
// step whose codes it wants to see alone.
constexpr double kPi = 3.14159265358979323846;

// Angles are in tenths of a degree and results are scaled so that 16384 stands for 1.0. The screen
// sine is negated because y grows downwards: 900, straight up, gives -16384. The sweep covers two
// turns each way, so negative angles and angles past 3600 must wrap.
TEST(DialAngles, SineCosineAndTheAngleOfAVectorAgreeWithTheLibrary) {
  for (int32_t t = -7200; t <= 7200; t += 37) {
    const double r = t / 10.0 * kPi / 180.0;
    EXPECT_NEAR(DialCosine(t), std::cos(r) * 16384, 2.0) << t;
    EXPECT_NEAR(DialScreenSine(t), -std::sin(r) * 16384, 2.0) << t;
  }
  // The sweep allows an error of 2 units; at the quarter turns the results must be exact.
  EXPECT_EQ(DialCosine(0), 16384);
  EXPECT_EQ(DialScreenSine(900), -16384);
  EXPECT_EQ(DialScreenSine(2700), 16384);
  EXPECT_EQ(DialCosine(1800), -16384);
  struct Case {
    // Offsets from the centre in screen direction, so a negative dy points up: (0, -10) is 900.
    // The zero vector has no direction and is fixed at 0.
    int32_t dx, dy, tenths;
  } exact[] = {{0, 0, 0},     {10, 0, 0},     {0, -10, 900},   {-10, 0, 1800},
               {0, 10, 2700}, {10, -10, 450}, {-10, 10, 2250}, {10, 10, 3150}};
  for (const Case& c : exact) EXPECT_EQ(DialAngleOf(c.dx, c.dy), c.tenths) << c.dx << "," << c.dy;
  for (int dx = -40; dx <= 40; dx += 3)
    for (int dy = -40; dy <= 40; dy += 7) {
      if (dx == 0 && dy == 0) continue;
      double expected = std::atan2(-dy, dx) * 1800.0 / kPi;
      // atan2 answers from minus to plus half a turn, while the dial counts from 0 to 3600: (2, 2)
      // gives -450, which becomes 3150.
      if (expected < 0) expected += 3600;
      double got = DialAngleOf(dx, dy);
      // Moves the result to the same side of the 0/3600 seam as the expected angle. Otherwise 0
      // against 3599.6 would count as almost a whole turn of error instead of 0.4.
      if (std::abs(got - expected) > 1800) got += got < expected ? 3600 : -3600;
      EXPECT_NEAR(got, expected, 1.0) << dx << "," << dy;
    }
  // The 16-bit limits of a mouse point.
  EXPECT_NEAR(DialAngleOf(32767, -32768), 450, 1);
  // The negative of -32768 does not fit in 16 bits, so the arithmetic must be wider than the mouse
  // coordinates.
  EXPECT_NEAR(DialAngleOf(-32768, 32767), 2250, 1);
}

class DialTest : public OwnerTest {
 protected:
  DialTest() : OwnerTest(300, 200) {}
  // Without data the dial takes its default range. The data is five words: maximum, minimum, value
  // and two tick steps. Dials of one test lie on top of each other with the same id, which does no
  // harm because messages are sent to the handle.
  HWND Dial(DWORD style, const int16_t* data = nullptr, int cx = 100, int cy = 100) {
    HWND h = CreateWindow("QUILMAR:DIAL", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy,
                          m_owner, HMENU(9), Self(), const_cast<int16_t*>(data));
    testkit::PumpMessages();
    return h;
  }
  static LRESULT Value(HWND d) { return SendMessage(d, DLM_GETVALUE, 0, 0); }
  void Click(HWND d, int x, int y) {
    SendMessage(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(d, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

TEST_F(DialTest, ClicksGiveTheAngleUnderTheMouseSnappedToWholeValues) {
  HWND d = Dial(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(SendMessage(d, DLM_GETMIN, 0, 0), 0);
  EXPECT_EQ(SendMessage(d, DLM_GETMAX, 0, 0), 360);
  EXPECT_EQ(SendMessage(d, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  EXPECT_EQ(SendMessage(d, QCM_GETMINSIZE, 0, 0), 0);
  // The centre is (50, 50), so this point lies 40 pixels straight above it, at 90 degrees.
  Click(d, 50, 10);
  EXPECT_EQ(Value(d), 90);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{DLN_CHANGING, DLN_CHANGED}));
  Click(d, 50, 90);
  EXPECT_EQ(Value(d), 270);
  // Outside the circle (a corner of the square) nothing happens.
  Codes().clear();
  Click(d, 2, 2);
  EXPECT_EQ(Value(d), 270);
  EXPECT_TRUE(Codes().empty());
  // The same angle again changes nothing but still ends with 1.
  Click(d, 50, 90);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{DLN_CHANGED});

  // A range of 0 to 8 over the whole turn puts 45 degrees between neighbouring values; 50 degrees
  // is 1.1 steps and snaps to 1.
  const int16_t eight[5] = {8, 0, 0, 1, 0};
  HWND e = Dial(0, eight);
  EXPECT_EQ(SendMessage(e, DLM_GETMAX, 0, 0), 8);
  Click(e, 76, 19);  // about 50 degrees
  EXPECT_EQ(Value(e), 1);
  SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(76, 19));
  // Thirteen moves of 4 pixels end exactly at x = 24, the mirror image of the start, where 130
  // degrees is 2.9 steps and snaps to 3.
  for (int x = 76; x >= 24; x -= 4) SendMessage(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 19));
  SendMessage(e, WM_LBUTTONUP, 0, MAKELPARAM(24, 19));
  EXPECT_EQ(Value(e), 3);  // about 130 degrees: 135

  HWND readOnly = Dial(DLS_READONLY);
  Click(readOnly, 50, 10);
  EXPECT_EQ(Value(readOnly), 0);
}

TEST_F(DialTest, AHalfDialSticksToTheEndNearerItsLastAngle) {
  HWND h = Dial(DLS_HALF, nullptr, 100, 50);
  EXPECT_EQ(SendMessage(h, DLM_GETMAX, 0, 0), 180);
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
  EXPECT_EQ(Value(h), 90);
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 40));
  EXPECT_LT(Value(h), 90);
  // The window is only 50 high, so y = 70 lies below the base, as it can when a drag leaves the
  // window.
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 70));
  EXPECT_EQ(Value(h), 0);
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 90));
  EXPECT_EQ(Value(h), 0);
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 40));
  EXPECT_GT(Value(h), 90);
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 70));
  EXPECT_EQ(Value(h), 180);
  // This point is right of the centre, yet the value stays at 180: the last angle decides the end,
  // not the side the mouse is on.
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 99));
  EXPECT_EQ(Value(h), 180);
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(60, 99));
}

TEST_F(DialTest, RangeValueAndTickMessagesRefuseWhatIsOutOfRange) {
  const int16_t data[5] = {100, 0, 25, 10, 5};
  HWND d = Dial(0, data);
  EXPECT_EQ(Value(d), 25);
  Codes().clear();
  // An answer of 1 means refused: the value stays and no notification is sent.
  EXPECT_EQ(SendMessage(d, DLM_SETVALUE, 101, 0), 1);
  EXPECT_EQ(SendMessage(d, DLM_SETVALUE, WPARAM(-1), 0), 1);
  EXPECT_EQ(Value(d), 25);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(SendMessage(d, DLM_SETVALUE, 50, 0), 0);
  EXPECT_EQ(Value(d), 50);
  // Setting a value by message reports only the final change, without the DLN_CHANGING that a
  // click sends first.
  EXPECT_EQ(Codes(), std::vector<uint16_t>{DLN_CHANGED});
  // The ends may not meet: a minimum equal to the maximum of 100 is refused, as is a maximum equal
  // to the minimum of 0.
  EXPECT_EQ(SendMessage(d, DLM_SETMIN, 100, 0), 1);
  EXPECT_EQ(SendMessage(d, DLM_SETMAX, 0, 0), 1);
  EXPECT_EQ(SendMessage(d, DLM_SETMIN, 20, 0), 0);
  EXPECT_EQ(SendMessage(d, DLM_GETMIN, 0, 0), 20);
  EXPECT_EQ(Value(d), 50);  // the value is kept, at a new angle
  EXPECT_EQ(SendMessage(d, DLM_SETMAX, 40, 0), 0);
  EXPECT_EQ(SendMessage(d, DLM_GETMAX, 0, 0), 40);
  // Both ticks must lie within the range, now 20 to 40: 25 and 30 pass, while 5 is too low and 50
  // too high.
  EXPECT_EQ(SendMessage(d, DLM_SETTICKS, 0, MAKELPARAM(25, 30)), 0);
  EXPECT_EQ(SendMessage(d, DLM_SETTICKS, 0, MAKELPARAM(5, 30)), 1);
  EXPECT_EQ(SendMessage(d, DLM_SETTICKS, 0, MAKELPARAM(25, 50)), 1);
  // An empty or reversed range from creation data keeps the whole turn.
  const int16_t empty[5] = {7, 7, 7, 0, 0};
  HWND z = Dial(DLS_TICKS, empty);
  EXPECT_EQ(SendMessage(z, DLM_GETMIN, 0, 0), 0);
  EXPECT_EQ(SendMessage(z, DLM_GETMAX, 0, 0), 360);
  Click(z, 50, 10);
  UpdateWindow(z);
  // Negative and 16-bit-wide ticks draw in bounded time.
  const int16_t wide[5] = {32767, -32768, 0, 1, -1};
  HWND w = Dial(DLS_TICKS | DLS_PIE, wide);
  Click(w, 90, 50);
  EXPECT_EQ(Value(w), -32768);
  Click(w, 50, 10);
  // The span is 65535, too wide for a signed 16-bit number. A quarter turn from the minimum is
  // about -16384, and the tolerance of 200 is little more than one degree.
  EXPECT_NEAR(double(Value(w)), -32768 + 65535 / 4.0, 200);
  UpdateWindow(w);
}

TEST_F(DialTest, ColoursAndTheDisabledLook) {
  HWND d = Dial(0);
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 7, 0)), RGB(255, 255, 255));
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 8, 0)), fixed->color[13]);
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 9, 0)), fixed->color[11]);
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 18, 0)), fixed->color[15]);
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 19, 0)), fixed->color[14]);
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 999, 0)), fixed->color[12]);
  EXPECT_EQ(SendMessage(d, QCM_GETCOLOR, 6, 0), QCM_NOCOLOR);
  SendMessage(d, QCM_SETCOLOR, 18, LPARAM(RGB(1, 2, 3)));
  SendMessage(d, QCM_SETCOLOR, 7, LPARAM(RGB(4, 5, 6)));
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 18, 0)), RGB(1, 2, 3));
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 7, 0)), RGB(4, 5, 6));
  EnableWindow(d, FALSE);
  // The disabled grey wins even over the colour set for index 18 above.
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 18, 0)), RGB(192, 192, 192));
  EXPECT_EQ(COLORREF(SendMessage(d, QCM_GETCOLOR, 19, 0)), RGB(192, 192, 192));
}

}  // namespace
