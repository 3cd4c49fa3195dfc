// The queue, timers on the virtual clock, painting, input and focus.
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// Drives the window system's message queue, timers, painting, input, hooks, focus and session end,
// then checks what programs would see. The usual pattern is to make windows with Top, drain their
// start-up messages with PumpMessages, clear Log, act, pump again and look at Log, at locals
// filled by Handler, or at the desktop's pixels. A Handler that returns true answers the message
// with the value in *r; one that returns false lets it go on. Time is the platform's virtual
// clock, moved by ClockAdvance or passing inside a message loop, so periods can be checked to the
// millisecond.
TEST_F(UserTest, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
  HWND w = Top();
  // Messages left from making the window would otherwise be returned before the posted ones.
  testkit::PumpMessages();
  PostMessage(w, WM_USER + 1, 1, 10);
  PostMessage(w, WM_USER + 2, 2, 20);
  PostQuitMessage(3);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(m.lParam, 10);
  // A filter takes a later message first.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 2);
  // PM_NOREMOVE left the message queued, so this call takes the same one; had the peek removed it,
  // WM_QUIT would come here.
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 2);
  // GetMessage returns zero for WM_QUIT but still fills m, so the exit code 3 can be read from
  // wParam.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(UserTest, TheQueueIsBounded) {
  HWND w = Top();
  // The cap of 100000 ends the loop even if no post is ever refused; the refusal has to come after
  // more than 1000 posts.
  int posted = 0;
  while (posted < 100000 && PostMessage(w, WM_USER, 0, 0)) ++posted;
  EXPECT_LT(posted, 100000);
  EXPECT_GT(posted, 1000);
  // Emptying the queue makes room again, so the next post is accepted.
  testkit::PumpMessages(200000);
  EXPECT_TRUE(PostMessage(w, WM_USER, 0, 0));
}

// The 75 ms timer: fires every 75 ms of the virtual clock while the queue is
// pumped, and stops with KillTimer.
TEST_F(UserTest, TimerFiresOnTheVirtualClockAndStops) {
  HWND w = Top();
  testkit::PumpMessages();
  Log().clear();
  std::vector<DWORD> times;
  Handler() = [&times](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    // The clock is read when the message is dispatched, so each entry is a delivery time, not the
    // time the timer fell due.
    if (msg == WM_TIMER && wp == 7) times.push_back(GetTickCount());
    return false;
  };
  ASSERT_EQ(SetTimer(w, 7, 75, nullptr), 7);
  DWORD start = GetTickCount();
  MSG m;
  while (times.size() < 5 && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  ASSERT_EQ(times.size(), 5u);
  // With start taken right after SetTimer, the five deliveries fall at exactly 75, 150, 225, 300
  // and 375 ms.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i] - start, 75u * (i + 1));
  EXPECT_TRUE(KillTimer(w, 7));
  EXPECT_FALSE(KillTimer(w, 7));
  // 1000 ms would hold 13 more periods of 75 ms; a killed timer must yield none of them.
  platform::ClockAdvance(1000);
  EXPECT_EQ(testkit::PumpMessages(), 0);
  EXPECT_EQ(times.size(), 5u);
}

TEST_F(UserTest, PollingSeesTimersAndDrainingEnds) {
  HWND w = Top();
  testkit::PumpMessages();
  SetTimer(w, 1, 75, nullptr);
  // A loop that drains the queue until it is empty ends...
  int drained = testkit::PumpMessages();
  // A drain that moved the clock on to the next timer at each step would never find the queue
  // empty; the small bound allows for a tick that was already due.
  EXPECT_LT(drained, 5);
  // ... and a loop that only polls sees time pass.
  int polls = 0, timers = 0;
  MSG m;
  DWORD start = GetTickCount();
  // Nothing here calls ClockAdvance, so the polling itself has to let time pass; the cap of 1000
  // ends the loop if the clock stands still.
  while (timers < 3 && polls < 1000) {
    ++polls;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD) && m.message == WM_TIMER) ++timers;
  }
  EXPECT_EQ(timers, 3);
  // Three ticks span at least two full periods, 2 x 75 = 150 ms, which holds even if the first was
  // already due at the start.
  EXPECT_GE(GetTickCount() - start, 150u);
  KillTimer(w, 1);
}

