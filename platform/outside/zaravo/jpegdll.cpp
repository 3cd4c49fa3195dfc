// JPEG_DLL.DLL: the JPEG library of the bitmap filter library. It reads a JPEG file into a
// frame and writes a frame into a JPEG file, telling failures through the message callback.
#include <string>

#include "platform/module.h"
#include "platform/outside/bitmaplib.h"
#include "platform/outside/zaravo/codecs.h"

extern "C" {

void* JpegReadFile(const char* fileName, ZvMessageProc message) {
  return zaravo::ReadFileAsFrame(fileName, &zaravo::ReadJpeg, "JPEG", message);
}

int16_t JpegWriteFile(const void* frame, const char* fileName, int16_t quality,
                      ZvMessageProc message) {
  zaravo::Image image;
  zaravo::Bytes bytes;
  if (zaravo::ImageFromFrame(frame, image) && zaravo::WriteJpeg(image, quality, bytes) &&
      zaravo::WriteWholeFile(fileName, bytes))
    return 1;
  if (message) message('I', "The JPEG file was not written.");
  return 0;
}

}  // extern "C"

namespace {

using platform::AsExport;

const platform::ExportEntry kExports[] = {
    {0, kJpegReadEntry, AsExport(&JpegReadFile)},
    {0, kJpegWriteEntry, AsExport(&JpegWriteFile)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
