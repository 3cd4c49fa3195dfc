// The names of files another program of the host put on the clipboard: any bytes as a URI
// list and as a text. Every name given is absolute, holds no NUL and fits its limit, is no
// more than the list allows, and written back as a URI list of escaped names it reads back
// the same.
//
// Input: a flags byte (bit 0 gives the reader this machine's host name "box"), then the bytes.
#include "platform/hostfilenames.h"

#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

void CheckName(const std::string& name) {
  FUZZ_CHECK(!name.empty() && name[0] == '/');
  FUZZ_CHECK(name.find('\0') == std::string::npos);
  FUZZ_CHECK(name.size() <= 4095);
}

// The name as a "file://" URI with every byte but letters, digits, '/' and '.' escaped.
std::string Escaped(const std::string& name) {
  std::string uri = "file://";
  for (char c : name) {
    const auto u = uint8_t(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' ||
        c == '.') {
      uri.push_back(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      uri += hex;
    }
  }
  return uri;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const std::string host = in.U8() & 1 ? "box" : "";
  const std::string_view bytes = in.Rest();
  const std::vector<std::string> names = platform::LocalFilesOfUriList(bytes, host);
  FUZZ_CHECK(names.size() <= platform::kHostFileNamesMax);
  std::string again;
  for (const std::string& name : names) {
    CheckName(name);
    again += Escaped(name) + "\r\n";
  }
  FUZZ_CHECK(platform::LocalFilesOfUriList(again, host) == names);
  const std::string one = platform::LocalFileOfText(bytes, host);
  if (!one.empty()) {
    CheckName(one);
    FUZZ_CHECK(platform::LocalFileOfText(Escaped(one), host) == one);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const struct {
    const char* name;
    uint8_t flags;
    std::string bytes;
  } cases[] = {
      {"two-files", 0, "file:///tmp/a.png\r\nfile:///tmp/b%20c.png\r\n"},
      {"comment-and-host", 1, "# copied\nfile://box/tmp/a.gif\nfile://localhost/tmp/b.gif\n"},
      {"other-schemes", 0, "http://example.com/a.png\nsmb://box/share/a.png\nfile:relative\n"},
      {"bad-escapes", 1, "file:///tmp/a%2\nfile:///tmp/%zz\nfile:///tmp/%00\rfile:/short"},
      {"plain-path", 0, "  /home/me/My Pictures/a.png\n"},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.U8(c.flags).Bytes(c.bytes);
    seeds.push_back({c.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
