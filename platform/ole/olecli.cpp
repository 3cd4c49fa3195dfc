// The OLE 1.0 client library over the in-process broker. Sections:
//   objects and classes   - the object record, the handle check, the servers
//   presentations         - metafile bits kept as bytes, drawn by playing them
//   clipboard             - objects made from the clipboard's formats
//   streams               - the object layout written and read field by field
//   the client interface  - the exported calls
//   the server interface  - what a broker server reads and changes
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/ole/oleobject.h"
#include "platform/olebroker.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/ole.h"
#include "win/shellapi.h"
#include "win/user.h"

using platform::ParseLinkData;

namespace {

// Objects and classes.

constexpr DWORD kOleVersion = 0x0501;
// The second number of a record. The first three open an object; the last opens the presentation
// after a linked or embedded object, where 0 stands for no picture.
constexpr DWORD kFormatLinked = 1, kFormatEmbedded = 2, kFormatStatic = 3, kFormatPresentation = 5;
// Bounds on what a stream may ask for: names are short, data is read in pieces.
constexpr DWORD kMaxName = 4096;
// 64 MiB; a longer length in a stream is refused before anything is read for it.
constexpr DWORD kMaxData = 64u << 20;
constexpr DWORD kPiece = 0x10000;

// The live objects, which this list owns through FreeObject. It is allocated once and never
// destroyed, so calls made while the program ends still find it.
std::vector<LPOLEOBJECT>& Objects() {
  static auto* list = new std::vector<LPOLEOBJECT>;
  return *list;
}

// Class name to server. The pointers are borrowed: a server has to stay in existence until its
// class is registered as null.
std::map<std::string, platform::COleBrokerServer*>& Servers() {
  static auto* map = new std::map<std::string, platform::COleBrokerServer*>;
  return *map;
}

std::map<LHCLIENTDOC, std::string>& ClientDocs() {
  static auto* map = new std::map<LHCLIENTDOC, std::string>;
  return *map;
}

// Compares addresses only and never looks into the object, so a pointer to a freed one can be
// asked about. The exported calls use this before they touch a field.
bool Alive(LPOLEOBJECT object) {
  const auto& list = Objects();
  return object && std::find(list.begin(), list.end(), object) != list.end();
}

platform::COleBrokerServer* ServerOf(const std::string& className) {
  auto it = Servers().find(className);
  return it == Servers().end() ? nullptr : it->second;
}

// The server of a class, started from the registration database when it has
// none here; null with the status why not.
platform::COleBrokerServer* ServerOrLaunch(const std::string& className, OLESTATUS* status) {
  if (platform::COleBrokerServer* server = ServerOf(className)) return server;
  return platform::broker::LaunchServer(className, status);
}

// Puts the object in the list at once, so it passes Alive before its maker has filled it in.
// FreeObject ends it.
LPOLEOBJECT NewObject(LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name) {
  auto* object = new _OLEOBJECT;
  object->client = client;
  object->doc = doc;
  object->name = name ? name : "";
  Objects().push_back(object);
  return object;
}

// The object made into a live one of the client, under the name; the status OLE_OK.
OLESTATUS Publish(_OLEOBJECT&& made, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                  OLE_RELEASE_METHOD method, LPOLEOBJECT* object) {
  LPOLEOBJECT out = NewObject(client, doc, name);
  // The move below replaces each field, the name included, so the name is saved first and client
  // and document are set again after it.
  const std::string keep = out->name;
  *out = std::move(made);
  out->client = client;
  out->doc = doc;
  out->name = keep;
  // The source may be a clone of an object open in its server; the new one has not been opened
  // there.
  out->open = false;
  out->releaseMethod = method;
  out->releaseError = OLE_OK;
  *object = out;
  return OLE_OK;
}

// Leaves the list before the memory goes, so Alive turns false. Neither server nor client is told;
// OleRelease does that part.
void FreeObject(LPOLEOBJECT object) {
  auto& list = Objects();
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
  delete object;
}

// Presentations.

HMETAFILE MetafileOfBits(const std::vector<uint8_t>& bits) {
  // The header of a metafile alone takes 18 bytes.
  if (bits.size() < 18) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bits.size());
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bits.data(), bits.size());
  GlobalUnlock(block);
  HMETAFILE metafile = SetMetaFileBits(block);
  // On success the block has become the metafile's and goes with DeleteMetaFile, so it is freed
  // here only on failure.
  if (!metafile) GlobalFree(block);
  return metafile;
}

