// What the printer tests share: DOS names on the host, running Ghostscript and other
// tools, and the PostScript printer's DC.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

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
  return testkit::RunTool(args, out);
}

}  // namespace printtest
