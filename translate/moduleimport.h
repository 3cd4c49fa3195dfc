// The import through a translator module: the module's job reads the foreign file and hands
// its records, block by block, to ReadImportRecords with the import state made here; the
// symbols collected are the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/outside/translator.h"
#include "translate/stream/symbollists.h"
#include "win/windows.h"

namespace translate {

// Makes the import state for the exchange block and stores its handle through stateHandle;
// false when memory runs out. The state's attributes are the translator library's defaults.
bool CreateImportState(HGLOBAL exchangeBlock, uint16_t* stateHandle, uint16_t instance = 0,
                       HDC refDC = 0);

// Imports the file through the module and format of the format record (kFormatRecordBytes).
// The symbols collected, in order, also when the module's job failed part way (the failure
// text in error when given); null when nothing could be run (no module, no state), or when
// the import was cancelled (cancelled answers after the job; the symbols are then released).
std::unique_ptr<SymbolList> ImportThroughModule(const uint8_t* formatRecord, const char* fileName,
                                                TranslatorYieldProc yield, KmMessageProc message,
                                                uint16_t instance, bool (*cancelled)() = nullptr,
                                                std::string* error = nullptr);

}  // namespace translate
