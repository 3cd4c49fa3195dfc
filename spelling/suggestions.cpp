/*
 * Looks for corrections of a word that failed verification by running one dictionary method at a
 * time. Selecting a method loads its column values; these decide which beginnings of one to four
 * letters are drawn from the dictionary's inventory, and each such key becomes a block range that
 * is scanned for words. Two recursive matchers decide whether a limited number of edits leads from
 * the input to a key or to a whole word. The steps share state in the dictionary (method, pair
 * positions, candidate keys, current key) and in the session (request code, alternatives, word
 * result), so the pair positions must belong to the word being matched when a method uses them.
 * The same keys and scans also serve the accent search, the restoring of accents on capitals and
 * the listing of words from a set of letters.
 */
#include "spelling/suggestions.h"

#include <algorithm>
#include <cstring>

#include "spelling/elision.h"
#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/userdictionary.h"
#include "spelling/verification.h"
#include "spelling/wordblocks.h"

namespace spelling {
namespace {

// The matchers are recursive; a step budget keeps them bounded on any input
// (free transpositions could otherwise branch at every letter).
constexpr int kMatchSteps = 20000;

bool IsVowel(uint8_t c) {
  return HasClass(c, CC_VOWEL);
}

// A column beyond the stored ones reads as 0, which the callers treat as no budget or as a switch
// that is off.
int ColumnOf(const MainDictionary& d, int column) {
  return column < METHOD_COLUMNS ? d.method.column[column] : 0;
}

// The pair positions as (position, pair index), in order of position.
struct PairPosition {
  // Offset from the start of the input, converted from the stored distance to its end.
  int position;
  int pair;
};

// The stored bytes alternate between the distance from the input's end and the pair index, ended
// by 255, 255. With an input of 6 letters a stored 4 becomes position 2. Entries whose index is
// not below pairCount are skipped. The order is kept as stored, and the loops over the result rely
// on positions that never fall.
int ReadPairPositions(const MainDictionary& d, int inputLength, PairPosition* out, int limit) {
  int n = 0;
  for (int i = 0; i + 1 < int(sizeof d.pairPositions) && n < limit; i += 2) {
    const uint8_t fromEnd = d.pairPositions[i];
    const uint8_t pair = d.pairPositions[i + 1];
    if (fromEnd == 255 && pair == 255) break;
    if (pair >= d.pairCount) continue;
    out[n++] = {inputLength - fromEnd, pair};
  }
  return n;
}

// Each pair takes 8 bytes, 4 for the spelling sought in the input and 4 for the dictionary's
// spelling. The true lengths are in pairFromLength and pairToLength.
const uint8_t* PairFrom(const MainDictionary& d, int pair) {
  return d.pairTable.Bytes() + 8 * pair;
}

const uint8_t* PairTo(const MainDictionary& d, int pair) {
  return d.pairTable.Bytes() + 8 * pair + 4;
}

// Compares a whole dictionary word with the whole input under edit budgets. The step counter runs
// over the life of the object, so a new comparison needs a new matcher.
class WordMatcher {
 public:
  // Keeps pointers to both texts and a reference to the dictionary, so these must outlive the
  // matcher.
  WordMatcher(const MainDictionary& d, const char* dict, int dictLength, const char* input,
              int inputLength, bool noExchange)
      : m_d(d),
        m_dict(reinterpret_cast<const uint8_t*>(dict)),
        m_dictLength(dictLength),
        m_input(reinterpret_cast<const uint8_t*>(input)),
        m_inputLength(inputLength),
        m_noExchange(noExchange) {
    m_pairCount = ReadPairPositions(d, inputLength, m_pairs, 500);
  }

  // Steps over equal letters, then tries each kind of edit at the first difference and recurses on
  // the rest. The budgets are a for edits in total, b for vowels, c for other letters and d for
  // pairs; lengthBudget limits the change in length. They are passed by value, so a failed branch
  // leaves the caller's numbers as they were. Dictionary "form" against input "from" steps over f,
  // exchanges o and r at no cost, steps over m and matches.
  bool Match(int di, int ii, int a, int b, int c, int d, int lengthBudget) {
    // The count is shared by all branches; once it passes the limit, every further attempt fails
    // and the comparison ends as not found.
    if (++m_steps > kMatchSteps) return false;
    // Equal letters are taken greedily, with no return into the run. A doubled letter is therefore
    // noticed after its first copy, by comparing with the letter before.
    while (di < m_dictLength && ii < m_inputLength && m_dict[di] == m_input[ii]) {
      ++di;
      ++ii;
    }
    const int dictLeft = m_dictLength - di;
    const int inputLeft = m_inputLength - ii;
    // Skipped letters and pairs of unequal length are what change the difference, and they charge
    // this budget, so a larger remaining difference cannot be made up. With 5 letters left against
    // 3 and a budget of 1 the branch ends here. A budget that has gone below 0 also ends here.
    if (lengthBudget < std::abs(dictLeft - inputLeft)) return false;
    if (dictLeft == 0 && inputLeft == 0) return true;
    const bool bothLeft = dictLeft > 0 && inputLeft > 0;
    // Transposition of two letters, or exchange across one.
    if (!m_noExchange && dictLeft >= 2 && inputLeft >= 2) {
      // An exchange takes nothing from the budgets and comes before the test of a, so it is tried
      // even when no edits are left.
      if (m_dict[di] == m_input[ii + 1] && m_dict[di + 1] == m_input[ii] &&
          Match(di + 2, ii + 2, a, b, c, d, lengthBudget))
        return true;
      if (dictLeft >= 3 && inputLeft >= 3 && m_dict[di] == m_input[ii + 2] &&
          m_dict[di + 2] == m_input[ii] && m_dict[di + 1] == m_input[ii + 1] &&
          Match(di + 3, ii + 3, a, b, c, d, lengthBudget))
        return true;
    }
    // A doubled letter on either side, unless it doubles the first letter.
    if (dictLeft > 0 && di > 1 && m_dict[di] == m_dict[di - 1] &&
        Match(di + 1, ii, a, b, c, d, lengthBudget - 1))
      return true;
    // Skipping the second of two equal letters costs length only. Dictionary "leter" against input
    // "letter" stops at e against t, skips that t for one unit of length and matches the rest.
    if (inputLeft > 0 && ii > 1 && m_input[ii] == m_input[ii - 1] &&
        Match(di, ii + 1, a, b, c, d, lengthBudget - 1))
      return true;
    // Every edit below takes one from a, unlike the exchanges and doubled letters above.
    if (a == 0) return false;
    if (bothLeft) {
      // A vowel replacing a vowel draws on b. When b is used up the same replacement may still
      // draw on c, as does a replacement that involves another letter.
      const bool vowels = IsVowel(m_dict[di]) && IsVowel(m_input[ii]);
      if (vowels && b > 0) {
        if (Match(di + 1, ii + 1, a - 1, b - 1, c, d, lengthBudget)) return true;
      } else if (c > 0) {
        if (Match(di + 1, ii + 1, a - 1, b, c - 1, d, lengthBudget)) return true;
      }
    }
    if (dictLeft > 0) {
      const uint8_t extra = m_dict[di];
      // Here the kind of the surplus letter alone picks the budget: a vowel needs b and does not
      // fall back on c.
      if (IsVowel(extra) ? b > 0 : c > 0) {
        if (Match(di + 1, ii, a - 1, IsVowel(extra) ? b - 1 : b, IsVowel(extra) ? c : c - 1, d,
                  lengthBudget - 1))
          return true;
      }
    }
    if (inputLeft > 0) {
      const uint8_t extra = m_input[ii];
      if (IsVowel(extra) ? b > 0 : c > 0) {
        if (Match(di, ii + 1, a - 1, IsVowel(extra) ? b - 1 : b, IsVowel(extra) ? c : c - 1, d,
                  lengthBudget - 1))
          return true;
      }
    }
    if (d > 0) {
      for (int k = 0; k < m_pairCount; ++k) {
        const PairPosition& pp = m_pairs[k];
        // Positions are in rising order, so nothing after this entry can start at ii.
        if (pp.position > ii) break;
        if (pp.position != ii) continue;
        const int from = m_d.pairFromLength[pp.pair];
        const int to = m_d.pairToLength[pp.pair];
        if (ii + from > m_inputLength || di + to > m_dictLength) continue;
        // Only the dictionary side is compared, since the list records that the input side stands
        // at this position.
        if (std::memcmp(m_dict + di, PairTo(m_d, pp.pair), size_t(to)) != 0) continue;
        // A pair costs one edit, one pair and its change in length. Replacing "f" by "ph" moves
        // the input by 1 and the dictionary word by 2, and takes 1 from the length budget.
        if (Match(di + to, ii + from, a - 1, b, c, d - 1, lengthBudget - std::abs(to - from)))
          return true;
      }
    }
    return false;
  }

