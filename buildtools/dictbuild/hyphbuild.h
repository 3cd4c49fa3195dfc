// The hyphenation dictionary builder: learns the engine's break patterns from
// the breaks that libhyphen gives with a language's Liang patterns on the
// words of the language, adds whole-word exceptions for what the patterns
// miss, and checks the file it writes with the engine's own pattern code.
#pragma once

#include <string>

namespace dictbuild {

struct HyphenationBuild {
  int language = 16;
  std::string patterns;   // libhyphen's .dic file
  std::string words;      // Windows-1252, one word a line
  std::string out;        // the .HPH file
  std::string trainOut;   // the training words, in the order checked
  std::string heldOut;    // the held-out words
  std::string mustBreak;  // words that must be in the training set, comma-separated
};

// 0 on success; prints a report of the training and held-out agreement.
int BuildHyphenationDictionary(const HyphenationBuild& build);

}  // namespace dictbuild
