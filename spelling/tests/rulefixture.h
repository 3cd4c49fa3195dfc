// Small dictionaries for the word-rule tests, written by the dictionary
// builder's table writer: a few words with their information bytes, the rule
// words and compound tables a test needs, opened as a speller session.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildtools/dictbuild/dictwriter.h"
#include "spelling/speller.h"
#include "spelling/tests/dictfixture.h"

namespace spelling::test {

struct RuleDictionary {
  uint8_t language = 16;
  uint16_t options = 128;
  std::vector<dictbuild::DictWord> words;
  dictbuild::DictTables tables;

  explicit RuleDictionary(uint8_t lang, uint16_t opts = 128) : language(lang), options(opts) {
    tables.methods = dictbuild::DefaultMethods(lang);
  }
  // A word with up to two information bytes.
  void Add(const std::string& text, std::vector<uint8_t> info = {}) {
    words.push_back(dictbuild::DictWord{text, std::move(info), 0});
  }
  void Rule(const std::string& text, uint16_t classWord, bool prefix = false) {
    tables.ruleWords.push_back({text, classWord, prefix});
  }
  std::vector<uint8_t> Bytes() const {
    dictbuild::DictOptions o;
    o.language = language;
    o.blockSize = 256;
    o.category = language == 16 ? 0x80 : 0xC0;
    o.quickSlots = 64;
    dictbuild::DictReport report;
    std::vector<std::string> kept;
    return dictbuild::BuildDictionary(words, o, tables, report, kept);
  }
  std::unique_ptr<SpellerSession> Open(const std::string& name = "RULES.DCT") const {
    const std::string path = WriteDictionary(Bytes(), name);
    SpellerConfig config;
    config.language = language;
    config.options = options;
    config.mainPath = path.c_str();
    auto s = CreateSpeller(config, 0);
    EXPECT_TRUE(s && s->open) << std::hex << (s ? s->status : 0);
    return s;
  }
};

inline uint16_t Verify(SpellerSession& s, const char* token, uint16_t code = SPREQ_VERIFY) {
  s.requestCode = code;
  return RunSpellerRequest(token, s);
}

}  // namespace spelling::test
