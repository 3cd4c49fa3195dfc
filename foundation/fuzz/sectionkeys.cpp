// Settings files from outside as the .INI Settings page reads them: every section's key names
// through the growing buffer, then each key's value cut to the page's length. The names are
// the file's keys in order (none empty, none longer than the buffer's limit) and reading never
// runs past a buffer, whatever the bytes and however many keys a section holds.
//
// Input: the section to read (ending in a NUL), then the file's bytes.
#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/settings.h"

namespace {

const foundation::SettingsFile& File() {
  static const foundation::SettingsFile file("FUZZKEYS.INI");
  return file;
}

void WriteHost(std::string_view bytes) {
  const std::string path = fuzzkit::Home() + "/drive_c/WINDOWS/FUZZKEYS.INI";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void Run(const uint8_t* data, size_t size);

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::string many = "Subjects";
  many += '\0';
  many += "[Subjects]\r\n";
  for (int i = 0; i < 90; ++i) many += "SubjectNumber" + std::to_string(i) + "=value\r\n";
  seeds.push_back({"many", many});
  std::string bytes = "Inkstra";
  bytes += '\0';
  bytes += "[Inkstra]\r\n\x80\xFF=\x81\x82\x83\r\n==\r\nk=" + std::string(400, '\xE9') + "\r\n";
  seeds.push_back({"bytes", bytes});
  std::string recall = "Recall";
  recall += '\0';
  recall += "[Recall]\r\nFile1=C:\\A.IK4\r\nFile1=C:\\B.IK4\r\n[recall]\r\nFile2=x\r\n";
  seeds.push_back({"recall", recall});
}

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  std::string section = in.Text();
  if (section.size() > 80) section.resize(80);
  // The profile functions read the file again when its size or time changed.
  WriteHost(in.Rest());
  const std::vector<std::string> keys = foundation::ReadSectionKeys(File(), section.c_str());
  size_t total = 0, read = 0;
  for (const std::string& key : keys) {
    FUZZ_CHECK(!key.empty());
    total += key.size() + 1;
    FUZZ_CHECK(total < size_t(foundation::kKeyNamesLimit));
    // The values of the first keys (each lookup costs the file's name resolution again).
    if (++read > 8) continue;
    char value[257];
    value[256] = '\x7F';
    const int16_t n =
        foundation::ReadSettingsString(File(), section.c_str(), key.c_str(), "", value, 256);
    FUZZ_CHECK(n >= 0 && n < 256 && value[n] == 0 && value[256] == '\x7F');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
