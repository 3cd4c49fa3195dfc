// The big rulers: the mapping between document units and pixels, the choice
// of label spacing, their messages and the vertical ruler's width.
#include "dialoglib/bigruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

// Pixel and value are tied by pixel = (value + origin) * scale, and ValueAt is the inverse. The
// default scale is 1/254, so 25400 gives 100.
TEST(BigRulerMapping, RoundsHalfAwayFromZeroWithinSixteenBits) {
  BigRulerMapping m;
  EXPECT_EQ(m.PixelOf(25400), 100);
  EXPECT_EQ(m.PixelOf(127), 1);    // 0.5
  EXPECT_EQ(m.PixelOf(-127), -1);  // -0.5
  EXPECT_EQ(m.PixelOf(126), 0);
  // 1e12 / 254 is far beyond 16 bits, so the result stops at 32767, and on the other side at
  // -32767 rather than -32768.
  EXPECT_EQ(m.PixelOf(1e12), 32767);
  EXPECT_EQ(m.PixelOf(-1e12), -32767);
  EXPECT_EQ(m.LengthOf(2540), 10);
  EXPECT_EQ(m.ValueAt(100), 25400);
  m.origin = 1000;
  EXPECT_EQ(m.PixelOf(24400), 100);
  // 100 * 254 - 1000 = 24400: the origin comes off after the division by the scale.
  EXPECT_EQ(m.ValueAt(100), 24400);
  m.scale = 0;
  // Scale 0 has no inverse. The expected answer is plain 0, not -1000, although the origin is
  // still 1000.
  for (int p : {-32767, 0, 5, 32767}) EXPECT_EQ(m.ValueAt(p), 0);
  EXPECT_EQ(m.PixelOf(1e9), 0);
  m.scale = 1e-300;
  // 5 / 1e-300 does not fit 32 bits, so the value saturates by its sign.
  EXPECT_EQ(m.ValueAt(5), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(m.ValueAt(-5), std::numeric_limits<int32_t>::min());
  m.scale = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(m.ValueAt(5), 0);
  EXPECT_EQ(m.PixelOf(5), 0);
  EXPECT_EQ(RulerLabel(-50800, 25400, false), "-2");
  // With the last argument true the sign is dropped: -50800 / 25400 = -2 is written as 2.
  EXPECT_EQ(RulerLabel(-50800, 25400, true), "2");
  EXPECT_EQ(RulerLabel(38100, 25400, false), "2");  // 1.5 rounds away from zero
}

// Measures a label at 6 pixels a character, so the expected plans do not depend on a font.
int Narrow(const std::string& t) {
  return int(t.size()) * 6;
}

TEST(RulerPlan, LabelsStandAtWholeMultiplesOfTheLabelStep) {
  BigRulerMapping m;
  RulerPlan p = PlanRuler(m, 25400, 1, 400, false, Narrow);
  EXPECT_EQ(p.multiplier, 1);
  EXPECT_EQ(p.labelMultiple, 1);
  // One step is 25400 / 254 = 100 pixels, and the end of the ruler counts too: labels stand at 0,
  // 100, 200, 300 and 400.
  ASSERT_EQ(p.labels.size(), 5u);
  for (size_t i = 0; i < p.labels.size(); ++i) {
    EXPECT_EQ(p.labels[i].pixel, int32_t(100 * i));
    EXPECT_EQ(p.labels[i].text, std::to_string(i));
  }
  // Zoomed out: one label step is a pixel, so the labels count in tens.
  m.scale = 1.0 / 25400;
  p = PlanRuler(m, 25400, 1, 400, false, Narrow);
  EXPECT_EQ(p.multiplier, 10);
  ASSERT_FALSE(p.labels.empty());
  for (const auto& l : p.labels) EXPECT_EQ(std::stoi(l.text) % 10, 0) << l.text;
  // A wide label needs a larger multiple of the spacing.
  p = PlanRuler(m, 25400, 1, 400, false, [](const std::string&) { return 40; });
  // At one pixel per step a multiple of 60 sets the labels 60 pixels apart, which leaves 20
  // between texts that are 40 wide.
  EXPECT_EQ(p.labelMultiple, 60);
  // A preferred multiple that is long enough replaces the multiplier.
  p = PlanRuler(m, 25400, 8, 400, false, Narrow);
  EXPECT_EQ(p.multiplier, 8);
  EXPECT_EQ(p.labelMultiple % 8, 0);
  // From a shifted origin the first label is the first multiple on the ruler.
  m = BigRulerMapping{-12700, 1.0 / 254};
  p = PlanRuler(m, 25400, 1, 400, false, Narrow);
  ASSERT_FALSE(p.labels.empty());
  // (25400 - 12700) / 254 = 50. The label 0 would stand at pixel -50, off the ruler, so the first
  // text is 1.
  EXPECT_EQ(p.labels[0].pixel, 50);
  EXPECT_EQ(p.labels[0].text, "1");
}

TEST(RulerPlan, DegenerateScalesAndStepsEndWithoutLabels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double scale, step;
  } none[] = {{0, 25400},   {-1, 25400},      {1.0 / 254, 0}, {1.0 / 254, -5},
              {nan, 25400}, {1.0 / 254, nan}, {inf, 25400},   {1.0 / 254, inf}};
  for (const Case& c : none) {
    BigRulerMapping m{0, c.scale};
    RulerPlan p = PlanRuler(m, c.step, 1, 400, false, Narrow);
    // A multiplier of 0 is how a plan says that there is nothing to label. Each row spoils either
    // the scale or the step with zero, a negative number, NaN or infinity.
    EXPECT_EQ(p.multiplier, 0) << c.scale << " " << c.step;
    EXPECT_TRUE(p.labels.empty());
  }
  // Scales near 0 or very large end in bounded time.
  for (double scale : {1e-300, 1e-12, 1e12, 1e300}) {
    BigRulerMapping m{0, scale};
    RulerPlan p = PlanRuler(m, 25400, 1, 32767, false, Narrow);
    // The bound is one label per pixel, from 0 to 32767 inclusive.
    EXPECT_LE(p.labels.size(), 32768u) << scale;
  }
  // Joins the largest origin to the largest preferred multiple. The call has only to return, so
  // its plan is dropped.
  BigRulerMapping m{0x7FFFFFFF, 1.0 / 254};
  (void)PlanRuler(m, 1, 0x7FFFFFFF, 400, true, Narrow);
}

