/*
 * Adds, deletes, moves, names and flags the layers and pages of the active drawing, and replays
 * those changes for undo. Operations edit the active page or page list, then have the installed
 * host move the view and refresh the controls. A record of an addition or deletion keeps the
 * removed object in a holder that its clones share: a filled holder means the object is out of the
 * drawing, an empty one that it is in. Additions, moves and selections are recorded as changes
 * already made, whereas deletions are put into the history first and then carried out through the
 * record.
 */
#include "document/pagelayers.h"

#include <algorithm>

#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace document {

namespace {

// Built on first use, so it can be called whatever the order in which other static objects are
// initialized.
CPageLayerHost& DefaultHost() {
  static CPageLayerHost host;
  return host;
}

// Gives the pointer itself by reference, so that SetPageLayerHost can assign through it; null
// stands for the default host.
CPageLayerHost*& HostSlot() {
  static CPageLayerHost* host = nullptr;
  return host;
}

// Indices are int16_t throughout, so counts stop at 0x7FFF: 40000 gives 32767 instead of turning
// negative.
int16_t Clamp16(uint32_t count) {
  return int16_t(std::min<uint32_t>(count, 0x7FFF));
}

int16_t LayerCount(const CPage& page) {
  return Clamp16(page.LayerCount());
}

CPageListPart* ActivePages() {
  return GetActivePageList(PAGELIST_PAGES);
}

std::string CutItem(std::string text) {
  if (text.size() > kListItemLimit) text.resize(kListItemLimit);
  return text;
}

// "n - name" from the item string with the name, or the default name of the number.
std::string FormatItem(uint16_t itemId, const char* itemBuiltin, uint16_t nameId,
                       const char* nameBuiltin, uint32_t number, const CDrawElement* element) {
  std::string name;
  char buffer[kListItemLimit + 1];
  // An element that is missing, unnamed or named with an empty text gets the default name. With
  // the built-in patterns number 3 then gives "Layer 3" and, as the item, "3 - Layer 3".
  if (!element || !GetElementName(*element, name) || name.empty()) {
    const std::string pattern = foundation::LoadProgramString(nameId, nameBuiltin);
    foundation::FormatText(buffer, int16_t(sizeof(buffer)), pattern.c_str(), &number);
    // The default name is copied out of the buffer because the second FormatText writes the
    // finished item into the same buffer while reading the name.
    name = buffer;
  }
  const std::string pattern = foundation::LoadProgramString(itemId, itemBuiltin);
  foundation::FormatText(buffer, int16_t(sizeof(buffer)), pattern.c_str(), &number, name.c_str());
  return CutItem(buffer);
}

// A layer back into the page at its index, appended when the index lies beyond the array.
bool PutLayerBack(CPage& page, int16_t index, std::unique_ptr<CLayer>& layer) {
  // An empty holder counts as done, so callers need not tell apart a layer that was not taken out.
  if (!layer) return true;
  if (index < 0 || uint32_t(index) >= page.LayerCount()) return page.AppendLayer(std::move(layer));
  return page.InsertLayer(uint32_t(index), std::move(layer));
}

bool PutPageBack(CPageListPart& list, int16_t index, std::unique_ptr<CPage>& page) {
  if (!page) return true;
  if (index < 0 || uint32_t(index) >= list.PageCount()) return list.AppendPage(std::move(page));
  return list.InsertPage(uint32_t(index), std::move(page));
}

// Answers 0 without an active history. Callers in this file pass temporaries or locals, so what
// the history keeps has to be a copy of its own, which Clone provides.
int16_t Record(const CUndoRecord& record) {
  CUndoManager* history = GetActiveHistory();
  return history ? history->AddRecord(record) : 0;
}

// Copies the record through its copy constructor. Members held by shared_ptr are shared, not
// duplicated, so a clone and its original see the same held object. Null when the record cannot be
// allocated.
template <class R>
std::unique_ptr<CUndoRecord> CloneOf(const R& record) {
  return std::unique_ptr<CUndoRecord>(new (std::nothrow) R(record));
}

void Refresh() {
  GetPageLayerHost().RefreshPageLayerControls({});
}

}  // namespace

// --- The host ----------------------------------------------------------------------------

