// The busy cursor's frames and pace, and the drawing reader's yield.
#include "app/busycursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/taskregistry.h"
#include "foundation/waitcursor.h"
#include "platform/classlib/wnd.h"
#include "platform/platform.h"
#include "stream/drawingstream.h"

namespace app {
namespace {

// Steps the busy cursor on a clock the tests move themselves and records each change of frame with
// its time, so two seconds pass without waiting. The reader's callback is driven the same way, and
// last it is looked up through the task registry. The stepping tests first destroy the cursors to
// start from a known frame.
struct Change {
  HCURSOR cursor;
  uint32_t tick;
};

// Steps every 10 ms for the time given and records each change of frame.
std::vector<Change> StepFor(uint32_t ms, void (*step)()) {
  std::vector<Change> changes;
  HCURSOR last = CurrentBusyCursor();
  for (uint32_t t = 0; t < ms; t += 10) {
    step();
    if (CurrentBusyCursor() != last) {
      last = CurrentBusyCursor();
      changes.push_back({last, GetTickCount()});
    }
    platform::ClockAdvance(10);
  }
  return changes;
}

TEST(BusyCursorTest, TheFramesTurnInOrderNoFasterThanEvery100Ms) {
  DestroyBusyCursors();
  std::vector<Change> changes = StepFor(2000, &StepBusyCursor);
  ASSERT_EQ(BusyCursorCount(), 9);
  // A change needs more than 100 ms, so with 10 ms steps the shortest gap is 110 ms, about 19
  // changes in 2000 ms.
  ASSERT_GE(changes.size(), 17u);
  EXPECT_LE(changes.size(), 20u);
  for (size_t i = 0; i < changes.size(); ++i) {
    // Frame 14 first, then each next one, round again after 22.
    EXPECT_EQ(changes[i].cursor,
              LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFirstBusyCursor + i % 9)))
        << i;
    if (i) {
      EXPECT_GT(changes[i].tick - changes[i - 1].tick, kBusyCursorMilliseconds);
    }
  }
  EXPECT_EQ(GetCursor(), changes.back().cursor);
  DestroyBusyCursors();
  // After destruction the count is -1, not 0.
  EXPECT_EQ(BusyCursorCount(), -1);
}

TEST(BusyCursorTest, TheReaderStepsItOnlyUnderAWaitCursorAndNotDuringItsQuestion) {
  DestroyBusyCursors();
  auto yield = [] { EXPECT_EQ(ReaderYieldCallback(), 0); };
  EXPECT_TRUE(StepFor(500, yield).empty());
  {
    foundation::CWaitCursorScope wait;
    SetInReaderDialog(true);
    // The wait cursor is active here, so only the reader's question holds the frames still.
    EXPECT_TRUE(StepFor(500, yield).empty());
    SetInReaderDialog(false);
    EXPECT_FALSE(StepFor(500, yield).empty());
  }
  DestroyBusyCursors();
}

TEST(BusyCursorTest, TheReaderFindsItsYieldInTheTasksRegistry) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  // The registry must exist before the handler is entered in it.
  InstallBusyCursor();
  EXPECT_EQ(foundation::LookupTaskHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey),
            &ReaderYieldCallback);
  foundation::DestroyTaskRegistry(registry);
}

}  // namespace
}  // namespace app
