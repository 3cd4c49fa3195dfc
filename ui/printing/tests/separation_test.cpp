// The separation program's hand-off: the command line that keeps every name one argument,
// command 339 following whether the program was found, the message of a failed start, and a
// printed separation job's file reaching a stand-in program.
#include "ui/printing/separation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/commandmaps.h"
#include "ui/printing/tests/uifixture.h"

namespace printing::uitest {
namespace {

// Checks how a file name gets from a finished print job to the separation program. The first test
// compares built command lines as text; the others point the bound command at a shell script, or
// at a path where nothing exists, and start it through an event, through StartWithFile or by
// letting a print job go out of scope. The script runs as a process of its own and reports what it
// received in a file, so the tests wait for that file before comparing.
TEST(SeparationCommandLine, EveryPartIsQuotedAndStaysOneArgument) {
  const struct {
    const char* path;
    const char* argument;
    const char* line;
  } cases[] = {
      {"C:\\INKSTRA\\Platewise.exe", "", "\"C:\\INKSTRA\\Platewise.exe\""},
      {"C:\\INKSTRA\\Platewise.exe", "C:\\MY ART\\a b.ps",
       "\"C:\\INKSTRA\\Platewise.exe\" \"C:\\MY ART\\a b.ps\""},
      {"C:\\PROGRAM FILES\\Platewise.exe", "x;rm -rf $HOME|`y`&z",
       "\"C:\\PROGRAM FILES\\Platewise.exe\" \"x;rm -rf $HOME|`y`&z\""},
      {"P.EXE", "say \"hi\"", "\"P.EXE\" \"say \"\"hi\"\"\""},
  };
  // An empty argument adds nothing after the program, not even a pair of quotes. A quote inside an
  // argument is doubled, so say "hi" becomes "say ""hi"""; blanks and shell signs pass through
  // unchanged.
  for (const auto& c : cases) EXPECT_EQ(SeparationCommandLine(c.path, c.argument), c.line);
}

class SeparationTest : public PrintWindowsTest {
 protected:
  // A stand-in for the separation program: it writes its argument count and arguments, one a
  // line, to C:\OUT\ARGS.TXT.
  std::string InstallStandIn() {
    namespace fs = std::filesystem;
    fs::create_directories(testkit::DriveC("SEPARATE"));
    fs::create_directories(testkit::DriveC("OUT"));
    const std::string script = testkit::DriveC("SEPARATE/PLATEWISE");
    // The script writes to ARGS.TMP and renames it when done, so a reader that sees ARGS.TXT finds
    // the report whole rather than half written.
    testkit::WriteHostFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                       testkit::DriveC("OUT/ARGS.TMP") + "\"\nmv \"" +
                                       testkit::DriveC("OUT/ARGS.TMP") + "\" \"" +
                                       testkit::DriveC("OUT/ARGS.TXT") + "\"\n");
    chmod(script.c_str(), 0755);
    return "C:\\SEPARATE\\PLATEWISE.EXE";
  }
  static std::string WaitForArguments() {
    const std::string file = testkit::DriveC("OUT/ARGS.TXT");
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return testkit::ReadHostFile(file);
  }
};

TEST_F(SeparationTest, TheCommandIsEnabledExactlyWhenTheProgramWasFound) {
  framework::CEventTarget* command =
      app::BoundCommandTarget(app::CommandTarget::kSeparationCommand);
  ASSERT_EQ(command, GetSeparationCommand());
  // The test program's directory holds no separation program.
  const std::string& path = GetSeparationCommand()->Path();
  // Guards the substr below: with a path shorter than the 13 characters of the name, the start
  // position would wrap round and substr would throw.
  ASSERT_GE(path.size(), 13u);
  EXPECT_EQ(path.substr(path.size() - 13), "Platewise.exe");
  EXPECT_EQ(command->HandleEvent(kSeparationCommandId, framework::EVT_QUERY, nullptr, nullptr), 0);
  EXPECT_EQ(command->HandleEvent(kSeparationCommandId, framework::EVT_EXECUTE, nullptr, nullptr),
            0);
  EXPECT_TRUE(Messages().empty());

  GetSeparationCommand()->SetProgram(InstallStandIn(), 1);
  EXPECT_EQ(command->HandleEvent(kSeparationCommandId, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(
      command->HandleEvent(kSeparationCommandId, framework::EVT_QUERY_CHECKED, nullptr, nullptr),
      1);
  // From the toolbox: no argument.
  EXPECT_EQ(command->HandleEvent(kSeparationCommandId, framework::EVT_EXECUTE, nullptr, nullptr),
            1);
  EXPECT_EQ(WaitForArguments(), "0\n");
}

TEST_F(SeparationTest, AFailedStartShowsItsMessageAndEmptiesTheArgument) {
  GetSeparationCommand()->SetProgram("C:\\NOWHERE\\PLATEWISE.EXE", 1);
  EXPECT_EQ(GetSeparationCommand()->StartWithFile("C:\\A.PRN"), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Could not find Platewise.exe.");
  EXPECT_EQ(Messages()[0].style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(GetSeparationCommand()->Argument(), "");
}

TEST_F(SeparationTest, APrintedJobsFileWithBlanksReachesTheProgramAsOneArgument) {
  GetSeparationCommand()->SetProgram(InstallStandIn(), 1);
  const std::string file = "C:\\MY ART\\a b.ps";
  {
    // Not printed (its warning was refused): nothing starts.
    CPrintFileJob job("C:\\ART\\LOGO.IK4");
    job.separate = 1;
    job.printFile = file;
  }
  // An absence can't be waited for, so this allows a wrongly started script time to write its
  // report before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("OUT/ARGS.TXT")));
  {
    // The closing brace matters: the job's destruction at the end of the block is what starts the
    // program, so the fields must be set before it.
    CPrintFileJob job("C:\\ART\\LOGO.IK4");
    job.separate = 1;
    job.printFile = file;
    job.printed = 1;
  }
  // The count of 1 shows the name stayed whole; split at its blanks it would have arrived as three
  // arguments.
  EXPECT_EQ(WaitForArguments(), "1\n" + file + "\n");
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace printing::uitest
