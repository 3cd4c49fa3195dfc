// The two generators of the Blend command: the intermediate symbols between two symbols,
// either copies of the first with the transform and attributes interpolated (the two share
// their geometry), or new symbols whose path points lie between the points of two paths
// whose structure was matched first (document/blendmatch.h).
#pragma once

#include <cstdint>
#include <functional>

#include "document/symbol.h"
#include "foundation/sharedobject.h"

namespace document {

// Receives each new symbol before its transform and attributes are set; true when it took
// the symbol (it keeps its own reference).
using BlendAddCallback = std::function<bool(const foundation::SharedRef<CSymbol>&)>;

// The line fill and interior fill of the blend at step i of n from the two symbols'
// attributes, set on the symbol.
void SetBlendAttributes(const CSymbol& first, const CSymbol& second, uint16_t i, uint16_t n,
                        CSymbol& symbol);

// For i = 1 to steps: a copy of the first symbol, handed to add, then given the matrix
// interpolated between the two symbols' matrices and the attributes at (i, steps + 1).
// 1 when every step was taken; 0 at the first refusal or when memory runs out.
int16_t BlendByTransform(const CSymbol& first, const CSymbol& second, uint16_t steps,
                         const BlendAddCallback& add);
// Both symbols hold a path: for i = 1 to steps, a copy of the first symbol holding a path
// whose points are interpolated point by point (as many as both paths have), handed to add,
// then given the attributes. 0 when a symbol holds no path, at the first refusal or when
// memory runs out.
int16_t BlendByPaths(const CSymbol& first, const CSymbol& second, uint16_t steps,
                     const BlendAddCallback& add);

}  // namespace document