// The bytes of a copy of the metafile (the metafile itself stays).
bool BitsOfMetafile(HMETAFILE metafile, std::vector<uint8_t>& out) {
  // GetMetaFileBits turns the metafile it is given into a plain block, which ends it as a
  // metafile. Working on a copy keeps the caller's handle usable.
  HMETAFILE copy = metafile ? CopyMetaFile(metafile, nullptr) : 0;
  if (!copy) return false;
  HGLOBAL block = GetMetaFileBits(copy);
  if (!block) {
    DeleteMetaFile(copy);
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (p) out.assign(p, p + GlobalSize(block));
  GlobalUnlock(block);
  // The copy has become this block, so freeing the block ends both; DeleteMetaFile is right only
  // when the conversion failed.
  GlobalFree(block);
  return p != nullptr;
}

// A METAFILEPICT block read into the object; false when it holds none.
bool TakePicture(LPOLEOBJECT object, HANDLE pict) {
  if (!pict || GlobalSize(HGLOBAL(pict)) < sizeof(METAFILEPICT)) return false;
  METAFILEPICT mfp{};
  const void* p = GlobalLock(HGLOBAL(pict));
  if (!p) return false;
  std::memcpy(&mfp, p, sizeof mfp);
  GlobalUnlock(HGLOBAL(pict));
  std::vector<uint8_t> bits;
  // The bits are fetched before the object is changed, so a bad block leaves an earlier picture as
  // it was. The block and its metafile remain the giver's.
  if (!BitsOfMetafile(mfp.hMF, bits)) return false;
  object->hasPicture = true;
  object->mappingMode = mfp.mm;
  object->xExtent = mfp.xExt;
  object->yExtent = mfp.yExt;
  object->bits = std::move(bits);
  return true;
}

// Builds a new METAFILEPICT with a new metafile of its own. Whoever receives the block gets both
// handles and has to dispose of both.
HANDLE PictureBlock(const _OLEOBJECT& object) {
  HMETAFILE metafile = MetafileOfBits(object.bits);
  if (!metafile) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  auto* mfp = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  if (!mfp) {
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return 0;
  }
  mfp->mm = object.mappingMode;
  mfp->xExt = object.xExtent;
  mfp->yExt = object.yExtent;
  mfp->hMF = metafile;
  GlobalUnlock(block);
  return block;
}

HANDLE BytesBlock(const std::string& bytes) {
  // The extra byte stays zero and closes text content. It also means that empty content still gets
  // a block of at least one byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes.size() + 1);
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The layout ParseLinkData reads: class Package, topic C:\A.TXT and no item give "Package", zero,
// "C:\A.TXT", zero, zero.
std::string LinkData(const _OLEOBJECT& object) {
  std::string out = object.className;
  out += '\0';
  out += object.topic;
  out += '\0';
  out += object.item;
  out += '\0';
  return out;  // BytesBlock adds the last zero byte
}

// Clipboard.

UINT Format(const char* name) {
  return RegisterClipboardFormat(name);
}

bool TakeNative(LPOLEOBJECT object, HANDLE data) {
  if (!data) return false;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(HGLOBAL(data)));
  if (!p) return false;
  // Takes the whole block by its allocated size, which may exceed what its maker asked for. The
  // handle is not freed here.
  object->native.assign(p, p + GlobalSize(HGLOBAL(data)));
  GlobalUnlock(HGLOBAL(data));
  return true;
}

bool IsProtocol(LPCSTR protocol, const char* name) {
  return protocol && std::strcmp(protocol, name) == 0;
}

// Streams.

class Writer {
 public:
  explicit Writer(LPOLESTREAM stream) : m_stream(stream) {}
  void Bytes(const void* p, DWORD n) {
    // The first short Put clears m_ok and each later write does nothing, so a caller can write a
    // whole record and test ok() once at the end.
    if (m_ok && n) m_ok = m_stream->lpstbl->Put(m_stream, p, n) == n;
  }
  void U32(DWORD v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void U16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Bytes(b, 2);
  }
  // The length with the closing zero byte, then the characters and the zero; an
  // empty string is the length 0 alone.
  void String(const std::string& s) {
    // "obj" goes out as 4, then the three letters and a zero.
    if (s.empty()) return U32(0);
    U32(DWORD(s.size() + 1));
    Bytes(s.c_str(), DWORD(s.size() + 1));
  }
  bool ok() const { return m_ok; }

 private:
  LPOLESTREAM m_stream;
  bool m_ok = true;
};

// Reads what Writer wrote. A failure sticks: from then on numbers come back as 0, strings and data
// empty. A 0 may therefore be real or a failure, and callers test ok() before they act on a value.
class Reader {
 public:
  explicit Reader(LPOLESTREAM stream) : m_stream(stream) {}
  bool Bytes(void* p, DWORD n) {
    if (m_ok && n) m_ok = m_stream->lpstbl->Get(m_stream, p, n) == n;
    return m_ok;
  }
  DWORD U32() {
    uint8_t b[4] = {};
    if (!Bytes(b, 4)) return 0;
    return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
  }
  uint16_t U16() {
    uint8_t b[2] = {};
    if (!Bytes(b, 2)) return 0;
    return uint16_t(b[0] | b[1] << 8);
  }
  std::string String() {
    const DWORD n = U32();
    if (!m_ok || n == 0) return {};
    // Tested before the string is allocated, so a wild length costs nothing.
    if (n > kMaxName) return Fail();
    std::string s(n, '\0');
    if (!Bytes(s.data(), n)) return {};
    // Cuts at the first zero byte. All n bytes have been consumed all the same, so the next field
    // is read from the right place.
    s.resize(std::strlen(s.c_str()));
    return s;
  }
  // n bytes, read piece by piece so that a length the stream cannot back
  // allocates no more than what arrived.
  std::vector<uint8_t> Data(DWORD n) {
    std::vector<uint8_t> out;
    if (n > kMaxData) {
      Fail();
      return out;
    }
    while (m_ok && out.size() < n) {
      // 100000 bytes are read as 65536 and then 34464.
      const DWORD piece = std::min<DWORD>(kPiece, DWORD(n - out.size()));
      const size_t at = out.size();
      out.resize(at + piece);
      Bytes(out.data() + at, piece);
    }
    // Data is given complete or not at all; a partial read is not handed on.
    if (!m_ok) out.clear();
    return out;
  }
  // Returns an empty string so that String can fail in a single statement.
  std::string Fail() {
    m_ok = false;
    return {};
  }
  bool ok() const { return m_ok; }

 private:
  LPOLESTREAM m_stream;
  bool m_ok = true;
};

// The presentation record of a metafile: class "METAFILEPICT", width, minus the
// height, the data size, the METAFILEPICT fields and the metafile.
void WritePictureBody(Writer& w, const _OLEOBJECT& object) {
  w.String("METAFILEPICT");
  w.U32(DWORD(int32_t(object.xExtent)));
  // Widened to 32 bits before the sign is turned, so that even -32768 has a positive counterpart.
  w.U32(DWORD(-int32_t(object.yExtent)));
  // 8 is the four 16-bit fields that follow; a metafile of 24 bytes gives 32. ReadPictureBody
  // takes the 8 off again.
  w.U32(DWORD(8 + object.bits.size()));
  w.U16(uint16_t(object.mappingMode));
  w.U16(uint16_t(object.xExtent));
  w.U16(uint16_t(object.yExtent));
  w.U16(0);
  w.Bytes(object.bits.data(), DWORD(object.bits.size()));
}

void WritePresentation(Writer& w, const _OLEOBJECT& object) {
  w.U32(kOleVersion);
  // A lone 0 ends the record: no class name or sizes follow, and ReadPresentation stops at it too.
  if (!object.hasPicture) return w.U32(0);
  w.U32(kFormatPresentation);
  WritePictureBody(w, object);
}

// After the class name: a metafile presentation into the object, any other
// skipped. OLE_OK, or the reason the object cannot be read.
OLESTATUS ReadPictureBody(Reader& r, const std::string& cls, _OLEOBJECT& object) {
  r.U32();  // width and height: the METAFILEPICT fields say the same
  r.U32();
  const DWORD size = r.U32();
  if (!r.ok()) return OLE_ERROR_STREAM;
  if (cls != "METAFILEPICT") {
    // The bytes are read and dropped, which leaves the stream after the record. The object simply
    // has no picture then.
    r.Data(size);
    return r.ok() ? OLE_OK : OLE_ERROR_STREAM;
  }
  // Without this test size - 8 would wrap: 4 would become 0xFFFFFFFC.
  if (size < 8) return OLE_ERROR_STREAM;
  const int16_t mm = int16_t(r.U16());
  const int16_t x = int16_t(r.U16());
  const int16_t y = int16_t(r.U16());
  r.U16();
  std::vector<uint8_t> bits = r.Data(size - 8);
  if (!r.ok()) return OLE_ERROR_STREAM;
  // Builds a metafile only to learn whether the bits make one. The object is filled in after that,
  // so a failed read leaves its picture fields alone.
  HMETAFILE check = MetafileOfBits(bits);
  if (!check) return OLE_ERROR_METAFILE;
  DeleteMetaFile(check);
  object.hasPicture = true;
  object.mappingMode = mm;
  object.xExtent = x;
  object.yExtent = y;
  object.bits = std::move(bits);
  return OLE_OK;
}

OLESTATUS ReadPresentation(Reader& r, _OLEOBJECT& object) {
  // The version is read past, not compared.
  r.U32();
  const DWORD format = r.U32();
  if (!r.ok()) return OLE_ERROR_STREAM;
  if (format == 0) return OLE_OK;
  if (format != kFormatPresentation) return OLE_ERROR_STREAM;
  const std::string cls = r.String();
  if (!r.ok()) return OLE_ERROR_STREAM;
  return ReadPictureBody(r, cls, object);
}

// The counterpart of OleSaveToStream: both must keep the same order of fields, as nothing in the
// stream names them. The object may be half filled on failure, so callers read into a temporary
// one.
OLESTATUS ReadObject(Reader& r, _OLEOBJECT& object) {
  r.U32();
  const DWORD format = r.U32();
  const std::string cls = r.String();
  if (!r.ok()) return OLE_ERROR_STREAM;
  if (format == kFormatStatic) {
    object.type = OT_STATIC;
    // A static object has no topic, item or native data. Its class name is already the first field
    // of the picture record, which is why ReadPictureBody starts after the name.
    if (cls != "METAFILEPICT") return OLE_ERROR_FORMAT;
    return ReadPictureBody(r, cls, object);
  }
  if (format != kFormatEmbedded && format != kFormatLinked) return OLE_ERROR_STREAM;
  if (cls.empty()) return OLE_ERROR_CLASS;
  object.className = cls;
  object.topic = r.String();
  object.item = r.String();
  if (format == kFormatEmbedded) {
    object.type = OT_EMBEDDED;
    // If the length itself cannot be read it counts as 0, and the failure is caught by the test of
    // ok() below.
    object.native = r.Data(r.U32());
  } else {
    object.type = OT_LINK;
    object.network = r.String();
    // A number that OleSaveToStream writes as 0; its value is not used.
    r.U32();
    object.updateOption = r.U32();
  }
  if (!r.ok()) return OLE_ERROR_STREAM;
  return ReadPresentation(r, object);
}

// Stores what OleQueryReleaseMethod and OleQueryReleaseError will answer, and passes the status
// through so that a call can return it directly. The object must be live.
OLESTATUS Finish(LPOLEOBJECT object, OLE_RELEASE_METHOD method, OLESTATUS status) {
  object->releaseMethod = method;
  object->releaseError = status;
  return status;
}

}  // namespace

