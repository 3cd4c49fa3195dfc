// A record dump read back by the dump translator's import: any text becomes record blocks
// that frame (a count, then records each with a header and a body that lies inside the
// block), handed to the import's record callback in order; a line that does not fit its
// record is left out, and the handles and point vectors a block's records name are freed
// once the block has been taken (the leak check sees any left).
//
// Input: the dump's text.
#include <cstring>
#include <string>
#include <string_view>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/fuzz/outsidefuzz.h"
#include "platform/outside/translator.h"

namespace {

constexpr uint16_t kImportState = 0x4321;
constexpr int16_t kDumpImport = 3;

struct Seen {
  size_t blocks = 0;
  bool wrongState = false;
};
Seen& Blocks() {
  static Seen s_seen;
  return s_seen;
}

uint16_t Word(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

int16_t TakeBlock(uint16_t state, uint16_t block) {
  Seen& seen = Blocks();
  if (state != kImportState) seen.wrongState = true;
  const size_t size = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  FUZZ_CHECK(p != nullptr && size >= 515);
  const uint16_t count = Word(p);
  FUZZ_CHECK(count > 0);
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    FUZZ_CHECK(size - at >= 2);
    const uint16_t header = Word(p + at);
    at += 2;
    size_t n = header & 0xFF;
    if (n == 0xFF) {
      FUZZ_CHECK(size - at >= 2);
      n = Word(p + at);
      at += 2;
    }
    FUZZ_CHECK(size - at >= n);
    at += n;
  }
  GlobalUnlock(block);
  ++seen.blocks;
  return 1;
}

void Run(const uint8_t* data, size_t size) {
  static const HINSTANCE library = outsidefuzz::Module("KELMORA.DLL");
  static const HINSTANCE module = outsidefuzz::Module("VECDUMP.KMX");
  static const auto open =
      outsidefuzz::Entry<KmOpenTranslationProc>(library, KMORD_OPEN_TRANSLATION);
  static const auto close =
      outsidefuzz::Entry<KmCloseTranslationProc>(library, KMORD_CLOSE_TRANSLATION);
  static const auto begin = outsidefuzz::Entry<KmxBeginProc>(module, KMXORD_BEGIN);
  static const auto finish = outsidefuzz::Entry<KmxFinishProc>(module, KMXORD_FINISH);
  Blocks() = Seen{};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const outsidefuzz::InputFile input("C:\\DUMP.TXT", data, size);
  const uint16_t translation = open(KMMODE_IMPORT, "C:\\DUMP.TXT");
  FUZZ_CHECK(translation != 0);

  const HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
  FUZZ_CHECK(exchange != 0);
  auto* ex = static_cast<ImportExchangeBlock*>(GlobalLock(exchange));
  ex->self = exchange;
  ex->importState = kImportState;
  ex->readRecords = &TakeBlock;
  ex->format = kDumpImport;
  ex->one = 1;
  GlobalUnlock(exchange);
  uint16_t job = 0;
  KmxJobEntry entry = nullptr;
  FUZZ_CHECK(begin(exchange, &job, &entry, translation, kDumpImport, 0, 0, 0) == 1 && entry);
  const int16_t read = entry(job, 0);
  FUZZ_CHECK(finish(job, kDumpImport) == 1);
  GlobalFree(exchange);
  close(translation);

  FUZZ_CHECK(!Blocks().wrongState);
  // Every block is taken, so only a fatal error of the dump (its THROW line, which has no
  // frame to throw to here) makes the import fail.
  const bool thrown = text.substr(0, 6) == "THROW\n" || text == "THROW" ||
                      text.find("\nTHROW\n") != std::string_view::npos ||
                      (text.size() >= 6 && text.substr(text.size() - 6) == "\nTHROW");
  FUZZ_CHECK(read == (thrown ? 0 : 1));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"shapes",
                   "BLOCK 1 6\n"
                   "0314 APP_NAME \"Ornivex Application\"\n"
                   "4504 FILL_COLOR 102030\n"
                   "4C18 LINE_WIDTH 2.500,2.500,2.500\n"
                   "8904 POLYLINE closed=1 nodes=2 1.000,2.000 3.000,4.250\n"
                   "A803 UNKNOWN length=3 010203\n"
                   "8FFF TEXT length=50 at=0.000,0.000 style=0 halign=0 valign=2 angle=0.000 "
                   "em=0.000 width=0.000 text=\"Hi\"\n"
                   "BLOCK 2 REFUSED\n"
                   "BLOCK 3 1\n"
                   "0400 END\n"});
  seeds.push_back({"page",
                   "BLOCK 1 3\n"
                   "C104 HANDLE_ESCAPE 1 51 page=8500,11000,0,0,0,0 extents=0,0,100,100 "
                   "background=FFFFFF wide=1 extended=1 gradients=1 table=2 0 0 0 0 255 255 255 "
                   "65535\n"
                   "C104 HANDLE_ESCAPE 1 52 name=\"Star\"\n"
                   "0502 LAYER_BEGIN layer=1 name=\"Layer 1\" flag=0 visible=1 symbols=3\n"
                   "BLOCK 2 4\n"
                   "0B00 TRANSFORM kind=1 angle=30 reals=1,0 origin=5,5 scale=2,2 7\n"
                   "9306 PATH kind=1 option=0 closed=1 nodes=3 0,0 10,0 5,8\n"
                   "8800 ARC rect=0,0,10,10 closure=1 start=10,5 end=0,5 direction=1\n"
                   "5A00 FONT flags=3 face=\"Arial\"\n"
                   "BLOCK 3 1\n"
                   "0400 END\n"});
  seeds.push_back({"refused-lines",
                   "BLOCK 1 3\n"
                   "C104 HANDLE_ESCAPE 1 51 page=40000\n"
                   "0314 APP_NAME\n"
                   "4A02 WORDS 1e20 nan\n"
                   "THROW\n"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
