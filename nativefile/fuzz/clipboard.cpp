// Clipboard and OLE native data read into a symbol list: a memory drawing stream holding the
// symbol list chunk, or an older-format drawing. A block that is refused leaves the list as
// it was; one that reads is written in the clipboard form again, read from that, and must
// give the same bytes the second time.
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/drawingfile.h"
#include "nativefile/fuzz/symbolteardown.h"
#include "nativefile/tests/oldfixtures.h"
#include "stream/fuzz/streamkit.h"
#include "win/windows.h"

namespace {

using SymbolList = document::SharedList<document::CSymbol>;

using fuzzteardown::CInputRegistry;
using streamkit::BlockBytesOf;
using streamkit::BlockOf;

// The list written in the clipboard form; empty when it could not be.
std::string Written(const SymbolList& list) {
  HGLOBAL block = nativefile::WriteClipboardDrawing(list);
  if (!block) return {};
  std::string bytes = BlockBytesOf(block);
  GlobalFree(block);
  return bytes;
}

void Check(const uint8_t* data, size_t size, SymbolList& list, SymbolList& again) {
  // A symbol already there stays first and alone when the block is refused.
  document::CSymbol* first = new document::CGroupSymbol(new document::CRectShape({0, 0, 5, 5}));
  if (!list.InsertSharedInList(nullptr, first)) {
    delete first;
    return;
  }
  HGLOBAL block = BlockOf(data, size);
  if (!block) return;
  const int16_t read = nativefile::ReadClipboardDrawing(block, list);
  GlobalFree(block);
  FUZZ_CHECK(SymbolList::GetAt(list.GetHeadPosition()) == first);
  if (!read) {
    FUZZ_CHECK(list.GetCount() == 1);
    return;
  }
  list.RemoveAt(list.GetHeadPosition());
  const std::string once = Written(list);
  if (once.empty()) return;
  HGLOBAL second = BlockOf(once);
  if (!second) return;
  const int16_t readAgain = nativefile::ReadClipboardDrawing(second, again);
  GlobalFree(second);
  FUZZ_CHECK(readAgain == 1);
  FUZZ_CHECK(again.GetCount() == list.GetCount());
  FUZZ_CHECK(Written(again) == once);
}

void Run(const uint8_t* data, size_t size) {
  CInputRegistry registry;
  SymbolList list, again;
  Check(data, size, list, again);
  std::set<const document::CSymbol*> seen;
  fuzzteardown::UnlinkList(&list, seen);
  fuzzteardown::UnlinkList(&again, seen);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CInputRegistry registry;
  SymbolList list;
  auto* rect = new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 2000}, 50));
  const graphics::CSolidFill fill(graphics::MakeRgbColor(10, 20, 30), 2);
  rect->SetAttr3(&fill, 0);
  (void)list.InsertSharedInList(nullptr, rect);
  (void)list.InsertSharedInList(nullptr, rect);
  (void)list.InsertSharedInList(
      nullptr, new document::CGroupSymbol(new document::CEllipseShape({-50, -50, 50, 50})));
  seeds.push_back({"symbols", Written(list)});
  // An older-format drawing in the clipboard's block: a 9-byte header, then the records.
  nativefile::test::COldDrawingBytes older(2);
  older.Record(7, nativefile::test::Pack(nativefile::test::Element(10, 100, 100, 300, 200)));
  older.Record(7, nativefile::test::Pack(nativefile::test::Element(3, 400, 100, 500, 200)));
  HGLOBAL block = older.End().Block();
  seeds.push_back({"older-drawing", BlockBytesOf(block)});
  GlobalFree(block);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
