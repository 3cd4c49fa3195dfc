// The control wrappers and the member classes: the messages each wrapper
// sends, members attached to and detached from their controls, panes shown one
// at a time in their group, pane selectors and popup menu buttons.
#include "dialogs/controlmembers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "dialogs/eventdispatch.h"
#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace dialogs {
namespace {

using framework::CEventRouter;
using framework::CEventTarget;
using framework::EventMapEntry;
using framework::EVT_ATTACH;
using framework::EVT_COMPAREITEM;
using framework::EVT_DETACH;
using framework::EVT_DRAWITEM;
using framework::EVT_EXECUTE;
using framework::EVT_MEASUREITEM;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// The parameters stay raw, so a test can check how a wrapper packed its arguments, not only which
// message it sent.
struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Shared by all recorder windows and filled in order of arrival. An entry does not say which
// window got it, so tests clear the list just before the call they measure.
std::vector<Received> g_received;
LRESULT g_valueAnswer = 0;
// What the recorder's parent does when a menu loop it owns is idle.
std::function<void(HWND popup)> g_onMenuIdle;

// A control that notes the program's messages and answers WM_USER+0 with
// g_valueAnswer, every other one of them with 77.
LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The upper bound is exclusive. The highest offset the tests use, 1006, lies well inside it;
  // messages outside the range get the default handling and leave no trace in the list.
  if (msg >= WM_USER && msg < WM_USER + 0x1000) {
    g_received.push_back({msg, wp, lp});
    // 77 differs from the 0 a wrapper returns without a window, so getting 77 back proves that the
    // control's answer was passed on.
    return msg == WM_USER ? g_valueAnswer : 77;
  }
  if (msg == WM_ENTERIDLE && wp == MSGF_MENU && g_onMenuIdle) {
    // The callback is moved to a local and the global cleared before it runs. It thus runs once
    // per menu, even if handling it causes another idle message, and clearing the global cannot
    // destroy the function while it executes.
    auto idle = g_onMenuIdle;
    g_onMenuIdle = nullptr;
    // The menu's window handle travels in the low word of lParam.
    idle(HWND(LOWORD(lp)));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Gives each test a visible top-level recorder window and fresh globals. The window class is
// registered and removed per test, so a class left behind would make the next SetUp fail.
class MembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = "MembersRecorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The globals outlive a test, so answers and callbacks of the previous one have to be dropped
    // here.
    g_received.clear();
    g_valueAnswer = 0;
    g_onMenuIdle = nullptr;
    // The window must be visible because IsWindowVisible on a child also demands that its
    // ancestors are shown; the pane tests rely on that.
    m_top = CreateWindow("MembersRecorder", "Top", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, 0, 0,
                         0, nullptr);
    ASSERT_TRUE(m_top);
  }
  void TearDown() override {
    // Destroying the top window takes its children along. It has to come before UnregisterClass,
    // which fails while a window of the class exists.
    DestroyWindow(m_top);
    UnregisterClass("MembersRecorder", 0);
    // CWnd::FromHandle makes temporary objects that are normally cleared in idle time. No message
    // loop does that here, so they are dropped by hand.
    CWnd::DeleteTempMap();
  }
  // For a child window the menu argument of CreateWindow carries the control id. A zero parent
  // means the fixture's top window.
  HWND Child(DWORD style, uint16_t id, int x = 0, int y = 0, HWND parent = 0) {
    return CreateWindow("MembersRecorder", "", WS_CHILD | style, x, y, 60, 40,
                        parent ? parent : m_top, HMENU(id), 0, nullptr);
  }
  HWND m_top = 0;
};

