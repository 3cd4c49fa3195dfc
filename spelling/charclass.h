// The spelling engine's one character classification: a table of 32-bit class
// words over the Windows ANSI characters, the case classes and 64-bit case masks
// kept for a word, and the removal of break marks from typed words. Case folding
// and letter tests of the engine go through here, never through the locale.
#pragma once

#include <cstdint>

namespace spelling {

enum : uint32_t {
  CC_LETTER_H = 0x80000000,  // elision is allowed before it
  CC_UPPER = 0x40000000,
  CC_LOWER = 0x20000000,
  CC_VOWEL = 0x10000000,
  CC_DIGIT = 0x08000000,  // digits and numeric signs
  CC_ACUTE = 0x04000000,
  CC_SPACE = 0x02000000,
  CC_PUNCTUATION = 0x01000000,
  CC_SENTENCE_END = 0x00800000,
  CC_BEFORE_WORD = 0x00400000,
  CC_AFTER_WORD = 0x00200000,
  CC_CONTROL = 0x00100000,
  CC_PLAIN_VOWEL = 0x00080000,
  CC_DIAERESIS = 0x00040000,
  CC_GRAVE = 0x00020000,
  CC_CIRCUMFLEX = 0x00004000,
  CC_BRACKET = 0x00002000,
  CC_LETTER_I = 0x00001000,
  CC_LETTER_E_I = 0x00000800,
  CC_SEPARATOR = 0x00000400,  // stripped around words
  CC_ACCENT = CC_ACUTE | CC_DIAERESIS | CC_GRAVE | CC_CIRCUMFLEX,
  CC_LETTER = CC_UPPER | CC_LOWER,
};

// Words of the engine hold at most 64 characters and their zero.
enum : uint8_t { SPELLER_WORD_SIZE = 65, SPELLER_MAX_WORD = 64 };

// Case classes of a word.
enum : uint8_t {
  CASE_NONE = 0,     // no capital
  CASE_INITIAL = 1,  // the first letter is the only capital
  CASE_ALL = 2,      // capitals and no small letter
  CASE_MIXED = 3,
};

// A 64-bit letter mask as two 32-bit halves: position p is bit 31 - (p mod 32)
// of half p / 32, so the first position is the highest bit of the first half.
struct LetterMask {
  uint32_t word[2] = {0, 0};

  void Clear() { word[0] = word[1] = 0; }
  void Set(unsigned position) {
    if (position < 64) word[position / 32] |= 0x80000000u >> (position % 32);
  }
  [[nodiscard]] bool Test(unsigned position) const {
    return position < 64 && (word[position / 32] & (0x80000000u >> (position % 32))) != 0;
  }
  [[nodiscard]] bool Empty() const { return word[0] == 0 && word[1] == 0; }
  friend bool operator==(const LetterMask&, const LetterMask&) = default;
};

// The class word of an ANSI character.
[[nodiscard]] uint32_t CharClass(uint8_t ch);
[[nodiscard]] inline bool HasClass(uint8_t ch, uint32_t bits) {
  return (CharClass(ch) & bits) != 0;
}
// Folding adds 32 to a capital and nothing else; raising subtracts 32 from a
// small letter that has a capital partner (223, the sharp s, has none).
[[nodiscard]] uint8_t FoldLower(uint8_t ch);
[[nodiscard]] uint8_t RaiseUpper(uint8_t ch);
// The small vowels a, e, i, o and u and their acute forms (the Spanish stress accent): the
// acute form of a plain vowel (0 for any other character), and the plain form of an acute
// vowel (any other character as it is).
[[nodiscard]] uint8_t AcuteOf(uint8_t ch);
[[nodiscard]] uint8_t PlainOfAcute(uint8_t ch);

// The case class of text[first..last]; mask receives the capital positions of
// the range (from first, counted from 0).
uint8_t GetCaseClass(const char* text, int first, int last, LetterMask& mask);
// Gives text[0..length) the capitals of a class: 3 and above the positions of
// mask, 1 the first letter, 2 every position. A second class that is not 3 and
// exceeds the first takes its place.
void ApplyCaseClass(char* text, int length, uint8_t caseClass, const LetterMask& mask,
                    uint8_t secondClass);
// Copies source[0..last] folded to lower case into destination, then a zero.
void FoldLowerCopy(const char* source, char* destination, int last);
// Removes every mark from text in place; mask receives a break after each kept
// character that a mark follows. Gives the new length.
int StripMarks(char* text, LetterMask& mask, char mark);
// Difference of the first differing unsigned bytes, 0 when equal; the N form
// compares at most count characters.
int CompareText(const char* a, const char* b);
// The hash of word[first..last] that every hash table of the engine uses: hash
// below 32749 (the bytes as a number in base 256 modulo 32749) and a 15-bit
// check value, the XOR of the hashes of each longer beginning. Gives 0.
uint16_t HashWord(const char* word, int first, int last, uint16_t& hash, uint16_t& check);
// The slots of a rule word table of slotCount 4-byte entries that a word of this hash and
// check probes, at most kProbes of them, in order: the engine's lookup and the dictionary
// builder's placement walk the same sequence. The slot stays below slotCount even when
// slotCount is no power of two.
class RuleWordProbe {
 public:
  static constexpr int kProbes = 8;
  RuleWordProbe(uint16_t hash, uint16_t check, uint32_t slotCount);
  [[nodiscard]] uint32_t Slot() const { return m_slot; }
  [[nodiscard]] bool Left() const { return m_probe < kProbes; }
  void Next();

 private:
  uint32_t m_slots;
  int m_d7;
  int m_step;
  uint32_t m_slot;
  int m_probe = 0;
};
int CompareTextN(const char* a, const char* b, int count);

}  // namespace spelling
