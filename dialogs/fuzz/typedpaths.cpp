// Paths typed into the file dialogs: whatever the text, entering it leaves a short path,
// the prefix walk of its absolute form ends, and the name rules stay within the text.
// The current directory goes back to C:\ after each input.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const char* const typed[] = {
      "c:/my dir", "c:\\windows\\",      "c:\\windows\\*.ini", "..\\..\\a.ik4", "q:\\a",
      "c:a.b.c",   "c:\\windows\\..\\.", "abcdefghijklm.ik4",  "\\\\\\;*?"};
  int i = 0;
  for (const char* t : typed) {
    fuzzkit::Writer w;
    w.Text(t).Text("*.IK4;*.ONX");
    seeds.push_back({"typed" + std::to_string(i++), w.Str()});
  }
}

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  std::string typed = in.Text();
  const std::string patterns = in.Text();
  if (typed.size() > 200) typed.resize(200);

  std::string path = typed;
  const int16_t result = dialogs::NormalizePath(path);
  FUZZ_CHECK(result >= -3 && result <= 0);
  FUZZ_CHECK(path.size() <= dialogs::kNormalizedPathMax);

  const std::string absolute = dialogs::MakeAbsolutePath(typed);
  FUZZ_CHECK(absolute.size() >= 3 && absolute[1] == ':' && absolute[2] == '\\');
  std::string prefix;
  size_t position = 0, steps = 0;
  while (dialogs::GetNextPathPrefix(prefix, position, absolute)) {
    FUZZ_CHECK(++steps <= absolute.size());
    FUZZ_CHECK(prefix.size() <= absolute.size());
  }

  std::string named = path;
  dialogs::AddDefaultExtension(named, patterns);
  FUZZ_CHECK(named.size() <= path.size() + patterns.size() + 1);
  (void)dialogs::IsShortFileName(named);
  FUZZ_CHECK(dialogs::GetPathDirectory(typed).size() <= typed.size());
  (void)dialogs::TypeEntryPattern(patterns);

  // A name from the disk in a list entry comes back as it went in, commas and all.
  const std::string drive = "c: " + typed;
  FUZZ_CHECK(dialogs::ParseDriveEntry(dialogs::FormatDriveEntry(drive, 3)).text == drive);
  if (!typed.empty() && typed.find('\\') == std::string::npos) {
    dialogs::DirectoryEntry entry;
    FUZZ_CHECK(dialogs::ParseDirectoryEntry(
        dialogs::FormatDirectoryEntry({typed, 1, 2, "c:\\" + typed}), entry));
    FUZZ_CHECK(entry.name == typed && entry.level == 1 && entry.kind == 2);
  }
  dialogs::DirectoryEntry any;
  if (dialogs::ParseDirectoryEntry(typed, any))
    FUZZ_CHECK(any.name.size() + any.path.size() < typed.size());

  foundation::SelectDrive(2);
  foundation::SetCurrentDirectoryPath("C:\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
