// The attributes that hold symbols, as items of the attribute list: the symbol-tile fill
// (0x800000C2, key (8, 23), record 197, its two colours, the tile symbol, 0x800000C3) and line
// ends drawn from symbols (key (7, 24), record 198, the start and end symbols).
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/attribute.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CSymbolFill;
class CSymbolLineEnds;

[[nodiscard]] int16_t WriteSymbolFillItem(stream::CDrawingStream& stream, const CSymbolFill& fill);
[[nodiscard]] int16_t WriteSymbolLineEndsItem(stream::CDrawingStream& stream,
                                              const CSymbolLineEnds& ends);
// The item writer of the attribute list: either class above; 0 for another.
[[nodiscard]] int16_t WriteAttributeItem(stream::CDrawingStream& stream,
                                         const graphics::CAttribute& attribute);

// After the item's key: the rest of the item up to and including 0x800000C3; null when that
// failed. The first is the stream factory of symbol fills: a fill of the construction
// defaults that the item's records then set.
[[nodiscard]] std::unique_ptr<graphics::CInteriorFill> NewSymbolFillFromStream(
    stream::CDrawingStream& stream);
[[nodiscard]] std::unique_ptr<graphics::CLineEnds> ReadSymbolLineEndsItem(
    stream::CDrawingStream& stream);

// The writer and the two factories, in the current task's registry.
void RegisterAttributeItemHandlers();

}  // namespace document