TEST_F(MembersTest, EachWrapperSendsItsMessageToTheMembersWindow) {
  CQmWnd control;
  EXPECT_EQ(control.GetValue(), 0);  // no window: nothing is sent
  EXPECT_EQ(control.SetValue(1), 0);
  EXPECT_TRUE(g_received.empty());
  ASSERT_TRUE(control.Attach(Child(0, 10)));
  struct Row {
    const char* what;
    std::function<int32_t()> call;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Expected values show the packing. SetSpinnerValue(-4) arrives as 0xFFFC, because the value is
  // cut to 16 bits and its sign does not spread into a wider wParam. The swatch colour goes in
  // lParam, with wParam left at 0.
  const Row rows[] = {
      {"SetValue", [&] { return control.SetValue(2); }, WM_USER + 1, 2, 0},
      {"SetListSelection", [&] { return control.SetListSelection(5); }, WM_USER + 6, 5, 0},
      {"GetSpinnerValue", [&] { return control.GetSpinnerValue(); }, WM_USER + 709, 0, 0},
      {"SetSpinnerValue", [&] { return control.SetSpinnerValue(-4); }, WM_USER + 710,
       WPARAM(uint16_t(-4)), 0},
      {"SetArrowLook", [&] { return control.SetArrowLook(3, 9); }, WM_USER + 3, 3, 9},
      {"SetStyleBits", [&] { return control.SetStyleBits(0x40, 1); }, WM_USER + 106, 0x40, 1},
      {"SetSwatchColor", [&] { return control.SetSwatchColor(RGB(1, 2, 3)); }, WM_USER + 801, 0,
       LPARAM(RGB(1, 2, 3))},
      {"SetPictureListItem", [&] { return control.SetPictureListItem(7, 0x12345678); },
       WM_USER + 1006, 7, 0x12345678},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row, so the size check below proves that one call sends exactly one
    // message.
    g_received.clear();
    EXPECT_EQ(row.call(), 77);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, row.message);
    EXPECT_EQ(g_received[0].wParam, row.wParam);
    EXPECT_EQ(g_received[0].lParam, row.lParam);
  }
  // Destroyed through the wrapper while it is still attached, so the local object does not leave
  // scope bound to a live window.
  control.DestroyWindow();
}

TEST_F(MembersTest, TheThirdStateIsALowWordOfTwo) {
  CQmWnd control;
  ASSERT_TRUE(control.Attach(Child(0, 10)));
  struct Row {
    LRESULT answer;
    int16_t indeterminate;
  };
  // Only the low word counts: 0x10002 has a low word of 2 and is indeterminate, while 0x20000 has
  // a low word of 0 and is not. -1 gives 0xFFFF, which is not 2 either. GetValue still returns all
  // 32 bits.
  for (const Row& row : {Row{0, 0}, Row{1, 0}, Row{2, 1}, Row{3, 0}, Row{0x10002, 1},
                         Row{0x20000, 0}, Row{LRESULT(0xFFFF0002u), 1}, Row{-1, 0}}) {
    SCOPED_TRACE(row.answer);
    g_valueAnswer = row.answer;
    EXPECT_EQ(control.IsIndeterminate(), row.indeterminate);
    EXPECT_EQ(control.GetValue(), int32_t(row.answer));
  }
  // Value and two state bits of the high word.
  struct Flags {
    LRESULT answer;
    int16_t a, b;
  };
  // The first flag is bit 16 and the second bit 31. 0x80010005 sets both; 0x00020005 sets only bit
  // 17, which neither flag reports. The returned value keeps the flag bits and is not masked down
  // to 5.
  for (const Flags& row : {Flags{0x00010005, 1, 0}, Flags{LRESULT(0x80000005u), 0, 1},
                           Flags{LRESULT(0x80010005u), 1, 1}, Flags{0x00020005, 0, 0}}) {
    SCOPED_TRACE(row.answer);
    g_valueAnswer = row.answer;
    // Starting at -1 shows that the function writes a 0 for a clear bit instead of leaving the
    // variable alone.
    int16_t a = -1, b = -1;
    EXPECT_EQ(GetControlValueFlags(control, &a, &b), int32_t(row.answer));
    EXPECT_EQ(a, row.a);
    EXPECT_EQ(b, row.b);
    // Either flag pointer may be null when the caller wants only the value.
    EXPECT_EQ(GetControlValueFlags(control, nullptr, nullptr), int32_t(row.answer));
  }
  control.DestroyWindow();
}

// State 0 is recorded but leaves "12.5" in place; state 1 is recorded and clears the text. Going
// back to 0 is not covered here.
TEST_F(MembersTest, ABlankFieldEmptiesItsTextOnlyForStateOne) {
  CQmFieldWnd field;
  HWND edit = CreateWindow("edit", "12.5", WS_CHILD, 0, 0, 60, 20, m_top, HMENU(11), 0, nullptr);
  ASSERT_TRUE(field.Attach(edit));
  char text[16];
  field.SetFieldBlankState(0);
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "12.5");
  EXPECT_EQ(field.BlankState(), 0);
  field.SetFieldBlankState(1);
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(field.BlankState(), 1);
  field.DestroyWindow();
}

