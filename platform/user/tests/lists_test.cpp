// List boxes and combo boxes.
#include <cstring>
#include <vector>

#include "platform/module.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// The id travels in the menu argument, which a child window takes as its control id. LBS_NOTIFY is
// in the fixed part of the style because without it a list box sends its parent no selection or
// double-click notifications.
HWND List(HWND parent, DWORD style, int id = 7) {
  return CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | style, 10, 10,
                      150, 100, parent, HMENU(id), 0, nullptr);
}

// The sorted order is Apple, fig, pear and then the accented word, so the indices below are 0 to 3
// whatever order the strings went in. A change to the strings shifts the numbers in the rest of
// the test.
TEST_F(UserTest, ListBoxesSortFindAndKeepItemData) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND lb = List(top, LBS_SORT);
  for (const char* s : {"pear", "Apple", "fig",
                        "\xE9"
                        "clair"})
    EXPECT_GE(SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s)), 0);
  EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 4);
  char buf[32];
  SendMessage(lb, LB_GETTEXT, 0, LPARAM(buf));
  EXPECT_STREQ(buf, "Apple");
  SendMessage(lb, LB_GETTEXT, 3, LPARAM(buf));
  EXPECT_STREQ(buf,
               "\xE9"
               "clair");  // above the ASCII letters, as lstrcmpi orders it
  // A start of -1 searches from the first item. LB_FINDSTRING matches a prefix without regard to
  // case, so "F" finds fig at 1, while the exact form needs the whole string and finds pear at 2.
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), LPARAM("F")), 1);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("PEAR")), 2);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), LPARAM("z")), LB_ERR);
  int marker = 0;
  // The address merely serves as a distinctive value: it is stored as item data and compared on
  // the way back.
  EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 1, LPARAM(&marker)), LB_OKAY);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), LPARAM(&marker));
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  // The selection belongs to the item, not to the index. Pear is chosen at 2, and once Apple is
  // deleted from the top three items remain and pear is still selected, now at 1.
  EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 2, 0), 2);
  // Index 9 is past the four items, and index 5 below is past the three left after the deletion.
  // Both must come back as LB_ERR and change nothing.
  EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 5, 0), LB_ERR);
}