namespace platform {

bool ParseLinkData(HANDLE data, std::string& cls, std::string& topic, std::string& item) {
  // Cleared first, so fields the block does not reach, and all three on failure, come out empty.
  cls.clear();
  topic.clear();
  item.clear();
  if (!data) return false;
  const auto* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
  if (!p) return false;
  const size_t size = GlobalSize(HGLOBAL(data));
  std::string* fields[3] = {&cls, &topic, &item};
  size_t at = 0;
  for (std::string* field : fields) {
    // The end of the block closes a name as a zero byte does, so a block without a last zero is
    // still read within its size. "Package", zero, "C:\A.TXT" gives class and topic, an empty
    // item, and true.
    size_t stop = at;
    while (stop < size && p[stop]) ++stop;
    field->assign(p + at, std::min<size_t>(stop - at, kMaxName));
    // A name longer than the longest kept is cut there; the next name starts after its end.
    at = stop < size ? stop + 1 : size;
  }
  GlobalUnlock(HGLOBAL(data));
  return !cls.empty();
}

}  // namespace platform

WINAPI_BEGIN

// The client interface.

OLESTATUS OleRegisterClientDoc(LPCSTR className, LPCSTR docName, LONG, LHCLIENTDOC* doc) {
  // Handles start at 1, which leaves 0 for no document.
  static LHCLIENTDOC next = 1;
  if (!doc) return OLE_ERROR_ADDRESS;
  *doc = 0;
  // Both names must be given, though only the document's is kept.
  if (!className || !*className || !docName || !*docName) return OLE_ERROR_NAME;
  *doc = next++;
  ClientDocs()[*doc] = docName;
  return OLE_OK;
}

