// Verification speed of the spelling engine beside hunspell and nuspell in the
// same run, on the same list: the US English dictionary's source words
// shuffled with as many seeded one-edit misspellings (about 200,000 words).
// The engine reads QLAM9150.DCT; hunspell and nuspell read Debian's en_US
// files, from which that dictionary was made.
#include <benchmark/benchmark.h>
#include <hunspell.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nuspell/dictionary.hxx>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "spelling/speller.h"
#include "win/kernel.h"

namespace {

constexpr size_t kSourceWords = 100000;

std::vector<std::string> ReadLines(const char* path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// One random edit: deletion, insertion, substitution or transposition.
std::string Edit(const std::string& w, std::mt19937& rng) {
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string e = w;
  const size_t n = w.size();
  const size_t p = rng() % (n + 1);
  switch (rng() % 4) {
    case 0:
      if (n > 1) e.erase(p % n, 1);
      break;
    case 1:
      e.insert(p, 1, char(letter(rng)));
      break;
    case 2:
      e[p % n] = char(letter(rng));
      break;
    default:
      if (n > 1) std::swap(e[p % (n - 1)], e[p % (n - 1) + 1]);
      break;
  }
  return e;
}

// The list in Windows-1252 for the engine and in UTF-8 for the others.
struct WordList {
  std::vector<std::string> ansi;
  std::vector<std::string> utf8;
};

const WordList& Words() {
  static const WordList s_list = [] {
    WordList list;
    std::vector<std::string> source = ReadLines(QLAM_WORDS);
    std::mt19937 rng(45);
    std::shuffle(source.begin(), source.end(), rng);
    if (source.size() > kSourceWords) source.resize(kSourceWords);
    for (const std::string& w : source) {
      list.ansi.push_back(w);
      list.ansi.push_back(Edit(w, rng));
    }
    std::shuffle(list.ansi.begin(), list.ansi.end(), rng);
    for (const std::string& w : list.ansi) list.utf8.push_back(platform::AnsiToUtf8(w));
    return list;
  }();
  return s_list;
}

// The dictionary copied where the engine's file layer finds it.
bool InstallDictionary(const char* dosPath) {
  std::ifstream in(QLAM_DCT, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  platform::HomeDir();
  const HFILE f = _lcreat(dosPath, 0);
  if (f == HFILE_ERROR) return false;
  const bool ok = _hwrite(f, bytes.data(), LONG(bytes.size())) == LONG(bytes.size());
  _lclose(f);
  return ok;
}

void BM_EngineVerify(benchmark::State& state) {
  const char* path = "C:\\TEMP\\QLAM9150.DCT";
  if (!InstallDictionary(path)) {
    state.SkipWithError("no QLAM9150.DCT");
    return;
  }
  spelling::SpellerConfig config;
  config.language = 16;
  config.mainPath = path;
  auto speller = spelling::CreateSpeller(config, 0);
  if (!speller || !speller->open) {
    state.SkipWithError("the dictionary does not open");
    return;
  }
  const std::vector<std::string>& words = Words().ansi;
  size_t accepted = 0;
  for (auto _ : state) {
    accepted = 0;
    for (const std::string& w : words) {
      speller->requestCode = spelling::SPREQ_VERIFY;
      accepted += spelling::RunSpellerRequest(w.c_str(), *speller) == spelling::SPRES_FOUND;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations() * words.size()));
  state.counters["accepted"] = double(accepted);
}
BENCHMARK(BM_EngineVerify)->Unit(benchmark::kMillisecond);

void BM_HunspellSpell(benchmark::State& state) {
  Hunhandle* h = Hunspell_create(HUNSPELL_AFF, HUNSPELL_DIC);
  const std::vector<std::string>& words = Words().utf8;
  size_t accepted = 0;
  for (auto _ : state) {
    accepted = 0;
    for (const std::string& w : words) accepted += Hunspell_spell(h, w.c_str()) != 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations() * words.size()));
  state.counters["accepted"] = double(accepted);
  Hunspell_destroy(h);
}
BENCHMARK(BM_HunspellSpell)->Unit(benchmark::kMillisecond);

void BM_NuspellSpell(benchmark::State& state) {
  nuspell::Dictionary dictionary;
  try {
    dictionary.load_aff_dic(std::filesystem::path(HUNSPELL_AFF));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const std::vector<std::string>& words = Words().utf8;
  size_t accepted = 0;
  for (auto _ : state) {
    accepted = 0;
    for (const std::string& w : words) accepted += dictionary.spell(w);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * words.size()));
  state.counters["accepted"] = double(accepted);
}
BENCHMARK(BM_NuspellSpell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
