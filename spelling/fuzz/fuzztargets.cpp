/*
 * Drives the spelling engine with raw fuzz bytes along two separate paths. One stores them as a
 * file, opens a speller on it and looks up a fixed set of words; the other loads them as a
 * spelling part's chunk and sends the resulting list through a write and a second read. Both give
 * up quietly, returning 0, on input above 1 MiB or input the engine refuses. Only the second path
 * judges a result, trapping when an accepted list fails its round trip.
 */
#include "spelling/fuzz/fuzztargets.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "spelling/speller.h"
#include "spelling/spellingstream.h"
#include "spelling/wordlistsession.h"
#include "win/kernel.h"

namespace spelling {
namespace {

// Words that reach every branch of the block scan on most dictionaries: short
// and long, capitals of each class, marks, and bytes of every kind.
const char* const kWords[] = {"a",
                              "Paris",
                              "PARIS",
                              "paris",
                              "McDonald",
                              "hy=phen",
                              "tree",
                              "USA",
                              "dB",
                              "zzzz",
                              "\xE9t\xE9",
                              "it's",
                              "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"};

// Empty input still creates the file but skips the write; a short write counts as failure.
bool WriteFile(const char* dosPath, const uint8_t* data, size_t size) {
  const HFILE f = _lcreat(dosPath, 0);
  if (f == HFILE_ERROR) return false;
  const bool ok = size == 0 || _hwrite(f, data, LONG(size)) == LONG(size);
  _lclose(f);
  return ok;
}

}  // namespace

int FuzzMainDictionary(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The initialiser runs once per process, so HomeDir() is called before the first file is
  // created; its result is not used here.
  static const std::string s_path = [] {
    platform::HomeDir();
    return std::string("C:\\TEMP\\FUZZ.DCT");
  }();
  if (!WriteFile(s_path.c_str(), data, size)) return 0;
  SpellerConfig config;
  // Byte 387 exists only from 388 bytes up; shorter input gets language 16.
  config.language = size > 387 ? data[387] : 16;
  config.options = 128;
  config.mainPath = s_path.c_str();
  auto speller = CreateSpeller(config, 0);
  if (!speller || !speller->open) return 0;
  for (const char* word : kWords) {
    for (uint16_t code : {SPREQ_VERIFY, SPREQ_VERIFY_EXACT, SPREQ_VERIFY}) {
      speller->requestCode = code;
      RunSpellerRequest(word, *speller);
    }
  }
  DestroySpeller(*speller);
  return 0;
}

int FuzzSpellingPart(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CMemorySpellingStream::Chunk chunk;
  chunk.id = "dict";
  chunk.bytes.assign(data, data + size);
  CMemorySpellingStream in({chunk});
  CSpellChecker checker(SPELLING_LIST_SIZE);
  if (!checker.Read(in)) return 0;
  CMemorySpellingStream out;
  // Only success is tested: the lists' contents are not compared.
  if (!checker.Write(out)) __builtin_trap();
  CSpellChecker again(SPELLING_LIST_SIZE);
  CMemorySpellingStream back(out.Chunks());
  // A list written by the checker always reads back.
  if (!again.Read(back)) __builtin_trap();
  return 0;
}

}  // namespace spelling
