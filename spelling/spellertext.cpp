#include "spelling/spellertext.h"

#include <cstring>
#include <string>
#include <vector>

#include "spelling/charclass.h"
#include "spelling/speller.h"
#include "win/kernel.h"

namespace spelling {
namespace {

// The calls of one suggestion run: the phases advance the code themselves.
constexpr int kMaxSuggestionCalls = 32;

bool IsOpen(const SpellerSession& s) {
  return s.open && (s.status & SPST_OPEN) && s.dictionary;
}

// A zero byte ends a word as white space does: the words handed on are C strings.
bool EndsToken(char c) {
  return HasClass(uint8_t(c), CC_SPACE) || c == kTextBreakCode || c == 0;
}

bool DoubleHyphenAt(std::string_view text, size_t i) {
  return i + 1 < text.size() && text[i] == '-' && text[i + 1] == '-';
}

// A word checked, and offered to the callback with its suggestions when it is not accepted:
// false when the callback stops the check.
bool CheckOne(std::string_view word, int32_t position, SpellingCallback callback, void* a, void* b,
              SpellerSession& s) {
  if (word.size() < 2) return true;
  const std::string text(word);
  if (CheckWord(text.c_str(), int(text.size()), s)) return true;
  return GetSuggestions(text.c_str(), position, callback, a, b, s) != 0;
}

// A word with hyphens: whole, else the part before the first hyphen and then the rest.
bool CheckHyphenated(std::string_view word, int32_t position, SpellingCallback callback, void* a,
                     void* b, SpellerSession& s) {
  while (true) {
    const size_t hyphen = word.find('-');
    if (hyphen == std::string_view::npos) return CheckOne(word, position, callback, a, b, s);
    const std::string whole(word);
    if (CheckWord(whole.c_str(), int(whole.size()), s)) return true;
    if (hyphen > 0 && !CheckOne(word.substr(0, hyphen), position, callback, a, b, s)) return false;
    word.remove_prefix(hyphen + 1);
    position += int32_t(hyphen + 1);
  }
}

}  // namespace

int CheckWord(const char* word, int length, SpellerSession& s) {
  if (!word || !IsOpen(s)) return 0;
  size_t n = length < 0 ? std::strlen(word) : size_t(length);
  if (n > SPELLER_MAX_WORD) n = SPELLER_MAX_WORD;
  char copy[SPELLER_WORD_SIZE];
  for (size_t i = 0; i < n; ++i) copy[i] = uint8_t(word[i]) == 146 ? '\'' : word[i];
  copy[n] = 0;
  s.hyphenationFlag = 0;
  s.requestCode = SPREQ_VERIFY;
  // A word accepted with a flag is accepted, and a token without letters (a number) has
  // nothing to misspell.
  const uint16_t result = RunSpellerRequest(copy, s);
  return result == SPRES_FOUND || result == SPRES_FLAGGED || result == SPRES_NO_WORD ? 1 : 0;
}

int GetSuggestions(const char* word, int32_t position, SpellingCallback callback, void* a, void* b,
                   SpellerSession& s) {
  // Each phase may replace the list; what every call held is kept, in order, without repeats.
  std::vector<std::string> found;
  auto collect = [&] {
    for (uint16_t i = 0; i < s.alternativeCount && found.size() < SPELLER_MAX_ALTERNATIVES; ++i) {
      const std::string w = s.Alternative(i);
      bool known = false;
      for (const std::string& f : found) known = known || f == w;
      if (!known && !w.empty()) found.push_back(w);
    }
  };
  if (IsOpen(s)) {
    s.requestCode = SPREQ_SUGGEST;
    for (int call = 0; call < kMaxSuggestionCalls && found.size() < SPELLER_MAX_ALTERNATIVES;
         ++call) {
      const uint16_t result = RunSpellerRequest(s.emptyWord, s);
      collect();
      if (result == SPRES_NOT_FOUND || result == SPRES_FAILED) break;
    }
  }
  std::vector<const char*> list;
  for (const std::string& f : found) list.push_back(f.c_str());
  if (!callback) return 1;
  return callback(word ? word : "", list.empty() ? nullptr : list.data(), int(list.size()),
                  position, a, b);
}

uint16_t FindWordBounds(std::string_view token, int& start, int& end, uint8_t& flags) {
  start = 0;
  end = int(token.size()) - 1;
  flags = 0;
  if (end < 0) return SPRES_FAILED;
  auto at = [&](int i) { return uint8_t(token[size_t(i)]); };
  const int last = end;
  while (end >= 1 && HasClass(at(end), CC_SEPARATOR)) {
    if (!HasClass(at(end), CC_AFTER_WORD) && !HasClass(at(end), CC_SENTENCE_END))
      flags |= WB_MISPLACED;
    --end;
  }
  if (end < last) {
    const int first = end + 1;
    const uint8_t c = at(first);
    if (c == '.')
      flags |= WB_PERIOD;
    else if (c == '\'')
      flags |= WB_TRAILING_APOSTROPHE;
    else if (c == '-' && !(first + 1 <= last && at(first + 1) == '-'))
      flags |= WB_TRAILING_HYPHEN;
  }
  if (end == 0) return SPRES_FAILED;
  while (start < end && HasClass(at(start), CC_SEPARATOR)) {
    if (!HasClass(at(start), CC_BEFORE_WORD)) flags |= WB_MISPLACED;
    ++start;
  }
  if (start > 0) {
    const int lastStripped = start - 1;
    const uint8_t c = at(lastStripped);
    if (c == '\'')
      flags |= WB_LEADING_APOSTROPHE;
    else if (c == '-' && !(lastStripped > 0 && at(lastStripped - 1) == '-'))
      flags |= WB_LEADING_HYPHEN;
  }
  return start == end ? SPRES_FAILED : 0;
}

void CheckTextSpelling(std::string_view text, SpellingCallback callback, void* a, void* b,
                       SpellerSession& s) {
  if (!IsOpen(s)) return;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (EndsToken(c) || !IsCharAlphaNumeric(c)) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && !EndsToken(text[j]) && !DoubleHyphenAt(text, j)) ++j;
    const std::string_view token = text.substr(i, j - i);
    int start = 0;
    int end = 0;
    uint8_t flags = 0;
    if (FindWordBounds(token, start, end, flags) == 0) {
      s.tokenFlags[TOKEN_PERIOD] = (flags & WB_PERIOD) ? 1 : 0;
      const std::string_view word = token.substr(size_t(start), size_t(end - start + 1));
      const int32_t position = int32_t(i) + start;
      const bool going = CheckHyphenated(word, position, callback, a, b, s);
      s.tokenFlags[TOKEN_PERIOD] = 0;
      if (!going) return;
    }
    // At a double hyphen the scan goes on there; otherwise the token ended at white space.
    i = j;
  }
}

}  // namespace spelling
