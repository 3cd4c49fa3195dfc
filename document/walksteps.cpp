/*
 * Steps that a walk over a selection or layer applies to one symbol at a time: they record undo
 * entries, edit, deselect, remove, collect or search. The walk's place travels in CSelection
 * (curSymbol, curSelNode, curLayerNode, curIndex), so a step that takes a symbol out has to leave
 * these fields fit for going on. Steps answer 1 to go on and 0 to stop, and 0 serves failure as
 * well as a finished search; outOfMemory in the selection tells several of the failures apart.
 * Filters answer 1 for a match. Removals are recorded before the edit, while curIndex still finds
 * the symbol.
 */
#include "document/walksteps.h"

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undorecords.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"

namespace document {

using geometry::BoundsL;

namespace {

void AddBounds(BoundsL& into, const CSymbol* symbol) {
  if (symbol) geometry::UnionBounds(into, symbol->GetBounds(), into);
}

foundation::SharedRef<CSymbol> Held(const CSymbol* symbol) {
  foundation::SharedRef<CSymbol> ref;
  ref.Share(symbol);
  return ref;
}

bool Inside(const BoundsL& r, geometry::PointL p) {
  // The edges count as inside: a rectangle from 0 to 10 holds the point (10, 10).
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The visited symbol leaves the layer as well as the selection.
void RemoveCurrentFromLayer(CSelection& selection) {
  // DeselectCurrent touches the selection's list alone, so the layer node it returns is still
  // valid for removal here. Afterwards the list holds no reference to the symbol, and a caller
  // that still needs it must hold one of its own.
  SymbolNode* node = DeselectCurrent(selection);
  SymbolList* layer = GetSelectionLayer(selection);
  if (node && layer) layer->RemoveAt(node);
}

}  // namespace

// Selection primitives.

SymbolNode* DeselectCurrent(CSelection& selection) {
  selection.changed = 0;
  ++selection.committedCount;
  // The bounds are joined while the selection's node still refers to the symbol.
  AddBounds(selection.savedBounds, selection.curSymbol);
  if (selection.curLayerSel && selection.curSelNode) {
    selection.curLayerSel->symbols.RemoveAt(selection.curSelNode);
  }
  // The walk already noted the node it moves to; this one is gone.
  selection.curSelNode = nullptr;
  // The layer node is handed back so that the caller can go on to take the symbol out of the layer
  // too.
  return selection.curLayerNode;
}

// Flips one symbol's membership in the selection while the layer is walked from its last element
// to its first. Gives 1 just when the symbol was added; deselecting, a mismatch and a failed
// insertion all give 0.
int16_t ToggleSelectionInWalk(CSelection& selection, const CSymbol* symbol, const void* argument) {
  if (!symbol) return 0;
  bool qualifies = symbol->Props().IsShown() && !symbol->Props().IsLocked();
  if (qualifies) {
    // Without a filter a null argument matches every shown, unlocked symbol, and any other
    // argument names the one symbol wanted.
    qualifies = selection.filter ? selection.filter(selection, symbol, argument) != 0
                                 : (!argument || argument == symbol);
  }
  SymbolNode* onEntry = selection.curSelNode;
  const bool wasSelected = selection.curSymbol && symbol == selection.curSymbol;
  // The cursor steps back before the returns below. A selected symbol that does not qualify stays
  // selected, but the walk must still pass it, and a qualifying one loses the node the cursor
  // stood on.
  if (wasSelected) {
    selection.curSelNode = SymbolList::Prev(onEntry);
    selection.curSymbol = SymbolList::GetAt(selection.curSelNode);
  }
  if (!qualifies || !selection.curLayerSel) return 0;
  selection.changed = 0;
  if (wasSelected) {
    ++selection.committedCount;
    AddBounds(selection.savedBounds, symbol);
    selection.curLayerSel->symbols.RemoveAt(onEntry);
    return 0;
  }
  // After the selected symbol behind this one, so that the list stays in layer order.
  SymbolList& list = selection.curLayerSel->symbols;
  // Example: layer A B C D with B and D selected. D is deselected and the cursor moves to B; C
  // goes after B, at the end; B is deselected and the cursor becomes null; A then goes to the
  // head. The result is A C, in layer order.
  SymbolNode* before = onEntry ? SymbolList::Next(onEntry) : list.GetHeadPosition();
  if (!list.InsertRefBefore(before, Held(symbol))) {
    selection.outOfMemory = true;
    return 0;
  }
  ++selection.addedCount;
  AddBounds(selection.addedBounds, symbol);
  return 1;
}

int16_t SelectFirstMatch(CSelection& selection, const CSymbol* symbol, const void* argument) {
  // The answer is turned round: the walk goes on until a symbol has been added. A match that was
  // merely deselected does not end it.
  return ToggleSelectionInWalk(selection, symbol, argument) ? 0 : 1;
}

int16_t ToggleAllMatches(CSelection& selection, const CSymbol* symbol, const void* argument) {
  ToggleSelectionInWalk(selection, symbol, argument);
  return 1;
}

// Recording steps.

int16_t RecordCurrentSymbol(CSelection& selection, const CSymbol* symbol) {
  return AddToActiveHistory(
      CUndoSymbolSwap(GetSelectionLayer(selection), selection.curIndex, symbol, NextGroupNameId()));
}

int16_t RecordCurrentTransform(CSelection& selection, const CSymbol* symbol) {
  // Text is recorded as a whole symbol rather than by its transform. Null goes this way too,
  // because the record below reads the symbol's transform.
  if (GetSymbolType(symbol) == SYMTYPE_TEXT || !symbol) {
    return RecordCurrentSymbol(selection, symbol);
  }
  return AddToActiveHistory(CUndoTransform(GetSelectionLayer(selection), selection.curIndex,
                                           symbol->GetTransform(), NextGroupNameId()));
}

int16_t RecordCurrentRemoval(CSelection& selection, const CSymbol* symbol) {
  // The first argument 0 stands for a removal; the records of additions pass 1.
  CUndoListPos record(0, GetSelectionLayer(selection), selection.curIndex, NextGroupNameId());
  if (GetSymbolType(symbol) == SYMTYPE_OLE) GetDocumentUpcalls().showOleSymbol(symbol, 0);
  return AddToActiveHistory(record);
}

int16_t CollectCurrentAddition(CSelection& selection, const CSymbol*, RecordList& list) {
  // The record goes into the caller's list, which then owns it, and not into the active history.
  std::unique_ptr<CUndoListPos> record = foundation::TryNew<CUndoListPos>(
      1, GetSelectionLayer(selection), selection.curIndex, NextGroupNameId());
  if (!record) return 0;
  return foundation::TryAppend(list, std::move(record)) ? 1 : 0;
}

int16_t RecordCurrentPair(CSelection& selection, const CSymbol* symbol, const int16_t* pair) {
  return AddToActiveHistory(CUndoSymbolSwapPair(GetSelectionLayer(selection), selection.curIndex,
                                                symbol, pair ? *pair : 0, NextGroupNameId()));
}

int16_t RecordListPosition(SymbolList& list, SymbolNode* node, uint16_t nameId) {
  // The node's own position, whatever the name: undoing takes exactly that symbol out.
  const int32_t index = list.IndexOf(node);
  // A node that is not in this list has no index, and nothing is recorded.
  if (index < 0) return 0;
  return AddToActiveHistory(CUndoListPos(1, &list, index, nameId));
}

// Text operation steps.

int16_t ApplyTextOperation(const CSymbol* symbol, TextOperationContext& context,
                           CSelection* selection, const CSymbol* other) {
  // A metafile hands the operation down to its children, and the first 0 ends it. The upcall gets
  // the text symbol and the outermost one: for text T in metafile N inside metafile M it gets T
  // and M, for T alone it gets T twice. Other types answer 1, so that a walk passes over them.
  switch (GetSymbolType(symbol)) {
    case SYMTYPE_TEXT:
      return GetDocumentUpcalls().textOperation(symbol, other ? other : symbol, context, selection);
    case SYMTYPE_METAFILE: {
      const auto* picture = static_cast<const CMetafileSymbol*>(symbol);
      for (SymbolNode* n = picture->Children().GetHeadPosition(); n; n = SymbolList::Next(n)) {
        if (!ApplyTextOperation(n->data.Get(), context, selection, other ? other : symbol)) {
          return 0;
        }
      }
      return 1;
    }
    default:
      return 1;
  }
}

namespace {

int16_t SpellCheckAt(const CSymbol* symbol, SymbolList& list, int32_t index,
                     TextOperationContext& context, CSelection* selection) {
  foundation::SharedRef<CSymbol> copy;
  // A metafile's texts are reached through its children, so the record gets a copy taken before
  // the operation runs. Without that copy the check does not start.
  if (GetSymbolType(symbol) == SYMTYPE_METAFILE) {
    copy.Set(symbol->Copy());
    if (!copy) return 0;
  }
  CUndoSymbolSwap record(&list, index, copy ? copy.Get() : symbol, UNDO_SPELL_CHECK);
  // Cleared first, so that the flag found afterwards speaks for this symbol alone. The record was
  // built from the state before the operation and is dropped if nothing changed.
  context.flags = static_cast<uint16_t>(context.flags & ~TextOperationContext::kChanged);
  const int16_t result = ApplyTextOperation(symbol, context, selection, nullptr);
  if (context.flags & TextOperationContext::kChanged) (void)AddToActiveHistory(record);
  return result;
}

}  // namespace

int16_t SpellCheckCurrent(CSelection& selection, const CSymbol* symbol,
                          TextOperationContext& context) {
  SymbolList* list = GetSelectionLayer(selection);
  if (!list) return 1;
  return SpellCheckAt(symbol, *list, selection.curIndex, context, &selection);
}

int16_t SpellCheckEntry(const CSymbol* symbol, SymbolList& container, SymbolNode* node,
                        TextOperationContext& context) {
  return SpellCheckAt(symbol, container, container.IndexOf(node), context, nullptr);
}

int16_t SpellCheckEntries(SymbolList& container, TextOperationContext& context) {
  for (SymbolNode* n = container.GetHeadPosition(); n;) {
    // The next node is read first, since the check may change the list at this entry.
    SymbolNode* next = SymbolList::Next(n);
    if (!SpellCheckEntry(n->data.Get(), container, n, context)) break;
    n = next;
  }
  // Also the answer when an entry ended the loop early.
  return 1;
}

// Editing steps.

int16_t HideCurrent(CSelection& selection, const CSymbol*, BoundsL* area) {
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own) return 1;
  // The area is taken while the symbol is still shown.
  if (area) AddBounds(*area, own);
  own->SetShown(0);
  // Hidden symbols leave the selection, in keeping with ToggleSelectionInWalk, which does not add
  // them; LockCurrent does the same for locked ones.
  DeselectCurrent(selection);
  return 1;
}

int16_t LockCurrent(CSelection& selection, const CSymbol*) {
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own) return 1;
  own->Props().SetProperty(PROP_LOCKED, 1);
  DeselectCurrent(selection);
  return 1;
}

