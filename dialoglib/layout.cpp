// The layout engine. Every computed coordinate is held in 32 bits and
// clamped to 16 when stored, so that sizes, gaps and margins at the 16-bit
// limits give a layout at the edges rather than a wrapped one.
//
// Sections: tables and the dialog map; walking; units and natural sizes;
// the layout steps; building from a template; moving the windows; the
// exports.
#include "dialoglib/layout.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "dialoglib/classtable.h"
#include "dialoglib/dialogfonts.h"
#include "dialoglib/dialogs.h"
#include "dialoglib/templatemodule.h"
#include "platform/platform.h"
#include "quilmar.h"
#include "win/font.h"
#include "win/gdi.h"

namespace quilmar {

namespace {

// 40000 becomes 32767 here, where a plain cast to 16 bits would give -25536 and throw the item to
// the other side.
int16_t Clamp16(int32_t v) {
  return int16_t(std::clamp<int32_t>(v, -32768, 32767));
}

// Tables alive now. Each counted table also holds one use of the dialog fonts, so the count and
// the font users must rise and fall together.
int s_tableCount = 0;

// Which table belongs to which dialog window. The map does not own the tables: replacing or
// removing an entry frees nothing. As a function static it is built at first use, whatever the
// order in which other statics are set up.
std::map<HWND, LayoutTable*>& TableMap() {
  static std::map<HWND, LayoutTable*> m;
  return m;
}

// A slot of a table. A sub-dialog's root met in its parent's slots resolves
// to slot 0 of its own table, where its children follow.
struct Ref {
  LayoutTable* table = nullptr;
  uint16_t slot = 0;
  // Null when the slot is an end marker, so callers test the answer before they use it.
  LayoutItem* Item() const { return table->slots[slot]; }
};

// An item met in its own table, and an end marker, come back unchanged. Code that goes on to read
// ends or slots must use the table of the answer, not the one it passed in.
Ref Resolve(Ref r) {
  LayoutItem* it = r.Item();
  if (it && it->table && it->table != r.table && it->table->Root() == it) return {it->table, 0};
  return r;
}

// Takes null, so an end marker can be passed without a test and counts as no container.
bool IsContainer(const LayoutItem* it) {
  return it && (it->flags & LIF_CONTAINER);
}

// The direct children of a container, in slot order.
std::vector<Ref> Children(Ref c, bool includeHidden) {
  std::vector<Ref> out;
  c = Resolve(c);
  if (!IsContainer(c.Item()) || !OpensLevel(c.table, c.slot)) return out;
  uint16_t end = c.table->ends[c.slot];
  // Steps over the contents of each child container. With slots root, group, control, end,
  // control, end, the ends are 5 for slot 0 and 3 for slot 1: the walk takes slot 1, jumps to 4,
  // takes it and stops at 5. A sub-dialog's root fills a single slot here, so the walk goes on at
  // the next one.
  for (uint32_t i = uint32_t(c.slot) + 1; i < end;) {
    LayoutItem* child = c.table->slots[i];
    if (child && (includeHidden || !ItemHidden(*child))) out.push_back({c.table, uint16_t(i)});
    i = child && OpensLevel(c.table, uint16_t(i)) ? uint32_t(c.table->ends[i]) + 1 : i + 1;
  }
  return out;
}

bool HasChildSlots(Ref c) {
  c = Resolve(c);
  // The end marker of an empty container comes directly after it, so a larger distance means
  // children. Hidden ones count here too.
  return OpensLevel(c.table, c.slot) && c.table->ends[c.slot] > c.slot + 1;
}

// Moves everything a container holds, where it lies in the same client
// coordinates: a child container with its own window moves, its contents not.
void OffsetDescendants(Ref c, int32_t dx, int32_t dy) {
  if (!dx && !dy) return;
  c = Resolve(c);
  if (!OpensLevel(c.table, c.slot)) return;
  uint16_t end = c.table->ends[c.slot];
  // No recursion is needed: a container without its own window is moved and the loop then simply
  // steps into its contents, so each nested item is moved once by the same amount.
  for (uint32_t i = uint32_t(c.slot) + 1; i < end;) {
    LayoutItem* it = c.table->slots[i];
    if (!it) {
      ++i;
      continue;
    }
    it->x = Clamp16(it->x + dx);
    it->y = Clamp16(it->y + dy);
    if (OpensLevel(c.table, uint16_t(i)) && (it->flags & LIF_OWNWINDOW))
      i = uint32_t(c.table->ends[i]) + 1;
    else
      ++i;
  }
}

// An item's rectangle as the unions take it: without the frame along an axis
// whose alignment is 3.
struct Box {
  int32_t l = 0, t = 0, r = 0, b = 0;
};

// With x 10, cx 100 and a frame of 2 on both sides, an item aligned ALIGN_FILLFRAME counts as 12
// to 108, any other as 10 to 110. LayoutGroup lets such a frame hang outside the area, so counting
// it here would make the group grow by it.
Box UnionBox(const LayoutItem& it) {
  Box b{it.x, it.y, int32_t(it.x) + it.cx, int32_t(it.y) + it.cy};
  if (it.hAlign == ALIGN_FILLFRAME) {
    b.l += it.frameLeft;
    b.r -= it.frameRight;
  }
  if (it.vAlign == ALIGN_FILLFRAME) {
    b.t += it.frameTop;
    b.b -= it.frameBottom;
  }
  return b;
}

bool IsChildWindow(HWND hwnd) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  // WS_POPUP wins over WS_CHILD: a popup is placed in screen coordinates, so its rectangle must
  // not be converted to a parent's client area.
  return (style & WS_CHILD) && !(style & WS_POPUP);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables and the dialog map.

LayoutTable* AllocLayoutTable(uint16_t records, uint16_t items) {
  // The table stands for one block of the far heap, which can run out.
  if (platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC)) return nullptr;
  std::unique_ptr<LayoutTable> t(new (std::nothrow) LayoutTable);
  if (!t) return nullptr;
  // The slots hold plain pointers into this array, so it gets its full size now and must not be
  // reallocated while the table lives. BuildItem checks itemCount before it takes the next item.
  t->items.reset(new (std::nothrow) LayoutItem[items ? items : 1]);
  if (!t->items) return nullptr;
  t->itemCount = items;
  try {
    // Reserving room for all records up front keeps the appends during the build from allocating,
    // as long as the build adds no more records than were counted.
    t->slots.reserve(records);
    t->ends.reserve(records);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Counted after the last step that can fail, so the early returns above leave both the count and
  // the font users as they were.
  ++s_tableCount;
  AddDialogFontUser();
  return t.release();
}

// Frees the items and gives back the table's use of the dialog fonts. Neither the windows nor the
// dialog map are touched: a table that is still in the map must be taken out as well, or
// DialogTable would go on answering a dead pointer. Null is accepted.
void FreeLayoutTable(LayoutTable* table) {
  if (!table) return;
  delete table;
  if (s_tableCount > 0) {
    --s_tableCount;
    ReleaseDialogFontUser();
  }
}

int LayoutTableCount() {
  return s_tableCount;
}

void ResetLayoutTables() {
  // Take the tables out of the map first: freeing one may reach the map.
  std::vector<LayoutTable*> tables;
  tables.reserve(TableMap().size());
  for (auto& [dialog, table] : TableMap()) tables.push_back(table);
  TableMap().clear();
  for (LayoutTable* table : tables) FreeLayoutTable(table);
}

// Rebuilds the ends from the slots alone by matching each end marker with the innermost open
// container. It must run after any change to the order of the slots, because walks trust the ends
// to skip whole containers.
void ComputeTableEnds(LayoutTable& table) {
  table.ends.assign(table.slots.size(), 0);
  std::vector<uint16_t> open;
  for (size_t i = 0; i < table.slots.size(); ++i) {
    LayoutItem* it = table.slots[i];
    if (!it) {
      if (!open.empty()) {
        table.ends[open.back()] = uint16_t(i);
        open.pop_back();
      }
    } else if (IsContainer(it) && (it->table == &table || !it->table)) {
      open.push_back(uint16_t(i));
    }
  }
  // An unclosed container (only in a table that is being built) ends at the end.
  for (uint16_t s : open) table.ends[s] = uint16_t(table.slots.size());
}

// True when the slot's container has its children and its end marker in this same table; only then
// does ends[slot] mean anything. It is false for a sub-dialog's root lying in its parent's slots,
// which Resolve must first take to its own table.
bool OpensLevel(const LayoutTable* table, uint16_t slot) {
  if (!table || slot >= table->slots.size()) return false;
  const LayoutItem* it = table->slots[slot];
  return IsContainer(it) && (!it->table || it->table == table);
}

// A linear search by address. A null item would match the first end marker, so pass a real item.
int SlotOf(const LayoutTable* table, const LayoutItem* item) {
  if (!table) return -1;
  for (size_t i = 0; i < table->slots.size(); ++i)
    if (table->slots[i] == item) return int(i);
  return -1;
}

LayoutTable* DialogTable(HWND dialog) {
  if (!dialog) return nullptr;
  // Uses find and not the index operator, which would add an empty entry for each window that is
  // merely asked about.
  auto it = TableMap().find(dialog);
  return it == TableMap().end() ? nullptr : it->second;
}

void SetDialogTable(HWND dialog, LayoutTable* table) {
  TableMap()[dialog] = table;
}

void RemoveDialogTable(HWND dialog) {
  TableMap().erase(dialog);
}

// A hidden item takes no part in the layout and leaves no hole. An item without a window, such as
// a plain group, is not hidden unless it was dropped, even if its children all are.
bool ItemHidden(const LayoutItem& item) {
  if (item.dropped) return true;
  // The test reads the item's own style bit. IsWindowVisible would also look at the parents, and
  // each item would count as hidden while the dialog is laid out before it is shown.
  return item.window && !(GetWindowLong(item.window, GWL_STYLE) & WS_VISIBLE) &&
         !(item.flags & LIF_KEEPSPACE);
}

// ---------------------------------------------------------------------------
// Walking.

namespace {

// Visits in slot order, a container before its contents. The flag first is shared by all levels of
// the recursion, so one visit at most gets isFirst, and none does when startDepth is not 0. The
// nesting limit is twice the template depth and stops the walk if tables should lead deeper than
// that.
LayoutItem* Walk(const LayoutVisit& visit, bool includeHidden, int startDepth, bool directOnly,
                 Ref c, int depth, bool& first, int nesting) {
  c = Resolve(c);
  if (!OpensLevel(c.table, c.slot) || nesting > kMaxLayoutDepth * 2) return nullptr;
  uint16_t end = c.table->ends[c.slot];
  for (uint32_t i = uint32_t(c.slot) + 1; i < end;) {
    LayoutItem* it = c.table->slots[i];
    bool opens = it && OpensLevel(c.table, uint16_t(i));
    uint32_t next = opens ? uint32_t(c.table->ends[i]) + 1 : i + 1;
    // A hidden container is skipped together with its contents, since next already points past its
    // end marker.
    if (!it || (!includeHidden && ItemHidden(*it))) {
      i = next;
      continue;
    }
    bool isFirst = first && startDepth == 0;
    first = false;
    // A visitor stops the walk by answering false; the item it stopped at goes up through the
    // levels as the result, and null means that the walk ran to the end.
    if (!visit(it, isFirst, depth)) return it;
    Ref child{c.table, uint16_t(i)};
    // A container that opens no level here is a sub-dialog's root. Its contents lie in another
    // table and are entered only by a walk that leaves hidden items out.
    bool subDialog = IsContainer(it) && !opens;
    if (!directOnly && (opens || (subDialog && !includeHidden))) {
      if (LayoutItem* stop = Walk(visit, includeHidden, startDepth, directOnly, child, depth + 1,
                                  first, nesting + 1))
        return stop;
    }
    i = next;
  }
  return nullptr;
}

}  // namespace

// The container in the start slot is not visited itself; the visits begin with its children, at
// startDepth.
LayoutItem* WalkLayoutItems(const LayoutVisit& visit, bool includeHidden, int startDepth,
                            bool directOnly, LayoutTable* table, uint16_t slot) {
  if (!visit || !table || slot >= table->slots.size()) return nullptr;
  LayoutItem* start = table->slots[slot];
  if (!IsContainer(start)) return nullptr;
  if (!includeHidden && ItemHidden(*start)) return nullptr;
  bool first = true;
  return Walk(visit, includeHidden, startDepth, directOnly, {table, slot}, startDepth, first, 0);
}

// Looks for an id and notes the group and the parent window around it. When an id occurs twice the
// earlier slot wins. Slots of this table alone are searched, so a sub-dialog's root can be found
// here but not its items.
FoundItem FindLayoutItem(LayoutTable* table, uint16_t id) {
  FoundItem found;
  if (!table || table->slots.empty()) return found;
  // Open containers along the way: the innermost is the group of what follows.
  std::vector<uint16_t> open;
  for (size_t i = 0; i < table->slots.size(); ++i) {
    LayoutItem* it = table->slots[i];
    if (!it) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    // Slot 0 is left out, so an id that equals the dialog's own still finds the item inside it.
    if (it->id == id && i > 0) {
      found.item = it;
      found.slot = uint16_t(i);
      if (!open.empty()) {
        found.group = table->slots[open.back()];
        // The nearest container with a window of its own is the one in whose client coordinates
        // the item lies. Groups without a window are passed over on the way out.
        for (auto g = open.rbegin(); g != open.rend(); ++g) {
          LayoutItem* c = table->slots[*g];
          if ((c->flags & LIF_OWNWINDOW) && c->window) {
            found.groupWindow = c->window;
            break;
          }
        }
      }
      return found;
    }
    if (OpensLevel(table, uint16_t(i))) open.push_back(uint16_t(i));
  }
  return found;
}

// ---------------------------------------------------------------------------
// Units and natural sizes.

namespace {

// The extent of the reference character in hwnd's display context as it
// comes: "X", or a double-byte character on a Shift-JIS system.
SIZE ReferenceExtent(HWND hwnd) {
  SIZE s{0, 0};
  HDC dc = GetDC(hwnd);
  // Without a display context the extent stays 0, and sizes in dialog units then come out as 0.
  if (!dc) return s;
  static const char kWide[] = "\xE9\xCA";
  DWORD e = ShiftJisSystem() ? GetTextExtent(dc, kWide, 2) : GetTextExtent(dc, "X", 1);
  ReleaseDC(hwnd, dc);
  s.cx = int16_t(LOWORD(e));
  s.cy = int16_t(HIWORD(e));
  return s;
}

int16_t ConvertBox(HWND hwnd, uint8_t unit, int16_t v, bool horizontal) {
  switch (unit) {
    case BOXUNIT_DIALOG:
      return horizontal ? QMFONTREFSIZEX(hwnd, v) : QMFONTREFSIZEY(hwnd, v);
    case BOXUNIT_METRIC:
      return QMINDEXEDSIZE(hwnd, v);
    default:
      return v;
  }
}

// The unit for gaps and margins is tested bit by bit, and the metric bit comes first: a value with
// both bits set is read as a system metric. With neither bit the value is already in pixels.
int16_t ConvertSpace(HWND hwnd, uint8_t unit, int16_t v, bool horizontal) {
  if (unit & 2) return QMINDEXEDSIZE(hwnd, v);
  if (unit & 1) return horizontal ? QMFONTREFSIZEX(hwnd, v) : QMFONTREFSIZEY(hwnd, v);
  return v;
}

}  // namespace

// Gives the item the size it would have alone: content, margins on both sides, frame and scroll
// bar room. A content width of 50 with margin 4 and a frame of 1 on each side gives 60. A fixed
// size replaces the whole sum, so margins and frame are not added to it.
void ComputeNaturalSize(LayoutItem& it) {
  int32_t extraW = 0, extraH = 0;
  switch (it.classWord) {
    case -14:
      extraW = GetSystemMetrics(SM_CXBORDER) + 2 * GetSystemMetrics(SM_CXVSCROLL);
      extraH = GetSystemMetrics(SM_CYVSCROLL);
      break;
    case -11:
    case -10:
      extraW = GetSystemMetrics(SM_CXVSCROLL);
      extraH = 2 * GetSystemMetrics(SM_CYVSCROLL);
      break;
    case -9:
      extraW = 2 * GetSystemMetrics(SM_CXHSCROLL);
      extraH = GetSystemMetrics(SM_CYHSCROLL);
      break;
    default:
      break;
  }
  if (!(it.flags & LIF_FIXEDX)) it.x = 0;
  if (!(it.flags & LIF_FIXEDY)) it.y = 0;
  it.cx =
      (it.flags & LIF_FIXEDCX)
          ? it.fixedCx
          : Clamp16(2 * int32_t(it.marginX) + it.contentCx + it.frameLeft + it.frameRight + extraW);
  it.cy =
      (it.flags & LIF_FIXEDCY)
          ? it.fixedCy
          : Clamp16(2 * int32_t(it.marginY) + it.contentCy + it.frameTop + it.frameBottom + extraH);
  // A fixed coordinate names the start, the centre or the end by alignment.
  if (it.ownFixed & OWNFIXED_X) {
    int32_t back = it.hAlign == ALIGN_CENTER ? it.cx / 2 : it.hAlign == ALIGN_END ? it.cx : 0;
    it.x = Clamp16(int32_t(it.fixedX) - back);
  }
  if (it.ownFixed & OWNFIXED_Y) {
    int32_t back = it.vAlign == ALIGN_CENTER ? it.cy / 2 : it.vAlign == ALIGN_END ? it.cy : 0;
    it.y = Clamp16(int32_t(it.fixedY) - back);
  }
}

// ---------------------------------------------------------------------------
// The layout steps.

namespace {

struct Area {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
};

// The content rectangle of a container: its rectangle less the frame (at the
// origin when it owns its window), less the inner margins.
Area ContentArea(const LayoutItem& g) {
  // With x 10, cx 100, a frame of 2 and a margin of 5 on each side, the content starts at 17 and
  // is 86 wide; if the container owns its window it starts at 5. The size can come out negative
  // for a container smaller than its frame and margins.
  Area a;
  a.x = (g.flags & LIF_OWNWINDOW) ? 0 : int32_t(g.x) + g.frameLeft;
  a.y = (g.flags & LIF_OWNWINDOW) ? 0 : int32_t(g.y) + g.frameTop;
  a.cx = int32_t(g.cx) - g.frameLeft - g.frameRight;
  a.cy = int32_t(g.cy) - g.frameTop - g.frameBottom;
  a.x += g.marginX;
  a.y += g.marginY;
  a.cx -= 2 * int32_t(g.marginX);
  a.cy -= 2 * int32_t(g.marginY);
  return a;
}

// Aligns one item in an area along both axes. This is one half of a recursion: an item that
// changes size here has its contents laid out by LayoutGroup, which calls back for each child.
void PlaceInArea(Ref r, const Area& a) {
  LayoutItem& it = *r.Item();
  int32_t x = it.x, y = it.y, cx = it.cx, cy = it.cy;
  // A fixed coordinate switches off the whole alignment along its axis, the filling cases
  // included, so such an item keeps its size here as well.
  if (!(it.flags & LIF_FIXEDX)) {
    switch (it.hAlign) {
      case ALIGN_CENTER:
        x = a.x + (a.cx - cx) / 2;
        break;
      case ALIGN_END:
        x = a.x + a.cx - cx;
        break;
      case ALIGN_FILLFRAME:
        // The frame hangs outside the area so that the inside fills it exactly: for an area from
        // 10, 100 wide, and a frame of 2, the item starts at 8 and is 104 wide.
        cx = a.cx + it.frameLeft + it.frameRight;
        x = a.x - it.frameLeft;
        break;
      case ALIGN_FILL:
        cx = a.cx;
        x = a.x;
        break;
      default:
        x = a.x;
        break;
    }
  }
  if (!(it.flags & LIF_FIXEDY)) {
    switch (it.vAlign) {
      case ALIGN_CENTER:
        y = a.y + (a.cy - cy) / 2;
        break;
      case ALIGN_END:
        y = a.y + a.cy - cy;
        break;
      case ALIGN_FILLFRAME:
        cy = a.cy + it.frameTop + it.frameBottom;
        y = a.y - it.frameTop;
        break;
      case ALIGN_FILL:
        cy = a.cy;
        y = a.y;
        break;
      default:
        y = a.y;
        break;
    }
  }
  int16_t nx = Clamp16(x), ny = Clamp16(y), ncx = Clamp16(cx), ncy = Clamp16(cy);
  // The distances are taken after clamping, so the contents move exactly as far as their container
  // did.
  int32_t dx = nx - it.x, dy = ny - it.y;
  bool resized = ncx != it.cx || ncy != it.cy;
  it.x = nx;
  it.y = ny;
  it.cx = ncx;
  it.cy = ncy;
  if (!IsContainer(&it)) return;
  // The contents move before they are laid out again: LayoutGroup does not place children with
  // fixed coordinates, so this offset is what takes them along. Contents of a container with its
  // own window lie relative to that window and stay as they are.
  if (!(it.flags & LIF_OWNWINDOW)) OffsetDescendants(r, dx, dy);
  if (resized) LayoutGroup(r.table, r.slot, true);
}

// The three running bottoms (or right edges) of the stacking along an axis.
struct Stack {
  int32_t unionStart = 0, unionEnd = 0;  // of the rectangles
  int32_t outerEnd = 0;                  // grown by positive gaps
  int32_t innerEnd = 0;                  // shrunk by negative gaps
};

}  // namespace

void PlaceItemInArea(LayoutTable* table, uint16_t slot, const RECT& area) {
  Area a{area.left, area.top, int32_t(area.right) - area.left, int32_t(area.bottom) - area.top};
  PlaceInArea({table, slot}, a);
}

// Lays out the children of one container. With sized set the container's rectangle is given and
// the children adapt to it; otherwise the children decide, and ComputeGroupRect must be called
// afterwards to fit the container around them. Children are first aligned in the area, then
// stacked along the row or column, and at last the room left over is shared out.
void LayoutGroup(LayoutTable* table, uint16_t slot, bool sized) {
  Ref g = Resolve({table, slot});
  LayoutItem& grp = *g.Item();
  Area content = ContentArea(grp);
  std::vector<Ref> kids = Children(g, false);
  Area area = content;
  if (!sized) {
    for (const Ref& k : kids) {
      const LayoutItem& c = *k.Item();
      // The frame of a child aligned ALIGN_FILLFRAME will hang outside the area, so it must not
      // widen it. PlaceInArea adds it back.
      int32_t w = c.hAlign == ALIGN_FILLFRAME ? int32_t(c.cx) - c.frameLeft - c.frameRight : c.cx;
      int32_t h = c.vAlign == ALIGN_FILLFRAME ? int32_t(c.cy) - c.frameTop - c.frameBottom : c.cy;
      area.cx = std::max(area.cx, w);
      area.cy = std::max(area.cy, h);
    }
  }
  // Across the stacking direction this placement is final. Along it, the loop below moves the
  // children after the first one again.
  for (const Ref& k : kids) PlaceInArea(k, area);

  bool row = (grp.flags & LIF_ROW) != 0, column = (grp.flags & LIF_COLUMN) != 0;
  if (row && column) {
    column = area.cx > area.cy;
    row = !column;
  }
  // A group that is neither row nor column leaves its children on top of each other, each aligned
  // in the area by itself.
  if (!row && !column) return;
  bool vertical = column;

  // Along the axis: position, size, gap, alignment, the frame at each end.
  auto pos = [vertical](LayoutItem& c) -> int16_t& { return vertical ? c.y : c.x; };
  auto size = [vertical](LayoutItem& c) -> int16_t& { return vertical ? c.cy : c.cx; };
  auto gapOf = [vertical](const LayoutItem& c) { return int32_t(vertical ? c.gapY : c.gapX); };
  auto alignOf = [vertical](const LayoutItem& c) { return vertical ? c.vAlign : c.hAlign; };
  auto frameStart = [vertical](const LayoutItem& c) {
    return int32_t(vertical ? c.frameTop : c.frameLeft);
  };
  auto frameEnd = [vertical](const LayoutItem& c) {
    return int32_t(vertical ? c.frameBottom : c.frameRight);
  };
  const uint16_t fixedPos = vertical ? LIF_FIXEDY : LIF_FIXEDX;
  const uint16_t fixedSize = vertical ? LIF_FIXEDCY : LIF_FIXEDCX;
  auto span = [&](LayoutItem& c, int32_t& s, int32_t& e) {
    bool noFrame = alignOf(c) == ALIGN_FILLFRAME;
    s = int32_t(pos(c)) + (noFrame ? frameStart(c) : 0);
    e = int32_t(pos(c)) + size(c) - (noFrame ? frameEnd(c) : 0);
  };

  int count = 0, stretchable = 0;
  bool heldFixed = false;
  Stack st;
  for (const Ref& k : kids) {
    LayoutItem& c = *k.Item();
    int32_t gap = gapOf(c);
    bool stretch = alignOf(c) == ALIGN_FILLFRAME || alignOf(c) == ALIGN_FILL;
    // A stretching child with no fixed length starts at 0, or with a negative gap at twice that
    // gap: -3 gives 6.
    if (stretch) {
      ++stretchable;
      // Its length comes from its share of the surplus only; a fixed length
      // stays the base that the share adds to.
      if (c.flags & fixedSize)
        size(c) = vertical ? c.fixedCy : c.fixedCx;
      else
        size(c) = Clamp16(std::max<int32_t>(0, -2 * gap));
    }
    // A child with a fixed coordinate stays put, but its extent still enters the running ends
    // below, so the children after it are stacked beyond it.
    if (c.flags & fixedPos) {
      heldFixed = true;
    } else if (count > 0) {
      // Neighbouring gaps of the same sign do not add up. After a child that ends at 100 with gap
      // 6, the next one with gap 4 starts at max(106, 104), which is 106. With gap -3 it would
      // start at max(103, 100), which is 103: a negative gap takes away from the positive one.
      int32_t start = std::max(st.outerEnd + std::min<int32_t>(gap, 0),
                               st.innerEnd + std::max<int32_t>(gap, 0));
      int32_t before = pos(c);
      pos(c) = Clamp16(start - (alignOf(c) == ALIGN_FILLFRAME ? frameStart(c) : 0));
      int32_t moved = int32_t(pos(c)) - before;
      if (IsContainer(&c) && !(c.flags & LIF_OWNWINDOW))
        OffsetDescendants(k, vertical ? 0 : moved, vertical ? moved : 0);
    }
    int32_t s, e;
    span(c, s, e);
    if (count == 0) {
      st.unionStart = s;
      st.unionEnd = e;
      // The gap of the first child also counts towards its follower, though not before the child
      // itself, so the stack starts flush with the content.
      st.outerEnd = e + std::max<int32_t>(gap, 0);
      st.innerEnd = e + std::min<int32_t>(gap, 0);
    } else {
      st.unionStart = std::min(st.unionStart, s);
      st.unionEnd = std::max(st.unionEnd, e);
      st.outerEnd = std::max(st.outerEnd, e + std::max<int32_t>(gap, 0));
      st.innerEnd = std::max(st.innerEnd, e + std::min<int32_t>(gap, 0));
    }
    ++count;
  }

  // The surplus along the axis goes to the stretchable children, or else
  // into the gaps between the children.
  if ((sized || stretchable > 0) && count > 0) {
    int32_t surplus = (vertical ? content.cy : content.cx) - (st.unionEnd - st.unionStart);
    int32_t receivers = stretchable > 0 ? stretchable : count - 1;
    if (surplus > 0 && receivers > 0) {
      // The remainder goes out one pixel at a time to the first receivers, so nothing is lost to
      // rounding: 10 over 3 gives 4, 3 and 3.
      int32_t share = surplus / receivers, extra = surplus % receivers;
      int32_t offset = 0, given = 0;
      int index = 0;
      for (const Ref& k : kids) {
        LayoutItem& c = *k.Item();
        bool stretch = alignOf(c) == ALIGN_FILLFRAME || alignOf(c) == ALIGN_FILL;
        // Without stretching children it is the gaps that grow. The first child has no gap before
        // it, which is why there are count - 1 receivers.
        bool receives = stretchable > 0 ? stretch : index > 0;
        int32_t mine = 0;
        if (receives) mine = share + (given++ < extra ? 1 : 0);
        bool fixed = (c.flags & fixedPos) != 0;
        int32_t move = 0, grow = 0;
        if (stretchable > 0) {
          if (!fixed) {
            move = offset;
            grow = mine;
            offset += mine;
          }
        } else {
          // The shares add up along the row: 11 pixels over three children give shares of 6 and 5,
          // so the children move by 0, 6 and 11.
          offset += mine;
          if (!fixed) move = offset;
        }
        if (move) pos(c) = Clamp16(int32_t(pos(c)) + move);
        if (grow) size(c) = Clamp16(int32_t(size(c)) + grow);
        if (IsContainer(&c)) {
          if (move && !(c.flags & LIF_OWNWINDOW))
            OffsetDescendants(k, vertical ? 0 : move, vertical ? move : 0);
          // A container that grew must spread its own contents over the new length; one that
          // merely moved had them shifted above.
          if (grow) LayoutGroup(k.table, k.slot, true);
        }
        ++index;
      }
    }
  }
  // Marks the group as fixed along this axis too. PlaceInArea will then leave it where it is;
  // moving it would carry its contents along and take the fixed child off its coordinate.
  if (heldFixed) grp.flags |= fixedPos;
}

// Gives the children the size of the largest among them. It must run before LayoutGroup, which
// stacks by the sizes set here.
void ApplySameSize(LayoutTable* table, uint16_t slot) {
  Ref g = Resolve({table, slot});
  LayoutItem& grp = *g.Item();
  if (!(grp.flags & (LIF_SAMEWIDTH | LIF_SAMEHEIGHT))) return;
  std::vector<Ref> kids = Children(g, false);
  int32_t widest = 0, tallest = 0;
  // Sizes are compared without the frame where the frame hangs outside: a width of 60 with a frame
  // of 2 on each side counts as 56, and the frame is added again when the common width is set.
  for (const Ref& k : kids) {
    const LayoutItem& c = *k.Item();
    widest =
        std::max(widest, c.hAlign == ALIGN_FILLFRAME ? int32_t(c.cx) - c.frameLeft - c.frameRight
                                                     : int32_t(c.cx));
    tallest =
        std::max(tallest, c.vAlign == ALIGN_FILLFRAME ? int32_t(c.cy) - c.frameTop - c.frameBottom
                                                      : int32_t(c.cy));
  }
  // A child with a fixed size keeps it, although that size did count in the search for the
  // largest.
  for (const Ref& k : kids) {
    LayoutItem& c = *k.Item();
    if ((grp.flags & LIF_SAMEWIDTH) && !(c.flags & LIF_FIXEDCX))
      c.cx = Clamp16(widest + (c.hAlign == ALIGN_FILLFRAME ? c.frameLeft + c.frameRight : 0));
    if ((grp.flags & LIF_SAMEHEIGHT) && !(c.flags & LIF_FIXEDCY))
      c.cy = Clamp16(tallest + (c.vAlign == ALIGN_FILLFRAME ? c.frameTop + c.frameBottom : 0));
  }
  // The containers have new sizes now, so their contents are laid out for a given rectangle.
  for (const Ref& k : kids)
    if (IsContainer(k.Item())) LayoutGroup(k.table, k.slot, true);
}

// Fits a container around its visible children, the reverse of ContentArea: children from 10 to
// 110 with a frame of 2 and a margin of 5 give x 3 and cx 114. Values that are fixed stay.
void ComputeGroupRect(LayoutTable* table, uint16_t slot) {
  Ref g = Resolve({table, slot});
  // A container without any child slot keeps the natural size that ComputeNaturalSize gave it.
  if (!HasChildSlots(g)) return;
  LayoutItem& grp = *g.Item();
  std::vector<Ref> kids = Children(g, false);
  // When all the children are hidden this box stays empty, and the container shrinks to its frame
  // and margins.
  Box u;
  bool any = false;
  for (const Ref& k : kids) {
    Box b = UnionBox(*k.Item());
    if (!any) {
      u = b;
      any = true;
    } else {
      u.l = std::min(u.l, b.l);
      u.t = std::min(u.t, b.t);
      u.r = std::max(u.r, b.r);
      u.b = std::max(u.b, b.b);
    }
  }
  if (!(grp.flags & LIF_FIXEDX)) grp.x = Clamp16(u.l - grp.frameLeft - grp.marginX);
  if (!(grp.flags & LIF_FIXEDY)) grp.y = Clamp16(u.t - grp.frameTop - grp.marginY);
  if (!(grp.flags & LIF_FIXEDCX))
    grp.cx = Clamp16(u.r - u.l + grp.frameLeft + grp.frameRight + 2 * int32_t(grp.marginX));
  if (!(grp.flags & LIF_FIXEDCY))
    grp.cy = Clamp16(u.b - u.t + grp.frameTop + grp.frameBottom + 2 * int32_t(grp.marginY));
}

namespace {

// Works from the innermost containers outwards, since a container can be fitted only when its
// children have their sizes. Sub-dialogs are included, because Children and Resolve lead into
// their tables. The steps keep the order that BuildItem uses: natural size, same size, stacking,
// fitting.
void Relayout(Ref c, int nesting) {
  c = Resolve(c);
  if (nesting > kMaxLayoutDepth * 2) return;
  for (const Ref& k : Children(c, false)) {
    if (IsContainer(k.Item()))
      Relayout(k, nesting + 1);
    else
      ComputeNaturalSize(*k.Item());
  }
  ApplySameSize(c.table, c.slot);
  // Clears what the last layout left in the container's own rectangle. Without this its old size
  // would enter LayoutGroup as the area, and the container could not become smaller.
  ComputeNaturalSize(*c.Item());
  LayoutGroup(c.table, c.slot, false);
  ComputeGroupRect(c.table, c.slot);
}

}  // namespace

// Brings the items back to their natural layout in the table alone. No window moves until
// ApplyDialogLayout has placed the root and carried the result over.
void RelayoutSubtree(LayoutTable* table, uint16_t slot) {
  if (!table || slot >= table->slots.size() || !IsContainer(table->slots[slot])) return;
  Relayout({table, slot}, 0);
}

// ---------------------------------------------------------------------------
// Moving the windows.

namespace {

// What must be taken from a layout coordinate to get a client coordinate of the window that the
// items are children of.
struct Offset {
  int32_t x = 0, y = 0;
};

// Brings the windows in line with their items, collecting the moves in a batch that is begun at
// the first window that needs one. Hidden children are passed over and keep their old place. False
// means that a batch could not be made or extended.
bool MoveItemWindows(Ref c, Offset off, HDWP& batch, int nesting) {
  if (nesting > kMaxLayoutDepth * 2) return true;
  for (const Ref& k : Children(c, false)) {
    LayoutItem& it = *k.Item();
    if (it.window && IsWindow(it.window)) {
      RECT r;
      GetWindowRect(it.window, &r);
      if (IsChildWindow(it.window)) {
        HWND parent = GetParent(it.window);
        // GetWindowRect answers in screen coordinates, while the items hold client coordinates of
        // the parent; they can be compared only after this conversion.
        POINT p0{r.left, r.top}, p1{r.right, r.bottom};
        ScreenToClient(parent, &p0);
        ScreenToClient(parent, &p1);
        r = {p0.x, p0.y, p1.x, p1.y};
      }
      int16_t tx = Clamp16(it.x - off.x), ty = Clamp16(it.y - off.y);
      // A layout too small for its margins can give negative sizes; the window gets 0 instead.
      int16_t tcx = std::max<int16_t>(it.cx, 0), tcy = std::max<int16_t>(it.cy, 0);
      bool samePlace = r.left == tx && r.top == ty;
      bool sameSize = r.right - r.left == tcx && r.bottom - r.top == tcy;
      // These windows are sent to the bottom on every pass, even when place and size are already
      // right, so that they stay beneath the siblings that lie over them.
      bool toBottom = (it.flags & LIF_CLIPSIBLINGS) != 0;
      if (!samePlace || !sameSize || toBottom) {
        UINT flags = SWP_NOACTIVATE | (samePlace ? SWP_NOMOVE : 0) | (sameSize ? SWP_NOSIZE : 0) |
                     (toBottom ? 0 : SWP_NOZORDER);
        if (!batch) batch = BeginDeferWindowPos(10);
        if (!batch) return false;
        batch = DeferWindowPos(batch, it.window, toBottom ? HWND_BOTTOM : HWND(0), tx, ty, tcx, tcy,
                               flags);
        // A failed DeferWindowPos has already given up the batch. It is passed by reference, so
        // the caller finds 0 and does not end it a second time.
        if (!batch) return false;
      }
    }
    if (!IsContainer(&it)) continue;
    if ((it.flags & LIF_OWNWINDOW) && it.window) {
      // The windows of one batch must share a parent, so the contents of a container with its own
      // window get a batch of their own. They start without an offset, since their coordinates
      // begin at that window's client area.
      HDWP own = 0;
      bool ok = MoveItemWindows(k, Offset{}, own, nesting + 1);
      if (own) EndDeferWindowPos(own);
      if (!ok) return false;
    } else if (!MoveItemWindows(k, off, batch, nesting + 1)) {
      return false;
    }
  }
  return true;
}

// A root without LIF_OWNWINDOW has its items in the same coordinates as itself: with the root at
// 50 and a frame of 4, an item at 64 goes to client coordinate 10.
Offset RootOffset(const LayoutItem& root) {
  if (root.flags & LIF_OWNWINDOW) return {};
  return {int32_t(root.x) + root.frameLeft, int32_t(root.y) + root.frameTop};
}

// The window's rectangle (in its parent's client coordinates for a child window) and its frame
// around a client area of cx by cy become the root's box; false when the root had them already.
bool TakeWindowBox(HWND dialog, LayoutItem& root, int16_t cx, int16_t cy) {
  POINT client{0, 0};
  ClientToScreen(dialog, &client);
  RECT w;
  GetWindowRect(dialog, &w);
  if (IsChildWindow(dialog)) {
    HWND parent = GetParent(dialog);
    POINT a{w.left, w.top}, b{w.right, w.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    ScreenToClient(parent, &client);
    w = {a.x, a.y, b.x, b.y};
  }
  // The frame is what lies between the window and its client area. A window from 100 to 400 whose
  // client area starts at 104 and is 292 wide has 4 on the left and 400 - 104 - 292 = 4 on the
  // right.
  int16_t fl = Clamp16(int32_t(client.x) - w.left), ft = Clamp16(int32_t(client.y) - w.top);
  int16_t fr = Clamp16(int32_t(w.right) - client.x - cx);
  int16_t fb = Clamp16(int32_t(w.bottom) - client.y - cy);
  int16_t width = Clamp16(int32_t(w.right) - w.left), height = Clamp16(int32_t(w.bottom) - w.top);
  // The position is not compared. A window that has merely moved needs no new layout, and
  // QMONMOVEDIALOG records its new place.
  if (width == root.cx && height == root.cy && fl == root.frameLeft && ft == root.frameTop &&
      fr == root.frameRight && fb == root.frameBottom)
    return false;
  root.x = w.left;
  root.y = w.top;
  root.cx = width;
  root.cy = height;
  root.frameLeft = fl;
  root.frameTop = ft;
  root.frameRight = fr;
  root.frameBottom = fb;
  return true;
}

}  // namespace

// Places the root in the area, which is given in client coordinates of parent, and moves the
// windows to match. The items need their natural sizes by then, from BuildItem or from
// RelayoutSubtree.
bool ApplyDialogLayout(LayoutTable* table, HWND parent, const RECT& area) {
  if (!table || !table->Root()) return false;
  LayoutItem& root = *table->Root();
  POINT origin{area.left, area.top};
  // The origin goes through screen coordinates, because the window's real parent may be another
  // than the one the area refers to. For a window that is not a child it stays in screen
  // coordinates.
  if (parent && IsWindow(parent)) ClientToScreen(parent, &origin);
  if (root.window && IsChildWindow(root.window)) ScreenToClient(GetParent(root.window), &origin);
  Area a{origin.x, origin.y, int32_t(area.right) - area.left, int32_t(area.bottom) - area.top};
  // A maximised window keeps the size it has: its items are laid out for it at once, as at a
  // sizing. Placed at their natural sizes first, they would be moved and sized twice, and the
  // windows among them would hear of a size they never keep.
  if (root.window && IsZoomed(root.window)) {
    RECT client{};
    GetClientRect(root.window, &client);
    TakeWindowBox(root.window, root, Clamp16(client.right), Clamp16(client.bottom));
    LayoutGroup(table, 0, true);
  } else {
    PlaceInArea({table, 0}, a);
  }
  HDWP batch = 0;
  bool ok = MoveItemWindows({table, 0}, RootOffset(root), batch, 0);
  // The root item already holds the new box when its window is sized, so a QMONSIZEDIALOG call
  // that comes from this sizing finds the size unchanged. A minimised or maximised window is left
  // as it is.
  if (ok && root.window && !IsIconic(root.window) && !IsZoomed(root.window))
    SetWindowPos(root.window, 0, root.x, root.y, std::max<int16_t>(root.cx, 0),
                 std::max<int16_t>(root.cy, 0), SWP_NOACTIVATE | SWP_NOZORDER);
  // Also reached after a failure further down: the outer batch may still be open then and must be
  // ended so that it is not lost.
  if (batch) EndDeferWindowPos(batch);
  return ok;
}

// ---------------------------------------------------------------------------
// Building from a template.

namespace {

// Reads the template once from front to back and makes items, slots and windows as it goes. The
// cursor is shared by the whole recursion, so each BuildItem call must consume its container up to
// and including the end record. After a failure the caller has to call DestroyCreated while the
// table still exists.
class CBuilder {
 public:
  CBuilder(BuildContext& context, LayoutTable* table)
      : m_context(context), m_module(context.instance), m_table(table) {}

