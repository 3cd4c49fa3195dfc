#include "foundation/taskhandlers.h"

nativefile::TaskHandler LookupTaskHandler(uint32_t key) {
  // The registry keeps the last task it found, so the main task's lookups skip
  // the search for its registry.
  return nativefile::LookupTaskHandler(key);
}

nativefile::TaskHandler LookupRegistryKey(uint32_t key, const nativefile::TaskRegistry* registry) {
  if (!registry) return nullptr;
  auto it = registry->handlers.find(key);
  return it == registry->handlers.end() ? nullptr : it->second;
}
