// Compound words: a word that the dictionary does not hold whole is accepted
// when it splits into a dictionary word that may begin a compound, an
// optional linking element and a dictionary word that may end one; with the
// variants of the compounding languages (the sharp s written ss, leading
// digits, hyphens between parts, equal letters at the join).
#pragma once

#include <cstdint>
#include <string_view>

#include "spelling/charclass.h"

namespace spelling {

struct SpellerSession;
struct CompoundSplit;

// The compound beginnings of the current word, found through the
// dictionary's prefix filter: the number of split records (0 to 15).
int FindCompoundPrefixes(SpellerSession& session);
// 10 when letters from..to of the current word form a dictionary word that
// may end a compound, else 11.
uint16_t VerifyCompoundPart(SpellerSession& session, int from, int to);
// Whether the dictionary knows the compound written with one of the first
// part's endings; 10 with endingIndex set, else 11.
uint16_t CheckCompoundEnding(SpellerSession& session, const CompoundSplit& split, int skip,
                             int& endingIndex);
// Writes the compound area's form: the first n letters, insert, and the rest
// from n (keepRest) or from n + replaced. Gives 2.
uint16_t BuildCompoundForm(int n, std::string_view insert, int replaced, int keepRest,
                           SpellerSession& session);
// The joins with equal letters at the split: 10, 2 or 11.
uint16_t ApplyTripleLetterRule(SpellerSession& session, const CompoundSplit& split, int mode);
// 10 accepted, 2 accepted with a rebuilt form, 11 rejected.
uint16_t AnalyseCompound(SpellerSession& session);
// German: ss written for the sharp s, leading digits, a word known only
// inside compounds. 10, 2 or 11.
uint16_t AnalyseSharpS(SpellerSession& session);
// A word with a hyphen between two parts: 10, 2 or 11.
uint16_t AnalyseHyphenatedCompound(SpellerSession& session);
// Changed letters at a join: mode 0 for a word not accepted (2 when a variant
// is found), mode 1 for a found word with its joins in marks (10). Else 11.
uint16_t TryJoinVariants(const char* word, char* variant, const LetterMask& marks, int mode,
                         int length, SpellerSession& session);
// Sets the break after letter position - 1, - 2 or - 3 for kinds 1, 2 and 4.
uint16_t MarkHyphenPoint(uint32_t& mask, int kind, int position);
// The hyphenation points of a compound from those of its parts.
uint16_t MergeCompoundPoints(const char* word, SpellerSession& session);

}  // namespace spelling
