// The selection of a drawing view: for each layer of the view's page that has selected
// symbols, the list of those symbols in the layer's own order (head = back), with the lowest
// and highest layer index that has an entry. Edits walk the selection with a step; the walk
// that goes front to back (ForEachSelectedSymbol) passes once over each layer's symbol list
// and keeps the visited symbol's node and index in the layer, so that the step can replace
// the symbol (by a private copy before a change) or remove it.
//
// Adding and removing entries, committing pending changes and drawing the marks are the
// view's; the part of them that the edits and the undo records need is here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace document {

class CPage;
class CSelection;
struct SelectionWatch;

using SymbolList = SharedList<CSymbol>;
using SymbolNode = SymbolList::Node;

// A walk step: called with the selection and the visited symbol; 0 stops the walk. A
// reference to a callable that lives at least as long as the walk (a lambda written in the
// call), so that walks never allocate.
class StepRef {
 public:
  using Function = int16_t (*)(CSelection& selection, const CSymbol* symbol);

  StepRef() = default;
  // A plain step function.
  StepRef(Function step) : m_function(step) {}  // NOLINT(google-explicit-constructor)
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, StepRef> &&
                                              !std::is_function_v<std::remove_reference_t<F>> &&
                                              !std::is_pointer_v<std::decay_t<F>>>>
  StepRef(F&& step)  // NOLINT(google-explicit-constructor)
      : m_object(const_cast<void*>(static_cast<const void*>(&step))),
        m_call([](void* object, CSelection& selection, const CSymbol* symbol) -> int16_t {
          return (*static_cast<std::remove_reference_t<F>*>(object))(selection, symbol);
        }) {}

  int16_t operator()(CSelection& selection, const CSymbol* symbol) const {
    return m_function ? m_function(selection, symbol) : m_call(m_object, selection, symbol);
  }
  explicit operator bool() const { return m_function != nullptr || m_call != nullptr; }

 private:
  Function m_function = nullptr;
  void* m_object = nullptr;
  int16_t (*m_call)(void*, CSelection&, const CSymbol*) = nullptr;
};

// The filter of the select steps: non-zero when the symbol may be selected.
using SelectFilter = int16_t (*)(CSelection& selection, const CSymbol* symbol,
                                 const void* argument);

// The selected symbols of one layer, in layer order, each held by its own reference.
struct LayerSelection {
  SymbolList symbols;
  // Left out of ForEachSelectedSymbol.
  int16_t skip = 0;
  SymbolList* layerList = nullptr;
};

class CSelection {
 public:
  CSelection() = default;
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;

  // The part of the data the steps read and write.
  // Cleared by every change; set again when the view takes the changes over (Commit).
  int16_t changed = 0;
  int16_t count = 0;
  // Symbols added or replaced since the last commit, and those whose area savedBounds holds.
  int16_t addedCount = 0;
  int16_t committedCount = 0;
  geometry::BoundsL selBounds = geometry::kEmptyBounds;
  // The area to repaint after a change; the view takes it with TakeRepaintArea.
  geometry::BoundsL savedBounds = geometry::kEmptyBounds;
  geometry::BoundsL addedBounds = geometry::kEmptyBounds;
  std::map<uint16_t, std::unique_ptr<LayerSelection>> layerMap;
  int16_t lowLayer = 0;
  int16_t highLayer = -1;
  int16_t kind = 0;
  // The kind code the selected symbols share as the last summary found it (1 mixed, 0 none).
  int16_t summaryKind = 0;
  int16_t walking = 0;
  int16_t enumerating = 0;
  int16_t matched = 0;

  // The walk state, valid inside the steps of ForEachSelectedSymbol (and of the select walk
  // over a layer): the visited symbol's selection node and layer node, its index in the layer
  // counted from the head, and the layer.
  LayerSelection* curLayerSel = nullptr;
  const CSymbol* curSymbol = nullptr;
  SymbolNode* curSelNode = nullptr;
  SymbolNode* curLayerNode = nullptr;
  int32_t curIndex = 0;
  int16_t curLayer = 0;
  StepRef walkFunction;

  // The filter of the select steps (null: none).
  SelectFilter filter = nullptr;
  // The layout watch the undo records maintain; null when the view keeps none.
  SelectionWatch* watch = nullptr;
  // The marks shown for the selection (snap points among them).
  graphics::CMarkList marks;
  // The job that works on the selection (a trace) while it is current; the view clears it
  // when its selection changes.
  const void* owner = nullptr;
  // Set by a step that could not get the memory it needed (a private copy, a node): the
  // edit that walked it is then taken back whole.
  bool outOfMemory = false;
  // The only layer of a group-edit level: the member list of the group being edited, kept
  // under layer index 0. Null for a view's own selection.
  SymbolList* levelLayer = nullptr;