TEST_F(UserTest, ListBoxClicksSelectAndNotify) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND lb = List(top, 0);
  for (const char* s : {"one", "two", "three"}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
  int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  // Pumping before the log is cleared gets the messages of creation and first painting out of the
  // way, so that what is logged afterwards comes from the click.
  testkit::PumpMessages();
  Log().clear();
  // Row n covers the pixels from n * h up to (n + 1) * h, so h + h / 2 is the middle of the second
  // row. With a height of 16 that is y = 24, which selects index 1.
  testkit::ClickClient(lb, 20, h + h / 2);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  const Seen* c = Last(top, WM_COMMAND);
  ASSERT_TRUE(c);
  // The notification uses the 16-bit layout: wParam is the control id alone, the default 7 of
  // List, and lParam holds the window in its low word and the code in its high word.
  EXPECT_EQ(c->wp, 7);
  EXPECT_EQ(LOWORD(c->lp), lb);
  EXPECT_EQ(HIWORD(c->lp), LBN_SELCHANGE);
  // The test sets no focus itself. The key reaches the list because the click before it gave the
  // list the focus, and it moves the selection from 1 to 2.
  testkit::KeyPress(VK_DOWN);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
  Log().clear();
  // DoubleClick takes screen coordinates, so the point in the first row is converted first. Just
  // the last WM_COMMAND is compared below, which leaves room for earlier notifications from the
  // first press.
  POINT p = testkit::ClientPoint(lb, 20, h / 2);
  testkit::DoubleClick(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(HIWORD(Last(top, WM_COMMAND)->lp), LBN_DBLCLK);
}

TEST_F(UserTest, MultipleAndExtendedSelection) {
  HWND top = Top(0, 0, 400, 200, WS_POPUP | WS_VISIBLE);
  HWND multi = List(top, LBS_MULTIPLESEL, 1);
  HWND ext = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, 200, 10, 150, 100,
                          top, HMENU(2), 0, nullptr);
  for (HWND lb : {multi, ext})
    for (const char* s : {"a", "b", "c", "d"}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
  // One height serves both lists, which holds as long as the two use the same font.
  int h = int(SendMessage(multi, LB_GETITEMHEIGHT, 0, 0));
  testkit::PumpMessages();
  // In a multiple-selection list a plain click toggles its own row and leaves the others alone.
  // Clicks on rows 0 and 2 therefore add up to two selected items.
  testkit::ClickClient(multi, 5, h / 2);
  testkit::ClickClient(multi, 5, 2 * h + h / 2);
  testkit::PumpMessages();
  // The indices come back as 16-bit integers, and the 4 passed with LB_GETSELITEMS is the room in
  // this array. The return value is the number filled in, here 2.
  int16_t items[4] = {};
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(multi, LB_GETSELITEMS, 4, LPARAM(items)), 2);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[1], 2);
  // The plain click selects row 0 and sets the anchor. The Shift click on row 2 then selects the
  // range from the anchor, rows 0, 1 and 2, which gives the count of 3.
  testkit::ClickClient(ext, 5, h / 2);
  testkit::PumpMessages();
  testkit::KeyDown(VK_SHIFT);
  testkit::ClickClient(ext, 5, 2 * h + h / 2);
  // Shift is released after the click, so that the click counts as a shifted one and no later
  // input does.
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 3);
  // LB_SETCURSEL works on single-selection lists, so an extended one refuses it even for a valid
  // index.
  EXPECT_EQ(SendMessage(ext, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(UserTest, OwnerDrawnListsAskTheirParent) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // The handler has to be in place before the list is made, because a fixed owner-drawn list asks
  // for its item height during creation.
  Handler() = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (msg == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 22;
      *r = TRUE;
      return true;
    }
    return false;
  };
  HWND lb = List(top, LBS_OWNERDRAWFIXED);
  int data = 0;
  // Without LBS_HASSTRINGS the list keeps the lParam of LB_ADDSTRING itself as the item's data and
  // reads no text through it. That is why the address of an int will do here, and why
  // LB_GETITEMDATA returns it.
  SendMessage(lb, LB_ADDSTRING, 0, LPARAM(&data));
  EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 22);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 0, 0), LPARAM(&data));
  testkit::PumpMessages();
  const Seen* draw = Last(top, WM_DRAWITEM);
  ASSERT_TRUE(draw);
  // Clearing the log makes the count below cover the deletion alone: one item removed, one
  // WM_DELETEITEM to the parent.
  Log().clear();
  SendMessage(lb, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(Count(top, WM_DELETEITEM), 1);
}

TEST_F(UserTest, ListBoxListsADirectory) {
  testkit::WriteHostFile(testkit::DriveC("TEMP/Alpha.drw"), "x");
  testkit::WriteHostFile(testkit::DriveC("TEMP/beta.drw"), "x");
  testkit::WriteHostFile(testkit::DriveC("TEMP/gamma.txt"), "x");
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND lb = List(top, LBS_SORT);
  // LB_DIR returns the index of the last name added, so any value from 0 up is success. The
  // upper-case pattern has to match the lower-case extensions and leave out gamma.txt, which gives
  // two entries.
  EXPECT_GE(SendMessage(lb, LB_DIR, 0, LPARAM("C:\\TEMP\\*.DRW")), 0);
  EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 2);
  char buf[32];
  // LBS_SORT puts alpha first whatever order the directory is read in. The file was written as
  // Alpha.drw, and the list shows the name in lower case.
  SendMessage(lb, LB_GETTEXT, 0, LPARAM(buf));
  EXPECT_STREQ(buf, "alpha.drw");
}

