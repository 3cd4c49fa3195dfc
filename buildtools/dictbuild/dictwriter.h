// Writes main dictionary files for the spelling engine from a word list: the
// words sorted with prefix sharing and capital marks, coded with 12-bit
// terminal and pair codes, packed into blocks with their key index, the
// quick table of frequent words, and the tables of the language rules and the
// suggestion methods.
#pragma once

#include <array>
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

// One word with what the blocks say of it.
struct DictWord {
  std::string text;           // Windows-1252, as written (its capitals count)
  std::vector<uint8_t> info;  // up to two information bytes
  uint8_t category = 0;       // 0: the options' category
};

// An entry of the rule word table: an elided prefix (flagged) or a clitic.
struct RuleWordEntry {
  std::string text;
  uint16_t classWord = 0;
  bool flagged = false;
};

// The tables beside the word blocks; an empty member leaves its section out.
struct DictTables {
  std::vector<RuleWordEntry> ruleWords;
  // Compound beginnings for the prefix filter (written as in the dictionary);
  // compoundFilter writes the filter even when the list is empty.
  bool compoundFilter = false;
  std::vector<std::string> compoundBeginnings;
  std::vector<std::string> linking;  // per link class, up to 3 letters
  std::vector<uint8_t> linkClasses;  // per link class: nonzero when it may link
  std::vector<std::array<std::string, 3>> endings;
  std::vector<std::pair<std::string, std::string>> substitutions;  // from, to (up to 4 each)
  std::vector<std::pair<std::string, std::string>> misspellings;
  std::vector<std::array<uint8_t, 13>> methods;
  std::string freeCapitals;  // space-separated words free in capitalisation
  bool letterPairs = true;   // the inventory of word beginnings
};

struct DictReport {
  size_t words = 0;
  size_t droppedHomographs = 0;
  size_t inexactCapitals = 0;  // words whose capitals the block coding cannot give exactly
  size_t blocks = 0;
  size_t pairCodes = 0;
  size_t quickWords = 0;
  size_t ruleWords = 0;
  size_t ruleWordsLost = 0;  // collide with another rule word's hash
  size_t beginnings = 0;
  size_t beginningsLost = 0;  // the prefix filter could not take them
  size_t letterGroups = 0;
  size_t bytes = 0;
  std::string problem;  // set when a section would not fit its 16-bit size
};

// The file bytes of a dictionary holding words (any order, duplicates
// allowed). The words kept go to kept, sorted as the file holds them.
std::vector<uint8_t> BuildDictionary(const std::vector<DictWord>& words, const DictOptions& options,
                                     const DictTables& tables, DictReport& report,
                                     std::vector<std::string>& kept);
// The same for plain words without information bytes or tables beside them.
std::vector<uint8_t> BuildDictionary(const std::vector<std::string>& words,
                                     const DictOptions& options, DictReport& report,
                                     std::vector<std::string>& kept);

// The engine's word hash (hash below 32749 and a 15-bit check value).
void HashWord(const std::string& w, uint16_t& hash, uint16_t& check);
// The default suggestion methods of a language.
std::vector<std::array<uint8_t, 13>> DefaultMethods(uint8_t language);

}  // namespace dictbuild
