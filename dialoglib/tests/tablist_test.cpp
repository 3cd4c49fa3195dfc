// The tab list: its end markers, added and moved markers, the range and tick
// messages, dragging a marker off the scale and the arrow keys.
#include "dialoglib/tablist.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

class TabListTest : public OwnerTest {
 protected:
  TabListTest() : OwnerTest(400, 300) {}
  // A horizontal scale of 198 pixels between its ends.
  HWND Tabs(DWORD style, const int16_t* data = nullptr) {
    HWND h = CreateWindow("QUILMAR:TABLIST", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 209, 30,
                          m_owner, HMENU(8), Self(), const_cast<int16_t*>(data));
    testkit::PumpMessages();
    return h;
  }
  static std::vector<int16_t> Values(HWND t) {
    std::vector<int16_t> v(size_t(SendMessage(t, TLM_GETCOUNT, 0, 0)));
    TabListValues rec{{0, 0}, v.data(), int16_t(v.size())};
    EXPECT_EQ(SendMessage(t, TLM_GETVALUES, 0, LPARAM(&rec)), 1);
    return v;
  }
};

TEST_F(TabListTest, MarkersTheRangeAndTheTicks) {
  HWND t = Tabs(TLS_TICKS);
  ASSERT_TRUE(t);
  EXPECT_EQ(SendMessage(t, TLM_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(t, TLM_GETRANGE, 0, 0), MAKELONG(0, 100));
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(t, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  const LRESULT ends = SendMessage(t, TLM_GETENDS, 0, 0);
  EXPECT_EQ(LOWORD(ends), 5);  // medium markers, 11 wide
  EXPECT_EQ(HIWORD(ends), 203);
  SendMessage(t, TLM_ADDMARKER, 40, 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_ADDED});
  EXPECT_EQ(SendMessage(t, TLM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Values(t), (std::vector<int16_t>{0, 40, 100}));
  int16_t small[2];
  TabListValues rec{{0, 0}, small, 2};
  EXPECT_EQ(SendMessage(t, TLM_GETVALUES, 0, LPARAM(&rec)), 0);
  // A new range keeps the markers where they stand.
  EXPECT_EQ(SendMessage(t, TLM_SETRANGE, 0, MAKELPARAM(0, 200)), 1);
  EXPECT_EQ(Values(t), (std::vector<int16_t>{0, 80, 200}));
  EXPECT_EQ(SendMessage(t, TLM_SETRANGE, 0, MAKELPARAM(50, 50)), 0);
  EXPECT_EQ(SendMessage(t, TLM_GETRANGE, 0, 0), MAKELONG(0, 200));
  // Ticks: set as (minor, major), read as (major, minor); 0 is refused.
  EXPECT_EQ(SendMessage(t, TLM_SETTICKS, 0, MAKELPARAM(10, 50)), 1);
  EXPECT_EQ(SendMessage(t, TLM_GETTICKS, 0, 0), MAKELONG(50, 10));
  EXPECT_EQ(SendMessage(t, TLM_SETTICKS, 0, MAKELPARAM(10, 0)), 0);
  EXPECT_EQ(SendMessage(t, TLM_SETTICKS, 0, MAKELPARAM(0, 10)), 0);
  EXPECT_EQ(SendMessage(t, TLM_SETTICKS, 0, MAKELPARAM(10, 300)), 0);
  EXPECT_EQ(SendMessage(t, TLM_GETTICKS, 0, 0), MAKELONG(50, 10));
  // Selection and removal.
  EXPECT_EQ(SendMessage(t, TLM_SETSEL, 80, 0), 0);
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 80);
  EXPECT_EQ(SendMessage(t, TLM_SETSEL, 81, 0), 1);
  SendMessage(t, TLM_SETSEL, 80, 0);
  Codes().clear();
  EXPECT_EQ(SendMessage(t, TLM_DELETESEL, 0, 0), 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_REMOVED});
  SendMessage(t, TLM_SETSEL, 0, 0);
  EXPECT_EQ(SendMessage(t, TLM_DELETESEL, 0, 0), 1);  // the end markers stay
  SendMessage(t, TLM_ADDMARKER, 20, 0);
  SendMessage(t, TLM_ADDMARKER, 30, 0);
  Codes().clear();
  SendMessage(t, TLM_DELETEALL, 0, 0);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{TLN_REMOVED, TLN_REMOVED}));
  EXPECT_EQ(SendMessage(t, TLM_GETLASTSEL, 0, 0), 30);
  EXPECT_EQ(SendMessage(t, TLM_GETCOUNT, 0, 0), 2);
}

