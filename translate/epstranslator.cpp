/*
 * Writes a page as Encapsulated PostScript by drawing it on a PostScript device opened on the
 * output file. For a TIFF or metafile preview, another translator first writes the preview to a
 * temporary file, whose name then goes to the same writing function that the other kinds call
 * directly. Cancelling is reported to the render context through a hook and looked at once more
 * before success is returned.
 */
#include "translate/epstranslator.h"

#include <string>

#include "document/drawing.h"
#include "document/page.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "graphics/rendercontext.h"
#include "printing/psdevice.h"
#include "translate/bitmaptranslator.h"
#include "translate/metafiletranslator.h"
#include "translate/translatecommands.h"
#include "translate/translationstatus.h"

namespace translate {

namespace {

// Answers 1 while the export may go on and 0 once it has been cancelled.
int16_t NotCancelled(graphics::CRenderContext*) {
  return IsTranslationCancelled() ? 0 : 1;
}

}  // namespace

int16_t WriteEps(const char* fileName, const document::CPage& page, const char* previewFile,
                 const geometry::BoundsL* given, uint8_t previewKind, TranslationStatus& status) {
  if (!fileName) return 0;
  geometry::BoundsL bounds;
  if (given) {
    bounds = *given;
  } else if (!ExportBoundsWithSecondPage(page, bounds)) {
    // Leaves before the progress is started, so there is nothing to end here.
    return 0;
  }
  // From here on there is no early return: failures fall through with result 0, so that the
  // progress started here is ended.
  StartTranslationProgress(PROGRESS_STREAM, CountExportSymbols(page), status);
  int16_t result = 0;
  auto* device = foundation::TryNewShared<printing::CPostScriptDevice>();
  if (device) {
    graphics::CRenderContext ctx;
    // The kinds are the device's: 0 a bare file, any other behind the binary header, 2 and 3
    // with their preview, 1 with none.
    if (device->InitForFile(fileName, 0, previewKind, previewFile, 25400, bounds) &&
        ctx.AttachDevice(device)) {
      // The same 25400 units to the inch as given to InitForFile, so that the drawing and the
      // bounds share one scale.
      ctx.SetUnitsPerInch(25400, false);
      ctx.SwapHookField(&NotCancelled);
      // The title names the file the user asked for, not the temporary one written first.
      const std::string title = ExportedFileName(fileName);
      if (device->StartDoc(title.c_str()) && device->StartPage()) {
        // The results are kept rather than acted on at once, so the page and the document are
        // ended even when drawing failed.
        const int16_t drawn = DrawPageForExport(page, ctx);
        const int16_t ended = device->EndPage();
        // EndDoc stands first because && stops at the first 0; placed later, it would be skipped
        // after a failed drawing.
        result = device->EndDoc() && ended && drawn && !IsTranslationCancelled() ? 1 : 0;
      }
    } else {
      // The context did not take the device, so this reference takes it over and releases it at
      // the end of the block.
      foundation::CountedRef<graphics::COutputDevice> dropped(device);
    }
  }
  EndTranslationProgress(status);
  return result;
}

int16_t CEpsTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                               int16_t) {
  // Any kind but the two with a preview goes straight to the writer, without a temporary file.
  if (previewKind != EPS_METAFILE_PREVIEW && previewKind != EPS_TIFF_PREVIEW)
    return WriteEps(fileName, page, nullptr, nullptr, previewKind, status);
  // The preview first, into a temporary file the PostScript device deletes when it is done.
  const bool tiff = previewKind == EPS_TIFF_PREVIEW;
  char temp[144] = {};
  // With 0 as its number, Windows picks a free name and also creates the file, so it exists even
  // if no preview is written and has to be deleted on failure.
  if (!GetTempFileName(0, tiff ? "EPT" : "EPS", 0, temp)) return 0;
  std::unique_ptr<CTranslatorEntry> preview;
  if (tiff)
    preview = foundation::TryNew<CBitmapTranslator>("Temp", "TIF", TRANSLATOR_EXPORTS,
                                                    int16_t(ZVFORMAT_TIFF));
  else
    preview = foundation::TryNew<CMetafileTranslator>("Temp", "WMF", TRANSLATOR_EXPORTS);
  // The preview runs nested in the EPS's status: one window whose bar it fills to the half.
  bool made = false;
  if (preview) {
    const HWND owner = GetStatusOwner();
    if (owner) OpenTranslationStatus(owner, temp, false, 1, preview->status, "");
    made = preview->Export(temp, page, 0, 0) != 0;
    // The close comes first in the expression, so the nested status is closed after a failed
    // export too; a 0 from it also counts as a failed preview.
    if (owner) made = CloseTranslationStatus(preview->status) && made;
  }
  if (!made) {
    OFSTRUCT of{};
    OpenFile(temp, &of, OF_DELETE);
    return 0;
  }
  return WriteEps(fileName, page, temp, nullptr, previewKind, status);
}

void AddEpsTranslators(CTranslationSettings& settings, int16_t bitmapLibrary) {
  const struct {
    const char* description;
    uint8_t kind;
  } entries[] = {
      {"Encapsulated PostScript No Header or Preview", EPS_NO_HEADER},
      {"Encapsulated PostScript, No Preview", EPS_NO_PREVIEW},
      {"Encapsulated PostScript, TIFF Preview", EPS_TIFF_PREVIEW},
      {"Encapsulated PostScript, WMF Preview", EPS_METAFILE_PREVIEW},
  };
  // The list keeps the order of the table: four entries with the bitmap library, three without it.
  for (const auto& e : entries) {
    if (e.kind == EPS_TIFF_PREVIEW && !bitmapLibrary) continue;
    std::unique_ptr<CTranslatorEntry> entry =
        foundation::TryNew<CEpsTranslator>(e.description, "EPS", e.kind);
    if (!entry || !entry->IsValid()) continue;
    (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
  }
}

}  // namespace translate
