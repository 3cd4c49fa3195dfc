/*
 * Decides whether the session's current word is a compound of dictionary words and which spelling
 * its join should have. AnalyseCompound collects possible first parts, tries them from the last
 * collected to the first, verifies the remainder and then confirms or rebuilds the join.
 * AnalyseSharpS and AnalyseHyphenatedCompound put another spelling into the current word, run the
 * same analysis and restore the written text. Results travel through shared session state: the
 * compound area, the matches, the hyphenation points and the dictionary's word flags. A further
 * lookup can overwrite these, so the order of lookups and copies matters.
 */
#include "spelling/compound.h"

#include <cstring>

#include "spelling/languagerules.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/verification.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

// Slots are cut to range with size - 1 as a mask, so the size has to stay a power of two.
enum : uint16_t { kPrefixFilterSize = 8192 };

int WordLength(const SpellerSession& s) {
  return int(std::strlen(s.currentWord));
}

// Cuts silently at 64 characters, so a destination of SPELLER_WORD_SIZE bytes is enough. memmove
// lets the text overlap its destination.
void SetText(char* destination, const char* text, int length) {
  if (length < 0) length = 0;
  if (length > SPELLER_MAX_WORD) length = SPELLER_MAX_WORD;
  std::memmove(destination, text, size_t(length));
  destination[length] = 0;
}

// Looks up text[0..length) in the blocks keeping the current word's lookup
// state apart.
bool FoundInBlocks(const char* text, int length, SpellerSession& s) {
  // The length test comes first, so empty and overlong texts count as not found without a lookup.
  // After a hit callers read the matches, the word flags and the hyphenation points from the
  // session.
  return length > 0 && length <= SPELLER_MAX_WORD &&
         FindInMainDictionary(text, length, s) == SPRES_FOUND;
}

// The linking element of a link class (up to 3 letters).
int LinkingElement(const SpellerSession& s, uint16_t linkClass, char* element) {
  element[0] = 0;
  const DictSection& table = s.dictionary->linkingTable;
  // Entries are 4 bytes each: class 2 starts at byte 8 and needs a table of at least 12. A missing
  // table, a class beyond it and an empty entry give the same 0.
  if (!table.Present() || uint32_t(linkClass) * 4 + 4 > table.size) return 0;
  const uint8_t* e = table.Bytes() + 4 * linkClass;
  int n = 0;
  while (n < 3 && e[n]) {
    element[n] = char(e[n]);
    ++n;
  }
  element[n] = 0;
  return n;
}

// An ending of the compound ending table (up to 4 letters); 0 when empty.
int Ending(const SpellerSession& s, int index, char* ending) {
  ending[0] = 0;
  const DictSection& table = s.dictionary->endingTable;
  if (!table.Present() || index < 0 || uint32_t(index) * 4 + 4 > table.size) return 0;
  const uint8_t* e = table.Bytes() + 4 * index;
  int n = 0;
  // A four-letter entry fills its 4 bytes and has no zero, so the count has to end the loop. The
  // buffer must hold 5 characters.
  while (n < 4 && e[n]) {
    ending[n] = char(e[n]);
    ++n;
  }
  ending[n] = 0;
  return n;
}

// Moves the breaks at or behind from by the given distance: with from 3 and by 1, breaks at 1 and
// 4 become 1 and 5. A break pushed outside 0 to 63 is dropped by Set.
void ShiftPoints(LetterMask& mask, int from, int by) {
  // A separate mask keeps a moved bit from being met again and moved twice.
  LetterMask moved;
  for (int p = 0; p < 64; ++p) {
    if (!mask.Test(unsigned(p))) continue;
    moved.Set(unsigned(p >= from ? p + by : p));
  }
  mask = moved;
}

}  // namespace

// Fills area.splits with the beginnings of the word that may start a compound and gives their
// number. The first pass looks them up as capitalised words, the second as small ones; language 6
// has the first pass only. Within a pass the records grow in length, which is why AnalyseCompound
// walks the list backwards to try longer parts first.
int FindCompoundPrefixes(SpellerSession& s) {
  CompoundArea& area = *s.compoundArea;
  WordResult& r = *s.wordResult;
  const MainDictionary& d = *s.dictionary;
  area.splits[0] = CompoundSplit{};
  // The size is checked once here because the probe loop reads slots up to 8191 without another
  // test.
  if (!d.prefixFilter.Present() || d.prefixFilter.size < kPrefixFilterSize) return 0;
  const uint8_t* filter = d.prefixFilter.Bytes();
  // The passes pretend a different input case to the lookup, so the real one is kept and put back
  // before the function returns.
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  const char* word = s.currentWord;
  const int length = WordLength(s);
  int count = 0;
  const int passes = s.language == 6 ? 1 : 2;
  for (int pass = 1; pass <= passes && count < COMPOUND_MAX_SPLITS; ++pass) {
    r.inputClass = pass == 1 ? CASE_INITIAL : CASE_NONE;
    r.inputCase.Clear();
    if (pass == 1) r.inputCase.Set(0);
    uint32_t h = 0;
    uint32_t x = 0;
    bool started = false;
    // The same step as in HashWord, carried on letter by letter, so each longer beginning costs
    // one step instead of a new hash from the start.
    auto extend = [&](uint8_t c) {
      if (!started) {
        h = x = c;
        started = true;
        return;
      }
      h = c + (h >> 7) * 19 + (h & 127) * 256;
      if (h > 32748) h -= 32749;
      x ^= h;
    };
    for (int k = 1; k <= length && count < COMPOUND_MAX_SPLITS; ++k) {
      uint8_t c = uint8_t(word[k - 1]);
      // The hash sees a capital here, but the lookup below still gets the word as written and
      // learns of the capital through inputCase.
      if (k == 1 && pass == 1 && HasClass(c, CC_LOWER) && c != 223) c = uint8_t(c - 32);
      // The sharp s is hashed as two letters, so a beginning spelled with it and one spelled with
      // ss reach the same filter entry.
      if (c == 223) {
        extend('s');
        extend('s');
      } else {
        extend(c);
      }
      const uint32_t check = (x & 32767) & 0xFF;
      uint32_t slot = h & (kPrefixFilterSize - 1);
      // The step grows by twice the check value: a check of 10 starts at -7 and then moves the
      // slot by 13, 33 and 53.
      int step = 3 - int(check);
      // The bound ends the search even in a filter without an empty slot.
      for (int probe = 0; probe < 50; ++probe) {
        const uint8_t b = filter[slot];
        // A zero byte is an empty slot and means that no entry follows on this path.
        if (b == 0) break;
        if (b == check) {
          const uint8_t matches = r.matchCount;
          // One byte of check value can match by chance, so the dictionary has the last word. The
          // entry must also carry flag 0x04; otherwise the match count is set back.
          if (FoundInBlocks(word, k, s) && (d.wordFlags & 0x04)) {
            CompoundSplit& split = area.splits[count++];
            split = CompoundSplit{};
            const uint16_t info = d.wordInfo;
            split.prefixLength = uint16_t(k);
            // The info word holds the kind in bits 0 and 1, the ending class in bits 2 to 6, a bar
            // on linking in bit 7 and the link class in bits 8 to 11. 0x0245 gives kind 1, ending
            // class 17, linking allowed and link class 2.
            split.splitKind = info & 3;
            split.endingClass = (info >> 2) & 31;
            split.linkClass = (info >> 8) & 15;
            split.mayLink = (info & 0x80) ? 0 : 1;
            const DictSection& classes = d.classTable;
            // The class table can withdraw the permission to link. noLink records that this was
            // the cause, and CheckCompoundEnding then also tries the parts joined with nothing
            // between them.
            if (split.mayLink && classes.Present() &&
                (split.linkClass >= classes.size || classes.Bytes()[split.linkClass] == 0)) {
              split.mayLink = 0;
              split.noLink = 1;
            }
            split.matchClass = r.matchCount ? r.matchClass[r.matchCount - 1] : 0;
            split.wordFlags = d.wordFlags;
            split.linkingClass = uint8_t(area.linkingClass);
            // Copied at once, because the next lookup may replace the points; the first 32
            // positions are kept.
            split.points = s.hyphenationPoints.word[0];
          } else {
            r.matchCount = matches;
          }
          // Stops whether or not the lookup agreed: a later slot with the same check byte would
          // lead to the same lookup again.
          break;
        }
        step += 2 * int(check);
        slot = (slot + uint32_t(step)) & (kPrefixFilterSize - 1);
      }
    }
  }
  r.inputClass = keptClass;
  r.inputCase = keptCase;
  return count;
}

