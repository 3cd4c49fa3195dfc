// The word rules of French, Italian, Spanish, Portuguese, German and Dutch:
// elided prefixes and clitic suffixes split off during verification and
// judged against the stem, and the letter changes at compound joins.
#pragma once

#include <cstdint>

namespace spelling {

struct SpellerSession;

// Results of the clitic search that mean "no clitic applies": 888 ends the
// search, 889 lets it go on.
enum : uint16_t { RULE_STOP = 888, RULE_GO_ON = 889 };

// A rule word of the dictionary's rule word table.
struct RuleWord {
  bool found = false;
  uint16_t classWord = 0;  // bytes 0 and 1
  bool flagged = false;    // bit 7 of byte 2: an elision prefix
};
[[nodiscard]] RuleWord LookUpRuleWord(const char* word, int length, int strict,
                                      SpellerSession& session);

// The elision and clitic rules on the session's current word: 10 found, 11, 3
// (found with a rule note), 2 (a corrected form is the first alternative).
// When they split off a prefix or a suffix, the session's stemStart and
// stemLength give the stem inside the current word.
uint16_t ApplyElisionRules(SpellerSession& session);
// 10 when an attached word list or the main dictionary blocks have the word.
uint16_t LookUpElidedWord(const char* word, int length, SpellerSession& session);
// which = 1 clears the prefix, 0 the suffix.
void ClearElision(SpellerSession& session, int which);
// Spanish accents of a word that was not found: 11 ends the rules, 0 goes on.
uint16_t CheckSpanishAccents(const char* word, int length, SpellerSession& session);
// The clitic search on word[start..start + length): 888 or 889 when no clitic
// applies, else the verdict.
uint16_t FindCliticSuffix(const char* word, int start, int length, bool prefixFound,
                          SpellerSession& session);
// Whether a French clitic suits its verb: result as passed, or 3 (detail 2).
uint16_t CheckFrenchClitic(const char* verb, int length, const char* clitic, uint16_t classWord,
                           uint16_t result, SpellerSession& session);
// A Portuguese verb with a hyphenated clitic, the verb found: 10, 2 with the
// corrected form as the first alternative, 3 or 11.
uint16_t ApplyPortugueseClitic(const char* base, int length, SpellerSession& session);

// Dutch compound joins: 0 nothing, 1 a hyphen, 2 a diaeresis on the second
// vowel.
[[nodiscard]] int VowelClashKind(uint8_t firstVowel, uint8_t secondVowel);
// The join at letter join of the current word (the first part ends before it):
// 10, 2 with the compound's rebuilt form written, or 11.
uint16_t CheckVowelClash(SpellerSession& session, int join, int wordEnd, int checkMode);
// Rebuilds a compound whose splits carry the join flag: 10, or 2 with the
// rebuilt form as the first alternative.
uint16_t RebuildCompoundForm(SpellerSession& session);
// Sets detail 0x0008 when a typed break mark falls on no join. Gives 1.
int TestBreakMarks(int count, uint32_t splitMask, uint32_t breakMask, int offset,
                   SpellerSession& session);

}  // namespace spelling