int16_t CPageLayerHost::GoToPage(int16_t index, int16_t force) {
  // Index -1 means the first page of the master list; 0 and up count in the ordinary list. Without
  // force, going to the page already shown answers 0 and leaves the selection alone.
  CViewRecord* view = GetActiveView();
  if (!view || !view->position.drawing) return 0;
  CPageListPart* list =
      FindPageList(*view->position.drawing, index == -1 ? PAGELIST_MASTER : PAGELIST_PAGES);
  if (!list || index < -1 || (index >= 0 && uint32_t(index) >= list->PageCount())) return 0;
  CPage* page = list->PageAt(index == -1 ? 0u : uint32_t(index));
  if (!page) return 0;
  if (page == view->position.page && !force) return 0;
  list->SetCurrentPage(std::max<int16_t>(index, 0));
  view->position.pageList = list;
  view->position.page = page;
  // The old page's layer and selection are dropped before a layer of the new page is chosen.
  // Should SelectLayer refuse, as it does for a page without layers, the view is left with no
  // layer rather than one from another page.
  view->position.layer = nullptr;
  view->selection.Clear();
  (void)SelectLayer(std::max<int16_t>(page->CurrentLayer(), 0), 1);
  return 1;
}

// Makes the layer current both in the page, by index, and in the view, by pointer. An index beyond
// the end means the last layer (9 on a page of four gives 3), while a negative one is refused.
// Without force, 0 is answered when both already agree.
int16_t CPageLayerHost::SelectLayer(int16_t index, int16_t force) {
  CViewRecord* view = GetActiveView();
  CPage* page = GetActivePage();
  if (!view || !page || page->LayerCount() == 0 || index < 0) return 0;
  index = std::min<int16_t>(index, int16_t(LayerCount(*page) - 1));
  CLayer* layer = page->LayerAt(uint32_t(index));
  if (!layer || (!force && layer == view->position.layer && index == page->CurrentLayer()))
    return 0;
  page->SetCurrentLayer(index);
  view->position.layer = layer;
  // Property 2 is the shown state, which SetLayerFlags clears to hide a layer: selecting a hidden
  // layer therefore shows it.
  if (!layer->Props().IsShown()) (void)layer->Props().SetProperty(2, 1);
  return 1;
}

// The inverse of GoToPage's numbering: -1 when the first master page is shown. 0 means the first
// page but also that there is no view or the page was not found, so it cannot serve as a test for
// an active page.
int16_t CPageLayerHost::ActivePageIndex() {
  const CViewRecord* view = GetActiveView();
  if (!view || !view->position.drawing || !view->position.page) return 0;
  if (CPageListPart* master = FindPageList(*view->position.drawing, PAGELIST_MASTER);
      master && master->PageCount() && master->PageAt(0) == view->position.page)
    return -1;
  if (CPageListPart* list = FindPageList(*view->position.drawing, PAGELIST_PAGES))
    for (uint32_t i = 0; i < list->PageCount() && i < 0x7FFF; ++i)
      if (list->PageAt(i) == view->position.page) return int16_t(i);
  return 0;
}

void CPageLayerHost::InvalidateActiveView() {
  if (CViewRecord* view = GetActiveView()) {
    // The area runs from the origin to the page's width and height, so the whole page is redrawn
    // whichever layer changed.
    if (const CPage* page = view->position.page)
      view->InvalidateChangedArea({0, 0, page->Setup().width, page->Setup().height}, 0);
  }
}

CPageLayerHost& GetPageLayerHost() {
  return HostSlot() ? *HostSlot() : DefaultHost();
}

// The host is not owned: it must stay alive until another one, or null for the default, is set.
void SetPageLayerHost(CPageLayerHost* host) {
  HostSlot() = host;
}

int16_t GetActiveChildPageIndex() {
  return GetPageLayerHost().ActivePageIndex();
}

// --- Names and list texts ----------------------------------------------------------------

bool GetElementName(const CDrawElement& element, std::string& name) {
  return element.Props().GetPropertyText(kElementNameProperty, name) != 0;
}

// Null removes the property, which is not the same as storing an empty text. Undo relies on this
// to bring back an element that had no name before.
void SetElementName(CDrawElement& element, const std::string* name) {
  if (!name) {
    element.Props().RemoveKey(kElementNameProperty);
    return;
  }
  (void)element.Props().SetPropertyText(name->c_str(), kElementNameProperty);
}

std::string FormatLayerItem(const CPage& page, int32_t index) {
  // An index outside the page is passed on as a null element, so the item still gets its number
  // and the default name.
  const CLayer* layer =
      index >= 0 && uint32_t(index) < page.LayerCount() ? page.LayerAt(uint32_t(index)) : nullptr;
  return FormatItem(STR_LAYER_ITEM, "%u - %s", STR_LAYER_NAME, "Layer %u", uint32_t(index + 1),
                    layer);
}

