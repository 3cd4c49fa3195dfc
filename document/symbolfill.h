// The symbol fill (interior fill kind 0): copies of a symbol painted inside a shape, one copy
// or a grid in rows or columns, scaled, spaced, staggered, rotated and mirrored, optionally
// recoloured through the symbol's attribute slots. No device draws it natively, so the path
// pipeline always asks it to paint itself.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"

namespace document {

enum : uint16_t {
  SYMFILL_ROWS = 0,
  SYMFILL_COLUMNS = 1,
  SYMFILL_SINGLE = 2,
};

enum : uint16_t {
  SYMFILL_RECOLOR_LINES = 1,
  SYMFILL_RECOLOR_FILLS = 2,
};

enum : uint16_t {
  SYMFILL_FLIP_NONE = 0,
  SYMFILL_FLIP_ALL = 1,
  SYMFILL_FLIP_CHECKERBOARD = 2,
  SYMFILL_FLIP_ROWS = 3,
};

enum : uint16_t {
  SYMFILL_FLIP_Y = 1,
  SYMFILL_FLIP_X = 2,
};

// The twelve tile words, in their stream order.
struct SymbolTileParams {
  uint16_t arrangement = SYMFILL_SINGLE;
  int16_t scaleX = 100;
  int16_t scaleY = 100;
  int16_t columnSpacing = 0;  // percent of the symbol's width
  int16_t rowSpacing = 0;     // percent of the symbol's height
  int16_t stagger = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  int16_t rotation = 0;       // tenths of a degree
  uint16_t rotationMode = 1;  // 1 each copy about its centre, 0 the pattern about the area's
  uint16_t flipMode = SYMFILL_FLIP_NONE;
  uint16_t flipAxes = 0;
  friend bool operator==(const SymbolTileParams&, const SymbolTileParams&) = default;
};

class CSymbolFill : public graphics::CInteriorFill {
 public:
  CSymbolFill();
  // Shares the symbol (one more reference).
  CSymbolFill(const CSymbolFill& other) = default;
  CSymbolFill& operator=(const CSymbolFill& other) = default;

  std::unique_ptr<graphics::CAttribute> Clone() const override;
  bool Equals(const graphics::CAttribute& other) const override;
  // Clips to the path, paints the background when opaque and draws the copies; the result
  // of the last copy drawn (0 when the context's abort stopped it), 1 when none was drawn.
  int16_t PaintPath(graphics::CRenderContext& ctx, const geometry::Path& path) const override;
  int16_t DrawSample(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                     const graphics::CLineFill* line) const override;
  const graphics::ColorSpec* GetForeColor() const override { return &m_fore; }
  const graphics::ColorSpec* GetBackColor() const override { return &m_back; }
  int16_t SetForeColor(const graphics::ColorSpec& color) override;
  int16_t SetBackColor(const graphics::ColorSpec& color) override;

  // The tile symbol (null: nothing is drawn); the fill takes a reference.
  const CSymbol* Symbol() const { return m_symbol.Get(); }
  void SetSymbol(CSymbol* symbol) { m_symbol.Set(symbol); }

  uint16_t recolorFlags = SYMFILL_RECOLOR_LINES | SYMFILL_RECOLOR_FILLS;
  uint16_t opaque = 1;
  uint16_t followsObject = 1;
  SymbolTileParams tile;

 private:
  // Gives the symbol the fore colour as its lines' and fills' attributes, as the recolour
  // flags say; the symbol is made private to this fill first.
  void Recolor() const;
  int16_t DrawCopies(graphics::CRenderContext& ctx, const geometry::BoundsL& area,
                     const geometry::AffineMatrix& toDevice, bool checkClip) const;

  graphics::ColorSpec m_fore;
  graphics::ColorSpec m_back;
  mutable foundation::SharedRef<CSymbol> m_symbol;
};

// The tile setters: each stores its words as given (the painting copes with any value).
void SetSymbolFillScale(int16_t width, int16_t height, CSymbolFill& fill);
void SetSymbolFillSpacing(int16_t x, int16_t y, CSymbolFill& fill);
void SetSymbolFillShift(int16_t shift, CSymbolFill& fill);
void SetSymbolFillAngle(int16_t angle, CSymbolFill& fill);
void SetSymbolFillParameters(uint16_t arrangement, uint16_t rotationMode, uint16_t flipMode,
                             uint16_t flipAxes, CSymbolFill& fill);
// Gives the fill a copy of the symbol centred on the origin (the centre of its bounds moved
// there); the fill's old symbol goes. A null symbol leaves the fill without one (false), and
// so does a copy that cannot be made.
bool SetSymbolFillSample(const CSymbol* symbol, CSymbolFill& fill);

}  // namespace document
