// The home folder, platform.ini and the reset hooks of the test kit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Finds the home folder, fills it with default folders and files, and serves the settings of its
// platform.ini. Every query goes through Load, which does this work once and keeps the result in
// one shared ConfigState; later edits of the file are not seen until ResetForTests empties that
// state. Defaults are created before the file is read, so a new home is parsed like an old one.
// Files that already exist are left alone. Other parts can register hooks that run on a reset,
// after the settings and the drive map have been cleared.
struct ConfigState {
  bool loaded = false;
  std::string home;
  // lower-case "section\nkey" -> value
  std::map<std::string, std::string> values;
};

ConfigState& State() {
  static ConfigState s;
  return s;
}

// A function-local static is built on first use, so hooks can be registered from static
// initializers in other source files whatever order those run in.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Creates each prefix of the path in turn: "/a/b" makes "/a" and then "/a/b". The loop runs one
// past the end so that the last component is made too, and the empty prefix before a leading '/'
// is skipped.
bool MakeDirs(const std::string& path) {
  std::string cur;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      // EEXIST counts as success, since most prefixes are normally there already.
      if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) cur += path[i];
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void WriteFileIfMissing(const std::string& path, const std::string& text) {
  if (FileExists(path)) return;
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// The spelling engine's default dictionaries, which the build puts beside the
// programs; a new home gets copies in C:\WINDOWS. Tests stage their own.
const char* const kDefaultWindowsFiles[] = {"QLAM9150.DCT", "WALSK301.HPH"};

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  // readlink does not terminate the text, so the length comes from n.
  std::string p(path, size_t(n));
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

void CopyFileIfMissing(const std::string& from, const std::string& to) {
  if (FileExists(to) || !FileExists(from)) return;
  std::ifstream in(from, std::ios::binary);
  // The copy is written under a temporary name and renamed at the end, so a failed write does not
  // leave a partial file under the final name, which later runs would take for a finished one. The
  // inner block closes the stream before the rename.
  const std::string part = to + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out) {
      std::remove(part.c_str());
      return;
    }
  }
  if (std::rename(part.c_str(), to.c_str()) != 0) std::remove(part.c_str());
}

// The first variable that is set and not empty wins: INKSTRA_HOME is used as it stands,
// XDG_CONFIG_HOME gets "/inkstra" appended, and HOME, or /tmp in its absence, gets
// "/.config/inkstra".
std::string DefaultHome() {
  if (const char* h = std::getenv("INKSTRA_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/inkstra";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/inkstra";
}

// WIN.INI lines are CR LF, as the profile code writes them. Both printer
// drivers of the platform are listed, the PostScript one as the default; the
// sections named "device,port" hold each printer's settings.
const char kDefaultWinIni[] =
    "[windows]\r\n"
    "device=PostScript Printer,PSCRIPT,LPT1:\r\n"
    "\r\n"
    "[intl]\r\n"
    "iCountry=1\r\n"
    "sDecimal=.\r\n"
    "sThousand=,\r\n"
    "sList=,\r\n"
    "iMeasure=1\r\n"
    "sShortDate=M/d/yy\r\n"
    "sTime=:\r\n"
    "\r\n"
    "[devices]\r\n"
    "PostScript Printer=PSCRIPT,LPT1:\r\n"
    "Raster Printer=RASTER,LPT2:\r\n"
    "\r\n"
    "[PostScript Printer,LPT1:]\r\n"
    "Orientation=1\r\n"
    "PaperSize=1\r\n"
    "Copies=1\r\n"
    "Resolution=300\r\n"
    "Colors=2\r\n"
    "\r\n"
    "[Raster Printer,LPT2:]\r\n"
    "Orientation=1\r\n"
    "PaperSize=1\r\n"
    "Copies=1\r\n"
    "Resolution=150\r\n"
    "Colors=2\r\n";

void CreateDefaults(const std::string& home) {
  MakeDirs(home);
  std::string c = home + "/drive_c";
  MakeDirs(c + "/WINDOWS/SYSTEM");
  MakeDirs(c + "/TEMP");
  std::string ini = home + "/platform.ini";
  if (!FileExists(ini)) {
    const char* userHome = std::getenv("HOME");
    std::ostringstream t;
    t << "; Inkstra platform configuration\n"
      << "[drives]\n"
      << "C=" << c << "\n"
      << "H=" << (userHome && *userHome ? userHome : home.c_str()) << "\n"
      << "Z=/\n"
      << "\n[debug]\nOutputDebugString=0\n";
    std::ofstream f(ini, std::ios::binary);
    f << t.str();
  }
  WriteFileIfMissing(c + "/WINDOWS/WIN.INI", kDefaultWinIni);
  const char* test = std::getenv("INKSTRA_TEST");
  // Under INKSTRA_TEST the folders and ini files above are still made, but no dictionaries are
  // copied.
  if (test && *test) return;
  const std::string programs = ProgramDirectory();
  if (programs.empty()) return;
  for (const char* name : kDefaultWindowsFiles)
    CopyFileIfMissing(programs + "/" + name, c + "/WINDOWS/" + name);
}

// A line "C = /data" under "[Drives]" is stored as "drives\nc" -> "/data". Only whole lines can be
// comments, and a repeated key keeps its last value.
void Load() {
  ConfigState& s = State();
  if (s.loaded) return;
  s.loaded = true;
  s.home = DefaultHome();
  while (s.home.size() > 1 && s.home.back() == '/') s.home.pop_back();
  CreateDefaults(s.home);
  std::ifstream f(s.home + "/platform.ini", std::ios::binary);
  std::string line, section;
  while (std::getline(f, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      size_t e = line.find(']');
      // A header without its closing bracket takes the rest of the line as the section name.
      section = Lower(Trim(line.substr(1, e == std::string::npos ? std::string::npos : e - 1)));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Splitting at the first '=' lets values contain more of them. No line read by getline holds a
    // newline, so the separator keeps every section and key pair distinct.
    s.values[section + "\n" + Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
  }
}

}  // namespace

// The reference points into the shared state, so a reset changes the text behind it; copy the
// string to keep it across one.
const std::string& HomeDir() {
  Load();
  return State().home;
}

std::string ConfigString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
  Load();
  auto& v = State().values;
  auto it = v.find(Lower(section) + "\n" + Lower(key));
  return it == v.end() ? std::string(defaultValue) : it->second;
}

int ConfigInt(std::string_view section, std::string_view key, int defaultValue) {
  std::string s = ConfigString(section, key, "");
  if (s.empty()) return defaultValue;
  char* end = nullptr;
  // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. Text after the digits is ignored, and a
  // value without any digits yields the default.
  long v = std::strtol(s.c_str(), &end, 0);
  return end == s.c_str() ? defaultValue : int(v);
}

void ResetForTests() {
  State() = ConfigState{};
  internal::ResetDrives();
  // Hooks run in the order of registration and stay registered, so they run again on the next
  // reset; one registered twice runs twice.
  for (auto hook : ResetHooks()) hook();
}

void RegisterResetHook(void (*hook)()) {
  ResetHooks().push_back(hook);
}

bool DebugOutputEnabled() {
  // The environment is consulted first, so a leading '1' there turns output on without loading the
  // configuration.
  if (const char* d = std::getenv("INKSTRA_DEBUG"); d && *d == '1') return true;
  return ConfigInt("debug", "OutputDebugString", 0) != 0;
}

void DebugLog(const char* fmt, ...) {
  if (!DebugOutputEnabled()) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
}

namespace internal {
bool MakeHostDirs(const std::string& path) {
  return MakeDirs(path);
}
}  // namespace internal

}  // namespace platform
