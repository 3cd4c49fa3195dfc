// The current page and layer of the active view and the operations that change pages and
// layers, with the undo records that take pages and layers out of a drawing and put them
// back. A page or layer taken out lives on in its record until the record goes.
//
// The operations work on the active view's page (GetActivePage). What they need of the
// application's windows (going to a page with the view rebound, selecting a layer with the
// tools switched, refreshing the bars and the Layers and Pages dialogs) goes through the
// page and layer host; the default host moves the active view's position only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "graphics/colorrecord.h"

namespace document {

// The texts of the layer and page lists.
enum : uint16_t {
  STR_LAYER_ITEM = 26,   // "%u - %s"
  STR_LAYER_NAME = 27,   // "Layer %u"
  STR_PAGE_ITEM = 29,    // "%u - %s"
  STR_PAGE_NAME = 30,    // "Page %u"
  STR_MASTER_ITEM = 119  // "Master Page"
};
// The name of a page or layer is its property 5; drawing property 115 is Edit All Layers;
// layer property 13 is -1 for a layer that does not print.
inline constexpr uint16_t kElementNameProperty = 5;
inline constexpr uint16_t kEditAllLayersProperty = 115;
inline constexpr uint16_t kPrintableProperty = 13;
// List items are cut to this many characters.
inline constexpr size_t kListItemLimit = 63;

// What the page and layer operations need of the application. Install the program's with
// SetPageLayerHost; null puts the default back.
class CPageLayerHost {
 public:
  virtual ~CPageLayerHost() = default;
  // Makes the page current (-1 the master page); 1 when it is shown. The default sets the
  // active view's position to it and its current layer.
  virtual int16_t GoToPage(int16_t index, int16_t force);
  // Makes a layer of the active page current; a hidden one is shown. 1 when it changed.
  virtual int16_t SelectLayer(int16_t index, int16_t force);
  // The index of the page the active view shows, -1 for the master page, 0 without one.
  virtual int16_t ActivePageIndex();
  // The page bar, the layer bar and the Layers and Pages dialogs refill themselves; the
  // layers given are highlighted in the Layers dialog (none: the current one).
  virtual void RefreshPageLayerControls(const std::vector<int16_t>& /*highlight*/) {}
  // The active view is repainted whole.
  virtual void InvalidateActiveView();
  // A page joined or left the page list at the index (the slide list follows); the page
  // that left is still alive, held by its caller.
  virtual void PageAdded(int16_t) {}
  virtual void PageRemoved(int16_t, CPage&) {}
};
CPageLayerHost& GetPageLayerHost();
void SetPageLayerHost(CPageLayerHost* host);

// The current page index of the active document window (0 without one).
int16_t GetActiveChildPageIndex();

// List texts: "n - name", the name "Layer n" or "Page n" when there is none; the master
// page (index -1) is "Master Page". Cut to kListItemLimit characters.
std::string FormatLayerItem(const CPage& page, int32_t index);
std::string FormatPageItem(const CDrawing& drawing, int32_t index);

// The layer operations on the active page.
// Appends a new empty layer; its index, -1 when there is no page or memory ran out.
int16_t AppendLayerToActivePage();
// Takes the layer out of the page without destroying it; -1 (nothing taken) when the page
// has one layer or fewer or the index is not a layer's, else the index.
int16_t RemoveLayerAt(CPage& page, int16_t index, std::unique_ptr<CLayer>* out);
// Removes every layer whose index is a key of the map, the layers handed back in it; the
// current layer stays the same layer where it is not removed. The highest removed index, -1
// when none was removed.
int16_t DeleteLayers(std::map<int16_t, std::unique_ptr<CLayer>>& layers);
// Exchanges the layer with the one below (up: index - 1) or above it; the current layer
// follows. The neighbour's index, -1 when there is none.
int16_t MoveLayer(int16_t index, int16_t up);
// The switches of the Layers dialog on the layers: 0 hide (1) or show (0); 1 lock (1) or
// unlock (0); 2 single colour of the colour (1) or multicolour (0); 3 printable (1) or not
// (0). Gives the count of layers changed.
enum : int16_t { LAYERFLAG_HIDE = 0, LAYERFLAG_LOCK = 1, LAYERFLAG_COLOR = 2, LAYERFLAG_PRINT = 3 };
int16_t SetLayerFlags(const std::vector<int16_t>& layers, int16_t operation, int16_t value,
                      const graphics::ColorSpec& color);
// Gives every layer the name (an empty name too); the count named.
int16_t RenameLayers(const std::vector<int16_t>& layers, const std::string& name);

// The page operations on the active view's drawing.
// Appends a page with one empty layer (its setup the master page's, else the default); its
// index, -1 when there is no drawing or memory ran out.
int16_t AddPage();
// Takes the page out of the page list; null when the index is not an ordinary page's or it
// is the only page.
std::unique_ptr<CPage> RemovePageAt(int16_t index);

// Undo records. A record that holds a page or layer out of the drawing frees it when it
// goes; the history's clone and the temporary record its creator makes share what they
// hold, so that one of them frees it.
template <class T>
using HeldSlot = std::shared_ptr<std::unique_ptr<T>>;

class CUndoNewLayer : public CUndoRecord {
 public:
  CUndoNewLayer(int16_t previousCurrent, int16_t newIndex);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;
  const CLayer* Held() const { return m_held->get(); }

