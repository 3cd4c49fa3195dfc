/*
 * Forwards calls to the entries of a dynamically loaded library, looking up an address when it is
 * first needed. An ordinal wrapper goes through Bound, which finds the ordinal's slot in the
 * binding, has the address put there and casts it to the wrapper's function type. The virtual
 * vector functions work the same way through BoundByName, with named slots in a binding that the
 * caller supplies. Unless given another binding, the ordinal wrappers share the one from
 * TranslatorLibrary, whose library an exit handler frees.
 */
#include "translate/translatorlibrary.h"

#include <cstdlib>

namespace translate {
namespace {

// The ordinals of the library in the order of their slots.
constexpr uint16_t kOrdinals[] = {
    KMORD_OPEN_TRANSLATION,
    KMORD_CLOSE_TRANSLATION,
    KMORD_SETTINGS_LOCATION,
    KMORD_MESSAGE_HOOK,
    KMORD_SET_PROGRESS,
    KMORD_HELP_DIRECTORY,
    KMORD_ERROR_BOX,
    KMORD_PROGRESS_FUNCTION,
    KMORD_IMPORT_DEFAULTS,
    KMORD_IDENTITY,
    KMORD_ROTATE,
    KMORD_SCALE,
    KMORD_TRANSLATE,
    KMORD_TRANSFORM_POINTS,
    KMORD_TRANSFORM_VECTORS,
    KMORD_COMPOSE_TRANSFORM,
    KMORD_CONVERT_STRING,
    KMORD_NODE_COUNT,
    KMORD_ENUM_NODES,
    KMORD_INCLUDE_FILE,
    KMORD_FONT_REQUEST,
    KMORD_BEST_FONT,
};
// Slot uses a position in this table as an index into entries, so the table may not outgrow the
// array: 22 ordinals now take slots 0 to 21 of 26. An ordinal without a line here gets a null
// slot, and its wrapper behaves as if the library were missing.
static_assert(sizeof kOrdinals / sizeof kOrdinals[0] <= CTranslatorLibraryBinding::kEntries);

// The entry of the ordinal, bound on first use; null without the library or the entry.
template <class F>
F Bound(uint16_t ordinal, CTranslatorLibraryBinding* binding) {
  if (!binding) return nullptr;
  FARPROC* slot = binding->Slot(ordinal);
  if (!slot || !foundation::BindLibraryEntry(kTranslatorLibraryFile, slot, ordinal, binding))
    return nullptr;
  // The cast is unchecked: F has to be the exact signature and calling convention of the entry
  // behind this ordinal, since a mismatch compiles and then breaks the call.
  return reinterpret_cast<F>(*slot);
}

// The slot is a reference into the binding itself, so an address found once is kept there and is
// cleared together with the binding's other entries.
template <class F>
F BoundByName(FARPROC& slot, const char* name, CVirtualVectorBinding* binding) {
  if (!binding || !foundation::BindDllProcByName(kTranslatorLibraryFile, &slot, name, binding))
    return nullptr;
  return reinterpret_cast<F>(slot);
}

void FreeAtExit() {
  foundation::FreeBoundLibrary(&TranslatorLibrary());
}

}  // namespace

// Addresses are good only while the library stays loaded, so all 26 slots are emptied together;
// one left behind could send a later call into unmapped code.
void CTranslatorLibraryBinding::ClearEntryCache() {
  for (FARPROC& e : entries) e = nullptr;
}

// A linear search: KMORD_SETTINGS_LOCATION, third in the table, gives &entries[2]. The pointer
// leads into this object and lives no longer than it does.
FARPROC* CTranslatorLibraryBinding::Slot(uint16_t ordinal) {
  for (size_t i = 0; i < sizeof kOrdinals / sizeof kOrdinals[0]; ++i)
    if (kOrdinals[i] == ordinal) return &entries[i];
  return nullptr;
}

CTranslatorLibraryBinding& TranslatorLibrary() {
  // Initialised once, on the first call, which also registers the exit handler. The object is held
  // by pointer and not deleted, so no static destructor takes it away before FreeAtExit asks for
  // it.
  static CTranslatorLibraryBinding* s_binding = [] {
    std::atexit(&FreeAtExit);
    return new CTranslatorLibraryBinding();
  }();
  return *s_binding;
}

// Leaves the binding alone, so bound addresses stay usable and the wrappers can still be called
// afterwards.
int16_t ReleaseTranslatorLibrary(CTranslatorLibraryBinding*) {
  return 0;
}

uint16_t OpenTranslation(int16_t mode, const char* fileName, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmOpenTranslationProc>(KMORD_OPEN_TRANSLATION, binding);
  return f ? f(mode, fileName) : 0;
}

int16_t CloseTranslation(uint16_t translation, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmCloseTranslationProc>(KMORD_CLOSE_TRANSLATION, binding);
  return f ? f(translation) : 0;
}

int16_t SetTranslatorSettingsLocation(const char* profileFile, const char* section,
                                      const char* helpKey, const char* librariesKey,
                                      CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmSettingsLocationProc>(KMORD_SETTINGS_LOCATION, binding);
  return f ? f(profileFile, section, helpKey, librariesKey) : 0;
}

int16_t SetTranslatorMessageHook(KmMessageProc hook, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmMessageHookProc>(KMORD_MESSAGE_HOOK, binding);
  return f ? f(hook) : 0;
}

int16_t SetTranslatorProgress(int16_t interval, int32_t total, KmProgressProc callback,
                              CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmSetProgressProc>(KMORD_SET_PROGRESS, binding);
  return f ? f(interval, total, callback) : 0;
}

// Without the entry the buffer is left untouched, without even a terminating zero, so a caller
// that reads it regardless must set it first.
int16_t GetTranslatorHelpDirectory(char* buffer, int16_t size, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmHelpDirectoryProc>(KMORD_HELP_DIRECTORY, binding);
  return f ? f(buffer, size) : 0;
}

int16_t ShowTranslatorErrorBox(uint16_t owner, const char* text, int16_t helpContext, int16_t style,
                               const char* helpFile, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmErrorBoxProc>(KMORD_ERROR_BOX, binding);
  return f ? f(owner, text, helpContext, style, helpFile) : 0;
}

KmProgressProc GetTranslatorProgressFunction(CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmProgressFunctionProc>(KMORD_PROGRESS_FUNCTION, binding);
  return f ? f() : nullptr;
}

int16_t InitImportAttributes(uint8_t* record, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmImportDefaultsProc>(KMORD_IMPORT_DEFAULTS, binding);
  return f ? f(record) : 0;
}

// The result of the matrix wrappers tells only whether the call was made: 1 after calling the
// entry, whose own result is not used, and 0 when it could not be bound.
int16_t MatrixIdentity(KmMatrix* matrix, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmIdentityProc>(KMORD_IDENTITY, binding);
  if (!f) return 0;
  f(matrix);
  return 1;
}

int16_t MatrixRotate(KmMatrix* matrix, double degrees, double centreX, double centreY,
                     CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmRotateProc>(KMORD_ROTATE, binding);
  if (!f) return 0;
  f(matrix, degrees, centreX, centreY);
  return 1;
}

int16_t MatrixScale(KmMatrix* matrix, double sx, double sy, double centreX, double centreY,
                    CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmScaleProc>(KMORD_SCALE, binding);
  if (!f) return 0;
  f(matrix, sx, sy, centreX, centreY);
  return 1;
}

int16_t MatrixTranslate(KmMatrix* matrix, double x, double y, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmTranslateProc>(KMORD_TRANSLATE, binding);
  if (!f) return 0;
  f(matrix, x, y);
  return 1;
}

int16_t MatrixTransformPoints(const KmMatrix* matrix, double* pairs, int16_t count,
                              CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmTransformPairsProc>(KMORD_TRANSFORM_POINTS, binding);
  if (!f) return 0;
  f(matrix, pairs, count);
  return 1;
}

// Shares its function type with the points version, so the ordinal alone chooses the entry; mixing
// up the two would compile without complaint.
int16_t MatrixTransformVectors(const KmMatrix* matrix, double* pairs, int16_t count,
                               CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmTransformPairsProc>(KMORD_TRANSFORM_VECTORS, binding);
  if (!f) return 0;
  f(matrix, pairs, count);
  return 1;
}

int16_t MatrixComposeElementTransform(KmMatrix* matrix, const uint8_t* elementTransform,
                                      CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmComposeTransformProc>(KMORD_COMPOSE_TRANSFORM, binding);
  if (!f) return 0;
  f(matrix, elementTransform);
  return 1;
}

int16_t ConvertTranslatorString(char* destination, const char* source, int16_t length,
                                CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmConvertStringProc>(KMORD_CONVERT_STRING, binding);
  return f ? f(destination, source, length) : 0;
}

int16_t GetVectorNodeCount(uint16_t vector, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmNodeCountProc>(KMORD_NODE_COUNT, binding);
  return f ? f(vector) : 0;
}

int16_t EnumVectorNodes(uint16_t vector, int32_t position, KmNodeProc callback, void* data,
                        CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmEnumNodesProc>(KMORD_ENUM_NODES, binding);
  return f ? f(vector, position, callback, data) : 0;
}

int16_t IncludeImportFile(uint16_t exchangeBlock, const char* fileName,
                          CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmIncludeFileProc>(KMORD_INCLUDE_FILE, binding);
  return f ? f(exchangeBlock, fileName) : 0;
}

int16_t PrepareFontRequest(int16_t value, void* request, CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmFontRequestProc>(KMORD_FONT_REQUEST, binding);
  return f ? f(value, request) : 0;
}

int16_t PickBestFont(const void* request, const void* fonts, int16_t count, int16_t one,
                     CTranslatorLibraryBinding* binding) {
  auto f = Bound<KmBestFontProc>(KMORD_BEST_FONT, binding);
  // 0 is a valid index, the first font, so a missing entry needs a negative answer to keep it
  // apart from a match.
  return f ? f(request, fonts, count, one) : -1;
}

uint16_t NewVirtualVector(int16_t nodeSize, int16_t zero1, int16_t zero2,
                          CVirtualVectorBinding* binding) {
  // Has to come before the next line, which already reaches into the binding for its slot; the
  // null test in BoundByName would be too late. The two functions below do the same.
  if (!binding) return 0;
  auto f = BoundByName<NewVirtualVectorProc>(binding->newVector, KM_NEW_VIRTUAL_VECTOR, binding);
  return f ? f(nodeSize, zero1, zero2) : 0;
}

int16_t AddVectorNode(uint16_t vector, const void* node, CVirtualVectorBinding* binding) {
  if (!binding) return 0;
  auto f = BoundByName<AddVectorNodeProc>(binding->addNode, KM_ADD_VECTOR_NODE, binding);
  return f ? f(vector, node) : 0;
}

int16_t FreeVirtualVector(uint16_t vector, CVirtualVectorBinding* binding) {
  if (!binding) return 0;
  auto f = BoundByName<FreeVirtualVectorProc>(binding->freeVector, KM_FREE_VIRTUAL_VECTOR, binding);
  return f ? f(vector) : 0;
}

}  // namespace translate