 private:
  const MainDictionary& m_d;
  const uint8_t* m_dict;
  int m_dictLength;
  const uint8_t* m_input;
  int m_inputLength;
  bool m_noExchange;
  PairPosition m_pairs[500];
  int m_pairCount = 0;
  int m_steps = 0;
};

// Compares a key, the beginning of dictionary words padded with spaces, with the start of the
// input. What follows in the input does not matter when the key is used up, but a space in the key
// means that the word ends there.
class KeyMatcher {
 public:
  KeyMatcher(const MainDictionary& d, const uint8_t* key, int keyLength, const char* input,
             int inputLength)
      : m_d(d),
        m_key(key),
        m_keyLength(keyLength),
        m_input(reinterpret_cast<const uint8_t*>(input)),
        m_inputLength(inputLength) {
    m_pairCount = ReadPairPositions(d, inputLength, m_pairs, 500);
  }

  // The budgets a to d mean the same as in WordMatcher, without a limit on length, but the kinds
  // of edit shut each other out: a vowel edit sets c to 0, and a replaced, missing or surplus
  // letter charged to c sets a to 0. With a = 2, b = 1 and c = 1, a replaced vowel followed by a
  // replaced consonant is refused, because c is already 0 after the first.
  bool Match(int ki, int ii, int a, int b, int c, int d) {
    if (++m_steps > kMatchSteps) return false;
    // Padding never counts as an equal letter, so the test for the end of a short key below is
    // always reached.
    while (ki < m_keyLength && ii < m_inputLength && m_key[ki] == m_input[ii] && m_key[ki] != ' ') {
      ++ki;
      ++ii;
    }
    if (ki >= m_keyLength) return true;
    // A short key stands for a complete word, so the input must end at the same point: "the "
    // accepts "the" but not "then" here.
    if (m_key[ki] == ' ') return ii >= m_inputLength;
    // Unlike in WordMatcher, this comes before the exchanges, so they need a edit left over
    // although they do not use it up.
    if (a == 0) return false;
    const int keyLeft = m_keyLength - ki;
    const int inputLeft = m_inputLength - ii;
    if (inputLeft > 0) {
      if (b > 0 && IsVowel(m_key[ki]) && IsVowel(m_input[ii])) {
        if (Match(ki + 1, ii + 1, a - 1, b - 1, 0, d)) return true;
      } else if (c > 0) {
        if (Match(ki + 1, ii + 1, 0, b, c - 1, d)) return true;
      }
    }
    if (keyLeft >= 2 && inputLeft >= 2 && m_key[ki] == m_input[ii + 1] &&
        m_key[ki + 1] == m_input[ii] && Match(ki + 2, ii + 2, a, b, c, d))
      return true;
    if (keyLeft >= 3 && inputLeft >= 3 && m_key[ki] == m_input[ii + 2] &&
        m_key[ki + 2] == m_input[ii] && Match(ki + 3, ii + 3, a, b, c, d))
      return true;
    // An extra letter of the key.
    {
      const uint8_t extra = m_key[ki];
      if (ki > 1 && extra == m_key[ki - 1]) {
        // A letter doubled in the key is passed without charge to a or b, but closes the c budget
        // for the rest.
        if (Match(ki + 1, ii, a, b, 0, d)) return true;
      } else if (IsVowel(extra)) {
        if (b > 0 && Match(ki + 1, ii, a - 1, b - 1, 0, d)) return true;
      } else if (c > 0 && Match(ki + 1, ii, 0, b, c - 1, d)) {
        return true;
      }
    }
    // An extra letter of the input.
    if (inputLeft > 0) {
      const uint8_t extra = m_input[ii];
      if (ii > 1 && extra == m_input[ii - 1]) {
        if (b > 0 && Match(ki, ii + 1, a, b - 1, 0, d)) return true;
      } else if (IsVowel(extra)) {
        if (b > 0 && Match(ki, ii + 1, a - 1, b - 1, 0, d)) return true;
      } else if (c > 0 && Match(ki, ii + 1, 0, b, c - 1, d)) {
        return true;
      }
    }
    if (d > 0) {
      for (int k = 0; k < m_pairCount; ++k) {
        const PairPosition& pp = m_pairs[k];
        if (pp.position > ii) break;
        // The run of equal letters may have gone past the start of a pair. Key and input are then
        // moved back by the same count: with ii = 3, ki = 3 and a pair at 2, the key is compared
        // from 2. The recursion still ends, since each use lowers d.
        const int shift = ii - pp.position;
        if (ki < shift) continue;
        const int at = ki - shift;
        const int from = m_d.pairFromLength[pp.pair];
        const int to = m_d.pairToLength[pp.pair];
        // Pairs with nothing on the dictionary side, or whose dictionary side reaches beyond the
        // key, are not tried.
        if (to == 0 || at + to > m_keyLength) continue;
        if (std::memcmp(m_key + at, PairTo(m_d, pp.pair), size_t(to)) != 0) continue;
        if (pp.position + from > m_inputLength) continue;
        if (Match(at + to, pp.position + from, a - 1, b, 0, d - 1)) return true;
      }
    }
    return false;
  }