OLESTATUS OleRevokeClientDoc(LHCLIENTDOC doc) {
  // Objects made for the document stay alive; only the handle ends.
  return ClientDocs().erase(doc) ? OLE_OK : OLE_ERROR_HANDLE;
}

OLESTATUS OleRenameClientDoc(LHCLIENTDOC doc, LPCSTR newName) {
  auto it = ClientDocs().find(doc);
  if (it == ClientDocs().end()) return OLE_ERROR_HANDLE;
  if (!newName || !*newName) return OLE_ERROR_NAME;
  it->second = newName;
  return OLE_OK;
}

OLESTATUS OleSavedClientDoc(LHCLIENTDOC doc) {
  return ClientDocs().count(doc) ? OLE_OK : OLE_ERROR_HANDLE;
}

OLESTATUS OleQueryCreateFromClip(LPCSTR protocol, OLEOPT_RENDER, OLECLIPFORMAT) {
  if (IsProtocol(protocol, "Static"))
    return IsClipboardFormatAvailable(CF_METAFILEPICT) ? OLE_OK : OLE_ERROR_FORMAT;
  if (!IsProtocol(protocol, "StdFileEditing")) return OLE_ERROR_PROTOCOL;
  // Both formats are needed because OleCreateFromClip takes the data from one and the class from
  // the other.
  return IsClipboardFormatAvailable(Format("Native")) &&
                 IsClipboardFormatAvailable(Format("OwnerLink"))
             ? OLE_OK
             : OLE_ERROR_FORMAT;
}

OLESTATUS OleQueryLinkFromClip(LPCSTR protocol, OLEOPT_RENDER, OLECLIPFORMAT) {
  if (!IsProtocol(protocol, "StdFileEditing")) return OLE_ERROR_PROTOCOL;
  return IsClipboardFormatAvailable(Format("ObjectLink")) ? OLE_OK : OLE_ERROR_FORMAT;
}

