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

// Only the file name part of a library name is searched for: a directory in it
// would be taken from the current directory.
std::string FilePart(const std::string& name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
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
  std::string file = FilePart(fileName);
  if (file.empty()) return 0;
  char dir[257];
  GetPrivateProfileString("Inkstra 4.1", "Libraries", "", dir, sizeof dir, "onx.ini");
  HINSTANCE h = dir[0] ? LoadFrom(dir, file) : 0;
  // The search path: the program's directory and the Windows directories, as
  // the program's PATH lists them; entries relative to the current directory
  // are passed over.
  for (const char* p = GetPathVariable(); !h && p && *p;) {
    const char* end = std::strchr(p, ';');
    h = LoadFrom(std::string(p, end ? size_t(end - p) : std::strlen(p)), file);
    if (!end) break;
    p = end + 1;
  }
  return h;
}

BOOL LoadHelperDll(CLibraryBinding* binding) {
  if (!binding) return 0;
  if (binding->m_module) return 1;
  std::string file = FilePart(binding->m_fileName);
  if (file.empty()) return 0;
  QuietErrors quiet;
  HINSTANCE h = LoadLibraryFromIniDirectory(file.c_str());
  if (!h) {
    h = LoadLibrary(file.c_str());
    if (h <= 32) h = 0;
  }
  binding->m_module = h;
  return h != 0;
}

FARPROC GetDllProcByOrdinal(uint16_t ordinal, CLibraryBinding* binding) {
  if (!binding || !binding->m_module) return nullptr;
  return GetProcAddress(binding->m_module, MAKEINTRESOURCE(ordinal));
}

BOOL BindLibraryEntry(const char* libraryName, FARPROC* slot, uint16_t ordinal,
                      CLibraryBinding* binding) {
  if (!slot || !binding) return 0;
  if (*slot) return 1;
  if (!binding->m_module && binding->m_fileName.empty() && libraryName)
    binding->m_fileName = libraryName;
  if (!LoadHelperDll(binding)) return 0;
  *slot = GetDllProcByOrdinal(ordinal, binding);
  return *slot != nullptr;
}

BOOL FreeBoundLibrary(CLibraryBinding* binding) {
  if (!binding || !binding->m_module) return 1;
  // Entries cached from the library would point into nothing once it is gone.
  binding->ForgetEntries();
  FreeLibrary(binding->m_module);
  binding->m_module = 0;
  return 1;
}

BOOL UnbindLibrary(const char* newName, CLibraryBinding* binding) {
  if (!binding) return 0;
  FreeBoundLibrary(binding);
  binding->m_fileName = newName ? newName : "";
  return LoadHelperDll(binding);
}

}  // namespace foundation
