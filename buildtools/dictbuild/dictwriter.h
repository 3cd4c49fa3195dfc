// Writes main dictionary files for the spelling engine from a word list: the
// words sorted with prefix sharing and capital marks, coded with 12-bit
// terminal and pair codes, packed into blocks with their key index, and the
// quick table of frequent words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dictbuild {

struct DictOptions {
  uint8_t language = 16;
  uint16_t blockSize = 512;
  uint8_t category = 0x80;
  uint16_t quickSlots = 4096;  // a power of two; the table takes three bytes a slot
};

struct DictReport {
  size_t words = 0;
  size_t droppedHomographs = 0;
  size_t inexactCapitals = 0;  // words whose capitals the block coding cannot give exactly
  size_t blocks = 0;
  size_t pairCodes = 0;
  size_t quickWords = 0;
  size_t bytes = 0;
};

// The file bytes of a dictionary holding words (Windows-1252, any order,
// duplicates allowed). The words kept go to kept, sorted as the file holds them.
std::vector<uint8_t> BuildDictionary(const std::vector<std::string>& words,
                                     const DictOptions& options, DictReport& report,
                                     std::vector<std::string>& kept);

}  // namespace dictbuild
