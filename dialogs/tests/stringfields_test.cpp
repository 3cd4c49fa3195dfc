// Separator-led string fields stepped through, their first fields loaded by id, labels
// shown and hidden by field, and the selected entry of a list read.
#include "dialogs/stringfields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/filelib.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Every (start, end) the fields of text give, from (0, 0), for count calls.
std::vector<std::pair<int16_t, int16_t>> Steps(const char* text, int count) {
  std::vector<std::pair<int16_t, int16_t>> steps;
  // Both positions are carried from call to call; they are the only record of how far the text has
  // been read.
  int16_t start = 0, end = 0;
  for (int i = 0; i < count; ++i) {
    // EXPECT_EQ takes end by reference, so it is compared as the call left it: the answer is the
    // new end.
    EXPECT_EQ(NextStringField(text, start, end), end);
    steps.emplace_back(start, end);
  }
  return steps;
}

TEST(StringFields, EachCallGivesTheNextFieldAndAnEmptyOneAfterTheLast) {
  // Start is the field's first character and end the separator after it, or the text's length. In
  // :Scale:W:H: the first field covers 1 to 6 and the next starts at 7. Past the last field both
  // stay at the length, 11. An empty field in the middle, as in ::X:, also has start equal to end,
  // so equality alone does not mean that the text is used up.
  const struct {
    const char* text;
    std::vector<std::pair<int16_t, int16_t>> expected;
  } cases[] = {
      {":Scale:W:H:", {{1, 6}, {7, 8}, {9, 10}, {11, 11}, {11, 11}}},
      {":A:B", {{1, 2}, {3, 4}, {4, 4}}},
      {"::X:", {{1, 1}, {2, 3}, {4, 4}}},
      {"", {{0, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Steps(c.text, int(c.expected.size())), c.expected) << c.text;
  }
  int16_t start = 5, end = 2;  // end below start: nothing moves
  // Here the answer is start, 5, and not end.
  EXPECT_EQ(NextStringField(":A:B", start, end), 5);
  EXPECT_EQ(end, 2);
}

TEST(StringFields, TheFirstFieldComesFromTheStringTheIdNames) {
  const struct {
    uint16_t id;
    bool loaded;
    const char* field;
  } cases[] = {
      {267, true, "Width/Height"},
      {300, true, "Three Hundred"},
      {600, true, "Scale"},
      {11, true, "Width/Height"},
      {299, false, ""},
  };
  for (const auto& c : cases) {
    // The old text shows that a failed load empties the field instead of leaving it alone.
    std::string field = "old";
    EXPECT_EQ(LoadFirstStringField(c.id, field), c.loaded) << c.id;
    EXPECT_EQ(field, c.field) << c.id;
  }
}

class StringFieldWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // IsWindowVisible is true only if the parents are visible too, so the parent is shown from the
    // start, while the children begin hidden.
    m_parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    for (HWND& w : m_windows)
      w = CreateWindow("STATIC", "old", WS_CHILD, 0, 0, 50, 20, m_parent, 0, 0, nullptr);
  }
  void TearDown() override { DestroyWindow(m_parent); }
  std::string LabelText() const {
    char text[64] = "";
    GetWindowText(m_windows[0], text, sizeof text);
    return text;
  }
  bool AllVisible(bool visible) const {
    for (HWND w : m_windows) {
      if ((IsWindowVisible(w) != 0) != visible) return false;
    }
    return true;
  }
  HWND m_parent = 0;
  HWND m_windows[3] = {};
};

TEST_F(StringFieldWindows, AFieldShowsTheLabelAndAnEmptyOneHidesAll) {
  // The three calls read the ranges 1 to 6, 7 to 7 and 8 to 9.
  const char* text = ":Scale::W:";
  int16_t start = 0, end = 0;
  ShowStringField(text, start, end, m_windows[0], m_windows[1], m_windows[2]);
  EXPECT_EQ(LabelText(), "Scale");
  EXPECT_TRUE(AllVisible(true));
  ShowStringField(text, start, end, m_windows[0], m_windows[1], m_windows[2]);
  EXPECT_TRUE(AllVisible(false));
  // Hiding leaves the label's text as it was.
  EXPECT_EQ(LabelText(), "Scale");
  // Without a third window the call leaves that one alone, so it stays hidden from the call
  // before.
  ShowStringField(text, start, end, m_windows[0], m_windows[1]);
  EXPECT_EQ(LabelText(), "W");
  EXPECT_TRUE(IsWindowVisible(m_windows[1]));
  EXPECT_FALSE(IsWindowVisible(m_windows[2]));
}

TEST_F(StringFieldWindows, TheSelectedEntryIsReadFromTheEntries) {
  HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 80, m_parent, 0,
                            0, nullptr);
  const std::vector<std::string> entries = {"Preferences", "Recall"};
  for (const std::string& e : entries) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(e.c_str()));
  std::string out = "none";
  // Nothing is selected in a new drop-down list, and the output must then keep its value.
  EXPECT_FALSE(GetSelectedListText(combo, entries, out));
  EXPECT_EQ(out, "none");
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  EXPECT_TRUE(GetSelectedListText(combo, entries, out));
  EXPECT_EQ(out, "Recall");
  // The selected index 1 lies beyond a vector of one entry, which is refused and not read.
  EXPECT_FALSE(GetSelectedListText(combo, {"Preferences"}, out));
}

// A window procedure has no access to a test's locals, so it records what arrives in globals.
std::vector<std::string> g_items;
std::vector<WPARAM> g_selected;
LRESULT CALLBACK ListProc(HWND h, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kListAddItem) g_items.push_back(reinterpret_cast<const char*>(lp));
  if (message == kListSelectItem) g_selected.push_back(wp);
  return DefWindowProc(h, message, wp, lp);
}

TEST(StringFields, CoordinateEntriesListTheirFirstFieldsAndSelectTheCurrentOne) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ListProc;
  wc.lpszClassName = "TestCoordList";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND list = CreateWindow("TestCoordList", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  std::vector<uint16_t> ids;
  // Only the second id equals the current one, 300, so a single selection is sent, with index 1.
  for (uint16_t id : {267, 300, 600}) AddCoordinateListEntry(id, list, ids, 300);
  EXPECT_EQ(g_items, (std::vector<std::string>{"Width/Height", "Three Hundred", "Scale"}));
  EXPECT_EQ(ids, (std::vector<uint16_t>{267, 300, 600}));
  EXPECT_EQ(g_selected, std::vector<WPARAM>{1});
  // The window goes first, since a class cannot be unregistered while one of its windows exists.
  DestroyWindow(list);
  UnregisterClass("TestCoordList", 0);
}

}  // namespace
}  // namespace dialogs
