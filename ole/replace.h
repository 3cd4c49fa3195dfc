// Replace: the selected symbols of a view give their places to the symbols of the clipboard's
// drawing data, which the selected symbols receive in turn (cycling through the clipboard's
// list), each fitted to the bounds of the symbol it replaces or aligned on one of its
// reference points; the selected symbols are kept or removed. One undo step.
#pragma once

#include <cstdint>

namespace document {
class CViewRecord;
}

namespace ole {

class CClipboard;

// The four options of the replace command, each a 16-bit word (all 0 at the start).
struct ReplaceOptions {
  int16_t leaveOriginal = 0;  // 1: the selected symbols stay, the pasted ones join beside them
  int16_t group = 0;          // 1: the pasted symbols go in as one picture symbol
  int16_t scaleToFit = 0;     // 1: fit to the bounds; 0: align by the origin point
  int16_t origin = 0;         // 0 centre, 1 to 8 the handles; 9 the pivot (the centre here)
};

// Whether the clipboard (the program's one clipboard object) offers the drawing format.
int16_t ClipboardHasDrawingSymbols();
// Whether the view has a selection and the clipboard offers drawing symbols.
int16_t CanReplaceFromClipboard(document::CViewRecord& view);
// The replace in the view as one undo step "&Undo Replace"; 1 when it was done, 0 when
// nothing is selected, the clipboard gives no symbols or memory ran out (the drawing then
// as before).
int16_t ReplaceFromClipboard(const ReplaceOptions& options, CClipboard& clipboard,
                             document::CViewRecord& view);

}  // namespace ole
