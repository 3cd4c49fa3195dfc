#include "foundation/libbinding.h"

#include <cstring>

#include "foundation/filelib.h"
#include "platform/platform.h"

namespace foundation {
namespace {

// Suppresses the critical-error box for the lifetime of the guard.
class QuietErrors {
 public:
  QuietErrors() : m_previous(SetErrorMode(SEM_NOOPENFILEERRORBOX)) {}
  ~QuietErrors() { SetErrorMode(m_previous); }

 private:
  UINT m_previous;
};

HelperDllSettings& Settings() {
  static HelperDllSettings s_settings;
  return s_settings;
}

// Only the file name part of a library name is searched for: a directory in it
// would be taken from the current directory.
std::string FilePart(const std::string& name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The file found in the one directory and loaded; 0 otherwise. The path found must
// fit the 512-byte buffer of the search, so that no name is ever cut.
HINSTANCE LoadFoundIn(const std::string& directory, const std::string& file) {
  if (!IsFullDirectory(directory.c_str())) return 0;
  char path[512];
  const int16_t length =
      FindFileOnPath(directory.c_str(), file.c_str(), nullptr, sizeof path, path, nullptr);
  if (length < 1 || length > 511) return 0;
  HINSTANCE h = LoadLibrary(path);
  return h > 31 ? h : 0;
}

// The configured library directory, when it is one code may be loaded from.
std::string ConfiguredDirectory() {
  const HelperDllSettings& s = Settings();
  char dir[512];
  const int n = GetPrivateProfileString(s.section.c_str(), s.librariesKey.c_str(), ".", dir,
                                        sizeof dir, s.profileFile.c_str());
  if (n <= 0 || n >= int(sizeof dir) - 1) return std::string();
  // A directory that another user may write could hand us their code.
  if (!IsFullDirectory(dir) || !platform::IsPrivateDirectory(dir)) return std::string();
  return dir;
}

HINSTANCE LoadSafely(const std::string& file) {
  if (file.empty()) return 0;
  HINSTANCE h = LoadFoundIn(ConfiguredDirectory(), file);
  if (!h) h = LoadFoundIn(ProgramDirectory(), file);
  // Then the system directory by its full name: the platform's search for a bare name also
  // walks the Windows directory and the PATH, which decide no helper's code.
  if (!h) {
    char system[512];
    const UINT n = GetSystemDirectory(system, sizeof system);
    if (n > 0 && n < sizeof system) h = LoadFoundIn(system, file);
  }
  return h;
}

HINSTANCE LoadFrom(const std::string& directory, const std::string& file) {
  const std::string path = PathInDirectory(directory, file);
  if (path.empty()) return 0;
  OFSTRUCT of{};
  if (OpenFile(path.c_str(), &of, OF_EXIST | OF_READ | OF_SHARE_DENY_NONE) == HFILE_ERROR) return 0;
  HINSTANCE h = LoadLibrary(path.c_str());
  return h > 32 ? h : 0;
}

}  // namespace

void SetHelperDllProfileKey(const char* profileFile, const char* section, const char* helpKey,
                            const char* librariesKey) {
  HelperDllSettings& s = Settings();
  if (profileFile) s.profileFile = profileFile;
  if (section) s.section = section;
  if (helpKey) s.helpKey = helpKey;
  if (librariesKey) s.librariesKey = librariesKey;
}

const HelperDllSettings& GetHelperDllSettings() {
  return Settings();
}

bool IsFullDirectory(const char* dir) {
  return dir && ((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')) &&
         dir[1] == ':' && dir[2] == '\\';
}

std::string PathInDirectory(const std::string& directory, const std::string& file) {
  if (!IsFullDirectory(directory.c_str()) || file.empty()) return std::string();
  std::string path = directory;
  if (path.back() != '\\') path += '\\';
  return path + file;
}

std::string ProgramDirectory() {
  return platform::ProgramDirectoryDos();
}

HINSTANCE LoadLibraryFromDirectory(const std::string& directory, const std::string& file) {
  QuietErrors quiet;
  return LoadFrom(directory, FilePart(file));
}

HINSTANCE LoadLibraryFromIniDirectory(const char* fileName) {
  if (!fileName || !*fileName) return 0;
  QuietErrors quiet;
  return LoadSafely(FilePart(fileName));
}

BOOL LoadHelperDll(const char* name, CDllBinding* binding) {
  if (!binding) return 0;
  if (binding->IsLoaded()) return 1;
  if (binding->m_fileName.empty() && name) binding->m_fileName = name;
  QuietErrors quiet;
  // Every result is stored, so that a failed library is looked for again next time.
  binding->m_module = LoadSafely(FilePart(binding->m_fileName));
  return binding->IsLoaded();
}

FARPROC GetDllProcByOrdinal(uint16_t ordinal, CDllBinding* binding) {
  if (!binding || !binding->IsLoaded()) return nullptr;
  return GetProcAddress(binding->m_module, MAKEINTRESOURCE(ordinal));
}

FARPROC GetDllProcByName(const char* entryName, CDllBinding* binding) {
  if (!binding || !binding->IsLoaded() || !entryName || !*entryName) return nullptr;
  return GetProcAddress(binding->m_module, entryName);
}

BOOL BindLibraryEntry(const char* libraryName, FARPROC* slot, uint16_t ordinal,
                      CDllBinding* binding) {
  if (!slot || !binding) return 0;
  if (*slot) return 1;
  if (!LoadHelperDll(libraryName, binding)) return 0;
  *slot = GetDllProcByOrdinal(ordinal, binding);
  return *slot != nullptr;
}

BOOL BindDllProcByName(const char* libraryName, FARPROC* slot, const char* entryName,
                       CDllBinding* binding) {
  if (!slot || !binding) return 0;
  if (*slot) return 1;
  if (!LoadHelperDll(libraryName, binding)) return 0;
  *slot = GetDllProcByName(entryName, binding);
  return *slot != nullptr;
}

BOOL FreeBoundLibrary(CDllBinding* binding) {
  if (!binding) return 1;
  // Entries cached from the library would point into nothing once it is gone.
  binding->ClearEntryCache();
  if (binding->IsLoaded()) FreeLibrary(binding->m_module);
  binding->m_module = 0;
  return 1;
}

BOOL RebindLibrary(const char* newName, CDllBinding* binding) {
  if (!binding) return 0;
  FreeBoundLibrary(binding);
  binding->m_fileName = newName ? newName : "";
  return LoadHelperDll(nullptr, binding);
}

}  // namespace foundation
