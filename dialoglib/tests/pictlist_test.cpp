// The picture list: items with data, pictures and texts, owner-drawn items
// and their deletion, and the two selection modes.
#include "dialoglib/pictlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

// Drives the picture list through its messages and watches what it tells its owner. The list's
// owner window passes each message to AnswerItems, which notes deleted items in DeletedItems and
// counts drawn ones in DrawnItems; the tests compare these with the answers of the PLM_ messages.
// Both records are shared by all tests here, so SetUp empties them, and a test that counts from
// some point on resets them itself.
struct Deleted {
  UINT itemID;
  DWORD_PTR data;
};
std::vector<Deleted>& DeletedItems() {
  static std::vector<Deleted> d;
  return d;
}
int& DrawnItems() {
  static int n = 0;
  return n;
}

// Claims just the two item messages and answers them TRUE; returning false leaves the others to
// the owner's default handling.
bool AnswerItems(UINT msg, LPARAM lp, LRESULT& result) {
  if (msg == WM_DELETEITEM) {
    const auto* del = reinterpret_cast<const DELETEITEMSTRUCT*>(lp);
    // The id and data are copied out, because the structure belongs to the sender and may be gone
    // once the message is answered.
    DeletedItems().push_back({del->itemID, del->itemData});
  } else if (msg == WM_DRAWITEM) {
    ++DrawnItems();
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    HBRUSH b = CreateSolidBrush(dis->itemState & ODS_SELECTED ? RGB(0, 0, 200) : RGB(200, 0, 0));
    FillRect(dis->hDC, &dis->rcItem, b);
    DeleteObject(b);
  } else {
    return false;
  }
  result = TRUE;
  return true;
}

class PictListTest : public OwnerTest {
 protected:
  PictListTest() : OwnerTest(400, 300, AnswerItems) {}
  // The base sets up the owner first; clearing afterwards drops whatever earlier tests have left
  // in the records.
  void SetUp() override {
    OwnerTest::SetUp();
    DeletedItems().clear();
    DrawnItems() = 0;
  }
  HWND List(DWORD style, int cx = 200, int cy = 120) {
    // The creation data is a local array, gone when this function returns, so the control has to
    // take what it needs while it is being created.
    const int16_t data[5] = {30, 40, 3, 4, 0};
    HWND h = CreateWindow("QUILMAR:PICTLIST", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy,
                          m_owner, HMENU(6), Self(), const_cast<int16_t*>(data));
    testkit::PumpMessages();
    return h;
  }
};

TEST_F(PictListTest, ItemsTheirDataAndTheirDeletion) {
  HWND l = List(PLS_OWNERDRAW);
  ASSERT_TRUE(l);
  EXPECT_EQ(SendMessage(l, PLM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, WPARAM(-1), 0), 0);
  for (int i = 0; i < 3; ++i) {
    // Index -1 appends, giving items 0 to 2 the data 100 to 102. Below, an insertion at 7 is past
    // the end and refused, while reading the data at -1 means the last item, 102.
    EXPECT_EQ(SendMessage(l, PLM_INSERTITEM, WPARAM(-1), 0), 1);
    SendMessage(l, PLM_SETITEMDATA, WPARAM(i), 100 + i);
  }
  EXPECT_EQ(SendMessage(l, PLM_INSERTITEM, 7, 0), 0);
  EXPECT_EQ(SendMessage(l, PLM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, WPARAM(-1), 0), 102);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, 0, 0), 100);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, 9, 0), 0);
  // Inserted before the first; the data moves with its item.
  EXPECT_EQ(SendMessage(l, PLM_INSERTITEM, 0, 0), 1);
  // The items now hold 99, 100, 101 and 102.
  SendMessage(l, PLM_SETITEMDATA, 0, 99);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, 1, 0), 100);
  // Out-of-range indices answer 0 and touch nothing.
  PictListText text{"x", 0, 0};
  EXPECT_EQ(SendMessage(l, PLM_SETTEXT, 9, LPARAM(&text)), 0);
  EXPECT_EQ(SendMessage(l, PLM_SETOWNERDRAW, 9, 1), 0);
  EXPECT_EQ(SendMessage(l, PLM_REDRAWITEM, 9, 0), 0);
  EXPECT_EQ(SendMessage(l, PLM_DELETEITEM, 9, 0), 0);
  PictureSpec none{1, 9999, 0, 0, 0, 0, 0};
  EXPECT_EQ(SendMessage(l, PLM_SETPICTURE, 9, LPARAM(&none)), 0);
  EXPECT_EQ(SendMessage(l, PLM_GETCOUNT, 0, 0), 4);
  // Owner-drawn items are reported when deleted; plain ones are not.
  EXPECT_EQ(SendMessage(l, PLM_DELETEITEM, 1, 0), 1);
  // The item deleted was at index 1, so the report carries that index and its data, 100.
  ASSERT_EQ(DeletedItems().size(), 1u);
  EXPECT_EQ(DeletedItems()[0].itemID, 1u);
  EXPECT_EQ(DeletedItems()[0].data, 100u);
  // With owner drawing turned off for this one item, deleting it adds no report. Items 101 and 102
  // remain, moved down to indices 0 and 1.
  SendMessage(l, PLM_SETOWNERDRAW, 0, 0);
  EXPECT_EQ(SendMessage(l, PLM_DELETEITEM, 0, 0), 1);
  EXPECT_EQ(DeletedItems().size(), 1u);
  EXPECT_EQ(SendMessage(l, PLM_GETITEMDATA, 0, 0), 101);
  EXPECT_EQ(SendMessage(l, PLM_RESETCONTENT, 0, 0), 1);
  // One earlier report plus the two items left. They are reported in order under the indices 0 and
  // 1 they had before the reset, not renumbered as each goes.
  ASSERT_EQ(DeletedItems().size(), 3u);
  EXPECT_EQ(DeletedItems()[1].itemID, 0u);
  EXPECT_EQ(DeletedItems()[2].itemID, 1u);
  EXPECT_EQ(DeletedItems()[2].data, 102u);
  EXPECT_EQ(SendMessage(l, PLM_GETCOUNT, 0, 0), 0);
}

