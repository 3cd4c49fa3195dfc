// The program as a user starts it: under an X server of its own, the main
// frame it shows after its start, and the end of the process when its X11
// window is closed; headless, its end on SIGTERM and SIGHUP; and its end when
// the X server goes away under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"

// Last: it includes X's header, whose macros (None, Bool, Status) would change the names of
// what comes before.
#include "app/tests/closewindows.h"

namespace {

// Waits up to tenths of a second for the started program to end; one still running then is
// killed. The pid that ended (the program's, or 0), its status in status.
pid_t WaitOrKill(pid_t program, int tenths, int& status) {
  pid_t ended = 0;
  for (int i = 0; i < tenths && ended == 0; ++i) {
    ended = waitpid(program, &status, WNOHANG);
    if (!ended) testkit::SleepMs(100);
  }
  if (ended != program) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
  }
  return ended;
}

// The processor time, user and system, a child has taken so far.
double ProcessorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's name in parentheses; user and system time are the 12th
  // and 13th of them.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i == 12) user = std::stoull(field);
    if (i == 13) system = std::stoull(field);
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

std::string ProgramPath() {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/') + 1) + "inkstra";
}

using app::test::CloseTopLevelWindows;

TEST(ProgramTest, UnderXvfbItShowsTheMainFrameAndEndsWhenItsWindowIsClosed) {
  if (!testkit::XServer::Available()) GTEST_SKIP() << "Xvfb or xwd is not installed";
  const std::string display = ":" + std::to_string(100 + (getpid() + 400) % 800);
  // The processes the test started end with it, whatever it finds.
  struct Processes {
    pid_t server = 0, program = 0;
    ~Processes() {
      for (pid_t p : {program, server})
        if (p > 0) {
          kill(p, SIGKILL);
          waitpid(p, nullptr, 0);
        }
    }
  } started;
  started.server =
      testkit::Spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_GT(started.server, 0);
  for (int i = 0; i < 100; ++i) {
    if (::Display* d = XOpenDisplay(display.c_str())) {
      XCloseDisplay(d);
      break;
    }
    testkit::SleepMs(50);
  }

  // A home of its own whose notice was seen already, and the program's own
  // clock: the program starts as the README starts it.
  const std::string home = testkit::Home() + "/program";
  std::filesystem::create_directories(home + "/drive_c/WINDOWS");
  // No untitled drawing either: the screen is the main frame's alone.
  ASSERT_TRUE(testkit::WriteHostFile(home + "/drive_c/WINDOWS/ik41.ini",
                                     "[Inkstra]\r\nWarning=1\r\n"
                                     "[Preferences]\r\nSuppressNewOnStartup=1\r\n"));
  std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
  setenv("INKSTRA_HOME", home.c_str(), 1);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("INKSTRA_DISPLAY", "x11", 1);
  unsetenv("INKSTRA_TEST");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const auto spawned = std::chrono::steady_clock::now();
  pid_t program = started.program = testkit::Spawn({ProgramPath()});
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_DISPLAY", "headless", 1);
  unsetenv("DISPLAY");
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  ASSERT_GT(program, 0);

  // The program's own reference: its printing windows enable the Print button, which the
  // frame of the app tests (without them) shows greyed.
  platform::RgbImage reference, shot;
  ASSERT_TRUE(platform::ReadPng(INKSTRA_TEST_DATA + "/app/programframe.png", reference));
  int differences = -1;
  const std::string xwd = testkit::Home() + "/program.xwd";
  for (int i = 0; i < 240 && differences != 0; ++i) {
    testkit::SleepMs(250);
    if (testkit::RunTool({"xwd", "-root", "-display", display, "-silent", "-out", xwd}) &&
        testkit::ReadXwd(xwd, shot))
      differences = testkit::Differences(shot, reference);
  }
  // INKSTRA_UPDATE_REFERENCES=1 writes what the screen shows once the start has settled.
  if (differences != 0 && getenv("INKSTRA_UPDATE_REFERENCES") &&
      testkit::RunTool({"xwd", "-root", "-display", display, "-silent", "-out", xwd}) &&
      testkit::ReadXwd(xwd, shot) &&
      platform::WritePng(shot, INKSTRA_TEST_DATA + "/app/programframe.png"))
    differences = 0;
  EXPECT_EQ(differences, 0);
  // The herald's notices stay their seconds while the program sleeps: the start takes far
  // less processor time than it lasts (a poll that never waits takes all of it).
  const double lasted =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
  EXPECT_LT(ProcessorSeconds(program), lasted / 2) << "of " << lasted << " s";

  ASSERT_TRUE(CloseTopLevelWindows(display));
  int status = -1;
  pid_t ended = 0;
  for (int i = 0; i < 200 && ended == 0; ++i) {
    ended = waitpid(program, &status, WNOHANG);
    if (!ended) testkit::SleepMs(100);
  }
  if (ended == program) started.program = 0;
  EXPECT_EQ(ended, program);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A fresh settings folder for a print-mode run: its drive C:, a spooler script that writes
// each job's arguments as a line of HOME/spooled.txt, and the PostScript printer as the
// default one (more WIN.INI sections after [windows] when given).
bool MakePrintHome(const std::string& home, const std::string& moreWinIni) {
  namespace fs = std::filesystem;
  fs::remove_all(home);
  fs::create_directories(home + "/drive_c/WINDOWS");
  const std::string log = home + "/spooled.txt";
  const std::string spooler = home + "/spooler";
  if (!testkit::WriteHostFile(spooler, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n"))
    return false;
  chmod(spooler.c_str(), 0755);
  return testkit::WriteHostFile(
             home + "/platform.ini",
             "[drives]\nC=" + home + "/drive_c\nZ=/\n[printing]\nSpooler=" + spooler + "\n") &&
         testkit::WriteHostFile(home + "/drive_c/WINDOWS/WIN.INI",
                                "[windows]\r\ndevice=PostScript Printer,PSCRIPT,LPR:\r\n\r\n" +
                                    moreWinIni +
                                    "[devices]\r\nPostScript Printer=PSCRIPT,LPR:\r\n");
}

// "inkstra /p A.IK4 B.IK4" without a display: both drawings go to the target printer, whose
// port "LPR:" hands each job to the spooler (a stand-in that notes its arguments), and the
// program ends by itself.
TEST(ProgramTest, ThePrintModeHandsEachDrawingToTheSpoolerAndEnds) {
  namespace fs = std::filesystem;
  const std::string home = testkit::Home() + "/printmode";
  const std::string log = home + "/spooled.txt";
  ASSERT_TRUE(MakePrintHome(home, "[intl]\r\niMeasure=1\r\n\r\n"));
  ASSERT_TRUE(
      testkit::WriteHostFile(home + "/drive_c/WINDOWS/ik41.ini", "[Inkstra]\r\nWarning=1\r\n"));
  for (const char* name : {"A.IK4", "B.IK4"})
    fs::copy_file(INKSTRA_TEST_DATA + "/app/shapes.ik4", home + "/drive_c/" + name);

  std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
  setenv("INKSTRA_HOME", home.c_str(), 1);
  unsetenv("INKSTRA_TEST");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const pid_t program = testkit::Spawn({ProgramPath(), "/p", "C:\\A.IK4", "C:\\B.IK4"});
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  ASSERT_GT(program, 0);
  int status = -1;
  const pid_t ended = WaitOrKill(program, 1200, status);
  ASSERT_EQ(ended, program);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream lines(log);
  std::vector<std::string> jobs;
  for (std::string line; std::getline(lines, line);) jobs.push_back(line);
  ASSERT_EQ(jobs.size(), 2u);
  // "-t <document title> -- <file>": each drawing is a document of its own.
  EXPECT_NE(jobs[0].find("-t Inkstra 4.1 - A.IK4 -- "), std::string::npos) << jobs[0];
  EXPECT_NE(jobs[1].find("-t Inkstra 4.1 - B.IK4 -- "), std::string::npos) << jobs[1];
}

// A program started for a session's end: its own home (no first start's notice, no untitled
// drawing), the real clock, the sanitizers' options of the tests, its errors in a file.
struct EndingProgram {
  pid_t pid = 0;
  std::string log;
  ~EndingProgram() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // A first start shows the start's notice and waits for its OK.
  bool Start(const std::string& name, const std::string& display, bool firstStart = false) {
    const std::string home = testkit::Home() + "/" + name;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/drive_c/WINDOWS");
    const std::string warning = firstStart ? "" : "[Inkstra]\r\nWarning=1\r\n";
    if (!testkit::WriteHostFile(home + "/drive_c/WINDOWS/ik41.ini",
                                warning + "[Preferences]\r\nSuppressNewOnStartup=1\r\n"))
      return false;
    log = home + "/errors.txt";
    const std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
    setenv("INKSTRA_HOME", home.c_str(), 1);
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
      setenv("INKSTRA_DISPLAY", "x11", 1);
    }
    unsetenv("INKSTRA_TEST");
    // The test build's own options, leaks included, whatever a test before left.
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string savedAsan = asan ? asan : "";
    setenv("ASAN_OPTIONS",
           "detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1:"
           "strict_init_order=1:detect_stack_use_after_return=1",
           1);
    pid = testkit::Spawn({"sh", "-c", "exec \"$0\" 2>\"$1\"", ProgramPath(), log});
    setenv("ASAN_OPTIONS", savedAsan.c_str(), 1);
    setenv("INKSTRA_TEST", "1", 1);
    setenv("INKSTRA_DISPLAY", "headless", 1);
    unsetenv("DISPLAY");
    setenv("INKSTRA_HOME", savedHome.c_str(), 1);
    return pid > 0;
  }
  // Whether the program handles the signal yet (its message loop installs the handler).
  bool Catches(int signal) const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0)
        return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
  }
  // The processor time the process used, in clock ticks; -1 once it is gone.
  long Ticks() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stol(field);
      if (i == 15) system = std::stol(field);
    }
    return user + system;
  }
  // Waits until the program catches the signal and then uses no processor time for half a
  // second: its start is over and its message loop waits.
  bool WaitUntilIdle(int signal) {
    long last = -1;
    int still = 0;
    for (int i = 0; i < 1200; ++i) {
      testkit::SleepMs(100);
      const long ticks = Ticks();
      if (ticks < 0) return false;
      still = Catches(signal) && ticks == last ? still + 1 : 0;
      if (still >= 5) return true;
      last = ticks;
    }
    return false;
  }
  // Waits up to the time for the process's end; its status, -1 when it did not end.
  int WaitForEnd(int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 20) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        return status;
      }
      testkit::SleepMs(20);
    }
    return -1;
  }
  std::string Errors() const { return testkit::ReadHostFile(log); }
};

