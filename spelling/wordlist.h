// A user word list driven through its request record: the words a user added,
// ignored or keeps in a custom dictionary. A caller fills the record, sets the
// request code and calls RunWordListRequest; the result is 0 or 8 with a
// detail code that says why.
#pragma once

#include <cstdint>
#include <memory>

#include "spelling/charclass.h"

namespace spelling {

struct UserDictionary;

enum : uint16_t {
  WLREQ_OPEN = 0,
  WLREQ_FIND = 1,
  WLREQ_ADD = 2,
  WLREQ_DELETE = 3,
  WLREQ_CLOSE = 4,
  WLREQ_LIST_BEGIN = 5,
  WLREQ_LIST_END = 6,
  WLREQ_LIST_NEXT = 7,
  WLREQ_MATCH = 8,
};

enum : uint16_t {
  WLDET_NONE = 0,
  WLDET_ADDED = 1,
  WLDET_NOT_FOUND = 2,
  WLDET_OTHER_FORM = 3,
  WLDET_TEN_ENTRIES = 4,
  WLDET_PRESENT = 5,
  WLDET_NOT_OPEN = 6,
  WLDET_NOT_IN_LIST = 7,
  WLDET_LENGTH = 8,
  WLDET_LISTING = 9,
  WLDET_CANNOT_LIST = 10,
  WLDET_NO_LISTING_TO_END = 11,
  WLDET_NO_ROOM = 12,
  WLDET_NO_LISTING = 13,
  WLDET_LISTING_END = 14,
  WLDET_CATEGORY = 15,
  WLDET_CODE = 16,
  WLDET_MARKS_MISSING = 17,
};

enum : uint32_t { WORDLIST_MIN_SIZE = 512, WORDLIST_MAX_SIZE = 97276 };
enum : uint16_t {
  WORDLIST_OPEN_STATE = 121,
  WORDLIST_MAX_MATCHES = 10,
  WORDLIST_MAX_PATTERN_MATCHES = 20,
  WORDLIST_MAX_MARKED = 71,
};

struct WordListRequest {
  uint16_t requestCode = 0;
  uint16_t result = 0;
  uint16_t detail = 0;
  uint32_t size = 0;
  uint16_t evictWhenFull = 0;
  uint16_t state = 0;
  uint16_t addFlag = 0;
  char separator = 0;
  uint16_t words = 0;
  uint16_t freePlaces = 0;
  uint16_t freeBytes = 0;
  uint16_t reserved = 0;
  char word[65] = {};
  char lowerWord[65] = {};
  uint16_t length = 0;
  uint8_t category = 0;
  uint8_t caseClass = 0;
  LetterMask separatorMarks;
  LetterMask upperCaseMarks;
  int16_t exactMatch = -1;
  uint8_t matchCaseClass[WORDLIST_MAX_MATCHES] = {};
  LetterMask matchUpperCase[WORDLIST_MAX_MATCHES];
  LetterMask matchSeparators[WORDLIST_MAX_MATCHES];
  uint16_t matchFlags[WORDLIST_MAX_MATCHES] = {};
  uint16_t matchCategories[WORDLIST_MAX_MATCHES] = {};
  uint16_t matches = 0;
  uint16_t evictedCount = 0;
  char evictedWords[200] = {};
  uint16_t listingOrder = 0;
  int16_t listingCount = 0;
  uint16_t listingDirection = 0;
  char listedWord[65] = {};
  uint16_t listedCategory = 0;
  uint16_t listedFlag = 0;
  uint16_t patternMatches = 0;
  uint16_t patternOffsets[WORDLIST_MAX_PATTERN_MATCHES] = {};
  char patternBuffer[200] = {};
  std::unique_ptr<UserDictionary> store;

  WordListRequest();
  WordListRequest(const WordListRequest&) = delete;
  WordListRequest& operator=(const WordListRequest&) = delete;
  ~WordListRequest();

  // The i-th word of the last match request.
  [[nodiscard]] const char* PatternMatch(uint16_t i) const {
    return i < patternMatches ? patternBuffer + patternOffsets[i] : "";
  }
};

// Runs the request of the record's code on word[0..length) with a category of
// 0 to 31; gives 0 or 8, the detail in the record.
uint16_t RunWordListRequest(const char* word, int length, int category, WordListRequest& request);

}  // namespace spelling
