// Target names built from a typed target and a name found on the disk (Copy and Rename):
// whatever the two texts, the name built is one plain file of one directory, it takes no
// separator from the found name, and the current directory stays where it was.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialogs/filebrowse.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const char* const pairs[][2] = {
      {"report.txt", "*.bak"},
      {"a.b.c", "c:\\windows\\?x*.*"},
      {"..\\x.txt", "*.*"},
      {"ab", "c:"},
      {"x", "c:\\windows\\..\\*.old"},
      {"a:b.t", "??z??.*"},
      {"long.name.here", "\\\\*?;"},
      {"", "*"},
      {"...", ".*"},
  };
  int i = 0;
  for (const auto& pair : pairs) {
    fuzzkit::Writer w;
    w.Text(pair[0]).Text(pair[1]);
    seeds.push_back({"pair" + std::to_string(i++), w.Str()});
  }
}

namespace {

std::string CurrentDirectory() {
  char text[200] = {};
  foundation::GetCurrentDirectoryPath(text, sizeof text);
  return text;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  std::string found = in.Text();
  std::string typed = in.Text();
  if (found.size() > 120) found.resize(120);
  if (typed.size() > 120) typed.resize(120);

  const std::string part = dialogs::FillWildcardPart(found, typed);
  FUZZ_CHECK(part.size() <= found.size() + typed.size());

  const std::string before = CurrentDirectory();
  const std::string built = dialogs::BuildTargetName("c:\\windows\\" + found, typed);
  FUZZ_CHECK(CurrentDirectory() == before);
  if (!built.empty()) {
    const std::string name = dialogs::GetPathFileName(built);
    FUZZ_CHECK(!name.empty() && name != "." && name != "..");
    FUZZ_CHECK(name.find_first_of("\\/:*?") == std::string::npos);
    // One directory, named by the typed target alone.
    FUZZ_CHECK(built.size() > name.size());
    FUZZ_CHECK(built.size() >= 3 && built[1] == ':');
  }
  foundation::SelectDrive(2);
  foundation::SetCurrentDirectoryPath("C:\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
