// The clipboard of the program's other processes, read from the session store: any list of
// formats and any blocks. Every format reads without fault in bounded time, pictures,
// bitmaps and palettes only when their bytes hold, and nothing is left behind.
//
// Input: the count of formats (8 bits), each format as the store lists it (16-bit number,
// stored flag, then a byte choosing the name: bit 7 "ONX_GRAPHIC", else bit 0 a name of one
// byte, which follows, or none), then for each stored format its block (32-bit length and
// bytes). Names stay few, since each one a reader meets is registered for good.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

std::string StoreDir() {
  std::string name = "clipboard";
  for (const char* p = getenv("DISPLAY") ? getenv("DISPLAY") : ""; *p; ++p)
    name += std::isalnum(uint8_t(*p)) ? *p : '_';
  return platform::HomeDir() + "/" + name;
}

void Write(const std::string& path, const std::string& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::string Le32(uint32_t v) {
  return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

void Run(const uint8_t* data, size_t size) {
  static uint32_t generation = 1000;
  ++generation;
  fuzzkit::Input in(data, size);
  const uint8_t count = in.U8();
  std::string list;
  std::vector<bool> stored;
  for (uint8_t i = 0; i < count && in.Remaining(); ++i) {
    list += std::string(in.Bytes(3));
    stored.push_back(list.size() >= 1 && list.back() != 0);
    const uint8_t choice = in.U8();
    const std::string name = choice & 0x80 ? "ONX_GRAPHIC" : std::string(in.Bytes(choice & 1));
    list += char(name.size());
    list += name;
  }
  const std::string dir = StoreDir();
  for (size_t i = 0; i < stored.size(); ++i)
    if (stored[i])
      Write(dir + "/data-" + std::to_string(generation) + "-" + std::to_string(i),
            std::string(in.Bytes(in.U32() & 0xFFFFF)));
  // Owned by no living process: delayed formats are not offered.
  Write(dir + "/state",
        Le32(0x504C4349) + Le32(generation) + Le32(0) + Le32(uint32_t(stored.size())) + list);
  if (OpenClipboard(0)) {
    for (UINT format = EnumClipboardFormats(0), n = 0; format && n < 300;
         format = EnumClipboardFormats(format), ++n)
      (void)GetClipboardData(format);
    EmptyClipboard();
    CloseClipboard();
  }
  for (size_t i = 0; i < stored.size(); ++i)
    std::remove((dir + "/data-" + std::to_string(generation) + "-" + std::to_string(i)).c_str());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  w.U8(4);
  w.U16(CF_TEXT).U8(1).U8(0);
  w.U16(0xC000).U8(1).U8(0x80);
  w.U16(CF_PALETTE).U8(1).U8(0);
  w.U16(CF_METAFILEPICT).U8(0).U8(0);
  w.U32(6).Bytes(std::string("hello", 6));
  w.U32(3).Bytes("abc");
  w.U32(6).Bytes(std::string("\x01\x00\x0a\x14\x1e\x00", 6));
  seeds.push_back({"formats", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
