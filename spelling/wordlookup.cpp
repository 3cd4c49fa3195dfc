/*
 * Finds a word by its hash or in the dictionary's blocks and judges whether its capitals fit. The
 * cache, the frequent words and the block search report through the session's WordResult and the
 * dictionary's wordFlags, so those values belong to the latest lookup and must be used before the
 * next. ResolveCapitals then compares the typed capitals with the recorded matches and either
 * accepts the word or offers a corrected spelling. The rule word table stands apart: it reports
 * only a position and leaves the WordResult alone.
 */
#include "spelling/wordlookup.h"

#include <cstring>

#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/wordblocks.h"

namespace spelling {
namespace {

// Marks position 0 for CASE_INITIAL and positions 0 to length - 1 for CASE_ALL. Any other class
// gives an empty mask, so the capitals of a mixed word cannot be rebuilt from its class.
LetterMask MaskOfClass(uint8_t caseClass, int length) {
  LetterMask mask;
  if (caseClass == CASE_INITIAL) mask.Set(0);
  if (caseClass == CASE_ALL)
    for (int p = 0; p < length; ++p) mask.Set(unsigned(p));
  return mask;
}

void RecordSingleMatch(WordResult& r, uint8_t caseClass, int length) {
  r.matchClass[0] = caseClass;
  r.matchCase[0] = MaskOfClass(caseClass, length);
  r.matchCount = 1;
}

}  // namespace

// Answers from one slot of four bytes, picked by the low byte of check, so the cache needs 256
// slots. The letters are not stored: length modulo 32, last letter and 15 hash bits stand for the
// word. Mixed capitals are kept out because a slot has room for the class but not for a mask.
uint16_t FindInCache(const char* word, int length, uint8_t caseClass, SpellerSession& s) {
  if (caseClass >= CASE_MIXED || length < 1) return SPRES_NOT_FOUND;
  MainDictionary& d = *s.dictionary;
  if (!d.verificationCache.Present()) return SPRES_NOT_FOUND;
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord(word, 0, length - 1, hash, check);
  const uint8_t* slot = d.verificationCache.Bytes() + 4 * (check & 0xFF);
  const uint8_t storedClass = (slot[0] >> 5) & 3;
  // An entry stored with class 1 does not answer an input of class 0; the other way round it does.
  if (storedClass > caseClass || (slot[0] & 31) != (length & 31) ||
      slot[1] != static_cast<uint8_t>(word[length - 1]) || (slot[2] & 0x7F) != (hash >> 8) ||
      slot[3] != (hash & 0xFF))
    return SPRES_NOT_FOUND;
  WordResult& r = *s.wordResult;
  if (s.language == 16) {
    // Bit 7 of slot[0] and of slot[2] are spare. For language 16 they carry the two bits of extra:
    // 3 sets both and comes back as 1 | 2. Otherwise they carry word flags 8 and, for language 11,
    // 0x80; other word flags are not kept by the cache.
    r.extra = uint8_t((slot[0] >> 7) | ((slot[2] >> 7) << 1));
  } else {
    d.wordFlags = 0;
    if (s.language == 11) d.wordFlags |= slot[0] & 0x80;
    if (slot[2] & 0x80) d.wordFlags |= 8;
  }
  RecordSingleMatch(r, storedClass, length);
  r.matchFlags[0] = d.wordFlags;
  if (s.hyphenationFlag) HyphenateFoundWord(s);
  return SPRES_FOUND;
}

// Must run while extra and wordFlags still hold the values of the word being stored. The slot is
// overwritten without a look at its content, so words that share the low byte of check displace
// each other.
uint16_t StoreInCache(const char* word, int length, uint8_t caseClass, SpellerSession& s) {
  if (caseClass >= CASE_MIXED || length < 1) return SPRES_NOT_FOUND;
  MainDictionary& d = *s.dictionary;
  if (!d.verificationCache.Present()) return SPRES_NOT_FOUND;
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord(word, 0, length - 1, hash, check);
  uint8_t* slot = d.verificationCache.data.get() + 4 * (check & 0xFF);
  const uint8_t extra = s.wordResult->extra;
  uint8_t flag0 = 0;
  uint8_t flag2 = 0;
  if (s.language == 16) {
    flag0 = (extra & 1) ? 0x80 : 0;
    flag2 = (extra & 2) ? 0x80 : 0;
  } else {
    if (s.language == 11) flag0 = d.wordFlags & 0x80;
    flag2 = (d.wordFlags & 8) ? 0x80 : 0;
  }
  // Class 1 and length 5 without the flag give 0x25.
  slot[0] = uint8_t(caseClass << 5 | (length & 31) | flag0);
  slot[1] = static_cast<uint8_t>(word[length - 1]);
  slot[2] = uint8_t((hash >> 8) | flag2);
  slot[3] = uint8_t(hash & 0xFF);
  return SPRES_FOUND;
}

uint16_t FindFrequentWord(const char* word, int length, SpellerSession& s) {
  // Within 1 to 32 each length has its own remainder modulo 32, 32 being stored as 0.
  if (length >= 33 || length < 1) return SPRES_NOT_FOUND;
  MainDictionary& d = *s.dictionary;
  // The table is three columns of n bytes, not n records of three. Masking with n - 1 reaches
  // every slot only when n is a power of two.
  const uint16_t n = uint16_t(d.quickWordTable.size / 3);
  if (!d.quickWordTable.Present() || n == 0) return SPRES_NOT_FOUND;
  const uint8_t* a = d.quickWordTable.Bytes();
  const uint8_t* b = a + n;
  const uint8_t* c = b + n;
  uint16_t hash = 0;
  uint16_t check = 0;
  HashWord(word, 0, length - 1, hash, check);
  const int low = hash & 0xFF;
  uint32_t slot = check & uint32_t(n - 1);
  // After the first probe the step becomes 3 - low + 2 * low = 3 + low: with low = 5 the second
  // probe lies 8 slots further, wrapped to the table.
  int step = 3 - low;
  WordResult& r = *s.wordResult;
  for (int probe = 0; probe < 2; ++probe) {
    // Outside language 16 an entry counts only if its top two bits share one with the session's
    // options.
    if (slot < n && (a[slot] & 31) == (length & 31) && c[slot] == low &&
        (b[slot] & 0x7F) == (hash >> 8) &&
        (s.language == 16 || (a[slot] & 0xC0 & s.options) != 0)) {
      const uint8_t caseClass = b[slot] >> 7;
      // A match noted here does not outlast the call: success reduces the record to the accepted
      // entry, failure sets the count to 0.
      if (r.matchCount < WORDRESULT_MAX_MATCHES) {
        const uint8_t i = r.matchCount++;
        r.matchClass[i] = caseClass;
        r.matchCase[i] = MaskOfClass(caseClass, length);
        r.matchFlags[i] = 0;
      }
      if (r.inputClass >= caseClass && r.inputClass != CASE_MIXED) {
        RecordSingleMatch(r, caseClass, length);
        r.matchFlags[0] = 0;
        d.wordFlags = 0;
        if (s.language == 16) r.extra = (a[slot] >> 5) & 3;
        if (s.hyphenationFlag) HyphenateFoundWord(s);
        return SPRES_FOUND;
      }
    }
    step += 2 * low;
    slot = (slot + uint32_t(step)) & uint32_t(n - 1);
  }
  r.matchCount = 0;
  return SPRES_NOT_FOUND;
}

uint16_t FindInMainDictionary(const char* word, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  if (length < 1 || length > d.maxWordLength) return SPRES_NOT_FOUND;
  // Flags and matches are cleared before the scan so that nothing of an earlier word mixes in. A
  // word refused for its length returns before this and leaves the record as it was.
  d.wordFlags = 0;
  s.wordResult->matchCount = 0;
  uint16_t extra = 0;
  const uint16_t first = FindBlockRange(word, 0, length - 1, extra, d);
  const uint16_t found = ScanBlocks(word, length, first, extra, s);
  if (found != SPRES_FOUND) return SPRES_NOT_FOUND;
  // Word flag 0x20 keeps a found word from being hyphenated.
  if (s.hyphenationFlag && !(d.wordFlags & 0x20)) HyphenateFoundWord(s);
  return SPRES_FOUND;
}

uint16_t CheckCapitals(const char* word, int length, uint8_t c, const LetterMask& inputCase,
                       uint8_t d, const LetterMask& matchCase) {
  const bool hyphen = std::memchr(word, '-', size_t(length)) != nullptr;
  if (c < CASE_MIXED) {
    if (d <= c) return 0;
    // A word in capitals only may stand for a word of mixed capitals (GNUPG for GnuPG), as
    // it stands for a word in small letters.
    if (c == CASE_ALL && d == CASE_MIXED) return 0;
    return 8;
  }
  if (d == CASE_MIXED && inputCase == matchCase) return 0;
  // In a word with a hyphen the input may have the top mask bit set where the match has not:
  // 0x90000000 passes against 0x10000000, but not the reverse. The class of the match plays no
  // part here.
  if (hyphen && (inputCase.word[0] & 0x80000000u) &&
      ((inputCase.word[0] ^ matchCase.word[0]) & 0x7FFFFFFFu) == 0 &&
      inputCase.word[1] == matchCase.word[1])
    return 0;
  return 8;
}

// Needs a writable, zero-terminated word, as an accepted match writes its capitals into it. The
// matches are tried in order and the first that fits wins. Verification flag 0x0001 skips the
// whole check.
uint16_t ResolveCapitals(char* word, SpellerSession& s) {
  if (s.verificationFlags & 0x0001) return SPRES_FOUND;
  WordResult& r = *s.wordResult;
  const int length = int(std::strlen(word));
  if (r.matchCount == 0) return SPRES_FOUND;
  for (uint8_t i = 0; i < r.matchCount; ++i) {
    if (CheckCapitals(word, length, r.inputClass, r.inputCase, r.matchClass[i], r.matchCase[i]))
      continue;
    // Two mixed forms with different first mask words get this far only through the hyphen
    // exception of CheckCapitals; strictCapitals takes that exception back.
    if (s.strictCapitals && r.inputClass == CASE_MIXED && r.matchClass[i] == CASE_MIXED &&
        r.inputCase.word[0] != r.matchCase[i].word[0])
      continue;
    // CheckCapitals accepts this pair of classes, so the apostrophe case has to be refused
    // separately.
    if (s.language == 11 && word[0] == '\'' && r.matchClass[i] == CASE_NONE &&
        r.inputClass == CASE_INITIAL)
      continue;
    ApplyCaseClass(word, length, r.matchClass[i], r.inputCase, r.inputClass);
    if (s.changedWord[0])
      ApplyCaseClass(s.changedWord, int(std::strlen(s.changedWord)), r.matchClass[i], r.inputCase,
                     r.inputClass);
    return SPRES_FOUND;
  }

  // No match takes these capitals: the word becomes the first alternative,
  // written with the capitals of the match that comes closest.
  const bool keepAlternative =
      s.language == 5 && (s.options & 0x80) && (r.status & 0x0002) && s.alternativeCount > 0;
  // The last match of the input's own class is chosen; without one, the last match of all.
  int chosen = -1;
  for (uint8_t i = 0; i < r.matchCount; ++i)
    if (r.matchClass[i] == r.inputClass) chosen = i;
  uint8_t caseClass = 0;
  if (chosen >= 0) {
    caseClass = r.matchClass[chosen];
  } else {
    chosen = r.matchCount - 1;
    caseClass = r.matchClass[chosen];
    // "HOuse" against a small-letter "house" has its first two letters in capitals and gets
    // CASE_INITIAL; "hOuse" stays CASE_NONE.
    if (r.inputClass == CASE_MIXED && caseClass == CASE_NONE) {
      const bool first = r.inputCase.Test(0);
      if ((first && r.inputCase.Test(1)) ||
          (first && length > 2 && word[1] == '\'' && r.inputCase.Test(2)))
        caseClass = CASE_INITIAL;
    }
    // With several matches this overrides the choice above: only the first typed letter decides.
    if (r.inputClass == CASE_MIXED && r.matchCount > 1)
      caseClass = r.inputCase.Test(0) ? CASE_INITIAL : CASE_NONE;
  }
  if (!keepAlternative) {
    // Cleared first so that the corrected form becomes the first alternative. It is built in a
    // copy, and the caller's word keeps its typed capitals.
    s.ClearAlternatives();
    char lower[SPELLER_WORD_SIZE];
    FoldLowerCopy(word, lower, length - 1);
    ApplyCaseClass(lower, length, caseClass, r.matchCase[chosen], 0);
    AddAlternative(lower, length, s);
    if (s.changedWord[0])
      ApplyCaseClass(s.changedWord, int(std::strlen(s.changedWord)), caseClass, r.matchCase[chosen],
                     0);
  }
  s.detail |= SPDET_CORRECTED;
  r.resultFlags |= RESULT_CORRECTED;
  return SPRES_CHANGED;
}

// Here last is the index of the last letter, not a length. Once the table and range are accepted,
// hash and check are set for the caller even if nothing is found; slotOut is written only on
// success and counts entries of four bytes.
uint16_t FindRuleWord(const char* word, int first, int last, uint16_t& hash, uint16_t& check,
                      int strict, SpellerSession& s, int32_t* slotOut) {
  const MainDictionary& d = *s.dictionary;
  const uint32_t n = d.ruleWordTable.size / 4;
  if (!d.ruleWordTable.Present() || n == 0 || last < first) return SPRES_NOT_FOUND;
  HashWord(word, first, last, hash, check);
  const uint8_t* table = d.ruleWordTable.Bytes();
  for (RuleWordProbe probe(hash, check, n); probe.Left(); probe.Next()) {
    const uint8_t* e = table + 4 * probe.Slot();
    // An entry of four zero bytes ends the probe chain, so the word cannot lie further on.
    if (!e[0] && !e[1] && !e[2] && !e[3]) return SPRES_NOT_FOUND;
    if ((e[2] & 0x7F) == (hash >> 8) && e[3] == (hash & 0xFF)) {
      // A strict search stops at an entry with this bit instead of probing on.
      if ((e[2] & 0x80) && strict) return SPRES_NOT_FOUND;
      if (slotOut) *slotOut = int32_t(probe.Slot());
      return SPRES_FOUND;
    }
  }
  return SPRES_NOT_FOUND;
}

}  // namespace spelling
