// Seeded random text from the alphabets the parsers care about, for runs that
// feed every parser and the formatter text they were never meant to see. The
// sanitizers check that nothing is read or written outside a buffer; each run
// checks that its results stay in range.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/platform.h"

namespace foundation::test {

inline std::string RandomText(std::mt19937& rng, const char* alphabet, size_t maxLength) {
  const size_t n = std::strlen(alphabet);
  std::string s(rng() % (maxLength + 1), ' ');
  for (char& c : s) c = alphabet[rng() % n];
  return s;
}

// One run per seed. Odd seeds run under the two-byte code page, where "\x82" is
// a lead byte.
class HostileSeeds : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (GetParam() % 2) platform::SetAnsiCodePageForTests(932);
  }
  void TearDown() override { platform::SetAnsiCodePageForTests(1252); }
};

inline std::string SeedName(const testing::TestParamInfo<int>& info) {
  return "Seed" + std::to_string(info.param) + (info.param % 2 ? "TwoByte" : "OneByte");
}

}  // namespace foundation::test