// What the sanitizers write when they find something.
bool HasSanitizerReport(const std::string& errors) {
  return errors.find("Sanitizer") != std::string::npos ||
         errors.find("runtime error:") != std::string::npos;
}

TEST(ProgramTest, HeadlessItEndsOnSigtermAndOnSighupWithStatusZero) {
  struct Case {
    const char* name;
    int signal;
    bool firstStart;  // the start's notice is up, waiting for its OK
  };
  for (const Case& c : {Case{"sigterm", SIGTERM, false}, Case{"sighup", SIGHUP, false},
                        Case{"sigtermatnotice", SIGTERM, true}}) {
    SCOPED_TRACE(c.name);
    const int signal = c.signal;
    EndingProgram program;
    ASSERT_TRUE(program.Start(c.name, "", c.firstStart));
    ASSERT_TRUE(program.WaitUntilIdle(signal)) << program.Errors();
    ASSERT_EQ(kill(program.pid, signal), 0);
    const int status = program.WaitForEnd(5000);
    ASSERT_NE(status, -1) << "still running 5 s after the signal";
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << program.Errors();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(HasSanitizerReport(program.Errors())) << program.Errors();
  }
}

TEST(ProgramTest, ItEndsWithStatusZeroWhenTheXServerGoesAway) {
  if (!testkit::XServer::Available()) GTEST_SKIP() << "Xvfb or xwd is not installed";
  testkit::XServer server;
  ASSERT_TRUE(server.StartForPrograms());
  EndingProgram program;
  ASSERT_TRUE(program.Start("xserver", server.Name()));
  // The program's window is up on the server.
  bool shown = false;
  for (int i = 0; i < 600 && !shown; ++i) {
    if (::Display* d = XOpenDisplay(server.Name().c_str())) {
      Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(d, root, &root, &parent, &children, &count)) shown = count > 0;
      if (children) XFree(children);
      XCloseDisplay(d);
    }
    if (!shown) testkit::SleepMs(50);
  }
  ASSERT_TRUE(shown) << program.Errors();
  ASSERT_TRUE(program.WaitUntilIdle(SIGTERM)) << program.Errors();
  server.Stop();
  const int status = program.WaitForEnd(5000);
  ASSERT_NE(status, -1) << "still running 5 s after the X server went away";
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << program.Errors();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(HasSanitizerReport(program.Errors())) << program.Errors();
}