OLESTATUS OleCreateFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                            LPOLEOBJECT* object, OLEOPT_RENDER render, OLECLIPFORMAT) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  const bool isStatic = IsProtocol(protocol, "Static");
  if (!isStatic && !IsProtocol(protocol, "StdFileEditing")) return OLE_ERROR_PROTOCOL;
  // Built aside and published last, so a return before that leaves nothing in the list and a null
  // result.
  _OLEOBJECT made;
  if (isStatic) {
    made.type = OT_STATIC;
    if (!TakePicture(&made, GetClipboardData(CF_METAFILEPICT))) return OLE_ERROR_CLIPBOARD;
  } else {
    if (!ParseLinkData(GetClipboardData(Format("OwnerLink")), made.className, made.topic,
                       made.item) ||
        !TakeNative(&made, GetClipboardData(Format("Native")))) {
      return OLE_ERROR_CLIPBOARD;
    }
    // The picture is a bonus: an embedded object without one is still made.
    if (render != olerender_none) TakePicture(&made, GetClipboardData(CF_METAFILEPICT));
  }
  return Publish(std::move(made), client, doc, name, OLE_EMBPASTE, object);
}

OLESTATUS OleCreateLinkFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                                LPOLEOBJECT* object, OLEOPT_RENDER render, OLECLIPFORMAT) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  if (!IsProtocol(protocol, "StdFileEditing")) return OLE_ERROR_PROTOCOL;
  _OLEOBJECT made;
  made.type = OT_LINK;
  if (!ParseLinkData(GetClipboardData(Format("ObjectLink")), made.className, made.topic,
                     made.item)) {
    return OLE_ERROR_CLIPBOARD;
  }
  // Native data is optional for a link, unlike for an embedded object, so the result is not looked
  // at.
  TakeNative(&made, GetClipboardData(Format("Native")));
  if (render != olerender_none) TakePicture(&made, GetClipboardData(CF_METAFILEPICT));
  return Publish(std::move(made), client, doc, name, OLE_LNKPASTE, object);
}

OLESTATUS OleCreate(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LHCLIENTDOC doc,
                    LPCSTR name, LPOLEOBJECT* object, OLEOPT_RENDER, OLECLIPFORMAT) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  if (!IsProtocol(protocol, "StdFileEditing")) return OLE_ERROR_PROTOCOL;
  if (!className || !*className) return OLE_ERROR_CLASS;
  OLESTATUS launch = OLE_OK;
  platform::COleBrokerServer* server = ServerOrLaunch(className, &launch);
  if (!server) return launch;
  LPOLEOBJECT out = NewObject(client, doc, name);
  out->type = OT_EMBEDDED;
  out->className = className;
  out->open = true;
  // The object is already in the list with class, type and open set, because the server may fill
  // it through calls such as SetOleObjectNative, which ignore objects that are not live.
  const OLESTATUS status = server->CreateNew(out);
  if (status != OLE_OK) {
    FreeObject(out);
    return status;
  }
  Finish(out, OLE_CREATE, OLE_OK);
  *object = out;
  return OLE_OK;
}

OLESTATUS OleClone(LPOLEOBJECT source, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                   LPOLEOBJECT* object) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  if (!Alive(source)) return OLE_ERROR_OBJECT;
  // Copies everything, native data and picture included; Publish then replaces what belongs to the
  // new owner. The server is not told of the copy.
  _OLEOBJECT copy = *source;
  return Publish(std::move(copy), client, doc, name, OLE_OTHER, object);
}

OLESTATUS OleObjectConvert(LPOLEOBJECT source, LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                           LPCSTR name, LPOLEOBJECT* object) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  if (!Alive(source)) return OLE_ERROR_OBJECT;
  if (!IsProtocol(protocol, "Static")) return OLE_ERROR_PROTOCOL;
  if (source->type == OT_STATIC) return OLE_ERROR_STATIC;
  if (!source->hasPicture) return OLE_ERROR_BLANK;
  // Only the picture is carried over. Class, link and native data stay with the source, which is
  // not changed.
  LPOLEOBJECT out = NewObject(client, doc, name);
  out->type = OT_STATIC;
  out->hasPicture = true;
  out->mappingMode = source->mappingMode;
  out->xExtent = source->xExtent;
  out->yExtent = source->yExtent;
  out->bits = source->bits;
  Finish(out, OLE_CONVERT, OLE_OK);
  *object = out;
  return OLE_OK;
}

OLESTATUS OleLoadFromStream(LPOLESTREAM stream, LPCSTR protocol, LPOLECLIENT client,
                            LHCLIENTDOC doc, LPCSTR name, LPOLEOBJECT* object) {
  if (!object) return OLE_ERROR_OBJECT;
  *object = nullptr;
  if (!stream || !stream->lpstbl) return OLE_ERROR_STREAM;
  if (!IsProtocol(protocol, "StdFileEditing") && !IsProtocol(protocol, "Static"))
    return OLE_ERROR_PROTOCOL;
  Reader r(stream);
  _OLEOBJECT made;
  const OLESTATUS status = ReadObject(r, made);
  if (status != OLE_OK) return status;
  // The reverse is allowed: StdFileEditing also loads a static object.
  if (IsProtocol(protocol, "Static") && made.type != OT_STATIC) return OLE_ERROR_STATIC;
  return Publish(std::move(made), client, doc, name, OLE_LOADFROMSTREAM, object);
}

