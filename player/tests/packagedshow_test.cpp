// A show packed onto the player program and run as a user runs it: the file as outside tools
// read it, and the first slide on an X server of its own, as the headless display shows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "player/player.h"
#include "player/tests/showfile.h"
#include "ui/showmedia/showview.h"

namespace {

using namespace showmedia;

std::string ProgramDir() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/') + 1);
}

const std::string kReference = std::string(INKSTRA_TEST_DATA) + "/player/firstslide.png";
// Where the headless run's comparison goes (the timer that makes it takes no data).
std::string* s_differs = nullptr;

// The first slide: a blue ground with a yellow band and a red square; the second plain grey.
void Paint(HDC dc, int slide, int width, int height) {
  auto fill = [&](RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  fill(RECT{0, 0, int16_t(width), int16_t(height)},
       slide == 0 ? RGB(0, 0, 160) : RGB(128, 128, 128));
  if (slide != 0) return;
  fill(RECT{0, 200, int16_t(width), 280}, RGB(255, 224, 0));
  fill(RECT{260, 160, 380, 320}, RGB(200, 0, 0));
}

class PackagedShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    m_before = screen;
    ASSERT_TRUE(platform::SetScreenSizeForTests(1024, 768));
    m_show = MakeShowFile();
    m_dir = testkit::Home() + "/packaged" + std::to_string(getpid());
    std::filesystem::create_directories(m_dir);
    m_packed = m_dir + "/SHOW.EXE";
    std::string out;
    ASSERT_EQ(testkit::RunTool({ProgramDir() + "packshow", testkit::HostPath(m_show),
                                ProgramDir() + "VELARO", m_packed},
                               out),
              0)
        << out;
  }
  void TearDown() override {
    platform::SetScreenSizeForTests(m_before.right, m_before.bottom);
    foundation::DeleteFileByName(m_show.c_str());
    std::filesystem::remove_all(m_dir);
  }
  static std::string MakeShowFile() { return player_test::MakeShow(2, 640, 480, &Paint); }
  static uint32_t TrailerOffset(const std::string& hostPath) {
    const std::string bytes = testkit::ReadHostFile(hostPath);
    if (bytes.size() < 8) return 0;
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(bytes[bytes.size() - 8 + size_t(k)]);
    return v;
  }

  RECT m_before{};
  std::string m_show, m_dir, m_packed;
};

TEST_F(PackagedShowTest, OutsideToolsReadTheTrailerAndTheProgram) {
  // The show's records follow the player: the header lies as far past the player's end as it
  // lay past the 300-byte stand-in's.
  struct stat player {
  }, packed{};
  ASSERT_EQ(stat((ProgramDir() + "VELARO").c_str(), &player), 0);
  ASSERT_EQ(stat(m_packed.c_str(), &packed), 0);
  const uint32_t offset = TrailerOffset(m_packed);
  EXPECT_EQ(offset, uint32_t(player.st_size) + TrailerOffset(testkit::HostPath(m_show)) - 300);
  EXPECT_NE(packed.st_mode & S_IXUSR, 0u);
  char want[64];
  std::snprintf(want, sizeof want, "00000000: %02x%02x %02x%02x 4b56 5450", offset & 0xFF,
                (offset >> 8) & 0xFF, (offset >> 16) & 0xFF, offset >> 24);
  std::string xxd;
  ASSERT_EQ(testkit::RunTool({"sh", "-c", "tail -c 8 '" + m_packed + "' | xxd"}, xxd), 0);
  EXPECT_EQ(xxd.rfind(want, 0), 0u) << xxd;
  EXPECT_NE(xxd.find("KVTP"), std::string::npos) << xxd;
  std::string elf;
  ASSERT_EQ(testkit::RunTool({"readelf", "-h", m_packed}, elf), 0) << elf;
  EXPECT_NE(elf.find("ELF Header:"), std::string::npos) << elf;
  EXPECT_TRUE(elf.find("EXEC (Executable file)") != std::string::npos ||
              elf.find("DYN (Position-Independent Executable file)") != std::string::npos ||
              elf.find("DYN (Shared object file)") != std::string::npos)
      << elf;
  // The packed file is a show the player reads, slide by slide.
  platform::ScriptMessageBoxAnswer(IDOK);
  auto header = player::OpenPlayerShow(platform::HostToDosPath(m_packed), 0);
  ASSERT_NE(header, nullptr) << platform::LastMessageBoxText();
  EXPECT_EQ(header->slides->GetSize(), 2);
  EXPECT_NE(player::LoadPlayerSlide(1), nullptr);
  player::ClosePlayerShow();
}

