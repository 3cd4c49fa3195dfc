// The conversion of 3D scene symbols into plain symbols, the one service the editor asks of
// the library for its drawings: a block of symbols in the clipboard form goes in, a new block
// comes out in which each scene symbol stands replaced by the polygons that draw it, each
// filled with its shaded colour. The library keeps nothing between calls.
//
// The tessellation of a rendered scene symbol follows its detail level: a tolerance taken
// from a table by the level and the kind of the scene's root, in drawing units, mapped to the
// device by the context's object transform. The scene keeps its tolerance while a new one
// stays within 10 % of it.
#pragma once

#include <cstdint>
#include <memory>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}

namespace renderlib {

class C3DRenderedSceneSymbol;
class C3DSceneDataEx;
class C3DSceneSymbol;

// The tolerance in drawing units for a root type at a detail level (clamped to 0..3).
[[nodiscard]] int32_t SceneToleranceForRoot(uint32_t rootType, int16_t level);
// The tolerance in device units: the table's, through the context's object transform.
[[nodiscard]] int32_t ComputeSceneTolerance(const C3DRenderedSceneSymbol& symbol,
                                            const graphics::CRenderContext& ctx);
// Whether the data must take the tolerance: none cached, or the tolerance 10 % or more
// away from the cached one.
[[nodiscard]] bool IsSceneCacheStale(const C3DSceneDataEx& data, int32_t tolerance);
// Caches the tolerance and hands it to the scene's root node.
void SetSceneTolerance(C3DSceneDataEx& data, int32_t tolerance);

// The symbols that draw the scene, or null when there is nothing to draw; failed is set when
// the render failed (memory, cancelled) rather than found nothing.
[[nodiscard]] std::unique_ptr<document::SharedList<document::CSymbol>> ConvertSceneSymbol(
    C3DSceneSymbol& symbol, graphics::CRenderContext& ctx, bool& failed);

// The conversion of every scene symbol of the block's list; 0 when the block cannot be read,
// a scene symbol's conversion failed, or the result cannot be written.
[[nodiscard]] HGLOBAL ReadAndConvertSceneBlock(HGLOBAL symbols);

}  // namespace renderlib