std::string FormatPageItem(const CDrawing& drawing, int32_t index) {
  if (index < 0) return CutItem(foundation::LoadProgramString(STR_MASTER_ITEM, "Master Page"));
  const CPageListPart* list = FindPageList(drawing, PAGELIST_PAGES);
  const CPage* page =
      list && uint32_t(index) < list->PageCount() ? list->PageAt(uint32_t(index)) : nullptr;
  return FormatItem(STR_PAGE_ITEM, "%u - %s", STR_PAGE_NAME, "Page %u", uint32_t(index + 1), page);
}

// --- Layer operations --------------------------------------------------------------------

int16_t AppendLayerToActivePage() {
  CPage* page = GetActivePage();
  // Refusing at 0x7FFF layers keeps the index of each appended layer within int16_t. The new layer
  // is neither selected nor recorded here; that is left to the caller.
  if (!page || page->LayerCount() >= 0x7FFF) return -1;
  auto layer = std::unique_ptr<CLayer>(new (std::nothrow) CLayer);
  if (!layer) return -1;
  (void)layer->Props().SetProperty(2, 1);
  if (!page->AppendLayer(std::move(layer))) return -1;
  return int16_t(LayerCount(*page) - 1);
}

// The last layer of a page cannot be removed. The current index is only pulled back into range:
// with three layers and index 2 current, removing layer 0 leaves two and makes it 1. The view's
// layer pointer is not touched, so a caller that removes the layer in use has to select another.
// With a null out the layer is destroyed.
int16_t RemoveLayerAt(CPage& page, int16_t index, std::unique_ptr<CLayer>* out) {
  if (page.LayerCount() <= 1 || index < 0 || uint32_t(index) >= page.LayerCount()) return -1;
  std::unique_ptr<CLayer> layer = page.RemoveLayer(uint32_t(index));
  if (page.CurrentLayer() >= LayerCount(page)) page.SetCurrentLayer(int16_t(LayerCount(page) - 1));
  if (out) *out = std::move(layer);
  return index;
}

// Takes the layers named by the map's keys out of the page and stores each one under its old
// index. The answer is the highest index removed, or -1 when nothing was.
int16_t DeleteLayers(std::map<int16_t, std::unique_ptr<CLayer>>& layers) {
  CPage* page = GetActivePage();
  if (!page) return -1;
  int16_t current = page->CurrentLayer();
  int16_t highest = -1;
  // Going down from the top keeps the lower indices valid while layers disappear. When every layer
  // is listed, layer 0 is the one RemoveLayerAt refuses, and its entry stays null.
  for (int16_t i = int16_t(LayerCount(*page) - 1); i >= 0; --i) {
    auto it = layers.find(i);
    if (it == layers.end()) continue;
    std::unique_ptr<CLayer> removed;
    if (RemoveLayerAt(*page, i, &removed) < 0) continue;
    it->second = std::move(removed);
    // Keeps current on the same layer: with layers 1 and 3 of five removed, current 4 drops to 3
    // and then to 2, where old layer 4 now lies.
    if (i < current) --current;
    highest = std::max(highest, i);
  }
  if (highest < 0) return -1;
  current = std::clamp<int16_t>(current, 0, int16_t(LayerCount(*page) - 1));
  (void)GetPageLayerHost().SelectLayer(current, 1);
  // The item after the removed ones is highlighted, the last when they were at the end.
  const int16_t next =
      int16_t(std::min<int32_t>(highest - int32_t(layers.size()) + 1, LayerCount(*page) - 1));
  // In the same example the highlighted item is 3 - 2 + 1 = 2, which is again old layer 4.
  GetPageLayerHost().RefreshPageLayerControls({std::max<int16_t>(next, 0)});
  GetPageLayerHost().InvalidateActiveView();
  return highest;
}