TEST_F(PackagedShowTest, AFileThatHoldsNoShowIsRefused) {
  const std::string junk = m_dir + "/junk.exe";
  ASSERT_TRUE(testkit::WriteHostFile(junk, std::string(400, 'x')));
  std::string out;
  EXPECT_EQ(
      testkit::RunTool(
          {ProgramDir() + "packshow", junk, ProgramDir() + "VELARO", m_dir + "/out.exe"}, out),
      2)
      << out;
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/out.exe"));
}

TEST_F(PackagedShowTest, TheFirstSlideHeadlessAndUnderXvfbAlike) {
  // Headless, in this program: the player's first slide centred on a 1024 x 768 screen.
  std::string differs = "no show";
  UINT timer = SetTimer(0, 0, 1500, [](HWND, UINT, UINT, DWORD) {
    CShowView* view = CShowView::Current();
    if (!view || !view->GetSafeHwnd()) return;
    testkit::PumpMessages();
    platform::RgbImage screen = testkit::ScreenArea(RECT{0, 0, 1024, 768});
    *s_differs = testkit::CompareWithReference(screen, kReference);
    PostMessage(view->GetSafeHwnd(), WM_CLOSE, 0, 0);
  });
  s_differs = &differs;
  EXPECT_EQ(player::VelaroPlayerInitInstance(m_show, ""), 1);
  KillTimer(0, timer);
  MSG m;
  while (PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  EXPECT_EQ(differs, "");

  // The packed program under an X server of its own, as a user starts it.
  if (!testkit::XServer::Available() || !testkit::OnPath("import") || !testkit::OnPath("xdotool"))
    GTEST_SKIP() << "Xvfb, ImageMagick or xdotool is not installed";
  // The program and the server end with the test, whatever it finds.
  struct Started {
    testkit::XServer server;
    pid_t pid = 0;
    ~Started() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
      server.Stop();
    }
  } started;
  ASSERT_TRUE(started.server.StartForPrograms());
  const std::string display = started.server.Name();
  const std::string home = m_dir + "/home";
  std::filesystem::create_directories(home + "/drive_c/WINDOWS");
  const std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
  setenv("INKSTRA_HOME", home.c_str(), 1);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("INKSTRA_DISPLAY", "x11", 1);
  unsetenv("INKSTRA_TEST");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  started.pid = testkit::Spawn({m_packed});
  setenv("INKSTRA_TEST", "1", 1);
  setenv("INKSTRA_DISPLAY", "headless", 1);
  setenv("INKSTRA_HOME", savedHome.c_str(), 1);
  ASSERT_GT(started.pid, 0);
  platform::RgbImage reference, shot;
  ASSERT_TRUE(platform::ReadPng(kReference, reference));
  const std::string png = m_dir + "/screen.png";
  int differences = -1;
  for (int i = 0; i < 240 && differences != 0; ++i) {
    testkit::SleepMs(250);
    if (testkit::RunTool({"import", "-display", display, "-window", "root", png}) &&
        platform::ReadPng(png, shot))
      differences = testkit::Differences(shot, reference);
  }
  EXPECT_EQ(differences, 0);
  // Escape ends the show, and the program with it.
  EXPECT_TRUE(testkit::RunTool({"xdotool", "key", "Escape"}));
  unsetenv("DISPLAY");
  int status = -1;
  pid_t ended = 0;
  for (int i = 0; i < 200 && ended == 0; ++i) {
    ended = waitpid(started.pid, &status, WNOHANG);
    if (!ended) testkit::SleepMs(100);
  }
  if (ended == started.pid) started.pid = 0;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
