// Resource scripts through the resource compiler: the preprocessor, every
// statement, the unit it writes and the listings of its strings and of its
// templates' hint ids. A script is the build's own input, but it
// can come from anywhere (a translator's file, a template pasted in); whatever
// it holds, the compiler reports what is wrong and ends.
//
// Input: the script. Its seeds are the test programs' own scripts and one of
// each statement.
#include "buildtools/rescomp/script.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "buildpaths/testpaths.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "buildtools/rescomp/diagnostics.h"
#include "buildtools/rescomp/listing.h"
#include "buildtools/rescomp/resources.h"
#include "buildtools/rescomp/source.h"

namespace fs = std::filesystem;

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(INKSTRA_SOURCE_DIR, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.filename() == "build" || p.filename() == ".git") {
      it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".rc" || !fs::is_regular_file(p)) continue;
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() < 8192) seeds.push_back({p.stem().string(), text});
  }
  seeds.push_back(
      {"statements",
       "#define IDS_TITLE 1\n#ifndef X\n#define X (IDS_TITLE + 2) | 4\n#endif\n"
       "STRINGTABLE { IDS_TITLE, \"Untitled\" 28697 \"Caf\\xE9\" }\n"
       "RCDATA 5 { 01 02 \"text\" }\n1000 1000 { 0A0B0C0D, 0E 0F }\n"
       "\"textdata\" 101 { \"Line one\\r\\n\" }\n"
       "MENU 100 { POPUP \"&File\" { MENUITEM \"&Open...\", 101\n"
       "  MENUITEM SEPARATOR\n  MENUITEM \"E&xit\", 102, GRAYED } }\n"
       "ACCELERATORS 1 { \"^S\", 201  VK_F1, 202, VIRTKEY  VK_DELETE, 203, VIRTKEY, "
       "SHIFT }\n"
       "DIALOG 2003 10, 10, 180, 60 STYLE DS_MODALFRAME | WS_CAPTION CAPTION \"About\"\n"
       "  FONT 8, \"MS Sans Serif\" { LTEXT \"Text\", -1, 5, 5, 100, 8\n"
       "  DEFPUSHBUTTON \"OK\", IDOK, 65, 40, 50, 14 }\n"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static const std::string dir = fuzzkit::Home() + "/rc";
  static const std::string script = dir + "/fuzz.rc";
  static bool made = fs::create_directories(dir) || true;
  (void)made;
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  rescomp::Diagnostics diag(false);
  rescomp::Source source(diag, {dir});
  rescomp::ResourceSet resources(diag);
  if (source.Load(script)) {
    rescomp::Parser parser(source, resources, diag);
    (void)parser.Run();
  }
  resources.Finish();
  if (diag.Count() == 0) {
    (void)rescomp::WriteModuleUnit("FUZZ", "fuzz.rc", resources.Resources());
    (void)rescomp::ListStrings(resources.Resources());
    (void)rescomp::MissingHintTexts("fuzz.rc", resources.Resources(), {29953, 29954}, "LIB");
  }
  return 0;
}
