// The speller's text interface over texts of every byte value, as drawings and typed words
// bring them: the text is checked with a small English dictionary and a word list attached,
// the callback may stop the check; every word handed over lies in the text, carries at most
// twenty suggestions and is at most as long as the text. The same input is also a pattern, a
// set of letters and a word asking for suggestions.
//
// Input: byte 0 the choices (bits 0-2: the callback answers 0 at that call plus one; bit 3: the
// listings and the suggestions of the first word run as well), then the text (its first 256
// bytes: each word the speller does not know costs a whole suggestion run); bit 4 attaches a
// word list that holds a word.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildtools/dictbuild/dictwriter.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/speller.h"
#include "spelling/spellertext.h"
#include "spelling/wordlistsession.h"

namespace {

using namespace spelling;

// The speller, with a word list of one word attached when withList.
SpellerSession* Session(bool withList) {
  static std::unique_ptr<SpellerSession> s_session;
  static std::unique_ptr<CSpellChecker> s_list;
  static std::unique_ptr<CSpellChecker> s_empty;
  static uint16_t s_listId = 0;
  if (!s_session) {
    std::vector<dictbuild::DictWord> words;
    for (const char* w : {"the", "text", "is", "a", "word", "don't", "well", "known", "cat", "act",
                          "at", "hello", "world", "weird", "receive"})
      words.push_back({w, {}, 0});
    dictbuild::DictTables t;
    t.methods = dictbuild::DefaultMethods(16);
    t.substitutions = {{"ie", "ei"}, {"ei", "ie"}};
    t.misspellings = {{"teh", "the"}};
    dictbuild::DictOptions o;
    o.language = 16;
    o.blockSize = 64;
    o.category = 0x80;
    o.quickSlots = 64;
    dictbuild::DictReport report;
    std::vector<std::string> kept;
    const std::vector<uint8_t> bytes = dictbuild::BuildDictionary(words, o, t, report, kept);
    std::filesystem::create_directories(fuzzkit::Home() + "/drive_c");
    std::ofstream out(fuzzkit::Home() + "/drive_c/CHECK.DCT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    SpellerConfig config;
    config.language = 16;
    config.mainPath = "C:\\CHECK.DCT";
    s_session = CreateSpeller(config, 0);
    s_list = CreateSpellCheckerPart();
    s_empty = CreateSpellCheckerPart();
    if (!s_session || !s_session->open || !s_list || !s_empty) return nullptr;
    s_list->AddWord("Inkstra", WordAttributes{});
    AttachWordList(s_empty->GetWordListRequest(), *s_session);
  }
  if (!s_session || !s_session->open) return nullptr;
  if (withList && !s_listId) s_listId = AttachWordList(s_list->GetWordListRequest(), *s_session);
  if (!withList && s_listId) {
    DetachWordList(s_listId, *s_session);
    s_listId = 0;
  }
  return s_session.get();
}

struct Check {
  std::string_view text;
  int stopAt = 0;
  int calls = 0;
};

int Reported(const char* word, const char* const* list, int count, int32_t position, void* a,
             void*) {
  auto* check = static_cast<Check*>(a);
  const std::string w = word;
  FUZZ_CHECK(!w.empty() && position >= 0 && size_t(position) + w.size() <= check->text.size());
  FUZZ_CHECK(count >= 0 && count <= SPELLER_MAX_ALTERNATIVES && (count == 0) == (list == nullptr));
  for (int i = 0; i < count; ++i) FUZZ_CHECK(list[i] && list[i][0]);
  ++check->calls;
  return check->calls == check->stopAt ? 0 : 1;
}

void Run(const uint8_t* data, size_t size) {
  if (size == 0) return;
  SpellerSession* session = Session((data[0] & 0x10) != 0);
  if (!session) return;
  const std::string text(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 256));
  Check check{text, (data[0] & 7) + 1, 0};
  CheckTextSpelling(text, &Reported, &check, nullptr, *session);
  FUZZ_CHECK(check.calls <= check.stopAt);
  int start = 0, end = 0;
  uint8_t flags = 0;
  if (FindWordBounds(text, start, end, flags) == 0)
    FUZZ_CHECK(start >= 0 && start < end && size_t(end) < text.size());
  if (!(data[0] & 8)) return;
  // The text as a pattern and as letters: the listings stay within the alternatives.
  const std::string first = text.substr(0, std::min<size_t>(text.find('\0'), 64));
  for (uint16_t code : {uint16_t(SPREQ_PATTERN), uint16_t(SPREQ_LETTERS)}) {
    session->requestCode = code;
    RunSpellerRequest(first.c_str(), *session);
    FUZZ_CHECK(session->alternativeCount <= SPELLER_MAX_ALTERNATIVES &&
               session->alternativeBytes < SPELLER_ALTERNATIVE_BYTES);
  }
  session->requestCode = SPREQ_PATTERN;
  RunSpellerRequest("", *session);
  // The text's first word asking for suggestions itself.
  if (!first.empty() && !CheckWord(first.c_str(), int(first.size()), *session)) {
    Check again{first, 0, 0};
    GetSuggestions(first.c_str(), 0, &Reported, &again, nullptr, *session);
    FUZZ_CHECK(again.calls == 1);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"plain", std::string("\x00", 1) + "(hello) teh wierd-wrold, a well--known"});
  seeds.push_back({"stop", std::string("\x12") + "qq zz the\x12ww'xx 12ab inkstar"});
  seeds.push_back({"pattern", std::string("\x08") + "?a*t"});
  seeds.push_back({"letters", std::string("\x09") + "tcaeehllo"});
  seeds.push_back({"long", std::string("\x03") + std::string(300, 'q') + " thecatword"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
