/*
 * Drives a show slider with simulated keys and clicks, then checks the position it reports and the
 * notifications its parent received. The fixture gives it a range of 0 to 100, a line step of 1
 * and a start at 30. It clears the notification record last, so both tests count from zero.
 */
#include "chrome/showslider.h"

#include "chrome_fixture.h"

namespace {

class ShowSliderTest : public chrometest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(chrome::RegisterShowSliderClass(Self()), 0);
    m_slider = Child(chrome::kShowSliderClass, Parent(), WS_TABSTOP, 10, 10, 110, 24, 7);
    SendMessage(m_slider, chrome::SLM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessage(m_slider, chrome::SLM_SETLINE, 1, 0);
    SendMessage(m_slider, chrome::SLM_SETPAGE, 0, MAKELPARAM(50, 10));
    SendMessage(m_slider, chrome::SLM_SETPOS, 30, 0);
    testkit::PumpMessages();
    chrometest::Notifications().clear();
  }
  void TearDown() override {
    // Windows refuses to unregister a class that still has windows, so that step follows the base
    // teardown.
    ControlTest::TearDown();
    UnregisterClass(chrome::kShowSliderClass, Self());
  }
  int Position() const { return int(SendMessage(m_slider, chrome::SLM_GETPOS, 0, 0)); }
  HWND m_slider = 0;
};

TEST_F(ShowSliderTest, KeysStepAndStayInTheRange) {
  // Positions carry over from row to row: from 78 two pages of 50 would reach 178, but the range
  // stops them at 100.
  struct Case {
    uint16_t key;
    int presses;
    int position;
  } cases[] = {{VK_RIGHT, 1, 31}, {VK_LEFT, 3, 28}, {VK_PRIOR, 1, 78}, {VK_PRIOR, 2, 100},
               {VK_NEXT, 3, 0},   {VK_END, 1, 100}, {VK_HOME, 1, 0}};
  SetFocus(m_slider);
  for (const Case& c : cases) {
    for (int i = 0; i < c.presses; ++i) testkit::KeyPress(c.key);
    testkit::PumpMessages();
    EXPECT_EQ(Position(), c.position) << c.key;
  }
  // Every key that moved the thumb told the parent, and every release ended a change.
  EXPECT_GT(chrometest::CountNotified(chrome::SLN_CHANGING), 0);
  // The presses add up to 1 + 3 + 1 + 2 + 3 + 1 + 1 = 12, those stopped at an end included.
  EXPECT_EQ(chrometest::CountNotified(chrome::SLN_CHANGED), 12);
}

TEST_F(ShowSliderTest, AClickPutsTheThumbThere) {
  // The thumb's left edge travels 100 pixels: x = 5 + position.
  testkit::ClickClient(m_slider, 45, 12);
  testkit::PumpMessages();
  EXPECT_EQ(Position(), 40);
  EXPECT_EQ(chrometest::CountNotified(chrome::SLN_CHANGED), 1);
  SendMessage(m_slider, chrome::SLM_SETRANGE, 0, MAKELPARAM(0, 20));
  EXPECT_EQ(Position(), 20);  // a narrower range takes the position in
}

}  // namespace
