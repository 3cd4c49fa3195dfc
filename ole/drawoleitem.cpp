// The drawing's OLE items: the client item's operations, the picture data's drawing and the
// object's record in drawings.
#include "ole/drawoleitem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/globalblock.h"
#include "foundation/waitcursor.h"
#include "graphics/rendercontext.h"
#include "ole/picturedata.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/winapp.h"
#include "platform/classlib/wnd.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

// Pieces of the object's bytes on their way to and from the drawing.
constexpr uint32_t kPiece = 32767;

// Only ASCII letters change and the length stays the same, so a position found in the result also
// fits the original string, as UpdateHostNames needs.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The object's bytes as the OLE library puts them out, collected in one global block.
struct BlockStream : OLESTREAM {
  BlockStream();
  ~BlockStream() { foundation::FreeGlobalBlockTarget(target); }
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;
  static DWORD CALLBACK Get(LPOLESTREAM, void*, DWORD) { return 0; }
  // The OLE library hands over the bytes in one or more calls; each piece is appended to the
  // target, and an empty one is not passed on. Get returns 0 because this stream is only written.
  static DWORD CALLBACK Put(LPOLESTREAM s, const void* p, DWORD n) {
    return n ? foundation::AppendToGlobalBlock(static_cast<BlockStream*>(s)->target, p, n) : 0;
  }
  foundation::GlobalBlockTarget target;
};
OLESTREAMVTBL g_blockStreamVtbl = {&BlockStream::Get, &BlockStream::Put};
BlockStream::BlockStream() : OLESTREAM() {
  lpstbl = &g_blockStreamVtbl;
}

// A temporary file that is deleted whatever happens.
class CTempFile {
 public:
  CTempFile() {
    // On failure the path is emptied and the file stays HFILE_ERROR, so the destructor has nothing
    // to close or delete; users have to test file().
    if (!GetTempFileName(0, "tmp", 0, m_path)) {
      m_path[0] = '\0';
      return;
    }
    OFSTRUCT of{};
    m_file = OpenFile(m_path, &of, OF_CREATE | OF_READWRITE);
  }
  ~CTempFile() {
    if (m_file != HFILE_ERROR) _lclose(m_file);
    if (m_path[0]) {
      OFSTRUCT of{};
      OpenFile(m_path, &of, OF_DELETE);
    }
  }
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;
  HFILE file() const { return m_file; }

 private:
  char m_path[260] = {};
  HFILE m_file = HFILE_ERROR;
};

}  // namespace

CDrawOleItem* OleItemOfPicture(const document::COleItem* picture) {
  return const_cast<CDrawOleItem*>(dynamic_cast<const CDrawOleItem*>(picture));
}

CDrawOleItem::CDrawOleItem(CDrawClientDoc* document, bool insertPending, HWND insertTarget)
    : COleClientItem(document),
      CPictureData(kOleItemKey),
      m_doc(document),
      m_insertTarget(insertTarget),
      m_insertPending(insertPending) {
  if (m_doc) m_doc->Add(this);
  // The item takes a reference on itself, marked by m_cellHeld, which lasts until
  // DropDataReference gives it back.
  CSharedObject::AddRef(this);
  m_cellHeld = true;
  RefreshPicture();
}

CDrawOleItem::CDrawOleItem(const CDrawOleItem& source)
    : COleClientItem(source.m_doc), CPictureData(source), m_doc(source.m_doc) {
  if (m_doc) m_doc->Add(this);
  CSharedObject::AddRef(this);
  m_cellHeld = true;
  // The object is cloned and the extent copied before RefreshPicture, which takes the metafile
  // from the object and the frame from m_extent.
  CloneFrom(const_cast<CDrawOleItem&>(source));
  m_extent = source.m_extent;
  RefreshPicture();
}

CDrawOleItem::~CDrawOleItem() {
  if (m_doc) {
    m_doc->Remove(this);
    // The target is still set only when the insertion never finished: OnChange clears it before it
    // releases the target itself.
    if (m_insertTarget && m_doc->Site()) m_doc->Site()->ReleaseTarget(m_insertTarget);
  }
  // The class library's destructor releases the object, or deletes a static one.
}