  bool Build(HWND parent) {
    TemplateCursor cursor{m_context.bytes, m_context.length};
    m_cursor = cursor;
    // Leading control items stand before the dialog: they are counted, but
    // the dialog record is the root.
    DialogTemplateItem rec;
    TemplateItemParts parts;
    do {
      if (!ReadTemplateItem(&m_module, m_cursor, rec, parts)) return false;
    } while (rec.kind == TIK_CONTROL);
    if (rec.kind != TIK_DIALOG) return false;
    return BuildItem(rec, parts, parent, FONT_INHERIT, 0, true);
  }

  bool GaveDialogFont() const { return m_gaveDialogFont; }

  void DestroyCreated() {
    // Destroying the root window takes its child windows with it. The list then catches those that
    // were not inside it, newest first, and IsWindow passes over the ones already gone.
    LayoutItem* root = m_table->Root();
    if (root && root->window && IsWindow(root->window)) DestroyWindow(root->window);
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
  }

 private:
  bool BuildItem(const DialogTemplateItem& rec, TemplateItemParts& parts, HWND parent,
                 int16_t inheritedFont, int depth, bool isRoot) {
    if (depth > kMaxLayoutDepth) return false;
    // Keeps a template with more items than were counted from running past the item array.
    if (m_table->itemsUsed >= m_table->itemCount) return false;
    uint16_t slot = uint16_t(m_table->slots.size());
    LayoutItem* item = &m_table->items[m_table->itemsUsed++];
    item->table = m_table;
    // The slot is entered before the window is made, so a build that fails half way still finds
    // the root window through the table.
    m_table->slots.push_back(item);
    m_table->ends.push_back(0);
    if (!CreateTemplateControl(*item, rec, parts, parent, inheritedFont, isRoot)) return false;
    // The dialog's record is made as soon as the root window exists, before any child is created.
    // recordMade tells BuildDialogLayout that there is a record to free if a later item fails.
    if (isRoot && m_context.dialogProc && (item->flags & LIF_DIALOGCLASS) && item->window) {
      if (!MakeDialogState(item->window, m_context.dialogProc)) return false;
      m_context.recordMade = true;
    }
    if (!IsContainer(item)) return true;
    // The controls of a group without a window become children of the window that the group lies
    // in, so group and controls share one coordinate system.
    HWND childParent = (item->flags & LIF_OWNWINDOW) ? item->window : parent;
    int16_t font = rec.fontCode ? rec.fontCode : inheritedFont;
    for (;;) {
      DialogTemplateItem child;
      TemplateItemParts childParts;
      if (!ReadTemplateItem(&m_module, m_cursor, child, childParts)) return false;
      if (child.kind == TIK_END) {
        // The end record takes a slot of its own. For a root with one control the slots are root,
        // control, null, and the end of slot 0 is 2.
        m_table->slots.push_back(nullptr);
        m_table->ends.push_back(0);
        m_table->ends[slot] = uint16_t(m_table->slots.size() - 1);
        break;
      }
      if (child.kind != TIK_GROUP && child.kind != TIK_CONTROL) return false;
      if (!BuildItem(child, childParts, childParent, font, depth + 1, false)) return false;
    }
    // All children are finished at this point, nested containers included, so the container can be
    // fitted around them.
    ApplySameSize(m_table, slot);
    LayoutGroup(m_table, slot, false);
    ComputeGroupRect(m_table, slot);
    return true;
  }