// Exchanges a layer with its neighbour and answers its new index, -1 at either end of the page. Up
// means towards index 0.
int16_t MoveLayer(int16_t index, int16_t up) {
  CPage* page = GetActivePage();
  if (!page || index < 0 || index >= LayerCount(*page)) return -1;
  const int16_t other = int16_t(up ? index - 1 : index + 1);
  if (other < 0 || other >= LayerCount(*page)) return -1;
  const int16_t low = std::min(index, other);
  // Taking out the higher of the two and inserting it at the lower index exchanges them in either
  // direction: moving 2 up or 1 down both take out layer 2 and put it in at 1.
  std::unique_ptr<CLayer> upper = page->RemoveLayer(uint32_t(low + 1));
  if (!upper || !page->InsertLayer(uint32_t(low), std::move(upper))) return -1;
  // The current index follows its layer, whether that is the moved one or the neighbour that gave
  // way.
  const int16_t current = page->CurrentLayer();
  if (current == index) {
    page->SetCurrentLayer(other);
  } else if (current == other) {
    page->SetCurrentLayer(index);
  }
  (void)GetPageLayerHost().SelectLayer(page->CurrentLayer(), 1);
  GetPageLayerHost().RefreshPageLayerControls({other});
  GetPageLayerHost().InvalidateActiveView();
  return other;
}

// Applies one setting to each listed layer that exists and answers how many were handled. An
// unknown operation ends the loop at the first such layer with 0. Nothing is recorded for undo
// here.
int16_t SetLayerFlags(const std::vector<int16_t>& layers, int16_t operation, int16_t value,
                      const graphics::ColorSpec& color) {
  CPage* page = GetActivePage();
  if (!page) return 0;
  int16_t changed = 0;
  for (int16_t index : layers) {
    if (index < 0 || index >= LayerCount(*page)) continue;
    CLayer* layer = page->LayerAt(uint32_t(index));
    if (!layer) continue;
    switch (operation) {
      case LAYERFLAG_HIDE:
        (void)layer->Props().SetProperty(2, value ? 0 : 1);
        break;
      case LAYERFLAG_LOCK:
        (void)layer->Props().SetProperty(1, value ? 1 : 0);
        break;
      case LAYERFLAG_COLOR:
        // The override word is set together with the fill and line, since it is what locks them
        // onto the symbols beneath. Clearing all three lets the symbols show their own attributes
        // again.
        if (value) {
          const graphics::CSolidFill fill(color, graphics::FILLRULE_ALTERNATE);
          const graphics::CSolidLineFill line(color);
          layer->SetAttr3(&fill, 0);
          layer->SetAttr1(&line, 0);
          layer->SetAttrOverrides(0x1111);
        } else {
          layer->SetAttr3(nullptr, 0);
          layer->SetAttr1(nullptr, 0);
          layer->SetAttrOverrides(0);
        }
        break;
      case LAYERFLAG_PRINT:
        (void)layer->Props().StorePropertyNumber(kPrintableProperty, value ? 0 : -1);
        break;
      default:
        return changed;
    }
    ++changed;
  }
  if (changed) GetPageLayerHost().InvalidateActiveView();
  return changed;
}

// Nothing is recorded here, and the old names are lost: a caller that wants undo takes them with
// CollectLayerNames first. An index listed twice is counted twice.
int16_t RenameLayers(const std::vector<int16_t>& layers, const std::string& name) {
  CPage* page = GetActivePage();
  if (!page) return 0;
  int16_t named = 0;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (*it < 0 || *it >= LayerCount(*page)) continue;
    if (CLayer* layer = page->LayerAt(uint32_t(*it))) {
      SetElementName(*layer, &name);
      ++named;
    }
  }
  return named;
}

// --- Page operations ---------------------------------------------------------------------

int16_t AddPage() {
  const CViewRecord* view = GetActiveView();
  if (!view || !view->position.drawing) return -1;
  CPageListPart* list = ActivePages();
  if (!list || list->PageCount() >= 0x7FFF) return -1;
  auto page = std::unique_ptr<CPage>(new (std::nothrow) CPage);
  auto layer = std::unique_ptr<CLayer>(new (std::nothrow) CLayer);
  if (!page || !layer) return -1;
  (void)page->Props().SetProperty(2, 1);
  (void)layer->Props().SetProperty(2, 1);
  const CPageListPart* master = FindPageList(*view->position.drawing, PAGELIST_MASTER);
  // A new page takes its size from the first master page, so that it matches the drawing, and
  // falls back on the default setup.
  page->Setup() = master && master->PageCount() && master->PageAt(0) ? master->PageAt(0)->Setup()
                                                                     : DefaultPageSetup();
  if (!page->AppendLayer(std::move(layer))) return -1;
  // A new CPage starts with current layer -1. It gets its layer and a valid index before it enters
  // the list, so a failure up to here leaves the list unchanged and frees both objects.
  page->SetCurrentLayer(0);
  if (!list->AppendPage(std::move(page))) return -1;
  const int16_t index = int16_t(Clamp16(list->PageCount()) - 1);
  GetPageLayerHost().PageAdded(index);
  return index;
}

