/*
 * Decides whether a token is a correctly written word, leaving the verdict, flags and any
 * corrected form in the session. VerifyToken drives it: PrepareWord folds the token into
 * s.currentWord and records the typed capitals, then VerifyCompound, the elision rules' answer or
 * LookUpWord finds the word, and FinishFoundWord judges its capitals. Tokens still not found go on
 * to fallbacks for ordinals, a stored final period, dotted abbreviations and hyphens. All steps
 * share SpellerSession and its WordResult, so functions that need a nested lookup save the input
 * case, request code or word flags, overwrite them and put them back.
 */
#include "spelling/verification.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "spelling/compound.h"
#include "spelling/elision.h"
#include "spelling/languagerules.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/userdictionary.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

bool IsWildcard(char c) {
  return c == '?' || c == '*';
}

// Copies at most size - 1 characters and always writes the closing zero; a negative length gives
// an empty string. The memmove lets source and destination overlap, as they may when both lie in
// the session.
void SetText(char* destination, size_t size, const char* text, int length) {
  if (length < 0) length = 0;
  if (size_t(length) >= size) length = int(size) - 1;
  std::memmove(destination, text, size_t(length));
  destination[length] = 0;
}

// The case class of typed[first..last] into class and mask (empty ranges have
// class 0).
uint8_t PartClass(const char* typed, int first, int last, LetterMask& mask) {
  // Cleared before the range test, so an empty part does not keep the capitals of the previous
  // word.
  mask.Clear();
  return last >= first ? GetCaseClass(typed, first, last, mask) : uint8_t(CASE_NONE);
}

bool IsUpperAccentedVowel(uint8_t c) {
  return HasClass(c, CC_UPPER) && HasClass(c, CC_VOWEL) && HasClass(c, CC_ACCENT);
}

// The elided and clitic word's verdict: the capitals of the three parts.
// A word the rules accepted without a note must also have the prefix and the
// suffix fit its stem: the rules let a stem without a part of speech through
// with a short clitic, and such a word is no word.
uint16_t ElisionVerdict(SpellerSession& s) {
  const int length = int(std::strlen(s.currentWord));
  if (s.elidedPrefix[0]) {
    // The prefix must suit the stem's first letters whatever the rules noted.
    char suffix[sizeof s.cliticSuffix];
    // The suffix is blanked for one call so that CheckElisionFit judges the prefix alone. It is
    // copied back before the result is tested, so the early return leaves the session whole.
    std::memcpy(suffix, s.cliticSuffix, sizeof suffix);
    s.cliticSuffix[0] = 0;
    const uint16_t fits = CheckElisionFit(s.currentWord, length, s);
    std::memcpy(s.cliticSuffix, suffix, sizeof suffix);
    if (fits != SPRES_FOUND) return SPRES_NOT_FOUND;
  }
  // Flagged or corrected results skip this test of both parts together; for them the prefix test
  // above is the whole check of fit.
  if (!(s.wordResult->resultFlags & (RESULT_FLAGGED | RESULT_CORRECTED)) &&
      (CheckElisionFit(s.currentWord, length, s) != SPRES_FOUND || CheckClassFit(s) != SPRES_FOUND))
    return SPRES_NOT_FOUND;
  return ResolveElisionCapitals(s);
}

// Resolves the capitals of the first alternative in place.
uint16_t ResolveAlternative(SpellerSession& s) {
  // Works on a copy, because ClearAlternatives discards the entry the text came from before the
  // resolved word is added. On a verdict other than SPRES_FOUND the alternatives stay as
  // ResolveCapitals left them.
  char word[SPELLER_WORD_SIZE];
  SetText(word, sizeof word, s.Alternative(0), int(std::strlen(s.Alternative(0))));
  const uint16_t verdict = ResolveCapitals(word, s);
  if (verdict == SPRES_FOUND) {
    s.ClearAlternatives();
    AddAlternative(word, int(std::strlen(word)), s);
  }
  return verdict;
}

// Orders several matches by ascending class, each with its flags and masks.
void OrderMatches(WordResult& r) {
  // An insertion sort. The strict comparison keeps matches of equal class in their found order,
  // and the three arrays are swapped together because one index describes one match.
  for (int i = 1; i < r.matchCount; ++i) {
    for (int j = i; j > 0 && r.matchClass[j] < r.matchClass[j - 1]; --j) {
      std::swap(r.matchClass[j], r.matchClass[j - 1]);
      std::swap(r.matchCase[j], r.matchCase[j - 1]);
      std::swap(r.matchFlags[j], r.matchFlags[j - 1]);
    }
  }
}

