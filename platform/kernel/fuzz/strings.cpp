// String table blocks from outside (the resources of modules the program loads) read by
// LoadString for every id of the block and buffers of every size that matters: nothing is read
// past the block, nothing is written past the buffer, and what is answered is the string's
// length as copied, followed by its terminator.
//
// Input: the block's bytes, as a module's RT_STRING resource 1 holds them (ids 0 to 15).
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

constexpr uint16_t kString = 6;

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  // The block in a buffer of exactly its size, so that a read beyond it is seen.
  std::vector<uint8_t> block(data, data + size);
  platform::ResourceEntry entry{kString, nullptr, 1, nullptr, 0, block.data(), uint32_t(size)};
  platform::ModuleInfo info{platform::kModuleInfoVersion, "FUZZSTRINGS", &entry, 1, nullptr, 0};
  HINSTANCE module = platform::RegisterModule(&info);
  if (!module) return;
  for (UINT id = 0; id < 18; ++id) {
    for (const int room : {1, 2, 9, 256, 300}) {
      std::vector<char> buffer(size_t(room) + 1, '\x55');
      const int n = LoadString(module, id, buffer.data(), room);
      FUZZ_CHECK(n >= 0 && n < room);
      FUZZ_CHECK(buffer[size_t(n)] == '\0');
      FUZZ_CHECK(buffer[size_t(room)] == '\x55');
      if (id >= 16) FUZZ_CHECK(n == 0);
    }
  }
  platform::UnregisterModule(module);
}

}  // namespace

// The string table blocks of the kernel tests' resource script, which the build compiles into
// this program.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  const platform::ModuleInfo* info = platform::GetModuleInfo(platform::FindModule("KERNELTESTS"));
  if (!info) return;
  for (uint32_t k = 0; k < info->resourceCount; ++k) {
    const platform::ResourceEntry& e = info->resources[k];
    if (e.typeName || e.typeId != kString) continue;
    seeds.push_back({"block-" + std::to_string(e.nameId),
                     std::string(reinterpret_cast<const char*>(e.data), e.size)});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
