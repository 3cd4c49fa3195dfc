// The module registry: each module's generated unit registers its tables here
// and gets back its handle.
#include "platform/kernel/modules.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace internal {

HandleTable<Module>& Modules() {
  // Never destroyed: modules unregister from static destructors, which may run
  // after this unit's own would have.
  static HandleTable<Module>* table = new HandleTable<Module>(0x0200, 0xFFFE, 2);
  return *table;
}

Module* GetModule(HMODULE module) {
  return Modules().Get(module);
}

namespace {

// Never destroyed, for the same reason as the table.
std::vector<ModuleGoneProc>& GoneListeners() {
  static auto* listeners = new std::vector<ModuleGoneProc>();
  return *listeners;
}

}  // namespace

void AddModuleGoneListener(ModuleGoneProc proc) {
  std::vector<ModuleGoneProc>& listeners = GoneListeners();
  if (proc && std::find(listeners.begin(), listeners.end(), proc) == listeners.end())
    listeners.push_back(proc);
}

}  // namespace internal

namespace {

bool SameNameAscii(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char ca = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
    char cb = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

}  // namespace

HMODULE RegisterModule(const ModuleInfo* info) {
  if (!info || info->version < 1 || !info->name) return 0;
  auto module = std::make_unique<internal::Module>();
  module->info = info;
  HMODULE h = internal::Modules().Add(std::move(module));
  if (!h) DebugLog("RegisterModule: no handle left for %s\n", info->name);
  return h;
}

void UnregisterModule(HMODULE module) {
  if (!internal::GetModule(module)) return;
  for (const internal::ModuleGoneProc proc : internal::GoneListeners()) proc(module);
  internal::Modules().Remove(module);
}

const ModuleInfo* GetModuleInfo(HMODULE module) {
  internal::Module* m = internal::GetModule(module);
  return m ? m->info : nullptr;
}

HMODULE FindModule(const char* name) {
  if (!name) return 0;
  HMODULE found = 0;
  internal::Modules().ForEach([&](uint16_t h, internal::Module* m) {
    if (!found && SameNameAscii(m->info->name, name)) found = h;
  });
  return found;
}

}  // namespace platform