// Abbreviations written with periods: U.S.A. for a dictionary word USA.
uint16_t CheckAbbreviation(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  char word[SPELLER_WORD_SIZE];
  int n = int(std::strlen(s.currentWord));
  SetText(word, sizeof word, s.currentWord, n);
  LetterMask typedCase = r.inputCase;
  // The final period is dropped first: "u.s.a." becomes "u.s.a", five characters, so the pattern
  // begins and ends with a letter.
  if (n > 0 && word[n - 1] == '.') word[--n] = 0;
  const char* ending = "";
  if (n >= 2 && word[n - 2] == '\'' && word[n - 1] == 's') {
    ending = "'s";
    // An "s" counts as an ending only when no period stands before it: "u.s.as" is "u.s.a" plus
    // "s", while the last letter of "u.s.s" belongs to the abbreviation.
    n -= 2;
  } else if (n >= 2 && word[n - 1] == 's' && word[n - 2] != '.') {
    ending = "s";
    n -= 1;
  }
  // Letters alternating with periods, with a letter at both ends, give an odd length; at least two
  // letters make it three or more.
  if (n < 3 || n % 2 == 0) return SPRES_NOT_FOUND;
  char letters[SPELLER_WORD_SIZE];
  int m = 0;
  for (int p = n - 1; p >= 0; --p) {
    const bool periodPlace = (n - 1 - p) % 2 == 1;
    if (periodPlace != (word[p] == '.')) return SPRES_NOT_FOUND;
    // Every letter must have been typed as a capital, so "u.s.a." in small letters is not taken
    // for an abbreviation here.
    if (!periodPlace && (!HasClass(uint8_t(word[p]), CC_LETTER) || !typedCase.Test(unsigned(p))))
      return SPRES_NOT_FOUND;
  }
  for (int p = 0; p < n; p += 2) letters[m++] = word[p];
  letters[m] = 0;
  (void)token;
  const bool possessive = ending[0] == '\'';
  const char* endings[2] = {ending, ""};
  int tries = 1;
  // With this option a possessive is tried with a plain "s" first and with "'s" second, so
  // "U.S.A's" looks up "usas" and then "usa's". Otherwise the one try uses the ending as typed.
  if ((s.options & 0x80) && possessive) {
    endings[0] = "s";
    endings[1] = "'s";
    tries = 2;
  }
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  for (int t = 0; t < tries; ++t) {
    char form[SPELLER_WORD_SIZE];
    const int e = int(std::strlen(endings[t]));
    if (m + e > SPELLER_MAX_WORD) continue;
    std::memcpy(form, letters, size_t(m));
    std::memcpy(form + m, endings[t], size_t(e) + 1);
    // The lookup runs as if the letters had been typed in capitals without periods, since the
    // typed mask counts positions in the dotted form. Both fields are restored right after the
    // call, before any exit from the loop body.
    r.inputClass = CASE_ALL;
    r.inputCase.Clear();
    for (int p = 0; p < m; ++p) r.inputCase.Set(unsigned(p));
    const uint16_t found = LookUpWord(form, m + e, s);
    r.inputClass = keptClass;
    r.inputCase = keptCase;
    if (found == SPRES_NOT_FOUND || r.matchCount == 0) continue;
    // The first match is taken if its mask has every letter a capital, else the first match of
    // class CASE_ALL. If the dictionary has "and" in small letters alone, "A.N.D" finds it but
    // chooses nothing and goes on to the next try.
    int chosen = -1;
    bool allCapitals = true;
    for (int p = 0; p < m; ++p) allCapitals &= r.matchCase[0].Test(unsigned(p));
    if (allCapitals) chosen = 0;
    for (uint8_t i = 0; i < r.matchCount && chosen < 0; ++i)
      if (r.matchClass[i] == CASE_ALL) chosen = i;
    if (chosen < 0) continue;
    // The length m leaves the ending out, so the result is "USA's" and not "USA'S".
    ApplyCaseClass(form, m, CASE_ALL, r.matchCase[chosen], 0);
    s.ClearAlternatives();
    AddAlternative(form, m + e, s);
    s.verificationFlags |= SPVF_ABBREVIATION;
    r.resultFlags |= RESULT_CORRECTED;
    s.detail &= ~SPDET_CORRECTED;
    return SPRES_CHANGED;
  }
  return SPRES_NOT_FOUND;
}

}  // namespace

