// Lines of the cached list of module formats ([Brellan 4.1] "KMX"n) as any hand may have
// written them: a line is either refused or read into fields that fit the format record,
// and a line read back from what was read gives the same fields.
//
// Input: the line's bytes.
#include <cstdint>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/translator.h"
#include "translate/translatorlist.h"

namespace {

using namespace translate;

void Run(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  ModuleCacheLine l;
  if (!ParseModuleCacheLine(line, l)) return;
  FUZZ_CHECK(!l.path.empty() && l.path.size() < kFormatPathBytes);
  FUZZ_CHECK(!l.extension.empty() && l.extension.size() < kFormatExtensionBytes);
  CModuleTranslator entry(l.description, l.extension, l.flags, l.path, l.number);
  ModuleCacheLine again;
  if (!entry.IsValid()) return;
  FUZZ_CHECK(ParseModuleCacheLine(FormatModuleCacheLine(entry), again));
  FUZZ_CHECK(again.path == l.path && again.description == l.description);
  FUZZ_CHECK(again.number == l.number);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"plain", "C:\\LIBS\\VD.KMX,TXT,Translator record dump (onx),65536,1"});
  seeds.push_back({"commas", "C:\\M.KMX,CDR,Draw, v3, plus,131072,-2"});
  seeds.push_back({"short", "a,b,c,1"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
