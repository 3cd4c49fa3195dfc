// The calls from the document model up to the layers that own text, embedded objects and
// slides: one typed table, one member per call, in the shape of foundation/upcalls.h. Every
// member has a harmless default, so the document model and its tests run without the text
// layer or the application; those install their own.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/upcalls.h"
#include "geometry/bounds.h"

namespace geometry {
struct Path;
}  // namespace geometry

namespace document {

class COleItemRegistry;
class CSelection;
class CSymbol;
struct LinkedTextUndoState;
struct PathLayoutRequest;
struct SlideSortRange;
struct TextOperationContext;

struct DocumentUpcalls {
  // Text symbols. The text cache (what text layout keeps per symbol) is emptied whenever
  // an undo group begins or ends and before undo and redo (default: nothing is cached).
  void (*emptyTextCache)() = nullptr;
  // Fills the undo state of a chain of linked text with one item per text symbol of the
  // chain; false when none was built (default: text is never linked).
  bool (*buildLinkedTextUndoState)(const CSymbol* text, int16_t forward, int16_t added,
                                   LinkedTextUndoState& state) = nullptr;
  // Before the addition of linked text is undone: the text blocks of the inserted items are
  // brought up to date and their saved copies released (default: nothing).
  void (*updateLinkedTextBeforeUndo)(LinkedTextUndoState& state) = nullptr;
  // The text operation of the spelling steps on one text symbol; 0 stops the walk, and the
  // operation sets the context's changed bit when it changed the text (default: 1, nothing
  // changed).
  int16_t (*textOperation)(const CSymbol* text, const CSymbol* other, TextOperationContext& context,
                           CSelection* selection) = nullptr;
  // Takes a text symbol out of a chain of linked text before Connect joins it (default:
  // nothing, text is never linked).
  void (*unlinkText)(const CSymbol& text) = nullptr;
  // The curves of a text symbol as path data, for the reshape tool; false when it has none
  // (default: none, so text adds nothing).
  bool (*textCurves)(const CSymbol& text, geometry::Path& curves) = nullptr;
  // The along-path layout of widths on a polyline (the text engine's): for each width the
  // point of the path where the item's start goes; false when it cannot be laid out
  // (default: LayOutAlongPolyline, which walks the polyline by length).
  bool (*alongPathLayout)(const PathLayoutRequest& request,
                          std::vector<geometry::PointL>& positions) = nullptr;

  // Embedded objects. An embedded-object symbol is told that undo shows it again (1) or
  // hides it (0) (default: nothing); the item registry of the active document window, null
  // when there is none (the default).
  void (*showOleSymbol)(const CSymbol* symbol, int16_t shown) = nullptr;
  COleItemRegistry* (*activeOleItemRegistry)() = nullptr;

  // The slide sorter: moves the recorded range of slides back (undo 1) or forward again;
  // gives 1 on success (default: 0, no slides). Puts a transition record back on a slide
  // (default: 0).
  int16_t (*sortSlides)(const SlideSortRange& range, int16_t undo) = nullptr;
  int16_t (*putSlideTransition)(int16_t slide, const uint8_t* record, uint32_t size) = nullptr;
};

// The table in force.
const DocumentUpcalls& GetDocumentUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
DocumentUpcalls SetDocumentUpcalls(const DocumentUpcalls& calls);

// Installs calls for its lifetime and then brings the earlier table back.
using CScopedDocumentUpcalls = foundation::CScopedCalls<DocumentUpcalls, SetDocumentUpcalls>;

}  // namespace document
