/*
 * Stamps and checks the common header and keeps the lists that headers form. A block becomes a
 * node in InitNodeHeader and joins a list through the insert calls. It has to leave through
 * UnlinkNode before ClearEngineNode wipes it, because wiping does not mend the neighbours' links.
 * After NodeLinksToIds the links are numbers, so nothing may walk or edit the list through that
 * node until pointers are stored again.
 */
#include "textengine/enginenode.h"

#include <cstdint>
#include <cstring>

#include "textengine/engineresult.h"
#include "win/windows.h"

namespace textengine {

int16_t InitNodeHeader(EngineNodeHeader* node, int16_t kind, uint16_t size) {
  if (!node) return ENGINE_MISSING;
  // Kinds 0 to 4 pass, NODE_END included; the test comes before the header is cleared, so a
  // refused block keeps its contents.
  if (kind > NODE_SPARE || kind < NODE_END) return ENGINE_INVALID;
  *node = EngineNodeHeader{};
  node->tag = kEngineNodeTag;
  node->kind = kind;
  node->valid = 1;
  node->size = size;
  return ENGINE_OK;
}

int16_t IsValidNode(EngineNodeHeader* node) {
  if (!node || node->tag != kEngineNodeTag || node->valid != 1) return 0;
  node->attachCount = 0;
  return 1;
}

int16_t IsEngineNode(const EngineNodeHeader* node) {
  return node && node->tag == kEngineNodeTag ? 1 : 0;
}

uint32_t GetNodeId(const EngineNodeHeader* node) {
  return node ? node->id : 0;
}

int16_t SetNodeNext(EngineNodeHeader* node, EngineNodeHeader* next) {
  if (!node) return ENGINE_MISSING;
  node->next = next;
  return ENGINE_OK;
}

int16_t SetNodePrev(EngineNodeHeader* node, EngineNodeHeader* prev) {
  if (!node) return ENGINE_MISSING;
  node->prev = prev;
  return ENGINE_OK;
}

EngineNodeHeader* GetFirstNode(EngineNodeHeader* node) {
  while (node && node->prev) node = node->prev;
  return node;
}

EngineNodeHeader* GetLastNode(EngineNodeHeader* node) {
  while (node && node->next) node = node->next;
  return node;
}

int16_t InsertNodesAfter(EngineNodeHeader* node, EngineNodeHeader* first) {
  if (!node || !first) return ENGINE_MISSING;
  // first has to head its own chain, since its prev is overwritten. With A-C and the chain X-Y,
  // inserting after A gives A-X-Y-C.
  EngineNodeHeader* last = GetLastNode(first);
  EngineNodeHeader* after = node->next;
  node->next = first;
  first->prev = node;
  last->next = after;
  if (after) after->prev = last;
  return ENGINE_OK;
}

int16_t InsertNodeBefore(EngineNodeHeader* node, EngineNodeHeader* existing) {
  if (!node || !existing) return ENGINE_MISSING;
  EngineNodeHeader* before = existing->prev;
  node->prev = before;
  node->next = existing;
  if (before) before->next = node;
  existing->prev = node;
  return ENGINE_OK;
}

void UnlinkNode(EngineNodeHeader* node) {
  if (!node) return;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  node->next = nullptr;
  node->prev = nullptr;
}

int16_t NodeLinksToIds(EngineNodeHeader* node) {
  if (!node) return ENGINE_MISSING;
  node->attachCount = 0;
  node->state &= uint16_t(~kNodeStateUnwritten);
  // Both ids are read through real pointers here, so a second call on the same node would follow
  // an id as if it were an address.
  const uintptr_t next = node->next ? node->next->id : 0;
  const uintptr_t prev = node->prev ? node->prev->id : 0;
  node->next = reinterpret_cast<EngineNodeHeader*>(next);
  node->prev = reinterpret_cast<EngineNodeHeader*>(prev);
  return ENGINE_OK;
}

uint32_t LinkIdOf(const EngineNodeHeader* link) {
  return uint32_t(reinterpret_cast<uintptr_t>(link));
}

void ClearEngineNode(EngineNodeHeader* node, uint16_t size) {
  if (!node) return;
  if (!IsValidNode(node)) DebugBreak();
  std::memset(static_cast<void*>(node), 0, size);
}

}  // namespace textengine
