/*
 * Looks words up in the user's word lists, lists and searches those words, and draws spelling
 * suggestions from them. A list is a byte pool of entries plus a slot table that leads from a
 * word's hash to its entry's offset. A listing borrows the slot table as a plain ordered array, so
 * EndListing must rebuild the hash order before words can be looked up again; the checks skip a
 * list while its listing runs. Suggestions first scan the pools for a word one edit away and only
 * then look up the single variants.
 */
#include "spelling/userdictionary.h"

#include <cstring>
#include <utility>

#include "spelling/elision.h"
#include "spelling/speller.h"
#include "spelling/wordblocks.h"
#include "spelling/wordlist.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

// The probe sequence of a word's hash over the slot table.
class SlotWalk {
 public:
  // The low byte of the hash sets the stride and the check value the first slot. Lookup and
  // EndListing must use this same walk, or stored words are no longer found.
  SlotWalk(const UserDictionary& d, uint16_t hash, uint16_t check)
      : m_d(d), m_low(hash & 0xFF), m_step(3 - m_low) {
    m_slot = check & d.mask;
    if (m_slot >= d.slotCount) m_slot -= d.slotCount;
  }
  [[nodiscard]] uint32_t Slot() const { return m_slot; }
  void Next() {
    // The stride grows by twice the low byte each time. With a low byte of 2 it starts at 1 and
    // the steps are 5, 9 and 13, so from slot 10 the walk goes to 15, 24 and 37 as long as the
    // table is large enough.
    m_step += 2 * m_low;
    uint32_t next = (m_slot + uint32_t(m_step)) & m_d.mask;
    if (next >= m_d.slotCount) next -= m_d.slotCount;
    // A step that is a multiple of the table's span would stay on the same slot for this probe, so
    // the walk moves to a neighbour instead.
    if (next == m_slot) next = m_slot == 0 ? 1 : m_slot - 1;
    if (next >= m_d.slotCount) next = 0;
    m_slot = next;
  }

 private:
  const UserDictionary& m_d;
  int m_low;
  int m_step;
  uint32_t m_slot = 0;
};

// The letters of an entry without marks, with its capitals and marks.
struct EntryWord {
  char letters[WORDLIST_MAX_MARKED + 1] = {};
  int length = 0;
  LetterMask marks;
  LetterMask capitals;
  uint8_t caseClass = 0;
};

// Reads the entry at a pool offset: a flags byte, the text with its marks, and a zero. The copy
// stops at the buffer's size and at the end of the used pool, so an entry without a zero cannot
// lead past either.
EntryWord ReadEntry(const UserDictionary& d, uint16_t offset, char mark) {
  EntryWord e;
  const char* text = reinterpret_cast<const char*>(d.pool.get() + offset + 1);
  size_t n = 0;
  while (n < WORDLIST_MAX_MARKED && offset + 1 + n < d.poolUsed && text[n]) ++n;
  std::memcpy(e.letters, text, n);
  e.letters[n] = 0;
  e.length = StripMarks(e.letters, e.marks, mark);
  // An empty word has no last letter to pass on, as length - 1 would be -1, so it gets its class
  // directly.
  e.caseClass =
      e.length ? GetCaseClass(e.letters, 0, e.length - 1, e.capitals) : uint8_t(CASE_NONE);
  return e;
}

// The hash of a word in small letters without marks.
void HashLetters(const char* word, int length, char mark, uint16_t& hash, uint16_t& check) {
  // Marks and capitals are left out of the hash, so "Ink=stra" and "inkstra" walk the same slots.
  // Capitals are told apart later, when the entries are compared.
  char lower[WORDLIST_MAX_MARKED + 1];
  int n = 0;
  for (int i = 0; i < length && n < WORDLIST_MAX_MARKED; ++i)
    if (word[i] != mark) lower[n++] = char(FoldLower(static_cast<uint8_t>(word[i])));
  lower[n] = 0;
  hash = check = 0;
  if (n) HashWord(lower, 0, n - 1, hash, check);
}

int EntrySize(const UserDictionary& d, uint16_t offset) {
  int n = 0;
  while (offset + 1 + n < d.poolUsed && d.pool[offset + 1 + n]) ++n;
  // The 2 counts the flags byte and the closing zero: "one" takes 5 bytes.
  return n + 2;
}

