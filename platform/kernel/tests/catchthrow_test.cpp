#include <gtest/gtest.h>

#include <string>

#include "win/kernel.h"

namespace {

TEST(CatchThrow, ThrowReachesItsOwnBufferPastAnotherScope) {
  CATCHBUF outer{}, inner{};
  bool innerBodyFinished = false, innerScopeReturned = false;
  std::string unwound;
  struct Mark {
    std::string& log;
    ~Mark() { log += "x"; }
  };
  int r = CatchScope(outer, [&] {
    Mark m{unwound};
    CatchScope(inner, [&] {
      Mark n{unwound};
      Throw(outer, 5);
      innerBodyFinished = true;
    });
    innerScopeReturned = true;
  });
  EXPECT_EQ(r, 5);
  EXPECT_FALSE(innerBodyFinished);
  EXPECT_FALSE(innerScopeReturned);
  EXPECT_EQ(unwound, "xx");  // both frames' destructors ran
}

TEST(CatchThrow, ScopeAnswersZeroOrTheValueOfItsOwnThrow) {
  CATCHBUF buf{}, other{};
  EXPECT_EQ(CatchScope(buf, [] {}), 0);
  EXPECT_EQ(Catch(buf, [&] { Throw(buf, 2); }), 2);
  // The value is a 16-bit int, as on Windows.
  EXPECT_EQ(CatchScope(buf, [&] { Throw(buf, 0x10001); }), 1);
  // An inner scope of the same buffer takes the Throw; the outer one returns 0.
  int innerResult = -1;
  EXPECT_EQ(CatchScope(buf, [&] { innerResult = CatchScope(buf, [&] { Throw(buf, 7); }); }), 0);
  EXPECT_EQ(innerResult, 7);
  // A scope of another buffer lets it pass untouched.
  EXPECT_EQ(CatchScope(buf, [&] { CatchScope(other, [&] { Throw(buf, -3); }); }), -3);
}

}  // namespace
