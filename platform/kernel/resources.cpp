// Resources: look-up in a module's compiled table, and the string tables.
#include <cstring>

#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace platform {

namespace {

// A type or name argument: a MAKEINTRESOURCE number, "#123" for the same number,
// or a string.
struct ResourceKey {
  bool numeric = false;
  uint16_t id = 0;
  const char* name = nullptr;
};

bool ParseKey(LPCSTR key, ResourceKey& out) {
  if (IS_INTRESOURCE(key)) {
    out.numeric = true;
    out.id = uint16_t(uintptr_t(key));
    return out.id != 0;
  }
  if (key[0] == '#') {
    uint32_t v = 0;
    const char* p = key + 1;
    if (!*p) return false;
    for (; *p; ++p) {
      if (*p < '0' || *p > '9') return false;
      v = v * 10 + uint32_t(*p - '0');
      if (v > 0xFFFF) return false;
    }
    out.numeric = true;
    out.id = uint16_t(v);
    return true;
  }
  out.name = key;
  return true;
}

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (AnsiUpperChar(uint8_t(*a)) != AnsiUpperChar(uint8_t(*b))) return false;
  return *a == *b;
}

bool Matches(const ResourceKey& key, uint16_t id, const char* name) {
  if (key.numeric) return !name && id == key.id;
  return name && SameName(name, key.name);
}

}  // namespace

const ResourceEntry* FindResourceEntry(HMODULE module, LPCSTR type, LPCSTR name) {
  const ModuleInfo* info = GetModuleInfo(module);
  if (!info || !type || !name) return nullptr;
  ResourceKey t, n;
  if (!ParseKey(type, t) || !ParseKey(name, n)) return nullptr;
  for (uint32_t i = 0; i < info->resourceCount; ++i) {
    const ResourceEntry& e = info->resources[i];
    if (Matches(t, e.typeId, e.typeName) && Matches(n, e.nameId, e.name)) return &e;
  }
  return nullptr;
}

}  // namespace platform

// A string table block holds the strings id & ~15 .. id | 15 of a module, each
// a length byte and that many ANSI characters; block n holds ids (n - 1) * 16 on.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const platform::ResourceEntry* block =
      platform::FindResourceEntry(instance, RT_STRING, MAKEINTRESOURCE(id / 16 + 1));
  if (!block) return 0;
  uint32_t pos = 0;
  for (unsigned i = 0; i < id % 16u; ++i) {
    if (pos >= block->size) return 0;
    pos += 1u + block->data[pos];
  }
  if (pos >= block->size) return 0;
  uint32_t length = block->data[pos++];
  if (length > block->size - pos) return 0;
  uint32_t n = length < uint32_t(size - 1) ? length : uint32_t(size - 1);
  std::memcpy(buffer, block->data + pos, n);
  buffer[n] = '\0';
  return int(n);
}
