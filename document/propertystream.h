// Property lists in the drawing stream: the list with its flag record and its entries (keys
// are 16-bit property ids or property names), the part property section and the property
// block that wrap it, and the property names of the current task that make named keys.
//
// A list in the stream: 0x80000010, record 16 (the two flags, written only when they are
// not the default), one entry per map entry (a begin token by the kinds of key and value,
// record 17 the key, record 18 the value, the end token), 0x80000011. A default list with
// nothing in its map is not written at all.
#pragma once

#include <cstdint>
#include <string>

#include "document/propertylist.h"

namespace stream {
class CDrawingStream;
}

namespace document {

[[nodiscard]] int16_t WritePropertyList(stream::CDrawingStream& stream, const PropertyList& list);
// After its 0x80000010: up to 0x80000011. An entry without its key or its value is left
// out.
[[nodiscard]] int16_t ReadPropertyList(stream::CDrawingStream& stream, PropertyList& list);

// The part property section: 0x80000000, the list, 0x80000001. The reader (after its begin
// token) reads up to the end token and skips what it does not know.
[[nodiscard]] int16_t WritePropertySection(stream::CDrawingStream& stream,
                                           const PropertyList& list);
[[nodiscard]] int16_t ReadPropertySection(stream::CDrawingStream& stream, PropertyList& list);
// The property block of elements and symbols: 0x80000044, the list, 0x80000045.
[[nodiscard]] int16_t WritePropertyBlock(stream::CDrawingStream& stream, const PropertyList& list);
[[nodiscard]] int16_t ReadPropertyBlock(stream::CDrawingStream& stream, PropertyList& list);

// Named properties through the current task's name list (names compare exactly).
[[nodiscard]] int16_t SetPropertyTextByName(const std::string& name, const char* text,
                                            PropertyList& list);
[[nodiscard]] int16_t SetPropertyNumberByName(const std::string& name, int16_t number,
                                              PropertyList& list);
// 0 when the name was never entered or the list does not hold it.
int16_t GetPropertyTextByName(const std::string& name, std::string& text, const PropertyList& list);
// The name of a key: a named key's name, a numbered key's registered name; false for none.
[[nodiscard]] bool GetPropertyKeyName(uint32_t key, std::string& name);

}  // namespace document
