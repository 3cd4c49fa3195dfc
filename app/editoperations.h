// The operations that the edit commands perform on a view's selection: emptying and toggling
// the selection, selecting everything, the stacking moves with their reorder records, Group,
// Ungroup and Disconnect, Hide, Lock, Show All and Unlock All. Each works on the view's page
// and selection; the undo bracket around them is the edit pipeline's (editcommands.h).
//
// Stacking records name each symbol by identity and are made one per move actually done, in
// the order the moves are done, so that the history's replay of them (Undo in reverse order,
// Redo in order) puts every symbol back exactly, whatever the places of the others.
#pragma once

#include <cstdint>
#include <vector>

#include "document/selection.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
}
namespace document {
class CLayer;
class CPage;
class CViewRecord;
}  // namespace document

namespace app {

// --- Selection --------------------------------------------------------------------------

// Empties the selection; a selection with nothing selected or pending stays as it is (its
// pristine flag too).
void DeselectAllSymbols(document::CSelection& selection);
// Toggles one symbol of the page's layer (null: the view's current layer): a selected one is
// taken out, an unselected one added at its stacking place. Only shown, unlocked symbols
// change. With exclusive the selection is emptied first. 1 when the symbol ends selected.
int16_t ToggleSymbolSelection(document::CViewRecord& view, int16_t exclusive,
                              const document::CSymbol* symbol, document::CLayer* layer);
// The topmost selected symbol (the last of the highest layer that has a selection) with its
// layer list; null when nothing is selected.
const document::CSymbol* GetTopSelectedSymbol(document::CSelection& selection,
                                              document::SymbolList** layerList);
// The symbol of the layer list becomes the only selected one.
void SelectOnlySymbol(document::CViewRecord& view, document::SymbolList& list,
                      const document::CSymbol* symbol);
// The selected path symbol after current in the walk (forward: back to front), wrapping round;
// the first such symbol when current is not one of them; null when none is selected.
const document::CSymbol* FindAdjacentSelectedPath(document::CSelection& selection,
                                                  const document::CSymbol* current,
                                                  int16_t forward);

// Every symbol of the page's layers, front to back, that the filter accepts changes its state
// (with exclusive the selection is emptied first): all of them, or only until the first one
// was added (First). 1 when one was added.
int16_t ToggleAllAccepted(document::CViewRecord& view, document::SelectFilter filter,
                          const void* argument, int16_t exclusive);
int16_t ToggleFirstAccepted(document::CViewRecord& view, document::SelectFilter filter,
                            const void* argument, int16_t exclusive);
// The click selection at a page point through the context that maps the page to the view's
// pixels: the front-most symbol whose bounds hold the point changes its state (exclusive: it
// alone ends selected). A click on the one selected symbol keeps it. 1 when one was added.
int16_t PickSelectAt(document::CViewRecord& view, graphics::CRenderContext& ctx, int16_t exclusive,
                     geometry::PointL point);
// The front-most shown, unlocked symbol that the precise test hits at the page point, with the
// list that holds it (a layer's, or inside a group the members'); null when none is.
const document::CSymbol* HitSelectableSymbol(document::CViewRecord& view,
                                             graphics::CRenderContext& ctx, geometry::PointL point,
                                             document::SymbolList** list);
// The marquee: every symbol whose bounds lie inside the rectangle changes its state.
int16_t SelectInsideRectangle(document::CViewRecord& view, const geometry::BoundsL& rect,
                              int16_t exclusive);

// Select All: true when a layer of the view's page holds a symbol.
int16_t CanSelectAll(document::CViewRecord& view);
// Without Shift (notShift 1) every shown, unlocked symbol of the page ends selected; with
// Shift held each such symbol's state is inverted.
void SelectAllSymbols(document::CViewRecord& view, int16_t notShift);

// --- Stacking order ---------------------------------------------------------------------

enum StackMove : int16_t {
  STACK_STEP_UP = 0,
  STACK_STEP_DOWN = 1,
  STACK_TO_TOP = 2,
  STACK_TO_BOTTOM = 3,
};
// Moves the selected symbols as the command asks, gathering them into the layer of the
// reference symbol (the topmost for the moves up, the lowest for the moves down); records
// each move under textId in the active history (nothing while undo is off). 1 when done or
// when there was nothing to move (the reference at the top for Step Up, at the bottom for
// Step Down: no records); 0 when memory ran out (the drawing as it was).
int16_t MoveSelection(document::CViewRecord& view, StackMove move, uint16_t textId);
// Whether the move has anything to do (see MoveSelection).
bool CanMoveSelection(document::CSelection& selection, StackMove move);
// Reverse: the selected symbols exchange places so that their order is reversed over the
// places they hold, across layers too. False when memory ran out.
bool ReverseSelectionOrder(document::CSelection& selection);

// --- Group, Ungroup, Disconnect ---------------------------------------------------------

// Puts the symbols of the list, from its head, into the layer before the position node (at
// the top without one) and into the selection at their stacking places; with commit the
// selection is emptied first, so that they alone end selected. 0 when memory ran out (what was
// placed stays placed).
int16_t ForEachSelectedSymbolFrom(document::CViewRecord& view, document::SymbolList& layer,
                                  document::SymbolNode* position,
                                  const document::SymbolList& symbols, int16_t commit);
// The same for one symbol.
int16_t InsertSymbolAtPosition(document::CViewRecord& view, document::SymbolList& layer,
                               document::SymbolNode* position, const document::CSymbol* symbol,
                               int16_t commit);

// A picture symbol (type 5) of the selected symbols, bottom first, where the topmost stood, in
// its layer, selected alone. 0 when memory ran out.
int16_t GroupSelection(document::CViewRecord& view);
// Whether the selection is one picture symbol that may be ungrouped (no property 116).
bool CanUngroupSelection(document::CSelection& selection);
// Whether the selection is one connected shape symbol.
bool CanDisconnectSelection(document::CSelection& selection);
// The members of the one selected picture stand where it stood, selected, each with the
// picture's transform composed after its own.
int16_t UngroupSelection(document::CViewRecord& view);
// The parts of the one selected connected shape stand where it stood, selected, each taking
// the shape's line and interior where it has none of its own, and its transform.
int16_t DisconnectSelection(document::CViewRecord& view);

// --- Hide, Lock, Show All, Unlock All ---------------------------------------------------

// Every selected symbol hidden (Hide) or locked (Lock) and taken out of the selection; the
// area of the hidden ones in area.
void HideSelection(document::CViewRecord& view, geometry::BoundsL* area);
void LockSelection(document::CViewRecord& view);
// With show 0 whether the page holds a hidden symbol; with 1 every hidden one is shown and
// becomes the selection (the previous one dropped), their area in area. 1 when one was found.
int16_t ShowAllHidden(document::CViewRecord& view, geometry::BoundsL* area, int16_t show);
// The same for locked symbols.
int16_t UnlockAllLocked(document::CViewRecord& view, int16_t unlock);

// Selects exactly the symbols (each found in list, a layer of the view's page) and takes the
// change over.
void SelectExactly(document::CViewRecord& view, document::SymbolList& list,
                   const std::vector<const document::CSymbol*>& symbols);

// --- Paste ------------------------------------------------------------------------------

// Copies of the list's symbols, in its order, go on top of the view's current layer and
// become the selection. 0 when memory ran out (what was placed stays placed and selected).
int16_t PasteSymbols(document::CViewRecord& view, const document::SymbolList& symbols);

// --- Snap points ------------------------------------------------------------------------

// The snap points the view shows for its selection: whether there are any, adding those of
// every selected symbol, and clearing them (which allows adding again).
bool HasSnapPoints(document::CViewRecord& view);
void AddSelectionSnapPoints(document::CViewRecord& view);
void ClearSnapPoints(document::CViewRecord& view);

// --- Group edit ---------------------------------------------------------------------------

// Whether the one selected symbol is a picture that may be opened: not one that refuses to
// be ungrouped.
bool CanEnterGroupEdit(document::CSelection& selection);
// Opens the one selected picture for editing its members: its transform and attributes go
// down into the members (so that it looks the same), a new selection level whose only layer
// is the member list is made, and the history keeps everything up to the leaving as one step
// ("Undo Group Edit"). 0 when the selection is no such picture or memory runs out.
int16_t EnterGroupEdit(document::CViewRecord& view);
// Leaves the top level: the outer selection comes back, and the step of the group edit is
// made one record (a group left empty is taken out of its layer). 0 at the page level.
int16_t LeaveSelectionLevel(document::CViewRecord& view);
// Leaves every level, back to the page.
void LeaveAllSelectionLevels(document::CViewRecord& view);
// True while the view's top level has none of its own edits left to undo: Undo then leaves
// the level first and takes back the whole group edit, so that it never reaches past the
// entering while the level is open.
bool LevelHasNothingToUndo(document::CViewRecord& view);
// The groups the view's levels have open measure themselves again, following their members.
void RemeasureOpenGroups(document::CViewRecord& view);
// Keeps the open groups of the active view measured after every change of the undo history
// (each edit makes one): the program subscribes it to the edit-state context at start-up.
foundation::CStateListener& OpenGroupMeasureFollower();

}  // namespace app