TEST_F(UserTest, TimersAreReplacedAndNeverPileUp) {
  HWND w = Top();
  testkit::PumpMessages();
  SetTimer(w, 3, 10, nullptr);
  SetTimer(w, 3, 500, nullptr);  // replaces the first
  // Ten periods of 500 ms go by unread.
  platform::ClockAdvance(5000);
  MSG m;
  int timers = 0;
  while (PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    ++timers;
    // Ends the loop if ticks do pile up, so that the test fails on the count instead of running
    // on.
    if (timers > 10) break;
  }
  // However long the queue was not read, one WM_TIMER is waiting.
  EXPECT_EQ(timers, 1);
  KillTimer(w, 3);
}

// A timer procedure is a plain function and cannot capture a test's locals, so its results go
// through these globals.
int g_procCalls = 0;
UINT g_procId = 0;
void CALLBACK TimerCallback(HWND hwnd, UINT msg, UINT id, DWORD) {
  // These timers belong to no window, so the procedure has to be given a null handle along with
  // the id that SetTimer returned.
  EXPECT_EQ(hwnd, 0);
  EXPECT_EQ(msg, WM_TIMER);
  g_procId = id;
  ++g_procCalls;
}

TEST_F(UserTest, TimersWithoutAWindowCallTheirProcedure) {
  // Without a window the id passed in does not name the timer: SetTimer makes one up and returns
  // it, and KillTimer needs that returned value.
  UINT a = SetTimer(0, 0, 20, TimerCallback);
  UINT b = SetTimer(0, 0, 30, TimerCallback);
  ASSERT_NE(a, 0);
  EXPECT_NE(a, b);
  // Killed before any message is read, so the 30 ms timer never fires and both counted calls must
  // come from a.
  KillTimer(0, b);
  MSG m;
  while (g_procCalls < 2 && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  EXPECT_EQ(g_procId, a);
  KillTimer(0, a);
}

// Index 0 counts the first procedure's calls and index 1 the second's; both are set back to zero
// for each case.
int g_windowProcCalls[2] = {0, 0};
void CALLBACK FirstWindowTimer(HWND, UINT, UINT, DWORD) {
  ++g_windowProcCalls[0];
}
void CALLBACK SecondWindowTimer(HWND, UINT, UINT, DWORD) {
  ++g_windowProcCalls[1];
}

// A second SetTimer on the same window and id replaces the first, with or without a
// procedure: only the second fires, at its own period, and one KillTimer ends it.
TEST_F(UserTest, ASecondSetTimerReplacesTheFirstWithOrWithoutAProcedure) {
  const struct {
    // A timer with a null procedure reaches the window as WM_TIMER; one with a procedure calls it
    // and the window sees nothing. Hence the window count is 1 just in the row whose second
    // procedure is null.
    TIMERPROC first, second;
    int window, firstProc, secondProc;  // what one period of the second gives
  } cases[] = {{nullptr, SecondWindowTimer, 0, 0, 1},
               {FirstWindowTimer, nullptr, 1, 0, 0},
               {FirstWindowTimer, SecondWindowTimer, 0, 0, 1}};
  HWND w = Top();
  testkit::PumpMessages();
  for (const auto& c : cases) {
    int messages = 0;
    Handler() = [&messages](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
      if (msg == WM_TIMER && wp == 51) ++messages;
      return false;
    };
    g_windowProcCalls[0] = g_windowProcCalls[1] = 0;
    EXPECT_EQ(SetTimer(w, 51, 10, c.first), 51u);
    EXPECT_EQ(SetTimer(w, 51, 75, c.second), 51u);
    // At 74 ms the replaced 10 ms timer would long have fired, while the 75 ms one is not yet due.
    // A sum of zero therefore rules out both a surviving first timer and a wrong period.
    platform::ClockAdvance(74);
    testkit::PumpMessages();
    EXPECT_EQ(messages + g_windowProcCalls[0] + g_windowProcCalls[1], 0);
    // One more millisecond makes 75, the second timer's first period.
    platform::ClockAdvance(1);
    testkit::PumpMessages();
    EXPECT_EQ(messages, c.window);
    EXPECT_EQ(g_windowProcCalls[0], c.firstProc);
    EXPECT_EQ(g_windowProcCalls[1], c.secondProc);
    EXPECT_TRUE(KillTimer(w, 51));
    // Were the first timer still kept beside the second, this call would find it and succeed.
    EXPECT_FALSE(KillTimer(w, 51));
    // The handler refers to this pass's messages counter, so it is removed before that local goes
    // away.
    Handler() = nullptr;
  }
}

TEST(UserDeathTest, WaitingWithNothingScheduledFailsAtOnce) {
  // The threadsafe style runs the statement in a freshly started copy of the test program. There
  // the queue is emptied first, so GetMessage has neither a message nor a timer to wait for.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        testkit::PumpMessages();
        MSG m;
        GetMessage(&m, 0, 0, 0);
      },
      "nothing scheduled");
}

