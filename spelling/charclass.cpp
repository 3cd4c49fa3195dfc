/*
 * Answers questions about character class and case from one table of 256 class words that is
 * computed at compile time and not changed afterwards. The case functions turn a word into a case
 * class with a mask of capital positions and put such capitals back, so the engine can work on
 * folded text. The comparisons and the word hash treat characters as unsigned bytes, which keeps
 * accented letters above 127 consistent between them. The probe sequence at the end is started
 * from the two values that HashWord gives.
 */
#include "spelling/charclass.h"

#include <array>
#include <initializer_list>

namespace spelling {
namespace {

struct Range {
  int first;
  int last;
};

// Both ends of a range are included, and bits are added with OR, so several calls can build up one
// character.
constexpr void Mark(std::array<uint32_t, 256>& t, uint32_t bit,
                    std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    for (int c = r.first; c <= r.last; ++c) t[c] |= bit;
}

constexpr void MarkChars(std::array<uint32_t, 256>& t, uint32_t bit, const char* chars,
                         std::initializer_list<int> codes) {
  // The cast matters: where char is signed, a character above 127 would give a negative index.
  for (const char* p = chars; *p; ++p) t[static_cast<uint8_t>(*p)] |= bit;
  for (int c : codes) t[c] |= bit;
}

constexpr std::array<uint32_t, 256> BuildTable() {
  std::array<uint32_t, 256> t{};
  // 208 and 222, like 240 and 254 in the row below, get neither case bit, so folding and raising
  // leave them alone.
  Mark(t, CC_UPPER, {{'A', 'Z'}, {192, 207}, {209, 221}});
  Mark(t, CC_LOWER, {{'a', 'z'}, {223, 239}, {241, 253}});
  MarkChars(t, CC_VOWEL, "AEIOUaeiou", {});
  Mark(t, CC_VOWEL, {{192, 198}, {200, 207}, {210, 221}, {224, 230}, {232, 239}, {242, 253}});
  MarkChars(t, CC_LETTER_H, "Hh", {});
  Mark(t, CC_DIGIT, {{'0', '9'}});
  MarkChars(t, CC_DIGIT, "", {170, 186, 188, 189});
  MarkChars(t, CC_ACUTE, "", {193, 201, 205, 211, 218, 225, 233, 237, 243, 250});
  Mark(t, CC_SPACE, {{9, 13}, {' ', ' '}});
  MarkChars(t, CC_PUNCTUATION, "!\"'(),.:;<>?[]`{}", {161, 171, 187, 191});
  MarkChars(t, CC_SENTENCE_END, "!.:?", {});
  MarkChars(t, CC_BEFORE_WORD, "\"'(*-.<[`{", {131, 161, 171, 191});
  MarkChars(t, CC_AFTER_WORD, "\"')*,-.;>]}", {131, 187});
  Mark(t, CC_CONTROL, {{0, 31}, {127, 130}, {132, 159}});
  MarkChars(t, CC_PLAIN_VOWEL, "AEIOUaeiou", {});
  MarkChars(t, CC_DIAERESIS, "", {196, 203, 207, 214, 220, 228, 235, 239, 246, 252});
  MarkChars(t, CC_GRAVE, "", {192, 200, 204, 210, 217, 224, 232, 236, 242, 249});
  MarkChars(t, CC_CIRCUMFLEX, "", {194, 202, 206, 212, 219, 226, 234, 238, 244, 251});
  MarkChars(t, CC_BRACKET, "\"'()<>[]`{}", {161, 171, 187, 191});
  MarkChars(t, CC_LETTER_I, "Ii", {});
  MarkChars(t, CC_LETTER_E_I, "EIei", {200, 232});
  // Byte 0 counts as a separator, so a loop that skips separators needs its own bound at the end
  // of the text.
  Mark(t, CC_SEPARATOR, {{0, 0}, {9, 13}, {' ', ' '}});
  MarkChars(t, CC_SEPARATOR, "!\"'(),-.:;<>?[]`{}", {131, 161, 171, 187, 191});
  return t;
}

constexpr std::array<uint32_t, 256> s_table = BuildTable();

}  // namespace

uint32_t CharClass(uint8_t ch) {
  return s_table[ch];
}

uint8_t FoldLower(uint8_t ch) {
  return (s_table[ch] & CC_UPPER) ? uint8_t(ch + 32) : ch;
}

uint8_t RaiseUpper(uint8_t ch) {
  // Without the exception 223 would become 191, a punctuation mark.
  return ((s_table[ch] & CC_LOWER) && ch != 223) ? uint8_t(ch - 32) : ch;
}

uint8_t AcuteOf(uint8_t ch) {
  switch (ch) {
    case 'a':
      return 0xE1;
    case 'e':
      return 0xE9;
    case 'i':
      return 0xED;
    case 'o':
      return 0xF3;
    case 'u':
      return 0xFA;
    default:
      return 0;
  }
}

uint8_t PlainOfAcute(uint8_t ch) {
  switch (ch) {
    case 0xE1:
      return 'a';
    case 0xE9:
      return 'e';
    case 0xED:
      return 'i';
    case 0xF3:
      return 'o';
    case 0xFA:
      return 'u';
    default:
      return ch;
  }
}

// startMarker equals p only while nothing but non-letters came before, so leading quotes do not
// hide an initial capital: 'Tis is CASE_INITIAL with position 1 in the mask. iPod is CASE_MIXED,
// and an empty range gives CASE_NONE.
uint8_t GetCaseClass(const char* text, int first, int last, LetterMask& mask) {
  mask.Clear();
  int atStart = 0;
  int capitals = 0;
  int small = 0;
  int startMarker = first;
  for (int p = first; p <= last; ++p) {
    const uint8_t ch = static_cast<uint8_t>(text[p]);
    if (s_table[ch] & CC_UPPER) {
      mask.Set(unsigned(p - first));
      if (startMarker == p) ++atStart;
      ++capitals;
    } else if (s_table[ch] & CC_LOWER) {
      ++small;
    } else {
      ++startMarker;
    }
  }
  // Tested first, so a single capital letter such as A is CASE_INITIAL and not CASE_ALL.
  if (atStart && capitals == 1) return CASE_INITIAL;
  if (small && capitals) return CASE_MIXED;
  if (capitals) return CASE_ALL;
  return CASE_NONE;
}

void ApplyCaseClass(char* text, int length, uint8_t caseClass, const LetterMask& mask,
                    uint8_t secondClass) {
  if (secondClass != CASE_MIXED && secondClass > caseClass) caseClass = secondClass;
  auto raise = [&](int p) { text[p] = char(RaiseUpper(static_cast<uint8_t>(text[p]))); };
  if (caseClass >= CASE_MIXED) {
    for (int p = 0; p < length && p < 64; ++p)
      if (mask.Test(unsigned(p))) raise(p);
  } else if (caseClass == CASE_INITIAL) {
    for (int p = 0; p < length; ++p) {
      if (HasClass(static_cast<uint8_t>(text[p]), CC_LETTER)) {
        raise(p);
        break;
      }
    }
  } else if (caseClass == CASE_ALL) {
    for (int p = 0; p < length; ++p) raise(p);
  }
}

// last is an index, not a length: destination needs last + 2 bytes, and -1 gives an empty string.
void FoldLowerCopy(const char* source, char* destination, int last) {
  int p = 0;
  for (; p <= last; ++p) destination[p] = char(FoldLower(static_cast<uint8_t>(source[p])));
  destination[p] = 0;
}

// With the mark '-', a-b--c becomes abc with breaks at 0 and 1. Marks before the first kept
// character leave no break. Working in place is possible because kept never overtakes p.
int StripMarks(char* text, LetterMask& mask, char mark) {
  mask.Clear();
  int kept = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == mark) {
      if (kept > 0) mask.Set(unsigned(kept - 1));
      continue;
    }
    text[kept++] = *p;
  }
  text[kept] = 0;
  return kept;
}

