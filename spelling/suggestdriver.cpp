/*
 * Finds suggestions for the word just checked, and the words that fit a pattern or a set of
 * letters. A suggestion run is a chain of calls: RunSuggestionPhase reads the phase from the
 * session's request code, does a step and stores the next code, going from the main dictionary's
 * methods through splitting in two to the attached word lists. Results gather in the session's
 * alternatives, which the caller must take after each call, since the word list phase empties
 * them. Pattern requests take two calls, letter requests one.
 */
#include "spelling/suggestdriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "spelling/charclass.h"
#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/userdictionary.h"
#include "spelling/verification.h"
#include "spelling/wordblocks.h"
#include "spelling/wordlist.h"

namespace spelling {
namespace {

// Codes 104 to 107 run the four word list methods in turn; 105 and 106 have no name. 108, one past
// the last, means that nothing is left.
enum : uint16_t {
  PHASE_START = SPREQ_SUGGEST,
  PHASE_METHODS = SPREQ_SUGGEST + 1,
  PHASE_SPLIT = SPREQ_SUGGEST + 2,
  PHASE_LISTS = SPREQ_SUGGEST + 3,
  PHASE_EXCHANGE = SPREQ_SUGGEST + 4,
  PHASE_LAST_LIST_METHOD = SPREQ_SUGGEST + 7,
};
enum : uint16_t { SPRES_NEXT_PHASE = 13, SPRES_PHASE_DONE = 14 };

bool SplitsWords(uint8_t language) {
  return language == 16 || language == 8 || language == 5 || language == 9 || language == 12;
}

int Length(const char* text) {
  return int(std::strlen(text));
}

// The columns of the method just selected, as this word and this list need them.
void AdjustColumns(SpellerSession& s, int m, int length) {
  MainDictionary& d = *s.dictionary;
  uint16_t* c = d.method.column;
  for (int column : {METHOD_WORD_OTHER_EDITS, METHOD_KEY_OTHER_EDITS}) {
    // A 2 stands only for a word of nine or more characters while the list is empty. For seven
    // characters and method 14 the column goes from 2 to 1 to 0.
    if (c[column] == 2 && (s.alternativeCount > 0 || length < 9)) c[column] = 1;
    if (m == 14 && c[column] == 1) c[column] = 0;
  }
  // Languages 16 and 5 keep the length difference as it is. Elsewhere type 1 gets 3; other types
  // but 8, unless theirs is zero, get 1 below method 12 and 2 for methods 12 and 13.
  if (s.language == 16 || s.language == 5) return;
  const uint16_t type = c[METHOD_TYPE];
  if (type == 1) {
    c[METHOD_LENGTH_DIFFERENCE] = 3;
  } else if (type != 8 && c[METHOD_LENGTH_DIFFERENCE] != 0) {
    if (m < 12)
      c[METHOD_LENGTH_DIFFERENCE] = 1;
    else if (m < 14)
      c[METHOD_LENGTH_DIFFERENCE] = 2;
  }
}

// The phase that starts the suggestions of a word: the word as the methods want it.
void PrepareSuggestionWord(SpellerSession& s) {
  // s.result still holds the answer of the request before, as RunSpellerRequest stores a new one
  // only when it finishes. After not found, the word is used as that request left it.
  if (s.result == SPRES_NOT_FOUND) return;
  char* w = s.currentWord;
  for (int i = 0; w[i]; ++i) w[i] = char(FoldLower(uint8_t(w[i])));
  auto append = [&](const char* tail) {
    const int n = Length(w);
    const int add = Length(tail);
    if (n + add > SPELLER_MAX_WORD) return;
    std::memcpy(w + n, tail, size_t(add) + 1);
  };
  if ((s.language == 8 || s.language == 9) && s.cliticSuffix[0]) {
    append(s.cliticSuffix);
    // Cleared once joined, else RankAlternatives, which puts the suffix after the word, would
    // count it twice.
    s.cliticSuffix[0] = 0;
  }
  if (s.language == 12 && s.wordResult && s.wordResult->keptSuffix[0]) {
    std::memcpy(s.cliticSuffix, s.wordResult->keptSuffix,
                std::min(sizeof s.cliticSuffix - 1, std::strlen(s.wordResult->keptSuffix)));
    s.cliticSuffix[sizeof s.cliticSuffix - 1] = 0;
  }
  if (s.tokenFlags[TOKEN_PERIOD]) append(".");
  s.wordLength = int16_t(Length(w));
  s.wordEnd = int16_t(s.wordStart + s.wordLength - 1);
}

// The blocks from the low key's to the high key's, scanned in the mode of the request.
uint16_t ScanRange(const char* low, const char* high, const char* word, int length,
                   SpellerSession& s) {
  const MainDictionary& d = *s.dictionary;
  uint16_t extraLow = 0;
  uint16_t extraHigh = 0;
  const uint16_t first = FindBlockRange(low, 0, 3, extraLow, d);
  const uint16_t last = FindBlockRange(high, 0, 3, extraHigh, d);
  // Added in 32 bits, as the sum can pass 65535. First 10, last 14 and 2 extra give an end of 16
  // and so an extra of 6.
  const uint32_t end = uint32_t(last) + extraHigh;
  const uint16_t extra = end > first ? uint16_t(std::min<uint32_t>(end - first, 0xFFFF)) : 0;
  return ScanBlocks(word, length, first, extra, s);
}

}  // namespace

// The lower the score, the closer the texts; it can be negative. Against helo, hello scores 1: 4
// for the length, nothing for the letters, as ll counts once, less 3 for the shared run hel. help
// scores 23: 16 for the last letter, 10 for o (a vowel) and p, less 3.
int SimilarityScore(const char* r, int m, const char* c, int n) {
  int countsR[256] = {};
  int countsC[256] = {};
  auto count = [](const char* text, int length, int* counts) {
    for (int i = 0; i < length; ++i) {
      const uint8_t ch = FoldLower(uint8_t(text[i]));
      if (i + 1 < length && FoldLower(uint8_t(text[i + 1])) == ch) continue;
      ++counts[ch];
    }
  };
  count(r, m, countsR);
  count(c, n, countsC);
  int countScore = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const int difference = std::abs(countsR[ch] - countsC[ch]);
    if (difference) countScore += difference * (HasClass(uint8_t(ch), CC_VOWEL) ? 2 : 3);
  }
  int run = 0;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      int k = 0;
      while (i + k < m && j + k < n && FoldLower(uint8_t(r[i + k])) == FoldLower(uint8_t(c[j + k])))
        ++k;
      run = std::max(run, k);
    }
  const bool lastDiffers =
      m == 0 || n == 0 || FoldLower(uint8_t(r[m - 1])) != FoldLower(uint8_t(c[n - 1]));
  return (lastDiffers ? 16 : 0) + 2 * (2 * std::abs(m - n) + countScore) - run;
}

