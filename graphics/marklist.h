// The marks shown over a drawing for the mouse rather than as part of it: selection handles,
// reshape points, guide lines, the crosshair. A mark list keeps a position and a kind word per
// mark, the flag bits that say whether the marks can be hit, are shown and changed, and a
// cached hit. Marks are drawn inverted, so drawing a mark a second time erases it; every
// change of a shown mark therefore erases it first and draws it again after.
//
// A kind word holds the glyph in its low byte and the glyph's placement against its point in
// its high byte; the glyphs come from one of three bitmap strips, chosen by the handle size.
// Positions are in the coordinates the marks' render context draws (its object coordinates).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "win/wintypes.h"

namespace graphics {

class CRenderContext;

// The flag bits: both shown bits set means the marks are on screen.
enum : uint16_t {
  // The marks can be hit (HitTest finds nothing while it is clear); set by construction.
  MARKLIST_HIT_TESTING = 0x0001,
  MARKLIST_SHOWN = 0x0006,
  MARKLIST_CHANGED = 0x0008,
};
// Of the shown bits, the one that says the marks are drawn on the screen now: the view
// hides and shows them around changes of the list (SetMarksDrawn).
inline constexpr uint16_t MARKLIST_DRAWN = 0x0004;

// The kind word of the marks of Bezier control points; other kinds are anchors.
inline constexpr uint16_t kControlPointMark = 0x8005;

// The kind words and glyphs of marks. A kind of -1 is a group header: its point's x names the
// group of the marks behind it. Any other negative kind is ignored.
inline constexpr uint16_t kMarkGroupHeader = 0xFFFF;
enum : uint8_t {
  MARKGLYPH_NONE = 0,
  // The glyphs of handles: an end point and a box handle.
  MARKGLYPH_END_POINT = 1,
  MARKGLYPH_HANDLE = 2,
  MARKGLYPH_GENERIC = 3,
  MARKGLYPH_ANCHOR = 4,
  MARKGLYPH_CONTROL = 5,
  MARKGLYPH_CENTRE = 6,
  // The corner glyphs of rotation (top left, top right, bottom right, bottom left) and the
  // horizontal and vertical skew.
  MARKGLYPH_ROTATE_TL = 7,
  MARKGLYPH_ROTATE_TR = 8,
  MARKGLYPH_ROTATE_BR = 9,
  MARKGLYPH_ROTATE_BL = 10,
  MARKGLYPH_SKEW_H = 11,
  MARKGLYPH_SKEW_V = 12,
  MARKGLYPH_LAST = 18,
  // A horizontal line across the view through the point, a vertical one, both lines, and a
  // mark that can be hit and is never drawn.
  MARKGLYPH_GUIDE_H = ' ',
  MARKGLYPH_GUIDE_V = '!',
  MARKGLYPH_CROSSHAIR = '"',
  MARKGLYPH_HIT_ONLY = '#',
};
// The placement bits of the high byte: below or above the point, to its right or left (none:
// centred). Handles read the same bits as the sides of the box they move.
enum : uint16_t {
  MARK_BELOW = 0x0100,
  MARK_ABOVE = 0x0200,
  MARK_RIGHT = 0x0400,
  MARK_LEFT = 0x0800,
};
inline constexpr uint8_t MarkGlyph(uint16_t kind) {
  return static_cast<uint8_t>(kind & 0xFF);
}
// The list kinds whose marks are drawn as one run of glyphs of their own kinds.
inline constexpr bool DrawsAsOneRun(uint16_t listKind) {
  return listKind == 3 || listKind == 5;
}

// The half size, in device pixels, of a drawn mark.
inline constexpr int32_t kMarkHalfSize = 2;

class CMarkList {
 public:
  // The mark last hit, and two counters of its owner's.
  struct Hit {
    int32_t index = -1;
    uint16_t counters[2] = {0, 0};
  };

  // The group header last passed by a search, and the value it names.
  struct Group {
    int16_t index = -1;
    int32_t value = 0;
  };

  CMarkList() = default;

  uint16_t Count() const { return static_cast<uint16_t>(m_positions.size()); }
  const geometry::PointL* Positions() const { return m_positions.data(); }
  const uint16_t* Kinds() const { return m_kinds.data(); }
  // The list kind: 3 and 5 draw the list as one run; the handle sets keep theirs here.
  uint16_t ListKind() const { return m_listKind; }
  void SetListKind(uint16_t kind) { m_listKind = kind; }
  void SetKind(uint16_t index, uint16_t kind) {
    if (index < Count()) m_kinds[index] = kind;
  }
  geometry::PointL Position(uint16_t index) const;
  uint16_t Kind(uint16_t index) const;
  // Nothing for an index past the marks.
  void SetPosition(uint16_t index, geometry::PointL point);