void CDrawOleItem::DropDataReference() {
  if (!m_cellHeld) return;
  // Cleared before the release, so a second call does nothing and the reference is given back
  // once.
  m_cellHeld = false;
  CSharedObject::Release(this);  // may destroy the item: nothing follows
}

foundation::CSharedObject* CDrawOleItem::Clone() const {
  std::unique_ptr<CDrawOleItem> copy = foundation::TryNew<CDrawOleItem>(*this);
  // A copy whose OLE object could not be cloned is dropped instead of being returned empty; a
  // source without an object may still be copied.
  if (!copy || (m_lpObject && !copy->m_lpObject)) return nullptr;
  return copy.release();
}

int16_t CDrawOleItem::CloneFrom(CDrawOleItem& source) {
  if (!m_doc || !source.m_lpObject) return 0;
  // The clone gets a new name from the document, so that it does not share the source's.
  return CreateCloneFrom(&source, m_doc->NewItemName().c_str()) ? 1 : 0;
}

void CDrawOleItem::RefreshPicture() {
  document::CMetafileData* data = nullptr;
  HANDLE block = 0;
  if (m_lpObject && OleGetData(m_lpObject, CF_METAFILEPICT, &block) == OLE_OK && block) {
    data = MetafileDataFromPict(HGLOBAL(block));
    if (auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(HGLOBAL(block)))) {
      // The metafile handle is stored inside the block, so it is deleted before the block is
      // freed. The data made above has to stand without either of them.
      DeleteMetaFile(mfp->hMF);
      GlobalUnlock(HGLOBAL(block));
    }
    GlobalFree(HGLOBAL(block));
  }
  // Without an object or a usable picture an empty metafile stands in, so m_picture is null only
  // if that allocation fails too.
  if (!data) data = foundation::TryNewShared<document::CMetafileData>();
  if (data) data->frame = m_extent;
  m_picture.Set(data);
}

int16_t CDrawOleItem::Draw(graphics::CRenderContext& ctx, uint32_t flags) const {
  // With no picture there is nothing to draw, which counts as success.
  if (!m_picture) return 1;
  return m_picture->Draw(ctx, flags);
}

void CDrawOleItem::CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t,
                              uint32_t) const {
  out = ctx.Transform().ObjectToWorldRect(m_extent);
}

// Bounds with right 5080 and bottom -2540 give the extent {0, 0, 50800, 25400}, two inches by one;
// the sign goes because y runs upwards in these units. Without bounds the extent becomes one inch
// square and 0 is returned, which OnChange takes as no picture yet.
int16_t CDrawOleItem::UpdateExtent() {
  RECT bounds{};
  bool has = false;
  try {
    has = m_lpObject && GetBounds(&bounds);
  } catch (const COleException&) {
    has = false;
  }
  if (!has) {
    m_extent = {0, 0, 25400, 25400};
    RefreshPicture();
    return 0;
  }
  // Hundredths of a millimetre are ten units of 1/25400 inch each: worked out exactly rather
  // than through a screen's pixels, which would round the size to whole pixels.
  m_extent = {0, 0, std::abs(int32_t(bounds.right)) * 10, std::abs(int32_t(bounds.bottom)) * 10};
  // The extent has to be set by now, because RefreshPicture copies it into the picture's frame.
  RefreshPicture();
  return 1;
}

int16_t CDrawOleItem::FindVerb(const char* name, int16_t& index) {
  return FindClassVerb(name, index) ? 1 : 0;
}

void CDrawOleItem::DoVerb(HWND window, graphics::CRenderContext* ctx, int16_t verb) {
  try {
    // A static object has no server to run a verb, and failing to learn the type ends the call
    // just as quietly, before the wait cursor is shown.
    if (!m_lpObject || GetType() == UINT(OT_STATIC)) return;
  } catch (const COleException&) {
    return;
  }
  ShowWaitCursor(true);
  geometry::BoundsL box = m_extent;
  if (ctx) CalcBounds(*ctx, box, 0, 0);
  const RECT rect = {int16_t(box.left), int16_t(box.top), int16_t(box.right), int16_t(box.bottom)};
  try {
    Activate(UINT(verb), TRUE, TRUE, window, &rect);
  } catch (const COleException& e) {
    ReportError(e.m_status);
  } catch (const std::exception&) {
    ReportOleMessage(IDS_OLE_LAUNCH_FAILED, m_doc);
  }
  UpdateHostNames();
  ShowWaitCursor(false);
}