void RankAlternatives(const char*, int first, int last, SpellerSession& s) {
  first = std::max(first, 0);
  last = std::min(last, int(s.alternativeCount) - 1);
  if (first >= last) return;
  char reference[3 * SPELLER_WORD_SIZE] = {};
  int m = 0;
  for (const auto& [text, size] :
       {std::pair<const char*, size_t>{s.elidedPrefix, sizeof s.elidedPrefix},
        {s.currentWord, SPELLER_MAX_WORD},
        {s.cliticSuffix, sizeof s.cliticSuffix}}) {
    const size_t n = strnlen(text, size);
    std::memcpy(reference + m, text, n);
    m += int(n);
  }
  reference[m] = 0;
  int scores[SPELLER_MAX_ALTERNATIVES] = {};
  for (int i = first; i <= last; ++i) {
    const char* a = s.Alternative(uint16_t(i));
    scores[i] = SimilarityScore(reference, m, a, Length(a));
  }
  for (bool moved = true; moved;) {
    moved = false;
    for (int i = first; i < last; ++i) {
      // Equal scores stay put, so alternatives of the same score keep the order they were found
      // in.
      if (scores[i + 1] >= scores[i]) continue;
      std::swap(scores[i], scores[i + 1]);
      std::swap(s.alternativeOffsets[i], s.alternativeOffsets[i + 1]);
      moved = true;
    }
  }
}

