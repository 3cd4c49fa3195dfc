/*
 * Keeps a drawing's parts as an owned, ordered list and gives a part a default form as raw bytes
 * that a save can put back. Page lists are parts too; they own their pages, and an incomplete copy
 * of one is dropped whole. The view functions at the end fill a DrawingPosition step by step, page
 * list, then page, then layer, making a first entry where a level is empty. The pointers cached
 * there own nothing and stay good only while the drawing keeps the objects.
 */
#include "document/drawing.h"

#include <new>

#include "document/symbol.h"
#include "foundation/alloc.h"
#include "stream/drawingstream.h"

namespace document {

// Parts.

namespace {

// The list types of the parts, by kind.
struct PartListType {
  uint16_t kind;
  FOURCC listType;
};
// Searched in both directions, so a kind and a list type may each appear in one row only: the
// first match wins, and a duplicate would not map back to itself.
constexpr PartListType kPartListTypes[] = {
    {PARTKIND_PALETTE, mmioFOURCC('d', 'i', 'p', 'l')},
    {PARTKIND_PAGELIST, mmioFOURCC('d', 'i', 'd', 's')},
    {11, mmioFOURCC('d', 'i', 'd', 'g')},
    {12, mmioFOURCC('d', 'i', 's', 't')},
    {PARTKIND_SPELLING, mmioFOURCC('d', 'i', 'd', 'c')},
    {PARTKIND_THUMBNAILS, mmioFOURCC('d', 'i', 't', 'n')},
    {22, mmioFOURCC('d', 'i', 'l', 't')},
    {25, mmioFOURCC('d', 'i', 'f', 'l')},
    {PARTKIND_MULTIMEDIA, mmioFOURCC('d', 'i', 'm', 't')},
    {PARTKIND_ITEMLIST, mmioFOURCC('d', 'i', 'p', 's')},
};

}  // namespace

uint32_t ListTypeOfKind(uint16_t kind) {
  for (const PartListType& entry : kPartListTypes) {
    if (entry.kind == kind) return entry.listType;
  }
  // Kind 9, for example, has no row and gives 0, so a raw part can be written only under the chunk
  // id stored in it.
  return 0;
}

uint16_t KindOfListType(uint32_t listType) {
  for (const PartListType& entry : kPartListTypes) {
    if (entry.listType == listType) return entry.kind;
  }
  return PARTKIND_RAW;
}

// Parts.

int16_t CDocumentPart::Read(stream::CDrawingStream& stream) {
  uint32_t offset, size;
  // Cleared before anything can fail, so an early return leaves the part empty instead of holding
  // bytes from an earlier read.
  m_rawData.clear();
  m_rawOffset = 0;
  // A chunk too short for its four-byte list type counts as an empty part, not as an error.
  if (!stream.GetChunkInfo(offset, size) || size < 4) return 1;
  // The chunk lies inside its parent and the file (the stream enters no other), so its
  // size is no more than the file holds.
  m_rawOffset = offset + 4;
  // The list type is left out of the kept bytes: chunk data at offset 100 with size 24 gives a raw
  // offset of 104 and 20 bytes.
  if (!foundation::TryResize(m_rawData, size - 4)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  if (m_rawData.empty()) return 1;
  if (!stream.ReadRaw(m_rawOffset, m_rawData.data(), static_cast<uint32_t>(m_rawData.size()))) {
    // The buffer already has its full size here, so after a failed read it must not pass for real
    // data.
    m_rawData.clear();
    return 0;
  }
  return 1;
}

int16_t CDocumentPart::Write(stream::CDrawingStream& stream) const {
  // A stored chunk id wins over the table, so a part of an unlisted kind can still be written.
  uint32_t isList = 1, listType = m_chunkId ? m_chunkId : ListTypeOfKind(m_kind);
  // A part without a list type of its own has nowhere to go.
  if (!listType || stream.DescendChunk(isList, listType) != 1) return 0;
  if (m_rawData.empty()) return 1;
  return stream.WriteRaw(m_rawData.data(), static_cast<uint32_t>(m_rawData.size()));
}

std::unique_ptr<CDocumentPart> CDocumentPart::Clone() const {
  return foundation::TryNew<CDocumentPart>(*this);
}

CPageListPart::CPageListPart(const CPageListPart& source)
    : CDocumentPart(source), m_currentPage(source.m_currentPage) {
  CopyOwned(source.m_pages, m_pages, &CopyPage);
}

std::unique_ptr<CDocumentPart> CPageListPart::Clone() const {
  std::unique_ptr<CPageListPart> copy = foundation::TryNew<CPageListPart>(*this);
  // The copy constructor cannot report a page it failed to copy and leaves null in its place; this
  // check turns such a partial copy into a failed clone.
  if (!copy || !HasEveryEntryOf(copy->m_pages, m_pages)) return nullptr;
  return copy;
}

int16_t CPageListPart::Role() const {
  int16_t role = 0;
  return Props().GetMappedPropertyValue(PROP_PAGELIST_ROLE, role) ? role : 0;
}

const CPage* CPageListPart::PageAt(uint32_t index) const {
  return OwnedAt(m_pages, index);
}

CPage* CPageListPart::PageAt(uint32_t index) {
  return OwnedAt(m_pages, index);
}

bool CPageListPart::AppendPage(std::unique_ptr<CPage> page) {
  return foundation::TryAppend(m_pages, std::move(page));
}

bool CPageListPart::InsertPage(uint32_t index, std::unique_ptr<CPage> page) {
  return InsertOwned(m_pages, index, std::move(page));
}

std::unique_ptr<CPage> CPageListPart::RemovePage(uint32_t index) {
  return RemoveOwned(m_pages, index);
}

// Drawings.

bool CDrawing::AppendPart(std::unique_ptr<CDocumentPart> part) {
  return foundation::TryAppend(m_parts, std::move(part));
}

std::unique_ptr<CDocumentPart> CDrawing::RemovePart(size_t index) {
  if (index >= m_parts.size()) return nullptr;
  // The pointer is moved out first, so erase drops only an empty entry. Later parts move down:
  // after index 1 is removed, the old index 2 is index 1.
  std::unique_ptr<CDocumentPart> part = std::move(m_parts[index]);
  m_parts.erase(m_parts.begin() + static_cast<std::ptrdiff_t>(index));
  return part;
}

// The parts change owner without being copied. A DrawingPosition filled earlier still points at
// the same pages, which now belong to the other drawing.
void CDrawing::SwapContents(CDrawing& other) {
  std::swap(m_props, other.m_props);
  m_parts.swap(other.m_parts);
  std::swap(m_reserved, other.m_reserved);
}

CPageListPart* FindPageList(const CDrawing& drawing, int16_t role) {
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != PARTKIND_PAGELIST) continue;
    int16_t value = 0;
    // The property must be present as well as equal, so a list without it is not found even for
    // role 0.
    if (part->Props().GetMappedPropertyValue(PROP_PAGELIST_ROLE, value) && value == role) {
      return static_cast<CPageListPart*>(part.get());
    }
  }
  return nullptr;
}

