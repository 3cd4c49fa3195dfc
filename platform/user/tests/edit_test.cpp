// Edit controls: typed text, line counts and word wrap.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/cpuclock.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

TEST_F(UserTest, TypedTextReachesAnEditControl) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                           200, 24, top, HMENU(42), 0, nullptr);
  ASSERT_TRUE(edit);
  SetFocus(edit);
  testkit::PumpMessages();
  Log().clear();
  testkit::TypeText("Hello, World!");
  testkit::PumpMessages();
  char buf[64];
  EXPECT_EQ(GetWindowText(edit, buf, sizeof buf), 13);
  EXPECT_STREQ(buf, "Hello, World!");
  const Seen* change = Last(top, WM_COMMAND);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->wp, 42);
  EXPECT_EQ(LOWORD(change->lp), edit);
  EXPECT_EQ(HIWORD(change->lp), EN_CHANGE);
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // Editing keys: Home, Shift+End selects, typing replaces, Backspace deletes.
  testkit::KeyPress(VK_HOME);
  testkit::Chord({VK_SHIFT}, VK_RIGHT);
  testkit::TypeText("J");
  testkit::KeyPress(VK_END);
  testkit::KeyPress(VK_BACK);
  testkit::PumpMessages();
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, World");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
  SendMessage(edit, WM_COPY, 0, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(12, 12));
  SendMessage(edit, WM_PASTE, 0, 0);
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, WorldJello");
  EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, World");
  // The limit holds.
  SendMessage(edit, EM_LIMITTEXT, 14, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(12, 12));
  testkit::TypeText("abc");
  testkit::PumpMessages();
  EXPECT_EQ(GetWindowTextLength(edit), 14);
}

TEST_F(UserTest, MultiLineEditsCountTheirLines) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "one\r\ntwo\r\nthree", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                           0, 200, 100, top, HMENU(1), 0, nullptr);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 10);
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 5);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 6, 0), 1);
  char line[8];
  uint16_t size = sizeof line;
  memcpy(line, &size, 2);
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, LPARAM(line)), 3);
  EXPECT_EQ(std::string(line, 3), "two");
  HWND single = CreateWindow("edit", "a\r\nb", WS_CHILD, 0, 0, 50, 20, top, HMENU(2), 0, nullptr);
  EXPECT_EQ(GetWindowTextLength(single), 1);
  // Typing Enter at the end adds lines; the view follows the caret down.
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(15, 15));
  for (int i = 0; i < 12; ++i) testkit::TypeText("\rx");
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 15);
  EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// ---- Keys reach an edit control as WM_KEYDOWN and WM_CHAR ----

std::string g_editChars;
int g_editKeyDowns = 0;
WNDPROC g_editProc = nullptr;

LRESULT CALLBACK WatchEdit(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) ++g_editKeyDowns;
  if (msg == WM_CHAR) g_editChars.push_back(char(wp));
  return CallWindowProc(g_editProc, hwnd, msg, wp, lp);
}

