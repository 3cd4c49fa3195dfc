// The tool state shared by tools, option menus and the Coordinates dialog.
#include "framework/toolstate.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

// Three separate pieces are checked here: matching of tool kinds, check marks in menus, and change
// notices of the tracked position. The menu tests build real menus, and the last test counts
// notices through a listener.
TEST(ToolState, KindsMatchWithinTheirFamily) {
  struct Case {
    int16_t kind, current;
    bool matches;
  } cases[] = {
      {13, 12, true}, {13, 16, false}, {16, 13, false}, {16, 2, true}, {10, 14, true},
      {14, 9, false}, {15, 17, true},  {17, 13, false}, {2, 2, true},  {2, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolKindMatches(c.kind, c.current), c.matches) << c.kind << " " << c.current;
  // The overload taking a context compares with its kind field, so 13 against 12 matches as in the
  // first case.
  CReadoutContext state;
  state.kind = 12;
  EXPECT_TRUE(ToolKindMatches(13, state));
}

TEST(ToolState, TheCheckedItemOfAGroupAndTheToolOptionMarks) {
  HMENU menu = CreatePopupMenu();
  HMENU units = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | MF_CHECKED, 100, "Other group");
  AppendMenu(menu, MF_STRING | MF_POPUP, UINT(units), "Units");
  AppendMenu(units, MF_STRING, 12544 + 1, "Inches");
  AppendMenu(units, MF_STRING, 12544 + 2, "Points");
  // A group's ids start at its number times 256: 49 * 256 = 12544. With nothing checked in the
  // group the base itself comes back; item 100 is checked but lies outside it. The search must
  // also reach into the submenu.
  EXPECT_EQ(FindCheckedMenuItem(menu, 49), 12544);
  CheckMenuItem(menu, 12544 + 2, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_EQ(FindCheckedMenuItem(menu, 49), 12546);
  EXPECT_EQ(FindCheckedMenuItem(HMENU(0), 49), 12544);

  HMENU options = CreatePopupMenu();
  for (UINT id : {0u, 1u, 2u, 10u, 11u, 12u, 40u}) AppendMenu(options, MF_STRING, 768 + id, "x");
  // Group 3 starts at 768, so 1 and 12 check items 769 and 780 and clear the other marks. The
  // false grays item 808, and the true of the second call enables it again.
  CheckToolOptionItems(options, 3, 1, 12, false);
  auto checked = [&](UINT id) {
    return (GetMenuState(options, 768 + id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(1));
  EXPECT_FALSE(checked(2));
  EXPECT_FALSE(checked(10));
  EXPECT_FALSE(checked(11));
  EXPECT_TRUE(checked(12));
  EXPECT_TRUE(GetMenuState(options, 768 + 40, MF_BYCOMMAND) & MF_GRAYED);
  CheckToolOptionItems(options, 3, 0, 10, true);
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(checked(1));
  EXPECT_TRUE(checked(10));
  EXPECT_FALSE(checked(12));
  EXPECT_FALSE(GetMenuState(options, 768 + 40, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(options);
  // Destroying a menu also destroys its attached submenus, so units needs no call of its own.
  DestroyMenu(menu);
}

class CCounting : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++heard; }
  int heard = 0;
};

TEST(ToolState, PublishingTheSameTrackedPositionTwiceNotifiesOnce) {
  CTrackedPositionState state;
  CCounting listener;
  state.AddListener(&listener);
  const TrackedRecord position{{1, 2, 3, 4}};
  const TrackedRecord size{{0, 0, 10, 20}};
  const int16_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SetTrackedPosition(position, size, values, 0, state);
  EXPECT_EQ(listener.heard, 1);
  SetTrackedPosition(position, size, values, 0, state);
  EXPECT_EQ(listener.heard, 1);
  // Only the last of the eight values differs, which is enough for a second notice.
  int16_t changed[8] = {1, 2, 3, 4, 5, 6, 7, 9};
  SetTrackedPosition(position, size, changed, 0, state);
  EXPECT_EQ(listener.heard, 2);
  EXPECT_EQ(state.values[7], 9);
  // A direct write to the field notifies nobody; the third notice comes from the reset.
  state.value = 77;
  ResetTrackedPosition(state);
  EXPECT_EQ(listener.heard, 3);
  EXPECT_EQ(state.value, 0);
  EXPECT_EQ(state.position, TrackedRecord{});
  EXPECT_EQ(state.values[0], 0);
  state.RemoveListener(&listener);
}

}  // namespace
}  // namespace framework