struct PrintModeCase {
  const char* name;
  std::vector<std::string> files;
  size_t jobs;
  int status;
  std::vector<std::string> said;
  std::vector<std::string> unsaid;
};

const PrintModeCase kPrintModeCases[] = {
    {"Good", {"C:\\A.IK4"}, 1, 0, {}, {"not printed"}},
    // The 3-D symbols' notice takes its default answer; the drawing still prints.
    {"Scene3d",
     {"C:\\S.IK4"},
     1,
     0,
     {"inkstra: C:\\S.IK4: ", "The 3-D symbols in this file will be changed to 2-D symbols"},
     {"not printed"}},
    {"Damaged", {"C:\\HALF.IK4"}, 0, 2, {"inkstra: C:\\HALF.IK4: not printed: "}, {}},
    {"Missing", {"C:\\NONE.IK4"}, 0, 2, {"inkstra: C:\\NONE.IK4: not printed: "}, {}},
    {"Some",
     {"C:\\A.IK4", "C:\\HALF.IK4", "C:\\S.IK4"},
     2,
     1,
     {"inkstra: C:\\HALF.IK4: not printed: "},
     {"A.IK4: not printed", "S.IK4: not printed"}},
};

// One case per run of the program, each a test of its own: every run starts the sanitized
// program afresh and takes seconds.
class PrintModeTest : public ::testing::TestWithParam<size_t> {};

