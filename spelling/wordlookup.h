// Word lookup in the main dictionary: the word hash of every hash table of the
// engine, the verification cache of recently found words, the quick table of
// frequent words, the block search, and the capitals verdict on what was found.
#pragma once

#include <cstdint>

#include "spelling/charclass.h"

namespace spelling {

struct SpellerSession;

uint16_t FindInCache(const char* word, int length, uint8_t caseClass, SpellerSession& session);
uint16_t StoreInCache(const char* word, int length, uint8_t caseClass, SpellerSession& session);
uint16_t FindFrequentWord(const char* word, int length, SpellerSession& session);
uint16_t FindInMainDictionary(const char* word, int length, SpellerSession& session);
// 0 when capitals of an input of class c and mask are acceptable for a match of
// class d and mask, else 8.
uint16_t CheckCapitals(const char* word, int length, uint8_t inputClass,
                       const LetterMask& inputCase, uint8_t matchClass,
                       const LetterMask& matchCase);
// 10 when the capitals are acceptable (and applied to the current word), or 2
// when the word exists only with other capitals: the first alternative then
// holds it written as the dictionary does.
uint16_t ResolveCapitals(char* word, SpellerSession& session);
// The rule word table: 10 found (slot receives its position), else 11.
uint16_t FindRuleWord(const char* word, int first, int last, uint16_t& hash, uint16_t& check,
                      int strict, SpellerSession& session, int32_t* slot = nullptr);

}  // namespace spelling