TEST_F(TabListTest, ClicksDragsAndArrows) {
  HWND t = Tabs(0);
  // A click beside the markers adds one at the value there.
  SendMessage(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(104, 5));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_ADDED});
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 50);
  SendMessage(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(124, 5));
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 60);
  EXPECT_EQ(Codes().back(), TLN_MOVING);
  SendMessage(t, WM_LBUTTONUP, 0, MAKELPARAM(124, 5));
  EXPECT_EQ(Codes().back(), TLN_MOVED);
  EXPECT_EQ(SendMessage(t, TLM_GETLASTMOVED, 0, 0), 60);
  // A click on the fixed end marker only selects it.
  Codes().clear();
  SendMessage(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(203, 5));
  SendMessage(t, WM_LBUTTONUP, 0, MAKELPARAM(203, 5));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_SELCHANGE});
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 100);
  EXPECT_EQ(SendMessage(t, TLM_GETCOUNT, 0, 0), 3);
  // A movable marker at the maximum: the arrow notifies, nothing moves.
  SendMessage(t, TLM_ADDMARKER, 100, 1);
  Codes().clear();
  SendMessage(t, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_MOVED});
  EXPECT_EQ(Values(t), (std::vector<int16_t>{0, 60, 100, 100}));
  SendMessage(t, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessage(t, TLM_GETLAST, 0, 0), MAKELONG(99, 100));
  // Across the scale: the neighbour below.
  Codes().clear();
  SendMessage(t, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 60);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{TLN_SELCHANGE});
  // Dragged off the scale and released: removed, the next below selected.
  Codes().clear();
  SendMessage(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(124, 5));
  SendMessage(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(124, 90));
  SendMessage(t, WM_LBUTTONUP, 0, MAKELPARAM(124, 90));
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{TLN_SELCHANGE, TLN_REMOVED, TLN_SELCHANGE}));
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 0);
  EXPECT_EQ(Values(t), (std::vector<int16_t>{0, 99, 100}));
  // Delete removes the selected movable marker.
  SendMessage(t, TLM_SETSEL, 99, 0);
  Codes().clear();
  SendMessage(t, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{TLN_REMOVED, TLN_SELCHANGE}));
  EXPECT_EQ(SendMessage(t, TLM_GETLASTSEL, 0, 0), 99);
  EXPECT_EQ(SendMessage(t, TLM_GETCOUNT, 0, 0), 2);
}

TEST_F(TabListTest, DegenerateCreationDataStaysBounded) {
  const int16_t zero[5] = {0, 100, 0, 0, -5};
  HWND t = Tabs(TLS_TICKS | TLS_LABELS, zero);
  SendMessage(t, TLM_ADDMARKER, 33, 1);
  SendMessage(t, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(t, TLM_GETSEL, 0, 0), 34);
  UpdateWindow(t);
  const int16_t empty[5] = {5, 5, 1, 1, 1};
  HWND e = Tabs(TLS_TICKS | TLS_VERT, empty);
  EXPECT_EQ(SendMessage(e, TLM_GETRANGE, 0, 0), MAKELONG(0, 100));
  const int16_t wide[5] = {-32768, 32767, 1, 16, 16};
  HWND w = Tabs(TLS_TICKS, wide);
  SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 5));
  SendMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
  EXPECT_EQ(SendMessage(w, TLM_GETCOUNT, 0, 0), 3);
  UpdateWindow(w);
}

}  // namespace
