// Hyphenation dictionary files of any bytes: loaded as the speller's open
// does, then words of every kind hyphenated in the language of the file's
// header, so that the pattern tables, the whole-word entries, the exception
// buckets and their data blocks, the long-word cache, the spelling changes of
// each language and the word rules of the request are all run; then closed.
//
// Input: a whole hyphenation file; its language byte (387) picks the
// context's language.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildtools/dictbuild/hyphwriter.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/hyphenate.h"

namespace {

using namespace spelling;

// Lengths run from 2 bytes to 64, the last word being 26 + 26 + 12 letters. In "ide\xEB\x65n" the
// plain letter e is written \x65, because an e straight after \xEB would be taken as another hex
// digit of that escape.
const char* const kWords[] = {"table",
                              "potato",
                              "hyphenation",
                              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                              "self-made",
                              "l'amour",
                              "jusqu'ici",
                              "vas-y",
                              "parle-t-il",
                              "dell'anno",
                              "zucker",
                              "zukker",
                              "schifffahrt",
                              "schiffahrt",
                              "ideeen",
                              "ide\xEB\x65n",
                              "a/b",
                              "e.g.",
                              "x:y",
                              "ab",
                              "rhythm",
                              "Strengths",
                              "John's",
                              "kkkkkkkk",
                              "\xE9t\xE9",
                              "tr\xE8s-bien",
                              "a-",
                              "-a",
                              "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"};

// One input is one full open, hyphenate and close cycle on a fresh context, so nothing in the
// context carries over from an earlier input.
void Run(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return;
  const std::string host = fuzzkit::Home() + "/drive_c/FUZZ.HPH";
  {
    // The inner block ends the stream's life, which flushes and closes the file before the open
    // request below reads it.
    std::filesystem::create_directories(fuzzkit::Home() + "/drive_c");
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) return;
  }
  HyphenationContext c;
  // The context's language is taken from the same byte as the file's, so the two agree whenever
  // the file is long enough to have one.
  c.language = size > 387 ? data[387] : 16;
  std::strcpy(c.path, "C:\\FUZZ.HPH");
  c.requestCode = HYREQ_OPEN;
  // Any nonzero answer means the open failed. It must then leave no dictionary behind, because
  // this path returns without a close request.
  if (RunHyphenationRequest("", c) != 0) {
    FUZZ_CHECK(!c.dictionary);
    return;
  }
  // The second round repeats every word on the same context, so it meets whatever the first round
  // left there.
  for (int round = 0; round < 2; ++round) {
    for (const char* word : kWords) {
      c.requestCode = HYREQ_HYPHENATE;
      const uint16_t r = RunHyphenationRequest(word, c);
      FUZZ_CHECK(r == 0 || r == 8);
      const size_t n = std::strlen(word);
      // Points may be set only below the word's length: for "table" bits 5 to 63 must be clear.
      // For the 64-letter word the loop has nothing to test.
      for (unsigned p = unsigned(n); p < 64; ++p) FUZZ_CHECK(!c.points.Test(p));
      FUZZ_CHECK(std::memchr(c.changedForm, 0, sizeof c.changedForm) != nullptr);
    }
  }
  c.requestCode = HYREQ_CLOSE;
  // A close may report an error only if statusC is set as well, and the dictionary must be gone
  // either way.
  FUZZ_CHECK(RunHyphenationRequest("", c) == 0 || c.statusC != 0);
  FUZZ_CHECK(!c.dictionary);
}

// Builds a small but well-formed hyphenation file as a seed. The tables are the same for every
// language unless changes adds its three extra words.
std::string Image(uint8_t language, uint8_t coding, bool changes) {
  dictbuild::HyphTables t(256);
  // Collects the letters around position p in the order PatternLetterIndex gives them, so a seed's
  // patterns follow the engine's own indexing. The added spaces mark the word's ends and shift
  // positions by one: for "table" and p = 1 the padded text has 7 characters and the index passed
  // is 2. A negative index ends the pattern early, with fewer than four letters.
  auto around = [](const std::string& word, int p) {
    const std::string padded = " " + word + " ";
    std::string s;
    for (int j = 0; j < 4; ++j) {
      const int at = PatternLetterIndex(p + 1, j, int(padded.size()));
      if (at < 0) break;
      s += padded[size_t(at)];
    }
    return s;
  };
  (void)t.InsertTriple({around("table", 1), true});
  (void)t.InsertPair({around("potato", 1), true});
  (void)t.InsertTriple({around("potato", 3), false});
  (void)t.InsertTriple({around("hyphenation", 1), true});
  (void)t.InsertWholeWord({"rhythm", 0});
  // These entries carry the values 109, 106 and 107, where "rhythm" above carries 0.
  if (changes) {
    (void)t.InsertWholeWord({"schifffahrt", 104 + 5});
    (void)t.InsertWholeWord({"zucker", 104 + 2});
    (void)t.InsertWholeWord({"ideeen", 104 + 3});
  }
  dictbuild::HyphImageSpec spec;
  spec.language = language;
  spec.coding = coding;
  // Each exception below uses one of these masks; an exception with a new mask needs that mask
  // listed here too.
  spec.masks = {0x400000, 0x100000};
  spec.exceptions = {{"potato", 0x400000}, {"hyphenation", 0x100000}};
  std::vector<std::string> collided;
  const std::vector<uint8_t> image = dictbuild::WriteHyphenationImage(spec, t, collided);
  return std::string(image.begin(), image.end());
}

}  // namespace

// The first three seeds differ only in language; the others add the change words, and the last
// also sets a coding byte.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"english", Image(16, 0, false)});
  seeds.push_back({"french", Image(5, 0, false)});
  seeds.push_back({"italian", Image(9, 0, false)});
  seeds.push_back({"german-changes", Image(6, 0, true)});
  seeds.push_back({"dutch-changes", Image(11, 0, true)});
  seeds.push_back({"swedish-changes", Image(7, 0, true)});
  seeds.push_back({"coded-changes", Image(13, 'i', true)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