// Looks up the letters from..to, both included, as a later part of the compound. On success it
// leaves the part's class, flags, break points and start in the compound area; the input case is
// put back in either outcome.
uint16_t VerifyCompoundPart(SpellerSession& s, int from, int to) {
  CompoundArea& area = *s.compoundArea;
  WordResult& r = *s.wordResult;
  const int length = to - from + 1;
  if (from < 0 || length < 1 || to >= WordLength(s)) return SPRES_NOT_FOUND;
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  const uint8_t keptCount = r.matchCount;
  // For language 6 the part is looked up as a capitalised word, although it stands in small
  // letters inside the compound.
  if (s.language == 6) {
    r.inputClass = CASE_INITIAL;
    r.inputCase.Clear();
    r.inputCase.Set(0);
  }
  uint16_t result = SPRES_NOT_FOUND;
  if (FoundInBlocks(s.currentWord + from, length, s)) {
    for (uint8_t i = 0; i < r.matchCount; ++i) {
      // A dictionary word without flag 0x08 is not accepted as a later part. If several matches
      // carry the flag, the class and flags of the last one stay.
      if (!(r.matchFlags[i] & 0x08)) continue;
      area.partClass = r.matchClass[i];
      // These points count from the first letter of the part, not of the word. They wait in
      // partMask until MergeCompoundPoints moves them behind the join.
      area.partMask = s.hyphenationPoints.word[0];
      s.hyphenationPoints.Clear();
      area.position = uint16_t(from);
      area.partLinkingClass = uint8_t(area.linkingClass);
      area.partFlags = r.matchFlags[i];
      result = SPRES_FOUND;
    }
  }
  r.inputClass = keptClass;
  r.inputCase = keptCase;
  // The earlier count comes back unless it was 0; in that case the new count stays, so that
  // matchClass[0] below belongs to a match.
  r.matchCount = keptCount ? keptCount : r.matchCount;
  if (result == SPRES_FOUND) r.matchClass[0] = uint8_t(area.partClass);
  return result;
}

// Asks the dictionary for the whole word made of the first part, an ending from the table and the
// remainder. skip is the length of the linking element to leave out, and endingIndex receives the
// table index on success.
uint16_t CheckCompoundEnding(SpellerSession& s, const CompoundSplit& split, int skip,
                             int& endingIndex) {
  WordResult& r = *s.wordResult;
  const char* word = s.currentWord;
  const int length = WordLength(s);
  const int first = split.prefixLength;
  const int restStart = first + skip;
  if (restStart > length) return SPRES_NOT_FOUND;
  char joined[SPELLER_WORD_SIZE + 4];
  const int rest = length - restStart;
  if (skip && split.noLink) {
    if (first + rest <= SPELLER_MAX_WORD) {
      std::memcpy(joined, word, size_t(first));
      std::memcpy(joined + first, word + restStart, size_t(rest));
      if (FoundInBlocks(joined, first + rest, s)) {
        endingIndex = 0;
        return SPRES_FOUND;
      }
    }
    // A failed lookup may have added matches, so the list is cut back to its first.
    if (r.matchCount > 1) r.matchCount = 1;
  }
  // Class 31 stands for no endings at all.
  if (split.endingClass == 31) return SPRES_NOT_FOUND;
  for (int i = 0; i < 3; ++i) {
    char ending[5];
    // Each class owns three entries in a row: class 4 uses 12, 13 and 14. The first empty entry
    // ends the list.
    const int index = 3 * split.endingClass + i;
    const int n = Ending(s, index, ending);
    if (n == 0) return SPRES_NOT_FOUND;
    // Passes over this ending only, since a shorter one may still fit. The test also keeps the
    // copies below inside joined.
    if (first + n + rest > SPELLER_MAX_WORD) continue;
    std::memcpy(joined, word, size_t(first));
    std::memcpy(joined + first, ending, size_t(n));
    std::memcpy(joined + first + n, word + restStart, size_t(rest));
    if (FoundInBlocks(joined, first + n + rest, s)) {
      endingIndex = index;
      // With a hyphen at the join, the break after the last letter of the first part is taken out
      // of the changed form.
      if (s.hyphenationFlag && ending[0] == '-')
        s.changedFormPoints.word[0] &= ~(0x80000000u >> ((first - 1) & 31));
      return SPRES_FOUND;
    }
    if (r.matchCount > 1) r.matchCount = 1;
  }
  return SPRES_NOT_FOUND;
}

