#include "document/propertykeys.h"

#include <map>
#include <string>

#include "foundation/taskregistry.h"

namespace document {

namespace {

// A name list entry's key is its index plus 1 in the high word.
uint32_t NameKeyAt(const foundation::TaskRegistry& registry, size_t index) {
  return index < registry.nameList.size() ? uint32_t(index + 1) << 16 : 0;
}

// Takes the association at the cursor's position: its id, the position moved on.
uint32_t TakeId(const std::map<uint16_t, std::string>& map, PropertyKeyCursor& cursor) {
  auto it = map.lower_bound(uint16_t(cursor.position - 1));
  const uint32_t id = it->first;
  ++it;
  cursor.position = it == map.end() ? 0 : uint32_t{it->first} + 1;
  return id;
}

uint32_t StartNames(const foundation::TaskRegistry& registry, PropertyKeyCursor& cursor) {
  cursor.phase = PROPKEYS_NAMES;
  cursor.position = NameKeyAt(registry, 0);
  return cursor.position;
}

}  // namespace

uint32_t FirstPropertyKey(PropertyKeyCursor& cursor) {
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (!registry) return 0;
  if (registry->idToName && !registry->idToName->empty()) {
    cursor.phase = PROPKEYS_IDS;
    cursor.position = uint32_t{registry->idToName->begin()->first} + 1;
    return TakeId(*registry->idToName, cursor);
  }
  return StartNames(*registry, cursor);
}

uint32_t NextPropertyKey(PropertyKeyCursor& cursor) {
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (!registry) return 0;
  if (cursor.phase == PROPKEYS_IDS) {
    // The map may have lost entries since the last call: the cursor's id is looked up
    // again, and a position past the map's end counts as exhausted.
    if (registry->idToName && cursor.position != 0 &&
        registry->idToName->lower_bound(uint16_t(cursor.position - 1)) !=
            registry->idToName->end()) {
      return TakeId(*registry->idToName, cursor);
    }
    return StartNames(*registry, cursor);
  }
  if (cursor.position == 0) return 0;
  cursor.position = NameKeyAt(*registry, cursor.position >> 16);
  return cursor.position;
}

}  // namespace document
