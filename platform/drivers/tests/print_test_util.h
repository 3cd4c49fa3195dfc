// What the printer tests share: DOS names on the host, running Ghostscript and other
// tools, and the PostScript printer's DC.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

extern char** environ;

namespace printtest {

inline std::string Host(const std::string& dos) {
  std::string host;
  EXPECT_TRUE(platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, nullptr));
  return host;
}

inline bool Exists(const std::string& dos) {
  struct stat st;
  return stat(Host(dos).c_str(), &st) == 0;
}

// Runs a program with an argument vector; its exit status, output in out.
inline int RunTool(const std::vector<std::string>& args, std::string& out) {
  std::string file = testkit::Home() + "/tool.out";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  out = testkit::ReadHostFile(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace printtest
