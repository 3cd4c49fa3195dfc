#include "translate/moduleimport.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "translate/import/importrecords.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"

namespace translate {

bool CreateImportState(HGLOBAL exchangeBlock, uint16_t* stateHandle, uint16_t instance,
                       HDC refDC) {
  if (!stateHandle) return false;
  *stateHandle = NewImportState(exchangeBlock, instance, refDC);
  return *stateHandle != 0;
}

std::unique_ptr<SymbolList> ImportThroughModule(const uint8_t* formatRecord, const char* fileName,
                                                TranslatorYieldProc yield, KmMessageProc message,
                                                uint16_t instance, bool (*cancelled)(),
                                                std::string* error) {
  if (error) error->clear();
  if (!formatRecord || !fileName) return nullptr;
  const char* path = reinterpret_cast<const char*>(formatRecord + TFR_PATH);
  if (!std::memchr(path, 0, kFormatPathBytes)) return nullptr;
  const int16_t format = int16_t(foundation::Le16(formatRecord + TFR_NUMBER));

  CTranslatorModuleBinding module;
  (void)foundation::RebindLibrary(path, &module);
  if (!module.IsLoaded()) return nullptr;
  const uint16_t moduleInstance = module.m_module;
  HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
  if (!exchange) return nullptr;
  const uint16_t translation = OpenTranslation(KMMODE_IMPORT, fileName);

  uint16_t state = 0;
  uint16_t jobValue = 0;
  KmxJobEntry jobEntry = nullptr;
  if (auto* block = static_cast<ImportExchangeBlock*>(GlobalLock(exchange))) {
    block->self = exchange;
    block->instance = moduleInstance;
    block->yield = yield;
    block->message = message;
    block->format = format;
    block->readRecords = &ReadImportRecords;
    block->one = 1;
    GlobalUnlock(exchange);
    const int16_t begun = BeginModuleTranslation(exchange, &jobValue, &jobEntry, translation,
                                                 format, moduleInstance, 0, 0, &module);
    if (begun && CreateImportState(exchange, &state, instance)) {
      if (auto* b = static_cast<ImportExchangeBlock*>(GlobalLock(exchange))) {
        b->importState = state;
        b->jobValue = jobValue;
        b->jobEntry = jobEntry;
        GlobalUnlock(exchange);
      }
      if (ImportState* s = LockImportState(state)) {
        s->sourceFile = fileName;
        UnlockImportState(state);
      }
      // The module translates, calling ReadImportRecords for each block; a refused block
      // ends its job, and what was collected before stays.
      if (jobEntry) jobEntry(jobValue, 0);
      FinishModuleTranslation(jobValue, format, &module);
    }
  }

  std::unique_ptr<SymbolList> result;
  if (ImportState* s = state ? LockImportState(state) : nullptr) {
    if (error && std::strncmp(s->textBuffer, "CLASS ", 6) == 0) *error = s->textBuffer;
    if (!(cancelled && cancelled())) {
      result = foundation::TryNew<SymbolList>();
      if (result) MoveAllListItems(result.get(), &s->collected);
    }
    UnlockImportState(state);
  }
  if (translation) CloseTranslation(translation);
  if (state) FreeImportState(state);
  GlobalFree(exchange);
  return result;
}

}  // namespace translate
