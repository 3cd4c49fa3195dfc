/*
 * Checks and corrects a word already split into an elided prefix, a stem and a clitic suffix. The
 * session holds the three parts, and s.wordResult must already hold the stem's lookup result,
 * since the checks read its classes, requirements and stress position. FindElisionWord recognises
 * a clitic from a table hashed at compile time, and the two fit checks just accept or refuse. The
 * capital and stress steps may build a new form that replaces the session's alternatives;
 * ApplyCliticStress hands some variants on to ApplyCliticS. FindSeparators stands apart and maps
 * punctuation to masks.
 */
#include "spelling/elision.h"

#include <array>
#include <cstring>

#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

// The Spanish clitics the stress rule knows, the first 25 with a class byte:
// 0x10 a pronoun of the speaker or the one spoken to, 0x20 an object of the
// third person, 0x40 an indirect object, 0x08 and 0x04 combined forms.
struct ElisionForm {
  const char* text;
  uint8_t classByte;  // 0: none
};
constexpr ElisionForm kElisionForms[] = {
    {"me", 0x10},   {"te", 0x10},    {"se", 0x10},    {"le", 0x40},    {"lo", 0x20},
    {"la", 0x20},   {"los", 0x20},   {"las", 0x20},   {"melo", 0x20},  {"mela", 0x20},
    {"nos", 0x10},  {"telo", 0x20},  {"os", 0x10},    {"tela", 0x20},  {"selo", 0x20},
    {"sela", 0x20}, {"noslo", 0x28}, {"les", 0x50},   {"oslo", 0x24},  {"nosla", 0x30},
    {"osla", 0x30}, {"melos", 0x40}, {"melas", 0x40}, {"selos", 0x40}, {"selas", 0x40},
    {"telos", 0},   {"telas", 0},    {"noslos", 0},   {"noslas", 0},   {"oslos", 0},
    {"oslas", 0},   {"mele", 0},     {"tele", 0},     {"sele", 0},     {"nosle", 0},
    {"osle", 0},    {"meles", 0},    {"teles", 0},    {"seles", 0},
};

// Computes h * 256 + c modulo 32749 without a division: 128 * 256 is 32749 + 19, so each 128 in h
// adds 19. The sum stays below twice the modulus, so one subtraction is enough, and the result
// leaves bit 15 free. For "me", 109 * 256 + 101 gives hash 0x6D65, and XOR with 0x6D gives check
// 0x6D08. HashWord must give the same values, or FindElisionWord misses the forms. Needs at least
// one letter.
constexpr void Hash(const char* w, int length, uint16_t& hash, uint16_t& check) {
  uint32_t h = static_cast<uint8_t>(w[0]);
  uint32_t x = h;
  for (int i = 1; i < length; ++i) {
    h = static_cast<uint8_t>(w[i]) + (h >> 7) * 19 + (h & 127) * 256;
    if (h > 32748) h -= 32749;
    x ^= h;
  }
  hash = uint16_t(h);
  check = uint16_t(x & 32767);
}