  uint16_t Flags() const { return m_flags; }
  void SetFlags(uint16_t flags) { m_flags = flags; }
  // Both shown bits set and at least one mark.
  bool IsVisible() const { return (m_flags & MARKLIST_SHOWN) == MARKLIST_SHOWN && Count() > 0; }

  const Hit& CachedHit() const { return m_hit; }
  void SetHit(const Hit& hit) { m_hit = hit; }
  void ResetHit() {
    m_hit = Hit{};
    m_group = Group{};
  }
  const Group& HitGroup() const { return m_group; }

  // Makes room for count marks of the kind at index (the marks behind move up); the address
  // of the first new point, which the caller fills, or null when the list cannot grow (then
  // only the hit cache changed).
  geometry::PointL* InsertMarks(uint16_t index, uint16_t kind, uint16_t count);
  // Removes every mark; the list is marked changed.
  void Clear();
  // The kind of mark index (0 past the marks); the point, when asked for, gets only y for a
  // horizontal guide, only x for a vertical one, else the whole point.
  uint16_t GetPathPointKind(uint16_t index, geometry::PointL* point) const;
  // The mark under the rectangle after start (from the first for -1), -1 when none or while
  // hit testing is off. A glyph other than -1 is preferred: the first mark of that glyph
  // under the rectangle, else the last mark of any glyph under it. Group headers passed are
  // kept in the hit cache.
  int32_t HitTest(int32_t start, const geometry::BoundsL& rect, int16_t glyph);
  // The first mark after start (from the first for -1) whose point lies in the rectangle,
  // edges included; -1 when none.
  int32_t FindMarkInRect(int32_t start, const geometry::BoundsL& rect);
  // Of the box handles and hit-only marks, the one nearest the point (the first of equals),
  // -1 when the list has none; the distance goes to distance when given.
  int32_t FindNearestHandle(geometry::PointL point, int32_t* distance);

  // Inserts count marks of the kind after mark index (before the first for a negative
  // index, at the end for one past the marks); positions may be null (the origin). False,
  // nothing changed, when the list would pass 65535 marks or memory runs out.
  [[nodiscard]] bool InsertAfter(int32_t index, uint16_t kind, const geometry::PointL* positions,
                                 uint16_t count);
  // Removes up to n marks at index; the cached hit is cleared and the list marked changed.
  void RemoveAt(uint16_t index, uint16_t n);

  // Draws mark index inverted on the context (a second call erases it); 1 for an index past
  // the marks.
  int16_t DrawMark(CRenderContext& ctx, uint16_t index) const;

