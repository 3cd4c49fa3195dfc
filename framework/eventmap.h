// Event maps: which target answers which id. A map is an array of entries laid
// out as one zeroed leading entry that nobody reads, the entries in search
// order, and an end entry (id 0) whose target is the map's default, or null.
// Owners hand the lookup the address of the first real entry.
//
// An entry matches an id exactly, or a group of 256 ids (the id divided by 256
// equals the entry's id), or is a nested map searched where it stands. The
// first match wins; a nested map that yields nothing lets the search go on.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"

namespace framework {

enum : uint16_t {
  EVENTMAP_GROUP = 0x01,   // the entry matches every id whose id / 256 is its id
  EVENTMAP_NESTED = 0x02,  // the entry is another map, searched in place
};

struct EventMapEntry {
  uint16_t flags = 0;  // only the low byte is read
  uint16_t id = 0;     // 0 ends the map (unless the entry is nested)
  CEventTarget* target = nullptr;
  const EventMapEntry* nested = nullptr;
};

// An exact entry, or a group entry when isGroup is nonzero.
EventMapEntry* InitEventMapEntry(uint16_t id, CEventTarget* target, int16_t isGroup,
                                 EventMapEntry* entry);
// The end entry: everything cleared.
EventMapEntry* InitEventMapEnd(EventMapEntry* entry);
// A nested entry for map, in the map whose first real entry is owner. A map
// that would come back to its owner through its nested entries is refused:
// the entry then nests nothing, so the search passes it, and the answer is
// false.
bool InitNestedEventMapEntry(const EventMapEntry* map, const EventMapEntry* owner,
                             EventMapEntry* entry);

// The target the map names for the id, or null. The end entry's default
// answers only when exactOnly is 0; a matching group entry answers null when
// exactOnly is nonzero, and the search ends there. The id is divided as a
// signed 16-bit value, truncating toward zero.
CEventTarget* LookupEventMap(uint16_t id, const EventMapEntry* map, int16_t exactOnly);
// The lookup in the router's map.
CEventTarget* FindEventTarget(uint16_t id, int16_t exactOnly, const CEventRouter& router);
// Looks the id up in the router's map (exactOnly 0) and hands the event to the
// router's DispatchEvent; an id without a target answers 0.
int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter& router);
// WM_COMMAND as an event of the router's map: the control is the class
// library's object of the sending window (none for menus and accelerators),
// and the notification code 1 of an accelerator, which has no window, becomes
// EVT_EXECUTE. The answer is the dispatch's, 0 for an id without a target.
int16_t RouteCommandToEventMap(uint16_t id, uint16_t notifyCode, HWND control,
                               CEventRouter& router);

}  // namespace framework
