// A graphics export filter whose output format is the CGM itself: the metafile that the
// CGI library hands over is written to the output file as it is. Its set-up is a handle
// with nothing behind it, and its set-up dialog has nothing to set.
#include <cstdint>

#include "platform/module.h"
#include "platform/outside/cgi.h"
#include "platform/outside/translator.h"
#include "win/windows.h"

namespace {
uint16_t g_lastSetup = 0;
}  // namespace

extern "C" {

uint16_t CREATESETUP(uint16_t, int16_t, int16_t, const char*, const char*) {
  g_lastSetup = uint16_t(g_lastSetup % 0x7FFF + 1);
  return g_lastSetup;
}

int16_t EDITSETUP(uint16_t setup, int16_t, int16_t, HWND) { return setup ? 1 : 0; }

int16_t DESTROYSETUP(uint16_t setup) { return setup ? 1 : 0; }

int16_t EXPORTCGM(const uint8_t* metafile, uint32_t size, const char* outputFile) {
  if (!metafile || !size || !outputFile || !*outputFile) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(outputFile, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return 0;
  const bool ok =
      _hwrite(file, reinterpret_cast<const char*>(metafile), LONG(size)) == LONG(size);
  _lclose(file);
  return ok ? 1 : 0;
}

}  // extern "C"

namespace {
using platform::AsExport;
const platform::ExportEntry kExports[] = {
    {0, FLT_CREATE_SETUP, AsExport(&CREATESETUP)},
    {0, FLT_EDIT_SETUP, AsExport(&EDITSETUP)},
    {0, FLT_DESTROY_SETUP, AsExport(&DESTROYSETUP)},
    {0, FLT_EXPORT_CGM, AsExport(&EXPORTCGM)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
