// dictbuild: writes a main dictionary of the spelling engine from word lists.
//   dictbuild --language 16 --out QLAM9150.DCT [--words-out LIST] [--block-size 512] LIST...
// Each LIST is UTF-8, one word a line; words outside Windows-1252 or longer than
// 63 letters are dropped. LIST-out receives the kept words in Windows-1252.
//   dictbuild --language 5 --aff fr.aff --dic fr.dic --out FILE [--words-out LIST]
//             [--derived-out LIST]
// expands a hunspell dictionary itself and writes the language's rule tables;
// LIST receives the stored words, the derived list the forms the engine's
// rules reach (elided prefixes, clitics).
//   dictbuild --hyphenation --language 16 --patterns hyph_en_US.dic --words LIST --out FILE.HPH
//             [--train-out LIST] [--held-out LIST] [--must-break WORD,WORD]
// learns a hyphenation dictionary from libhyphen's breaks on the words of LIST.
//   dictbuild --filter-dic IN.dic IN.aff OUT.dic
// copies a hunspell word file without the entries that stand only inside
// compounds or are forbidden, before the file is expanded.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "affixes.h"
#include "buildtools/rescomp/text.h"
#include "dictwriter.h"
#include "hyphbuild.h"
#include "languages.h"

namespace {

// Appends to lines without clearing it first, and returns false only when the file cannot be
// opened. Blank lines stay in as empty strings, so callers skip them themselves, and a fresh
// vector holds the file's first line at index 0, which FilterDic relies on.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // getline splits at the line feed alone, so the carriage return of a CRLF file is still there
    // and goes together with trailing blanks.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// The Windows-1252 form of a UTF-8 word; false when a character has none.
bool ToAnsi(const std::string& utf8, std::string& ansi) {
  ansi.clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    // Nothing else in the loop moves pos, so the decoder has to advance it. On failure ansi keeps
    // the characters converted so far, and its content counts only when the result is true.
    if (!rescomp::DecodeUtf8(utf8, pos, cp)) return false;
    const int b = rescomp::ToWindows1252(cp);
    if (b < 0) return false;
    ansi += char(b);
  }
  return true;
}

// Collects the flags the affix file gives to the two kinds of unwanted entry, then copies the word
// file's lines that carry none of them. The affix file is only read; entries are copied with their
// flags unchanged.
int FilterDic(const std::string& dic, const std::string& aff, const std::string& out) {
  std::vector<std::string> affLines;
  std::vector<std::string> dicLines;
  if (!ReadLines(aff, affLines) || !ReadLines(dic, dicLines) || dicLines.empty()) {
    std::cerr << "dictbuild: cannot read " << dic << " or " << aff << "\n";
    return 1;
  }
  std::set<char> dropped;
  for (const std::string& l : affLines) {
    // Each key ends in its space, so the byte at the key's length is the flag: "ONLYINCOMPOUND c"
    // adds 'c'. A line with nothing after the space is passed over.
    for (const char* key : {"ONLYINCOMPOUND ", "FORBIDDENWORD "})
      if (l.rfind(key, 0) == 0 && l.size() > std::strlen(key)) dropped.insert(l[std::strlen(key)]);
  }
  std::vector<std::string> keep;
  for (size_t i = 1; i < dicLines.size(); ++i) {
    const std::string& l = dicLines[i];
    if (l.empty()) continue;
    const size_t slash = l.find('/');
    bool drop = false;
    // The flags run from the slash to the first blank, where other fields may follow. With 'c' in
    // the set, "mot/Sc po:noun" is dropped for its c, while a c in the later field would not
    // matter. An entry without a slash has no flags and stays.
    if (slash != std::string::npos)
      for (size_t j = slash + 1; j < l.size() && l[j] != ' ' && l[j] != '\t'; ++j)
        drop |= dropped.count(l[j]) != 0;
    if (!drop) keep.push_back(l);
  }
  std::ofstream o(out, std::ios::binary);
  // The count is written anew because dropped entries and blank lines make the old one too high.
  o << keep.size() << "\n";
  for (const std::string& l : keep) o << l << "\n";
  return o ? 0 : 1;
}

bool WriteList(const std::string& path, const std::vector<std::string>& words) {
  std::ofstream list(path, std::ios::binary);
  for (const std::string& w : words) list << w << "\n";
  return bool(list);
}

