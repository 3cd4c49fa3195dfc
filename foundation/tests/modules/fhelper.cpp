// A helper library for the binding tests: it remembers the error mode it was
// loaded under and adds two numbers.
#include "platform/module.h"
#include "win/kernel.h"

namespace {

UINT g_loadErrorMode = 0xFFFF;

int16_t LibMain(HINSTANCE, WORD, WORD, LPSTR) {
  g_loadErrorMode = SetErrorMode(0);
  SetErrorMode(g_loadErrorMode);
  return 1;
}

}  // namespace

extern "C" UINT LOADERRORMODE(void) {
  return g_loadErrorMode;
}
extern "C" int32_t ADDTWO(int32_t a, int32_t b) {
  return a + b;
}

namespace {
const platform::ExportEntry kExports[] = {{1, "LOADERRORMODE", platform::AsExport(&LOADERRORMODE)},
                                          {2, "ADDTWO", platform::AsExport(&ADDTWO)}};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, LibMain, nullptr)
