// The settings list part of a drawing (kind 30): the drawing's settings, guides and crosshair
// marks as entries, in the chunk "psht" of its LIST "dips". Between 0x80001100 and 0x80001101:
// the part property section, then per item 0x80001102, its 16-bit kind, the item's own data
// and 0x80001103. Kinds 1, 2 and 3 are the program's items; an item of another kind is
// passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "document/valuelist.h"
#include "foundation/sharedobject.h"
#include "nativefile/multimediapart.h"
#include "win/mmsystem.h"

namespace nativefile {

inline constexpr FOURCC kItemListListType = mmioFOURCC('d', 'i', 'p', 's');
inline constexpr FOURCC kItemListChunk = mmioFOURCC('p', 's', 'h', 't');

enum : uint16_t {
  LISTITEM_FIRST = 1,
  LISTITEM_LAST = 3,
};

// An item of the list. Until the settings and marks that own them interpret their data, the
// items keep it as it was read, token by token, and write it back unchanged.
class CListItem {
 public:
  explicit CListItem(uint16_t kind) : m_kind(kind) {}
  // The copy holds another reference to the same data, which items never change in place.
  CListItem(const CListItem& source) = default;
  virtual ~CListItem() = default;
  CListItem& operator=(const CListItem&) = delete;

  // Null when memory runs out.
  [[nodiscard]] virtual std::unique_ptr<CListItem> Clone() const;

  uint16_t Kind() const { return m_kind; }
  // After 0x80001102 and the kind: the item's data up to and including 0x80001103.
  [[nodiscard]] virtual int16_t Read(stream::CDrawingStream& stream);
  // The item's own data (what follows the kind).
  [[nodiscard]] virtual int16_t Write(stream::CDrawingStream& stream) const;

 private:
  uint16_t m_kind;
  foundation::SharedRef<document::CValueList> m_data;
};

// A new item of the kind; null for a kind the program has no item of, or without memory.
std::unique_ptr<CListItem> CreateListItem(uint16_t kind);

class CSettingsListPart : public document::CDocumentPart {
 public:
  CSettingsListPart() : CDocumentPart(document::PARTKIND_ITEMLIST, 0) {}
  // Every item copied (an item that cannot be copied is left out).
  CSettingsListPart(const CSettingsListPart& source);

  // Appends every item read to the list. An item of a known kind that cannot be made is
  // error (2,7) and fails the read; so does a data chunk of another id.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;

  const std::vector<std::unique_ptr<CListItem>>& Items() const { return m_items; }
  // The first item of the kind, or null.
  CListItem* FindItem(uint16_t kind) const;
  // Replaces the first item of its kind, or appends it; false when memory runs out.
  [[nodiscard]] bool PutItem(std::unique_ptr<CListItem> item);
  // Removes the first item of the kind.
  void RemoveItem(uint16_t kind);
  // Frees every entry and empties the list; the number freed.
  size_t FreeSettingsEntries();

 private:
  std::vector<std::unique_ptr<CListItem>> m_items;
};

// The factory of "dips" lists: a new empty part, null when memory runs out; the arguments are
// not used.
std::unique_ptr<document::CDocumentPart> NewSettingsListPart(stream::CDrawingStream& stream,
                                                             uint32_t listType);

}  // namespace nativefile
