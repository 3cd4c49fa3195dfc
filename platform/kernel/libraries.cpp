// Libraries: LoadLibrary over dlopen, reference counts, library entry and exit
// procedures, look-up of exports, module names and files, and the error mode.
//
// A module is a shared object that carries a generated unit: loading it runs
// its static initialisers, which register it, and the registration that lives
// in the loaded image is the module. An ELF file without one is no module.
//
// A bare name is looked for in the program's directory, then in the Windows and
// system directories of the simulated drive, then in the directories of the DOS
// environment's PATH, never in the current directory (nor through a PATH entry
// that would resolve against it), so that a file dropped beside a document
// cannot be loaded in place of a library.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace platform {
namespace {

constexpr HINSTANCE kErrFileNotFound = 2;
constexpr HINSTANCE kErrPathNotFound = 3;
constexpr HINSTANCE kErrNotAModule = 11;
constexpr HINSTANCE kErrEntryFailed = 20;

UINT g_errorMode = 0;

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (AnsiUpperChar(uint8_t(*a)) != AnsiUpperChar(uint8_t(*b))) return false;
  return *a == *b;
}

// The last component of a DOS name and whether the name has a directory part.
std::string LastComponent(const std::string& name, bool* hasPath) {
  size_t cut = name.find_last_of("\\/:");
  if (hasPath) *hasPath = cut != std::string::npos;
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// "QUILMAR.DLL" -> "QUILMAR".
std::string ModuleNameOf(const std::string& file) {
  std::string base = LastComponent(file, nullptr);
  size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string RealPath(const std::string& host) {
  char buf[PATH_MAX];
  return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const std::string& ProgramDirectory() {
  static const std::string dir = [] {
    std::string exe = RealPath("/proc/self/exe");
    size_t cut = exe.rfind('/');
    return cut == std::string::npos ? std::string() : exe.substr(0, cut);
  }();
  return dir;
}

std::string SystemDirectoryDos() {
  char buf[260];
  UINT n = GetSystemDirectory(buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string WindowsDirectoryDos() {
  char buf[260];
  UINT n = GetWindowsDirectory(buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// "C:\DIR": a drive and a path from its root. "DIR", ".", "\\DIR" and "C:DIR" are found
// from a current directory.
bool IsFromDriveRoot(const std::string& dos) {
  return dos.size() >= 3 && std::isalpha(uint8_t(dos[0])) && dos[1] == ':' &&
         (dos[2] == '\\' || dos[2] == '/');
}

// Where a bare library name is looked for, in order, each directory once.
std::vector<std::string> LibrarySearchDirectories() {
  std::vector<std::string> dirs;
  auto add = [&dirs](std::string dir) {
    while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    if (!IsFromDriveRoot(dir)) return;
    for (const std::string& d : dirs)
      if (SameName(d.c_str(), dir.c_str())) return;
    dirs.push_back(std::move(dir));
  };
  const std::string& programDir = ProgramDirectory();
  if (!programDir.empty()) add(HostToDosPath(programDir));
  add(WindowsDirectoryDos());
  add(SystemDirectoryDos());
  for (const char* entry = GetDOSEnvironment(); entry && *entry; entry += std::strlen(entry) + 1) {
    if (std::strncmp(entry, "PATH=", 5) != 0) continue;
    std::string path = entry + 5;
    for (size_t start = 0; start <= path.size();) {
      size_t end = path.find(';', start);
      if (end == std::string::npos) end = path.size();
      add(path.substr(start, end - start));
      start = end + 1;
    }
    break;
  }
  return dirs;
}

// Resolves a DOS name to an existing host file; err gets 2 or 3 when there is none.
bool ResolveExisting(const std::string& dos, std::string& host, HINSTANCE* err) {
  uint16_t dosErr = 0;
  if (!DosToHostPath(dos, NameCodePage::Ansi, host, &dosErr)) {
    *err = dosErr == DOSERR_PATH_NOT_FOUND ? kErrPathNotFound : kErrFileNotFound;
    return false;
  }
  if (!IsRegularFile(host)) {
    *err = kErrFileNotFound;
    return false;
  }
  return true;
}

// The registered module whose tables live in the image of a dlopen handle.
HMODULE ModuleInImage(void* library) {
  struct link_map* image = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &image) != 0 || !image) return 0;
  HMODULE found = 0;
  internal::Modules().ForEach([&](uint16_t h, internal::Module* m) {
    Dl_info info;
    struct link_map* owner = nullptr;
    if (!found && dladdr1(m->info, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) &&
        owner == image)
      found = h;
  });
  return found;
}

bool RunEntry(HMODULE h, internal::Module* m) {
  if (m->entered) return true;
  m->entered = true;
  if (!m->procs || !m->procs->entry) return true;
  char commandLine[1] = {0};
  return m->procs->entry(h, 0, 0, commandLine) != 0;
}

HINSTANCE LoadFile(const std::string& host) {
  std::string canonical = RealPath(host);
  if (canonical.empty()) return kErrFileNotFound;
  HMODULE already = 0;
  internal::Modules().ForEach([&](uint16_t h, internal::Module* m) {
    if (!already && m->library && m->hostPath == canonical) already = h;
  });
  if (already) {
    ++internal::GetModule(already)->usage;
    return already;
  }
  void* library = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    DebugLog("LoadLibrary: %s: %s\n", canonical.c_str(), dlerror());
    return kErrNotAModule;
  }
  HMODULE h = ModuleInImage(library);
  internal::Module* m = h ? internal::GetModule(h) : nullptr;
  if (!m) {
    DebugLog("LoadLibrary: %s carries no module tables\n", canonical.c_str());
    dlclose(library);
    return kErrNotAModule;
  }
  if (m->library || m->builtin) {
    // The same image under another name: one more use of the module.
    dlclose(library);
    ++m->usage;
    return h;
  }
  m->library = library;
  m->hostPath = canonical;
  m->usage = 1;
  if (!RunEntry(h, m)) {
    DebugLog("LoadLibrary: the library entry of %s answered 0\n", canonical.c_str());
    m->library = nullptr;
    m->usage = 0;
    dlclose(library);
    return kErrEntryFailed;
  }
  return h;
}

const ExportEntry* FindExport(const ExportEntry* table, uint32_t count, LPCSTR procName) {
  if (!table) return nullptr;
  bool byOrdinal = IS_INTRESOURCE(procName);
  uint16_t ordinal = uint16_t(uintptr_t(procName));
  for (uint32_t i = 0; i < count; ++i) {
    const ExportEntry& e = table[i];
    if (byOrdinal ? (ordinal != 0 && e.ordinal == ordinal) : (e.name && SameName(e.name, procName)))
      return &e;
  }
  return nullptr;
}

}  // namespace

bool SetModuleProcs(HMODULE module, const ModuleProcs* procs) {
  internal::Module* m = internal::GetModule(module);
  if (!m) return false;
  m->procs = procs;
  return true;
}

bool RunLibraryEntries() {
  bool ok = true;
  internal::Modules().ForEach([&](uint16_t h, internal::Module* m) {
    if (!m->library && !RunEntry(h, m)) ok = false;
  });
  return ok;
}

std::string ProgramDirectoryDos() {
  const std::string& dir = ProgramDirectory();
  return dir.empty() ? std::string() : HostToDosPath(dir);
}

namespace {

// Owned by the user the program runs as (or the superuser) and writable by no one
// else; a directory whose sticky bit keeps others from renaming what they do not
// own may be writable by them.
bool OwnedAndClosed(const std::string& host, bool stickyWritableOk) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != geteuid() && st.st_uid != 0) return false;
  if (!(st.st_mode & (S_IWGRP | S_IWOTH))) return true;
  return stickyWritableOk && (st.st_mode & S_ISVTX);
}

}  // namespace

bool IsPrivateDirectory(std::string_view dos) {
  std::string host;
  uint16_t err = 0;
  if (dos.empty() || !DosToHostPath(dos, NameCodePage::Ansi, host, &err)) return false;
  const std::string real = RealPath(host);
  if (real.empty() || !OwnedAndClosed(real, false)) return false;
  const size_t cut = real.rfind('/');
  const std::string parent = cut == 0 ? std::string("/") : real.substr(0, cut);
  return cut == std::string::npos || OwnedAndClosed(parent, true);
}

namespace internal {

// The host file of a module: the file it was loaded from, or the image that holds
// its tables (the program itself for its own module).
std::string ModuleHostPath(HMODULE h) {
  Module* m = GetModule(h);
  if (!m) return std::string();
  if (!m->hostPath.empty()) return m->hostPath;
  Dl_info info;
  struct link_map* owner = nullptr;
  if (!dladdr1(m->info, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || !owner)
    return std::string();
  if (!owner->l_name || !owner->l_name[0]) return RealPath("/proc/self/exe");
  return RealPath(owner->l_name);
}

}  // namespace internal

}  // namespace platform

using platform::internal::GetModule;

HINSTANCE LoadLibrary(LPCSTR fileName) {
  if (!fileName || !*fileName) return platform::kErrFileNotFound;
  std::string name = fileName;
  bool hasPath = false;
  std::string last = platform::LastComponent(name, &hasPath);
  if (last.empty()) return platform::kErrFileNotFound;
  // A bare name of a module that is already there ("KERNEL.EXE", a library the
  // program links) is that module.
  if (!hasPath) {
    if (HMODULE h = platform::FindModule(platform::ModuleNameOf(last).c_str())) {
      ++GetModule(h)->usage;
      return h;
    }
  }
  if (last.find('.') == std::string::npos) name += ".DLL";
  std::string host;
  HINSTANCE err = platform::kErrFileNotFound;
  if (hasPath) {
    if (!platform::ResolveExisting(name, host, &err)) return err;
    return platform::LoadFile(host);
  }
  for (const std::string& dir : platform::LibrarySearchDirectories()) {
    const std::string file = dir.back() == '\\' ? dir + name : dir + "\\" + name;
    if (platform::ResolveExisting(file, host, &err)) return platform::LoadFile(host);
  }
  return platform::kErrFileNotFound;
}

void FreeLibrary(HINSTANCE module) {
  platform::internal::Module* m = GetModule(module);
  if (!m || m->usage == 0) return;
  if (--m->usage > 0 || !m->library) return;
  // The exit procedure first, then the module's exit list: unloading the image
  // runs its static destructors and atexit procedures, and unregisters it.
  if (m->procs && m->procs->exit) m->procs->exit(WEP_FREE_DLL);
  void* library = m->library;
  m->library = nullptr;
  m->hostPath.clear();
  m->entered = false;
  dlclose(library);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName) {
  platform::internal::Module* m = GetModule(module);
  if (!m || !procName) return nullptr;
  const platform::ExportEntry* e = nullptr;
  if (m->procs) e = platform::FindExport(m->procs->exports, m->procs->exportCount, procName);
  if (!e) e = platform::FindExport(m->info->exports, m->info->exportCount, procName);
  return e ? e->function : nullptr;
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  if (!moduleName || !*moduleName) return 0;
  return platform::FindModule(platform::ModuleNameOf(moduleName).c_str());
}

int GetModuleFileName(HINSTANCE module, LPSTR fileName, int size) {
  if (!fileName || size <= 0) return 0;
  fileName[0] = '\0';
  std::string dos;
  platform::internal::Module* m = module ? GetModule(module) : nullptr;
  if (!module) {
    // No module: the running program's own file.
    const std::string host = platform::RealPath("/proc/self/exe");
    if (host.empty()) return 0;
    dos = platform::HostToDosPath(host);
  } else if (!m) {
    return 0;
  } else if (m->builtin) {
    dos = platform::SystemDirectoryDos() + "\\" + m->info->name +
          (platform::SameName(m->info->name, "MMSYSTEM") ? ".DLL" : ".EXE");
  } else {
    std::string host = platform::internal::ModuleHostPath(module);
    if (host.empty()) return 0;
    dos = platform::HostToDosPath(host);
  }
  size_t n = std::min(dos.size(), size_t(size - 1));
  std::memcpy(fileName, dos.data(), n);
  fileName[n] = '\0';
  return int(n);
}

UINT SetErrorMode(UINT mode) {
  UINT old = platform::g_errorMode;
  platform::g_errorMode = mode;
  return old;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
  return proc;
}

void FreeProcInstance(FARPROC) {}
