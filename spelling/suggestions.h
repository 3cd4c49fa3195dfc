// The dictionary's suggestion methods: candidate keys (word beginnings) drawn
// from the dictionary's inventory of beginnings, the edit matchers that
// confirm the words the block scan visits under them, the misspelling table
// and the accent variants; the offer of a suggestion with the input's capitals
// and its elided prefix or clitic suffix.
#pragma once

#include <cstdint>

#include "spelling/charclass.h"

namespace spelling {

struct MainDictionary;
struct SpellerSession;

// Columns of a suggestion method record.
enum : uint8_t {
  METHOD_FIXED_START = 0,
  METHOD_TYPE = 1,
  METHOD_WORD_EDITS = 2,
  METHOD_WORD_VOWEL_EDITS = 3,
  METHOD_WORD_OTHER_EDITS = 4,
  METHOD_WORD_PAIR_EDITS = 5,
  METHOD_LENGTH_DIFFERENCE = 6,
  METHOD_KEY_EDITS = 7,
  METHOD_KEY_VOWEL_EDITS = 8,
  METHOD_KEY_OTHER_EDITS = 9,
  METHOD_KEY_PAIR_EDITS = 10,
  METHOD_SHORT_WORDS = 11,
  METHOD_COLUMNS = 12,
};

enum : uint16_t { SUGGEST_MAX_KEYS = 500 };

// Copies the columns of method m into the dictionary's method fields; false
// when there is no such method.
bool SelectMethod(MainDictionary& dictionary, int m);
// The pair positions of word: every substitution pair whose from-string
// occurs at a position, as (length - position, pair index), ending 255 255.
void BuildPairPositions(const char* word, int length, MainDictionary& dictionary);
// Fills the candidate keys of the current method for word; gives their count.
int GenerateKeys(const char* word, int length, MainDictionary& dictionary);
// 10 when the key can begin a word matching the input within the budgets.
uint16_t MatchKey(const MainDictionary& dictionary, const uint8_t* key, int keyLength,
                  const char* word, int wordLength, int edits, int vowelEdits, int otherEdits,
                  int pairEdits);
// 10 when the dictionary word matches the input within the budgets.
uint16_t MatchWordEdits(const MainDictionary& dictionary, const char* dictWord, int dictLength,
                        const char* input, int inputLength, int edits, int vowelEdits,
                        int otherEdits, int pairEdits, int lengthBudget);
// The abbreviation matcher of method type 8: 10 or 11.
uint16_t MatchAbbreviation(const MainDictionary& dictionary, const char* dictWord, int dictLength,
                           const char* input, int inputLength);
// 10 when word is a listed misspelling: its correction joins the suggestions.
uint16_t FindMisspelling(const char* word, SpellerSession& session);
// The accent variants of word as suggestions; gives their number.
int FindAccentVariants(const char* word, int length, SpellerSession& session);
// 10 when a French word written in capitals without its accents is right.
uint16_t RestoreCapitalAccents(const char* word, int length, SpellerSession& session);
// Offers a word to the suggestion list: 10 joined, 11 refused, 8 the list is
// full.
uint16_t AddSuggestion(const char* word, int length, uint8_t caseClass, const LetterMask& caseMask,
                       SpellerSession& session);
// Mode 1: capital vowels lose their accents; 2: the letter at the compound
// area's position loses its diaeresis; 3: acute and grave accents go.
void StripAccents(char* word, int mode, SpellerSession& session);
// The plain letter of an accented vowel, in its case; other letters as given.
[[nodiscard]] uint8_t PlainLetter(uint8_t c);
// Runs suggestion method m for the current word: 10 when the scan ended
// normally (suggestions may have been added), 11 when a list failure ends the
// suggestions.
uint16_t RunSuggestionMethod(int m, SpellerSession& session);
// The same for the method whose columns are in the dictionary's method fields.
uint16_t RunSelectedMethod(SpellerSession& session);
// The letters listing over the inventory of beginnings: every beginning whose letters the
// letter budget holds becomes a key (499 at a time), and each key's blocks are scanned.
void ListLetterWordsByKeys(const char* letters, int length, SpellerSession& session);
// Scans the blocks of each collected key in the mode of the request; the keys are used up.
void ScanKeyList(const char* letters, int length, SpellerSession& session);

}  // namespace spelling