TEST_F(UserTest, ComboBoxesDropTheirListAndNotify) {
  HWND top = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  // The height of 120 covers the field and the dropped list together. While the list is closed,
  // the window rectangle takes in the field alone.
  HWND cb = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                         top, HMENU(9), 0, nullptr);
  ASSERT_TRUE(cb);
  char name[16];
  // Class names are looked up without regard to case, and the name read back is the registered
  // spelling, not the one passed to CreateWindow.
  GetClassName(cb, name, sizeof name);
  EXPECT_STREQ(name, "ComboBox");
  RECT r;
  GetWindowRect(cb, &r);
  EXPECT_LT(r.bottom - r.top, 40);  // the field only
  for (const char* s : {"red", "green", "blue"}) SendMessage(cb, CB_ADDSTRING, 0, LPARAM(s));
  EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, 1, 0), 1);
  char buf[16];
  GetWindowText(cb, buf, sizeof buf);
  EXPECT_STREQ(buf, "green");
  // The focus is set and its messages pumped before the log is cleared. The list of codes is
  // compared in full below, so a focus notification left in the log would make it fail.
  SetFocus(cb);
  testkit::PumpMessages();
  Log().clear();
  SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  testkit::PumpMessages();
  // Click the third item in the dropped list.
  RECT dropped;
  SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
  int h = int(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
  // The list starts at the bottom of the field. One pixel skips its border, two heights skip the
  // first two items, and half a height lands in the middle of the third. With a height of 16 that
  // is 41 pixels below the field.
  testkit::Click(r.left + 20, r.bottom + 1 + 2 * h + h / 2);
  testkit::PumpMessages();
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
  std::vector<int> codes;
  // The filter keeps just what this combo box, id 9, sent to its parent. Both the codes and their
  // order matter: the choice is reported before the list closes.
  for (const Seen& s : Log())
    if (s.hwnd == top && s.msg == WM_COMMAND && s.wp == 9) codes.push_back(HIWORD(s.lp));
  EXPECT_EQ(codes, (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // A drop-down combo box keeps the focus on its edit.
  HWND dd = CreateWindow("combobox", "start", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 100, 150,
                         120, top, HMENU(10), 0, nullptr);
  // The combo box passes the focus on to its edit child, so the window with the focus is not dd
  // itself but one whose parent is dd. The window text given at creation ends up in that edit.
  SetFocus(dd);
  EXPECT_EQ(GetParent(GetFocus()), dd);
  GetWindowText(dd, buf, sizeof buf);
  EXPECT_STREQ(buf, "start");
}

// A dropped list shows whole items: its height a whole number of them, and as wide as its
// widest item when that is wider than the field; CBS_NOINTEGRALHEIGHT keeps the height given.
TEST_F(UserTest, ADroppedListShowsEveryItemWhole) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  struct Case {
    DWORD style;
    int height;  // of the window made: the field and the list
    bool integral;
  };
  const Case cases[] = {{0, 90, true}, {0, 121, true}, {CBS_NOINTEGRALHEIGHT, 90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    HWND cb = CreateWindow("combobox", "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | c.style, 10, 10,
                           120, c.height, top, HMENU(9), 0, nullptr);
    ASSERT_TRUE(cb);
    // This text has to stay wider than the 120 pixels of the field, or the comparison of the
    // dropped width with the field's width below loses its point.
    const std::string wide = "A description far wider than the field it drops from";
    for (const std::string& s :
         {std::string("one"), wide, std::string("three"), std::string("four"), std::string("five"),
          std::string("six"), std::string("seven")})
      SendMessage(cb, CB_ADDSTRING, 0, LPARAM(s.c_str()));
    SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
    testkit::PumpMessages();
    RECT field, dropped;
    GetWindowRect(cb, &field);
    SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    const int item = int(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(item, 0);
    // The part of the dropped rectangle below the field is the list alone, its borders included.
    const int list = dropped.bottom - field.bottom;
    // The 2 is the list's top and bottom border. With a window of 121, a field of 24 and items of
    // 16, 121 - 24 - 2 leaves 95, which holds five whole items or 80 pixels, so the list is 82
    // high. With CBS_NOINTEGRALHEIGHT nothing is rounded and the list would be 97.
    EXPECT_EQ(list, c.integral ? 2 + (c.height - (field.bottom - field.top) - 2) / item * item
                               : c.height - (field.bottom - field.top));
    // The wide item's text fits inside the list beside its scroll bar.
    HDC dc = GetDC(cb);
    // A fresh device context has the system font selected, so the control's own font must go in
    // before measuring. The old one is put back before the release.
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(cb, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint(dc, wide.c_str(), int(wide.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(cb, dc);
    EXPECT_GT(dropped.right - dropped.left, field.right - field.left);
    EXPECT_GE(dropped.right - dropped.left - GetSystemMetrics(SM_CXVSCROLL) - 4, extent.cx);
    // Each pass closes its list and destroys its combo box, so the next one starts clean at the
    // same place and with the same id.
    SendMessage(cb, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(cb);
  }
}

// List-box tab stops: the columns where the pieces of "M\tM\tM" start.
class TabStopTest : public UserTest {
 protected:
  // The x of each run of text-coloured pixels in the first item's band.
  std::vector<int> Runs(HWND lb) {
    // The pixels are read back from the window, so pending painting must be done first, or the
    // scan would see the state before the item was added.
    UpdateWindow(lb);
    HDC dc = GetDC(lb);
    RECT rc;
    GetClientRect(lb, &rc);
    int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    std::vector<int> starts;
    bool prev = false;
    // A column counts as inked when one of its pixels in the first row is pure black, and a run
    // starts where an inked column follows a blank one. Ink in columns 3 to 9 and 35 to 41 gives
    // {3, 35}. This counts pieces correctly because an "M" has no blank column inside it.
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
  // The low word is the horizontal base unit, and a horizontal dialog unit is a quarter of it.
  // With a base of 8, a stop at 32 units lies at 64 pixels.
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
    // The empty case sends no LB_SETTABSTOPS at all, so it tests the stops a new list starts with.
    if (!c.stops.empty()) {
      EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, WPARAM(c.stops.size()), LPARAM(c.stops.data())));
    }
    std::vector<int> runs = Runs(lb);
    ASSERT_EQ(runs.size(), 3u) << c.stops.size();
    // Offsets are taken from the first run, which cancels the list's left margin and the blank
    // space in front of the letter.
    EXPECT_EQ(runs[1] - runs[0], c.want[0]) << c.stops.size();
    EXPECT_EQ(runs[2] - runs[0], c.want[1]) << c.stops.size();
    DestroyWindow(top);
  }
}

TEST_F(TabStopTest, TabsPastTheLastStopGoOnAtTheLastInterval) {
  int bx = LOWORD(GetDialogBaseUnits());
  auto px = [bx](int du) { return du * bx / 4; };
  HWND top = Top(100, 100, 400, 200);
  HWND lb = Child(top, 5, 0, 0, 380, 100,
                  WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, "listbox");
  ASSERT_TRUE(lb);
  SendMessage(lb, LB_ADDSTRING, 0, LPARAM("M\tM\tM\tM"));
  // The gap between the last two stops is 8 units, so the third tab goes to 20 + 8 = 28. With a
  // base unit of 8 the pieces start at 24, 40 and 56 pixels after the first.
  int16_t stops[] = {12, 20};
  EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, 2, LPARAM(stops)));
  std::vector<int> runs = Runs(lb);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1] - runs[0], px(12));
  EXPECT_EQ(runs[2] - runs[0], px(20));
  EXPECT_EQ(runs[3] - runs[0], px(28));
  DestroyWindow(top);
}

TEST_F(TabStopTest, RefusedWithoutTheStyleOrWithBadStops) {
  HWND top = Top();
  HWND plain = Child(top, 5, 0, 0, 200, 100, WS_CHILD | WS_VISIBLE, "listbox");
  HWND tabbed = Child(top, 6, 0, 100, 200, 100, WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, "listbox");
  // With a count of 1 just the 10 is read, which is a good stop, so the plain list refuses for
  // want of the style. With a count of 2 the 0 is read too, and that is what the tabbed list
  // refuses.
  int16_t stops[] = {10, 0};
  EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 1, LPARAM(stops)));
  EXPECT_FALSE(SendMessage(tabbed, LB_SETTABSTOPS, 2, LPARAM(stops)));
  // One stop with a null pointer is refused, while no stops with a null pointer succeeds, since
  // there is nothing to read.
  EXPECT_FALSE(SendMessage(tabbed, LB_SETTABSTOPS, 1, 0));
  EXPECT_TRUE(SendMessage(tabbed, LB_SETTABSTOPS, 0, 0));
}

}  // namespace

