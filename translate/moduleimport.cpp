/*
 * Runs a translator module to import a foreign file and returns the symbols it produced. The
 * module and this code share an exchange block in global memory, which carries callbacks, handles
 * and the frame for a throw. The import state, reached by its handle in that block, gathers
 * symbols while the module calls back with records. The order matters: the module must accept the
 * job before the state is made, the state must be in the block before the job runs, and the
 * symbols are moved out before the state is freed. Fonts of the reference device can be listed
 * into the same state.
 */
#include "translate/moduleimport.h"

#include <cstring>

#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "graphics/rendercontext.h"
#include "printing/targetprinter.h"
#include "translate/import/importrecords.h"
#include "translate/translationlog.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"

namespace translate {

bool CollectImportFont(const graphics::FontDescription& face, const graphics::FontMetrics& metrics,
                       ImportState& state) {
  // Keeps the font count within a signed 16-bit value.
  if (state.fontCount >= 0x7FFF) return false;
  ImportFontEntry e;
  e.notDevice = (metrics.flags & 0x08) ? 0 : 1;
  // The family kind is the high four bits: a family byte of 0x22 gives kind 2, which the table
  // below turns into code 4.
  const int kind = metrics.family >> 4;
  e.roman = kind == 1 ? 1 : 0;
  e.italic = int16_t(metrics.flags & 1);
  // Metrics without a weight fall back to the weight of the font record.
  const int16_t weight = metrics.weight ? metrics.weight : face.record.weight;
  e.weightClass = weight < 550 ? 4 : 6;
  static const int16_t kFamilies[] = {0, 3, 4, 6, 5, 8};
  e.family = kind >= 1 && kind <= 5 ? kFamilies[kind] : 0;
  std::strncpy(e.faceName, face.record.faceName, sizeof e.faceName - 1);
  uint8_t bytes[kImportFontEntryBytes];
  WriteImportFontEntry(e, bytes);
  if (!foundation::TryAllocate(
          [&] { state.fontTable.insert(state.fontTable.end(), bytes, bytes + sizeof bytes); }))
    return false;
  // Counted only after the bytes are in the table, so that the count and the table stay in step
  // when memory runs out.
  ++state.fontCount;
  return true;
}

namespace {
int CollectFontProc(const graphics::FontDescription* face, const graphics::FontMetrics* metrics,
                    int16_t, LPARAM data) {
  // 1 goes on with the next font and 0 ends the listing. An incomplete entry is skipped, while a
  // full table stops it.
  if (!face || !metrics) return 1;
  return CollectImportFont(*face, *metrics, *reinterpret_cast<ImportState*>(data)) ? 1 : 0;
}
}  // namespace

void EnumerateImportFonts(ImportState& state) {
  // The screen DC is borrowed only when the state has no DC of its own, and only the borrowed one
  // is released below.
  const HDC screen = state.refDC ? 0 : GetDC(0);
  const HDC dc = state.refDC ? state.refDC : screen;
  if (dc) {
    graphics::CRenderContext ctx;
    if (ctx.InitFromDC(dc)) ctx.EnumFonts(&CollectFontProc, LPARAM(&state), nullptr);
  }
  if (screen) ReleaseDC(0, screen);
}

HDC ImportReferenceDC() {
  if (!document::GetActiveView()) return 0;
  const printing::CTargetPrinter& target = printing::GetTargetPrinter();
  const graphics::CRenderContext* information = target.InformationContext();
  // The DC stays the printer's; callers must not release it.
  return target.IsPrinterSet() && information ? information->GetDC() : 0;
}

bool CreateImportState(HGLOBAL exchangeBlock, uint16_t* stateHandle, uint16_t instance, HDC refDC) {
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
  // The path must end within its field, or reading it as a string would run on into the rest of
  // the record.
  if (!std::memchr(path, 0, kFormatPathBytes)) return nullptr;
  const int16_t format = int16_t(foundation::Le16(formatRecord + TFR_NUMBER));

  CTranslatorModuleBinding module;
  (void)foundation::RebindLibrary(path, &module);
  if (!module.IsLoaded()) {
    ReportModuleFailure(MSG_MODULE_MISSING, path, true);
    return nullptr;
  }
  const uint16_t moduleInstance = module.m_module;
  HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
  if (!exchange) return nullptr;
  // The fonts the module may map its text to are those of the device the drawing is made for.
  const HDC refDC = ImportReferenceDC();
  const uint16_t translation = OpenTranslation(KMMODE_IMPORT, fileName);

  uint16_t state = 0;
  uint16_t jobValue = 0;
  KmxJobEntry jobEntry = nullptr;
  if (auto* block = static_cast<ImportExchangeBlock*>(GlobalLock(exchange))) {
    // The block is filled before the module is begun, since the module is handed its handle.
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
    if (!begun) ReportModuleFailure(MSG_MODULE_REFUSED, path, false);
    if (begun && CreateImportState(exchange, &state, instance, refDC)) {
      // The block is movable, so it is locked anew for each round of writes and no pointer is kept
      // across calls into the module.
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
      // ends its job, and what was collected before stays. A module that meets a fatal error
      // throws to the frame of the block: its job is over then, it gets no finish, and what
      // was collected before stays too.
      CATCHBUF frame{};
      if (auto* b = static_cast<ImportExchangeBlock*>(GlobalLock(exchange))) {
        // The frame must be in the block before the job starts, because a fatal error in the
        // module throws to it.
        b->catchBuffer = frame;
        GlobalUnlock(exchange);
      }
      const int thrown = CatchScope(frame, [&] {
        if (jobEntry) jobEntry(jobValue, 0);
      });
      if (auto* b = static_cast<ImportExchangeBlock*>(GlobalLock(exchange))) {
        // The frame is a local of this scope, so the block must not go on pointing to it.
        b->catchBuffer = nullptr;
        GlobalUnlock(exchange);
      }
      if (thrown) {
        AppendToLog("The translation module stopped the import of " + std::string(fileName) + " (" +
                    std::to_string(thrown) + ").");
        if (error && error->empty()) *error = "THROW " + std::to_string(thrown);
      } else {
        FinishModuleTranslation(jobValue, format, &module);
      }
    }
  }

  std::unique_ptr<SymbolList> result;
  if (ImportState* s = state ? LockImportState(state) : nullptr) {
    // The module's own failure text, known by its first word, replaces a "THROW n" set above.
    if (error && std::strncmp(s->textBuffer, "CLASS ", 6) == 0) *error = s->textBuffer;
    if (!(cancelled && cancelled())) {
      result = foundation::TryNew<SymbolList>();
      // Moves the symbols out, so freeing the state below does not take them along. After a cancel
      // they stay in the state.
      if (result) MoveAllListItems(result.get(), &s->collected);
    }
    UnlockImportState(state);
  }
  if (translation) CloseTranslation(translation);
  // The state was made for the exchange block, so it goes first.
  if (state) FreeImportState(state);
  GlobalFree(exchange);
  return result;
}

}  // namespace translate
