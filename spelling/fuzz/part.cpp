// The "dict" chunk of a drawing's spelling part, of any bytes: read, written
// and read back; a list the checker wrote must always read back.
//
// Input: the chunk's bytes.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/spellingstream.h"
#include "spelling/wordlistsession.h"

namespace {

using namespace spelling;

void Run(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return;
  CMemorySpellingStream::Chunk chunk;
  chunk.id = "dict";
  chunk.bytes.assign(data, data + size);
  CMemorySpellingStream in({chunk});
  CSpellChecker checker(SPELLING_LIST_SIZE);
  if (!checker.Read(in)) return;
  CMemorySpellingStream out;
  FUZZ_CHECK(checker.Write(out));
  CSpellChecker again(SPELLING_LIST_SIZE);
  CMemorySpellingStream back(out.Chunks());
  FUZZ_CHECK(again.Read(back));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const char word[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 'a', 'b', 0};
  seeds.push_back({"one-word", std::string(word, sizeof word)});
  seeds.push_back({"short", std::string("\xFF\xFF")});
  seeds.push_back({"empty", std::string()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
