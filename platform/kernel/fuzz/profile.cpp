// Profile files from outside read with every lookup form (the section list,
// each section's key list, each value as text and as a number, into buffers of
// every size), then written: a write that succeeds reads back as written, and
// one that is refused leaves the file as it was. Under both code pages.
//
// Input: a flag byte (bit 0 code page 932, bit 1 delete the section, bit 2
// delete the key), the section, key and value of the write, each ending in a
// NUL, then the file's bytes.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace {

constexpr char kFile[] = "FUZZ.INI";

std::string HostFile() {
  return fuzzkit::Home() + "/drive_c/WINDOWS/" + kFile;
}

std::string ReadHost() {
  std::string out;
  if (FILE* f = std::fopen(HostFile().c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

void WriteHost(std::string_view bytes) {
  FILE* f = std::fopen(HostFile().c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A value as a lookup gives it back: without blanks around it, and without the
// quotes of a quoted value.
std::string AsRead(std::string v) {
  size_t b = v.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  v = v.substr(b, v.find_last_not_of(" \t") - b + 1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// A lookup into a buffer of size bytes: the count stays below the size, the
// text ends there, and nothing is written past the buffer.
std::string Lookup(const char* section, const char* key, int size) {
  std::vector<char> buf(size_t(size) + 1, '\x7F');
  int n = GetPrivateProfileString(section, key, "(default)", buf.data(), size, kFile);
  FUZZ_CHECK(n >= 0 && n < size && buf[size_t(n)] == 0 && buf[size_t(size)] == '\x7F');
  return std::string(buf.data(), size_t(n));
}

// The names of a list lookup.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
  for (size_t at = 0; at < list.size() && out.size() < 16;) {
    size_t end = list.find('\0', at);
    if (end == std::string::npos) end = list.size();
    out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string fonts =
      "; fonts\r\n[Fonts]\r\nAlpha=a.pfm\r\nbeta = \"b.pfm\" \r\n\r\n[Other]\r\nx=12abc\r\n";
  auto seed = [&](const char* name, uint8_t flags, const char* s, const char* k, const char* v,
                  const std::string& file) {
    fuzzkit::Writer w;
    w.U8(flags).Text(s).Text(k).Text(v).Bytes(file);
    seeds.push_back({name, w.Str()});
  };
  seed("new-key", 0, "Fonts", "Gamma", "c.pfm", fonts);
  seed("replace", 0, " other ", "X", " 'quoted' ", fonts);
  seed("new-section", 0, "Intl", "sDecimal", ",", fonts);
  seed("delete-key", 4, "Fonts", "alpha", "", fonts);
  seed("delete-section", 2, "FONTS", "", "", fonts);
  seed("dbcs", 1, "\x82\xA0sec", "\x83\x41key", "\x82\xA0", "[\x82\xA0sec]\r\n\x83\x41key=1\r\n");
  seed("odd-lines", 0, "u", "k", "v", "\xEF\xBB\xBF[x]\n[unterminated\nu=1\n=novalue\n[]\nlast");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  std::string section = in.Text(), key = in.Text(), value = in.Text();
  WriteHost(in.Rest());
  // The file was changed behind the profile code's back: it reads it afresh.
  platform::ResetForTests();
  platform::SetAnsiCodePageForTests(flags & 1 ? 932 : 1252);

  for (int small : {1, 2, 5}) {
    Lookup(nullptr, nullptr, small);
    Lookup(section.c_str(), nullptr, small);
    Lookup(section.c_str(), key.c_str(), small);
  }
  for (const std::string& s : Names(Lookup(nullptr, nullptr, 8192))) {
    for (const std::string& k : Names(Lookup(s.c_str(), nullptr, 8192))) {
      Lookup(s.c_str(), k.c_str(), 8192);
      GetPrivateProfileInt(s.c_str(), k.c_str(), -3, kFile);
    }
  }

  std::string before = ReadHost();
  const char* k = (flags & 2) ? nullptr : key.c_str();
  const char* v = (flags & 6) ? nullptr : value.c_str();
  BOOL written = WritePrivateProfileString(section.c_str(), k, v, kFile);
  if (!written) {
    FUZZ_CHECK(ReadHost() == before);
  } else if (k && v) {
    FUZZ_CHECK(Lookup(section.c_str(), k, int(value.size()) + 16) == AsRead(value));
  } else if (k) {
    FUZZ_CHECK(Lookup(section.c_str(), k, 64) == "(default)");
  } else {
    FUZZ_CHECK(Lookup(section.c_str(), nullptr, 64).empty());
  }
  platform::SetAnsiCodePageForTests(1252);
  return 0;
}
