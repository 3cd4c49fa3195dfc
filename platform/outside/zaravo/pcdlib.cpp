// PCDLIB.DLL: the Photo CD library of the bitmap filter library. It reads the largest
// uncompressed image of a Photo CD image pack into a frame.
#include "platform/module.h"
#include "platform/outside/bitmaplib.h"
#include "platform/outside/zaravo/codecs.h"

extern "C" {

void* PcdReadFile(const char* fileName, ZvMessageProc message) {
  return zaravo::ReadFileAsFrame(fileName, &zaravo::ReadPhotoCd, "Photo CD", message);
}

}  // extern "C"

namespace {

using platform::AsExport;

const platform::ExportEntry kExports[] = {
    {0, kPhotoCdReadEntry, AsExport(&PcdReadFile)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
