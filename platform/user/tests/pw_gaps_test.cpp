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

// Word wrap: a multi-line edit without ES_AUTOHSCROLL breaks lines at its
// client width; the line messages and the caret follow the shown lines,
// while the text keeps only its own CR LF.
class WordWrapTest : public UserTest {
 protected:
  int Width(HWND edit, const char* s) {
    HDC dc = GetDC(edit);
    if (HFONT f = HFONT(SendMessage(edit, WM_GETFONT, 0, 0))) SelectObject(dc, f);
    SIZE sz{0, 0};
    GetTextExtentPoint(dc, s, int(strlen(s)), &sz);
    ReleaseDC(edit, dc);
    return sz.cx;
  }
  // An edit whose lines hold "aaaa bbbb " but not "aaaa bbbb c".
  HWND Make(HWND top, DWORD extra, const char* text) {
    HWND e = Child(top, 3, 0, 0, 10, 100, WS_CHILD | WS_VISIBLE | ES_MULTILINE | extra, "edit");
    int w = Width(e, "aaaa bbbb c") + 2 - 1;  // a 1-pixel margin each side
    MoveWindow(e, 0, 0, w, 100, TRUE);
    SetWindowText(e, text);
    return e;
  }
  static constexpr const char* kText = "aaaa bbbb cccc\r\ndddd";
};

TEST_F(WordWrapTest, LinesBreakAfterTheLastSpaceThatFits) {
  HWND e = Make(Top(), 0, kText);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  const int starts[] = {0, 10, 16}, lengths[] = {10, 4, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(i), 0), starts[i]) << i;
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, WPARAM(starts[i]), 0), lengths[i]) << i;
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(starts[i] + 1), 0), i) << i;
  }
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
  char buf[64] = {};
  GetWindowText(e, buf, sizeof buf);
  EXPECT_STREQ(buf, kText);  // no breaks added to the text
  // EM_FMTLINES marks the wrapped break when the text is read back.
  EXPECT_TRUE(SendMessage(e, EM_FMTLINES, TRUE, 0));
  GetWindowText(e, buf, sizeof buf);
  EXPECT_STREQ(buf, "aaaa bbbb \r\r\ncccc\r\ndddd");
  EXPECT_EQ(GetWindowTextLength(e), int(strlen(buf)));
  SendMessage(e, EM_FMTLINES, FALSE, 0);
  GetWindowText(e, buf, sizeof buf);
  EXPECT_STREQ(buf, kText);
  // ES_AUTOHSCROLL scrolls instead of wrapping.
  HWND wide = Make(Top(), ES_AUTOHSCROLL, kText);
  EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(WordWrapTest, AWordLongerThanALineBreaksInside) {
  std::string word(40, 'x');
  HWND e = Make(Top(), 0, word.c_str());
  int lines = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(lines, 1);
  RECT rc;
  GetClientRect(e, &rc);
  int total = 0;
  for (int i = 0; i < lines; ++i) {
    int at = int(SendMessage(e, EM_LINEINDEX, WPARAM(i), 0));
    int n = int(SendMessage(e, EM_LINELENGTH, WPARAM(at), 0));
    EXPECT_EQ(at, total);
    EXPECT_GT(n, 0);
    EXPECT_LE(Width(e, word.substr(0, size_t(n)).c_str()), rc.right - 2);
    total += n;
  }
  EXPECT_EQ(total, 40);
}

TEST_F(WordWrapTest, UpAndDownMoveByShownLines) {
  HWND e = Make(Top(), 0, kText);
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 2));
  const struct {
    uint16_t key;
    int caret;
  } steps[] = {{VK_DOWN, 12}, {VK_DOWN, 18}, {VK_DOWN, 18}, {VK_UP, 12}, {VK_UP, 2}};
  for (const auto& s : steps) {
    testkit::KeyPress(s.key);
    testkit::PumpMessages();
    EXPECT_EQ(LOWORD(SendMessage(e, EM_GETSEL, 0, 0)), s.caret) << s.key;
  }
}

}  // namespace