// Collects the entries with the same letters, whatever their capitals, and returns 0 if there are
// some, else 8. foundSlot is set only for an entry that also agrees in capitals and has the wanted
// marks; freeSlot is the first reusable slot on the walk. Both stay -1 when there is none. The
// caller must have set request.separatorMarks, which holds the wanted marks.
uint16_t LookupWithCase(WordListRequest& request, const char* word, int length, int category,
                        uint8_t inputClass, const LetterMask& inputCase, int32_t& foundSlot,
                        int32_t& freeSlot) {
  UserDictionary& d = *request.store;
  const char mark = request.separator ? request.separator : char('=');
  request.matches = 0;
  request.exactMatch = -1;
  foundSlot = -1;
  freeSlot = -1;
  uint16_t hash = 0;
  uint16_t check = 0;
  HashLetters(word, length, mark, hash, check);
  char plain[WORDLIST_MAX_MARKED + 1];
  int n = 0;
  for (int i = 0; i < length && n < WORDLIST_MAX_MARKED; ++i)
    if (word[i] != mark) plain[n++] = word[i];
  plain[n] = 0;

  SlotWalk walk(d, hash, check);
  for (uint16_t probe = 0; probe < d.maxProbes; ++probe, walk.Next()) {
    const uint32_t slot = walk.Slot();
    const uint16_t entry = d.slotTable[slot];
    // Words are placed in the first empty slot of their walk, so none can lie behind an empty one
    // and the search may end here.
    if (entry == USERDICT_EMPTY) {
      if (freeSlot < 0) freeSlot = int32_t(slot);
      break;
    }
    // A deleted slot can be reused but must not end the walk: words behind it were placed while it
    // was still taken.
    if (entry == USERDICT_DELETED) {
      if (freeSlot < 0) freeSlot = int32_t(slot);
      continue;
    }
    // The stored low hash byte rules out most other words before the pool text is read.
    if (entry >= d.poolUsed || d.checkTable[slot] != (hash & 0xFF)) continue;
    const uint8_t flags = d.pool[entry];
    const int entryCategory = flags & 31;
    // Category 0 entries fit a request of any category; the others need the same category.
    if (entryCategory != 0 && entryCategory != category) continue;
    const EntryWord e = ReadEntry(d, entry, mark);
    if (CompareIgnoringMarks(plain, e.letters, mark) != 0) continue;
    // Further matches are dropped once the arrays are full, but the walk goes on because it may
    // still come to a free slot.
    if (request.matches >= WORDLIST_MAX_MATCHES) continue;
    const uint16_t i = request.matches++;
    request.matchCaseClass[i] = e.caseClass;
    request.matchUpperCase[i] = e.capitals;
    request.matchSeparators[i] = e.marks;
    request.matchFlags[i] = flags & 0x40;
    request.matchCategories[i] = uint16_t(entryCategory);
    if (e.caseClass == inputClass && e.capitals == inputCase && request.exactMatch < 0) {
      const LetterMask& wanted = request.separatorMarks;
      // Each wanted mark must be present in the entry, while extra marks in the entry do no harm.
      // Wanted marks at letters 1 and 3 fail against an entry marked at 1 only, which is reported
      // in detail; a later entry may still fit.
      if ((wanted.word[0] & ~e.marks.word[0]) == 0 && (wanted.word[1] & ~e.marks.word[1]) == 0) {
        request.exactMatch = int16_t(i);
        foundSlot = int32_t(slot);
      } else {
        request.detail = WLDET_MARKS_MISSING;
      }
    }
  }
  return request.matches ? 0 : 8;
}

}  // namespace

// Orders two words by their folded letters, with marks skipped on both sides: "Ink=stra" equals
// "inkstra", and "ab" comes before "abc" because its zero is smaller than 'c'. Bytes are compared
// unsigned, so accented letters sort after the plain ones.
int CompareIgnoringMarks(const char* word, const char* stored, char mark) {
  const auto* a = reinterpret_cast<const uint8_t*>(word);
  const auto* b = reinterpret_cast<const uint8_t*>(stored);
  while (true) {
    while (*a && *a == uint8_t(mark)) ++a;
    while (*b && *b == uint8_t(mark)) ++b;
    const int x = FoldLower(*a);
    const int y = FoldLower(*b);
    if (x != y || !x) return x - y;
    ++a;
    ++b;
  }
}

