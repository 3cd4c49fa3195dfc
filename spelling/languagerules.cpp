/*
 * Decides whether a word that is not in the word lists or dictionary as a whole can still stand as
 * a prefix with apostrophe, a stem and a clitic, and what correction to offer if not.
 * ApplyElisionRules drives this: it tries the whole word, then the prefix, then the clitic, then
 * spellings with a missing or needless apostrophe. The pieces travel in the session (elidedPrefix,
 * cliticSuffix, stemStart, stemLength, clitic), and the rules read the part of speech of the
 * latest lookup, so the order of calls matters. Languages 5, 8, 9 and 12 take the French, Spanish,
 * Italian and Portuguese branches. The last functions work on compounds whose parts meet in two
 * vowels.
 */
#include "spelling/languagerules.h"

#include <cstring>

#include "foundation/byteorder.h"
#include "spelling/compound.h"
#include "spelling/elision.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/verification.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

bool IsVowel(uint8_t c) {
  return HasClass(c, CC_VOWEL);
}

bool IsVowelOrH(uint8_t c) {
  return HasClass(c, CC_VOWEL | CC_LETTER_H);
}

bool FromWordList(const SpellerSession& s) {
  return (s.verificationFlags & SPVF_WORD_LIST) != 0;
}

bool EndsWith(const char* word, int length, const char* ending) {
  const int n = int(std::strlen(ending));
  return length >= n && std::memcmp(word + length - n, ending, size_t(n)) == 0;
}

// Copies at most size - 1 letters and always ends them with a zero; a negative length gives an
// empty text. The copy is a memcpy, so text must not overlap destination.
void SetText(char* destination, size_t size, const char* text, int length) {
  if (length < 0) length = 0;
  if (size_t(length) >= size) length = int(size) - 1;
  std::memcpy(destination, text, size_t(length));
  destination[length] = 0;
}

// Makes text (of length letters) the only alternative.
void SetAlternative(SpellerSession& s, const char* text, int length) {
  // The list is cleared before the length is tested, so a length out of range leaves no
  // alternatives at all.
  s.ClearAlternatives();
  if (length > 0 && length <= SPELLER_MAX_WORD) AddAlternative(text, length, s);
}

// The alternative text + suffix.
void SetJoinedAlternative(SpellerSession& s, const char* text, int length, const char* suffix) {
  char form[SPELLER_WORD_SIZE];
  const int n = int(std::strlen(suffix));
  // A joined form that would be too long returns before anything is cleared, so earlier
  // alternatives stay.
  if (length < 0 || length + n > SPELLER_MAX_WORD) return;
  std::memcpy(form, text, size_t(length));
  std::memcpy(form + length, suffix, size_t(n));
  form[length + n] = 0;
  SetAlternative(s, form, length + n);
}

uint8_t PlainVowel(uint8_t c) {
  static const char* const kGroups[] = {"a\xE0\xE1\xE2\xE3\xE4", "e\xE8\xE9\xEA\xEB",
                                        "i\xEC\xED\xEE\xEF", "o\xF2\xF3\xF4\xF5\xF6",
                                        "u\xF9\xFA\xFB\xFC"};
  // The first letter of a group is its plain vowel, so 0xE9 gives e. Zero is kept out because
  // strchr would match it with the end of the first group.
  for (const char* g : kGroups)
    if (c && std::strchr(g, char(c))) return uint8_t(g[0]);
  return c;
}

// The Portuguese stressed forms of a final vowel before a clitic.
uint8_t Circumflex(uint8_t c) {
  // In Latin-1 only e and o get a circumflex here; a and i get an acute.
  switch (c) {
    case 'e':
      return 0xEA;
    case 'o':
      return 0xF4;
    case 'a':
      return 0xE1;
    case 'i':
      return 0xED;
    default:
      return c;
  }
}

// Relies on the numeric order of the request codes: SPREQ_SUGGEST and all codes above it count as
// the suggestion phase.
bool InSuggestionPhase(const SpellerSession& s) {
  return s.requestCode >= SPREQ_SUGGEST;
}

// The working copy of the word for one run of ApplyElisionRules. prefixFound is also set when the
// prefix is the whole word and elidedPrefix stays empty, so code that needs a stem must test both.
struct RuleContext {
  char word[SPELLER_WORD_SIZE] = {};
  int length = 0;
  bool prefixFound = false;
};

// Judges the start of a stem that was found behind an apostrophe. A refusal is SPRES_FLAGGED with
// SPDET_RULE_NOTE, not SPRES_NOT_FOUND, which is kept for excluded or empty stems.
uint16_t CheckElisionLetter(const char* stem, int length, SpellerSession& s) {
  if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
  if (length < 1) return SPRES_NOT_FOUND;
  const WordResult& r = *s.wordResult;
  const uint8_t first = uint8_t(stem[0]);
  const uint8_t second = length > 1 ? uint8_t(stem[1]) : 0;
  if (s.language == 9) {
    // A vowel other than i, or an h, fits unless the prefix has requirement bit 0x40 or is c'
    // before a letter outside CC_LETTER_E_I. Stems starting with i or a consonant go on to the
    // test of the second letter: "ira" passes, "ieri" is flagged.
    if (IsVowelOrH(first) && first != 'i') {
      const bool cBefore =
          CompareText(s.elidedPrefix, "c'") == 0 && !HasClass(first, CC_LETTER_E_I);
      if ((r.prefixRequirement & 0x40) || cBefore) {
        s.detail |= SPDET_RULE_NOTE;
        return SPRES_FLAGGED;
      }
      return SPRES_FOUND;
    }
    if (!IsVowel(second)) return SPRES_FOUND;
    s.detail |= SPDET_RULE_NOTE;
    return SPRES_FLAGGED;
  }
  if (s.language == 5) {
    // A dictionary stem has already been matched with the prefix by its part of speech in
    // FindElidedPrefix. A word-list stem skipped that test, so its first letter is tested here.
    if (IsVowelOrH(first) || !FromWordList(s)) return SPRES_FOUND;
    s.detail |= SPDET_RULE_NOTE;
    return SPRES_FLAGGED;
  }
  return SPRES_FOUND;
}

