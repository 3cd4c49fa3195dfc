// libFuzzer target: the template reader over any bytes.
#include <cstddef>
#include <cstdint>

#include "dialoglib/tests/template_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quilmartest::FuzzTemplateReader(data, size);
  return 0;
}
