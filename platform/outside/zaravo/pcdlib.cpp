// PCDLIB.DLL: the Photo CD library of the bitmap filter library. It reads the largest
// uncompressed image of a Photo CD image pack into a frame.
#include <string>

#include "platform/module.h"
#include "platform/outside/bitmaplib.h"
#include "platform/outside/zaravo/codecs.h"

extern "C" {

void* PcdReadFile(const char* fileName, ZvMessageProc message) {
  zaravo::Bytes bytes;
  zaravo::Image image;
  std::string error;
  if (!zaravo::ReadWholeFile(fileName, bytes)) {
    error = "the file cannot be read";
  } else if (zaravo::ReadPhotoCd(bytes.data(), bytes.size(), image, error)) {
    if (void* frame = zaravo::FrameFromImage(image, 0)) return frame;
    error = "not enough memory";
  }
  if (message)
    message('A',
            (std::string("The Photo CD file ") + (fileName ? fileName : "") + ": " + error + ".")
                .c_str());
  return nullptr;
}

}  // extern "C"

namespace {

using platform::AsExport;

const platform::ExportEntry kExports[] = {
    {0, kPhotoCdReadEntry, AsExport(&PcdReadFile)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
