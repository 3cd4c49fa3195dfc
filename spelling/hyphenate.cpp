/*
 * Turns a word into the set of letters after which it may be broken, and opens and closes the
 * dictionary that decides this. Hyphenate sets an elided prefix and clitics apart, has the pattern
 * code work on the rest, and shifts the points back to letters of the whole word. Results travel
 * in the HyphenationContext; RunSpellerHyphenation copies them to the session, where HyphenateWord
 * turns them into marks for the text engine. A dictionary must be open before a word is
 * hyphenated, and its file stays open because word corrections are read from it on demand.
 */
#include "spelling/hyphenate.h"

#include <cstring>
#include <string>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "spelling/elision.h"
#include "spelling/enginefile.h"
#include "spelling/languagerules.h"
#include "spelling/speller.h"
#include "win/kernel.h"

namespace spelling {

namespace {

constexpr uint32_t kTablePiece = 16384;

// Shifts the points of a part that starts at letter `start` of the word.
LetterMask MovePoints(const LetterMask& part, int start, int length) {
  // Point 3 of a part that starts at 2 becomes point 5. The mask holds 64 letters, so points that
  // would pass letter 63 are dropped.
  LetterMask m;
  for (int p = 0; p < length && p + start < 64; ++p)
    if (part.Test(unsigned(p))) m.Set(unsigned(p + start));
  return m;
}

bool IsVowelOrY(uint8_t ch) {
  ch = FoldLower(ch);
  return ch == 'y' || HasClass(ch, CC_VOWEL);
}

// Whether text (with its apostrophe) is an elided prefix of the language.
bool IsElidedPrefix(const char* text, int length, HyphenationContext& c) {
  // A rule word counts here only when it is flagged; otherwise the elision list decides.
  if (c.session && c.session->dictionary) {
    const RuleWord rule = LookUpRuleWord(text, length, 0, *c.session);
    if (rule.found && rule.flagged) return true;
  }
  uint8_t classByte = 0;
  return FindElisionWord(text, length, classByte) != 0;
}

// Whether text (from its hyphen on) is a clitic of the language.
bool IsClitic(const char* text, int length, HyphenationContext& c) {
  // The rule word must be unflagged here, the reverse of IsElidedPrefix. The elision list is tried
  // with the hyphen and then without it.
  if (c.session && c.session->dictionary) {
    const RuleWord rule = LookUpRuleWord(text, length, 1, *c.session);
    if (rule.found && !rule.flagged) return true;
  }
  uint8_t classByte = 0;
  return FindElisionWord(text, length, classByte) != 0 ||
         (length > 1 && FindElisionWord(text + 1, length - 1, classByte) != 0);
}

uint16_t Hyphenate(const char* word, HyphenationContext& c) {
  // Results are cleared before the first return, because RunSpellerHyphenation copies the points
  // even when this fails.
  c.statusA = c.statusB = c.statusC = 0;
  c.points.Clear();
  c.changedPoints.Clear();
  c.existingHyphens.Clear();
  c.reserved[0].Clear();
  c.reserved[1].Clear();
  c.caseMask.Clear();
  c.spellingChanged = 0;
  c.changedForm[0] = 0;
  if (!c.dictionary) {
    c.statusA |= 0x02;
    return ENGINE_FAILED;
  }
  const int n = int(std::strlen(word));
  if (n < 3) return ENGINE_OK;
  if (n > SPELLER_MAX_WORD) {
    c.statusA |= 0x01;
    return ENGINE_FAILED;
  }
  // Case is recorded before folding: a changed form is built from lower-case text and gets its
  // capitals back from this at the end.
  c.caseClass = GetCaseClass(word, 0, n - 1, c.caseMask);
  if (std::strpbrk(word, ":.")) {
    c.statusB |= 0x04;
    return ENGINE_OK;
  }
  bool slash = false;
  for (int i = 0; i < n; ++i) {
    if (word[i] == '-') c.existingHyphens.Set(unsigned(i));
    if (word[i] == '/') slash = true;
  }
  if (slash) c.statusB |= 0x02;
  char lower[SPELLER_WORD_SIZE];
  FoldLowerCopy(word, lower, n - 1);

  // The part that the patterns see: an elided prefix and clitics set apart.
  int partStart = 0, partEnd = n;
  const uint8_t lang = c.language;
  // The part starts just after the apostrophe: in l'homme that is letter 1, so partStart becomes
  // 2.
  if (lang == 5 || lang == 9) {
    const char* apostrophe = std::strchr(lower, '\'');
    if (apostrophe && IsElidedPrefix(lower, int(apostrophe - lower) + 1, c))
      partStart = int(apostrophe - lower) + 1;
  }
  int cliticAt = -1;
  // Going backwards peels clitics one at a time, as each match moves partEnd to its hyphen. If
  // both clitics of donne-le-moi are known, -moi is taken at 8, then -le is tested from 5 up to 8,
  // and cliticAt ends as 5.
  if (lang == 5 || lang == 12) {
    for (int i = n - 1; i > partStart; --i)
      if (lower[i] == '-' && IsClitic(lower + i, partEnd - i, c)) cliticAt = partEnd = i;
  }
  const HyphenationDictionary& d = *c.dictionary;
  if (d.codingFlag == 'i' && slash) return ENGINE_OK;

  std::string part(lower + partStart, size_t(partEnd - partStart));
  if (part.size() >= 2 && part[part.size() - 2] == '\'' && part.back() == 's')
    part.resize(part.size() - 2);
  // The spaces let patterns tell the ends of the part from its middle. A framed length of 4 means
  // a part of two letters, the shortest that is searched.
  const std::string framed = " " + part + " ";
  const int framedLength = int(framed.size());
  LetterMask prefixPoints;
  if (partStart > 0) prefixPoints.Set(unsigned(partStart - 1));

  uint16_t result = ENGINE_OK;
  if (framedLength >= 4) {
    LetterMask partPoints;
    result = FindBreakPoints(framed.c_str(), framedLength, partPoints, c);
    // FindSpellingChanges may replace c.points with the single break of a changed spelling, so the
    // points are read back from there before the vowel check.
    c.points = partPoints;
    if (lang == 16 || lang == 11 || lang == 6 || lang == 7 || lang == 13)
      FindSpellingChanges(framed.c_str(), framedLength, c);
    partPoints = c.points;
    KeepVowelsBetweenBreaks(part.c_str(), int(part.size()), partPoints);
    c.points = MovePoints(partPoints, partStart, int(part.size()));
    c.points.word[0] |= prefixPoints.word[0];
    c.points.word[1] |= prefixPoints.word[1];
    if (c.spellingChanged) {
      // The changed form stands for the part; the prefix goes in front of it.
      LetterMask changed = c.changedPoints;
      KeepVowelsBetweenBreaks(c.changedForm, int(std::strlen(c.changedForm)), changed);
      const std::string whole = std::string(lower, size_t(partStart)) + c.changedForm +
                                std::string(lower + partEnd, size_t(n - partEnd));
      c.changedPoints = MovePoints(changed, partStart, int(std::strlen(c.changedForm)));
      std::strncpy(c.changedForm, whole.c_str(), sizeof c.changedForm - 1);
      c.changedForm[sizeof c.changedForm - 1] = 0;
    }
  } else {
    c.points.Clear();
    if (lang == 5 || lang == 9) c.points = prefixPoints;
  }
  // The hyphen before the first clitic is a break, except in language 5 when a vowel or y follows
  // it.
  if (cliticAt > 0 && cliticAt + 1 < n && !(lang == 5 && IsVowelOrY(uint8_t(lower[cliticAt + 1]))))
    c.points.Set(unsigned(cliticAt));
  if (!c.spellingChanged) c.changedPoints = c.points;
  // Stopping before the last character keeps lower[i + 1] inside the word and gives a final hyphen
  // no break. Without clitics each hyphen is a break; with them, language 5 goes by the next
  // letter and language 12 takes hyphens from the first clitic on.
  for (int i = 0; i < n - 1; ++i) {
    if (lower[i] != '-') continue;
    bool isBreak = true;
    if (cliticAt > 0) {
      if (lang == 5)
        isBreak = !IsVowelOrY(uint8_t(lower[i + 1]));
      else
        isBreak = i >= cliticAt;
    }
    if (isBreak) {
      c.points.Set(unsigned(i));
      c.changedPoints.Set(unsigned(i));
    }
  }
  // Takes back the break after the apostrophe, for language 5 only when one letter precedes it.
  // Letter 0 is the top bit of word 0, so partStart 2 clears letter 1, bit 0x40000000.
  if (partStart > 0 && ((lang == 5 && partStart == 2) || lang == 9)) {
    const unsigned after = unsigned(partStart - 1);
    c.points.word[after / 32] &= ~(0x80000000u >> (after % 32));
    c.changedPoints.word[after / 32] &= ~(0x80000000u >> (after % 32));
  }
  if (c.spellingChanged) {
    const int m = int(std::strlen(c.changedForm));
    ApplyCaseClass(c.changedForm, m, c.caseClass, c.caseMask, 0);
  }
  return result;
}

}  // namespace

uint16_t LoadHyphenationDictionary(HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  const HFILE file = OpenFileByName(c.path, OF_READ);
  if (file == HFILE_ERROR) {
    c.statusC |= HYST_OPEN;
    return ENGINE_FAILED;
  }
  // Every failure after the open ends here: half-filled tables are emptied and the file is closed.
  // A failed close adds its own bit to the first cause.
  auto fail = [&](uint8_t bit) {
    c.statusC |= bit;
    d.tableA.clear();
    d.tableB.clear();
    d.cache.clear();
    d.readBlock = nullptr;
    d.file = -1;
    if (_lclose(file) == HFILE_ERROR) c.statusC |= HYST_CLOSE;
    return uint16_t(ENGINE_FAILED);
  };
  uint8_t block[HYPH_BLOCK];
  if (ReadExact(file, block, sizeof block) != ENGINE_OK) return fail(HYST_READ);
  if (CheckHyphenationHeader(block, c.language) != ENGINE_OK) return fail(HYST_BAD_HEADER);
  d.codingFlag = block[HYPHHDR_CODING];
  const uint16_t tableBlock = foundation::Be16(block + HYPHHDR_TABLE_BLOCK);
  // Block 0 is the file header and tableBlock counts the blocks between it and the tables, so a
  // tableBlock of 3 puts them at block 4.
  const int32_t tableAt = HYPH_BLOCK + int32_t(tableBlock) * HYPH_BLOCK;
  if (SeekTo(file, tableAt, 0) != ENGINE_OK) return fail(HYST_SEEK);
  uint8_t headerBytes[HYPH_TABLE_HEADER];
  if (ReadExact(file, headerBytes, sizeof headerBytes) != ENGINE_OK) return fail(HYST_READ);
  const HyphenationTableHeader header = ParseHyphenationTableHeader(headerBytes);
  if (!SetUpHyphenationTables(header, tableBlock, d)) return fail(HYST_BAD_HEADER);
  const uint32_t aBytes = HyphenationTableABytes(header);
  if (!foundation::TryResize(d.tableA, aBytes) ||
      !foundation::TryResize(d.tableB, header.filterSize) || !foundation::TryResize(d.cache, 1024))
    return fail(HYST_MEMORY);
  std::fill(d.cache.begin(), d.cache.end(), uint8_t(0));
  // Goes back to the start of the table header, because those bytes are also the first slots of
  // table A and slot numbers count them.
  if (SeekTo(file, tableAt, 0) != ENGINE_OK) return fail(HYST_SEEK);
  for (uint32_t done = 0; done < aBytes;) {
    const uint32_t piece = aBytes - done < kTablePiece ? aBytes - done : kTablePiece;
    if (ReadExact(file, d.tableA.data() + done, piece) != ENGINE_OK) return fail(HYST_READ);
    done += piece;
  }
  // Table B follows table A directly in the file, so no seek is needed.
  if (header.filterSize && ReadExact(file, d.tableB.data(), header.filterSize) != ENGINE_OK)
    return fail(HYST_READ);
  d.file = file;
  d.closeFile = [](int f) { _lclose(HFILE(f)); };
  // The handle is captured by value and outlives this function; block numbers count from the start
  // of the file.
  d.readBlock = [file](uint32_t number, uint8_t* bytes) {
    return SeekTo(file, int32_t(number) * HYPH_BLOCK, 0) == ENGINE_OK &&
           ReadExact(file, bytes, HYPH_BLOCK) == ENGINE_OK;
  };
  return ENGINE_OK;
}

uint16_t OpenHyphenationDictionary(HyphenationContext& c) {
  if (!c.path[0]) {
    c.statusA |= 0x02;
    return ENGINE_FAILED;
  }
  if (c.dictionary) return ENGINE_OK;
  c.dictionary = foundation::TryNew<HyphenationDictionary>();
  if (!c.dictionary) {
    c.statusC |= HYST_MEMORY;
    return ENGINE_FAILED;
  }
  // A failed load frees the descriptor, so after this call a context holds either a loaded
  // dictionary or none.
  if (LoadHyphenationDictionary(c) != ENGINE_OK) {
    c.dictionary.reset();
    c.statusA |= 0x02;
    return ENGINE_FAILED;
  }
  return ENGINE_OK;
}

uint16_t CloseHyphenationDictionary(HyphenationContext& c) {
  if (!c.dictionary) return ENGINE_FAILED;
  uint16_t result = ENGINE_OK;
  HyphenationDictionary& d = *c.dictionary;
  // The reader goes first because it holds the handle about to be closed. The descriptor is freed
  // even when the close fails.
  d.readBlock = nullptr;
  if (d.file >= 0 && _lclose(HFILE(d.file)) == HFILE_ERROR) {
    c.statusC |= HYST_CLOSE;
    result = ENGINE_FAILED;
  }
  d.file = -1;
  c.dictionary.reset();
  return result;
}

uint16_t RunHyphenationRequest(const char* word, HyphenationContext& c) {
  switch (c.requestCode) {
    case HYREQ_OPEN:
      c.result = OpenHyphenationDictionary(c);
      break;
    case HYREQ_CLOSE:
      c.result = c.dictionary ? CloseHyphenationDictionary(c) : uint16_t(ENGINE_FAILED);
      break;
    case HYREQ_HYPHENATE:
      c.result = Hyphenate(word ? word : "", c);
      break;
    default:
      c.result = ENGINE_FAILED;
      break;
  }
  return c.result;
}

uint16_t RunSpellerHyphenation(SpellerSession& s) {
  if (!s.hyphenationFlag || !s.hyphenation) return SPRES_NOT_FOUND;
  HyphenationContext& c = *s.hyphenation;
  // Hyphenate looks up prefixes and clitics among the rule words of this session.
  c.session = &s;
  c.requestCode = HYREQ_HYPHENATE;
  const uint16_t result = RunHyphenationRequest(s.currentWord, c);
  s.hyphenationPoints = c.points;
  if (c.spellingChanged) {
    const bool kind1 = s.dictionary && (s.dictionary->wordFlags & 0x40);
    s.verificationFlags |= SPVF_CHANGED_WORD | (kind1 ? SPVF_CHANGED_KIND1 : SPVF_CHANGED_KIND2);
    std::strncpy(s.changedWord, c.changedForm, SPELLER_WORD_SIZE - 1);
    s.changedWord[SPELLER_WORD_SIZE - 1] = 0;
    s.changedFormPoints = c.changedPoints;
    ApplyCaseClass(s.changedWord, int(std::strlen(s.changedWord)), c.caseClass, c.caseMask, 0);
  }
  ApplyCaseClass(s.currentWord, int(std::strlen(s.currentWord)), c.caseClass, c.caseMask, 0);
  return result == ENGINE_OK ? SPRES_FOUND : SPRES_FAILED;
}

uint16_t HyphenateWord(const char* word, uint16_t* marks, SpellerSession& s) {
  if (!s.open || !s.hyphenation || !s.hyphenation->dictionary || !word) return 0;
  const size_t length = std::strlen(word);
  if (length > SPELLER_MAX_WORD) return 0;
  std::string copy(word);
  s.requestCode = SPREQ_HYPHENATE;
  // RunSpellerHyphenation does nothing without this flag, so it is set for one request and then
  // put back, whatever the result.
  const uint16_t saved = s.hyphenationFlag;
  s.hyphenationFlag = 1;
  const uint16_t result = RunSpellerRequest(copy.c_str(), s);
  s.hyphenationFlag = saved;
  if (result != SPRES_FOUND) return 0;
  for (size_t i = 0; i < length; ++i) marks[i] = s.hyphenationPoints.Test(unsigned(i)) ? 1 : 0;
  if (s.hyphenation->spellingChanged) {
    // Where the changed form differs, the break there changes the spelling.
    const char* changed = s.changedWord;
    // Walks both spellings side by side. For schiffahrt against schifffahrt the first difference
    // is at 6, a against f; j skips one extra letter, so i = 7 and j = 8 both stand on h. With
    // equal lengths, as in backen and bakken, they stay in step, and a mark on letter 2 becomes
    // 0x41.
    size_t j = 1;
    for (size_t i = 1; i < length && changed[j]; ++i, ++j) {
      if (FoldLower(uint8_t(word[i])) != FoldLower(uint8_t(changed[j]))) {
        if (marks[i]) marks[i] |= 0x40;
        if (std::strlen(changed) > length && changed[j + 1]) ++j;
      }
    }
  }
  return 1;
}

uint16_t HyphenateWithSession(const char* word, uint16_t* marks, SpellerCell& cell) {
  return cell.session ? HyphenateWord(word, marks, *cell.session) : 0;
}

int16_t CSpellerHyphenation::HyphenateWord(const char* word, uint16_t* strengths) {
  return int16_t(HyphenateWithSession(word, strengths, m_cell));
}

bool CSpellerHyphenation::HyphenationAvailable() const {
  // These are the conditions HyphenateWord checks before it looks at the word.
  const SpellerSession* s = m_cell.session.get();
  return s && s->open && s->hyphenation && s->hyphenation->dictionary;
}

uint16_t HyphenateTextCodes(bool hyphenationOn, const uint16_t* codes, uint16_t* marks) {
  return uint16_t(textengine::HyphenateLetters(textengine::GetHyphenationSession(), hyphenationOn,
                                               codes, marks));
}

}  // namespace spelling