// "inkstra /p ..." headless on a fresh settings folder (its first start), from a script: it
// never waits on a box, names each file that did not print on standard error, and its status
// tells whether all (0), some (1) or none (2) of the drawings printed.
TEST_P(PrintModeTest, ThePrintModeNeverWaitsAndItsStatusTellsWhatDidNotPrint) {
  namespace fs = std::filesystem;
  const PrintModeCase& c = kPrintModeCases[GetParam()];
  const std::string good = testkit::ReadHostFile(INKSTRA_TEST_DATA + "/app/shapes.ik4");
  ASSERT_GT(good.size(), 600u);
  const std::string home = testkit::Home() + "/printmode_" + c.name;
  const std::string log = home + "/spooled.txt", errors = home + "/errors.txt";
  ASSERT_TRUE(MakePrintHome(home, ""));
  fs::copy_file(INKSTRA_TEST_DATA + "/app/shapes.ik4", home + "/drive_c/A.IK4");
  fs::copy_file(INKSTRA_TEST_DATA + "/scene3d/twoscenes.ik4", home + "/drive_c/S.IK4");
  ASSERT_TRUE(testkit::WriteHostFile(home + "/drive_c/HALF.IK4", good.substr(0, 600)));

  std::vector<std::string> command = {"sh", "-c", "exec \"$0\" \"$@\" 2>\"$ERRORS\"", ProgramPath(),
                                      "/p"};
  command.insert(command.end(), c.files.begin(), c.files.end());
  const std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
  setenv("INKSTRA_HOME", home.c_str(), 1);
  setenv("ERRORS", errors.c_str(), 1);
  unsetenv("INKSTRA_TEST");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const pid_t program = testkit::Spawn(command);
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  unsetenv("ERRORS");
  ASSERT_GT(program, 0);
  int status = -1;
  const pid_t ended = WaitOrKill(program, 300, status);
  const std::string said = testkit::ReadHostFile(errors);
  ASSERT_EQ(ended, program) << "still running after 30 s; it said: " << said;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.status) << said;
  std::ifstream lines(log);
  size_t jobs = 0;
  for (std::string line; std::getline(lines, line);) ++jobs;
  EXPECT_EQ(jobs, c.jobs) << said;
  for (const std::string& text : c.said) EXPECT_NE(said.find(text), std::string::npos) << said;
  for (const std::string& text : c.unsaid) EXPECT_EQ(said.find(text), std::string::npos) << said;
  EXPECT_FALSE(HasSanitizerReport(said)) << said;
  // The first start's notice waits for the next start that shows the window.
  EXPECT_EQ(testkit::ReadHostFile(home + "/drive_c/WINDOWS/ik41.ini").find("Warning=1"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runs, PrintModeTest,
                         ::testing::Range(size_t(0), std::size(kPrintModeCases)),
                         [](const auto& info) {
                           return std::string(kPrintModeCases[info.param].name);
                         });

}  // namespace
