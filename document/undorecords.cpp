/*
 * Implements the undo records of a drawing document: symbol swaps, list insertions and removals,
 * transforms, line geometry, reordering, group edits and bitmap colours. Most records hold the
 * state that is not in the drawing at the moment, so one exchange serves both Undo and Redo and
 * leaves the record ready for the opposite direction; the reorder record instead keeps two fixed
 * indexes and swaps their roles. Symbols are mostly addressed by list and index. Capturing can run
 * out of memory, which a constructor can't report, so the failure is kept in a flag and Clone then
 * gives null. The exchanges do their copying before they touch the drawing, and the selection and
 * the layout watch are brought up to date along the way.
 */
#include "document/undorecords.h"

#include <algorithm>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "imaging/imagedata.h"

namespace document {

using geometry::TransformRecord;

namespace {

// Clones through the copy constructor of T, so T must be the record's full class. A T whose copy
// can itself fail needs a check of the result as well, as the transform records do in their own
// Clone.
template <class T>
std::unique_ptr<CUndoRecord> CloneRecord(const T& record) {
  return foundation::TryNew<T>(record);
}

// A copy of the transform with all its mesh warps; false when one could not be copied.
bool CopyWholeTransform(const TransformRecord& source, TransformRecord& destination) {
  // The matrix is written before the warps are tried, so after false the destination is a mixture
  // and must be thrown away. Callers pass a fresh local or a member guarded by m_valid.
  destination.matrix = source.matrix;
  return geometry::CopyTransformExtras(destination.warps, source.warps);
}

// Works on the symbol's bounds at the moment of the call, so an exchange calls it once before the
// change for the old area and once after it for the new one.
void Invalidate(const CSymbol* symbol) {
  CViewRecord* view = GetActiveView();
  if (view && symbol) view->InvalidateChangedArea(symbol->GetBounds(), 0);
}

bool IsLinkedText(const CSymbol* symbol) {
  const CTextBlock* block = GetSymbolTextBlock(symbol);
  return block && block->Link();
}

bool WatchesAsText(const CSymbol* symbol) {
  const CTextBlock* block = GetSymbolTextBlock(symbol);
  return block && !block->IsLayoutPending() && block->Target();
}

void ShowOle(const CSymbol* symbol, int16_t shown) {
  if (GetSymbolType(symbol) == SYMTYPE_OLE) GetDocumentUpcalls().showOleSymbol(symbol, shown);
}

// The saved symbol of a linked line or label takes over the link of the one it replaces: its
// old partner leaves its links, the partner of current enters them, and that partner swaps
// current for it. False, nothing changed, when memory runs out.
bool MoveLink(const CSymbol* savedSymbol, const CSymbol* current) {
  // Both additions, which can fail, come before any removal, so a failure has at most one addition
  // to take back.
  CSymbol* saved = LinkedForChange(savedSymbol);
  const CSymbol* oldPartner = LinkPartner(saved);
  const CSymbol* partner = LinkPartner(current);
  const bool changesPartner = partner && partner != oldPartner;
  if (changesPartner && !saved->AddChild(LinkedForChange(partner))) return false;
  if (partner) {
    CSymbol* p = LinkedForChange(partner);
    const bool linked = p->Links() && p->Links()->Find(saved);
    if (!linked && !p->AddChild(saved)) {
      // The partner was entered in saved just above; it is taken out again so that saved doesn't
      // name a partner that has no link back to it.
      if (changesPartner) saved->RemoveChild(partner);
      return false;
    }
    // When the saved symbol is the current one, removing it would undo the very link that was just
    // found or added.
    if (current != saved) p->RemoveChild(current);
    p->UpdateHasChildrenFlag();
  }
  if (changesPartner) RemoveLink(oldPartner, saved);
  saved->UpdateHasChildrenFlag();
  return true;
}

// Undo selects what it puts back: the symbol that left the position is no longer selected,
// the one now there is.
void Reselect(CSelection* selection, SymbolList& list, const CSymbol* old, SymbolNode* node) {
  // Callers pass null for old when the same object stays in the node; then there is nothing to
  // deselect.
  if (!selection) return;
  if (old) selection->Deselect(list, old);
  selection->SelectInList(list, node);
}

}  // namespace

// The layout watch.

int16_t WatchSymbol(SelectionWatch* watch, const CSymbol* symbol) {
  // A group is watched when its layout-watch property is set and not 0, a text when its block is
  // laid out and has a target. Other symbols are passed over, and the result is 1 in every case,
  // so it tells nothing about whether the symbol was entered.
  if (!watch || !symbol) return 1;
  SymbolList* list = nullptr;
  if (symbol->Type() == SYMTYPE_GROUP) {
    int16_t value = 0;
    if (symbol->Props().GetProperty(PROP_LAYOUT_WATCH, value) && value != 0) list = &watch->shapes;
  } else if (WatchesAsText(symbol)) {
    list = &watch->texts;
  }
  if (!list) return 1;
  watch->changed = 1;
  // The lookup keeps a symbol from being entered twice, since capture and release can run several
  // times for the same one.
  if (!list->Find(symbol)) {
    foundation::SharedRef<CSymbol> ref;
    ref.Share(symbol);
    (void)list->InsertRefBefore(nullptr, ref);
  }
  return 1;
}

// Unlike WatchSymbol it doesn't ask for a group's layout-watch property, so a group whose property
// was cleared after it was entered is still looked up and taken out.
int16_t UnwatchSymbol(SelectionWatch* watch, const CSymbol* symbol) {
  if (!watch || !symbol) return 1;
  SymbolList* list = nullptr;
  if (symbol->Type() == SYMTYPE_GROUP) {
    list = &watch->shapes;
  } else if (WatchesAsText(symbol)) {
    list = &watch->texts;
  }
  if (!list) return 1;
  watch->changed = 1;
  list->RemoveAt(list->Find(symbol));
  return 1;
}

// Capturing and releasing.

bool CaptureSymbol(const CSymbol* symbol, int16_t forward, int16_t added, CUndoSymbolRef& record) {
  // Fills the record in one of three ways: the undo state of a whole text chain, a copy of the
  // symbol, or a shared reference. The first leaves record.symbol alone, which is why users of the
  // record test textState before symbol.
  if (CViewRecord* view = GetActiveView()) UnwatchSymbol(view->selection.watch, symbol);
  if (!symbol) {
    record.symbol.Release();
    return true;
  }
  if (symbol->Type() == SYMTYPE_TEXT && IsLinkedText(symbol)) {
    // A record that already has a chain state keeps it; building a second one would lose the
    // direction and the symbols that the first holds.
    if (!record.textState) {
      if (LinkedTextUndoState* state = foundation::TryNewShared<LinkedTextUndoState>()) {
        foundation::CountedRef<LinkedTextUndoState> held(state);
        state->forward = forward;
        if (GetDocumentUpcalls().buildLinkedTextUndoState(symbol, forward, added, *state)) {
          record.textState = held;
        }
      }
    }
    // Without the chain's state the text is kept as a copy of its own.
    if (record.textState) return true;
  }
  // Texts and linked lines or labels are copied, so that the record has an object apart from the
  // one in the drawing; MoveLink later rewires the links of such a saved symbol. For the rest a
  // shared reference is enough where changes go through Mutable, which gives the node its own
  // object.
  const bool copy =
      symbol->Type() == SYMTYPE_TEXT || IsLinkedLine(symbol, true) || IsLinkedLabel(symbol, true);
  if (!copy) {
    record.symbol.Share(symbol);
    return true;
  }
  CSymbol* saved = symbol->Copy();
  if (!saved) {
    // The record's former symbol is still in place here. The flag makes Clone give null, so the
    // history can't store a record without its state.
    record.m_captureFailed = true;
    return false;
  }
  record.symbol.Set(saved);
  return true;
}

// The counterpart of CaptureSymbol: the symbol goes back under the layout watch while the record
// still refers to it, and the reference is dropped after that.
void ReleaseRecordSymbol(CUndoSymbolRef& record) {
  if (CViewRecord* view = GetActiveView()) WatchSymbol(view->selection.watch, record.symbol.Get());
  ReleaseLinkedRef(record.symbol);
}

// Replays a chain's changes in the direction the state holds, then flips it for the next call.
// Covered or empty states, and calls without an active view, return before the flip, so the
// direction stays as it was.
void RestoreLinkedText(LinkedTextUndoState& state) {
  if (state.covered || state.items.empty() || !GetActiveView()) return;
  const bool forward = state.forward != 0;
  SelectionWatch* watch = GetActiveView()->selection.watch;
  const size_t n = state.items.size();
  for (size_t k = 0; k < n; ++k) {
    // Going back runs in reverse, because each index fits the list as it was at that item's turn.
    // With three items, forward visits 0, 1, 2 and backward 2, 1, 0, so the last insertion is the
    // first to be removed.
    LinkedTextUndoItem& item = state.items[forward ? k : n - 1 - k];
    if (!item.list) continue;
    SymbolNode* node = NodeAtIndex(item.list, item.index);
    if (item.present && forward) {
      // The item gives up its symbol after the insertion worked; if it fails, the item still holds
      // it.
      if (item.list->InsertRefBefore(node, item.symbol)) {
        WatchSymbol(watch, item.symbol.Get());
        Invalidate(item.symbol.Get());
        item.symbol.Release();
      }
    } else if (item.present) {
      if (!node) continue;
      // The reference is taken before RemoveAt, so the symbol outlives its node and can be
      // inserted again by the next forward walk.
      item.symbol = node->data;
      UnwatchSymbol(watch, item.symbol.Get());
      Invalidate(item.symbol.Get());
      item.list->RemoveAt(node);
    } else if (node && item.symbol) {
      // An item that isn't marked present is a plain exchange between node and item, the same in
      // both directions.
      foundation::SharedRef<CSymbol> old = node->data;
      node->data = item.symbol;
      UnwatchSymbol(watch, old.Get());
      WatchSymbol(watch, node->data.Get());
      Invalidate(old.Get());
      Invalidate(node->data.Get());
      item.symbol = old;
    }
  }
  state.forward = forward ? 0 : 1;
}

// The result of the capture can't be returned from here; a failure shows later through
// m_captureFailed.
CUndoSymbolRef::CUndoSymbolRef(const CSymbol* symbol, uint16_t nameId) : CUndoRecord(nameId) {
  CaptureSymbol(symbol, 1, 0, *this);
}

CUndoSymbolRef::~CUndoSymbolRef() {
  if (textState) {
    textState.Release();
  } else {
    ReleaseRecordSymbol(*this);
  }
}

// The swap records.

CUndoSymbolSwap::CUndoSymbolSwap(SymbolList* l, int32_t i, const CSymbol* s, uint16_t nameId)
    : CUndoSymbolRef(s, nameId), list(l), index(i) {}

// Turns the node into its index, or -1 without a list. The record must outlive the node, which
// other records may remove and create anew, while the position holds again once the later changes
// are undone.
CUndoSymbolSwap::CUndoSymbolSwap(SymbolList* l, SymbolNode* node, const CSymbol* s, uint16_t nameId)
    : CUndoSymbolSwap(l, l ? l->IndexOf(node) : -1, s, nameId) {}

std::unique_ptr<CUndoRecord> CUndoSymbolSwap::Clone() const {
  return m_captureFailed ? nullptr : CloneRecord(*this);
}

int16_t CUndoSymbolSwap::Redo(CSelection* selection) {
  return SwapSymbolInNode(selection, *this);
}

int16_t CUndoSymbolSwap::Undo(CSelection* selection) {
  return SwapSymbolInNode(selection, *this);
}

// Exchanges the symbol in the node with the one in the record. On 0 the node still shows its old
// symbol. A chain state is handled by RestoreLinkedText alone, and list, index and selection
// aren't used then.
int16_t SwapSymbolInNode(CSelection* selection, CUndoSymbolSwap& record) {
  if (record.textState) {
    RestoreLinkedText(*record.textState);
    return 1;
  }
  SymbolNode* node = NodeAtIndex(record.list, record.index);
  if (!node || !record.symbol) return 0;
  const foundation::SharedRef<CSymbol> current = node->data;
  Invalidate(current.Get());
  // Needs its own reference, because CaptureSymbol overwrites record.symbol with the symbol that
  // is leaving.
  const foundation::SharedRef<CSymbol> saved = record.symbol;
  if (!CaptureSymbol(current.Get(), 1, 0, record)) return 0;
  // The links move while the node still holds the current symbol, so when this fails, handing the
  // saved symbol back to the record is all there is to restore.
  if (IsLinkedLabel(saved.Get(), false) || IsLinkedLine(saved.Get(), false)) {
    if (!MoveLink(saved.Get(), current.Get())) {
      record.symbol = saved;
      return 0;
    }
  }
  node->data = saved;
  Invalidate(saved.Get());
  Reselect(selection, *record.list, current.Get(), node);
  if (selection) selection->changed = 0;
  return 1;
}

CUndoSymbolSwapPair::CUndoSymbolSwapPair(SymbolList* l, int32_t i, const CSymbol* s, int16_t pair,
                                         uint16_t nameId)
    : CUndoSymbolSwap(l, i, s, nameId), pairInserted(pair) {}

std::unique_ptr<CUndoRecord> CUndoSymbolSwapPair::Clone() const {
  return m_captureFailed ? nullptr : CloneRecord(*this);
}

// With pairInserted the list grows by one. Take A, X, B with index 1 and Y in the record: the swap
// gives A, Y, B and leaves X in the record, then X goes in before Y, which gives A, X, Y, B.
int16_t CUndoSymbolSwapPair::Redo(CSelection* selection) {
  if (!pairInserted) return SwapSymbolInNode(selection, *this);
  if (!SwapSymbolInNode(selection, *this)) return 0;
  // The symbol that left the position (the record's state now) also stands just before it.
  SymbolNode* node = NodeAtIndex(list, index);
  if (!node || !symbol || !list->InsertRefBefore(node, symbol)) {
    // A second swap cancels the first, so a failed insertion leaves the list at its former length
    // and order.
    SwapSymbolInNode(selection, *this);
    return 0;
  }
  return 1;
}

int16_t CUndoSymbolSwapPair::Undo(CSelection* selection) {
  if (!pairInserted) return SwapSymbolInNode(selection, *this);
  SymbolNode* extra = NodeAtIndex(list, index);
  // The extra symbol must have a successor, the one to be swapped back. From A, X, Y, B at index
  // 1, X is removed and Y moves to index 1, where the swap finds it.
  if (!extra || !SymbolList::Next(extra)) return 0;
  const foundation::SharedRef<CSymbol> kept = extra->data;
  if (selection) selection->Deselect(*list, kept.Get());
  Invalidate(kept.Get());
  list->RemoveAt(extra);
  if (!SwapSymbolInNode(selection, *this)) {
    (void)list->InsertRefBefore(NodeAtIndex(list, index), kept);
    // The extra symbol has been put back at its index by now, so the step reports failure with the
    // list in its former order.
    return 0;
  }
  return 1;
}

// The list position record.

CUndoListPos::CUndoListPos(int16_t added, SymbolList* l, int32_t i, uint16_t nameId)
    : CUndoSymbolRef(nameId), list(l), index(i) {
  // For a removal the record must be built while the symbol still stands at the index, since it is
  // captured from there. For an addition the record stays empty, which tells ToggleListPosition
  // that the next move is to take the symbol out.
  SymbolNode* node = NodeAtIndex(list, index);
  const CSymbol* at = SymbolList::GetAt(node);
  if (added) {
    if (GetSymbolType(at) == SYMTYPE_TEXT && IsLinkedText(at)) {
      // An added linked text does need its chain state. It is captured with forward 0, so that the
      // first replay walks backward and takes the text out.
      textAdded = 1;
      CaptureSymbol(at, 0, 1, *this);
    }
  } else {
    CaptureSymbol(at, 1, 1, *this);
  }
}

std::unique_ptr<CUndoRecord> CUndoListPos::Clone() const {
  return m_captureFailed ? nullptr : CloneRecord(*this);
}

int16_t CUndoListPos::Redo(CSelection* selection) {
  return ToggleListPosition(selection, *this);
}

int16_t CUndoListPos::Undo(CSelection* selection) {
  // The chain state is brought up to date once, before the first Undo; clearing textAdded keeps
  // later Undo calls from doing it again.
  if (textAdded) {
    if (textState) GetDocumentUpcalls().updateLinkedTextBeforeUndo(*textState);
    textAdded = 0;
  }
  return ToggleListPosition(selection, *this);
}

// What the record holds decides the direction: with a symbol it inserts, without one it takes out
// the symbol at the index and captures it. Each success thus sets up the reverse for the next
// call.
int16_t ToggleListPosition(CSelection* selection, CUndoListPos& record) {
  if (record.textState) {
    RestoreLinkedText(*record.textState);
  } else if (record.symbol) {
    if (!record.list) return 0;
    SymbolNode* at = NodeAtIndex(record.list, record.index);
    SymbolNode* node = record.list->InsertRefBefore(at, record.symbol);
    // Without memory for the node the record keeps the symbol.
    if (!node) return 0;
    ShowOle(node->data.Get(), 1);
    if (selection) selection->SelectInList(*record.list, node);
    Invalidate(node->data.Get());
    // Runs after the insertion, when the list has its own reference. Emptying the record is also
    // what makes the next call a removal.
    ReleaseRecordSymbol(record);
  } else if (SymbolNode* at = NodeAtIndex(record.list, record.index)) {
    // Keeps the symbol alive past the capture, which may have stored a copy, so that it can still
    // be deselected by identity.
    const foundation::SharedRef<CSymbol> leaving = at->data;
    if (!CaptureSymbol(leaving.Get(), 1, 0, record)) return 0;
    ShowOle(leaving.Get(), 0);
    Invalidate(leaving.Get());
    // A symbol taken out of the layer leaves the selection too.
    if (selection) selection->Deselect(*record.list, leaving.Get());
    record.list->RemoveAt(at);
  }
  if (selection) selection->changed = 0;
  return 1;
}

// Transform records.

CUndoTransform::CUndoTransform(SymbolList* l, int32_t i, const TransformRecord& t, uint16_t nameId)
    : CUndoRecord(nameId), list(l), index(i) {
  // A failed warp copy leaves m_valid false, and Clone then refuses the record.
  m_valid = CopyWholeTransform(t, transform);
}

// Written out because copying the warps can fail. An invalid source also stays invalid in the
// copy, even if its warps could be copied.
CUndoTransform::CUndoTransform(const CUndoTransform& other)
    : CUndoRecord(other), list(other.list), index(other.index), m_valid(other.m_valid) {
  if (!CopyWholeTransform(other.transform, transform)) m_valid = false;
}

std::unique_ptr<CUndoRecord> CUndoTransform::Clone() const {
  if (!m_valid) return nullptr;
  std::unique_ptr<CUndoTransform> copy = foundation::TryNew<CUndoTransform>(*this);
  // A copy can be allocated and still lack its warps, so both the pointer and its flag are
  // checked.
  if (!copy || !copy->m_valid) return nullptr;
  return copy;
}

int16_t CUndoTransform::Redo(CSelection* selection) {
  return SwapSymbolTransform(selection, *this);
}

int16_t CUndoTransform::Undo(CSelection* selection) {
  return SwapSymbolTransform(selection, *this);
}

namespace {

// The exchange of both swaps; the symbol that leaves is kept until it is out of the
// selection too.
int16_t ExchangeTransform(CSelection* selection, CUndoTransform& record, bool repaintOld,
                          geometry::BoundsL* bounds) {
  SymbolNode* node = NodeAtIndex(record.list, record.index);
  if (!node || !node->data) return 0;
  TransformRecord saved;
  // The current transform is saved before Mutable is called; when memory runs out here, neither
  // node nor record has changed.
  if (!CopyWholeTransform(node->data->GetTransform(), saved)) return 0;
  const foundation::SharedRef<CSymbol> old = node->data;
  if (repaintOld) Invalidate(old.Get());
  // Mutable may put another object in the node when the symbol is shared. The comparison of old
  // and own further down tells the two cases apart for the selection.
  CSymbol* own = node->data.Mutable();
  if (!own) return 0;
  // Must be measured before SetTransform, or the record would keep the new bounds instead of the
  // old ones.
  const geometry::BoundsL before = bounds ? own->GetBounds() : geometry::kEmptyBounds;
  own->SetTransform(record.transform);
  record.transform = std::move(saved);
  if (bounds) {
    // What the symbol measures after the exchange is what it measured then; the record keeps
    // what it measured before.
    *bounds = before;
    own->MarkModified();
  }
  Invalidate(own);
  Reselect(selection, *record.list, old.Get() == own ? nullptr : old.Get(), node);
  if (selection) selection->changed = 0;
  return 1;
}

}  // namespace

int16_t SwapSymbolTransform(CSelection* selection, CUndoTransform& record) {
  return ExchangeTransform(selection, record, true, nullptr);
}

// Passes false for repaintOld, so the area before the change isn't invalidated, and hands over the
// record's bounds, which also makes the exchange mark the symbol modified.
int16_t SwapSymbolTransformAndBounds(CSelection* selection, CUndoTransformBounds& record) {
  return ExchangeTransform(selection, record, false, &record.bounds);
}

CUndoTransformBounds::CUndoTransformBounds(SymbolList* l, int32_t i, const TransformRecord& t,
                                           const geometry::BoundsL& b)
    : CUndoTransform(l, i, t, UNDO_TRANSFORMATION), bounds(b) {}

// Needs its own override: the inherited Clone would build a plain CUndoTransform and lose the
// bounds. The validity flag comes from the base's copy constructor.
std::unique_ptr<CUndoRecord> CUndoTransformBounds::Clone() const {
  if (!m_valid) return nullptr;
  std::unique_ptr<CUndoTransformBounds> copy = foundation::TryNew<CUndoTransformBounds>(*this);
  if (!copy || !copy->m_valid) return nullptr;
  return copy;
}

int16_t CUndoTransformBounds::Redo(CSelection* selection) {
  return SwapSymbolTransformAndBounds(selection, *this);
}

int16_t CUndoTransformBounds::Undo(CSelection* selection) {
  return SwapSymbolTransformAndBounds(selection, *this);
}

CUndoSymbolTransform::CUndoSymbolTransform(CSymbol* s, int32_t v, const TransformRecord& t,
                                           uint16_t nameId)
    : CUndoRecord(nameId), symbol(s), value(v), m_target(s) {
  m_valid = CopyWholeTransform(t, transform);
}

CUndoSymbolTransform::CUndoSymbolTransform(const CUndoSymbolTransform& other)
    : CUndoRecord(other),
      symbol(other.symbol),
      value(other.value),
      m_target(other.m_target),
      m_valid(other.m_valid) {
  if (!CopyWholeTransform(other.transform, transform)) m_valid = false;
}

std::unique_ptr<CUndoRecord> CUndoSymbolTransform::Clone() const {
  if (!m_valid) return nullptr;
  std::unique_ptr<CUndoSymbolTransform> copy = foundation::TryNew<CUndoSymbolTransform>(*this);
  if (!copy || !copy->m_valid) return nullptr;
  return copy;
}

// The same exchange as for the list records, but on the symbol object itself, so neither list nor
// index has to be right. Nothing is reselected, since the object in the drawing stays the same.
int16_t CUndoSymbolTransform::Exchange(CSelection*) {
  if (!m_target) return 0;
  TransformRecord saved;
  if (!CopyWholeTransform(m_target->GetTransform(), saved)) return 0;
  Invalidate(m_target);
  m_target->SetTransform(transform);
  transform = std::move(saved);
  Invalidate(m_target);
  return 1;
}

// Line geometry.

CUndoLineGeometry::CUndoLineGeometry(CSymbol* s, geometry::PointL start, geometry::PointL end,
                                     const TransformRecord& t, uint16_t nameId)
    : CUndoRecord(nameId), symbol(s), points{start, end}, m_target(s) {
  m_valid = CopyWholeTransform(t, transform);
}

CUndoLineGeometry::CUndoLineGeometry(const CUndoLineGeometry& other)
    : CUndoRecord(other),
      symbol(other.symbol),
      points{other.points[0], other.points[1]},
      m_target(other.m_target),
      m_valid(other.m_valid) {
  if (!CopyWholeTransform(other.transform, transform)) m_valid = false;
}

std::unique_ptr<CUndoRecord> CUndoLineGeometry::Clone() const {
  if (!m_valid) return nullptr;
  std::unique_ptr<CUndoLineGeometry> copy = foundation::TryNew<CUndoLineGeometry>(*this);
  if (!copy || !copy->m_valid) return nullptr;
  return copy;
}

int16_t CUndoLineGeometry::SwapLineGeometry(CSelection* selection) {
  // The symbol itself: the record shares it with its layer, so a copy-on-write would change
  // a clone nobody shows.
  CSymbol* target = m_target;
  const auto* line = dynamic_cast<const CLineShape*>(GetShapeOfShapeSymbol(target));
  if (!line) return 0;
  Invalidate(target);
  // The end points are copied out as values, because the line they come from is replaced below.
  const geometry::PointL taken[2] = {line->Start(), line->End()};
  TransformRecord takenTransform;
  if (!CopyWholeTransform(target->GetTransform(), takenTransform)) return 0;
  // The last step that can fail. A new shape is made rather than the old one edited, and until it
  // exists the symbol keeps both its transform and its line.
  CLineShape* made = foundation::TryNewShared<CLineShape>(points[0], points[1]);
  if (!made) return 0;
  foundation::SharedRef<CShape> hold(made);
  target->SetTransform(transform);
  SetSymbolShape(target, made);
  points[0] = taken[0];
  points[1] = taken[1];
  transform = std::move(takenTransform);
  Invalidate(target);
  if (selection) selection->changed = 0;
  return 1;
}

// Reordering.

bool MoveSymbolInList(SymbolList& list, int32_t from, int32_t to) {
  const int32_t n = static_cast<int32_t>(list.GetCount());
  if (from < 0 || from >= n) return false;
  // The check of from has ruled out an empty list, so the upper bound is at least 0 and the clamp
  // is well defined.
  to = std::clamp(to, 0, n - 1);
  if (from == to) return true;
  // In A, B, C, D, moving 1 to 2 puts B before the node at 3 and gives A, C, B, D; moving 2 to 0
  // puts C before the node at 0 and gives C, A, B, D.
  SymbolNode* node = list.FindIndex(static_cast<uint32_t>(from));
  // With the node taken out, the one at to + 1 (moving back: at to) is the one it goes before.
  SymbolNode* before = list.FindIndex(static_cast<uint32_t>(to > from ? to + 1 : to));
  list.MoveBefore(node, before);
  return true;
}

CUndoReorder::CUndoReorder(SymbolList* l, const CSymbol* s, int32_t o, int32_t n, uint16_t nameId)
    : CUndoRecord(nameId), list(l), oldIndex(o), newIndex(n) {
  symbol.Share(s);
}

std::unique_ptr<CUndoRecord> CUndoReorder::Clone() const {
  return CloneRecord(*this);
}

// Replays the move from old to new index, and Undo does it with the two exchanged. The record
// itself doesn't change, so it can be replayed any number of times.
int16_t CUndoReorder::Redo(CSelection* selection) {
  if (oldIndex == newIndex) return 1;
  return MoveListEntry(selection, oldIndex, newIndex, *this);
}

int16_t CUndoReorder::Undo(CSelection* selection) {
  if (oldIndex == newIndex) return 1;
  return MoveListEntry(selection, newIndex, oldIndex, *this);
}

int16_t MoveListEntry(CSelection* selection, int32_t from, int32_t to, CUndoReorder& record) {
  SymbolList* list = record.list;
  if (!list) return 0;
  // By identity: a list changed by the records replayed before this one may hold the symbol
  // elsewhere than at from, and moving another symbol in its place would scramble the order.
  // When the list holds it no more (a record replayed before this one put a private copy of it
  // in its place), the symbol at from is the one this record moved.
  // The index is taken within the list, as the move that the record replays took its own.
  const int32_t n = static_cast<int32_t>(list->GetCount());
  SymbolNode* node = record.symbol ? list->Find(record.symbol.Get()) : nullptr;
  // An empty list skips the clamp and leaves node null, so the return below also guards the second
  // clamp, which needs n to be at least 1.
  if (!node && n > 0) node = NodeAtIndex(list, std::clamp(from, 0, n - 1));
  if (!node) return 0;
  const int32_t at = list->IndexOf(node);
  to = std::clamp(to, 0, n - 1);
  // The start is where the symbol was found, not from. If a move from 3 to 1 finds it at 2, it
  // goes before the node at 1; if it is already at 1, the order stays and just the selection is
  // renewed.
  if (to != at) {
    // With the node taken out, the one now at to + 1 (moving back: at to) is the one it goes
    // before; the node itself moves, so no allocation can fail half way.
    list->MoveBefore(node, list->FindIndex(static_cast<uint32_t>(to > at ? to + 1 : to)));
    Invalidate(node->data.Get());
  }
  if (selection) {
    // Selected again, so that the selection's entry follows the layer's new order.
    const foundation::SharedRef<CSymbol> moved = node->data;
    selection->Deselect(*list, moved.Get());
    selection->SelectInList(*list, node);
    selection->changed = 0;
  }
  return 1;
}

// Group Edit.

CUndoGroupEdit::CUndoGroupEdit(SymbolList* l, int32_t i, const CSymbol* s)
    : CUndoRecord(UNDO_GROUP_EDIT),
      swap(l, i, s, UNDO_GROUP_EDIT),
      position(0, l, i, UNDO_GROUP_EDIT) {}

// Both parts capture on their own and either can fail, so both are checked before the whole is
// copied.
std::unique_ptr<CUndoRecord> CUndoGroupEdit::Clone() const {
  if (!swap.Captured() || !position.Captured()) return nullptr;
  return CloneRecord(*this);
}

// A callback for CollapseLastStep: the step shrinks to one half of its first record, the swap when
// both values are 0, otherwise the list position. Null, for another record class or a failed
// clone, makes the history drop the step's records.
std::unique_ptr<CUndoRecord> PickGroupEditRecord(const CUndoRecord& first, const CUndoRecord&,
                                                 int16_t value, int16_t value2) {
  const auto* edit = dynamic_cast<const CUndoGroupEdit*>(&first);
  if (!edit) return nullptr;
  if (value == 0 && value2 == 0) return edit->swap.Clone();
  return edit->position.Clone();
}

// Colour changes of bitmap symbols.

CUndoBitmapColors::CUndoBitmapColors(SymbolList* l, int32_t i, const graphics::ColorSpec& fg,
                                     const graphics::ColorSpec& bg, int16_t flag, uint16_t nameId)
    : CUndoRecord(nameId), list(l), index(i), foreground(fg), background(bg), transparent(flag) {}

std::unique_ptr<CUndoRecord> CUndoBitmapColors::Clone() const {
  return CloneRecord(*this);
}

int16_t CUndoBitmapColors::Redo(CSelection* selection) {
  return SwapBitmapColors(selection, *this);
}

int16_t CUndoBitmapColors::Undo(CSelection* selection) {
  return SwapBitmapColors(selection, *this);
}

// Exchanges two colours and the transparency flag with those in the record. Each is handled
// separately and left alone when both sides agree, as an exchange would change nothing.
int16_t SwapBitmapColors(CSelection* selection, CUndoBitmapColors& record) {
  SymbolNode* node = NodeAtIndex(record.list, record.index);
  if (!node || GetSymbolType(node->data.Get()) != SYMTYPE_BITMAP) return 0;
  const foundation::SharedRef<CSymbol> old = node->data;
  CSymbol* own = node->data.Mutable();
  if (!own) return 0;
  auto* bitmap = static_cast<CBitmapSymbol*>(own);
  // Symbol and image data are shared separately. Unsharing the image as well keeps other holders
  // of the same image from changing colour.
  imaging::CImageData* data = foundation::UnshareShared(bitmap->ImageSlot());
  if (!data) {
    // Mutable may already have replaced the node's symbol, so the old one is put back before
    // giving up.
    node->data = old;
    return 0;
  }
  Invalidate(own);
  const graphics::ColorSpec bg = imaging::GetMonoImageBackground(data);
  if (!graphics::EqualColorSpecs(bg, record.background)) {
    imaging::SetMonoImageBackground(data, record.background);
    record.background = bg;
  }
  const graphics::ColorSpec fg = imaging::GetMonoImageForeground(data);
  if (!graphics::EqualColorSpecs(fg, record.foreground)) {
    imaging::SetMonoImageForeground(data, record.foreground);
    record.foreground = fg;
  }
  const int16_t flag = imaging::IsImageTransparent(data) ? 1 : 0;
  // Both sides are brought to 0 or 1 first. A stored 1 against an opaque image makes the image
  // transparent and leaves 0 in the record.
  if (flag != (record.transparent != 0 ? 1 : 0)) {
    (void)imaging::SetImageTransparent(data, record.transparent != 0);
    record.transparent = flag;
  }
  own->MarkModified();
  Invalidate(own);
  Reselect(selection, *record.list, old.Get() == own ? nullptr : old.Get(), node);
  if (selection) selection->changed = 0;
  return 1;
}

// Must run before the colours are changed, because each record takes the present ones. It adds one
// record per selected bitmap and passes over other symbols; a failure sticks in ok and becomes the
// result.
int16_t RecordBitmapColorUndo(CSelection& selection, uint16_t textId) {
  int16_t ok = 1;
  EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        if (GetSymbolType(symbol) != SYMTYPE_BITMAP) return 1;
        const imaging::CImageData* data = GetBitmapImage(symbol);
        const CUndoBitmapColors record(GetSelectionLayer(s), s.curIndex,
                                       imaging::GetMonoImageForeground(data),
                                       imaging::GetMonoImageBackground(data),
                                       imaging::IsImageTransparent(data) ? 1 : 0, textId);
        // The record is a local; the history keeps a clone, so it may go out of scope right after.
        if (!AddToActiveHistory(record)) ok = 0;
        return ok;
      },
      selection);
  return ok;
}

}  // namespace document
