/*
 * Converts node headers to and from their stored bytes. Reading takes two steps: decoding checks
 * the bytes into a plain StoredNodeHeader, and restoring builds a live header from that. Links
 * pass through as ids, so the caller must resolve them before following next or prev.
 */
#include "textengine/storednode.h"

#include "foundation/byteorder.h"
#include "textengine/engineresult.h"

namespace textengine {

using foundation::Be16;
using foundation::Be32;
using foundation::PutBe16;
using foundation::PutBe32;

void EncodeStoredNodeHeader(const EngineNodeHeader& node, uint32_t firstField,
                            uint8_t out[kStoredNodeHeaderSize]) {
  PutBe32(out, kEngineNodeTag);
  PutBe16(out + 4, uint16_t(node.kind));
  PutBe16(out + 6, node.valid);
  PutBe16(out + 8, node.size);
  PutBe16(out + 10, node.id);
  PutBe16(out + 12, node.attachCount);
  PutBe16(out + 14, node.state);
  PutBe16(out + 16, node.flags);
  PutBe32(out + 18, LinkIdOf(node.next));
  PutBe32(out + 22, LinkIdOf(node.prev));
  PutBe32(out + 26, firstField);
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
  h.tag = Be32(bytes);
  h.kind = int16_t(Be16(bytes + 4));
  h.valid = Be16(bytes + 6);
  h.size = Be16(bytes + 8);
  h.id = Be16(bytes + 10);
  h.attachCount = Be16(bytes + 12);
  h.state = Be16(bytes + 14);
  h.flags = Be16(bytes + 16);
  h.nextId = Be32(bytes + 18);
  h.previousId = Be32(bytes + 22);
  h.firstField = Be32(bytes + 26);
  // Kind 0 passes here, so a reader gets the end marker as a header, and RestoreNodeHeader is what
  // refuses it. out is written only after this check, so a failure leaves it as it was.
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
  // The pointer fields hold ids here, not addresses: id 7 becomes the pointer value 7.
  node.next = reinterpret_cast<EngineNodeHeader*>(uintptr_t(stored.nextId));
  node.prev = reinterpret_cast<EngineNodeHeader*>(uintptr_t(stored.previousId));
  return ENGINE_OK;
}

}  // namespace textengine
