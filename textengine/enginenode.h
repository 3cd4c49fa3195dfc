// The header every engine object (line, text content, frame) begins with, and the doubly
// linked lists those objects form. A header carries a tag so that handles from outside can
// be checked before use, and an id, the object's slot in its context's node table, through
// which links are written to node streams and read back.
#pragma once

#include <cstdint>

namespace textengine {

inline constexpr uint32_t kEngineNodeTag = 0xEEDADAEE;
// The sibling tag of selection records, which are no nodes.
inline constexpr uint32_t kSelectionTag = 0xEEDADAFF;

enum : int16_t {
  NODE_END = 0,
  NODE_LINE = 1,
  NODE_CONTENT = 2,
  NODE_FRAME = 3,
  // Accepted, but no object is of this kind.
  NODE_SPARE = 4,
};

// Header flag bits shared by the kinds; each kind's own bits are its module's.
enum : uint16_t {
  NODEFLAG_CHANGED = 0x0002,
  NODEFLAG_FROM_STREAM = 0x0010,
  // A line marked for redraw; on a frame, an update area that is not empty.
  NODEFLAG_REDRAW = 0x0040,
};
// State bit cleared when an object is written.
inline constexpr uint16_t kNodeStateUnwritten = 0x0004;

struct EngineNodeHeader {
  uint32_t tag = 0;
  int16_t kind = 0;
  uint16_t valid = 0;
  uint16_t size = 0;
  uint16_t id = 0;
  uint16_t attachCount = 0;
  uint16_t flags = 0;
  uint16_t state = 0;
  // Neighbours in the object's list; while a node is being written (NodeLinksToIds) they
  // hold the neighbours' ids instead (read them with LinkIdOf).
  EngineNodeHeader* next = nullptr;
  EngineNodeHeader* prev = nullptr;
};

// -7 for a kind above 4 (the block is left alone); else the tag, the kind, valid 1 and the
// size are written and the rest of the header cleared; 0.
int16_t InitNodeHeader(EngineNodeHeader* node, int16_t kind, uint16_t size);
// 1 when the tag and the valid flag are right (the attach count is cleared on the way).
int16_t IsValidNode(EngineNodeHeader* node);
// 1 when the node is not null and carries the tag (the valid flag is not looked at).
int16_t IsEngineNode(const EngineNodeHeader* node);
uint32_t GetNodeId(const EngineNodeHeader* node);
// -5 for a null node.
int16_t SetNodeNext(EngineNodeHeader* node, EngineNodeHeader* next);
int16_t SetNodePrev(EngineNodeHeader* node, EngineNodeHeader* prev);
EngineNodeHeader* GetFirstNode(EngineNodeHeader* node);
EngineNodeHeader* GetLastNode(EngineNodeHeader* node);
// Links the chain that starts at first (up to its last node) between node and its successor.
int16_t InsertNodesAfter(EngineNodeHeader* node, EngineNodeHeader* first);
// Links node in front of existing, after existing's old predecessor.
int16_t InsertNodeBefore(EngineNodeHeader* node, EngineNodeHeader* existing);
// Joins the node's neighbours and clears both of its links.
void UnlinkNode(EngineNodeHeader* node);
// Before a node is written: clears the attach count and the unwritten state bit and turns
// both links into the ids of the linked nodes (0 for none); 0, or -5 for a null node.
int16_t NodeLinksToIds(EngineNodeHeader* node);
// The id a link holds after NodeLinksToIds.
uint32_t LinkIdOf(const EngineNodeHeader* link);
// Checks the header (a bad one stops in the debugger, which logs) and clears size bytes, so
// that the tag is gone before the block is freed.
void ClearEngineNode(EngineNodeHeader* node, uint16_t size);

}  // namespace textengine
