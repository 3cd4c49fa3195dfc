// Pages and layers in the drawing stream: the element attribute block of pages and layers,
// the layer block with its symbol list, the page record and the page list part's body (the
// chunk "drst" inside the part's LIST "dids").
//
// The page list body: 0x80000020, the part's property section, record 32 (the current
// page), one page record per page, 0x80000021. A page record: 0x80000030, its element
// attributes, its page setup block, record 48 (its header values), record 52 (its
// transform), its layers, 0x80000031. A layer: 0x80000040, its element attributes, its
// symbol list, 0x80000041.
#pragma once

#include <cstdint>

#include "document/drawelement.h"
#include "document/page.h"

namespace stream {
class CDrawingStream;
}

namespace document {

// Element attributes: 0x80000042, the property block, record 64 (the attribute word: the
// auxiliary word low, the override word high), the attribute list when a slot is set,
// 0x80000043.
[[nodiscard]] int16_t WriteElementAttributes(stream::CDrawingStream& stream,
                                             const CAttrElement& element);
// After 0x80000042: the parts in any order up to 0x80000043; the override word is taken
// from record 64, not from how the slots are filled.
[[nodiscard]] int16_t ReadElementAttributeBlock(stream::CDrawingStream& stream,
                                                CAttrElement& element);

[[nodiscard]] int16_t WritePageSetupRecord(stream::CDrawingStream& stream, const PageSetup& setup);
[[nodiscard]] int16_t WriteLayerRecord(stream::CDrawingStream& stream, const CLayer& layer);
// After 0x80000040: up to 0x80000041.
[[nodiscard]] int16_t ReadLayerBlock(stream::CDrawingStream& stream, CLayer& layer);
[[nodiscard]] int16_t WritePageRecord(stream::CDrawingStream& stream, const CPage& page);
// After 0x80000030: up to 0x80000031. Records shorter than their fields leave the defaults.
[[nodiscard]] int16_t ReadPageRecord(stream::CDrawingStream& stream, CPage& page);

}  // namespace document
