// CARVETH.DLL: the hint library. Its data are the hint texts of its resource script;
// its code is only what every library has: the entry procedure, the exit procedure
// and the run time's exported stub.
#include "platform/module.h"
#include "win/kernel.h"

// The library's procedures keep C names: callers find them by ordinal in the loaded
// library, as the exports below give them.
extern "C" {

// The entry procedure: with a local heap the library's data segment need not stay
// locked, so it is unlocked; the load goes on.
int16_t InitHintLibrary(HINSTANCE, WORD, WORD heapSize, LPSTR) {
  if (heapSize) UnlockSegment(UINT(-1));
  return 1;
}

// The exit procedure, ordinal 1: nothing to free.
int16_t WEP(int16_t) {
  return 1;
}

// The run time's stub, ordinal 2: it does nothing.
void ___EXPORTEDSTUB(void) {}

}  // extern "C"

namespace {

const platform::ExportEntry kExports[] = {
    {1, "WEP", platform::AsExport(&WEP)},
    {2, "___EXPORTEDSTUB", platform::AsExport(&___EXPORTEDSTUB)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, InitHintLibrary, WEP)
