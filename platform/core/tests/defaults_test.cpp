// What a new home gets: the Windows directory with WIN.INI, and copies of the
// dictionaries the build put beside the programs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/testkit/testkit.h"

namespace {

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string p(path, n > 0 ? size_t(n) : 0);
  return p.substr(0, p.rfind('/'));
}

TEST(Defaults, ANewHomeGetsTheDictionariesBesideTheProgram) {
  const std::string programs = ProgramDirectory();
  const std::string original = testkit::ReadHostFile(programs + "/WALSK301.HPH");
  if (original.empty()) GTEST_SKIP() << "no dictionaries beside " << programs;
  // Tests stage their own files: a test home gets none.
  testkit::FreshHome();
  EXPECT_TRUE(testkit::ReadHostFile(testkit::DriveC("WINDOWS/WALSK301.HPH")).empty());
  const std::string test = std::getenv("INKSTRA_TEST") ? std::getenv("INKSTRA_TEST") : "";
  ::unsetenv("INKSTRA_TEST");
  testkit::FreshHome();
  if (!test.empty()) ::setenv("INKSTRA_TEST", test.c_str(), 1);
  EXPECT_FALSE(testkit::ReadHostFile(testkit::DriveC("WINDOWS/WIN.INI")).empty());
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/WALSK301.HPH")), original);
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT")),
            testkit::ReadHostFile(programs + "/QLAM9150.DCT"));
}

}  // namespace
