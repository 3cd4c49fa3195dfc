// Metafile files as the metafile translator imports them: any bytes are refused with a
// message or read into a page of one picture of the header's size, in bounded time; the
// picture's body is one the platform takes as a metafile (never an empty frame), and it
// plays onto a small bitmap without fault.
//
// Input: the file.
#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "foundation/byteorder.h"
#include "graphics/engine.h"
#include "graphics/metafilecontext.h"
#include "graphics/stockattributes.h"
#include "translate/metafiletranslator.h"
#include "win/metafile.h"

namespace {

using namespace translate;

struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
  }
};

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  const std::string path = fuzzkit::Home() + "/drive_c/FUZZ.WMF";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  PlaceableHeader header;
  HGLOBAL bits = ReadMetafileFile("C:\\FUZZ.WMF", header);
  if (!bits) return;
  FUZZ_CHECK(header.unitsPerInch > 0 && header.right > header.left && header.bottom > header.top);
  std::unique_ptr<document::CPage> page = MakeMetafilePage(bits, header);
  if (!page) return;
  FUZZ_CHECK(page->LayerCount() == 1);
  const auto& symbols = page->LayerAt(0)->Symbols();
  const document::CSymbol* s =
      document::SharedList<document::CSymbol>::GetAt(symbols.GetHeadPosition());
  FUZZ_CHECK(s != nullptr);
  const auto* picture =
      dynamic_cast<const document::CMetafileData*>(document::GetPictureOfSymbol(s));
  FUZZ_CHECK(picture != nullptr && picture->xExtent > 0 && picture->yExtent > 0);
  HMETAFILE mf = picture->MakeMetafile();
  FUZZ_CHECK(mf != 0);
  if (mf) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, int16_t(header.right - header.left), int16_t(header.bottom - header.top),
                   nullptr);
    SetViewportExtEx(dc, 16, 16, nullptr);
    PlayMetaFile(dc, mf);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(mf);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, 0, 0, 200, 150);
  Ellipse(dc, 10, 10, 50, 50);
  const POINT line[3] = {{0, 0}, {100, 50}, {200, 0}};
  Polyline(dc, line, 3);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  const std::string body(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  uint8_t header[kPlaceableHeaderBytes] = {};
  foundation::PutLe32(header, graphics::kPlaceableKey);
  foundation::PutLe16(header + 10, 200);
  foundation::PutLe16(header + 12, 150);
  foundation::PutLe16(header + 14, 1440);
  seeds.push_back({"plain", body});
  // A header size that counts the placeable header, and a body cut in its last record.
  std::string counted = body;
  foundation::PutLe32(reinterpret_cast<uint8_t*>(counted.data()) + 6,
                      uint32_t((counted.size() + kPlaceableHeaderBytes) / 2));
  seeds.push_back(
      {"counted", std::string(reinterpret_cast<char*>(header), sizeof header) + counted});
  seeds.push_back({"cut", std::string(reinterpret_cast<char*>(header), sizeof header) +
                              body.substr(0, body.size() - 8)});
  seeds.push_back(
      {"placeable", std::string(reinterpret_cast<char*>(header), sizeof header) + body});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
