// Runs the fuzz target's body over the writer's seeds and over every input kept in
// tests/data/fuzz/scene3d_readsceneobject/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scene3d/fuzz/scenefuzz.h"

namespace scene3d {
namespace {

TEST(SceneReaderReplay, SeedsRunClean) {
  const auto seeds = MakeSceneReaderSeeds();
  // An empty list would let the loop below pass without running a single input, so it ends the
  // test.
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) EXPECT_EQ(RunSceneReaderInput(seed.data(), seed.size()), 0);
}

TEST(SceneReaderReplay, KeptInputsRunClean) {
  const std::filesystem::path dir =
      std::filesystem::path(INKSTRA_TEST_DATA) / "fuzz" / "scene3d_readsceneobject";
  // Fatal because directory_iterator throws on a path that does not exist, which would hide the
  // path printed here.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // EXPECT lets the loop go on after a failure, so the trace has to name the input that failed.
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(RunSceneReaderInput(bytes.data(), bytes.size()), 0);
    ++count;
  }
  // A directory without regular files would otherwise count as a pass.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace scene3d