// Writes to area.form the first n letters, the insert and the remainder; the current word stays as
// it is. With keepRest set, replaced has no effect. For abcdef with n 3, insert x and replaced 1,
// the form is abcxef without keepRest and abcxdef with it.
uint16_t BuildCompoundForm(int n, std::string_view insert, int replaced, int keepRest,
                           SpellerSession& s) {
  CompoundArea& area = *s.compoundArea;
  const char* word = s.currentWord;
  const int length = WordLength(s);
  if (n < 0) n = 0;
  if (n > length) n = length;
  const int restFrom = keepRest ? n : n + replaced;
  // A start behind the end of the word falls on its closing zero and gives an empty remainder.
  const char* rest = word + (restFrom < length ? restFrom : length);
  // A part whose own spelling was changed replaces the remainder as a whole.
  if ((s.verificationFlags & SPVF_CHANGED_WORD) && (area.partFlags & 0x40) && area.partChanged[0])
    rest = area.partChanged;
  char form[SPELLER_WORD_SIZE * 2];
  int at = 0;
  std::memcpy(form, word, size_t(n));
  at = n;
  for (char c : insert) form[at++] = c;
  const int restLength = int(std::strlen(rest));
  std::memcpy(form + at, rest, size_t(restLength));
  at += restLength;
  SetText(area.form, form, at);
  // The two positions enclose the insert: 3 and 4 for abcxef, and equal when nothing was inserted.
  // The second part begins at formInsertEnd.
  area.formSplit = uint16_t(n);
  area.formInsertEnd = uint16_t(n + int(insert.size()));
  if (s.hyphenationFlag && !insert.empty() && insert[0] == '-' && n > 0)
    s.hyphenationPoints.word[(n - 1) / 32] &= ~(0x80000000u >> ((n - 1) % 32));
  return SPRES_CHANGED;
}

// Handles equal letters meeting at the join. Mode 1 is for a remainder already verified directly
// behind the first part; mode 0 is for one that was not found there and may share its first letter
// with the first part or follow a hyphen. Kind 2 joins with a hyphen, kind 1 drops a letter.
uint16_t ApplyTripleLetterRule(SpellerSession& s, const CompoundSplit& split, int mode) {
  CompoundArea& area = *s.compoundArea;
  WordResult& r = *s.wordResult;
  if (!split.mayLink) return SPRES_NOT_FOUND;
  const char* word = s.currentWord;
  const int length = WordLength(s);
  const int L = split.prefixLength;
  if (L < 1 || L >= length) return SPRES_NOT_FOUND;
  const char x = word[L - 1];
  const char y = word[L];
  const char after = L + 1 < length ? word[L + 1] : 0;
  if (mode == 1) {
    // Teeernte with the first part Tee becomes Tee-ernte. The capital is set at L + 1, position 4,
    // so that it falls on the letter behind the hyphen: Tee-Ernte.
    if (split.splitKind == 2 && y == x) {
      area.status |= 0x80;
      BuildCompoundForm(L, "-", 1, 1, s);
      if (r.matchCount == 0) r.matchCount = 1;
      r.matchCase[0].Set(unsigned(L + 1));
      r.matchClass[0] = CASE_MIXED;
      return SPRES_CHANGED;
    }
    // Schifffahrt with a first part of 6 letters becomes Schif + fahrt, which is Schiffahrt. In
    // language 6 a following l or r keeps all three letters, so Sauerstoffflasche goes on to the
    // branch that leaves it as written.
    if (split.splitKind == 1 && y == x && !(s.language == 6 && (after == 'l' || after == 'r'))) {
      area.notes |= 0xA0;
      s.hyphenationPoints.Clear();
      // The break falls between the two letters that remain: position 4 in Schiffahrt, giving
      // Schif-fahrt.
      if (L >= 2) s.hyphenationPoints.Set(unsigned(L - 2));
      area.firstLinkingClass = 0;
      const uint16_t result = BuildCompoundForm(L - 1, "", 1, 0, s);
      if ((s.verificationFlags & SPVF_CHANGED_WORD) && (s.verificationFlags & SPVF_CHANGED_KIND1)) {
        char without[SPELLER_WORD_SIZE];
        std::memcpy(without, word, size_t(L));
        // The count length - L takes in the closing zero of the word.
        std::memcpy(without + L, word + L + 1, size_t(length - L));
        s.ClearAlternatives();
        AddAlternative(without, length - 1, s);
        r.resultFlags |= RESULT_CORRECTED;
        s.verificationFlags |= SPVF_REBUILT;
      }
      return result;
    }
    area.notes |= CPN_AS_WRITTEN;
    return SPRES_FOUND;
  }
  // Accepts the hyphenated spelling itself; the second part starts one place later, behind the
  // hyphen.
  if (split.splitKind == 2 && y == '-' && after == x) {
    area.notes |= CPN_AS_WRITTEN;
    return VerifyCompoundPart(s, L + 1, length - 1) == SPRES_FOUND ? SPRES_FOUND : SPRES_NOT_FOUND;
  }
  if (split.splitKind == 1) {
    // Starts one letter earlier, so the last letter of the first part serves both parts: in
    // Schiffahrt the remainder tried is fahrt.
    if (VerifyCompoundPart(s, L - 1, length - 1) != SPRES_FOUND) return SPRES_NOT_FOUND;
    const char tripled[2] = {x, 0};
    // Here the three letters are the proper spelling: Sauerstofflasche gives Sauerstof + f +
    // flasche, Sauerstoffflasche.
    if (s.language == 6 && (y == 'l' || y == 'r')) {
      area.status |= 0x20;
      return BuildCompoundForm(L - 1, std::string_view(tripled, 1), 1, 1, s);
    }
    // The word drops a letter that comes back when it is divided, so the form Schifffahrt is built
    // and noted as a changed form with its own break points.
    area.notes |= 0x90;
    s.verificationFlags |= SPVF_CHANGED_KIND2;
    s.changedFormPoints.Clear();
    if (L >= 2) s.changedFormPoints.Set(unsigned(L - 2));
    area.firstLinkingClass = 0;
    // VerifyCompoundPart has set position to L - 1, so both parts now meet at the shared letter.
    area.splitPosition = area.position;
    return BuildCompoundForm(L - 1, std::string_view(tripled, 1), 1, 1, s);
  }
  return SPRES_NOT_FOUND;
}

