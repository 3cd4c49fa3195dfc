// The line ends the document keeps (kind 0): per end a built-in shape id or a symbol drawn in
// its place, with the placement words of the built-in line ends (scales, offsets, rotation,
// flags, use of the line fill). The symbol of an end is sized to the end's shape box: its
// bounds are fitted into the 200-unit box with their right centre on the tip.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/lineends.h"

namespace document {

class CSymbolLineEnds : public graphics::CLineEnds {
 public:
  struct End {
    graphics::LineEndRecord record;  // its shape: a built-in id, used when there is no symbol
    foundation::SharedRef<CSymbol> symbol;
  };

  CSymbolLineEnds() : CLineEnds(graphics::LINEENDS_SYMBOL) {}
  CSymbolLineEnds(uint16_t startShape, uint16_t endShape);
  // Shares the symbols; Clone is the copy that holds copies of them.
  CSymbolLineEnds(const CSymbolLineEnds&) = default;

  // A copy with copies of both symbols; null when memory runs out.
  std::unique_ptr<graphics::CAttribute> Clone() const override;
  // The seven words after each end's symbol; then, where both sides hold a symbol for an
  // end, the same members in the same order, else the same symbol and shape id.
  bool Equals(const graphics::CAttribute& other) const override;
  // Each end's symbol in place of a built-in shape (the built-in shape without one); the
  // task's per-symbol progress handler is taken out while they draw.
  int16_t DrawEnds(graphics::CRenderContext& ctx, const graphics::LineEndPlacement& placement,
                   const graphics::CLineFill* line) const override;

  // Symbol ends need no shortening; built-in arrowheads in their place do.
  graphics::StrokeShortening ShorteningFor(const graphics::CLineFill* line) const override {
    return graphics::LineEndShortening(m_start.record, m_end.record, m_baseSize, m_sizeFactor,
                                       line);
  }

  // Drops the symbol of that end and stores the shape id.
  void SetStartStyle(uint16_t shape);
  void SetEndStyle(uint16_t shape);
  // The end takes a reference on the symbol (null drops it).
  void SetStartSymbol(CSymbol* symbol) { m_start.symbol.Set(symbol); }
  void SetEndSymbol(CSymbol* symbol) { m_end.symbol.Set(symbol); }

  const End& Start() const { return m_start; }
  const End& EndOfLine() const { return m_end; }
  End& Start() { return m_start; }
  End& EndOfLine() { return m_end; }
  int16_t BaseSize() const { return m_baseSize; }
  int16_t SizeFactor() const { return m_sizeFactor; }
  void SetSizes(int16_t baseSize, int16_t sizeFactor) {
    m_baseSize = baseSize;
    m_sizeFactor = sizeFactor;
  }

 private:
  int16_t DrawEnd(graphics::CRenderContext& ctx, const End& end, geometry::PointL at, int16_t angle,
                  bool isEnd, const graphics::CLineFill* line) const;

  End m_start;
  End m_end;
  int16_t m_baseSize = graphics::kLineEndBaseSize;
  int16_t m_sizeFactor = graphics::kLineEndSizeFactor;
};

}  // namespace document
