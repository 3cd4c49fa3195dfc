// Verification of one typed token: its preparation into the current word, the
// lookup cascade over the attached word lists and the main dictionary, the
// language rules' second chances (elision, compounds, hyphenated words,
// ordinals, abbreviations, a period after the word) and the capitals verdict.
#pragma once

#include <cstdint>

namespace spelling {

struct SpellerSession;

// Fills the current word, its length and position in the token, the
// lower-case copy and the input's capitals: 4 for a token without a word, 17
// for one of wildcards only, else 11 or the result of the elision rules.
uint16_t PrepareWord(const char* token, SpellerSession& session);
// 10 found, 11 not found, 3 found but flagged, 2 found only in another form.
uint16_t LookUpWord(const char* word, int length, SpellerSession& session);
// 10 when an attached word list has the word, else 11.
uint16_t FindInWordLists(const char* word, int length, SpellerSession& session);
// The capitals and form verdict for a found word: 10, 3, 2 (or 11 when an
// elided prefix or a clitic does not fit the stem).
uint16_t FinishFoundWord(const char* token, SpellerSession& session);
void RebuildLowerCopy(const char* token, SpellerSession& session);
// 1 when word is an entry of the space-separated list.
int IsInWordList(const char* word, const char* list);
// 1 when token[start..end] is a number with an English ordinal ending; out
// receives the corrected form when the ending is wrong, else "".
int CheckOrdinal(const char* token, char* out, int start, int end);
uint16_t CheckWithoutHyphens(const char* token, SpellerSession& session);
uint16_t CheckParts(const char* text, char separator, SpellerSession& session);
uint16_t VerifyCompound(SpellerSession& session);
uint16_t CheckJoinVariants(SpellerSession& session);
// The verification request on a token: 10, 11, 2, 3 or 4.
uint16_t VerifyToken(const char* token, SpellerSession& session);

}  // namespace spelling
