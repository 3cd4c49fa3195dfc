// A stand-in of the rendering library for the scene conversion tests, steered through
// section [FakeRender] of onx.ini: Version is what its version entry answers (hexadecimal),
// Result names a file whose bytes its conversion entry hands back in a new block (none: it
// answers 0). It records each call in Calls ("V" version, "C" conversion) and writes the
// block it was given to the file Input names.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/module.h"
#include "win/kernel.h"

namespace {

constexpr char kSection[] = "FakeRender";
constexpr char kIni[] = "onx.ini";

std::string Setting(const char* key) {
  char value[260] = "";
  GetPrivateProfileString(kSection, key, "", value, sizeof value, kIni);
  return value;
}

void Record(char call) {
  const std::string calls = Setting("Calls") + call;
  WritePrivateProfileString(kSection, "Calls", calls.c_str(), kIni);
}

}  // namespace

extern "C" uint32_t GetONXRenderVersion(void) {
  Record('V');
  return uint32_t(std::strtoul(Setting("Version").c_str(), nullptr, 16));
}

extern "C" HGLOBAL ReadAndConvert3DScene(HGLOBAL symbols) {
  Record('C');
  const std::string input = Setting("Input");
  if (!input.empty() && symbols) {
    HFILE out = _lcreat(input.c_str(), 0);
    if (out != HFILE_ERROR) {
      const void* bytes = GlobalLock(symbols);
      _lwrite(out, bytes, UINT(GlobalSize(symbols)));
      GlobalUnlock(symbols);
      _lclose(out);
    }
  }
  const std::string result = Setting("Result");
  if (result.empty()) return 0;
  HFILE in = _lopen(result.c_str(), OF_READ);
  if (in == HFILE_ERROR) return 0;
  const LONG size = _llseek(in, 0, 2);
  _llseek(in, 0, 0);
  HGLOBAL block = size > 0 ? GlobalAlloc(GMEM_MOVEABLE, DWORD(size)) : 0;
  if (block) {
    _lread(in, GlobalLock(block), UINT(size));
    GlobalUnlock(block);
  }
  _lclose(in);
  return block;
}

namespace {
const platform::ExportEntry kExports[] = {
    {1, "GetONXRenderVersion", platform::AsExport(&GetONXRenderVersion)},
    {2, "ReadAndConvert3DScene", platform::AsExport(&ReadAndConvert3DScene)}};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
