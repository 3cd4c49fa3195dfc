#include "app/editoperations.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/hittest.h"
#include "app/runstate.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/ordersteps.h"
#include "document/page.h"
#include "document/shape.h"
#include "document/snappoints.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "geometry/transform.h"
#include "graphics/currentattributes.h"

namespace app {

using document::CLayer;
using document::CPage;
using document::CSelection;
using document::CSymbol;
using document::CViewRecord;
using document::SymbolList;
using document::SymbolNode;
using geometry::BoundsL;

namespace {

// A symbol that may not be ungrouped carries this property.
constexpr uint16_t kNoUngroupProperty = 116;

void AddArea(BoundsL& area, const CSymbol* symbol) {
  if (symbol) geometry::UnionBounds(area, symbol->GetBounds(), area);
}

// The index of the page layer whose symbol list is list; -1 when none is.
int32_t PageLayerIndex(CViewRecord& view, const SymbolList* list) {
  if (list && list == view.selection.levelLayer) return 0;
  CPage* page = view.Page();
  if (!page || !list) return -1;
  for (uint32_t i = 0; i < page->LayerCount() && i <= 0xFFFF; ++i) {
    const CLayer* layer = page->LayerAt(i);
    if (layer && &layer->Symbols() == list) return static_cast<int32_t>(i);
  }
  return -1;
}

// The walk of the select steps over one layer, with no filter of the selection's in the way.
template <class Step>
void WalkLayer(CSelection& selection, uint16_t index, SymbolList& list, Step step) {
  const document::SelectFilter saved = selection.filter;
  selection.filter = nullptr;
  document::ForEachLayerSymbol(step, index, list, selection);
  selection.filter = saved;
}

// The selected symbols, lowest layer first and back to front.
struct Placed {
  SymbolList* list;
  foundation::SharedRef<CSymbol> symbol;
};
std::vector<Placed> SelectedInDrawingOrder(CSelection& selection) {
  std::vector<Placed> out;
  for (auto& [layer, entry] : selection.layerMap) {
    if (!entry) continue;
    for (SymbolNode* n = entry->symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      Placed p{entry->layerList, {}};
      p.symbol.Share(n->data.Get());
      out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace

void SelectExactly(CViewRecord& view, SymbolList& list,
                   const std::vector<const CSymbol*>& symbols) {
  CSelection& selection = view.selection;
  DeselectAllSymbols(selection);
  const int32_t index = PageLayerIndex(view, &list);
  if (index >= 0) {
    for (const CSymbol* symbol : symbols)
      if (SymbolNode* node = list.Find(symbol))
        selection.SelectNode(static_cast<uint16_t>(index), list, node);
  }
  selection.Commit();
}

namespace {

int16_t RecordOrMark(const document::CUndoRecord& record) {
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history) return 1;
  if (history->MaxLevels() == 0) {
    history->SetModified(1);
    return 1;
  }
  return history->AddRecord(record);
}

}  // namespace

// --- Selection --------------------------------------------------------------------------

void DeselectAllSymbols(CSelection& selection) {
  if (document::CountSelected(selection) == 0 && selection.addedCount == 0) return;
  for (auto& [layer, entry] : selection.layerMap) {
    if (!entry) continue;
    for (SymbolNode* n = entry->symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      AddArea(selection.savedBounds, n->data.Get());
      ++selection.committedCount;
    }
    entry->symbols.ReleaseListItems();
  }
  selection.addedCount = 0;
  selection.addedBounds = geometry::kEmptyBounds;
  selection.changed = 0;
}

int16_t ToggleSymbolSelection(CViewRecord& view, int16_t exclusive, const CSymbol* symbol,
                              CLayer* layer) {
  if (!layer) layer = view.CurrentLayer();
  const int32_t index = layer ? PageLayerIndex(view, &layer->Symbols()) : -1;
  if (!symbol || index < 0) return 0;
  CSelection& selection = view.selection;
  if (exclusive) DeselectAllSymbols(selection);
  WalkLayer(selection, static_cast<uint16_t>(index), layer->Symbols(),
            [&](CSelection& s, const CSymbol* y) -> int16_t {
              // Every symbol goes through the step, so that the walk keeps its place in the
              // selection's list; only the given one can change.
              document::ToggleSelectionInWalk(s, y, symbol);
              return y == symbol ? 0 : 1;
            });
  return selection.IsSelected(symbol) ? 1 : 0;
}

const CSymbol* GetTopSelectedSymbol(CSelection& selection, SymbolList** layerList) {
  for (auto it = selection.layerMap.rbegin(); it != selection.layerMap.rend(); ++it) {
    if (!it->second) continue;
    if (SymbolNode* tail = it->second->symbols.GetTailPosition()) {
      if (layerList) *layerList = it->second->layerList;
      return tail->data.Get();
    }
  }
  return nullptr;
}

void SelectOnlySymbol(CViewRecord& view, SymbolList& list, const CSymbol* symbol) {
  SelectExactly(view, list, {symbol});
}

const CSymbol* FindAdjacentSelectedPath(CSelection& selection, const CSymbol* current,
                                        int16_t forward) {
  std::vector<const CSymbol*> paths;
  const auto collect = [&](CSelection&, const CSymbol* symbol) -> int16_t {
    const document::CShape* shape = document::GetSymbolType(symbol) == document::SYMTYPE_GROUP
                                        ? document::GetShapeOfShapeSymbol(symbol)
                                        : nullptr;
    if (shape && shape->ShapeType() != 0) paths.push_back(symbol);
    return 1;
  };
  if (forward)
    document::ForEachSelected(collect, selection);
  else
    document::SelectionForEachReverse(collect, selection);
  if (paths.empty()) return nullptr;
  auto it = std::find(paths.begin(), paths.end(), current);
  if (it == paths.end() || ++it == paths.end()) return paths.front();
  return *it;
}

namespace {

// The layers a view's selection chooses from, front to back: the page's, or inside a group
// the group's members alone. visit (index, list) gives false to stop.
template <class Visit>
void ForEachSelectableLayer(CViewRecord& view, Visit visit) {
  if (SymbolList* level = view.selection.levelLayer) {
    (void)visit(uint16_t{0}, *level);
    return;
  }
  CPage* page = view.Page();
  if (!page) return;
  for (uint32_t i = std::min<uint32_t>(page->LayerCount(), 0x10000); i-- > 0;) {
    CLayer* layer = page->LayerAt(i);
    if (layer && !visit(static_cast<uint16_t>(i), layer->Symbols())) return;
  }
}

// The walk of the select steps over every layer of the page, front to back.
int16_t ToggleAccepted(CViewRecord& view, document::SelectFilter filter, const void* argument,
                       int16_t exclusive, bool firstOnly) {
  CSelection& selection = view.selection;
  if (exclusive) DeselectAllSymbols(selection);
  int16_t added = 0;
  const document::SelectFilter saved = selection.filter;
  selection.filter = filter;
  ForEachSelectableLayer(view, [&](uint16_t index, SymbolList& list) {
    if (firstOnly && added) return false;
    document::ForEachLayerSymbol(
        [&](CSelection& s, const CSymbol* y) -> int16_t {
          if (!document::ToggleSelectionInWalk(s, y, argument)) return 1;
          added = 1;
          return firstOnly ? 0 : 1;
        },
        index, list, selection);
    return true;
  });
  selection.filter = saved;
  selection.Commit();
  return added;
}

struct PickArgument {
  PickContext* pick;
  geometry::PointL point;
};

int16_t AcceptPicked(CSelection&, const CSymbol* symbol, const void* argument) {
  const auto* a = static_cast<const PickArgument*>(argument);
  return symbol && AcceptPickCandidate(*a->pick, *symbol, a->point);
}

}  // namespace

int16_t ToggleAllAccepted(CViewRecord& view, document::SelectFilter filter, const void* argument,
                          int16_t exclusive) {
  return ToggleAccepted(view, filter, argument, exclusive, false);
}

int16_t ToggleFirstAccepted(CViewRecord& view, document::SelectFilter filter, const void* argument,
                            int16_t exclusive) {
  return ToggleAccepted(view, filter, argument, exclusive, true);
}

int16_t PickSelectAt(CViewRecord& view, graphics::CRenderContext& ctx, int16_t exclusive,
                     geometry::PointL point) {
  CSelection& selection = view.selection;
  PickContext pick;
  pick.ctx = &ctx;
  PickArgument argument{&pick, point};
  const int16_t saved = BoundsOnlyPick();
  BoundsOnlyPick() = 1;
  int16_t result = 0;
  const BoundsL& b = selection.selBounds;
  const bool single = exclusive && document::CountSelected(selection) == 1 && point.x >= b.left &&
                      point.x <= b.right && point.y >= b.top && point.y <= b.bottom;
  const CSymbol* only = single ? document::GetFirst(selection) : nullptr;
  if (only && PickSymbolAt(pick, point, *only)) {
    // A click on the one selected symbol keeps it.
    result = 0;
  } else {
    result = ToggleFirstAccepted(view, &AcceptPicked, &argument, exclusive);
  }
  BoundsOnlyPick() = saved;
  return result;
}

const CSymbol* HitSelectableSymbol(CViewRecord& view, graphics::CRenderContext& ctx,
                                   geometry::PointL point, SymbolList** listOut) {
  PickContext pick;
  pick.ctx = &ctx;
  const CSymbol* found = nullptr;
  ForEachSelectableLayer(view, [&](uint16_t, SymbolList& list) {
    for (SymbolNode* n = list.GetTailPosition(); n; n = SymbolList::Prev(n)) {
      const CSymbol* symbol = n->data.Get();
      if (!symbol || !symbol->Props().IsShown() || symbol->Props().IsLocked()) continue;
      if (PickSymbolAt(pick, point, *symbol)) {
        found = symbol;
        if (listOut) *listOut = &list;
        return false;
      }
    }
    return true;
  });
  return found;
}

int16_t SelectInsideRectangle(CViewRecord& view, const BoundsL& rect, int16_t exclusive) {
  ToggleAllAccepted(view, &document::SymbolInsideRect, &rect, exclusive);
  return 1;
}

int16_t CanSelectAll(CViewRecord& view) {
  int16_t any = 0;
  ForEachSelectableLayer(view, [&](uint16_t, SymbolList& list) {
    any = list.IsEmpty() ? 0 : 1;
    return any == 0;
  });
  return any;
}

void SelectAllSymbols(CViewRecord& view, int16_t notShift) {
  CSelection& selection = view.selection;
  if (notShift) DeselectAllSymbols(selection);
  ForEachSelectableLayer(view, [&](uint16_t index, SymbolList& list) {
    WalkLayer(selection, index, list, [](CSelection& s, const CSymbol* y) -> int16_t {
      return document::ToggleAllMatches(s, y, nullptr);
    });
    return true;
  });
  selection.Commit();
}

// --- Stacking order ---------------------------------------------------------------------

namespace {

// The reference symbol of a move (the topmost selected for the moves up, the lowest for the
// moves down) with its layer list and, for the steps, the unselected symbol it moves past.
// False when there is nothing to move: nothing selected, or the step's reference already at
// its end of the layer.
struct MoveReference {
  SymbolList* list = nullptr;
  const CSymbol* neighbour = nullptr;
};
bool FindMoveReference(CSelection& selection, StackMove move, MoveReference& out) {
  const bool up = move == STACK_STEP_UP || move == STACK_TO_TOP;
  SymbolList* list = nullptr;
  const CSymbol* reference =
      up ? GetTopSelectedSymbol(selection, &list) : document::GetFirst(selection, &list);
  if (!reference || !list) return false;
  SymbolNode* node = nullptr;
  if (up) {
    for (SymbolNode* n = list->GetTailPosition(); n && !node; n = SymbolList::Prev(n))
      if (n->data.Get() == reference) node = n;
  } else {
    node = list->Find(reference);
  }
  if (!node) return false;
  out.list = list;
  out.neighbour = nullptr;
  if (move == STACK_STEP_UP || move == STACK_STEP_DOWN) {
    SymbolNode* next = up ? SymbolList::Next(node) : SymbolList::Prev(node);
    if (!next) return false;
    out.neighbour = next->data.Get();
  }
  return true;
}

}  // namespace

bool CanMoveSelection(CSelection& selection, StackMove move) {
  MoveReference reference;
  return FindMoveReference(selection, move, reference);
}

int16_t MoveSelection(CViewRecord& view, StackMove move, uint16_t textId) {
  CSelection& selection = view.selection;
  const bool up = move == STACK_STEP_UP || move == STACK_TO_TOP;
  MoveReference reference;
  if (!FindMoveReference(selection, move, reference)) return 1;
  SymbolList* list = reference.list;
  const CSymbol* neighbour = reference.neighbour;

  // The order the layer is to have: its other symbols in their order, with the selected ones,
  // bottom first, at the command's place among them.
  const std::vector<Placed> selected = SelectedInDrawingOrder(selection);
  std::set<const CSymbol*> chosen;
  for (const Placed& p : selected) chosen.insert(p.symbol.Get());
  std::vector<const CSymbol*> order;
  for (SymbolNode* n = list->GetHeadPosition(); n; n = SymbolList::Next(n))
    if (!chosen.count(n->data.Get())) order.push_back(n->data.Get());
  size_t at = 0;
  switch (move) {
    case STACK_TO_TOP:
      at = order.size();
      break;
    case STACK_TO_BOTTOM:
      at = 0;
      break;
    case STACK_STEP_UP:
      at = size_t(std::find(order.begin(), order.end(), neighbour) - order.begin()) + 1;
      break;
    case STACK_STEP_DOWN:
      at = size_t(std::find(order.begin(), order.end(), neighbour) - order.begin());
      break;
  }
  std::vector<const CSymbol*> block;
  for (const Placed& p : selected) block.push_back(p.symbol.Get());
  order.insert(order.begin() + std::ptrdiff_t(std::min(at, order.size())), block.begin(),
               block.end());

  BoundsL area = geometry::kEmptyBounds;
  // Symbols of other layers join this one first: taken out where they stand and put in at the
  // end they then move from (the bottom for the moves up, the top for the moves down).
  for (const Placed& p : selected) {
    if (p.list == list) continue;
    SymbolNode* old = p.list ? p.list->Find(p.symbol.Get()) : nullptr;
    if (!old) continue;
    if (!RecordOrMark(document::CUndoListPos(0, p.list, p.list->IndexOf(old), textId))) return 0;
    selection.Deselect(*p.list, p.symbol.Get());
    AddArea(area, p.symbol.Get());
    p.list->RemoveAt(old);
    SymbolNode* joined = up ? list->InsertSharedInList(list->GetHeadPosition(), p.symbol.Get())
                            : list->InsertSharedInList(nullptr, p.symbol.Get());
    if (!joined) return 0;
    if (!RecordOrMark(document::CUndoListPos(1, list, list->IndexOf(joined), textId))) return 0;
  }

  // One move per symbol, each recorded as it is made: the moves up from the top symbol down,
  // the moves down from the bottom one up, so that every symbol passes only unmoved ones.
  auto moveTo = [&](const CSymbol* symbol, int32_t target) -> bool {
    SymbolNode* n = list->Find(symbol);
    const int32_t from = list->IndexOf(n);
    if (from < 0 || from == target) return true;
    document::CUndoReorder record(list, symbol, from, target, textId);
    AddArea(area, symbol);
    document::MoveListEntry(nullptr, from, target, record);
    return RecordOrMark(record) != 0;
  };
  const auto targetOf = [&](const CSymbol* symbol) {
    return int32_t(std::find(order.begin(), order.end(), symbol) - order.begin());
  };
  bool ok = true;
  if (up) {
    for (auto it = block.rbegin(); ok && it != block.rend(); ++it) ok = moveTo(*it, targetOf(*it));
  } else {
    for (auto it = block.begin(); ok && it != block.end(); ++it) ok = moveTo(*it, targetOf(*it));
  }
  // Whatever the moves left out of place (none with the orders above) is put right too.
  int32_t i = 0;
  for (SymbolNode* n = list->GetHeadPosition(); ok && n; ++i) {
    if (size_t(i) < order.size() && n->data.Get() != order[size_t(i)]) {
      ok = moveTo(order[size_t(i)], i);
      n = list->FindIndex(uint32_t(i));
    }
    n = SymbolList::Next(n);
  }
  SelectExactly(view, *list, block);
  view.InvalidateChangedArea(area, 0);
  return ok ? 1 : 0;
}

bool ReverseSelectionOrder(CSelection& selection) {
  return document::ReverseSelection(selection);
}

// --- Group, Ungroup, Disconnect ---------------------------------------------------------

int16_t ForEachSelectedSymbolFrom(CViewRecord& view, SymbolList& layer, SymbolNode* position,
                                  const SymbolList& symbols, int16_t commit) {
  CSelection& selection = view.selection;
  if (commit) DeselectAllSymbols(selection);
  const int32_t index = PageLayerIndex(view, &layer);
  bool ok = true;
  for (SymbolNode* n = symbols.GetHeadPosition(); n && ok; n = SymbolList::Next(n)) {
    SymbolNode* placed = layer.InsertSharedInList(position, n->data.Get());
    ok = placed != nullptr;
    if (ok && index >= 0) selection.SelectNode(static_cast<uint16_t>(index), layer, placed);
  }
  selection.Commit();
  return ok && !selection.outOfMemory ? 1 : 0;
}

int16_t InsertSymbolAtPosition(CViewRecord& view, SymbolList& layer, SymbolNode* position,
                               const CSymbol* symbol, int16_t commit) {
  SymbolList one;
  if (!one.InsertSharedInList(nullptr, symbol)) return 0;
  return ForEachSelectedSymbolFrom(view, layer, position, one, commit);
}

namespace {

// The one selected symbol with its layer list, or null.
const CSymbol* SingleSelected(CSelection& selection, SymbolList** list) {
  if (document::CountSelected(selection) != 1) return nullptr;
  return document::GetFirst(selection, list);
}

// Takes the selected symbol out of its layer and puts the parts (a list of references) where
// it stood, selected; then, when the symbol's transform is not the identity, every part gets
// it after its own. The step may change each part (made private) after it is placed.
template <class PartStep>
int16_t ReplaceByParts(CViewRecord& view, const CSymbol* whole, SymbolList& list,
                       const SymbolList& parts, PartStep step) {
  foundation::SharedRef<CSymbol> held;
  held.Share(whole);
  SymbolNode* node = list.Find(whole);
  if (!node) return 1;
  const CSymbol* above = SymbolList::GetAt(SymbolList::Next(node));
  BoundsL area = geometry::kEmptyBounds;
  AddArea(area, whole);
  document::EnumSelection(document::DeleteCurrent, view.selection);
  const bool ok =
      ForEachSelectedSymbolFrom(view, list, above ? list.Find(above) : nullptr, parts, 1) != 0;
  const geometry::TransformRecord& transform = held->GetTransform();
  const bool transformed = !geometry::IsIdentityTransformRecord(transform);
  document::EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        step(s, symbol);
        if (transformed) document::TransformCurrent(s, symbol, transform);
        return 1;
      },
      view.selection);
  view.selection.Commit();
  for (SymbolNode* p = parts.GetHeadPosition(); p; p = SymbolList::Next(p))
    AddArea(area, p->data.Get());
  geometry::UnionBounds(area, view.selection.selBounds, area);
  view.InvalidateChangedArea(area, 0);
  return ok && !view.selection.outOfMemory ? 1 : 0;
}

}  // namespace

int16_t GroupSelection(CViewRecord& view) {
  CSelection& selection = view.selection;
  SymbolList* list = nullptr;
  const CSymbol* top = GetTopSelectedSymbol(selection, &list);
  if (!top || !list) return 1;
  SymbolNode* node = nullptr;
  for (SymbolNode* n = list->GetTailPosition(); n && !node; n = SymbolList::Prev(n))
    if (n->data.Get() == top) node = n;
  if (!node) return 1;
  const CSymbol* above = SymbolList::GetAt(SymbolList::Next(node));
  SymbolList members;
  for (const Placed& p : SelectedInDrawingOrder(selection))
    if (!members.InsertSharedInList(nullptr, p.symbol.Get())) return 0;
  if (members.IsEmpty()) return 1;
  foundation::SharedRef<CSymbol> group(
      foundation::TryNewShared<document::CMetafileSymbol>(members));
  if (!group || static_cast<const document::CMetafileSymbol*>(group.Get())->Children().GetCount() !=
                    members.GetCount())
    return 0;
  BoundsL area = geometry::kEmptyBounds;
  for (SymbolNode* n = members.GetHeadPosition(); n; n = SymbolList::Next(n))
    AddArea(area, n->data.Get());
  document::EnumSelection(document::DeleteCurrent, selection);
  if (!InsertSymbolAtPosition(view, *list, above ? list->Find(above) : nullptr, group.Get(), 1))
    return 0;
  AddArea(area, group.Get());
  view.InvalidateChangedArea(area, 0);
  return 1;
}

bool CanUngroupSelection(CSelection& selection) {
  const CSymbol* symbol = SingleSelected(selection, nullptr);
  int16_t value = 0;
  return symbol && document::GetSymbolType(symbol) == document::SYMTYPE_METAFILE &&
         !symbol->Props().GetProperty(kNoUngroupProperty, value) &&
         !symbol->Props().HasKey(kNoUngroupProperty);
}

bool CanDisconnectSelection(CSelection& selection) {
  const CSymbol* symbol = SingleSelected(selection, nullptr);
  const document::CShape* shape =
      symbol && document::GetSymbolType(symbol) == document::SYMTYPE_GROUP
          ? document::GetShapeOfShapeSymbol(symbol)
          : nullptr;
  return shape && shape->ShapeType() == document::SHAPE_COMPOUND && shape->MemberSymbols();
}

int16_t UngroupSelection(CViewRecord& view) {
  if (!CanUngroupSelection(view.selection)) return 1;
  SymbolList* list = nullptr;
  const CSymbol* group = SingleSelected(view.selection, &list);
  if (!list) return 1;
  const SymbolList members = static_cast<const document::CMetafileSymbol*>(group)->Children();
  return ReplaceByParts(view, group, *list, members, [](CSelection&, const CSymbol*) {});
}

int16_t DisconnectSelection(CViewRecord& view) {
  if (!CanDisconnectSelection(view.selection)) return 1;
  SymbolList* list = nullptr;
  const CSymbol* connected = SingleSelected(view.selection, &list);
  if (!list) return 1;
  const SymbolList parts = *document::GetShapeOfShapeSymbol(connected)->MemberSymbols();
  foundation::SharedRef<CSymbol> whole;
  whole.Share(connected);
  const graphics::CLineFill* line = connected->GetAttr1();
  const graphics::CInteriorFill* fill = connected->GetAttr3();
  if (!line) line = graphics::HeldLine(foundation::CurrentLineContext());
  if (!fill) fill = graphics::HeldFill(foundation::CurrentFillContext());
  return ReplaceByParts(view, connected, *list, parts, [&](CSelection& s, const CSymbol* part) {
    if (part->GetAttr1() && part->GetAttr3()) return;
    CSymbol* own = document::ReplaceCurrentSymbol(s);
    if (!own) return;
    if (!own->GetAttr1() && line) own->SetAttr1(line, 0);
    if (!own->GetAttr3() && fill) own->SetAttr3(fill, 0);
  });
}

// --- Hide, Lock, Show All, Unlock All ---------------------------------------------------

void HideSelection(CViewRecord& view, BoundsL* area) {
  document::EnumSelection(
      [&](CSelection& s, const CSymbol* y) { return document::HideCurrent(s, y, area); },
      view.selection);
  view.selection.Commit();
}

void LockSelection(CViewRecord& view) {
  document::EnumSelection(document::LockCurrent, view.selection);
  view.selection.Commit();
}

namespace {

// Walks the page's symbols bottom up; each symbol the test accepts is changed by change (on
// its private copy) and selected, the previous selection dropped first. Without change the
// walk stops at the first accepted symbol. 1 when one was accepted.
template <class Test, class Change>
int16_t ChangeEveryAccepted(CViewRecord& view, bool act, Test test, Change change) {
  CPage* page = view.Page();
  if (!page) return 0;
  CSelection& selection = view.selection;
  if (act) DeselectAllSymbols(selection);
  int16_t found = 0;
  for (uint32_t i = 0; i < page->LayerCount() && i <= 0xFFFF; ++i) {
    CLayer* layer = page->LayerAt(i);
    if (!layer) continue;
    SymbolList& list = layer->Symbols();
    for (SymbolNode* n = list.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      if (!test(n->data.Get())) continue;
      found = 1;
      if (!act) return 1;
      CSymbol* own = foundation::MakeSharedUnique(SymbolList::RefAt(n));
      if (!own) continue;
      change(own);
      selection.SelectNode(static_cast<uint16_t>(i), list, n);
    }
  }
  if (act) selection.Commit();
  return found;
}

}  // namespace

int16_t ShowAllHidden(CViewRecord& view, BoundsL* area, int16_t show) {
  if (area) *area = geometry::kEmptyBounds;
  return ChangeEveryAccepted(
      view, show != 0, [](const CSymbol* y) { return y && !y->Props().IsShown(); },
      [&](CSymbol* own) {
        own->SetShown(1);
        if (area) AddArea(*area, own);
      });
}

int16_t UnlockAllLocked(CViewRecord& view, int16_t unlock) {
  return ChangeEveryAccepted(
      view, unlock != 0, [](const CSymbol* y) { return y && y->Props().IsLocked(); },
      [](CSymbol* own) { own->Props().SetProperty(document::PROP_LOCKED, 0); });
}

// --- Paste ------------------------------------------------------------------------------

int16_t PasteSymbols(CViewRecord& view, const SymbolList& symbols) {
  CLayer* layer = view.CurrentLayer();
  if (!layer) return 0;
  SymbolList& list = layer->Symbols();
  std::vector<const CSymbol*> placed;
  BoundsL area = geometry::kEmptyBounds;
  bool ok = true;
  for (SymbolNode* n = symbols.GetHeadPosition(); n && ok; n = SymbolList::Next(n)) {
    foundation::SharedRef<CSymbol> copy(n->data ? n->data->Copy() : nullptr);
    ok = copy && list.InsertSharedInList(nullptr, copy.Get());
    if (!ok) break;
    placed.push_back(copy.Get());
    AddArea(area, copy.Get());
  }
  SelectExactly(view, list, placed);
  view.InvalidateChangedArea(area, 0);
  return ok ? 1 : 0;
}

// --- Snap points ------------------------------------------------------------------------

bool HasSnapPoints(CViewRecord& view) {
  return document::HasSnapPoints(view);
}

namespace {

// The step of a change of the document's snap points, when it changed them: one undo step,
// the document modified, the view repainted with them.
void RecordSnapPointChange(CViewRecord& view, const document::CUndoSnapPoints* before) {
  if (!before || before->Matches()) return;
  if (document::CUndoManager* history = view.History()) {
    history->BeginUndoGroup();
    (void)history->AddRecord(*before);
    history->EndUndoGroup();
    history->SetModified(1);
    history->UpdateUndoState();
  }
  if (CDrawView* drawView = dynamic_cast<CDrawView*>(&view)) InvalidateView(*drawView);
  view.RedrawMarksInOtherViews();
}

}  // namespace

void AddSelectionSnapPoints(CViewRecord& view) {
  std::unique_ptr<document::CUndoSnapPoints> before;
  if (graphics::CMarkList* saved = view.SavedPointMarks())
    (void)foundation::TryAllocate(
        [&] { before = std::make_unique<document::CUndoSnapPoints>(*saved, document::UNDO_ADD); });
  document::CSnapState& state = document::GetSnapState();
  foundation::CStateContext::BatchToken token = state.BeginBatch();
  // The first point added tells the listeners (the status bar's snap-point button), once.
  state.pending |= 1;
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* symbol) { return document::CollectSnapPoints(view, symbol); },
      view.selection);
  view.InvalidateChangedArea(geometry::kEmptyBounds, 0);
  state.pending &= uint8_t(~1);
  state.EndBatch(token, nullptr);
  RecordSnapPointChange(view, before.get());
}

