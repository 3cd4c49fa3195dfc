// The typeface combo's notifications: the list's closing told to a linked command only when
// the control was made to, and the focus and confirmation flags.
#include "attrdialogs/fontcombo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace attrdialogs {
namespace {

// The recorder stands at the receiving end of the control's link: it logs the id and code of each
// event and answers 1. The tests feed CAttrValueControl combo notifications directly, without
// creating a window.
struct Recorder : framework::CEventTarget {
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    events.push_back({id, code});
    return 1;
  }
  std::vector<std::pair<uint16_t, uint16_t>> events;
};

TEST(FontCombo, TheListClosingIsToldOnlyWhenAsked) {
  Recorder linked;
  const struct {
    const char* what;
    bool notify;
    bool withTarget;
    uint16_t id;
    size_t told;
  } cases[] = {
      {"notify, a target and an id", true, true, 2816, 1},
      {"(0, null, 0)", false, false, 0, 0},
      {"no id", true, true, 0, 0},
      {"not asked", false, true, 2816, 0},
      {"no target", true, false, 2816, 0},
  };
  for (const auto& c : cases) {
    // One recorder serves all cases, so earlier events must be dropped or the counts would add up.
    linked.events.clear();
    CAttrValueControl control(c.notify, c.withTarget ? &linked : nullptr, c.id);
    // The target hears its own linked id with code 0, here {2816, 0}, not the incoming 15 and
    // CBN_CLOSEUP. If the request, the target or a nonzero id is lacking, nothing is sent.
    control.HandleEvent(15, CBN_CLOSEUP, nullptr, nullptr);
    ASSERT_EQ(linked.events.size(), c.told) << c.what;
    if (c.told) {
      EXPECT_EQ(linked.events[0], (std::pair<uint16_t, uint16_t>{2816, 0})) << c.what;
    }
  }
}

TEST(FontCombo, ACancelledChoiceStaysCancelledUntilOneIsConfirmed) {
  CAttrValueControl control(false, nullptr, 0);
  EXPECT_TRUE(control.ChoiceConfirmed());
  EXPECT_FALSE(control.HasFocus());
  control.HandleEvent(15, CBN_SELENDCANCEL, nullptr, nullptr);
  EXPECT_FALSE(control.ChoiceConfirmed());
  // Focus changes and the list's closing must not touch the confirmation. The sequence ends on
  // CBN_SETFOCUS, hence the focus expected after it.
  for (uint16_t code : {uint16_t(CBN_SETFOCUS), uint16_t(CBN_KILLFOCUS), uint16_t(CBN_CLOSEUP),
                        uint16_t(CBN_SETFOCUS)})
    control.HandleEvent(15, code, nullptr, nullptr);
  EXPECT_FALSE(control.ChoiceConfirmed());
  EXPECT_TRUE(control.HasFocus());
  control.HandleEvent(15, CBN_SELENDOK, nullptr, nullptr);
  EXPECT_TRUE(control.ChoiceConfirmed());
  control.HandleEvent(15, CBN_KILLFOCUS, nullptr, nullptr);
  EXPECT_FALSE(control.HasFocus());
}

// MeasureItem reads the height already in the structure and only raises it: 0, 8 and 12 become 13,
// while 13 and 20 stay.
TEST(FontCombo, ItemsAreAtLeastThirteenPixelsHigh) {
  CAttrValueControl control(false, nullptr, 0);
  for (UINT height : {UINT(0), UINT(8), UINT(12), UINT(13), UINT(20)}) {
    MEASUREITEMSTRUCT item{};
    item.itemHeight = height;
    control.MeasureItem(&item);
    EXPECT_EQ(item.itemHeight, std::max<UINT>(height, 13)) << height;
  }
}

}  // namespace
}  // namespace attrdialogs
