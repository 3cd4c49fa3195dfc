/*
 * Exercises conversions between RGB, CMYK, HLS and spot colour records, along with their
 * comparison, their stream form and the lookups in a spot-colour library. Most tests are rows in a
 * table: each row passes through the functions under test and its results are compared with exact
 * integers, so the rounding of each conversion is pinned as well. Spot records hold an index and a
 * tint, and get their actual colour from whichever library was last passed to SetSpotColorLibrary.
 * That setting is shared by the whole program, so tests that install a library must pass null
 * again before they end. The last test installs none and works on a library loaded by name, which
 * it frees before and after use.
 */
#include "graphics/colorrecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/bytestream.h"
#include "graphics/attrstream.h"

namespace graphics {
namespace {

TEST(ColorSpec, ConversionsBetweenModels) {
  // Each row gives one input and its expected form in all three models. The rounding differs by
  // path: CMYK 20, 40, 60, 10 adds black first, so red is 70% of 255, 178.5, and becomes 179,
  // while the hue of RGB 0, 128, 255 is 209.88 and is cut to 209. HLS 120, 75, 50 fits whole
  // percentages of 87 and 63, which give the bytes 222 and 161.
  struct Case {
    ColorSpec in;
    RgbColor rgb;
    uint32_t cmyk;  // packed, cyan low
    uint32_t hls;   // packed, hue low
  };
  const Case cases[] = {
      {MakeRgbColor(255, 0, 0), {255, 0, 0}, PackCmyk({0, 100, 100, 0}), PackHls({0, 50, 100})},
      {MakeRgbColor(0, 128, 255),
       {0, 128, 255},
       PackCmyk({100, 50, 0, 0}),
       PackHls({209, 50, 100})},
      {MakeRgbColor(128, 128, 128),
       {128, 128, 128},
       PackCmyk({50, 50, 50, 0}),
       PackHls({0, 50, 0})},
      {MakeHlsColor(120, 75, 50),
       {161, 222, 161},
       PackCmyk({37, 13, 37, 0}),
       PackHls({120, 75, 50})},
      {MakeHlsColor(0, 50, 100), {255, 0, 0}, PackCmyk({0, 100, 100, 0}), PackHls({0, 50, 100})},
      {MakeCmykColor(20, 40, 60, 10),
       {179, 128, 77},
       PackCmyk({20, 40, 60, 10}),
       PackHls({30, 50, 40})},
  };
  for (const Case& c : cases) {
    // Adds the model number of the input to any failure message, since the loop itself doesn't
    // show which row failed.
    SCOPED_TRACE(int(c.in.Model()));
    EXPECT_EQ(ColorToRGB(c.in), c.rgb);
    EXPECT_EQ(ColorToCMYK(c.in), c.cmyk);
    EXPECT_EQ(ColorToHls(c.in), c.hls);
  }
}

TEST(ColorSpec, HlsLightnessAboveSixtyFourDoesNotWrap) {
  // 510 L passes 32767 from L = 65 on; every lightness must give its grey or colour.
  for (int l = 0; l <= 100; ++l) {
    // With saturation 0 the three channels are equal, so checking red is enough. The expected
    // value rounds to nearest: l = 50 gives (12750 + 50) / 100 = 128.
    RgbColor grey = HlsToRgb(HlsColor{0, uint8_t(l), 0});
    EXPECT_EQ(grey.red, (255 * l + 50) / 100) << l;
    RgbColor red = HlsToRgb(HlsColor{0, uint8_t(l), 100});
    // Greater or equal, not strictly greater, because at lightness 0 and 100 a fully saturated red
    // has become black or white and its channels meet.
    EXPECT_GE(red.red, red.green) << l;
  }
  EXPECT_EQ(HlsToRgb(HlsColor{0, 100, 100}), (RgbColor{255, 255, 255}));
}

TEST(ColorSpec, ResultsAreValuesThatDoNotAlias) {
  ColorSpec a = MakeRgbColor(10, 20, 30), b = MakeCmykColor(0, 0, 0, 100);
  // Both results are held at once before either is checked, so a conversion that returned a view
  // of one shared buffer would show the second colour in both.
  RgbColor ra = ColorToRGB(a), rb = ColorToRGB(b);
  EXPECT_EQ(ra, (RgbColor{10, 20, 30}));
  EXPECT_EQ(rb, (RgbColor{0, 0, 0}));
  EXPECT_NE(ColorToRGB(a), ColorToRGB(b));
}

TEST(ColorSpec, ColorrefRoundTripKeepsThePaletteFlag) {
  ColorSpec c = MakeHlsColor(10, 10, 10);
  c.flags |= 0x30;
  // The low byte of a COLORREF is red, and a high byte of 2 marks it as palette-relative. The call
  // replaces the HLS model and value, but bits 4 to 6 of flags must survive, which the mask 0x70
  // checks.
  SetColorFromCOLORREF(0x020000FF, c);
  EXPECT_EQ(c.Model(), COLORMODEL_RGB);
  EXPECT_EQ(c.flags & 0x70, 0x30);
  EXPECT_TRUE(c.flags & kColorPaletteRelative);
  EXPECT_EQ(ColorToCOLORREF(c), 0x020000FFu);
  // A high byte of 0 must also clear the palette flag left by the previous call, not just leave it
  // unset.
  SetColorFromCOLORREF(0x0000FF00, c);
  EXPECT_FALSE(c.flags & kColorPaletteRelative);
  EXPECT_EQ(ColorToCOLORREF(c), 0x0000FF00u);
}

TEST(ColorSpec, EqualityAndModelConversion) {
  ColorSpec a = MakeRgbColor(1, 2, 3), b = a;
  // The palette flag takes no part in this comparison, unlike in EqualNamedColors, but idWord
  // does, as the second check shows.
  b.flags |= kColorPaletteRelative;
  b.value[3] = 99;  // not part of an RGB value
  EXPECT_EQ(EqualColorSpecs(a, b), 1);
  b.idWord = 7;
  EXPECT_EQ(EqualColorSpecs(a, b), 0);

  ColorSpec c = MakeRgbColor(255, 0, 0);
  c.id = 5;
  c.flags |= kColorPaletteRelative;
  // Conversion rewrites the model and value in place and carries id and the palette flag over.
  EXPECT_EQ(ConvertColorModel(COLORMODEL_CMYK, c), 1);
  EXPECT_EQ(c.Model(), COLORMODEL_CMYK);
  EXPECT_EQ(c.id, 5);
  EXPECT_TRUE(c.flags & kColorPaletteRelative);
  EXPECT_EQ(ColorToCMYK(c), PackCmyk({0, 100, 100, 0}));
  ColorSpec before = c;
  // Spot models are refused as targets, just like an unknown number. The byte-wise comparison
  // shows that a refused call leaves the whole record as it was.
  for (uint8_t bad : {uint8_t(COLORMODEL_SPOT), uint8_t(COLORMODEL_SPOT2), uint8_t(9)}) {
    EXPECT_EQ(ConvertColorModel(bad, c), 0);
    EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
  }
}

TEST(ColorSpec, OutOfRangeValuesClamp) {
  // Damaged records: percentages above 100, an unknown model, a hue past 359.
  EXPECT_EQ(ColorToRGB(MakeCmykColor(250, 0, 0, 250)), (RgbColor{0, 0, 0}));
  EXPECT_EQ(PercentToByte(-5), 255);
  EXPECT_EQ(PercentToByte(100), 0);
  // Model 7 has no meaning, so its value bytes must be ignored: the 200 may not turn up in any
  // result.
  ColorSpec unknown;
  unknown.flags = 7;
  unknown.value[0] = 200;
  EXPECT_EQ(ColorToRGB(unknown), (RgbColor{}));
  EXPECT_EQ(ColorToCMYK(unknown), 0u);
  EXPECT_EQ(GetColorValueSize(unknown), 0);
  // The hue wraps round instead of clamping: 480 is 120, which gives the same colour as the HLS
  // row in the conversion table.
  EXPECT_EQ(HlsToRgb(HlsColor{360 + 120, 75, 50}), (RgbColor{161, 222, 161}));
  (void)HlsToRgb(HlsColor{0xFFFF, 255, 255});  // no overflow under the sanitizers
}

// A small stand-in for the spot-colour library: palette 0 holds black and a red; colour
// number 0xAB is its red.
struct FakeSpots {
  static int16_t Count(int16_t palette) { return palette == 0 ? 2 : 0; }
  static const char* Name(int16_t palette) {
    ++nameCalls;
    return palette == 0 ? "Pal" : "Second";
  }
  // The kind selects what is asked. Kind 2 treats index as a colour number and writes the matching
  // palette index, low byte first; kind 3 gives CMYK percentages and kind 4 RGB bytes. A return of
  // 0 means nothing was found and leaves rec untouched.
  static int16_t Color(int16_t palette, int16_t kind, int32_t index, uint8_t rec[4]) {
    if (palette != 0) return 0;
    if (kind == 2) {
      if (index != 0xAB) return 0;
      rec[0] = 1;
      rec[1] = 0;
      return 1;
    }
    if (index == 0) {
      std::memset(rec, 0, 4);
      // Black is all zeros in RGB, but in CMYK it needs the fourth component at 100.
      if (kind == 3) rec[3] = 100;
      return 1;
    }
    if (index == 1) {
      const uint8_t rgb[4] = {200, 0, 0, 0}, cmyk[4] = {0, 100, 100, 20};
      std::memcpy(rec, kind == 4 ? rgb : cmyk, 4);
      return 1;
    }
    return 0;
  }
  static const char* ColorName(int16_t, int16_t, int32_t index) {
    return index == 0 ? "Black" : "Red";
  }
  // Static, so it keeps counting across tests; a test that reads it has to zero it first.
  static inline int nameCalls = 0;
};

class SpotColors : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.GetNumSpotPalColors = FakeSpots::Count;
    lib.GetSpotPalName = FakeSpots::Name;
    lib.GetSpotPalColor = FakeSpots::Color;
    lib.GetSpotPalColorName = FakeSpots::ColorName;
    SetSpotColorLibrary(&lib);
  }
  // The library handed over is a member of the fixture, so it is detached here, while that member
  // still exists.
  void TearDown() override { SetSpotColorLibrary(nullptr); }
  SpotColorLibrary lib;
};

