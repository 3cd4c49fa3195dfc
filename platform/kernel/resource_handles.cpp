// FindResource, LoadResource and the other calls on resource handles.
//
// A resource handle names one entry of a module's table. It goes stale with its
// module: every call checks that the module is still the one it was found in.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/core/handles.h"
#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace {

struct ResourceRef {
  HMODULE module;
  const platform::ModuleInfo* info;
  const platform::ResourceEntry* entry;
};

struct Table {
  platform::HandleTable<ResourceRef> handles;
  // One handle per entry, so that repeated look-ups do not fill the table.
  std::unordered_map<const platform::ResourceEntry*, HRSRC> byEntry;
};

Table& T() {
  static Table* t = new Table;
  return *t;
}

const ResourceRef* Live(HRSRC h) {
  const ResourceRef* r = T().handles.Get(h);
  if (!r || platform::GetModuleInfo(r->module) != r->info) return nullptr;
  return r;
}

}  // namespace

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
  const platform::ResourceEntry* e = platform::FindResourceEntry(module, type, name);
  if (!e) return 0;
  auto it = T().byEntry.find(e);
  if (it != T().byEntry.end()) {
    const ResourceRef* r = Live(it->second);
    if (r && r->module == module && r->entry == e) return it->second;
    // The entry's address was another module's, now gone.
    T().handles.Remove(it->second);
    T().byEntry.erase(it);
  }
  auto ref = std::make_unique<ResourceRef>(ResourceRef{module, platform::GetModuleInfo(module), e});
  HRSRC h = T().handles.Add(std::move(ref));
  if (h) T().byEntry[e] = h;
  return h;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  const ResourceRef* r = Live(resource);
  if (!r) return 0;
  // A copy per load: callers may change the bytes in place.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, r->entry->size);
  if (!copy || r->entry->size == 0) return copy;
  void* p = GlobalLock(copy);
  if (!p) {
    GlobalFree(copy);
    return 0;
  }
  std::memcpy(p, r->entry->data, r->entry->size);
  GlobalUnlock(copy);
  return copy;
}

void* LockResource(HGLOBAL resource) {
  return resource ? GlobalLock(resource) : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  const ResourceRef* r = Live(resource);
  return r ? r->entry->size : 0;
}

BOOL FreeResource(HGLOBAL resource) {
  if (!resource) return TRUE;
  return GlobalFree(resource) == 0 ? FALSE : TRUE;
}

HFILE AccessResource(HINSTANCE, HRSRC resource) {
  const ResourceRef* r = Live(resource);
  if (!r) return HFILE_ERROR;
  return HFILE(platform::OpenMemoryFile(r->entry->data, r->entry->size));
}
