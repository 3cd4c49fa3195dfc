// Runs the resource compiler on scripts of a test's own, for the tests of its
// statements and errors.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"

extern char** environ;

namespace rescomptest {

// Runs the resource compiler on a script and returns its exit status and what it printed.
struct RunResult {
  int status = -1;
  std::string output;
};

// An empty script runs the compiler without one.
inline RunResult RunRescomp(const std::string& script,
                            const std::vector<std::string>& extraFiles = {}) {
  std::string dir = testkit::Home() + "/rescomp";
  ::mkdir(dir.c_str(), 0755);
  testkit::WriteHostFile(dir + "/test.rc", script);
  for (size_t i = 0; i + 1 < extraFiles.size(); i += 2)
    testkit::WriteHostFile(dir + "/" + extraFiles[i], extraFiles[i + 1]);
  std::string out = dir + "/test_resources.cpp", dep = out + ".d", log = dir + "/log.txt";
  ::unlink(out.c_str());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string script_path = dir + "/test.rc";
  std::vector<std::string> args = {INKSTRA_RESCOMP, "--module", "TEST",     "--output", out,
                                   "--depfile",     dep,        script_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  RunResult r;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.output = testkit::ReadHostFile(log);
  return r;
}

}  // namespace rescomptest
