// Stored node headers as node streams in drawing files hold them: any 30 bytes decode to a
// valid header or are refused, and a decoded header written again gives the same bytes.
#include "textengine/storednode.h"

#include <cstring>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

using namespace textengine;

void Body(const uint8_t* data, size_t size) {
  while (size > 0) {
    StoredNodeHeader stored;
    const int16_t r = DecodeStoredNodeHeader(data, size, stored);
    FUZZ_CHECK(r == 0 || r == -2 || r == -5);
    if (r == -2) break;
    if (r == 0) {
      FUZZ_CHECK(stored.kind >= NODE_END && stored.kind <= NODE_SPARE && stored.valid == 1);
      EngineNodeHeader node;
      if (RestoreNodeHeader(stored, node) == 0) {
        node.attachCount = stored.attachCount;
        uint8_t again[kStoredNodeHeaderSize];
        EncodeStoredNodeHeader(node, stored.firstField, again);
        FUZZ_CHECK(std::memcmp(again, data, kStoredNodeHeaderSize) == 0);
      } else {
        FUZZ_CHECK(stored.kind == NODE_END);
      }
    }
    data += kStoredNodeHeaderSize;
    size -= kStoredNodeHeaderSize;
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  EngineNodeHeader node;
  InitNodeHeader(&node, NODE_FRAME, 132);
  node.id = 3;
  uint8_t frame[kStoredNodeHeaderSize], end[kStoredNodeHeaderSize];
  EncodeStoredNodeHeader(node, 0, frame);
  EncodeNodeEndMarker(end);
  std::string stream(reinterpret_cast<const char*>(frame), sizeof frame);
  stream.append(reinterpret_cast<const char*>(end), sizeof end);
  seeds.push_back({"frame-then-end", stream});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