int16_t TransformCurrent(CSelection& selection, const CSymbol*,
                         const geometry::TransformRecord& transform) {
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own) return 1;
  geometry::TransformRecord composed;
  geometry::ComposeTransforms(own->GetTransform(), transform, composed);
  own->SetTransform(composed);
  // The composed warps belong to this function and may be freed only after SetTransform has read
  // them. The symbol stays selected, unlike in the steps above.
  geometry::FreeTransformExtras(composed.warps);
  selection.changed = 0;
  return 1;
}

int16_t DeleteCurrent(CSelection& selection, const CSymbol*) {
  // Records nothing itself: for undo, RecordCurrentRemoval has to run first, while the symbol is
  // still in its layer.
  RemoveCurrentFromLayer(selection);
  return 1;
}

int16_t TakeCurrent(CSelection& selection, const CSymbol* symbol,
                    foundation::SharedRef<CSymbol>* out) {
  // Shared before the removal, so that the symbol outlives its place in the layer. The 0 below
  // ends the walk after this one symbol.
  if (out) out->Share(symbol);
  RemoveCurrentFromLayer(selection);
  return 0;
}

int16_t MoveCurrentToList(CSelection& selection, const CSymbol* symbol, SymbolList& list) {
  // Inserted before it is removed, so that a failure leaves the symbol in its layer. Each symbol
  // goes to the head: visiting C, B, A gives the list A B C.
  if (!InsertAtHead(list, symbol)) {
    selection.outOfMemory = true;
    return 0;
  }
  RemoveCurrentFromLayer(selection);
  return 1;
}