void CDrawOleItem::ShowWaitCursor(bool on) {
  m_wait.Show(on);
}

// Tells the server of an embedded object which program and item it serves. The extension is found
// in any case but cut from the original spelling, so "Draw.exe" becomes "Draw"; an item name such
// as "Chart#3" is cut at the hash to "Chart".
void CDrawOleItem::UpdateHostNames() {
  try {
    if (!m_lpObject || GetType() != UINT(OT_EMBEDDED)) return;
    char module[260] = {};
    GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
    std::string app = ItemDocumentName(module);
    const std::string upper = Upper(app);
    const size_t exe = upper.find(".EXE");
    if (exe != std::string::npos) app.resize(exe);
    std::string name = GetName();
    const size_t hash = name.find('#');
    if (hash != std::string::npos) name.resize(hash);
    SetHostNames(app.c_str(), name.c_str());
  } catch (const COleException& e) {
    ReportError(e.m_status);
  }
}

int16_t CDrawOleItem::SetTargetDevice(HGLOBAL targetDevice) {
  if (!m_lpObject) return 0;
  return CheckAsync(OleSetTargetDevice(m_lpObject, targetDevice)) == OLE_OK ? 1 : 0;
}

BOOL CDrawOleItem::ReportError(OLESTATUS status) {
  const UINT id = ErrorStringId(status);
  // FALSE means that the status has no message of its own and nothing was shown.
  if (!id) return FALSE;
  ReportOleMessage(uint16_t(id), m_doc);
  return TRUE;
}

void CDrawOleItem::Serialize(CArchive& archive) {
  try {
    // The exception ends here, so a caller of this override cannot tell that it failed. Read
    // therefore calls the base class directly.
    COleClientItem::Serialize(archive);
  } catch (const COleException&) {
    ReportOleMessage(IDS_OLE_SERVER_BUSY, m_doc);
  }
}

void CDrawOleItem::OnChange(OLE_NOTIFICATION notification) {
  COleContainerSite* site = m_doc ? m_doc->Site() : nullptr;
  // Without a site window there is no view to update, and the notification is dropped.
  if (!site || !site->GetWindow()) return;
  if (UpdateExtent()) {
    if (m_insertPending) {
      // The first picture completes the insertion. Both members are cleared before the site is
      // called, so a notification arriving during the insertion does not insert the item again.
      m_insertPending = false;
      const HWND target = m_insertTarget;
      m_insertTarget = 0;
      site->InsertItemSymbol(*this, target);
      site->ReleaseTarget(target);
    }
    if (notification == OLE_CHANGED || notification == OLE_SAVED) site->OnItemChanged(*this);
  } else if (notification == OLE_CLOSED) {
    // Inserted and closed without ever sending a picture: the item goes.
    DropDataReference();
  }
}

void CDrawOleItem::OnRelease() {
  // A failed update ends here without reaching the class library's handler; every other release is
  // passed on.
  if (m_lpObject && OleQueryReleaseError(m_lpObject) != OLE_OK &&
      OleQueryReleaseMethod(m_lpObject) == OLE_UPDATE) {
    return;
  }
  COleClientItem::OnRelease();
}

void CDrawOleItem::WaitForServer() {
  ShowWaitCursor(true);
  MSG msg;
  // The server's replies arrive as window messages, so they have to be dispatched for the object
  // to stop being busy. The object is tested again on each pass because a handler may have
  // released it, and WM_QUIT ends the loop. Mouse, key and command messages are dropped below, so
  // the user cannot start anything meanwhile.
  while (m_lpObject && OleQueryReleaseStatus(m_lpObject) == OLE_BUSY && GetMessage(&msg, 0, 0, 0)) {
    CWinApp* app = AfxGetApp();
    if (app && app->PreTranslateMessage(&msg)) continue;
    const UINT m = msg.message;
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
        m == WM_COMMAND || m == WM_SYSCOMMAND) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  ShowWaitCursor(false);
}

