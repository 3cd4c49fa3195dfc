// A file a translator module includes through the translator library: any bytes are read as
// record blocks, each a word of its size and its bytes, and each block goes to the import's
// record callback whole and in order (an empty block is passed over), until the file ends, a
// block or its size word is cut short, or the callback refuses one; then the answer says
// whether the file was read whole.
//
// Input: one byte (the number of the block the callback refuses, 0 for none), then the file.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/fuzz/outsidefuzz.h"
#include "platform/outside/translator.h"

namespace {

constexpr uint16_t kImportState = 0x1234;

// What the record callback saw.
struct Seen {
  std::vector<std::string> blocks;
  size_t refuse = 0;
  bool wrongState = false;
};
Seen& Blocks() {
  static Seen s_seen;
  return s_seen;
}

int16_t TakeBlock(uint16_t state, uint16_t block) {
  Seen& seen = Blocks();
  if (state != kImportState) seen.wrongState = true;
  const DWORD size = GlobalSize(block);
  const auto* p = static_cast<const char*>(GlobalLock(block));
  FUZZ_CHECK(p != nullptr);
  seen.blocks.emplace_back(p, size);
  GlobalUnlock(block);
  return seen.blocks.size() == seen.refuse ? 0 : 1;
}

void Run(const uint8_t* data, size_t size) {
  static const HINSTANCE library = outsidefuzz::Module("KELMORA.DLL");
  static const auto include = outsidefuzz::Entry<KmIncludeFileProc>(library, KMORD_INCLUDE_FILE);
  fuzzkit::Input in(data, size);
  Seen& seen = Blocks();
  seen = Seen{};
  seen.refuse = in.U8();
  const std::string_view file = in.Rest();
  const outsidefuzz::InputFile input("C:\\INCLUDE.BIN", file.data(), file.size());

  const HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
  FUZZ_CHECK(exchange != 0);
  auto* ex = static_cast<ImportExchangeBlock*>(GlobalLock(exchange));
  ex->self = exchange;
  ex->importState = kImportState;
  ex->readRecords = &TakeBlock;
  ex->one = 1;
  GlobalUnlock(exchange);
  const int16_t read = include(exchange, "C:\\INCLUDE.BIN");
  GlobalFree(exchange);

  // The blocks the file frames, as far as the callback takes them.
  std::vector<std::string> expected;
  bool whole = true;
  for (size_t at = 0; at < file.size();) {
    if (file.size() - at < 2) {
      whole = false;
      break;
    }
    const size_t n = uint8_t(file[at]) | size_t(uint8_t(file[at + 1])) << 8;
    at += 2;
    if (n == 0) continue;
    if (file.size() - at < n) {
      whole = false;
      break;
    }
    expected.emplace_back(file.substr(at, n));
    at += n;
    if (expected.size() == seen.refuse) {
      whole = false;
      break;
    }
  }
  FUZZ_CHECK(!seen.wrongState);
  FUZZ_CHECK(seen.blocks.size() == expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // A block may be larger than asked for; what lies past the file's bytes is zero.
    const std::string& got = seen.blocks[i];
    FUZZ_CHECK(got.size() >= expected[i].size());
    FUZZ_CHECK(got.compare(0, expected[i].size(), expected[i]) == 0);
    FUZZ_CHECK(got.find_first_not_of('\0', expected[i].size()) == std::string::npos);
  }
  FUZZ_CHECK(read == (whole ? 1 : 0));
  // Not a file at all.
  FUZZ_CHECK(include(0, "C:\\INCLUDE.BIN") == 0);
}

std::string Block(const std::string& bytes) {
  std::string b;
  b += char(bytes.size());
  b += char(bytes.size() >> 8);
  return b + bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string end("\x01\x00\x00\x04", 4);
  const std::string name = std::string("\x01\x00\x14\x03", 4) + "\x13Ornivex Application";
  seeds.push_back({"two-blocks", std::string(1, '\0') + Block(name) + Block(end)});
  seeds.push_back({"refused-second", std::string(1, '\2') + Block(name) + Block(end)});
  seeds.push_back({"cut-short", std::string(1, '\0') + Block(name) + Block(end).substr(0, 3)});
  seeds.push_back({"empty-between", std::string(1, '\0') + Block(name) + Block("") + Block(end)});
  seeds.push_back({"half-size-word", std::string(1, '\0') + Block(name) + std::string(1, '\4')});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
