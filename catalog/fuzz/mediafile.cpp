// Media files of the catalog: any file opened as a drawing, a metafile or a bitmap image
// without fault; an open one gives its items, its named symbols (the occurrence asked for,
// within the matches) and draws them into a small image.
//
// Input: the kind selector (below 128 a drawing, else a metafile; bitmaps go through the bitmap
// library, slow to start for each file, which is fuzzed on its own), the occurrence, the
// symbol name up to a NUL, then the file.
#include "catalog/mediafile.h"

#include <cstdio>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/byteorder.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/frameimage.h"
#include "imaging/imagerefs.h"
#include "nativefile/fuzz/symbolteardown.h"
#include "win/metafile.h"

namespace {

using namespace catalog;

constexpr int16_t kKinds[2] = {2, MEDIA_METAFILE};
const char* const kNames[2] = {"C:\\FUZZ.DRW", "C:\\FUZZ.WMF"};

std::string HostPath(const char* dosName) {
  return fuzzkit::Home() + "/drive_c/" + (dosName + 3);
}

void Run(const uint8_t* data, size_t size) {
  static const bool engine = [] {
    graphics::AddEngineUser();
    return graphics::CreateStockAttributes();
  }();
  (void)engine;
  fuzzteardown::CInputRegistry registry;
  fuzzkit::Input in(data, size);
  const uint8_t selector = in.U8();
  const uint32_t which = selector < 128 ? 0 : 1;
  const int16_t occurrence = int16_t(in.U8()) - 8;
  const std::string name = in.Text();
  const std::string_view file = in.Rest();
  const std::string path = HostPath(kNames[which]);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  const UINT mode = SetErrorMode(0);
  std::unique_ptr<CMediaFileHolder> holder;
  const int16_t open = OpenMediaFile(kNames[which], kKinds[which], holder);
  FUZZ_CHECK(SetErrorMode(mode) == mode);
  FUZZ_CHECK(holder != nullptr);
  if (!open) {
    FUZZ_CHECK(holder->GetItem(-1, nullptr, 0) == nullptr || which != 0);
  } else {
    const int16_t count = holder->GetItemCount();
    FUZZ_CHECK(count >= 0);
    (void)holder->GetItem(-1, nullptr, 0);
    (void)holder->GetItem(count, nullptr, 0);
    // Metafile pictures are drawn into a small image. Drawings are drawn without a device:
    // the engine's rasteriser fills a shape row by row over its whole extent, however far
    // outside the image, and has targets of its own; here the fit and the walk are what runs.
    imaging::FrameImage frame;
    graphics::CRenderContext ctx;
    const bool drawing = which == 0;
    if (drawing ? (ctx.InitWithoutDevice(), true)
                : imaging::CreateFrameImage(imaging::FRAMETYPE_RGB, 48, 32, 96, frame) &&
                      ctx.InitForImage(imaging::NewFrameImageRef(frame, true), 96, 96)) {
      ctx.SetUnitsPerInch(25400, false);
      (void)holder->DrawItem(ctx, {0, 0, 12700, 8466}, 0, nullptr, 0);
      (void)holder->DrawItem(ctx, {0, 0, 12700, 8466}, -1, name.c_str(), occurrence);
    }
    if (auto* drawingFile = dynamic_cast<CDrawingMediaFile*>(holder->File())) {
      CMediaDrawing& drawing = drawingFile->Drawing();
      const document::CSymbol* found = FindNamedSymbol(name.c_str(), occurrence, true, drawing);
      std::string foundName;
      if (found) {
        FUZZ_CHECK(found->Props().GetPropertyText(document::PROP_NAME, foundName) &&
                   foundName == name);
        FUZZ_CHECK(drawing.found.size() == 1 && drawing.found[0].Get() == found);
      }
      drawing.found.clear();
      (void)holder->GetItem(0, nullptr, 0);
      (void)holder->GetItem(-1, nullptr, 0);
      fuzzteardown::UnlinkDrawing(drawing);
    }
  }
  holder.reset();
  std::remove(path.c_str());
}

std::string HostFile(const char* dosName) {
  std::string bytes;
  if (FILE* f = std::fopen(HostPath(dosName).c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  std::remove(HostPath(dosName).c_str());
  return bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  {
    fuzzteardown::CInputRegistry registry;
    document::CDrawing drawing;
    drawing.SetFileName("C:\\SEED.DRW");
    auto part = std::make_unique<document::CPageListPart>();
    part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
    auto page = std::make_unique<document::CPage>(0, 0, 0);
    auto layer = std::make_unique<document::CLayer>();
    for (const char* name : {"Star", "Moon", "Star"}) {
      auto* s =
          new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 900, 500}));
      (void)s->Props().SetPropertyText(name, document::PROP_NAME);
      (void)layer->Symbols().InsertSharedInList(nullptr, s);
    }
    (void)page->AppendLayer(std::move(layer));
    (void)part->AppendPage(std::move(page));
    (void)drawing.AppendPart(std::move(part));
    if (nativefile::WriteDrawingFile(drawing, 0, nullptr, 0)) {
      const std::string bytes = HostFile("C:\\SEED.DRW");
      seeds.push_back({"drawing", fuzzkit::Writer().U8(0).U8(9).Text("Star").Bytes(bytes).Str()});
      seeds.push_back({"drawing-pages", fuzzkit::Writer().U8(0).U8(8).Text("").Bytes(bytes).Str()});
    }
  }
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, -100, -50, 200, 150);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  const std::string body(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  uint8_t header[kPlaceableHeaderSize] = {};
  foundation::PutLe32(header, kPlaceableKey);
  foundation::PutLe16(header + 10, 200);
  foundation::PutLe16(header + 12, 150);
  foundation::PutLe16(header + 14, 1440);
  seeds.push_back({"metafile", fuzzkit::Writer().U8(128).U8(8).Text("").Bytes(body).Str()});
  seeds.push_back(
      {"placeable", fuzzkit::Writer()
                        .U8(128)
                        .U8(8)
                        .Text("")
                        .Bytes(std::string_view(reinterpret_cast<char*>(header), sizeof header))
                        .Bytes(body)
                        .Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
