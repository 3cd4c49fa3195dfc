// The suggestion phases of a word the verification did not accept: the dictionary's methods
// in its order with their adjustments, each method's new suggestions ranked by similarity, a
// split into two words, and the simple edits checked against the attached word lists; and the
// two listings that share the alternatives: the words that match a pattern and the words made
// of a set of letters.
#pragma once

#include <cstdint>

namespace spelling {

struct SpellerSession;

// The phase of the session's request code (100 to 108): 10, 11, 13 or 14.
uint16_t RunSuggestionPhase(SpellerSession& session);
// The dictionary's methods, going on where the previous call stopped: 10 after a method added
// suggestions, 11 when the methods are exhausted or the list is full.
uint16_t RunSuggestionMethods(SpellerSession& session);
// 10 when the current word splits into two words (added as one suggestion), else 11.
uint16_t SuggestSplitWords(SpellerSession& session);
// The word-list methods from the session's request code (104 exchanges, 105 deletions, 106
// insertions, 107 replacements), the code advancing by one per method: 10 when one added
// suggestions, 11 otherwise.
uint16_t RunWordListMethods(SpellerSession& session);
// Sorts the alternatives first..last by their similarity to the current word (stable).
void RankAlternatives(const char* word, int first, int last, SpellerSession& session);
// Lower is closer; a word against itself scores minus its length.
int SimilarityScore(const char* reference, int referenceLength, const char* candidate,
                    int candidateLength);

// Normalises pattern in place (at most limit characters) and gives its length bounds: the
// characters other than "*", and the same or 64 when a "*" is present. Gives 1.
int PreparePattern(char* pattern, uint16_t& minimum, uint16_t& maximum, int limit);
// The dictionary words matching the pattern become the alternatives: 10, 11 or 8.
uint16_t ListPatternMatches(const char* pattern, int length, SpellerSession& session);
// The dictionary words made of the letters become the alternatives: 10, 11 or 8.
uint16_t ListLetterWords(const char* letters, int length, SpellerSession& session);

// The work of the pattern and letters requests on the word ("" for the second pattern call).
uint16_t RunPatternRequest(const char* word, SpellerSession& session);
uint16_t RunLettersRequest(const char* word, SpellerSession& session);

}  // namespace spelling
