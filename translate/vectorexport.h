// Exporting one page through a vector translator module: the export parameter record,
// the translation in the translator library, the module's job, a render context of
// device type 1 on a vector export device, and the walk of the page's layers and
// symbols that draws into it while it reports progress. A failed close of the
// translation is reported in the library's error box.
#pragma once

#include <cstdint>

#include "document/page.h"
#include "graphics/rendercontext.h"
#include "platform/outside/translator.h"
#include "translate/vectordevice.h"

namespace document {
class CSymbol;
}

namespace translate {

// The error box of a failed export: string 5057, help context 500, a stop icon.
inline constexpr uint16_t kExportFailedText = 5057;
inline constexpr int16_t kExportFailedHelp = 500;
inline constexpr int16_t kExportFailedStyle = 16;
inline constexpr const char* kTranslatorHelpFile = "TRNSLATE.HLP";

// Page lengths (1/25400 inch) to the record's units (1/480 inch).
inline constexpr double kDrawingToRecordUnits = 0.01889763779527559;

// The state of the one export that runs at a time: the device the walk draws into, the
// extended-mode flag, the symbols done and in total, the yield and the library's
// progress function.
struct VectorExportState {
  CVectorExportDevice* device = nullptr;
  bool extended = false;
  uint32_t done = 0;
  uint32_t total = 0;
  TranslatorYieldProc yield = nullptr;
  KmProgressProc progress = nullptr;
};
VectorExportState& CurrentVectorExport();

// The context of device type 1 on a new vector export device of the module's consumer
// and the parameter record: GRADIENTSTEPS of [TRANSLATION] in ONX.INI (default 100; 0
// gives 100) as its gradient band count, the device's capabilities filled. False (the
// context without a device) when the device cannot be made.
bool InitForVectorExport(graphics::CRenderContext& ctx, KmxJobEntry jobEntry, uint16_t jobValue,
                         HGLOBAL parameters);
// The capability block of the device for the parameter record.
void FillVectorExportCaps(CVectorExportDevice& device, const uint8_t* parameters);

// The walk's hooks: forwarded to the current device.
void BeginExportLayer(uint16_t layerInfo);
void EndExportLayer();
void BeginExportGroup();
void EndExportGroup();
void ExportSymbolName(uint16_t nameBlock);

// Fills the parameter record (kExportParameterBytes, zeroed) for the page and its
// background page with the format's flag byte.
void FillExportParameters(uint8_t* record, const document::CPage& page,
                          const document::CPage* background, uint8_t formatFlags);

// Draws the layers of the page into the context; the number of layers exported. Layers
// are numbered from layerOffset.
uint16_t WalkPageForExport(graphics::CRenderContext& ctx, const document::CPage& page,
                           uint16_t layerOffset);

// Exports the page (after its background page, when it has one with symbols) through the
// module of the format record (kFormatRecordBytes: its path, flag byte and format number)
// into the file. Not 0 on success: the module's begin result, or the close of the
// translation when one was opened.
int16_t RunVectorExport(const document::CPage& page, const document::CPage* background,
                        const uint8_t* formatRecord, const char* fileName,
                        TranslatorYieldProc yield, KmMessageProc message);

}  // namespace translate
