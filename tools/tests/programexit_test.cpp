// The program ends cleanly: with its tools installed and a drawing open in a window with
// rulers, as when the session ends under it, the end of the process takes down the program's
// objects in whatever order, and none touches one that has already gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using ProgramExit = testing::RunningProgram;

TEST_F(ProgramExit, TheProcessEndsWithTheToolsAndADrawingStillThere) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  ASSERT_NE(framework::GetActiveToolView(), nullptr);
  // The windows still open at the end are not freed: that is no leak of the program's.
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string kept = options ? options : "";
  const std::string noLeakCheck = kept + (kept.empty() ? "" : ":") + "detect_leaks=0";
  ::setenv("ASAN_OPTIONS", noLeakCheck.c_str(), 1);
  EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
  if (options) {
    ::setenv("ASAN_OPTIONS", kept.c_str(), 1);
  } else {
    ::unsetenv("ASAN_OPTIONS");
  }
}

}  // namespace
}  // namespace tools