int16_t CollectSelected(CSelection&, const CSymbol* symbol, SymbolList& list) {
  return InsertAtHead(list, symbol) ? 1 : 0;
}

int16_t CollectAndDeselect(CSelection& selection, const CSymbol* symbol, SymbolList& list) {
  if (!InsertAtHead(list, symbol)) {
    selection.outOfMemory = true;
    return 0;
  }
  DeselectCurrent(selection);
  return 1;
}

int16_t CollectTextOrDeselect(CSelection& selection, const CSymbol* symbol, SymbolList& list) {
  // Text is collected and stays selected, the rest is deselected. A failed insertion shows in
  // outOfMemory alone, as the walk goes on either way.
  if (GetSymbolType(symbol) == SYMTYPE_TEXT) {
    if (!InsertAtHead(list, symbol)) selection.outOfMemory = true;
  } else {
    DeselectCurrent(selection);
  }
  return 1;
}

int16_t DeselectLinkedLabel(CSelection& selection, const CSymbol* symbol) {
  if (IsLinkedLabel(symbol, false)) DeselectCurrent(selection);
  return 1;
}

int16_t UnlinkFrom(const CSymbol* linked, CSymbol* value) {
  if (value) RemoveLink(linked, value);
  return 1;
}

int16_t DeleteDimensionLabel(CSelection& selection, const CSymbol* symbol, BoundsL* area) {
  if (!IsLinkedLabel(symbol, false)) return 1;
  SymbolList* list = GetSelectionLayer(selection);
  if (!list) return 1;
  // Recorded before anything is changed, so a failure leaves label, link and selection as they
  // were.
  if (!AddToActiveHistory(CUndoListPos(0, list, selection.curIndex, UNDO_DIMENSIONING_TEXT))) {
    selection.outOfMemory = true;
    return 0;
  }
  if (area) AddBounds(*area, symbol);
  // The layer's reference keeps the label alive until it leaves the layer.
  foundation::SharedRef<CSymbol> label = Held(symbol);
  SymbolNode* node = DeselectCurrent(selection);
  if (const CSymbol* line = LinkPartner(symbol)) {
    // Both ends lose the link, so both bring their flag up to date. A label without a partner
    // skips this and is still removed.
    CSymbol* l = LinkedForChange(line);
    UnlinkPair(LinkedForChange(symbol), l);
    l->UpdateHasChildrenFlag();
    LinkedForChange(symbol)->UpdateHasChildrenFlag();
  }
  if (node) list->RemoveAt(node);
  return 1;
}

