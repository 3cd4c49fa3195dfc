// Every property key that has a name in the current task, for the panels that let the user
// pick a property: first the ids of the task's id-to-name map in id order, then the entries
// of its name list in list order.
#pragma once

#include <cstdint>

namespace document {

// Kept by the caller between calls. Phase 1: position is the next id of the map to give
// plus 1 (0 after the map's last id); phase 2: position is the name list entry just given
// (0 after the last one), which is that entry's key.
struct PropertyKeyCursor {
  uint32_t position = 0;
  int16_t phase = 0;
};

enum : int16_t {
  PROPKEYS_IDS = 1,
  PROPKEYS_NAMES = 2,
};

// The first key: an id of the map (high word 0) or a named key. 0 when the task has no
// names at all; with no registry for the task, 0 and the cursor is left as it was.
[[nodiscard]] uint32_t FirstPropertyKey(PropertyKeyCursor& cursor);
// The next key, 0 when none is left. The last id of the map comes with the position 0;
// the call after it goes on with the name list. So a caller loops until a call answers 0
// in phase 2 (an id 0 in the map is answered in phase 1).
[[nodiscard]] uint32_t NextPropertyKey(PropertyKeyCursor& cursor);

}  // namespace document