// Goes on from the method after currentMethod. The first method that adds something ends the call;
// later calls run on through the rest, stopping early only after a type 5 method that added
// something. The list may have grown even when the answer is not found, so the caller compares
// counts.
uint16_t RunSuggestionMethods(SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  if (s.alternativeCount >= SPELLER_MAX_ALTERNATIVES) return SPRES_NOT_FOUND;
  const uint16_t atStart = s.alternativeCount;
  if (d.currentMethod < 0) {
    d.methodBound = d.methodCount;
    d.methodContinue = 0;
  }
  const char* word = s.currentWord;
  const int length = Length(word);
  while (true) {
    const int m = d.currentMethod + 1;
    if (m >= d.methodCount || m >= d.methodBound || !SelectMethod(d, m)) {
      d.currentMethod = int16_t(std::min<int>(m, d.methodCount));
      return SPRES_NOT_FOUND;
    }
    d.candidateCount = 0;
    if (m == 2) BuildPairPositions(word, length, d);
    AdjustColumns(s, m, length);
    const uint16_t before = s.alternativeCount;
    const bool misspelling = d.method.column[METHOD_TYPE] == 5;
    if (RunSelectedMethod(s) != SPRES_FOUND) return SPRES_NOT_FOUND;
    if (s.alternativeCount == before) continue;
    RankAlternatives(word, before, s.alternativeCount - 1, s);
    if (s.alternativeCount >= SPELLER_MAX_ALTERNATIVES) return SPRES_NOT_FOUND;
    // The first find limits how far the search goes: found by method 2, the bound is 10 and method
    // 9 the last; found by method 5, method 8 is the last.
    if (atStart == 0 && before == 0) d.methodBound = uint16_t(m + (m <= 3 ? 8 : 4));
    if (misspelling || !d.methodContinue) {
      d.methodContinue = 1;
      return SPRES_FOUND;
    }
  }
}

uint16_t SuggestSplitWords(SpellerSession& s) {
  const char* word = s.currentWord;
  const int n = Length(word);
  // Each part needs three characters, and at 63 the added space makes 64, the longest word.
  if (n < 6 || n > 63 || !SplitsWords(s.language)) return SPRES_NOT_FOUND;
  const uint16_t code = s.requestCode;
  // Set for CheckParts and put back on both ways out, as RunSuggestionPhase has already stored the
  // phase that follows.
  s.requestCode = PHASE_SPLIT;
  char text[SPELLER_WORD_SIZE + 1];
  for (int split = 3; split <= n - 3; ++split) {
    std::memcpy(text, word, size_t(split));
    text[split] = ' ';
    std::memcpy(text + split + 1, word + split, size_t(n - split) + 1);
    const uint16_t count = s.alternativeCount;
    const uint16_t bytes = s.alternativeBytes;
    const uint16_t found = CheckParts(text, ' ', s);
    if (found == SPRES_FOUND && s.alternativeCount == count + 2) {
      // The two parts become one suggestion: the zero between them a space.
      const uint16_t second = s.alternativeOffsets[count + 1];
      s.alternatives[second - 1] = ' ';
      --s.alternativeCount;
      s.requestCode = code;
      return SPRES_FOUND;
    }
    // A failed split may have added a part; both counters go back so that the next split starts
    // from the same list.
    s.alternativeCount = count;
    s.alternativeBytes = bytes;
    s.alternatives[bytes] = 0;
  }
  s.requestCode = code;
  return SPRES_NOT_FOUND;
}