// Puts a copy of a group, shown and with its transform reset, right after the original in the
// layer. It answers 0 in every case and so handles one visited symbol; the outcome is in *copy,
// which is released when nothing was made, and in outOfMemory.
int16_t ReshapeCurrent(CSelection& selection, const CSymbol* symbol,
                       foundation::SharedRef<CSymbol>* copy) {
  if (GetSymbolType(symbol) != SYMTYPE_GROUP) {
    if (copy) copy->Release();
    return 0;
  }
  SymbolList* list = GetSelectionLayer(selection);
  std::unique_ptr<CSymbol> made(CopySymbol(*static_cast<const CGroupSymbol*>(symbol)));
  if (!made || !list || !selection.curLayerNode) {
    selection.outOfMemory = true;
    if (copy) copy->Release();
    return 0;
  }
  made->ResetTransform();
  made->SetShown(1);
  foundation::SharedRef<CSymbol> held(made.release());
  SymbolNode* node = list->InsertSharedAfter(selection.curLayerNode, held.Mutable());
  // The copy stands one place after the original: for a group at index 4 the record names 5. If
  // recording fails the copy is taken out again, so that the layer holds nothing undo does not
  // know of.
  if (!node || !AddToActiveHistory(CUndoListPos(1, list, selection.curIndex + 1, UNDO_RESHAPE))) {
    if (node) list->RemoveAt(node);
    selection.outOfMemory = true;
    if (copy) copy->Release();
    return 0;
  }
  if (CViewRecord* view = GetActiveView()) view->InvalidateChangedArea(held->GetBounds(), 0);
  if (copy) *copy = held;
  return 0;
}

