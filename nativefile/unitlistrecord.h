// The measuring items of a drawing's settings list (kinds 1 to 3 of the list part): the
// document's two unit settings records, kept as they were read, and the list of the custom
// units defined in the drawing.
//
// The unit list in the token stream, little-endian: 0x80001108, a 16-bit signed count, per
// unit a 16-bit length (the text's characters plus one) and the unit's stored text with its
// zero byte, then 0x80001109. Other tokens around the list are passed over whole.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/units.h"
#include "nativefile/itemlistpart.h"
#include "stream/drawingstream.h"

namespace nativefile {

enum : uint32_t {
  TOKEN_UNIT_LIST = 0x80001108,
  TOKEN_UNIT_LIST_END = 0x80001109,
};

enum : uint16_t {
  UNITSRECORD_FIRST_SETTINGS = 1,
  UNITSRECORD_SECOND_SETTINGS = 2,
  UNITSRECORD_UNIT_LIST = 3,
};

// A unit text holds at most 119 characters: its length with the zero byte at most 120.
inline constexpr uint16_t kMaxUnitTextLength = 120;

// Writes the collection's count and each unit's stored text; 0 at the first failed write.
int16_t WriteCustomUnitList(stream::CDrawingStream& stream,
                            const foundation::CUnitCollection& units);
// Reads the count and the units after the opening token. Every entry is checked before any
// unit is added: a length beyond the bytes left or above 120, a text without its closing
// zero byte, a text that names no usable unit (an index outside the table, decimals above
// 15, factors that are not finite or not positive) refuse the record with STREAMERR_IO and
// leave the collection as it was. On success the units are added and the collection is
// marked unmodified. 1 on success.
int16_t ReadCustomUnitList(stream::CDrawingStream& stream, foundation::CUnitCollection& units);

// The custom unit list item. It writes and reads the units of a collection: its own, unless
// it was made over another one (the drawing's units while the drawing is read into a window).
class CUnitListRecord : public CListItem {
 public:
  CUnitListRecord();
  explicit CUnitListRecord(foundation::CUnitCollection* units);
  CUnitListRecord(const CUnitListRecord& source);

  [[nodiscard]] std::unique_ptr<CListItem> Clone() const override;
  // Tokens up to the list's end token, the list at its opening token, then on to the item's
  // end token; the result is also the record's status. The units are added only when the
  // whole item was read.
  [[nodiscard]] int16_t Read(stream::CDrawingStream& stream) override;
  // The opening token, the list, the end token and the item's end token.
  [[nodiscard]] int16_t Write(stream::CDrawingStream& stream) const override;

  int16_t Status() const { return m_status; }
  foundation::CUnitCollection& Units() const { return *m_units; }

 private:
  foundation::CNamedUnitMap m_own;
  foundation::CUnitCollection* m_units;
  int16_t m_status = 0;
};

// The custom units a drawing carries: those of the unit list item of its settings list part,
// or null when it has none. Ensure makes the part and the item when they are missing (null
// when memory runs out).
foundation::CUnitCollection* FindDrawingUnits(const document::CDrawing& drawing);
foundation::CUnitCollection* EnsureDrawingUnits(document::CDrawing& drawing);

}  // namespace nativefile
