// The layout engine: a template's tree of items turned into windows whose
// places and sizes the library computes itself (natural sizes, rows and
// columns with collapsing gaps, alignment, stretching and surplus, fixed
// boxes in three units). The result stays in a layout table per dialog, so
// that the same computation runs again on a resize, after the caller showed,
// hid or re-labelled controls, and when a sub-dialog joins or leaves.
//
// A table is a slot array in template order: a slot per item and a null slot
// per end marker, the children of a container following its slot up to the
// null slot that closes it. A sub-dialog keeps its own table; the parent
// holds one more slot leading to the sub-dialog's root item, whose `table`
// is the sub-dialog's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dialoglib/templateitem.h"
#include "win/windows.h"

namespace quilmar {

enum : uint16_t {
  LIF_CONTAINER = 0x0001,     // a dialog or group
  LIF_DIALOG = 0x0002,        // the dialog item (a table's root)
  LIF_OWNWINDOW = 0x0004,     // the container's window is its children's parent
  LIF_ROW = 0x0008,           // arrangement 1 or 2
  LIF_COLUMN = 0x0010,        // arrangement 0 or 2
  LIF_SAMEWIDTH = 0x0020,     // children take the widest child's width
  LIF_SAMEHEIGHT = 0x0040,    // children take the tallest child's height
  LIF_HASKIND = 0x0080,       // the class kind is not 0
  LIF_DIALOGCLASS = 0x0100,   // the class kind is 3
  LIF_KEEPSPACE = 0x0200,     // keeps its place while hidden
  LIF_CLIPSIBLINGS = 0x0400,  // the style has WS_CLIPSIBLINGS
  LIF_FIXEDX = 0x0800,        // also on a row that holds a child with a fixed x
  LIF_FIXEDY = 0x1000,        // also on a column that holds a child with a fixed y
  LIF_FIXEDCX = 0x2000,
  LIF_FIXEDCY = 0x4000,
};

// Alignments of hAlign and vAlign.
enum : uint8_t {
  ALIGN_START = 0,
  ALIGN_CENTER = 1,
  ALIGN_END = 2,
  ALIGN_FILLFRAME = 3,  // the client part fills the area, the frame outside it
  ALIGN_FILL = 4,
};

struct LayoutTable;

struct LayoutItem {
  uint16_t flags = 0;
  uint8_t hAlign = 0;
  uint8_t vAlign = 0;
  int16_t classWord = 0;
  int16_t contentCx = 0, contentCy = 0;
  int16_t gapX = 0, gapY = 0;
  int16_t marginX = 0, marginY = 0;
  int16_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  // The outer rectangle (the window with its frame) in the client coordinates
  // of the nearest enclosing item with LIF_OWNWINDOW (for a root, its parent).
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  HWND window = 0;
  uint16_t helpValue = 0;
  uint16_t hintId = 0;
  uint16_t id = 0;
  // The table the item belongs to: for a sub-dialog's root met in its
  // parent's slots, the sub-dialog's own.
  LayoutTable* table = nullptr;
  // The template's fixed values in pixels, which a layout pass never
  // overwrites: a fixed x names a point that the alignment anchors, and a
  // fixed size survives stretching for the next pass.
  int16_t fixedX = 0, fixedY = 0, fixedCx = 0, fixedCy = 0;
  // The box selectors the template gave (LIF_FIXEDX and LIF_FIXEDY can also
  // come from a child).
  uint8_t ownFixed = 0;
  // Left out of the dialog: its class's create callback made no window. It
  // takes no room, as a hidden item.
  bool dropped = false;
};

enum : uint8_t { OWNFIXED_X = 1, OWNFIXED_Y = 2 };

struct LayoutTable {
  std::vector<LayoutItem*> slots;  // slot 0 is the root
  std::vector<uint16_t> ends;      // for a container's slot, the slot of its end marker
  std::unique_ptr<LayoutItem[]> items;
  uint16_t itemCount = 0;
  uint16_t itemsUsed = 0;
  HWND dialog = 0;

