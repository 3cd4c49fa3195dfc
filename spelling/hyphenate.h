// Hyphenation through the speller session: opening and closing the hyphenation
// dictionary of a session's context, the context's requests (open, hyphenate
// one word with its elided prefix and clitic set apart, close), the speller's
// hyphenation request, and the entries the text engine breaks words with.
#pragma once

#include <cstdint>

#include "spelling/hyphpatterns.h"
#include "textengine/hyphenation.h"

namespace spelling {

struct SpellerSession;
struct SpellerCell;

enum : uint16_t { HYREQ_OPEN = 0, HYREQ_HYPHENATE = 1, HYREQ_CLOSE = 2 };

// Loads the dictionary of the context's path into its descriptor; 0 or 8 with
// a status C bit.
uint16_t LoadHyphenationDictionary(HyphenationContext& context);
// 0 when the context has (or now has) a dictionary, else 8 (status A 0x02).
uint16_t OpenHyphenationDictionary(HyphenationContext& context);
// Frees the tables, closes the file; 8 when the close failed.
uint16_t CloseHyphenationDictionary(HyphenationContext& context);

// The request of the context's request code on word: 0 or 8.
uint16_t RunHyphenationRequest(const char* word, HyphenationContext& context);

// The speller's hyphenation request on its prepared current word: 10, 8 or 11.
uint16_t RunSpellerHyphenation(SpellerSession& session);

// One mark per character of word (its length of them): 1 where the word may
// be broken after that character, with 0x40 where the spelling changes there.
// 1 when marks were written, else 0 (no open session, no hyphenation).
uint16_t HyphenateWord(const char* word, uint16_t* marks, SpellerSession& session);
uint16_t HyphenateWithSession(const char* word, uint16_t* marks, SpellerCell& cell);

// The speller cell as the text engine's hyphenation session.
class CSpellerHyphenation : public textengine::CHyphenationSession {
 public:
  explicit CSpellerHyphenation(SpellerCell& cell) : m_cell(cell) {}
  int16_t HyphenateWord(const char* word, uint16_t* strengths) override;
  bool HyphenationAvailable() const override;

 private:
  SpellerCell& m_cell;
};

// The text engine's entry for a zero-terminated word of 16-bit text codes: 1
// without work when the text is not hyphenated, 0 without a session, else
// the session's answer on the codes' low bytes.
uint16_t HyphenateTextCodes(bool hyphenationOn, const uint16_t* codes, uint16_t* marks);

}  // namespace spelling
