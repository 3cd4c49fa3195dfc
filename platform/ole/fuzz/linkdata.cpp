// The link data another program puts on the clipboard (ObjectLink, OwnerLink) or hands to
// OleSetData: any bytes give the class, document and item as the zero bytes divide them, each
// cut at the longest name kept, and a block without a class is refused.
//
// Input: the block's bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/olelink.h"
#include "win/kernel.h"

namespace {

constexpr size_t kLongestName = 4096;

void Run(const uint8_t* data, size_t size) {
  // A block of no bytes cannot be made; it stands for the missing block.
  const HGLOBAL block = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(size)) : 0;
  if (size && !block) return;
  if (block) {
    void* p = GlobalLock(block);
    FUZZ_CHECK(p != nullptr);
    std::memcpy(p, data, size);
    GlobalUnlock(block);
  }
  std::string names[3] = {"left", "over", "here"};
  const bool read = platform::ParseLinkData(block, names[0], names[1], names[2]);
  // What the zero bytes divide, from the block as the platform sized it (a block may be
  // larger than asked for; the rest is zero).
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (block) bytes.resize(GlobalSize(block), '\0');
  std::string_view rest(bytes);
  for (const std::string& name : names) {
    const size_t end = std::min(rest.find('\0'), rest.size());
    FUZZ_CHECK(name == rest.substr(0, std::min(end, kLongestName)));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  FUZZ_CHECK(read == !names[0].empty());
  if (block) GlobalFree(block);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"link", fuzzkit::Writer()
                               .Text("InkstraDrawing")
                               .Text("C:\\DRAWINGS\\PLAN.IK4")
                               .Text("1 2 3 4")
                               .Str()});
  seeds.push_back({"no-item", std::string("Package\0C:\\A.TXT", 17)});
  seeds.push_back({"long-class", std::string(5000, 'C') + '\0' + "topic" + '\0' + "item"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