// Steps and filters of other commands.

int16_t CollectSelectedAtTail(CSelection&, const CSymbol* symbol, SymbolList& list) {
  // A null position appends, so the list keeps the order of visiting, where InsertAtHead reverses
  // it.
  return list.InsertRefBefore(nullptr, Held(symbol)) ? 1 : 0;
}

std::string& PropertyNameBeingEdited() {
  // One name shared by the whole program: it must be set before a walk with
  // SetNamedPropertyCurrent, which changes no property while it is empty.
  static std::string name;
  return name;
}

int16_t SetNamedPropertyCurrent(CSelection& selection, const CSymbol*, const char* text) {
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own || PropertyNameBeingEdited().empty()) return 1;
  const uint32_t key = foundation::InternPropertyName(PropertyNameBeingEdited());
  if (key && !own->Props().SetPropertyText(text, key)) selection.outOfMemory = true;
  own->MarkModified();
  return 1;
}

int16_t FindNextShapeSymbol(CSelection&, const CSymbol* symbol, ShapeSearch& search) {
  const CShape* shape = GetShapeOfShapeSymbol(symbol);
  // Type 0 is a shape of an unknown class (CRawShape), which the search passes over.
  if (!shape || shape->ShapeType() == 0) return 1;
  if (search.passed) {
    search.found = symbol;
    return 0;
  }
  // The first shape is kept as the answer for wrapping round. With shapes A B C and target B the
  // search stops at C; with target C the walk runs out and A remains. The caller starts with found
  // null and passed 0.
  if (!search.found) search.found = symbol;
  if (symbol == search.target) search.passed = 1;
  return 1;
}

int16_t SymbolInsideRect(CSelection&, const CSymbol* symbol, const void* rect) {
  if (!symbol || !rect) return 0;
  // The argument is untyped to fit the selection's filter, so the caller must pass a BoundsL here
  // and a PointL to TextSymbolAtPoint.
  const BoundsL& r = *static_cast<const BoundsL*>(rect);
  const BoundsL& b = symbol->GetBounds(WALK_BOUNDS);
  return Inside(r, {b.left, b.top}) && Inside(r, {b.right, b.bottom}) ? 1 : 0;
}

int16_t TextSymbolAtPoint(CSelection&, const CSymbol* symbol, const void* point) {
  if (GetSymbolType(symbol) != SYMTYPE_TEXT || !point) return 0;
  // The test is against the bounds of the text symbol, not its letters.
  return Inside(symbol->GetBounds(WALK_BOUNDS), *static_cast<const geometry::PointL*>(point)) ? 1
                                                                                              : 0;
}

bool InsertAtHead(SymbolList& list, const CSymbol* symbol) {
  return symbol && list.InsertRefBefore(list.GetHeadPosition(), Held(symbol)) != nullptr;
}

}  // namespace document
