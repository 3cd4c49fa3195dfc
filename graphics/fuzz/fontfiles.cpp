// Font data from outside the program: printer font metrics files and Type 1 font files
// read from the disk, glyph outlines in GDI's native form, and font records from drawings
// realised, measured and turned into paths. Metrics reads stay within the file; a font
// file downloads as far as it goes and no further; outlines convert whole or not at all;
// any record measures and outlines without faults.
//
// Input: the kind (0 PFM, 1 PFB, 2 native outline, 3 font record and text), then the bytes.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/outlinefonts.h"
#include "graphics/psfonts.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "win/windows.h"

namespace {

using namespace graphics;

// Creates the file afresh, cutting down what an earlier input left. With size 0 the write is
// skipped and an empty file counts as success. A short write returns false, so Run drops the input
// instead of reading a partial file.
bool WriteFile(const char* dos, const uint8_t* data, size_t size) {
  HFILE f = _lcreat(dos, 0);
  if (f == HFILE_ERROR) return false;
  const bool ok = size == 0 || _lwrite(f, data, UINT(size)) == UINT(size);
  _lclose(f);
  return ok;
}

// The two offsets go in low byte first and count from b[0], because Run strips the selector byte
// before the file is written. With 150 and 170, the name and its terminator fill bytes 150 to 159,
// and the 20 table bytes make ten 16-bit entries, one for each character from 32 to 41.
std::string Pfm(uint16_t nameAt, uint16_t tableAt, uint8_t first, uint8_t last) {
  fuzzkit::Writer w;
  std::vector<uint8_t> b(200, 0);
  b[95] = first;
  b[96] = last;
  b[123] = uint8_t(tableAt);
  b[124] = uint8_t(tableAt >> 8);
  b[139] = uint8_t(nameAt);
  b[140] = uint8_t(nameAt >> 8);
  const char name[] = "Fuzz-Font";
  std::memcpy(&b[150], name, sizeof name);
  for (int i = 0; i < 20; ++i) b[size_t(170 + i)] = uint8_t(i * 7);
  w.U8(0).Bytes(b);
  return w.Str();
}

// Copies the record in its memory layout, which is how Run reads it back. The text follows without
// a terminator, since Run takes its length from the bytes left over.
std::string FontSeed(const char* face, int32_t height, int32_t width, int16_t angle,
                     const char* text) {
  FontRecord r;
  r.height = height;
  r.width = width;
  r.angle = angle;
  r.weight = 400;
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
  fuzzkit::Writer w;
  w.U8(3);
  std::vector<uint8_t> bytes(sizeof r);
  std::memcpy(bytes.data(), &r, sizeof r);
  w.Bytes(bytes);
  w.Bytes(std::vector<uint8_t>(text, text + std::strlen(text)));
  return w.Str();
}

// Held by a static object in the entry point, so the engine and the stock attributes are set up
// once and serve each later input of the process.
struct EngineUser {
  EngineUser() {
    AddEngineUser();
    CreateStockAttributes();
  }
};

// The first byte modulo 4 picks the kind, so no value is refused: 7 runs the font record case.
int Run(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 4;
  ++data;
  --size;
  switch (kind) {
    case 0: {
      if (!WriteFile("C:\\FUZZ.PFM", data, size)) break;
      PostScriptFontEntry e;
      if (ReadPfmFile("C:\\FUZZ.PFM", true, e)) {
        // Bounds what the reader may hand back: the name is shorter than the file, and the widths,
        // at two bytes each, cannot outnumber its bytes. A 200-byte file allows 100 widths at
        // most.
        FUZZ_CHECK(e.psName.size() < size);
        FUZZ_CHECK(e.widths.size() * 2 <= size);
      }
      break;
    }
    case 1: {
      if (!WriteFile("C:\\FUZZ.PFB", data, size)) break;
      CPostScriptDevice device;
      if (!device.OpenFile("C:\\FUZZOUT.PS")) break;
      PostScriptFontEntry e;
      e.psName = "Fuzz";
      (void)DownloadPfbFile("C:\\FUZZ.PFB", device, e);
      // The download's result is ignored because a malformed file may well fail, but the output
      // must still close without error.
      FUZZ_CHECK(device.Close());
      break;
    }
    case 2: {
      PointListArray out;
      // The parity of the length supplies the last argument, so inputs exercise both 0 and 1.
      // After a failure the list must be empty, with no half-converted outline left in it.
      if (!NativeOutlineToFigures(data, uint32_t(size), 800, out, int16_t(size & 1))) {
        FUZZ_CHECK(out.count() == 0);
      }
      break;
    }
    default: {
      if (size < sizeof(FontRecord)) break;
      FontRecord r;
      // Copied out because the bytes after the selector have no guaranteed alignment for a
      // FontRecord.
      std::memcpy(&r, data, sizeof r);
      const char* text = reinterpret_cast<const char*>(data + sizeof r);
      // Text is cut to 64 characters and has no terminator, so the count has to go with the
      // pointer into each call.
      const int32_t count = int32_t(std::min<size_t>(size - sizeof r, 64));
      CRenderContext ctx;
      ctx.InitWithoutDevice();
      ctx.SetFont(r);
      const geometry::PointL extent = ctx.MeasureText(text, count);
      FUZZ_CHECK(extent.x >= 0 && extent.y >= 0);
      FUZZ_CHECK(std::strlen(ctx.RealizedFont().faceName) < 32);
      (void)ctx.GetFontMetricsFromContext();
      geometry::Path path;
      (void)ctx.DrawTextRun(OUTLINE_BEZIERS, nullptr, count, text, {0, 0}, path);
      for (uint16_t i = 0; i < path.count(); ++i) FUZZ_CHECK(path.piece(i)->closed == 1);
      break;
    }
  }
  return 0;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"pfm", Pfm(150, 170, 32, 41)});
  // Offset 0xFFF0 is 65520, far beyond the 200-byte file.
  seeds.push_back({"pfm-name-outside", Pfm(0xFFF0, 170, 32, 41)});
  seeds.push_back({"pfb", fuzzkit::Writer()
                              .U8(1)
                              .Bytes({0x80, 1, 3, 0, 0, 0, 'a', 'b', 'c', 0x80, 2, 2, 0, 0, 0, 0x12,
                                      0x34, 0x80, 3})
                              .Str()});
  seeds.push_back({"pfa", fuzzkit::Writer().U8(1).Bytes({'%', '!', 'P', 'S'}).Str()});
  // The leading 36 is the size of the whole contour: 16 bytes of header, 4 of curve type and
  // count, and 16 for two points.
  seeds.push_back({"outline", fuzzkit::Writer()
                                  .U8(2)
                                  .U32(36)
                                  .U32(TT_POLYGON_TYPE)
                                  .U32(0)
                                  .U32(0)
                                  .U16(TT_PRIM_QSPLINE)
                                  .U16(2)
                                  .U32(0x10000)
                                  .U32(0x10000)
                                  .U32(0x20000)
                                  .U32(0)
                                  .Str()});
  seeds.push_back({"record", FontSeed("Liberation Sans", 300, 0, 0, "Ab\r\nc")});
  seeds.push_back({"record-huge", FontSeed("Liberation Serif", 0x7FFFFFFF, 3, 5000, "W")});
  seeds.push_back({"record-missing", FontSeed("No Such Face", 2000, 3000, -900, "xy")});
}

// The engine is built on the first call, after fuzzkit::Start, and is not rebuilt for later
// inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static EngineUser engine;
  (void)engine;
  return Run(data, size);
}
