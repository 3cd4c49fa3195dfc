// A text symbol's characters as outlines: what the text draws, collected into a path instead
// of reaching the device.
#pragma once

#include <cstdint>

#include "geometry/path.h"

namespace document {
class CSymbol;
}
namespace graphics {
class CRenderContext;
}

namespace text {

// Appends the glyph outlines of the symbol's text (mode OUTLINE_BEZIERS or
// OUTLINE_FLATTENED), drawn through the context under its current transforms, to the path.
// False when the symbol holds no text or the drawing failed.
[[nodiscard]] bool AppendTextOutlineToPath(const document::CSymbol& symbol, int16_t mode,
                                           graphics::CRenderContext& ctx, geometry::Path& out);

}  // namespace text