 private:
  std::vector<geometry::PointL> m_positions;
  std::vector<uint16_t> m_kinds;
  uint16_t m_listKind = 0;
  uint16_t m_flags = MARKLIST_HIT_TESTING;
  Hit m_hit;
  Group m_group;
};

// --- Glyphs ------------------------------------------------------------------------------

// One glyph of the strips: its cell's column and row, the cells it spans and its colour index.
struct MarkGlyphEntry {
  uint8_t column;
  uint8_t row;
  uint8_t size;
  uint8_t colour;
};
// The 19 glyphs 0 to MARKGLYPH_LAST.
const MarkGlyphEntry* MarkGlyphTable();

// The handle sizes and the cell unit of each strip, in pixels.
enum : int16_t {
  MARKSIZE_SMALL = 0,
  MARKSIZE_MEDIUM = 1,
  MARKSIZE_LARGE = 2,
};
int16_t MarkCellUnit(int16_t size);
// The module the glyph strips (bitmaps 1 to 3) and the mark cursors load from: the program's.
// Without one nothing loads: no glyph is drawn and the cursors are the system's.
void SetMarkModule(HINSTANCE module);
HINSTANCE GetMarkModule();
// Frees the glyph set and builds one for the handle size; a size outside 0 to 2 is stored and
// leaves no glyph set, so that no glyph is drawn.
void SetMarkSize(int16_t size);
int16_t GetMarkSize();
// The cell unit of the current size in document units, through the context's transform; the
// view sets it before marks are measured or hit.
void SetGlyphUnit(const CRenderContext& ctx);
void SetGlyphUnit(geometry::PointL unit);
geometry::PointL GlyphUnit();
// Whether glyphs are drawn in the colour of their colour index rather than inverted white.
void SetColouredMarks(bool on);
// The screen rectangle guide lines span (device units); all zero takes the desktop's client
// rectangle on the next guide drawn.
void SetMarkScreenRect(const geometry::BoundsL& rect);

// The extent of a glyph placed by the kind's placement bits, around (0, 0).
void MarkGlyphExtent(uint8_t glyph, uint16_t kind, geometry::BoundsL& out);
// The extent of a mark at the point: a horizontal guide spans every x at the point's y, a
// vertical guide every y at its x, a crosshair is the point itself, any other glyph its glyph
// extent. Answers the point's y (0 for a vertical guide).
int32_t GetMarkExtent(uint16_t kind, geometry::PointL point, geometry::BoundsL& out);
// Draws one mark inverted: guides and the crosshair as lines across the screen, a glyph from
// the strip; group headers, hit-only and negative kinds and glyph 0 draw nothing.
void DrawMark(CRenderContext& ctx, uint16_t kind, geometry::PointL point);
void DrawGuideLine(CRenderContext& ctx, geometry::PointL point, bool horizontal);
// Copies the glyphs of count marks inverted onto the context: each mark's kind from kinds, or
// oneKind for all when kinds is null.
void DrawMarkGlyphs(CRenderContext& ctx, const geometry::PointL* points, const uint16_t* kinds,
                    uint16_t oneKind, uint16_t count);
// Draws a shown list inverted: one run of glyphs for the run kinds, else mark by mark (its own
// kind while hit testing is on, else its generic kind).
void DrawMarkList(CRenderContext& ctx, const CMarkList& list);
// Glyphs 2, 3 and 7 to 15 become the generic glyph 3 with the high byte kept; any other kind
// becomes 0.
uint16_t GenericMarkKind(uint16_t kind);

// --- Cursors -----------------------------------------------------------------------------

// The cursors shown over marks, and the crosshair switch.
struct PointerCursorSet {
  HCURSOR defaultCursor = 0;
  HCURSOR sizeVertical = 0;
  HCURSOR sizeHorizontal = 0;
  // Down from the top left, and up from the bottom left.
  HCURSOR sizeDiagonalDown = 0;
  HCURSOR sizeDiagonalUp = 0;
  HCURSOR control = 0;
  HCURSOR anchor = 0;
  HCURSOR centre = 0;
  HCURSOR rotate = 0;
  HCURSOR skewHorizontal = 0;
  HCURSOR skewVertical = 0;
  HCURSOR guideHorizontal = 0;
  HCURSOR guideVertical = 0;
  HCURSOR move = 0;
  // Bit 0: crosshairs are shown.
  uint16_t flags = 0;
};
PointerCursorSet& PointerCursors();
// Loads the set: the system's pointer and resize cursors, the others from the mark module
// (the system's pointer where it has none).
void LoadPointerCursors();
// Destroys the cursors of the mark module; the system's are left alone.
void DestroyPointerCursors();
// The cursor for a mark kind: handles by their sides, the control point, the glyphs with a
// cursor of their own, the guides; the default for anything else.
HCURSOR GetMarkCursor(uint16_t kind, const PointerCursorSet& set);

// A tool's cursor: the handle and the resource it comes from.
struct CursorHolder {
  HCURSOR handle = 0;
  uint16_t resourceId = 0;
};
// Loads the resource from the mark module (the handle 0 without one).
void LoadCursorHandle(CursorHolder& holder);
void DestroyCursorHandle(CursorHolder& holder);

// The marks of a path being reshaped and the context they are shown in. Every operation below
// takes it by pointer: null (no marks kept) changes nothing.
struct ReshapeMarks {
  CMarkList* list = nullptr;
  CRenderContext* ctx = nullptr;
};

// Moves mark index to the point, redrawing it when the marks are shown.
void MoveMark(uint16_t index, geometry::PointL point, ReshapeMarks* marks);
// Erases mark index when shown and removes it.
void RemoveMark(uint16_t index, ReshapeMarks* marks);
// Inserts count marks after mark index (as CMarkList::InsertAfter) and draws them when the
// marks are shown.
[[nodiscard]] bool InsertMarks(int32_t index, uint16_t kind, const geometry::PointL* positions,
                               uint16_t count, ReshapeMarks* marks);

// Whether a mark kind stands for a mark (not -1, not negative, low byte non-zero).
inline bool IsValidMarkKind(uint16_t kind) {
  return (kind & 0x8000) == 0 && (kind & 0xFF) != 0;
}

// Brings the marks on the context to the drawn state asked for: when the drawn bit already
// says so nothing happens, otherwise every mark is drawn once more (which shows or erases
// them) and the bit flips.
void SetMarksDrawn(CRenderContext& ctx, bool drawn, CMarkList& list);

// Hides the marks for a scope in which the list changes, and shows them again at its end.
// Made with enable 0, or while the marks are not drawn, it hides nothing; it still carries
// the list and the context to the operations of the scope.
class CMarkListGuard {
 public:
  CMarkListGuard(CMarkList& list, CRenderContext* ctx, int16_t enable);
  ~CMarkListGuard();
  CMarkListGuard(const CMarkListGuard&) = delete;
  CMarkListGuard& operator=(const CMarkListGuard&) = delete;

  CMarkList& List() const { return m_list; }
  CRenderContext* Context() const { return m_ctx; }
  bool Active() const { return m_active; }

 private:
  CMarkList& m_list;
  CRenderContext* m_ctx;
  bool m_active;
};

}  // namespace graphics
