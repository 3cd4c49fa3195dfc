// An embedded, linked or static OLE object in a drawing: at once the class library's client
// item and the picture data that the drawing's object symbols share. The item keeps its
// rectangle (in 1/25400 inch, from the server's bounds), its selection mark and, while it is
// being inserted, the window it goes into. From construction a data reference cell holds one
// reference to the item, which keeps a new item alive until a symbol takes it; the cell is
// dropped when the object is closed without a picture or the client document closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/metafiledata.h"
#include "document/pictureitem.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "foundation/waitcursor.h"
#include "geometry/bounds.h"
#include "ole/clientdoc.h"
#include "platform/classlib/oleclient.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}

namespace ole {

// The item key of OLE objects in drawings (kind 3, an item that reads itself).
inline constexpr uint32_t kOleItemKey =
    foundation::MakeHandlerKey(document::kItemReadsItselfCategory, 3);
static_assert(kOleItemKey == 0x00030001);

class CDrawOleItem : public COleClientItem, public document::CPictureData {
 public:
  // A new item in the document's live list (named by the document), with its cell.
  explicit CDrawOleItem(CDrawClientDoc* document, bool insertPending = false,
                        HWND insertTarget = 0);
  // A clone of the source's object in the source's document, under a new name, with its
  // extent; not selected, not being inserted.
  CDrawOleItem(const CDrawOleItem& source);
  CDrawOleItem& operator=(const CDrawOleItem&) = delete;
  ~CDrawOleItem() override;

  // The picture data.
  [[nodiscard]] CSharedObject* Clone() const override;
  // The presentation in the extent; nothing for an item without one.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The extent mapped by the context's object transform.
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  uint32_t GetCapabilities() const override { return 7964; }
  uint32_t CountSymbols() const override { return 1; }
  // Its presentation's: a metafile picture in the extent converts.
  bool ConvertsToCurves() const override { return m_picture && m_picture->ConvertsToCurves(); }
  [[nodiscard]] document::CSymbol* ConvertToSymbols() const override {
    return m_picture ? m_picture->ConvertToSymbols() : nullptr;
  }
  // After the key: the sharing reference, the byte count N and N bytes of the serialised
  // object, passed through a temporary file. 1 only when all N bytes were read and the
  // object loaded.
  int16_t Read(stream::CDrawingStream& stream) override;
  // The key and the sharing reference; unless the item was written before in the stream,
  // N and the N bytes. 0 when a value, the bytes or the temporary file fail.
  int16_t Write(stream::CDrawingStream& stream) const override;

  // A new name and a clone of the source's object; 1 on success.
  int16_t CloneFrom(CDrawOleItem& source);
  // The extent from the server's bounds: one inch square, and 0, for a blank object.
  int16_t UpdateExtent();
  // The index of the class's verb whose upper-case text contains the name (or is contained
  // in it); 0 when there is none.
  int16_t FindVerb(const char* name, int16_t& index);
  // Activates the object with the verb (not a static one); errors are reported.
  void DoVerb(HWND window, graphics::CRenderContext* ctx, int16_t verb);
  virtual int16_t GetItemKind() const { return 1; }
  bool IsInsertPending() const { return m_insertPending; }
  void ShowWaitCursor(bool on);
  bool IsSelected() const { return m_selected; }
  void SetSelected(bool flag) { m_selected = flag; }
  // Embedded objects: the server is told the program's and the document's names.
  void UpdateHostNames();
  int16_t SetTargetDevice(HGLOBAL targetDevice);
  // Drops the reference the cell holds (the item may be gone after).
  void DropDataReference();
  bool HoldsDataReference() const { return m_cellHeld; }

  const geometry::BoundsL& Extent() const { return m_extent; }
  CDrawClientDoc* Document() const { return m_doc; }

  BOOL ReportError(OLESTATUS status) override;
  // The library's save or load; a library failure reports "server busy" and is kept in
  // the last status.
  void Serialize(CArchive& archive) override;

 protected:
  void OnChange(OLE_NOTIFICATION notification) override;
  void OnRelease() override;
  void WaitForServer() override;

 private:
  friend class CDrawClientDoc;
  // The presentation as metafile picture data in the extent.
  void RefreshPicture();

  CDrawClientDoc* m_doc;
  geometry::BoundsL m_extent = {0, 0, 25400, 25400};
  bool m_selected = false;
  HWND m_insertTarget = 0;
  bool m_insertPending = false;
  bool m_cellHeld = false;
  foundation::CWaitCursorCounter m_wait;
  foundation::SharedRef<document::CMetafileData> m_picture;
};

// The item a symbol's picture is, or null.
CDrawOleItem* OleItemOfPicture(const document::COleItem* picture);

// The maker of items read from drawings: a new item in the active client document, else in
// the unattached one. Registered with RegisterOleItemFactory.
std::unique_ptr<document::CPictureData> MakeDrawOleItem(stream::CDrawingStream& stream,
                                                        uint32_t key);
void RegisterOleItemFactory();

}  // namespace ole