OLESTATUS OleSaveToStream(LPOLEOBJECT object, LPOLESTREAM stream) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (!stream || !stream->lpstbl) return OLE_ERROR_STREAM;
  Writer w(stream);
  w.U32(kOleVersion);
  if (object->type == OT_STATIC) {
    w.U32(kFormatStatic);
    // The picture record follows the format number directly, without a presentation header of its
    // own.
    WritePictureBody(w, *object);
    return w.ok() ? OLE_OK : OLE_ERROR_STREAM;
  }
  w.U32(object->type == OT_LINK ? kFormatLinked : kFormatEmbedded);
  w.String(object->className);
  w.String(object->topic);
  w.String(object->item);
  if (object->type == OT_LINK) {
    w.String(object->network);
    w.U32(0);
    w.U32(object->updateOption);
  } else {
    w.U32(DWORD(object->native.size()));
    w.Bytes(object->native.data(), DWORD(object->native.size()));
  }
  WritePresentation(w, *object);
  // One test covers all the writes above, since a failure in Writer sticks.
  return w.ok() ? OLE_OK : OLE_ERROR_STREAM;
}

OLESTATUS OleRelease(LPOLEOBJECT object) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  // The server hears of it before the object is freed, while it can still read it. A server that
  // is not registered here is not started just for this.
  if (object->open)
    if (platform::COleBrokerServer* server = ServerOf(object->className)) server->Closing(object);
  FreeObject(object);
  return OLE_OK;
}

OLESTATUS OleDelete(LPOLEOBJECT object) {
  return OleRelease(object);
}

OLESTATUS OleQueryType(LPOLEOBJECT object, LONG* type) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (type) *type = object->type;
  return OLE_OK;
}

OLESTATUS OleQueryName(LPOLEOBJECT object, LPSTR name, UINT* size) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  // A size of 0 would make *size - 1 wrap to a huge count.
  if (!name || !size || *size == 0) return OLE_ERROR_NAME;
  // One byte is kept for the zero, and the size given back leaves it out: "obj" in a buffer of 3
  // becomes "ob" and 2.
  const size_t n = std::min<size_t>(object->name.size(), *size - 1);
  std::memcpy(name, object->name.data(), n);
  name[n] = '\0';
  *size = UINT(n);
  return OLE_OK;
}

OLESTATUS OleRename(LPOLEOBJECT object, LPCSTR name) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (!name) return OLE_ERROR_NAME;
  object->name = name;
  return OLE_OK;
}

OLESTATUS OleQueryBounds(LPOLEOBJECT object, RECT* bounds) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  // A picture with a zero extent has no bounds to give and counts as blank.
  if (!object->hasPicture || !object->xExtent || !object->yExtent) return OLE_ERROR_BLANK;
  if (bounds) {
    bounds->left = bounds->top = 0;
    // Extents may be negative; -2000 gives 2000.
    bounds->right = int16_t(std::abs(int32_t(object->xExtent)));
    bounds->bottom = int16_t(std::abs(int32_t(object->yExtent)));
  }
  return OLE_OK;
}

OLESTATUS OleSetBounds(LPOLEOBJECT object, const RECT* bounds) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  // Only remembered; OleDraw goes by the rectangle it is given.
  if (bounds) object->bounds = *bounds;
  return OLE_OK;
}

OLESTATUS OleDraw(LPOLEOBJECT object, HDC dc, const RECT* bounds, const RECT*, HDC) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (!object->hasPicture) return OLE_ERROR_BLANK;
  if (!dc || !bounds) return OLE_ERROR_DRAW;
  HMETAFILE metafile = MetafileOfBits(object->bits);
  if (!metafile) return OLE_ERROR_METAFILE;
  const int saved = SaveDC(dc);
  // This mode comes first because the extents below take effect only in a mode that lets them be
  // set. Window and viewport then stretch the picture into the bounds: with extents 2000 by 1000
  // and bounds 100 by 50, the point (1000, 500) lands 50 right and 25 down from the corner.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  // At least 1, as a window extent of zero cannot be scaled.
  SetWindowExt(dc, std::max(1, std::abs(int(object->xExtent))),
               std::max(1, std::abs(int(object->yExtent))));
  SetViewportOrg(dc, bounds->left, bounds->top);
  SetViewportExt(dc, bounds->right - bounds->left, bounds->bottom - bounds->top);
  const BOOL played = PlayMetaFile(dc, metafile);
  RestoreDC(dc, saved);
  DeleteMetaFile(metafile);
  return played ? OLE_OK : OLE_ERROR_DRAW;
}

OLESTATUS OleActivate(LPOLEOBJECT object, UINT verb, BOOL, BOOL, HWND, const RECT*) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (object->type == OT_STATIC) return Finish(object, OLE_ACTIVATE, OLE_ERROR_STATIC);
  OLESTATUS launch = OLE_OK;
  platform::COleBrokerServer* server = ServerOrLaunch(object->className, &launch);
  // The reason ServerOrLaunch gave is replaced by one general status here, unlike in OleCreate.
  if (!server) return Finish(object, OLE_ACTIVATE, OLE_ERROR_LAUNCH);
  // Set before the server runs, so that if it reports OLE_CLOSED during the verb, the cleared flag
  // is what remains.
  object->open = true;
  return Finish(object, OLE_ACTIVATE, server->DoVerb(object, verb));
}

