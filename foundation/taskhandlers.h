// The calling task's registered handlers, for code outside the native file
// format: a thin door onto the per-task handler registry.
#pragma once

#include <cstdint>

#include "nativefile/taskregistry.h"

// The handler registered under key for the calling task; null when the task has
// no registry or the key is not registered.
nativefile::TaskHandler LookupTaskHandler(uint32_t key);
// The lookup in one registry; null for a null registry or an absent key.
nativefile::TaskHandler LookupRegistryKey(uint32_t key, const nativefile::TaskRegistry* registry);
