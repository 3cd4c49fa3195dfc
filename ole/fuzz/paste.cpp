// Paste of what any program put on the clipboard: a block of any bytes in one of the formats
// the paste reads (plain and OEM text, Rich Text, a DIB, the program's image, a metafile
// picture, the program's drawing data) made into the symbol it pastes. A block gives one
// symbol of its format's type or none, in bounded time and memory, and leaves nothing behind.
//
// Input: one byte choosing the format, then the block's bytes.
#include "ole/paste.h"

#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "nativefile/clipboarddrawing.h"
#include "ole/clipboard.h"
#include "text/textsymbolstream.h"
#include "textengine/enginepool.h"
#include "win/windows.h"

namespace {

// What lives for the whole run: the engines and the clipboard object that names the formats.
struct Session {
  Session() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
    foundation::CreateTaskRegistry(registry);
    text::RegisterTextFileHandlers();
    ole::RegisterClipboardFormats(&clipboard);
  }
  std::unique_ptr<foundation::TaskRegistry> registry;
  ole::CClipboard clipboard;
};

void Run(const uint8_t* data, size_t size) {
  static Session s;
  fuzzkit::Input in(data, size);
  struct Format {
    UINT format;
    int type;
  };
  const Format formats[] = {{CF_TEXT, document::SYMTYPE_TEXT},
                            {CF_OEMTEXT, document::SYMTYPE_TEXT},
                            {s.clipboard.rtfFormat, document::SYMTYPE_TEXT},
                            {CF_DIB, document::SYMTYPE_BITMAP},
                            {s.clipboard.imageFormat, document::SYMTYPE_BITMAP},
                            {CF_METAFILEPICT, document::SYMTYPE_OLE},
                            {s.clipboard.nativeFormat, -1}};
  const Format f = formats[in.Below(7)];
  const std::string_view bytes = in.Rest();
  HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.empty() ? 1 : bytes.size()));
  if (!block) return;
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  if (f.type < 0) {
    ole::SymbolList read;
    if (!nativefile::ReadClipboardDrawing(block, read)) FUZZ_CHECK(read.IsEmpty());
  } else {
    const foundation::SharedRef<document::CSymbol> symbol =
        ole::SymbolFromClipboardData(s.clipboard, f.format, block);
    if (symbol) FUZZ_CHECK(int(symbol->Type()) == f.type);
  }
  GlobalFree(block);
}

// A packed DIB of 4 x 2 pixels, 24 bits, at 2835 pixels per metre.
std::string SmallDib() {
  fuzzkit::Writer w;
  w.U32(40).U32(4).U32(2).U16(1).U16(24).U32(0).U32(0).U32(2835).U32(2835).U32(0).U32(0);
  for (int i = 0; i < 2 * 12; ++i) w.U8(uint8_t(i * 9));
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"text", fuzzkit::Writer().U8(0).Text("one\r\ntwo").Str()});
  seeds.push_back({"oem", fuzzkit::Writer().U8(1).Text("\x81\x82 caf\x82").Str()});
  seeds.push_back({"rtf", fuzzkit::Writer().U8(2).Text(R"({\rtf1\ansi ab\par cd})").Str()});
  seeds.push_back({"dib", fuzzkit::Writer().U8(3).Bytes(SmallDib()).Str()});
  seeds.push_back({"image", fuzzkit::Writer().U8(4).Bytes(SmallDib()).Str()});
  seeds.push_back({"picture", fuzzkit::Writer().U8(5).U16(8).U16(2000).U16(1000).U16(0).Str()});
  seeds.push_back({"native", fuzzkit::Writer().U8(6).Bytes("drwl").U32(0).Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
