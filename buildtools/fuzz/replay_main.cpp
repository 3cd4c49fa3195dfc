// The replay of a folder's fuzz targets in the test build: each target's seeds and
// every input under tests/data/fuzz/NAME/ go through that target's entry function,
// each as a test of its own in the suite fuzz_NAME. Under the sanitizers a replay also fails when
// one input holds more than the fuzz build allows at a time (256 MiB of heap), so an input that
// once ran out of memory keeps failing until it is fixed; the time limit is looser than the fuzz
// build's because this build is not optimised.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "buildtools/fuzz/replaytable.h"

extern "C" {
// Present when the sanitizer runtime is linked in.
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

constexpr size_t kHeapLimit = size_t(256) << 20;
constexpr double kSecondsLimit = 20.0;

bool g_counting = false;
size_t g_live = 0, g_peak = 0;

void OnMalloc(const volatile void*, size_t size) {
  if (!g_counting) return;
  g_live += size;
  g_peak = std::max(g_peak, g_live);
}

void OnFree(const volatile void* p) {
  if (!g_counting || !p) return;
  size_t size = __sanitizer_get_allocated_size(p);
  g_live = size > g_live ? 0 : g_live - size;
}

// A test name from a file name: gtest filters read '-', '.' and ':' themselves.
std::string TestName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class Replay : public testing::Test {
 public:
  Replay(int (*entry)(const uint8_t*, size_t), std::string bytes)
      : m_entry(entry), m_bytes(std::move(bytes)) {}

  void TestBody() override {
    // An exactly sized copy, so that a read past the end is caught.
    std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<size_t>(m_bytes.size(), 1)]);
    std::copy(m_bytes.begin(), m_bytes.end(), data.get());
    g_live = g_peak = 0;
    g_counting = true;
    auto start = std::chrono::steady_clock::now();
    m_entry(data.get(), m_bytes.size());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_counting = false;
    EXPECT_LE(g_peak, kHeapLimit) << "heap held at once by one input";
    EXPECT_LE(seconds, kSecondsLimit) << "seconds for one input";
  }

 private:
  int (*m_entry)(const uint8_t*, size_t);
  std::string m_bytes;
};

void Register(const fuzzkit::ReplayTarget& target, const std::string& name, std::string bytes) {
  const std::string suite = std::string("fuzz_") + target.name;
  testing::RegisterTest(suite.c_str(), TestName(name).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                        [entry = target.entry, bytes = std::move(bytes)]() -> testing::Test* {
                          return new Replay(entry, bytes);
                        });
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fuzzkit::Start();
  if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size)
    __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);

  for (const fuzzkit::ReplayTarget& target : fuzzkit::ReplayTargets()) {
    fuzzkit::Seeds seeds;
    if (target.seeds) target.seeds(seeds);
    for (fuzzkit::Seed& s : seeds) Register(target, "seed_" + s.name, std::move(s.bytes));

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(target.findings, ec))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      Register(target, "finding_" + f.filename().string(), std::move(bytes));
    }
  }
  return RUN_ALL_TESTS();
}
