/*
 * Changes one colour or the transparency of the single selected one-bit bitmap, as one undoable
 * step. Requests that would change nothing are turned away before anything is copied. After that
 * the order matters: the symbol is made private, then its image, then the undo record is taken,
 * and only then is the image changed. The result is 1 only if the image went through that last
 * step.
 */
#include "document/bitmapcolors.h"

#include "document/bitmapsymbol.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "imaging/imagedata.h"

namespace document {

int16_t ChangeSingleBitmapColors(CSelection& selection, uint16_t change,
                                 const graphics::ColorSpec& color) {
  if (selection.count != 1) return 0;
  const CSymbol* current = GetFirst(selection);
  const imaging::CImageData* data = GetBitmapImage(current);
  if (!data || !data->Image().image) return 0;
  const bool transparency = change == BITMAPCHANGE_TRANSPARENT || change == BITMAPCHANGE_OPAQUE;
  if (transparency) {
    // Only a one-bit image can show its background through.
    if (!graphics::IsOneBitImage(data->Image())) return 0;
    // Asking for the state the image already has gives 0, so no undo record is made for it.
    if (imaging::IsImageTransparent(data) == (change == BITMAPCHANGE_TRANSPARENT)) return 0;
  } else {
    if (!graphics::IsOneBitImage(data->Image())) return 0;
    const graphics::ColorSpec now = change == BITMAPCHANGE_FOREGROUND
                                        ? imaging::GetMonoImageForeground(data)
                                        : imaging::GetMonoImageBackground(data);
    if (graphics::EqualColorSpecs(now, color)) return 0;
  }
  // The symbol made private to its layer, and its image to the symbol.
  CBitmapSymbol* own = nullptr;
  // Returning 0 stops the walk after the first symbol, which is the only one as count is 1. If no
  // private bitmap symbol comes out, own stays null.
  EnumSelection(
      [&](CSelection& s, const CSymbol*) -> int16_t {
        CSymbol* symbol = ReplaceCurrentSymbol(s);
        if (GetSymbolType(symbol) == SYMTYPE_BITMAP) own = static_cast<CBitmapSymbol*>(symbol);
        return 0;
      },
      selection);
  if (!own) return 0;
  imaging::CImageData* image = PrepareBitmapImageForEdit(own, transparency);
  if (!image) {
    selection.outOfMemory = true;
    return 0;
  }
  // Recorded while the image still has its old colours. The group is closed even when recording
  // fails, so that BeginUndoGroup is always matched; the image is then left unchanged.
  CUndoManager* history = GetActiveHistory();
  if (history) history->BeginUndoGroup();
  const int16_t recorded = RecordBitmapColorUndo(selection, kBitmapColorUndoText);
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  if (!recorded) return 0;
  switch (change) {
    case BITMAPCHANGE_FOREGROUND:
      imaging::SetMonoImageForeground(image, color);
      break;
    case BITMAPCHANGE_BACKGROUND:
      imaging::SetMonoImageBackground(image, color);
      break;
    // Serves both transparency commands: BITMAPCHANGE_TRANSPARENT passes true and
    // BITMAPCHANGE_OPAQUE false.
    default:
      (void)imaging::SetImageTransparent(image, change == BITMAPCHANGE_TRANSPARENT);
      break;
  }
  own->MarkModified();
  selection.changed = 0;
  return 1;
}

}  // namespace document