// Fills the session's view of the token: the folded word, its positions, case and parts. It
// returns 17 for refused wildcards, SPRES_NO_WORD for text that is hardly a word, or the answer of
// the elision rules. SPRES_NOT_FOUND means no more than that no rule has answered yet, as no
// dictionary lookup is made here directly.
uint16_t PrepareWord(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  s.currentWord[0] = 0;
  s.verificationFlags = 0;
  r.status = 0;
  s.elidedPrefix[0] = 0;
  s.cliticSuffix[0] = 0;
  s.stemStart = 0;
  s.stemLength = 0;
  const char mark = s.separator ? s.separator : char('=');
  const int tokenLength = int(std::strlen(token));
  int start = 0;
  int end = tokenLength - 1;
  while (start <= end && token[start] == mark) ++start;
  while (end >= start && token[end] == mark) --end;
  char typed[SPELLER_WORD_SIZE * 2];
  int n = 0;
  // A mark inside the word becomes a bit on the letter before it: with the default mark,
  // "foot=ball" gives "football" with bit 3 set. Marks at either end have been trimmed and set no
  // bit.
  r.extraMask.Clear();
  for (int p = start; p <= end; ++p) {
    if (token[p] == mark) {
      if (n > 0) r.extraMask.Set(unsigned(n - 1));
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

  // The current word in small letters.
  int letters = 0;
  int wildcards = 0;
  bool upperAccented = false;
  int length = 0;
  for (int p = 0; p < n; ++p) {
    const uint8_t c = uint8_t(typed[p]);
    if (IsWildcard(char(c))) ++wildcards;
    if (HasClass(c, CC_LETTER)) ++letters;
    if (IsUpperAccentedVowel(c)) upperAccented = true;
    if (c == '\'') r.status |= WRST_APOSTROPHE;
    // One typed character turns into the two letters "ij", so currentWord can grow longer than
    // typed and needs its own index. The extra letter is counted too, because the letter count
    // decides about SPRES_NO_WORD at the end.
    if (s.language == 11 && (c == 253 || c == 221) && length + 2 <= SPELLER_MAX_WORD) {
      s.currentWord[length++] = 'i';
      s.currentWord[length++] = 'j';
      ++letters;
      if (r.inputClass == CASE_INITIAL || r.inputClass == CASE_MIXED) {
        r.inputClass = CASE_MIXED;
        r.inputCase.word[0] |= 0x40000000u;
      }
      continue;
    }
    if (length < SPELLER_MAX_WORD) s.currentWord[length++] = char(FoldLower(c));
  }
  s.currentWord[length] = 0;
  s.wordLength = int16_t(length);
  if (s.language == 6 && (s.options & 0x80) && std::strstr(s.currentWord, "ss"))
    r.status |= WRST_DOUBLE_S;

  FindSeparators(s.currentWord, 0, length, s.positionMasks[0], s.positionMasks[1],
                 s.positionMasks[2], s.positionMasks[3]);
  // Checks whether each of the first 64 positions is either a typed capital or set in one of the
  // position masks. If so, and some capital was typed, the word is treated as all capitals. One
  // uncovered position withdraws the double-s note instead. A fully covered word of class
  // CASE_NONE keeps both its class and the note.
  if (s.language == 6 && (r.status & WRST_DOUBLE_S) && r.inputClass != CASE_ALL) {
    LetterMask covered = r.inputCase;
    for (const LetterMask& m : s.positionMasks) {
      covered.word[0] |= m.word[0];
      covered.word[1] |= m.word[1];
    }
    bool all = true;
    for (int p = 0; p < length && p < 64; ++p) all &= covered.Test(unsigned(p));
    if (all && r.inputClass != CASE_NONE) {
      r.inputCase = covered;
      r.inputClass = CASE_ALL;
    } else if (!all) {
      r.status &= ~WRST_DOUBLE_S;
    }
  }

  // A verify request is refused when the word is nothing but wildcards, a pattern request when it
  // holds any at all. VerifyToken turns 17 into SPRES_NOT_FOUND without a lookup.
  if (s.requestCode == SPREQ_VERIFY && wildcards == length) return 17;
  if (s.requestCode == SPREQ_PATTERN && wildcards) return 17;

  uint16_t result = SPRES_NOT_FOUND;
  if (s.requestCode == SPREQ_VERIFY && s.dictionary->ruleWordTable.Present() && wildcards == 0) {
    if (s.language == 5 && (s.options & 0x80) && upperAccented) return SPRES_NOT_FOUND;
    const uint8_t wholeClass = r.inputClass;
    const LetterMask wholeCase = r.inputCase;
    // The typed case of the whole word is stored before the rules run, so they can read it, and
    // again afterwards, so that it holds whatever they did to these fields.
    r.wholeClass = wholeClass;
    r.wholeCase = wholeCase;
    result = ApplyElisionRules(s);
    if (result == SPRES_FLAGGED) r.resultFlags |= RESULT_FLAGGED;
    r.wholeClass = wholeClass;
    r.wholeCase = wholeCase;
    // Without a prefix or suffix the word was not split, so its typed case is put back in full.
    if (!s.elidedPrefix[0] && !s.cliticSuffix[0]) {
      r.inputClass = wholeClass;
      r.inputCase = wholeCase;
    }
    if (s.elidedPrefix[0] || s.cliticSuffix[0]) {
      // The stem alone is the current word; the parts keep their own capitals.
      const int stemStart = s.stemStart;
      int stemLength = s.stemLength;
      // The stem's bounds come from the rules, so they are checked against the word before they
      // serve as offsets; a stem reaching past the end is cut short.
      if (stemStart < 0 || stemStart > length) return result;
      if (stemStart + stemLength > length) stemLength = length - stemStart;
      const int prefixLength = stemStart;
      const int suffixStart = stemStart + stemLength;
      // Classes are taken from the typed text, because currentWord is already folded. With
      // stemStart 2 and stemLength 5 in "L'homme", the prefix is 0..1, the stem 2..6 and the
      // suffix the empty range 7..6 with class CASE_NONE.
      r.prefixClass = PartClass(typed, 0, prefixLength - 1, r.prefixCase);
      r.suffixClass = PartClass(typed, suffixStart, n - 1, r.suffixCase);
      r.inputClass = PartClass(typed, stemStart, suffixStart - 1, r.inputCase);
      // A part such as "L'" has one letter, whose capital alone cannot tell an initial from all
      // capitals. A stem in all capitals settles it, and the same is done for a two-character
      // suffix below.
      if (prefixLength == 2 && r.prefixCase.Test(0) && r.inputClass == CASE_ALL)
        r.prefixClass = CASE_ALL;
      if (n - suffixStart == 2 && r.suffixClass != CASE_NONE && r.inputClass == CASE_ALL)
        r.suffixClass = CASE_ALL;
      // Source and destination are the same buffer, so this must be memmove. The word's length,
      // start and end are then changed to describe the stem alone.
      std::memmove(s.currentWord, s.currentWord + stemStart, size_t(stemLength));
      s.currentWord[stemLength] = 0;
      s.wordLength = int16_t(stemLength);
      s.wordStart = int16_t(start + stemStart);
      s.wordEnd = int16_t(s.wordStart + stemLength - 1);
    }
  }
  // A number or a single letter is reported as no word rather than as a misspelling. Wildcards and
  // a noted clitic are exempt, since the short text is then not all there is.
  if (result == SPRES_NOT_FOUND && letters <= 1 && wildcards == 0 && !(r.status & WRST_CLITIC))
    result = SPRES_NO_WORD;
  if (!r.extraMask.Empty()) s.verificationFlags |= SPVF_BREAK_MARKS;
  return result;
}

// Asks the attached lists and, on a hit, fills the match arrays with one entry, so that the later
// check of capitals handles it like a dictionary match.
uint16_t FindInWordLists(const char* word, int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  uint8_t caseClass = 0;
  LetterMask caseMask;
  const int16_t found =
      CheckUserDictionaries(word, length, s, r.inputClass, r.inputCase, caseClass, caseMask);
  if (found == -1) {
    // The note separates "excluded" from "absent": both return SPRES_NOT_FOUND, but LookUpWord,
    // VerifyCompound and VerifyToken read it to stop before they try another source.
    s.detail |= SPDET_EXCLUDED;
    return SPRES_NOT_FOUND;
  }
  if (found != SPRES_FOUND) return SPRES_NOT_FOUND;
  r.matchCount = 1;
  r.matchClass[0] = caseClass;
  r.matchCase[0] = caseMask;
  r.matchFlags[0] = 0;
  s.verificationFlags |= SPVF_WORD_LIST;
  return SPRES_FOUND;
}

// Tries the sources in order: word lists, cache, frequent words, main dictionary. The first hit
// wins, so a list entry's capitals take precedence. After a miss, languages 5 and 11 get a second
// try with accents restored or removed.
uint16_t LookUpWord(const char* word, int length, SpellerSession& s) {
  if (FindInWordLists(word, length, s) == SPRES_FOUND) return SPRES_FOUND;
  MainDictionary& d = *s.dictionary;
  WordResult& r = *s.wordResult;
  if ((s.detail & SPDET_EXCLUDED) || length > d.maxWordLength) return SPRES_NOT_FOUND;
  // An exact verify request passes over the cache and the frequent words and goes straight to the
  // main dictionary.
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
  if (FindInMainDictionary(word, length, s) == SPRES_FOUND) {
    r.resultFlags |= RESULT_FROM_BLOCKS;
    if (d.wordFlags & 0x10) {
      s.detail |= SPDET_FLAGGED;
      r.resultFlags |= RESULT_FLAGGED;
      OrderMatches(r);
      return SPRES_FLAGGED;
    }
    // The word exists but may not stand alone, so it counts as not found; the flag tells
    // VerifyCompound to analyse it as a compound.
    if (d.wordFlags & 0x20) {
      s.verificationFlags |= SPVF_COMPOUND_ONLY;
      return SPRES_NOT_FOUND;
    }
    // Words carrying any of these flags are not cached. The cache is given a class but no mask, so
    // a single mixed-case match is left out too, as its capitals could not be described. Several
    // matches are stored as CASE_NONE.
    if (!(d.wordFlags & (0x01 | 0x10 | 0x20 | 0x40))) {
      const uint8_t caseClass = r.matchCount == 1 ? r.matchClass[0] : uint8_t(CASE_NONE);
      if (caseClass != CASE_MIXED && StoreInCache(word, length, caseClass, s) == SPRES_FOUND)
        r.resultFlags |= RESULT_CACHED;
    }
    OrderMatches(r);
    return SPRES_FOUND;
  }
  if (d.wordFlags & 0x20) s.verificationFlags |= SPVF_COMPOUND_ONLY;
  if (s.language == 5 && (s.options & 0x80)) {
    // Capitals may be written without their accents.
    if (r.inputClass == CASE_NONE) return SPRES_NOT_FOUND;
    if (r.inputClass == CASE_INITIAL && !HasClass(uint8_t(word[0]), CC_VOWEL))
      return SPRES_NOT_FOUND;
    return RestoreCapitalAccents(word, length, s);
  }
  if (s.language == 11) {
    char plain[SPELLER_WORD_SIZE];
    SetText(plain, sizeof plain, word, length);
    StripAccents(plain, 3, s);
    // A second lookup is made only if stripping changed something. The comparison and the lookup
    // both keep the old length. The plain form stays as the alternative when it is found and is
    // removed when it is not.
    if (std::memcmp(plain, word, size_t(length)) != 0) {
      s.ClearAlternatives();
      AddAlternative(plain, length, s);
      if (FindInMainDictionary(plain, length, s) == SPRES_FOUND) {
        r.status |= WRST_UNACCENTED;
        return SPRES_CHANGED;
      }
      s.ClearAlternatives();
    }
  }
  return SPRES_NOT_FOUND;
}

// Compares the lower copy of the token with the word that was checked, then rebuilds the copy from
// prefix, word and suffix. Callers that need the copy as PrepareWord made it must read it first.
void RebuildLowerCopy(const char* token, SpellerSession& s) {
  const int tokenLength = int(std::strlen(token));
  if (s.wordStart == 0 && CompareText(s.lowerCopy, s.currentWord) != 0) {
    s.detail |= SPDET_LOWER_DIFFERS;
    const DictSection& list = s.dictionary->doubledWordList;
    if (list.Present() &&
        IsInWordList(s.currentWord, reinterpret_cast<const char*>(list.Bytes())) == 1) {
      s.detail &= ~SPDET_LOWER_DIFFERS;
      s.wordFlags = 0;
    }
  }
  // Characters after the word, such as an uncounted mark, leave the lower copy empty instead of
  // rebuilt.
  if (s.wordEnd != tokenLength - 1) {
    s.lowerCopy[0] = 0;
    return;
  }
  char joined[SPELLER_WORD_SIZE * 2];
  int n = 0;
  for (const char* part : {s.elidedPrefix, s.currentWord, s.cliticSuffix}) {
    const int m = int(std::strlen(part));
    // A part that would pass the maximum length is left out with everything after it, so the
    // joined text stays within bounds.
    if (n + m > SPELLER_MAX_WORD) break;
    std::memcpy(joined + n, part, size_t(m));
    n += m;
  }
  joined[n] = 0;
  FoldLowerCopy(joined, s.lowerCopy, n - 1);
}

// Searches a list of words separated by spaces for a whole entry: "an" does not match "and",
// because the lengths must agree before the bytes are compared. An empty word counts as present.
int IsInWordList(const char* word, const char* list) {
  const size_t n = std::strlen(word);
  if (n == 0) return 1;
  for (const char* p = list; *p;) {
    while (*p == ' ') ++p;
    const char* e = p;
    while (*e && *e != ' ') ++e;
    if (size_t(e - p) == n && std::memcmp(p, word, n) == 0) return 1;
    p = e;
  }
  return 0;
}

// Turns a successful lookup into a verdict: first the notes for particular languages and flagged
// words, then the capitals of the word, its alternative or its three parts. SPRES_CHANGED means
// that a corrected form is at hand.
uint16_t FinishFoundWord(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  MainDictionary& d = *s.dictionary;
  // These tests must precede RebuildLowerCopy, which rewrites or empties the lower copy they read.
  if (s.language == 16) {
    if (CompareText(s.lowerCopy, "a") == 0 && (r.extra & 1)) s.wordFlags |= SPWF_A;
    if (CompareText(s.lowerCopy, "an") == 0 && r.extra == 0) s.wordFlags |= SPWF_AN;
  }
  RebuildLowerCopy(token, s);
  uint16_t verdict = SPRES_FOUND;
  if (s.language != 16) {
    if ((r.status & WRST_ELIDED) && (d.wordFlags & 0x02)) s.detail |= SPDET_PREFIX_WORD;
    // Compounds, words with elided or clitic parts and words from a user list are exempt. For the
    // last, d.wordFlags need not describe the word, as FindInWordLists does not set it.
    if ((d.wordFlags & 0x01) && !(r.resultFlags & RESULT_COMPOUND) &&
        !(r.status & (WRST_CLITIC | WRST_ELIDED)) && !(s.verificationFlags & SPVF_WORD_LIST)) {
      s.detail |= SPDET_FLAGGED;
      r.resultFlags |= RESULT_FLAGGED;
      verdict = (r.resultFlags & RESULT_CORRECTED) ? SPRES_CHANGED : SPRES_FLAGGED;
    }
    // For a compound accepted as written, the split position is added as a capital to the first
    // match, which becomes the sole match, of mixed class.
    if (s.language == 6 && s.compoundArea && (s.compoundArea->notes & CPN_AS_WRITTEN) &&
        (r.resultFlags & RESULT_COMPOUND) && !s.positionMasks[0].Empty()) {
      const CompoundArea& area = *s.compoundArea;
      if (r.matchCount == 0) r.matchCount = 1;
      r.matchCase[0].Set(area.splitPosition);
      r.matchClass[0] = CASE_MIXED;
      r.matchCount = 1;
    }
  }
  if (s.language == 11 && s.currentWord[0] == 'i' && s.currentWord[1] == 'j' && r.matchCount) {
    const int length = int(std::strlen(s.currentWord));
    // Any homograph written as typed will do, not only the first.
    bool same = r.inputClass == CASE_ALL;
    for (uint8_t i = 0; i < r.matchCount; ++i)
      same |= r.matchClass[i] == r.inputClass || r.inputCase == r.matchCase[i];
    if (same) {
      ApplyCaseClass(s.currentWord, length, r.inputClass, r.inputCase, 0);
      return SPRES_FOUND;
    }
    // No match fits the typed capitals, so the first match supplies the correct ones. Both ways
    // out of this block return directly and skip the general check of capitals below.
    char written[SPELLER_WORD_SIZE];
    SetText(written, sizeof written, s.currentWord, length);
    ApplyCaseClass(written, length, r.matchClass[0], r.matchCase[0], 0);
    s.ClearAlternatives();
    AddAlternative(written, length, s);
    s.detail |= SPDET_CORRECTED;
    r.resultFlags |= RESULT_CORRECTED;
    return SPRES_CHANGED;
  }
  uint16_t capitals = SPRES_FOUND;
  if ((!s.elidedPrefix[0] && !s.cliticSuffix[0]) || (s.detail & SPDET_FLAGGED)) {
    // When a correction exists, its capitals are the ones to settle, since that is the form
    // offered. The exception is a correction already noted in s.detail for a token with a period,
    // where currentWord is resolved instead.
    const bool onAlternative = (r.resultFlags & RESULT_CORRECTED) && s.alternativeCount > 0 &&
                               !((s.detail & SPDET_CORRECTED) && s.tokenFlags[TOKEN_PERIOD]);
    capitals = onAlternative ? ResolveAlternative(s) : ResolveCapitals(s.currentWord, s);
  } else {
    capitals = ElisionVerdict(s);
  }
  // A problem with the capitals outranks the flagged verdict, which is returned only when they are
  // right.
  return capitals == SPRES_FOUND ? verdict : capitals;
}

// Returns 1 for digits followed by one of the four ordinal endings, in capitals or not. An empty
// out then means the ending was right; otherwise out holds the corrected ordinal. For 0 the text
// is no ordinal at all. The out buffer needs room for the text and a zero.
int CheckOrdinal(const char* token, char* out, int start, int end) {
  out[0] = 0;
  if (start < 0 || end < start) return 0;
  char folded[SPELLER_WORD_SIZE];
  const int n = end - start + 1;
  if (n > SPELLER_MAX_WORD) return 0;
  for (int i = 0; i < n; ++i) folded[i] = char(FoldLower(uint8_t(token[start + i])));
  folded[n] = 0;
  int digits = 0;
  while (digits < n && folded[digits] >= '0' && folded[digits] <= '9') ++digits;
  if (digits == 0 || n - digits != 2) return 0;
  const char* ending = folded + digits;
  static const char* const kEndings[] = {"th", "st", "nd", "rd"};
  bool known = false;
  for (const char* e : kEndings) known |= std::strcmp(ending, e) == 0;
  if (!known) return 0;
  const char last = folded[digits - 1];
  const char tens = digits >= 2 ? folded[digits - 2] : 0;
  const char* correct = "th";
  // A tens digit of 1 keeps "th" whatever the last digit: "112nd" becomes "112th". In "22th" the
  // tens digit is 2 and the last 2, so the result is "22nd".
  if (tens != '1') {
    if (last == '1') correct = "st";
    if (last == '2') correct = "nd";
    if (last == '3') correct = "rd";
  }
  if (std::strcmp(ending, correct) == 0) return 1;
  std::memcpy(out, folded, size_t(digits));
  std::memcpy(out + digits, correct, 3);
  return 1;
}

// Looks up each piece between separators as a word with its own capitals and succeeds only if all
// are found. The pieces' cases are then combined into one match for the whole text.
uint16_t CheckParts(const char* text, char separator, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const uint16_t keptCode = s.requestCode;
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  // Nested lookups run as plain verification. The loop leaves by break and never by return, so the
  // request code and input case are always restored below.
  s.requestCode = SPREQ_VERIFY;
  const int length = int(std::strlen(text));
  // The typed capitals of the whole text, by position.
  LetterMask combined;
  LetterMask initials;
  uint8_t firstClass = 0;
  uint8_t otherClass = 0;
  bool all = true;
  int parts = 0;
  // The condition allows from to equal length, so that a separator at the end yields an empty last
  // piece: "well-" fails on it. Two separators in a row fail in the same way.
  for (int from = 0; from <= length;) {
    int to = from;
    while (to < length && text[to] != separator) ++to;
    const int n = std::min(to - from, int(SPELLER_MAX_WORD));
    if (n <= 0) {
      all = false;
      break;
    }
    char part[SPELLER_WORD_SIZE];
    std::memset(part, 0, sizeof part);
    for (int i = 0; i < n; ++i) part[i] = char(FoldLower(uint8_t(text[from + i])));
    // Moves the typed capitals to positions within the piece: in "New-York" the second piece
    // starts at 4, so bit 4 becomes bit 0. Positions from 64 on are beyond the mask.
    LetterMask partCase;
    for (int i = 0; i < n && from + i < 64; ++i)
      if (keptCase.Test(unsigned(from + i))) partCase.Set(unsigned(i));
    uint8_t partClass = CASE_NONE;
    {
      // The piece was folded, so its capitals are written back into a copy to have its class
      // measured like that of any typed word.
      char written[SPELLER_WORD_SIZE];
      std::memcpy(written, part, size_t(n) + 1);
      ApplyCaseClass(written, n, CASE_MIXED, partCase, 0);
      LetterMask m;
      partClass = GetCaseClass(written, 0, n - 1, m);
    }
    r.inputClass = partClass;
    r.inputCase = partCase;
    uint16_t found = LookUpWord(part, n, s);
    // Tests the caller's request code, as s.requestCode now says verify. Each piece found for this
    // request becomes a suggestion, even if a later piece fails.
    if (found != SPRES_NOT_FOUND && keptCode == SPREQ_SUGGEST + 2) {
      if (s.language == 16 && (r.extra & 0x20)) {
        found = SPRES_NOT_FOUND;
      } else {
        AddSuggestion(part, n, r.matchCount ? r.matchClass[0] : uint8_t(CASE_NONE),
                      r.matchCount ? r.matchCase[0] : LetterMask(), s);
      }
    }
    if (found == SPRES_NOT_FOUND) {
      all = false;
      break;
    }
    uint8_t matchClass = r.matchCount ? r.matchClass[0] : uint8_t(CASE_NONE);
    const LetterMask matchCase = r.matchCount ? r.matchCase[0] : LetterMask();
    for (int i = 0; i < n && from + i < 64; ++i)
      if (matchCase.Test(unsigned(i))) combined.Set(unsigned(from + i));
    // An initial capital typed on a piece stored in small letters is accepted: its position joins
    // the combined mask, so "Well-Known" is not judged against two small-letter words.
    if (partCase.Test(0) && matchClass == CASE_NONE) {
      matchClass = CASE_INITIAL;
      initials.Set(unsigned(from));
    }
    if (parts == 0)
      firstClass = matchClass;
    else if (matchClass > otherClass)
      otherClass = matchClass;
    ++parts;
    from = to + 1;
    if (to >= length) break;
  }
  r.inputClass = keptClass;
  r.inputCase = keptCase;
  uint16_t result = SPRES_NOT_FOUND;
  if (all && parts > 0) {
    r.matchCount = 1;
    combined.word[0] |= initials.word[0];
    combined.word[1] |= initials.word[1];
    r.matchCase[0] = combined;
    // The first piece is weighed against the highest class among the rest. Initial followed by
    // small stays initial ("Well-known"), all capitals throughout stays all capitals, and a
    // mixture such as "well-Known" is mixed.
    uint8_t cls = CASE_MIXED;
    if (firstClass == CASE_NONE && otherClass == CASE_NONE) cls = CASE_NONE;
    if (firstClass == CASE_INITIAL && otherClass == CASE_NONE) cls = CASE_INITIAL;
    if (firstClass == CASE_ALL && (otherClass == CASE_ALL || parts == 1)) cls = CASE_ALL;
    r.matchClass[0] = cls;
    result = SPRES_FOUND;
    if (keptCode == SPREQ_VERIFY) {
      // The verdict on the capitals of the whole written text.
      char whole[SPELLER_WORD_SIZE];
      SetText(whole, sizeof whole, s.currentWord, int(std::strlen(s.currentWord)));
      result = ResolveCapitals(whole, s);
    }
  }
  // Cleared so that points left by the lookup of one piece are not taken for positions in the
  // whole text.
  s.hyphenationPoints.Clear();
  s.requestCode = keptCode;
  return result;
}

// Tries the word with its hyphens removed first, which yields a correction, and then the pieces
// between them, which yields SPRES_FLAGGED when all are words. A word without hyphens, or made of
// nothing else, is turned away.
uint16_t CheckWithoutHyphens(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const char* word = s.currentWord;
  const int length = int(std::strlen(word));
  char joined[SPELLER_WORD_SIZE];
  int n = 0;
  for (int i = 0; i < length; ++i)
    if (word[i] != '-') joined[n++] = word[i];
  joined[n] = 0;
  if (n == 0 || n == length) return SPRES_NOT_FOUND;
  // The capitals of the letters that remain.
  LetterMask joinedCase;
  // The mask is closed up along with the letters: the capitals of "E-Mail" at 0 and 2 move to 0
  // and 1 in "email".
  for (int i = 0, j = 0; i < length; ++i) {
    if (word[i] == '-') continue;
    if (r.inputCase.Test(unsigned(i))) joinedCase.Set(unsigned(j));
    ++j;
  }
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  r.inputCase = joinedCase;
  const uint16_t found = LookUpWord(joined, n, s);
  if (found != SPRES_NOT_FOUND) {
    s.ClearAlternatives();
    AddAlternative(joined, n, s);
    // Set before FinishFoundWord so that it settles the capitals of the joined alternative. Its
    // verdict is not needed, since removing the hyphens makes this a change in any case.
    r.resultFlags |= RESULT_CORRECTED;
    s.verificationFlags |= SPVF_HYPHEN_PARTS;
    FinishFoundWord(token, s);
    r.inputClass = keptClass;
    r.inputCase = keptCase;
    return SPRES_CHANGED;
  }
  r.inputClass = keptClass;
  r.inputCase = keptCase;
  const uint16_t parts = CheckParts(word, '-', s);
  if (parts == SPRES_FOUND || parts == SPRES_CHANGED) {
    s.verificationFlags |= SPVF_HYPHEN_PARTS;
    return SPRES_FLAGGED;
  }
  return parts;
}

// Looks the word up whole and turns to compound analysis when that fails. The compound area is
// reset first, because the steps below read its notes and form as results of this word.
uint16_t VerifyCompound(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  CompoundArea& area = *s.compoundArea;
  for (CompoundSplit& split : area.splits) split = CompoundSplit{};
  area.ClearSplit();
  area.status = area.notes = 0;
  const char* word = s.currentWord;
  const int length = int(std::strlen(word));
  uint16_t result = LookUpWord(word, length, s);
  // In language 6 a small-letter word that was not found gets no compound analysis, unless it
  // starts with a digit or the dictionary knows it as a compound-only word.
  if (s.language == 6 && result == SPRES_NOT_FOUND && r.inputClass == CASE_NONE &&
      !HasClass(uint8_t(word[0]), CC_DIGIT) && !(s.verificationFlags & SPVF_COMPOUND_ONLY))
    return SPRES_NOT_FOUND;
  // A find in a user list, or of a word ending in a period, is final and is not examined for
  // compound or joined forms.
  if (result != SPRES_NOT_FOUND &&
      ((s.verificationFlags & SPVF_WORD_LIST) || (length > 0 && word[length - 1] == '.')))
    return result;
  bool compound = false;
  if (result == SPRES_NOT_FOUND && (s.verificationFlags & SPVF_COMPOUND_ONLY)) {
    result = s.language == 6 ? AnalyseSharpS(s) : AnalyseCompound(s);
    compound = result != SPRES_NOT_FOUND;
  } else if (result == SPRES_NOT_FOUND) {
    if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
    result = AnalyseCompound(s);
    if (result != SPRES_NOT_FOUND) {
      compound = true;
      r.resultFlags |= RESULT_COMPOUND;
      if (s.language == 11) r.status &= ~WRST_STRIPPED;
    }
  }
  if (result == SPRES_NOT_FOUND) {
    if (std::strchr(word, '-') || std::strchr(word, '\'')) {
      result = AnalyseHyphenatedCompound(s);
      if (result != SPRES_NOT_FOUND) {
        compound = true;
        // A rebuilt form is always a change. The letter notes alone count as one only when a
        // correction was recorded.
        if (area.notes & CPN_REBUILT)
          result = SPRES_CHANGED;
        else if (area.notes & (CPN_THIRD_LETTER | CPN_TWO_LETTERS))
          result = (r.resultFlags & RESULT_CORRECTED) ? SPRES_CHANGED : SPRES_FOUND;
      }
    }
    if (result == SPRES_NOT_FOUND && s.language == 6) {
      result = AnalyseSharpS(s);
      compound = result != SPRES_NOT_FOUND;
    }
    if (result == SPRES_NOT_FOUND && s.language == 11 && (r.status & WRST_STRIPPED) &&
        s.alternativeCount) {
      // AnalyseCompound takes its word from the session, so the stripped spelling is put into
      // currentWord for that one call. The typed spelling is back in place before either return.
      char held[SPELLER_WORD_SIZE];
      SetText(held, sizeof held, s.Alternative(0), int(std::strlen(s.Alternative(0))));
      char written[SPELLER_WORD_SIZE];
      SetText(written, sizeof written, s.currentWord, length);
      SetText(s.currentWord, sizeof s.currentWord, held, int(std::strlen(held)));
      const uint16_t again = AnalyseCompound(s);
      SetText(s.currentWord, sizeof s.currentWord, written, length);
      r.status &= ~WRST_STRIPPED;
      if (again == SPRES_NOT_FOUND) return SPRES_NOT_FOUND;
      r.resultFlags |= RESULT_COMPOUND;
      r.status |= WRST_UNACCENTED;
      return SPRES_CHANGED;
    }
    if (result == SPRES_NOT_FOUND) return SPRES_NOT_FOUND;
  }
  if (compound && result == SPRES_CHANGED && !(s.detail & SPDET_COMPOUND_FORM)) {
    if (s.language == 6 && (area.notes & CPN_AS_WRITTEN) && !area.form[0]) return SPRES_NOT_FOUND;
    if (area.form[0]) {
      if (area.notes & CPN_TWO_LETTERS) s.verificationFlags |= SPVF_CHANGED_KIND1;
      if (area.notes & CPN_THIRD_LETTER) s.verificationFlags |= SPVF_CHANGED_KIND2;
      const int formLength = int(std::strlen(area.form));
      // A break form is kept apart in changedWord and becomes the alternative only if there is
      // none. Any other form replaces the alternatives and sets SPDET_COMPOUND_FORM, which forces
      // SPRES_CHANGED at the end.
      if (area.notes & CPN_BREAK_FORM) {
        SetText(s.changedWord, sizeof s.changedWord, area.form, formLength);
        s.verificationFlags |= SPVF_CHANGED_WORD;
        if (s.alternativeCount == 0) AddAlternative(area.form, formLength, s);
      } else {
        s.ClearAlternatives();
        AddAlternative(area.form, formLength, s);
        s.detail |= SPDET_COMPOUND_FORM;
      }
      r.resultFlags |= RESULT_CORRECTED;
    }
    r.resultFlags |= RESULT_COMPOUND;
  }
  if (compound || (s.detail & SPDET_COMPOUND_FORM)) {
    const uint16_t rebuilt = RebuildCompoundForm(s);
    // A flagged result is kept even when the form was rebuilt, so the flag is not hidden by the
    // change.
    if (rebuilt == SPRES_CHANGED && result != SPRES_FLAGGED) result = rebuilt;
  } else if (s.language == 13 && result != SPRES_NOT_FOUND) {
    const uint16_t joined = CheckJoinVariants(s);
    if (result != SPRES_FLAGGED && joined != SPRES_NOT_FOUND) result = joined;
  }
  if (result != SPRES_NOT_FOUND && !(s.verificationFlags & SPVF_COMPOUND_ONLY) &&
      (s.verificationFlags & SPVF_CHANGED_WORD))
    s.hyphenationPoints.Clear();
  if (s.detail & SPDET_COMPOUND_FORM) result = SPRES_CHANGED;
  return result;
}

// Tests the joined variants of the first alternative, or of the current word if there is none. On
// success the variant goes to changedWord and the dictionary's flags stay as the search left them;
// on failure flags and input case are restored.
uint16_t CheckJoinVariants(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  MainDictionary& d = *s.dictionary;
  char word[SPELLER_WORD_SIZE];
  const char* source = s.alternativeCount ? s.Alternative(0) : s.currentWord;
  const int length = int(std::strlen(source));
  SetText(word, sizeof word, source, length);
  char variant[SPELLER_WORD_SIZE + 1];
  const uint16_t keptFlags = d.wordFlags;
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  LetterMask marks = s.hyphenationPoints;
  const uint16_t found = TryJoinVariants(word, variant, marks, 1, length, s);
  if (found == SPRES_FOUND && r.matchCount != 2) {
    SetText(s.changedWord, sizeof s.changedWord, variant, int(std::strlen(variant)));
    s.verificationFlags |= SPVF_CHANGED_WORD;
    // Uses the flags saved beforehand, because the search for variants can overwrite d.wordFlags.
    s.verificationFlags |= (keptFlags & 0x40) ? SPVF_CHANGED_KIND1 : SPVF_CHANGED_KIND2;
    if (!(keptFlags & 0x40)) s.changedFormPoints = s.hyphenationPoints;
    return SPRES_FOUND;
  }
  d.wordFlags = keptFlags;
  r.inputClass = keptClass;
  r.inputCase = keptCase;
  return SPRES_NOT_FOUND;
}

// Runs the whole check of one token. Each fallback is reached only if the steps before it gave no
// final answer, so their order sets which reading of an ambiguous token wins.
uint16_t VerifyToken(const char* token, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const MainDictionary& d = *s.dictionary;
  const uint16_t prepared = PrepareWord(token, s);
  if (prepared == 17) return SPRES_NOT_FOUND;
  const int tokenLength = int(std::strlen(token));
  // Must come before the SPRES_NO_WORD branch, which would otherwise claim this single letter.
  if (s.language == 16 && tokenLength == 1 && (token[0] == 'i' || token[0] == 'I')) {
    // The pronoun is written with a capital; any other single letter is no
    // word.
    if (token[0] == 'I') return SPRES_FOUND;
    s.ClearAlternatives();
    AddAlternative("I", 1, s);
    s.detail |= SPDET_CORRECTED;
    r.resultFlags |= RESULT_CORRECTED;
    return SPRES_CHANGED;
  }
  if (prepared == SPRES_NO_WORD) {
    // Numbers and single letters can still be entries of a user list, so the lists are asked
    // before the token is dismissed as no word.
    if (FindInWordLists(s.currentWord, s.wordLength, s) == SPRES_FOUND) return SPRES_FOUND;
    if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
    char folded[SPELLER_WORD_SIZE];
    FoldLowerCopy(token, folded, tokenLength - 1);
    if (CompareText(folded, s.lowerCopy) != 0)
      SetText(s.lowerCopy, sizeof s.lowerCopy, folded, int(std::strlen(folded)));
    else
      s.detail |= SPDET_LOWER_DIFFERS;
    return (s.detail & SPDET_CORRECTED) ? SPRES_CHANGED : SPRES_NO_WORD;
  }
  if (prepared == SPRES_CHANGED && (r.status & WRST_ORDINAL)) return SPRES_CHANGED;

  uint16_t result = SPRES_NOT_FOUND;
  // With a prefix filter the word takes the compound path. With a rule table, PrepareWord has
  // already produced the answer for a verify request. Otherwise a plain lookup decides.
  if (d.prefixFilter.Present())
    result = VerifyCompound(s);
  else if (d.ruleWordTable.Present() && s.requestCode == SPREQ_VERIFY)
    result = prepared;
  else
    result = LookUpWord(s.currentWord, s.wordLength, s);

  bool periodStep = s.tokenFlags[TOKEN_PERIOD] && !s.cliticSuffix[0];
  if (result != SPRES_NOT_FOUND) {
    // The result is ignored: the call is made for the changed form it may record in the session.
    if (s.language == 13 && !s.hyphenationFlag) CheckJoinVariants(s);
    if (s.language == 5 && (s.options & 0x80) && IsUpperAccentedVowel(uint8_t(token[0]))) {
      result = SPRES_NOT_FOUND;
    } else {
      const uint16_t verdict = FinishFoundWord(token, s);
      // A change from either the lookup or the capitals makes the whole a change. Otherwise a
      // verdict of SPRES_FOUND leaves the lookup's own result standing, so a flagged word stays
      // flagged.
      if (verdict == SPRES_CHANGED || result == SPRES_CHANGED)
        result = SPRES_CHANGED;
      else if (verdict != SPRES_FOUND)
        result = verdict;
    }
  }

  if (result == SPRES_NOT_FOUND && s.language == 16) {
    char ordinal[SPELLER_WORD_SIZE];
    if (CheckOrdinal(token, ordinal, s.wordStart, s.wordEnd)) {
      r.status |= WRST_ORDINAL;
      // An empty buffer means that the ordinal was already right, so there is nothing to offer.
      if (!ordinal[0]) return SPRES_FOUND;
      s.ClearAlternatives();
      AddAlternative(ordinal, int(std::strlen(ordinal)), s);
      s.detail |= SPDET_ORDINAL;
      r.resultFlags |= RESULT_CORRECTED;
      return SPRES_CHANGED;
    }
  }

  const int length = int(std::strlen(s.currentWord));
  // Runs even if the word was found without its period, and a find with the period takes
  // precedence. The length test leaves room for the period and the closing zero.
  if (periodStep && length < SPELLER_MAX_WORD) {
    // Abbreviations are stored with their period.
    const bool compoundForm = (s.detail & SPDET_COMPOUND_FORM) != 0;
    s.detail &= ~SPDET_COMPOUND_FORM;
    char first[SPELLER_WORD_SIZE];
    // The first alternative is copied because the second lookup and FinishFoundWord may clear the
    // list. If the form with a period fails, the copy restores the earlier correction.
    SetText(first, sizeof first, s.Alternative(0), int(std::strlen(s.Alternative(0))));
    const bool hadAlternative = s.alternativeCount > 0 && (r.resultFlags & RESULT_CORRECTED);
    const uint16_t firstResult = result;
    s.currentWord[length] = '.';
    s.currentWord[length + 1] = 0;
    uint16_t again = LookUpWord(s.currentWord, length + 1, s);
    if (again != SPRES_NOT_FOUND) {
      const uint16_t verdict = FinishFoundWord(token, s);
      // The form with its period is right as typed, so a correction noted for the form without it
      // is withdrawn.
      if (verdict == SPRES_FOUND && !(r.resultFlags & RESULT_CORRECTED)) {
        s.detail &= ~SPDET_CORRECTED;
        s.ClearAlternatives();
      }
      return verdict == SPRES_FOUND ? again : verdict;
    }
    if (compoundForm) s.detail |= SPDET_COMPOUND_FORM;
    s.currentWord[length] = 0;
    if (hadAlternative && firstResult == SPRES_CHANGED) {
      s.ClearAlternatives();
      AddAlternative(first, int(std::strlen(first)), s);
      r.resultFlags |= RESULT_CORRECTED;
      return SPRES_CHANGED;
    }
    if (firstResult != SPRES_NOT_FOUND) return firstResult;
  }

  if (result == SPRES_NOT_FOUND && std::strchr(s.currentWord, '.')) {
    const uint16_t abbreviation = CheckAbbreviation(token, s);
    if (abbreviation != SPRES_NOT_FOUND) return abbreviation;
  }

  if (result == SPRES_NOT_FOUND && (s.language == 16 || s.language == 9 || s.language == 8) &&
      std::strchr(s.currentWord, '-') && !s.cliticSuffix[0] && !s.elidedPrefix[0])
    result = CheckWithoutHyphens(token, s);
  // Drops alternatives left by attempts that failed, so that a word reported as not found carries
  // no correction.
  if (result == SPRES_NOT_FOUND) {
    RebuildLowerCopy(token, s);
    s.ClearAlternatives();
  }
  return result;
}

}  // namespace spelling
