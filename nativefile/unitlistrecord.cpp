/*
 * Stores, loads and looks up the custom units of a drawing. A record frames the list with tokens,
 * and the two list functions handle only the count and the unit texts between them. Reading
 * collects the units in temporary storage at both levels, so the target collection changes only
 * after the whole item has parsed. The lookup functions walk the drawing's parts to the record and
 * hand out its collection, which the record's pointer selects: its own map or one supplied from
 * outside.
 */
#include "nativefile/unitlistrecord.h"

#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

// Copies every unit of from into to.
void CopyUnits(const foundation::CUnitCollection& from, foundation::CUnitCollection& to) {
  // First and Next take no position from the caller: the walk's state lies in the collection,
  // hence the cast and no nested walks over the same one.
  auto& source = const_cast<foundation::CUnitCollection&>(from);
  if (source.First()) return;
  std::string name;
  for (bool last = false; !last;) {
    // Next reports whether the name it just gave is the last one, so the body still handles that
    // name before the loop ends.
    last = source.Next(name, false);
    foundation::UnitDef unit;
    if (source.Find(unit, name.c_str())) (void)to.Add(unit);
  }
}

int16_t Refuse(stream::CDrawingStream& stream) {
  stream.SetError(stream::STREAMERR_IO);
  return 0;
}

}  // namespace

int16_t WriteCustomUnitList(stream::CDrawingStream& stream,
                            const foundation::CUnitCollection& units) {
  auto& source = const_cast<foundation::CUnitCollection&>(units);
  const int16_t count = source.GetCount();
  if (!stream::WriteU16(stream, uint16_t(count))) return 0;
  // An empty collection still leaves its zero count in the stream, which the reader takes as a
  // complete list.
  if (count <= 0 || source.First()) return 1;
  std::string name;
  for (bool last = false; !last;) {
    last = source.Next(name, false);
    foundation::UnitDef unit;
    if (!source.Find(unit, name.c_str())) continue;
    std::string text;
    foundation::FormatUnitDefText(text, unit);
    // The length includes the zero byte that c_str supplies: a text of 5 characters is written as
    // length 6 and 6 bytes.
    const uint16_t length = uint16_t(text.size() + 1);
    if (!stream::WriteU16(stream, length)) return 0;
    if (!stream.Write(text.c_str(), length)) return 0;
  }
  return 1;
}

int16_t ReadCustomUnitList(stream::CDrawingStream& stream, foundation::CUnitCollection& units) {
  uint16_t rawCount;
  if (!stream::ReadU16(stream, rawCount)) return 0;
  // The count is signed: 0xFFFF becomes -1, so the loop does not run and the read succeeds without
  // units.
  const int16_t count = int16_t(rawCount);
  std::vector<foundation::UnitDef> read;
  for (int16_t i = 0; i < count; ++i) {
    uint16_t length;
    if (!stream::ReadU16(stream, length)) return 0;
    if (length == 0 || length > kMaxUnitTextLength) return Refuse(stream);
    std::vector<uint8_t> bytes;
    if (!stream::ReadByteString(stream, length, bytes)) return 0;
    if (bytes.size() != length || bytes.back() != 0) return Refuse(stream);
    const std::string text(reinterpret_cast<const char*>(bytes.data()), length - 1);
    // The parser gets a C string and would stop at an inner zero byte, silently ignoring the rest
    // of the entry.
    if (text.find('\0') != std::string::npos) return Refuse(stream);
    foundation::UnitDef unit;
    unit.decimals = 2;
    // Only custom lengths belong in the list: a built-in unit's text is refused too.
    constexpr uint8_t kCustom = foundation::UNITF_LINEAR | foundation::UNITF_DERIVED;
    // Both flag bits must be set; comparing with the whole mask refuses a unit that has just one
    // of them.
    if (!foundation::ParseUnitDefText(text.c_str(), unit) || unit.name.empty() ||
        unit.decimals > 15 || (unit.flags & kCustom) != kCustom)
      return Refuse(stream);
    unit.flags |= foundation::UNITF_DRAWING;
    if (!foundation::TryAppend(read, std::move(unit))) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
  }
  for (const foundation::UnitDef& unit : read) (void)units.Add(unit);
  units.SetModified(0);
  return 1;
}