TEST_F(MembersTest, ShowingAPaneHidesTheOthersOfItsGroupAndMovesAFocusItHid) {
  // Two groups of panes: (a, b, c) and (d).
  HWND a = Child(WS_GROUP | WS_VISIBLE, 1);
  HWND b = Child(WS_VISIBLE, 2);
  HWND c = Child(0, 3);
  // WS_GROUP on this pane starts a new group and thereby ends the first one, as in dialog tab
  // groups.
  HWND d = Child(WS_GROUP | WS_VISIBLE, 4);
  // The focus goes to a control inside a pane and not to the pane itself, so the function has to
  // recognise a focused descendant of what it hides.
  HWND inB =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, b, HMENU(21), 0, nullptr);
  HWND inD =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, d, HMENU(41), 0, nullptr);
  SetFocus(inB);
  // Despite its name the call also shows its argument: c was created hidden and is visible
  // afterwards.
  HideSiblingPanes(c);
  EXPECT_FALSE(IsWindowVisible(a));
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_TRUE(IsWindowVisible(d));  // another group
  EXPECT_EQ(GetFocus(), c);         // the focus was inside a pane it hid

  // The focus elsewhere stays where it is; a pane with WS_GROUP looks forward
  // only.
  SetFocus(inD);
  // Since a begins its group, the search runs forward over b and c and stops at d. A search
  // backward from a group's first pane would leave the group.
  HideSiblingPanes(a);
  EXPECT_TRUE(IsWindowVisible(a));
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_TRUE(IsWindowVisible(d));
  EXPECT_EQ(GetFocus(), inD);
  // A pane that shows already is left as it is, and so is the focus.
  SetFocus(inD);
  HideSiblingPanes(a);
  EXPECT_EQ(GetFocus(), inD);
  HideSiblingPanes(0);  // nothing
}

// A member that takes the controls' events in a pane's own map.
class CNotedTarget : public CEventTarget {
 public:
  // Answers 1 for whatever arrives, so the pane takes each event as handled.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, CEventRouter* sender) override {
    heard.push_back({id, code});
    lastSender = sender;
    return 1;
  }
  std::vector<std::pair<uint16_t, uint16_t>> heard;
  CEventRouter* lastSender = nullptr;
};

