// The import through a translator module: the module's job reads the foreign file and hands
// its records, block by block, to ReadImportRecords with the import state made here; the
// symbols collected are the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/fontlist.h"
#include "platform/outside/translator.h"
#include "translate/import/importstate.h"
#include "translate/stream/symbollists.h"
#include "win/windows.h"

namespace translate {

// The reference device of a module import: the target printer's information context while a
// document is active and a printer is set, else 0 (the screen's fonts serve).
HDC ImportReferenceDC();

// Makes the import state for the exchange block and stores its handle through stateHandle;
// false when memory runs out. The state's attributes are the translator library's defaults.
bool CreateImportState(HGLOBAL exchangeBlock, uint16_t* stateHandle, uint16_t instance = 0,
                       HDC refDC = 0);

// One font of the reference device into the state's font table (an ImportFontEntry): 0 when
// bit 3 of the metrics' flags is set, else 1; 1 for family kind 1 (roman); the italic bit;
// weight class 4 below 550, else 6; the family code of kinds 1 to 5 (3, 4, 6, 5, 8, else 0);
// the face. False when the table cannot grow.
bool CollectImportFont(const graphics::FontDescription& face, const graphics::FontMetrics& metrics,
                       ImportState& state);
// The fonts of the state's reference device (the screen without one) into its font table.
void EnumerateImportFonts(ImportState& state);

// Imports the file through the module and format of the format record (kFormatRecordBytes).
// The symbols collected, in order, also when the module's job failed part way (the failure
// text in error when given, "THROW n" when the module threw to the import's frame, which also
// goes to the log, and then the module gets no finish); null when nothing could be run (no
// module, no state), or when
// the import was cancelled (cancelled answers after the job; the symbols are then released).
std::unique_ptr<SymbolList> ImportThroughModule(const uint8_t* formatRecord, const char* fileName,
                                                TranslatorYieldProc yield, KmMessageProc message,
                                                uint16_t instance, bool (*cancelled)() = nullptr,
                                                std::string* error = nullptr);

}  // namespace translate
