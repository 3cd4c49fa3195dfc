/*
 * Implements callbacks that a walk over the selection calls for the visited symbol, with the place
 * in the walk read from the CSelection. In the walk steps 1 lets the walk go on and 0 ends it,
 * which serves both for running out of memory and for having found what was sought. Results leave
 * through the caller's list or struct, or the active history. ReverseSelection runs two walks
 * itself: one collects the symbols, the other writes them back.
 */
#include "document/ordersteps.h"

#include "document/groupsymbol.h"
#include "document/shape.h"
#include "document/textsymbol.h"
#include "document/undorecords.h"
#include "foundation/alloc.h"

namespace document {

int16_t RecordMoveUpStep(CSelection& selection, const CSymbol* symbol) {
  // A symbol at index 3 is recorded as going from 3 to 4; the move itself is not made here.
  return AddToActiveHistory(CUndoReorder(GetSelectionLayer(selection), symbol, selection.curIndex,
                                         selection.curIndex + 1, NextGroupNameId()));
}

int16_t CollectMoveDownStep(CSelection& selection, const CSymbol* symbol, RecordList& list) {
  std::unique_ptr<CUndoReorder> record =
      foundation::TryNew<CUndoReorder>(GetSelectionLayer(selection), symbol, selection.curIndex,
                                       selection.curIndex - 1, NextGroupNameId());
  if (!record) return 0;
  return foundation::TryAppend(list, std::move(record)) ? 1 : 0;
}

int16_t TakeFirstPosition(CSelection& selection, const CSymbol*, SelectionPosition* out) {
  if (out) {
    out->list = GetSelectionLayer(selection);
    out->node = selection.curLayerNode;
  }
  return 0;
}

int16_t CollectCopyAtTail(CSelection&, const CSymbol* symbol, SymbolList* list) {
  if (!symbol || !list) return 0;
  foundation::SharedRef<CSymbol> copy(symbol->Copy());
  if (!copy) return 0;
  // Inserting before null appends. The list then holds its own reference, so the copy outlives the
  // local one.
  return list->InsertRefBefore(nullptr, copy) ? 1 : 0;
}

int16_t ReverseStep(CSelection& selection, const CSymbol*, SymbolList& list) {
  SymbolNode* head = list.GetHeadPosition();
  if (!head) return 0;
  // The reference is taken before the node goes: once an earlier step has overwritten this
  // symbol's place in the layer, the list may be its last holder.
  const foundation::SharedRef<CSymbol> next = head->data;
  list.RemoveAt(head);
  // The symbol is shared between its old and new place only for the moment of the exchange.
  return ReplaceCurrent(const_cast<CSymbol*>(next.Get()), selection) ? 1 : 0;
}

bool ReverseSelection(CSelection& selection) {
  SymbolList list;
  const CSymbol* stopped = ForEachSelected(
      [&](CSelection& s, const CSymbol* y) { return CollectSelectedAtTail(s, y, list); },
      selection);
  // Collecting changes no layer, so stopping here leaves the drawing as it was; the exchange
  // starts only with a complete list.
  if (stopped) {
    selection.outOfMemory = true;
    return false;
  }
  if (list.GetCount() > 1) {
    EnumSelection([&](CSelection& s, const CSymbol* y) { return ReverseStep(s, y, list); },
                  selection);
  }
  return true;
}

int16_t StopAtSymbol(CSelection&, const CSymbol* symbol, const CSymbol* target) {
  return symbol == target ? 0 : 1;
}

int16_t InListFilter(CSelection&, const CSymbol* symbol, const void* list) {
  return list && static_cast<const SymbolList*>(list)->Find(symbol) ? 1 : 0;
}

int16_t ResetTransformStep(CSelection& selection, const CSymbol*) {
  if (CSymbol* own = ReplaceCurrentSymbol(selection)) {
    own->ResetTransform();
    selection.changed = 0;
  }
  return 1;
}

int16_t GatherTextPathPair(CSelection& selection, const CSymbol* symbol, TextPathPair& pair) {
  switch (GetSymbolType(symbol)) {
    case SYMTYPE_TEXT: {
      const CTextBlock* block = GetSymbolTextBlock(symbol);
      if (!block || !geometry::TransformExtrasEmpty(symbol->GetTransform().warps)) return 1;
      const bool pending = block->IsLayoutPending();
      // Text that already has a target counts only while its layout is pending; otherwise it adds
      // nothing to the pair.
      if (!pending && block->Target()) return 1;
      pair.pairFlags |= PAIR_TEXT;
      pair.textRef.Share(symbol);
      if (pending) {
        pair.textTarget = block->Target();
        pair.pairFlags |= PAIR_PLACEMENT;
        const CTextBlock::PathPlacement p = block->GetPathPlacement();
        // Placement 0x21 splits into 0x20 in slot 0 and 0x01 in slot 2. A group starting with -1,
        // 0x7FFF is unset and stored as four zeros.
        pair.placement[0] = p.placement & 0x30;
        pair.placement[1] = static_cast<uint16_t>(p.value1);
        pair.placement[2] = p.placement & 0x03;
        pair.placement[3] = static_cast<uint16_t>(p.value2);
        const bool unset = p.group[0] == -1 && p.group[1] == 0x7FFF;
        for (int i = 0; i < 4; ++i) {
          pair.placement[4 + i] = unset ? 0 : static_cast<uint16_t>(p.group[i]);
        }
        pair.placement[8] = static_cast<uint16_t>(p.value3);
      }
      return 1;
    }
    case SYMTYPE_GROUP: {
      const CShape* shape = GetShapeOfShapeSymbol(symbol);
      const uint16_t type = shape ? shape->ShapeType() : 0;
      if (type >= SHAPE_RECT && type <= SHAPE_POLYGON) {
        pair.pairFlags |= PAIR_CLOSED_PATH;
      } else if (type >= SHAPE_LINE && type <= SHAPE_COMPOUND) {
        pair.pairFlags |= IsShapeClosed(shape) ? PAIR_CLOSED_PATH : PAIR_OPEN_PATH;
      } else {
        pair.privatePath = nullptr;
        return 1;
      }
      // The visited symbol is shared first, so pathRef keeps it alive even if the replacement
      // takes it out of its layer.
      pair.pathRef.Share(symbol);
      pair.privatePath = ReplaceCurrentSymbol(selection);
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace document
