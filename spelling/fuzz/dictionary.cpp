// Main dictionary files of any bytes: opened (every section read and checked),
// then words of every kind verified in the verification request codes and the
// dictionary's suggestion methods run on one, so that the blocks, the rule
// word table, the compound tables, the inventory of word beginnings, the
// substitution pairs, the misspellings and the method records are all read.
//
// The verifications run on a second session too, whose scans start at their block and not
// at the word index derived at open: the two judge every word alike.
//
// Input: a whole dictionary file; its language byte (387) picks the speller's
// language.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "buildtools/dictbuild/dictwriter.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/wordblocks.h"

namespace {

using namespace spelling;

// Words that reach the branches of the lookup and the rules on most
// dictionaries: short and long, capitals of each class, marks, elisions,
// clitics, compounds, ordinals, digits, and bytes of every kind.
const char* const kWords[] = {"a",
                              "Paris",
                              "PARIS",
                              "paris",
                              "McDonald",
                              "hy=phen",
                              "tree",
                              "USA",
                              "U.S.A.",
                              "21th",
                              "e-mail",
                              "l'ami",
                              "parle-t-il",
                              "mangiarlo",
                              "d\xE1melo",
                              "faz\xEA-lo",
                              "Haustuer",
                              "zeeegel",
                              "STRASSE",
                              "12j\xE4hrig",
                              "\xE9t\xE9",
                              "it's",
                              "dB",
                              "zzzz",
                              "hello",
                              "help",
                              "the",
                              "email",
                              "ami",
                              "parle",
                              "haus",
                              "arbeit",
                              "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"};

void Run(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return;
  const std::string host = fuzzkit::Home() + "/drive_c/FUZZ.DCT";
  {
    std::filesystem::create_directories(fuzzkit::Home() + "/drive_c");
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) return;
  }
  SpellerConfig config;
  config.language = size > 387 ? data[387] : 16;
  config.options = 128;
  config.mainPath = "C:\\FUZZ.DCT";
  auto speller = CreateSpeller(config, 0);
  if (!speller || !speller->open) return;
  SpellerSession& s = *speller;
  auto scanned = CreateSpeller(config, 0);
  FUZZ_CHECK(scanned && scanned->open);
  scanned->dictionary->wordIndex.reset();
  for (const char* word : kWords) {
    for (uint16_t code : {SPREQ_VERIFY, SPREQ_VERIFY_EXACT, SPREQ_VERIFY}) {
      s.requestCode = code;
      const uint16_t r = RunSpellerRequest(word, s);
      FUZZ_CHECK(r == SPRES_FOUND || r == SPRES_NOT_FOUND || r == SPRES_CHANGED ||
                 r == SPRES_FLAGGED || r == SPRES_NO_WORD || r == SPRES_FAILED);
      FUZZ_CHECK(s.alternativeCount <= SPELLER_MAX_ALTERNATIVES);
      FUZZ_CHECK(s.alternativeBytes < SPELLER_ALTERNATIVE_BYTES);
      scanned->requestCode = code;
      FUZZ_CHECK(RunSpellerRequest(word, *scanned) == r);
      FUZZ_CHECK(std::strcmp(scanned->currentWord, s.currentWord) == 0);
      FUZZ_CHECK(std::strcmp(scanned->Alternative(0), s.Alternative(0)) == 0);
      FUZZ_CHECK(scanned->wordResult->matchCount == s.wordResult->matchCount);
    }
  }
  DestroySpeller(*scanned);
  // Every method on a word the dictionary does not hold.
  s.requestCode = SPREQ_VERIFY;
  RunSpellerRequest("helo", s);
  s.requestCode = SPREQ_SUGGEST + 1;
  for (int m = 0; m < s.dictionary->methodCount && m < 16; ++m) RunSuggestionMethod(m, s);
  FUZZ_CHECK(s.alternativeCount <= SPELLER_MAX_ALTERNATIVES);
  DestroySpeller(s);
}

std::string Dictionary(uint8_t language, const std::vector<dictbuild::DictWord>& words,
                       const dictbuild::DictTables& tables) {
  dictbuild::DictOptions o;
  o.language = language;
  o.blockSize = 64;
  o.category = language == 16 ? 0x80 : 0xC0;
  o.quickSlots = 64;
  dictbuild::DictReport report;
  std::vector<std::string> kept;
  const std::vector<uint8_t> bytes = dictbuild::BuildDictionary(words, o, tables, report, kept);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  dictbuild::DictTables tables;
  tables.methods = dictbuild::DefaultMethods(16);
  tables.misspellings = {{"teh", "the"}};
  tables.substitutions = {{"ie", "ei"}, {"e", "\xE9"}};
  std::vector<dictbuild::DictWord> english;
  for (const char* w :
       {"hello", "help", "Paris", "USA", "McDonald", "email", "etc.", "the", "tree"})
    english.push_back({w, {}, 0});
  seeds.push_back({"english", Dictionary(16, english, tables)});

  dictbuild::DictTables french = tables;
  french.ruleWords = {
      {"l'", 3, true}, {"-t-il", 256 | 1024 | 0x8000, false}, {"-moi", 1536, false}};
  std::vector<dictbuild::DictWord> fr = {
      {"ami", {0x01}, 0}, {"parle", {0x42}, 0}, {"a", {0x22}, 0}};
  seeds.push_back({"french", Dictionary(5, fr, french)});

  dictbuild::DictTables german = tables;
  german.compoundBeginnings = {"Haus", "Arbeit"};
  german.linking = {"", "s"};
  german.linkClasses = {1, 1};
  german.endings = {{"s", "", ""}};
  std::vector<dictbuild::DictWord> de = {{"Haus", {0x30, 0x7C}, 0},
                                         {"Arbeit", {0x11, 0x00}, 0},
                                         {"T\xFCr", {0x20}, 0},
                                         {"Stra\xDF"
                                          "e",
                                          {},
                                          0},
                                         {"j\xE4hrig", {0x40}, 0},
                                         {"arbeits", {0x90, 0x7C}, 0}};
  seeds.push_back({"german", Dictionary(6, de, german)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