// Finds the capitals of the word without its marks, leaves them in the request for the caller, and
// runs the lookup with them. The word itself is passed on with its marks, since the lookup strips
// them again.
uint16_t LookupUserWord(WordListRequest& request, const char* word, int category,
                        int32_t& foundSlot, int32_t& freeSlot) {
  const char mark = request.separator ? request.separator : char('=');
  char plain[WORDLIST_MAX_MARKED + 1];
  int n = 0;
  for (const char* p = word; *p && n < WORDLIST_MAX_MARKED; ++p)
    if (*p != mark) plain[n++] = *p;
  plain[n] = 0;
  LetterMask inputCase;
  const uint8_t inputClass = n ? GetCaseClass(plain, 0, n - 1, inputCase) : uint8_t(CASE_NONE);
  request.caseClass = inputClass;
  request.upperCaseMarks = inputCase;
  return LookupWithCase(request, word, int(std::strlen(word)), category, inputClass, inputCase,
                        foundSlot, freeSlot);
}

// Rewrites word in place with a mark behind each letter whose bit is set, after dropping the marks
// it had. "pear" with bit 1 set becomes "pe=ar" and the result is 5. The caller's buffer must have
// room for WORDLIST_MAX_MARKED letters and marks plus the zero. If the result would be longer, -1
// is returned and word stays as it was.
int InsertHyphenMarks(char* word, const LetterMask& marks, char mark) {
  char letters[int(SPELLER_WORD_SIZE) + int(WORDLIST_MAX_MARKED)];
  int n = 0;
  for (const char* p = word; *p && n < SPELLER_MAX_WORD; ++p)
    if (*p != mark) letters[n++] = *p;
  char out[WORDLIST_MAX_MARKED + 1];
  int length = 0;
  for (int p = 0; p < n; ++p) {
    if (length >= WORDLIST_MAX_MARKED) return -1;
    out[length++] = letters[p];
    // The last letter gets no mark, as nothing follows that could be split off.
    if (marks.Test(unsigned(p)) && p + 1 < n) {
      if (length >= WORDLIST_MAX_MARKED) return -1;
      out[length++] = mark;
    }
  }
  out[length] = 0;
  std::memcpy(word, out, size_t(length) + 1);
  return length;
}

// Takes an entry out of the pool and closes the gap. The slot itself keeps the old offset, which
// now belongs to the next entry, so the caller must mark it deleted and lower wordCount, as
// MakeRoom does.
void RemoveFromPool(UserDictionary& d, int32_t slot) {
  if (slot < 0 || slot >= d.slotCount) return;
  const uint16_t o = d.slotTable[slot];
  if (o >= d.poolUsed) return;
  const int size = EntrySize(d, o);
  std::memmove(d.pool.get() + o, d.pool.get() + o + size, size_t(d.poolUsed - o - size));
  d.poolUsed = uint16_t(d.poolUsed - size);
  for (uint16_t s = 0; s < d.slotCount; ++s) {
    const uint16_t e = d.slotTable[s];
    // Entries behind the gap have moved down. When a 5-byte entry at 0 goes, offsets 5 and 10
    // become 0 and 5.
    if (e != USERDICT_EMPTY && e != USERDICT_DELETED && e > o) d.slotTable[s] = uint16_t(e - size);
  }
}