// Gives SPRES_FOUND when the word can stand as written, SPRES_CHANGED when area.form holds another
// spelling, and SPRES_NOT_FOUND otherwise. For each first part it tries the remainder behind the
// linking element, then directly behind the part. Details of the accepted split stay in the
// compound area.
uint16_t AnalyseCompound(SpellerSession& s) {
  CompoundArea& area = *s.compoundArea;
  WordResult& r = *s.wordResult;
  area.ClearSplit();
  const int length = WordLength(s);
  if (length < 2) return SPRES_NOT_FOUND;
  // Behind a typed leading hyphen the whole word may be just the last part of a compound.
  if (s.tokenFlags[TOKEN_LEADING_HYPHEN] && VerifyCompoundPart(s, 0, length - 1) == SPRES_FOUND) {
    area.notes |= CPN_BARE_LAST;
    return SPRES_FOUND;
  }
  const int count = FindCompoundPrefixes(s);
  if (count == 0) return SPRES_NOT_FOUND;
  const bool trailingHyphen = s.tokenFlags[TOKEN_TRAILING_HYPHEN] != 0;
  const bool dutch = s.language == 11;
  auto clearChanged = [&]() {
    s.verificationFlags &= uint16_t(~(SPVF_CHANGED_KIND1 | SPVF_CHANGED_KIND2 | SPVF_CHANGED_WORD));
  };
  // Backwards means the longest beginning of the last pass comes first.
  for (int i = count - 1; i >= 0; --i) {
    const CompoundSplit& split = area.splits[i];
    const int L = split.prefixLength;
    area.splitPosition = uint16_t(L);
    // Copied to the area before any test, because MergeCompoundPoints and the hyphenated analysis
    // read the first part from there and not from the record.
    area.firstClass = split.matchClass;
    area.firstFlags = split.wordFlags;
    area.firstMask = split.points;
    area.firstLinkingClass = split.linkingClass;
    // The beginning is the whole word, so no second part is left. That is acceptable only before a
    // typed trailing hyphen; without one a shorter beginning is tried.
    if (L >= length) {
      if (!trailingHyphen) continue;
      if (split.matchClass == CASE_ALL || split.mayLink || (dutch && split.linkClass == 4) ||
          (s.language == 7 && split.linkClass == 12)) {
        area.notes |= CPN_BARE_FIRST;
        clearChanged();
        return SPRES_FOUND;
      }
      // With a trailing hyphen a failure here ends the analysis; shorter beginnings are not tried.
      s.hyphenationPoints.Clear();
      area.status |= 0x01;
      return SPRES_NOT_FOUND;
    }
    char element[4];
    const int e = LinkingElement(s, split.linkClass, element);
    int endingIndex = -1;
    int skip = 0;
    bool confirmed = false;
    // The rebuilt-word check of a Dutch join whose form CheckVowelClash wrote.
    auto rebuiltCheck = [&](bool noElement) -> int {
      // Gives 1 when the rebuilt word is confirmed, 2 when the form stays a proposal, 0 to go on
      // to the next record and -1 to give up. After 1 the current word holds the rebuilt text,
      // which the final BuildCompoundForm then uses; the other results put the written word back.
      char written[SPELLER_WORD_SIZE];
      std::memcpy(written, s.currentWord, size_t(length) + 1);
      s.ClearAlternatives();
      AddAlternative(written, length, s);
      int formLength = int(std::strlen(area.form));
      // While status bit 0x10 is set, the form's last character is left out.
      if (area.status & 0x10) --formLength;
      SetText(s.currentWord, area.form, formLength);
      if (CheckCompoundEnding(s, split, skip, endingIndex) == SPRES_FOUND) {
        area.notes |= CPN_REBUILT;
        if (noElement) area.status |= 0x10;
        return 1;  // confirmed
      }
      SetText(area.form, s.currentWord, int(std::strlen(s.currentWord)));
      SetText(s.currentWord, written, length);
      if (noElement && !split.mayLink) {
        if (count == 1) return -1;  // 11
        s.ClearAlternatives();
        area.form[0] = 0;
        r.resultFlags &= ~RESULT_CORRECTED;
        return 0;  // next record
      }
      return 2;
    };
    bool linkMatched = false;
    bool next = false;
    if (e > 0) {
      // In arbeitsamt with the first part arbeit and the element s, L is 6 and e is 1, so the
      // remainder tried is amt from position 7.
      if (L + e <= length && std::memcmp(s.currentWord + L, element, size_t(e)) == 0) {
        linkMatched = true;
        // Nothing follows the element, as in arbeits-, so the word passes only as a bare first
        // part before a trailing hyphen.
        if (L + e == length) {
          if (trailingHyphen) {
            if (r.matchCount == 0) r.matchCount = 1;
            r.matchClass[0] = uint8_t(split.matchClass);
            area.notes |= CPN_BARE_FIRST;
            clearChanged();
            return SPRES_FOUND;
          }
        } else if (VerifyCompoundPart(s, L + e, length - 1) == SPRES_FOUND) {
          // Tells the ending check to leave the element out, so it tries arbeit + ending + amt.
          skip = e;
          if (CheckCompoundEnding(s, split, skip, endingIndex) == SPRES_FOUND) {
            confirmed = true;
          } else if (!dutch || (split.linkClass != 2 && split.linkClass != 8)) {
            area.notes |= CPN_AS_WRITTEN;
            return SPRES_FOUND;
          } else {
            // The last argument tells CheckVowelClash whether the remainder was verified: 1 after
            // a success, 0 after a failure, as in the calls below.
            const uint16_t v = CheckVowelClash(s, L + e, length - 1, 1);
            if (v != SPRES_NOT_FOUND) return v;
          }
        } else if (dutch && (split.linkClass == 2 || split.linkClass == 8)) {
          const uint16_t v = CheckVowelClash(s, L + e, length - 1, 0);
          if (v == SPRES_FOUND) return v;
          if (v == SPRES_CHANGED) {
            skip = e;
            const int c = rebuiltCheck(false);
            if (c == 1)
              confirmed = true;
            else if (c == 2)
              return SPRES_CHANGED;
            else if (c == -1)
              return SPRES_NOT_FOUND;
            else
              next = true;
          }
        }
      } else {
        skip = 0;
        // The first part has a linking element but the word does not show it, so the remainder is
        // tried without one.
        if (VerifyCompoundPart(s, L, length - 1) == SPRES_FOUND) {
          if (CheckCompoundEnding(s, split, 0, endingIndex) == SPRES_FOUND) {
            confirmed = true;
          } else {
            if (r.matchCount > 1) r.matchCount = 1;
            if (split.mayLink) {
              const uint16_t v =
                  dutch ? CheckVowelClash(s, L, length - 1, 1) : ApplyTripleLetterRule(s, split, 1);
              area.notes |= CPN_AS_WRITTEN;
              return v;
            }
            // The missing element is proposed only when this is the sole candidate; with more of
            // them the loop goes on. The copies put the element at L, and the last one takes the
            // closing zero along.
            if (count == 1) {
              if (dutch) {
                char inserted[SPELLER_WORD_SIZE];
                if (length + e <= SPELLER_MAX_WORD) {
                  std::memcpy(inserted, s.currentWord, size_t(L));
                  std::memcpy(inserted + L, element, size_t(e));
                  std::memcpy(inserted + L + e, s.currentWord + L, size_t(length - L) + 1);
                  SetText(area.form, inserted, length + e);
                  area.formSplit = uint16_t(L);
                  area.formInsertEnd = uint16_t(L + e);
                  area.status |= 0x08 | 0x02;
                  r.matchCount = 1;
                  return SPRES_CHANGED;
                }
              }
              return SPRES_NOT_FOUND;
            }
          }
        } else {
          const uint16_t v =
              dutch ? CheckVowelClash(s, L, length - 1, 0) : ApplyTripleLetterRule(s, split, 0);
          if (!dutch && (v == SPRES_FOUND || v == SPRES_CHANGED)) return v;
          if (dutch && v == SPRES_FOUND) return v;
          if (dutch && v == SPRES_CHANGED) {
            const int c = rebuiltCheck(true);
            if (c == 1)
              confirmed = true;
            else if (c == 2)
              return SPRES_CHANGED;
            else if (c == -1)
              return SPRES_NOT_FOUND;
            else
              next = true;
          }
          // No other candidate is left to try.
          if (!confirmed && !next && count == 1) return SPRES_NOT_FOUND;
        }
      }
    }
    if (next) continue;
    // Joins without an element, also reached when the element was tried and led to no result. It
    // needs mayLink, which the class table can have withdrawn.
    if (!confirmed && split.mayLink && L < length) {
      skip = 0;
      if (VerifyCompoundPart(s, L, length - 1) == SPRES_FOUND) {
        if (CheckCompoundEnding(s, split, 0, endingIndex) == SPRES_FOUND) {
          char ending[5];
          const int n = Ending(s, endingIndex, ending);
          area.notes |= CPN_REBUILT;
          // Nothing is replaced here: the ending goes between the first part and the untouched
          // remainder.
          return BuildCompoundForm(L, std::string_view(ending, size_t(n)), 0, 1, s);
        }
        const uint16_t v =
            dutch ? CheckVowelClash(s, L, length - 1, 1) : ApplyTripleLetterRule(s, split, 1);
        if (v == SPRES_FOUND) area.notes |= CPN_AS_WRITTEN;
        return v;
      }
      if (!dutch) {
        const uint16_t v = ApplyTripleLetterRule(s, split, 0);
        if (v != SPRES_NOT_FOUND) return v;
      } else if (!linkMatched) {
        // Skipped when the element matched, since the vowels at the element's end are then the
        // ones that meet the second part.
        const uint16_t v = CheckVowelClash(s, L, length - 1, 0);
        if (v == SPRES_FOUND) return v;
        if (v == SPRES_CHANGED) {
          // mayLink holds in this block, so rebuiltCheck gives only 1 or 2.
          const int c = rebuiltCheck(true);
          if (c == 1)
            confirmed = true;
          else if (c == 2 || c == 0)
            return SPRES_CHANGED;
          else
            return SPRES_NOT_FOUND;
        }
      }
    }
    if (confirmed) {
      char ending[5];
      const int n = endingIndex >= 0 ? Ending(s, endingIndex, ending) : 0;
      // Puts the ending in place of the skipped letters: with L 6, skip 1 and ending e, abcdefsxyz
      // becomes abcdefexyz.
      return BuildCompoundForm(L, std::string_view(ending, size_t(n)), skip, 0, s);
    }
  }
  // No candidate held, so marks left by failed attempts are wiped before the caller reads them.
  area.status = 0;
  area.notes = 0;
  s.hyphenationPoints.Clear();
  return SPRES_NOT_FOUND;
}

