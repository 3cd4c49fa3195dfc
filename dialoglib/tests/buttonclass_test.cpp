// The push-button base: presses by either mouse button and the space bar,
// the pressed look following the pointer, the modifier keys of a firing, the
// check state.
#include "dialoglib/buttonclass.h"

#include <gtest/gtest.h>

#include "dialoglib/tests/framework_fixture.h"
#include "dialoglib/windowwords.h"

namespace {

using namespace quilmar;
using quilmartest::FrameworkTest;
using quilmartest::Notifications;

// Counts its drawings and firings and does nothing else, which leaves the base class's press
// handling as the thing under test.
class CTestButton : public CButtonControlClass {
 public:
  const char* GetClassName() override { return "QuilmarTestButton"; }
  LRESULT GetMinSize() override { return 0; }
  void Draw(HDC dc, const RECT& client) override {
    ++draws;
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void Fire() override { ++fired; }
  int draws = 0, fired = 0;
};

CTestButton& Button() {
  static CTestButton c;
  return c;
}

class ButtonTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Register(Button());
    // The class object is shared by all the tests here, so its counts must be reset for each of
    // them.
    Button().draws = Button().fired = 0;
    m_parent = Parent(20, 20, 300, 200);
    m_button = Child("QuilmarTestButton", m_parent, 10, 10, 60, 24, 42);
    testkit::PumpMessages();
    // Cleared after the pump, so that nothing sent during creation is counted by a test.
    Notifications().clear();
  }
  // Reads the state word directly from the window words, which hold the BTN_ bits of the last
  // firing.
  uint16_t StateWord() { return GetWindowWord(m_button, kButtonLevel - kButtonWords); }
  POINT At(int x, int y) { return testkit::ClientPoint(m_button, x, y); }

  HWND m_parent = 0, m_button = 0;
};

TEST_F(ButtonTest, ARightClickFiresAndCtrlAtTheReleaseIsRecorded) {
  POINT p = At(20, 10);
  testkit::MouseDown(p.x, p.y, 1);
  testkit::PumpMessages();
  // WM_USER + 2 returns the look as bits: the check state in the low ones, 4 for pressed and 8 for
  // focused.
  EXPECT_EQ(SendMessage(m_button, WM_USER + 2, 0, 0) & 4, 4);  // shown pressed
  // Ctrl goes down after the press, so the recorded bit can come only from the release. The word
  // is read once Ctrl is up again, which shows that the bit was stored and not looked up.
  testkit::KeyDown(VK_CONTROL);
  testkit::MouseUp(p.x, p.y, 1);
  testkit::PumpMessages();
  testkit::KeyUp(VK_CONTROL);
  testkit::PumpMessages();
  EXPECT_EQ(Button().fired, 1);
  ASSERT_EQ(Notifications().size(), 1u);
  EXPECT_EQ(Notifications()[0].id, 42);
  EXPECT_EQ(Notifications()[0].control, m_button);
  EXPECT_EQ(Notifications()[0].code, 0);
  EXPECT_TRUE(StateWord() & BTN_RIGHT);
  EXPECT_TRUE(StateWord() & BTN_CONTROL);
  EXPECT_FALSE(StateWord() & BTN_SHIFT);
  // A capture left behind would keep sending the mouse to this button.
  EXPECT_EQ(GetCapture(), 0);

  // A left click clears the right-button bit; no Ctrl this time.
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(Button().fired, 2);
  EXPECT_FALSE(StateWord() & BTN_RIGHT);
  EXPECT_FALSE(StateWord() & BTN_CONTROL);
  EXPECT_EQ(GetFocus(), m_button);
}

TEST_F(ButtonTest, ThePressFollowsThePointer) {
  // The button is 60 by 24, so the first point is inside it and the second is well outside.
  POINT in = At(20, 10), out = At(200, 100);
  // Out and released outside: no firing.
  testkit::MouseDown(in.x, in.y);
  testkit::MouseMove(out.x, out.y);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(m_button, WM_USER + 2, 0, 0) & 4, 0);
  testkit::MouseUp(out.x, out.y);
  testkit::PumpMessages();
  // The press ended without firing, so this attempt also leaves no notification for the parent.
  EXPECT_EQ(Button().fired, 0);
  EXPECT_TRUE(Notifications().empty());
  // Out and back: pressed again, and the release fires.
  testkit::MouseDown(in.x, in.y);
  testkit::MouseMove(out.x, out.y);
  testkit::MouseMove(in.x + 1, in.y);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(m_button, WM_USER + 2, 0, 0) & 4, 4);
  testkit::MouseUp(in.x + 1, in.y);
  testkit::PumpMessages();
  // Counts both attempts: the release outside added nothing and this one added 1.
  EXPECT_EQ(Button().fired, 1);
}

TEST_F(ButtonTest, SpaceFiresAndAnotherKeyCancels) {
  SetFocus(m_button);
  testkit::KeyPress(VK_SPACE);
  testkit::PumpMessages();
  EXPECT_EQ(Button().fired, 1);
  testkit::KeyDown(VK_SPACE);
  testkit::PumpMessages();
  // Compared as a whole, not masked: 12 also says that the check state is 0.
  EXPECT_EQ(SendMessage(m_button, WM_USER + 2, 0, 0), 4 + 8);  // pressed, focused
  // The release of another key while the space bar is down ends the press, so the space bar's own
  // release fires nothing.
  SendMessage(m_button, WM_KEYUP, 'A', 0);
  testkit::KeyUp(VK_SPACE);
  testkit::PumpMessages();
  EXPECT_EQ(Button().fired, 1);
  EXPECT_EQ(Notifications().size(), 1u);
  // WM_USER+99 clicks.
  SendMessage(m_button, WM_USER + 99, 0, 0);
  // No pump is needed, because the sent message fires before it returns.
  EXPECT_EQ(Button().fired, 2);
}

TEST_F(ButtonTest, TheCheckStateRepaintsOnlyWhenItChanges) {
  const int before = Button().draws;
  SendMessage(m_button, WM_USER + 1, 2, 0);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(m_button, WM_USER + 0, 0, 0), 2);
  // The pump above delivers the paint; the count would not have moved before it.
  EXPECT_EQ(Button().draws, before + 1);
  SendMessage(m_button, WM_USER + 1, 2, 0);
  testkit::PumpMessages();
  EXPECT_EQ(Button().draws, before + 1);
  // 2 is the bare check state, without 4 or 8, as the button is neither pressed nor focused.
  EXPECT_EQ(SendMessage(m_button, WM_USER + 2, 0, 0), 2);
  EXPECT_EQ(SendMessage(m_button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

}  // namespace