OLESTATUS OleSetHostNames(LPOLEOBJECT object, LPCSTR clientName, LPCSTR clientObjectName) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (object->type == OT_STATIC) return OLE_ERROR_STATIC;
  object->clientName = clientName ? clientName : "";
  object->clientObjectName = clientObjectName ? clientObjectName : "";
  if (platform::COleBrokerServer* server = ServerOf(object->className))
    server->HostNamesChanged(object);
  // Asked again because the server may have caused the object's release during the call.
  return Alive(object) ? OLE_OK : OLE_ERROR_OBJECT;
}

OLESTATUS OleUpdate(LPOLEOBJECT object) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (object->type == OT_STATIC) return OLE_ERROR_STATIC;
  // An embedded object carries its own data, so there is nothing to fetch and the update counts as
  // done.
  if (object->type != OT_LINK) return Finish(object, OLE_UPDATE, OLE_OK);
  OLESTATUS launch = OLE_OK;
  platform::COleBrokerServer* server = ServerOrLaunch(object->className, &launch);
  return Finish(object, OLE_UPDATE, server ? server->UpdateLink(object) : OLE_ERROR_OPEN);
}

OLESTATUS OleGetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE* option) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (object->type != OT_LINK) return OLE_ERROR_NOT_LINK;
  if (option) *option = OLEOPT_UPDATE(object->updateOption);
  return OLE_OK;
}

OLESTATUS OleSetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE option) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (object->type != OT_LINK) return OLE_ERROR_NOT_LINK;
  if (option != oleupdate_always && option != oleupdate_onsave && option != oleupdate_oncall)
    return OLE_ERROR_OPTION;
  object->updateOption = option;
  return Finish(object, OLE_SETUPDATEOPTIONS, OLE_OK);
}

OLESTATUS OleGetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE* data) {
  if (!Alive(object)) return OLE_ERROR_OBJECT;
  if (!data) return OLE_ERROR_FORMAT;
  *data = 0;
  if (format == CF_METAFILEPICT) {
    // The picture is dealt with before the static test because it is the one format a static
    // object can give.
    if (!object->hasPicture) return OLE_ERROR_BLANK;
    *data = PictureBlock(*object);
  } else if (object->type == OT_STATIC) {
    return OLE_ERROR_STATIC;
  } else if (format == Format("Native")) {
    *data = BytesBlock(std::string(object->native.begin(), object->native.end()));
  } else if (format == Format("OwnerLink") || format == Format("ObjectLink")) {
    *data = BytesBlock(LinkData(*object));
  } else if (auto it = object->data.find(format); it != object->data.end()) {
    *data = BytesBlock(std::string(it->second.begin(), it->second.end()));
  } else {
    return OLE_ERROR_FORMAT;
  }
  // Each branch makes a new block that is the caller's from here on; 0 means that it could not be
  // made.
  return *data ? OLE_OK : OLE_ERROR_MEMORY;
}

// Takes the handle over: it is freed on success and on failure alike. That is why errors are
// collected in status and not returned at once.
OLESTATUS OleSetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE data) {
  OLESTATUS status = OLE_OK;
  if (!Alive(object)) {
    status = OLE_ERROR_OBJECT;
  } else if (object->type == OT_STATIC) {
    status = OLE_ERROR_STATIC;
  } else if (format == Format("ObjectLink")) {
    // Parsed into locals, so a refused block leaves the link as it was.
    std::string cls, topic, item;
    if (object->type != OT_LINK) {
      status = OLE_ERROR_NOT_LINK;
    } else if (!ParseLinkData(data, cls, topic, item)) {
      status = OLE_ERROR_FORMAT;
    } else {
      object->className = cls;
      object->topic = topic;
      object->item = item;
    }
  } else if (format == Format("Native")) {
    if (!TakeNative(object, data)) status = OLE_ERROR_MEMORY;
    platform::COleBrokerServer* server = ServerOf(object->className);
    // The object already holds the new data when the server is told, so the server can read it
    // from there. Without a server here the data is just stored.
    if (status == OLE_OK && server) status = server->DataSet(object, format);
  } else if (platform::COleBrokerServer* server = ServerOf(object->className)) {
    // Another format goes to the object's server, which takes it or refuses it.
    const auto* p = data ? static_cast<const uint8_t*>(GlobalLock(HGLOBAL(data))) : nullptr;
    std::vector<uint8_t> bytes;
    if (p) bytes.assign(p, p + GlobalSize(HGLOBAL(data)));
    if (data) GlobalUnlock(HGLOBAL(data));
    object->data[format] = std::move(bytes);
    status = server->DataSet(object, format);
    // The bytes were stored ahead of the call for the server to read. If it refuses them the entry
    // goes again, provided the object outlived the call.
    if (status != OLE_OK && Alive(object)) object->data.erase(format);
  } else {
    status = OLE_ERROR_FORMAT;
  }
  if (data) GlobalFree(HGLOBAL(data));
  if (Alive(object)) Finish(object, OLE_SETDATA, status);
  return status;
}