// Hands the page to the caller, who owns it from then on; null when it is the only page or the
// index is out of range. The host hears of the removal while the page still exists. The view is
// not moved, so callers do that themselves.
std::unique_ptr<CPage> RemovePageAt(int16_t index) {
  CPageListPart* list = ActivePages();
  if (!list || list->PageCount() <= 1 || index < 0 || uint32_t(index) >= list->PageCount())
    return nullptr;
  std::unique_ptr<CPage> page = list->RemovePage(uint32_t(index));
  if (list->CurrentPage() >= Clamp16(list->PageCount()))
    list->SetCurrentPage(int16_t(Clamp16(list->PageCount()) - 1));
  if (page) GetPageLayerHost().PageRemoved(index, *page);
  return page;
}

// --- Layer records -----------------------------------------------------------------------

CUndoNewLayer::CUndoNewLayer(int16_t previousCurrent, int16_t newIndex)
    : CUndoRecord(UNDO_LAYER_ADDITION),
      m_held(std::make_shared<std::unique_ptr<CLayer>>()),
      m_previous(previousCurrent),
      m_index(newIndex) {}

// The clone shares m_held with this record, so a layer taken out through either is found by both.
std::unique_ptr<CUndoRecord> CUndoNewLayer::Clone() const {
  return CloneOf(*this);
}

// Works only after Undo has filled the holder. The layer goes to the end of the page, where the
// addition had put it.
int16_t CUndoNewLayer::Redo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page || !*m_held) return 0;
  if (!page->AppendLayer(std::move(*m_held))) return 0;
  (void)GetPageLayerHost().SelectLayer(int16_t(LayerCount(*page) - 1), 1);
  Refresh();
  GetPageLayerHost().InvalidateActiveView();
  return 1;
}

int16_t CUndoNewLayer::Undo(CSelection*) {
  CPage* page = GetActivePage();
  // A filled holder means the addition is already undone. Otherwise the layer is moved into the
  // holder instead of being destroyed, so Redo returns the same object with its symbols.
  if (!page || *m_held) return 0;
  if (RemoveLayerAt(*page, m_index, m_held.get()) < 0) return 0;
  (void)GetPageLayerHost().SelectLayer(m_previous, 1);
  Refresh();
  GetPageLayerHost().InvalidateActiveView();
  return 1;
}

CUndoLayerAdd::CUndoLayerAdd(uint16_t name, int16_t previousCurrent, int16_t addedIndex)
    : CUndoRecord(name),
      m_held(std::make_shared<std::unique_ptr<CLayer>>()),
      m_previous(previousCurrent),
      m_index(addedIndex) {}

std::unique_ptr<CUndoRecord> CUndoLayerAdd::Clone() const {
  return CloneOf(*this);
}

// Unlike CUndoNewLayer, this puts the layer back without making it current.
int16_t CUndoLayerAdd::Redo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page || !*m_held) return 0;
  if (!page->AppendLayer(std::move(*m_held))) return 0;
  Refresh();
  return 1;
}

int16_t CUndoLayerAdd::Undo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page || *m_held) return 0;
  // Read before the removal, which can lower the index itself. With layer 3 of four both added and
  // current, it would read 2 afterwards, the test below would fail, and the view would keep
  // pointing to the removed layer.
  const int16_t current = page->CurrentLayer();
  if (RemoveLayerAt(*page, m_index, m_held.get()) < 0) return 0;
  if (current >= m_index)
    (void)GetPageLayerHost().SelectLayer(std::max<int16_t>(int16_t(current - 1), 0), 1);
  Refresh();
  return 1;
}

CUndoLayerDelete::CUndoLayerDelete(std::vector<int16_t> indices, int16_t previousCurrent)
    : CUndoRecord(UNDO_LAYER_DELETION),
      m_state(std::make_shared<State>()),
      m_previous(previousCurrent) {
  // Indexing the map creates an empty entry for each layer to delete; repeated indices fall
  // together.
  for (int16_t index : indices) m_state->layers[index];
}

std::unique_ptr<CUndoRecord> CUndoLayerDelete::Clone() const {
  return CloneOf(*this);
}

// Counts a fixed 24 plus 8 for each entry, 48 for three layers; what the held layers occupy is not
// included.
uint32_t CUndoLayerDelete::GetSize() const {
  return uint32_t(24 + 8 * m_state->layers.size());
}