  // Fills an item from its template record and makes its window. The order counts: the window
  // comes before the units, which are measured in its display context, and the font comes before
  // the content, which is measured with it.
  bool CreateTemplateControl(LayoutItem& item, const DialogTemplateItem& rec,
                             TemplateItemParts& parts, HWND parent, int16_t inheritedFont,
                             bool isRoot) {
    item.id = rec.id;
    item.helpValue = rec.helpValue;
    item.hintId = rec.hintId;
    item.hAlign = rec.hAlign;
    item.vAlign = rec.vAlign;
    item.classWord = rec.classWord;
    bool container = rec.kind == TIK_DIALOG || rec.kind == TIK_GROUP;
    uint16_t f = 0;
    if (container) {
      f |= LIF_CONTAINER;
      if (rec.kind == TIK_DIALOG) f |= LIF_DIALOG;
      if (rec.flags & TIF_OWNWINDOW) f |= LIF_OWNWINDOW;
      // Arrangement 0 is a column, 1 a row, and 2 sets both flags, which leaves the choice to
      // LayoutGroup.
      if (rec.arrangement == 1 || rec.arrangement == 2) f |= LIF_ROW;
      if (rec.arrangement == 0 || rec.arrangement == 2) f |= LIF_COLUMN;
      if (rec.flags & TIF_SAMEWIDTH) f |= LIF_SAMEWIDTH;
      if (rec.flags & TIF_SAMEHEIGHT) f |= LIF_SAMEHEIGHT;
    }
    uint16_t kind = ClassKindOf(m_context.instance, rec.classWord);
    if (kind != 0) f |= LIF_HASKIND;
    if (kind == QMCLASSKIND_DIALOG) f |= LIF_DIALOGCLASS;
    if (rec.flags & TIF_KEEPSPACE) f |= LIF_KEEPSPACE;
    if (rec.style & WS_CLIPSIBLINGS) f |= LIF_CLIPSIBLINGS;
    uint8_t ux = rec.BoxUnit(kUnitShiftX), uy = rec.BoxUnit(kUnitShiftY),
            ucx = rec.BoxUnit(kUnitShiftCx), ucy = rec.BoxUnit(kUnitShiftCy);
    if (ux) f |= LIF_FIXEDX;
    if (uy) f |= LIF_FIXEDY;
    if (ucx) f |= LIF_FIXEDCX;
    if (ucy) f |= LIF_FIXEDCY;
    // Stored before the window is made, because CreateItemWindow reads these flags and adds the
    // fixed ones for a default rectangle; a later assignment would wipe them out.
    item.flags = f;
    item.ownFixed = uint8_t((ux ? OWNFIXED_X : 0) | (uy ? OWNFIXED_Y : 0));

    // An overlapped window with a caption and a sizing border, but no coordinates in the template,
    // gets its place and size from Windows. WS_CAPTION consists of two bits, so the whole mask is
    // compared.
    bool defaultRect = parts.className && !(rec.style & (WS_CHILD | WS_POPUP)) && !ux && !uy &&
                       !ucx && !ucy && (rec.style & WS_CAPTION) == WS_CAPTION &&
                       (rec.style & WS_THICKFRAME);
    if (parts.className && !CreateItemWindow(item, rec, parts, parent, defaultRect, isRoot))
      return false;

    if (item.window) {
      int16_t code = rec.fontCode ? rec.fontCode : inheritedFont;
      if (HFONT font = FontForCode(code)) {
        SendMessage(item.window, WM_SETFONT, font, FALSE);
        if (IsDialogFont(font)) m_gaveDialogFont = true;
      }
    }

    HWND units = item.window ? item.window : parent;
    // With a default rectangle the fixed values already hold the one Windows chose, and the
    // template's values must not replace it.
    if (!defaultRect) {
      item.fixedX = ConvertBox(units, ux, rec.x, true);
      item.fixedY = ConvertBox(units, uy, rec.y, false);
      item.fixedCx = ConvertBox(units, ucx, rec.cx, true);
      item.fixedCy = ConvertBox(units, ucy, rec.cy, false);
    }
    item.x = item.fixedX;
    item.y = item.fixedY;
    item.cx = item.fixedCx;
    item.cy = item.fixedCy;
    item.gapX = ConvertSpace(units, rec.SpaceUnit(kUnitShiftGapX), rec.gapX, true);
    item.gapY = ConvertSpace(units, rec.SpaceUnit(kUnitShiftGapY), rec.gapY, false);
    item.marginX = ConvertSpace(units, rec.SpaceUnit(kUnitShiftMarginX), rec.marginX, true);
    item.marginY = ConvertSpace(units, rec.SpaceUnit(kUnitShiftMarginY), rec.marginY, false);

    if (item.window) {
      MeasureFrame(item, rec.style);
      MeasureContent(item);
    } else {
      // Without a window there is no client area to start from: the flag goes, and the contents
      // keep the coordinates of the surrounding parent.
      item.flags &= uint16_t(~LIF_OWNWINDOW);
    }
    ComputeNaturalSize(item);
    return true;
  }

