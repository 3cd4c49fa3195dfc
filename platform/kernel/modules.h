// The module registry shared by the kernel's parts: the live modules by handle.
#pragma once

#include <string>

#include "platform/core/handles.h"
#include "platform/module.h"

namespace platform::internal {

// What the platform keeps about a registered module. The tables themselves stay
// in the module's image.
struct Module {
  const ModuleInfo* info = nullptr;
  const ModuleProcs* procs = nullptr;
  bool builtin = false;     // one of the platform's own modules
  bool entered = false;     // its library entry has run
  void* library = nullptr;  // the dlopen handle, when LoadLibrary loaded it
  std::string hostPath;     // the file LoadLibrary loaded it from
  uint32_t usage = 0;       // LoadLibrary calls not yet freed
};

// Module handles are even values from 0x0200 on: above 32, so that they never
// read as the error values below 32 that loading a library answers, and apart
// from the small values other kinds start at.
HandleTable<Module>& Modules();

// The live module of a handle, or null.
Module* GetModule(HMODULE module);

// Told of a module whose registration ends, before its handle goes stale, so that the parts
// that keep objects made from its resources (the loaded icons and cursors) let them go.
using ModuleGoneProc = void (*)(HMODULE module);
void AddModuleGoneListener(ModuleGoneProc proc);

}  // namespace platform::internal