// Loads the affix and word files, lets BuildLanguage expand them into words, rule tables and
// counts, and passes these to BuildDictionary. options is a copy, so changing the category here
// does not reach the caller. Returns 0, or 1 after a message.
int BuildFromHunspell(const std::string& aff, const std::string& dic,
                      dictbuild::DictOptions options, const std::string& outPath,
                      const std::string& wordsOut, const std::string& derivedOut,
                      std::chrono::steady_clock::time_point started) {
  dictbuild::AffixFile files;
  std::string error;
  if (!files.Load(aff, dic, error)) {
    std::cerr << "dictbuild: " << error << "\n";
    return 1;
  }
  dictbuild::LanguageBuild build;
  dictbuild::BuildLanguage(files, options.language, build);
  // The category bits of every language but English suit the options 64
  // and 128 alike.
  if (options.language != 16) options.category = 0xC0;
  dictbuild::DictReport report;
  std::vector<std::string> kept;
  const std::vector<uint8_t> bytes =
      dictbuild::BuildDictionary(build.words, options, build.tables, report, kept);
  // Checked before the output is opened, so a failed build leaves an existing file at outPath as
  // it was.
  if (!report.problem.empty()) {
    std::cerr << "dictbuild: " << report.problem << "\n";
    return 1;
  }
  // Words in partsOnly are stored in the dictionary but left out of the word list.
  std::vector<std::string> words;
  for (const std::string& w : kept)
    if (!build.partsOnly.count(w)) words.push_back(w);
  std::ofstream out(outPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // An empty path means that list was not asked for. The lists are written only once the
  // dictionary's own stream is good.
  if (!out || (!wordsOut.empty() && !WriteList(wordsOut, words)) ||
      (!derivedOut.empty() && !WriteList(derivedOut, build.derived))) {
    std::cerr << "dictbuild: cannot write " << outPath << "\n";
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "dictbuild: language %u: %zu entries, %zu forms (%zu only inside compounds, %zu forbidden, "
      "%zu too long); %zu words stored (%zu homographs beyond three, %zu inexact capitals), "
      "%zu reached through the rules; %zu rule words (%zu lost), %zu compound beginnings "
      "(%zu lost), %zu letter groups; %zu blocks, %zu bytes in %.1f s\n",
      unsigned(options.language), files.Entries(), build.forms, build.compoundOnly, build.forbidden,
      build.outside, report.words, report.droppedHomographs, report.inexactCapitals,
      build.derivedTotal, report.ruleWords, report.ruleWordsLost, report.beginnings,
      report.beginningsLost, report.letterGroups, report.blocks, report.bytes, seconds);
  return 0;
}

}  // namespace