void ClearSnapPoints(CViewRecord& view) {
  if (graphics::CMarkList* saved = view.SavedPointMarks(); saved && saved->Count() > 0) {
    std::unique_ptr<document::CUndoSnapPoints> before;
    (void)foundation::TryAllocate([&] {
      before = std::make_unique<document::CUndoSnapPoints>(*saved, document::UNDO_DELETE);
    });
    saved->Clear();
    saved->SetFlags(uint16_t(saved->Flags() | graphics::MARKLIST_CHANGED));
    RecordSnapPointChange(view, before.get());
  }
  // Points an earlier edit left among the selection's marks go too.
  graphics::CMarkList& marks = view.selection.marks;
  bool selected = false;
  for (uint16_t i = 0; i < marks.Count() && !selected; ++i)
    selected = marks.Kind(i) == document::kSnapPointMark;
  if (selected) {
    // The other marks of the selection stay.
    std::vector<std::pair<geometry::PointL, uint16_t>> kept;
    for (uint16_t i = 0; i < marks.Count(); ++i)
      if (marks.Kind(i) != document::kSnapPointMark)
        kept.emplace_back(marks.Position(i), marks.Kind(i));
    marks.Clear();
    for (const auto& [point, kind] : kept)
      if (geometry::PointL* at = marks.InsertMarks(marks.Count(), kind, 1)) *at = point;
    marks.SetFlags(uint16_t(marks.Flags() | graphics::MARKLIST_CHANGED));
    view.InvalidateChangedArea(geometry::kEmptyBounds, 0);
    view.RedrawMarksInOtherViews();
  }
  document::CSnapState& state = document::GetSnapState();
  state.flags = uint16_t(state.flags | document::CSnapState::kSnapAddAllowed);
  state.NotifyChange(nullptr);
}

