// The record through which every lookup of the spelling engine reports: the
// input's capitals and, per match (at most three homographs), its capitals and
// word flags; with it the work area of the compound analysis.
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

// status bits of the word analysis.
enum : uint16_t {
  WRST_ORDINAL = 0x0001,
  WRST_UNACCENTED = 0x0002,  // Dutch: accepted without its accents; French: accented form found
  WRST_STRIPPED = 0x0010,    // accents were stripped; Dutch: an apostrophe compound is pending
  WRST_PATTERN = 0x0020,     // the wildcard pass of a pattern request ran
  WRST_DOUBLE_S = 0x0040,    // German: the word holds ss that may stand for the sharp s
  WRST_CLITIC = 0x0080,      // a clitic suffix was split off
  WRST_ELIDED = 0x0100,      // the word was reached through an elided prefix
  WRST_ACCENT_SEARCH = 0x0200,
  WRST_APOSTROPHE = 0x0400,
  WRST_SPANISH_ACCENTS = 0x0004,  // Spanish: an accent other than the acute
  WRST_TWO_ACUTES = 0x0008,
};

struct WordResult {
  LetterMask inputCase;
  LetterMask matchCase[WORDRESULT_MAX_MATCHES];
  // The break marks typed inside the word, as breaks after the letter before
  // each mark.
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

  // The elided prefix and the clitic suffix of the current word: their
  // part-of-speech requirements (class words of the rule word table), their
  // written capitals, and those of the whole written form.
  uint16_t prefixRequirement = 0;
  uint16_t suffixRequirement = 0;
  uint8_t verbForm = 0;  // French: bit 7 lets the verb take the inverted forms
  uint8_t prefixClass = 0;
  uint8_t suffixClass = 0;
  LetterMask prefixCase;
  LetterMask suffixCase;
  uint8_t wholeClass = 0;
  LetterMask wholeCase;
  // Portuguese: the clitic as written before a rewrite, with its class word.
  char keptSuffix[13] = {};
  uint16_t keptRequirement = 0;

  // Clears what one word's analysis fills in.
  void ClearWord() {
    for (int i = 0; i < WORDRESULT_MAX_MATCHES; ++i) {
      matchCase[i].Clear();
      matchFlags[i] = 0;
      matchClass[i] = 0;
    }
    extraMask.Clear();
    status = 0;
    resultFlags = 0;
    matchCount = 0;
    extra = extra2 = 0;
    partOfSpeech[0] = partOfSpeech[1] = 0;
    partOfSpeechByte = 0;
    ClearElisionValues();
  }
  void ClearElisionValues() {
    prefixRequirement = suffixRequirement = 0;
    verbForm = 0;
    prefixClass = suffixClass = wholeClass = 0;
    prefixCase.Clear();
    suffixCase.Clear();
    wholeCase.Clear();
    keptSuffix[0] = 0;
    keptRequirement = 0;
  }
};

enum : uint8_t { COMPOUND_MAX_SPLITS = 15 };

// A compound beginning found in the word: the dictionary's values for its
// first prefixLength letters.
struct CompoundSplit {
  char changedFirst[SPELLER_WORD_SIZE] = {};
  uint8_t linkingClass = 0;
  uint16_t prefixLength = 0;
  uint16_t linkClass = 0;
  uint16_t mayLink = 0;
  uint16_t endingClass = 0;
  uint16_t splitKind = 0;
  uint16_t matchClass = 0;
  uint16_t wordFlags = 0;
  uint16_t noLink = 0;
  uint32_t points = 0;
  uint32_t changedPoints = 0;
};

// CompoundArea notes bits.
enum : uint8_t {
  CPN_REBUILT = 0x01,     // confirmed through the ending check; form was rebuilt
  CPN_AS_WRITTEN = 0x02,  // accepted as written or by a join rule
  CPN_BARE_FIRST = 0x04,  // a first part standing alone before a hyphen
  CPN_BARE_LAST = 0x08,   // a part standing after a leading hyphen
  CPN_THIRD_LETTER = 0x10,
  CPN_TWO_LETTERS = 0x20,
  CPN_DIAERESIS = 0x40,
  CPN_BREAK_FORM = 0x80,  // form is the written form used at a break
};

// The work area of the compound analysis.
struct CompoundArea {
  CompoundSplit splits[COMPOUND_MAX_SPLITS];
  // The linking class of the last dictionary word decoded.
  uint16_t linkingClass = 0;
  uint16_t splitPosition = 0;
  uint16_t position = 0;
  uint16_t firstClass = 0;
  uint32_t firstMask = 0;
  uint32_t firstChangedMask = 0;
  uint16_t firstFlags = 0;
  uint8_t firstLinkingClass = 0;
  char changedFirst[SPELLER_WORD_SIZE] = {};
  uint16_t partClass = 0;
  uint32_t partMask = 0;
  uint32_t partChangedMask = 0;
  uint16_t partFlags = 0;
  uint8_t partLinkingClass = 0;
  char partChanged[SPELLER_WORD_SIZE] = {};
  char form[SPELLER_WORD_SIZE] = {};
  uint16_t formSplit = 0;
  uint16_t formInsertEnd = 0;
  uint8_t status = 0;
  uint8_t notes = 0;

  // Clears the split values and the rebuilt form of one analysis.
  void ClearSplit() {
    splitPosition = position = firstClass = 0;
    firstMask = firstChangedMask = 0;
    firstFlags = partFlags = 0;
    firstLinkingClass = partLinkingClass = 0;
    partClass = 0;
    partMask = partChangedMask = 0;
    changedFirst[0] = partChanged[0] = form[0] = 0;
    formSplit = formInsertEnd = 0;
  }
};

}  // namespace spelling
