// A test module that bumps the counter of its own copy of the counter library.
#include "counter.h"
#include "platform/module.h"

extern "C" int32_t BUMP(void) {
  return BumpCounter();
}

namespace {
const platform::ExportEntry kExports[] = {{1, "BUMP", platform::AsExport(&BUMP)}};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
