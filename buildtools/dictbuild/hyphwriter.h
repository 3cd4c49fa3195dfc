// The hyphenation dictionary's file image, field by field: the pattern
// tables, the whole-word entries, the exceptions with their masks and filter.
// The builder writes its learnt patterns with it, and the engine's tests their
// small dictionaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dictbuild {

struct HyphPattern {
  std::string letters;  // in the engine's order around the break
  bool marked = true;
};

struct HyphException {
  std::string word;
  uint32_t mask = 0;  // 24 bits for letters 0 to 23; one of the image's masks
};

// A whole-word entry of the three-byte table: code 0 to 103 names a mask,
// 104 and up mark a spelling change at letter code - 104.
struct HyphWholeWord {
  std::string word;
  uint8_t code = 0;
};

inline constexpr uint32_t kHyphSlots = 32768;

struct HyphTables {
  explicit HyphTables(uint32_t slotCount = kHyphSlots);
  // false when the probes run out or an entry with the same keys but another
  // kind answers first.
  bool InsertTriple(const HyphPattern& p);
  bool InsertPair(const HyphPattern& p);
  bool InsertWholeWord(const HyphWholeWord& w);

  uint32_t slots;
  std::vector<uint8_t> pairs, triples;
  uint32_t pairProbes = 1, tripleProbes = 1;
  int maxPattern = 2;
  size_t inPairs = 0, inTriples = 0, dropped = 0;
};

void PatternHash(const std::string& letters, uint16_t& hash, uint16_t& check);

struct HyphImageSpec {
  int language = 16;
  int left = 2, right = 2;  // the least letters before and after a break
  uint8_t coding = 0;
  std::vector<uint32_t> masks;  // at most 104
  std::vector<HyphException> exceptions;
};

// The file; words whose exception could not be placed go to collided.
std::vector<uint8_t> WriteHyphenationImage(const HyphImageSpec& spec, const HyphTables& tables,
                                           std::vector<std::string>& collided);

}  // namespace dictbuild
