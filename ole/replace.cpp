/*
 * Replaces the selected symbols of a view with the clipboard's symbols as one undo step.
 * Everything that can fail without touching the drawing, from reading the clipboard to building
 * the source list, comes before the undo group is opened, so those exits need no cleanup. From
 * there on the steps run to the end even on failure, so that the group is closed and the selection
 * marks are resumed.
 */
#include "ole/replace.h"

#include "document/metafilesymbol.h"
#include "document/placesources.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "ole/clipboard.h"
#include "ole/paste.h"

namespace ole {

int16_t ClipboardHasDrawingSymbols() {
  const CClipboard* clipboard = GetClipboard();
  return clipboard && clipboard->HasNativeData() ? 1 : 0;
}

int16_t CanReplaceFromClipboard(document::CViewRecord& view) {
  return document::CountSelected(view.selection) > 0 && ClipboardHasDrawingSymbols() ? 1 : 0;
}

int16_t ReplaceFromClipboard(const ReplaceOptions& options, CClipboard& clipboard,
                             document::CViewRecord& view) {
  document::CSelection& selection = view.selection;
  if (document::CountSelected(selection) == 0) return 0;
  SymbolList pasted;
  if (!PasteClipboardObjects(pasted, clipboard)) return 0;
  SymbolList sources;
  if (options.group) {
    foundation::SharedRef<document::CSymbol> group(
        foundation::TryNewShared<document::CMetafileSymbol>(pasted));
    if (!group || !sources.InsertRefBefore(nullptr, group)) return 0;
  } else {
    sources.Swap(pasted);
  }
  // Anything outside 0 to 8 falls back to the centre: 8 is kept, while 9, the pivot, becomes
  // PLACE_CENTRE.
  const int16_t origin = options.origin >= 0 && options.origin <= 8 ? options.origin
                                                                      : int16_t(document::PLACE_CENTRE);
  document::CUndoManager* history = document::GetActiveHistory();
  // A history with no levels still gets its group opened and closed, but no records are made for
  // it.
  const bool recording = history && history->MaxLevels() > 0;
  if (history) {
    history->BeginUndoGroup();
    document::SetNextGroupNameId(document::UNDO_REPLACE);
  }
  document::CSelection* marks = view.SuspendSelectionMarks();
  // Replaced symbols are recorded as they stand; symbols joining beside the kept originals
  // are recorded as additions once they are in place.
  if (recording && !options.leaveOriginal)
    document::EnumSelection(document::RecordCurrentSymbol, selection);
  bool ok = document::PlaceSourcesAtSelection(selection, sources, options.leaveOriginal,
                                              options.scaleToFit, origin);
  if (ok && recording && options.leaveOriginal) {
    document::RecordList records;
    document::EnumSelection(
        [&](document::CSelection& s, const document::CSymbol* y) {
          return document::CollectCurrentAddition(s, y, records);
        },
        selection);
    // Records are added last first, and the first failure ends the loop and has the replace taken
    // back below.
    for (auto it = records.rbegin(); it != records.rend() && ok; ++it)
      ok = document::AddToActiveHistory(**it) != 0;
  }
  // Aligned symbols need not cover the area of those they replace, so both areas are repainted.
  view.InvalidateChangedArea(selection.savedBounds, 0);
  view.InvalidateChangedArea(selection.addedBounds, 0);
  selection.Commit();
  view.ResumeSelectionMarks(marks);
  if (history) {
    history->EndUndoGroup();
    // A replace that ran out of memory half way is taken back whole.
    if (!ok && recording && history->JustClosed()) {
      // The undo leaves the unfinished replace available for redo, so that is discarded too. The
      // group has to be closed before this.
      history->Undo();
      history->DiscardRedoRecords();
    }
    if (ok) history->SetModified(1);
    history->UpdateUndoState();
  }
  return ok ? 1 : 0;
}

}  // namespace ole
