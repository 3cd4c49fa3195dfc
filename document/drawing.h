// A drawing in memory: its property list, the ordered list of its document parts and the
// name of the file it came from. Everything else lives in the parts: the pages (a page list
// part), the palette, the item list, thumbnails, the multimedia table, the spelling word
// list, and parts of kinds the program does not read, which keep their raw bytes so that a
// save writes them back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/ownedarray.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/sharedlist.h"
#include "foundation/sharedobject.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CSymbol;

// Part kinds.
enum : uint16_t {
  PARTKIND_PALETTE = 2,
  PARTKIND_RAW = 9,  // a part the program does not read, kept as raw bytes
  PARTKIND_PAGELIST = 10,
  PARTKIND_SPELLING = 16,
  PARTKIND_THUMBNAILS = 20,
  PARTKIND_MULTIMEDIA = 28,
  PARTKIND_ITEMLIST = 30,
  PARTKIND_PROFILE_FIRST = 100,  // named lists of profile documents
};

// The list type of a part's LIST chunk by the part's kind, and the kind a list type is read
// as (9, a part kept raw, for a type the format does not name); 0 for a kind without one.
uint32_t ListTypeOfKind(uint16_t kind);
uint16_t KindOfListType(uint32_t listType);

// The roles of a page list (its property 113).
enum : int16_t {
  PAGELIST_PAGES = 1,
  PAGELIST_MASTER = 3,
};

class CDocumentPart;
// The factory of the parts of a kind, registered under (1, kind) or (2, kind) in the task's
// registry: (stream, list type) -> a new part, or null.
using PartFactory = std::unique_ptr<CDocumentPart> (*)(stream::CDrawingStream& stream,
                                                       uint32_t listType);

class CDocumentPart {
 public:
  CDocumentPart(uint16_t kind, uint32_t subKind = 0) : m_kind(kind), m_subKind(subKind) {}
  // The properties, the fields and a copy of the raw bytes (what Clone gives).
  CDocumentPart(const CDocumentPart&) = default;
  virtual ~CDocumentPart() = default;
  CDocumentPart& operator=(const CDocumentPart&) = delete;

  // The part's body in the drawing stream. The base keeps the part raw: reading takes the
  // bytes of the LIST chunk the stream is in (after its list type) straight from the file,
  // writing puts them back unchanged in a LIST of the part's chunk id. Parts of the kinds the
  // program reads give their own.
  virtual int16_t Read(stream::CDrawingStream& stream);
  virtual int16_t Write(stream::CDrawingStream& stream) const;
  // A copy of the same class: the properties, the fields and a copy of the raw bytes. Null
  // when memory runs out.
  [[nodiscard]] virtual std::unique_ptr<CDocumentPart> Clone() const;

  const PropertyList& Props() const { return m_props; }
  PropertyList& Props() { return m_props; }
  uint16_t Kind() const { return m_kind; }
  uint32_t SubKind() const { return m_subKind; }
  // The four-character code of the chunk the part was read from.
  uint32_t ChunkId() const { return m_chunkId; }
  void SetChunkId(uint32_t id) { m_chunkId = id; }
  // The chunk data kept raw, and where it lay in the file.
  uint32_t RawOffset() const { return m_rawOffset; }
  void SetRawOffset(uint32_t offset) { m_rawOffset = offset; }
  const std::vector<uint8_t>& RawData() const { return m_rawData; }
  std::vector<uint8_t>& RawData() { return m_rawData; }
  uint32_t RawSize() const { return static_cast<uint32_t>(m_rawData.size()); }

 private:
  PropertyList m_props;
  uint16_t m_kind;
  uint32_t m_subKind;
  uint32_t m_chunkId = 0;
  uint32_t m_rawOffset = 0;
  std::vector<uint8_t> m_rawData;
};

// The part of kind 10: the pages of one role, in page order, and the current page.
class CPageListPart : public CDocumentPart {
 public:
  CPageListPart() : CDocumentPart(PARTKIND_PAGELIST, 0) {}
  // Copies every page (a null entry, or a page that cannot be copied, stays null).
  CPageListPart(const CPageListPart& source);

  // The chunk "drst" of the part's LIST "dids": the property section, the current page and
  // the pages (document/pagestream.cpp).
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  // Null when memory runs out, also part way.
  [[nodiscard]] std::unique_ptr<CDocumentPart> Clone() const override;

  // The role from property 113; 0 when the list has none.
  int16_t Role() const;

