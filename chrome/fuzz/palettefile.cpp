// The palette readers over any bytes: the first byte picks the form. Even: the records of a
// palette file, read as a stream that hands out at most the second byte's count of bytes at a
// time (as a file may), into an empty set and into one holding a palette the file may merge
// into. Odd: the rest is the data of a drawing chunk whose palette records are read token by
// token. Every set keeps each palette within its count and its current index inside it, and
// a palette it held before the read stays with its colours; a set read whole from records is
// written and read back to as many palettes of as many colours.
#include "imaging/palettefile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "buildpaths/testpaths.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "imaging/colorpalette.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/palettetokens.h"
#include "stream/tokens.h"

namespace {

using namespace imaging;

// Bytes in memory handed out in pieces of at most step bytes.
class CPieceSource : public CPaletteRecordSource {
 public:
  CPieceSource(std::string_view bytes, size_t step) : m_bytes(bytes), m_step(step ? step : 1) {}
  size_t Read(uint8_t* out, size_t n) override {
    size_t done = 0;
    while (done < n && m_at < m_bytes.size()) {
      const size_t k = std::min({n - done, m_step, m_bytes.size() - m_at});
      std::memcpy(out + done, m_bytes.data() + m_at, k);
      done += k;
      m_at += k;
    }
    return done;
  }
  bool Skip(size_t n) override {
    if (n > m_bytes.size() - m_at) return false;
    m_at += n;
    return true;
  }

 private:
  std::string_view m_bytes;
  size_t m_step;
  size_t m_at = 0;
};

void Check(const CColorPalette& set) {
  for (uint16_t i = 0; i < set.PaletteCount(); ++i) {
    const PaletteRecord* palette = set.PaletteAt(i);
    FUZZ_CHECK(palette);
    FUZZ_CHECK(palette->Entries().size() == palette->Count());
    FUZZ_CHECK(!palette->Entry(palette->Count()));
  }
  if (set.PaletteCount()) FUZZ_CHECK(set.CurrentPalette() < set.PaletteCount());
}

void CheckWrittenBack(const CColorPalette& set) {
  foundation::ByteWriter out;
  WritePaletteRecords(set, true, out);
  CColorPalette again;
  FUZZ_CHECK(ReadPaletteRecords(out.Bytes().data(), out.Size(), again));
  FUZZ_CHECK(again.PaletteCount() == set.PaletteCount());
  for (uint16_t i = 0; i < set.PaletteCount(); ++i)
    FUZZ_CHECK(again.PaletteAt(i)->Count() == set.PaletteAt(i)->Count());
}

std::unique_ptr<PaletteRecord> Master() {
  auto master = std::make_unique<PaletteRecord>("Master Palette");
  if (!master->AppendEntry({graphics::MakeRgbColor(0, 0, 0), "Black"})) return nullptr;
  return master;
}

void ReadRecords(std::string_view bytes, size_t step) {
  {
    CColorPalette set;
    CPieceSource source(bytes, step);
    const bool read = ReadObjectRecords(source, set);
    Check(set);
    if (read) CheckWrittenBack(set);
  }
  CColorPalette set;
  std::unique_ptr<PaletteRecord> master = Master();
  if (!master || !set.AppendPalette(std::move(master))) return;
  CPieceSource source(bytes, step);
  (void)ReadObjectRecords(source, set);
  Check(set);
  // The palette that was there stays first with at least its colour.
  FUZZ_CHECK(set.PaletteCount() >= 1 && set.PaletteAt(0)->Count() >= 1);
}

void ReadTokens(std::string_view data) {
  CColorPalette set;
  std::unique_ptr<PaletteRecord> master = Master();
  if (!master || !set.AppendPalette(std::move(master))) return;
  stream::PaletteTokenState state;
  bool ended = false;
  (void)streamkit::ReadChunkTokens(streamkit::FormOf(std::string(data)),
                                   [&](stream::CDrawingStream& s, uint32_t token) {
                                     if (token == 0xC0000A01) {
                                       ended = true;
                                       return false;
                                     }
                                     if (stream::IsPaletteToken(token))
                                       return stream::ReadPaletteToken(state, s, token, set) != 0;
                                     stream::SkipToEndToken(s, token);
                                     return true;
                                   });
  if (state.open) FUZZ_CHECK(state.open->Entries().size() == state.open->Count());
  if (ended) (void)stream::FinishPaletteTokens(state, set);
  Check(set);
  FUZZ_CHECK(set.PaletteCount() >= 1 && set.PaletteAt(0)->Count() >= 1);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t form = in.U8();
  if (form & 1) {
    ReadTokens(in.Rest());
  } else {
    const size_t step = in.U8();
    ReadRecords(in.Rest(), step);
  }
}

std::string File(const char* name) {
  std::ifstream in(std::string(INKSTRA_SOURCE_DIR) + "/tests/data/imaging/palettes/" + name,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  for (const char* name : {"set-v3.pal", "set-v4.pl4"}) {
    const std::string file = File(name);
    if (file.empty()) continue;
    seeds.push_back({std::string("records-") + name, std::string{0, 0} + file});
    seeds.push_back({std::string("pieces-") + name, std::string{0, 3} + file});
  }
  using streamkit::Le16;
  using streamkit::Le32;
  // Records of the current index (at and past the palettes read) and the wide-hue marker,
  // read whole and in pieces of one byte.
  auto rec = [](uint8_t type, const std::string& data) {
    return Le16(uint16_t(data.size())) + char(type) + data;
  };
  const std::string head = rec(PALREC_VERSION, Le16(4));
  const std::string palette =
      rec(PALREC_NAME, std::string("Greys") + '\0') + rec(PALREC_WORDS, Le16(0) + Le16(2));
  const std::string current[] = {head + rec(PALREC_CURRENT, Le16(1)) + rec(PALREC_WIDE_HUES, "") +
                                     palette + rec(PALREC_END, ""),
                                 head + palette + rec(PALREC_WIDE_HUES, "ab") +
                                     rec(PALREC_CURRENT, Le16(0xFFFF)) + palette +
                                     rec(PALREC_END, "")};
  for (size_t i = 0; i < 2; ++i) {
    seeds.push_back({"current-" + std::to_string(i), std::string{0, 0} + current[i]});
    seeds.push_back({"current-pieces-" + std::to_string(i), std::string{0, 1} + current[i]});
  }
  auto record = [](uint32_t number, const std::string& body) {
    return Le32(number) + Le32(uint32_t(body.size())) + body;
  };
  const std::string colors = Le32(2) + Le32(222) + Le32(7) +
                             std::string("\0\0\0\0\x0A\x0A\x0A", 7) + Le32(222) + Le32(8) +
                             std::string("\x01\0\0\0\0\x32\x64\0", 8);
  const std::string names = std::string("\x01\x08\x01\x00", 4) + "Sky" + '\0' +
                            std::string("\x00\x06\x00\x00\x07\x00", 6);
  seeds.push_back({"tokens", std::string{1} + Le32(0xC0000A00) + record(0x0A00, Le32(4)) +
                                 record(0x0A06, Le16(1)) +
                                 record(0x0A02, std::string("Greys") + '\0') +
                                 record(0x0A05, colors) + record(0x0A04, names) +
                                 record(0x0A03, Le16(0) + Le16(2)) +
                                 record(0x0A02, std::string("GREYS") + '\0') +
                                 record(0x0A05, colors) + record(0x0AFF, "") + Le32(0xC0000A01)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