// Serves both the first deletion and Redo. The inPage flag lies in the shared state, so once one
// copy of the record has taken the layers the others know it; it changes only when something was
// removed.
int16_t CUndoLayerDelete::TakeLayers() {
  if (!m_state->inPage) return 0;
  const int16_t highest = DeleteLayers(m_state->layers);
  if (highest < 0) return 0;
  m_state->inPage = false;
  return 1;
}

int16_t CUndoLayerDelete::Redo(CSelection*) {
  return TakeLayers();
}

int16_t CUndoLayerDelete::Undo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page || m_state->inPage) return 0;
  std::vector<int16_t> restored;
  // In ascending order every layer returns to its recorded index.
  for (auto& [index, layer] : m_state->layers) {
    // An entry is still empty when its layer could not be removed, as for the last one on the
    // page.
    if (!layer) continue;
    // PutLayerBack empties the holder, so the plain pointer is kept to look up where the layer
    // landed. With 1 and 3 deleted from five, inserting at 1 and then at 3 gives the old order
    // again.
    CLayer* raw = layer.get();
    if (!PutLayerBack(*page, index, layer)) return 0;
    restored.push_back(int16_t(page->IndexOfLayer(raw)));
  }
  m_state->inPage = true;
  (void)GetPageLayerHost().SelectLayer(m_previous, 1);
  GetPageLayerHost().RefreshPageLayerControls(restored);
  GetPageLayerHost().InvalidateActiveView();
  return 1;
}

std::unique_ptr<CUndoRecord> CUndoLayerSelect::Clone() const {
  return CloneOf(*this);
}

// SelectLayer answers 0 when the layer is current already. That is no failure here, so the result
// is dropped.
int16_t CUndoLayerSelect::Redo(CSelection*) {
  (void)GetPageLayerHost().SelectLayer(m_new, 0);
  Refresh();
  return 1;
}

int16_t CUndoLayerSelect::Undo(CSelection*) {
  (void)GetPageLayerHost().SelectLayer(m_old, 1);
  Refresh();
  return 1;
}

CUndoLayerName::CUndoLayerName(LayerNameMap oldNames, std::string newName, uint16_t name)
    : CUndoRecord(name),
      m_oldNames(std::make_shared<const LayerNameMap>(std::move(oldNames))),
      m_newName(std::move(newName)) {}

std::unique_ptr<CUndoRecord> CUndoLayerName::Clone() const {
  return CloneOf(*this);
}

// For a new name of 3 characters over two layers, one formerly named with 4 and one unnamed, this
// gives 24 + 3 + 8 + 4 + 8 = 47.
uint32_t CUndoLayerName::GetSize() const {
  uint32_t size = uint32_t(24 + m_newName.size());
  for (const auto& [index, old] : *m_oldNames) size += 8 + (old ? uint32_t(old->size()) : 0);
  return size;
}

int16_t CUndoLayerName::Redo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page) return 0;
  // The keys of the old names are the list of renamed layers; an index the page no longer has is
  // passed over.
  for (const auto& [index, old] : *m_oldNames)
    if (CLayer* layer = index >= 0 ? page->LayerAt(uint32_t(index)) : nullptr)
      SetElementName(*layer, &m_newName);
  Refresh();
  return 1;
}

int16_t CUndoLayerName::Undo(CSelection*) {
  CPage* page = GetActivePage();
  if (!page) return 0;
  for (const auto& [index, old] : *m_oldNames)
    if (CLayer* layer = index >= 0 ? page->LayerAt(uint32_t(index)) : nullptr)
      SetElementName(*layer, old.get());
  Refresh();
  return 1;
}

std::unique_ptr<CUndoRecord> CUndoLayerMove::Clone() const {
  return CloneOf(*this);
}

int16_t CUndoLayerMove::Redo(CSelection*) {
  return MoveLayer(m_low, 0) >= 0 ? 1 : 0;
}

// Exchanging two neighbours is its own inverse, so Undo repeats Redo: with m_low 1, each call
// swaps layers 1 and 2.
int16_t CUndoLayerMove::Undo(CSelection*) {
  return MoveLayer(m_low, 0) >= 0 ? 1 : 0;
}

// --- Page records ------------------------------------------------------------------------

CUndoPageAdd::CUndoPageAdd(int16_t previousPage, int16_t newPage)
    : CUndoRecord(UNDO_PAGE_ADDITION),
      m_held(std::make_shared<std::unique_ptr<CPage>>()),
      m_previous(previousPage),
      m_index(newPage) {}

std::unique_ptr<CUndoRecord> CUndoPageAdd::Clone() const {
  return CloneOf(*this);
}

