// The values a client of the library holds: opaque 32-bit ids of drawings and of the symbols
// the library has handed out, never addresses. A drawing id names a drawing the library
// loaded and has not freed; a symbol id is good only together with the drawing it was handed
// out for, and the table keeps a reference to the symbol, so that no value a client passes
// back can reach freed memory. Unknown, stale and foreign values find nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "document/drawing.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"

namespace renderlib {

using DrawingId = uint32_t;
using SymbolId = uint32_t;

class CHandleTable {
 public:
  // Takes the drawing; its id (never 0), or 0 when the table is full or memory runs out (the
  // drawing is then freed).
  DrawingId AddDrawing(std::unique_ptr<document::CDrawing> drawing);
  // The drawing of an id, or null.
  [[nodiscard]] document::CDrawing* FindDrawing(DrawingId id) const;
  // Frees the drawing and lets go of every symbol handed out for it; false for an unknown id.
  bool FreeDrawing(DrawingId id);
  // Frees everything (the library's shut-down).
  void Clear();

  // The id of a symbol of the drawing, registered on first use; 0 for a null symbol, an
  // unknown drawing or no memory.
  SymbolId IdOfSymbol(DrawingId drawing, const document::CSymbol* symbol);
  // The symbol of an id handed out for that drawing, or null.
  [[nodiscard]] const document::CSymbol* FindSymbol(DrawingId drawing, SymbolId id) const;

  size_t DrawingCount() const { return m_drawings.size(); }
  size_t SymbolCount() const { return m_symbols.size(); }

 private:
  struct SymbolEntry {
    DrawingId drawing;
    foundation::SharedRef<document::CSymbol> symbol;
  };
  struct DrawingEntry {
    std::unique_ptr<document::CDrawing> drawing;
    std::map<const document::CSymbol*, SymbolId> handedOut;
  };
  uint32_t NextId();

  std::map<DrawingId, DrawingEntry> m_drawings;
  std::map<SymbolId, SymbolEntry> m_symbols;
  // Values start well above the small numbers a client may pass by mistake.
  uint32_t m_next = 0x00010000;
};

// The library's one table.
CHandleTable& Handles();

}  // namespace renderlib
