#include "platform/testkit/testkit.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/platform.h"

namespace testkit {
namespace {
std::vector<std::string>& Homes() {
  static std::vector<std::string> homes;
  return homes;
}
std::string g_home;
}  // namespace

const std::string& Home() { return g_home; }

void FreshHome() {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/inkstra-test-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) std::abort();
  g_home = buf.data();
  Homes().push_back(g_home);
  ::setenv("INKSTRA_HOME", g_home.c_str(), 1);
  platform::ResetForTests();
  platform::HomeDir();
}

void RemoveHomes() {
  std::error_code ec;
  for (auto& h : Homes()) std::filesystem::remove_all(h, ec);
  Homes().clear();
}

std::string DriveC(const std::string& relative) { return g_home + "/drive_c/" + relative; }

bool AddDrives(const std::string& lines) {
  std::string ini = g_home + "/platform.ini";
  std::string text = ReadHostFile(ini);
  size_t pos = text.find("[drives]\n");
  if (pos == std::string::npos) return false;
  text.insert(pos + 9, lines);
  if (!WriteHostFile(ini, text)) return false;
  platform::ResetForTests();
  return true;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
  return bool(f);
}

std::string ParamName(size_t index, const std::string& text) {
  std::string name = std::to_string(index);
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

void SetDisplayDepth(int bpp) {
  const std::string ini = platform::HomeDir() + "/platform.ini";
  std::string text = ReadHostFile(ini);
  const size_t at = text.find("\n[display]");
  if (at != std::string::npos) text.resize(at);
  text += "\n[display]\nBitsPerPixel=" + std::to_string(bpp) + "\n";
  WriteHostFile(ini, text);
  platform::ResetForTests();
}

}  // namespace testkit
