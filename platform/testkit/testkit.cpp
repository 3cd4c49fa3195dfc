/*
 * Gives tests a throwaway home folder and ways to change the platform's settings and reach its
 * files. FreshHome comes first: it sets the current home that the path helpers build on, and
 * records it for RemoveHomes. Settings are changed by rewriting platform.ini and then resetting
 * the platform, which drops what it had read before. RunTool also needs a home, because the
 * program's output goes through a file there.
 */
#include "platform/testkit/testkit.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace testkit {
namespace {
std::vector<std::string>& Homes() {
  static std::vector<std::string> homes;
  return homes;
}
std::string g_home;
// Where new homes are made: the temporary folder, or for a test program started by another
// (a death test runs in a fresh process that may end without cleaning up) the first home of
// the program that started it, which that program removes with its own.
std::string& HomeParent() {
  static std::string parent = [] {
    const char* within = std::getenv("INKSTRA_TEST_HOMES_WITHIN");
    return within && *within ? std::string(within)
                             : std::filesystem::temp_directory_path().string();
  }();
  return parent;
}
}  // namespace

const std::string& Home() {
  return g_home;
}

void FreshHome() {
  std::string tmpl = HomeParent() + "/inkstra-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in zero.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) std::abort();
  g_home = buf.data();
  // HomeParent() fixed its value on its first call above, so this variable reaches started
  // programs without moving this program's own later homes.
  if (Homes().empty()) ::setenv("INKSTRA_TEST_HOMES_WITHIN", g_home.c_str(), 1);
  Homes().push_back(g_home);
  ::setenv("INKSTRA_HOME", g_home.c_str(), 1);
  // The reset must follow the change of INKSTRA_HOME and precede HomeDir(), so that the folder is
  // looked up anew.
  platform::ResetForTests();
  platform::HomeDir();
}

void RemoveHomes() {
  std::error_code ec;
  // With an error code the removal does not throw on a file system error, and the remaining homes
  // still get their turn.
  for (auto& h : Homes()) std::filesystem::remove_all(h, ec);
  Homes().clear();
}

std::string DriveC(const std::string& relative) {
  return g_home + "/drive_c/" + relative;
}

bool AddDrives(const std::string& lines) {
  std::string ini = g_home + "/platform.ini";
  std::string text = ReadHostFile(ini);
  size_t pos = text.find("[drives]\n");
  if (pos == std::string::npos) return false;
  // The heading with its newline is 9 characters, so the new lines come first in the section. They
  // must end in a newline, or the last would join the entry after it.
  text.insert(pos + 9, lines);
  if (!WriteHostFile(ini, text)) return false;
  platform::ResetForTests();
  return true;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  // A file that cannot be opened gives an empty string, the same as an empty file.
  return s.str();
}

bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
  return bool(f);
}

std::string ParamName(size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  // Starting with a gap parts the index from the text: index 7 with "a--b" gives "7_a_b", a run of
  // other characters making one underscore.
  bool gap = true;
  for (char c : text) {
    if (name.size() >= 40) break;
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (alnum) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else if (c == '%') {
      name += "_pct";
      gap = true;
    } else {
      gap = true;
    }
  }
  return name;
}

void SetDisplayDepth(int bpp, int layout16) {
  const std::string ini = platform::HomeDir() + "/platform.ini";
  std::string text = ReadHostFile(ini);
  const size_t at = text.find("\n[display]");
  // Everything from the section to the end of the file goes, so repeated calls leave one [display]
  // section, in last place.
  if (at != std::string::npos) text.resize(at);
  text += "\n[display]\nBitsPerPixel=" + std::to_string(bpp) + "\n";
  if (bpp == 16) text += "Layout16=" + std::to_string(layout16) + "\n";
  WriteHostFile(ini, text);
  platform::ResetForTests();
}

// The file is read before the body changes it, so nested scopes restore correctly when they end in
// reverse order.
CScopedDisplayDepth::CScopedDisplayDepth(int bpp, int layout16)
    : m_ini(ReadHostFile(platform::HomeDir() + "/platform.ini")) {
  SetDisplayDepth(bpp, layout16);
}

CScopedDisplayDepth::~CScopedDisplayDepth() {
  WriteHostFile(platform::HomeDir() + "/platform.ini", m_ini);
  platform::ResetForTests();
}

std::string HostPath(const std::string& dosName) {
  std::string host;
  if (!platform::DosToHostPath(dosName, platform::NameCodePage::Ansi, host, nullptr)) return "";
  return host;
}

int RunTool(const std::vector<std::string>& args, std::string& output) {
  if (args.empty()) return -1;
  const std::string file = Home() + "/tool.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error copies descriptor 1 after that was opened on the file, so both streams share
  // one write position and neither overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  output = ReadHostFile(file);
  // A program ended by a signal has no exit status and gives -1 too, but output is filled then.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testkit
