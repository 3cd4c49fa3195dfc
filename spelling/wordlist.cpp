/*
 * Runs requests against a user word list held in memory. RunWordListRequest checks the arguments,
 * copies the word and its lower-case form into the request and hands over to one handler; the
 * outcome goes back through Finish as a result and a detail code. The store belongs to the request
 * from a successful open until close: a slot table holds offsets into a byte pool of entries, with
 * one check byte per slot. Requests other than open need that store, and while a listing runs,
 * find, add, delete, match and a second listing are refused.
 */
#include "spelling/wordlist.h"

#include <cstring>

#include "foundation/alloc.h"
#include "spelling/userdictionary.h"
#include "spelling/wordblocks.h"
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

uint16_t Finish(WordListRequest& r, uint16_t result, uint16_t detail) {
  r.result = result;
  r.detail = detail;
  return result;
}

// Both differences stay non-negative because AddWord refuses a word that would pass maxWords or
// poolBytes. A word needs two bytes of freeBytes beyond its marked length.
void RefreshStatistics(WordListRequest& r) {
  const UserDictionary& d = *r.store;
  r.words = d.wordCount;
  r.freePlaces = uint16_t(d.maxWords - d.wordCount);
  r.freeBytes = uint16_t(d.poolBytes - d.poolUsed);
  r.reserved = 0;
}

// Builds the whole store in a local owner and moves it into the request last, so a failed
// allocation frees what was obtained and leaves the request without a half-built store.
uint16_t OpenWordList(WordListRequest& r) {
  if (r.state == WORDLIST_OPEN_STATE) return Finish(r, 8, WLDET_NOT_OPEN);
  const uint16_t high = uint16_t(r.size >> 16);
  const uint16_t low = uint16_t(r.size & 0xFFFF);
  // Sizes run up to 65536 + 31740 = 97276, for which the pool share below is 65512 bytes and still
  // fits 16 bits.
  if (!((high == 0 && low >= WORDLIST_MIN_SIZE) || (high == 1 && low <= 31740)))
    return Finish(r, 8, WLDET_NOT_OPEN);
  auto d = foundation::TryNew<UserDictionary>();
  if (!d) return Finish(r, 8, WLDET_NOT_OPEN);
  // The size is split in 147 parts: 32 for the two-byte slots, 16 for the check bytes, 99 for the
  // pool. Size 97276 gives 21175 slot bytes, 10587 slots and at most 7938 words, so about a
  // quarter of the slots stays free.
  d->slotTableBytes = uint16_t(r.size * 32 / 147);
  d->poolBytes = uint16_t(r.size * 99 / 147);
  d->poolCapacity = d->poolBytes;
  d->slotCount = uint16_t(d->slotTableBytes / 2);
  d->checkBytes = d->slotCount;
  d->maxWords = uint16_t(d->slotCount / 4 * 3);
  const uint16_t probes = uint16_t(d->slotTableBytes / 64 + 10);
  d->maxProbes = probes > 32 ? 32 : probes;
  // Each table is tried only if the one before it was obtained, so testing the pool alone covers
  // all three.
  d->slotTable = foundation::TryNewArray<uint16_t>(d->slotCount);
  if (d->slotTable) d->checkTable = foundation::TryNewArray<uint8_t>(d->slotCount);
  if (d->checkTable) d->pool = foundation::TryNewArray<uint8_t>(d->poolBytes);
  if (!d->pool) return Finish(r, 8, WLDET_NOT_OPEN);
  // The mask is the smallest run of one bits that covers the highest bit of slotCount: 10587 slots
  // give bit 8192 and mask 16383. A masked value can therefore still lie beyond the last slot.
  uint16_t bit = 0x8000;
  while (bit && !(bit & d->slotCount)) bit >>= 1;
  d->mask = uint16_t(bit * 2 - 1);
  for (uint16_t s = 0; s < d->slotCount; ++s) d->slotTable[s] = USERDICT_EMPTY;
  r.store = std::move(d);
  r.state = WORDLIST_OPEN_STATE;
  RefreshStatistics(r);
  return Finish(r, 0, WLDET_NONE);
}

// Succeeds for an exact entry and also for another form of the word; the detail tells them apart.
// It is cleared first so that a mark report from an earlier request is not taken for this
// lookup's.
uint16_t FindWord(WordListRequest& r, int32_t& found, int32_t& free) {
  r.detail = WLDET_NONE;
  if (LookupUserWord(r, r.word, r.category, found, free) != 0) return Finish(r, 8, WLDET_NOT_FOUND);
  if (r.exactMatch >= 0) return Finish(r, 0, WLDET_NONE);
  return Finish(r, 0, r.detail == WLDET_MARKS_MISSING ? WLDET_MARKS_MISSING : WLDET_OTHER_FORM);
}