uint16_t MakeRoom(WordListRequest& request, int needed) {
  UserDictionary& d = *request.store;
  const char mark = request.separator ? request.separator : char('=');
  int position = d.poolUsed / 2;
  while (position > 0 && d.pool[position - 1] != 0) --position;
  int freed = 0;
  uint16_t written = 0;
  request.evictedCount = 0;
  // The extra 2 bytes are for the flags byte and zero of the new entry. With needed at 7 the goal
  // is 9 bytes, so two 5-byte entries go. The position is not advanced, because each removal
  // slides the next entry to it.
  while (freed < needed + 2 && position < d.poolUsed && d.wordCount > 0) {
    const int size = EntrySize(d, uint16_t(position));
    // The evicted words go to the request as long as they fit its area.
    if (written + size <= int(sizeof request.evictedWords)) {
      std::memcpy(request.evictedWords + written, d.pool.get() + position, size_t(size));
      // The copy's first byte is reduced to the category, without the 0x40 flag.
      request.evictedWords[written] = char(d.pool[position] & 31);
      written = uint16_t(written + size);
    }
    int32_t slot = -1;
    for (uint16_t s = 0; s < d.slotCount; ++s)
      if (d.slotTable[s] == position) slot = s;
    // Without a slot that holds this offset the entry cannot be unlinked, so the eviction ends.
    if (slot < 0) break;
    (void)mark;
    RemoveFromPool(d, slot);
    // Marked deleted and not empty, so that the walks of other words still pass over this slot.
    d.slotTable[slot] = USERDICT_DELETED;
    --d.wordCount;
    freed += size;
    ++request.evictedCount;
  }
  return 0;
}

// Turns the slot table into an array of entry offsets in listing order: 'u' takes the pool's
// order, 's' sorts by letters. A request refused with 8 leaves the table untouched, though the
// counts at the top are already filled in. After success, lookups do not work until EndListing has
// run.
uint16_t StartListing(WordListRequest& request) {
  UserDictionary& d = *request.store;
  request.words = d.wordCount;
  request.freePlaces = uint16_t(d.maxWords - d.wordCount);
  request.freeBytes = uint16_t(d.poolBytes - d.poolUsed);
  request.reserved = 0;
  if (request.listingCount < 0 || request.listingCount > d.wordCount) return 8;
  if (request.listingDirection != 'f' && request.listingDirection != 'b') return 8;
  if (request.listingOrder != 'u' && request.listingOrder != 's') return 8;
  const char mark = request.separator ? request.separator : char('=');
  if (request.listingOrder == 'u') {
    uint16_t n = 0;
    for (uint16_t o = 0; o < d.poolUsed && n < d.slotCount; o = uint16_t(o + EntrySize(d, o)))
      d.slotTable[n++] = o;
    for (uint16_t s = n; s < d.slotCount; ++s) d.slotTable[s] = USERDICT_EMPTY;
  } else {
    uint16_t n = 0;
    for (uint16_t s = 0; s < d.slotCount; ++s) {
      const uint16_t e = d.slotTable[s];
      // The used slots are packed to the front in place; n never passes s, so no slot is
      // overwritten before it is read.
      if (e != USERDICT_EMPTY && e != USERDICT_DELETED) d.slotTable[n++] = e;
    }
    for (uint16_t s = n; s < d.slotCount; ++s) d.slotTable[s] = USERDICT_EMPTY;
    auto text = [&](uint16_t o) { return reinterpret_cast<const char*>(d.pool.get() + o + 1); };
    // A shell sort with halved gaps, 2 and then 1 for five words. It swaps offsets only, so the
    // pool stays in its order.
    for (uint16_t gap = uint16_t(n / 2); gap > 0; gap = uint16_t(gap / 2)) {
      for (uint16_t i = gap; i < n; ++i) {
        for (int j = i - gap; j >= 0; j -= gap) {
          if (CompareIgnoringMarks(text(d.slotTable[j]), text(d.slotTable[j + gap]), mark) <= 0)
            break;
          const uint16_t t = d.slotTable[j];
          d.slotTable[j] = d.slotTable[j + gap];
          d.slotTable[j + gap] = t;
        }
      }
    }
  }
  // For an empty list a backward listing starts at -1, which NextListedWord answers with 8.
  d.listPosition = request.listingDirection == 'f' ? 0 : int32_t(d.wordCount) - 1;
  d.listing = 1;
  d.listed = 0;
  return 0;
}

