// Replays the inputs that the template reader's fuzz target kept (under
// tests/data/fuzz/template_reader/), and a spread of mutations of a real
// template, through the same run the fuzz target makes.
#include "dialoglib/tests/template_fuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;

TEST(TemplateFuzz, ReplaysTheKeptInputs) {
  const fs::path dir = fs::path(INKSTRA_TEST_DATA) / "fuzz" / "template_reader";
  int replayed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string bytes = testkit::ReadHostFile(entry.path().string());
    quilmartest::FuzzTemplateReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << dir;
}

TEST(TemplateFuzz, MutationsOfARealTemplateStayInBounds) {
  HINSTANCE self = platform_ThisModule();
  HRSRC r = FindResource(self, MAKEINTRESOURCE(3), MAKEINTRESOURCE(256));
  ASSERT_TRUE(r);
  HGLOBAL h = LoadResource(self, r);
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(h));
  const std::vector<uint8_t> original(p, p + SizeofResource(self, r));
  FreeResource(h);
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> t = original;
    for (int k = 0; k < 1 + round % 4; ++k) t[random() % t.size()] = uint8_t(random());
    t.resize(random() % (t.size() + 1));
    quilmartest::FuzzTemplateReader(t.data(), t.size());
  }
}

}  // namespace