uint16_t RunWordListMethods(SpellerSession& s) {
  char word[SPELLER_WORD_SIZE];
  std::strncpy(word, s.currentWord, SPELLER_MAX_WORD);
  word[SPELLER_MAX_WORD] = 0;
  const int length = Length(word);
  if (s.count == 0 || length < 2 || !HasUserWords(s)) {
    // One past the last method, so the next call ends at RunSuggestionPhase's range check.
    s.requestCode = PHASE_LAST_LIST_METHOD + 1;
    return SPRES_NOT_FOUND;
  }
  // French words with a capital initial lose their accent there: the accented one is tried too.
  char accented[SPELLER_WORD_SIZE] = {};
  const WordResult* r = s.wordResult.get();
  if (s.language == 5 && r && r->inputClass >= CASE_INITIAL && r->inputClass <= CASE_MIXED) {
    // The two strings pair up by position: e, at index 1, becomes the byte E9.
    const char* from = "aeio";
    const char* to = "\xE2\xE9\xEE\xF4";
    if (const char* at = std::strchr(from, word[0]); at && *at) {
      std::memcpy(accented, word, size_t(length) + 1);
      accented[0] = to[at - from];
    }
  }
  while (s.requestCode >= PHASE_EXCHANGE && s.requestCode <= PHASE_LAST_LIST_METHOD) {
    // Stepped before the method runs, so the next call takes the following one: finds at 105 leave
    // 106 behind.
    const uint16_t code = s.requestCode++;
    const uint16_t before = s.alternativeCount;
    for (char* w : {word, accented}) {
      if (!w[0]) continue;
      switch (code) {
        case PHASE_EXCHANGE:
          UserSuggestTranspositions(w, length, s);
          break;
        case PHASE_EXCHANGE + 1:
          UserSuggestDeletions(w, length, s);
          break;
        case PHASE_EXCHANGE + 2:
          UserSuggestReplacements(w, length, s, 1);
          break;
        default:
          UserSuggestReplacements(w, length, s, 0);
          break;
      }
    }
    if (s.alternativeCount > before) return SPRES_FOUND;
  }
  return SPRES_NOT_FOUND;
}

// A word of five letters goes through 100, 101 and 103 to 107; one of eight in a splitting
// language also takes 102. Cases that fall through pass several codes in one call.
uint16_t RunSuggestionPhase(SpellerSession& s) {
  if (!s.dictionary || !s.wordResult) return SPRES_FAILED;
  switch (s.requestCode) {
    case PHASE_START:
      PrepareSuggestionWord(s);
      s.requestCode = PHASE_METHODS;
      [[fallthrough]];
    case PHASE_METHODS: {
      const uint16_t before = s.alternativeCount;
      const uint16_t result = RunSuggestionMethods(s);
      if (result != SPRES_NOT_FOUND) return result;
      if (Length(s.currentWord) < 6 || !SplitsWords(s.language)) {
        // The phase stays as it is, so the caller can take these finds; a call that adds none
        // moves on.
        if (s.alternativeCount != before) return SPRES_FOUND;
        s.requestCode = PHASE_LISTS;
        return SPRES_PHASE_DONE;
      }
      s.requestCode = PHASE_SPLIT;
      // Marks the split as still to be done; without it PHASE_SPLIT falls through to the word
      // lists.
      s.letterPhase = 1;
      return SPRES_NEXT_PHASE;
    }
    case PHASE_SPLIT:
      s.requestCode = PHASE_LISTS;
      if (s.letterPhase) {
        s.letterPhase = 0;
        if (Length(s.currentWord) > 5 && SplitsWords(s.language)) SuggestSplitWords(s);
        return SPRES_PHASE_DONE;
      }
      [[fallthrough]];
    case PHASE_LISTS:
      // Gives the word lists the full room. The phase before has returned to the caller, who could
      // take the earlier finds then.
      s.ClearAlternatives();
      s.requestCode = PHASE_EXCHANGE;
      [[fallthrough]];
    default:
      if (s.requestCode < PHASE_EXCHANGE || s.requestCode > PHASE_LAST_LIST_METHOD)
        return SPRES_NOT_FOUND;
      return RunWordListMethods(s);
  }
}

int PreparePattern(char* pattern, uint16_t& minimum, uint16_t& maximum, int limit) {
  int n = 0;
  while (n < limit && pattern[n]) ++n;
  pattern[n] = 0;
  int letters = 0;
  bool star = false;
  for (int i = 0; i < n; ++i) {
    if (pattern[i] == '*')
      star = true;
    else
      ++letters;
  }
  // A ? counts as one letter and a * as none: a?c gives 3 and 3, a?c* gives 3 and the longest
  // word.
  minimum = uint16_t(letters);
  maximum = star ? uint16_t(SPELLER_MAX_WORD) : uint16_t(letters);
  NormalisePattern(pattern, n);
  return 1;
}

