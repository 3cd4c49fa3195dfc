#include "platform/testkit/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/testkit/testkit.h"

extern char** environ;

namespace testkit {

namespace {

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

// The display number Xvfb writes to the pipe once it listens (at most ten seconds); -1 when
// it wrote none.
int ReadDisplayNumber(int fd) {
  std::string text;
  for (int waited = 0; waited < 10000 && text.find('\n') == std::string::npos;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      waited += 100;
      continue;
    }
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  return std::atoi(text.c_str());
}

}  // namespace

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

bool RunTool(const std::vector<std::string>& args) {
  pid_t tool = Spawn(args);
  if (tool <= 0) return false;
  int status = 0;
  waitpid(tool, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SleepMs(int ms) {
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

bool ReadXwd(const std::string& path, platform::RgbImage& out) {
  std::string b = ReadHostFile(path);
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

bool XServer::SpawnServer(int width, int height) {
  if (!Available()) return false;
  // Two servers starting at the same moment may both take the same free display; the one
  // that finds the other there ends ("server already running"). It is started again, and
  // then picks another.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (SpawnServerOnce(width, height)) return true;
    SleepMs(100 + 150 * attempt);
  }
  return false;
}

bool XServer::SpawnServerOnce(int width, int height) {
  // Xvfb picks a display no other server holds and names it on the pipe, so that test
  // programs of several checkouts running at once never meet on one display.
  int fds[2];
  if (pipe(fds) != 0) return false;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  m_server =
      Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
             std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"});
  close(fds[1]);
  const int number = m_server > 0 ? ReadDisplayNumber(fds[0]) : -1;
  close(fds[0]);
  if (m_server <= 0) return false;
  if (number < 0) {
    Stop();
    return false;
  }
  m_display = ":" + std::to_string(number);
  return true;
}

bool XServer::Start() {
  if (!SpawnServer()) return false;
  m_switched = true;
  setenv("DISPLAY", m_display.c_str(), 1);
  setenv("INKSTRA_DISPLAY", "x11", 1);
  for (int i = 0; i < 100 && !m_up; ++i) {
    SleepMs(50);
    platform::SetDisplayBackend(nullptr);
    m_up = std::strcmp(platform::Display().Name(), "x11") == 0;
  }
  return m_up;
}

bool XServer::StartForPrograms(int width, int height) {
  // The display number comes once the server takes connections.
  m_up = SpawnServer(width, height);
  return m_up;
}

XServer::~XServer() {
  // A server this program draws on stays until the program ends, as its backend does.
  if (m_switched || m_server <= 0) return;
  int status = 0;
  kill(m_server, SIGTERM);
  waitpid(m_server, &status, 0);
}

void XServer::Stop() {
  if (m_switched) {
    platform::SetDisplayBackend(nullptr);
    unsetenv("DISPLAY");
    setenv("INKSTRA_DISPLAY", "headless", 1);
  }
  m_switched = false;
  if (m_server > 0) {
    int status = 0;
    kill(m_server, SIGTERM);
    waitpid(m_server, &status, 0);
  }
  m_server = 0;
  m_up = false;
}

bool XServer::Capture(const std::string& xwdPath, platform::RgbImage& shot) {
  PumpMessages();
  platform::Display().Present();
  platform::Display().Wait(20);
  SleepMs(200);
  if (!RunTool({"xwd", "-root", "-display", m_display, "-silent", "-out", xwdPath})) return false;
  return ReadXwd(xwdPath, shot);
}

bool XServer::XDoTool(const std::vector<std::string>& args) {
  // On this server's display, whether or not this program's own backend is switched to it.
  std::vector<std::string> all{"env", "DISPLAY=" + m_display, "xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  return RunTool(all);
}

}  // namespace testkit