// Gives the next word of a started listing, or 8 when the requested count or the end of the array
// is reached. The letters come without marks; the marks go to separatorMarks, the same field a
// lookup reads as its wanted marks, so it must be set again before the next lookup.
uint16_t NextListedWord(WordListRequest& request) {
  UserDictionary& d = *request.store;
  if (d.listed >= request.listingCount || d.listPosition < 0 || d.listPosition >= d.slotCount)
    return 8;
  const uint16_t o = d.slotTable[d.listPosition];
  if (o >= d.poolUsed) return 8;
  const char mark = request.separator ? request.separator : char('=');
  const EntryWord e = ReadEntry(d, o, mark);
  std::memcpy(request.listedWord, e.letters, size_t(e.length) + 1);
  request.separatorMarks = e.marks;
  request.listedCategory = d.pool[o] & 31;
  request.listedFlag = d.pool[o] & 0x40;
  d.listPosition += request.listingDirection == 'f' ? 1 : -1;
  ++d.listed;
  return 0;
}

// Rebuilds the hash table from the pool, which the listing left unchanged. This also clears the
// deleted slots, so later walks can end sooner. It has to run after a listing that was broken off
// too, since listing stays set until then.
void EndListing(WordListRequest& request) {
  UserDictionary& d = *request.store;
  const char mark = request.separator ? request.separator : char('=');
  for (uint16_t s = 0; s < d.slotCount; ++s) d.slotTable[s] = USERDICT_EMPTY;
  for (uint16_t o = 0; o < d.poolUsed; o = uint16_t(o + EntrySize(d, o))) {
    const char* text = reinterpret_cast<const char*>(d.pool.get() + o + 1);
    uint16_t hash = 0;
    uint16_t check = 0;
    HashLetters(text, int(std::strlen(text)), mark, hash, check);
    SlotWalk walk(d, hash, check);
    for (uint16_t probe = 0; probe < d.maxProbes; ++probe, walk.Next()) {
      // The first empty slot of the word's walk is taken, which is what lets a lookup stop at an
      // empty slot.
      if (d.slotTable[walk.Slot()] != USERDICT_EMPTY) continue;
      d.slotTable[walk.Slot()] = o;
      d.checkTable[walk.Slot()] = uint8_t(hash & 0xFF);
      break;
    }
  }
  d.listing = 0;
}

// Returns the words that match a pattern in batches: 0 with a filled buffer, 8 when no more are
// found. The store keeps the place between calls, so searchPosition, searchRemaining, patternMin
// and patternMax must be set before the first one. The pool is read directly, without the slot
// table.
uint16_t SearchUserWords(const char* pattern, int patternLength, int category,
                         WordListRequest& request) {
  UserDictionary& d = *request.store;
  const char mark = request.separator ? request.separator : char('=');
  if (patternLength > SPELLER_MAX_WORD) return 8;
  char lowered[SPELLER_WORD_SIZE];
  for (int i = 0; i < patternLength; ++i)
    lowered[i] = char(FoldLower(static_cast<uint8_t>(pattern[i])));
  lowered[patternLength] = 0;
  request.patternMatches = 0;
  d.resultBytes = 0;
  uint16_t position = d.searchPosition;
  while (d.searchRemaining > 0 && position < d.poolUsed) {
    const int size = EntrySize(d, position);
    const EntryWord e = ReadEntry(d, position, mark);
    char lower[WORDLIST_MAX_MARKED + 1];
    for (int i = 0; i <= e.length; ++i)
      lower[i] = char(FoldLower(static_cast<uint8_t>(e.letters[i])));
    const uint8_t flags = d.pool[position];
    const int entryCategory = flags & 31;
    // Category 0 on either side fits anything, and excluded words (0x40) are passed over. Both the
    // word and the pattern are in small letters here, so capitals do not matter.
    if ((entryCategory == 0 || category == 0 || entryCategory == category) &&
        e.length >= d.patternMin && e.length <= d.patternMax && !(flags & 0x40) &&
        MatchWildcard(lower, e.length, lowered, patternLength)) {
      const int stored = size - 1;  // the word with its marks and its zero
      // The break comes before position is advanced, so the word that did not fit is the first one
      // of the next call.
      if (d.resultBytes + stored + 4 > int(sizeof request.patternBuffer) ||
          request.patternMatches >= WORDLIST_MAX_PATTERN_MATCHES)
        break;
      std::memcpy(request.patternBuffer + d.resultBytes, d.pool.get() + position + 1,
                  size_t(stored));
      // The offset is where the word begins in the buffer: after "one" with its zero, the next
      // word starts at 4.
      request.patternOffsets[request.patternMatches++] = d.resultBytes;
      d.resultBytes = uint16_t(d.resultBytes + stored);
    }
    position = uint16_t(position + size);
    --d.searchRemaining;
  }
  d.searchPosition = position;
  if (request.patternMatches) return 0;
  d.searchPosition = 0;
  return 8;
}

