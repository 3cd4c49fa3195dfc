#include "foundation/waitcursor.h"

#include <gtest/gtest.h>

#include "foundation/upcalls.h"
#include "win/user.h"

namespace foundation {
namespace {

// The window manager's part of the wait cursor, as a test sees it.
HCURSOR g_shown = 0;
int g_loads = 0;
constexpr HCURSOR kArrow = 7, kHourglass = 32;
HCURSOR TestLoadHourglass() {
  ++g_loads;
  return kHourglass;
}
HCURSOR TestSetCursor(HCURSOR c) {
  HCURSOR previous = g_shown;
  g_shown = c;
  return previous;
}

// The test's cursor calls, in force for one test, with the wait cursor as at
// start-up.
class WaitCursor : public ::testing::Test {
 protected:
  void SetUp() override { ResetWaitCursor(); }
  void TearDown() override { ResetWaitCursor(); }
  static Upcalls TestCalls() {
    Upcalls calls{};
    calls.loadWaitCursor = TestLoadHourglass;
    calls.setCursor = TestSetCursor;
    return calls;
  }
  CScopedUpcalls m_calls{TestCalls()};
};

TEST_F(WaitCursor, OnlyTheOutermostPairChangesTheCursor) {
  g_shown = kArrow;
  g_loads = 0;
  EXPECT_EQ(BeginWaitCursor(), kArrow);
  uint32_t start = GetWaitCursorStartTick();
  EXPECT_EQ(BeginWaitCursor(), 1);
  EXPECT_EQ(BeginWaitCursor(), 2);
  EXPECT_EQ(g_shown, kHourglass);
  EXPECT_EQ(EndWaitCursor(), 0);
  EXPECT_EQ(EndWaitCursor(), 0);
  EXPECT_EQ(g_shown, kHourglass);
  EXPECT_EQ(GetWaitCursorNesting(), 1);
  EXPECT_EQ(EndWaitCursor(), kHourglass);
  EXPECT_EQ(g_shown, kArrow);
  EXPECT_EQ(GetWaitCursorStartTick(), start);

  // The hourglass is loaded once; an animation frame shown meanwhile is the one
  // replaced at the end.
  BeginWaitCursor();
  SetCurrentWaitCursor(TestSetCursor(33));
  EXPECT_EQ(EndWaitCursor(), 33);
  EXPECT_EQ(g_loads, 1);
}

TEST_F(WaitCursor, AnUnmatchedEndRestoresOnlyOnTheWayBackToZero) {
  g_shown = kArrow;
  EXPECT_EQ(EndWaitCursor(), 0);
  EXPECT_EQ(GetWaitCursorNesting(), -1);
  EXPECT_EQ(BeginWaitCursor(), -1);
  EXPECT_EQ(BeginWaitCursor(), kArrow);  // the count was 0 again
  EXPECT_EQ(g_shown, kHourglass);
  EXPECT_EQ(EndWaitCursor(), kHourglass);
  EXPECT_EQ(g_shown, kArrow);
}

}  // namespace

TEST(WaitCursorDefaults, ShowTheSystemHourglass) {
  ResetWaitCursor();
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  SetCursor(arrow);
  BeginWaitCursor();
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
  EndWaitCursor();
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace foundation