  bool CreateItemWindow(LayoutItem& item, const DialogTemplateItem& rec, TemplateItemParts& parts,
                        HWND parent, bool defaultRect, bool isRoot) {
    if ((rec.style & WS_CHILD) && !(rec.style & WS_POPUP) && !parent) return false;
    // Every item but the dialog is a window inside it, placed in its parent's
    // client area. Without WS_CHILD it would be a window of its own beside
    // the dialog (owned, not held), and a group's items would be laid out
    // where it is not: such an item cannot be made, and neither can the
    // dialog. rescomp warns of the template.
    if (!isRoot && !(rec.style & WS_CHILD)) return false;
    HMENU menu = 0;
    if (parts.menu.present)
      menu = LoadMenu(m_context.instance,
                      parts.menu.name ? parts.menu.name : MAKEINTRESOURCE(parts.menu.id));
    // A control reads its creation data in a fixed layout: it gets a copy
    // long enough for that layout. Data that no copy makes usable (a pointer,
    // which no template can hold, or values the control cannot work with) is
    // refused, and the control is made without.
    // The library's classes named by name or through a class index read
    // their data as their class word says.
    auto usable = [&rec, &parts](const uint8_t* bytes, uint16_t count) {
      int16_t word = rec.classWord;
      if ((rec.flags & TIF_CLASSNAME) || word > 0) {
        // 1 stands here for a class that is not the library's. The loop replaces it with the class
        // word whose name matches, in upper or lower case; with no match the data is passed on
        // unchecked.
        word = 1;
        for (int16_t w = 0; w >= kLastClassWord && word > 0; --w) {
          const char* name = BuiltinClassName(w);
          if (name && parts.className && lstrcmpi(name, parts.className) == 0) word = w;
        }
        if (word > 0) return true;
      }
      CreateDataCheck check = CheckCreateData(word, bytes, count);
      // Data that is merely too short is still usable, since the control gets a longer copy.
      return !check.problem || check.needed > 0;
    };
    // The window reads its creation data from this buffer, so the buffer must live until the
    // create call below has returned.
    std::vector<uint8_t> data;
    if (parts.data.present) {
      if (parts.data.isInline) {
        if (usable(parts.data.bytes, parts.data.count))
          data = CreateDataCopy(parts.data.bytes, parts.data.count);
      } else if (parts.data.resource) {
        HGLOBAL h = LoadResource(m_context.instance, parts.data.resource);
        const uint8_t* p = h ? static_cast<const uint8_t*>(LockResource(h)) : nullptr;
        if (p) {
          uint16_t size = uint16_t(
              std::min<DWORD>(SizeofResource(m_context.instance, parts.data.resource), 0xFFFF));
          if (usable(p, size)) data = CreateDataCopy(p, size);
        }
        if (h) FreeResource(h);
      }
    }
    DWORD style = rec.style;
    // The root is created hidden while its items are made and moved. showLater tells the caller
    // that the template asked for a visible dialog.
    if (isRoot && (rec.flags & TIF_OWNWINDOW) && (style & WS_VISIBLE)) {
      style &= ~DWORD(WS_VISIBLE);
      m_context.showLater = true;
    }
    int x = defaultRect ? CW_USEDEFAULT : 0, cx = defaultRect ? CW_USEDEFAULT : 0;
    // CreateWindowEx takes both in the same argument: the menu of a top-level window, or the id of
    // a child.
    HMENU menuOrId = menu ? menu : HMENU(rec.id);
    LPVOID param = data.empty() ? nullptr : data.data();
    const ClassIndexEntry* entry = !(rec.flags & TIF_CLASSNAME) && rec.classWord > 0
                                       ? FindClassIndex(m_context.instance, rec.classWord)
                                       : nullptr;
    HWND hwnd;
    if (entry && entry->createCallback)
      hwnd = entry->createCallback(parts.className, rec.text, style, x, 0, cx, 0, parent, menuOrId,
                                   param);
    else
      hwnd =
          CreateWindowEx((rec.flags & TIF_TOPMOST) ? WS_EX_TOPMOST : 0, parts.className, rec.text,
                         style, x, 0, cx, 0, parent, menuOrId, m_context.instance, param);
    if (!hwnd) {
      // A window takes its menu over, so the menu is destroyed by hand only when there is no
      // window.
      if (menu) DestroyMenu(menu);
      // A program's create callback that makes no window for an item inside
      // the dialog leaves that item out; the rest of the dialog is built.
      if (entry && entry->createCallback && !isRoot && !(item.flags & LIF_CONTAINER)) {
        item.dropped = true;
        return true;
      }
      return false;
    }
    m_created.push_back(hwnd);
    item.window = hwnd;
    // The chosen rectangle is read back and marked as fixed, so that the layout keeps it and does
    // not shrink the window around its items.
    if (defaultRect) {
      RECT r;
      GetWindowRect(hwnd, &r);
      item.fixedX = r.left;
      item.fixedY = r.top;
      item.fixedCx = Clamp16(int32_t(r.right) - r.left);
      item.fixedCy = Clamp16(int32_t(r.bottom) - r.top);
      item.flags |= LIF_FIXEDX | LIF_FIXEDY | LIF_FIXEDCX | LIF_FIXEDCY;
      item.ownFixed = OWNFIXED_X | OWNFIXED_Y;
    }
    return true;
  }