namespace {

// The dialog procedure is a plain function and cannot capture, so it leaves its results here. The
// test empties the vector before it creates the dialog.
std::vector<WPARAM> g_dialogCommands;

// OK and Cancel are recorded but do not close the dialog, so one dialog lasts through all the key
// presses of the test. TRUE for WM_INITDIALOG lets the dialog manager set the first focus.
BOOL CALLBACK RecordCommands(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    g_dialogCommands.push_back(wp);
    return TRUE;
  }
  return FALSE;
}

// "COMBOBOX ..., CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP" from a script: a drop-down
// whose edit takes the focus by Tab, whose scroll bar is its list's, and whose
// dropped list takes Enter and Esc before the dialog does.
TEST_F(UserTest, ScriptedDropDownCombosWorkTheirListFromTheKeyboard) {
  HWND owner = Top(0, 0, 600, 400);
  g_dialogCommands.clear();
  HWND dlg =
      CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2010), owner, RecordCommands, 0);
  ASSERT_TRUE(dlg);
  ShowWindow(dlg, SW_SHOW);
  HWND cb = GetDlgItem(dlg, 12);
  ASSERT_TRUE(cb);
  DWORD style = DWORD(GetWindowLong(cb, GWL_STYLE));
  // The two low style bits hold the kind of combo box: 1 simple, 2 drop-down, 3 drop-down list.
  // They have to be compared as a number, since a test for the drop-down bit alone would also
  // accept 3.
  EXPECT_EQ(style & 0x3, DWORD(CBS_DROPDOWN));
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_FALSE(style & WS_VSCROLL);  // the field has none beside it
  RECT wr, cr;
  GetWindowRect(cb, &wr);
  GetClientRect(cb, &cr);
  // A scroll bar beside the field would take its width from the client area, so equal widths show
  // that there is none.
  EXPECT_EQ(cr.right, wr.right - wr.left);
  for (int i = 0; i < 20; ++i) {
    char item[8];
    wsprintf(item, "item %d", i);
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM(item));
  }
  // The focus starts on control 11, so that a single Tab has to arrive in the combo box.
  SetFocus(GetDlgItem(dlg, 11));
  PumpDialog(dlg);
  testkit::KeyPress(VK_TAB);
  PumpDialog(dlg);
  HWND edit = GetFocus();
  EXPECT_EQ(GetParent(edit), cb);
  EXPECT_NE(edit, cb);
  // F4 drops the list, which scrolls: twenty items do not fit.
  testkit::KeyPress(VK_F4);
  PumpDialog(dlg);
  ASSERT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  RECT dropped;
  SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
  // A point ten pixels in from the lower left corner of the dropped rectangle lies on the list,
  // not on the field. This finds the list's window without knowing its id.
  HWND list = WindowFromPoint(POINT{int16_t(dropped.left + 10), int16_t(dropped.bottom - 10)});
  ASSERT_NE(list, cb);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  // Nothing is selected at first, so the first Down goes to item 0 and the second to item 1. Enter
  // accepts that and closes the list.
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_RETURN);
  PumpDialog(dlg);
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
  char text[16];
  GetWindowText(cb, text, sizeof text);
  EXPECT_STREQ(text, "item 1");
  testkit::Chord({VK_MENU}, VK_DOWN);
  PumpDialog(dlg);
  EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  testkit::KeyPress(VK_ESCAPE);
  PumpDialog(dlg);
  EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
  // One Enter and one Esc have been pressed so far, both with the list open. An empty vector shows
  // that the dialog got neither.
  EXPECT_TRUE(g_dialogCommands.empty());
  // Closed, the keys are the dialog's again.
  testkit::KeyPress(VK_ESCAPE);
  testkit::KeyPress(VK_RETURN);
  PumpDialog(dlg);
  EXPECT_EQ(g_dialogCommands, (std::vector<WPARAM>{IDCANCEL, IDOK}));
  DestroyWindow(dlg);
}

