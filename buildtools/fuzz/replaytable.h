// The fuzz targets one replay program holds: the test build compiles each of a folder's targets
// into one program, with its entry and seed functions renamed after it, and a generated table
// lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"

namespace fuzzkit {

struct ReplayTarget {
  const char* name;      // FOLDER_WHAT, the name its findings folder has
  std::string findings;  // tests/data/fuzz/FOLDER_WHAT
  int (*entry)(const uint8_t* data, size_t size);
  void (*seeds)(Seeds& seeds);  // null when the target makes no seeds
};

const std::vector<ReplayTarget>& ReplayTargets();

}  // namespace fuzzkit
