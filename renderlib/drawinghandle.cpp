// The drawing handle: loading a drawing file into a drawing the library holds, saving it
// back, freeing it, and the version query.
#include <memory>

#include "foundation/alloc.h"
#include "nativefile/drawingfile.h"
#include "nativefile/savedocument.h"
#include "renderlib/handletable.h"
#include "renderlib/include/trellic.h"
#include "renderlib/pageaccess.h"
#include "renderlib/renderlibapp.h"

namespace {

// The compressed block form, as every drawing the library saves.
constexpr uint32_t kSaveMethodAndFlags = 0x30000000;

}  // namespace

extern "C" {

DWORD GETONXRENDERVERSION(void) {
  return renderlib::kRenderLibraryVersion;
}

HDRAWING LOADDRAWING(LPCSTR path) {
  if (!path || !*path) return 0;
  std::unique_ptr<document::CDrawing> drawing = foundation::TryNew<document::CDrawing>();
  if (!drawing) return 0;
  if (!foundation::TryAllocate([&] { drawing->SetFileName(path); })) return 0;
  if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing)) return 0;
  // A file whose page list did not read is no drawing to page through or draw.
  if (!renderlib::FindPageList(*drawing)) return 0;
  return renderlib::Handles().AddDrawing(std::move(drawing));
}

BOOL SAVEDRAWING(HDRAWING drawing, DWORD) {
  const document::CDrawing* d = renderlib::Handles().FindDrawing(drawing);
  if (!d) return 0;
  // Written beside the file and put in its place only when whole, so that a failure leaves
  // the file as it was.
  return nativefile::WriteDrawingFileSafely(*d, kSaveMethodAndFlags, 0) ? 1 : 0;
}

BOOL FREEDRAWING(HDRAWING drawing) {
  return renderlib::Handles().FreeDrawing(drawing) ? 1 : 0;
}

}  // extern "C"