TEST_F(UserTest, FixedOwnerDrawnListsAndCombosMeasureWhenMade) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  std::vector<MEASUREITEMSTRUCT> asked;
  Handler() = [&asked, top](HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (hwnd != top || msg != WM_MEASUREITEM) return false;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    // The copy is taken before the height is written, so it shows the request as the control sent
    // it.
    asked.push_back(*mis);
    // Item id 0xFFFF stands for the combo box's field and other ids for list rows. The two heights
    // differ so that a mix-up between field and rows would show.
    mis->itemHeight = mis->itemID == 0xFFFF ? 18 : 21;
    *r = TRUE;
    return true;
  };
  HWND lb = List(top, LBS_OWNERDRAWFIXED, 30);
  ASSERT_TRUE(lb);
  // The list has no items yet, so this one request comes from creation itself and names item 0.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].CtlType, UINT(ODT_LISTBOX));
  EXPECT_EQ(asked[0].CtlID, 30);
  EXPECT_EQ(asked[0].itemID, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 21);
  // A new font keeps the owner's height.
  SendMessage(lb, WM_SETFONT, GetStockObject(ANSI_VAR_FONT), FALSE);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 21);
  asked.clear();
  HWND cb =
      CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                   10, 150, 150, 120, top, HMENU(31), 0, nullptr);
  ASSERT_TRUE(cb);
  // The handler holds a reference to the local vector, so it is removed once the combo box has
  // asked its questions.
  Handler() = nullptr;
  ASSERT_EQ(asked.size(), 2u);
  std::vector<UINT> items;
  for (const MEASUREITEMSTRUCT& m : asked) {
    EXPECT_EQ(m.CtlType, UINT(ODT_COMBOBOX));
    EXPECT_EQ(m.CtlID, 31);
    items.push_back(m.itemID);
  }
  EXPECT_EQ(items, (std::vector<UINT>{0xFFFF, 0}));
  // An index of -1 asks for the height of the field, and 0 for that of the list rows.
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, WPARAM(-1), 0), 18);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0), 21);
}

