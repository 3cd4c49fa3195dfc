// The translator list: every format the program can import or export is one entry of the
// process-wide list in the translation settings, built the first time an Import or Export
// file dialog opens and kept until exit. The module translators come from the *.KMX files of
// the libraries directory (or the program's own), asked for their formats or taken from the
// cached list of section [Brellan 4.1] while the files are the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "translate/helperdll.h"
#include "translate/translationstatus.h"
#include "win/windows.h"

namespace document {
class CPage;
}

namespace translate {

// The bits of an entry's flags.
enum : uint32_t {
  TRANSLATOR_EXPORTS = 0x10000,
  TRANSLATOR_IMPORTS = 0x20000,
  TRANSLATOR_OPTIONS = 0x100000,
  TRANSLATOR_LISTED = 0x200000,
  TRANSLATOR_TEXT = 0x400000,
};
// The kinds of entry.
enum : int16_t {
  TRANSLATORKIND_OTHER = 0,
  TRANSLATORKIND_MODULE = 2,
  TRANSLATORKIND_FILTER = 4,
};

// A module format's flag byte in an entry's flags, and back: bits 0, 1, 2, 6 and 7 stay,
// bit 3 becomes 0x40000, bit 4 0x80000 and bit 5 (options) 0x100000.
uint32_t EntryFlagsOfModuleFlags(uint8_t moduleFlags);
uint8_t ModuleFlagsOfEntryFlags(uint32_t flags);

class CTranslatorEntry {
 public:
  // Listed and valid when a description, an extension and flags are given; the extension is
  // kept in upper case.
  CTranslatorEntry(const std::string& description, const std::string& extension, uint32_t flags,
                   int16_t kind = TRANSLATORKIND_OTHER);
  virtual ~CTranslatorEntry();
  CTranslatorEntry(const CTranslatorEntry&) = delete;
  CTranslatorEntry& operator=(const CTranslatorEntry&) = delete;

  // mode bit 0 set for export; the base has no options (0).
  virtual int16_t ShowOptions(int16_t mode, HWND owner);
  bool IsValid() const { return valid != 0; }
  // Exports the page into the file; the base exports nothing (0).
  virtual int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                         int16_t value2);
  // A new page with the imported symbols in one layer; the base imports nothing.
  virtual std::unique_ptr<document::CPage> Import(const char* fileName);

  // The progress of the translator's runs.
  TranslationStatus status;
  std::string description;
  std::string extension;
  uint32_t flags = 0;
  int16_t kind = TRANSLATORKIND_OTHER;
  int16_t valid = 0;
};

// A format of a translator module.
class CModuleTranslator : public CTranslatorEntry {
 public:
  CModuleTranslator(const std::string& description, const std::string& extension, uint32_t flags,
                    const std::string& modulePath, int16_t formatNumber);
  int16_t ShowOptions(int16_t mode, HWND owner) override;
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;
  std::unique_ptr<document::CPage> Import(const char* fileName) override;

  std::string modulePath;
  int16_t formatNumber = 0;
};

// The translator format record (kFormatRecordBytes) of a module entry.
void FillFormatRecord(uint8_t* record, const CModuleTranslator& entry, uint16_t instance = 0);

// One line of the cached module list: "path,extension,description,flags,number". The path is
// the first field and flags and number the last two, so that a description may hold commas.
struct ModuleCacheLine {
  std::string path;
  std::string extension;
  std::string description;
  uint32_t flags = 0;
  int16_t number = 0;
};
// False for a line that is not one (too few fields, a number that is not one, a field longer
// than its record allows).
bool ParseModuleCacheLine(const std::string& line, ModuleCacheLine& out);
std::string FormatModuleCacheLine(const CModuleTranslator& entry);

// Builds the list once (nothing when it holds entries): the module translators (with
// enableAlternates every module format, " (onx)" added but to CDR and PLT; otherwise only
// those of CDR and PLT), then the program's own drawing translators (mode bit 0 leaves out
// the three of IK4).
void BuildTranslatorList(int16_t mode, int16_t enableAlternates, CTranslationSettings& settings);
// Frees every entry and the type lists.
void ClearTranslatorList(CTranslationSettings& settings);
// "EXT - description" of every listed entry that imports (exports), in list order.
const std::vector<std::string>& GetImportTypeList(CTranslationSettings& settings);
const std::vector<std::string>& GetExportTypeList(CTranslationSettings& settings);
// The first entry of the description whose flags share a bit with highMask (high word) or
// lowMask (low word); -1 when none.
int16_t FindTranslator(const std::string& description, uint16_t highMask, uint16_t lowMask,
                       const CTranslationSettings& settings);
CTranslatorEntry* TranslatorAt(int16_t index, const CTranslationSettings& settings);
bool HasOptions(int16_t index, const CTranslationSettings& settings);
// Marks the settings changed and shows the entry's options; its answer.
int16_t ShowTranslatorOptions(int16_t index, int16_t mode, HWND owner,
                              CTranslationSettings& settings);
// Writes the module entries into [Brellan 4.1] of the profile file: "KMX"n lines and VNum.
void SaveModuleFormatList(CTranslationSettings& settings);

}  // namespace translate
