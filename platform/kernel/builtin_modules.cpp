// The platform's own modules: KERNEL, GDI, USER and MMSYSTEM, as the program
// finds them with GetModuleHandle, LoadLibrary and GetProcAddress. They are
// always there, and loading or freeing them only counts.
#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "win/kernel.h"

namespace {

// Segment arithmetic does not exist on flat memory; the export is there so that
// code which looks up the huge-pointer increment finds it.
extern "C" void KernelAhIncr(void) {}

const platform::ExportEntry kKernelExports[] = {
    {114, "__AHINCR", &KernelAhIncr},
};

const platform::ModuleInfo kKernel = {
    platform::kModuleInfoVersion, "KERNEL", nullptr, 0, kKernelExports, 1};
}  // namespace

// GDI's exports are the font code's (the TrueType engine's enumeration).
namespace platform::gdi {
extern const platform::ExportEntry kGdiExports[];
extern const uint32_t kGdiExportCount;
}  // namespace platform::gdi

namespace {

const platform::ModuleInfo kGdi = {
    platform::kModuleInfoVersion,  "GDI", nullptr, 0, platform::gdi::kGdiExports,
    platform::gdi::kGdiExportCount};
const platform::ModuleInfo kUser = {platform::kModuleInfoVersion, "USER", nullptr, 0, nullptr, 0};
const platform::ModuleInfo kMmsystem = {
    platform::kModuleInfoVersion, "MMSYSTEM", nullptr, 0, nullptr, 0};

struct BuiltinModules {
  HMODULE handles[4] = {};
  BuiltinModules() {
    const platform::ModuleInfo* infos[] = {&kKernel, &kGdi, &kUser, &kMmsystem};
    for (int i = 0; i < 4; ++i) {
      handles[i] = platform::RegisterModule(infos[i]);
      if (platform::internal::Module* m = platform::internal::GetModule(handles[i])) {
        m->builtin = true;
        m->entered = true;
      }
    }
  }
  ~BuiltinModules() {
    for (HMODULE h : handles) platform::UnregisterModule(h);
  }
} g_builtinModules;

}  // namespace

void ___EXPORTEDSTUB(void) {}

// The heap gives memory back to the system by itself.
int _fheapmin(void) {
  return 0;
}