// Asks the attached lists in order. The result is -1 if an entry with the input's exact capitals
// is excluded, SPRES_FOUND with the capitals of the chosen entry, or SPRES_NOT_FOUND. Found does
// not mean the capitals agree: "inkstra" finds "Inkstra", and the caller has to compare caseClass
// and caseMask with the input.
int16_t CheckUserDictionaries(const char* word, int length, SpellerSession& s, uint8_t inputClass,
                              const LetterMask& inputCase, uint8_t& caseClass,
                              LetterMask& caseMask) {
  bool any = false;
  for (uint16_t i = 0; i < s.count && i < s.attached.size(); ++i) {
    WordListRequest* list = s.attached[i];
    if (!list || !list->store || list->state != WORDLIST_OPEN_STATE || list->store->listing)
      continue;
    int32_t found = -1;
    int32_t free = -1;
    // No marks are wanted here; left-over ones would make the lookup demand them of the entry.
    list->separatorMarks.Clear();
    if (LookupWithCase(*list, word, length, s.language, inputClass, inputCase, found, free) != 0)
      continue;
    int best = -1;
    for (uint16_t m = 0; m < list->matches; ++m) {
      if (list->matchCaseClass[m] == inputClass && list->matchUpperCase[m] == inputCase) {
        if (list->matchFlags[m] & 0x40) return -1;
        best = m;
        break;
      }
    }
    if (best < 0) {
      // Without an exact match, the entry with the highest case class that is not excluded is
      // taken. An excluded entry with other capitals does not reject the word.
      for (uint16_t m = 0; m < list->matches; ++m)
        if (!(list->matchFlags[m] & 0x40) &&
            (best < 0 || list->matchCaseClass[m] > list->matchCaseClass[best]))
          best = m;
    }
    if (best < 0) continue;
    caseClass = list->matchCaseClass[best];
    caseMask = list->matchUpperCase[best];
    s.hyphenationPoints = list->matchSeparators[best];
    any = true;
    // Exact capitals settle the matter. Otherwise the search goes on, as a later list may hold the
    // exact form or exclude it.
    if (list->matchCaseClass[best] == inputClass && list->matchUpperCase[best] == inputCase)
      return SPRES_FOUND;
    if (s.language == 6 && caseClass == CASE_NONE) return SPRES_FOUND;
  }
  return any ? SPRES_FOUND : SPRES_NOT_FOUND;
}

namespace {

// The letters the edits of the list suggestions use.
constexpr char kEditAlphabet[] =
    "abcdefghijklmnopqrstuvwxyz\xDF"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF'-.";
// 62 characters without the closing zero. Inserting each at the nine places of an 8-letter word
// makes 558 lookups per list, which is why the lists are scanned for a possible hit first.
constexpr int kEditLetters = int(sizeof kEditAlphabet) - 1;

// A list being listed is left out because its slot table holds no hash order then.
bool IsOpenList(const WordListRequest* list) {
  return list && list->store && list->state == WORDLIST_OPEN_STATE && !list->store->listing &&
         list->store->wordCount > 0;
}

}  // namespace

// The main dictionary must know the word, and the lists can only veto it through an excluded
// entry. Success is reported as SPRES_CHANGED, not SPRES_FOUND.
uint16_t VerifyWithUserCheck(const char* word, int length, SpellerSession& s) {
  if (FindInMainDictionary(word, length, s) == SPRES_NOT_FOUND) return SPRES_NOT_FOUND;
  uint8_t cls = 0;
  LetterMask mask;
  LetterMask inputCase;
  const uint8_t inputClass =
      length > 0 ? GetCaseClass(word, 0, length - 1, inputCase) : uint8_t(CASE_NONE);
  if (CheckUserDictionaries(word, length, s, inputClass, inputCase, cls, mask) == -1)
    return SPRES_NOT_FOUND;
  return SPRES_CHANGED;
}

