// The record through which every lookup of the spelling engine reports: the
// input's capitals and, per match (at most three homographs), its capitals and
// word flags.
#pragma once

#include <cstdint>

#include "spelling/charclass.h"

namespace spelling {

enum : uint8_t { WORDRESULT_MAX_MATCHES = 3 };

// resultFlags bits.
enum : uint8_t {
  RESULT_CACHED = 0x01,
  RESULT_FLAGGED = 0x02,
  RESULT_CORRECTED = 0x04,
  RESULT_COMPOUND = 0x08,
  RESULT_FROM_CACHE = 0x20,
  RESULT_FROM_BLOCKS = 0x40,
  RESULT_FROM_QUICK = 0x80,
};

struct WordResult {
  LetterMask inputCase;
  LetterMask matchCase[WORDRESULT_MAX_MATCHES];
  LetterMask extraMask;
  uint16_t status = 0;
  uint16_t matchFlags[WORDRESULT_MAX_MATCHES] = {};
  uint32_t reserved = 0;
  uint8_t resultFlags = 0;
  uint8_t inputClass = 0;
  uint8_t matchClass[WORDRESULT_MAX_MATCHES] = {};
  uint8_t matchCount = 0;
  uint8_t extra = 0;
  uint8_t extra2 = 0;
  uint16_t partOfSpeech[2] = {};
  uint16_t partOfSpeechByte = 0;
  // Positions of the break marks removed from the typed word.
  LetterMask separatorMask;

  // Clears what one word's analysis fills in.
  void ClearWord() {
    for (int i = 0; i < WORDRESULT_MAX_MATCHES; ++i) {
      matchCase[i].Clear();
      matchFlags[i] = 0;
      matchClass[i] = 0;
    }
    extraMask.Clear();
    separatorMask.Clear();
    status = 0;
    resultFlags = 0;
    matchCount = 0;
    extra = extra2 = 0;
    partOfSpeech[0] = partOfSpeech[1] = 0;
    partOfSpeechByte = 0;
  }
};

// The work area of the compound analysis; the block scan leaves the linking
// class of the word it found here.
struct CompoundArea {
  uint16_t linkingClass = 0;
};

}  // namespace spelling
