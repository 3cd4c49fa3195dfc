// WinExec: starts a program from a command line, never through a shell.
//
// The command line is split into arguments at blanks and tabs. A double quote
// starts or ends a quoted part, in which blanks are kept; inside a quoted part
// two double quotes stand for one. No other character is special: backslashes
// are path separators, and ; | & $ < > ` reach the program as they are.
//
// The program is the first argument: a DOS path, or a bare name looked for in
// the program's directory, the Windows directory and the system directory (never
// the current directory). A name ending in ".EXE" also finds the same name
// without it, the form Linux executables have. The other arguments are passed
// unchanged, converted from ANSI to UTF-8.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win/kernel.h"

extern char** environ;

namespace {

constexpr UINT kErrFileNotFound = 2;
constexpr UINT kErrPathNotFound = 3;
constexpr UINT kErrBadFormat = 11;
constexpr UINT kStarted = 33;

std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, quoted = false;
  for (const char* p = line; *p; ++p) {
    char c = *p;
    if (quoted) {
      if (c == '"') {
        if (p[1] == '"') {
          cur += '"';
          ++p;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (inArg) args.push_back(cur);
      cur.clear();
      inArg = false;
    } else if (c == '"') {
      quoted = inArg = true;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(cur);
  return args;
}

bool IsFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Resolve(const std::string& dos, std::string& host, UINT* err) {
  uint16_t dosErr = 0;
  if (!platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, &dosErr)) {
    if (dosErr == platform::DOSERR_PATH_NOT_FOUND) *err = kErrPathNotFound;
    return false;
  }
  return IsFile(host);
}

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(platform::AnsiUpperChar(uint8_t(c)));
  return tail == ".EXE";
}

// The host file of the program named by a DOS name; err is 2 or 3 when there is none.
bool FindProgram(const std::string& name, std::string& host, UINT* err) {
  *err = kErrFileNotFound;
  std::vector<std::string> forms = {name};
  if (EndsWithExe(name)) forms.push_back(name.substr(0, name.size() - 4));
  bool hasPath = name.find_first_of("\\/:") != std::string::npos;
  if (hasPath) {
    for (const std::string& f : forms)
      if (Resolve(f, host, err)) return true;
    return false;
  }
  std::vector<std::string> dirs;
  char buf[PATH_MAX];
  if (realpath("/proc/self/exe", buf)) {
    std::string exe = buf;
    dirs.push_back(platform::HostToDosPath(exe.substr(0, exe.rfind('/'))));
  }
  char dir[260];
  UINT n = GetWindowsDirectory(dir, sizeof dir);
  if (n > 0 && n < sizeof dir) dirs.push_back(dir);
  n = GetSystemDirectory(dir, sizeof dir);
  if (n > 0 && n < sizeof dir) dirs.push_back(dir);
  for (const std::string& d : dirs)
    for (const std::string& f : forms) {
      UINT ignored = 0;
      if (Resolve(d + "\\" + f, host, &ignored)) return true;
    }
  return false;
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT) {
  if (!commandLine) return kErrFileNotFound;
  std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty()) return kErrFileNotFound;
  std::string host;
  UINT err = kErrFileNotFound;
  if (!FindProgram(args[0], host, &err)) return err;
  if (access(host.c_str(), X_OK) != 0) return kErrBadFormat;

  std::vector<std::string> utf8;
  utf8.push_back(host);
  for (size_t i = 1; i < args.size(); ++i) utf8.push_back(platform::AnsiToUtf8(args[i]));
  std::vector<char*> argv;
  for (std::string& a : utf8) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The program is started from a short-lived child, so that it is never left
  // as a zombie of ours: the child is reaped here, the program by init.
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t program;
    int rc = posix_spawn(&program, host.c_str(), &actions, nullptr, argv.data(), environ);
    _exit(rc == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kStarted : kErrBadFormat;
}
