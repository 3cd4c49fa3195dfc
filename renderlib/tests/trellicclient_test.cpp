// A C89 client of the library run as a separate program: it ends with the library freed, with
// the library still loaded and with its drawing still loaded too, each time cleanly; and,
// started from a directory of its own, it finds the library where the search for a bare name
// looks, never in the current directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testkit/testkit.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

namespace fs = std::filesystem;

fs::path BuiltProgram(const char* name) {
  return fs::canonical("/proc/self/exe").parent_path() / name;
}

// The program's exit status, its output and its errors in output; -1 when it did not exit
// (a crash, or the sanitizers stopping it).
int RunClient(const fs::path& program, const std::string& arguments, std::string& output) {
  const std::string log = testkit::Home() + "/client.txt";
  const int status =
      std::system(("'" + program.string() + "' " + arguments + " > '" + log + "' 2>&1").c_str());
  output = testkit::ReadHostFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using TrellicClientTest = TrellicTest;

TEST_F(TrellicClientTest, EndsCleanlyWithOrWithoutFreeingTheLibrary) {
  WriteDrawing("C:\\CLIENT.IK4",
               {PageSpec{{LayerSpec{{RectSpec{10, 10, 90, 70, true}, RectSpec{0, 0, 4, 4}}}}}});
  for (const char* ending : {"free", "library", "keep"}) {
    std::string output;
    EXPECT_EQ(
        RunClient(BuiltProgram("trellicclient"), "'C:\\CLIENT.IK4' " + std::string(ending), output),
        0)
        << ending << ": " << output;
    EXPECT_EQ(output, "drawn 1, a symbol at the centre\n") << ending;
  }
  std::string output;
  EXPECT_EQ(RunClient(BuiltProgram("trellicclient"), "'C:\\NOSUCH.IK4' keep", output), 3) << output;
  EXPECT_EQ(RunClient(BuiltProgram("trellicclient"), "'C:\\CLIENT.IK4' leave", output), 1)
      << output;
}

TEST_F(TrellicClientTest, AClientElsewhereFindsTheLibraryWhereTheSearchForABareNameLooks) {
  WriteDrawing("C:\\CLIENT.IK4", {PageSpec{{LayerSpec{{RectSpec{10, 10, 90, 70, true}}}}}});
  const fs::path elsewhere = fs::path(testkit::Home()) / "client";
  fs::create_directories(elsewhere);
  const fs::path program = elsewhere / "trellicclient";
  fs::copy_file(BuiltProgram("trellicclient"), program, fs::copy_options::overwrite_existing);
  const fs::path library = BuiltProgram("TRELLIC.FLT");
  // Not in the current directory; in the Windows or the system directory, and beside the
  // program.
  const fs::path current = fs::path(testkit::Home()) / "documents";
  fs::create_directories(current);
  fs::copy_file(library, current / "TRELLIC.FLT", fs::copy_options::overwrite_existing);
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(current.c_str()), 0);
  std::string output;
  EXPECT_EQ(RunClient(program, "'C:\\CLIENT.IK4' free", output), 2) << output;
  for (const fs::path& installed :
       {fs::path(testkit::DriveC("WINDOWS")) / "TRELLIC.FLT",
        fs::path(testkit::DriveC("WINDOWS/SYSTEM")) / "TRELLIC.FLT", elsewhere / "TRELLIC.FLT"}) {
    fs::copy_file(library, installed);
    EXPECT_EQ(RunClient(program, "'C:\\CLIENT.IK4' library", output), 0)
        << installed << ": " << output;
    EXPECT_EQ(output, "drawn 1, a symbol at the centre\n") << installed;
    fs::remove(installed);
  }
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
}  // namespace trellictest