constexpr int Length(const char* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

struct ElisionTable {
  std::array<uint16_t, 256> slots{};
  std::array<std::pair<uint8_t, uint8_t>, 25> classes{};
};

// The table as FindElisionWord probes it: each form goes into the first empty
// slot of its probe sequence.
constexpr ElisionTable BuildElisionTable() {
  ElisionTable t;
  int listed = 0;
  for (const ElisionForm& f : kElisionForms) {
    uint16_t hash = 0;
    uint16_t check = 0;
    Hash(f.text, Length(f.text), hash, check);
    uint32_t slot = check & 0xFF;
    // The low two bits of check choose the probe pattern: 0 steps by 3 each time, 1 by 2, 4, 6,
    // and 2 by 1, 5, 9; 3 begins with a step of 0 and so tests its first slot twice. "me" starts
    // at slot 8 and would go on to 11 and 14.
    const int d = check & 3;
    int step = 3 - d;
    for (int probe = 0; probe < 25; ++probe) {
      if (t.slots[slot] == 0) {
        // Bit 15 says that a class byte exists. The byte itself is kept in classes under the slot
        // number, so an entry still fits 16 bits. Zero marks an empty slot.
        t.slots[slot] = uint16_t(hash | (f.classByte ? 0x8000 : 0));
        if (f.classByte && listed < 25) t.classes[size_t(listed++)] = {uint8_t(slot), f.classByte};
        break;
      }
      slot = (slot + uint32_t(step)) & 255;
      step += 2 * d;
    }
  }
  return t;
}

constexpr ElisionTable kElisionTable = BuildElisionTable();

bool HasLetters(const char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (HasClass(uint8_t(text[i]), CC_LETTER)) return true;
  return false;
}

bool IsVowelOrH(uint8_t c) {
  return HasClass(c, CC_VOWEL | CC_LETTER_H);
}

// The written class and mask of text[0..length).
uint8_t ClassOf(const char* text, int length, LetterMask& mask) {
  mask.Clear();
  return length > 0 ? GetCaseClass(text, 0, length - 1, mask) : uint8_t(CASE_NONE);
}

void WriteSmall(char* text, int length) {
  for (int i = 0; i < length; ++i) text[i] = char(FoldLower(uint8_t(text[i])));
}

void WriteCapitals(char* text, int length) {
  for (int i = 0; i < length; ++i) text[i] = char(RaiseUpper(uint8_t(text[i])));
}

// Writes stem[0..length) followed by the clitic suffix as the first
// alternative.
void WriteStem(const char* stem, int length, SpellerSession& s) {
  char form[SPELLER_WORD_SIZE];
  const int suffix = int(std::strlen(s.cliticSuffix));
  // Callers pass the length less one to drop a letter, hence the floor at zero. A form too long
  // for a word leaves the earlier alternatives as they were.
  if (length < 0) length = 0;
  if (length + suffix > SPELLER_MAX_WORD) return;
  std::memcpy(form, stem, size_t(length));
  std::memcpy(form + length, s.cliticSuffix, size_t(suffix));
  form[length + suffix] = 0;
  s.ClearAlternatives();
  AddAlternative(form, length + suffix, s);
}

// The position of the stressed vowel of a stem of length letters.
int StressPosition(int length, const WordResult& r) {
  // extra2 counts back from the last letter, which is 0: 5 letters with extra2 3 give position 1.
  // The result can be negative for a short stem, so callers check the range.
  return length - 1 - int(r.extra2);
}

}  // namespace

// Follows the probe sequence of BuildElisionTable, so the two must change together. An empty slot
// ends the search, because a listed form would have been placed there. Returns 1 when found;
// classByte stays 0 for a form listed without a class.
int FindElisionWord(const char* form, int length, uint8_t& classByte) {
  classByte = 0;
  if (length < 1) return 0;
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord(form, 0, length - 1, hash, check);
  uint32_t slot = check & 0xFF;
  const int d = check & 3;
  int step = 3 - d;
  for (int probe = 0; probe < 25; ++probe) {
    const uint16_t entry = kElisionTable.slots[slot];
    if (entry == 0) return 0;
    // The class bit is masked off first. The slot holds no letters, so an equal hash counts as the
    // same form.
    if ((entry & 0x7FFF) == hash) {
      if (entry & 0x8000)
        for (const auto& [at, value] : kElisionTable.classes)
          if (at == slot && value) classByte = value;
      return 1;
    }
    slot = (slot + uint32_t(step)) & 255;
    step += 2 * d;
  }
  return 0;
}

