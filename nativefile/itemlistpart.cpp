/*
 * Keeps a drawing part as a list of items keyed by a 16-bit kind, and reads, writes and copies
 * that list. The part consumes an item's opening token and kind, has CreateListItem choose the
 * class, and leaves the rest up to the end marker to the item's own Read; Write splits the work
 * the same way. A plain item holds its data as a shared value list, so cloning it costs one more
 * reference. Duplicate kinds may stand in the list, and lookups by kind act on the first.
 */
#include "nativefile/itemlistpart.h"

#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "nativefile/marklistitem.h"
#include "nativefile/partframe.h"
#include "nativefile/unitlistrecord.h"
#include "stream/tokens.h"

namespace nativefile {

std::unique_ptr<CListItem> CListItem::Clone() const {
  return foundation::TryNew<CListItem>(*this);
}

int16_t CListItem::Read(stream::CDrawingStream& stream) {
  // Held as the stream holds it when the data numbers the list: a read that fails lets go of
  // it, and the stream's reference keeps it until the stream forgets its references.
  document::CValueList* made = foundation::TryNewShared<document::CValueList>(TOKEN_ITEM);
  if (!made) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  const foundation::SharedRef<document::CValueList> list(made);
  // The list opens with the item's own marker, which the part has read: the data follows.
  if (!document::ReadValueList(stream, nullptr, *made)) return 0;
  // Set once the whole list has been read, so a failed read leaves the item's former data in
  // place.
  m_data = list;
  return 1;
}

int16_t CListItem::Write(stream::CDrawingStream& stream) const {
  const document::CValueList* data = m_data.Get();
  // An item without data still writes its end marker, because the part has already written the
  // opening one and the kind.
  if (!data) return stream::WriteToken(stream, TOKEN_ITEM_END);
  // Past the opening marker, which the part writes before the kind.
  return document::WriteValueList(stream, nullptr, *data, 1);
}

std::unique_ptr<CListItem> CreateListItem(uint16_t kind) {
  if (kind < LISTITEM_FIRST || kind > LISTITEM_LAST) return nullptr;
  // The custom unit list is read into units, the guides and the saved points into marks.
  if (kind == UNITSRECORD_UNIT_LIST) return foundation::TryNew<CUnitListRecord>();
  if (kind == MARKITEM_GUIDES || kind == MARKITEM_POINTS)
    return foundation::TryNew<CMarkListItem>(kind);
  return foundation::TryNew<CListItem>(kind);
}

CSettingsListPart::CSettingsListPart(const CSettingsListPart& source) : CDocumentPart(source) {
  for (const auto& item : source.m_items) {
    if (!item) continue;
    std::unique_ptr<CListItem> copy = item->Clone();
    // A constructor returns no status, so a failed append is passed over as a failed clone is.
    if (copy) (void)foundation::TryAppend(m_items, std::move(copy));
  }
}

int16_t CSettingsListPart::Read(stream::CDrawingStream& stream) {
  if (EnterPartBody(stream, kItemListChunk, TOKEN_ITEM_PART) != PARTENTRY_ENTERED) return 0;
  const int16_t result =
      stream::ReadGroup(stream, TOKEN_ITEM_PART_END, [&](uint32_t token) -> int16_t {
        if (token == stream::TOKEN_PART_PROPERTIES)
          return document::ReadPropertySection(stream, Props());
        if (token != TOKEN_ITEM) return -1;
        uint16_t kind;
        if (!stream::ReadU16(stream, kind)) return 0;
        // Tested before CreateListItem so that a null from it can mean just one thing here, lack
        // of memory. Kind 4, for example, is skipped to its end marker and the read goes on.
        const bool known = kind >= LISTITEM_FIRST && kind <= LISTITEM_LAST;
        if (!known) {
          stream::SkipToEndToken(stream, TOKEN_ITEM);
          return 1;
        }
        std::unique_ptr<CListItem> item = CreateListItem(kind);
        if (!item) {
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        if (!item->Read(stream)) return 0;
        if (!foundation::TryAppend(m_items, std::move(item))) {
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        return 1;
      });
  // Reached after a failed group as well as a good one, so the chunk is left either way; the
  // result is held in a variable until then.
  stream.AscendChunk(-1);
  return result;
}

int16_t CSettingsListPart::Write(stream::CDrawingStream& stream) const {
  if (!BeginPartBody(stream, kItemListListType, kItemListChunk, TOKEN_ITEM_PART, Props())) return 0;
  for (const auto& item : m_items) {
    if (!item) continue;
    if (!stream::WriteToken(stream, TOKEN_ITEM) || !stream::WriteU16(stream, item->Kind()) ||
        !item->Write(stream))
      return 0;
  }
  return EndPartBody(stream, TOKEN_ITEM_PART_END);
}

std::unique_ptr<document::CDocumentPart> CSettingsListPart::Clone() const {
  return foundation::TryNew<CSettingsListPart>(*this);
}

// The list keeps ownership. The pointer survives growth of the list, but not the replacement or
// removal of its item.
CListItem* CSettingsListPart::FindItem(uint16_t kind) const {
  for (const auto& item : m_items) {
    if (item && item->Kind() == kind) return item.get();
  }
  return nullptr;
}

// A null item also gives false. A replacement takes the old item's place, so the order in which
// items are written stays the same, and the old item is destroyed.
bool CSettingsListPart::PutItem(std::unique_ptr<CListItem> item) {
  if (!item) return false;
  for (auto& existing : m_items) {
    if (existing && existing->Kind() == item->Kind()) {
      existing = std::move(item);
      return true;
    }
  }
  return foundation::TryAppend(m_items, std::move(item));
}

// Where Read appended two items of one kind, removing the first makes the second the one that
// FindItem returns.
void CSettingsListPart::RemoveItem(uint16_t kind) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (*it && (*it)->Kind() == kind) {
      m_items.erase(it);
      return;
    }
  }
}

size_t CSettingsListPart::FreeSettingsEntries() {
  const size_t freed = m_items.size();
  m_items.clear();
  return freed;
}

std::unique_ptr<document::CDocumentPart> NewSettingsListPart(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<CSettingsListPart>();
}

}  // namespace nativefile
