// The X11 backend under Xvfb: the screen an X tool captures is the desktop
// the headless backend would write as a PNG, pixel for pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

extern char** environ;

namespace {

bool OnPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + tool;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

void Sleep(int ms) {
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

uint32_t Be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// An XWD dump of a 24- or 32-bit TrueColor screen as 0x00RRGGBB pixels.
bool ReadXwd(const std::string& path, platform::RgbImage& out) {
  std::string b = testkit::ReadHostFile(path);
  if (b.size() < 100) return false;
  uint32_t headerSize = Be32(b, 0), format = Be32(b, 8), width = Be32(b, 16), height = Be32(b, 20),
           byteOrder = Be32(b, 28), bpp = Be32(b, 44), bytesPerLine = Be32(b, 48),
           red = Be32(b, 56), green = Be32(b, 60), blue = Be32(b, 64), colors = Be32(b, 76);
  if (format != 2 || (bpp != 32 && bpp != 24) || width > 8192 || height > 8192) return false;
  size_t data = size_t(headerSize) + size_t(colors) * 12;
  if (data + size_t(bytesPerLine) * height > b.size()) return false;
  out.width = int32_t(width);
  out.height = int32_t(height);
  out.pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = data + size_t(y) * bytesPerLine + size_t(x) * (bpp / 8);
      uint32_t v = 0;
      for (uint32_t i = 0; i < bpp / 8; ++i) {
        uint32_t byte = uint8_t(b[at + i]);
        v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bpp / 8 - 1 - i));
      }
      uint32_t r = (v & red) >> Shift(red), g = (v & green) >> Shift(green),
               bl = (v & blue) >> Shift(blue);
      out.pixels[size_t(y) * width + x] = (r << 16) | (g << 8) | bl;
    }
  return true;
}

int Differences(const platform::RgbImage& a, const platform::RgbImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// One Xvfb for the suite; each test shows windows and compares what an X tool
// captures with the headless picture.
class X11Display : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!OnPath("Xvfb") || !OnPath("xwd")) return;
    s_display = ":" + std::to_string(100 + getpid() % 800);
    s_server = Spawn({"Xvfb", s_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (s_server <= 0) return;
    setenv("DISPLAY", s_display.c_str(), 1);
    setenv("INKSTRA_DISPLAY", "x11", 1);
    for (int i = 0; i < 100 && !s_up; ++i) {
      Sleep(50);
      platform::SetDisplayBackend(nullptr);
      s_up = std::strcmp(platform::Display().Name(), "x11") == 0;
    }
  }

  static void TearDownTestSuite() {
    platform::SetDisplayBackend(nullptr);
    unsetenv("DISPLAY");
    setenv("INKSTRA_DISPLAY", "headless", 1);
    if (s_server > 0) {
      int status = 0;
      kill(s_server, SIGTERM);
      waitpid(s_server, &status, 0);
    }
    s_server = 0;
    s_up = false;
  }

  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xwd")) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_GT(s_server, 0);
    ASSERT_TRUE(s_up) << "the X11 backend did not start on " << s_display;
  }

  // Shows the desktop, captures the X screen and the headless picture.
  void Shoot(platform::RgbImage& shot, platform::RgbImage& headless, const char* name) {
    testkit::PumpMessages();
    platform::Display().Present();
    platform::Display().Wait(20);
    Sleep(200);
    std::string xwd = testkit::Home() + "/" + name + ".xwd";
    pid_t tool = Spawn({"xwd", "-root", "-display", s_display, "-silent", "-out", xwd});
    ASSERT_GT(tool, 0);
    int status = 0;
    waitpid(tool, &status, 0);
    ASSERT_TRUE(ReadXwd(xwd, shot)) << "xwd wrote no readable dump";
    std::string png = testkit::Home() + "/" + name + ".png";
    ASSERT_TRUE(platform::WritePng(platform::DesktopSurface(), png));
    ASSERT_TRUE(platform::ReadPng(png, headless));
    if (const char* keep = std::getenv("INKSTRA_KEEP_SCREENSHOT"))
      platform::WritePng(platform::DesktopSurface(), std::string(keep) + "_" + name + ".png");
  }

  static std::string s_display;
  static pid_t s_server;
  static bool s_up;
};

std::string X11Display::s_display;
pid_t X11Display::s_server = 0;
bool X11Display::s_up = false;

TEST_F(X11Display, ScreenshotMatchesTheHeadlessPicture) {
  HWND top = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  DestroyWindow(top);
  HWND w = CreateWindow("#32770", "Shown under X11",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 80,
                        60, 420, 260, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 20, 150, 90, 28, w,
               HMENU(IDOK), 0, nullptr);
  CreateWindow("button", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 20, 120, 20, w,
               HMENU(5), 0, nullptr);
  CreateWindow("edit", "Typed text", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 60, 200, 24, w,
               HMENU(6), 0, nullptr);
  // A program's cursor (X reports a bad one as an error, which ends the test):
  // a white square with a black rim, its hot spot in the middle.
  platform::CursorImage cursor;
  cursor.width = cursor.height = 16;
  cursor.hotX = cursor.hotY = 8;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool rim = x == 0 || y == 0 || x == 15 || y == 15;
      cursor.andMask.push_back(0);
      cursor.color.push_back(rim ? 0x000000 : 0xFFFFFF);
    }
  platform::Display().SetCursorImage(cursor, true);
  platform::RgbImage shot, headless;
  Shoot(shot, headless, "controls");
  DestroyWindow(w);
  EXPECT_EQ(Differences(shot, headless), 0);
  // The window is there: its caption is the active caption colour, the
  // desktop around it the background colour.
  EXPECT_EQ(shot.pixels[size_t(70) * 1024 + 440], 0x000080u);
  EXPECT_EQ(shot.pixels[size_t(600) * 1024 + 900], 0xC0C0C0u);
}

BOOL CALLBACK KeepOpen(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG;
}

// A template in "MS Sans Serif" 8, as the program's dialogs are written: the
// bold 11-pixel face and its dialog units look the same on the X screen.
TEST_F(X11Display, TemplateDialogMatchesTheHeadlessPicture) {
  HWND dlg = CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2000), 0, KeepOpen, 0);
  ASSERT_TRUE(dlg);
  LOGFONT lf{};
  ASSERT_GT(GetObject(HFONT(SendMessage(dlg, WM_GETFONT, 0, 0)), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  for (const char* s : {"Hairline", "Thin", "Medium", "Thick", "Heavy"})
    SendDlgItemMessage(dlg, 15, LB_ADDSTRING, 0, LPARAM(s));
  for (const char* s : {"Solid", "Dashed"}) SendDlgItemMessage(dlg, 11, CB_ADDSTRING, 0, LPARAM(s));
  SendDlgItemMessage(dlg, 11, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dlg, 12, 13, 12);
  SetDlgItemText(dlg, 10, "0.25");
  platform::RgbImage shot, headless;
  Shoot(shot, headless, "dialog");
  RECT r;
  GetWindowRect(dlg, &r);
  DestroyWindow(dlg);
  EXPECT_EQ(Differences(shot, headless), 0);
  // The dialog is on the screen: the active caption's colour below its top edge.
  EXPECT_EQ(shot.pixels[size_t(r.top + 10) * 1024 + size_t(r.left + 30)], 0x000080u);
}

}  // namespace