TEST_F(UserTest, InvalidationsMergeIntoOnePaint) {
  HWND w = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // The first paint of the new window is done here, so the update region starts out empty.
  testkit::PumpMessages();
  std::vector<RECT> painted;
  Handler() = [&painted](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_PAINT) return false;
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; a handler that claimed WM_PAINT without it would be
    // sent the message again and again.
    BeginPaint(hwnd, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(hwnd, &ps);
    *r = 0;
    return true;
  };
  RECT a{10, 10, 50, 40};
  InvalidateRect(w, &a, TRUE);
  RECT u;
  // Asking for the update rectangle with FALSE neither erases nor validates, so the paint is still
  // pending for the pump below.
  EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
  EXPECT_TRUE(EqualRect(&u, &a));
  testkit::PumpMessages();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_TRUE(EqualRect(&painted[0], &a));
  painted.clear();
  RECT b{100, 20, 120, 90};
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  testkit::PumpMessages();
  ASSERT_EQ(painted.size(), 1u);
  // The bounding box of a and b: left and top 10 from a, right 120 and bottom 90 from b.
  RECT both{10, 10, 120, 90};
  EXPECT_TRUE(EqualRect(&painted[0], &both));
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
  // Validated before painting: no WM_PAINT at all.
  painted.clear();
  InvalidateRect(w, &a, TRUE);
  // A null rectangle validates the whole client area, so no update region is left to call for a
  // paint.
  ValidateRect(w, nullptr);
  testkit::PumpMessages();
  EXPECT_TRUE(painted.empty());
}

