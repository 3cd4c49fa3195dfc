// OLE objects read from drawings: the bytes of a serialised object loaded by the class
// library (as an item's record hands them over through its temporary file), or a whole
// clipboard drawing whose symbols hold items. An object that does not read makes no object;
// one that reads measures and saves again into bytes that read back.
//
// Input: one byte choosing the form (0 the object's bytes, 1 a drawing), then the bytes.
#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/olesymbol.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "nativefile/clipboarddrawing.h"
#include "ole/clientdoc.h"
#include "ole/clipboard.h"
#include "ole/drawoleitem.h"
#include "platform/classlib/archive.h"
#include "text/textsymbolstream.h"
#include "textengine/enginepool.h"
#include "win/gdi.h"
#include "win/metafile.h"
#include "win/ole.h"
#include "win/user.h"

namespace {

struct Session {
  Session() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
    foundation::CreateTaskRegistry(registry);
    text::RegisterTextFileHandlers();
    ole::RegisterClipboardFormats(&clipboard);
    ole::RegisterOleItemFactory();
  }
  std::unique_ptr<foundation::TaskRegistry> registry;
  ole::CClipboard clipboard;
};

// An item whose object is loaded straight from bytes.
class CLoaded : public COleClientItem {
 public:
  using COleClientItem::COleClientItem;

 protected:
  void OnChange(OLE_NOTIFICATION) override {}
};

// The bytes through a temporary file into the item, as an item's record does.
bool Load(COleClientItem& item, std::string_view bytes) {
  char path[144] = {};
  if (!GetTempFileName(0, "tmp", 0, path)) return false;
  OFSTRUCT of{};
  HFILE file = OpenFile(path, &of, OF_CREATE | OF_READWRITE);
  bool loaded = false;
  if (file != HFILE_ERROR) {
    if (_lwrite(file, bytes.data(), UINT(bytes.size())) == bytes.size() &&
        _llseek(file, 0, 0) == 0) {
      CArchive archive(file, CArchive::load);
      try {
        item.Serialize(archive);
        loaded = true;
      } catch (const COleException&) {
      }
    }
    _lclose(file);
  }
  OpenFile(path, &of, OF_DELETE);
  return loaded;
}

std::string Save(COleClientItem& item) {
  char path[144] = {};
  if (!GetTempFileName(0, "tmp", 0, path)) return {};
  OFSTRUCT of{};
  HFILE file = OpenFile(path, &of, OF_CREATE | OF_READWRITE);
  std::string out;
  if (file != HFILE_ERROR) {
    {
      CArchive archive(file, CArchive::store);
      item.Serialize(archive);
    }
    const LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    out.resize(size_t(size > 0 ? size : 0));
    if (!out.empty()) _lread(file, out.data(), UINT(out.size()));
    _lclose(file);
  }
  OpenFile(path, &of, OF_DELETE);
  return out;
}

void RunObject(std::string_view bytes) {
  COleClientDoc doc;
  if (!doc.Register("Fuzz", "FUZZ.DRW")) return;
  CLoaded item(&doc);
  if (!Load(item, bytes)) {
    FUZZ_CHECK(item.m_lpObject == nullptr);
    return;
  }
  // Drawing plays the presentation, which the metafile targets fuzz on their own.
  RECT bounds{};
  item.GetBounds(&bounds);
  const std::string saved = Save(item);
  CLoaded again(&doc);
  FUZZ_CHECK(Load(again, saved));
}

void RunDrawing(std::string_view bytes) {
  ole::CDrawClientDoc doc;
  ole::SetActiveClientDoc(&doc);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.empty() ? 1 : bytes.size()));
  if (block) {
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    document::SymbolList read;
    if (!nativefile::ReadClipboardDrawing(block, read)) FUZZ_CHECK(read.IsEmpty());
    GlobalFree(block);
  }
  ole::SetActiveClientDoc(nullptr);
}

void Run(const uint8_t* data, size_t size) {
  static Session s;
  fuzzkit::Input in(data, size);
  const uint32_t form = in.Below(2);
  const std::string_view bytes = in.Rest();
  if (form == 0)
    RunObject(bytes);
  else
    RunDrawing(bytes);
}

HGLOBAL Block(const void* p, size_t n) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, DWORD(n));
  std::memcpy(GlobalLock(block), p, n);
  GlobalUnlock(block);
  return block;
}

// An embedded object of a class nobody serves, pasted as another program would leave it.
bool PutObjectOnClipboard() {
  if (!OpenClipboard(0)) return false;
  EmptyClipboard();
  SetClipboardData(RegisterClipboardFormat("Native"), Block("beep", 4));
  const std::string owned = std::string("SoundObj") + '\0' + '\0' + "sound" + '\0' + '\0';
  SetClipboardData(RegisterClipboardFormat("OwnerLink"), Block(owned.data(), owned.size()));
  HDC dc = CreateMetaFile(nullptr);
  SetWindowExt(dc, 100, 50);
  Rectangle(dc, 0, 0, 100, 50);
  METAFILEPICT mfp{MM_ANISOTROPIC, 2540, 1270, CloseMetaFile(dc)};
  SetClipboardData(CF_METAFILEPICT, Block(&mfp, sizeof mfp));
  CloseClipboard();
  return true;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  static Session s;
  if (!PutObjectOnClipboard()) return;
  ole::CDrawClientDoc doc;
  ole::SetActiveClientDoc(&doc);
  auto* item = new ole::CDrawOleItem(&doc);
  OpenClipboard(0);
  const bool made = item->CreateFromClipboard("seed");
  CloseClipboard();
  if (made) {
    item->UpdateExtent();
    seeds.push_back({"object", fuzzkit::Writer().U8(0).Bytes(Save(*item)).Str()});
    document::SymbolList symbols;
    symbols.InsertSharedInList(nullptr, new document::COleSymbol(item));
    symbols.InsertSharedInList(nullptr, new document::COleSymbol(item));
    HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, stream::BLOCKMETHOD_STORED);
    if (block) {
      const auto* p = static_cast<const char*>(GlobalLock(block));
      seeds.push_back(
          {"drawing", fuzzkit::Writer().U8(1).Bytes(std::string(p, GlobalSize(block))).Str()});
      GlobalUnlock(block);
      GlobalFree(block);
    }
  }
  ole::SetActiveClientDoc(nullptr);
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
