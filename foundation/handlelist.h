// Handle lists: {32-bit key, 32-bit handle} entries whose handles a mapper
// translates, for instance when the objects behind them move between documents.
#pragma once

#include <cstdint>

namespace foundation {

struct HandleListEntry {
  int32_t key;
  uint32_t handle;
};

constexpr uint16_t HANDLEKIND_LIST = 5;
constexpr int32_t HANDLELIST_END_KEY = 0x7FFFFFFF;

// Replaces each handle by the mapper's translation (mapper->TranslateHandle(kind,
// handle)). At the first entry that translates to 0 the key becomes
// HANDLELIST_END_KEY and the list ends just behind it.
template <class Mapper>
void TranslateHandleList(Mapper* mapper, HandleListEntry* entries, uint16_t* count) {
  for (uint16_t i = 0; i < *count; ++i) {
    entries[i].handle = mapper->TranslateHandle(HANDLEKIND_LIST, entries[i].handle);
    if (entries[i].handle == 0) {
      entries[i].key = HANDLELIST_END_KEY;
      *count = static_cast<uint16_t>(i + 1);
      return;
    }
  }
}

}  // namespace foundation