class BigRulerTest : public OwnerTest {
 protected:
  BigRulerTest() : OwnerTest(500, 400) {}
  HWND Ruler(const char* cls, DWORD style, int cx, int cy) {
    HWND h = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, m_owner, HMENU(3),
                          Self(), nullptr);
    // Uses up the paint that creation asks for, so that a later Pending sees just what the test
    // itself caused.
    testkit::PumpMessages();
    return h;
  }
  // Tells whether a repaint is waiting. The FALSE keeps the query from erasing the background.
  static bool Pending(HWND h) {
    RECT r;
    return GetUpdateRect(h, &r, FALSE) != 0;
  }
};

TEST_F(BigRulerTest, SettingsAndThePointersToTheDoubles) {
  HWND r = Ruler("QUILMAR:BIGRULERH", BRS_CURSOR, 400, 24);
  ASSERT_TRUE(r);
  const auto* scale = reinterpret_cast<const double*>(SendMessage(r, BRM_GETSCALE, 0, 0));
  // The message result is the address of the ruler's own double. It stays valid across a set,
  // which is why *scale below shows the new zoom without asking again.
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(*scale, 1.0 / 254);
  const auto* step = reinterpret_cast<const double*>(SendMessage(r, BRM_GETLABELSTEP, 0, 0));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(*step, 25400.0);
  EXPECT_EQ(SendMessage(r, BRM_GETEXTENT, 0, 0), 0x7FFFFFFF);
  EXPECT_EQ(SendMessage(r, BRM_GETMAXSUBDIV, 0, 0), 1);
  EXPECT_EQ(SendMessage(r, BRM_GETLABELMULTIPLE, 0, 0), 1);
  const double zoom = 1.0 / 127;
  SendMessage(r, BRM_SETSCALE, 0, LPARAM(&zoom));
  EXPECT_EQ(*scale, zoom);
  SendMessage(r, BRM_SETSCALE, 0, 0);  // no double: nothing
  EXPECT_EQ(*scale, zoom);
  const std::pair<UINT, UINT> fields[] = {
      {BRM_SETORIGIN, BRM_GETORIGIN},       {BRM_SETCURSOR, BRM_GETCURSOR},
      {BRM_SETSELSTART, BRM_GETSELSTART},   {BRM_SETSELEND, BRM_GETSELEND},
      {BRM_SETMAXSUBDIV, BRM_GETMAXSUBDIV}, {BRM_SETLABELMULTIPLE, BRM_GETLABELMULTIPLE},
      {BRM_SETEXTENT, BRM_GETEXTENT}};
  for (auto [set, get] : fields) {
    // A negative number comes back unchanged from all seven fields, so the setters do not clamp,
    // not even the subdivision and the label multiple. The cast compares the low 32 bits as a
    // signed value.
    SendMessage(r, set, 0, LPARAM(-123456));
    EXPECT_EQ(int32_t(SendMessage(r, get, 0, 0)), -123456) << set;
  }
  // The same value twice repaints once; without the redraw flag, never.
  testkit::PumpMessages();
  SendMessage(r, BRM_SETORIGIN, 1, 5000);
  EXPECT_TRUE(Pending(r));
  testkit::PumpMessages();
  // The pump before this emptied the update region; without it the first repaint would still be
  // pending here.
  SendMessage(r, BRM_SETORIGIN, 1, 5000);
  EXPECT_FALSE(Pending(r));
  SendMessage(r, BRM_SETCURSOR, 0, 77);
  EXPECT_FALSE(Pending(r));
  // Uses 78 because 77 is already stored from the silent set, and an unchanged value would not
  // repaint.
  SendMessage(r, BRM_SETCURSOR, 1, 78);
  EXPECT_TRUE(Pending(r));
  testkit::PumpMessages();
  // Colours.
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  ASSERT_NE(fixed, nullptr);
  // Colour indices are not scheme indices: 2, 10, 24 and 25 start from scheme entries 0, 12, 15
  // and 2, while 3 is no colour of the ruler.
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 2, 0)), fixed->color[0]);
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 10, 0)), fixed->color[12]);
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 24, 0)), fixed->color[15]);
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 25, 0)), fixed->color[2]);
  EXPECT_EQ(SendMessage(r, QCM_GETCOLOR, 3, 0), QCM_NOCOLOR);
  SendMessage(r, QCM_SETCOLOR, 24, LPARAM(RGB(9, 8, 7)));
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 24, 0)), RGB(9, 8, 7));
  // A double click tells the parent.
  SendMessage(r, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{5});
  EXPECT_NE(SendMessage(r, QCM_GETMINSIZE, 0, 0), 0);
  // Degenerate settings paint in bounded time.
  const double zero = 0, tiny = 1e-300, huge = 1e300, negative = -3;
  for (const double* s : {&zero, &tiny, &huge}) {
    SendMessage(r, BRM_SETSCALE, 1, LPARAM(s));
    UpdateWindow(r);
  }
  // Back to a usable scale first, so that the huge subdivision limit is tried on a ruler that is
  // not degenerate for another reason.
  SendMessage(r, BRM_SETSCALE, 1, LPARAM(&zoom));
  SendMessage(r, BRM_SETMAXSUBDIV, 1, 0x7FFFFFFF);
  UpdateWindow(r);
  SendMessage(r, BRM_SETLABELSTEP, 1, LPARAM(&negative));
  UpdateWindow(r);
}

