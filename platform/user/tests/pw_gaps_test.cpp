// Scroll-bar auto-repeat, list-box tab stops and word wrap in multi-line
// edit controls.
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/tests/user_fixture.h"

namespace {

using usertest::Handler;
using usertest::UserTest;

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

// List-box tab stops: the columns where the pieces of "M\tM\tM" start.
class TabStopTest : public UserTest {
 protected:
  // The x of each run of text-coloured pixels in the first item's band.
  std::vector<int> Runs(HWND lb) {
    UpdateWindow(lb);
    HDC dc = GetDC(lb);
    RECT rc;
    GetClientRect(lb, &rc);
    int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    std::vector<int> starts;
    bool prev = false;
    for (int x = 0; x < rc.right; ++x) {
      bool ink = false;
      for (int y = 0; y < h && !ink; ++y) ink = GetPixel(dc, x, y) == 0x000000u;
      if (ink && !prev) starts.push_back(x);
      prev = ink;
    }
    ReleaseDC(lb, dc);
    return starts;
  }
};

TEST_F(TabStopTest, StopsInDialogUnits) {
  int bx = LOWORD(GetDialogBaseUnits());
  auto px = [bx](int du) { return du * bx / 4; };
  struct Case {
    std::vector<int16_t> stops;
    std::vector<int> want;  // offsets of the second and third piece
  } cases[] = {
      {{}, {px(32), px(64)}},        // the default: every 32 units
      {{20}, {px(20), px(40)}},      // one stop: equal spacing
      {{50, 12}, {px(12), px(50)}},  // several, in any order
  };
  for (const Case& c : cases) {
    HWND top = Top(100, 100, 400, 200);
    HWND lb = Child(top, 5, 0, 0, 380, 100,
                    WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, "listbox");
    ASSERT_TRUE(lb);
    SendMessage(lb, LB_ADDSTRING, 0, LPARAM("M\tM\tM"));
    if (!c.stops.empty()) {
      EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, WPARAM(c.stops.size()), LPARAM(c.stops.data())));
    }
    std::vector<int> runs = Runs(lb);
    ASSERT_EQ(runs.size(), 3u) << c.stops.size();
    EXPECT_EQ(runs[1] - runs[0], c.want[0]) << c.stops.size();
    EXPECT_EQ(runs[2] - runs[0], c.want[1]) << c.stops.size();
    DestroyWindow(top);
  }
}

TEST_F(TabStopTest, RefusedWithoutTheStyleOrWithBadStops) {
  HWND top = Top();
  HWND plain = Child(top, 5, 0, 0, 200, 100, WS_CHILD | WS_VISIBLE, "listbox");
  HWND tabbed = Child(top, 6, 0, 100, 200, 100, WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, "listbox");
  int16_t stops[] = {10, 0};
  EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 1, LPARAM(stops)));
  EXPECT_FALSE(SendMessage(tabbed, LB_SETTABSTOPS, 2, LPARAM(stops)));
  EXPECT_FALSE(SendMessage(tabbed, LB_SETTABSTOPS, 1, 0));
  EXPECT_TRUE(SendMessage(tabbed, LB_SETTABSTOPS, 0, 0));
}

}  // namespace