TEST_F(MembersTest, APaneOwnsItsControlsThroughItsOwnMap) {
  // The target and the map are declared before the pane, so they are destroyed after it and its
  // pointers into them stay valid for its whole life.
  CNotedTarget inner;
  EventMapEntry map[3];
  // The table given to the pane begins at map[1] and is closed by the end entry in map[2]; map[0]
  // is not passed.
  framework::InitEventMapEntry(51, &inner, 0, &map[1]);
  framework::InitEventMapEnd(&map[2]);
  HWND first = Child(WS_GROUP | WS_VISIBLE, 5);
  SetWindowText(first, "First page");
  HWND second = Child(0, 6);
  SetWindowText(second, "Second page");
  CQmControl pane(&map[1], 1);
  // Without a window the pane cannot be executed, yet it still answers 1 to the plain query, so
  // its command counts as available.
  EXPECT_EQ(pane.HandleEvent(6, EVT_EXECUTE, nullptr, nullptr), 0);  // no window yet
  EXPECT_EQ(pane.HandleEvent(6, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(pane.HandleEvent(6, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  ASSERT_EQ(pane.HandleEvent(6, EVT_ATTACH, CWnd::FromHandle(second), nullptr), 1);
  // The pane is now the permanent object for this handle, so messages sent to the window reach its
  // own handlers.
  EXPECT_EQ(CWnd::FromHandlePermanent(second), &pane);

  // A control made inside the pane attaches to the pane's map; its commands
  // go there too.
  HWND button = CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, second, HMENU(51),
                             0, nullptr);
  // The test never called inner itself: creating the button inside the attached pane was enough to
  // raise the event.
  ASSERT_EQ(inner.heard.size(), 1u);
  EXPECT_EQ(inner.heard[0].second, EVT_ATTACH);
  EXPECT_EQ(inner.lastSender, static_cast<CEventRouter*>(&pane));
  // lParam packs the control's handle in the low word and the notification code in the high word;
  // wParam holds the id alone.
  SendMessage(second, WM_COMMAND, 51, MAKELPARAM(uint16_t(button), BN_CLICKED));
  ASSERT_EQ(inner.heard.size(), 2u);
  EXPECT_EQ(inner.heard[1].second, BN_CLICKED);

  // Executing the pane shows it alone and gives the dialog its caption.
  ASSERT_EQ(pane.HandleEvent(6, EVT_EXECUTE, nullptr, nullptr), 1);
  // The window was created without WS_VISIBLE, and first opened the group they share, so one
  // execute swaps which of the two is visible.
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_FALSE(IsWindowVisible(first));
  char caption[32];
  GetWindowText(m_top, caption, sizeof caption);
  EXPECT_STREQ(caption, "Second page");

  pane.EnableControl(0);
  EXPECT_EQ(pane.IsDisabled(), 1);
  EXPECT_FALSE(IsWindowEnabled(second));
  pane.EnableControl(1);
  EXPECT_TRUE(IsWindowEnabled(second));

  // Detaching the pane detaches its members.
  EXPECT_EQ(pane.HandleEvent(6, EVT_DETACH, nullptr, nullptr), 1);
  ASSERT_EQ(inner.heard.size(), 3u);
  EXPECT_EQ(inner.heard[2].second, EVT_DETACH);
  EXPECT_TRUE(pane.AttachedTargets().empty());
  pane.DestroyWindow();
}

// An owner-drawn member that notes what it drew.
class CDrawnMember : public CQmOwnerDrawControl {
 public:
  int16_t DrawItem(DRAWITEMSTRUCT* item) override {
    // Keeps the pointer itself, so the test can prove that the caller's own structure came through
    // and not a copy.
    drawn = item;
    return 1;
  }
  DRAWITEMSTRUCT* drawn = nullptr;
};

TEST_F(MembersTest, OwnerDrawMembersAttachDrawAndAnswerNothingElse) {
  CDrawnMember member;
  HWND window = Child(WS_VISIBLE, 30);
  EXPECT_EQ(member.HandleEvent(30, EVT_ATTACH, nullptr, nullptr), 0);  // no window
  ASSERT_EQ(member.HandleEvent(30, EVT_ATTACH, CWnd::FromHandle(window), nullptr), 1);
  EXPECT_EQ(member.m_hWnd, window);
  EXPECT_EQ(member.HandleEvent(30, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(member.HandleEvent(30, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_EQ(member.HandleEvent(30, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(member.HandleEvent(30, EVT_MEASUREITEM, nullptr, nullptr), 0);  // the default
  EXPECT_EQ(member.HandleEvent(30, BN_CLICKED, nullptr, nullptr), 0);

  // Drawn through a router's dispatch, with the request's structure.
  EventMapEntry map[3];
  framework::InitEventMapEntry(30, &member, 0, &map[1]);
  framework::InitEventMapEnd(&map[2]);
  // This router has no window; it serves only to look up the member by the id 30 that the draw
  // request carries.
  CQmControl router(&map[1], 0);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 30;
  item.hwndItem = window;
  EXPECT_EQ(DispatchDrawItem(&item, router), 1);
  EXPECT_EQ(member.drawn, &item);
  // The request is current only while the dispatch runs. Left set, it would point at a structure
  // its caller may already have given up.
  EXPECT_EQ(CurrentDrawItem(), nullptr);

  EXPECT_EQ(member.HandleEvent(30, EVT_DETACH, nullptr, nullptr), 1);
  EXPECT_EQ(member.m_hWnd, 0);
  // Detaching only ends the binding; the window itself lives on and belongs to its parent.
  EXPECT_TRUE(IsWindow(window));
}

// A member that takes its control's messages.
class CKeyMember : public CQmMsgMapControl {
 public:
  int seen = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 42) ++seen;
    // Passing the message on after counting it lets the control's own procedure answer, which is
    // why SendMessage below still returns 77.
    return CQmMsgMapControl::WindowProc(message, wParam, lParam);
  }
};

TEST_F(MembersTest, AMessageMapMemberSubclassesItsControlAndStaysUntilItGoes) {
  CKeyMember member;
  EXPECT_EQ(member.CreationHookFlag(), 1);
  HWND window = Child(WS_VISIBLE, 31);
  ASSERT_EQ(member.HandleEvent(31, EVT_ATTACH, CWnd::FromHandle(window), nullptr), 1);
  EXPECT_EQ(SendMessage(window, WM_USER + 42, 0, 0), 77);  // seen, then the control's own
  EXPECT_EQ(member.seen, 1);
  // Unlike the owner-drawn member, this one answers 0 to a detach and keeps its window. The
  // binding ends only when the window is destroyed, which clears m_hWnd.
  EXPECT_EQ(member.HandleEvent(31, EVT_DETACH, nullptr, nullptr), 0);
  EXPECT_EQ(member.m_hWnd, window);
  EXPECT_EQ(member.HandleEvent(31, EVT_QUERY, nullptr, nullptr), 0);
  DestroyWindow(window);
  EXPECT_EQ(member.m_hWnd, 0);
}

TEST_F(MembersTest, ClassLibraryMembersAttachAndDetach) {
  struct CList : COwnerDrawListMember {
    void MeasureItem(MEASUREITEMSTRUCT* item) override { measured = item; }
    MEASUREITEMSTRUCT* measured = nullptr;
  } list;
  CDialogEdit edit;
  HWND window = Child(WS_VISIBLE, 32);
  // Both members use the same window in turn. The second attach depends on the first member having
  // let go, since a handle can have only one permanent object.
  for (CControlMember* member :
       {static_cast<CControlMember*>(&edit), static_cast<CControlMember*>(&list)}) {
    ASSERT_EQ(member->HandleEvent(32, EVT_ATTACH, CWnd::FromHandle(window), nullptr), 1);
    EXPECT_EQ(member->m_hWnd, window);
    EXPECT_EQ(member->HandleEvent(32, EVT_QUERY, nullptr, nullptr), 0);
    EXPECT_EQ(member->HandleEvent(32, EVT_EXECUTE, nullptr, nullptr), 0);
    EXPECT_EQ(member->HandleEvent(32, EVT_DETACH, nullptr, nullptr), 1);
    EXPECT_EQ(member->m_hWnd, 0);
  }
  // Only the list member handles measuring: the edit answers 0, the list 1, even with no request
  // current.
  EXPECT_EQ(edit.HandleEvent(32, EVT_MEASUREITEM, nullptr, nullptr), 0);
  EXPECT_EQ(list.HandleEvent(32, EVT_MEASUREITEM, nullptr, nullptr), 1);
  EXPECT_EQ(list.measured, nullptr);  // outside a dispatch there is no request
}

TEST_F(MembersTest, OwnerDrawnListItemsPaintTheirStateAndMeasureByTheirVariant) {
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, 0, 0, 120, 80,
                           m_top, HMENU(40), 0, nullptr);
  ASSERT_TRUE(list);
  SendMessage(list, LB_ADDSTRING, 0, LPARAM("Dotted"));
  // The variants differ in how they treat 24 or 10: the minimum yields the larger of that and the
  // font height, the fixed ones take it as given. The fixed members are never attached, so their
  // height needs no window.
  COwnerDrawListMember standard, minimum24(24, ODLIST_MINIMUM), fixed24(24, ODLIST_FIXED),
      fixed10(10, ODLIST_FIXED);
  HWND second = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 0, 80, 120, 80, m_top, HMENU(41),
                             0, nullptr);
  ASSERT_EQ(standard.HandleEvent(40, EVT_ATTACH, CWnd::FromHandle(list), nullptr), 1);
  ASSERT_EQ(minimum24.HandleEvent(41, EVT_ATTACH, CWnd::FromHandle(second), nullptr), 1);
  const auto heightOf = [](COwnerDrawListMember& member) {
    MEASUREITEMSTRUCT measure{};
    member.MeasureItem(&measure);
    return int(measure.itemHeight);
  };
  const int fontHeight = heightOf(standard);
  EXPECT_GT(fontHeight, 0);
  EXPECT_EQ(heightOf(minimum24), std::max(fontHeight, 24));
  EXPECT_EQ(heightOf(fixed24), 24);
  EXPECT_EQ(heightOf(fixed10), 10);  // whatever the font

  HDC screen = GetDC(0);
  // Drawing goes to a 60 by 20 memory bitmap, so pixels can be read back whatever covers the
  // screen.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 20);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.hwndItem = list;
  item.hDC = dc;
  item.rcItem = RECT{0, 0, 60, 20};
  // The mask drops the top byte, so the result compares directly with an RGB value.
  const auto rgb = [&](int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; };
  // The item of an empty list: the background and the focus frame, no text.
  item.itemID = UINT(-1);
  item.itemState = ODS_FOCUS;
  // Painting the bitmap black first makes the white centre pixel proof that DrawItem filled the
  // background itself.
  PatBlt(dc, 0, 0, 60, 20, BLACKNESS);
  standard.DrawItem(&item);
  EXPECT_EQ(rgb(30, 10), RGB(255, 255, 255));
  EXPECT_NE(rgb(0, 0), RGB(255, 255, 255));  // the dotted focus frame
  // A selected item in the highlight colour, its text on it.
  item.itemID = 0;
  item.itemState = ODS_SELECTED;
  standard.DrawItem(&item);
  // The bottom right corner lies clear of the short text, so it shows the background colour.
  EXPECT_EQ(rgb(59, 19), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  bool text = false;
  // Glyph positions depend on the font, so the top left area is scanned for at least one pixel in
  // the text colour.
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 14; ++y)
      text = text || rgb(x, y) == (GetSysColor(COLOR_HIGHLIGHTTEXT) & 0xFFFFFF);
  EXPECT_TRUE(text);
  // The structure holds no text, so the string has to come from the list through its window handle
  // and item index.
  EXPECT_EQ(COwnerDrawListMember::ItemText(item), "Dotted");
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  standard.HandleEvent(40, EVT_DETACH, nullptr, nullptr);
  minimum24.HandleEvent(41, EVT_DETACH, nullptr, nullptr);
  DestroyWindow(list);
  DestroyWindow(second);
}

// A pane dialog that counts how often it is brought forward.
class CCountingPane : public CQmPaneDialog {
 public:
  using CQmPaneDialog::CQmPaneDialog;
  // Only counts and does not call the base class.
  void OnReactivate() override { ++reactivated; }
  int reactivated = 0;
};

TEST_F(MembersTest, APaneSelectorMakesOrBringsItsPaneForward) {
  RECT rect{0, 0, 0, 0};
  HWND main = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(62), &rect, nullptr, 0);
  ASSERT_TRUE(main);
  framework::SetMainWindow(main);
  CCountingPane pane(4, 4, nullptr);
  CPaneSelector selector(&pane);
  HWND button = Child(WS_VISIBLE, 33);
  ASSERT_EQ(selector.HandleEvent(33, EVT_ATTACH, CWnd::FromHandle(button), nullptr), 1);
  EXPECT_EQ(selector.HandleEvent(33, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(selector.HandleEvent(33, EVT_QUERY_CHECKED, nullptr, nullptr), 0);

  g_received.clear();
  // The first execute creates the pane, shows it, reactivates it once and sends the button a
  // single SetValue(1).
  ASSERT_EQ(selector.HandleEvent(33, EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(IsWindow(pane.m_hWnd));
  // Reads the pane's own style bit, which IsWindowVisible would combine with the state of its
  // parents.
  EXPECT_TRUE(GetWindowLong(pane.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(pane.reactivated, 1);
  // The selector shows pressed.
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, UINT(WM_USER + 1));
  EXPECT_EQ(g_received[0].wParam, 1u);
  // Once it shows, the selector only has it take up the state again.
  g_received.clear();
  EXPECT_EQ(selector.HandleEvent(33, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(pane.reactivated, 2);
  EXPECT_TRUE(g_received.empty());
  // A hidden pane comes forward and the selector shows pressed again.
  ShowWindow(pane.m_hWnd, SW_HIDE);
  EXPECT_EQ(selector.HandleEvent(33, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_TRUE(GetWindowLong(pane.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(g_received.size(), 1u);
  DestroyWindow(main);
  // The global would otherwise keep the handle of a destroyed window for later tests.
  framework::SetMainWindow(0);
  // Without a main window the pane cannot be made: nothing else happens.
  g_received.clear();
  EXPECT_EQ(selector.HandleEvent(33, EVT_EXECUTE, nullptr, nullptr), 0);
  // Two reactivations came before and the hidden pane added the third; the failed attempt adds
  // none.
  EXPECT_EQ(pane.reactivated, 3);
  EXPECT_TRUE(g_received.empty());
  selector.HandleEvent(33, EVT_DETACH, nullptr, nullptr);
}

// A popup button that notes the popup it prepared.
class CNotingPopupButton : public CPopupMenuButton {
 public:
  using CPopupMenuButton::CPopupMenuButton;
  void PreparePopup(HMENU popup) override {
    prepared = popup;
    // The check mark is set here and read back while the menu is open, which shows that
    // preparation comes before display.
    CheckMenuItem(popup, 302, MF_BYCOMMAND | MF_CHECKED);
  }
  HMENU prepared = 0;
};

TEST_F(MembersTest, APopupButtonDropsTheFirstPopupOfItsMenuAtItsPlacement) {
  // The button lies inside the recorder, which owns the menu loop.
  HWND parent = Child(WS_VISIBLE, 40, 0, 0);
  // The default 60 by 40 child would clip a button placed at 40, 30, so the parent is enlarged.
  MoveWindow(parent, 0, 0, 300, 200, FALSE);
  HWND button = Child(WS_VISIBLE, 300, 40, 30, parent);
  RECT br;
  GetWindowRect(button, &br);
  struct Row {
    uint16_t placement;
    POINT at;
  };
  // With the top window at 100, 100 the button covers 140, 130 to 200, 170. Below therefore opens
  // at 140, 169, right at 199, 130 and centred at 170, 150. The minus one makes the popup overlap
  // the button's last row or column.
  for (const Row& row :
       {Row{POPUP_BELOW, {br.left, int16_t(br.bottom - 1)}},
        Row{POPUP_RIGHT, {int16_t(br.right - 1), br.top}},
        Row{POPUP_CENTERED,
            {int16_t((br.left + br.right) / 2), int16_t((br.top + br.bottom) / 2)}}}) {
    SCOPED_TRACE(row.placement);
    // Menu id 0: the menu of the command that reached it.
    CNotingPopupButton popup(0, row.placement);
    RECT shown{};
    UINT state = 0;
    // Has to be set before the event, because HandleEvent does not return until the menu closes.
    // It captures locals by reference, which holds because it runs inside that call.
    g_onMenuIdle = [&](HWND window) {
      GetWindowRect(window, &shown);
      state = popup.prepared ? GetMenuState(popup.prepared, 302, MF_BYCOMMAND) : 0;
      // Closes the menu; without it the modal loop would wait for input and the test would hang.
      testkit::KeyPress(VK_ESCAPE);
    };
    g_received.clear();
    EXPECT_EQ(popup.HandleEvent(300, EVT_EXECUTE, CWnd::FromHandle(button), nullptr), 1);
    ASSERT_NE(popup.m_hMenu, 0);
    // The menu handle outlives the popup, so its first submenu can still be looked up here.
    EXPECT_EQ(popup.prepared, GetSubMenu(popup.m_hMenu, 0));
    EXPECT_EQ(GetMenuItemID(popup.prepared, 0), 301u);
    EXPECT_TRUE(state & MF_CHECKED);
    EXPECT_EQ(shown.left, row.at.x);
    EXPECT_EQ(shown.top, row.at.y);
    // The button pops up again afterwards.
    ASSERT_FALSE(g_received.empty());
    // Only the last message is checked, since others may come while the menu is opened.
    EXPECT_EQ(g_received.back().message, UINT(WM_USER + 1));
    EXPECT_EQ(g_received.back().wParam, 0u);
  }

  CPopupMenuButton missing(999, POPUP_BELOW);
  // A menu that cannot be found makes the event answer 0.
  EXPECT_EQ(missing.HandleEvent(300, EVT_EXECUTE, CWnd::FromHandle(button), nullptr), 0);
  CPopupMenuButton noWindow(300, POPUP_BELOW);
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 0);
  // The missing window is noticed before a menu is loaded, so the handle is still 0.
  EXPECT_EQ(noWindow.m_hMenu, 0);
  // Checked while the button answers that it is pressed.
  g_valueAnswer = 1;
  // The pressed state is asked of the window passed with the event, so the member needs no
  // attached window of its own.
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_QUERY_CHECKED, CWnd::FromHandle(button), nullptr), 1);
  g_valueAnswer = 0;
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_QUERY_CHECKED, CWnd::FromHandle(button), nullptr), 0);
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_DRAWITEM, nullptr, nullptr), 1);
  EXPECT_EQ(noWindow.HandleEvent(300, EVT_ATTACH, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace dialogs
