// Record blocks of a vector import as a translator module hands them to the program: the
// reader takes any bytes of any size into a fresh import state, block after block, in
// bounded time and memory; a refused block leaves its error text and the symbols made
// before it.
//
// Input: a flag byte (bit 0 the first block starts the picture with a layer begin of the
// extents that follow as four 16-bit values), up to two handle sizes (16-bit each, a word
// 0xFFF0 + i in a block standing for the i-th handle, filled with the input's bytes), then
// blocks: a 16-bit size and that many bytes, until the input ends.
#include "translate/import/importrecords.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "textengine/enginepool.h"

namespace {

using namespace translate;

struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
  }
};

HGLOBAL BlockOf(std::string_view bytes, const HGLOBAL handles[2]) {
  HGLOBAL h = bytes.empty() ? 0 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes.size()));
  if (!h) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  std::memcpy(p, bytes.data(), bytes.size());
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const uint16_t w = foundation::Le16(p + i);
    if (w >= 0xFFF0 && w < 0xFFF2 && handles[w - 0xFFF0])
      foundation::PutLe16(p + i, handles[w - 0xFFF0]);
  }
  GlobalUnlock(h);
  return h;
}

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  fuzzkit::Input in(data, size);
  const uint8_t flags = in.U8();
  HGLOBAL handles[2] = {0, 0};
  for (HGLOBAL& h : handles) {
    const uint16_t n = in.U16() % 2048;
    if (!n) continue;
    h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    auto* p = h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr;
    if (!p) continue;
    const std::string_view fill = in.Bytes(n);
    std::memcpy(p, fill.data(), fill.size());
    GlobalUnlock(h);
  }
  HGLOBAL state = NewImportState(0, 0, 0);
  FUZZ_CHECK(state != 0);
  if (flags & 1) {
    // The picture's resolution, extents and layer begin.
    fuzzkit::Writer w;
    w.U16(3).U16(0x4308);
    const double r = 480.0;
    uint64_t bits;
    std::memcpy(&bits, &r, 8);
    for (int i = 0; i < 8; ++i) w.U8(uint8_t(bits >> (8 * i)));
    w.U16(0x4120);
    for (int i = 0; i < 4; ++i) {
      const double v = double(in.S16()) * 4;
      std::memcpy(&bits, &v, 8);
      for (int b = 0; b < 8; ++b) w.U8(uint8_t(bits >> (8 * b)));
    }
    w.U16(0x0504).U16(1).U16(1);
    HGLOBAL h = BlockOf(w.Str(), handles);
    FUZZ_CHECK(ReadImportRecords(state, h) == 1);
    GlobalFree(h);
  }
  for (int blocks = 0; in.Remaining() > 0 && blocks < 64; ++blocks) {
    const uint16_t n = in.U16();
    HGLOBAL h = BlockOf(in.Bytes(n), handles);
    const int16_t result = ReadImportRecords(state, h);
    ImportState* s = LockImportState(state);
    FUZZ_CHECK(s != nullptr);
    FUZZ_CHECK(s->matrixStack.size() <= kMaxImportMatrices);
    FUZZ_CHECK(s->groupStack.size() <= kMaxImportGroups);
    FUZZ_CHECK(std::memchr(s->textBuffer, 0, sizeof s->textBuffer) != nullptr);
    if (!result && h) FUZZ_CHECK(std::strncmp(s->textBuffer, "CLASS ", 6) == 0);
    UnlockImportState(state);
    if (h) GlobalFree(h);
  }
  FreeImportState(state);
  for (HGLOBAL h : handles)
    if (h) GlobalFree(h);
  foundation::DestroyTaskRegistry(registry);
}

// A double's eight bytes.
void Real(fuzzkit::Writer& w, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) w.U8(uint8_t(bits >> (8 * i)));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // A group with a rectangle, an ellipse and an arc, then a polyline by handle.
  fuzzkit::Writer body;
  body.U16(6).U16(0x073A).U16(kElementTransformKind);
  for (double v : {30.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0}) Real(body, v);
  body.U16(0x8A20);
  for (double v : {0.0, 0.0, 480.0, 240.0}) Real(body, v);
  body.U16(0x8720);
  for (double v : {10.0, 10.0, 400.0, 300.0}) Real(body, v);
  body.U16(0x8844);
  for (double v : {0.0, 0.0, 480.0, 480.0}) Real(body, v);
  body.U16(1);
  for (double v : {480.0, 240.0, 240.0, 0.0}) Real(body, v);
  body.U16(1);
  body.U16(0x0800).U16(0x8904).U16(0xFFF0).U16(1);
  fuzzkit::Writer group;
  group.U8(1).U16(0).U16(0).U16(0).U16(0).U16(4800).U16(4800);
  group.U16(uint16_t(body.Str().size())).Bytes(body.Str());
  seeds.push_back({"group", group.Str()});
  // Attributes, a text of the long form and a text by handle.
  fuzzkit::Writer text;
  text.U16(4).U16(0x4B02).U16(2).U16(0x4C18);
  for (double v : {12.0, 12.0, 12.0}) Real(text, v);
  text.U16(0x8FFF).U16(52);
  for (double v : {100.0, 100.0}) Real(text, v);
  text.U16(0).U8(1).U8(4).U16(0);
  for (double v : {15.0, 68.0, 120.0}) Real(text, v);
  text.U8(5).Bytes("Ink\rA");
  text.U16(0x9102).U16(0xFFF1);
  fuzzkit::Writer texts;
  texts.U8(1)
      .U16(0)
      .U16(8)
      .Bytes(std::string_view("Text\0\0\0\0", 8))
      .U16(0)
      .U16(0)
      .U16(2000)
      .U16(1000);
  texts.U16(uint16_t(text.Str().size())).Bytes(text.Str());
  seeds.push_back({"texts", texts.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
