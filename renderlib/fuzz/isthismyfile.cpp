// Any file through the filter's test of whether it is a drawing: the answer is 0 or "not my
// file", nothing is read beyond the file, and a file the test accepts holds the drawing
// format's form.
//
// Input: the file's bytes.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "renderlib/include/trellic.h"
#include "renderlib/renderlibapp.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace {

constexpr char kPath[] = "C:\\FILTER.IK4";

void StartLibrary() {
  static const bool started = [] {
    renderlib::InitRenderLibrary();
    return renderlib::StartRenderLibraryInstance(1) != 0;
  }();
  FUZZ_CHECK(started);
}

void Run(const uint8_t* data, size_t size) {
  HFILE file = _lcreat(kPath, 0);
  if (file == HFILE_ERROR) return;
  const bool whole = size == 0 || _lwrite(file, data, UINT(size)) == UINT(size);
  _lclose(file);
  if (whole) {
    FilterFileSpec spec;
    std::memset(&spec, 0, sizeof spec);
    std::strcpy(spec.path, kPath);
    const int16_t answer = ISTHISMYFILE(&spec);
    FUZZ_CHECK(answer == 0 || answer == FILTERERR_NOT_MY_FILE);
    // The reader finds the form among the file's top-level chunks: an accepted file holds
    // one.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(answer != 0 || (bytes.find("RIFF") != std::string::npos &&
                               bytes.find("ONX ") != std::string::npos));
  }
  OFSTRUCT of{};
  OpenFile(kPath, &of, OF_DELETE);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string itpd = std::string("itpd\x04\0\0\0\0\x02\0\x80", 12);
  const std::string form = "ONX " + itpd;
  std::string header = "RIFF";
  const uint32_t size = uint32_t(form.size());
  header.append(reinterpret_cast<const char*>(&size), 4);
  seeds.push_back({"header", header + form});
  seeds.push_back({"text", "Just some words.\r\n"});
  seeds.push_back({"short-form", std::string("RIFF\x10\0\0\0ONX ", 12)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  StartLibrary();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
