// The resource compiler's listings over compiled resources of any content: the
// strings of a string block, their hint forms and the summary, and the hint ids
// of a template checked against a library's ids. Blocks and templates come from
// the compiler, but the listings take them as bytes and must read none past
// their end, whatever lengths and records they hold.
//
// Input: a 16-bit block number, then the bytes that serve both as that string
// block and as template 1. Its seeds are a block and a template compiled from a
// small script.
#include "buildtools/rescomp/listing.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "buildtools/rescomp/diagnostics.h"
#include "buildtools/rescomp/resources.h"
#include "buildtools/rescomp/script.h"
#include "buildtools/rescomp/source.h"

namespace fs = std::filesystem;

namespace {

// The resources a script compiles to.
std::vector<rescomp::Resource> Compile(const std::string& text) {
  const std::string dir = fuzzkit::Home() + "/listing";
  fs::create_directories(dir);
  const std::string script = dir + "/seed.rc";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out << text;
  }
  rescomp::Diagnostics diag(false);
  rescomp::Source source(diag, {dir});
  rescomp::ResourceSet resources(diag);
  if (source.Load(script)) {
    rescomp::Parser parser(source, resources, diag);
    (void)parser.Run();
  }
  resources.Finish();
  return resources.Resources();
}

std::string Seed(const rescomp::Resource& r) {
  fuzzkit::Writer w;
  w.U16(r.name.id);
  for (uint8_t b : r.bytes) w.U8(b);
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  const std::vector<rescomp::Resource> resources = Compile(
      "STRINGTABLE\nBEGIN\n  29953, \"Choose a command from this menu.\"\n"
      "  29954, \"New document~Create a new document.\"\n"
      "  29955, \"Rotation^Change the rotation preferences.\"\n"
      "  29956, \"Style ribbon;Set fills.\"\nEND\n"
      "QMTEMPLATE 1\n"
      "  dialog class=DIALOG arrange=row flags=OWNWINDOW style=0x90C80000 text=\"A\" hint=29953\n"
      "    control class=PUSHBUTTON id=11 text=\"New\" size=40px,20px style=0x50010000 "
      "hint=29954\n"
      "    control id=12 hint=29958 size=0px,0px\n"
      "  end\n");
  for (const rescomp::Resource& r : resources)
    if (r.type.isNumber && r.name.isNumber)
      seeds.push_back({r.type.id == rescomp::RT_STRING ? "block" : "template", Seed(r)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const uint16_t block = in.U16();
  const std::string_view rest = in.Rest();
  const std::vector<uint8_t> bytes(rest.begin(), rest.end());
  rescomp::Resource strings;
  strings.type = rescomp::ResourceName::Number(rescomp::RT_STRING);
  strings.name = rescomp::ResourceName::Number(block);
  strings.bytes = bytes;
  rescomp::Resource templ;
  templ.type = rescomp::ResourceName::Number(256);
  templ.name = rescomp::ResourceName::Number(1);
  templ.bytes = bytes;
  const std::vector<rescomp::Resource> resources{strings, templ};
  const std::vector<rescomp::StringEntry> entries = rescomp::CompiledStrings(resources);
  // A block holds sixteen strings at most, each within the block's bytes and its range.
  FUZZ_CHECK(entries.size() <= 16);
  size_t total = 0;
  for (const rescomp::StringEntry& e : entries) {
    FUZZ_CHECK(!e.text.empty() && e.text.size() <= 255);
    FUZZ_CHECK(block > 0 && e.id / 16u == uint32_t(block) - 1u);
    total += e.text.size() + 1;
  }
  FUZZ_CHECK(total <= bytes.size());
  (void)rescomp::ListStrings(resources);
  for (const rescomp::TemplateHint& h : rescomp::TemplateHints(resources))
    FUZZ_CHECK(h.hintId != 0 && h.templateId == 1);
  (void)rescomp::MissingHintTexts("fuzz.rc", resources, {29953, 29954}, "LIB");
  return 0;
}
