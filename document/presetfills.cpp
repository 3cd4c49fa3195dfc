/*
 * Builds four shared tile symbols and makes ready-made fills from fixed tables of presets.
 * BuildDefaultTileSymbols has to fill the program's table before a symbol fill is asked for,
 * because both symbol-fill makers look their tile up there and return null when the entry is
 * empty. NewPresetFill chooses the maker by family, and LastPresetIndex gives the matching upper
 * limit, so a change to the number of presets concerns both.
 */
#include "document/presetfills.h"

#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "foundation/alloc.h"
#include "graphics/gradientpresets.h"
#include "graphics/stockattributes.h"
#include "imaging/patternfill.h"

namespace document {

namespace {

// The distance from the centre to an outer corner of the polygon tiles. At their inset of 50
// percent the inner vertices lie at 3175, which is also half the side of the square below.
constexpr int32_t kCornerRadius = 6350;
constexpr geometry::BoundsL kTileSquare = {-3175, -3175, 3175, 3175};
// The hatch patterns of the engine.
constexpr int16_t kLastHatch = 40;
// The image presets: five bitmap resources, then the 32 built-in patterns.
constexpr int16_t kLastImagePreset = imaging::kImageFillResourceCount + 31;

DefaultTileSymbolTable g_tiles;

// A picture holding a shape symbol of the shape, both in the default attributes; null (the
// shape and the shape symbol let go) when memory runs out.
CSymbol* TileOf(CShape* shape) {
  // A shape that could not be allocated arrives here as null, so the builder needs no checks of
  // its own.
  if (!shape) return nullptr;
  foundation::SharedRef<CSymbol> holder(foundation::TryNew<CGroupSymbol>(shape).release());
  if (!holder) {
    // Without a group symbol nothing has taken the shape over, so it is let go by hand. In the
    // later failure the holder and the picture clean up after themselves.
    foundation::CSharedObject::Release(shape);
    return nullptr;
  }
  CSymbol* inner = holder.Mutable();
  inner->SetAttr1(graphics::StockBlackLine(), 0);
  inner->SetAttr3(graphics::StockSolidFill(), 0);
  std::unique_ptr<CMetafileSymbol> picture = foundation::TryNew<CMetafileSymbol>();
  if (!picture || !picture->AppendChild(holder.Get())) return nullptr;
  picture->SetAttr1(graphics::StockBlackLine(), 0);
  picture->SetAttr3(graphics::StockSolidFill(), 0);
  return picture.release();
}

// The presets: which tile symbol, and its scale and spacing in percent.
struct SymbolPreset {
  uint16_t tile;
  int16_t scale;
  int16_t spacing;
};
// The row number is the preset index, so reordering rows changes what an index means. The second
// four repeat the tiles of the first four at half the scale and twice the spacing: presets 1 and 5
// both use the circle, at 50 and 25 percent scale.
constexpr SymbolPreset kSymbolPresets[kSymbolFillPresetCount] = {
    {TILESYMBOL_PENTAGON, 50, 25}, {TILESYMBOL_CIRCLE, 50, 25},   {TILESYMBOL_SQUARE, 50, 25},
    {TILESYMBOL_TRIANGLE, 50, 25}, {TILESYMBOL_PENTAGON, 25, 50}, {TILESYMBOL_CIRCLE, 25, 50},
    {TILESYMBOL_SQUARE, 25, 50},   {TILESYMBOL_TRIANGLE, 25, 50},
};

// The menus' default symbol fills: the tile, then the values given to the setters; what a row
// leaves out keeps the fill's own default.
struct DefaultSymbolFill {
  uint16_t tile;
  int16_t scaleX, scaleY;
  int16_t spacingX, spacingY;
  int16_t angle;  // tenths of a degree
  int16_t shift;
  uint16_t flipMode, flipAxes;
};
// Here too the row number is the index n. An angle of 450, in rows 1 and 4, is 45 degrees.
constexpr DefaultSymbolFill kDefaultSymbolFills[kDefaultSymbolFillCount] = {
    {TILESYMBOL_PENTAGON, 200, 200, 20, 20, 0, 50, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_PENTAGON, 200, 50, 35, 10, 450, 55, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_CIRCLE, 100, 100, 0, 0, 0, 50, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_CIRCLE, 100, 100, 0, 0, 0, 0, SYMFILL_FLIP_CHECKERBOARD, SYMFILL_FLIP_Y},
    {TILESYMBOL_SQUARE, 100, 100, 0, 0, 450, 0, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_SQUARE, 200, 100, 10, 20, 0, 50, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_SQUARE, 200, 200, 10, 10, 0, 0, SYMFILL_FLIP_NONE, 0},
    {TILESYMBOL_TRIANGLE, 100, 100, 0, 0, 0, 50, SYMFILL_FLIP_NONE, 0},
};

}  // namespace

DefaultTileSymbolTable& DefaultTileSymbols() {
  return g_tiles;
}

void BuildDefaultTileSymbols(DefaultTileSymbolTable& table) {
  const geometry::PointL corner = {0, -kCornerRadius};
  // The inset of 50 makes this a star: five sides give ten vertices, alternating between distances
  // 6350 and 3175 from the centre.
  CShape* pentagon = foundation::TryNew<CPolygonShape>(geometry::PointL{0, 0}, corner, uint16_t{50},
                                                       uint16_t{5}, int16_t{0})
                         .release();
  // Also built as a star, yet its outline is a plain triangle: in an equilateral triangle the
  // middle of a side lies at half the corner distance, just where a 50 percent inset puts the
  // inner vertices.
  CShape* triangle = foundation::TryNew<CPolygonShape>(geometry::PointL{0, 0}, corner, uint16_t{50},
                                                       uint16_t{3}, int16_t{0})
                         .release();
  CShape* square = foundation::TryNew<CRectShape>(kTileSquare, 0).release();
  CShape* circle = foundation::TryNew<CEllipseShape>(kTileSquare).release();
  // The old entries go before the new ones are set. A symbol that fails leaves its own entry null
  // and does not stop the others.
  ReleaseDefaultTileSymbols(table);
  table.entries[TILESYMBOL_PENTAGON].Set(TileOf(pentagon));
  table.entries[TILESYMBOL_SQUARE].Set(TileOf(square));
  table.entries[TILESYMBOL_CIRCLE].Set(TileOf(circle));
  table.entries[TILESYMBOL_TRIANGLE].Set(TileOf(triangle));
}

void ReleaseDefaultTileSymbols(DefaultTileSymbolTable& table) {
  // This gives up the table's references only; a fill that shares a tile still holds its own.
  for (foundation::SharedRef<CSymbol>& entry : table.entries) entry.Release();
}

std::unique_ptr<graphics::CInteriorFill> NewSymbolFillPreset(int16_t n) {
  if (n < 0 || n >= kSymbolFillPresetCount) return nullptr;
  const SymbolPreset& preset = kSymbolPresets[n];
  const CSymbol* tile = DefaultTileSymbols().entries[preset.tile].Get();
  // The entry is null before the table is built, after it is released, or when that tile could not
  // be made.
  if (!tile) return nullptr;
  std::unique_ptr<CSymbolFill> fill = foundation::TryNew<CSymbolFill>();
  if (!fill) return nullptr;
  // The tile is shared by reference with the fills made from it.
  fill->SetSymbol(const_cast<CSymbol*>(tile));
  SetSymbolFillParameters(SYMFILL_ROWS, 1, SYMFILL_FLIP_NONE, 0, *fill);
  SetSymbolFillScale(preset.scale, preset.scale, *fill);
  SetSymbolFillSpacing(preset.spacing, preset.spacing, *fill);
  return fill;
}

std::unique_ptr<graphics::CInteriorFill> CreateDefaultSymbolFill(int16_t n) {
  if (n < 0 || n >= kDefaultSymbolFillCount) return nullptr;
  const DefaultSymbolFill& d = kDefaultSymbolFills[n];
  const CSymbol* tile = DefaultTileSymbols().entries[d.tile].Get();
  if (!tile) return nullptr;
  std::unique_ptr<CSymbolFill> fill = foundation::TryNew<CSymbolFill>();
  // Setting the sample can fail as well; the unfinished fill is then freed on return.
  if (!fill || !SetSymbolFillSample(tile, *fill)) return nullptr;
  SetSymbolFillScale(d.scaleX, d.scaleY, *fill);
  SetSymbolFillSpacing(d.spacingX, d.spacingY, *fill);
  SetSymbolFillAngle(d.angle, *fill);
  SetSymbolFillShift(d.shift, *fill);
  // The setter takes all four values at once, so the fill's present arrangement and rotation mode
  // are read back and passed in unchanged; the row supplies just the flipping.
  SetSymbolFillParameters(fill->tile.arrangement, fill->tile.rotationMode, d.flipMode, d.flipAxes,
                          *fill);
  return fill;
}

// The result is an inclusive limit, so a loop from 0 up to it runs no times for an unknown family,
// which gives -1.
int16_t LastPresetIndex(uint16_t family) {
  switch (family) {
    case PRESETFAMILY_GRADIENT:
      return int16_t(graphics::kGradientPresetCount - 1);
    case PRESETFAMILY_SYMBOL:
      return kSymbolFillPresetCount - 1;
    case PRESETFAMILY_HATCH:
      return kLastHatch;
    case PRESETFAMILY_IMAGE:
      return kLastImagePreset;
    default:
      return -1;
  }
}

std::unique_ptr<graphics::CInteriorFill> NewPresetFill(int16_t index, uint16_t family) {
  // Tested before the gradient case converts the index to unsigned, where -1 would turn into
  // 65535.
  if (index < 0) return nullptr;
  switch (family) {
    case PRESETFAMILY_GRADIENT:
      return graphics::NewGradientPreset(uint16_t(index));
    case PRESETFAMILY_SYMBOL:
      return NewSymbolFillPreset(index);
    case PRESETFAMILY_HATCH:
      return graphics::NewPatternFill(index);
    case PRESETFAMILY_IMAGE:
      if (index < imaging::kImageFillResourceCount) return imaging::NewResourceImageFill(index);
      // Image indices go on past the bitmap resources, so their count is taken off: with five
      // resources, index 5 is pattern 0 and index 36 is pattern 31.
      return imaging::NewPatternFillByIndex(index - imaging::kImageFillResourceCount);
    default:
      return nullptr;
  }
}

}  // namespace document