TEST_F(SpotColors, TintsMixTowardWhite) {
  // Half of black is 127.5 and is cut to 127 here, whereas PercentToByte(50) rounds up to 128.
  EXPECT_EQ(ColorToRGB(MakeSpotColor(COLORMODEL_SPOT, 0, 50)), (RgbColor{127, 127, 127}));
  EXPECT_EQ(ColorToRGB(MakeSpotColor(COLORMODEL_SPOT, 1, 100)), (RgbColor{200, 0, 0}));
  // In CMYK a tint scales the ink itself: black 100 at tint 50 becomes 50.
  EXPECT_EQ(ColorToCMYK(MakeSpotColor(COLORMODEL_SPOT, 0, 50)), PackCmyk({0, 0, 0, 50}));
  // A tint above 100 is damage; it counts as the full colour rather than darkening.
  EXPECT_EQ(ColorToRGB(MakeSpotColor(COLORMODEL_SPOT, 1, 250)), (RgbColor{200, 0, 0}));
  // An index the library does not know, and a palette it lacks, give black.
  EXPECT_EQ(ColorToRGB(MakeSpotColor(COLORMODEL_SPOT2, 1, 100)), (RgbColor{}));
  // A spot colour can be converted to another model, although no record can be converted to a spot
  // model.
  ColorSpec spot = MakeSpotColor(COLORMODEL_SPOT, 1, 100);
  EXPECT_EQ(ConvertColorModel(COLORMODEL_RGB, spot), 1);
  EXPECT_EQ(ColorToRGB(spot), (RgbColor{200, 0, 0}));
}