// Tries three readings in turn: an ss that stands for a sharp s, digits in front of a word, and a
// word that is only allowed inside compounds. The last one is answered with proposals, or accepted
// if none can be made.
uint16_t AnalyseSharpS(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  CompoundArea& area = *s.compoundArea;
  MainDictionary& d = *s.dictionary;
  char written[SPELLER_WORD_SIZE];
  const int length = WordLength(s);
  std::memcpy(written, s.currentWord, size_t(length) + 1);
  if (r.status & WRST_DOUBLE_S) {
    // Replaces one pair at a time: strasse at position 4 becomes stra, 223 and e, 6 letters long.
    // A variant with two pairs replaced is not tried.
    for (int at = 0; at + 1 < length; ++at) {
      if (written[at] != 's' || written[at + 1] != 's') continue;
      char variant[SPELLER_WORD_SIZE];
      std::memcpy(variant, written, size_t(at));
      variant[at] = char(223);
      std::memcpy(variant + at + 1, written + at + 2, size_t(length - at - 1));
      const int n = length - 1;
      if (FoundInBlocks(variant, n, s)) {
        r.resultFlags |= RESULT_FROM_BLOCKS;
        // The variant is one letter shorter than the written word, so breaks behind the pair move
        // on by one: 5 becomes 6.
        ShiftPoints(s.hyphenationPoints, at + 1, 1);
        if (s.verificationFlags & SPVF_CHANGED_WORD) ShiftPoints(s.changedFormPoints, at + 1, 1);
        if (s.hyphenationFlag && !r.extraMask.Empty() &&
            r.extraMask.word[0] != s.hyphenationPoints.word[0])
          s.detail |= SPDET_BREAK_NOTE;
        return SPRES_FOUND;
      }
      // The analyses read the session's word, so the variant takes its place for the two calls and
      // the written text returns before either result is used.
      SetText(s.currentWord, variant, n);
      uint16_t result = AnalyseCompound(s);
      if (result == SPRES_NOT_FOUND && !s.positionMasks[0].Empty()) {
        result = AnalyseHyphenatedCompound(s);
        if (result == SPRES_FOUND) r.matchClass[0] = CASE_NONE;
      }
      SetText(s.currentWord, written, length);
      if (result == SPRES_FOUND || result == SPRES_CHANGED) {
        r.resultFlags |= RESULT_COMPOUND;
        if (result == SPRES_CHANGED) {
          // The form keeps the writer's ss.
          char form[SPELLER_WORD_SIZE * 2];
          int m = 0;
          for (const char* p = area.form; *p && m < SPELLER_MAX_WORD; ++p) {
            if (uint8_t(*p) == 223) {
              form[m++] = 's';
              form[m++] = 's';
            } else {
              form[m++] = *p;
            }
          }
          SetText(area.form, form, m);
          if (s.detail & SPDET_COMPOUND_FORM) {
            s.ClearAlternatives();
            AddAlternative(area.form, int(std::strlen(area.form)), s);
          }
          // A pair before the join makes the written form one letter longer there, so both join
          // positions move along.
          if (at < area.formSplit) {
            ++area.formSplit;
            ++area.formInsertEnd;
          }
        }
        return result;
      }
    }
  }
  int digits = 0;
  while (digits < length && HasClass(uint8_t(written[digits]), CC_DIGIT)) ++digits;
  // A word that starts with digits is settled here and does not reach the proposals below. For
  // 12fach the lookup gets fach, needs word flag 0x10, and its breaks move on by 2.
  if (digits > 0) {
    r.status &= ~WRST_DOUBLE_S;
    if (digits < length && FoundInBlocks(written + digits, length - digits, s) &&
        (d.wordFlags & 0x10)) {
      r.resultFlags |= RESULT_FROM_BLOCKS;
      ShiftPoints(s.hyphenationPoints, 0, digits);
      ShiftPoints(s.changedFormPoints, 0, digits);
      return SPRES_FOUND;
    }
    s.hyphenationPoints.Clear();
    return SPRES_NOT_FOUND;
  }
  if (!(s.verificationFlags & SPVF_COMPOUND_ONLY)) {
    s.hyphenationPoints.Clear();
    r.status &= ~WRST_DOUBLE_S;
    return SPRES_NOT_FOUND;
  }
  if (!s.hyphenationPoints.Empty()) {
    // Split into two words at the first point.
    int point = -1;
    for (int p = 0; p < length && point < 0; ++p)
      if (s.hyphenationPoints.Test(unsigned(p))) point = p;
    const bool initial = r.inputCase.Test(0);
    bool offered = false;
    // point + 1 < length keeps the second word from being empty.
    if (point >= 0 && point + 1 < length &&
        (r.inputClass == CASE_NONE || (r.inputClass == CASE_MIXED && !initial) ||
         r.matchCount == 1)) {
      // One byte more than a word buffer: 64 letters, the space and the closing zero make 66.
      char split[SPELLER_WORD_SIZE + 1];
      std::memcpy(split, written, size_t(point + 1));
      // A first break at 2 turns abcdef into abc def.
      split[point + 1] = ' ';
      std::memcpy(split + point + 2, written + point + 1, size_t(length - point - 1));
      split[length + 1] = 0;
      if (initial) split[0] = char(RaiseUpper(uint8_t(split[0])));
      if (r.inputClass == CASE_ALL)
        for (int i = 0; i <= length; ++i) split[i] = char(RaiseUpper(uint8_t(split[i])));
      s.ClearAlternatives();
      // The space can push the pair over the word limit; it is then not offered.
      if (length + 1 <= SPELLER_MAX_WORD)
        offered = AddAlternative(split, length + 1, s) == SPRES_FOUND;
    }
    // Several matches also allow a proposal of the same word with a capital first letter.
    if (r.matchCount > 1 &&
        (r.inputClass == CASE_NONE || (r.inputClass == CASE_MIXED && offered))) {
      char capital[SPELLER_WORD_SIZE];
      std::memcpy(capital, written, size_t(length) + 1);
      capital[0] = char(RaiseUpper(uint8_t(capital[0])));
      offered |= AddAlternative(capital, length, s) == SPRES_FOUND;
    }
    if (!offered) {
      // Without a proposal the word is accepted, and the marks that made it compound-only are
      // cleared in both places where they are kept.
      s.verificationFlags &= ~SPVF_COMPOUND_ONLY;
      d.wordFlags &= ~0x20;
      return SPRES_FOUND;
    }
  }
  s.hyphenationPoints.Clear();
  r.status &= ~WRST_DOUBLE_S;
  r.resultFlags |= RESULT_CORRECTED;
  return SPRES_CHANGED;
}