int16_t CUndoPageAdd::Redo(CSelection*) {
  CPageListPart* list = ActivePages();
  if (!list || !*m_held) return 0;
  if (!list->AppendPage(std::move(*m_held))) return 0;
  const int16_t index = int16_t(Clamp16(list->PageCount()) - 1);
  // The host is told of the page before the view is sent to it.
  GetPageLayerHost().PageAdded(index);
  (void)GetPageLayerHost().GoToPage(index, 1);
  Refresh();
  return 1;
}

int16_t CUndoPageAdd::Undo(CSelection*) {
  if (*m_held) return 0;
  // The view leaves the page before it goes.
  (void)GetPageLayerHost().GoToPage(m_previous, 1);
  std::unique_ptr<CPage> page = RemovePageAt(m_index);
  // When the page cannot be removed the holder stays empty, though the view has already gone to
  // m_previous.
  if (!page) return 0;
  *m_held = std::move(page);
  Refresh();
  return 1;
}

CUndoPageRecord::CUndoPageRecord(int16_t returnIndex, int16_t deletedIndex)
    : CUndoRecord(UNDO_PAGE_DELETION),
      m_held(std::make_shared<std::unique_ptr<CPage>>()),
      m_return(returnIndex),
      m_deleted(deletedIndex) {}

std::unique_ptr<CUndoRecord> CUndoPageRecord::Clone() const {
  return CloneOf(*this);
}

// Serves the first deletion and Redo. Deleting the page to return to is refused. With page 1
// deleted and 3 shown, the view goes to 2, the same page; with 4 deleted and 2 shown it stays at
// 2. A return index of -1, the master page, is never shifted.
int16_t CUndoPageRecord::TakePage() {
  if (*m_held || m_deleted == m_return) return 0;
  std::unique_ptr<CPage> page = RemovePageAt(m_deleted);
  if (!page) return 0;
  *m_held = std::move(page);
  // The page shown stays the same page, one index lower when the deleted one lay before it.
  (void)GetPageLayerHost().GoToPage(int16_t(m_deleted < m_return ? m_return - 1 : m_return), 1);
  return 1;
}

int16_t CUndoPageRecord::Redo(CSelection*) {
  const int16_t result = TakePage();
  Refresh();
  return result;
}

int16_t CUndoPageRecord::Undo(CSelection*) {
  CPageListPart* list = ActivePages();
  if (!list || !*m_held) return 0;
  // Once the page is back at its old index, m_return counts as it did before the deletion and
  // needs no shift.
  if (!PutPageBack(*list, m_deleted, *m_held)) return 0;
  GetPageLayerHost().PageAdded(m_deleted);
  (void)GetPageLayerHost().GoToPage(m_return, 1);
  Refresh();
  return 1;
}

std::unique_ptr<CUndoRecord> CUndoPageSelect::Clone() const {
  return CloneOf(*this);
}

int16_t CUndoPageSelect::Redo(CSelection*) {
  (void)GetPageLayerHost().GoToPage(m_new, 1);
  Refresh();
  return 1;
}

int16_t CUndoPageSelect::Undo(CSelection*) {
  (void)GetPageLayerHost().GoToPage(m_old, 1);
  Refresh();
  return 1;
}

CUndoPageName::CUndoPageName(int16_t index, std::string newName,
                             std::unique_ptr<std::string> oldName)
    : CUndoRecord(UNDO_PAGE_NAME),
      m_index(index),
      m_newName(std::move(newName)),
      m_oldName(std::move(oldName)) {}

std::unique_ptr<CUndoRecord> CUndoPageName::Clone() const {
  return CloneOf(*this);
}

uint32_t CUndoPageName::GetSize() const {
  return uint32_t(24 + m_newName.size() + (m_oldName ? m_oldName->size() : 0));
}

int16_t CUndoPageName::Redo(CSelection*) {
  CPageListPart* list = ActivePages();
  // The index counts in the ordinary page list, so the master page's -1 finds no page and is
  // refused.
  CPage* page = list && m_index >= 0 ? list->PageAt(uint32_t(m_index)) : nullptr;
  if (!page) return 0;
  SetElementName(*page, &m_newName);
  Refresh();
  return 1;
}

int16_t CUndoPageName::Undo(CSelection*) {
  CPageListPart* list = ActivePages();
  CPage* page = list && m_index >= 0 ? list->PageAt(uint32_t(m_index)) : nullptr;
  if (!page) return 0;
  // A null old name takes the name off the page again.
  SetElementName(*page, m_oldName.get());
  Refresh();
  return 1;
}