TEST_F(SpotColors, IndicesAndNames) {
  SpotValue v{0, 40};
  EXPECT_EQ(SetSpotIndex(0, 1, v), 1);
  EXPECT_EQ(v.index, 1);
  EXPECT_EQ(SetSpotIndex(0, 2, v), 0);  // the colour count itself is out of range
  EXPECT_EQ(SetSpotIndex(0, -1, v), 0);
  // Both refused calls leave the index set by the first one in place.
  EXPECT_EQ(v.index, 1);
  SpotValue w{0, 40};
  // A colour number that is found sets the index and raises the tint to 100; one that isn't found
  // leaves the old tint of 40.
  EXPECT_EQ(SpotFromLibraryColor(0, 0xAB, w), 1);
  EXPECT_EQ(w.index, 1);
  EXPECT_EQ(w.tint, 100);
  SpotValue x{0, 40};
  EXPECT_EQ(SpotFromLibraryColor(0, 0x12, x), 0);
  EXPECT_EQ(x.tint, 40);

  // The result counts the characters of the colour name that were copied, without palette name and
  // blank. Size 6 holds "Pal ", one letter and the terminator, so it gives 1. Size 5 has no room
  // for a letter, and the text is then emptied rather than left as a bare palette name.
  const struct {
    int16_t size;
    const char* text;
    int16_t result;
  } cases[] = {{64, "Pal Red", 3}, {6, "Pal R", 1}, {5, "", 0}, {4, "", 0}, {2, "", 0}};
  FakeSpots::nameCalls = 0;
  for (auto c : cases) {
    char buf[64];
    // Filling the buffer first makes a missing terminator or an unwritten buffer show up in the
    // comparison.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(GetSpotColorName(0, buf, c.size, v), c.result) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;
  }
  EXPECT_EQ(FakeSpots::nameCalls, 1);  // the first palette's name is asked once
  char none[4] = "abc";
  // With size 0 there is no room even for a terminator, so nothing may be written.
  EXPECT_EQ(GetSpotColorName(0, none, 0, v), 0);
  EXPECT_STREQ(none, "abc");
}

