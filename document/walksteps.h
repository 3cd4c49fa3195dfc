// The steps with which edit commands, tools and text commands walk the selection: the
// primitive that takes the visited symbol out of the selection, the select steps of a walk
// over a layer, the steps that record undo state for the visited symbol, and the steps that
// hide, lock, transform, remove, move or collect it. Each is called with the selection and the
// visited symbol (and an argument of its own), and gives 0 to stop the walk, non-zero to go
// on; a walk passes them in a lambda:
//   EnumSelection([&](CSelection& s, const CSymbol* y) { return HideCurrent(s, y, &area); }, sel)
// Recording steps name their records with the name id of the next group (NextGroupNameId)
// and add them to the active history.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/selection.h"
#include "document/undohistory.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"

namespace document {

// The context of the text operation of the spelling steps; the operation sets bit 2 of flags
// when it changed the text.
struct TextOperationContext {
  uint16_t flags = 0;
  inline static constexpr uint16_t kChanged = 0x0004;
};

// Records that a walk collects before they go to the history.
using RecordList = std::vector<std::unique_ptr<CUndoRecord>>;

// Selection primitives.
// Takes the visited symbol out of the selection (its area gathered for the repaint); gives
// its layer node, so that the caller may remove it from the layer too.
SymbolNode* DeselectCurrent(CSelection& selection);
// The select step of a walk over every symbol of a layer (ForEachLayerSymbol): a shown,
// unlocked symbol that the selection's filter accepts (without a filter: argument null or
// the symbol itself) is deselected when it was selected and selected otherwise. 1 when it
// was newly selected.
int16_t ToggleSelectionInWalk(CSelection& selection, const CSymbol* symbol, const void* argument);
// Stops at the first symbol it newly selected.
int16_t SelectFirstMatch(CSelection& selection, const CSymbol* symbol, const void* argument);
int16_t ToggleAllMatches(CSelection& selection, const CSymbol* symbol, const void* argument);

// Recording steps: each gives the result of AddRecord.
int16_t RecordCurrentSymbol(CSelection& selection, const CSymbol* symbol);
int16_t RecordCurrentTransform(CSelection& selection, const CSymbol* symbol);
int16_t RecordCurrentRemoval(CSelection& selection, const CSymbol* symbol);
// Appends the addition record of the visited position to the list; 1 when appended.
int16_t CollectCurrentAddition(CSelection& selection, const CSymbol* symbol, RecordList& list);
int16_t RecordCurrentPair(CSelection& selection, const CSymbol* symbol, const int16_t* pair);
// Not a walk step: records the insertion of the symbol at node of the list.
int16_t RecordListPosition(SymbolList& list, SymbolNode* node, uint16_t nameId);

// Text operation steps (spelling).
int16_t ApplyTextOperation(const CSymbol* symbol, TextOperationContext& context,
                           CSelection* selection, const CSymbol* other);
int16_t SpellCheckCurrent(CSelection& selection, const CSymbol* symbol,
                          TextOperationContext& context);
int16_t SpellCheckEntry(const CSymbol* symbol, SymbolList& container, SymbolNode* node,
                        TextOperationContext& context);
int16_t SpellCheckEntries(SymbolList& container, TextOperationContext& context);

// Editing steps.
int16_t HideCurrent(CSelection& selection, const CSymbol* symbol, geometry::BoundsL* area);
int16_t LockCurrent(CSelection& selection, const CSymbol* symbol);
int16_t TransformCurrent(CSelection& selection, const CSymbol* symbol,
                         const geometry::TransformRecord& transform);
int16_t DeleteCurrent(CSelection& selection, const CSymbol* symbol);
// Hands the visited symbol to out (which holds a reference of its own), takes it out of the
// layer and the selection, and stops the walk.
int16_t TakeCurrent(CSelection& selection, const CSymbol* symbol,
                    foundation::SharedRef<CSymbol>* out);
// Moves the symbol to the head of the list; without memory for the node it stays (0).
int16_t MoveCurrentToList(CSelection& selection, const CSymbol* symbol, SymbolList& list);
int16_t CollectSelected(CSelection& selection, const CSymbol* symbol, SymbolList& list);
int16_t CollectAndDeselect(CSelection& selection, const CSymbol* symbol, SymbolList& list);
int16_t CollectTextOrDeselect(CSelection& selection, const CSymbol* symbol, SymbolList& list);
int16_t DeselectLinkedLabel(CSelection& selection, const CSymbol* symbol);
// Takes linked out of value's links (nothing for a null value); 1.
int16_t UnlinkFrom(const CSymbol* linked, CSymbol* value);
int16_t DeleteDimensionLabel(CSelection& selection, const CSymbol* symbol, geometry::BoundsL* area);
// A shape symbol gets an untransformed, shown copy just in front of it (recorded for undo)
// that the reshape tool edits, handed out in copy; the walk stops.
int16_t ReshapeCurrent(CSelection& selection, const CSymbol* symbol,
                       foundation::SharedRef<CSymbol>* copy);

// Steps and filters of other commands.
int16_t CollectSelectedAtTail(CSelection& selection, const CSymbol* symbol, SymbolList& list);
// Stores the text under the named property being edited (PropertyNameBeingEdited).
int16_t SetNamedPropertyCurrent(CSelection& selection, const CSymbol* symbol, const char* text);
// The program-wide name of the property that the property command edits.
std::string& PropertyNameBeingEdited();
struct ShapeSearch {
  const CSymbol* target = nullptr;
  const CSymbol* found = nullptr;
  int16_t passed = 0;
};
int16_t FindNextShapeSymbol(CSelection& selection, const CSymbol* symbol, ShapeSearch& search);
// Select filters: the bounds lie inside the rectangle (edges included); a text symbol whose
// bounds hold the point.
int16_t SymbolInsideRect(CSelection& selection, const CSymbol* symbol, const void* rect);
int16_t TextSymbolAtPoint(CSelection& selection, const CSymbol* symbol, const void* point);

// Inserts the symbol at the head of the list; false without memory.
bool InsertAtHead(SymbolList& list, const CSymbol* symbol);

}  // namespace document
