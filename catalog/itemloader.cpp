/*
 * Guards calls on a loader that may be null, and gives the base loader's answer of no symbol.
 */
#include "catalog/itemloader.h"

#include "win/windows.h"

namespace catalog {

const document::CSymbol* CItemLoader::MakeSymbol(const char*, int16_t) {
  return nullptr;
}

int16_t LoadItem(CItemLoader* loader) {
  if (!loader) return 0;
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  const int16_t loaded = loader->Load();
  // The error mode belongs to the whole process, so the earlier one is put back once Load returns.
  SetErrorMode(before);
  return loaded;
}

const document::CSymbol* PrepareItemSymbol(CItemLoader* loader, const char* symbolName,
                                           int16_t itemIndex) {
  return loader ? loader->MakeSymbol(symbolName, itemIndex) : nullptr;
}

}  // namespace catalog
