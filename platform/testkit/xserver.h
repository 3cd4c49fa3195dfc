// An X server for a test suite: Xvfb on a display of its own with the X11
// backend switched to it, the X tools that capture its screen (xwd) and type
// at it (xdotool), and the dump they write read back as pixels.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/surface.h"

namespace testkit {

// Whether a program of that name is on the PATH.
bool OnPath(const char* tool);
// Starts a program with its arguments; its process id, 0 when it did not start.
pid_t Spawn(const std::vector<std::string>& args);
// Runs a program to its end; true when it exited with 0.
bool RunTool(const std::vector<std::string>& args);
void SleepMs(int ms);

// An XWD dump of a 24- or 32-bit TrueColor screen as 0x00RRGGBB pixels.
bool ReadXwd(const std::string& path, platform::RgbImage& out);
// Pixels that differ; -1 when the sizes do.
int Differences(const platform::RgbImage& a, const platform::RgbImage& b);

class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // A server started only for programs goes with its object, so that a test that fails before
  // its Stop() leaves no Xvfb holding the test runner's output open.
  ~XServer();
  // Starts Xvfb (1024 x 768 x 24) and the X11 backend on it; false when Xvfb
  // or xwd is missing (Available() then says so) or the backend did not come up.
  bool Start();
  // Only the server, for programs started on it (DISPLAY=Name()); this program stays headless.
  // The screen is width x height.
  bool StartForPrograms(int width = 1024, int height = 768);
  // Stops the server and, after Start, goes back to the headless backend.
  void Stop();
  static bool Available() { return OnPath("Xvfb") && OnPath("xwd"); }
  bool Up() const { return m_up; }
  const std::string& Name() const { return m_display; }
  // Presents the desktop, waits for the server and captures its screen with xwd.
  bool Capture(const std::string& xwdPath, platform::RgbImage& shot);
  // Runs xdotool on the server's display with these arguments.
  bool XDoTool(const std::vector<std::string>& args);

 private:
  bool SpawnServer(int width = 1024, int height = 768);
  bool SpawnServerOnce(int width, int height);
  std::string m_display;
  pid_t m_server = 0;
  bool m_up = false;
  bool m_switched = false;  // this program's backend was switched to the server
};

}  // namespace testkit