  uint32_t PageCount() const { return static_cast<uint32_t>(m_pages.size()); }
  const CPage* PageAt(uint32_t index) const;
  CPage* PageAt(uint32_t index);
  // Appends (null allowed); false when memory runs out, the page then freed.
  [[nodiscard]] bool AppendPage(std::unique_ptr<CPage> page);
  [[nodiscard]] bool InsertPage(uint32_t index, std::unique_ptr<CPage> page);
  // Takes the page out without destroying it; null beyond the array.
  std::unique_ptr<CPage> RemovePage(uint32_t index);
  const std::vector<std::unique_ptr<CPage>>& Pages() const { return m_pages; }

  int16_t CurrentPage() const { return m_currentPage; }
  void SetCurrentPage(int16_t index) { m_currentPage = index; }

 private:
  std::vector<std::unique_ptr<CPage>> m_pages;
  int16_t m_currentPage = -1;
};

class CDrawing {
 public:
  CDrawing() = default;
  virtual ~CDrawing() = default;
  CDrawing(const CDrawing&) = delete;
  CDrawing& operator=(const CDrawing&) = delete;

  const PropertyList& Props() const { return m_props; }
  PropertyList& Props() { return m_props; }

  // The parts in file order; null entries stand for parts that could not be kept and are
  // passed over everywhere.
  const std::vector<std::unique_ptr<CDocumentPart>>& Parts() const { return m_parts; }
  // Appends the part at the end (parts are only ever added there); false when memory runs
  // out, the part then freed.
  [[nodiscard]] bool AppendPart(std::unique_ptr<CDocumentPart> part);
  // Takes the part at index out of the list; null beyond it.
  std::unique_ptr<CDocumentPart> RemovePart(size_t index);
  void RemoveAllParts() { m_parts.clear(); }
  // Exchanges the properties, the parts and the reserved values; the file names stay.
  void SwapContents(CDrawing& other);

  const std::string& FileName() const { return m_fileName; }
  void SetFileName(std::string name) { m_fileName = std::move(name); }
  // Two values the model keeps zero and passes on.
  uint32_t Reserved(int i) const { return m_reserved[i & 1]; }
  void SetReserved(int i, uint32_t value) { m_reserved[i & 1] = value; }

 private:
  PropertyList m_props;
  std::vector<std::unique_ptr<CDocumentPart>> m_parts;
  std::string m_fileName;
  uint32_t m_reserved[2] = {0, 0};
};

// The first page list of the role (property 113 must hold it); null when there is none.
CPageListPart* FindPageList(const CDrawing& drawing, int16_t role);

// The place a view, a print job or a page walker works in. The page and layer are caches
// that the first request fills; code that removes the page or layer resets them. It owns
// nothing, and a deleted drawing must not be referred to by any position.
struct DrawingPosition {
  CDrawing* drawing = nullptr;
  CPageListPart* pageList = nullptr;
  CPage* page = nullptr;
  CLayer* layer = nullptr;
};

// The position's page: the cached one, else the first page of its page list (the drawing's
// ordinary pages when it names none), made on first use: a drawing without pages gets a page
// list and an empty page with the default setup. Null without a drawing or without memory.
CPage* GetViewPage(DrawingPosition& position);
// The position's layer: the cached one, else the first layer of GetViewPage, an empty layer
// made when the page has none. Null without a page or without memory.
CLayer* GetViewLayer(DrawingPosition& position);

// The number of symbols of a list: each symbol's own count (0 for an empty list).
uint32_t SumChildSymbolCounts(const SharedList<CSymbol>& symbols);
// The number of symbols on the page: SumChildSymbolCounts of each layer.
uint32_t CountPageSymbols(const CPage& page);

// A drawing read by file name (for printing and the clip-art catalog), with the shared
// objects it keeps references on while it lives.
class CLoadedDrawing : public CDrawing {
 public:
  CLoadedDrawing() = default;
  ~CLoadedDrawing() override { DestroyDrawing(); }

  // Releases the held objects; the drawing itself stays until destroyed.
  void DestroyDrawing() { m_held.clear(); }

  // Whether the file exists and was read.
  bool Loaded() const { return m_loaded; }
  void SetLoaded(bool loaded) { m_loaded = loaded; }
  // Whether the reader runs the background tasks once before and once after reading.
  bool RunsTasks() const { return m_runTasks; }
  void SetRunsTasks(bool run) { m_runTasks = run; }
  std::vector<foundation::SharedRef<foundation::CSharedObject>>& HeldObjects() { return m_held; }

 private:
  bool m_loaded = false;
  bool m_runTasks = false;
  std::vector<foundation::SharedRef<foundation::CSharedObject>> m_held;
};

}  // namespace document