// Handles a stem that was not found behind a known prefix. French may accept it after restoring
// accents on capitals; Italian tries the word without its apostrophe; languages other than 5 and 9
// get RULE_STOP, which ends the prefix search.
uint16_t CheckElidedRemainder(const char* stem, int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  if (length < 1 || !IsVowelOrH(uint8_t(stem[0]))) s.detail |= SPDET_RULE_NOTE;
  if (s.language == 5 && (s.options & 0x80) && r.inputClass != CASE_NONE &&
      RestoreCapitalAccents(stem, length, s) == SPRES_FOUND)
    return SPRES_FOUND;
  if (s.language == 9 && !(r.prefixRequirement & (0x0001 | 0x0100))) {
    const int prefixLength = int(std::strlen(s.elidedPrefix));
    if (prefixLength >= 2 && s.elidedPrefix[prefixLength - 1] == '\'') {
      char joined[SPELLER_WORD_SIZE];
      // The apostrophe is dropped from the count: "dell'" (5) with a stem of 4 letters gives 5 - 1
      // + 4 = 8. The limit is tested before the copy into joined.
      const int n = prefixLength - 1 + length;
      if (n > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
      std::memcpy(joined, s.elidedPrefix, size_t(prefixLength - 1));
      std::memcpy(joined + prefixLength - 1, stem, size_t(length));
      joined[n] = 0;
      if (FindInMainDictionary(joined, n, s) == SPRES_FOUND) {
        // The correction is one whole word, so the prefix is withdrawn, and the note set at the
        // top of the function is taken back.
        ClearElision(s, 1);
        SetAlternative(s, joined, n);
        r.resultFlags |= RESULT_CORRECTED;
        s.detail = uint16_t((s.detail | SPDET_ELISION_FORM) & ~SPDET_RULE_NOTE);
        return SPRES_CHANGED;
      }
    }
    return SPRES_NOT_FOUND;
  }
  if (s.language != 5 && s.language != 9) return RULE_STOP;
  return SPRES_NOT_FOUND;
}

// Tries the prefixes up to each apostrophe of the first 9 characters.
uint16_t FindElidedPrefix(RuleContext& c, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  // For French and Italian the apostrophe status must have been set beforehand; without it no
  // prefix is looked for.
  if ((s.language == 5 || s.language == 9) && !(r.status & WRST_APOSTROPHE)) return 0;
  int apostrophes[9];
  int count = 0;
  for (int i = 0; i < c.length && i < 9; ++i)
    if (c.word[i] == '\'') apostrophes[count++] = i;
  uint16_t result = 0;
  // Goes from the last apostrophe to the first, so the longest prefix comes first. A success does
  // not end the loop: the last prefix that matches, the shortest, decides the result.
  for (int k = count - 1; k >= 0; --k) {
    const int p = apostrophes[k];
    // The apostrophe belongs to the prefix: in "l'amico" p is 1 and "l'" is looked up with length
    // 2. The entry must be both found and flagged to count as a prefix.
    const RuleWord rule = LookUpRuleWord(c.word, p + 1, 0, s);
    if (!rule.found || !rule.flagged) continue;
    c.prefixFound = true;
    // Nothing follows the apostrophe, so there is no stem to look up; elidedPrefix is not written
    // here.
    if (p == c.length - 1) {
      s.detail |= SPDET_FLAGGED;
      result = SPRES_FLAGGED;
      continue;
    }
    SetText(s.elidedPrefix, sizeof s.elidedPrefix, c.word, p + 1);
    r.prefixRequirement = rule.classWord;
    r.status |= WRST_ELIDED;
    // Must be set before LookUpElidedWord, which uses stemStart to find the stem's capitals. For
    // "l'amico" the start is 2 and the length 7 - 1 - 1 = 5.
    s.stemStart = int16_t(p + 1);
    s.stemLength = int16_t(c.length - p - 1);
    const char* stem = c.word + p + 1;
    const int stemLength = c.length - p - 1;
    if (LookUpElidedWord(stem, stemLength, s) == SPRES_FOUND) {
      // Prefix and stem agree when their class words share a bit. A word-list stem is exempt from
      // this test.
      if (FromWordList(s) || (r.partOfSpeech[0] & rule.classWord)) {
        result = CheckElisionLetter(stem, stemLength, s);
      } else {
        s.detail |= SPDET_RULE_NOTE;
        result = SPRES_FLAGGED;
      }
    } else {
      result = CheckElidedRemainder(stem, stemLength, s);
      // RULE_STOP is a signal between these functions and is turned into a plain result here.
      if (result == RULE_STOP) return SPRES_NOT_FOUND;
    }
  }
  return result;
}

// The Italian clitic rule for a base found.
uint16_t ApplyItalianClitic(const char* base, int length, uint16_t result, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const int suffixLength = int(std::strlen(s.cliticSuffix));
  if (r.partOfSpeech[1]) {
    // A full infinitive loses its final e before the clitic: "parlare" with "lo" joins 7 - 1
    // letters and the clitic to "parlarlo".
    if (EndsWith(base, length, "re")) {
      SetJoinedAlternative(s, base, length - 1, s.cliticSuffix);
      r.resultFlags |= RESULT_CORRECTED;
      s.detail |= SPDET_CLITIC_FORM;
      return SPRES_CHANGED;
    }
    if (s.elidedPrefix[0]) {
      s.detail |= SPDET_RULE_NOTE;
      return SPRES_FLAGGED;
    }
    return result;
  }
  if (s.clitic.length) {
    // A longer clitic was met before: the base goes with that one.
    r.suffixRequirement = s.clitic.classWord;
    r.status |= WRST_CLITIC;
    SetAlternative(s, base, length);
    SetText(s.cliticSuffix, sizeof s.cliticSuffix, s.clitic.text, int(std::strlen(s.clitic.text)));
    s.stemLength = s.clitic.length;
    s.detail |= SPDET_CLITIC_NOTE;
    return SPRES_FLAGGED;
  }
  // A base without partOfSpeech[1] does not settle a clitic of three letters or more. The clitic
  // is remembered and RULE_GO_ON lets FindCliticSuffix try shorter ones; a shorter one is accepted
  // only if none was remembered.
  if (suffixLength >= 3) {
    s.clitic.classWord = r.suffixRequirement;
    // Holds the length of the base, not of the clitic text; it is later copied into stemLength.
    s.clitic.length = int16_t(length);
    SetText(s.clitic.text, sizeof s.clitic.text, s.cliticSuffix, suffixLength);
    return RULE_GO_ON;
  }
  return result;
}

// Sends a base that was found to the clitic rule of its language. With a prefix in front, the base
// must first share a class bit with the prefix or come from a word list. Languages without a rule
// accept the base as it is.
uint16_t ApplyCliticRule(const char* base, int length, uint16_t classWord, const char* whole,
                         bool prefixFound, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
  if (prefixFound) {
    if (FromWordList(s) || (r.prefixRequirement & r.partOfSpeech[0])) {
      r.status |= WRST_ELIDED;
    } else {
      s.detail |= SPDET_RULE_NOTE;
      return SPRES_FLAGGED;
    }
  }
  switch (s.language) {
    case 5:
      return CheckFrenchClitic(base, length, s.cliticSuffix, classWord, SPRES_FOUND, s);
    case 8: {
      CliticFlags flags;
      // A final s is marked for dropping only when the clitic's class has bit 0x0001.
      flags.drop = (classWord & 0x0001) && length > 0 && base[length - 1] == 's';
      uint8_t classByte = 0;
      FindElisionWord(s.cliticSuffix, int(std::strlen(s.cliticSuffix)), classByte);
      return ApplyCliticStress(base, classByte, flags, whole, s);
    }
    case 9:
      return ApplyItalianClitic(base, length, SPRES_FOUND, s);
    case 12:
      return ApplyPortugueseClitic(base, length, s);
    default:
      return SPRES_FOUND;
  }
}

// Tries the spellings a verb may have had before the clitic changed it. RULE_GO_ON asks
// FindCliticSuffix for a shorter clitic, RULE_STOP ends the search, and other values are results
// for the word.
uint16_t ApplyUnfoundClitic(const char* base, int length, uint16_t classWord, const char* whole,
                            SpellerSession& s) {
  WordResult& r = *s.wordResult;
  char variant[SPELLER_WORD_SIZE];
  // Leaves room for the one letter that several branches append to variant.
  if (length < 1 || length >= SPELLER_MAX_WORD) return RULE_GO_ON;
  std::memcpy(variant, base, size_t(length));
  variant[length] = 0;
  switch (s.language) {
    case 8: {
      // A stem written with the stress accent the clitic brings: the
      // dictionary holds it without.
      uint8_t classByte = 0;
      FindElisionWord(s.cliticSuffix, int(std::strlen(s.cliticSuffix)), classByte);
      CliticFlags flags;
      char plain[SPELLER_WORD_SIZE];
      std::memcpy(plain, variant, size_t(length) + 1);
      bool accented = false;
      for (int i = 0; i < length; ++i) {
        const uint8_t ch = uint8_t(plain[i]);
        // Only lowercase letters with an acute are made plain; other accents stay and take part in
        // the lookup.
        if (HasClass(ch, CC_ACUTE) && HasClass(ch, CC_LOWER)) {
          plain[i] = char(PlainVowel(ch));
          accented = true;
        }
      }
      if (accented && LookUpElidedWord(plain, length, s) == SPRES_FOUND) {
        flags.variant = true;
        return ApplyCliticStress(plain, classByte, flags, whole, s);
      }
      // The verb may have lost its s before the clitic: "vámonos" leaves "vámo", made plain to
      // "vamo", and then "vamos" is looked up. The flags tell ApplyCliticStress that the letter
      // was added and has to go again.
      if (classWord & 0x0001) {
        plain[length] = 's';
        plain[length + 1] = 0;
        if (LookUpElidedWord(plain, length + 1, s) == SPRES_FOUND) {
          flags.variant = true;
          flags.added = true;
          flags.drop = true;
          return ApplyCliticStress(plain, classByte, flags, whole, s);
        }
      }
      return RULE_GO_ON;
    }
    case 9: {
      // No base fits this shorter clitic, so the longer one remembered by ApplyItalianClitic is
      // reported, with its own requirement and base length.
      if (s.clitic.length) {
        r.suffixRequirement = s.clitic.classWord;
        r.status |= WRST_CLITIC;
        SetAlternative(s, base, length);
        SetText(s.cliticSuffix, sizeof s.cliticSuffix, s.clitic.text,
                int(std::strlen(s.clitic.text)));
        s.stemLength = s.clitic.length;
        s.detail |= SPDET_CLITIC_NOTE;
        return SPRES_FLAGGED;
      }
      // For "parlarlo" the base "parlar" is looked up as "parlare". If that word is found but has
      // no partOfSpeech[1], RULE_STOP ends the search without trying a shorter clitic.
      if (base[length - 1] == 'r') {
        // An infinitive without its final e.
        variant[length] = 'e';
        variant[length + 1] = 0;
        if (LookUpElidedWord(variant, length + 1, s) == SPRES_FOUND)
          return r.partOfSpeech[1] ? uint16_t(SPRES_FOUND) : uint16_t(RULE_STOP);
      }
      return RULE_GO_ON;
    }
    case 5:
      if ((s.options & 0x80) && r.inputClass != CASE_NONE &&
          RestoreCapitalAccents(base, length, s) == SPRES_FOUND)
        return SPRES_FOUND;
      return RULE_GO_ON;
    case 12: {
      // These three classes have no restored spelling to try. The others must match exactly one of
      // the values 2, 4, 32 or 64 in the low seven bits.
      if (classWord & (0x01 | 0x08 | 0x10)) return RULE_GO_ON;
      const int cls = classWord & 0x7F;
      auto found = [&](int n) { return LookUpElidedWord(variant, n, s) == SPRES_FOUND; };
      // Read again at each use, because a lookup by found may change partOfSpeech. Where both are
      // used, found has to come first.
      auto h = [&]() { return uint8_t(r.partOfSpeech[1] >> 8); };
      // The s dropped before the clitic is put back, so "vamo" is looked up as "vamos"; the form
      // counts only if it has bit 0x01.
      if (cls == 2) {
        variant[length] = 's';
        variant[length + 1] = 0;
        return found(length + 1) && (h() & 0x01) ? SPRES_FOUND : SPRES_NOT_FOUND;
      }
      if (cls == 4 || cls == 64) {
        uint8_t& last = reinterpret_cast<uint8_t&>(variant[length - 1]);
        // The accent belongs to the shortened form only: "fazê" becomes "faze", and then "fazer",
        // "fazes" and "fazez" are tried in that order, stopping at the first one found. Class 64
        // skips the form in s.
        if (last == 0xEA || last == 0xF4 || last == 0xE1 || last == 0xE9) last = PlainVowel(last);
        if (length + 1 >= SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
        variant[length + 1] = 0;
        variant[length] = 'r';
        if (found(length + 1)) return SPRES_FOUND;
        if (!(cls & 0x40)) {
          variant[length] = 's';
          if (found(length + 1)) {
            if (h() & (0x01 | 0x02)) return SPRES_FOUND;
            s.detail |= SPDET_CLITIC_NOTE;
            return SPRES_FLAGGED;
          }
        }
        variant[length] = 'z';
        return found(length + 1) ? SPRES_FOUND : SPRES_NOT_FOUND;
      }
      if (cls == 32) {
        if (base[length - 1] != 'r') return SPRES_NOT_FOUND;
        // Replaces the last letter instead of appending one, so the length stays the same: "far"
        // is looked up as "faz".
        variant[length - 1] = 'z';
        return found(length) ? SPRES_FOUND : SPRES_NOT_FOUND;
      }
      return SPRES_NOT_FOUND;
    }
    default:
      return RULE_GO_ON;
  }
}

// Rewrites a Portuguese clitic: -la to -a and the like (toVowel), or back.
// False when the clitic is none of them.
bool RewriteClitic(SpellerSession& s, bool toVowel, bool nasal) {
  static const char* const kPairs[][2] = {
      {"-la", "-a"}, {"-las", "-as"}, {"-lo", "-o"}, {"-los", "-os"}};
  WordResult& r = *s.wordResult;
  const char* from = s.cliticSuffix;
  for (const auto& pair : kPairs) {
    const char* have = toVowel ? pair[0] : pair[1];
    if (CompareText(from, have) != 0) continue;
    const char* want = toVowel ? pair[1] : pair[0];
    // The typed clitic and its requirement are kept before cliticSuffix is overwritten; from
    // points into that same buffer and must not be compared again afterwards.
    SetText(r.keptSuffix, sizeof r.keptSuffix, s.cliticSuffix, int(std::strlen(s.cliticSuffix)));
    r.keptRequirement = r.suffixRequirement;
    char rewritten[13];
    // After a nasal ending both directions give the form in n: with toVowel "-lo" becomes "-no"
    // from the wanted "-o", and without it "-o" becomes "-no" from the vowel form of the pair.
    if (nasal && toVowel) {
      rewritten[0] = '-';
      rewritten[1] = 'n';
      SetText(rewritten + 2, sizeof rewritten - 2, want + 1, int(std::strlen(want + 1)));
    } else if (nasal) {
      rewritten[0] = '-';
      rewritten[1] = 'n';
      SetText(rewritten + 2, sizeof rewritten - 2, pair[1] + 1, int(std::strlen(pair[1] + 1)));
    } else {
      SetText(rewritten, sizeof rewritten, want, int(std::strlen(want)));
    }
    SetText(s.cliticSuffix, sizeof s.cliticSuffix, rewritten, int(std::strlen(rewritten)));
    s.wordFlags |= SPWF_CLITIC_REWRITTEN;
    return true;
  }
  return false;
}

}  // namespace

// Looks up a prefix or clitic in the rule word table. A miss or an empty word gives a RuleWord
// with its default values, so callers test found before they rely on the rest.
RuleWord LookUpRuleWord(const char* word, int length, int strict, SpellerSession& s) {
  RuleWord rule;
  if (length < 1) return rule;
  uint16_t hash = 0;
  uint16_t check = 0;
  int32_t slot = -1;
  if (FindRuleWord(word, 0, length - 1, hash, check, strict, s, &slot) != SPRES_FOUND || slot < 0)
    return rule;
  // An entry takes 4 bytes: the class word, high byte first, then a byte whose top bit is the
  // flag. Slot 3 starts at byte 12.
  const uint8_t* e = s.dictionary->ruleWordTable.Bytes() + 4 * slot;
  rule.found = true;
  rule.classWord = foundation::Be16(e);
  rule.flagged = (e[2] & 0x80) != 0;
  return rule;
}

// Withdraws the prefix (which is 1) or the clitic (any other value), with its text, status bit,
// requirement and match flag. stemStart and stemLength are not touched, so a caller that gives up
// the split must reset them itself.
void ClearElision(SpellerSession& s, int which) {
  WordResult& r = *s.wordResult;
  if (which == 1) {
    s.elidedPrefix[0] = 0;
    r.status &= ~WRST_ELIDED;
    r.prefixRequirement = 0;
    for (uint16_t& f : r.matchFlags) f &= ~0x0100;
  } else {
    s.cliticSuffix[0] = 0;
    r.status &= ~WRST_CLITIC;
    r.suffixRequirement = 0;
    for (uint16_t& f : r.matchFlags) f &= ~0x0200;
  }
}

uint16_t LookUpElidedWord(const char* word, int length, SpellerSession& s) {
  if (length < 1 || length > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  // The stem is looked up with the capitals it is written with, so that of
  // its homographs the one written so decides (its part of speech above all).
  WordResult& r = *s.wordResult;
  LetterMask mask;
  // wholeCase counts positions in the whole word, so they are shifted by stemStart: in "l'Amico"
  // the capital at 2 becomes bit 0 of the stem.
  for (int p = 0; p < length; ++p)
    if (r.wholeCase.Test(unsigned(s.stemStart + p))) mask.Set(unsigned(p));
  char typed[SPELLER_WORD_SIZE];
  std::memcpy(typed, word, size_t(length));
  typed[length] = 0;
  ApplyCaseClass(typed, length, CASE_MIXED, mask, 0);
  r.inputClass = GetCaseClass(typed, 0, length - 1, r.inputCase);
  // Cleared before the lookup so that FromWordList speaks of this word and not of an earlier one.
  s.verificationFlags &= ~SPVF_WORD_LIST;
  if (FindInWordLists(word, length, s) == SPRES_FOUND) return SPRES_FOUND;
  // An excluded word is refused here even if the main dictionary holds it.
  if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
  return FindInMainDictionary(word, length, s);
}

// Records accents that are unusual in Spanish and refuses a word with two or more acutes, or with
// a circumflex, grave or diaeresis. 0 means that the search goes on; it does not mean the word was
// found. ApplyElisionRules calls it after the whole word has failed, so a word found whole is not
// refused here.
uint16_t CheckSpanishAccents(const char* word, int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  int acute = 0;
  bool other = false;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = uint8_t(word[i]);
    if (HasClass(c, CC_ACUTE))
      ++acute;
    else if (HasClass(c, CC_ACCENT))
      other = true;
  }
  if (other) r.status |= WRST_SPANISH_ACCENTS;
  if (acute >= 2) r.status |= WRST_TWO_ACUTES;
  bool refused = acute >= 2;
  for (int i = 0; i < length; ++i)
    refused |= HasClass(uint8_t(word[i]), CC_CIRCUMFLEX | CC_GRAVE | CC_DIAERESIS);
  return refused ? SPRES_NOT_FOUND : 0;
}

// Decides whether a French verb takes the clitic: their class words must share a bit, or the verb
// must come from a word list. A clitic with bit 0x8000 must also pass CheckElisionFit, and
// verbForm is marked before that call.
uint16_t CheckFrenchClitic(const char* verb, int length, const char* clitic, uint16_t classWord,
                           uint16_t result, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  if ((classWord & r.partOfSpeech[1]) || FromWordList(s)) {
    if (!(classWord & 0x8000)) return result;
    r.verbForm |= 0x80;
    if (CheckElisionFit(verb, length, s) == SPRES_FOUND) return result;
    s.detail |= SPDET_CLITIC_NOTE;
    return SPRES_FLAGGED;
  }
  // In all-capital text under option 0x80, a clitic beginning with "-la" is also accepted after
  // words with one of these three bits. Only three characters are compared, so longer clitics with
  // that beginning pass too.
  if ((s.options & 0x80) && r.wholeClass == CASE_ALL && CompareTextN(clitic, "-la", 3) == 0 &&
      (r.partOfSpeech[1] & (0x0200 | 0x0800 | 0x1000)))
    return SPRES_FOUND;
  s.detail |= SPDET_CLITIC_NOTE;
  return SPRES_FLAGGED;
}

// Fits a Portuguese verb that was found to its clitic. The clitic's class selects the case, and
// the high byte of partOfSpeech[1] tells how the verb form behaves. Either the pair is accepted as
// written, or stem and clitic are changed and offered as the one alternative with SPRES_CHANGED.
uint16_t ApplyPortugueseClitic(const char* base, int baseLength, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const uint16_t c = r.suffixRequirement;
  const uint16_t p = r.partOfSpeech[1];
  const uint8_t h = uint8_t(p >> 8);
  if (p & 0x0080) {
    s.detail |= SPDET_CLITIC_NOTE;
    return SPRES_FLAGGED;
  }
  if (c & 0x01) return SPRES_FOUND;
  char stem[SPELLER_WORD_SIZE];
  int length = baseLength;
  // With two letters or more, dropLast still leaves a letter to look at.
  if (length < 2 || length >= SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  std::memcpy(stem, base, size_t(length));
  stem[length] = 0;
  auto dropLast = [&]() { stem[--length] = 0; };
  auto accentLast = [&]() {
    for (int i = length - 1; i >= 0; --i) {
      const uint8_t v = uint8_t(stem[i]);
      // Only the last vowel is considered. If it is an i or u the search ends there without an
      // accent, so "partir" gives "parti" while "fazer" gives "fazê".
      if (!IsVowel(v)) continue;
      if (v == 'e' || v == 'o' || v == 'a') stem[i] = char(Circumflex(v));
      break;
    }
  };
  auto flagged = [&]() {
    s.detail |= SPDET_CLITIC_NOTE;
    return SPRES_FLAGGED;
  };
  // Taken before dropLast, because the cases below choose the accent by the letter that was
  // removed.
  const uint8_t x = uint8_t(stem[length - 1]);
  switch (c & 0x7F) {
    case 2:
      // Only forms with bit 0x01 lose their last letter: "vamos" with "-nos" becomes "vamo-nos".
      if (!(h & 0x01)) return SPRES_FOUND;
      dropLast();
      break;
    case 4:
    case 64: {
      if (h & 0x01) {
        // While suggestions are being made, this form is rejected instead of being corrected
        // further.
        if (InSuggestionPhase(s)) return SPRES_NOT_FOUND;
        if ((c & 0x7F) == 64) return flagged();
        dropLast();
        break;
      }
      if (!(h & (0x01 | 0x02))) {
        if (!(h & 0x04) && !(c & 0x04)) return flagged();
        // The verb keeps its ending, so the clitic changes instead: "-lo" becomes "-o", or "-no"
        // when the clitic has bit 0x04 and the verb bit 0x08.
        if (!RewriteClitic(s, true, (c & 0x04) && (h & 0x08))) return flagged();
        SetJoinedAlternative(s, stem, length, s.cliticSuffix);
        r.resultFlags |= RESULT_CORRECTED;
        s.detail |= SPDET_CLITIC_FORM;
        return SPRES_CHANGED;
      }
      // An infinitive or a form ending in r or z: the consonant goes and the
      // vowel before it takes the accent.
      dropLast();
      if (x == 'r' || (x == 'z' && !(c & 0x40))) {
        // An i after a or o takes the acute to stay a syllable of its own: "sair" loses its r and
        // becomes "saí".
        if (length >= 2 && stem[length - 1] == 'i' &&
            (stem[length - 2] == 'a' || stem[length - 2] == 'o'))
          stem[length - 1] = char(0xED);
        else
          accentLast();
      } else if ((c & 0x7F) == 64) {
        return flagged();
      }
      break;
    }
    case 8:
      if (h & 0x04) return SPRES_FOUND;
      if (h & 0x01) {
        dropLast();
      } else if (h & 0x02) {
        dropLast();
        if (x == 'r' || x == 'z') accentLast();
      } else if (!(h & 0x08)) {
        return SPRES_NOT_FOUND;
      }
      // With a letter dropped, "-o" becomes "-lo", so "fazer-o" is offered as "fazê-lo". A verb
      // with bit 0x08 keeps its letters unless bit 0x01 or 0x02 is set too, and gets "-no".
      if (!RewriteClitic(s, false, (h & 0x08) != 0)) return flagged();
      break;
    case 16: {
      if (h & 0x08) return SPRES_FOUND;
      static const char* const kNasal[][2] = {
          {"-no", "-lo"}, {"-na", "-la"}, {"-nas", "-las"}, {"-nos", "-los"}};
      static const char* const kPlain[][2] = {
          {"-no", "-o"}, {"-na", "-a"}, {"-nas", "-as"}, {"-nos", "-os"}};
      // True for forms that lose their last letter and take the clitic in l. Verbs with bit 0x08,
      // which fit the clitic in n, have already been accepted above.
      const bool nasalVerb = (h & (0x01 | 0x02)) != 0;
      if (!nasalVerb && !(h & 0x04)) return SPRES_FOUND;
      if (nasalVerb) {
        dropLast();
        if ((h & 0x02) && x != 's' && (x == 'r' || x == 'z')) accentLast();
      }
      bool rewritten = false;
      for (const auto& pair : nasalVerb ? kNasal : kPlain) {
        if (CompareText(s.cliticSuffix, pair[0]) != 0) continue;
        SetText(r.keptSuffix, sizeof r.keptSuffix, s.cliticSuffix,
                int(std::strlen(s.cliticSuffix)));
        SetText(s.cliticSuffix, sizeof s.cliticSuffix, pair[1], int(std::strlen(pair[1])));
        s.wordFlags |= SPWF_CLITIC_REWRITTEN;
        rewritten = true;
        break;
      }
      if (!rewritten) return flagged();
      break;
    }
    case 32:
      // Here the base must be the unshortened infinitive, with a, i, e or o before its r; nothing
      // is rewritten.
      if ((h & 0x02) && x == 'r' && length >= 2 && std::strchr("aieo", stem[length - 2]))
        return SPRES_FOUND;
      return flagged();
    default:
      return SPRES_NOT_FOUND;
  }
  // cliticSuffix is read only now, so a clitic rewritten in the switch goes into the alternative.
  SetJoinedAlternative(s, stem, length, s.cliticSuffix);
  r.resultFlags |= RESULT_CORRECTED;
  s.detail |= SPDET_CLITIC_FORM;
  return SPRES_CHANGED;
}

// Cuts known clitics off the end, longest first, and lets the language's rule judge what is left.
// It leaves the last split it tried in the session, so a caller that gets RULE_GO_ON has to clear
// or replace it.
uint16_t FindCliticSuffix(const char* word, int start, int length, bool prefixFound,
                          SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const char* text = word + start;
  const bool hyphenated = s.language == 5 || s.language == 12;
  // French and Portuguese clitics begin with a hyphen, so a text without one needs no lookups.
  if (hyphenated && !std::memchr(text, '-', size_t(length))) return RULE_GO_ON;
  int longest = length;
  // Spanish and Italian clitics are written on to the verb and are tried with at most 6 letters: a
  // word of 10 letters is cut after letters 4 to 8. One-letter endings are tried for Portuguese
  // only.
  if ((s.language == 9 || s.language == 8) && length >= 7 && longest > 6) longest = 6;
  if (longest > 12) longest = 12;
  uint16_t result = RULE_GO_ON;
  for (int n = longest; n >= 1; --n) {
    const char* suffix = text + length - n;
    if (hyphenated && suffix[0] != '-') continue;
    if (n == 1 && s.language != 12) break;
    const RuleWord rule = LookUpRuleWord(suffix, n, 1, s);
    if (!rule.found) {
      result = RULE_GO_ON;
      continue;
    }
    const int baseLength = length - n;
    // The text is nothing but a clitic, so there is no base to judge and the word is flagged.
    if (baseLength == 0) {
      s.detail |= SPDET_FLAGGED;
      if (s.language == 12) s.detail |= SPDET_RULE_NOTE;
      return SPRES_FLAGGED;
    }
    // The split is stored before the base is looked up, since the lookup needs stemStart and the
    // rules read the clitic and its requirement from the session.
    SetText(s.cliticSuffix, sizeof s.cliticSuffix, suffix, n);
    r.suffixRequirement = rule.classWord;
    r.status |= WRST_CLITIC;
    s.stemStart = int16_t(start);
    s.stemLength = int16_t(baseLength);
    // Kept so that ApplyElisionRules can still report the split when no verb is found.
    if (s.language == 5) {
      s.clitic.classWord = rule.classWord;
      s.clitic.length = int16_t(baseLength);
      SetText(s.clitic.text, sizeof s.clitic.text, suffix, n);
    }
    char base[SPELLER_WORD_SIZE];
    std::memcpy(base, text, size_t(baseLength));
    base[baseLength] = 0;
    bool found = LookUpElidedWord(base, baseLength, s) == SPRES_FOUND;
    // Such a base would be flagged at once by ApplyPortugueseClitic. Treating it as not found lets
    // ApplyUnfoundClitic try the forms in r, s and z first.
    if (s.language == 12 && found && (r.partOfSpeech[1] & 0x80) && (rule.classWord & (0x04 | 0x40)))
      found = false;
    result = found ? ApplyCliticRule(base, baseLength, rule.classWord, word, prefixFound, s)
                   : ApplyUnfoundClitic(base, baseLength, rule.classWord, word, s);
    if (result == RULE_STOP) return result;
    if (result == RULE_GO_ON) continue;
    // While a clitic is remembered, French and Italian settle on found or flagged only; a failure
    // or a changed form leads on to the next shorter clitic.
    if ((s.language == 5 || s.language == 9) && result != SPRES_FOUND && result != SPRES_FLAGGED &&
        s.clitic.length)
      continue;
    return result;
  }
  // A failure left over from the last clitic tried becomes RULE_GO_ON, so the caller's further
  // attempts still run.
  return result == RULE_STOP ? RULE_STOP : RULE_GO_ON;
}

// Entry point for one word of the session. It clears what an earlier word left behind and returns
// the first attempt that settles the word. On SPRES_CHANGED the correction is in the alternatives;
// on SPRES_NOT_FOUND the split is removed, except for a French clitic that was recognised behind
// an unknown verb.
uint16_t ApplyElisionRules(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  MainDictionary& d = *s.dictionary;
  RuleContext c;
  c.length = s.wordLength;
  if (c.length < 1 || c.length > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  std::memcpy(c.word, s.currentWord, size_t(c.length) + 1);
  s.elidedPrefix[0] = 0;
  s.cliticSuffix[0] = 0;
  s.clitic = CliticRecord{};
  s.stemStart = 0;
  s.stemLength = int16_t(c.length);
  s.ClearAlternatives();
  s.detail &= uint16_t(~(0x0001 | 0x0002 | 0x0004 | 0x0010 | 0x0400 | 0x1000 | 0x2000));
  d.wordFlags &= ~0x02;
  r.prefixRequirement = r.suffixRequirement = 0;
  r.verbForm = 0;
  r.keptSuffix[0] = 0;
  r.status &= ~(WRST_CLITIC | WRST_ELIDED);

  // A word that is known whole wins over any split of it.
  const uint16_t whole = LookUpWord(c.word, c.length, s);
  if (whole == SPRES_FOUND || whole == SPRES_FLAGGED) return whole;
  auto unsplit = [&]() {
    s.stemStart = 0;
    s.stemLength = int16_t(c.length);
  };

  if (s.language == 8) {
    if (const uint16_t a = CheckSpanishAccents(c.word, c.length, s)) return a;
  } else if (s.language != 12) {
    const uint16_t a = FindElidedPrefix(c, s);
    // A failed prefix does not end the search, since the rest may still carry a clitic.
    if (a != 0 && a != SPRES_NOT_FOUND) return a;
  }

  // The clitic search starts behind the prefix, but only if one is still stored: it is empty when
  // the prefix was the whole word or was withdrawn.
  const int start = c.prefixFound && s.elidedPrefix[0] ? s.stemStart : 0;
  const uint16_t clitic = FindCliticSuffix(c.word, start, c.length - start, c.prefixFound, s);
  if (clitic != RULE_STOP && clitic != RULE_GO_ON) {
    if (s.language == 5 || s.language == 9) s.clitic = CliticRecord{};
    return clitic;
  }
  // The verb is unknown but the clitic is not, so the split is put back and left in the session
  // along with the failure.
  if (s.language == 5 && s.clitic.length) {
    SetText(s.cliticSuffix, sizeof s.cliticSuffix, s.clitic.text, int(std::strlen(s.clitic.text)));
    s.stemStart = int16_t(start);
    s.stemLength = s.clitic.length;
    r.suffixRequirement = s.clitic.classWord;
    r.status |= WRST_CLITIC;
    return SPRES_NOT_FOUND;
  }
  ClearElision(s, 0);
  if (!s.elidedPrefix[0]) unsplit();

  const bool romance = s.language == 5 || s.language == 9;
  if (romance && !c.prefixFound && c.length > 2 && std::strchr("cdjlmnstv", c.word[0])) {
    // An elision written without its apostrophe.
    char prefix[3] = {c.word[0], '\'', 0};
    const char* stem = c.word + 1;
    const int stemLength = c.length - 1;
    SetText(s.elidedPrefix, sizeof s.elidedPrefix, prefix, 2);
    const RuleWord rule = LookUpRuleWord(prefix, 2, 0, s);
    r.prefixRequirement = rule.classWord;
    // The letter counts as an elided prefix only if its entry is flagged, the rest is a word of a
    // fitting class, and CheckElisionFit agrees; "lamico" is tried as "l'" and "amico".
    if (rule.found && rule.flagged && LookUpElidedWord(stem, stemLength, s) == SPRES_FOUND &&
        (FromWordList(s) || (rule.classWord & r.partOfSpeech[0])) &&
        CheckElisionFit(stem, stemLength, s) == SPRES_FOUND) {
      bool fits = true;
      if (s.language == 9) {
        const uint8_t first = uint8_t(stem[0]);
        const uint8_t next = stemLength > 1 ? uint8_t(stem[1]) : 0;
        // Italian also looks at the stem's first letters: a plain vowel, an h before a consonant,
        // or an accented vowel other than i. After c the stem must start with a letter of
        // CC_LETTER_E_I, so "cera" may be split but "casa" may not.
        fits = HasClass(first, CC_PLAIN_VOWEL) || (first == 'h' && !IsVowel(next)) ||
               (HasClass(first, CC_ACCENT) && IsVowel(first) && PlainVowel(first) != 'i');
        if (prefix[0] == 'c' && !HasClass(first, CC_LETTER_E_I)) fits = false;
      }
      if (fits) {
        // The alternative holds the stem alone; the prefix with its apostrophe stays in
        // elidedPrefix. stemStart is 1 because it counts in the word as typed, which has no
        // apostrophe.
        SetAlternative(s, stem, stemLength);
        r.resultFlags |= RESULT_CORRECTED;
        s.detail |= SPDET_ELISION_FORM;
        s.stemStart = 1;
        s.stemLength = int16_t(stemLength);
        r.status |= WRST_ELIDED;
        return SPRES_CHANGED;
      }
    }
    // The attempt wrote its prefix into the session before testing it, so it has to be withdrawn
    // here.
    ClearElision(s, 1);
    unsplit();
  }
  if (romance && c.prefixFound && s.elidedPrefix[0]) {
    const int prefixLength = int(std::strlen(s.elidedPrefix));
    const int stemLength = c.length - prefixLength;
    // The apostrophe may not belong there: "l'ampada" has 8 characters, and 1 letter of the prefix
    // with 6 of the stem give "lampada", with the closing zero at index 7.
    if (s.elidedPrefix[prefixLength - 1] == '\'' && stemLength >= 2) {
      char joined[SPELLER_WORD_SIZE];
      std::memcpy(joined, c.word, size_t(prefixLength - 1));
      std::memcpy(joined + prefixLength - 1, c.word + prefixLength, size_t(stemLength));
      joined[c.length - 1] = 0;
      if (LookUpElidedWord(joined, c.length - 1, s) == SPRES_FOUND) {
        ClearElision(s, 1);
        unsplit();
        SetAlternative(s, joined, c.length - 1);
        r.resultFlags |= RESULT_CORRECTED;
        s.detail |= SPDET_ELISION_FORM;
        return SPRES_CHANGED;
      }
    }
  }
  ClearElision(s, 1);
  unsplit();
  return SPRES_NOT_FOUND;
}

// Tells how two vowels meeting at a compound join are kept apart: 0 nothing, 1 a hyphen, 2 a
// diaeresis on the second. Rows are the first vowel and columns the second, in the order a, e, i,
// o, u: e before i gives 2, o before o gives 1. Accented letters and zero give 0.
int VowelClashKind(uint8_t firstVowel, uint8_t secondVowel) {
  static constexpr uint8_t kTable[5][5] = {
      {1, 0, 0, 0, 1}, {0, 2, 2, 0, 1}, {0, 1, 1, 0, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 0, 1}};
  const char* vowels = "aeiou";
  const char* a = firstVowel ? std::strchr(vowels, char(firstVowel)) : nullptr;
  const char* b = secondVowel ? std::strchr(vowels, char(secondVowel)) : nullptr;
  if (!a || !b) return 0;
  return kTable[a - vowels][b - vowels];
}

// Checks the join of a compound, where join is the index of the second part's first letter. With
// checkMode it writes the form the vowels require into the compound area; without it, it tries to
// explain a second part that was not found by a hyphen or diaeresis typed at the join.
uint16_t CheckVowelClash(SpellerSession& s, int join, int wordEnd, int checkMode) {
  CompoundArea& area = *s.compoundArea;
  char* word = s.currentWord;
  const int length = int(std::strlen(word));
  if (join < 1 || join >= length || wordEnd >= length) return SPRES_NOT_FOUND;
  const uint8_t last = uint8_t(word[join - 1]);
  const uint8_t first = uint8_t(word[join]);
  auto writeForm = [&](const char* text, int n) {
    SetText(area.form, sizeof area.form, text, n);
    area.formSplit = uint16_t(join);
  };
  if (checkMode) {
    if (!IsVowel(last) || !IsVowel(first)) {
      area.notes |= CPN_AS_WRITTEN;
      return SPRES_FOUND;
    }
    const int kind = VowelClashKind(last, first);
    if (kind == 0) return SPRES_FOUND;
    if (kind == 1) {
      if (length + 1 > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
      char form[SPELLER_WORD_SIZE];
      std::memcpy(form, word, size_t(join));
      form[join] = '-';
      // The count takes in the closing zero. For "autoongeluk" join is 4 and the length 11: the
      // hyphen goes to index 4, the form has 12 letters, and formInsertEnd is 5.
      std::memcpy(form + join + 1, word + join, size_t(length - join) + 1);
      writeForm(form, length + 1);
      area.formInsertEnd = uint16_t(join + 1);
      area.notes |= CPN_BREAK_FORM;
      s.verificationFlags |= SPVF_CHANGED_KIND1;
      s.hyphenationPoints.Set(unsigned(join - 1));
      return SPRES_CHANGED;
    }
    if (first != 'e' && first != 'i') return SPRES_FOUND;
    char form[SPELLER_WORD_SIZE];
    std::memcpy(form, word, size_t(length) + 1);
    // 235 and 239 are e and i with diaeresis in Latin-1. One letter replaces another, so the
    // length does not change.
    form[join] = char(first == 'e' ? 235 : 239);
    writeForm(form, length);
    area.formInsertEnd = uint16_t(join);
    area.notes |= CPN_BREAK_FORM | CPN_DIAERESIS;
    s.verificationFlags |= SPVF_CHANGED_KIND1;
    s.hyphenationPoints.Set(unsigned(join - 1));
    return SPRES_CHANGED;
  }
  // The rest was not found as written.
  if (first == '-' && join + 1 < length) {
    if (VerifyCompoundPart(s, join + 1, length - 1) != SPRES_FOUND) return SPRES_NOT_FOUND;
    // Between two vowels the typed hyphen is accepted without asking VowelClashKind. Otherwise the
    // form without it is offered: "werk-dag" becomes "werkdag".
    if (IsVowel(last) && IsVowel(uint8_t(word[join + 1]))) {
      area.notes |= CPN_AS_WRITTEN;
      return SPRES_FOUND;
    }
    char form[SPELLER_WORD_SIZE];
    std::memcpy(form, word, size_t(join));
    std::memcpy(form + join, word + join + 1, size_t(length - join));
    writeForm(form, length - 1);
    area.formInsertEnd = uint16_t(join);
    return SPRES_CHANGED;
  }
  if ((first == 235 || first == 239) && IsVowel(last) &&
      VowelClashKind(last, first == 235 ? 'e' : 'i') == 2) {
    // A diaeresis written at the join: the rest is the part with its plain
    // letter.
    word[join] = char(first == 235 ? 'e' : 'i');
    // The letter is changed in the session's own word, because VerifyCompoundPart is given
    // positions and not a text. It must be put back before any return.
    const uint16_t found = VerifyCompoundPart(s, join, length - 1);
    word[join] = char(first);
    if (found == SPRES_FOUND) {
      area.notes |= CPN_AS_WRITTEN;
      s.verificationFlags |= SPVF_CHANGED_KIND2;
      return SPRES_FOUND;
    }
  }
  return SPRES_NOT_FOUND;
}

int TestBreakMarks(int count, uint32_t splitMask, uint32_t breakMask, int offset,
                   SpellerSession& s) {
  (void)count;
  // Shifting a 32-bit value by 32 or more is undefined in C++, so such an offset is taken as no
  // marks.
  const uint32_t marks = offset >= 32 ? 0 : breakMask << offset;
  if (marks & ~splitMask) s.detail |= SPDET_BREAK_NOTE;
  return 1;
}

// Offers the form left in the compound area as the only alternative, provided some part has word
// flag 0x40 and a form was written; otherwise the compound stands as found.
uint16_t RebuildCompoundForm(SpellerSession& s) {
  CompoundArea& area = *s.compoundArea;
  bool joinFlag = false;
  for (const CompoundSplit& split : area.splits) joinFlag |= (split.wordFlags & 0x40) != 0;
  if (!joinFlag || !area.form[0]) return SPRES_FOUND;
  // Every typed break mark must fall on the join of the rebuilt form.
  uint32_t splitMask = 0;
  // The top bit stands for position 1, so a split at 5 gives 0x08000000. A split past 32 leaves
  // the mask empty, and then any typed mark in this word of the mask sets the note.
  if (area.formSplit > 0 && area.formSplit <= 32) splitMask = 0x80000000u >> (area.formSplit - 1);
  TestBreakMarks(1, splitMask, s.wordResult->extraMask.word[0], 0, s);
  SetAlternative(s, area.form, int(std::strlen(area.form)));
  s.wordResult->resultFlags |= RESULT_CORRECTED;
  // The marks of the single changes give way to SPVF_REBUILT, since the alternative now covers
  // them.
  s.verificationFlags = uint16_t((s.verificationFlags | SPVF_REBUILT) &
                                 ~(SPVF_CHANGED_KIND1 | SPVF_CHANGED_KIND2 | SPVF_CHANGED_WORD));
  return SPRES_CHANGED;
}

}  // namespace spelling