int16_t CDrawOleItem::Write(stream::CDrawingStream& stream) const {
  // An item with fewer than two references is not shared and gets number 0. A negative number ends
  // the record after the number; otherwise the byte count and the object's bytes follow.
  const int32_t number = RefCount() >= 2 ? stream.AddReference(this) : 0;
  if (!stream::WriteU32(stream, m_key) || !stream::WriteU32(stream, uint32_t(number))) return 0;
  if (number < 0) return 1;
  BlockStream bytes;
  auto* self = const_cast<CDrawOleItem*>(this);
  if (m_lpObject) {
    // Reset first, because the test after the save would otherwise see an error left by an earlier
    // call.
    self->m_lastStatus = OLE_OK;
    try {
      self->CheckGeneral(OleSaveToStream(m_lpObject, &bytes));
    } catch (const COleException&) {
      ReportOleMessage(IDS_OLE_SERVER_BUSY, m_doc);
      return 0;
    }
    if (m_lastStatus != OLE_OK) return 0;
  }
  const uint32_t size = bytes.target.position;
  if (!stream::WriteU32(stream, size)) return 0;
  // A size of 70000 goes out as 32767, 32767 and 4466 bytes; a size of 0, for an item without an
  // object, writes the count alone.
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = std::min(kPiece, size - done);
    if (!stream.Write(bytes.target.locked + done, n)) return 0;
    done += n;
  }
  return 1;
}

// Starts at the number, not at the key that Write puts first, so the key has to be consumed before
// this is called.
int16_t CDrawOleItem::Read(stream::CDrawingStream& stream) {
  uint32_t raw = 0, size = 0;
  if (!stream::ReadU32(stream, raw) || !stream::ReadU32(stream, size)) return 0;
  // The chunk's stored size says nothing of its coded content: the bytes are taken piece by
  // piece, and a count beyond what the stream holds fails at its end.
  CTempFile temp;
  if (temp.file() == HFILE_ERROR) return 0;
  // The buffer never exceeds one piece, however large the stored count is, and has at least one
  // byte when the count is 0.
  std::vector<uint8_t> piece(std::min(kPiece, std::max<uint32_t>(size, 1)));
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = std::min(kPiece, size - done);
    if (!stream.Read(piece.data(), n) || _lwrite(temp.file(), piece.data(), n) != n) return 0;
    done += n;
  }
  // Writing left the position at the end, and the archive has to load from the start.
  if (_llseek(temp.file(), 0, 0) != 0) return 0;
  {
    // A load that fails is the stream's warning, not a message of its own.
    CArchive archive(temp.file(), CArchive::load, 512);
    try {
      COleClientItem::Serialize(archive);
    } catch (const COleException&) {
      return 0;
    }
  }
  if (m_doc) {
    try {
      // The name loaded with the object may already be taken in this document. If renaming fails
      // the item is kept all the same.
      Rename(m_doc->NewItemName().c_str());
    } catch (const COleException&) {
    }
  }
  // Only a whole object is numbered, so that a later back reference finds nothing rather
  // than an object that did not read.
  const auto number = static_cast<int32_t>(raw);
  // Number 0 marks an item that was not shared, so nothing is stored for it.
  if (number > 0 && !stream.StoreReference(number, this)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  // The size comes from the loaded object, as the record holds none. The result is ignored: an
  // object without bounds gets the one inch default and the read still succeeds.
  UpdateExtent();
  UpdateHostNames();
  return 1;
}

std::unique_ptr<document::CPictureData> MakeDrawOleItem(stream::CDrawingStream&, uint32_t) {
  // Without an active document the item joins the unattached one, so it always has a document to
  // supply its name.
  CDrawClientDoc* doc = GetActiveClientDoc();
  return foundation::TryNew<CDrawOleItem>(doc ? doc : &UnattachedClientDoc());
}

void RegisterOleItemFactory() {
  // The key is the one the constructor gives to CPictureData, and this has to run before a drawing
  // with such items is read.
  document::RegisterPictureItemFactory(kOleItemKey, &MakeDrawOleItem);
}

}  // namespace ole