// --- Group edit ---------------------------------------------------------------------------

namespace {

// Pushes the picture's transform and attributes down into its members (each made private),
// leaving the picture with neither. False when memory runs out on the way.
bool PushPictureStateDown(document::CMetafileSymbol& picture) {
  SymbolList& members = picture.EditChildren();
  const geometry::TransformRecord& own = picture.GetTransform();
  if (!geometry::IsIdentityTransformRecord(own)) {
    geometry::TransformRecord transform;
    geometry::ComposeTransforms(own, geometry::TransformRecord{}, transform);
    for (SymbolNode* n = members.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      CSymbol* member = n->data.Mutable();
      if (!member) return false;
      geometry::TransformRecord composed;
      geometry::ComposeTransforms(member->GetTransform(), transform, composed);
      member->SetTransform(composed);
    }
    picture.ResetTransform();
  }
  const auto* a1 = picture.GetAttr1();
  const auto* a2 = picture.GetAttr2();
  const auto* a3 = picture.GetAttr3();
  const auto* a4 = picture.GetAttr4();
  const auto* a5 = picture.GetAttr5();
  if (!a1 && !a2 && !a3 && !a4 && !a5) return true;
  constexpr auto kind = [](uint32_t bits) { return bits << 16; };
  for (SymbolNode* n = members.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    CSymbol* member = n->data.Mutable();
    if (!member) return false;
    if (a1) member->SetAttr1(a1, kind(0x0300));
    if (a2) member->SetAttr2(a2, kind(0x0400));
    if (a3) member->SetAttr3(a3, kind(0x3000));
    if (a4) member->SetAttr4(a4, kind(0x0800));
    if (a5) member->SetAttr5(a5, kind(0x4000));
  }
  if (a1) picture.SetAttr1(nullptr, 0);
  if (a2) picture.SetAttr2(nullptr, 0);
  if (a3) picture.SetAttr3(nullptr, 0);
  if (a4) picture.SetAttr4(nullptr, 0);
  if (a5) picture.SetAttr5(nullptr, 0);
  return true;
}

}  // namespace

