// Modules as the platform knows them. Every module (an executable, a shared
// object, the platform's own built-in modules) carries a generated unit, written
// by tools/rescomp, that holds the module's resource table and export table and
// registers them here from a static initialiser. The registry hands back the
// module's handle, which serves both as its HINSTANCE and its HMODULE.
//
// The tables are constant data owned by the module's image: the registry keeps
// pointers to them, so a module unregisters itself before its image goes away
// (the generated unit does that from a static destructor).
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform {

// One resource: a type and a name, each either a number (typeName/name null) or
// a string, the language (always 0) and the resource's bytes in the binary form
// its loader reads.
struct ResourceEntry {
  uint16_t typeId;
  const char* typeName;
  uint16_t nameId;
  const char* name;
  uint16_t language;
  const uint8_t* data;
  uint32_t size;
};

// One exported entry point, by ordinal (0 = none) and by name (null = none).
typedef void (*ExportedProc)(void);
struct ExportEntry {
  uint16_t ordinal;
  const char* name;
  ExportedProc function;
};

// The version of ModuleInfo a generated unit was written for, so that the record
// can grow (library entry and exit procedures) without breaking older units.
inline constexpr uint32_t kModuleInfoVersion = 1;

struct ModuleInfo {
  uint32_t version;  // kModuleInfoVersion
  const char* name;  // module name, upper case by convention ("QUILMAR")
  const ResourceEntry* resources;
  uint32_t resourceCount;
  const ExportEntry* exports;
  uint32_t exportCount;
};

// Adds a module to the registry and returns its handle (0 when the registry is
// full or info is unusable). Called by the generated unit; info must stay valid
// until UnregisterModule.
PLATFORM_API HMODULE RegisterModule(const ModuleInfo* info);
// Drops a module's registration; its handle becomes stale.
PLATFORM_API void UnregisterModule(HMODULE module);
// The registration of a module handle, or null when the handle is not a live module.
PLATFORM_API const ModuleInfo* GetModuleInfo(HMODULE module);
// The first live module with this name (ASCII case-insensitive), or 0.
PLATFORM_API HMODULE FindModule(const char* name);

// The resource of a module by type and name, each a MAKEINTRESOURCE number or a
// string (matched case-insensitively, as the original matches resource names),
// or null when the module has no such resource or the handle is not a module.
PLATFORM_API const ResourceEntry* FindResourceEntry(HMODULE module, LPCSTR type, LPCSTR name);

}  // namespace platform

// The handle of the module the calling code is linked into. Defined by each
// module's generated unit with hidden visibility, so that code in a static
// library carried by several modules gets the handle of the module it is in.
extern "C" __attribute__((visibility("hidden"))) HINSTANCE platform_ThisModule(void);
