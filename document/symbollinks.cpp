/*
 * Ties two symbols through their link lists and takes such ties apart again, on insertion, on
 * release and as an undo step. Insertion puts the symbol in the list first, then links both ways,
 * then records the step, and each failure unwinds what was done before it. Linked partners hold
 * each other by count, so the code that cuts both links keeps references of its own until it is
 * done, and the release path breaks the cycle once nothing else holds the pair. A single static
 * flag remembers that an insertion made a link.
 */
#include "document/symbollinks.h"

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"

namespace document {

namespace {

bool& LinksChangedFlag() {
  static bool changed = false;
  return changed;
}

bool IsLineSymbol(const CSymbol* symbol) {
  const CShape* shape = GetShapeOfShapeSymbol(symbol);
  return shape && shape->ShapeType() == SHAPE_LINE;
}

}  // namespace

int16_t StopAtFirstLink(const CSymbol*, int16_t, int16_t) {
  return 0;
}

const CSymbol* LinkPartner(const CSymbol* symbol) {
  return symbol ? symbol->ForEachChild(StopAtFirstLink, 0, 0) : nullptr;
}

bool IsLinkedLine(const CSymbol* symbol, bool checkPartner) {
  if (!IsLineSymbol(symbol) || symbol->GetChildCount() != 1) return false;
  // The partner is tested with checkPartner false, which ends the mutual calls of the two
  // predicates after one step.
  return !checkPartner || IsLinkedLabel(LinkPartner(symbol), false);
}

bool IsLinkedLabel(const CSymbol* symbol, bool checkPartner) {
  if (GetSymbolType(symbol) != SYMTYPE_METAFILE || symbol->GetChildCount() != 1) return false;
  return !checkPartner || IsLinkedLine(LinkPartner(symbol), false);
}

void RemoveLink(const CSymbol* other, CSymbol* symbol) {
  if (symbol && other) symbol->RemoveChild(other);
}

void ClearLabelMarks(CSymbol* label) {
  if (GetSymbolType(label) != SYMTYPE_METAFILE) return;
  auto* picture = static_cast<CMetafileSymbol*>(label);
  SymbolList& children = picture->EditChildren();
  for (SymbolNode* n = children.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    // Without memory for a private copy the child keeps its mark.
    if (CSymbol* child = n->data.Mutable()) child->Props().SetProperty(PROP_LOCKED, 0);
  }
}

void UnlinkPair(CSymbol* symbol, CSymbol* other) {
  CSymbol* line = nullptr;
  CSymbol* label = nullptr;
  for (CSymbol* s : {symbol, other}) {
    if (GetSymbolType(s) == SYMTYPE_GROUP) line = s;
    if (GetSymbolType(s) == SYMTYPE_METAFILE) label = s;
  }
  // Two symbols of the same type leave one of the pointers null, and then nothing is unlinked.
  if (!line || !label) return;
  // Each may be held only by the other's links: both stay alive until both are unlinked.
  const foundation::SharedRef<CSymbol> keepLine(line);
  const foundation::SharedRef<CSymbol> keepLabel(label);
  // The first argument is taken out of the links of the second, so the two calls cut one direction
  // each.
  RemoveLink(label, line);
  RemoveLink(line, label);
  ClearLabelMarks(label);
}

void ReleaseLinkedRef(foundation::SharedRef<CSymbol>& held) {
  const CSymbol* symbol = held.Get();
  const CSymbol* partner = symbol && symbol->GetChildCount() == 1 ? LinkPartner(symbol) : nullptr;
  // This holder and the partner's link; the partner held by this symbol's link alone.
  if (partner && partner != symbol && partner->GetChildCount() == 1 &&
      LinkPartner(partner) == symbol && symbol->RefCount() == 2 && partner->RefCount() == 1) {
    // The counts run like this: keep raises the partner from 1 to 2, the first removal brings it
    // back to 1, the second brings symbol from 2 to 1, the partner goes when keep leaves the
    // block, and the release below frees symbol. Without keep the first removal would free the
    // partner before its own link could be cut.
    const foundation::SharedRef<CSymbol> keep(LinkedForChange(partner));
    LinkedForChange(symbol)->RemoveChild(partner);
    LinkedForChange(partner)->RemoveChild(symbol);
  }
  held.Release();
}

void RemoveLinksOfSymbol(CSymbol* symbol) {
  if (!symbol || symbol->GetChildCount() != 1) return;
  // Dropping the link may free the partner, whose own link may be the last hold on this symbol;
  // the label's marks are still to be cleared after that.
  const foundation::SharedRef<CSymbol> keep(symbol);
  RemoveLink(LinkPartner(symbol), symbol);
  if (GetSymbolType(symbol) == SYMTYPE_METAFILE) ClearLabelMarks(symbol);
}

void UpdateLinkFlag(CSymbol::ChildCallback callback, CSymbol* symbol) {
  if (!symbol || symbol->GetChildCount() == 0) return;
  symbol->SetLinksFlag(symbol->ForEachChild(callback, 0, 0) != nullptr);
}

bool LinksChanged() {
  return LinksChangedFlag();
}

void SetLinksChanged(bool changed) {
  LinksChangedFlag() = changed;
}

SymbolNode* InsertSymbolInLayer(CSymbol* line, CSymbol* symbol, SymbolList* list,
                                SymbolNode* position, uint16_t nameId, CViewRecord* view) {
  if (!symbol) return nullptr;
  // A list given by the caller wins; the view's current layer is only the fallback.
  if (!list && view) {
    if (CLayer* layer = view->CurrentLayer()) list = &layer->Symbols();
  }
  if (!list) return nullptr;
  SymbolNode* node = position ? list->InsertSharedAfter(position, symbol)
                              : list->InsertSharedInList(nullptr, symbol);
  if (!node) return nullptr;
  // The links are made before the record, so that a failure of either leaves nothing behind.
  const bool link = IsLineSymbol(line);
  if (link) {
    if (!symbol->AddChild(line)) {
      list->RemoveAt(node);
      return nullptr;
    }
    if (!line->AddChild(symbol)) {
      symbol->RemoveChild(line);
      list->RemoveAt(node);
      return nullptr;
    }
  }
  if (nameId != 0) {
    // The record names the new node's own position, whatever the name: undoing it takes
    // exactly this symbol out again.
    const int32_t index = list->IndexOf(node);
    if (!AddToActiveHistory(CUndoListPos(1, list, index, nameId))) {
      if (link) {
        symbol->RemoveChild(line);
        line->RemoveChild(symbol);
      }
      list->RemoveAt(node);
      return nullptr;
    }
  }
  if (view) view->InvalidateChangedArea(symbol->GetBounds(), 0);
  if (link) {
    // These follow the last step that can fail, so no early return leaves the changed mark set for
    // a link that was undone.
    symbol->UpdateHasChildrenFlag();
    line->UpdateHasChildrenFlag();
    SetLinksChanged(true);
  }
  return node;
}

CUndoSymbolTie::CUndoSymbolTie(const CSymbol* line, const CSymbol* label, uint16_t nameId,
                               bool tied)
    : CUndoRecord(nameId), m_tied(tied) {
  m_line.Share(line);
  m_label.Share(label);
}

CUndoSymbolTie::~CUndoSymbolTie() {
  // If only the record and the mutual links hold the pair, both counts are 2. Releasing the label
  // finds the line at 2, cuts nothing and leaves the label at 1; releasing the line then meets the
  // 2 and 1 that ReleaseLinkedRef looks for, and both go.
  ReleaseLinkedRef(m_label);
  ReleaseLinkedRef(m_line);
}

std::unique_ptr<CUndoRecord> CUndoSymbolTie::Clone() const {
  return foundation::TryNew<CUndoSymbolTie>(*this);
}

int16_t CUndoSymbolTie::Tie(bool tie) {
  CSymbol* line = const_cast<CSymbol*>(m_line.Get());
  CSymbol* label = const_cast<CSymbol*>(m_label.Get());
  if (!line || !label) return 0;
  if (!tie) {
    RemoveLink(label, line);
    RemoveLink(line, label);
  } else {
    // A tie is made whole or not at all: when the second link fails, the first is taken back.
    if (!line->AddChild(label)) return 0;
    if (!label->AddChild(line)) {
      line->RemoveChild(label);
      return 0;
    }
  }
  line->UpdateHasChildrenFlag();
  label->UpdateHasChildrenFlag();
  return 1;
}

int16_t CUndoSymbolTie::Undo(CSelection*) {
  return Tie(!m_tied);
}

int16_t CUndoSymbolTie::Redo(CSelection*) {
  return Tie(m_tied);
}

}  // namespace document
