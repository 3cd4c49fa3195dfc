// The metafile record interpreter over any metafile bits: the input is the records after a
// header the target makes (so that the walk reaches them), with the header's version and
// object count from the input's first bytes. The elements are then converted into symbols.
// Every element must lie in the chain the interpreter reports, and the object table and the
// records must be gone afterwards (RunWithoutLeaks).
#include "nativefile/metafilerecords.h"

#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/metafilesymbol.h"
#include "foundation/taskregistry.h"
#include "nativefile/elementconvert.h"
#include "nativefile/metafilepicture.h"
#include "nativefile/oldimport.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace {

// Builds a complete metafile in memory around arbitrary records: an 18-byte header, the records,
// then an end record. The sizes in it count 16-bit words, so the 9 at offset 2 is the header's own
// 18 bytes. Returns 0 when the memory or the handle cannot be had.
HMETAFILE MetafileOf(uint16_t version, uint16_t objects, std::string_view records) {
  std::string b(18, '\0');
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  put16(0, 1);
  put16(2, 9);
  put16(4, version);
  std::string body(records);
  // Record and file sizes are in words, so an odd byte count gets one zero byte; 7 bytes of
  // records become 8.
  if (body.size() % 2) body.push_back('\0');
  // The end record is 3 words long with function 0. The length 6 has to be given, as the literal
  // holds zero bytes that would otherwise cut it short.
  body.append("\x03\x00\x00\x00\x00\x00", 6);
  b += body;
  // This can be filled in only after the body is appended, as it covers header, records and end
  // record. With no records it is (18 + 6) / 2 = 12.
  put32(6, uint32_t(b.size() / 2));
  put16(10, objects);
  put32(12, 0);
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
  if (!g) return 0;
  std::memcpy(GlobalLock(g), b.data(), b.size());
  GlobalUnlock(g);
  // On success the metafile owns the block, so it is freed here only when no handle came back.
  HMETAFILE mf = SetMetaFileBits(g);
  if (!mf) GlobalFree(g);
  return mf;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  // The fields are read in the order in which FuzzSeeds writes them: version choice, object count,
  // the two extents, then the records.
  const uint16_t version = in.Bool() ? 0x0300 : 0x0100;
  const uint16_t objects = uint16_t(in.U8() % 17);
  // The remainder keeps the sign of the value read, so each extent lies between -1999 and 1999,
  // zero included.
  const int16_t xExt = int16_t(in.S16() % 2000), yExt = int16_t(in.S16() % 2000);
  HMETAFILE mf = MetafileOf(version, objects, in.Rest());
  if (!mf) return;
  {
    // This scope ends the import state before the same metafile is converted a second time below,
    // so the two passes share nothing but the handle.
    nativefile::COldFormatImport state;
    if (nativefile::InitOldFormatImport(state, nullptr)) {
      HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
      document::RecordChain chain;
      RECT bounds;
      // Without a device context the call is skipped, and the chain goes to FreeChain as it was
      // constructed.
      if (dc && nativefile::EnumMetafileToRecords(mf, dc, state.infoDC, state, state.store, chain,
                                                  &bounds)) {
        // Every element of the chain is live and of a kind the interpreter makes.
        document::RecordAddress at = chain.head;
        // The chain is a ring, so the walk is bounded by the count and not by a null link. With
        // three elements, three steps lead from the head back to the head.
        for (uint16_t i = 0; i < chain.count; ++i) {
          FUZZ_CHECK(at != 0 && document::GetRecordKind(at) != document::kFreeRecordKind);
          at = document::NextRecord(at);
        }
        FUZZ_CHECK(chain.count == 0 || at == chain.head);
      }
      // Runs whatever the enumeration returned, so that elements chained before a failure do not
      // outlast the input and count as leaks.
      document::FreeChain(state.store, chain);
      if (dc) DeleteDC(dc);
    }
  }
  // No picture is a valid outcome, but one that is returned must have at least one child. It is
  // destroyed at the end of the function, after the metafile is deleted.
  std::unique_ptr<document::CMetafileSymbol> picture(
      nativefile::ConvertMetafileToSymbols(mf, xExt, yExt));
  if (picture) FUZZ_CHECK(!picture->Children().IsEmpty());
  DeleteMetaFile(mf);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  HDC rec = CreateMetaFile(nullptr);
  // The mapping mode comes first because the extents take effect only in a mode that allows
  // scaling. 100 window units on 200 viewport units doubles the shapes.
  SetMapMode(rec, MM_ANISOTROPIC);
  SetWindowExt(rec, 100, 100);
  SetViewportExt(rec, 200, 200);
  HPEN pen = CreatePen(PS_DASH, 2, RGB(200, 0, 0));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 200));
  SelectObject(rec, pen);
  SelectObject(rec, brush);
  Rectangle(rec, 0, 0, 10, 10);
  RoundRect(rec, 0, 0, 30, 20, 6, 6);
  Ellipse(rec, 5, 5, 50, 40);
  const POINT pts[4] = {{0, 0}, {20, 0}, {20, 20}, {5, 25}};
  Polygon(rec, pts, 4);
  Polyline(rec, pts, 3);
  const int16_t counts[2] = {3, 3};
  const POINT two[6] = {{0, 0}, {9, 0}, {5, 9}, {20, 20}, {29, 20}, {25, 29}};
  PolyPolygon(rec, two, counts, 2);
  Pie(rec, 0, 0, 40, 40, 40, 20, 20, 0);
  MoveTo(rec, 1, 1);
  LineTo(rec, 30, 40);
  // With TA_UPDATECP the text starts at the current position, which LineTo left at 30, 40, and not
  // at the 0, 0 passed to TextOut.
  SetTextAlign(rec, TA_UPDATECP | TA_BASELINE);
  TextOut(rec, 0, 0, "Text", 4);
  SetPixel(rec, 3, 3, RGB(1, 2, 3));
  PatBlt(rec, 0, 0, 8, 8, PATCOPY);
  // The pen must be out of the device context before it is deleted. The brush stays selected, so
  // it is deleted only after the recording is closed.
  SelectObject(rec, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  struct {
    BITMAPINFOHEADER h;
    // Two 24-bit pixels take 6 bytes, padded to 8 a row, so two rows fill the 16 bytes. No colour
    // table lies between header and pixels at this depth.
    uint8_t bits[16];
  } dib{};
  dib.h.biSize = 40;
  dib.h.biWidth = 2;
  dib.h.biHeight = 2;
  dib.h.biPlanes = 1;
  dib.h.biBitCount = 24;
  StretchDIBits(rec, 10, 10, 20, 20, 0, 0, 2, 2, dib.bits,
                reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY);
  HMETAFILE mf = CloseMetaFile(rec);
  DeleteObject(brush);
  // The bits take over the metafile's memory, so only this block is freed and mf is not used
  // again.
  HGLOBAL bits = GetMetaFileBits(mf);
  if (!bits) return;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(bits));
  const size_t n = GlobalSize(bits);
  uint16_t objects;
  std::memcpy(&objects, p + 10, 2);
  // The records without the header and the end record.
  const std::string records(reinterpret_cast<const char*>(p) + 18, n >= 24 ? n - 24 : 0);
  GlobalUnlock(bits);
  GlobalFree(bits);
  for (uint8_t v : {0, 1}) {
    fuzzkit::Writer w;
    w.U8(v).U8(uint8_t(objects)).U16(200).U16(200).Bytes(records);
    seeds.push_back({std::string("shapes-") + (v ? "v3" : "v1"), w.Str()});
  }
  // The blits of device bitmaps and a DIB of palette indices, which the platform does not
  // record: made record by record.
  fuzzkit::Writer w;
  w.U8(1).U8(2).U16(200).U16(200);
  // The size counts itself (2 words), the function (1 word) and the parameters. One parameter, as
  // in the palette selection below, gives 4.
  auto record = [&](uint16_t function, std::initializer_list<uint16_t> params) {
    w.U32(uint32_t(3 + params.size())).U16(function);
    for (uint16_t p : params) w.U16(p);
  };
  // The first two words are SRCCOPY, low word first. After the source and target places comes a
  // bitmap of 2 by 2 pixels at one bit, 2 bytes a row, so the last two words are its rows.
  record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 10, 20, 0, 2, 2, 2, 0x0101, 0, 0, 0x80, 0x40});
  record(META_STRETCHBLT,
         {0x0020, 0x00CC, 1, 1, 0, 0, 4, 4, 0, 0, 0, 1, 1, 4, 0x1801, 0, 0, 0x0000, 0x00FF});
  // The palette must be created and selected before the DIB record, whose colour table holds the
  // indices 1 and 0 into it and no colours.
  record(META_CREATEPALETTE, {0x0300, 2, 0x0000, 0x00FF, 0xFF00, 0x0000});
  record(META_SELECTPALETTE, {0});
  record(META_STRETCHDIB, {0x0020, 0x00CC, DIB_PAL_COLORS,
                           1,      2,      0,
                           0,      1,      2,
                           30,     40,     40,
                           0,      2,      0,
                           1,      0,      1,
                           1,      0,      0,
                           0,      0,      0,
                           0,      0,      0,
                           2,      0,      0,
                           0,      1,      0,
                           0x80,   0});
  seeds.push_back({"blits-and-palette-dib", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
