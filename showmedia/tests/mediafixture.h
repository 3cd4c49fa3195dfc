// What the media object tests share: an owner window that records the notices
// forwarded to it, media files made with sox and ffmpeg, and a fresh state of
// the platform's devices for every test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/media.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "showmedia/mcidevice.h"

namespace showmedia_test {

class COwner : public CWnd {
 public:
  COwner() { CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, 0, 0); }
  std::vector<UINT> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MM_MCINOTIFY) {
      notices.push_back(UINT(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::Home() + "/media";
    mkdir(dir_.c_str(), 0755);
    platform::SetSoundSink(platform::SoundSink::Null);
    platform::ClearMciCommands();
    platform::ClearMessageBoxScript();
  }
  void TearDown() override {
    platform::ResetMediaForTests();
    testkit::PumpMessages();
  }

  // A media file made once per test program by a tool ("OUT" is its path).
  std::string Make(const std::string& name, std::vector<std::string> tool) {
    std::string path = dir_ + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      size_t slash = path.rfind('/');
      mkdir(path.substr(0, slash).c_str(), 0755);
      for (std::string& a : tool)
        if (a == "OUT") a = path;
      std::string out;
      EXPECT_EQ(testkit::RunTool(tool, out), 0) << out;
    }
    return platform::HostToDosPath(path);
  }
  std::string Tone(const std::string& name, const std::string& seconds) {
    return Make(name, {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", seconds,
                       "sine", "440"});
  }
  std::string Avi() {
    return Make("clip.avi", {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc=size=64x48:rate=15:duration=2", "-c:v", "mjpeg", "OUT"});
  }
  // Counts of commands sent since the last clear.
  static int Sent(UINT message) {
    int n = 0;
    for (const auto& c : platform::MciCommands()) n += c.message == message;
    return n;
  }
  static DWORD LastFlags(UINT message) {
    DWORD f = 0;
    for (const auto& c : platform::MciCommands())
      if (c.message == message) f = c.flags;
    return f;
  }
  static int SentWith(UINT message, DWORD flags) {
    int n = 0;
    for (const auto& c : platform::MciCommands()) n += c.message == message && c.flags == flags;
    return n;
  }
  // Pumps until the object's play is over and its notices are handled (the
  // idle queue moves the clock on to each deadline).
  static void RunUntilStopped(showmedia::CMCIDevice& d) {
    for (int i = 0; i < 500; ++i) {
      testkit::PumpMessages(1000);
      if (d.IsPlaying()) continue;
      MSG m;
      if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) continue;
      break;
    }
  }

  std::string dir_;
};

}  // namespace showmedia_test