// Tests the letters at the joins; parts of speech are left to CheckClassFit. An elided prefix
// needs a stem that starts with a vowel or h. After that the language decides, and a combination
// that no rule covers is accepted.
uint16_t CheckElisionFit(const char* stem, int length, SpellerSession& s) {
  if (length < 1) return SPRES_NOT_FOUND;
  const WordResult& r = *s.wordResult;
  const uint8_t first = static_cast<uint8_t>(stem[0]);
  const bool prefix = s.elidedPrefix[0] != 0;
  if (prefix && !IsVowelOrH(first)) return SPRES_NOT_FOUND;
  if (s.language == 9) {
    if (prefix && (r.prefixRequirement & 0x40) && first == 'i' && length > 1 &&
        HasClass(uint8_t(stem[1]), CC_VOWEL))
      return SPRES_NOT_FOUND;
    if (prefix && CompareText(s.elidedPrefix, "c'") == 0 && !HasClass(first, CC_LETTER_E_I))
      return SPRES_NOT_FOUND;
    return SPRES_FOUND;
  }
  const char* suffix = s.cliticSuffix;
  // For stems with verb form bit 0x80 the last letter decides which suffixes may follow: "parle"
  // takes "-t-il" but not "-il", and "vont" takes "-ils" because its t follows n. A last letter
  // without a case is refused.
  if (s.language == 5 && suffix[0] && (r.verbForm & 0x80)) {
    const uint8_t last = static_cast<uint8_t>(stem[length - 1]);
    const uint8_t before = length > 1 ? static_cast<uint8_t>(stem[length - 2]) : 0;
    auto is = [&](const char* text) { return CompareText(suffix, text) == 0; };
    switch (last) {
      case 'a':
      case 'c':
      case 'e':
        return is("-t-il") || is("-t-elle") || is("-t-on") ? SPRES_FOUND : SPRES_NOT_FOUND;
      case 'd':
      case 't':
        if (is("-il") || is("-elle") || is("-on")) return SPRES_FOUND;
        return before == 'n' && (is("-ils") || is("-elles")) ? SPRES_FOUND : SPRES_NOT_FOUND;
      case 'i':
        return before == 'a' && is("-je") ? SPRES_FOUND : SPRES_NOT_FOUND;
      case 's':
        return is("-je") || is("-tu") || is("-y") || is("-en") || is("-y-en") ? SPRES_FOUND
                                                                              : SPRES_NOT_FOUND;
      case 'x':
        return is("-je") || is("-tu") ? SPRES_FOUND : SPRES_NOT_FOUND;
      case 0xE9:
        return is("-je") ? SPRES_FOUND : SPRES_NOT_FOUND;
      case 'z':
        return is("-y") || is("-en") || is("-y-en") ? SPRES_FOUND : SPRES_NOT_FOUND;
      default:
        return SPRES_NOT_FOUND;
    }
  }
  if (s.language == 12 && suffix[0] && (r.suffixRequirement & 0x8000)) {
    const uint8_t last = static_cast<uint8_t>(stem[length - 1]);
    const uint8_t before = length > 1 ? static_cast<uint8_t>(stem[length - 2]) : 0;
    // strchr also finds the terminating zero, so the extra test on before keeps the one-letter
    // stem "r" from passing.
    if (r.suffixRequirement & 0x20)
      return last == 'r' && std::strchr("aeio", before) && before ? SPRES_FOUND : SPRES_NOT_FOUND;
    return last == 'i' || last == 0xEA || last == 0xE0 || last == 0xF4 || last == 0xEC
               ? SPRES_FOUND
               : SPRES_NOT_FOUND;
  }
  return SPRES_FOUND;
}