TEST(SpotColorsWithoutLibrary, AnswerEmpty) {
  // None of its entries is assigned, so this covers an installed library that can't answer, as
  // opposed to one that lacks a colour.
  SpotColorLibrary empty;
  SetSpotColorLibrary(&empty);
  EXPECT_EQ(ColorToRGB(MakeSpotColor(COLORMODEL_SPOT, 3, 100)), (RgbColor{}));
  EXPECT_EQ(GetSpotColorCount(0), 0);
  SetSpotColorLibrary(nullptr);
}

TEST(ColorSpec, NamedColoursCompareByNameAndValue) {
  const ColorSpec red = MakeRgbColor(255, 0, 0);
  ColorSpec otherId = red;
  otherId.id = 3;
  ColorSpec relative = red;
  relative.flags |= kColorPaletteRelative;
  ColorSpec unknown = red;
  unknown.flags = 7;
  // This comparison is stricter than EqualColorSpecs: the palette flag and id count too, and names
  // must match by case. A record with an unknown model isn't even equal to itself.
  struct Case {
    const char* what;
    NamedColor a, b;
    bool equal;
  } cases[] = {
      {"same", {red, "Red"}, {red, "Red"}, true},
      {"names only", {red, "Red"}, {red, "Scarlet"}, false},
      {"names by case", {red, "Red"}, {red, "red"}, false},
      {"no names", {red, nullptr}, {red, nullptr}, true},
      {"second byte", {red, "Red"}, {otherId, "Red"}, false},
      {"model byte", {red, "Red"}, {relative, "Red"}, false},
      {"rgb value", {red, "Red"}, {MakeRgbColor(254, 0, 0), "Red"}, false},
      {"cmyk", {MakeCmykColor(1, 2, 3, 4), "C"}, {MakeCmykColor(1, 2, 3, 4), "C"}, true},
      {"cmyk black", {MakeCmykColor(1, 2, 3, 4), "C"}, {MakeCmykColor(1, 2, 3, 5), "C"}, false},
      {"hls", {MakeHlsColor(300, 50, 20), "H"}, {MakeHlsColor(301, 50, 20), "H"}, false},
      {"spot tint", {MakeSpotColor(3, 12, 100), "S"}, {MakeSpotColor(3, 12, 50), "S"}, false},
      {"spot", {MakeSpotColor(4, 12, 60), "S"}, {MakeSpotColor(4, 12, 60), "S"}, true},
      {"model without a meaning", {unknown, "X"}, {unknown, "X"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualNamedColors(c.a, c.b), c.equal) << c.what;

  const NamedColor entry{red, "Maroon"};
  // The sign tells where the entry lies relative to the name sought, the reverse of strcmp(name,
  // entry): "Navy" sorts after "Maroon", so the result is negative. A search that relies on it
  // must keep this direction.
  EXPECT_EQ(CompareEntryName("Maroon", entry), 0);
  EXPECT_LT(CompareEntryName("Navy", entry), 0);
  EXPECT_GT(CompareEntryName("Lime", entry), 0);
  EXPECT_LT(CompareEntryName("maroon", entry), 0);  // 'M' before 'm'
  EXPECT_GT(CompareEntryName("", entry), 0);
}

TEST(ColorSpec, SmallConversions) {
  // An ink percentage becomes a light value, so the scale runs backwards: 0 gives 255, and 50
  // gives 127.5, rounded to 128.
  const struct {
    int32_t percent;
    uint8_t byte;
  } bytes[] = {{0, 255}, {50, 128}, {100, 0}, {150, 0}};
  for (auto c : bytes) EXPECT_EQ(PercentToByte(c.percent), c.byte) << c.percent;
  // The sums of cyan or magenta with black are formed before the conversion.
  EXPECT_EQ(CmykToRgb(CmykColor{60, 0, 0, 60}), (RgbColor{0, 102, 102}));

  // The rows fit weights of 30, 59 and 11 percent, rounded to nearest: 200, 100, 50 gives 60 + 59
  // + 5.5 = 124.5, hence 125.
  const struct {
    RgbColor in;
    uint8_t grey;
  } greys[] = {{{255, 255, 255}, 255},
               {{1, 0, 0}, 0},
               {{0, 1, 0}, 1},
               {{0, 0, 5}, 1},
               {{200, 100, 50}, 125}};
  for (auto c : greys) {
    // MakeGreyRgb overwrites its argument as well as returning the grey, so it works on a copy.
    RgbColor rgb = c.in;
    EXPECT_EQ(MakeGreyRgb(rgb), c.grey);
    EXPECT_EQ(rgb, (RgbColor{c.grey, c.grey, c.grey}));
  }

  // A full turn is 3600, and both ends of the range are valid results: 3600 stays, 7200 comes down
  // to 3600, but -3600 comes up to 0. At the limits, -32768 + 10 * 3600 = 3232 and 32767 - 9 *
  // 3600 = 367.
  const struct {
    int16_t in, out;
  } angles[] = {{-1, 3599},   {-3600, 0},     {0, 0},       {3600, 3600}, {3601, 1},
                {7200, 3600}, {-32768, 3232}, {32767, 367}, {1800, 1800}};
  for (auto c : angles) EXPECT_EQ(NormalizeAngle(c.in), c.out) << c.in;
}

TEST(ColorSpec, InvertedColourIsPlainRgb) {
  ColorSpec cmyk = MakeCmykColor(0, 100, 100, 0);
  cmyk.flags |= kColorPaletteRelative;
  cmyk.id = 9;
  cmyk.idWord = 0x1234;
  // The result is a fresh RGB record: the palette flag, id and idWord of the source are dropped,
  // and red becomes cyan.
  const ColorSpec inverted = InvertColorSpec(cmyk);
  EXPECT_EQ(inverted.flags, COLORMODEL_RGB);
  EXPECT_EQ(inverted.id, 0);
  EXPECT_EQ(inverted.idWord, 0);
  EXPECT_EQ(ColorToRGB(inverted), (RgbColor{0, 255, 255}));
}

TEST(ColorSpec, StreamFormBySizeOfModel) {
  ColorSpec unknown;
  unknown.flags = 7;
  // The size is a four-byte header plus the value: four bytes for CMYK and HLS, three for RGB and
  // spot, none for an unknown model. HLS needs the fourth byte because a hue such as 300 doesn't
  // fit in one.
  const struct {
    ColorSpec color;
    uint32_t size;
  } cases[] = {{MakeCmykColor(1, 2, 3, 4), 8},
               {MakeHlsColor(300, 50, 60), 8},
               {MakeRgbColor(1, 2, 3), 7},
               {MakeSpotColor(COLORMODEL_SPOT, 5, 40), 7},
               {MakeSpotColor(COLORMODEL_SPOT2, 5, 40), 7},
               {unknown, 4}};
  for (const auto& c : cases) {
    ColorSpec color = c.color;
    color.flags |= kColorPaletteRelative;
    color.id = 0x11;
    color.idWord = 0xA1B2;
    EXPECT_EQ(GetColorSpecStreamSize(color), c.size);
    foundation::ByteWriter out;
    WriteColorSpec(out, color);
    // Fatal on a mismatch, because the checks below index into these bytes.
    ASSERT_EQ(out.Size(), c.size);
    EXPECT_EQ(out.Bytes()[0], color.flags);
    EXPECT_EQ(out.Bytes()[2], 0xB2);  // the word little-endian
    foundation::ByteReader in(out.Bytes());
    ColorSpec back;
    EXPECT_TRUE(ReadColorSpec(in, back));
    EXPECT_EQ(back.flags, color.Model());  // never palette-relative from a stream
    color.flags &= ~kColorPaletteRelative;
    EXPECT_TRUE(EqualColorSpecs(back, color));
    // Cut by one byte: the read fails, bit 7 still cleared.
    foundation::ByteReader shorter(out.Bytes().data(), c.size - 1);
    ColorSpec partial;
    // For the unknown model the value is empty, so the missing byte falls within the header
    // itself.
    EXPECT_FALSE(ReadColorSpec(shorter, partial));
    EXPECT_EQ(partial.flags & kColorPaletteRelative, 0);
  }
}

TEST(SpotColorsWithoutLibrary, BlankNamesBlackAndNoColours) {
  SpotColorLibrary empty;
  SetSpotColorLibrary(&empty);
  EXPECT_EQ(GetNumSpotPals(), 0);
  EXPECT_STREQ(GetSpotPalName(0), "");
  EXPECT_STREQ(GetSpotPalColorName(1, 1, 3), "");
  EXPECT_EQ(GetSpotPalGREId(0), 0);
  EXPECT_EQ(GetNumSpotPalColors(0), 0);
  const struct {
    int16_t kind;
    uint8_t result[4];
  } kinds[] = {{0, {0, 0, 0, 100}}, {3, {0, 0, 0, 100}}, {2, {0, 0, 0, 0}}, {4, {0, 0, 0, 0}}};
  for (auto c : kinds) {
    // Starting from nines shows that a failed lookup still overwrites all four bytes: with CMYK
    // black for kinds 0 and 3, with zeros for 2 and 4.
    uint8_t result[4] = {9, 9, 9, 9};
    EXPECT_EQ(GetSpotPalColor(0, c.kind, 1, result), 0);
    EXPECT_EQ(std::memcmp(result, c.result, 4), 0) << c.kind;
  }
  EXPECT_EQ(GetSpotPalColor(0, 3, 1, nullptr), 0);
  // The tint still applies to the substitute black, so tint 50 below gives black 50.
  EXPECT_EQ(ColorToCMYK(MakeSpotColor(COLORMODEL_SPOT, 2, 100)), PackCmyk({0, 0, 0, 100}));
  EXPECT_EQ(ColorToCMYK(MakeSpotColor(COLORMODEL_SPOT2, 2, 50)), PackCmyk({0, 0, 0, 50}));
  char name[32];
  EXPECT_EQ(GetSpotColorName(0, name, sizeof name, SpotValue{2, 100}), 0);
  EXPECT_STREQ(name, " ");  // a blank name: the empty palette name, the blank, no name
  SetSpotColorLibrary(nullptr);
}

// The spot library beside the program: its stand-in is loaded once, by name, from the
// program's directory.
TEST(ColorSpec, SwapBlackAndWhiteExchangesOnlyPureBlackAndPureWhite) {
  const ColorSpec black = MakeRgbColor(0, 0, 0), white = MakeRgbColor(255, 255, 255);
  // What counts is the colour, not the model: CMYK without ink is white and is swapped to an RGB
  // black. Spot records are left alone, and a return of 0 goes with an unchanged record.
  struct Case {
    const char* what;
    ColorSpec in;
    int16_t swapped;
    ColorSpec out;
  } cases[] = {
      {"black", black, 1, white},
      {"white", white, 1, black},
      {"cmyk paper", MakeCmykColor(0, 0, 0, 0), 1, black},
      {"cmyk black", MakeCmykColor(0, 0, 0, 100), 1, white},
      {"near black", MakeRgbColor(1, 0, 0), 0, MakeRgbColor(1, 0, 0)},
      {"grey", MakeRgbColor(128, 128, 128), 0, MakeRgbColor(128, 128, 128)},
      {"red", MakeRgbColor(255, 0, 0), 0, MakeRgbColor(255, 0, 0)},
      {"spot", MakeSpotColor(COLORMODEL_SPOT, 0, 100), 0, MakeSpotColor(COLORMODEL_SPOT, 0, 100)},
  };
  for (const Case& c : cases) {
    ColorSpec color = c.in;
    EXPECT_EQ(SwapBlackAndWhite(color), c.swapped) << c.what;
    EXPECT_TRUE(EqualColorSpecs(color, c.out)) << c.what;
  }
}

TEST(SpotLibrary, IsLoadedFromTheProgramDirectoryOnFirstUse) {
  // Starts from an unloaded library, so that the next call has to load it whatever ran before.
  FreeSpotLib();
  ASSERT_NE(GetSpotLibProc("GetNumSpotPals"), nullptr);
  EXPECT_EQ(GetSpotLibProc("NoSuchEntry"), nullptr);
  EXPECT_EQ(GetNumSpotPals(), 2);
  EXPECT_STREQ(GetSpotPalName(1), "Ferrow");
  EXPECT_EQ(GetNumSpotPalColors(0), 6);
  EXPECT_EQ(GetNumSpotPalColors(5), 0);
  SpotValue spot{0, 40};
  // The palette has four colours, so number 0 lands on index 3, and number 4 below is the first
  // one out of range.
  ASSERT_EQ(SpotFromLibraryColor(1, 0, spot), 1);  // the second palette lists in reverse
  EXPECT_EQ(spot.index, 3);
  EXPECT_EQ(spot.tint, 100);
  EXPECT_EQ(SpotFromLibraryColor(1, 4, spot), 0);
  char name[64];
  // 13 is the length of "Process Black" alone; the palette name and the blank aren't counted.
  EXPECT_EQ(GetSpotColorName(1, name, sizeof name, spot), 13);
  EXPECT_STREQ(name, "Ferrow Process Black");
  EXPECT_EQ(ColorToCMYK(MakeSpotColor(COLORMODEL_SPOT2, 0, 50)), PackCmyk({50, 0, 0, 0}));
  FreeSpotLib();
  // Freed, the wrappers look the library up again.
  EXPECT_EQ(GetNumSpotPalColors(1), 4);
  FreeSpotLib();
}

}  // namespace
}  // namespace graphics
