// The translator modules (*.KMX, bound by ordinal), the filter library FILTERS.DLL
// (by ordinal) and the graphics filters (*.FLT, by entry name). A module or filter
// binding keeps the module's file name; the filter library passes its literal name.
// As with every helper library, a missing component or entry answers 0 without a
// message and is looked for again on the next call.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/libbinding.h"
#include "platform/outside/translator.h"

namespace translate {

// One translator module: 8 cached entries, one per ordinal 1 to 8 (the module
// exports 1, 2, 3, 4 and 6).
class CTranslatorModuleBinding : public foundation::CDllBinding {
 public:
  static constexpr int kEntries = 8;
  explicit CTranslatorModuleBinding(const char* fileName = nullptr) : CDllBinding(fileName) {}
  ~CTranslatorModuleBinding() override { foundation::FreeBoundLibrary(this); }
  void ClearEntryCache() override;

  FARPROC entries[kEntries] = {};
};

// Ordinal 1: the number of formats of the module.
int16_t GetModuleFormatCount(CTranslatorModuleBinding* binding);
// Ordinal 2: fills the format record (kFormatRecordBytes) of the 0-based format.
int16_t GetModuleFormat(int16_t index, uint8_t* formatRecord, CTranslatorModuleBinding* binding);
// Ordinal 3: begins a translation; the module fills the job value and entry.
int16_t BeginModuleTranslation(uint16_t exchangeBlock, uint16_t* jobValue, KmxJobEntry* jobEntry,
                               uint16_t translation, int16_t format, uint16_t instance,
                               int16_t zero1, int16_t zero2, CTranslatorModuleBinding* binding);
// Ordinal 4: finishes the job.
int16_t FinishModuleTranslation(uint16_t jobValue, int16_t format,
                                CTranslatorModuleBinding* binding);
// Ordinal 6: the options (KMXOPT_SIZE, KMXOPT_DIALOG).
int16_t ModuleOptions(uint8_t* formatRecord, int16_t mode, void* buffer,
                      CTranslatorModuleBinding* binding);

// The filter library: 8 cached entries (ordinals 2, 5, 6, 9).
inline constexpr const char* kFilterLibraryFile = "FILTERS.DLL";
class CFilterLibraryBinding : public foundation::CDllBinding {
 public:
  static constexpr int kEntries = 8;
  explicit CFilterLibraryBinding(const char* fileName = kFilterLibraryFile)
      : CDllBinding(fileName) {}
  ~CFilterLibraryBinding() override { foundation::FreeBoundLibrary(this); }
  void ClearEntryCache() override;
  FARPROC* Slot(uint16_t ordinal);

  FARPROC entries[kEntries] = {};
};

// Ordinal 2: the directory of the filters and the callback of their log lines.
int16_t SetFilterLogCallback(const char* directory, FilterLogProc log,
                             CFilterLibraryBinding* binding);
// Ordinals 5 and 6: the first and the next installed filter into the record
// (kFilterInfoBytes), zero-filled before each call; not 0 when one was found.
int16_t FindFirstFilter(uint8_t* info, int16_t zero, CFilterLibraryBinding* binding);
int16_t FindNextFilter(uint8_t* info, int16_t zero, CFilterLibraryBinding* binding);
// Ordinal 9: the message format of a code into the buffer.
int16_t GetFilterMessageFormat(int16_t code, char* buffer, CFilterLibraryBinding* binding);

// What a filter library lists of one filter (FilterInfoRecord).
struct FilterInfoRecord {
  std::string description;
  std::string extension;
  std::string fileName;
  uint8_t flags = 0;
  bool Exports() const { return flags & FIRFLAG_EXPORTS; }
  bool HasSetupDialog() const { return flags & FIRFLAG_SETUP_DIALOG; }
};
// The record's text fields up to their terminator or their width.
FilterInfoRecord ReadFilterInfoRecord(const uint8_t* info);

// One graphics filter: 8 cached entries, of which the four names are used.
class CGraphicsFilterBinding : public foundation::CDllBinding {
 public:
  static constexpr int kEntries = 8;
  explicit CGraphicsFilterBinding(const char* fileName = nullptr) : CDllBinding(fileName) {}
  ~CGraphicsFilterBinding() override { foundation::FreeBoundLibrary(this); }
  void ClearEntryCache() override;

  FARPROC entries[kEntries] = {};
};

uint16_t CreateFilterSetup(uint16_t instance, int16_t zero1, int16_t zero2, const char* title,
                           const char* prefix, CGraphicsFilterBinding* binding);
int16_t EditFilterSetup(uint16_t setup, int16_t zero1, int16_t zero2, HWND owner,
                        CGraphicsFilterBinding* binding);
int16_t DestroyFilterSetup(uint16_t setup, CGraphicsFilterBinding* binding);
int16_t FilterImportFile(int16_t zero1, int16_t zero2, const char* outputFilter,
                         const char* outputFile, const char* sourceFile,
                         FilterImportRequest* request, CGraphicsFilterBinding* binding);

}  // namespace translate
