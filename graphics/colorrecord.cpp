/*
 * Converts colour records between RGB, CMYK, HLS and two spot palettes, and reaches the
 * spot-colour library that supplies names and values. Conversions between the process models go
 * through RGB, with ColorToRGB as the common step; spot colours are looked up in the library and
 * then tinted. Library calls go through wrappers that find their entry with Entry, which loads the
 * library on first need, and that return neutral values when the entry is absent. The library
 * handle, the entries found and the first palette's name are process-wide state, which FreeSpotLib
 * clears together.
 */
#include "graphics/colorrecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/byteorder.h"
#include "foundation/libbinding.h"

namespace graphics {

namespace {

// The outside spot-colour library: loaded on first use, once per run; its entries are
// asked for by name through the wrappers, each of which keeps what it found.
struct SpotLibrary {
  // True until a load has been tried, whether or not it succeeded, so a library that cannot be
  // loaded is not searched for on each call.
  bool firstUse = true;
  HINSTANCE module = 0;
};

SpotLibrary& Lib() {
  static SpotLibrary s_library;
  return s_library;
}

// The entries set by a test instead of the library's, the entries the wrappers found, and
// the remembered name of the first palette.
struct SpotState {
  // Not owned: the table must outlive its use.
  const SpotColorLibrary* override = nullptr;
  SpotColorLibrary found;
  bool firstNameKnown = false;
  std::string firstPaletteName;
};

SpotState& Spot() {
  static SpotState s_state;
  return s_state;
}

// The entry of the name: the test's, else the one kept, else looked up now (and kept when
// there is one).
template <class Proc>
Proc Entry(Proc SpotColorLibrary::*member, const char* name) {
  // While a test table is set its entry is taken even when null; the library is then not consulted
  // and the wrapper returns its neutral value.
  if (Spot().override) return Spot().override->*member;
  Proc& kept = Spot().found.*member;
  // A null result is not kept, so a missing entry is asked for again on the next call, but without
  // another attempt to load the library.
  if (!kept) kept = reinterpret_cast<Proc>(GetSpotLibProc(name));
  return kept;
}

void FreeSpotLibAtExit() {
  FreeSpotLib();
}

bool LibraryColor(int16_t palette, int16_t kind, int16_t index, uint8_t out[4]) {
  return GetSpotPalColor(palette, kind, index, out) != 0;
}

// Remembers palette 0 only, an empty name included. FreeSpotLib and SetSpotColorLibrary forget it,
// since the name may then come from another source.
std::string PaletteName(int16_t palette) {
  // The first palette's name never changes while the library is loaded.
  if (palette == 0 && Spot().firstNameKnown) return Spot().firstPaletteName;
  std::string name = GetSpotPalName(palette);
  if (palette == 0) {
    Spot().firstPaletteName = name;
    Spot().firstNameKnown = true;
  }
  return name;
}

// Tints outside 0..100 come only from damaged records; they count as the full colour.
int32_t Tint(uint8_t tint) {
  return tint > 100 ? 100 : tint;
}

int16_t PaletteOfModel(uint8_t model) {
  return model == COLORMODEL_SPOT2 ? 1 : 0;
}

// One channel of the HLS conversion; the result is taken modulo 256, as a byte.
uint8_t HlsComponent(int32_t m1, int32_t m2, int32_t t) {
  int32_t v;
  if (t < 60)
    v = m1 + (t * (m2 - m1) + 30) / 60;
  else if (t < 180)
    v = m2;
  else if (t < 240)
    v = m1 + ((240 - t) * (m2 - m1) + 30) / 60;
  else
    v = m1;
  return uint8_t(v);
}

}  // namespace

ColorSpec MakeRgbColor(uint8_t r, uint8_t g, uint8_t b) {
  ColorSpec c;
  c.flags = COLORMODEL_RGB;
  c.value[0] = r;
  c.value[1] = g;
  c.value[2] = b;
  return c;
}

ColorSpec MakeCmykColor(uint8_t cy, uint8_t m, uint8_t y, uint8_t k) {
  ColorSpec c;
  c.flags = COLORMODEL_CMYK;
  c.value[0] = cy;
  c.value[1] = m;
  c.value[2] = y;
  c.value[3] = k;
  return c;
}

ColorSpec MakeHlsColor(uint16_t hue, uint8_t lightness, uint8_t saturation) {
  ColorSpec c;
  c.flags = COLORMODEL_HLS;
  // The hue passes 255 and takes two bytes, low byte first: 300 is stored as 0x2C, 0x01.
  foundation::PutLe16(c.value, hue);
  c.value[2] = lightness;
  c.value[3] = saturation;
  return c;
}

ColorSpec MakeSpotColor(uint8_t model, uint16_t index, uint8_t tint) {
  ColorSpec c;
  c.flags = model;
  SetSpotValue(SpotValue{index, tint}, c);
  return c;
}

uint16_t GetColorValueSize(const ColorSpec& color) {
  switch (color.Model()) {
    case COLORMODEL_CMYK:
    case COLORMODEL_HLS:
      return 4;
    case COLORMODEL_RGB:
    case COLORMODEL_SPOT:
    case COLORMODEL_SPOT2:
      return 3;
    default:
      // An unknown model has no value bytes, so EqualColorSpecs compares two such colours by model
      // and ids alone.
      return 0;
  }
}

// Turns an ink percentage into a light level, so the scale is reversed: 0 gives 255, 50 gives 128,
// 100 gives 0. The clamp matters to CmykToRgb, whose sums can pass 100.
uint8_t PercentToByte(int32_t percent) {
  int32_t p = std::clamp(percent, int32_t(0), int32_t(100));
  return uint8_t((25550 - p * 255) / 100);
}

// The rounded inverse of PercentToByte: 255 gives 0, 128 gives 50, 0 gives 100.
uint8_t ByteToPercent(uint8_t value) {
  return uint8_t((25627 - 100 * int32_t(value)) / 255);
}

RgbColor CmykToRgb(const CmykColor& c) {
  // Black is added to each ink before the conversion: cyan 60 with black 50 makes 110, which is
  // clamped to 100 and leaves no red.
  return RgbColor{PercentToByte(int32_t(c.cyan) + c.black),
                  PercentToByte(int32_t(c.magenta) + c.black),
                  PercentToByte(int32_t(c.yellow) + c.black)};
}

// Black is never separated out, so a trip through RGB changes the inks: pure black ink of 100
// comes back as cyan, magenta and yellow of 100 with black 0.
CmykColor RgbToCmyk(const RgbColor& rgb) {
  return CmykColor{ByteToPercent(rgb.red), ByteToPercent(rgb.green), ByteToPercent(rgb.blue), 0};
}

HlsColor RgbToHls(const RgbColor& rgb) {
  int32_t r = rgb.red, g = rgb.green, b = rgb.blue;
  int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
  int32_t delta = mx - mn, sum = mx + mn;
  HlsColor out;
  out.lightness = uint8_t((100 * sum + 127) / 510);
  // Greys have to leave here, because the hue below is divided by 6 * delta, and for white d would
  // be 0 too.
  if (delta == 0) return out;
  int32_t d = out.lightness > 50 ? 510 - sum : sum;
  out.saturation = uint8_t((100 * delta + delta / 2) / d);
  int32_t x;
  if (r == mx)
    x = 6 * delta + (g - b);
  else if (g == mx)
    x = 2 * delta + (b - r);
  else
    x = 4 * delta + (r - g);
  uint32_t hue = (360u * uint32_t(x) + uint32_t(delta / 2)) / uint32_t(6 * delta);
  out.hue = uint16_t(hue % 360);
  return out;
}

RgbColor HlsToRgb(const HlsColor& hls) {
  // 32-bit intermediates throughout: 510 L alone passes the 16-bit range above L 64.
  int32_t h = hls.hue % 360, l = hls.lightness, s = hls.saturation;
  if (s == 0) {
    uint8_t v = uint8_t((255 * l + 50) / 100);
    return RgbColor{v, v, v};
  }
  // m2 is the highest channel and m1 the lowest, first in percent and then on the byte scale. Hue
  // 0, lightness 50, saturation 100 gives m2 = 255 and m1 = 0; red is read at 120 degrees, green
  // at 0 and blue at 240, so the result is 255, 0, 0.
  int32_t m2 = l > 50 ? s + l - (l * s + 50) / 100 : (l * (s + 100) + 50) / 100;
  m2 = (255 * m2 + 50) / 100;
  int32_t m1 = (510 * l + 50) / 100 - m2;
  return RgbColor{HlsComponent(m1, m2, (h + 120) % 360), HlsComponent(m1, m2, h),
                  HlsComponent(m1, m2, (h + 240) % 360)};
}

CmykColor HlsToCmyk(const HlsColor& hls) {
  return RgbToCmyk(HlsToRgb(hls));
}

uint32_t PackCmyk(const CmykColor& c) {
  return uint32_t(c.cyan) | uint32_t(c.magenta) << 8 | uint32_t(c.yellow) << 16 |
         uint32_t(c.black) << 24;
}

uint32_t PackHls(const HlsColor& h) {
  // The hue fills the low 16 bits: hue 300, lightness 50, saturation 100 packs to 0x6432012C.
  return uint32_t(h.hue) | uint32_t(h.lightness) << 16 | uint32_t(h.saturation) << 24;
}

namespace {

CmykColor CmykOf(const ColorSpec& c) {
  return CmykColor{c.value[0], c.value[1], c.value[2], c.value[3]};
}

HlsColor HlsOf(const ColorSpec& c) {
  return HlsColor{foundation::Le16(c.value), c.value[2], c.value[3]};
}

}  // namespace

RgbColor ColorToRGB(const ColorSpec& color) {
  switch (color.Model()) {
    case COLORMODEL_RGB:
      return RgbColor{color.value[0], color.value[1], color.value[2]};
    case COLORMODEL_CMYK:
      return CmykToRgb(CmykOf(color));
    case COLORMODEL_HLS:
      return HlsToRgb(HlsOf(color));
    case COLORMODEL_SPOT:
    case COLORMODEL_SPOT2:
      return SpotToRgb(PaletteOfModel(color.Model()), GetSpotValue(color), true);
    default:
      return RgbColor{};
  }
}

COLORREF ColorToCOLORREF(const ColorSpec& color) {
  RgbColor rgb = ColorToRGB(color);
  COLORREF ref = RGB(rgb.red, rgb.green, rgb.blue);
  // Sets the high byte to 2, the form of PALETTERGB. SetColorFromCOLORREF turns it back into the
  // flag.
  if (color.flags & kColorPaletteRelative) ref |= 0x02000000UL;
  return ref;
}

int16_t SwapBlackAndWhite(ColorSpec& color) {
  // Spot colours are left alone, as the swap would replace the palette reference by a plain RGB
  // record. Other models are judged by their RGB value, so CMYK black becomes RGB white.
  if (color.Model() == COLORMODEL_SPOT || color.Model() == COLORMODEL_SPOT2) return 0;
  const RgbColor rgb = ColorToRGB(color);
  if (rgb.red == 0 && rgb.green == 0 && rgb.blue == 0) {
    color = MakeRgbColor(255, 255, 255);
    return 1;
  }
  if (rgb.red == 255 && rgb.green == 255 && rgb.blue == 255) {
    color = MakeRgbColor(0, 0, 0);
    return 1;
  }
  return 0;
}

void SetColorFromCOLORREF(COLORREF ref, ColorSpec& color) {
  // Bits 4 to 6 of the old flags survive. The model is replaced, and the palette-relative flag is
  // set from the reference's high byte.
  color.flags = uint8_t((color.flags & 0x70) | COLORMODEL_RGB);
  if ((ref >> 24) == 2) color.flags |= kColorPaletteRelative;
  color.value[0] = GetRValue(ref);
  color.value[1] = GetGValue(ref);
  color.value[2] = GetBValue(ref);
}

uint32_t ColorToCMYK(const ColorSpec& color) {
  switch (color.Model()) {
    case COLORMODEL_RGB:
      return PackCmyk(RgbToCmyk(ColorToRGB(color)));
    case COLORMODEL_CMYK:
      // Returned as stored, because a trip through RGB would lose the black component.
      return PackCmyk(CmykOf(color));
    case COLORMODEL_HLS:
      return PackCmyk(HlsToCmyk(HlsOf(color)));
    case COLORMODEL_SPOT:
    case COLORMODEL_SPOT2:
      return PackCmyk(SpotToCmyk(PaletteOfModel(color.Model()), GetSpotValue(color), true));
    default:
      return 0;
  }
}

uint32_t ColorToHls(const ColorSpec& color) {
  if (color.Model() == COLORMODEL_HLS) return PackHls(HlsOf(color));
  ColorSpec copy = color;
  if (!ConvertColorModel(COLORMODEL_HLS, copy)) return 0;
  return PackHls(HlsOf(copy));
}

namespace {

// For spot colours the index lands in the low 16 bits and the tint above it. Other models are not
// converted: their first three bytes come back as they are.
uint32_t SpotOrRaw(const ColorSpec& color) {
  return uint32_t(color.value[0]) | uint32_t(color.value[1]) << 8 | uint32_t(color.value[2]) << 16;
}

}  // namespace

uint32_t ColorToSpot(const ColorSpec& color) {
  return SpotOrRaw(color);
}
uint32_t ColorToSpot2(const ColorSpec& color) {
  return SpotOrRaw(color);
}

// Spot models are no target unless the colour already has that model; such a request returns 0 and
// leaves the colour unchanged.
int16_t ConvertColorModel(uint8_t target, ColorSpec& color) {
  if (color.Model() == target) return 1;
  RgbColor rgb;
  switch (target) {
    case COLORMODEL_RGB:
      rgb = ColorToRGB(color);
      color.value[0] = rgb.red;
      color.value[1] = rgb.green;
      color.value[2] = rgb.blue;
      break;
    case COLORMODEL_CMYK: {
      CmykColor c = RgbToCmyk(ColorToRGB(color));
      color.value[0] = c.cyan;
      color.value[1] = c.magenta;
      color.value[2] = c.yellow;
      color.value[3] = c.black;
      break;
    }
    case COLORMODEL_HLS: {
      HlsColor h = RgbToHls(ColorToRGB(color));
      foundation::PutLe16(color.value, h.hue);
      color.value[2] = h.lightness;
      color.value[3] = h.saturation;
      break;
    }
    default:
      return 0;
  }
  // The model is changed last, since ColorToRGB reads it to interpret the old value bytes. The
  // upper four flag bits are kept.
  color.flags = uint8_t((color.flags & 0xF0) | target);
  return 1;
}

int16_t EqualColorSpecs(const ColorSpec& a, const ColorSpec& b) {
  // Only the model part of the flags is compared, so two colours differing just in the
  // palette-relative flag are equal here. EqualNamedColors compares all flags, but not idWord.
  if (a.Model() != b.Model() || a.id != b.id || a.idWord != b.idWord) return 0;
  return std::memcmp(a.value, b.value, GetColorValueSize(a)) == 0 ? 1 : 0;
}

bool EqualNamedColors(const NamedColor& a, const NamedColor& b) {
  if (a.color.flags != b.color.flags || a.color.id != b.color.id) return false;
  if (std::strcmp(a.name ? a.name : "", b.name ? b.name : "") != 0) return false;
  if (a.color.Model() > COLORMODEL_SPOT2) return false;
  // Every model keeps its value in the four value bytes (RGB leaves the last one 0).
  return std::memcmp(a.color.value, b.color.value, sizeof a.color.value) == 0;
}

int16_t CompareEntryName(const char* text, const NamedColor& entry) {
  // The sign is that of the entry against the text: -1 when the entry's name sorts before it. Null
  // counts as an empty string on both sides.
  const int c = std::strcmp(entry.name ? entry.name : "", text ? text : "");
  return static_cast<int16_t>(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

SpotValue GetSpotValue(const ColorSpec& color) {
  return SpotValue{foundation::Le16(color.value), color.value[2]};
}

void SetSpotValue(const SpotValue& spot, ColorSpec& color) {
  foundation::PutLe16(color.value, spot.index);
  color.value[2] = spot.tint;
}

RgbColor SpotToRgb(int16_t palette, const SpotValue& spot, bool applyTint) {
  // What a library that answers nothing leaves: black.
  uint8_t rec[4] = {0, 0, 0, 0};
  LibraryColor(palette, 4, int16_t(spot.index), rec);
  RgbColor out{rec[0], rec[1], rec[2]};
  if (!applyTint) return out;
  int32_t t = Tint(spot.tint);
  // Mixes towards white: a channel of 55 at tint 50 becomes 55 + 200 * 50 / 100 = 155, and tint 0
  // gives 255.
  auto mix = [t](uint8_t v) { return uint8_t(v + ((255 - v) * (100 - t)) / 100); };
  return RgbColor{mix(out.red), mix(out.green), mix(out.blue)};
}

CmykColor SpotToCmyk(int16_t palette, const SpotValue& spot, bool applyTint) {
  // Full black ink stands unless the library writes something else, matching the black that
  // SpotToRgb starts from.
  uint8_t rec[4] = {0, 0, 0, 100};
  LibraryColor(palette, 3, int16_t(spot.index), rec);
  CmykColor out{rec[0], rec[1], rec[2], rec[3]};
  if (!applyTint) return out;
  int32_t t = Tint(spot.tint);
  // Ink shrinks with the tint, 80 at tint 50 becoming 40, whereas the RGB channels of SpotToRgb
  // grow towards 255.
  auto scale = [t](uint8_t v) { return uint8_t((v * t) / 100); };
  return CmykColor{scale(out.cyan), scale(out.magenta), scale(out.yellow), scale(out.black)};
}

int16_t GetSpotColorName(int16_t palette, char* buffer, int16_t size, const SpotValue& spot) {
  if (size < 1 || !buffer) return 0;
  buffer[0] = 0;
  const std::string pal = PaletteName(palette);
  const size_t room = size_t(size) - 1;
  // The palette's name, the blank and at least one character of the colour's name.
  if (pal.size() + 2 > room) return 0;
  std::memcpy(buffer, pal.data(), pal.size());
  size_t n = pal.size();
  buffer[n++] = ' ';
  const char* name = GetSpotPalColorName(palette, 1, int16_t(spot.index));
  const size_t m = std::min(std::strlen(name), room - n);
  std::memcpy(buffer + n, name, m);
  buffer[n + m] = 0;
  // Counts only the characters copied from the colour's name, not the palette's name or the blank.
  // A longer name is cut to fit.
  return int16_t(m);
}

int16_t GetSpotColorCount(int16_t palette) {
  const int16_t n = GetNumSpotPalColors(palette);
  return n < 0 ? 0 : n;
}

int16_t SetSpotIndex(int16_t palette, int32_t index, SpotValue& spot) {
  if (index >= 0 && index < GetSpotColorCount(palette)) spot.index = uint16_t(index);
  // Tells whether the record now holds the index, not whether it was changed: an index outside the
  // palette still gives 1 if the record held it before. Negative values and those above 65535
  // never match.
  return spot.index == index ? 1 : 0;
}

int16_t SpotFromLibraryColor(int16_t palette, int32_t colorNumber, SpotValue& spot) {
  uint8_t rec[4] = {};
  if (!GetSpotPalColor(palette, SPOTKIND_INDEX, colorNumber, rec)) return 0;
  // The library's number is read as signed, so 0x8000 and above turn negative and are refused. The
  // tint is set to full only once the index has been accepted.
  if (!SetSpotIndex(palette, int16_t(foundation::Le16(rec)), spot)) return 0;
  spot.tint = 100;
  return 1;
}

int16_t GetNumSpotPals() {
  const SpotNumPalsProc proc = Entry(&SpotColorLibrary::GetNumSpotPals, "GetNumSpotPals");
  return proc ? proc() : 0;
}

const char* GetSpotPalName(int16_t palette) {
  const SpotPalNameProc proc = Entry(&SpotColorLibrary::GetSpotPalName, "GetSpotPalName");
  const char* name = proc ? proc(palette) : nullptr;
  // Never null, which PaletteName relies on when it builds a string from the result.
  return name ? name : "";
}

int16_t GetSpotPalGREId(int16_t palette) {
  const SpotPalIdProc proc = Entry(&SpotColorLibrary::GetSpotPalGREId, "GetSpotPalGREId");
  return proc ? proc(palette) : 0;
}

int16_t GetNumSpotPalColors(int16_t palette) {
  const SpotNumColorsProc proc =
      Entry(&SpotColorLibrary::GetNumSpotPalColors, "GetNumSpotPalColors");
  return proc ? proc(palette) : 0;
}

int16_t GetSpotPalColor(int16_t palette, int16_t kind, int32_t index, uint8_t* result) {
  const SpotPalColorProc proc = Entry(&SpotColorLibrary::GetSpotPalColor, "GetSpotPalColor");
  if (proc) return proc(palette, kind, index, result);
  // Without the entry all four bytes are still written, so the result needs room for four. The
  // CMYK kinds get black 100, the others zeros, and the 0 returned tells the caller that no colour
  // was found.
  if (result) {
    std::memset(result, 0, 4);
    if (kind == 0 || kind == SPOTKIND_CMYK) result[3] = 100;
  }
  return 0;
}

const char* GetSpotPalColorName(int16_t palette, int16_t kind, int32_t index) {
  const SpotColorNameProc proc =
      Entry(&SpotColorLibrary::GetSpotPalColorName, "GetSpotPalColorName");
  const char* name = proc ? proc(palette, kind, index) : nullptr;
  return name ? name : "";
}

FARPROC GetSpotLibProc(const char* name) {
  SpotLibrary& lib = Lib();
  if (lib.firstUse) {
    // Only the program's own directory: the current directory is usually a drawing's
    // folder, and the path is the environment's.
    const HINSTANCE module =
        foundation::LoadLibraryFromDirectory(foundation::ProgramDirectory(), kSpotLibraryFile);
    // Values up to 32 are load errors in the 16-bit Windows convention, not handles, and are not
    // stored.
    if (module > 32) {
      lib.module = module;
      static bool s_registered = false;
      // Registered once, even if the library is freed and loaded again. Entry touches Spot()
      // before it calls here, so on that route the state is constructed first and the exit handler
      // runs before it is destroyed.
      if (!s_registered) s_registered = std::atexit(&FreeSpotLibAtExit) == 0;
    }
    lib.firstUse = false;
  }
  return lib.module > 32 && name ? GetProcAddress(lib.module, name) : nullptr;
}

void FreeSpotLib() {
  SpotLibrary& lib = Lib();
  if (!lib.firstUse && lib.module > 32) {
    FreeLibrary(lib.module);
    lib.module = 0;
  }
  lib.firstUse = true;
  // The kept entries point into the unloaded module, so they must go with it. The next lookup
  // loads the library afresh, while a test table stays in force.
  Spot().found = SpotColorLibrary{};
  Spot().firstNameKnown = false;
  Spot().firstPaletteName.clear();
}

// Null returns to the library, whose entries found earlier are still kept.
void SetSpotColorLibrary(const SpotColorLibrary* entries) {
  Spot().override = entries;
  Spot().firstNameKnown = false;
  Spot().firstPaletteName.clear();
}

uint8_t MakeGreyRgb(RgbColor& rgb) {
  const uint8_t grey =
      uint8_t((30 * rgb.red + 50) / 100 + (59 * rgb.green + 50) / 100 + (11 * rgb.blue + 50) / 100);
  rgb = RgbColor{grey, grey, grey};
  return grey;
}

ColorSpec InvertColorSpec(const ColorSpec& color) {
  const RgbColor rgb = ColorToRGB(color);
  // The complement is 255 minus the channel, so 200 becomes 55. The result is a new RGB record
  // whatever the model of the input.
  return MakeRgbColor(uint8_t(~rgb.red), uint8_t(~rgb.green), uint8_t(~rgb.blue));
}

int16_t NormalizeAngle(int16_t angle) {
  int32_t a = angle;
  // Adds as many full turns of 3600 as are needed: -1 becomes 3599 and -3600 becomes 0. The 32-bit
  // copy lets -32768 be negated.
  if (a < 0) a += (-a + 3599) / 3600 * 3600;
  // Subtracting 1 first keeps a full turn as 3600 instead of 0: 3601 becomes 1 and 7200 becomes
  // 3600. Results therefore run from 0 to 3600, both included.
  if (a > 3600) a -= (a - 1) / 3600 * 3600;
  return int16_t(a);
}

}  // namespace graphics