bool CanEnterGroupEdit(CSelection& selection) {
  if (document::CountSelected(selection) != 1) return false;
  const CSymbol* symbol = document::GetFirst(selection);
  int16_t value = 0;
  return symbol && symbol->Type() == document::SYMTYPE_METAFILE &&
         dynamic_cast<const document::CMetafileSymbol*>(symbol) &&
         !symbol->Props().GetProperty(kNoUngroupProperty, value) &&
         !symbol->Props().HasKey(kNoUngroupProperty);
}

int16_t EnterGroupEdit(CViewRecord& view) {
  if (!CanEnterGroupEdit(view.selection)) return 0;
  document::CUndoManager* history = view.History();
  if (history) history->BeginUndoGroup();
  CSelection* held = view.SuspendSelectionMarks();
  // The picture's state and place are recorded; the layer then holds a private copy, whose
  // members the level edits.
  document::CMetafileSymbol* picture = nullptr;
  BoundsL area = geometry::kEmptyBounds;
  document::ForEachSelectedSymbol(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        if (!RecordOrMark(
                document::CUndoGroupEdit(document::GetSelectionLayer(s), s.curIndex, symbol)))
          return 0;
        AddArea(area, symbol);
        picture = dynamic_cast<document::CMetafileSymbol*>(document::ReplaceCurrentSymbol(s));
        return 0;
      },
      1, view.selection);
  const bool ok =
      picture && PushPictureStateDown(*picture) && view.NewViewSelection(picture->EditChildren());
  if (ok) {
    // The level's own edits lie deeper in the history than its entering.
    if (history) {
      view.SetLevelUndoDepth(history->OpenGroups());
      history->BeginUndoGroup();
    }
  } else if (history) {
    // Whatever was done stays, as a step of its own.
    history->EndUndoGroup();
  }
  view.selection.Commit();
  AddArea(area, picture);
  view.InvalidateChangedArea(area, 0);
  view.ResumeSelectionMarks(held);
  // The current tool's state follows the new level's selection (nothing selected in it).
  if (ok) RefreshSelectionState(view);
  return ok ? 1 : 0;
}