TEST_F(PictListTest, AppendedItemsShowAfterARefresh) {
  HWND l = List(PLS_OWNERDRAW);
  SendMessage(l, PLM_INSERTITEM, WPARAM(-1), 0);
  testkit::PumpMessages();
  // Reset here so that the count covers just the paints forced below.
  DrawnItems() = 0;
  InvalidateRect(l, nullptr, TRUE);
  UpdateWindow(l);
  EXPECT_EQ(DrawnItems(), 0);  // appended without a refresh
  SendMessage(l, PLM_REFRESH, 0, 0);
  InvalidateRect(l, nullptr, TRUE);
  UpdateWindow(l);
  // Exactly one draw: the refresh lets the item in, and the update paints it once.
  EXPECT_EQ(DrawnItems(), 1);
}

TEST_F(PictListTest, SingleAndMultipleSelection) {
  HWND single = List(0);
  for (int i = 0; i < 5; ++i) SendMessage(single, PLM_INSERTITEM, WPARAM(-1), 0);
  SendMessage(single, PLM_REFRESH, 0, 0);
  EXPECT_EQ(SendMessage(single, PLM_GETCURSEL, 0, 0), -1);
  SendMessage(single, PLM_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessage(single, PLM_GETCURSEL, 0, 0), 2);
  uint8_t bytes[8] = {};
  PictListSelection sel{{0, 0}, bytes, 8};
  // A single-selection list answers -1 here, as it has no set of items to give.
  EXPECT_EQ(SendMessage(single, PLM_GETSELITEMS, 0, LPARAM(&sel)), -1);
  SendMessage(single, PLM_SETCURSEL, WPARAM(-1), 0);
  EXPECT_EQ(SendMessage(single, PLM_GETCURSEL, 0, 0), -1);

  HWND multi = List(PLS_MULTIPLE);
  for (int i = 0; i < 5; ++i) SendMessage(multi, PLM_INSERTITEM, WPARAM(-1), 0);
  SendMessage(multi, PLM_REFRESH, 0, 0);
  SendMessage(multi, PLM_SETCURSEL, 3, 0);
  // The modes mirror each other: with multiple selection there is no current item to name, and
  // PLM_GETSELITEMS fills one byte per item instead, 1 for selected.
  EXPECT_EQ(SendMessage(multi, PLM_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessage(multi, PLM_GETSELITEMS, 0, LPARAM(&sel)), 1);
  EXPECT_EQ(bytes[3], 1);
  EXPECT_EQ(bytes[0], 0);
  // Room for 4 bytes is too little for 5 items, so the answer is 0.
  PictListSelection small{{0, 0}, bytes, 4};
  EXPECT_EQ(SendMessage(multi, PLM_GETSELITEMS, 0, LPARAM(&small)), 0);
  // A click reports a selection change and the release.
  RECT cell;
  GetClientRect(multi, &cell);
  // Drops the codes of the earlier steps; the last code must then be the 0 sent by the release.
  Codes().clear();
  SendMessage(multi, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessage(multi, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_FALSE(Codes().empty());
  EXPECT_EQ(Codes().back(), 0);
  EXPECT_NE(SendMessage(multi, QCM_GETMINSIZE, 0, 0), 0);
}

}  // namespace
