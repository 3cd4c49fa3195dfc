#include "spelling/verification.h"

#include <cstring>
#include <utility>

#include "spelling/speller.h"
#include "spelling/userdictionary.h"
#include "spelling/wordlookup.h"

namespace spelling {

uint16_t PrepareWord(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  s.currentWord[0] = 0;
  s.verificationFlags = 0;
  r.status = 0;
  const char mark = s.separator ? s.separator : char('=');
  const int tokenLength = int(std::strlen(token));
  int start = 0;
  int end = tokenLength - 1;
  while (start <= end && token[start] == mark) ++start;
  while (end >= start && token[end] == mark) --end;
  char typed[SPELLER_WORD_SIZE];
  int n = 0;
  r.separatorMask.Clear();
  for (int p = start; p <= end; ++p) {
    if (token[p] == mark) {
      if (n > 0) r.separatorMask.Set(unsigned(n - 1));
      continue;
    }
    typed[n++] = token[p];
  }
  typed[n] = 0;
  FoldLowerCopy(token, s.lowerCopy, tokenLength - 1);
  s.wordStart = int16_t(start);
  s.wordEnd = int16_t(start + n - 1);
  s.wordLength = int16_t(n);
  if (n == 0) return SPRES_NO_WORD;
  r.inputClass = GetCaseClass(typed, 0, n - 1, r.inputCase);
  FoldLowerCopy(typed, s.currentWord, n - 1);
  if (!r.separatorMask.Empty()) s.verificationFlags |= 0x0008;
  return SPRES_NOT_FOUND;
}

uint16_t FindInWordLists(const char* word, int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  uint8_t caseClass = 0;
  LetterMask caseMask;
  const int16_t found =
      CheckUserDictionaries(word, length, s, r.inputClass, r.inputCase, caseClass, caseMask);
  if (found == -1) {
    s.detail |= 0x0020;
    return SPRES_NOT_FOUND;
  }
  if (found != SPRES_FOUND) return SPRES_NOT_FOUND;
  r.matchCount = 1;
  r.matchClass[0] = caseClass;
  r.matchCase[0] = caseMask;
  r.matchFlags[0] = 0;
  s.verificationFlags |= 0x0020;
  return SPRES_FOUND;
}

uint16_t LookUpWord(const char* word, int length, SpellerSession& s) {
  if (FindInWordLists(word, length, s) == SPRES_FOUND) return SPRES_FOUND;
  MainDictionary& d = *s.dictionary;
  WordResult& r = *s.wordResult;
  if ((s.detail & 0x0020) || length > d.maxWordLength) return SPRES_NOT_FOUND;
  if (s.requestCode != SPREQ_VERIFY_EXACT) {
    if (FindInCache(word, length, r.inputClass, s) == SPRES_FOUND) {
      r.resultFlags |= RESULT_FROM_CACHE;
      return SPRES_FOUND;
    }
    if (FindFrequentWord(word, length, s) == SPRES_FOUND) {
      r.resultFlags |= RESULT_FROM_QUICK;
      return SPRES_FOUND;
    }
  }
  if (FindInMainDictionary(word, length, s) != SPRES_FOUND) {
    if (d.wordFlags & 0x20) s.verificationFlags |= 0x0001;
    return SPRES_NOT_FOUND;
  }
  r.resultFlags |= RESULT_FROM_BLOCKS;
  if (d.wordFlags & 0x10) {
    s.detail |= 0x0010;
    r.resultFlags |= RESULT_FLAGGED;
    return SPRES_FLAGGED;
  }
  if (d.wordFlags & 0x20) {
    s.verificationFlags |= 0x0001;
    return SPRES_NOT_FOUND;
  }
  if (!(d.wordFlags & (0x01 | 0x10 | 0x20 | 0x40))) {
    const uint8_t caseClass = r.matchCount == 1 ? r.matchClass[0] : uint8_t(CASE_NONE);
    if (caseClass != CASE_MIXED && StoreInCache(word, length, caseClass, s) == SPRES_FOUND)
      r.resultFlags |= RESULT_CACHED;
  }
  // Several matches are ordered by ascending class, each with its masks.
  for (int i = 1; i < r.matchCount; ++i) {
    for (int j = i; j > 0 && r.matchClass[j] < r.matchClass[j - 1]; --j) {
      std::swap(r.matchClass[j], r.matchClass[j - 1]);
      std::swap(r.matchCase[j], r.matchCase[j - 1]);
      std::swap(r.matchFlags[j], r.matchFlags[j - 1]);
    }
  }
  return SPRES_FOUND;
}

uint16_t VerifyToken(const char* token, SpellerSession& s) {
  if (PrepareWord(token, s) == SPRES_NO_WORD) return SPRES_NO_WORD;
  const uint16_t found = LookUpWord(s.currentWord, s.wordLength, s);
  if (found == SPRES_NOT_FOUND) return SPRES_NOT_FOUND;
  const uint16_t verdict = ResolveCapitals(s.currentWord, s);
  if (verdict == SPRES_FOUND && found == SPRES_FLAGGED) return SPRES_FLAGGED;
  return verdict;
}

}  // namespace spelling
