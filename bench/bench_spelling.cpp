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
#include <utility>
#include <vector>

#include "bench_timing.h"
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
  std::vector<bool> fromHunspell;  // a word of en_US's own list (all its affixed forms)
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
    std::vector<std::string> hunspellWords = ReadLines(HUNSPELL_WORDS);
    std::sort(hunspellWords.begin(), hunspellWords.end());
    for (const std::string& w : list.ansi) {
      list.utf8.push_back(platform::AnsiToUtf8(w));
      list.fromHunspell.push_back(
          std::binary_search(hunspellWords.begin(), hunspellWords.end(), list.utf8.back()));
    }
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

// The engine over the installed dictionary; null (the state told why) when it does not open.
auto OpenEngine(benchmark::State& state)
    -> decltype(spelling::CreateSpeller(std::declval<spelling::SpellerConfig&>(), 0)) {
  const char* path = "C:\\TEMP\\QLAM9150.DCT";
  if (!InstallDictionary(path)) {
    state.SkipWithError("no QLAM9150.DCT");
    return nullptr;
  }
  spelling::SpellerConfig config;
  config.language = 16;
  config.mainPath = path;
  auto speller = spelling::CreateSpeller(config, 0);
  if (!speller || !speller->open) {
    state.SkipWithError("the dictionary does not open");
    return nullptr;
  }
  return speller;
}

bool LoadNuspell(nuspell::Dictionary& dictionary, benchmark::State& state) {
  try {
    dictionary.load_aff_dic(std::filesystem::path(HUNSPELL_AFF));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
  return true;
}

void BM_EngineVerify(benchmark::State& state) {
  auto speller = OpenEngine(state);
  if (!speller) return;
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
  if (!LoadNuspell(dictionary, state)) return;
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

// The engine and nuspell round by round over the same list. speed is nuspell's median time
// over the engine's (above 1: the engine checks more words a second). The words the two judge
// otherwise are counted, with a few examples, and apart those of en_US's own list: the engine's
// list also holds the system word list's words, which nuspell does not know.
void BM_EngineVerifyAgainstNuspell(benchmark::State& state) {
  auto speller = OpenEngine(state);
  if (!speller) return;
  nuspell::Dictionary dictionary;
  if (!LoadNuspell(dictionary, state)) return;
  const WordList& list = Words();
  auto engineSays = [&](const std::string& w) {
    speller->requestCode = spelling::SPREQ_VERIFY;
    return spelling::RunSpellerRequest(w.c_str(), *speller) == spelling::SPRES_FOUND;
  };
  // One-letter words: the checker passes over them before it asks the dictionary, which
  // holds none; they are counted apart.
  size_t differ = 0, differInHunspell = 0, oneLetter = 0;
  std::string examples, hunspellExamples;
  int shown = 0, hunspellShown = 0;
  for (size_t i = 0; i < list.ansi.size(); ++i) {
    const bool ours = engineSays(list.ansi[i]), theirs = dictionary.spell(list.utf8[i]);
    if (ours == theirs) continue;
    if (list.utf8[i].size() < 2) {
      ++oneLetter;
      continue;
    }
    ++differ;
    const std::string example = list.utf8[i] + (ours ? " (engine yes)" : " (nuspell yes)");
    if (shown++ < 6) examples += (examples.empty() ? "" : ", ") + example;
    if (list.fromHunspell[i]) {
      ++differInHunspell;
      if (hunspellShown++ < 6) hunspellExamples += (hunspellExamples.empty() ? "" : ", ") + example;
    }
  }
  size_t accepted = 0;
  auto engine = [&] {
    accepted = 0;
    for (const std::string& w : list.ansi) accepted += engineSays(w);
    benchmark::DoNotOptimize(accepted);
  };
  auto nuspell = [&] {
    accepted = 0;
    for (const std::string& w : list.utf8) accepted += dictionary.spell(w);
    benchmark::DoNotOptimize(accepted);
  };
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(engine, nuspell);
  const double wall = rounds.WallRatio(), cpu = rounds.CpuRatio();
  state.counters["speed"] = wall > 0 ? 1 / wall : 0;
  state.counters["cpu_speed"] = cpu > 0 ? 1 / cpu : 0;
  state.counters["worst_round_speed"] = rounds.WorstRatio() > 0 ? 1 / rounds.WorstRatio() : 0;
  state.counters["differ"] = double(differ);
  state.counters["differ_in_en_US"] = double(differInHunspell);
  std::printf(
      "spelling %zu words: %.2fx nuspell's words/s (cpu %.2fx, worst round %.2fx; aim 1.5x); "
      "%zu judged otherwise (%.2f%%), e.g. %s; %zu of them en_US's own words%s%s; %zu "
      "one-letter words apart\n",
      list.ansi.size(), wall > 0 ? 1 / wall : 0, cpu > 0 ? 1 / cpu : 0,
      rounds.WorstRatio() > 0 ? 1 / rounds.WorstRatio() : 0, differ,
      100.0 * double(differ) / double(list.ansi.size()), examples.c_str(), differInHunspell,
      hunspellExamples.empty() ? "" : ": ", hunspellExamples.c_str(), oneLetter);
  bench::PrintRatio("bench_spelling", "spell-check 200,000 words / nuspell, words a second", rounds,
                    ">= 1.5", true);
}
BENCHMARK(BM_EngineVerifyAgainstNuspell)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
