/*
 * Calls into helper libraries loaded at run time: translator modules, the filter library and
 * graphics filters. A wrapper picks the cache slot of its entry in the binding, has BoundOrdinal
 * or BoundName fill that slot, and calls through the typed pointer that comes back. A null binding
 * or an entry that cannot be bound gives a null pointer, which the wrapper turns into 0. The
 * bindings hold the slots, so one binding object should serve a whole sequence of calls, such as
 * begin and finish of a job.
 */
#include "translate/translatormodules.h"

#include <cstring>

namespace translate {
namespace {

// The module's own file name is what its binding loads.
template <class F>
F BoundOrdinal(FARPROC* slot, uint16_t ordinal, foundation::CDllBinding* binding,
               const char* libraryName) {
  // The null tests come first because the callers pass a null slot for a null binding or an
  // ordinal without a slot; the bind call is then not reached.
  if (!slot || !binding || !foundation::BindLibraryEntry(libraryName, slot, ordinal, binding))
    return nullptr;
  return reinterpret_cast<F>(*slot);
}

// Only the binding is tested here: the callers take the slot from that same binding, so the slot
// is null exactly when the binding is.
template <class F>
F BoundName(FARPROC* slot, const char* name, CGraphicsFilterBinding* binding) {
  if (!binding || !foundation::BindDllProcByName(nullptr, slot, name, binding)) return nullptr;
  return reinterpret_cast<F>(*slot);
}

// Ordinals count from 1 and the array from 0, so ordinal 6 uses entries[5]. Ordinal 0 or 9 gives
// null, which BoundOrdinal answers with a null function.
FARPROC* ModuleSlot(uint16_t ordinal, CTranslatorModuleBinding* binding) {
  return binding && ordinal >= 1 && ordinal <= CTranslatorModuleBinding::kEntries
             ? &binding->entries[ordinal - 1]
             : nullptr;
}

// The position in this table is the index into the filter library's entries. The ordinals are not
// consecutive, so they cannot serve as indexes; a further ordinal needs a line here and must stay
// within kEntries.
constexpr uint16_t kFilterOrdinals[] = {FLTORD_LOG_CALLBACK, FLTORD_FIRST_FILTER,
                                        FLTORD_NEXT_FILTER, FLTORD_MESSAGE_FORMAT};

// Indexes into CGraphicsFilterBinding::entries. Two entry names must not share an index, or one
// would be called through the other's pointer.
enum { SLOT_CREATE, SLOT_DESTROY, SLOT_EDIT, SLOT_IMPORT };

std::string Field(const uint8_t* p, size_t width) {
  // The width is tested before the byte is read, so a field filled to its last byte without a
  // terminator gives its full width and the next field is not touched.
  size_t n = 0;
  while (n < width && p[n]) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

// The pointers lead into the loaded library and mean nothing once it is unloaded; cleared, they
// are resolved anew by the next call.
void CTranslatorModuleBinding::ClearEntryCache() {
  for (FARPROC& e : entries) e = nullptr;
}

int16_t GetModuleFormatCount(CTranslatorModuleBinding* binding) {
  auto f = BoundOrdinal<KmxFormatCountProc>(ModuleSlot(KMXORD_FORMAT_COUNT, binding),
                                            KMXORD_FORMAT_COUNT, binding, nullptr);
  return f ? f() : 0;
}

int16_t GetModuleFormat(int16_t index, uint8_t* formatRecord, CTranslatorModuleBinding* binding) {
  auto f = BoundOrdinal<KmxGetFormatProc>(ModuleSlot(KMXORD_GET_FORMAT, binding), KMXORD_GET_FORMAT,
                                          binding, nullptr);
  return f ? f(index, formatRecord) : 0;
}

int16_t BeginModuleTranslation(uint16_t exchangeBlock, uint16_t* jobValue, KmxJobEntry* jobEntry,
                               uint16_t translation, int16_t format, uint16_t instance,
                               int16_t zero1, int16_t zero2, CTranslatorModuleBinding* binding) {
  auto f =
      BoundOrdinal<KmxBeginProc>(ModuleSlot(KMXORD_BEGIN, binding), KMXORD_BEGIN, binding, nullptr);
  return f ? f(exchangeBlock, jobValue, jobEntry, translation, format, instance, zero1, zero2) : 0;
}

// jobValue is the value that BeginModuleTranslation filled in through its pointer, not that
// function's return value.
int16_t FinishModuleTranslation(uint16_t jobValue, int16_t format,
                                CTranslatorModuleBinding* binding) {
  auto f = BoundOrdinal<KmxFinishProc>(ModuleSlot(KMXORD_FINISH, binding), KMXORD_FINISH, binding,
                                       nullptr);
  return f ? f(jobValue, format) : 0;
}

int16_t ModuleOptions(uint8_t* formatRecord, int16_t mode, void* buffer,
                      CTranslatorModuleBinding* binding) {
  auto f = BoundOrdinal<KmxOptionsProc>(ModuleSlot(KMXORD_OPTIONS, binding), KMXORD_OPTIONS,
                                        binding, nullptr);
  return f ? f(formatRecord, mode, buffer) : 0;
}

void CFilterLibraryBinding::ClearEntryCache() {
  for (FARPROC& e : entries) e = nullptr;
}

// Gives null for an ordinal outside kFilterOrdinals, which the callers pass on and BoundOrdinal
// turns into a failed binding.
FARPROC* CFilterLibraryBinding::Slot(uint16_t ordinal) {
  for (size_t i = 0; i < sizeof kFilterOrdinals / sizeof kFilterOrdinals[0]; ++i)
    if (kFilterOrdinals[i] == ordinal) return &entries[i];
  return nullptr;
}

int16_t SetFilterLogCallback(const char* directory, FilterLogProc log,
                             CFilterLibraryBinding* binding) {
  auto f = BoundOrdinal<FltLogCallbackProc>(binding ? binding->Slot(FLTORD_LOG_CALLBACK) : nullptr,
                                            FLTORD_LOG_CALLBACK, binding, kFilterLibraryFile);
  return f ? f(directory, log) : 0;
}

int16_t FindFirstFilter(uint8_t* info, int16_t zero, CFilterLibraryBinding* binding) {
  // Cleared before the binding is tried, so that a failed bind leaves an empty record and not the
  // text of an earlier filter.
  if (info) std::memset(info, 0, kFilterInfoBytes);
  auto f = BoundOrdinal<FltFilterInfoProc>(binding ? binding->Slot(FLTORD_FIRST_FILTER) : nullptr,
                                           FLTORD_FIRST_FILTER, binding, kFilterLibraryFile);
  return f ? f(info, zero) : 0;
}

int16_t FindNextFilter(uint8_t* info, int16_t zero, CFilterLibraryBinding* binding) {
  if (info) std::memset(info, 0, kFilterInfoBytes);
  auto f = BoundOrdinal<FltFilterInfoProc>(binding ? binding->Slot(FLTORD_NEXT_FILTER) : nullptr,
                                           FLTORD_NEXT_FILTER, binding, kFilterLibraryFile);
  return f ? f(info, zero) : 0;
}

int16_t GetFilterMessageFormat(int16_t code, char* buffer, CFilterLibraryBinding* binding) {
  auto f =
      BoundOrdinal<FltMessageFormatProc>(binding ? binding->Slot(FLTORD_MESSAGE_FORMAT) : nullptr,
                                         FLTORD_MESSAGE_FORMAT, binding, kFilterLibraryFile);
  return f ? f(code, buffer) : 0;
}

FilterInfoRecord ReadFilterInfoRecord(const uint8_t* info) {
  FilterInfoRecord r;
  if (!info) return r;
  // A field's width is the distance to the next field's offset, so this relies on description,
  // extension, file name and flags lying one after the other in that order.
  r.description = Field(info + FIR_DESCRIPTION, FIR_EXTENSION - FIR_DESCRIPTION);
  r.extension = Field(info + FIR_EXTENSION, FIR_FILE - FIR_EXTENSION);
  r.fileName = Field(info + FIR_FILE, FIR_FLAGS - FIR_FILE);
  r.flags = info[FIR_FLAGS];
  return r;
}

void CGraphicsFilterBinding::ClearEntryCache() {
  for (FARPROC& e : entries) e = nullptr;
}

// The answer is 16 bits wide, and 0 also stands for an entry that could not be bound, so test it
// before passing a setup to EditFilterSetup or DestroyFilterSetup.
uint16_t CreateFilterSetup(uint16_t instance, int16_t zero1, int16_t zero2, const char* title,
                           const char* prefix, CGraphicsFilterBinding* binding) {
  auto f = BoundName<FltCreateSetupProc>(binding ? &binding->entries[SLOT_CREATE] : nullptr,
                                         FLT_CREATE_SETUP, binding);
  return f ? f(instance, zero1, zero2, title, prefix) : 0;
}

int16_t EditFilterSetup(uint16_t setup, int16_t zero1, int16_t zero2, HWND owner,
                        CGraphicsFilterBinding* binding) {
  auto f = BoundName<FltEditSetupProc>(binding ? &binding->entries[SLOT_EDIT] : nullptr,
                                       FLT_EDIT_SETUP, binding);
  return f ? f(setup, zero1, zero2, owner) : 0;
}

int16_t DestroyFilterSetup(uint16_t setup, CGraphicsFilterBinding* binding) {
  auto f = BoundName<FltDestroySetupProc>(binding ? &binding->entries[SLOT_DESTROY] : nullptr,
                                          FLT_DESTROY_SETUP, binding);
  return f ? f(setup) : 0;
}

int16_t FilterImportFile(int16_t zero1, int16_t zero2, const char* outputFilter,
                         const char* outputFile, const char* sourceFile,
                         FilterImportRequest* request, CGraphicsFilterBinding* binding) {
  auto f = BoundName<FltImportFileProc>(binding ? &binding->entries[SLOT_IMPORT] : nullptr,
                                        FLT_IMPORT_FILE, binding);
  return f ? f(zero1, zero2, outputFilter, outputFile, sourceFile, request) : 0;
}

}  // namespace translate
