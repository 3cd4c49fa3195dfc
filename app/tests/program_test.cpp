// The program as a user starts it: under an X server of its own, the main
// frame it shows after its start, and the end of the process when its X11
// window is closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"

// Last: its macros (None, Bool, Status) would change the names of what comes before.
#include <X11/Xlib.h>

namespace {

std::string ProgramPath() {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/') + 1) + "inkstra";
}

// Asks every top-level window of the display to close, as a window manager
// does when its close box is pressed.
bool CloseTopLevelWindows(const std::string& display) {
  ::Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(d, root, &root, &parent, &children, &count);
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  for (unsigned i = 0; i < count; ++i) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = children[i];
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, children[i], False, NoEventMask, &e);
  }
  if (children) XFree(children);
  XCloseDisplay(d);
  return true;
}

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
  pid_t program = started.program = testkit::Spawn({ProgramPath()});
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_DISPLAY", "headless", 1);
  unsetenv("DISPLAY");
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  ASSERT_GT(program, 0);

  // The program's own reference: its printing windows enable the Print button, which the
  // frame of the app tests (without them) shows greyed.
  platform::RgbImage reference, shot;
  ASSERT_TRUE(platform::ReadPng(INKSTRA_TEST_DATA "/app/programframe.png", reference));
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
      platform::WritePng(shot, INKSTRA_TEST_DATA "/app/programframe.png"))
    differences = 0;
  EXPECT_EQ(differences, 0);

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

// "inkstra /p A.IK4 B.IK4" without a display: both drawings go to the target printer, whose
// port "LPR:" hands each job to the spooler (a stand-in that notes its arguments), and the
// program ends by itself.
TEST(ProgramTest, ThePrintModeHandsEachDrawingToTheSpoolerAndEnds) {
  namespace fs = std::filesystem;
  const std::string home = testkit::Home() + "/printmode";
  fs::remove_all(home);
  fs::create_directories(home + "/drive_c/WINDOWS");
  const std::string log = home + "/spooled.txt";
  const std::string spooler = home + "/spooler";
  ASSERT_TRUE(
      testkit::WriteHostFile(spooler, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n"));
  chmod(spooler.c_str(), 0755);
  ASSERT_TRUE(testkit::WriteHostFile(
      home + "/platform.ini",
      "[drives]\nC=" + home + "/drive_c\nZ=/\n[printing]\nSpooler=" + spooler + "\n"));
  ASSERT_TRUE(testkit::WriteHostFile(
      home + "/drive_c/WINDOWS/WIN.INI",
      "[windows]\r\ndevice=PostScript Printer,PSCRIPT,LPR:\r\n\r\n[intl]\r\niMeasure=1\r\n\r\n"
      "[devices]\r\nPostScript Printer=PSCRIPT,LPR:\r\n"));
  ASSERT_TRUE(
      testkit::WriteHostFile(home + "/drive_c/WINDOWS/ik41.ini", "[Inkstra]\r\nWarning=1\r\n"));
  for (const char* name : {"A.IK4", "B.IK4"})
    fs::copy_file(INKSTRA_TEST_DATA "/app/shapes.ik4", home + "/drive_c/" + name);

  std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
  setenv("INKSTRA_HOME", home.c_str(), 1);
  unsetenv("INKSTRA_TEST");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const pid_t program = testkit::Spawn({ProgramPath(), "/p", "C:\\A.IK4", "C:\\B.IK4"});
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  ASSERT_GT(program, 0);
  int status = -1;
  pid_t ended = 0;
  for (int i = 0; i < 1200 && ended == 0; ++i) {
    ended = waitpid(program, &status, WNOHANG);
    if (!ended) testkit::SleepMs(100);
  }
  if (ended != program) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
  }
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

}  // namespace