 private:
  HeldSlot<CLayer> m_held;
  int16_t m_previous;
  int16_t m_index;
};

class CUndoLayerAdd : public CUndoRecord {
 public:
  CUndoLayerAdd(uint16_t name, int16_t previousCurrent, int16_t addedIndex);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  HeldSlot<CLayer> m_held;
  [[maybe_unused]] int16_t m_previous;
  int16_t m_index;
};

class CUndoLayerDelete : public CUndoRecord {
 public:
  using LayerMap = std::map<int16_t, std::unique_ptr<CLayer>>;
  // The map's keys are the layers to delete; they are taken out by TakeLayers.
  CUndoLayerDelete(std::vector<int16_t> indices, int16_t previousCurrent);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;
  // Removes the recorded layers from the active page into the record.
  int16_t TakeLayers();
  bool InPage() const { return m_state->inPage; }

 private:
  struct State {
    LayerMap layers;
    bool inPage = true;
  };
  std::shared_ptr<State> m_state;
  int16_t m_previous;
};

class CUndoLayerSelect : public CUndoRecord {
 public:
  CUndoLayerSelect(int16_t newIndex, int16_t oldIndex)
      : CUndoRecord(UNDO_LAYER_SELECTION), m_new(newIndex), m_old(oldIndex) {}
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  int16_t m_new;
  int16_t m_old;
};

// The exchange of two neighbouring layers (low and low + 1), its own inverse.
class CUndoLayerMove : public CUndoRecord {
 public:
  explicit CUndoLayerMove(int16_t low) : CUndoRecord(UNDO_PLAIN), m_low(low) {}
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  int16_t m_low;
};

// The old names by layer index; a layer without a name maps to no value.
using LayerNameMap = std::map<int16_t, std::unique_ptr<std::string>>;

class CUndoLayerName : public CUndoRecord {
 public:
  CUndoLayerName(LayerNameMap oldNames, std::string newName, uint16_t name = UNDO_LAYER_NAME);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  std::shared_ptr<const LayerNameMap> m_oldNames;
  std::string m_newName;
};

class CUndoPageAdd : public CUndoRecord {
 public:
  CUndoPageAdd(int16_t previousPage, int16_t newPage);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  HeldSlot<CPage> m_held;
  int16_t m_previous;
  int16_t m_index;
};

class CUndoPageRecord : public CUndoRecord {
 public:
  CUndoPageRecord(int16_t returnIndex, int16_t deletedIndex);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;
  // Takes the page out of the page list into the record (the deletion itself).
  int16_t TakePage();

 private:
  HeldSlot<CPage> m_held;
  int16_t m_return;
  int16_t m_deleted;
};

class CUndoPageSelect : public CUndoRecord {
 public:
  CUndoPageSelect(int16_t newIndex, int16_t oldIndex)
      : CUndoRecord(UNDO_PAGE_SELECTION), m_new(newIndex), m_old(oldIndex) {}
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  int16_t m_new;
  int16_t m_old;
};

class CUndoPageName : public CUndoRecord {
 public:
  CUndoPageName(int16_t index, std::string newName, std::unique_ptr<std::string> oldName);
  std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  int16_t m_index;
  std::string m_newName;
  std::shared_ptr<const std::string> m_oldName;  // null: the page had no name
};

// The recorders: each builds its record and adds it to the active history (0 without
// one). The layer or page the record is for is already in the drawing, except where the
// recorder takes it out itself.
int16_t RecordNewLayer(int16_t previousCurrent, int16_t newIndex);
int16_t RecordLayerAdd(uint16_t name, int16_t previousCurrent, int16_t addedIndex);
// Records the deletion and deletes: the layers of the indices leave the active page into
// the record (destroyed when nothing records them). The highest index removed, -1 for none.
int16_t DeleteLayerWithUndo(const std::vector<int16_t>& indices, int16_t previousCurrent);
int16_t RecordLayerSelection(int16_t newIndex, int16_t oldIndex);
// MoveLayer with its record; the neighbour's index, -1 (nothing recorded) when there is none.
int16_t MoveLayerWithUndo(int16_t index, int16_t up);
// The old names of the layers, as CUndoLayerName keeps them.
LayerNameMap CollectLayerNames(const std::vector<int16_t>& layers);
int16_t RecordLayerName(LayerNameMap oldNames, const std::string& newName);
int16_t RecordPageAdd(int16_t previousPage, int16_t newPage);
int16_t RecordPageSelection(int16_t newIndex, int16_t oldIndex);
// Records the deletion of the page and takes it out; the page to return to is the one that
// was current. 0 when the page could not be taken out.
int16_t RecordPageDeletion(int16_t returnIndex, int16_t deletedIndex);
int16_t RecordPageName(int16_t index, const std::string& newName);

// The name of a page or layer (property 5); false when it has none.
bool GetElementName(const CDrawElement& element, std::string& name);
void SetElementName(CDrawElement& element, const std::string* name);

}  // namespace document
