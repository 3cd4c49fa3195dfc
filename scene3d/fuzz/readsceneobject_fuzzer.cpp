// libFuzzer entry: the scene reader over mutated chunk streams.
#include <cstddef>
#include <cstdint>

#include "scene3d/fuzz/scenefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return scene3d::RunSceneReaderInput(data, size);
}