uint16_t CheckClassFit(SpellerSession& s) {
  if (s.language != 12 && s.language != 5 && s.language != 9) return SPRES_FOUND;
  const WordResult& r = *s.wordResult;
  // A stem from an attached word list carries no part of speech: the lists
  // hold words the user accepts with whatever goes with them.
  if (s.verificationFlags & 0x0020) return SPRES_FOUND;
  // A part fits when its requirement shares a bit with the stem's part of speech, entry 0 for the
  // prefix and entry 1 for the suffix. An absent part fits.
  const bool prefixFits = !s.elidedPrefix[0] || (r.prefixRequirement & r.partOfSpeech[0]) != 0;
  bool suffixFits = !s.cliticSuffix[0] || (r.suffixRequirement & r.partOfSpeech[1]) != 0;
  // Under option 0x80, which also makes ResolveElisionCapitals strip accents, an all-capital word
  // ending in "-la" gets a second test against three other class bits.
  if (!suffixFits && s.language == 5 && (s.options & 0x80) && r.wholeClass == CASE_ALL &&
      CompareText(s.cliticSuffix, "-la") == 0 && (r.partOfSpeech[1] & (0x0200 | 0x0800 | 0x1000)))
    suffixFits = true;
  return prefixFits && suffixFits ? SPRES_FOUND : SPRES_NOT_FOUND;
}

// Restores each part as written, then corrects the stem against the dictionary's capitals, and the
// suffix and prefix against the stem. The stem goes first because a correction changes stemClass,
// which the other two follow.
uint16_t ResolveElisionCapitals(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const int prefixLength = int(std::strlen(s.elidedPrefix));
  const int suffixLength = int(std::strlen(s.cliticSuffix));
  const int stemLength = int(std::strlen(s.currentWord));
  // Tested before the copies, as the joined form must fit a word buffer. A longer word is accepted
  // with its capitals unchecked.
  if (prefixLength + stemLength + suffixLength > SPELLER_MAX_WORD) return SPRES_FOUND;

  uint8_t matchClass = r.matchCount ? r.matchClass[0] : uint8_t(CASE_NONE);
  LetterMask matchCase = r.matchCount ? r.matchCase[0] : LetterMask();
  // A word known both with an initial capital and without capitals is measured against the second
  // entry. Otherwise the first match counts.
  if (r.matchCount == 2 && r.matchClass[0] == CASE_INITIAL && r.matchClass[1] == CASE_NONE) {
    matchClass = CASE_NONE;
    matchCase.Clear();
  }

  // The parts as written, from the token.
  char prefix[SPELLER_WORD_SIZE];
  char stem[SPELLER_WORD_SIZE];
  char suffix[SPELLER_WORD_SIZE];
  std::memcpy(prefix, s.elidedPrefix, size_t(prefixLength) + 1);
  std::memcpy(stem, s.currentWord, size_t(stemLength) + 1);
  std::memcpy(suffix, s.cliticSuffix, size_t(suffixLength) + 1);
  ApplyCaseClass(prefix, prefixLength, r.prefixClass, r.prefixCase, 0);
  ApplyCaseClass(stem, stemLength, r.inputClass, r.inputCase, 0);
  ApplyCaseClass(suffix, suffixLength, r.suffixClass, r.suffixCase, 0);

  bool changed = false;
  uint8_t stemClass = r.inputClass;
  if (r.matchCount &&
      CheckCapitals(stem, stemLength, r.inputClass, r.inputCase, matchClass, matchCase) != 0) {
    // Lowered first, so that no written capital survives outside the dictionary's mask.
    WriteSmall(stem, stemLength);
    ApplyCaseClass(stem, stemLength, matchClass, matchCase, 0);
    stemClass = matchClass;
    changed = true;
  }
  if (suffixLength) {
    LetterMask mask;
    const uint8_t written = ClassOf(suffix, suffixLength, mask);
    // The suffix follows the stem: all capitals after an all-capital stem, small letters if it was
    // all or mixed capitals after another stem. A suffix without letters is not raised, which
    // would otherwise report a change that isn't there.
    if (stemClass == CASE_ALL && written != CASE_ALL && HasLetters(suffix, suffixLength)) {
      WriteCapitals(suffix, suffixLength);
      changed = true;
    } else if (stemClass != CASE_ALL && (written == CASE_ALL || written == CASE_MIXED)) {
      WriteSmall(suffix, suffixLength);
      changed = true;
    }
  }
  if (prefixLength) {
    LetterMask mask;
    const uint8_t written = ClassOf(prefix, prefixLength, mask);
    if ((written == CASE_ALL && stemClass != CASE_ALL) || written == CASE_MIXED) {
      // Lowering would lose a capital at the start of the whole word, so it is noted here and put
      // back.
      const bool initial = r.wholeCase.Test(0);
      WriteSmall(prefix, prefixLength);
      if (initial) prefix[0] = char(RaiseUpper(uint8_t(prefix[0])));
      changed = true;
    }
  }
  if (!changed) return SPRES_FOUND;
  char joined[SPELLER_WORD_SIZE];
  std::memcpy(joined, prefix, size_t(prefixLength));
  std::memcpy(joined + prefixLength, stem, size_t(stemLength));
  std::memcpy(joined + prefixLength + stemLength, suffix, size_t(suffixLength));
  const int length = prefixLength + stemLength + suffixLength;
  joined[length] = 0;
  if (s.language == 5 && (s.options & 0x80)) StripAccents(joined, 1, s);
  s.ClearAlternatives();
  AddAlternative(joined, length, s);
  s.detail |= SPDET_CORRECTED;
  r.resultFlags |= RESULT_CORRECTED;
  return SPRES_CHANGED;
}

