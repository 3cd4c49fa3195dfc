// Binding of optional helper libraries and their entries. A feature keeps one
// binding per library and a slot per entry it calls; a library that cannot be
// loaded leaves the slots empty, the feature does nothing, and the next use tries
// again. Helper libraries are looked for in the configured library directory of
// onx.ini, then in the program's directory and the Windows directories along the
// program's PATH, then by bare name; never in the current directory, which is
// usually a drawing's folder.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace foundation {

class CLibraryBinding {
 public:
  explicit CLibraryBinding(const char* fileName = nullptr) : m_fileName(fileName ? fileName : "") {}
  CLibraryBinding(const CLibraryBinding&) = delete;
  CLibraryBinding& operator=(const CLibraryBinding&) = delete;
  // The library stays loaded until FreeBoundLibrary: the program frees its
  // bindings before it ends.
  virtual ~CLibraryBinding() = default;
  // Forgets every entry point taken from the library, which is about to go.
  virtual void ForgetEntries() {}

  HINSTANCE m_module = 0;  // 0 while not loaded
  std::string m_fileName;
};

// Loads the binding's library once, with the critical-error box suppressed.
[[nodiscard]] BOOL LoadHelperDll(CLibraryBinding* binding);
// The entry of the loaded library, or null.
FARPROC GetDllProcByOrdinal(uint16_t ordinal, CLibraryBinding* binding);

// A filled slot gives 1 at once. Otherwise the library (libraryName when the
// binding has no name yet) is loaded and the entry stored; 0 leaves the slot
// empty.
[[nodiscard]] BOOL BindLibraryEntry(const char* libraryName, FARPROC* slot, uint16_t ordinal,
                                    CLibraryBinding* binding);
// Frees the loaded library (forgetting its entries), then loads newName.
BOOL UnbindLibrary(const char* newName, CLibraryBinding* binding);
// Frees the library and forgets its entries; 1.
BOOL FreeBoundLibrary(CLibraryBinding* binding);

// The library from [Inkstra 4.1] Libraries of onx.ini, else from the search path;
// 0 when neither load succeeded.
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