// The field of an owner-drawn drop-down list is the owner's to draw: the chosen item, in the
// field's rectangle; without a choice the owner is not asked.
TEST_F(UserTest, AnOwnerDrawnDropDownListAsksItsOwnerToDrawTheChosenItemInTheField) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  std::vector<DRAWITEMSTRUCT> drawn;
  HWND cb =
      CreateWindow("combobox", "",
                   WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                   10, 10, 150, 120, top, HMENU(32), 0, nullptr);
  ASSERT_TRUE(cb);
  Handler() = [&drawn, top](HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (hwnd != top || msg != WM_DRAWITEM) return false;
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *r = TRUE;
    return true;
  };
  for (const char* text : {"one", "two", "three"}) SendMessage(cb, CB_ADDSTRING, 0, LPARAM(text));
  // RDW_UPDATENOW paints before the call returns, so the vector can be checked straight away
  // without pumping messages.
  RedrawWindow(cb, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(drawn.empty());
  SendMessage(cb, CB_SETCURSEL, 2, 0);
  // Changing the selection may draw the field as well. Clearing here makes sure that the record
  // checked below comes from the full redraw.
  drawn.clear();
  RedrawWindow(cb, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  Handler() = nullptr;
  ASSERT_FALSE(drawn.empty());
  const DRAWITEMSTRUCT& d = drawn.back();
  EXPECT_EQ(d.CtlType, UINT(ODT_COMBOBOX));
  EXPECT_EQ(d.CtlID, 32u);
  EXPECT_EQ(d.itemID, 2u);
  EXPECT_EQ(d.hwndItem, cb);
  EXPECT_EQ(d.itemAction, UINT(ODA_DRAWENTIRE));
  RECT client;
  GetClientRect(cb, &client);
  // The drop button takes the right end of the client area, so the item's rectangle must stop
  // short of it.
  EXPECT_LT(d.rcItem.right, client.right);
  EXPECT_GT(d.rcItem.bottom, d.rcItem.top);
  DestroyWindow(cb);
}

TEST_F(UserTest, ListScrollBarsShowOnlyWhileItemsOverflow) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HWND lb = List(top, WS_VSCROLL, 40);
  HWND keep = List(top, WS_VSCROLL | LBS_DISABLENOSCROLL, 41);
  // The style bit is the measure of whether a bar is there: the list takes WS_VSCROLL off its own
  // style when it hides the bar and puts it back when it shows it.
  auto bar = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_VSCROLL) != 0; };
  EXPECT_FALSE(bar(lb));
  EXPECT_TRUE(bar(keep));
  RECT before;
  GetClientRect(lb, &before);
  for (int i = 0; i < 3; ++i)
    for (HWND h : {lb, keep}) SendMessage(h, LB_ADDSTRING, 0, LPARAM("few"));
  EXPECT_FALSE(bar(lb));
  for (int i = 0; i < 20; ++i)
    for (HWND h : {lb, keep}) SendMessage(h, LB_ADDSTRING, 0, LPARAM("many"));
  EXPECT_TRUE(bar(lb));
  EXPECT_TRUE(bar(keep));
  RECT after;
  GetClientRect(lb, &after);
  // The client area loses one pixel less than the bar's width. With a bar 17 wide it shrinks by
  // 16.
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL) + 1);
  // Both lists hold 23 items and are cut down in step to 2, so they differ in nothing but
  // LBS_DISABLENOSCROLL when the bars are compared again.
  while (SendMessage(lb, LB_GETCOUNT, 0, 0) > 2) {
    SendMessage(lb, LB_DELETESTRING, 0, 0);
    SendMessage(keep, LB_DELETESTRING, 0, 0);
  }
  EXPECT_FALSE(bar(lb));
  EXPECT_TRUE(bar(keep));
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(bar(lb));
}

}  // namespace