// Decides whether the stem's written accent suits the attached clitics. With an acute present, the
// form stands unless a letter must drop or the stem was found as a variant; without one, the
// accent is usually added at the stress position. Each SPRES_CHANGED result comes with a rebuilt
// form and detail bits for the reason.
uint16_t ApplyCliticStress(const char* stem, uint8_t classByte, const CliticFlags& flags,
                           const char* word, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  const int length = int(std::strlen(stem));
  // No suffix class at all means the stem takes no clitic: a variant is refused, a plain stem is
  // only flagged.
  if (r.partOfSpeech[1] == 0) {
    if (flags.variant) return SPRES_NOT_FOUND;
    s.detail |= 0x0002;
    return SPRES_FLAGGED;
  }
  bool acute = false;
  for (int i = 0; i < length; ++i) acute |= HasClass(uint8_t(stem[i]), CC_ACUTE);
  // Without a dictionary the flags are 0, so the exemptions that need bit 0x02 do not apply.
  const uint16_t wordFlags = s.dictionary ? s.dictionary->wordFlags : 0;
  if (acute) {
    if (flags.drop) {
      WriteStem(stem, length - 1, s);
      if (!flags.added) s.detail |= 0x1000;
    } else if (!flags.variant) {
      return SPRES_FOUND;
    }
    if (flags.variant) {
      s.detail |= 0x0004;
      // With drop set, the shortened stem was already written above; writing again would bring the
      // letter back.
      if (!flags.drop) WriteStem(stem, length, s);
    }
    r.resultFlags |= RESULT_CORRECTED;
    return SPRES_CHANGED;
  }
  if (flags.variant) {
    if (!(classByte & 0x02) || !(wordFlags & 0x02)) return ApplyCliticS(stem, flags, word, s);
    WriteStem(stem, length, s);
  } else {
    if ((classByte & 0x02) && (wordFlags & 0x02)) return SPRES_FOUND;
    char accented[SPELLER_WORD_SIZE];
    std::memcpy(accented, stem, size_t(length) + 1);
    // The position is taken on the full stem, before the last letter drops. "vamos" with extra2 3
    // gives position 1 and "vámos"; with drop and the suffix "nos" the form becomes "vámonos".
    const int p = StressPosition(length, r);
    if (p >= 0 && p < length && AcuteOf(uint8_t(accented[p])))
      accented[p] = char(AcuteOf(uint8_t(accented[p])));
    WriteStem(accented, flags.drop ? length - 1 : length, s);
    if (flags.drop && !flags.added) s.detail |= 0x1000;
  }
  s.detail |= 0x0004;
  r.resultFlags |= RESULT_CORRECTED;
  return SPRES_CHANGED;
}

