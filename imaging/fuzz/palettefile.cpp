// Palette files read into palette sets, empty and holding a palette the file may merge into:
// a read stays inside the bytes, a set read whole has its current index inside it, every
// palette of the set is there with its colours inside their count, and a set read whole is
// written in both versions and read back alike.
#include "imaging/palettefile.h"

#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

using namespace imaging;

void Check(const CColorPalette& set, bool read) {
  for (uint16_t i = 0; i < set.PaletteCount(); ++i) {
    const PaletteRecord* palette = set.PaletteAt(i);
    FUZZ_CHECK(palette);
    FUZZ_CHECK(palette->Entries().size() == palette->Count());
    FUZZ_CHECK(!palette->Entry(palette->Count()));
  }
  if (read && set.PaletteCount()) FUZZ_CHECK(set.CurrentPalette() < set.PaletteCount());
}

// A set read whole writes records of both versions that read back into as many palettes of
// as many colours.
void CheckWrittenBack(const CColorPalette& set) {
  for (bool version4 : {true, false}) {
    foundation::ByteWriter out;
    WritePaletteRecords(set, version4, out);
    CColorPalette again;
    FUZZ_CHECK(ReadPaletteRecords(out.Bytes().data(), out.Size(), again));
    FUZZ_CHECK(again.PaletteCount() == set.PaletteCount());
    for (uint16_t i = 0; i < set.PaletteCount(); ++i)
      FUZZ_CHECK(again.PaletteAt(i)->Count() == set.PaletteAt(i)->Count());
    if (version4 && set.PaletteCount()) FUZZ_CHECK(again.CurrentPalette() == set.CurrentPalette());
  }
}

void Run(const uint8_t* data, size_t size) {
  {
    CColorPalette set;
    const bool read = ReadPaletteRecords(data, size, set);
    Check(set, read);
    if (read) CheckWrittenBack(set);
  }
  CColorPalette set;
  auto master = std::make_unique<PaletteRecord>("Master Palette");
  if (!master->AppendEntry({graphics::MakeRgbColor(0, 0, 0), "Black"})) return;
  if (!set.AppendPalette(std::move(master))) return;
  Check(set, ReadPaletteRecords(data, size, set));
}

std::string Le16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}

std::string Rec(uint8_t type, const std::string& data) {
  return Le16(uint16_t(data.size())) + char(type) + data;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string end = Rec(PALREC_END, "");
  const std::string names = Rec(PALREC_COLOR_NAMES, std::string{1, 10} + Le16(0) + "Black" + '\0' +
                                                        std::string{1, 8} + Le16(1) + "Red" + '\0');
  const std::string words = Rec(PALREC_WORDS, Le16(0) + Le16(2));
  seeds.push_back(
      {"version-3", Rec(PALREC_VERSION, Le16(3)) + Rec(PALREC_NAME, std::string(1, '\0')) +
                        Rec(PALREC_COLORREFS,
                            Le16(2) + std::string{0, 0, 0, 0} + std::string{char(255), 0, 0, 2}) +
                        names + words + end});
  const std::string entries = Le16(4) + std::string{0, 1, 10, 20, 30, 0, 0, 0} + Le16(7) +
                              std::string{1, 0, 5, 15, 25, 35, 0, 0} + Le16(0) +
                              std::string{2, 0, 44, 40, 60, 1, 0, 0} + Le16(0) +
                              std::string{3, 0, 2, 0, 80, 0, 0, 0} + Le16(0);
  seeds.push_back(
      {"version-4", Rec(PALREC_VERSION, Le16(4)) + Rec(PALREC_CURRENT, Le16(1)) +
                        Rec(PALREC_WIDE_HUES, "") + Rec(PALREC_NAME, std::string("Walls") + '\0') +
                        Rec(PALREC_COLORS, entries) + names + words +
                        Rec(PALREC_NAME, std::string("master palette") + '\0') +
                        Rec(PALREC_SHORT_COLORS, Le16(1) + std::string{0, 0, 9, 9, 9, 0, 0, 0}) +
                        Rec(PALREC_OLD_COLORS, Le16(2) + Le16(1) + std::string{100, 0, 0, 0} +
                                                   Le16(4) + std::string{10, 20, 30, 40}) +
                        words + end});
  // The current index at and past the palettes read, a marker with data of its own, and an
  // identity record of the wrong length after the index.
  const std::string first = Rec(PALREC_NAME, std::string("A") + '\0') + words;
  seeds.push_back({"current-at-count", Rec(PALREC_VERSION, Le16(4)) + Rec(PALREC_CURRENT, Le16(1)) +
                                           Rec(PALREC_WIDE_HUES, "") + first + end});
  seeds.push_back({"current-late", Rec(PALREC_VERSION, Le16(4)) + first +
                                       Rec(PALREC_WIDE_HUES, "xy") +
                                       Rec(PALREC_CURRENT, Le16(900)) +
                                       Rec(PALREC_NAME, std::string("B") + '\0') + words + end});
  seeds.push_back({"identity-short", Rec(PALREC_VERSION, Le16(4)) + Rec(PALREC_CURRENT, Le16(0)) +
                                         Rec(PALREC_NAME, std::string("C") + '\0') +
                                         Rec(PALREC_WORDS, Le16(1)) + end});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
