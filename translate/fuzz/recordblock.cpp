// Record blocks of the translator record stream as translator modules hand them back:
// the reader frames and checks a block of any bytes and any size, hands on only the
// records of a sound block, and its field reads never pass a record's end. A second
// form drives the writer with records built from the input and reads every block it
// hands over, which must all be accepted: the two sides agree.
//
// Input: a flag byte (bit 0 unknown codes skipped, else refused; bit 1 the stream
// starts with 4-byte reals; bit 2 the writer form; bit 3 the block is as long as the
// rest of the input, else 515 bytes), then up to three handle sizes (16-bit each, a
// word 0xFFF0 + i in the block standing for the i-th handle), then the block. In the
// writer form the rest is records: an id byte, a length byte and that many body bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/byteorder.h"
#include "platform/outside/translator.h"
#include "translate/stream/recordreader.h"
#include "translate/stream/recordwriter.h"

namespace {

using namespace translate;

// Every field of a record, read as a handler reads it.
int16_t ReadEverything(const VectorRecord& r, int16_t realSize, void* data) {
  auto* seen = static_cast<std::vector<uint32_t>*>(data);
  VectorFieldReader in(r, realSize);
  while (in.Remaining() >= 8) in.ReadReal();
  in.ReadColor();
  in.ReadCountedString();
  while (in.Remaining() > 0) in.ReadWord(), in.Skip(1);
  FUZZ_CHECK(in.Position() <= r.length);
  seen->push_back(r.length);
  return 1;
}

std::vector<std::vector<uint8_t>>& Handed() {
  static std::vector<std::vector<uint8_t>> s_blocks;
  return s_blocks;
}

int16_t Keep(uint16_t, uint16_t block) {
  const DWORD size = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return 0;
  Handed().emplace_back(p, p + size);
  GlobalUnlock(block);
  return 1;
}

void ReadForm(fuzzkit::Input& in, uint8_t flags) {
  HGLOBAL handles[3] = {0, 0, 0};
  for (HGLOBAL& h : handles) {
    const uint16_t size = in.U16() % 1024;
    h = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : 0;
  }
  std::string bytes(in.Rest());
  const uint32_t size = (flags & 8) ? uint32_t(bytes.size()) : kRecordBlockBytes;
  HGLOBAL block = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : 0;
  if (block) {
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), size));
    for (uint32_t i = 0; i + 1 < size; ++i) {
      const uint16_t w = foundation::Le16(p + i);
      if (w >= 0xFFF0 && w < 0xFFF3 && handles[w - 0xFFF0])
        foundation::PutLe16(p + i, handles[w - 0xFFF0]);
    }
    GlobalUnlock(block);
  }
  std::vector<uint32_t> seen;
  std::string error;
  int16_t realSize = (flags & 2) ? kRealSizeFloats : kRealSizeDoubles;
  const int16_t accepted =
      ReadVectorRecordBlock(block, (flags & 1) ? UnknownRecords::kSkip : UnknownRecords::kRefuse,
                            &ReadEverything, &seen, realSize, &error);
  if (!accepted) FUZZ_CHECK(seen.empty() && !error.empty());
  if (accepted) FUZZ_CHECK(error.empty());
  if (block) GlobalFree(block);
  for (HGLOBAL h : handles)
    if (h) GlobalFree(h);
}

void WriteForm(fuzzkit::Input& in) {
  Handed().clear();
  {
    VectorRecordWriter writer(&Keep, 1, 0);
    while (in.Remaining() > 0) {
      const uint16_t id = in.U8();
      const std::string_view body = in.Bytes(in.U8());
      // Only records the stream defines, with bodies of their own: the writer's
      // records are always sound, so each is checked before it is written.
      VectorRecord probe;
      probe.id = id;
      probe.body = reinterpret_cast<const uint8_t*>(body.data());
      probe.length = uint32_t(body.size());
      if (id == VREC_REAL_SIZE || id == VREC_LAYER_BEGIN || id == VREC_BITMAP ||
          id == VREC_HANDLE_ESCAPE)
        continue;
      if (CheckVectorRecord(probe, kRealSizeDoubles) != VectorRecordCheck::kOk) continue;
      writer.WriteRecord(id, probe.body, probe.length, id == VREC_TEXT, false);
    }
  }
  for (const auto& bytes : Handed()) {
    FUZZ_CHECK(bytes.size() == kRecordBlockBytes);
    std::vector<VectorRecord> records;
    FUZZ_CHECK(FrameVectorRecords(bytes.data(), uint32_t(bytes.size()), records));
    FUZZ_CHECK(!records.empty());
    const VectorRecord& last = records.back();
    FUZZ_CHECK(last.offset + (last.longForm ? 4 : 2) + last.length <= kRecordBlockLimit);
  }
  Handed().clear();
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t flags = in.U8();
  if (flags & 4)
    WriteForm(in);
  else
    ReadForm(in, flags);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // The header block the writer hands over, read back.
  Handed().clear();
  {
    VectorRecordWriter writer(&Keep, 1, 0);
    writer.SetFillColor(0x123456);
    writer.SetPenStyle(VPEN_DASH);
    writer.BeginGroup();
    writer.EndGroup();
  }
  int n = 0;
  for (const auto& block : Handed()) {
    fuzzkit::Writer w;
    w.U8(0).U16(0).U16(0).U16(0).Bytes(block);
    seeds.push_back({"writer-block-" + std::to_string(n++), w.Str()});
  }
  Handed().clear();
  // A layer block by handle, a symbol name and a parameter record.
  fuzzkit::Writer layer;
  layer.U8(0).U16(kLayerInfoBytes).U16(kSymbolNameBytes).U16(kExportParameterBytes);
  layer.U16(3).U16(0x0502).U16(0xFFF0).U16(0xC106).U16(1).U16(52).U16(0xFFF1);
  layer.U16(0xC106).U16(1).U16(51).U16(0xFFF2);
  seeds.push_back({"handles", layer.Str()});
  // Floats, then extents of four floats, in a block as long as the input.
  fuzzkit::Writer floats;
  floats.U8(8).U16(0).U16(0).U16(0).U16(2).U16(0x0202).U16(1).U16(0x4110);
  for (int i = 0; i < 16; ++i) floats.U8(0);
  seeds.push_back({"floats", floats.Str()});
  // The writer form: a text, a colour and a word record.
  fuzzkit::Writer records;
  records.U8(4).U8(uint8_t(VREC_TEXT)).U8(48);
  for (int i = 0; i < 46; ++i) records.U8(0);
  records.U8(0).U8(' ');
  records.U8(uint8_t(VREC_FILL_COLOR)).U8(4).U32(0x00FF00).U8(uint8_t(VREC_PEN_STYLE)).U8(2).U16(1);
  seeds.push_back({"writer", records.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