// Puts the acute on the stressed vowel and removes it elsewhere. For a variant it works on the
// letters as written in word rather than on the stem passed in.
uint16_t ApplyCliticS(const char* stem, const CliticFlags& flags, const char* word,
                      SpellerSession& s) {
  WordResult& r = *s.wordResult;
  char rebuilt[SPELLER_WORD_SIZE];
  int length = int(std::strlen(stem));
  std::memcpy(rebuilt, stem, size_t(length) + 1);
  if (flags.variant) {
    // The stem as written: the word without its clitic suffix.
    const int whole = int(std::strlen(word));
    // Just the lengths are used, so word must end with the clitic suffix. The added s restores the
    // full stem that extra2 counts from: "vámonos" less "nos" is "vámo", then "vámos".
    length = whole - int(std::strlen(s.cliticSuffix));
    if (length < 1) return SPRES_NOT_FOUND;
    std::memcpy(rebuilt, word, size_t(length));
    if (flags.added && length < SPELLER_MAX_WORD) rebuilt[length++] = 's';
    rebuilt[length] = 0;
  }
  const int p = StressPosition(length, r);
  if (p >= 0 && p < length && HasClass(uint8_t(rebuilt[p]), CC_ACUTE)) {
    if (!flags.drop) return SPRES_FOUND;
    WriteStem(rebuilt, length - 1, s);
    // Adding the s and dropping it again gives back the written form, so "vámonos" is accepted as
    // it stands, although WriteStem has already replaced the alternatives.
    if (flags.added) return SPRES_FOUND;
    s.detail |= 0x1000;
    r.resultFlags |= RESULT_CORRECTED;
    return SPRES_CHANGED;
  }
  // A stressed letter that has no acute form stays as it is, while acutes at other positions
  // become plain vowels, so an accent on the wrong vowel is moved.
  for (int i = 0; i < length; ++i) {
    const uint8_t c = uint8_t(rebuilt[i]);
    if (i == p && AcuteOf(c))
      rebuilt[i] = char(AcuteOf(c));
    else if (i != p && HasClass(c, CC_ACUTE))
      rebuilt[i] = char(PlainOfAcute(c));
  }
  WriteStem(rebuilt, flags.drop ? length - 1 : length, s);
  if (flags.drop && !flags.added) s.detail |= 0x1000;
  s.detail |= 0x0004;
  r.resultFlags |= RESULT_CORRECTED;
  return SPRES_CHANGED;
}

// Sorts separators into masks whose positions count from start, not from the beginning of word.
// "a-b--c..." sets hyphens 1, marks 3 and 4, and dotRuns 6 to 8. The return value is 0 in every
// case.
uint16_t FindSeparators(const char* word, int start, int length, LetterMask& hyphens,
                        LetterMask& slashes, LetterMask& marks, LetterMask& dotRuns) {
  hyphens.Clear();
  slashes.Clear();
  marks.Clear();
  dotRuns.Clear();
  for (int i = start; i < start + length;) {
    const uint8_t c = static_cast<uint8_t>(word[i]);
    const unsigned p = unsigned(i - start);
    if (c == '-' || c == '.') {
      int run = 1;
      while (i + run < start + length && word[i + run] == char(c)) ++run;
      for (int k = 0; k < run; ++k) {
        // A lone hyphen can be a join, while a run of two or more goes to marks at each of its
        // positions. One or two dots set nothing.
        if (c == '-') (run == 1 ? hyphens : marks).Set(p + unsigned(k));
        if (c == '.' && run >= 3) dotRuns.Set(p + unsigned(k));
      }
      // Skips the whole run, so its later characters are not taken for single hyphens.
      i += run;
      continue;
    }
    if (c == 0x83) marks.Set(p);
    if (c == '/') slashes.Set(p);
    ++i;
  }
  return 0;
}

}  // namespace spelling