TEST_F(UserTest, PaintingReachesTheDesktopInsideTheVisibleRegion) {
  HWND back = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND front = Top(100, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  // A class background may be a system colour index plus one in place of a brush handle. It is set
  // before the pump because the first erase happens there.
  SetClassWord(back, GCW_HBRBACKGROUND, COLOR_WINDOWFRAME + 1);  // black
  testkit::PumpMessages();
  platform::Surface& s = platform::DesktopSurface();
  EXPECT_EQ(s.Rgb(50, 50), 0x000000u);  // the back window's own area
  // The front window is white (COLOR_WINDOW) and on top.
  SetClassWord(back, GCW_HBRBACKGROUND, COLOR_WINDOW + 1);
  InvalidateRect(front, nullptr, TRUE);
  testkit::PumpMessages();
  // x 150 lies in both windows (0 to 199 and 100 to 299) and shows the upper one; x 50 lies in the
  // back window alone.
  EXPECT_EQ(s.Rgb(150, 50), 0xFFFFFFu);
  // The background belongs to the class and takes effect at the next erase, so invalidating just
  // the back window leaves the front one as it was painted.
  SetClassWord(back, GCW_HBRBACKGROUND, COLOR_WINDOWFRAME + 1);
  InvalidateRect(back, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(s.Rgb(150, 50), 0xFFFFFFu);  // clipped by the window above
  EXPECT_EQ(s.Rgb(50, 50), 0x000000u);
  // Moving the front window away shows the back one there.
  MoveWindow(front, 500, 0, 200, 200, TRUE);
  testkit::PumpMessages();
  // The front window now starts at x 500. x 150 falls to the back window again, while x 250 lay
  // under the front one alone and shows the desktop.
  EXPECT_EQ(s.Rgb(150, 50), 0x000000u);
  EXPECT_EQ(s.Rgb(250, 50), GetSysColor(COLOR_BACKGROUND) == 0xC0C0C0 ? 0xC0C0C0u : 0u);
}

// Records the desktop's pixel at (20, 20) at each time it is shown.
struct PresentRecorder : platform::DisplayBackend {
  // Static, because SetDisplayBackend takes over the recorder object and the test then has no
  // pointer to read it through.
  static inline std::vector<uint32_t> s_seen;
  const char* Name() const override { return "recorder"; }
  void Present() override { s_seen.push_back(platform::DesktopSurface().Rgb(20, 20)); }
  bool Wait(int) override { return false; }
  void Poll() override {}
};

// A paint asked for at once is shown at once, before the program waits again: after
// UpdateWindow and after RedrawWindow with RDW_UPDATENOW the display has shown the new pixels.
TEST_F(UserTest, APaintAskedForNowIsShownAtOnce) {
  HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  // Installed after the first paint, so the window's creation leaves nothing in the record.
  platform::SetDisplayBackend(std::make_unique<PresentRecorder>());
  struct Case {
    const char* how;
    // Holds the colour index plus one, the form the class word takes; the check subtracts the one
    // again to look up the colour.
    int background;
    void (*paint)(HWND);
  };
  const Case cases[] = {
      {"UpdateWindow", COLOR_WINDOWFRAME + 1, [](HWND h) { UpdateWindow(h); }},
      {"RedrawWindow", COLOR_WINDOW + 1,
       [](HWND h) { RedrawWindow(h, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The cases paint black, then white, so the second cannot pass on a pixel left by the first.
    SetClassWord(w, GCW_HBRBACKGROUND, uint16_t(c.background));
    InvalidateRect(w, nullptr, TRUE);
    PresentRecorder::s_seen.clear();
    // No pump may come between this and the check, since pumping could show the pixels by itself
    // and hide a paint that was not shown at once.
    c.paint(w);
    ASSERT_FALSE(PresentRecorder::s_seen.empty());
    // COLORREF has blue in its high byte and the surface's Rgb has red there; comparing them
    // directly works for black and white, where both are equal.
    EXPECT_EQ(PresentRecorder::s_seen.back(), GetSysColor(c.background - 1) & 0xFFFFFFu);
  }
  // The backend is shared by the whole process, so the recorder is taken away before other tests
  // run.
  platform::SetDisplayBackend(nullptr);
}

// The desktop around a window painted at once is shown painted too: the screen never shows
// what lay on it before the desktop's background, whichever way the paint is asked for.
TEST_F(UserTest, APaintAskedForNowShowsTheDesktopPaintedAroundIt) {
  struct Case {
    const char* how;
    void (*paint)(HWND);
  };
  const Case cases[] = {
      {"UpdateWindow", [](HWND h) { UpdateWindow(h); }},
      {"RedrawWindow", [](HWND h) { RedrawWindow(h, nullptr, 0, RDW_UPDATENOW); }},
  };
  platform::Surface& s = platform::DesktopSurface();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Finishes the desktop's repainting where the previous pass destroyed its window.
    testkit::PumpMessages();
    // Something else on the screen where the desktop is to be painted.
    HDC screen = GetDC(0);
    // The white patch covers 290 to 309 both ways, so it holds the checked point (300, 300) and
    // lies well outside the window.
    PatBlt(screen, 290, 290, 20, 20, WHITENESS);
    ReleaseDC(0, screen);
    // The desktop's paint is deliberately left pending: there is no pump from here on, so the
    // paint asked for on the window has to bring the desktop's with it.
    InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
    HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    c.paint(w);
    EXPECT_EQ(s.Rgb(300, 300), GetSysColor(COLOR_BACKGROUND) & 0xFFFFFFu);
    EXPECT_EQ(s.Rgb(50, 50), 0xFFFFFFu) << "the window's own face";
    DestroyWindow(w);
  }
}

// A window told not to redraw holds the painting of what lies in it, as a hidden window
// does: its children are not painted, by the queue or by UpdateWindow, and draw nothing
// through their DCs, until it may redraw again and is redrawn.
TEST_F(UserTest, AWindowThatHoldsItsRedrawHoldsItsChildrensPainting) {
  HWND parent = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND child = Child(parent, 1, 10, 10, 80, 80);
  SetClassWord(parent, GCW_HBRBACKGROUND, COLOR_WINDOW + 1);  // white
  // Both checked points are painted white before redrawing is held. (50, 50) lies in the child,
  // which covers 10 to 89; (150, 150) lies in the parent alone.
  testkit::PumpMessages();
  platform::Surface& s = platform::DesktopSurface();
  ASSERT_EQ(s.Rgb(50, 50), 0xFFFFFFu);
  SendMessage(parent, WM_SETREDRAW, FALSE, 0);
  // From now on the child paints itself black.
  Handler() = [child](HWND hwnd, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
    if (hwnd != child || msg != WM_ERASEBKGND) return false;
    RECT all{0, 0, 80, 80};
    // WM_ERASEBKGND carries the DC to fill in wParam.
    FillRect(HDC(wp), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    *r = 1;
    return true;
  };
  InvalidateRect(child, nullptr, TRUE);
  // Each route to the screen is tried in turn: the immediate update, the queue, then drawing
  // straight through the child's DC. Black at (50, 50) would show that one of them got through.
  UpdateWindow(child);
  testkit::PumpMessages();
  HDC dc = GetDC(child);
  PatBlt(dc, 0, 0, 80, 80, BLACKNESS);
  ReleaseDC(child, dc);
  EXPECT_EQ(s.Rgb(50, 50), 0xFFFFFFu);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE)) << "the paint is kept for later";
  // The window's own face covers its children's places meanwhile.
  dc = GetDC(parent);
  // The parent has WS_CLIPCHILDREN, which normally keeps its drawing off the child. While redraw
  // is held the child's place is not cut out, so inverting turns both white points black.
  PatBlt(dc, 0, 0, 200, 200, DSTINVERT);
  ReleaseDC(parent, dc);
  EXPECT_EQ(s.Rgb(50, 50), 0x000000u);
  EXPECT_EQ(s.Rgb(150, 150), 0x000000u);
  SendMessage(parent, WM_SETREDRAW, TRUE, 0);
  // Allowing redraw again is followed by an explicit repaint of parent and child. The parent's
  // erase makes (150, 150) white, and the child's handler fills its own area black.
  RedrawWindow(parent, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(s.Rgb(50, 50), 0x000000u);
  EXPECT_EQ(s.Rgb(150, 150), 0xFFFFFFu);
}

TEST_F(UserTest, OwnDCKeepsItsStateAcrossGetDC) {
  WNDCLASS wc{};
  // With CS_OWNDC the window has one DC for its whole life, so GetDC gives the same handle back
  // with its settings intact.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "OwnDC";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindow("OwnDC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
  HDC a = GetDC(w);
  // The mapping mode serves as the marker: an ordinary DC starts from MM_TEXT each time it is
  // handed out.
  SetMapMode(a, MM_LOENGLISH);
  ReleaseDC(w, a);
  HDC b = GetDC(w);
  EXPECT_EQ(a, b);
  EXPECT_EQ(GetMapMode(b), MM_LOENGLISH);
  ReleaseDC(w, b);
  HDC c = GetDC(Top());
  EXPECT_NE(c, a);
  EXPECT_EQ(GetMapMode(c), MM_TEXT);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(w);
  UnregisterClass("OwnDC", 0);
}

TEST_F(UserTest, ButtonClickSendsCommandInWin16Packing) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND button = CreateWindow("button", "Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 30, 80,
                             24, top, HMENU(101), 0, nullptr);
  ASSERT_TRUE(button);
  testkit::PumpMessages();
  Log().clear();
  testkit::ClickClient(button, 10, 10);
  testkit::PumpMessages();
  const Seen* c = Last(top, WM_COMMAND);
  ASSERT_TRUE(c);
  // In the 16-bit packing wParam is the control's id alone, while lParam holds the window in its
  // low word and the notification in its high word.
  EXPECT_EQ(c->wp, 101);
  EXPECT_EQ(LOWORD(c->lp), button);
  EXPECT_EQ(HIWORD(c->lp), BN_CLICKED);
  EXPECT_EQ(GetFocus(), button);
  // A press released outside the button is no click.
  Log().clear();
  // The button covers x 20 to 99 and y 30 to 53 of the parent, so the press lands inside it and
  // the release at (250, 150) outside.
  POINT in = testkit::ClientPoint(button, 10, 10);
  testkit::MouseDown(in.x, in.y);
  testkit::PumpMessages();
  testkit::MouseUp(250, 150);
  testkit::PumpMessages();
  EXPECT_EQ(Count(top, WM_COMMAND), 0);
  // Bit 0x4 of the button's state is the pressed look, which the release must clear even though no
  // command is sent.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x4, 0);
}

// A pressed look the owner gives keeps through a change of focus; a press of the user's own
// (space bar held) ends when the focus goes.
TEST_F(UserTest, AButtonKeepsThePressedLookItsOwnerGaveWhenTheFocusGoes) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND held = CreateWindow("button", "Left", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 30, 80, 24,
                           top, HMENU(101), 0, nullptr);
  HWND other = CreateWindow("button", "Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 30, 80,
                            24, top, HMENU(102), 0, nullptr);
  ASSERT_TRUE(held && other);
  testkit::PumpMessages();
  // Gives the button the focus first, so that the later click on the other one really takes the
  // focus from it.
  testkit::ClickClient(held, 10, 10);
  testkit::PumpMessages();
  // BM_SETSTATE sets the pressed look without any press by the user.
  SendMessage(held, BM_SETSTATE, 1, 0);
  testkit::ClickClient(other, 10, 10);
  testkit::PumpMessages();
  EXPECT_EQ(GetFocus(), other);
  EXPECT_NE(SendMessage(held, BM_GETSTATE, 0, 0) & 0x4, 0);
  // The space bar's press on the focused button ends when the focus moves away.
  SendMessage(other, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_NE(SendMessage(other, BM_GETSTATE, 0, 0) & 0x4, 0);
  // No WM_KEYUP is sent, so losing the focus is what ends the space bar's press.
  SetFocus(held);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(other, BM_GETSTATE, 0, 0) & 0x4, 0);
  EXPECT_NE(SendMessage(held, BM_GETSTATE, 0, 0) & 0x4, 0);
}

TEST_F(UserTest, CheckBoxesAndRadioButtonsFollowTheirStyles) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND check = CreateWindow("button", "C", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 80, 20,
                            top, HMENU(1), 0, nullptr);
  // WS_GROUP starts a group at R1, and R2 follows without the style, so the two exclude each
  // other.
  HWND r1 = CreateWindow("button", "R1", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0,
                         30, 80, 20, top, HMENU(2), 0, nullptr);
  HWND r2 = CreateWindow("button", "R2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 60, 80, 20,
                         top, HMENU(3), 0, nullptr);
  HWND three = CreateWindow("button", "3", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 0, 90, 80, 20,
                            top, HMENU(4), 0, nullptr);
  testkit::PumpMessages();
  // The order matters: R1 is checked first, and the click on R2 then clears it.
  for (HWND h : {check, r1, r2, three}) {
    testkit::ClickClient(h, 5, 5);
    testkit::PumpMessages();
  }
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 1);
  testkit::ClickClient(three, 5, 5);
  testkit::PumpMessages();
  // The three-state box steps from 0 to 1 on its first click and to 2, the indeterminate state, on
  // its second.
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
  EXPECT_EQ(SendMessage(r2, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(UserTest, KeysArriveWithTheOriginalPacking) {
  HWND w = Top();
  SetFocus(w);
  testkit::PumpMessages();
  Log().clear();
  testkit::TypeText("aB");
  testkit::PumpMessages();
  std::string chars;
  for (const Seen& s : Log())
    if (s.hwnd == w && s.msg == WM_CHAR) chars.push_back(char(s.wp));
  EXPECT_EQ(chars, "aB");
  const Seen* down = nullptr;
  // Letter keys use capital codes whatever is typed: 'a' gives WM_KEYDOWN with 'A' and WM_CHAR
  // with 'a'.
  for (const Seen& s : Log())
    if (s.msg == WM_KEYDOWN && s.wp == 'A') down = &s;
  ASSERT_TRUE(down);
  EXPECT_EQ(uint32_t(down->lp) & 0xFFFF, 1u);           // repeat count
  EXPECT_EQ((uint32_t(down->lp) >> 16) & 0xFF, 0x1Eu);  // scan code
  // Alt with a key: system keys and WM_SYSCHAR.
  Log().clear();
  testkit::Chord({VK_MENU}, 'X');
  testkit::PumpMessages();
  const Seen* sys = Last(w, WM_SYSCHAR);
  ASSERT_TRUE(sys);
  // Shift is not part of the chord, so the character is the small letter although the key code is
  // 'X'.
  EXPECT_EQ(sys->wp, 'x');
  // Bit 29 tells that Alt was down.
  EXPECT_TRUE((uint32_t(sys->lp) >> 29) & 1);
  EXPECT_EQ(Count(w, WM_CHAR), 0);
}

std::vector<LPARAM> g_keyHook;
HHOOK g_kh = 0;
// A nonzero result keeps the key from the program; other keys go on down the hook chain, whose
// next link is found through g_kh.
LRESULT CALLBACK KeyHook(int code, WPARAM wp, LPARAM lp) {
  g_keyHook.push_back(lp);
  if (wp == VK_F12) return 1;  // swallowed
  return CallNextHookEx(g_kh, code, wp, lp);
}

TEST_F(UserTest, KeyboardHookSeesRepeatsAndCanSwallowKeys) {
  HWND w = Top();
  SetFocus(w);
  g_kh = SetWindowsHookEx(WH_KEYBOARD, KeyHook, 0, 0);
  testkit::PumpMessages();
  Log().clear();
  testkit::KeyDown('Q');
  testkit::KeyDown('Q');  // auto-repeat
  testkit::KeyUp('Q');
  testkit::KeyPress(VK_F12);
  testkit::PumpMessages();
  // The five calls are Q down, Q down again, Q up, F12 down and F12 up; the hook sees the F12 pair
  // even though it swallows it.
  ASSERT_EQ(g_keyHook.size(), 5u);
  // Bit 30 is the key's previous state, clear on the first press and set on the repeat. Bit 31 is
  // set when the key is released.
  EXPECT_FALSE((uint32_t(g_keyHook[0]) >> 30) & 1);
  EXPECT_TRUE((uint32_t(g_keyHook[1]) >> 30) & 1);
  EXPECT_TRUE((uint32_t(g_keyHook[2]) >> 31) & 1);
  EXPECT_EQ(Count(w, WM_KEYDOWN), 2);
  for (const Seen& s : Log()) EXPECT_NE(s.wp, VK_F12);
  // The high bit means the key is down, so it must be clear after the release.
  EXPECT_EQ(GetKeyState('Q') & 0x8000, 0);
  UnhookWindowsHookEx(g_kh);
}

TEST_F(UserTest, DoubleClicksNeedTheClassStyle) {
  HWND w = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  Log().clear();
  testkit::DoubleClick(50, 50);
  testkit::PumpMessages();
  // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so a double click
  // gives one of each.
  EXPECT_EQ(Count(w, WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(Count(w, WM_LBUTTONDOWN), 1);
  // Too slow is two clicks.
  Log().clear();
  testkit::Click(50, 50);
  testkit::PumpMessages();
  // One millisecond past the limit is enough to make the next press a new single click.
  platform::ClockAdvance(GetDoubleClickTime() + 1);
  testkit::Click(50, 50);
  testkit::PumpMessages();
  EXPECT_EQ(Count(w, WM_LBUTTONDBLCLK), 0);
  // A class without CS_DBLCLKS gets two presses.
  HWND b = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, 0, 0, 0, nullptr);
  (void)b;
  WNDCLASS wc{};
  // The style stays zero from the initialiser, so the class has no CS_DBLCLKS; RecordingProc still
  // puts its messages into Log.
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "NoDbl";
  RegisterClass(&wc);
  HWND n = CreateWindow("NoDbl", "", WS_POPUP | WS_VISIBLE, 500, 0, 100, 100, 0, 0, 0, nullptr);
  testkit::PumpMessages();
  Log().clear();
  testkit::DoubleClick(550, 50);
  testkit::PumpMessages();
  EXPECT_EQ(Count(n, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Count(n, WM_LBUTTONDBLCLK), 0);
  DestroyWindow(n);
  UnregisterClass("NoDbl", 0);
}

TEST_F(UserTest, FocusAndActivationFollowTheOriginal) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(200, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), b);
  HWND ca = Child(a, 1, 0, 0, 10, 10);
  Log().clear();
  // SetFocus returns the window that had the focus before. Giving it to a child also activates the
  // top-level window above it.
  EXPECT_EQ(SetFocus(ca), b);
  EXPECT_EQ(GetActiveWindow(), a);
  const Seen* act = Last(a, WM_ACTIVATE);
  ASSERT_TRUE(act);
  EXPECT_EQ(act->wp, WA_ACTIVE);
  // The low word of lParam names the other window: for the one being activated, the window that
  // loses activation, and the reverse below.
  EXPECT_EQ(LOWORD(act->lp), b);
  const Seen* off = Last(b, WM_ACTIVATE);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->wp, WA_INACTIVE);
  EXPECT_EQ(LOWORD(off->lp), a);
  // The focus came from a and not from b, because activating a gave it the focus first and the
  // child then took it over.
  EXPECT_EQ(Last(ca, WM_SETFOCUS)->wp, a);
  EXPECT_EQ(GetFocus(), ca);
  // Destroying the focus leaves it with the parent; destroying the active
  // window activates another.
  DestroyWindow(ca);
  EXPECT_EQ(GetFocus(), a);
  DestroyWindow(a);
  EXPECT_EQ(GetActiveWindow(), b);
  // SetCapture returns the previous owner of the mouse, here none.
  EXPECT_EQ(SetCapture(b), 0);
  EXPECT_EQ(GetCapture(), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(UserTest, MessageFilterHooksAnswerCallMsgFilter) {
  // Static, so that the lambda can use it without a capture; with a capture it would not convert
  // to a hook procedure.
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(lp);
        if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == VK_F1) return 1;
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
  MSG m{};
  m.message = WM_KEYDOWN;
  m.wParam = VK_F1;
  EXPECT_TRUE(CallMsgFilter(&m, MSGF_DIALOGBOX));
  // For the menu code the hook passes the same message on, and with no one to claim it the answer
  // is false.
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_MENU));
  UnhookWindowsHookEx(hook);
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
}

TEST_F(UserTest, ARefusedSessionEndGoesOn) {
  HWND a = Top();
  HWND b = Top();
  // One window answers FALSE to the question while the other takes the default path.
  Handler() = [a](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == a && msg == WM_QUERYENDSESSION) {
      *r = FALSE;
      return true;
    }
    return false;
  };
  platform::RequestSessionEnd();
  testkit::PumpMessages();
  EXPECT_EQ(Count(a, WM_ENDSESSION), 1);
  // WM_ENDSESSION is sent even after a refusal; its wParam of FALSE says that the session goes on.
  EXPECT_EQ(Last(b, WM_ENDSESSION)->wp, FALSE);
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
}

