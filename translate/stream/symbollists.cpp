/*
 * Moves shared symbol references between lists, layers and compound shapes, and searches or edits
 * the symbols they hold. Nearly everything is a loop over list positions: a move takes the head,
 * gives it to its new holder and then drops the node, so an interrupted move leaves the remaining
 * items in order at the source. Searches answer a position, which stays the list's own and is null
 * when nothing matched. Code that edits a symbol first goes through GetNodeSymbolUnique, so that
 * other holders of the same object do not see the change.
 */
#include "translate/stream/symbollists.h"

#include <memory>
#include <string>

#include "document/compoundshape.h"
#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "foundation/alloc.h"
#include "geometry/fitting.h"
#include "geometry/pathruns.h"

namespace translate {

using document::CSymbol;

// The step to the next item is taken from the current node after the callback returns, so a
// callback may replace what the slot holds but must not remove the node. A null result means that
// the walk reached the end, that the list was empty or that no callback was given.
SymbolList::Position ForEachListItem(ListItemCallback callback, void* argument, SymbolList& list) {
  if (!callback) return nullptr;
  for (SymbolList::Position p = list.GetHeadPosition(); p; p = SymbolList::Next(p))
    if (!callback(SymbolList::RefAt(p), argument)) return p;
  return nullptr;
}

// The argument is the address of a symbol pointer, not the symbol itself. A null argument and a
// pointer to null both look for an empty slot.
int16_t MatchHeldValue(foundation::SharedRef<CSymbol>& slot, void* argument) {
  const CSymbol* sought = argument ? *static_cast<const CSymbol* const*>(argument) : nullptr;
  return slot.Get() == sought ? 0 : 1;
}

// MatchHeldValue answers 0 on a match, which stops the walk, so the position returned by
// ForEachListItem is the match itself.
SymbolList::Position FindHeldItem(const CSymbol* symbol, SymbolList& list) {
  return ForEachListItem(&MatchHeldValue, &symbol, list);
}

void ReleaseListItemAt(SymbolList::Position position, SymbolList& list) {
  // Callers rely on this test: they pass the head position of a list that may be empty.
  if (!position) return;
  SymbolList::RefAt(position).Release();
  list.RemoveAt(position);
}

void ReleaseListItems(SymbolList& list) {
  list.ReleaseListItems();
}

SymbolList* MoveAllListItems(SymbolList* destination, SymbolList* source) {
  if (!destination || !source) return nullptr;
  while (SymbolList::Position head = source->GetHeadPosition()) {
    // The node's reference goes over with it: no count changes.
    destination->InsertRefBefore(nullptr, SymbolList::RefAt(head));
    ReleaseListItemAt(head, *source);
  }
  return destination;
}

document::CLayer* MoveListToLayer(document::CLayer* layer, SymbolList* source) {
  // The layer is tested first because its list is reached through it; a missing source is caught
  // by MoveAllListItems.
  if (!layer || !MoveAllListItems(&layer->Symbols(), source)) return nullptr;
  return layer;
}

int16_t TakeFirstListItem(foundation::SharedRef<CSymbol>& slot, SymbolList& list) {
  SymbolList::Position head = list.GetHeadPosition();
  if (!head) return 0;
  // The slot takes its reference before the node gives up its own, so the symbol is held
  // throughout.
  slot = SymbolList::RefAt(head);
  ReleaseListItemAt(head, list);
  return 1;
}

SymbolList* MoveAllLayerSymbols(document::CPage& page, SymbolList* list) {
  // Owns only a list created here; a list given by the caller is never put under it.
  std::unique_ptr<SymbolList> made;
  if (!list) {
    made = foundation::TryNew<SymbolList>();
    if (!made) return nullptr;
    list = made.get();
  }
  for (uint32_t i = 0; i < page.LayerCount(); ++i)
    if (document::CLayer* layer = page.LayerAt(i)) MoveAllListItems(list, &layer->Symbols());
  // Hands the new list to the caller. When the caller gave the list, the pointer is empty and this
  // does nothing.
  made.release();
  return list;
}

void RemoveFirstLayerSymbol(document::CPage& page) {
  document::CLayer* layer = page.LayerCount() ? page.LayerAt(0) : nullptr;
  if (layer) ReleaseListItemAt(layer->Symbols().GetHeadPosition(), layer->Symbols());
}

document::CLayer* FindLayerByName(document::CPage& page, const char* name) {
  if (!name) return nullptr;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  const std::string wanted = name;
  for (uint32_t i = 0; i < page.LayerCount(); ++i) {
    document::CLayer* layer = page.LayerAt(i);
    if (!layer) continue;
    std::string text;
    layer->Props().GetPropertyText(document::PROP_NAME, text);
    // Equal lengths are required before the comparison, so one index serves both strings. "LAYER
    // 1" finds "Layer 1", while letters outside A-Z must match byte for byte.
    if (text.size() != wanted.size()) continue;
    bool same = true;
    for (size_t k = 0; same && k < text.size(); ++k) same = fold(text[k]) == fold(wanted[k]);
    if (same) return layer;
  }
  return nullptr;
}

SymbolList::Position FindChildPosition(const CSymbol* object, const CSymbol* symbol) {
  const SymbolList* children = document::GetGroupMembers(symbol);
  if (!children || !object) return nullptr;
  return children->Find(object);
}

uint32_t CollectChildFlags(const SymbolList& list) {
  uint32_t flags = 0;
  for (SymbolList::Position p = list.GetHeadPosition(); p; p = SymbolList::Next(p))
    if (const CSymbol* s = SymbolList::GetAt(p)) flags |= s->GetCapabilities();
  return flags;
}

CSymbol* GetNodeSymbolUnique(SymbolList::Position node) {
  return node ? SymbolList::RefAt(node).Mutable() : nullptr;
}

geometry::BoundsL& PageSizeRect(geometry::BoundsL& rect, const document::PageSetup& setup) {
  rect = geometry::BoundsL{0, 0, setup.width, setup.height};
  return rect;
}

int16_t MetafileContainsText(const document::CMetafileSymbol& picture) {
  return picture.ContainsText() ? 1 : 0;
}

void FlushFigureRegion(document::CCompoundShape& compound, SymbolList& list, int16_t regionFlag) {
  if (list.IsEmpty()) return;
  if (regionFlag == 0) {
    while (SymbolList::Position head = list.GetHeadPosition()) {
      // An item leaves the list only after the compound accepted it; a refusal keeps it and those
      // behind it in the list.
      if (!compound.AppendMember(SymbolList::GetAt(head))) break;
      ReleaseListItemAt(head, list);
    }
    return;
  }
  auto* region = foundation::TryNewShared<document::CCompoundShape>(1);
  if (!region) return;
  foundation::SharedRef<document::CShape> heldRegion(region);
  while (SymbolList::Position head = list.GetHeadPosition()) {
    if (!region->AppendMember(SymbolList::GetAt(head))) break;
    ReleaseListItemAt(head, list);
  }
  auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(region);
  if (!symbol) return;
  foundation::SharedRef<CSymbol> held(symbol);
  (void)compound.AppendMember(symbol);
}

int16_t FitCurvesInCompound(int32_t tolerance, document::CCompoundShape& compound) {
  int16_t result = 1;
  // The walk needs a changeable list because making a symbol private replaces the reference in its
  // slot.
  SymbolList& members = const_cast<SymbolList&>(compound.Members());
  for (SymbolList::Position p = members.GetHeadPosition(); p && result; p = SymbolList::Next(p)) {
    auto* group = dynamic_cast<document::CGroupSymbol*>(GetNodeSymbolUnique(p));
    if (!group || !group->Shape()) continue;
    if (group->Shape()->AsPath()) {
      // The path is asked for again from the changeable shape, since that may be another object
      // than the one just tested.
      document::CShape* shape = group->MutableShape();
      document::CPathShape* path = shape ? shape->AsPath() : nullptr;
      if (!path) {
        result = 0;
        break;
      }
      std::unique_ptr<geometry::PointList> fitted =
          geometry::FitCurveToPoints(path->Points(), path->GetPointCount(), 10, tolerance);
      // A Bezier run has one start point and three more for each segment, so 4, 7 or 10 points
      // pass and 6 do not.
      if (!fitted || fitted->count < 4 || (fitted->count - 1) % 3 != 0) {
        result = 0;
        break;
      }
      // Read before the new points replace the old nodes, then put back on the last node below.
      const bool closed = path->HasClosedMark();
      if (!path->AssignPoints(fitted->points, fitted->count)) {
        result = 0;
        break;
      }
      // With 7 points, nodes 0, 3 and 6 become cusps and 1, 2, 4 and 5 control points.
      for (int32_t i = 0; i < fitted->count; ++i)
        path->SetNodeKind(i, i % 3 == 0 ? geometry::NODE_CUSP : geometry::NODE_BEZIER_CONTROL);
      if (closed)
        path->SetNodeKind(fitted->count - 1,
                          uint8_t(path->GetNodeKind(fitted->count - 1) | geometry::NODE_CLOSED));
      group->MarkModified();
    } else if (group->Shape()->AsCompound()) {
      document::CShape* shape = group->MutableShape();
      document::CCompoundShape* inner = shape ? shape->AsCompound() : nullptr;
      // A failure inside a nested compound becomes this level's result and ends the outer loops as
      // well.
      result = inner ? FitCurvesInCompound(tolerance, *inner) : 0;
      group->MarkModified();
    }
  }
  return result;
}

document::CMetafileSymbol* BuildDimensionPicture(const document::CDimensionSymbol& dimension) {
  return dimension.ConvertDimensionToPicture();
}

}  // namespace translate