  // The window's frame on each side, as WM_NCCALCSIZE gives it for a window
  // filling the screen inside a sizing frame.
  static void MeasureFrame(LayoutItem& item, DWORD style) {
    int fw = (style & WS_MAXIMIZE) ? 0 : GetSystemMetrics(SM_CXFRAME);
    int fh = (style & WS_MAXIMIZE) ? 0 : GetSystemMetrics(SM_CYFRAME);
    RECT outer{int16_t(fw), int16_t(fh), int16_t(GetSystemMetrics(SM_CXSCREEN) - 2 * fw),
               int16_t(GetSystemMetrics(SM_CYSCREEN) - 2 * fh)};
    RECT client = outer;
    SendMessage(item.window, WM_NCCALCSIZE, FALSE, LPARAM(&client));
    item.frameLeft = Clamp16(int32_t(client.left) - outer.left);
    item.frameTop = Clamp16(int32_t(client.top) - outer.top);
    item.frameRight = Clamp16(int32_t(outer.right) - client.right);
    item.frameBottom = Clamp16(int32_t(outer.bottom) - client.bottom);
  }

  // Asks the control for its least size first. An answer of 0 means that it has none to give, and
  // its text is measured instead, up to 255 characters. Some class words then replace the result.
  static void MeasureContent(LayoutItem& item) {
    LRESULT answer = SendMessage(item.window, QCM_GETMINSIZE, 0, 0);
    int32_t cx = int16_t(LOWORD(answer)), cy = int16_t(HIWORD(answer));
    if (DWORD(answer) == 0) {
      char text[256] = "";
      int length = GetWindowText(item.window, text, sizeof text);
      if (length > 0) MeasureText(item.window, text, length, cx, cy);
    }
    switch (item.classWord) {
      case -15:
      case -14:
        cx = GetSystemMetrics(SM_CXICON);
        cy = GetSystemMetrics(SM_CYICON);
        break;
      case -11:
      case -10:
      case -9:
        cx = cy = 0;
        break;
      case -5:
        // An empty text has no height, so a space is measured to get the height of one line. With
        // a text height of 16 and a border of 1 the item becomes 16 + 4 + 4 = 24 high.
        if (cy == 0) {
          int32_t ignored = 0;
          MeasureText(item.window, " ", 1, ignored, cy);
        }
        cx = 0;
        cy += 4 * GetSystemMetrics(SM_CYBORDER) + cy / 4;
        break;
      default:
        break;
    }
    item.contentCx = Clamp16(cx);
    item.contentCy = Clamp16(cy);
  }

