// What the fuzz targets of the outside modules share: the module loaded once for the whole
// run, as the program keeps its translators loaded, and the input written as a file of
// drive C that the module reads as the program hands it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "win/windows.h"

namespace outsidefuzz {

// The module of the program's folder, loaded (a target keeps it for the run); traps when it
// cannot be loaded. Every drive of a fuzz run lies in its throwaway home, so the module is
// loaded from a copy on drive C.
inline HINSTANCE Module(const char* fileName) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(fuzzkit::Home()) / "drive_c" / "MODULES";
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::copy_file(fs::read_symlink("/proc/self/exe", ec).parent_path() / fileName, folder / fileName,
                fs::copy_options::overwrite_existing, ec);
  FUZZ_CHECK(!ec);
  const HINSTANCE module = LoadLibrary((std::string("C:\\MODULES\\") + fileName).c_str());
  FUZZ_CHECK(module > 31);
  return module;
}

template <class F>
F Entry(HINSTANCE module, uint16_t ordinal) {
  const FARPROC p = GetProcAddress(module, MAKEINTRESOURCE(ordinal));
  FUZZ_CHECK(p != nullptr);
  return reinterpret_cast<F>(p);
}

template <class F>
F Named(HINSTANCE module, const char* name) {
  const FARPROC p = GetProcAddress(module, name);
  FUZZ_CHECK(p != nullptr);
  return reinterpret_cast<F>(p);
}

// The bytes as the file named (a DOS name), gone again when the object goes.
class InputFile {
 public:
  InputFile(const char* dosName, const void* data, size_t size) : m_name(dosName) {
    OFSTRUCT of{};
    const HFILE file = OpenFile(m_name, &of, OF_CREATE | OF_WRITE);
    FUZZ_CHECK(file != HFILE_ERROR);
    FUZZ_CHECK(size == 0 || _lwrite(file, data, UINT(size)) == UINT(size));
    _lclose(file);
  }
  ~InputFile() {
    OFSTRUCT of{};
    OpenFile(m_name, &of, OF_DELETE);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

 private:
  const char* m_name;
};

}  // namespace outsidefuzz