int16_t LeaveSelectionLevel(CViewRecord& view) {
  if (view.LevelIndex() < 0) return 0;
  // The view's own history: a view that closes while it is not the active one leaves its
  // levels too.
  document::CUndoManager* history = view.History();
  if (history) history->EndUndoGroup();
  SymbolList* members = view.selection.levelLayer;
  const bool empty = !members || members->IsEmpty();
  CSelection* held = view.SuspendSelectionMarks();
  view.PopViewSelection();
  // The picture (the one selected symbol of the outer level) is measured again; one left
  // without members leaves its layer.
  SymbolList* layer = nullptr;
  const CSymbol* picture = document::GetFirst(view.selection, &layer);
  BoundsL area = geometry::kEmptyBounds;
  AddArea(area, picture);
  if (picture && layer && empty) {
    if (SymbolNode* node = layer->Find(picture)) {
      const foundation::SharedRef<CSymbol> keep = node->data;
      view.selection.Deselect(*layer, picture);
      layer->RemoveAt(node);
    }
  } else if (picture && layer) {
    // The picture is the layer's own copy (made on entering), shared only with this
    // selection: its measure follows its members again.
    const_cast<CSymbol*>(picture)->MarkModified();
  }
  view.selection.changed = 0;
  view.selection.Commit();
  AddArea(area, document::GetFirst(view.selection));
  view.InvalidateChangedArea(area, 0);
  view.ResumeSelectionMarks(held);
  if (history && history->EndUndoGroup())
    (void)history->CollapseLastStep(&document::PickGroupEditRecord, empty ? 1 : 0, 0);
  RefreshSelectionState(view);
  return 1;
}

