// The linguistic session the engine hyphenates with. The spelling engine lies above the text
// engine, so it hands its session over as an object of this interface when it starts
// (SetHyphenationSession), and every new text layout takes the session current at its
// construction. The engine never owns the session: whoever set it clears it before freeing it.
#pragma once

#include <cstdint>

namespace textengine {

// A break strength's bits: the low six bits give the strength of a break after a letter, 0
// for none.
inline constexpr uint16_t kHyphenStrengthMask = 0x003F;

class CHyphenationSession {
 public:
  virtual ~CHyphenationSession() = default;
  // Hyphenates a zero-terminated word of 8-bit characters, writing one strength per letter
  // into strengths (which holds at least the word's length). Non-zero when it found points.
  virtual int16_t HyphenateWord(const char* word, uint16_t* strengths) = 0;
  // Whether the session's current language can be hyphenated at all.
  virtual bool HyphenationAvailable() const = 0;
};

// The session handed to every new layout; null (the start) means no hyphenation.
void SetHyphenationSession(CHyphenationSession* session);
CHyphenationSession* GetHyphenationSession();

// The longest word handed to a session; longer words are not hyphenated.
inline constexpr uint16_t kMaxHyphenatedLetters = 255;

// Hyphenates a zero-terminated array of 16-bit letters for a layout: 1, with the strengths
// untouched, when the text's hyphenation switch is off; 0 without a session; otherwise the
// letters' low bytes go to the session and its answer is the result (0 also for a word
// longer than kMaxHyphenatedLetters). strengths holds one entry per letter.
int16_t HyphenateLetters(CHyphenationSession* session, bool hyphenationOn, const uint16_t* letters,
                         uint16_t* strengths);

}  // namespace textengine