uint16_t AddWord(WordListRequest& r) {
  UserDictionary& d = *r.store;
  const char mark = r.separator;
  // The word is stored with the marks the request gives, not those typed.
  char marked[WORDLIST_MAX_MARKED + 1];
  std::memcpy(marked, r.word, size_t(r.length) + 1);
  const int length = InsertHyphenMarks(marked, r.separatorMarks, mark);
  // A word of marks alone has no letters to store.
  if (length <= 0) return Finish(r, 8, WLDET_LENGTH);
  // Only the marks the stored form holds count: one after the last letter or
  // beyond the word is not kept, so it must not tell entries apart either.
  {
    // StripMarks works in place, so it gets a copy; marked must keep its marks for the pool.
    char letters[WORDLIST_MAX_MARKED + 1];
    std::memcpy(letters, marked, size_t(length) + 1);
    StripMarks(letters, r.separatorMarks, mark);
  }
  r.evictedCount = 0;
  int32_t found = -1;
  int32_t free = -1;
  // An entry takes length + 2 bytes: the category byte, the marked word and its closing zero. The
  // lookup comes before any eviction so that no entry is given up for a word already present.
  if (d.wordCount >= d.maxWords || d.poolUsed + length + 2 >= d.poolBytes) {
    FindWord(r, found, free);
    if (!r.evictWhenFull) return Finish(r, 8, WLDET_NO_ROOM);
    if (r.exactMatch < 0) MakeRoom(r, length);
  }
  r.detail = WLDET_NONE;
  // Looked up again because MakeRoom may have changed the store, which makes the earlier slot
  // numbers stale.
  const uint16_t looked = LookupUserWord(r, r.word, r.category, found, free);
  if (looked == 0 && r.exactMatch >= 0) return Finish(r, 8, WLDET_PRESENT);
  if (looked == 0 && r.matches >= WORDLIST_MAX_MATCHES) return Finish(r, 8, WLDET_TEN_ENTRIES);
  if (free < 0 || d.wordCount >= d.maxWords || d.poolUsed + length + 2 > d.poolBytes)
    return Finish(r, 8, WLDET_NO_ROOM);

  // The hash is taken from the lower-case letters without marks, so forms that differ only in
  // capitals or marks share one check byte.
  uint16_t hash = 0;
  uint16_t check = 0;
  const int lowerLength = int(std::strlen(r.lowerWord));
  char plain[SPELLER_WORD_SIZE];
  int n = 0;
  for (int i = 0; i < lowerLength; ++i)
    if (r.lowerWord[i] != mark) plain[n++] = r.lowerWord[i];
  plain[n] = 0;
  if (n) HashWord(plain, 0, n - 1, hash, check);
  d.slotTable[free] = d.poolUsed;
  d.checkTable[free] = uint8_t(hash & 0xFF);
  uint8_t* entry = d.pool.get() + d.poolUsed;
  // The category is at most 31 and fills the low five bits, leaving the upper bits for flags:
  // category 3 with addFlag set is stored as 0xC3.
  entry[0] = uint8_t(r.category | 0x80 | (r.addFlag ? 0x40 : 0));
  std::memcpy(entry + 1, marked, size_t(length) + 1);
  d.poolUsed = uint16_t(d.poolUsed + length + 2);
  ++d.wordCount;
  RefreshStatistics(r);
  return Finish(r, 0, WLDET_ADDED);
}

uint16_t DeleteWord(WordListRequest& r) {
  UserDictionary& d = *r.store;
  int32_t found = -1;
  int32_t free = -1;
  r.detail = WLDET_NONE;
  if (LookupUserWord(r, r.word, r.category, found, free) != 0 || r.exactMatch < 0 || found < 0)
    return Finish(r, 8, WLDET_NOT_IN_LIST);
  // The pool entry goes first, while the slot still holds its offset. The slot then becomes
  // deleted rather than empty, the usual rule in open addressing, so that probing does not stop
  // short of words placed after it.
  RemoveFromPool(d, found);
  d.slotTable[found] = USERDICT_DELETED;
  --d.wordCount;
  RefreshStatistics(r);
  return Finish(r, 0, WLDET_NONE);
}

