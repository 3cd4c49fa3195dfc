/*
 * Keeps, per layer, a list of selected symbols in the layer's own order, and offers walks over it
 * that let a step replace or drop what it visits. Edits first land as pending changes: they clear
 * changed, bump the counters and gather bounds, and Commit then rebuilds count, layer range and
 * selBounds from the lists. TakeRepaintArea hands out the gathered area afterwards. The backward
 * walk matches the layer list and the selection list in one pass, so it depends on both having the
 * same order. It leaves its position in the cur members, which the replace and insert functions
 * use and which are null once the walk ends.
 */
#include "document/selection.h"

#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"

namespace document {

using geometry::BoundsL;

namespace {

// The first argument is both input and result, so repeated calls grow one box; a null symbol
// leaves it as it is.
void AddBounds(BoundsL& into, const CSymbol* symbol) {
  if (symbol) geometry::UnionBounds(into, symbol->GetBounds(), into);
}

// The node of the entry's list before which the layer node's symbol belongs in layer order;
// false when the symbol is not in the layer or is selected already.
bool FindSelectionSlot(const LayerSelection& entry, const SymbolNode* node, SymbolNode*& slot) {
  // sel moves on only when the layer walk meets its symbol, so at any node it is the first
  // selected entry not yet passed. With layer A B C D and B and D selected, looking for C passes
  // A, moves sel from B to D at B, and gives D as the slot. The slot is null when nothing selected
  // lies beyond the node.
  SymbolNode* sel = entry.symbols.GetHeadPosition();
  for (SymbolNode* n = entry.layerList->GetHeadPosition(); n; n = SymbolList::Next(n)) {
    if (sel && n->data.Get() == sel->data.Get()) {
      if (n == node) return false;
      sel = SymbolList::Next(sel);
      continue;
    }
    if (n == node) {
      slot = sel;
      return true;
    }
  }
  return false;
}

void StepBusyCursorWhenWaiting() {
  if (foundation::GetWaitCursorNesting() > 0) foundation::GetUpcalls().stepBusyCursor();
}

}  // namespace

// The view's operations.

bool CSelection::IsSelected(const CSymbol* symbol) const {
  if (!symbol) return false;
  for (const auto& [layer, entry] : layerMap) {
    if (entry && entry->symbols.Find(symbol)) return true;
  }
  return false;
}

// An existing entry only has its list pointer renewed. A new one widens the layer range, and only
// after it is in the map, so a failed allocation leaves the range alone.
LayerSelection* CSelection::EntryForLayer(uint16_t layer, SymbolList& list) {
  auto it = layerMap.find(layer);
  if (it != layerMap.end() && it->second) {
    it->second->layerList = &list;
    return it->second.get();
  }
  std::unique_ptr<LayerSelection> entry = foundation::TryNew<LayerSelection>();
  if (!entry) return nullptr;
  entry->layerList = &list;
  LayerSelection* raw = entry.get();
  if (!foundation::TryAllocate([&] { layerMap[layer] = std::move(entry); })) return nullptr;
  // A high layer below the low one means an empty range, which the first entry sets to itself.
  // After that the range only widens: 2 to 2 becomes 2 to 5 when layer 5 is added. Commit is what
  // narrows it again.
  if (highLayer < lowLayer) {
    lowLayer = highLayer = static_cast<int16_t>(layer);
  } else {
    if (layer < static_cast<uint16_t>(lowLayer)) lowLayer = static_cast<int16_t>(layer);
    if (layer > static_cast<uint16_t>(highLayer)) highLayer = static_cast<int16_t>(layer);
  }
  return raw;
}

int32_t CSelection::LayerIndexOf(const SymbolList* list) const {
  if (!list) return -1;
  // The level list is tested first, so it gives 0 whatever the entries or the bound page hold.
  if (list == levelLayer) return 0;
  for (const auto& [layer, entry] : layerMap) {
    if (entry && entry->layerList == list) return layer;
  }
  if (m_boundPage) {
    // Layer indices are 16-bit keys in layerMap, so the search ends at 0xFFFF.
    for (uint32_t i = 0; i < m_boundPage->LayerCount() && i <= 0xFFFF; ++i) {
      const CLayer* l = m_boundPage->LayerAt(i);
      if (l && &l->Symbols() == list) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// A false result sets outOfMemory only when an allocation failed, which lets a caller tell that
// from a symbol already selected. count and selBounds stay stale until Commit, and an entry made
// here may remain empty until then.
bool CSelection::SelectNode(uint16_t layer, SymbolList& list, SymbolNode* node) {
  if (!node || !node->data) return false;
  LayerSelection* entry = EntryForLayer(layer, list);
  if (!entry) {
    outOfMemory = true;
    return false;
  }
  SymbolNode* slot = nullptr;
  if (!FindSelectionSlot(*entry, node, slot)) return false;
  if (!entry->symbols.InsertRefBefore(slot, node->data)) {
    outOfMemory = true;
    return false;
  }
  changed = 0;
  ++addedCount;
  AddBounds(addedBounds, node->data.Get());
  return true;
}

bool CSelection::SelectInList(SymbolList& list, SymbolNode* node) {
  const int32_t layer = LayerIndexOf(&list);
  if (layer < 0) return false;
  return SelectNode(static_cast<uint16_t>(layer), list, node);
}

// The symbol's area goes to savedBounds before its node is removed, because removal gives up the
// entry's reference to the symbol. An entry emptied this way stays in the map until Commit erases
// it.
bool CSelection::Deselect(const SymbolList& list, const CSymbol* symbol) {
  for (auto& [layer, entry] : layerMap) {
    if (!entry || entry->layerList != &list) continue;
    SymbolNode* n = entry->symbols.Find(symbol);
    if (!n) return false;
    changed = 0;
    ++committedCount;
    AddBounds(savedBounds, symbol);
    entry->symbols.RemoveAt(n);
    return true;
  }
  return false;
}

// The pending counters, savedBounds and addedBounds are kept, as are levelLayer and the page
// binding. Every entry is destroyed, so a step must not call this during a walk.
void CSelection::Clear() {
  layerMap.clear();
  owner = nullptr;
  count = 0;
  lowLayer = 0;
  highLayer = -1;
  selBounds = geometry::kEmptyBounds;
  changed = 0;
}

// LayerIndexOf answers 0 for the level list, so SelectInList reaches the entry made here only when
// index is 0.
bool SelectLayerOnly(uint16_t index, SymbolList& list, CSelection& selection) {
  selection.Clear();
  selection.levelLayer = &list;
  return selection.EntryForLayer(index, list) != nullptr;
}

// The entries change owner without moving in memory. The cur members are not exchanged, so in a
// walk they would point into entries that the other selection now owns.
void SwapSelectionContents(CSelection& a, CSelection& b) {
  using std::swap;
  swap(a.changed, b.changed);
  swap(a.count, b.count);
  swap(a.addedCount, b.addedCount);
  swap(a.committedCount, b.committedCount);
  swap(a.selBounds, b.selBounds);
  swap(a.savedBounds, b.savedBounds);
  swap(a.addedBounds, b.addedBounds);
  swap(a.layerMap, b.layerMap);
  swap(a.lowLayer, b.lowLayer);
  swap(a.highLayer, b.highLayer);
  swap(a.kind, b.kind);
  swap(a.summaryKind, b.summaryKind);
  swap(a.levelLayer, b.levelLayer);
}

void CSelection::Commit() {
  int32_t total = 0;
  BoundsL bounds = geometry::kEmptyBounds;
  lowLayer = 0;
  highLayer = -1;
  // Erasing gives the next iterator, so the loop advances by itself only for entries that stay.
  for (auto it = layerMap.begin(); it != layerMap.end();) {
    if (!it->second || it->second->symbols.IsEmpty()) {
      it = layerMap.erase(it);
      continue;
    }
    for (SymbolNode* n = it->second->symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      AddBounds(bounds, n->data.Get());
      ++total;
    }
    // The map runs in ascending order: the first entry kept sets the low layer and each one sets
    // the high layer. Entries at 2, 5 and 7 with 5 empty give 2 to 7.
    if (highLayer < lowLayer) lowLayer = static_cast<int16_t>(it->first);
    highLayer = static_cast<int16_t>(it->first);
    ++it;
  }
  // The count is 16 bits wide and stops at 32767; CountSelected gives the full number.
  count = static_cast<int16_t>(total > 0x7FFF ? 0x7FFF : total);
  selBounds = bounds;
  // With no earlier area pending, the whole selection becomes the repaint area: five selected
  // symbols, two of them new, give a committedCount of 5. Otherwise only the additions are counted
  // on top, so one symbol taken out and two added give 3.
  if (committedCount == 0 && geometry::IsRectEmptyL(savedBounds)) {
    committedCount = count;
    savedBounds = selBounds;
  } else {
    committedCount = static_cast<int16_t>(committedCount + addedCount);
  }
  geometry::UnionBounds(savedBounds, addedBounds, savedBounds);
  addedCount = 0;
  addedBounds = geometry::kEmptyBounds;
  changed = 1;
}

// Both the area and its count are reset, because Commit tests the two together to tell whether
// anything is still pending.
BoundsL CSelection::TakeRepaintArea() {
  const BoundsL area = savedBounds;
  savedBounds = geometry::kEmptyBounds;
  committedCount = 0;
  return area;
}

uint32_t CountSelected(const CSelection& selection) {
  uint32_t total = 0;
  for (const auto& [layer, entry] : selection.layerMap) {
    if (entry) total += entry->symbols.GetCount();
  }
  return total;
}

// The bits are combined with OR, so symbols giving 1 and 4 make 5.
uint32_t SelectionRestrictionMask(const CSelection& selection) {
  uint32_t mask = 0;
  for (const auto& [layer, entry] : selection.layerMap) {
    if (!entry) continue;
    for (SymbolNode* n = entry->symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      if (const CSymbol* symbol = n->data.Get()) mask |= symbol->GetCapabilities();
    }
  }
  return mask;
}

// The walks.

const CSymbol* GetFirst(const CSelection& selection, SymbolList** layerList) {
  for (const auto& [layer, entry] : selection.layerMap) {
    if (static_cast<int16_t>(layer) < selection.lowLayer) continue;
    if (static_cast<int16_t>(layer) > selection.highLayer) break;
    if (!entry) continue;
    if (SymbolNode* head = entry->symbols.GetHeadPosition()) {
      if (layerList) *layerList = entry->layerList;
      return head->data.Get();
    }
  }
  return nullptr;
}

// The following node is read before the step runs, so the step may take out the visited node but
// not the one after it. It must not erase the layer's map entry, which the loop still uses.
// curSelNode and curLayerNode are not set here, so this walk gives ReplaceCurrent nothing to work
// on.
const CSymbol* ForEachSelected(StepRef step, CSelection& selection) {
  selection.walking = 1;
  const CSymbol* stopped = nullptr;
  for (auto it = selection.layerMap.begin(); it != selection.layerMap.end() && !stopped; ++it) {
    if (static_cast<int16_t>(it->first) < selection.lowLayer) continue;
    if (static_cast<int16_t>(it->first) > selection.highLayer) break;
    if (!it->second) continue;
    // The steps may ask which layer the visited symbol is on.
    selection.curLayer = static_cast<int16_t>(it->first);
    for (SymbolNode* n = it->second->symbols.GetHeadPosition(); n;) {
      SymbolNode* next = SymbolList::Next(n);
      const CSymbol* symbol = n->data.Get();
      if (!step(selection, symbol)) {
        stopped = symbol;
        break;
      }
      n = next;
    }
  }
  selection.walking = 0;
  return stopped;
}

const CSymbol* SelectionForEachReverse(StepRef step, CSelection& selection) {
  selection.walking = 1;
  const CSymbol* stopped = nullptr;
  for (auto it = selection.layerMap.rbegin(); it != selection.layerMap.rend() && !stopped; ++it) {
    if (static_cast<int16_t>(it->first) > selection.highLayer) continue;
    if (static_cast<int16_t>(it->first) < selection.lowLayer) break;
    if (!it->second) continue;
    for (SymbolNode* n = it->second->symbols.GetTailPosition(); n;) {
      SymbolNode* prev = SymbolList::Prev(n);
      const CSymbol* symbol = n->data.Get();
      if (!step(selection, symbol)) {
        stopped = symbol;
        break;
      }
      n = prev;
    }
  }
  selection.walking = 0;
  return stopped;
}

namespace {

// One backward pass over the layer list from the tail: every node is visited, the selected
// ones (met in the order of the entry's list, which is the layer's) are handed to visit.
template <class Visit>
int16_t WalkLayerBackwards(CSelection& selection, LayerSelection& entry, uint16_t layer,
                           Visit visit) {
  SymbolList& list = *entry.layerList;
  selection.curLayerSel = &entry;
  selection.curSelNode = entry.symbols.GetTailPosition();
  selection.curSymbol = SymbolList::GetAt(selection.curSelNode);
  selection.curLayer = static_cast<int16_t>(layer);
  selection.curLayerNode = list.GetTailPosition();
  // The index counts from the head: a layer of four symbols starts at 3 and reaches 0 at the back.
  // Removing the visited node or inserting in front of it leaves the indices still to come
  // unchanged.
  selection.curIndex = static_cast<int32_t>(list.GetCount()) - 1;
  int16_t result = 1;
  while (selection.curLayerNode && result) {
    // The node behind is noted first, so the step may unlink the visited node; that noted node
    // must stay in the list.
    SymbolNode* before = SymbolList::Prev(selection.curLayerNode);
    result = visit();
    selection.curLayerNode = before;
    --selection.curIndex;
    StepBusyCursorWhenWaiting();
  }
  return result;
}

// Null nodes make the replace and insert functions refuse to work outside a step. The step
// reference is dropped because it may point to a callable that lives only as long as the caller's
// expression.
void EndWalk(CSelection& selection) {
  selection.walkFunction = StepRef();
  selection.curLayerSel = nullptr;
  selection.curSymbol = nullptr;
  selection.curSelNode = nullptr;
  selection.curLayerNode = nullptr;
  selection.curIndex = 0;
}

}  // namespace

// Symbols are compared by address against the one selected symbol expected next. With layer A B C
// D and B and D selected, D matches, C passes, B matches and A passes.
int16_t SelectionWalkStep(const CSymbol* entry, CSelection& walk) {
  if (!walk.curSymbol || entry != walk.curSymbol) return 1;
  walk.matched = 1;
  // The next selected entry is noted before the step runs: the step may replace the symbol
  // or take both nodes out, and the walk goes on from what it noted.
  SymbolNode* next = SymbolList::Prev(walk.curSelNode);
  const int16_t result = walk.walkFunction(walk, entry);
  walk.curSelNode = next;
  walk.curSymbol = SymbolList::GetAt(next);
  walk.matched = 0;
  return result;
}

int16_t ForEachSelectedSymbol(StepRef step, int16_t commit, CSelection& selection) {
  selection.enumerating = 1;
  selection.walking = 1;
  // This must come before the loop, since Commit erases map entries and sets the layer range that
  // the loop tests.
  if (commit) selection.Commit();
  selection.walkFunction = step;
  int16_t result = 1;
  for (auto it = selection.layerMap.rbegin(); it != selection.layerMap.rend() && result; ++it) {
    if (static_cast<int16_t>(it->first) > selection.highLayer) continue;
    if (static_cast<int16_t>(it->first) < selection.lowLayer) break;
    LayerSelection* entry = it->second.get();
    if (!entry || entry->skip || !entry->layerList) continue;
    result = WalkLayerBackwards(selection, *entry, it->first, [&]() -> int16_t {
      return SelectionWalkStep(selection.curLayerNode->data.Get(), selection);
    });
  }
  EndWalk(selection);
  selection.enumerating = 0;
  selection.walking = 0;
  return result;
}

int16_t EnumSelection(StepRef step, CSelection& selection) {
  return ForEachSelectedSymbol(step, 0, selection);
}

// The entry is made even for a layer without selected symbols, because the walk state needs one.
// The step runs for every node, selected or not.
int16_t ForEachLayerSymbol(StepRef step, uint16_t layer, SymbolList& list, CSelection& selection) {
  LayerSelection* entry = selection.EntryForLayer(layer, list);
  if (!entry) {
    selection.outOfMemory = true;
    return 0;
  }
  selection.walking = 1;
  selection.walkFunction = step;
  const int16_t result = WalkLayerBackwards(selection, *entry, layer, [&]() -> int16_t {
    return selection.walkFunction(selection, selection.curLayerNode->data.Get());
  });
  EndWalk(selection);
  selection.walking = 0;
  return result;
}

// The nodes stay in place and only their references change, so the walk's position and index
// remain valid. The change counts once as a symbol taken out and once as one added.
SymbolNode* ReplaceCurrent(CSymbol* newSymbol, CSelection& selection) {
  if (!selection.curSelNode || !selection.curLayerNode || !newSymbol) return nullptr;
  // The layer and the selection may be the replaced symbol's only holders: it stays alive
  // until its area has been gathered.
  const foundation::SharedRef<CSymbol> replaced = selection.curSelNode->data;
  selection.changed = 0;
  ++selection.committedCount;
  AddBounds(selection.savedBounds, selection.curSymbol);
  selection.curSelNode->data.Set(newSymbol);
  selection.curLayerNode->data.Set(newSymbol);
  ++selection.addedCount;
  AddBounds(selection.addedBounds, selection.curSymbol);
  selection.curSymbol = newSymbol;
  return selection.curLayerNode;
}

// With layer A B C and B visited, N gives A B N C, and N takes over B's node in the selection
// list. That keeps the layer order, because N lies directly in front of B. The layer node is made
// before anything else changes, so a failure leaves both lists as they were.
SymbolNode* InsertBesideCurrent(CSymbol* newSymbol, CSelection& selection) {
  if (!selection.curSelNode || !selection.curLayerNode || !newSymbol) return nullptr;
  SymbolList* layer = GetSelectionLayer(selection);
  if (!layer) return nullptr;
  // After the visited node: the walk goes on backwards from the node before it, so it never
  // meets the new one.
  SymbolNode* node = layer->InsertSharedAfter(selection.curLayerNode, newSymbol);
  if (!node) {
    selection.outOfMemory = true;
    return nullptr;
  }
  selection.changed = 0;
  ++selection.committedCount;
  AddBounds(selection.savedBounds, selection.curSymbol);
  selection.curSelNode->data.Set(newSymbol);
  ++selection.addedCount;
  AddBounds(selection.addedBounds, newSymbol);
  selection.curSymbol = newSymbol;
  return node;
}

// Mutable clones an object that has other holders. A symbol held by just the layer and the
// selection has one holder left after the release and is changed in place; a third holder forces a
// copy.
CSymbol* ReplaceCurrentSymbol(CSelection& selection) {
  if (!selection.curSelNode || !selection.curLayerNode) return nullptr;
  // The selection lets go first, so that a symbol only the layer holds is not copied.
  selection.curSelNode->data.Release();
  CSymbol* own = selection.curLayerNode->data.Mutable();
  // Done before the null check, so that the selection holds the layer's symbol again even when the
  // copy failed.
  selection.curSelNode->data = selection.curLayerNode->data;
  if (!own) {
    selection.outOfMemory = true;
    return nullptr;
  }
  selection.curSymbol = own;
  return own;
}

// Null outside the backward walks, because EndWalk clears curLayerSel.
SymbolList* GetSelectionLayer(const CSelection& selection) {
  return selection.curLayerSel ? selection.curLayerSel->layerList : nullptr;
}

}  // namespace document
