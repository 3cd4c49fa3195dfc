// A REG.DAT from outside read through every call: the subkeys of each key
// down the tree (the first few), each value into buffers of several sizes,
// then, for one input in sixteen, one change written and read back as it was
// set (a change syncs the file to the disk, which the reading must not wait
// for every time).
//
// Input: a flag byte (low four bits 0: make the change), the subkey and value
// of the change, each ending in a NUL, then the file.
#include <cstdio>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"
#include "win/kernel.h"
#include "win/shellapi.h"

namespace {

std::string HostFile() {
  return fuzzkit::Home() + "/drive_c/WINDOWS/REG.DAT";
}

void WriteHost(std::string_view bytes) {
  FILE* f = std::fopen(HostFile().c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void Query(HKEY key, const char* subKey) {
  for (LONG size : {3, 300}) {
    std::vector<char> buffer(size_t(size) + 1, '\x7F');
    LONG got = size;
    if (RegQueryValue(key, subKey, buffer.data(), &got) == ERROR_SUCCESS)
      FUZZ_CHECK(got >= 1 && got <= size && buffer[size_t(got - 1)] == 0);
    FUZZ_CHECK(buffer[size_t(size)] == '\x7F');
  }
}

void Walk(HKEY key, int depth, int& budget) {
  char name[300];
  for (DWORD i = 0; budget > 0 && RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    --budget;
    Query(key, name);
    HKEY child = 0;
    if (depth < 6 && RegOpenKey(key, name, &child) == ERROR_SUCCESS) {
      Walk(child, depth + 1, budget);
      FUZZ_CHECK(RegCloseKey(child) == ERROR_SUCCESS);
    }
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto seed = [&](const char* name, const char* key, const char* value, const std::string& file) {
    fuzzkit::Writer w;
    w.U8(0).Text(key).Text(value).Bytes(file);
    seeds.push_back({name, w.Str()});
  };
  const std::string normal =
      "REGEDIT\r\nHKEY_CLASSES_ROOT\\OnxInkstra = Inkstra 4.1 Drawing\r\n"
      "HKEY_CLASSES_ROOT\\OnxInkstra\\protocol\\StdFileEditing\\verb\\0 = Edit\r\n";
  seed("normal", "OnxInkstra\\shell\\print\\command", "\"C:\\INKSTRA.EXE\" /p %1", normal);
  seed("odd-lines", "a\\\\b\\", "x = y",
       "x = y\nHKEY_CLASSES_ROOT\\\\\\ = z\n=\n\r\n = \nHKEY_CLASSES_ROOT\\a = ");
  seed("separator-in-key", "a = b", "v", normal);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  bool change = (in.U8() & 0x0F) == 0;
  std::string key = in.Text(), value = in.Text();
  WriteHost(in.Rest());
  int budget = 6;  // every call reads the whole file again: a few keys suffice
  Walk(HKEY_CLASSES_ROOT, 0, budget);
  if (change &&
      RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0) == ERROR_SUCCESS) {
    // What was set is what the file gives back, line ends as blanks.
    std::string expected = value.substr(0, 4096);
    for (char& c : expected)
      if (c == '\r' || c == '\n') c = ' ';
    std::vector<char> buffer(5000);
    LONG got = LONG(buffer.size());
    FUZZ_CHECK(RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer.data(), &got) == ERROR_SUCCESS);
    FUZZ_CHECK(std::string(buffer.data()) == expected);
  }
  return 0;
}
