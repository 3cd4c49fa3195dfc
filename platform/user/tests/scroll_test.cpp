// Scroll-bar controls: auto-repeat while the button is held.
#include <vector>

#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// Holding the button on a scroll-bar control: the code repeats on the clock
// after a first delay, pauses where the thumb reaches the pointer, and the
// release ends it with SB_ENDSCROLL.
class ScrollRepeatTest : public UserTest {
 protected:
  struct Note {
    UINT code;
    DWORD at;
  };
  std::vector<Note> notes;
  static POINT release;

  static void CALLBACK Release(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    testkit::MouseUp(release.x, release.y);
  }

  // Presses at client y of a vertical bar 16 x 100 (range 0..100, pos 0),
  // releases holdMs later; each SB_PAGEDOWN moves the thumb by 10.
  void Hold(int y, DWORD holdMs) {
    HWND top = Top();
    HWND sb = Child(top, 7, 10, 10, 16, 100, WS_CHILD | WS_VISIBLE | SBS_VERT, "scrollbar");
    ASSERT_TRUE(sb);
    SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
    SetScrollPos(sb, SB_CTL, 0, FALSE);
    testkit::PumpMessages();
    Handler() = [this, sb](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
      if (msg != WM_VSCROLL || HWND(HIWORD(lp)) != sb) return false;
      notes.push_back(Note{UINT(wp), GetTickCount()});
      if (wp == SB_PAGEDOWN) SetScrollPos(sb, SB_CTL, GetScrollPos(sb, SB_CTL) + 10, TRUE);
      return true;
    };
    release = testkit::ClientPoint(sb, 8, y);
    start = GetTickCount();
    SetTimer(top, 1, UINT(holdMs), Release);
    testkit::MouseDown(release.x, release.y);
    testkit::PumpMessages();
    Handler() = nullptr;
  }
  DWORD start = 0;
};
POINT ScrollRepeatTest::release{0, 0};

TEST_F(ScrollRepeatTest, ArrowRepeatsAfterFirstDelayUntilRelease) {
  Hold(95, 950);
  // At once, after 400 ms, then every 100 ms until the release at 950 ms.
  std::vector<DWORD> want{0, 400, 500, 600, 700, 800, 900};
  ASSERT_EQ(notes.size(), want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(notes[i].code, UINT(SB_LINEDOWN)) << i;
    EXPECT_EQ(notes[i].at - start, want[i]) << i;
  }
  EXPECT_EQ(notes.back().code, UINT(SB_ENDSCROLL));
  EXPECT_GE(notes.back().at - start, 950u);
  EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ScrollRepeatTest, PageRepeatStopsWhenTheThumbReachesThePointer) {
  Hold(70, 1950);
  // pos 0..70 leaves the thumb above y 70; the eighth page brings it under.
  ASSERT_EQ(notes.size(), 9u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(notes[i].code, UINT(SB_PAGEDOWN)) << i;
  EXPECT_EQ(notes[8].code, UINT(SB_ENDSCROLL));
  EXPECT_GE(notes[8].at - start, 1950u);
}

TEST_F(ScrollRepeatTest, ClickSendsOneStep) {
  HWND top = Top();
  HWND sb = Child(top, 7, 10, 10, 16, 100, WS_CHILD | WS_VISIBLE | SBS_VERT, "scrollbar");
  SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
  testkit::PumpMessages();
  usertest::Log().clear();
  POINT p = testkit::ClientPoint(sb, 8, 4);
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  std::vector<WPARAM> codes;
  for (const usertest::Seen& s : usertest::Log())
    if (s.hwnd == top && s.msg == WM_VSCROLL) codes.push_back(s.wp);
  EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
}

}  // namespace
