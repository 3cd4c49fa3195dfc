// The "SoundObj" test server.
#include "platform/testkit/soundobj.h"

#include <cstring>

#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace testkit {

namespace {

// Plays the server's side of OLE for tests: the object enters its class in the registration
// database and the broker, and then answers what clients ask through the broker. Requests are
// noted in calls, so that a test can check what arrived and in which order. Edit and Close go the
// other way and notify the client. A drawn metafile serves as the picture for link updates, edits
// and the clipboard alike.
void Set(const char* key, const char* value) {
  RegSetValue(HKEY_CLASSES_ROOT, key, REG_SZ, value, 0);
}

HGLOBAL Block(const void* bytes, size_t size) {
  // At least one byte is allocated, so that empty data still gives a block with a handle.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size ? size : 1);
  void* p = block ? GlobalLock(block) : nullptr;
  if (p) {
    if (size) std::memcpy(p, bytes, size);
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

CSoundObjServer::CSoundObjServer() {
  Set("SoundObj", "Sound");
  Set("SoundObj\\protocol\\StdFileEditing\\server", "soundobj.exe");
  Set("SoundObj\\protocol\\StdFileEditing\\verb\\0", "&Play");
  Set("SoundObj\\protocol\\StdFileEditing\\verb\\1", "&Edit");
  // The broker keeps this pointer until the destructor registers null for the class, so the object
  // must stay where it is.
  platform::RegisterOleBrokerClass("SoundObj", this);
}

CSoundObjServer::~CSoundObjServer() {
  platform::RegisterOleBrokerClass("SoundObj", nullptr);
}

OLESTATUS CSoundObjServer::CreateNew(LPOLEOBJECT object) {
  calls.push_back("new");
  platform::SetOleObjectNative(object, "sound", 5);
  return OLE_OK;
}

OLESTATUS CSoundObjServer::DoVerb(LPOLEOBJECT, UINT verb) {
  calls.push_back("verb " + std::to_string(verb));
  // Just verbs 0 and 1 are registered. A higher one is still noted in calls, but fails whatever
  // verbStatus says.
  if (verb > 1) return OLE_ERROR_DOVERB;
  return verbStatus;
}

OLESTATUS CSoundObjServer::UpdateLink(LPOLEOBJECT object) {
  platform::OleObjectInfo info;
  if (!platform::GetOleObjectInfo(object, info)) return OLE_ERROR_OBJECT;
  calls.push_back("update " + info.topic);
  OFSTRUCT of{};
  HFILE file = OpenFile(info.topic.c_str(), &of, OF_READ);
  if (file == HFILE_ERROR) return OLE_ERROR_OPEN;
  char buffer[256];
  const UINT n = _lread(file, buffer, sizeof buffer);
  _lclose(file);
  // A failed read counts as no bytes, and the update goes on with empty data.
  platform::SetOleObjectNative(object, buffer, n == UINT(-1) ? 0 : n);
  HMETAFILE picture = MakePicture(2540, 2540);
  platform::SetOleObjectPresentation(object, MM_ANISOTROPIC, 2540, 2540, picture);
  DeleteMetaFile(picture);
  return OLE_OK;
}

void CSoundObjServer::Closing(LPOLEOBJECT) {
  calls.push_back("closing");
}

void CSoundObjServer::Edit(LPOLEOBJECT object, int16_t xExtent, int16_t yExtent) {
  HMETAFILE picture = MakePicture(xExtent, yExtent);
  platform::SetOleObjectPresentation(object, MM_ANISOTROPIC, xExtent, yExtent, picture);
  DeleteMetaFile(picture);
  // The presentation is set before the notice, so a client that draws on OLE_CHANGED finds the new
  // picture.
  platform::NotifyOleClient(object, OLE_CHANGED);
}

void CSoundObjServer::Close(LPOLEOBJECT object) {
  platform::NotifyOleClient(object, OLE_CLOSED);
}

bool CSoundObjServer::CopyToClipboard(HWND owner, const std::string& native, int16_t xExtent,
                                      int16_t yExtent, const std::string& document) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  SetClipboardData(RegisterClipboardFormat("Native"), Block(native.data(), native.size()));
  // Three strings, each with its zero: class, document, item. The size() + 1 below adds the
  // string's own terminator as the closing second zero. With no document this is 18 characters,
  // stored as 19 bytes.
  const std::string owned = std::string("SoundObj") + '\0' + document + '\0' + "sound 1" + '\0';
  SetClipboardData(RegisterClipboardFormat("OwnerLink"), Block(owned.data(), owned.size() + 1));
  // The metafile is not deleted here, because its handle goes to the clipboard inside this
  // structure.
  METAFILEPICT mfp{MM_ANISOTROPIC, xExtent, yExtent, MakePicture(xExtent, yExtent)};
  SetClipboardData(CF_METAFILEPICT, Block(&mfp, sizeof mfp));
  // The clipboard takes over each handle, so ObjectLink needs a block of its own although its
  // bytes equal OwnerLink's.
  if (!document.empty())
    SetClipboardData(RegisterClipboardFormat("ObjectLink"), Block(owned.data(), owned.size() + 1));
  CloseClipboard();
  return true;
}

HMETAFILE CSoundObjServer::MakePicture(int16_t xExtent, int16_t yExtent) {
  HDC dc = CreateMetaFile(nullptr);
  if (!dc) return 0;
  const int x = xExtent, y = yExtent;
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, x, y);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 0, 0, x, y);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // All points are eighths of the extents, so the drawing scales. For 800 x 800 this box is (100,
  // 300) to (300, 500), and the cone starts at its right edge.
  Rectangle(dc, x / 8, y * 3 / 8, x * 3 / 8, y * 5 / 8);
  auto at = [](int px, int py) { return POINT{int16_t(px), int16_t(py)}; };
  POINT cone[4] = {at(x * 3 / 8, y * 3 / 8), at(x * 5 / 8, y / 8), at(x * 5 / 8, y * 7 / 8),
                   at(x * 3 / 8, y * 5 / 8)};
  Polygon(dc, cone, 4);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Arc(dc, x * 5 / 8, y / 4, x * 7 / 8, y * 3 / 4, x * 3 / 4, y / 4, x * 3 / 4, y * 3 / 4);
  return CloseMetaFile(dc);
}

}  // namespace testkit
