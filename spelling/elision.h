// Elision and clitic fits: whether an elided prefix and a clitic suffix that
// the word rules split off go with the stem that was found, the capitals of
// the three parts, the stress accent of Spanish verbs with attached clitics,
// the program's table of known Spanish clitics, and the scan for separators
// inside a word.
#pragma once

#include <cstdint>

#include "spelling/charclass.h"

namespace spelling {

struct SpellerSession;

// 1 when form[0..length) is a known clitic of the elision table; classByte
// receives its class byte (0 when it has none). At most 25 probes.
int FindElisionWord(const char* form, int length, uint8_t& classByte);
// 10 when the session's elided prefix and clitic suffix may go with the
// stem's written form, else 11.
uint16_t CheckElisionFit(const char* stem, int length, SpellerSession& session);
// 10 when the part-of-speech requirements of the prefix and the suffix meet
// the stem's part of speech, else 11.
uint16_t CheckClassFit(SpellerSession& session);
// 10 when the capitals of prefix, stem and suffix agree with the stem's match,
// else 2 with the joined form in corrected capitals as the first alternative.
uint16_t ResolveElisionCapitals(SpellerSession& session);

// The flag bytes of a Spanish clitic analysis.
struct CliticFlags {
  bool drop = false;     // the stem's final s goes before the clitic
  bool added = false;    // an s was appended to the written stem to find it
  bool variant = false;  // the stem was found only in another form than written
};
// Spanish verbs with attached clitics: stem is the stem found (its stressed
// vowel lies extra2 letters from its end), word the whole written word.
// 10 right as written, 2 corrected form as the first alternative, 3 or 11.
uint16_t ApplyCliticStress(const char* stem, uint8_t classByte, const CliticFlags& flags,
                           const char* word, SpellerSession& session);
// The part of the stress rule for a stem whose accent must be placed anew.
uint16_t ApplyCliticS(const char* stem, const CliticFlags& flags, const char* word,
                      SpellerSession& session);

// The positions (from start) of single hyphens, slashes, marks (runs of two or
// more hyphens and the character 0x83) and runs of three or more periods.
uint16_t FindSeparators(const char* word, int start, int length, LetterMask& hyphens,
                        LetterMask& slashes, LetterMask& marks, LetterMask& dotRuns);

}  // namespace spelling
