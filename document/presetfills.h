// The ready-made fills of the fill dialog's preset lists, by family and index, and the four
// default tile symbols that the symbol-fill presets tile. The tile symbols are built once
// before the program's message loop and kept for the whole run; the fills made here belong to
// the caller.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"

namespace document {

// The families of the preset picker.
enum : uint16_t {
  PRESETFAMILY_GRADIENT = 0,
  PRESETFAMILY_SYMBOL = 1,
  PRESETFAMILY_HATCH = 2,
  PRESETFAMILY_IMAGE = 3,
};

// The tile symbols: a five-cornered figure, a circle, a square and a three-cornered figure,
// each a picture holding one shape symbol, both in the engine's default line and interior fill.
enum : uint16_t {
  TILESYMBOL_PENTAGON = 0,
  TILESYMBOL_CIRCLE = 1,
  TILESYMBOL_SQUARE = 2,
  TILESYMBOL_TRIANGLE = 3,
  TILESYMBOL_COUNT = 4,
};
struct DefaultTileSymbolTable {
  // Null for a symbol that could not be made.
  foundation::SharedRef<CSymbol> entries[TILESYMBOL_COUNT];
};
// The program's table.
DefaultTileSymbolTable& DefaultTileSymbols();
// Makes the four symbols into the table (every entry emptied first), in the order
// five-cornered figure, square, circle, three-cornered figure.
void BuildDefaultTileSymbols(DefaultTileSymbolTable& table);
void ReleaseDefaultTileSymbols(DefaultTileSymbolTable& table);

// The symbol-fill presets: each tiles one default tile symbol in rows at its own scale and
// spacing.
inline constexpr int16_t kSymbolFillPresetCount = 8;
// Null when n is not a preset or its tile symbol is missing.
[[nodiscard]] std::unique_ptr<graphics::CInteriorFill> NewSymbolFillPreset(int16_t n);

// The symbol fills that the fill menus offer before the user has chosen any: n 0 to 7, each a
// single centred copy of a default tile symbol (0 and 1 the five-cornered figure, 2 and 3 the
// circle, 4 to 6 the square, 7 the three-cornered figure) with its own scale, spacing, angle,
// shift and, for n 3, flipping. Null for another n or when its tile symbol is missing.
inline constexpr int16_t kDefaultSymbolFillCount = 8;
[[nodiscard]] std::unique_ptr<graphics::CInteriorFill> CreateDefaultSymbolFill(int16_t n);

// The last index of each family's presets (-1 for a family without any).
int16_t LastPresetIndex(uint16_t family);
// Preset index of the family: 0 NewGradientPreset; 1 NewSymbolFillPreset; 2 the built-in hatch
// patterns (NewPatternFill); 3 indices 0 to 4 the bitmap-resource image fills, 5 to 36 the
// built-in patterns 0 to 31 as image fills. Null for any other family or index.
[[nodiscard]] std::unique_ptr<graphics::CInteriorFill> NewPresetFill(int16_t index,
                                                                     uint16_t family);

}  // namespace document
