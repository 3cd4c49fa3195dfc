// The transition dialog's lists as they are filled.
#include "showmedia/transitionlists.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module.h"

namespace showmedia {
namespace {

// CB_GETLBTEXT takes no buffer length, so an entry must fit in 63 characters plus its null. A
// failed call leaves the zeroed buffer, which reads as an empty string.
std::string EntryText(HWND list, LRESULT index) {
  char text[64] = {};
  SendMessage(list, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
}

// CBS_SORT places names alphabetically, so a list index says nothing about the effect number. The
// number has to travel as the entry's item data, and that is what the lookups by name check.
TEST(TransitionLists, EveryEffectNameCarriesItsNumberInASortedList) {
  HWND effects = CreateWindow("COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 100,
                              100, 0, 0, 0, nullptr);
  FillTransitionEffectList(effects, platform_ThisModule());
  ASSERT_EQ(SendMessage(effects, CB_GETCOUNT, 0, 0), 16);
  const struct {
    const char* name;
    LRESULT effect;
  } cases[] = {{"Blinds", 1}, {"Cut Through Black", 5}, {"Replace", 8}, {"X-ray", 16}};
  for (const auto& c : cases) {
    // Starting at -1 searches the whole list. A missing name gives CB_ERR, which is negative and
    // stops the test before the index is used.
    const LRESULT index = SendMessage(effects, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(c.name));
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(SendMessage(effects, CB_GETITEMDATA, WPARAM(index), 0), c.effect) << c.name;
  }
  // "Random Bars" stands before "Replace" and "Rain" before both, as the list sorts them.
  EXPECT_EQ(EntryText(effects, 5), "Rain");
  EXPECT_EQ(SendMessage(effects, CB_GETITEMDATA, 5, 0), 6);
  DestroyWindow(effects);
}

TEST(TransitionLists, TheSpeedsComeInTheirOwnOrder) {
  // Created without CBS_SORT, so the entries keep the order in which they were filled, Very Fast
  // to Very Slow, rather than putting Fast first.
  HWND speeds =
      CreateWindow("COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, 0, 0, 0, nullptr);
  FillTransitionSpeedList(speeds, platform_ThisModule());
  ASSERT_EQ(SendMessage(speeds, CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(EntryText(speeds, 0), "Very Fast");
  EXPECT_EQ(EntryText(speeds, 2), "Medium");
  EXPECT_EQ(EntryText(speeds, 4), "Very Slow");
  DestroyWindow(speeds);
}

}  // namespace
}  // namespace showmedia