// Offers the variant once for each matching entry, in that entry's capitals. The result says
// whether some list holds the variant, even if no alternative was added because the entry is
// excluded or does not fit, so the callers count held variants and not alternatives.
uint16_t SuggestFromUserDictionaries(const char* variant, int length, SpellerSession& s) {
  if (length < 1 || length > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  bool held = false;
  for (uint16_t i = 0; i < s.count && i < s.attached.size(); ++i) {
    WordListRequest* list = s.attached[i];
    if (!IsOpenList(list)) continue;
    int32_t found = -1;
    int32_t free = -1;
    list->separatorMarks.Clear();
    if (LookupWithCase(*list, variant, length, s.language, CASE_NONE, LetterMask(), found, free) !=
        0)
      continue;
    held = true;
    for (uint16_t m = 0; m < list->matches; ++m) {
      if (list->matchFlags[m] & 0x40) continue;
      char written[3 * SPELLER_WORD_SIZE];
      std::memcpy(written, variant, size_t(length));
      written[length] = 0;
      ApplyCaseClass(written, length, list->matchCaseClass[m], list->matchUpperCase[m], 0);
      if ((s.elidedPrefix[0] || s.cliticSuffix[0]) &&
          CheckElisionFit(written, length, s) != SPRES_FOUND)
        continue;
      const int p = int(strnlen(s.elidedPrefix, sizeof s.elidedPrefix));
      const int q = int(strnlen(s.cliticSuffix, sizeof s.cliticSuffix));
      // The word is put back between the prefix and suffix split off earlier. The limit is tested
      // before the parts are joined.
      if (p + length + q > SPELLER_MAX_WORD) continue;
      std::memmove(written + p, written, size_t(length));
      std::memcpy(written, s.elidedPrefix, size_t(p));
      std::memcpy(written + p + length, s.cliticSuffix, size_t(q));
      AddAlternative(written, p + length + q, s);
    }
  }
  return held ? SPRES_FOUND : SPRES_NOT_FOUND;
}

namespace {

enum EditKind { EDIT_DELETION, EDIT_INSERTION, EDIT_REPLACEMENT, EDIT_TRANSPOSITION };

// Whether b (m letters) is a at one edit of the kind (a has n letters), both in small letters.
bool OneEditApart(const char* a, int n, const char* b, int m, EditKind kind) {
  switch (kind) {
    case EDIT_DELETION:
    case EDIT_INSERTION: {
      const char* longer = kind == EDIT_INSERTION ? b : a;
      const char* shorter = kind == EDIT_INSERTION ? a : b;
      const int l = kind == EDIT_INSERTION ? m : n;
      // The lengths must differ by one. The first difference is then skipped in the longer word
      // and the rest must agree: for "helo" and "hello" i stops at 3, and "o" equals "o".
      if ((kind == EDIT_INSERTION ? m - n : n - m) != 1) return false;
      int i = 0;
      while (i < l - 1 && longer[i] == shorter[i]) ++i;
      return std::memcmp(longer + i + 1, shorter + i, size_t(l - 1 - i)) == 0;
    }
    case EDIT_REPLACEMENT: {
      if (n != m) return false;
      int differ = 0;
      for (int i = 0; i < n && differ < 2; ++i) differ += a[i] != b[i];
      return differ == 1;
    }
    case EDIT_TRANSPOSITION: {
      if (n != m) return false;
      int i = 0;
      while (i < n && a[i] == b[i]) ++i;
      // The first two differing letters must be each other's neighbours swapped, as in "hte" and
      // "the". Equal words run i up to n and fail.
      return i + 1 < n && a[i] == b[i + 1] && a[i + 1] == b[i] &&
             std::memcmp(a + i + 2, b + i + 2, size_t(n - i - 2)) == 0;
    }
  }
  return false;
}

// Whether some word of the attached lists lies at one edit of the kind from word: the variants
// of a kind are looked up only when one may be found.
bool ListsHoldEdit(const char* word, int length, EditKind kind, const SpellerSession& s) {
  char lower[SPELLER_WORD_SIZE];
  for (int i = 0; i < length; ++i) lower[i] = char(FoldLower(uint8_t(word[i])));
  for (uint16_t k = 0; k < s.count && k < s.attached.size(); ++k) {
    const WordListRequest* list = s.attached[k];
    if (!IsOpenList(list)) continue;
    const UserDictionary& d = *list->store;
    const char mark = list->separator ? list->separator : char('=');
    for (uint32_t o = 0; o + 1 < d.poolUsed;) {
      char entry[WORDLIST_MAX_MARKED + 1];
      int m = 0;
      uint32_t at = o + 1;
      for (; at < d.poolUsed && d.pool[at]; ++at)
        if (char(d.pool[at]) != mark && m < WORDLIST_MAX_MARKED)
          entry[m++] = char(FoldLower(d.pool[at]));
      if (OneEditApart(lower, length, entry, m, kind)) return true;
      // Steps over the closing zero to the flags byte of the next entry.
      o = at + 1;
    }
  }
  return false;
}

}  // namespace

bool HasUserWords(const SpellerSession& s) {
  for (uint16_t i = 0; i < s.count && i < s.attached.size(); ++i)
    if (IsOpenList(s.attached[i])) return true;
  return false;
}

// Tries the word with each letter left out: "abc" gives "bc", "ac" and "ab". The length is tested
// before ListsHoldEdit copies the word.
int UserSuggestDeletions(const char* word, int length, SpellerSession& s) {
  int produced = 0;
  if (length < 1 || length > SPELLER_MAX_WORD || !ListsHoldEdit(word, length, EDIT_DELETION, s))
    return 0;
  char variant[SPELLER_WORD_SIZE];
  for (int i = 0; i < length && length <= SPELLER_MAX_WORD; ++i) {
    std::memcpy(variant, word, size_t(i));
    std::memcpy(variant + i, word + i + 1, size_t(length - i - 1));
    variant[length - 1] = 0;
    if (SuggestFromUserDictionaries(variant, length - 1, s) == SPRES_FOUND) ++produced;
  }
  return produced;
}

int UserSuggestReplacements(const char* word, int length, SpellerSession& s, int insert) {
  int produced = 0;
  char variant[SPELLER_WORD_SIZE + 1];
  // An insertion makes the word one letter longer, so the input must be one below the limit.
  if (length < 0 || length > SPELLER_MAX_WORD - (insert ? 1 : 0) ||
      !ListsHoldEdit(word, length, insert ? EDIT_INSERTION : EDIT_REPLACEMENT, s))
    return 0;
  if (insert) {
    for (int at = length; at >= 0; --at) {
      for (int k = 0; k < kEditLetters; ++k) {
        std::memcpy(variant, word, size_t(at));
        variant[at] = kEditAlphabet[k];
        std::memcpy(variant + at + 1, word + at, size_t(length - at));
        variant[length + 1] = 0;
        if (SuggestFromUserDictionaries(variant, length + 1, s) == SPRES_FOUND) ++produced;
      }
    }
    return produced;
  }
  std::memcpy(variant, word, size_t(length));
  variant[length] = 0;
  for (int at = length - 1; at >= 0; --at) {
    const char kept = variant[at];
    for (int k = 0; k < kEditLetters; ++k) {
      if (kEditAlphabet[k] == kept) continue;
      variant[at] = kEditAlphabet[k];
      if (SuggestFromUserDictionaries(variant, length, s) == SPRES_FOUND) ++produced;
    }
    // The letter is put back before the next place is tried, so that a variant differs from the
    // word at one place only.
    variant[at] = kept;
  }
  return produced;
}

int UserSuggestTranspositions(const char* word, int length, SpellerSession& s) {
  int produced = 0;
  char variant[SPELLER_WORD_SIZE];
  if (length < 2 || length > SPELLER_MAX_WORD ||
      !ListsHoldEdit(word, length, EDIT_TRANSPOSITION, s))
    return 0;
  std::memcpy(variant, word, size_t(length));
  variant[length] = 0;
  for (int i = 0; i + 1 < length; ++i) {
    // Swapping two equal letters would give the word itself again.
    if (variant[i] == variant[i + 1]) continue;
    std::swap(variant[i], variant[i + 1]);
    if (SuggestFromUserDictionaries(variant, length, s) == SPRES_FOUND) ++produced;
    std::swap(variant[i], variant[i + 1]);
  }
  return produced;
}

}  // namespace spelling