 private:
  const MainDictionary& m_d;
  const uint8_t* m_key;
  int m_keyLength;
  const uint8_t* m_input;
  int m_inputLength;
  PairPosition m_pairs[500];
  int m_pairCount = 0;
  int m_steps = 0;
};

// The beginnings of the dictionary's inventory, one after another.
class Beginnings {
 public:
  explicit Beginnings(const MainDictionary& d) : m_d(d) {
    // The table holds three areas: the group starts as high bytes followed by low bytes, the group
    // letters as first letters followed by second letters, and 256 first plus 256 second letters
    // for the member codes. Checking their extents once lets the accessors below index without
    // further tests. If the check fails, Groups gives 0 and loops over the groups do nothing.
    const DictSection& t = d.letterPairTable;
    m_valid = t.Present() && t.size >= 6 && d.letterPairCount > 0 &&
              uint32_t(d.letterGroupStart) + 2u * d.letterPairCount <= t.size &&
              uint32_t(d.letterPairStart) + 2u * d.letterPairCount <= t.size &&
              uint32_t(d.letterCodeStart) + 512u <= t.size;
  }
  [[nodiscard]] bool Valid() const { return m_valid; }
  [[nodiscard]] int Groups() const { return m_valid ? m_d.letterPairCount : 0; }
  // The letters are stored by column: column 0 holds the first letters of all groups, column 1 the
  // second letters.
  [[nodiscard]] uint8_t GroupLetter(int k, int column) const {
    return Table()[m_d.letterPairStart + column * m_d.letterPairCount + k];
  }
  // Calls f(key) for every beginning of group k; f answers false to stop.
  template <typename F>
  bool ForEachMember(int k, F&& f) const {
    // Members are decoded in sequence, because a letter may refer to the member before it. The
    // result is false only when f asked to stop; a group that starts past the table or is cut
    // short ends with true, and the caller goes on to the next group.
    const uint8_t* t = Table();
    const uint32_t size = m_d.letterPairTable.size;
    const uint32_t start = Start(k);
    const bool last = k + 1 >= Groups();
    const uint32_t end = last ? size : Start(k + 1);
    if (start >= size) return true;
    uint8_t key[4] = {GroupLetter(k, 0), GroupLetter(k, 1), ' ', ' '};
    uint8_t previous[2] = {' ', ' '};
    uint32_t at = start;
    while (at < end && at < size) {
      uint8_t l1 = 0;
      uint8_t l2 = 0;
      // 255 announces two letters written out, 1 to 254 look up a letter pair at index b - 1, and
      // 0 leaves both letters at 0.
      const uint8_t b = t[at++];
      if (b == 255) {
        if (at + 2 > size) return true;
        l1 = t[at];
        l2 = t[at + 1];
        at += 2;
      } else if (b >= 1) {
        l1 = t[m_d.letterCodeStart + b - 1];
        l2 = t[m_d.letterCodeStart + b - 1 + 256];
      }
      // A letter of 0 repeats the one of the previous member: after third and fourth letters "ab",
      // a member decoded as 0 and "c" gives "ac". At the start of a group the repeated letter is a
      // space.
      if (l1 == 0) l1 = previous[0];
      if (l2 == 0) l2 = previous[1];
      previous[0] = l1;
      previous[1] = l2;
      key[2] = l1;
      // Once a key holds a space, everything after it is a space as well; KeyLength and the
      // matcher depend on this. The letters remembered for the next member are the ones from
      // before this padding.
      key[3] = l1 == ' ' ? uint8_t(' ') : l2;
      if (key[1] == ' ') key[2] = key[3] = ' ';
      if (!f(key)) return false;
      // The last group has no end: its first member is all it holds.
      if (last) break;
    }
    return true;
  }