// First tries the first part as a word in capitals, such as EU in EU-Land, which keeps its hyphen.
// Failing that, the word is analysed without its hyphen, and any result is reported as
// SPRES_CHANGED, since the hyphen does not belong there. Only the first hyphen is considered.
uint16_t AnalyseHyphenatedCompound(SpellerSession& s) {
  WordResult& r = *s.wordResult;
  CompoundArea& area = *s.compoundArea;
  const int length = WordLength(s);
  const char* hyphen = std::strchr(s.currentWord, '-');
  if (!hyphen) return SPRES_NOT_FOUND;
  const int h = int(hyphen - s.currentWord);
  char written[SPELLER_WORD_SIZE];
  std::memcpy(written, s.currentWord, size_t(length) + 1);
  const uint8_t keptClass = r.inputClass;
  const LetterMask keptCase = r.inputCase;
  uint16_t result = SPRES_NOT_FOUND;
  bool firstFound = false;
  if (h > 0) {
    LetterMask firstCase;
    for (int p = 0; p < h; ++p)
      if (r.inputCase.Test(unsigned(p))) firstCase.Set(unsigned(p));
    {
      LetterMask m;
      char typed[SPELLER_WORD_SIZE];
      std::memcpy(typed, written, size_t(h));
      // Puts the typed capitals back on the first part and classifies it alone: EU-Land as a whole
      // is CASE_MIXED, but EU is CASE_ALL.
      ApplyCaseClass(typed, h, CASE_MIXED, keptCase, 0);
      r.inputClass = GetCaseClass(typed, 0, h - 1, m);
      r.inputCase = m;
    }
    firstFound = FoundInBlocks(written, h, s);
    int capitals = -1;
    for (uint8_t i = 0; firstFound && i < r.matchCount && capitals < 0; ++i)
      if (r.matchClass[i] == CASE_ALL) capitals = i;
    r.inputClass = keptClass;
    r.inputCase = keptCase;
    if (capitals >= 0 && h + 1 < length) {
      area.firstClass = r.matchClass[capitals];
      // The part behind the hyphen is looked up as a capitalised word, whatever the user typed.
      r.inputClass = CASE_INITIAL;
      r.inputCase.Clear();
      r.inputCase.Set(0);
      const bool second = FoundInBlocks(written + h + 1, length - h - 1, s);
      r.inputClass = keptClass;
      r.inputCase = keptCase;
      if (!second) {
        area.firstClass = 0;
        return SPRES_NOT_FOUND;
      }
      // The same flag that VerifyCompoundPart demands of a later part, looked for in the first two
      // matches.
      const bool ends = (r.matchFlags[0] & 0x08) || (r.matchCount > 1 && (r.matchFlags[1] & 0x08));
      if (!ends) {
        area.firstMask = 0;
        s.hyphenationPoints.Clear();
        return SPRES_NOT_FOUND;
      }
      area.splitPosition = uint16_t(h);
      area.position = uint16_t(h + 1);
      // Prefers the second match if that one is a capitalised word.
      const int m = r.matchCount > 1 && r.matchClass[1] == CASE_INITIAL ? 1 : 0;
      area.partClass = r.matchClass[m];
      area.partFlags = r.matchFlags[m];
      area.partMask = s.hyphenationPoints.word[0];
      r.matchCount = 1;
      r.matchClass[0] = CASE_MIXED;
      r.matchCase[0].Clear();
      // All letters before the hyphen are capitals, and in language 6 also the one behind it:
      // positions 0, 1 and 3 for EU-Land.
      for (int p = 0; p < h; ++p) r.matchCase[0].Set(unsigned(p));
      if (s.language == 6) r.matchCase[0].Set(unsigned(h + 1));
      r.resultFlags |= RESULT_COMPOUND;
      return SPRES_FOUND;
    }
  }
  // The word without its hyphen as a compound.
  char joined[SPELLER_WORD_SIZE];
  std::memcpy(joined, written, size_t(h));
  // Leaves out the hyphen at h; the count takes in the closing zero.
  std::memcpy(joined + h, written + h + 1, size_t(length - h));
  SetText(s.currentWord, joined, length - 1);
  result = AnalyseCompound(s);
  if (result == SPRES_CHANGED && (area.notes & CPN_BREAK_FORM)) {
    s.ClearAlternatives();
    AddAlternative(joined, length - 1, s);
    s.verificationFlags |= SPVF_CHANGED_WORD;
    if (area.notes & CPN_TWO_LETTERS) s.verificationFlags |= SPVF_CHANGED_KIND1;
  }
  // Restored before the result is looked at, so the returns below leave the written word in the
  // session.
  SetText(s.currentWord, written, length);
  if (result == SPRES_NOT_FOUND) {
    s.hyphenationPoints.Clear();
    return SPRES_NOT_FOUND;
  }
  if (result == SPRES_CHANGED && s.language == 6 && (area.status & 0x02)) return SPRES_NOT_FOUND;
  r.matchCount = 1;
  r.matchClass[0] = s.language == 6 && keptCase.Test(0) ? CASE_INITIAL : CASE_NONE;
  r.matchCase[0].Clear();
  if (r.matchClass[0] == CASE_INITIAL) r.matchCase[0].Set(0);
  // The joined word is a good compound, so it is offered, with its capital, in place of the
  // hyphenated one.
  if (result == SPRES_FOUND) {
    char shown[SPELLER_WORD_SIZE];
    std::memcpy(shown, joined, size_t(length));
    ApplyCaseClass(shown, length - 1, r.matchClass[0], r.matchCase[0], 0);
    s.ClearAlternatives();
    AddAlternative(shown, length - 1, s);
    r.resultFlags |= RESULT_COMPOUND;
  } else if (s.verificationFlags & SPVF_CHANGED_WORD) {
    SetText(s.changedWord, area.form, int(std::strlen(area.form)));
  } else {
    s.ClearAlternatives();
    AddAlternative(area.form, int(std::strlen(area.form)), s);
  }
  // The word was typed with a hyphen, so a note that the joined text stands as written no longer
  // holds.
  area.notes &= ~CPN_AS_WRITTEN;
  s.detail |= SPDET_COMPOUND_FORM;
  r.resultFlags |= RESULT_CORRECTED;
  // A zero here means that no insert position was recorded, so the places where the parts met are
  // used instead.
  if (area.formInsertEnd == 0) {
    area.formInsertEnd = area.position;
    area.formSplit = area.splitPosition;
  }
  area.status |= 0x10;
  if (area.notes & CPN_REBUILT) r.resultFlags |= RESULT_COMPOUND;
  // The positions differ only if something stands between the parts; the first part's linking
  // class then decides where its break falls.
  if (area.formInsertEnd != area.formSplit && area.firstLinkingClass)
    MarkHyphenPoint(area.firstMask, area.firstLinkingClass, area.formSplit);
  else
    area.firstLinkingClass = 0;
  return SPRES_CHANGED;
}

