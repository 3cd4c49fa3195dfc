#include "textengine/storednode.h"

#include "textengine/engineresult.h"

namespace textengine {

namespace {

void Put16(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v >> 8);
  at[1] = uint8_t(v);
}

void Put32(uint8_t* at, uint32_t v) {
  Put16(at, uint16_t(v >> 16));
  Put16(at + 2, uint16_t(v));
}

uint16_t Get16(const uint8_t* at) {
  return uint16_t((at[0] << 8) | at[1]);
}

uint32_t Get32(const uint8_t* at) {
  return (uint32_t(Get16(at)) << 16) | Get16(at + 2);
}

}  // namespace

void EncodeStoredNodeHeader(const EngineNodeHeader& node, uint32_t firstField,
                            uint8_t out[kStoredNodeHeaderSize]) {
  Put32(out, kEngineNodeTag);
  Put16(out + 4, uint16_t(node.kind));
  Put16(out + 6, node.valid);
  Put16(out + 8, node.size);
  Put16(out + 10, node.id);
  Put16(out + 12, node.attachCount);
  Put16(out + 14, node.state);
  Put16(out + 16, node.flags);
  Put32(out + 18, LinkIdOf(node.next));
  Put32(out + 22, LinkIdOf(node.prev));
  Put32(out + 26, firstField);
}

void EncodeNodeEndMarker(uint8_t out[kStoredNodeHeaderSize]) {
  EngineNodeHeader end;
  end.kind = NODE_END;
  end.valid = 1;
  EncodeStoredNodeHeader(end, 0, out);
}

int16_t DecodeStoredNodeHeader(const uint8_t* bytes, size_t size, StoredNodeHeader& out) {
  if (!bytes || size < kStoredNodeHeaderSize) return ENGINE_STREAM;
  StoredNodeHeader h;
  h.tag = Get32(bytes);
  h.kind = int16_t(Get16(bytes + 4));
  h.valid = Get16(bytes + 6);
  h.size = Get16(bytes + 8);
  h.id = Get16(bytes + 10);
  h.attachCount = Get16(bytes + 12);
  h.state = Get16(bytes + 14);
  h.flags = Get16(bytes + 16);
  h.nextId = Get32(bytes + 18);
  h.previousId = Get32(bytes + 22);
  h.firstField = Get32(bytes + 26);
  if (h.tag != kEngineNodeTag || h.kind < NODE_END || h.kind > NODE_SPARE || h.valid != 1)
    return ENGINE_MISSING;
  out = h;
  return ENGINE_OK;
}

int16_t RestoreNodeHeader(const StoredNodeHeader& stored, EngineNodeHeader& node) {
  if (stored.kind == NODE_END) return ENGINE_MISSING;
  if (int16_t r = InitNodeHeader(&node, stored.kind, stored.size); r != ENGINE_OK) return r;
  node.id = stored.id;
  node.flags = stored.flags;
  node.state = stored.state;
  node.next = reinterpret_cast<EngineNodeHeader*>(uintptr_t(stored.nextId));
  node.prev = reinterpret_cast<EngineNodeHeader*>(uintptr_t(stored.previousId));
  return ENGINE_OK;
}

}  // namespace textengine