// --- Recorders ---------------------------------------------------------------------------

int16_t RecordNewLayer(int16_t previousCurrent, int16_t newIndex) {
  // To be called once the layer is on the page: the new record's empty holder says exactly that,
  // and Undo relies on it.
  return Record(CUndoNewLayer(previousCurrent, newIndex));
}

int16_t RecordLayerAdd(uint16_t name, int16_t previousCurrent, int16_t addedIndex) {
  return Record(CUndoLayerAdd(name, previousCurrent, addedIndex));
}

int16_t DeleteLayerWithUndo(const std::vector<int16_t>& indices, int16_t previousCurrent) {
  CPage* page = GetActivePage();
  if (!page || page->LayerCount() <= 1) return -1;
  std::vector<int16_t> valid;
  // Only existing indices go into the record, because DeleteLayers uses the number of entries to
  // work out which item to highlight.
  for (int16_t index : indices)
    if (index >= 0 && index < LayerCount(*page)) valid.push_back(index);
  if (valid.empty()) return -1;
  CUndoLayerDelete record(valid, previousCurrent);
  // The record enters the history before the layers are taken. The history's clone shares its
  // state, so the layers removed through the local record are there for Undo. Without a history
  // the deletion still happens, and the layers are freed with the local record.
  if (CUndoManager* history = GetActiveHistory()) (void)history->AddRecord(record);
  if (!record.TakeLayers()) return -1;
  return *std::max_element(valid.begin(), valid.end());
}

int16_t RecordLayerSelection(int16_t newIndex, int16_t oldIndex) {
  if (newIndex == oldIndex) return 0;
  return Record(CUndoLayerSelect(newIndex, oldIndex));
}

int16_t MoveLayerWithUndo(int16_t index, int16_t up) {
  const int16_t neighbour = MoveLayer(index, up);
  // Recorded only after a successful move. The lower index is enough to repeat the exchange:
  // moving layer 3 up to 2 stores 2.
  if (neighbour >= 0) (void)Record(CUndoLayerMove(std::min(index, neighbour)));
  return neighbour;
}

// To be called before the names change. A layer without a name gets a null entry, which makes Undo
// remove the name, and indices not on the page are left out.
LayerNameMap CollectLayerNames(const std::vector<int16_t>& layers) {
  LayerNameMap names;
  const CPage* page = GetActivePage();
  if (!page) return names;
  for (int16_t index : layers) {
    const CLayer* layer = index >= 0 ? page->LayerAt(uint32_t(index)) : nullptr;
    if (!layer) continue;
    std::string name;
    names[index] = GetElementName(*layer, name) ? std::make_unique<std::string>(name) : nullptr;
  }
  return names;
}

int16_t RecordLayerName(LayerNameMap oldNames, const std::string& newName) {
  if (oldNames.empty()) return 0;
  return Record(CUndoLayerName(std::move(oldNames), newName));
}

int16_t RecordPageAdd(int16_t previousPage, int16_t newPage) {
  return Record(CUndoPageAdd(previousPage, newPage));
}

int16_t RecordPageSelection(int16_t newIndex, int16_t oldIndex) {
  if (newIndex == oldIndex) return 0;
  return Record(CUndoPageSelect(newIndex, oldIndex));
}

// Carries out the deletion as well as recording it, and answers 1 when the page was taken out.
int16_t RecordPageDeletion(int16_t returnIndex, int16_t deletedIndex) {
  CPageListPart* list = ActivePages();
  // The conditions under which the page would not be removed are tested before recording, so that
  // no record of a refused deletion stays in the history.
  if (!list || list->PageCount() <= 1 || deletedIndex == returnIndex || deletedIndex < 0 ||
      uint32_t(deletedIndex) >= list->PageCount())
    return 0;
  CUndoPageRecord record(returnIndex, deletedIndex);
  if (CUndoManager* history = GetActiveHistory()) (void)history->AddRecord(record);
  return record.TakePage();
}

// Reads the old name from the page, so it has to be called before the new one is set; it does not
// rename the page itself.
int16_t RecordPageName(int16_t index, const std::string& newName) {
  CPageListPart* list = ActivePages();
  const CPage* page = list && index >= 0 ? list->PageAt(uint32_t(index)) : nullptr;
  if (!page) return 0;
  std::string old;
  return Record(CUndoPageName(
      index, newName, GetElementName(*page, old) ? std::make_unique<std::string>(old) : nullptr));
}

}  // namespace document