// The first argument picks the mode. Anything but a complete --filter-dic or a --hyphenation goes
// through the general option loop below. Exit status 2 means a bad command line, 1 a failed read,
// build or write.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--filter-dic") return FilterDic(args[1], args[2], args[3]);
  if (!args.empty() && args[0] == "--hyphenation") {
    dictbuild::HyphenationBuild build;
    // Options come strictly in pairs here, so the loop steps by two and a last option without a
    // value is not looked at.
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
      const std::string& a = args[i];
      const std::string& v = args[i + 1];
      if (a == "--language")
        build.language = std::stoi(v);
      else if (a == "--patterns")
        build.patterns = v;
      else if (a == "--words")
        build.words = v;
      else if (a == "--out")
        build.out = v;
      else if (a == "--train-out")
        build.trainOut = v;
      else if (a == "--held-out")
        build.heldOut = v;
      else if (a == "--must-break")
        build.mustBreak = v;
    }
    if (build.patterns.empty() || build.words.empty() || build.out.empty()) {
      std::cerr << "usage: dictbuild --hyphenation --language N --patterns HYPH.dic --words LIST "
                   "--out FILE.HPH [--train-out LIST] [--held-out LIST] [--must-break W,W]\n";
      return 2;
    }
    return dictbuild::BuildHyphenationDictionary(build);
  }
  dictbuild::DictOptions options;
  std::string outPath;
  std::string wordsOut;
  std::string derivedOut;
  std::string affPath;
  std::string dicPath;
  std::string suggestAff;
  std::string suggestDic;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so that the loop does not mistake an option's
    // value for an input list. At the end of the line it gives an empty string.
    auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
    if (a == "--language")
      options.language = uint8_t(std::stoi(value()));
    else if (a == "--out")
      outPath = value();
    else if (a == "--words-out")
      wordsOut = value();
    else if (a == "--derived-out")
      derivedOut = value();
    else if (a == "--aff")
      affPath = value();
    else if (a == "--dic")
      dicPath = value();
    else if (a == "--suggest-aff")
      suggestAff = value();
    else if (a == "--suggest-dic")
      suggestDic = value();
    else if (a == "--block-size")
      options.blockSize = uint16_t(std::stoi(value()));
    else
      inputs.push_back(a);
  }
  // The two emptiness tests are equal when neither source is given or both are, so exactly one of
  // LIST and --aff must be present: "--aff fr.aff" together with a list ends here.
  if (outPath.empty() || (inputs.empty() == affPath.empty()) ||
      (options.blockSize != 64 && options.blockSize != 128 && options.blockSize != 256 &&
       options.blockSize != 512 && options.blockSize != 1024)) {
    std::cerr
        << "usage: dictbuild --language N --out FILE [--words-out FILE] "
           "[--block-size 64|128|256|512|1024] [--suggest-aff AFF --suggest-dic DIC] LIST...\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  if (!affPath.empty())
    return BuildFromHunspell(affPath, dicPath, options, outPath, wordsOut, derivedOut, started);
  std::vector<std::string> words;
  size_t outside = 0;
  for (const std::string& path : inputs) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
      std::cerr << "dictbuild: cannot read " << path << "\n";
      return 1;
    }
    for (const std::string& l : lines) {
      if (l.empty()) continue;
      std::string ansi;
      // The limit applies to the converted form, one byte a letter, so an é counts once although
      // UTF-8 needs two bytes for it.
      bool plain = ToAnsi(l, ansi) && ansi.size() <= 63;
      // Blanks, control characters and the slash rule a word out. The casts matter where char is
      // signed: é (0xE9) would be negative and fail the comparison with a space. After a failed
      // conversion this walks a partial word, but plain can no longer become true.
      for (char ch : ansi) plain &= uint8_t(ch) > ' ' && ch != '/' && uint8_t(ch) != 0x7F;
      if (!plain) {
        ++outside;
        continue;
      }
      words.push_back(ansi);
    }
  }
  dictbuild::DictReport report;
  std::vector<std::string> kept;
  std::vector<uint8_t> bytes;
  // Without --suggest-aff the words go in alone. With it, SuggestionTables fills the tables from
  // the affix file, and each word is wrapped in a DictWord with nothing but its text set.
  if (suggestAff.empty()) {
    bytes = dictbuild::BuildDictionary(words, options, report, kept);
  } else {
    // The suggestions' tables come from the affix file the list was expanded from.
    dictbuild::AffixFile files;
    std::string error;
    if (!files.Load(suggestAff, suggestDic, error)) {
      std::cerr << "dictbuild: " << error << "\n";
      return 1;
    }
    dictbuild::DictTables tables;
    dictbuild::SuggestionTables(files, options.language, tables);
    std::vector<dictbuild::DictWord> plain;
    plain.reserve(words.size());
    for (const std::string& w : words) plain.push_back(dictbuild::DictWord{w, {}, 0});
    bytes = dictbuild::BuildDictionary(plain, options, tables, report, kept);
    if (!report.problem.empty()) {
      std::cerr << "dictbuild: " << report.problem << "\n";
      return 1;
    }
  }
  std::ofstream out(outPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::cerr << "dictbuild: cannot write " << outPath << "\n";
    return 1;
  }
  // kept comes from BuildDictionary, so this lists what was stored rather than what was read.
  if (!wordsOut.empty()) {
    std::ofstream list(wordsOut, std::ios::binary);
    for (const std::string& w : kept) list << w << "\n";
    if (!list) {
      std::cerr << "dictbuild: cannot write " << wordsOut << "\n";
      return 1;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // outside was counted while reading the lists; the other counts come from the builder's report.
  std::printf(
      "dictbuild: %zu words (%zu dropped: outside Windows-1252 or too long; %zu homographs beyond "
      "three; %zu with capitals the coding cannot give exactly), %zu blocks, %zu pair codes, "
      "%zu quick words, %zu bytes in %.1f s\n",
      report.words, outside, report.droppedHomographs, report.inexactCapitals, report.blocks,
      report.pairCodes, report.quickWords, report.bytes, seconds);
  return 0;
}
