// What the catalog's fuzz targets share: an input's bytes written as a file of the simulated
// drive C:.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "buildtools/fuzz/fuzzkit.h"

namespace catalogfuzz {

// dosName is relative to C:\ with forward slashes ("INSTALL/MANIFEST.BIN").
inline void PutDriveCFile(const std::string& dosName, std::string_view bytes) {
  const std::string path = fuzzkit::Home() + "/drive_c/" + dosName;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace catalogfuzz
