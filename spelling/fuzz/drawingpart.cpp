// A drawing file holding a spelling part, read through the part's factory: the word list
// comes out of the part's LIST "didc" through the drawing stream's blocks. A drawing that
// reads is written again and read from what it wrote, which must give the same bytes the
// second time.
//
// Input: the file's bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/drawing.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "nativefile/fuzz/symbolteardown.h"
#include "spelling/wordlistsession.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "win/windows.h"

namespace {

std::string Written(const document::CDrawing& drawing, uint16_t method) {
  HGLOBAL block = 0;
  if (!nativefile::WriteDrawingFile(
          drawing, 0, nullptr, uint32_t{method} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block)) {
    return {};
  }
  std::string bytes = streamkit::FormBytesOf(block);
  GlobalFree(block);
  return bytes;
}

bool Read(const std::string& bytes, document::CDrawing& drawing) {
  HGLOBAL block = streamkit::BlockOf(bytes);
  if (!block) return false;
  const bool read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing, block) != 0;
  GlobalFree(block);
  return read;
}

// The drawing readers' registry with the spelling part's factory in it too.
class CInputRegistry : public fuzzteardown::CInputRegistry {
 public:
  CInputRegistry() { spelling::RegisterSpellingPart(); }
};

void Run(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return;
  CInputRegistry registry;
  document::CDrawing drawing;
  if (!Read(std::string(reinterpret_cast<const char*>(data), size), drawing)) return;
  const std::string once = Written(drawing, stream::BLOCKMETHOD_LZW11);
  if (once.empty()) return;
  document::CDrawing second;
  FUZZ_CHECK(Read(once, second));
  FUZZ_CHECK(Written(second, stream::BLOCKMETHOD_LZW11) == once);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CInputRegistry registry;
  for (uint16_t method : {stream::BLOCKMETHOD_LZW11, stream::BLOCKMETHOD_STORED}) {
    document::CDrawing drawing;
    std::unique_ptr<spelling::CSpellChecker> checker = spelling::CreateSpellCheckerPart();
    if (!checker) return;
    spelling::WordAttributes marked;
    marked.category = 16;
    marked.marks.word[0] = 0x40000000u;
    (void)checker->AddWord("Inkstra", spelling::WordAttributes{});
    (void)checker->AddWord("hyphen", marked);
    (void)checker->AddWord("trellic", spelling::WordAttributes{});
    if (!drawing.AppendPart(std::move(checker))) return;
    seeds.push_back({method == stream::BLOCKMETHOD_STORED ? "stored-words" : "packed-words",
                     Written(drawing, method)});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
