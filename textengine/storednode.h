// The stored form of a node header, in which node streams write engine objects and read
// them back: 30 bytes, every value big-endian, the links as the ids of the linked nodes. A
// header of kind 0 ends a stream. What a stream holds comes from drawing files, so reading
// checks the header before anything is built from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textengine/enginenode.h"

namespace textengine {

inline constexpr size_t kStoredNodeHeaderSize = 30;

struct StoredNodeHeader {
  uint32_t tag = 0;
  int16_t kind = 0;
  uint16_t valid = 0;
  uint16_t size = 0;
  uint16_t id = 0;
  uint16_t attachCount = 0;
  uint16_t state = 0;
  uint16_t flags = 0;
  uint32_t nextId = 0;
  uint32_t previousId = 0;
  // The kind's first field behind the header.
  uint32_t firstField = 0;
};

// The stored form of a node (its links turned into ids first, NodeLinksToIds) and the value
// of its first field.
void EncodeStoredNodeHeader(const EngineNodeHeader& node, uint32_t firstField,
                            uint8_t out[kStoredNodeHeaderSize]);
// The end marker: the tag, kind 0, valid 1, every other field 0.
void EncodeNodeEndMarker(uint8_t out[kStoredNodeHeaderSize]);
// -2 when fewer than 30 bytes are left; -5 when the bytes are no valid node header (another
// tag, a kind outside 0..4, a valid flag other than 1); else 0.
int16_t DecodeStoredNodeHeader(const uint8_t* bytes, size_t size, StoredNodeHeader& out);
// A live header from a stored one (its links still ids, read with LinkIdOf); -5 for a header
// of the end kind.
int16_t RestoreNodeHeader(const StoredNodeHeader& stored, EngineNodeHeader& node);

}  // namespace textengine