  // The width of the pieces between '&' characters, the height of the tallest.
  static void MeasureText(HWND hwnd, const char* text, int length, int32_t& cx, int32_t& cy) {
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    HFONT font = HFONT(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
    cx = cy = 0;
    int start = 0;
    // Runs one step past the last character so that the final piece is measured too. For "&File"
    // the piece before the mark is empty and "File" alone gives the width.
    for (int i = 0; i <= length; ++i) {
      if (i < length && text[i] != '&') continue;
      if (i > start) {
        DWORD e = GetTextExtent(dc, text + start, i - start);
        cx += LOWORD(e);
        cy = std::max<int32_t>(cy, HIWORD(e));
      }
      start = i + 1;
    }
    // The window's font must be out of the display context again before that is released.
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }

  BuildContext& m_context;
  CTemplateModule m_module;
  LayoutTable* m_table;
  TemplateCursor m_cursor;
  std::vector<HWND> m_created;
  bool m_gaveDialogFont = false;  // a window was given one of the dialog fonts
};

}  // namespace

// Builds a dialog in two passes: the first counts records and items so that the table gets its
// full size, the second creates them. The answer is 0 on failure, with windows, record and table
// cleaned up. On success context.table can still be null, when the root's class has no kind and
// the layout is not kept.
HWND BuildDialogLayout(BuildContext& context, HWND parent, const RECT& area) {
  context.table = nullptr;
  context.showLater = false;
  context.recordMade = false;
  uint16_t items = 0;
  uint16_t records = CountTemplateItems(context.bytes, context.length, &items);
  if (records == 0 || items == 0) return 0;
  LayoutTable* table = AllocLayoutTable(records, items);
  if (!table) return 0;
  CBuilder builder(context, table);
  bool ok = builder.Build(parent);
  LayoutItem* root = table->Root();
  HWND rootWindow = root ? root->window : 0;
  if (ok && rootWindow) ok = ApplyDialogLayout(table, parent, area);
  if (!ok || !rootWindow) {
    HWND recordOf = rootWindow;
    // The windows go first, while the record and the table still exist: DestroyCreated finds the
    // root through the table, and messages sent during the destruction may still need the record.
    builder.DestroyCreated();
    if (context.recordMade) FreeDialogState(recordOf);
    context.recordMade = false;
    FreeLayoutTable(table);
    return 0;
  }
  table->dialog = rootWindow;
  if (root->flags & LIF_HASKIND) {
    SetDialogTable(rootWindow, table);
    context.table = table;
  } else {
    // The layout goes, but the windows keep the fonts they were given: the
    // dialog holds them until its window is destroyed.
    if (builder.GaveDialogFont()) HoldDialogFontsWith(rootWindow);
    FreeLayoutTable(table);
  }
  return rootWindow;
}

// ---------------------------------------------------------------------------
// Re-layout on a new size.

namespace {

// The items laid out again for the dialog's window as it stands; 0 when the
// layout had it so already.
int16_t LayoutDialogItems(HWND dialog, LayoutTable* table, int16_t cx, int16_t cy) {
  if (!TakeWindowBox(dialog, *table->Root(), cx, cy)) return 0;
  LayoutItem& root = *table->Root();
  // The window's size is given, so the children are fitted to it and the root is not computed from
  // them again.
  LayoutGroup(table, 0, true);
  HDWP batch = 0;
  MoveItemWindows({table, 0}, RootOffset(root), batch, 0);
  if (batch) EndDeferWindowPos(batch);
  return 1;
}

}  // namespace

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

int16_t QMFONTREFSIZEX(HWND hwnd, int16_t units) {
  // GetDC would take a null window as the whole screen, so it is ruled out first. With a reference
  // character 8 wide, 50 units give 50 * 8 / 4 = 100 pixels.
  if (!hwnd) return 0;
  return Clamp16(int32_t(units) * ReferenceExtent(hwnd).cx / 4);
}

int16_t QMFONTREFSIZEY(HWND hwnd, int16_t units) {
  if (!hwnd) return 0;
  // With a reference height of 16, 14 units give 14 * 16 / 8 = 28 pixels.
  return Clamp16(int32_t(units) * ReferenceExtent(hwnd).cy / 8);
}

int16_t QMINDEXEDSIZE(HWND hwnd, int16_t code) {
  (void)hwnd;
  // A metric is passed as its negated index, so that code -2 asks for index 2 and a positive code
  // answers 0. The indices 19 and 22 to 27 lie between the accepted ranges and answer 0 too. The
  // negation is done in 32 bits, where -32768 does not overflow.
  int index = -int32_t(code);
  bool sizeMetric =
      (index >= 0 && index <= 18) || index == 20 || index == 21 || (index >= 28 && index <= 35);
  return sizeMetric ? Clamp16(GetSystemMetrics(index)) : 0;
}

// cx and cy are the new client size. Answers 1 when the items were laid out again, and 0 when the
// size was unchanged or the window has no table.
int16_t QMONSIZEDIALOG(HWND hDlg, int16_t cx, int16_t cy) {
  LayoutTable* table = DialogTable(hDlg);
  if (!table || !table->Root()) return 0;
  return LayoutDialogItems(hDlg, table, cx, cy);
}

int16_t QMRESIZEDIALOG(HWND hDlg, const RECT* lpRect) {
  LayoutTable* table = DialogTable(hDlg);
  if (!table || !table->Root() || !lpRect) return 0;
  // Starts from the natural sizes again, so changes made before by QMSETCONTROLSIZE,
  // QMSETCONTROLPOS or by hiding an item take effect here.
  RelayoutSubtree(table, 0);
  return ApplyDialogLayout(table, GetParent(hDlg), *lpRect) ? 1 : 0;
}

// Changes the item's record alone; nothing moves on screen until the next layout from natural
// sizes, as in QMRESIZEDIALOG. The answer tells whether such a layout is worthwhile. Once mode
// 0x02 or 0x20 has made a size natural, 0x01 or 0x10 no longer acts on it.
int16_t QMSETCONTROLSIZE(HWND hDlg, uint16_t id, uint16_t mode, int16_t cx, int16_t cy) {
  FoundItem f = FindLayoutItem(DialogTable(hDlg), id);
  if (!f.item) return 0;
  LayoutItem& it = *f.item;
  int16_t changed = 0;
  // Setting acts on a fixed size only; natural sizes stay natural.
  if ((mode & 0x01) && (it.flags & LIF_FIXEDCX) && it.fixedCx != cx) {
    it.fixedCx = cx;
    changed = 1;
  }
  if ((mode & 0x02) && (it.flags & LIF_FIXEDCX)) {
    it.flags &= uint16_t(~LIF_FIXEDCX);
    changed = 1;
  }
  if ((mode & 0x10) && (it.flags & LIF_FIXEDCY) && it.fixedCy != cy) {
    it.fixedCy = cy;
    changed = 1;
  }
  if ((mode & 0x20) && (it.flags & LIF_FIXEDCY)) {
    it.flags &= uint16_t(~LIF_FIXEDCY);
    changed = 1;
  }
  return changed;
}

// Moves an item before or after another one of the same group. The answer is 0 when either id is
// not found, when the groups differ or when the item is already there. Places on screen change at
// the next layout, not here.
int16_t QMSETCONTROLPOS(HWND hDlg, uint16_t id, uint16_t mode, uint16_t refId) {
  LayoutTable* table = DialogTable(hDlg);
  FoundItem f = FindLayoutItem(table, id), ref = FindLayoutItem(table, refId);
  if (!f.item || !ref.item || f.item == ref.item || f.group != ref.group) return 0;
  if (mode != 3 && mode != 4) return 0;
  // Only an item without children of its own moves: its slot alone.
  if (OpensLevel(table, f.slot)) return 0;
  std::vector<LayoutItem*>& slots = table->slots;
  uint16_t refSlot = ref.slot;
  // Behind a container means behind its end marker: for a group in slot 2 that ends at 5 the
  // target is 6. Slot 3 would put the item inside the group.
  uint16_t target = mode == 3 ? refSlot
                              : (OpensLevel(table, refSlot) ? uint16_t(table->ends[refSlot] + 1)
                                                            : uint16_t(refSlot + 1));
  if (target == f.slot || target == f.slot + 1) return 0;
  LayoutItem* moving = slots[f.slot];
  slots.erase(slots.begin() + f.slot);
  // Taking the item out moves the later slots down by one: from slot 2 to target 6 it is inserted
  // at 5.
  if (target > f.slot) --target;
  slots.insert(slots.begin() + target, moving);
  // Both containers and end markers may have shifted, so the old ends are no longer valid.
  ComputeTableEnds(*table);
  // The keyboard follows the windows' order: put the window where its slot is.
  if (moving->window && ref.item->window &&
      GetParent(moving->window) == GetParent(ref.item->window)) {
    // SetWindowPos puts a window behind the one it is given, so to go before the reference the
    // window in front of that is used. If there is none, the item goes to the top.
    HWND after = mode == 4 ? ref.item->window : GetWindow(ref.item->window, GW_HWNDPREV);
    if (after != moving->window)
      SetWindowPos(moving->window, after ? after : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 1;
}

int16_t QMONMOVEDIALOG(HWND hDlg, int16_t x, int16_t y) {
  LayoutTable* table = DialogTable(hDlg);
  if (!table || !table->Root()) return 0;
  LayoutItem& root = *table->Root();
  // x and y are the client area's origin, while the root holds the outer rectangle: a client area
  // at 104 with a frame of 4 gives 100.
  root.x = Clamp16(int32_t(x) - root.frameLeft);
  root.y = Clamp16(int32_t(y) - root.frameTop);
  return 1;
}

WINAPI_END
