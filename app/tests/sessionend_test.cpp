// The end of the session while the program runs: SIGTERM (or the X11 window closed) asks about
// a modified drawing, and the program ends with status 0 when the user lets it go.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/tests/programstart.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

int g_watch = -1;
std::string g_asked;

// The writes of the profile file since the watch began, told last at exit, after every exit
// step of the program.
void TellProfileWrites() {
  int writes = 0;
  char buffer[8192];
  for (ssize_t n; (n = read(g_watch, buffer, sizeof buffer)) > 0;)
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      if (e->len && strcasecmp(e->name, "ik41.pro") == 0) ++writes;
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  std::fprintf(stderr, "asked: %s\nprofile writes: %d\n", g_asked.c_str(), writes);
}

void EndThroughSigterm() {
  testkit::FreshHome();
  StartQuietlyForTests(true);
  ConstructGlobalObjects();
  if (!StartProgramForTests()) return;
  SettleForTests();
  if (DocumentWindowList().size() != 1) return;
  DocumentWindowList().front()->Document()->SetModified(1);
  std::atexit(TellProfileWrites);
  g_watch = inotify_init1(IN_NONBLOCK);
  inotify_add_watch(g_watch, testkit::HostPath("C:\\WINDOWS").c_str(),
                    IN_CLOSE_WRITE | IN_MOVED_TO);
  // What the program's signal handler does; tests keep SIGTERM's default.
  struct sigaction sa {};
  sa.sa_handler = [](int) { platform::RequestSessionEnd(); };
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  // The question answered No.
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    g_asked += text;
    return IDNO;
  };
  foundation::SetUpcalls(calls);
  kill(getpid(), SIGTERM);
  // The session ends at the queue's next look; the program's loop never comes back.
  for (int i = 0; i < 100; ++i) {
    PostMessage(framework::GetMainWindow(), WM_NULL, 0, 0);
    PumpThroughTheProgram(10);
  }
}

TEST(SessionEndTest, SigtermAsksAboutTheModifiedDrawingAndNoEndsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The session's end leaves the windows to the process's end, as the system does; the child
  // is not checked for what it still holds.
  const char* options = getenv("ASAN_OPTIONS");
  const std::string saved = options ? options : "";
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  EXPECT_EXIT(EndThroughSigterm(), testing::ExitedWithCode(0),
              "asked: Save changes to [^\n]*\\?\nprofile writes: 1\n");
  if (options)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

}  // namespace
}  // namespace app
