// The walk over a list of symbols (a layer's symbols, a picture's children, a compound
// shape's members): culling by cached bounds against the context's clip rectangle, the
// per-symbol progress handler and the abort check after every symbol, and the drawing of
// the top of a layer that a window uses to draw only what was added.
#pragma once

#include <cstdint>

#include "document/sharedlist.h"
#include "document/walkflags.h"
#include "foundation/taskregistry.h"
#include "graphics/rendercontext.h"

namespace document {

class CSymbol;
class CPage;
class CLayer;

// The per-symbol progress handler: called with no arguments after each symbol of a walked
// list, when registered in the task's registry under this key. Printing and other long
// drawings register one that advances their percentage display.
using SymbolProgressHandler = void (*)();
inline constexpr uint32_t kSymbolProgressKey = foundation::MakeHandlerKey(5, 26);

// Walks the list (from the tail under WALK_BACK_TO_FRONT) calling each symbol's Enumerate;
// 0 when a symbol or the context's abort callback stopped the walk, 1 otherwise (also for
// an empty list).
int16_t EnumElementChildren(graphics::CRenderContext& ctx, uint32_t flags,
                            const SharedList<CSymbol>& list);

// Draws the last count symbols of the layer and then every layer above it on the page; 1
// when the layer is not on the page. A count above the layer's symbol count draws them all.
int16_t DrawLayerTop(graphics::CRenderContext& ctx, const CPage& page, const CLayer& layer,
                     uint32_t count, uint32_t flags);

// The point test of a compound shape: whether the point (in the compound's coordinates) lies
// inside the outline that its members draw together, collected on a temporary context (as
// areas when closed is non-zero). 0 when the outline cannot be collected or the walk stops.
int16_t CompoundContainsPoint(geometry::PointL point, const SharedList<CSymbol>& members,
                              int16_t closed);

// Whether two symbols hold the same member objects in the same order: a picture's children,
// a compound's member symbols, or the one shape of a shape symbol. Attribute objects that
// hold a symbol compare through it.
bool SymbolsHaveSameMembers(const CSymbol& a, const CSymbol& b);

// Takes the task's per-symbol progress handler out for a scope: symbols drawn on behalf of
// an attribute (line-end symbols, fill tiles) are no symbols of the drawing.
class CSymbolProgressOut {
 public:
  CSymbolProgressOut() : m_handler(foundation::LookupTaskHandler(kSymbolProgressKey)) {
    if (m_handler) foundation::RegisterHandler(kSymbolProgressKey, nullptr);
  }
  ~CSymbolProgressOut() {
    if (m_handler) foundation::RegisterHandler(kSymbolProgressKey, m_handler);
  }
  CSymbolProgressOut(const CSymbolProgressOut&) = delete;
  CSymbolProgressOut& operator=(const CSymbolProgressOut&) = delete;

 private:
  foundation::TaskHandler m_handler;
};

}  // namespace document
