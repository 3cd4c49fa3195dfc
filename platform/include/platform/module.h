// Modules as the platform knows them. Every module (an executable, a shared
// object, the platform's own built-in modules) carries a generated unit, written
// by buildtools/rescomp, that holds the module's resource table and export table and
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

// A module's library entry (run when the module is loaded, or at start-up for a
// module linked into the program; answering 0 fails the load) and its exit
// procedure (run before the module is unloaded).
typedef int16_t (*LibEntryProc)(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                LPSTR commandLine);
typedef int16_t (*LibExitProc)(int16_t exitType);
#define WEP_FREE_DLL 0
#define WEP_SYSTEM_EXIT 1

// What a module's own code declares about itself: its export table (ordinals as
// the module documents them) and its library entry and exit procedures, each
// optional. Declared with INKSTRA_MODULE_PROCS below.
struct ModuleProcs {
  const ExportEntry* exports;
  uint32_t exportCount;
  LibEntryProc entry;
  LibExitProc exit;
};

// Attaches a module's procedures to its registration; procs must stay valid while
// the module is registered.
PLATFORM_API bool SetModuleProcs(HMODULE module, const ModuleProcs* procs);
// Runs the library entries of the modules linked into the program that have not
// run yet; the program's start-up calls it once. False when one answered 0.
PLATFORM_API bool RunLibraryEntries();

template <class F>
ExportedProc AsExport(F* function) {
  return reinterpret_cast<ExportedProc>(function);
}
template <uint32_t N>
constexpr uint32_t ExportCount(const ExportEntry (&)[N]) {
  return N;
}
constexpr uint32_t ExportCount(decltype(nullptr)) {
  return 0;
}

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
// string (matched case-insensitively, as Windows matches resource names),
// or null when the module has no such resource or the handle is not a module.
PLATFORM_API const ResourceEntry* FindResourceEntry(HMODULE module, LPCSTR type, LPCSTR name);

}  // namespace platform

// The handle of the module the calling code is linked into. Defined by each
// module's generated unit with hidden visibility, so that code in a static
// library carried by several modules gets the handle of the module it is in.
extern "C" __attribute__((visibility("hidden"))) HINSTANCE platform_ThisModule(void);

// In one source file of a module:
//   const platform::ExportEntry kExports[] = {{1, "LOADDRAWING",
//   platform::AsExport(&LOADDRAWING)}}; INKSTRA_MODULE_PROCS(kExports, LibMain, WEP)
// (nullptr for what the module does not have).
#define INKSTRA_MODULE_PROCS(exportTable, entryProc, exitProc)               \
  namespace {                                                                \
  const platform::ModuleProcs inkstraModuleProcs = {                         \
      exportTable, platform::ExportCount(exportTable), entryProc, exitProc}; \
  struct InkstraModuleProcsRegistration {                                    \
    InkstraModuleProcsRegistration() {                                       \
      platform::SetModuleProcs(platform_ThisModule(), &inkstraModuleProcs);  \
    }                                                                        \
  } inkstraModuleProcsRegistration;                                          \
  }