  // The view's operations.
  // Whether the selection holds the symbol.
  bool IsSelected(const CSymbol* symbol) const;
  // The entry of the layer (made when missing: null without memory).
  LayerSelection* EntryForLayer(uint16_t layer, SymbolList& list);
  // The layer index of a list: an entry's, else the bound page's layer holding it; -1.
  int32_t LayerIndexOf(const SymbolList* list) const;
  // Selects the symbol held by node of the layer list, in layer order; counts it as added.
  // False when it is selected already, not in the list, or memory runs out.
  bool SelectNode(uint16_t layer, SymbolList& list, SymbolNode* node);
  // The same for a list the selection knows (an entry's or the bound page's); false too when
  // it knows none.
  bool SelectInList(SymbolList& list, SymbolNode* node);
  // Takes the symbol out of the list's entry; false when it was not selected.
  bool Deselect(const SymbolList& list, const CSymbol* symbol);
  // Drops every entry.
  void Clear();
  // Takes the pending changes over: entries left empty are dropped, the count, the layer
  // range and selBounds are made again, and the area of the changes is gathered in
  // savedBounds.
  void Commit();
  // The area to repaint, emptied.
  geometry::BoundsL TakeRepaintArea();
  // While undo and redo run, the selection knows the page of its view, so that restored
  // symbols of any layer of it can be selected.
  void BindToPage(CPage* page) { m_boundPage = page; }
  void ReleasePageBinding() { m_boundPage = nullptr; }
  CPage* BoundPage() const { return m_boundPage; }

 private:
  CPage* m_boundPage = nullptr;
};

// Makes list the selection's only layer, under index, with nothing selected (the layer of a
// group-edit level). False when memory for its entry runs out.
bool SelectLayerOnly(uint16_t index, SymbolList& list, CSelection& selection);

// Exchanges what two selections hold (entries, counts, bounds, layer range and level layer);
// their marks, watch, owner and page binding stay with each. Not inside a walk.
void SwapSelectionContents(CSelection& a, CSelection& b);

// The number of selected symbols, pending changes included.
uint32_t CountSelected(const CSelection& selection);
// The restriction mask of the selection: the union of the selected symbols' restriction bits
// (the operations one of them refuses); 0 when nothing is selected.
uint32_t SelectionRestrictionMask(const CSelection& selection);
// The first selected symbol (lowest layer, back-most) and, in layerList, its entry's layer
// list; null when nothing is selected.
const CSymbol* GetFirst(const CSelection& selection, SymbolList** layerList = nullptr);
// Every selected symbol, lowest layer first and back to front; the symbol at which the step
// gave 0, or null when it never did.
const CSymbol* ForEachSelected(StepRef step, CSelection& selection);
// The same from the highest layer down, front to back.
const CSymbol* SelectionForEachReverse(StepRef step, CSelection& selection);
// Every selected symbol from the highest layer down and front to back, with the walk state
// kept (see CSelection); the last result of the step (0 when it stopped the walk, 1 when
// nothing is selected). With commit the pending changes are taken over first.
int16_t ForEachSelectedSymbol(StepRef step, int16_t commit, CSelection& selection);
// ForEachSelectedSymbol without a commit.
int16_t EnumSelection(StepRef step, CSelection& selection);
// The walk's step for one entry of the layer being walked: an entry that is not the walk's
// current selected symbol is passed over (1). For the current one the busy flag (matched) is
// set and the next selected entry taken before the walk's action runs with it, so that the
// action may replace the symbol or take it out of the list; that entry then becomes the
// current one, and the action's result (0 ends the walk) is the answer.
int16_t SelectionWalkStep(const CSymbol* entry, CSelection& walk);
// The select walk of the view over every symbol of one layer, tail to head, with the walk
// state kept as in ForEachSelectedSymbol (curSymbol the next selected symbol met); the last
// result of the step. False (0) when the layer's entry cannot be made.
int16_t ForEachLayerSymbol(StepRef step, uint16_t layer, SymbolList& list, CSelection& selection);

// Inside a step: the visited symbol becomes newSymbol in the layer and the selection; the old
// symbol's area is gathered for the repaint. Gives the layer node.
SymbolNode* ReplaceCurrent(CSymbol* newSymbol, CSelection& selection);
// Inside a step: newSymbol joins the layer just in front of the visited symbol, which stays in
// the layer and leaves the selection, and newSymbol takes its place in the selection (in layer
// order still). Gives the new layer node; null when memory for it runs out (nothing changed,
// the selection's outOfMemory set) or outside a step.
SymbolNode* InsertBesideCurrent(CSymbol* newSymbol, CSelection& selection);
// Inside a step: the visited symbol made private to the layer (a clone when it is held
// elsewhere), which the selection then holds too; null when no copy could be made (the
// symbol stays as it was, and the selection's outOfMemory is set).
CSymbol* ReplaceCurrentSymbol(CSelection& selection);
// The layer symbol list of the layer being walked.
SymbolList* GetSelectionLayer(const CSelection& selection);

}  // namespace document