// Tries small spelling changes one at a time and looks each up. Mode 0 answers SPRES_CHANGED,
// other modes SPRES_FOUND, and variant then holds the accepted spelling. If nothing fits, variant
// is a copy of word; if the length is out of range, it is not written.
uint16_t TryJoinVariants(const char* word, char* variant, const LetterMask& marks, int mode,
                         int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  if (length < 2 || length > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  const uint8_t keptCount = r.matchCount;
  const LetterMask keptPoints = s.hyphenationPoints;
  auto reset = [&]() {
    std::memcpy(variant, word, size_t(length));
    variant[length] = 0;
  };
  // A hit keeps the lookup's results in the session. A miss puts the match count and break points
  // back, so trials do not affect each other.
  auto accepted = [&](int n) {
    const uint16_t found = LookUpWord(variant, n, s);
    if (found == SPRES_FOUND) return true;
    r.matchCount = keptCount;
    s.hyphenationPoints = keptPoints;
    return false;
  };
  reset();
  for (int i = 1; i < length; ++i) {
    const uint8_t c = uint8_t(word[i]);
    const uint8_t before = uint8_t(word[i - 1]);
    if (mode == 0) {
      if (s.language == 11) {
        if (HasClass(c, CC_DIAERESIS)) {
          variant[i] = char(PlainLetter(c));
          // In language 11 a hit counts only if the entry carries word flag 0x40.
          if (accepted(length) && (s.dictionary->wordFlags & 0x40)) return SPRES_CHANGED;
          reset();
        }
        // Drops one of two equal vowels: autootje becomes autotje.
        if (i >= 2 && before == uint8_t(word[i - 2]) && HasClass(before, CC_VOWEL)) {
          std::memmove(variant + i - 1, variant + i, size_t(length - i) + 1);
          if (accepted(length - 1) && (s.dictionary->wordFlags & 0x40)) return SPRES_CHANGED;
          reset();
        }
        continue;
      }
      if (r.resultFlags & RESULT_COMPOUND) break;
      // Turns zucker into zukker; the other mode does the reverse further down.
      if (s.language == 6 && before == 'c' && c == 'k') {
        variant[i - 1] = 'k';
        if (accepted(length)) return SPRES_CHANGED;
        reset();
      }
      // Makes three letters of exactly two, as in schiffahrt to schifffahrt. The neighbours are
      // checked so that a run of three does not grow, and the length so that the longer word still
      // fits.
      if (c == before && !(i + 1 < length && uint8_t(word[i + 1]) == c) &&
          !(i >= 2 && uint8_t(word[i - 2]) == c) && length < SPELLER_MAX_WORD) {
        std::memmove(variant + i + 1, variant + i, size_t(length - i) + 1);
        if (accepted(length + 1)) return SPRES_CHANGED;
        reset();
      }
      continue;
    }
    if (s.language == 11) {
      // Only positions with a marked break are tried.
      if (!marks.Test(unsigned(i))) continue;
      const uint8_t next = i + 1 < length ? uint8_t(word[i + 1]) : 0;
      if (HasClass(next, CC_PLAIN_VOWEL)) {
        static const char* const kPlain = "aeiou";
        static const uint8_t kDiaeresis[] = {0xE4, 0xEB, 0xEF, 0xF6, 0xFC};
        // The class test above rules out a zero, which strchr would otherwise find at the end of
        // the list.
        const char* at = std::strchr(kPlain, char(FoldLower(next)));
        if (at) variant[i + 1] = char(kDiaeresis[at - kPlain]);
        if (accepted(length)) return SPRES_FOUND;
        reset();
      } else if (HasClass(c, CC_VOWEL) && length < SPELLER_MAX_WORD) {
        // Doubles the vowel before the break: autotje with a break at 3 becomes autootje.
        std::memmove(variant + i + 1, variant + i, size_t(length - i) + 1);
        if (accepted(length + 1)) return SPRES_FOUND;
        reset();
      }
      continue;
    }
    if (s.language == 6 && before == 'k' && c == 'k') {
      variant[i - 1] = 'c';
      if (accepted(length)) return SPRES_FOUND;
      reset();
    }
    // Takes one letter out of three: schifffahrt becomes schiffahrt. The moved part includes the
    // closing zero.
    if (i + 1 < length && c == before && uint8_t(word[i + 1]) == c) {
      std::memmove(variant + i, variant + i + 1, size_t(length - i));
      if (accepted(length - 1)) return SPRES_FOUND;
      reset();
    }
  }
  return SPRES_NOT_FOUND;
}

// Sets the break 1, 2 or 3 places before position for kinds 1, 2 and 4; other kinds set none. Kind
// 1 at position 6 marks position 5, 0x04000000. Places outside the 32 bits are ignored.
uint16_t MarkHyphenPoint(uint32_t& mask, int kind, int position) {
  int p = -1;
  if (kind == 1) p = position - 1;
  if (kind == 2) p = position - 2;
  if (kind == 4) p = position - 3;
  if (p >= 0 && p < 32) mask |= 0x80000000u >> p;
  return 0;
}

// Combines the breaks of both parts, each counted from its own beginning, into one mask for the
// whole word. word must be the spelling that the join positions refer to.
uint16_t MergeCompoundPoints(const char* word, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  CompoundArea& area = *s.compoundArea;
  // Words that are neither compounds nor corrected keep the points of their own lookup.
  if (!(r.resultFlags & (RESULT_CORRECTED | RESULT_COMPOUND))) return 0;
  const int length = int(std::strlen(word));
  int j = area.formInsertEnd;
  // j is where the second part begins. The position from the verification serves when no form was
  // built or when the third-letter note is set.
  if ((area.notes & CPN_THIRD_LETTER) || j == 0) j = area.position;
  LetterMask merged;
  // A part with flag 0x40 contributes no breaks of its own.
  if (area.firstMask && !(area.firstFlags & 0x40))
    for (int p = 0; p < area.splitPosition && p < 32; ++p)
      if (area.firstMask & (0x80000000u >> p)) merged.Set(unsigned(p));
  // With j 7, a break at 1 inside the second part becomes 8.
  if (area.partMask && !(area.partFlags & 0x40))
    for (int p = 0; p < 32 && j + p < length; ++p)
      if (area.partMask & (0x80000000u >> p)) merged.Set(unsigned(j + p));
  // Adds the break at the join itself: with j 7 arbeitsamt divides after arbeits. It is left out
  // behind a hyphen and where the letters at the join were altered.
  if (j && area.splitPosition && j - 1 < length && word[j - 1] != '-' && !(area.status & 0x80) &&
      !(area.notes & (CPN_THIRD_LETTER | CPN_TWO_LETTERS | CPN_DIAERESIS)))
    merged.Set(unsigned(j - 1));
  // When these points belong to the changed form, the word's own hyphenation points stay
  // untouched.
  if ((s.verificationFlags & SPVF_CHANGED_WORD) && (s.verificationFlags & SPVF_CHANGED_KIND1))
    s.changedFormPoints = merged;
  else
    s.hyphenationPoints = merged;
  return 0;
}

}  // namespace spelling
