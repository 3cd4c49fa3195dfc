// Binding of optional helper libraries and their entries. A feature keeps one
// binding per library and a slot per entry it calls; a library that cannot be
// loaded leaves the slots empty, the feature does nothing, and the next use tries
// again. Helper libraries are looked for in the library directory that the helper
// settings name (only when that directory is the user's own and closed to
// others), then in the program's directory, then by bare name (the platform looks
// in the program's and the system directory); never in the current directory,
// which is usually a drawing's folder, and never along PATH, which the
// environment decides.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace foundation {

class CDllBinding {
 public:
  explicit CDllBinding(const char* fileName = nullptr) : m_fileName(fileName ? fileName : "") {}
  CDllBinding(const CDllBinding&) = delete;
  CDllBinding& operator=(const CDllBinding&) = delete;
  // The program frees its bindings before it ends; a binding that still holds its
  // library leaves it loaded, as the process ends with it.
  virtual ~CDllBinding() = default;
  // Forgets every entry point taken from the library, which is about to go: a
  // derived binding sets all of its cached slots to 0.
  virtual void ClearEntryCache() {}

  // Whether the binding holds a loaded library.
  bool IsLoaded() const { return m_module > 31; }

  HINSTANCE m_module = 0;  // 0 while not loaded
  std::string m_fileName;
};

// Where the helper libraries and their help files are configured: the profile
// file, its section, the key of the help directory and the key of the library
// directory. Process-wide; the start-up sets them once.
struct HelperDllSettings {
  std::string profileFile = "onx.ini";
  std::string section = "Inkstra 4.1";
  std::string helpKey = "Help";
  std::string librariesKey = "Libraries";
};

// Stores copies of the four strings (a null one keeps its value).
void SetHelperDllProfileKey(const char* profileFile, const char* section, const char* helpKey,
                            const char* librariesKey);
const HelperDllSettings& GetHelperDllSettings();

// Makes sure the binding holds a loaded library, with the critical-error box
// suppressed: 1 when it does afterwards. name is the file to load when the binding
// has none of its own yet (the fixed libraries pass theirs every time); only its
// file-name part is looked for. A library that could not be loaded is looked for
// again on the next call.
[[nodiscard]] BOOL LoadHelperDll(const char* name, CDllBinding* binding);
// The entry of the loaded library, or null.
FARPROC GetDllProcByOrdinal(uint16_t ordinal, CDllBinding* binding);
FARPROC GetDllProcByName(const char* entryName, CDllBinding* binding);

// A filled slot gives 1 at once. Otherwise the library (libraryName when the
// binding has no name yet) is loaded and the entry stored; 0 leaves the slot
// empty (always 0 without a slot).
[[nodiscard]] BOOL BindLibraryEntry(const char* libraryName, FARPROC* slot, uint16_t ordinal,
                                    CDllBinding* binding);
[[nodiscard]] BOOL BindDllProcByName(const char* libraryName, FARPROC* slot, const char* entryName,
                                     CDllBinding* binding);
// Frees the library held (its cached entries forgotten first), then stores the
// name and loads it; the result of LoadHelperDll.
BOOL RebindLibrary(const char* newName, CDllBinding* binding);
// Frees the library and forgets its entries; 1.
BOOL FreeBoundLibrary(CDllBinding* binding);

// The library from the configured library directory (when private), else from the
// program's directory, else by bare name; 0 when none loaded.
[[nodiscard]] HINSTANCE LoadLibraryFromIniDirectory(const char* fileName);

// Whether a directory is named independently of the current drive and directory
// ("X:\...").
[[nodiscard]] bool IsFullDirectory(const char* directory);
// directory, "\" unless it ends with one, and the file name; empty when the directory is
// not a full one.
[[nodiscard]] std::string PathInDirectory(const std::string& directory, const std::string& file);
// The directory of the program's own file (no trailing "\"); empty when unknown.
[[nodiscard]] std::string ProgramDirectory();
// The file from that one directory alone, with the critical-error box suppressed; 0 when
// the directory is not a full one, the file is not there, or it did not load.
[[nodiscard]] HINSTANCE LoadLibraryFromDirectory(const std::string& directory,
                                                 const std::string& file);

}  // namespace foundation