TEST_F(BigRulerTest, AVerticalRulerFitsItsWidthToItsLabels) {
  HWND r = Ruler("QUILMAR:BIGRULERV", 0, 60, 300);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  RECT w;
  GetWindowRect(r, &w);
  EXPECT_EQ(w.right - w.left, 60);  // only a change fits it
  SendMessage(r, BRM_SETORIGIN, 0, 25400);
  GetWindowRect(r, &w);
  // The fit happens even though wParam 0 asks for no redraw. With short labels the width comes
  // down from 60 to that of a scroll bar.
  EXPECT_EQ(w.right - w.left, bar);
  // Long labels widen it.
  const double small = 1e-6;
  // At the default scale a pixel is 254 units, or 254,000,000 steps of 1e-6, so the labels run to
  // nine digits and more.
  SendMessage(r, BRM_SETLABELSTEP, 0, LPARAM(&small));
  GetWindowRect(r, &w);
  EXPECT_GT(w.right - w.left, bar);
  // Without labels the width stays.
  HWND plain = Ruler("QUILMAR:BIGRULERV", BRS_NOLABELS, 60, 300);
  SendMessage(plain, BRM_SETORIGIN, 0, 25400);
  GetWindowRect(plain, &w);
  EXPECT_EQ(w.right - w.left, 60);
}

}  // namespace
