// Verification of words of every byte value in every language the rules
// know: each input picks a language's small dictionary (rule words, compound
// tables, accents) and the token flags, and its NUL-separated tokens are
// verified in both verification codes; the answer is always one of the
// speller's results and every buffer of the session stays in bounds.
//
// Input: the language (byte 0), the options and token flags (byte 1), then
// the tokens, each ended by a NUL.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/dictbuild/dictwriter.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/speller.h"

namespace {

using namespace spelling;

// The input and the seeds choose by position in this array, not by language number: position 2 is
// language 6. Inserting an entry in the middle would shift the meaning of the seeds below.
constexpr uint8_t kLanguages[] = {16, 5, 6, 8, 9, 11, 12};

// Builds the dictionary image in memory for a language number, not a position. The substitutions
// and default methods are set for every language; the switch adds the words and tables.
std::vector<uint8_t> Dictionary(uint8_t language) {
  std::vector<dictbuild::DictWord> words;
  dictbuild::DictTables t;
  t.methods = dictbuild::DefaultMethods(language);
  t.substitutions = {{"e", "\xE9"}, {"\xE9", "e"}, {"a", "\xE0"}};
  auto add = [&](const char* w, std::vector<uint8_t> info = {}) {
    words.push_back({w, std::move(info), 0});
  };
  // Languages 6 and 11 share one set of compound words, 16 gets plain words without info bytes,
  // and 5, 8, 9 and 12 all fall to the default with its rule words.
  switch (language) {
    case 6:
    case 11:
      add("Haus", {0x30, 0x7C});
      add("Arbeit", {0x11, 0x7C});
      add("Zimmer", {0x20});
      add("arbeits", {0x90, 0x7C});
      add("zee", {0x30, 0x7C});
      add("egel", {0x20});
      add("na", {0x30, 0x7C});
      add("apen", {0x20});
      // The literal is split because an e directly after \xDF would be read as part of the hex
      // escape.
      add("Stra\xDF"
          "e");
      add("j\xE4hrig", {0x40});
      // Every beginning listed here is also added as a word above.
      t.compoundBeginnings = {"Haus", "Arbeit", "arbeits", "zee", "na"};
      t.linking = {"", "s", "en"};
      t.linkClasses = {1, 1, 0};
      t.endings = {{"s", "en", ""}};
      break;
    case 16:
      for (const char* w : {"I", "a", "USA", "etc.", "email", "well", "known", "Paris"}) add(w);
      break;
    default:
      add("ami", {0x01});
      add("\xE8", {0x01});
      add("era", {0x01});
      add("parle", {0x42});
      add("a", {0x22});
      add("mangiare", {0x12});
      add("da", {0x10});
      add("fazer", {0x02});
      add("falou", {0x03});
      // Forms that stand before a word are added with true, the ones that follow it with false.
      for (const char* r : {"l'", "c'", "d'", "qu'", "dell'"})
        t.ruleWords.push_back({r, 0x0F, true});
      for (const char* r : {"-t-il", "-il", "-je", "-y", "-en"})
        t.ruleWords.push_back({r, 256 | 1024 | 0x8000, false});
      for (const char* r : {"lo", "la", "me", "melo", "glielo"})
        t.ruleWords.push_back({r, 0x0300, false});
      for (const char* r : {"-lo", "-o", "-no", "-me"}) t.ruleWords.push_back({r, 0x0F0F, false});
      break;
  }
  dictbuild::DictOptions o;
  o.language = language;
  o.blockSize = 64;
  o.category = language == 16 ? 0x80 : 0xC0;
  o.quickSlots = 64;
  dictbuild::DictReport report;
  std::vector<std::string> kept;
  return dictbuild::BuildDictionary(words, o, t, report, kept);
}

// One session per language and options, opened once.
SpellerSession* Session(int language, bool option80) {
  // Sessions stay open for the whole process, at most one for each of the 7 positions and 2 option
  // settings, so a dictionary is not rebuilt for each input. A slot left null is tried again on
  // the next call; one that exists but is not open is kept and answers null.
  static std::unique_ptr<SpellerSession> s_sessions[std::size(kLanguages)][2];
  std::unique_ptr<SpellerSession>& slot = s_sessions[language][option80 ? 1 : 0];
  if (!slot) {
    const std::vector<uint8_t> bytes = Dictionary(kLanguages[language]);
    // The name holds only the position, so both option settings of position 2 use V2.DCT, with the
    // same bytes.
    const std::string name = "V" + std::to_string(language) + ".DCT";
    std::filesystem::create_directories(fuzzkit::Home() + "/drive_c");
    std::ofstream out(fuzzkit::Home() + "/drive_c/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream must be closed before CreateSpeller, or buffered bytes might not be in the file
    // yet.
    out.close();
    const std::string path = "C:\\" + name;
    SpellerConfig config;
    config.language = kLanguages[language];
    config.options = option80 ? 128 : 64;
    config.mainPath = path.c_str();
    slot = CreateSpeller(config, 0);
  }
  return slot && slot->open ? slot.get() : nullptr;
}

// Looks for a NUL within the buffer's own size, so an unterminated buffer is reported without
// reading past its end.
bool Terminated(const char* text, size_t size) {
  return std::memchr(text, 0, size) != nullptr;
}

// Bytes are taken in a fixed order, language, flags, then tokens, which Tokens() below has to
// match.
void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const int language = int(in.Below(std::size(kLanguages)));
  const uint8_t flags = in.U8();
  SpellerSession* s = Session(language, (flags & 0x80) != 0);
  if (!s) return;
  // Bits 0 to 4 become the five token flags, while bit 7 has already picked the session. All five
  // are written each time because the session is shared and would otherwise keep an earlier
  // input's flags.
  for (int f = 0; f < 5; ++f) s->tokenFlags[f] = (flags >> f) & 1;
  while (in.Remaining() > 0) {
    const std::string token = in.Text();
    // Both codes run on the same session, so the checks after the second also cover state left by
    // the first.
    for (uint16_t code : {SPREQ_VERIFY, SPREQ_VERIFY_EXACT}) {
      s->requestCode = code;
      const uint16_t r = RunSpellerRequest(token.c_str(), *s);
      FUZZ_CHECK(r == SPRES_FOUND || r == SPRES_NOT_FOUND || r == SPRES_CHANGED ||
                 r == SPRES_FLAGGED || r == SPRES_NO_WORD || r == SPRES_FAILED);
      // A token longer than SPELLER_MAX_WORD must be answered with a failure; a shorter one may
      // get any of the results above.
      FUZZ_CHECK(token.size() <= SPELLER_MAX_WORD || r == SPRES_FAILED);
      FUZZ_CHECK(s->alternativeCount <= SPELLER_MAX_ALTERNATIVES);
      // The count may reach its maximum, but the bytes used must stay below the buffer's size.
      FUZZ_CHECK(s->alternativeBytes < SPELLER_ALTERNATIVE_BYTES);
      FUZZ_CHECK(Terminated(s->currentWord, sizeof s->currentWord));
      FUZZ_CHECK(Terminated(s->changedWord, sizeof s->changedWord));
      FUZZ_CHECK(Terminated(s->lowerCopy, sizeof s->lowerCopy));
      FUZZ_CHECK(Terminated(s->elidedPrefix, sizeof s->elidedPrefix));
      FUZZ_CHECK(Terminated(s->cliticSuffix, sizeof s->cliticSuffix));
      // The area is a pointer, so it is tested before its form is read.
      FUZZ_CHECK(s->compoundArea &&
                 Terminated(s->compoundArea->form, sizeof s->compoundArea->form));
      // Each suggestion must start inside the bytes in use; with 0 bytes in use, even one counted
      // suggestion fails.
      for (uint16_t i = 0; i < s->alternativeCount; ++i)
        FUZZ_CHECK(s->alternativeOffsets[i] < s->alternativeBytes);
    }
  }
}

// Lays out a seed as Run reads it. Tokens(1, 0, {"l'ami"}) gives 8 bytes: 1, 0, the five
// characters and the closing NUL.
std::string Tokens(uint8_t language, uint8_t flags, std::initializer_list<const char*> tokens) {
  std::string input(1, char(language));
  input += char(flags);
  for (const char* t : tokens) {
    input += t;
    input += '\0';
  }
  return input;
}

}  // namespace

// The first argument is a position in kLanguages. Only the German seed sets bit 7 and so opens the
// session with options 128.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back(
      {"english", Tokens(0, 0x01, {"I", "i", "21th", "U.S.A.", "e-mail", "etc", "hy=phen"})});
  seeds.push_back({"french", Tokens(1, 0, {"parle-t-il", "parle-il", "l'ami", "lami", "L'AMI"})});
  seeds.push_back(
      {"german", Tokens(2, 0x80, {"Arbeitszimmer", "STRASSE", "12j\xE4hrig", "Haus-"})});
  seeds.push_back({"spanish", Tokens(3, 0, {"d\xE1melo", "damelo", "d\xE2melo"})});
  seeds.push_back({"italian", Tokens(4, 0, {"c'\xE8", "c'era", "mangiarelo", "dell'ami"})});
  seeds.push_back({"dutch", Tokens(5, 0, {"zeeegel", "naapen", "na-apen", "\xFDs"})});
  seeds.push_back({"portuguese", Tokens(6, 0, {"faz\xEA-lo", "fazer-o", "falou-o"})});
}

// Run is called directly, since the sessions it opens are meant to outlive the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
