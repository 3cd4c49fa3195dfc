// The attribute list: the five attribute slots of an element (line fill, line ends, interior
// fill, line style, font record) as the stream holds them. 0x800000C0, one record per slot
// that is set (192 or 199, 193, 194 or 200, 196 or 201, 195), 0x800000C1. Attributes of
// kind 0 (a symbol-tile fill, line ends drawn from symbols) travel as items: 0x800000C2 and
// the registry key of the factory that reads them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/bytestream.h"
#include "foundation/taskregistry.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "stream/drawingstream.h"

namespace stream {

// The slots of the reader's mask.
enum : uint16_t {
  ATTRSLOT_LINEFILL = 0x01,
  ATTRSLOT_LINEENDS = 0x02,
  ATTRSLOT_INTERIORFILL = 0x04,
  ATTRSLOT_LINESTYLE = 0x08,
  ATTRSLOT_FONT = 0x10,
  ATTRSLOT_ALL = 0x1F,
};

// Where the reader puts what it reads; a null member is a slot the caller does not give.
struct AttributeSlotRefs {
  std::unique_ptr<graphics::CLineFill>* lineFill = nullptr;
  std::unique_ptr<graphics::CLineEnds>* lineEnds = nullptr;
  std::unique_ptr<graphics::CInteriorFill>* interiorFill = nullptr;
  std::unique_ptr<graphics::CLineStyle>* lineStyle = nullptr;
  std::unique_ptr<graphics::FontRecord>* font = nullptr;
};

// The factories of items, registered under keys of category 8 (interior fills) and 7 (line
// ends): they read the rest of the item up to and including 0x800000C3; null when that
// failed.
inline constexpr uint16_t kInteriorFillItemCategory = 8;
inline constexpr uint16_t kLineEndsItemCategory = 7;
inline constexpr uint32_t kSymbolFillItemKey = foundation::MakeHandlerKey(8, 23);
inline constexpr uint32_t kSymbolLineEndsItemKey = foundation::MakeHandlerKey(7, 24);
using InteriorFillItemFactory = std::unique_ptr<graphics::CInteriorFill> (*)(CDrawingStream&);
using LineEndsItemFactory = std::unique_ptr<graphics::CLineEnds> (*)(CDrawingStream&);

// Writes an attribute of kind 0 (a symbol-tile fill, line ends drawn from symbols) as its
// item, 0x800000C2 to 0x800000C3. Those classes hold symbols, so the symbols' own library
// installs the writer; without one such attributes cannot be written.
using AttributeItemWriter = int16_t (*)(CDrawingStream&, const graphics::CAttribute&);
void SetAttributeItemWriter(AttributeItemWriter writer);

// Writes the list with the slots that are set (any may be null).
[[nodiscard]] int16_t WriteAttributeRecords(CDrawingStream& stream,
                                            const graphics::CLineFill* lineFill,
                                            const graphics::CLineEnds* lineEnds,
                                            const graphics::CInteriorFill* interiorFill,
                                            const graphics::CLineStyle* lineStyle,
                                            const graphics::FontRecord* font);
// After its 0x800000C0: up to 0x800000C1, filling the slots of the mask that are given
// (each emptied first). A record whose object cannot be read fails the list; an object of a
// kind the program does not know leaves its slot empty.
[[nodiscard]] int16_t ReadTypedRecordList(CDrawingStream& stream, uint16_t mask,
                                          const AttributeSlotRefs& slots);

// The 49 bytes of a font record, field by field; the face name is always terminated.
void WriteFontRecordBody(foundation::ByteWriter& out, const graphics::FontRecord& font);
[[nodiscard]] bool ReadFontRecordBody(foundation::ByteReader& in, graphics::FontRecord& font);

}  // namespace stream
