// A test module whose library entry refuses to start.
#include "platform/module.h"

namespace {
int16_t LibMain(HINSTANCE, WORD, WORD, LPSTR) {
  return 0;
}
}  // namespace

INKSTRA_MODULE_PROCS(nullptr, LibMain, nullptr)