 private:
  const uint8_t* Table() const { return m_d.letterPairTable.Bytes(); }
  uint32_t Start(int k) const {
    const uint8_t* t = Table();
    const uint32_t hi = t[m_d.letterGroupStart + k];
    const uint32_t lo = t[m_d.letterGroupStart + m_d.letterPairCount + k];
    // Stored starts count from 1, so 1 means offset 0; a stored 0 is also read as offset 0.
    const uint32_t value = hi << 8 | lo;
    return value ? value - 1 : 0;
  }
  const MainDictionary& m_d;
  bool m_valid = false;
};

// Counts the letters before the first space, so a full key gives 4.
int KeyLength(const uint8_t* key) {
  int n = 0;
  while (n < 4 && key[n] != ' ') ++n;
  return n;
}

// False means that generation must stop. That is already so for the key that fills the last place,
// which is still stored.
bool AddKey(MainDictionary& d, const uint8_t* key) {
  if (d.candidateCount >= SUGGEST_MAX_KEYS) return false;
  std::memcpy(d.candidateKeys[d.candidateCount++], key, 4);
  return d.candidateCount < SUGGEST_MAX_KEYS;
}

// Passes all four places including the padding, so that a key shorter than 4 is held to match a
// complete word.
bool KeyMatches(const MainDictionary& d, const uint8_t* key, const char* word, int length) {
  return MatchKey(d, key, 4, word, length, ColumnOf(d, METHOD_KEY_EDITS),
                  ColumnOf(d, METHOD_KEY_VOWEL_EDITS), ColumnOf(d, METHOD_KEY_OTHER_EDITS),
                  ColumnOf(d, METHOD_KEY_PAIR_EDITS)) == SPRES_FOUND;
}

// Past the end a word reads as spaces, the same as the padding of keys, so short words and short
// keys compare without special cases.
uint8_t Letter(const char* word, int length, int i) {
  return i < length ? uint8_t(word[i]) : uint8_t(' ');
}

// Looks for beginnings that keep the first letter or exchange the first two. The group letters are
// tested first, since that avoids decoding members that cannot qualify.
void GenerateType1(const char* w, int n, MainDictionary& d, const Beginnings& inventory) {
  const uint8_t s0 = Letter(w, n, 0), s1 = Letter(w, n, 1), s2 = Letter(w, n, 2),
                s3 = Letter(w, n, 3), s4 = Letter(w, n, 4);
  for (int g = 0; g < inventory.Groups(); ++g) {
    const uint8_t k0 = inventory.GroupLetter(g, 0);
    const uint8_t k1 = inventory.GroupLetter(g, 1);
    const bool group = (k0 == s1 && k1 == s0) || (k0 == s0 && k1 == s2) || (k0 == s0 && k1 == s1) ||
                       (k0 == s0 && k1 == s0);
    if (!group) continue;
    const bool more = inventory.ForEachMember(g, [&](const uint8_t* key) {
      const uint8_t k2 = key[2], k3 = key[3];
      const int L = KeyLength(key);
      bool take = false;
      if (k0 == s0) {
        // Each alternative is one slip near the start. For "recieve" the letters are r, e, c, i,
        // e, and the key "rece" is taken because its first three letters agree and its fourth
        // equals the fifth of the input, s4.
        take = (k1 == s0 && k2 == s1 && k3 == s2) || (k1 == s1 && k2 == s1 && k3 == s2) ||
               (k1 == s1 && k2 == s2 && (k3 == s2 || k3 == s3 || k3 == s4)) ||
               (k1 == s1 && k2 == s3 && (k3 == s2 || k3 == s4)) ||
               (k1 == s2 && k2 == s1 && (k3 == s3 || L < 4));
      }
      // The first two letters are exchanged: for "hte" the key "the" has t = s1, h = s0 and e =
      // s2, with a length of 3.
      if (k0 == s1) take |= (k1 == s0 && L == 2) || (k2 == s2 && (L < 4 || k3 == s3));
      // The input has a surplus letter near the start: for "tjhis" the key "this" takes t = s0, h
      // = s2, i = s3 and s = s4.
      if (k1 == s2 && (k0 == s0 || k0 == s1)) take |= k2 == s3 && k3 == s4;
      // The letter patterns only preselect; the method's own edit budgets decide.
      if (take && KeyMatches(d, key, w, n)) return AddKey(d, key);
      return true;
    });
    if (!more) return;
  }
}

// With a fixed start of f letters, those letters must agree; for f of 1 or 2 the next letter must
// differ, so keys that agree further are left out. With f = 0 the first letter itself is taken as
// wrong.
void GenerateType2(const char* w, int n, MainDictionary& d, const Beginnings& inventory) {
  const int f = ColumnOf(d, METHOD_FIXED_START);
  const uint8_t s0 = Letter(w, n, 0), s1 = Letter(w, n, 1), s2 = Letter(w, n, 2),
                s3 = Letter(w, n, 3), s4 = Letter(w, n, 4);
  for (int g = 0; g < inventory.Groups(); ++g) {
    const uint8_t k0 = inventory.GroupLetter(g, 0);
    const uint8_t k1 = inventory.GroupLetter(g, 1);
    if (f > 0) {
      if (k0 < s0) continue;
      // Leaving here relies on the groups being in rising order of their first letter.
      if (k0 > s0) return;
      if (f == 1 && k1 == s1) continue;
      if (f >= 2 && k1 != s1) continue;
    } else {
      if (k0 == s0) continue;
      // The second letter of the key must be among the first three of the input, which holds for
      // each pattern tested below.
      if (k1 != s0 && k1 != s1 && k1 != s2) continue;
    }
    const bool more = inventory.ForEachMember(g, [&](const uint8_t* key) {
      const uint8_t k2 = key[2], k3 = key[3];
      const int L = KeyLength(key);
      bool take = false;
      if (f > 0) {
        take = true;
        if (f > 2 && k2 != s2) take = false;
        if (f > 3 && k3 != s3) take = false;
        if (f == 2 && k2 == s2) take = false;
      } else {
        // Three errors at the first letter are covered. It may be missing ("nife" gives "knif"),
        // replaced ("kat" gives "cat", where the length 3 makes a fourth letter unnecessary) or
        // surplus ("xhouse" gives "hous").
        take = (k1 == s0 && k2 == s1 && k3 == s2) ||
               (k1 == s1 && k2 == s2 && (L == 3 || k3 == s3)) ||
               (k0 == s1 && k1 == s2 && k2 == s3 && k3 == s4);
        if (k0 == s0 && k1 == s1 && k2 == s2) take = false;
      }
      if (take && KeyMatches(d, key, w, n)) return AddKey(d, key);
      return true;
    });
    if (!more) return;
  }
}

// Keys that a substitution pair at the input's first or second letter
// explains.
void GeneratePairKeys(const char* w, int n, MainDictionary& d, const Beginnings& inventory,
                      int type) {
  PairPosition pairs[500];
  const int count = ReadPairPositions(d, n, pairs, 500);
  bool any = false;
  for (int k = 0; k < count; ++k) any |= pairs[k].position <= 1;
  // Without a pair at the first two letters this method has nothing to explain, and the inventory
  // is not read.
  if (!any) return;
  if (type == 6) {
    int start = 0;
    for (int k = 0; k < count; ++k)
      if (pairs[k].position <= 1) {
        start = pairs[k].position;
        break;
      }
    // Type 6 applies only when the letter at the first such pair is a vowel.
    if (!IsVowel(Letter(w, n, start))) return;
  }
  for (int g = 0; g < inventory.Groups(); ++g) {
    const uint8_t k0 = inventory.GroupLetter(g, 0);
    const uint8_t k1 = inventory.GroupLetter(g, 1);
    // Type 8 narrows the groups to letters near the start of the input, with a full stop also
    // accepted in second place.
    if (type == 8 && k0 != Letter(w, n, 0) && k0 != Letter(w, n, 1)) continue;
    if (type == 8 && k1 != Letter(w, n, 1) && k1 != Letter(w, n, 2) && k1 != '.') continue;
    const bool more = inventory.ForEachMember(g, [&](const uint8_t* key) {
      const int L = KeyLength(key);
      for (int k = 0; k < count; ++k) {
        const PairPosition& pp = pairs[k];
        if (pp.position > 1) break;
        // The input with this pair applied, as far as the key reaches.
        uint8_t explained[8];
        // For the input "fone" and a pair from "f" to "ph" at 0, explained becomes "phone"
        // followed by spaces, and the key "phon" agrees in its four places.
        int m = 0;
        for (int i = 0; i < pp.position && m < 8; ++i) explained[m++] = Letter(w, n, i);
        const uint8_t* to = PairTo(d, pp.pair);
        for (int i = 0; i < d.pairToLength[pp.pair] && m < 8; ++i) explained[m++] = to[i];
        for (int i = pp.position + d.pairFromLength[pp.pair]; m < 8; ++i)
          explained[m++] = Letter(w, n, i);
        bool same = true;
        for (int i = 0; i < 4 && same; ++i) {
          // Type 6 lets the first letters differ as long as both are vowels.
          if (type == 6 && i == 0 && IsVowel(Letter(w, n, 0)) && IsVowel(key[0])) continue;
          // The padding of a short key agrees with whatever stands there; KeyMatches below then
          // settles whether the whole word fits.
          same = key[i] == explained[i] || (key[i] == ' ' && i >= L);
        }
        if (!same) continue;
        // A full key that agrees is taken without a further test. Returning at the first pair that
        // explains the key keeps one member from being added twice.
        if (L == 4 || KeyMatches(d, key, w, n)) return AddKey(d, key);
      }
      return true;
    });
    if (!more) return;
  }
}

// Capitals are returned unchanged, accents included; only small letters are reduced.
uint8_t PlainSmall(uint8_t c) {
  return HasClass(c, CC_LOWER) ? PlainLetter(c) : c;
}

// The block range of one key, padded low and high, scanned in the mode of the request.
uint16_t ScanKey(const uint8_t* key, const char* word, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  const int n = KeyLength(key);
  // Filling with 1 below and 255 above makes the range span the words that begin with the key:
  // "ab" is searched from "ab", 1, 1 to "ab", 255, 255.
  char low[4];
  char high[4];
  for (int i = 0; i < 4; ++i) {
    low[i] = i < n ? char(key[i]) : char(1);
    high[i] = i < n ? char(key[i]) : char(255);
  }
  uint16_t extraLow = 0;
  uint16_t extraHigh = 0;
  const uint16_t first = FindBlockRange(low, 0, 3, extraLow, d);
  const uint16_t last = FindBlockRange(high, 0, 3, extraHigh, d);
  // The range ends after the extra blocks of the upper bound. With first = 10, last = 12 and
  // extraHigh = 1 the end is 13 and 3 blocks follow the first; an end not beyond first leaves the
  // first block alone.
  const uint32_t end = uint32_t(last) + extraHigh;
  const uint16_t extra = end > first ? uint16_t(end - first) : 0;
  return ScanBlocks(word, length, first, extra, s);
}

}  // namespace

// Each group starts with the plain letter, followed by its accented forms. The search begins
// behind the plain letter, so letters without an accent, and letters outside the groups, come back
// unchanged.
uint8_t PlainLetter(uint8_t c) {
  static const char* const kGroups[] = {"a\xE0\xE1\xE2\xE3\xE4\xE5", "e\xE8\xE9\xEA\xEB",
                                        "i\xEC\xED\xEE\xEF", "o\xF2\xF3\xF4\xF5\xF6",
                                        "u\xF9\xFA\xFB\xFC"};
  const bool upper = HasClass(c, CC_UPPER);
  const uint8_t small = FoldLower(c);
  for (const char* g : kGroups) {
    // The test for 0 is needed because strchr would find the terminator of the group.
    if (small && std::strchr(g + 1, char(small))) {
      const uint8_t plain = uint8_t(g[0]);
      // In ASCII a capital lies 32 below its small letter.
      return upper ? uint8_t(plain - 32) : plain;
    }
  }
  return c;
}

// The table is stored column by column: with 10 methods, column 2 of method 3 is byte 23. When it
// gives false, the method selected before stays in force.
bool SelectMethod(MainDictionary& d, int m) {
  if (m < 0 || m >= d.methodCount || !d.methodTable.Present()) return false;
  const uint8_t* t = d.methodTable.Bytes();
  const int count = d.methodCount;
  for (int c = 0; c < METHOD_COLUMNS; ++c) d.method.column[c] = t[c * count + m];
  d.currentMethod = int16_t(m);
  return true;
}

// Records where the input side of each pair occurs in the word, as the distance to the end and the
// pair index. In a word of 6 letters a pair found at offset 2 stores 4. Going through the word
// from the front gives the rising positions that the matchers need.
void BuildPairPositions(const char* word, int length, MainDictionary& d) {
  int at = 0;
  // Two bytes are held back for the closing 255, 255.
  const int limit = int(sizeof d.pairPositions) - 2;
  for (int p = 0; p < length && at < limit; ++p) {
    for (int i = 0; i < d.pairCount && at < limit; ++i) {
      const int from = d.pairFromLength[i];
      // Pairs with an empty input side would fit everywhere and are not recorded.
      if (from == 0 || p + from > length) continue;
      if (std::memcmp(word + p, PairFrom(d, i), size_t(from)) != 0) continue;
      d.pairPositions[at++] = uint8_t(length - p);
      d.pairPositions[at++] = uint8_t(i);
    }
  }
  d.pairPositions[at] = 255;
  d.pairPositions[at + 1] = 255;
}

// Starts a new key list for the selected method and gives its size. Types 3, 6 and 8 read the pair
// positions, so BuildPairPositions must have run for this word first; types not listed here, an
// unusable inventory and an empty word give 0 keys.
int GenerateKeys(const char* word, int length, MainDictionary& d) {
  d.candidateCount = 0;
  d.currentKey = 0;
  const Beginnings inventory(d);
  if (!inventory.Valid() || length < 1) return 0;
  switch (ColumnOf(d, METHOD_TYPE)) {
    case 1:
      GenerateType1(word, length, d, inventory);
      break;
    case 2:
    case 7:
      GenerateType2(word, length, d, inventory);
      break;
    case 3:
    case 6:
    case 8:
      if (d.pairCount) GeneratePairKeys(word, length, d, inventory, ColumnOf(d, METHOD_TYPE));
      break;
    default:
      break;
  }
  return d.candidateCount;
}

// Makes a new matcher for each key, so every key has the full step allowance.
uint16_t MatchKey(const MainDictionary& d, const uint8_t* key, int keyLength, const char* word,
                  int wordLength, int edits, int vowelEdits, int otherEdits, int pairEdits) {
  KeyMatcher matcher(d, key, keyLength, word, wordLength);
  return matcher.Match(0, 0, edits, vowelEdits, otherEdits, pairEdits) ? SPRES_FOUND
                                                                       : SPRES_NOT_FOUND;
}

uint16_t MatchWordEdits(const MainDictionary& d, const char* dictWord, int dictLength,
                        const char* input, int inputLength, int edits, int vowelEdits,
                        int otherEdits, int pairEdits, int lengthBudget) {
  if (dictLength < 0 || inputLength < 0 || dictLength > SPELLER_MAX_WORD ||
      inputLength > SPELLER_MAX_WORD)
    return SPRES_NOT_FOUND;
  // A method of type 4 compares without exchanges of letters.
  WordMatcher matcher(d, dictWord, dictLength, input, inputLength,
                      d.method.column[METHOD_TYPE] == 4);
  return matcher.Match(0, 0, edits, vowelEdits, otherEdits, pairEdits, lengthBudget)
             ? SPRES_FOUND
             : SPRES_NOT_FOUND;
}

// Accepts four cases in turn: equal texts, one substitution pair, one surplus letter in the input,
// and texts that differ only in their full stops. The pair positions must have been built for this
// input.
uint16_t MatchAbbreviation(const MainDictionary& d, const char* dictWord, int dictLength,
                           const char* input, int inputLength) {
  int common = 0;
  while (common < dictLength && common < inputLength && dictWord[common] == input[common]) ++common;
  if (common == dictLength && common == inputLength) return SPRES_FOUND;
  // One substitution pair at or before the common prefix.
  PairPosition pairs[500];
  const int count = ReadPairPositions(d, inputLength, pairs, 500);
  // Up to the pair the texts must be equal, so a pair that starts after the common prefix cannot
  // help, and the rising order allows stopping there.
  for (int k = 0; k < count && pairs[k].position <= common; ++k) {
    const PairPosition& pp = pairs[k];
    const int from = d.pairFromLength[pp.pair];
    const int to = d.pairToLength[pp.pair];
    if (pp.position + to > dictLength || pp.position + from > inputLength) continue;
    // The pair has to account for the whole difference in length, since the remainders are
    // compared letter by letter.
    if (dictLength - to != inputLength - from) continue;
    if (std::memcmp(dictWord, input, size_t(pp.position)) == 0 &&
        std::memcmp(dictWord + pp.position, PairTo(d, pp.pair), size_t(to)) == 0 &&
        std::memcmp(dictWord + pp.position + to, input + pp.position + from,
                    size_t(dictLength - pp.position - to)) == 0)
      return SPRES_FOUND;
  }
  // Leaves out each input letter in turn: "abxc" without its third letter equals "abc".
  if (inputLength == dictLength + 1) {
    for (int drop = 0; drop < inputLength; ++drop)
      if (std::memcmp(input, dictWord, size_t(drop)) == 0 &&
          std::memcmp(input + drop + 1, dictWord + drop, size_t(dictLength - drop)) == 0)
        return SPRES_FOUND;
  }
  // Full stops are skipped on both sides, so "p.m." and "pm" agree, while a difference in another
  // character ends the comparison.
  int i = 0;
  int j = 0;
  while (i < dictLength || j < inputLength) {
    if (i < dictLength && dictWord[i] == '.') {
      ++i;
      continue;
    }
    if (j < inputLength && input[j] == '.') {
      ++j;
      continue;
    }
    if (i >= dictLength || j >= inputLength || dictWord[i] != input[j]) return SPRES_NOT_FOUND;
    ++i;
    ++j;
  }
  return SPRES_FOUND;
}

// The table is a run of zero-terminated texts, a wrong spelling followed by its correction,
// searched from the front. The comparison is exact, so the case of word must be that of the table.
// Found is also the answer when the correction's length is unsuitable and nothing was added.
uint16_t FindMisspelling(const char* word, SpellerSession& s) {
  const DictSection& table = s.dictionary->misspellingTable;
  if (!table.Present()) return SPRES_NOT_FOUND;
  const char* t = reinterpret_cast<const char*>(table.Bytes());
  const uint32_t size = table.size;
  uint32_t at = 0;
  while (at < size) {
    // Each search for a terminator is bounded by the table's size, so an entry that is cut off
    // ends the loop.
    const void* endWrong = std::memchr(t + at, 0, size - at);
    if (!endWrong) break;
    const uint32_t wrongEnd = uint32_t(static_cast<const char*>(endWrong) - t);
    if (wrongEnd + 1 >= size) break;
    const void* endRight = std::memchr(t + wrongEnd + 1, 0, size - wrongEnd - 1);
    if (!endRight) break;
    const uint32_t rightEnd = uint32_t(static_cast<const char*>(endRight) - t);
    if (std::strcmp(t + at, word) == 0) {
      const int length = int(rightEnd - wrongEnd - 1);
      if (length > 0 && length <= SPELLER_MAX_WORD) {
        const WordResult& r = *s.wordResult;
        char correction[SPELLER_WORD_SIZE];
        // The extra byte copies the terminator along with the text.
        std::memcpy(correction, t + wrongEnd + 1, size_t(length) + 1);
        ApplyCaseClass(correction, length, CASE_NONE, r.inputCase, r.inputClass);
        AddAlternative(correction, length, s);
      }
      return SPRES_FOUND;
    }
    at = rightEnd + 1;
  }
  return SPRES_NOT_FOUND;
}

// Reduces the word to plain small letters and scans for dictionary words that differ from it by
// accents, giving the number of alternatives added. It overwrites the dictionary's pair positions
// and candidate keys, so a later method that uses pairs needs BuildPairPositions again. The method
// fields and the request code are put back before it returns from the scan.
int FindAccentVariants(const char* word, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  WordResult& r = *s.wordResult;
  if (length < 1 || length > SPELLER_MAX_WORD || !d.pairCount) return 0;
  char plain[SPELLER_WORD_SIZE];
  for (int i = 0; i < length; ++i) plain[i] = char(PlainSmall(uint8_t(word[i])));
  plain[length] = 0;
  // The pairs that put an accent on a letter or take it off.
  int at = 0;
  const int limit = int(sizeof d.pairPositions) - 2;
  // Letters a key may have in its first two places: the plain letter itself, then those supplied
  // by the accent pairs.
  uint8_t allowed[2][16];
  int allowedCount[2] = {1, length > 1 ? 1 : 0};
  allowed[0][0] = uint8_t(plain[0]);
  allowed[1][0] = length > 1 ? uint8_t(plain[1]) : uint8_t(' ');
  // Letters supplied by the pairs alone for the first four places, without the plain letter.
  uint8_t supplied[4][16];
  int suppliedCount[4] = {};
  for (int p = 0; p < length && at < limit; ++p) {
    for (int i = 0; i < d.pairCount && at < limit; ++i) {
      if (d.pairFromLength[i] != 1 || d.pairToLength[i] != 1) continue;
      const uint8_t from = PairFrom(d, i)[0];
      const uint8_t to = PairTo(d, i)[0];
      // Exactly one side must be 224 or above, which picks pairs between a plain and an accented
      // letter: e (101) to 0xE9 (233) qualifies, c to k does not.
      if (from != uint8_t(plain[p]) || ((from >= 224) == (to >= 224))) continue;
      d.pairPositions[at++] = uint8_t(length - p);
      d.pairPositions[at++] = uint8_t(i);
      if (p < 2 && allowedCount[p] < 16) allowed[p][allowedCount[p]++] = to;
      if (p < 4 && suppliedCount[p] < 16) supplied[p][suppliedCount[p]++] = to;
    }
  }
  d.pairPositions[at] = 255;
  d.pairPositions[at + 1] = 255;
  // No accent can be added to any letter, so the scan is not needed.
  if (at == 0) return 0;

  d.candidateCount = 0;
  const Beginnings inventory(d);
  if (!inventory.Valid()) return 0;
  auto isAllowed = [&](int p, uint8_t c) {
    for (int i = 0; i < allowedCount[p]; ++i)
      if (allowed[p][i] == c) return true;
    return false;
  };
  for (int g = 0; g < inventory.Groups(); ++g) {
    const uint8_t k0 = inventory.GroupLetter(g, 0);
    const uint8_t k1 = inventory.GroupLetter(g, 1);
    if (!isAllowed(0, k0) || (length > 1 && !isAllowed(1, k1))) continue;
    const bool more = inventory.ForEachMember(g, [&](const uint8_t* key) {
      // Of the third and fourth letters one at most may come from a pair. Returning true passes
      // over the key and goes on with the next member.
      int pairsUsed = 0;
      for (int p = 2; p < 4; ++p) {
        const uint8_t mine = Letter(plain, length, p);
        if (key[p] == mine) continue;
        bool suppliedHere = false;
        for (int i = 0; i < suppliedCount[p]; ++i) suppliedHere |= supplied[p][i] == key[p];
        if (!suppliedHere || ++pairsUsed > 1) return true;
      }
      return AddKey(d, key);
    });
    if (!more) break;
  }

  const uint16_t code = s.requestCode;
  // AddSuggestion chooses its handling by the request code, so an earlier kind of request is
  // raised to a suggestion for the scan. The status bit tells it to leave off the elided prefix
  // and the suffix.
  if (code < SPREQ_SUGGEST) {
    s.requestCode = SPREQ_SUGGEST + 1;
    r.status |= WRST_ACCENT_SEARCH;
  }
  const SuggestionMethodFields kept = d.method;
  for (int m = 0; m < d.methodCount; ++m) {
    // Takes the first method of type 4 for its budgets; if there is none, the method already
    // selected stays in use.
    if (d.methodTable.Bytes()[METHOD_TYPE * d.methodCount + m] == 4) {
      SelectMethod(d, m);
      break;
    }
  }
  const uint16_t before = s.alternativeCount;
  for (d.currentKey = 0;
       d.currentKey < int16_t(d.candidateCount) && s.alternativeCount < SPELLER_MAX_ALTERNATIVES;) {
    const int16_t key = d.currentKey;
    if (d.candidateKeys[key][0] == 255) break;
    if (ScanKey(d.candidateKeys[key], plain, length, s) == SPRES_FAILED) break;
    // currentKey is shared with the code called by the scan, so the step is taken only if it has
    // not moved on already.
    if (d.currentKey <= key) d.currentKey = int16_t(key + 1);
  }
  d.method = kept;
  s.requestCode = code;
  if (code == SPREQ_VERIFY) r.status &= ~WRST_ACCENT_SEARCH;
  return s.alternativeCount - before;
}

// Looks for a spelling whose accents were left off the capitals. The word lists are asked first
// with an accented first letter, then the dictionary's accent variants are tried. A variant counts
// only if dropping the accents of its capitals gives the typed word; otherwise the count of
// alternatives goes back to its old value.
uint16_t RestoreCapitalAccents(const char* word, int length, SpellerSession& s) {
  WordResult& r = *s.wordResult;
  if (length < 1 || length > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
  if (r.inputClass >= CASE_INITIAL && std::strchr("aeio", word[0])) {
    static const uint8_t kAccented[] = {0xE2, 0xE9, 0xEE, 0xF4};
    char variant[SPELLER_WORD_SIZE];
    // Copies the terminator too, so word must end at length.
    std::memcpy(variant, word, size_t(length) + 1);
    variant[0] = char(kAccented[std::strchr("aeio", word[0]) - "aeio"]);
    if (FindInWordLists(variant, length, s) == SPRES_FOUND) return SPRES_FOUND;
    // An excluded word ends the search, and the dictionary is not tried.
    if (s.detail & SPDET_EXCLUDED) return SPRES_NOT_FOUND;
  }
  const uint16_t kept = s.alternativeCount;
  if (FindAccentVariants(word, length, s) == 0) return SPRES_NOT_FOUND;
  // With the whole word in capitals every accent may be missing, so one variant is enough and none
  // is kept as an alternative.
  if (r.inputClass == CASE_ALL) {
    s.alternativeCount = kept;
    r.matchCount = 1;
    r.status |= WRST_UNACCENTED;
    return SPRES_FOUND;
  }
  // The capitals of the letters after the elided prefix.
  uint8_t pattern = CASE_NONE;
  int capitals = 0;
  for (int i = 0; i < length; ++i) capitals += r.inputCase.Test(unsigned(i));
  // The test for a single first capital comes before the one for all capitals, so a word of one
  // capital letter counts as CASE_INITIAL.
  if (capitals == 1 && r.inputCase.Test(0))
    pattern = CASE_INITIAL;
  else if (capitals == length)
    pattern = CASE_ALL;
  else if (capitals)
    pattern = CASE_MIXED;
  for (uint16_t i = kept; i < s.alternativeCount; ++i) {
    char candidate[SPELLER_WORD_SIZE];
    const char* text = s.Alternative(i);
    const int n = int(std::strlen(text));
    if (n != length) continue;
    std::memcpy(candidate, text, size_t(n) + 1);
    ApplyCaseClass(candidate, n, r.matchCount ? r.matchClass[0] : uint8_t(CASE_NONE), r.inputCase,
                   pattern);
    // Accents are removed from capital vowels only. For the typed "Etat" the variant "État"
    // becomes "Etat" and is accepted; for "Ete" the variant "Été" becomes "Eté", whose last letter
    // still differs, and it is refused.
    StripAccents(candidate, 1, s);
    bool same = true;
    for (int p = 0; p < n && same; ++p) {
      // In mixed case the places typed as capitals are not compared.
      if (pattern == CASE_MIXED && r.inputCase.Test(unsigned(p))) continue;
      same = FoldLower(uint8_t(candidate[p])) == uint8_t(word[p]);
    }
    if (!same) continue;
    // The candidate is a local copy, so the list can be emptied and refilled with this single
    // spelling.
    s.ClearAlternatives();
    AddAlternative(candidate, n, s);
    LetterMask mask;
    r.matchCount = 1;
    r.matchClass[0] = GetCaseClass(candidate, 0, n - 1, mask);
    r.matchCase[0] = mask;
    r.status |= WRST_UNACCENTED;
    return SPRES_FOUND;
  }
  s.alternativeCount = kept;
  return SPRES_NOT_FOUND;
}

// Works in place, one byte for one byte, so the length stays the same. Mode 1 reduces accented
// capital vowels, mode 2 a diaeresis at the compound position, mode 3 acute and grave accents.
void StripAccents(char* word, int mode, SpellerSession& s) {
  const int length = int(std::strlen(word));
  if (mode == 1) {
    for (int i = 0; i < length; ++i) {
      const uint8_t c = uint8_t(word[i]);
      if (HasClass(c, CC_UPPER) && HasClass(c, CC_VOWEL) && HasClass(c, CC_ACCENT))
        word[i] = char(PlainLetter(c));
    }
    return;
  }
  if (mode == 2) {
    // Without a compound area the position is -1 and the word stays as it is.
    const int p = s.compoundArea ? s.compoundArea->position : -1;
    if (p >= 0 && p < length && HasClass(uint8_t(word[p]), CC_DIAERESIS))
      word[p] = char(PlainLetter(uint8_t(word[p])));
    return;
  }
  if (mode == 3) {
    for (int i = 0; i < length; ++i) {
      const uint8_t c = uint8_t(word[i]);
      if (HasClass(c, CC_ACUTE | CC_GRAVE)) word[i] = char(PlainLetter(c));
    }
    // The status is set whether or not a letter changed.
    if (s.wordResult) s.wordResult->status |= WRST_STRIPPED;
  }
}

// Filters a word found by a scan, gives it the case of the input and adds it. SPRES_FAILED means
// that the list has no room by count or by bytes; a word that is merely refused gives
// SPRES_NOT_FOUND, so a caller can tell when to stop.
uint16_t AddSuggestion(const char* word, int length, uint8_t caseClass, const LetterMask& caseMask,
                       SpellerSession& s) {
  if (length < 0 || length >= SPELLER_WORD_SIZE) return SPRES_NOT_FOUND;
  if (s.alternativeCount >= SPELLER_MAX_ALTERNATIVES ||
      length + s.alternativeBytes >= SPELLER_ALTERNATIVE_BYTES)
    return SPRES_FAILED;
  WordResult& r = *s.wordResult;
  const uint16_t flags = s.dictionary ? s.dictionary->wordFlags : 0;
  // Flag 0x40 admits the word only with a non-empty extraMask. Outside language 11, flag 0x10
  // refuses it, and 0x20 refuses it when its class is CASE_NONE.
  if ((flags & 0x40) && r.extraMask.Empty()) return SPRES_NOT_FOUND;
  if (s.language != 11 && ((flags & 0x10) || ((flags & 0x20) && caseClass == CASE_NONE)))
    return SPRES_NOT_FOUND;
  char written[SPELLER_WORD_SIZE * 2];
  std::memcpy(written, word, size_t(length));
  written[length] = 0;
  int n = length;
  if (s.requestCode >= SPREQ_SUGGEST) {
    uint8_t listClass = 0;
    LetterMask listCase;
    // A result of -1 from the user dictionaries refuses the suggestion.
    if (CheckUserDictionaries(written, length, s, r.inputClass, r.inputCase, listClass, listCase) ==
        -1)
      return SPRES_NOT_FOUND;
    // For an input without capitals, a word with a class above CASE_INITIAL is offered only at the
    // same length; language 16 is exempt.
    if (s.language != 16 && r.inputClass == CASE_NONE && caseClass > CASE_INITIAL &&
        length != s.wordLength)
      return SPRES_NOT_FOUND;
    if ((s.elidedPrefix[0] || s.cliticSuffix[0]) &&
        CheckElisionFit(written, length, s) != SPRES_FOUND)
      return SPRES_NOT_FOUND;
    uint8_t cls = caseClass;
    // An input of mixed case that starts with a capital lifts a small suggestion to an initial
    // capital.
    if (cls == CASE_NONE && r.inputClass == CASE_MIXED && r.inputCase.Test(0)) cls = CASE_INITIAL;
    // Only a mixed suggestion uses its own mask; otherwise the mask of the input is handed on.
    ApplyCaseClass(written, length, cls, cls == CASE_MIXED ? caseMask : r.inputCase,
                   r.inputClass == CASE_MIXED ? uint8_t(CASE_NONE) : r.inputClass);
    if (s.language == 5 && (s.options & 0x80)) StripAccents(written, 1, s);
    if (!(r.status & WRST_ACCENT_SEARCH)) {
      const int p = int(std::strlen(s.elidedPrefix));
      const int q = int(std::strlen(s.cliticSuffix));
      if (p + length + q > SPELLER_MAX_WORD) return SPRES_NOT_FOUND;
      // The word has to move before the prefix is copied over its front, and memmove is needed
      // because the two places overlap. With the prefix "l'" and the word "homme", the five
      // letters move to offset 2, the suffix goes to 7, and n is 7 when there is no suffix.
      std::memmove(written + p, written, size_t(length));
      std::memcpy(written, s.elidedPrefix, size_t(p));
      ApplyCaseClass(written, p, r.prefixClass, r.prefixCase, 0);
      std::memcpy(written + p + length, s.cliticSuffix, size_t(q));
      ApplyCaseClass(written + p + length, q, r.suffixClass, r.suffixCase, 0);
      n = p + length + q;
      written[n] = 0;
    }
  } else {
    // Before the suggestion requests the word gets its own case, without prefix, suffix or the
    // checks above.
    ApplyCaseClass(written, length, caseClass, caseMask, 0);
  }
  const uint16_t added = AddAlternative(written, n, s);
  // Whatever else AddAlternative answers becomes SPRES_NOT_FOUND, so SPRES_FAILED comes only from
  // the test for room at the top.
  return added == SPRES_FOUND ? SPRES_FOUND : SPRES_NOT_FOUND;
}

uint16_t RunSuggestionMethod(int m, SpellerSession& s) {
  if (!SelectMethod(*s.dictionary, m)) return SPRES_NOT_FOUND;
  return RunSelectedMethod(s);
}

// Runs the method already loaded in the dictionary on the current word. SPRES_FOUND says that the
// method ran to its end or did not apply, not that something was added; the change in
// alternativeCount shows that. A failed scan gives SPRES_NOT_FOUND.
uint16_t RunSelectedMethod(SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  const char* word = s.currentWord;
  const int length = int(std::strlen(word));
  if (length < 1) return SPRES_FOUND;
  const int type = ColumnOf(d, METHOD_TYPE);
  // Type 7 takes words of 2 to 6 letters and type 8 up to 4. The column tested below decides
  // whether words under 4 letters are tried at all.
  if (type == 7 && (length < 2 || length > 6)) return SPRES_FOUND;
  if (type == 8 && length > 4) return SPRES_FOUND;
  if (ColumnOf(d, METHOD_SHORT_WORDS) == 0 && length < 4) return SPRES_FOUND;
  if (type == 5) {
    FindMisspelling(word, s);
    return SPRES_FOUND;
  }
  if (type == 4) {
    if (s.language != 16) FindAccentVariants(word, length, s);
    return SPRES_FOUND;
  }
  // For the pair types the stored pair positions must still be those of the current word.
  GenerateKeys(word, length, d);
  for (d.currentKey = 0;
       d.currentKey < int16_t(d.candidateCount) && s.alternativeCount < SPELLER_MAX_ALTERNATIVES;) {
    const int16_t key = d.currentKey;
    if (d.candidateKeys[key][0] == 255) break;
    const uint16_t scanned = ScanKey(d.candidateKeys[key], word, length, s);
    if (scanned == SPRES_FAILED) return SPRES_NOT_FOUND;
    // Moves on only when the scan left currentKey where it was, so keys already passed are not
    // scanned twice.
    if (d.currentKey <= key) d.currentKey = int16_t(key + 1);
  }
  return SPRES_FOUND;
}

// Scans the collected keys and empties the list, so that the caller can fill it again. It stops
// early when the alternatives are full or a scan fails.
void ScanKeyList(const char* letters, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  for (d.currentKey = 0;
       d.currentKey < int16_t(d.candidateCount) && s.alternativeCount < SPELLER_MAX_ALTERNATIVES;
       ++d.currentKey) {
    if (ScanKey(d.candidateKeys[d.currentKey], letters, length, s) == SPRES_FAILED) break;
  }
  d.candidateCount = 0;
}

// Goes through the inventory and scans the beginnings that the letters can form, in batches.
// d.letterBudget must already hold how often each letter is available.
void ListLetterWordsByKeys(const char* letters, int length, SpellerSession& s) {
  MainDictionary& d = *s.dictionary;
  d.candidateCount = 0;
  const Beginnings inventory(d);
  if (!inventory.Valid()) return;
  auto available = [&d](uint8_t c, int needed) { return c == ' ' || d.letterBudget[c] >= needed; };
  for (int g = 0; g < inventory.Groups(); ++g) {
    const uint8_t k0 = inventory.GroupLetter(g, 0);
    const uint8_t k1 = inventory.GroupLetter(g, 1);
    // A group that starts with the same letter twice needs that letter at least two times.
    if (!available(k0, 1) || !available(k1, k0 == k1 ? 2 : 1)) continue;
    inventory.ForEachMember(g, [&](const uint8_t* key) {
      const int n = KeyLength(key);
      // Full keys and words of exactly the given length are counted letter by letter: "noon" needs
      // two n and two o. Other short keys go to the scan without this count.
      if (n == 4 || n == length) {
        uint8_t used[256] = {};
        for (int i = 0; i < n; ++i)
          if (++used[key[i]] > d.letterBudget[key[i]]) return true;
      }
      // Scanning before the store empties a list that is nearly full, so there is room for the
      // next key.
      if (d.candidateCount >= SUGGEST_MAX_KEYS - 1) ScanKeyList(letters, length, s);
      std::memcpy(d.candidateKeys[d.candidateCount++], key, 4);
      return s.alternativeCount < SPELLER_MAX_ALTERNATIVES;
    });
    if (s.alternativeCount >= SPELLER_MAX_ALTERNATIVES) break;
  }
  // Scans the last batch, which did not fill the list.
  ScanKeyList(letters, length, s);
}

}  // namespace spelling
