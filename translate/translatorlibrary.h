// The translator library KELMORA.DLL, reached through one process-wide binding of
// its ordinals, and the three point-vector entries that the vector export binds by
// name. Every wrapper loads the library, binds its entry once and calls it with the
// arguments unchanged; a missing library or entry makes it answer 0 (a null address,
// handle or count) without a message, and the next call looks for it again.
#pragma once

#include <cstdint>

#include "foundation/libbinding.h"
#include "platform/outside/translator.h"

namespace translate {

inline constexpr const char* kTranslatorLibraryFile = "KELMORA.DLL";

// The binding of the library's ordinals: 26 cached entries.
class CTranslatorLibraryBinding : public foundation::CDllBinding {
 public:
  static constexpr int kEntries = 26;
  explicit CTranslatorLibraryBinding(const char* fileName = kTranslatorLibraryFile)
      : CDllBinding(fileName) {}
  void ClearEntryCache() override;
  // The slot of an ordinal of the library; null for an ordinal it does not have.
  FARPROC* Slot(uint16_t ordinal);

  FARPROC entries[kEntries] = {};
};

// The process-wide binding (the program frees it at exit).
CTranslatorLibraryBinding& TranslatorLibrary();
// The library's release at the end of an import, an export or an options command:
// the library stays loaded until the program ends; 0.
int16_t ReleaseTranslatorLibrary(CTranslatorLibraryBinding* binding = &TranslatorLibrary());

// Ordinal 9: a translation of the mode (KMMODE_IMPORT, KMMODE_EXPORT) on the file.
uint16_t OpenTranslation(int16_t mode, const char* fileName,
                         CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 11: not 0 when the translation ended well.
int16_t CloseTranslation(uint16_t translation,
                         CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 158: where the library finds its settings.
int16_t SetTranslatorSettingsLocation(const char* profileFile, const char* section,
                                      const char* helpKey, const char* librariesKey,
                                      CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 157: the callback through which the library shows its messages.
int16_t SetTranslatorMessageHook(KmMessageProc hook,
                                 CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 150: (interval, total, callback); (0, 0, null) removes it.
int16_t SetTranslatorProgress(int16_t interval, int32_t total, KmProgressProc callback,
                              CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 151: the help directory into the buffer.
int16_t GetTranslatorHelpDirectory(char* buffer, int16_t size,
                                   CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 156: the library's error box.
int16_t ShowTranslatorErrorBox(uint16_t owner, const char* text, int16_t helpContext, int16_t style,
                               const char* helpFile,
                               CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 155: the library's progress function (done, total).
KmProgressProc GetTranslatorProgressFunction(
    CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 86: the import attribute record (kImportAttributeRecordBytes) with defaults.
int16_t InitImportAttributes(uint8_t* record,
                             CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinals 32, 34, 35, 36, 37, 38 and 30: matrices. Without the library the matrix is
// left as it was.
int16_t MatrixIdentity(KmMatrix* matrix, CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixRotate(KmMatrix* matrix, double degrees, double centreX, double centreY,
                     CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixScale(KmMatrix* matrix, double sx, double sy, double centreX, double centreY,
                    CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixTranslate(KmMatrix* matrix, double x, double y,
                        CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixTransformPoints(const KmMatrix* matrix, double* pairs, int16_t count,
                              CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixTransformVectors(const KmMatrix* matrix, double* pairs, int16_t count,
                               CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t MatrixComposeElementTransform(KmMatrix* matrix, const uint8_t* elementTransform,
                                      CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 58: (destination, source, length).
int16_t ConvertTranslatorString(char* destination, const char* source, int16_t length,
                                CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinals 81 and 79: the nodes of a point vector.
int16_t GetVectorNodeCount(uint16_t vector,
                           CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t EnumVectorNodes(uint16_t vector, int32_t position, KmNodeProc callback, void* data,
                        CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinal 85: another file into the import.
int16_t IncludeImportFile(uint16_t exchangeBlock, const char* fileName,
                          CTranslatorLibraryBinding* binding = &TranslatorLibrary());
// Ordinals 98 and 100: a font request and the best font of a table for it (0-based,
// negative for none; -1 without the library).
int16_t PrepareFontRequest(int16_t value, void* request,
                           CTranslatorLibraryBinding* binding = &TranslatorLibrary());
int16_t PickBestFont(const void* request, const void* fonts, int16_t count, int16_t one,
                     CTranslatorLibraryBinding* binding = &TranslatorLibrary());

// The point-vector entries of the library, bound by name.
class CVirtualVectorBinding : public foundation::CDllBinding {
 public:
  explicit CVirtualVectorBinding(const char* fileName = kTranslatorLibraryFile)
      : CDllBinding(fileName) {}
  ~CVirtualVectorBinding() override { foundation::FreeBoundLibrary(this); }
  void ClearEntryCache() override { newVector = addNode = freeVector = nullptr; }

  FARPROC newVector = nullptr;
  FARPROC addNode = nullptr;
  FARPROC freeVector = nullptr;
};

// A vector of nodes of nodeSize bytes; 0 when it cannot be made.
uint16_t NewVirtualVector(int16_t nodeSize, int16_t zero1, int16_t zero2,
                          CVirtualVectorBinding* binding);
int16_t AddVectorNode(uint16_t vector, const void* node, CVirtualVectorBinding* binding);
int16_t FreeVirtualVector(uint16_t vector, CVirtualVectorBinding* binding);

}  // namespace translate