namespace {

// The drawing's ordinary pages, made (with its role) when the drawing has none.
CPageListPart* EnsurePageList(CDrawing& drawing) {
  if (CPageListPart* list = FindPageList(drawing, PAGELIST_PAGES)) return list;
  std::unique_ptr<CPageListPart> list = foundation::TryNew<CPageListPart>();
  if (!list || !list->Props().SetProperty(PROP_PAGELIST_ROLE, PAGELIST_PAGES)) return nullptr;
  // Taken before the move gives up ownership. The part array holds pointers, so this address stays
  // good when the array grows.
  CPageListPart* kept = list.get();
  if (!drawing.AppendPart(std::move(list))) return nullptr;
  return kept;
}

}  // namespace

CPage* GetViewPage(DrawingPosition& position) {
  if (position.page) return position.page;
  if (!position.drawing) return nullptr;
  // A page list already named by the position is used whatever its role.
  if (!position.pageList) position.pageList = EnsurePageList(*position.drawing);
  CPageListPart* list = position.pageList;
  if (!list) return nullptr;
  if (list->PageCount() == 0) {
    std::unique_ptr<CPage> page = foundation::TryNew<CPage>(0, 0, 0);
    if (!page || !list->AppendPage(std::move(page))) return nullptr;
  }
  // Only an empty list gets a new page. If entry 0 is null, the result is null and nothing is
  // cached, so the next call looks again.
  position.page = list->PageAt(0);
  return position.page;
}

CLayer* GetViewLayer(DrawingPosition& position) {
  if (position.layer) return position.layer;
  CPage* page = GetViewPage(position);
  if (!page) return nullptr;
  if (page->LayerCount() == 0) {
    // The new layer goes into the page itself, so merely asking for the view layer can change the
    // drawing.
    std::unique_ptr<CLayer> layer = foundation::TryNew<CLayer>();
    if (!layer || !page->AppendLayer(std::move(layer))) return nullptr;
  }
  position.layer = page->LayerAt(0);
  return position.layer;
}

uint32_t SumChildSymbolCounts(const SharedList<CSymbol>& symbols) {
  uint32_t count = 0;
  for (auto pos = symbols.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    // Symbols that report 3 and 1 add up to 4; null entries add nothing.
    if (const CSymbol* symbol = SharedList<CSymbol>::GetAt(pos)) count += symbol->CountSymbols();
  }
  return count;
}

uint32_t CountPageSymbols(const CPage& page) {
  uint32_t count = 0;
  for (const auto& layer : page.Layers())
    if (layer) count += SumChildSymbolCounts(layer->Symbols());
  return count;
}

}  // namespace document