CUnitListRecord::CUnitListRecord() : CListItem(UNITSRECORD_UNIT_LIST), m_units(&m_own) {}

CUnitListRecord::CUnitListRecord(foundation::CUnitCollection* units)
    : CListItem(UNITSRECORD_UNIT_LIST), m_units(units ? units : &m_own) {}

// A memberwise copy would leave m_units pointing into the source's own map, which dies with the
// source.
CUnitListRecord::CUnitListRecord(const CUnitListRecord& source)
    : CListItem(UNITSRECORD_UNIT_LIST), m_status(source.m_status) {
  // A copy over another collection works on the same one; a copy of an own list gets a copy.
  if (source.m_units == &source.m_own) {
    m_units = &m_own;
    CopyUnits(source.m_own, m_own);
  } else {
    m_units = source.m_units;
  }
}

std::unique_ptr<CListItem> CUnitListRecord::Clone() const {
  return foundation::TryNew<CUnitListRecord>(*this);
}

int16_t CUnitListRecord::Read(stream::CDrawingStream& stream) {
  m_status = 0;
  // Read aside, so that an item that fails anywhere registers none of its units.
  foundation::CNamedUnitMap read;
  uint32_t token;
  bool listDone = false;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == TOKEN_ITEM_END) break;
    // After the closing token a further list is skipped like any foreign block; an item with no
    // list at all still succeeds.
    if (!listDone && token == TOKEN_UNIT_LIST_END) {
      listDone = true;
      continue;
    }
    if (!listDone && token == TOKEN_UNIT_LIST) {
      if (!ReadCustomUnitList(stream, read)) return 0;
      continue;
    }
    // A closing marker without its opening one has nothing to pass over.
    if (stream::IsMarker(token) && !stream::IsOpeningMarker(token)) continue;
    stream::SkipToEndToken(stream, token);
  }
  CopyUnits(read, *m_units);
  m_units->SetModified(0);
  m_status = 1;
  return 1;
}

int16_t CUnitListRecord::Write(stream::CDrawingStream& stream) const {
  if (!stream::WriteToken(stream, TOKEN_UNIT_LIST)) return 0;
  if (!WriteCustomUnitList(stream, *m_units)) return 0;
  if (!stream::WriteToken(stream, TOKEN_UNIT_LIST_END)) return 0;
  return stream::WriteToken(stream, TOKEN_ITEM_END);
}

foundation::CUnitCollection* FindDrawingUnits(const document::CDrawing& drawing) {
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_ITEMLIST) continue;
    auto* list = dynamic_cast<CSettingsListPart*>(part.get());
    if (!list) continue;
    if (auto* record = dynamic_cast<CUnitListRecord*>(list->FindItem(UNITSRECORD_UNIT_LIST)))
      return &record->Units();
  }
  return nullptr;
}

foundation::CUnitCollection* EnsureDrawingUnits(document::CDrawing& drawing) {
  if (foundation::CUnitCollection* units = FindDrawingUnits(drawing)) return units;
  CSettingsListPart* list = nullptr;
  // The cast's result is assigned within the condition, so list stays null when no part matches
  // and a new one is made below.
  for (const auto& part : drawing.Parts())
    if (part && part->Kind() == document::PARTKIND_ITEMLIST &&
        (list = dynamic_cast<CSettingsListPart*>(part.get())))
      break;
  if (!list) {
    std::unique_ptr<CSettingsListPart> made = foundation::TryNew<CSettingsListPart>();
    if (!made) return nullptr;
    list = made.get();
    if (!drawing.AppendPart(std::move(made))) return nullptr;
  }
  std::unique_ptr<CUnitListRecord> record = foundation::TryNew<CUnitListRecord>();
  if (!record) return nullptr;
  // Ownership moves into the list, so the plain pointer is taken first; the returned collection
  // lives as long as the record.
  CUnitListRecord* kept = record.get();
  if (!list->PutItem(std::move(record))) return nullptr;
  return &kept->Units();
}

}  // namespace nativefile