// Starts a search or continues the last one from the position kept in the store. The normalised
// pattern is written back to r.word, where a continuing call picks it up.
uint16_t MatchWords(WordListRequest& r, bool newPattern) {
  UserDictionary& d = *r.store;
  char pattern[SPELLER_WORD_SIZE];
  std::memcpy(pattern, r.word, size_t(r.length) + 1);
  int length = r.length;
  if (newPattern) {
    // A new pattern starts a new search; its length bounds come first.
    uint16_t fixed = 0;
    bool star = false;
    for (int i = 0; i < length; ++i) {
      if (pattern[i] == '*')
        star = true;
      else
        ++fixed;
    }
    // Length bounds for matching words, counted before the pattern is rewritten: "a?c" allows
    // exactly 3 characters, "a*b?" from 3 up to SPELLER_MAX_WORD.
    d.patternMin = fixed;
    d.patternMax = star ? uint16_t(SPELLER_MAX_WORD) : fixed;
    NormalisePattern(pattern, length);
    length = int(std::strlen(pattern));
    d.searchPosition = 0;
    d.searchRemaining = d.wordCount;
    std::memcpy(r.word, pattern, size_t(length) + 1);
    r.length = uint16_t(length);
  } else {
    std::memcpy(pattern, r.word, sizeof pattern);
    pattern[SPELLER_MAX_WORD] = 0;
    length = int(std::strlen(pattern));
  }
  if (SearchUserWords(pattern, length, r.category, r) != 0) return Finish(r, 8, WLDET_NOT_FOUND);
  return Finish(r, 0, WLDET_OTHER_FORM);
}

}  // namespace

WordListRequest::WordListRequest() = default;
WordListRequest::~WordListRequest() = default;

uint16_t RunWordListRequest(const char* word, int length, int category, WordListRequest& r) {
  if (length < 0 || length > SPELLER_MAX_WORD) return Finish(r, 8, WLDET_LENGTH);
  if (category < 0 || category > 31) return Finish(r, 8, WLDET_CATEGORY);
  const uint16_t code = r.requestCode;
  if (code < 101) {
    // A match request of length 0 means "continue", so r.word must survive. Another request with a
    // code below 101 in between overwrites it, and the search cannot go on with its pattern.
    const bool keepPattern = code == WLREQ_MATCH && length == 0;
    if (!keepPattern) {
      if (length && word) std::memcpy(r.word, word, size_t(length));
      r.word[length] = 0;
      r.length = uint16_t(length);
    }
    FoldLowerCopy(r.word, r.lowerWord, int(std::strlen(r.word)) - 1);
    if (!r.separator) r.separator = '=';
    r.category = uint8_t(category);
    r.result = 0;
    r.detail = 0;
  }
  // Open is handled before the store check, as it is the request that creates the store.
  if (code == WLREQ_OPEN) return OpenWordList(r);
  if (r.state != WORDLIST_OPEN_STATE || !r.store) return Finish(r, 8, WLDET_NOT_OPEN);
  if (code > WLREQ_MATCH) return Finish(r, 8, WLDET_CODE);
  UserDictionary& d = *r.store;
  const bool listing = d.listing != 0;
  int32_t found = -1;
  int32_t free = -1;
  switch (code) {
    case WLREQ_FIND:
    case WLREQ_ADD:
    case WLREQ_DELETE:
      if (listing) return Finish(r, 8, WLDET_LISTING);
      if (length < 1) return Finish(r, 8, WLDET_LENGTH);
      if (code == WLREQ_FIND) return FindWord(r, found, free);
      if (code == WLREQ_ADD) return AddWord(r);
      return DeleteWord(r);
    // Close is accepted during a listing too; the listing flag lives in the store and goes with
    // it.
    case WLREQ_CLOSE:
      r.store.reset();
      r.state = 0;
      return Finish(r, 0, WLDET_NONE);
    case WLREQ_LIST_BEGIN:
      if (listing) return Finish(r, 8, WLDET_LISTING);
      RefreshStatistics(r);
      if (StartListing(r) != 0) return Finish(r, 8, WLDET_CANNOT_LIST);
      return Finish(r, 0, WLDET_NONE);
    case WLREQ_LIST_END:
      if (!listing) return Finish(r, 8, WLDET_NO_LISTING_TO_END);
      EndListing(r);
      return Finish(r, 0, WLDET_NONE);
    case WLREQ_LIST_NEXT:
      if (!listing) return Finish(r, 8, WLDET_NO_LISTING);
      if (NextListedWord(r) != 0) return Finish(r, 8, WLDET_LISTING_END);
      return Finish(r, 0, WLDET_NONE);
    case WLREQ_MATCH:
      if (listing) return Finish(r, 8, WLDET_LISTING);
      return MatchWords(r, length > 0);
    default:
      return Finish(r, 8, WLDET_CODE);
  }
}

}  // namespace spelling