OLESTATUS OleSetTargetDevice(LPOLEOBJECT object, HGLOBAL) {
  return Alive(object) ? OLE_OK : OLE_ERROR_OBJECT;
}

OLESTATUS OleQueryReleaseStatus(LPOLEOBJECT object) {
  // No call here leaves work pending, so a live object is never reported as busy.
  return Alive(object) ? OLE_OK : OLE_ERROR_OBJECT;
}

OLESTATUS OleQueryReleaseError(LPOLEOBJECT object) {
  return Alive(object) ? object->releaseError : OLE_ERROR_OBJECT;
}

OLE_RELEASE_METHOD OleQueryReleaseMethod(LPOLEOBJECT object) {
  return Alive(object) ? object->releaseMethod : OLE_NONE;
}

BOOL OleIsDcMeta(HDC dc) {
  return dc && GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
}

WINAPI_END

// The server interface.

namespace platform {

namespace broker {

bool IsLiveObject(LPOLEOBJECT object) {
  return Alive(object);
}

LPOLEOBJECT MakeObject(LPOLECLIENT client, const std::string& name) {
  // Document 0 is none, as handles from OleRegisterClientDoc start at 1.
  return NewObject(client, 0, name.c_str());
}

void DropObject(LPOLEOBJECT object) {
  // Frees without telling server or client, so a server can drop an object without being called
  // back about it.
  if (Alive(object)) FreeObject(object);
}

COleBrokerServer* LocalServer(const std::string& className) {
  return ServerOf(className);
}

}  // namespace broker

// A null server takes the class away; a second server for the same name replaces the first.
void RegisterOleBrokerClass(const char* className, COleBrokerServer* server) {
  if (!className) return;
  if (server)
    Servers()[className] = server;
  else
    Servers().erase(className);
}

bool GetOleObjectInfo(LPOLEOBJECT object, OleObjectInfo& info) {
  if (!Alive(object)) return false;
  info.className = object->className;
  info.topic = object->topic;
  info.item = object->item;
  info.name = object->name;
  info.clientName = object->clientName;
  info.clientObjectName = object->clientObjectName;
  info.type = object->type;
  info.updateOption = object->updateOption;
  info.open = object->open;
  return true;
}

std::vector<uint8_t> GetOleObjectNative(LPOLEOBJECT object) {
  return Alive(object) ? object->native : std::vector<uint8_t>{};
}

void SetOleObjectNative(LPOLEOBJECT object, const void* bytes, size_t size) {
  if (!Alive(object)) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  // A null pointer empties the data whatever the size says.
  object->native.assign(p, p + (p ? size : 0));
}

void SetOleObjectPresentation(LPOLEOBJECT object, int16_t mappingMode, int16_t xExtent,
                              int16_t yExtent, HMETAFILE metafile) {
  if (!Alive(object)) return;
  std::vector<uint8_t> bits;
  // A null or unreadable metafile removes the picture: the flag turns false and the empty bits
  // replace the old ones. The caller keeps its metafile.
  object->hasPicture = metafile && BitsOfMetafile(metafile, bits);
  object->bits = std::move(bits);
  object->mappingMode = mappingMode;
  object->xExtent = xExtent;
  object->yExtent = yExtent;
}

std::vector<uint8_t> GetOleObjectData(LPOLEOBJECT object, OLECLIPFORMAT format) {
  if (!Alive(object)) return {};
  auto it = object->data.find(format);
  // A format that was never set and one set to no bytes look the same to the caller.
  return it == object->data.end() ? std::vector<uint8_t>{} : it->second;
}

void SetOleObjectData(LPOLEOBJECT object, OLECLIPFORMAT format, const void* bytes, size_t size) {
  if (!Alive(object)) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  // Adds the format or replaces it. Neither the client nor the server is notified.
  object->data[format].assign(p, p + (p ? size : 0));
}

void SetOleObjectTopic(LPOLEOBJECT object, const std::string& topic) {
  if (Alive(object)) object->topic = topic;
}

void NotifyOleClient(LPOLEOBJECT object, OLE_NOTIFICATION notification) {
  if (!Alive(object)) return;
  // Cleared before the client is told, so a client that releases the object in its answer does not
  // make OleRelease call the server's Closing.
  if (notification == OLE_CLOSED) object->open = false;
  // The client may free the object in its answer: nothing touches it after.
  LPOLECLIENT client = object->client;
  if (client && client->lpvtbl && client->lpvtbl->CallBack)
    client->lpvtbl->CallBack(client, notification, object);
}

std::vector<LPOLEOBJECT> LiveOleObjects() {
  // A copy, so a caller can go through it while objects come and go; each one should be checked
  // with IsLiveObject before use.
  return Objects();
}

}  // namespace platform