TEST_F(UserTest, TypedTextReachesTheEditAsKeyDownsAndChars) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                           200, 24, top, HMENU(42), 0, nullptr);
  ASSERT_TRUE(edit);
  g_editChars.clear();
  g_editKeyDowns = 0;
  g_editProc = WNDPROC(SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(WatchEdit)));
  SetFocus(edit);
  testkit::PumpMessages();
  testkit::TypeText("Ab 1");
  testkit::PumpMessages();
  EXPECT_EQ(g_editChars, "Ab 1");
  EXPECT_GE(g_editKeyDowns, 4);  // one per key, Shift besides
  char buf[16];
  EXPECT_EQ(GetWindowText(edit, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Ab 1");
  SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(g_editProc));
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

namespace {

// Work is timed in the thread's own CPU time, so that a busy machine does not count.
using Clock = testkit::ThreadCpuClock;

// The shown lines of a multi-line edit as its line messages give them: start and length.
std::vector<std::pair<int, int>> ShownLines(HWND e) {
  std::vector<std::pair<int, int>> lines;
  const int count = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int at = int(SendMessage(e, EM_LINEINDEX, WPARAM(i), 0));
    lines.emplace_back(at, int(SendMessage(e, EM_LINELENGTH, WPARAM(at), 0)));
  }
  return lines;
}

// Words of changing lengths, 30,000 characters, with a paragraph break now and then.
std::string LongText() {
  std::string t;
  for (int k = 0; t.size() < 30000; ++k) {
    t += std::string(size_t(1 + k % 9), char('a' + k % 26));
    t += k % 97 == 96 ? "\r\n" : " ";
  }
  t.resize(30000);
  return t;
}

TEST_F(WordWrapTest, EveryLineOfALongTextReadsQuicklyAndFollowsEachChange) {
  const std::string text = LongText();
  HWND e = Make(Top(), 0, text.c_str());
  SendMessage(e, EM_LIMITTEXT, 40000, 0);
  SetWindowText(e, text.c_str());

  // Reading every line, as a dialog that copies the text out line by line does. Each round
  // lays the text out afresh at another width; the quickest round is timed, so that a busy
  // machine's pauses do not count.
  RECT size;
  GetWindowRect(e, &size);
  Clock::duration quickest = Clock::duration::max();
  for (int round = 0; round < 3; ++round) {
    MoveWindow(e, 0, 0, size.right - size.left + round, size.bottom - size.top, FALSE);
    const Clock::time_point start = Clock::now();
    const int count = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(count, 1000);
    int read = 0;
    for (int i = 0; i < count; ++i) {
      char line[64];
      const uint16_t room = sizeof line;
      memcpy(line, &room, 2);
      const int at = int(SendMessage(e, EM_LINEINDEX, WPARAM(i), 0));
      const int n = int(SendMessage(e, EM_GETLINE, WPARAM(i), LPARAM(line)));
      EXPECT_EQ(n, int(SendMessage(e, EM_LINELENGTH, WPARAM(at), 0)));
      read += n;
    }
    quickest = std::min(quickest, Clock::now() - start);
    EXPECT_GT(read, 29000);
  }
  EXPECT_LT(quickest, std::chrono::milliseconds(100));
  MoveWindow(e, 0, 0, size.right - size.left, size.bottom - size.top, FALSE);

  // After each change the lines are those of an edit that lays the same text out afresh.
  HFONT font = CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  const struct {
    const char* name;
    void (*change)(HWND, HFONT);
    bool ofText;
  } changes[] = {
      {"text replaced",
       [](HWND h, HFONT) {
         SendMessage(h, EM_SETSEL, 0, MAKELPARAM(5, 40));
         SendMessage(h, EM_REPLACESEL, 0, LPARAM("a much longer replacement of it"));
       },
       true},
      {"narrower", [](HWND h, HFONT) { MoveWindow(h, 0, 0, 61, 100, TRUE); }, false},
      {"new font", [](HWND h, HFONT f) { SendMessage(h, WM_SETFONT, WPARAM(f), FALSE); }, false},
      {"password", [](HWND h, HFONT) { SendMessage(h, EM_SETPASSWORDCHAR, 'W', 0); }, false},
  };
  RECT first;
  GetWindowRect(e, &first);
  for (size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE(changes[k].name);
    const std::vector<std::pair<int, int>> before = ShownLines(e);
    changes[k].change(e, font);
    // A fresh edit given the same settings and the text as it is now.
    HWND fresh = Child(GetParent(e), 9, 0, 0, first.right - first.left, first.bottom - first.top,
                       UINT(GetWindowLong(e, GWL_STYLE)), "edit");
    for (size_t j = 0; j <= k; ++j) {
      if (!changes[j].ofText) changes[j].change(fresh, font);
    }
    // Of the same client size (the window's frame may differ).
    RECT have, want, outer;
    GetClientRect(fresh, &have);
    GetClientRect(e, &want);
    GetWindowRect(fresh, &outer);
    MoveWindow(fresh, 0, 0, outer.right - outer.left + want.right - have.right,
               outer.bottom - outer.top + want.bottom - have.bottom, FALSE);
    SendMessage(fresh, EM_LIMITTEXT, 40000, 0);
    std::string now(size_t(GetWindowTextLength(e)) + 1, '\0');
    GetWindowText(e, now.data(), int(now.size()));
    SetWindowText(fresh, now.c_str());
    const std::vector<std::pair<int, int>> after = ShownLines(e);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, ShownLines(fresh));
    DestroyWindow(fresh);
  }
  DestroyWindow(e);
  DeleteObject(font);
}

class LongLineTest : public WordWrapTest {
 protected:
  HWND MakeSingle(const std::string& text) {
    HWND e = Child(Top(), 4, 0, 0, 200, 24, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, "edit");
    SendMessage(e, EM_LIMITTEXT, 40000, 0);
    SetWindowText(e, text.c_str());
    SetFocus(e);
    testkit::PumpMessages();
    return e;
  }
  static int Caret(HWND e) {
    SendMessage(e, WM_LBUTTONUP, 0, 0);
    return LOWORD(SendMessage(e, EM_GETSEL, 0, 0));
  }
};

TEST_F(LongLineTest, AClickInALongLineLandsOnTheNearestCharacterAtOnce) {
  // Narrow characters of two widths, so that the nearest one depends on the widths of all
  // those before it.
  std::string text;
  for (int k = 0; k < 8000; ++k) text += k % 3 ? 'i' : 'l';
  HWND e = MakeSingle(text);
  for (const int index : {0, 17, 4000, 7990, 8000}) {
    SCOPED_TRACE(index);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(index, index));
    POINT caret;
    GetCaretPos(&caret);
    // A click one pixel right of the caret lands on the same place; the quickest of three
    // clicks is timed, so that a busy machine's pauses do not count.
    Clock::duration took = Clock::duration::max();
    for (int k = 0; k < 3; ++k) {
      const Clock::time_point start = Clock::now();
      SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caret.x + 1, 5));
      took = std::min(took, Clock::now() - start);
      EXPECT_EQ(Caret(e), index);
    }
    EXPECT_LT(took, std::chrono::milliseconds(5));
  }
}

TEST_F(LongLineTest, ALineWiderThan32767PixelsShowsItsEnd) {
  const std::string text(4000, 'W');
  ASSERT_GT(Width(Top(), "WWWWWWWWWW") * 400, 40000);
  HWND e = MakeSingle(text);
  RECT rc;
  GetClientRect(e, &rc);
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4000, 4000));
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_GE(caret.x, 0);
  EXPECT_LE(caret.x, rc.right);
  // The end is drawn left of the caret, and a click right of it or on the last character's
  // right half lands on it.
  InvalidateRect(e, nullptr, TRUE);
  UpdateWindow(e);
  POINT origin{0, 0};
  ClientToScreen(e, &origin);
  const RECT left{int16_t(origin.x + std::max(0, int(caret.x) - 40)), int16_t(origin.y),
                  int16_t(origin.x + caret.x), int16_t(origin.y + rc.bottom)};
  const platform::RgbImage shown = testkit::ScreenArea(left);
  int dark = 0;
  for (const uint32_t pixel : shown.pixels) dark += (pixel & 0xFFFFFF) < 0x404040;
  EXPECT_GT(dark, 20);
  SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 2, 5));
  EXPECT_EQ(Caret(e), 4000);
  SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caret.x - 1, 5));
  EXPECT_EQ(Caret(e), 4000);
}

}  // namespace