int CompareText(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const uint8_t*>(a);
  const auto* y = reinterpret_cast<const uint8_t*>(b);
  while (*x && *x == *y) ++x, ++y;
  return int(*x) - int(*y);
}

int CompareTextN(const char* a, const char* b, int count) {
  const auto* x = reinterpret_cast<const uint8_t*>(a);
  const auto* y = reinterpret_cast<const uint8_t*>(b);
  for (int i = 0; i < count; ++i) {
    // A zero shared by both texts ends the comparison, so nothing behind the end is read.
    if (x[i] != y[i] || !x[i]) return int(x[i]) - int(y[i]);
  }
  return 0;
}

uint16_t HashWord(const char* word, int first, int last, uint16_t& hash, uint16_t& check) {
  uint32_t h = static_cast<uint8_t>(word[first]);
  uint32_t x = h;
  for (int i = first + 1; i <= last; ++i) {
    // 256 * 128 is 32768, which is 19 modulo 32749, hence the factor 19 for the high bits. The sum
    // is at most 255 + 255 * 19 + 127 * 256 = 37612, so one subtraction is enough. For "ab" it
    // gives 98 + 97 * 256 = 24930.
    h = static_cast<uint8_t>(word[i]) + (h >> 7) * 19 + (h & 127) * 256;
    if (h > 32748) h -= 32749;
    x ^= h;
  }
  hash = uint16_t(h);
  check = uint16_t(x & 32767);
  return 0;
}

// slotCount must not be 0. The step may start negative, but Next adds to it before using it: a
// hash ending in 7 starts at -4 and first moves by 10.
RuleWordProbe::RuleWordProbe(uint16_t hash, uint16_t check, uint32_t slotCount)
    : m_slots(slotCount), m_d7(hash & 7), m_step(3 - (hash & 7)), m_slot(check & (slotCount - 1)) {
  m_slot %= m_slots;
}

void RuleWordProbe::Next() {
  m_step += 2 * m_d7;
  m_slot += uint32_t(m_step);
  if (m_slot > m_slots - 1) m_slot -= m_slots;
  // In a table smaller than the step one subtraction is not enough; the remainder brings the slot
  // back into range.
  m_slot %= m_slots;
  ++m_probe;
}

}  // namespace spelling
