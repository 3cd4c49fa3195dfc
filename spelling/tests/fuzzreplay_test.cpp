// Inputs that the fuzz targets of the spelling engine were run on, replayed:
// every saved file under tests/data/fuzz/ for the two targets, and the seeds
// the targets start from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spelling/fuzz/fuzztargets.h"
#include "spelling/tests/dictfixture.h"

namespace spelling {
namespace {

std::vector<std::vector<uint8_t>> SavedInputs(const std::string& target) {
  std::vector<std::vector<uint8_t>> inputs;
  const std::filesystem::path dir = std::filesystem::path(INKSTRA_TEST_DATA) / "fuzz" / target;
  if (!std::filesystem::is_directory(dir)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

TEST(FuzzReplayTest, MainDictionaries) {
  test::Fixture f;
  f.AddBlock(test::Word(0x40, "McDonald") + test::Word(0x08, "paris"), "mcdo");
  std::vector<std::vector<uint8_t>> inputs = SavedInputs("spelling_dictionary");
  inputs.push_back(f.Bytes());
  std::vector<uint8_t> cut = f.Bytes();
  cut.resize(cut.size() / 2);
  inputs.push_back(cut);
  inputs.push_back({});
  for (const auto& input : inputs) EXPECT_EQ(FuzzMainDictionary(input.data(), input.size()), 0);
}

TEST(FuzzReplayTest, SpellingParts) {
  std::vector<std::vector<uint8_t>> inputs = SavedInputs("spelling_part");
  inputs.push_back({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 'a', 'b', 0});
  inputs.push_back({0xFF, 0xFF});
  inputs.push_back({});
  for (const auto& input : inputs) EXPECT_EQ(FuzzSpellingPart(input.data(), input.size()), 0);
}

}  // namespace
}  // namespace spelling
