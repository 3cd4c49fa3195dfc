// A test module: a library entry, an exit procedure, an exit-list procedure and
// exports by ordinal and name. It reports its life to the test program through
// the program's own export "TESTLOG".
#include <cstdlib>

#include "platform/module.h"
#include "win/kernel.h"

namespace {

void Log(const char* what) {
  typedef void (*LogProc)(const char*);
  FARPROC p = GetProcAddress(GetModuleHandle("KERNELTESTS"), "TESTLOG");
  if (p) reinterpret_cast<LogProc>(p)(what);
}

void AtExit() {
  Log("exitlist");
}

int16_t LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  Log(instance == platform_ThisModule() ? "entry" : "entry with a wrong handle");
  std::atexit(AtExit);
  return 1;
}

int16_t Wep(int16_t exitType) {
  Log(exitType == WEP_FREE_DLL ? "wep" : "wep at system exit");
  return 1;
}

}  // namespace

extern "C" int32_t ADDTWO(int32_t a, int32_t b) {
  return a + b;
}
extern "C" HINSTANCE MYINSTANCE(void) {
  return platform_ThisModule();
}
// Throws to a Catch buffer of its caller, as a translator module does.
extern "C" void THROWTO(int16_t* catchBuf, int16_t value) {
  Throw(catchBuf, value);
}

namespace {
const platform::ExportEntry kExports[] = {
    {1, "ADDTWO", platform::AsExport(&ADDTWO)},
    {7, "MyInstance", platform::AsExport(&MYINSTANCE)},
    {8, "THROWTO", platform::AsExport(&THROWTO)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, LibMain, Wep)
