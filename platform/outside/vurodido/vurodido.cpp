// VURODIDO.DLL: the spot-colour library. It holds two palettes of named ink colours, each
// colour with its CMYK percentages and the RGB bytes the library shows it with, and answers
// the program's questions about them by palette number (0 or 1) and colour index. A colour
// number (kind 2) is the colour's place in the palette's printed swatch book: the first
// palette lists its colours in swatch order, the second in the reverse order. Nothing here
// keeps state; every entry answers 0 or an empty name for what it does not know.
#include <cstdint>
#include <cstring>

#include "platform/module.h"

namespace {

struct SpotInk {
  const char* name;
  uint8_t cmyk[4];
  uint8_t rgb[3];
};

const SpotInk kHollin[] = {
    {"Slate Blue 210", {72, 45, 0, 20}, {57, 112, 204}},
    {"Harbour Green 318", {80, 0, 55, 10}, {46, 184, 103}},
    {"Ember Red 485", {0, 95, 100, 0}, {237, 41, 31}},
    {"Saffron 123", {0, 24, 94, 0}, {255, 199, 44}},
    {"Plum 259", {62, 100, 0, 14}, {109, 32, 119}},
    {"Warm Grey 7", {0, 10, 18, 38}, {158, 143, 130}},
};

const SpotInk kFerrow[] = {
    {"Process Cyan", {100, 0, 0, 0}, {0, 159, 227}},
    {"Process Magenta", {0, 100, 0, 0}, {230, 0, 126}},
    {"Process Yellow", {0, 0, 100, 0}, {255, 237, 0}},
    {"Process Black", {0, 0, 0, 100}, {35, 31, 32}},
};

struct SpotPalette {
  const char* name;
  int16_t engineId;
  const SpotInk* inks;
  int16_t count;
  bool reversed;
};

const SpotPalette kPalettes[] = {
    {"Hollin", 7, kHollin, int16_t(sizeof kHollin / sizeof kHollin[0]), false},
    {"Ferrow", 8, kFerrow, int16_t(sizeof kFerrow / sizeof kFerrow[0]), true},
};
constexpr int16_t kPaletteCount = int16_t(sizeof kPalettes / sizeof kPalettes[0]);

const SpotPalette* PaletteOf(int16_t palette) {
  return palette >= 0 && palette < kPaletteCount ? &kPalettes[palette] : nullptr;
}

const SpotInk* InkOf(int16_t palette, int32_t index) {
  const SpotPalette* p = PaletteOf(palette);
  return p && index >= 0 && index < p->count ? &p->inks[index] : nullptr;
}

}  // namespace

extern "C" {

int16_t GetNumSpotPals(void) {
  return kPaletteCount;
}

const char* GetSpotPalName(int16_t palette) {
  const SpotPalette* p = PaletteOf(palette);
  return p ? p->name : "";
}

int16_t GetSpotPalGREId(int16_t palette) {
  const SpotPalette* p = PaletteOf(palette);
  return p ? p->engineId : 0;
}

int16_t GetNumSpotPalColors(int16_t palette) {
  const SpotPalette* p = PaletteOf(palette);
  return p ? p->count : 0;
}

// Kinds 0 and 3 the CMYK percentages, 4 the RGB bytes and a zero, 2 the index of a colour
// number in the first two bytes. A colour it does not know answers 0 with CMYK black for
// kinds 0 and 3 and zeros for the others.
int16_t GetSpotPalColor(int16_t palette, int16_t kind, int32_t index, uint8_t* result) {
  if (!result) return 0;
  std::memset(result, 0, 4);
  if (kind == 2) {
    const SpotPalette* p = PaletteOf(palette);
    if (!p || index < 0 || index >= p->count) return 0;
    const int32_t at = p->reversed ? p->count - 1 - index : index;
    result[0] = uint8_t(at);
    result[1] = uint8_t(at >> 8);
    return 1;
  }
  const SpotInk* ink = InkOf(palette, index);
  if (kind == 0 || kind == 3) {
    if (!ink) {
      result[3] = 100;
      return 0;
    }
    std::memcpy(result, ink->cmyk, 4);
    return 1;
  }
  if (kind == 4 && ink) {
    std::memcpy(result, ink->rgb, 3);
    return 1;
  }
  return 0;
}

// Kind 1 is the colour's name; the library knows no other kind.
const char* GetSpotPalColorName(int16_t palette, int16_t kind, int32_t index) {
  const SpotInk* ink = InkOf(palette, index);
  return kind == 1 && ink ? ink->name : "";
}

}  // extern "C"

namespace {

using platform::AsExport;

// By name only, as the program asks for them.
const platform::ExportEntry kExports[] = {
    {0, "GetNumSpotPals", AsExport(&GetNumSpotPals)},
    {0, "GetSpotPalName", AsExport(&GetSpotPalName)},
    {0, "GetSpotPalGREId", AsExport(&GetSpotPalGREId)},
    {0, "GetNumSpotPalColors", AsExport(&GetNumSpotPalColors)},
    {0, "GetSpotPalColor", AsExport(&GetSpotPalColor)},
    {0, "GetSpotPalColorName", AsExport(&GetSpotPalColorName)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