  LayoutItem* Root() const { return slots.empty() ? nullptr : slots[0]; }
};

// Deepest nesting of groups a template may have, and of sub-dialogs in one
// another; deeper trees are refused.
inline constexpr int kMaxLayoutDepth = 48;

// A table for so many records and items, counted in the library-wide table
// count (the dialog fonts exist while it is not 0); null when memory is short.
[[nodiscard]] LayoutTable* AllocLayoutTable(uint16_t records, uint16_t items);
// Frees the table (not the windows) and lowers the count.
void FreeLayoutTable(LayoutTable* table);
// Recomputes the end slots after the slot array changed.
void ComputeTableEnds(LayoutTable& table);

// The library's map from a dialog window to its layout table.
[[nodiscard]] LayoutTable* DialogTable(HWND dialog);
void SetDialogTable(HWND dialog, LayoutTable* table);
void RemoveDialogTable(HWND dialog);

// What BuildDialogLayout reads and where it puts what it made.
struct BuildContext {
  HINSTANCE instance = 0;
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  DLGPROC dialogProc = nullptr;  // consumed by the root when it is of a dialog class
  // Results.
  LayoutTable* table = nullptr;  // kept when the root has a class kind
  bool showLater = false;        // the root was created hidden and is to be shown
  bool recordMade = false;       // the dialog's record was made during the build
};

// Counts, allocates, builds and places a template's windows in area (x, y,
// cx, cy in parent's client coordinates); the root's window, or 0 with
// everything made destroyed again.
[[nodiscard]] HWND BuildDialogLayout(BuildContext& context, HWND parent, const RECT& area);

// Walks the items inside the container at `slot` of `table` (for a
// sub-dialog's root, the items of its own table) in slot order. visit gets
// (item, first, depth) and stops the walk by answering false; the result is
// the item at which it stopped, or null. Unless includeHidden, a hidden item
// without LIF_KEEPSPACE is skipped with all inside it; with directOnly, only
// the direct children are visited. A sub-dialog's root is visited like any
// item and entered only when neither includeHidden nor directOnly is set.
// first is true for the first item visited when startDepth is 0.
using LayoutVisit = std::function<bool(LayoutItem* item, bool first, int depth)>;
LayoutItem* WalkLayoutItems(const LayoutVisit& visit, bool includeHidden, int startDepth,
                            bool directOnly, LayoutTable* table, uint16_t slot);

struct FoundItem {
  LayoutItem* item = nullptr;
  uint16_t slot = 0;
  LayoutItem* group = nullptr;  // the innermost enclosing container
  HWND groupWindow = 0;  // the window of the nearest enclosing container that owns its children
};
// The item of an id in a table, not entering sub-dialog tables (their roots
// can be found).
[[nodiscard]] FoundItem FindLayoutItem(LayoutTable* table, uint16_t id);

// Places the root in area (parent's client coordinates) and moves the windows.
bool ApplyDialogLayout(LayoutTable* table, HWND parent, const RECT& area);

// The layout steps, on items of a table; the tests drive them on tables they
// build by hand.
void ComputeNaturalSize(LayoutItem& item);
void PlaceItemInArea(LayoutTable* table, uint16_t slot, const RECT& area);
void LayoutGroup(LayoutTable* table, uint16_t slot, bool sized);
void ApplySameSize(LayoutTable* table, uint16_t slot);
void ComputeGroupRect(LayoutTable* table, uint16_t slot);
// The natural layout again, bottom-up from the container at slot.
void RelayoutSubtree(LayoutTable* table, uint16_t slot);

// Whether the item's window is hidden in a way that takes it out of the layout.
[[nodiscard]] bool ItemHidden(const LayoutItem& item);

// The slot a sub-dialog root or container item of the table has, or -1.
[[nodiscard]] int SlotOf(const LayoutTable* table, const LayoutItem* item);

// Whether the item at slot opens a level in this table (a container whose
// children follow it here, not a sub-dialog's root).
[[nodiscard]] bool OpensLevel(const LayoutTable* table, uint16_t slot);

// Library-wide count of layout tables, for the dialog fonts.
[[nodiscard]] int LayoutTableCount();
// Frees every table still mapped (the library is going away).
void ResetLayoutTables();

}  // namespace quilmar
