#include "framework/eventmap.h"

#include <vector>

namespace framework {

namespace {

// Maps nest only a few levels deep. A deeper chain can only be a cycle built
// around InitNestedEventMapEntry; the search gives up on it instead of
// overrunning the stack.
constexpr int kMaxNesting = 32;

bool IsNested(const EventMapEntry& entry) {
  return (entry.flags & EVENTMAP_NESTED) != 0;
}

// Whether the search of map reaches target through its nested entries.
bool Reaches(const EventMapEntry* map, const EventMapEntry* target, int depth,
             std::vector<const EventMapEntry*>& seen) {
  if (!map) return false;
  if (map == target || depth > kMaxNesting) return true;
  for (const EventMapEntry* m : seen)
    if (m == map) return false;
  seen.push_back(map);
  for (const EventMapEntry* e = map;; ++e) {
    if (IsNested(*e)) {
      if (Reaches(e->nested, target, depth + 1, seen)) return true;
      continue;
    }
    if (e->id == 0) return false;
  }
}

CEventTarget* Lookup(uint16_t id, const EventMapEntry* map, int16_t exactOnly, int depth) {
  if (!map || depth > kMaxNesting) return nullptr;
  const uint16_t group = uint16_t(int16_t(id) / 256);
  for (const EventMapEntry* e = map;; ++e) {
    if (IsNested(*e)) {
      // What a nested map does not answer, the entries after it may.
      if (CEventTarget* found = Lookup(id, e->nested, exactOnly, depth + 1)) return found;
      continue;
    }
    if (e->id == 0) return exactOnly ? nullptr : e->target;
    if (e->flags & EVENTMAP_GROUP) {
      // An exact search that meets the group of its id ends there without a target.
      if (e->id == group) return exactOnly ? nullptr : e->target;
      continue;
    }
    if (e->id == id) return e->target;
  }
}

}  // namespace

EventMapEntry* InitEventMapEntry(uint16_t id, CEventTarget* target, int16_t isGroup,
                                 EventMapEntry* entry) {
  *entry = EventMapEntry{};
  entry->flags = isGroup ? EVENTMAP_GROUP : 0;
  entry->id = id;
  entry->target = target;
  return entry;
}

EventMapEntry* InitEventMapEnd(EventMapEntry* entry) {
  *entry = EventMapEntry{};
  return entry;
}

bool InitNestedEventMapEntry(const EventMapEntry* map, const EventMapEntry* owner,
                             EventMapEntry* entry) {
  *entry = EventMapEntry{};
  entry->flags = EVENTMAP_NESTED;
  std::vector<const EventMapEntry*> seen;
  if (owner && Reaches(map, owner, 0, seen)) return false;
  entry->nested = map;
  return true;
}

CEventTarget* LookupEventMap(uint16_t id, const EventMapEntry* map, int16_t exactOnly) {
  return Lookup(id, map, exactOnly, 0);
}

CEventTarget* FindEventTarget(uint16_t id, int16_t exactOnly, const CEventRouter& router) {
  return LookupEventMap(id, router.EventMap(), exactOnly);
}

int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter& router) {
  CEventTarget* target = FindEventTarget(id, 0, router);
  if (!target) return 0;
  return router.DispatchEvent(id, code, control, target);
}

int16_t RouteCommandToEventMap(uint16_t id, uint16_t notifyCode, HWND control,
                               CEventRouter& router) {
  CWnd* object = control ? CWnd::FromHandle(control) : nullptr;
  uint16_t code = (notifyCode == 1 && !control) ? uint16_t(EVT_EXECUTE) : notifyCode;
  return DispatchEvent(id, code, object, router);
}

}  // namespace framework