uint16_t ListPatternMatches(const char* pattern, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  if (length > d.maxWordLength) return SPRES_FAILED;
  s.ClearAlternatives();
  // The keys bound the blocks to scan. With a key length of 4, c?t* gives c, 1 and two spaces as
  // the low key and c, 255, t, 254 as the high one. The low key uses two characters only, so the
  // scan may start early.
  char low[4] = {' ', ' ', ' ', ' '};
  char high[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; i < 2 && i < length; ++i) {
    if (pattern[i] == '*') {
      for (int k = i; k < 4; ++k) low[k] = char(1);
      break;
    }
    low[i] = pattern[i] == '?' ? char(1) : pattern[i];
  }
  const int keyLength = std::clamp<int>(d.keyLength, 1, 4);
  for (int i = 0; i < keyLength && i < length; ++i) {
    if (pattern[i] == '*') {
      for (int k = i; k < keyLength; ++k) high[k] = char(255);
      break;
    }
    high[i] = pattern[i] == '?' ? char(255) : pattern[i];
  }
  if (uint8_t(high[3]) == 255) high[3] = char(254);
  const uint16_t scanned = ScanRange(low, high, pattern, length, s);
  if (scanned == SPRES_FAILED && s.alternativeCount == 0) return SPRES_FAILED;
  return s.alternativeCount ? SPRES_FOUND : SPRES_NOT_FOUND;
}

uint16_t ListLetterWords(const char* letters, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  if (length > d.maxWordLength || length < 1) return SPRES_FAILED;
  s.ClearAlternatives();
  std::memset(d.letterBudget, 0, sizeof d.letterBudget);
  uint8_t smallest = 255;
  uint8_t largest = 0;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = uint8_t(letters[i]);
    if (d.letterBudget[c] < 255) ++d.letterBudget[c];
    smallest = std::min(smallest, c);
    largest = std::max(largest, c);
  }
  d.patternMinLength = 1;
  // A word made of these letters begins with one of them, so the scan runs from the smallest to
  // the largest. Up to 24 letters, the search goes by keys instead.
  if (length > 24) {
    const char low[4] = {char(smallest), 0, 0, 0};
    const char high[4] = {char(largest), char(255), char(255), char(255)};
    ScanRange(low, high, letters, length, s);
  } else {
    ListLetterWordsByKeys(letters, length, s);
  }
  return s.alternativeCount ? SPRES_FOUND : SPRES_NOT_FOUND;
}

// The first call brings the pattern and searches the main dictionary; the second, with an empty
// word, searches the attached lists for the pattern kept in currentWord. WRST_PATTERN links them:
// the second call drops it, so a third in a row gives not found.
uint16_t RunPatternRequest(const char* word, SpellerSession& s) {
  if (!s.dictionary || !s.wordResult) return SPRES_FAILED;
  WordResult& r = *s.wordResult;
  if (word[0]) {
    FoldLowerCopy(word, s.currentWord, Length(word) - 1);
    r.status |= WRST_PATTERN;
    MainDictionary& d = *s.dictionary;
    PreparePattern(s.currentWord, d.patternMinLength, d.patternMaxLength, SPELLER_MAX_WORD);
    return ListPatternMatches(s.currentWord, Length(s.currentWord), s);
  }
  if (!(r.status & WRST_PATTERN)) return SPRES_NOT_FOUND;
  r.status &= uint16_t(~WRST_PATTERN);
  s.ClearAlternatives();
  for (uint16_t i = 0; i < s.count && i < s.attached.size(); ++i) {
    WordListRequest* list = s.attached[i];
    if (!list) continue;
    list->requestCode = WLREQ_MATCH;
    RunWordListRequest(s.currentWord, Length(s.currentWord), s.language & 31, *list);
    if (list->detail & 0x08) return SPRES_FAILED;
    for (uint16_t k = 0; k < list->patternMatches; ++k) {
      const char* match = list->PatternMatch(k);
      // A word found in several lists goes in once, and matches that no longer fit are dropped
      // without notice.
      AddAlternative(match, Length(match), s);
    }
  }
  return s.alternativeCount ? SPRES_FOUND : SPRES_NOT_FOUND;
}

uint16_t RunLettersRequest(const char* word, SpellerSession& s) {
  if (!s.dictionary || !word[0]) return SPRES_FAILED;
  FoldLowerCopy(word, s.currentWord, Length(word) - 1);
  return ListLetterWords(s.currentWord, Length(s.currentWord), s);
}

}  // namespace spelling