void LeaveAllSelectionLevels(CViewRecord& view) {
  while (view.LevelIndex() >= 0) (void)LeaveSelectionLevel(view);
}

bool LevelHasNothingToUndo(CViewRecord& view) {
  if (view.LevelIndex() < 0) return false;
  const document::CUndoManager* history = view.History();
  return history && history->MaxLevels() > 0 && history->Current() &&
         history->OpenGroups() <= view.LevelUndoDepth();
}

void RemeasureOpenGroups(CViewRecord& view) {
  for (int16_t level = view.LevelIndex(); level >= 0; --level) {
    CSelection* outer = view.ReplacedSelection(level);
    // The layer's own copy, made on entering and shared with this selection only.
    if (const CSymbol* group = outer ? document::GetFirst(*outer) : nullptr)
      const_cast<CSymbol*>(group)->MarkModified();
  }
}

namespace {

// The open groups are measured again when the active view changes.
struct OpenGroupMeasureListener : foundation::CStateListener {
  void OnChange(foundation::CStateContext*) override {
    if (CViewRecord* view = document::GetActiveView()) RemeasureOpenGroups(*view);
  }
};

// What this file keeps for the run, in the program's state.
struct EditOperationsKept : framework::CStatePart {
  OpenGroupMeasureListener openGroupMeasureFollower;
};

}  // namespace

foundation::CStateListener& OpenGroupMeasureFollower() {
  return RunState<EditOperationsKept>(RunPart::kEditOperations).openGroupMeasureFollower;
}

}  // namespace app