TEST_F(UserTest, AnAgreedSessionEndExitsWithoutDestroying) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Top();
  EXPECT_EXIT(
      {
        Handler() = [](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
          // The text on stderr is the test's only evidence from the exiting process. The anchored
          // pattern wants one "ended " and nothing more, so a WM_DESTROY would spoil the match.
          if (msg == WM_ENDSESSION && wp) fprintf(stderr, "ended ");
          if (msg == WM_DESTROY) fprintf(stderr, "destroyed ");
          return false;
        };
        platform::EndSession();
      },
      ::testing::ExitedWithCode(0), "^ended $");
}

TEST_F(UserTest, SystemMetricsAndColoursAreFixed) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 18);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), 0x808080u);
  // COLORREF keeps blue in the high byte, so 0x800000 is dark blue, not dark red.
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), 0x800000u);
}

// ---- Timers and painting are synthesised: a full queue loses neither ----

TEST_F(UserTest, AFullQueueStillDeliversTimersAndPaints) {
  HWND w = Top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  int posted = 0;
  while (posted < 100000 && PostMessage(w, WM_USER, 0, 0)) ++posted;
  ASSERT_LT(posted, 100000);
  // The queue has just refused a post, yet setting a timer and invalidating must still work, as
  // neither takes up a place in it.
  ASSERT_EQ(SetTimer(w, 9, 50, nullptr), 9);
  InvalidateRect(w, nullptr, TRUE);
  platform::ClockAdvance(10000);
  int users = 0, timers = 0, paints = 0, guard = 0;
  // Both flags start true and turn false for good at the first timer or paint that arrives before
  // the last accepted post.
  bool timerAfterPosts = true, paintAfterPosts = true;
  MSG m;
  while (guard++ < 200000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (m.message == WM_USER) ++users;
    if (m.message == WM_TIMER && m.wParam == 9) {
      ++timers;
      timerAfterPosts = timerAfterPosts && users == posted;
      // The timer goes on firing as polling lets time pass, so the second tick ends the loop; by
      // then the posts and the paint have had their turn.
      if (timers == 2) break;
    }
    if (m.message == WM_PAINT && m.hwnd == w) {
      ++paints;
      paintAfterPosts = paintAfterPosts && users == posted;
    }
    // Dispatching lets the window paint and validate itself; otherwise WM_PAINT would come up
    // again and the count of one would fail.
    DispatchMessage(&m);
  }
  KillTimer(w, 9);
  EXPECT_EQ(users, posted);
  EXPECT_GE(timers, 1);
  EXPECT_EQ(paints, 1);
  // Posted messages come before the synthesised ones.
  EXPECT_TRUE(timerAfterPosts);
  EXPECT_TRUE(paintAfterPosts);
}

// ---- What was queued for a destroyed window dies with it ----

TEST_F(UserTest, PostsTimersAndPaintsOfADestroyedWindowLeaveTheQueue) {
  HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  // One pending item of each kind is set up before the window goes: a posted message, a timer and
  // an update region.
  ASSERT_TRUE(PostMessage(w, WM_USER + 7, 1, 2));
  ASSERT_EQ(SetTimer(w, 4, 20, nullptr), 4);
  InvalidateRect(w, nullptr, TRUE);
  DestroyWindow(w);
  // 500 ms is 25 periods of the 20 ms timer, so one that outlived its window would certainly be
  // due.
  platform::ClockAdvance(500);
  // A stale handle is reused later: nothing may still be addressed to it.
  MSG m;
  int seen = 0;
  while (seen < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    ++seen;
    EXPECT_NE(m.hwnd, w) << "message " << m.message;
  }
  // The timer went with its window, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(w, 4));
}

}  // namespace
