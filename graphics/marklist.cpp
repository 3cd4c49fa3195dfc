/*
 * Keeps a list of marks as two parallel arrays, positions and kinds, and searches it, draws it and
 * picks the pointer cursor for a mark. Marks are drawn by inversion, so drawing one a second time
 * in the same place erases it; moving, removing and hiding all rest on that. Glyph drawing goes
 * through one program-wide state that holds the module, the mark size, the bitmap strip, the cell
 * size in object units and the screen rectangle. The module must be set before glyphs or the
 * program's own cursors can load, and SetGlyphUnit must run before extents or hit tests mean
 * anything.
 */
#include "graphics/marklist.h"

#include <algorithm>
#include <cmath>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/resources/markids.h"
#include "win/gdi.h"
#include "win/user.h"

namespace graphics {

using geometry::PointL;

// An index past the end gives (0, 0), which a real mark can also have, so callers must check the
// index against Count.
geometry::PointL CMarkList::Position(uint16_t index) const {
  return index < Count() ? m_positions[index] : PointL{0, 0};
}

uint16_t CMarkList::Kind(uint16_t index) const {
  return index < Count() ? m_kinds[index] : 0;
}

void CMarkList::SetPosition(uint16_t index, PointL point) {
  if (index < Count()) m_positions[index] = point;
}

// Inserts count marks of one kind behind index. A negative index means the front and one past the
// end means the end: with 5 marks, index 2 inserts at 3 and index 9 at 5. Without positions the
// new marks start at (0, 0). The positions must not point into this list, since reserving can move
// its storage.
bool CMarkList::InsertAfter(int32_t index, uint16_t kind, const PointL* positions, uint16_t count) {
  if (count == 0) return true;
  const size_t total = m_positions.size() + count;
  // Marks are counted and indexed in 16 bits, so the list must not outgrow 65535.
  if (total > 0xFFFF) return false;
  // Both arrays get their room before either changes, so a failure leaves the list as it was and
  // the two can't end up with different lengths.
  if (!foundation::TryReserve(m_positions, total) || !foundation::TryReserve(m_kinds, total)) {
    return false;
  }
  const size_t at = index < 0 ? 0 : std::min<size_t>(size_t(index) + 1, m_positions.size());
  m_positions.insert(m_positions.begin() + ptrdiff_t(at), count, PointL{0, 0});
  if (positions) std::copy(positions, positions + count, m_positions.begin() + ptrdiff_t(at));
  m_kinds.insert(m_kinds.begin() + ptrdiff_t(at), count, kind);
  // The insertion shifts later indexes, so a remembered hit or group could now name another mark.
  ResetHit();
  m_flags |= MARKLIST_CHANGED;
  return true;
}

void CMarkList::RemoveAt(uint16_t index, uint16_t n) {
  ResetHit();
  if (index < Count()) {
    // Cuts the run at the end of the list: with 5 marks, index 3 and n 4 give end 5, and marks 3
    // and 4 go.
    const size_t end = std::min<size_t>(size_t(index) + n, m_positions.size());
    m_positions.erase(m_positions.begin() + index, m_positions.begin() + ptrdiff_t(end));
    m_kinds.erase(m_kinds.begin() + index, m_kinds.begin() + ptrdiff_t(end));
  }
  m_flags |= MARKLIST_CHANGED;
}

// Inverts one mark on the screen; a second call at the same place takes it off again. The point is
// converted to device space before the half size is added, so the square keeps its pixel size at
// every zoom.
int16_t CMarkList::DrawMark(CRenderContext& ctx, uint16_t index) const {
  if (index >= Count()) return 1;
  PointL p = m_positions[index];
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  // The sums are made in 64 bits so that a point near the end of the 32-bit range can't wrap
  // before it is clamped.
  const geometry::BoundsL box = {geometry::ClampToDevice(int64_t{p.x} - kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.y} - kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.x} + kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.y} + kMarkHalfSize)};
  // The box is already in device coordinates, so the context must not transform it again. The old
  // flags are put back before returning.
  const uint16_t flags = ctx.GetFlags();
  ctx.SetFlags(static_cast<uint16_t>((flags | RCFLAG_DEVICE_COORDS) &
                                     ~(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS)));
  int16_t result;
  if (m_kinds[index] == kControlPointMark) {
    // Control points show as hollow squares, anchors as solid ones.
    // Open, so that only the outline is inverted: each pixel of it once.
    const PointL outline[5] = {{box.left, box.top},
                               {box.right, box.top},
                               {box.right, box.bottom},
                               {box.left, box.bottom},
                               {box.left, box.top}};
    result = ctx.DrawFeedbackPolyline(outline, 5, false);
  } else {
    // The device fills by pixel centres: the far edges one past the square.
    result = ctx.DrawFeedbackRect({box.left, box.top, box.right + 1, box.bottom + 1});
  }
  ctx.SetFlags(flags);
  return result;
}

namespace {

bool Shown(const ReshapeMarks* marks) {
  return marks && marks->list && marks->ctx && marks->list->IsVisible();
}

}  // namespace

// Erases the mark at its old place, moves it and draws it at the new one. The erasing must come
// first, because DrawMark takes the position from the list.
void MoveMark(uint16_t index, PointL point, ReshapeMarks* marks) {
  if (!marks || !marks->list || index >= marks->list->Count()) return;
  // Asked once, so both inversions happen or neither does; a single one would leave a stray mark.
  const bool shown = Shown(marks);
  if (shown) marks->list->DrawMark(*marks->ctx, index);
  marks->list->SetPosition(index, point);
  if (shown) marks->list->DrawMark(*marks->ctx, index);
}

void RemoveMark(uint16_t index, ReshapeMarks* marks) {
  if (!marks || !marks->list || index >= marks->list->Count()) return;
  // Erased while the list still has its position and kind; after RemoveAt the index names the next
  // mark.
  if (Shown(marks)) marks->list->DrawMark(*marks->ctx, index);
  marks->list->RemoveAt(index, 1);
}

bool InsertMarks(int32_t index, uint16_t kind, const PointL* positions, uint16_t count,
                 ReshapeMarks* marks) {
  // Having no list to keep up to date counts as success; false means only that the insertion
  // failed.
  if (!marks || !marks->list) return true;
  if (!marks->list->InsertAfter(index, kind, positions, count)) return false;
  if (Shown(marks)) {
    // Finds the place InsertAfter chose, now that the count includes the new marks. Inserting 2
    // behind index 9 in a list of 5 gives min(10, 7 - 2) = 5.
    const int32_t first =
        index < 0 ? 0 : std::min<int32_t>(index + 1, marks->list->Count() - count);
    for (uint16_t i = 0; i < count; ++i) {
      marks->list->DrawMark(*marks->ctx, static_cast<uint16_t>(first + i));
    }
  }
  return true;
}

// Shows or hides the whole list by inverting each mark once. When the state already matches it
// must do nothing, since another inversion would turn it round. MARKLIST_DRAWN records what is on
// the screen.
void SetMarksDrawn(CRenderContext& ctx, bool drawn, CMarkList& list) {
  const bool now = (list.Flags() & MARKLIST_DRAWN) != 0;
  if (now == drawn) return;
  for (uint16_t i = 0; i < list.Count(); ++i) list.DrawMark(ctx, i);
  list.SetFlags(static_cast<uint16_t>(list.Flags() ^ MARKLIST_DRAWN));
}

// Takes the marks off the screen for the guard's lifetime, but only if they were drawn, so the
// destructor never shows a list that was hidden before. The list and the context must outlive the
// guard.
CMarkListGuard::CMarkListGuard(CMarkList& list, CRenderContext* ctx, int16_t enable)
    : m_list(list), m_ctx(ctx), m_active(enable && ctx && (list.Flags() & MARKLIST_DRAWN)) {
  if (m_active) SetMarksDrawn(*m_ctx, false, m_list);
}

CMarkListGuard::~CMarkListGuard() {
  // Draws the list as it is now, so marks moved or added while the guard was active appear at
  // their new places.
  if (m_active) SetMarksDrawn(*m_ctx, true, m_list);
}

}  // namespace graphics

// --- The list's searches -------------------------------------------------------------------

namespace graphics {

using geometry::BoundsL;

namespace {

// Both rectangles normalised; shared edges count as overlap.
bool Meets(const BoundsL& a, const BoundsL& b) {
  // Counting shared edges matters for guides, whose extents in HitTest have no height or no width
  // and would otherwise never meet a rectangle.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsGroupHeader(uint16_t kind) {
  return kind == kMarkGroupHeader;
}

}  // namespace

// Inserts before index, while InsertAfter inserts behind one: index 0 becomes -1, the front. The
// result points at the first new mark, all of them at (0, 0) for the caller to fill in, and holds
// only until the list next changes. Null means failure, but also a count of 0.
PointL* CMarkList::InsertMarks(uint16_t index, uint16_t kind, uint16_t count) {
  ResetHit();
  const uint16_t at = std::min(index, Count());
  if (!InsertAfter(int32_t(at) - 1, kind, nullptr, count)) return nullptr;
  return count ? &m_positions[at] : nullptr;
}

void CMarkList::Clear() {
  m_positions.clear();
  m_kinds.clear();
  ResetHit();
  m_flags |= MARKLIST_CHANGED;
}

uint16_t CMarkList::GetPathPointKind(uint16_t index, PointL* point) const {
  if (index >= Count()) return 0;
  const uint16_t kind = m_kinds[index];
  if (point) {
    // A horizontal guide fixes only y, so the caller's x stays as it was; a vertical one likewise
    // fixes only x.
    if (kind == MARKGLYPH_GUIDE_H) {
      point->y = m_positions[index].y;
    } else if (kind == MARKGLYPH_GUIDE_V) {
      point->x = m_positions[index].x;
    } else {
      *point = m_positions[index];
    }
  }
  return kind;
}

// Finds a mark whose extent meets rect. A start of -1 begins afresh; passing the last result goes
// on behind it and keeps the group found so far. A glyph of -1 takes the first hit. Any other
// glyph is a preference: the search runs on until that glyph is hit, and failing that returns the
// last hit of another glyph. With hits at 2 and 5, asking for the glyph of 5 gives 5.
int32_t CMarkList::HitTest(int32_t start, const BoundsL& rect, int16_t glyph) {
  if (!(m_flags & MARKLIST_HIT_TESTING)) return -1;
  int32_t i = start + 1;
  if (start < 0) {
    ResetHit();
    i = 0;
  }
  int32_t result = -1;
  for (; i < Count(); ++i) {
    const uint16_t kind = m_kinds[size_t(i)];
    const PointL p = m_positions[size_t(i)];
    if (IsGroupHeader(kind)) {
      // A group header is never a hit itself; its index and x are kept as the group of the marks
      // behind it.
      m_group = {static_cast<int16_t>(i), p.x};
      continue;
    }
    if ((kind & 0x8000) || MarkGlyph(kind) == MARKGLYPH_NONE) continue;
    BoundsL extent;
    if (MarkGlyph(kind) == MARKGLYPH_GUIDE_H) {
      // The guide takes its width from rect, so only its y decides whether it is hit.
      extent = {rect.left, p.y, rect.right, p.y};
    } else if (MarkGlyph(kind) == MARKGLYPH_GUIDE_V) {
      extent = {p.x, rect.top, p.x, rect.bottom};
    } else {
      GetMarkExtent(kind, p, extent);
    }
    if (!Meets(extent, rect)) continue;
    result = i;
    if (glyph == -1 || glyph == MarkGlyph(kind)) break;
  }
  return result;
}

// Unlike HitTest, this tests the bare position, edges included, needs no flag and passes over no
// kind but group headers. A start below 0 searches from the first mark.
int32_t CMarkList::FindMarkInRect(int32_t start, const BoundsL& rect) {
  for (int32_t i = start < 0 ? 0 : start + 1; i < Count(); ++i) {
    const PointL p = m_positions[size_t(i)];
    if (IsGroupHeader(m_kinds[size_t(i)])) {
      m_group = {static_cast<int16_t>(i), p.x};
      continue;
    }
    if (p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom) return i;
  }
  return -1;
}

// Finds the nearest handle or hit-only mark by squared distance and takes one square root at the
// end. Of equally near marks the first wins. The distance is cut to a whole number, so offsets of
// 1 and 1 give 1, and it is 0 when nothing is found, so the result must be checked first.
int32_t CMarkList::FindNearestHandle(PointL point, int32_t* distance) {
  // Larger than any squared distance: offsets of up to 2^32 on both axes give about 3.7e19.
  double best = 3.4028234663852886e38;
  int32_t found = -1;
  Group group;
  Group winner;
  for (int32_t i = 0; i < Count(); ++i) {
    const uint16_t kind = m_kinds[size_t(i)];
    const PointL p = m_positions[size_t(i)];
    if (IsGroupHeader(kind)) {
      group = {static_cast<int16_t>(i), p.x};
      continue;
    }
    if (MarkGlyph(kind) != MARKGLYPH_HANDLE && MarkGlyph(kind) != MARKGLYPH_HIT_ONLY) continue;
    const double dx = double(p.x) - double(point.x);
    const double dy = double(p.y) - double(point.y);
    const double d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      found = i;
      winner = group;
    }
  }
  // The group is set only for a winner, so a search that finds nothing leaves the former group
  // alone.
  if (found >= 0) m_group = winner;
  if (distance) {
    *distance = found < 0 ? 0 : geometry::TruncToLong(std::sqrt(best));
  }
  return found;
}

// --- Glyphs --------------------------------------------------------------------------------

namespace {

// Indexed by glyph number, so the rows must keep the order of the MARKGLYPH values. Columns and
// rows count cells, not pixels, which lets one table serve the strips of every mark size.
constexpr MarkGlyphEntry kGlyphTable[MARKGLYPH_LAST + 1] = {
    {3, 3, 1, 0}, {0, 1, 1, 1}, {1, 1, 1, 1}, {3, 2, 1, 0}, {0, 0, 1, 2},
    {1, 0, 1, 1}, {2, 0, 2, 1}, {0, 2, 1, 1}, {0, 3, 1, 1}, {1, 3, 1, 1},
    {1, 2, 1, 1}, {2, 3, 1, 1}, {2, 2, 1, 1}, {4, 0, 1, 1}, {4, 1, 1, 1},
    {4, 2, 1, 1}, {5, 0, 1, 2}, {5, 1, 1, 2}, {5, 2, 1, 2},
};

// The glyph set of the current handle size: the strip it loads on first use and the colour of
// its clear bits.
struct GlyphSet {
  // Set once the resource and cell size are known; the strip itself may still be unloaded.
  bool built = false;
  bool loaded = false;
  uint16_t resourceId = 0;
  // Pixels per cell, with 0 for a set not chosen yet and -1 for a size that has none.
  int16_t cellUnit = 0;
  HBITMAP strip = 0;
  COLORREF glyphColour = 0;
};

struct MarkDrawing {
  HINSTANCE module = 0;
  int16_t size = MARKSIZE_SMALL;
  GlyphSet set;
  // The size of one cell in object units, as left by the last SetGlyphUnit. Extents depend on it,
  // drawing does not.
  PointL unit = {0, 0};
  bool coloured = false;
  // All zero means not known yet; DrawGuideLine then takes the desktop's rectangle.
  BoundsL screen = {0, 0, 0, 0};
};

MarkDrawing& Drawing() {
  static MarkDrawing drawing;
  return drawing;
}

void FreeGlyphSet(GlyphSet& set) {
  if (set.strip) DeleteObject(set.strip);
  set = GlyphSet{};
}

GlyphSet& CurrentGlyphSet() {
  MarkDrawing& d = Drawing();
  // The first use builds the set of the size the program starts with.
  if (!d.set.built && d.size >= MARKSIZE_SMALL && d.size <= MARKSIZE_LARGE && d.set.cellUnit == 0) {
    SetMarkSize(d.size);
  }
  return d.set;
}

// The ink of a glyph's set bits: white inverts; coloured marks take their colour index's.
COLORREF GlyphInk(uint8_t colourIndex) {
  // The ink is combined with the screen by exclusive or, so it is not the colour seen: over white,
  // yellow ink shows blue and cyan ink shows red.
  if (!Drawing().coloured) return RGB(255, 255, 255);
  switch (colourIndex) {
    case 1:
      return RGB(255, 255, 0);
    case 2:
      return RGB(0, 255, 255);
    default:
      return RGB(255, 255, 255);
  }
}

int32_t Offset(int32_t base, int64_t delta) {
  return geometry::ClampToLong(int64_t{base} + delta);
}

}  // namespace

const MarkGlyphEntry* MarkGlyphTable() {
  return kGlyphTable;
}

// The cell includes one pixel that is not drawn, so the glyphs measure 5, 9 and 13 pixels. These
// odd sizes have a middle pixel to centre on the point.
int16_t MarkCellUnit(int16_t size) {
  switch (size) {
    case MARKSIZE_SMALL:
      return 6;
    case MARKSIZE_MEDIUM:
      return 10;
    case MARKSIZE_LARGE:
      return 14;
    default:
      return 0;
  }
}

void SetMarkModule(HINSTANCE module) {
  MarkDrawing& d = Drawing();
  d.module = module;
  // A strip loaded from the module before loads again from the new one.
  if (d.set.strip) DeleteObject(d.set.strip);
  // Only the strip is forgotten; the size and resource id stay, so the next drawing loads the same
  // strip from the new module.
  d.set.strip = 0;
  d.set.loaded = false;
}

HINSTANCE GetMarkModule() {
  return Drawing().module;
}

// Changes the glyph set; its strip loads at the next drawing. Glyphs on the screen should be
// erased beforehand, since the new size would not cancel the old pixels. The cell size in object
// units is not updated, so SetGlyphUnit has to follow.
void SetMarkSize(int16_t size) {
  MarkDrawing& d = Drawing();
  FreeGlyphSet(d.set);
  d.size = size;
  const int16_t unit = MarkCellUnit(size);
  if (unit == 0) {
    d.set.cellUnit = -1;  // no set: nothing is drawn, and the first use builds none
    return;
  }
  d.set.built = true;
  d.set.resourceId = static_cast<uint16_t>(size + 1);
  d.set.cellUnit = unit;
}

int16_t GetMarkSize() {
  return Drawing().size;
}

void SetGlyphUnit(const CRenderContext& ctx) {
  const int16_t unit = CurrentGlyphSet().cellUnit;
  // Without a usable set the unit becomes 0, and glyph extents shrink to the mark's point.
  PointL v = {unit > 0 ? unit : 0, unit > 0 ? unit : 0};
  ctx.Transform().DeviceToObjectVectors(&v, 1);
  // A transform that flips an axis gives a negative length, but extents need a positive one.
  // Negating in 64 bits keeps the lowest 32-bit value from overflowing.
  SetGlyphUnit({v.x < 0 ? geometry::ClampToLong(-int64_t{v.x}) : v.x,
                v.y < 0 ? geometry::ClampToLong(-int64_t{v.y}) : v.y});
}

void SetGlyphUnit(PointL unit) {
  Drawing().unit = unit;
}

PointL GlyphUnit() {
  return Drawing().unit;
}

void SetColouredMarks(bool on) {
  Drawing().coloured = on;
}

void SetMarkScreenRect(const BoundsL& rect) {
  Drawing().screen = rect;
}

void MarkGlyphExtent(uint8_t glyph, uint16_t kind, BoundsL& out) {
  // Glyphs past the table (the hit-only mark among them) measure one cell.
  const int64_t m = glyph <= MARKGLYPH_LAST ? kGlyphTable[glyph].size : 1;
  const PointL unit = Drawing().unit;
  const int64_t w = m * unit.x;
  const int64_t h = m * unit.y;
  // The extent is relative to the mark's point. With a width of 6, a centred glyph spans -3 to 3,
  // one to the right 0 to 6 and one to the left -6 to 0. MARK_RIGHT wins if both bits are set.
  const int64_t x = (kind & MARK_RIGHT) ? 0 : (kind & MARK_LEFT) ? -w : -(w / 2);
  const int64_t y = (kind & MARK_BELOW) ? 0 : (kind & MARK_ABOVE) ? -h : -(h / 2);
  out = {geometry::ClampToLong(x), geometry::ClampToLong(y), geometry::ClampToLong(x + w),
         geometry::ClampToLong(y + h)};
}

// Gives the mark's extent in object coordinates. Guides cover the whole coordinate range along
// their line and the crosshair only its point. The return value is the point's y, except for a
// vertical guide, which gives 0.
int32_t GetMarkExtent(uint16_t kind, PointL point, BoundsL& out) {
  switch (MarkGlyph(kind)) {
    case MARKGLYPH_GUIDE_H:
      out = {geometry::kMinCoord, point.y, geometry::kMaxCoord, point.y};
      return point.y;
    case MARKGLYPH_GUIDE_V:
      out = {point.x, geometry::kMinCoord, point.x, geometry::kMaxCoord};
      return 0;
    case MARKGLYPH_CROSSHAIR:
      out = {point.x, point.y, point.x, point.y};
      return point.y;
    default: {
      BoundsL glyph;
      MarkGlyphExtent(MarkGlyph(kind), kind, glyph);
      out = {Offset(point.x, glyph.left), Offset(point.y, glyph.top), Offset(point.x, glyph.right),
             Offset(point.y, glyph.bottom)};
      return point.y;
    }
  }
}

void DrawGuideLine(CRenderContext& ctx, PointL point, bool horizontal) {
  MarkDrawing& d = Drawing();
  // The desktop's size is looked up once and kept, until SetMarkScreenRect replaces it; an
  // all-zero rectangle makes it be looked up again.
  if (d.screen.left == 0 && d.screen.top == 0 && d.screen.right == 0 && d.screen.bottom == 0) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &client);
    d.screen = {client.left, client.top, client.right, client.bottom};
  }
  PointL corners[2] = {{d.screen.left, d.screen.top}, {d.screen.right, d.screen.bottom}};
  ctx.Transform().DeviceToObjectPoints(corners, 2);
  PointL line[2];
  if (horizontal) {
    // The line is given in object coordinates, where a flipped axis can swap the two corners,
    // hence the minimum and maximum.
    line[0] = {std::min(corners[0].x, corners[1].x), point.y};
    line[1] = {std::max(corners[0].x, corners[1].x), point.y};
  } else {
    line[0] = {point.x, std::min(corners[0].y, corners[1].y)};
    line[1] = {point.x, std::max(corners[0].y, corners[1].y)};
  }
  ctx.DrawFeedbackPolyline(line, 2, false);
}

void DrawMarkGlyphs(CRenderContext& ctx, const PointL* points, const uint16_t* kinds,
                    uint16_t oneKind, uint16_t count) {
  GlyphSet& set = CurrentGlyphSet();
  if (!set.built || !points || count == 0) return;
  // The strip loads on first use. Without a module or the bitmap nothing is drawn, and the next
  // call tries again.
  if (!set.loaded) {
    if (!Drawing().module) return;
    set.strip = LoadBitmap(Drawing().module, MAKEINTRESOURCE(set.resourceId));
    if (!set.strip) return;
    set.loaded = true;
    set.glyphColour = RGB(0, 0, 0);
  }
  HDC dc = ctx.GetDC();
  if (!dc) return;
  // One mark is always drawn; a run only where it can show, inside the clip widened by more
  // than the largest glyph.
  BoundsL clip = ctx.GetClipRectDevice();
  // An empty or all-zero clip rectangle is taken as no limit, so the marks are then all tried.
  const bool clipped = count >= 2 && !geometry::IsRectEmptyL(clip) &&
                       !(clip.left == 0 && clip.top == 0 && clip.right == 0 && clip.bottom == 0);
  if (clipped) clip = {clip.left - 13, clip.top - 13, clip.right + 13, clip.bottom + 13};
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = SelectObject(source, set.strip);
  // When a monochrome strip is copied, clear bits take the text colour and set bits the background
  // colour. With SRCINVERT, black leaves the screen as it is, so only the set bits show.
  const COLORREF oldText = SetTextColor(dc, set.glyphColour);
  const COLORREF oldBack = GetBkColor(dc);
  ctx.Transform().UpdateMatrices();
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t kind = kinds ? kinds[i] : oneKind;
    const uint8_t glyph = MarkGlyph(kind);
    // Glyphs past the strip (guides, the crosshair, the hit-only mark) have no cell.
    if ((kind & 0x8000) || glyph == MARKGLYPH_NONE || glyph > MARKGLYPH_LAST) continue;
    PointL p = points[i];
    ctx.Transform().ObjectToDevicePoints(&p, 1);
    if (clipped && (p.x < clip.left || p.x > clip.right || p.y < clip.top || p.y > clip.bottom)) {
      continue;
    }
    if (!geometry::IsInDeviceRange(p)) continue;
    const MarkGlyphEntry& entry = kGlyphTable[glyph];
    // Leaves out the cell's last pixel: a cell of 6 draws 5, and a glyph two cells wide 11.
    const int32_t size = set.cellUnit * entry.size - 1;
    // For p.x = 100 and size 5, a centred glyph covers 98 to 102, one to the right 101 to 105 and
    // one to the left 95 to 99; the side placements leave the point's own pixel free.
    const int32_t x = (kind & MARK_RIGHT)  ? p.x + 1
                      : (kind & MARK_LEFT) ? p.x - size
                                           : p.x - size / 2;
    const int32_t y = (kind & MARK_BELOW)   ? p.y + 1
                      : (kind & MARK_ABOVE) ? p.y - size
                                            : p.y - size / 2;
    SetBkColor(dc, GlyphInk(entry.colour));
    BitBlt(dc, x, y, size, size, source, entry.column * set.cellUnit, entry.row * set.cellUnit,
           SRCINVERT);
  }
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  // The strip must be out of the memory DC before that is deleted, as it is kept for later
  // drawings.
  SelectObject(source, old);
  DeleteDC(source);
}

// Sends one mark to the drawing its glyph needs: guides and the crosshair become lines across the
// screen, others a cell of the strip. Hit-only marks and kinds with the top bit set draw nothing.
void DrawMark(CRenderContext& ctx, uint16_t kind, PointL point) {
  if (kind & 0x8000) return;
  switch (MarkGlyph(kind)) {
    case MARKGLYPH_NONE:
    case MARKGLYPH_HIT_ONLY:
      return;
    case MARKGLYPH_GUIDE_H:
      DrawGuideLine(ctx, point, true);
      return;
    case MARKGLYPH_GUIDE_V:
      DrawGuideLine(ctx, point, false);
      return;
    case MARKGLYPH_CROSSHAIR:
      DrawGuideLine(ctx, point, true);
      DrawGuideLine(ctx, point, false);
      return;
    default:
      DrawMarkGlyphs(ctx, &point, nullptr, kind, 1);
  }
}

void DrawMarkList(CRenderContext& ctx, const CMarkList& list) {
  if (!(list.Flags() & 0x0002) || list.Count() == 0) return;
  const int16_t mode = ctx.RasterOp();
  // This pen mode undoes itself when the same line is drawn twice, as the glyphs' exclusive or
  // does, so a second call erases the list. The former mode is restored at the end.
  ctx.SetRasterOp(R2_NOTXORPEN);
  if (DrawsAsOneRun(list.ListKind())) {
    DrawMarkGlyphs(ctx, list.Positions(), list.Kinds(), 0, list.Count());
  } else {
    // Lists without hit testing show their marks through GenericMarkKind instead of with their own
    // glyphs.
    const bool ownKinds = (list.Flags() & MARKLIST_HIT_TESTING) != 0;
    for (uint16_t i = 0; i < list.Count(); ++i) {
      const uint16_t kind = ownKinds ? list.Kind(i) : GenericMarkKind(list.Kind(i));
      DrawMark(ctx, kind, list.Position(i));
    }
  }
  ctx.SetRasterOp(mode);
}

// Swaps the glyph for the generic one and keeps the high byte, and with it the placement bits.
// Only glyphs 2, 3 and 7 to 15 have a generic form; the rest give 0.
uint16_t GenericMarkKind(uint16_t kind) {
  if (kind & 0x8000) return 0;
  const uint8_t glyph = MarkGlyph(kind);
  if (glyph == 2 || glyph == 3 || (glyph >= 7 && glyph <= 15)) {
    return static_cast<uint16_t>((kind & 0xFF00) | MARKGLYPH_GENERIC);
  }
  return 0;
}

// --- Cursors -------------------------------------------------------------------------------

namespace {

HCURSOR OwnCursor(uint16_t id) {
  // Without a module the cursor is null, and GetMarkCursor then falls back to the default.
  HINSTANCE module = Drawing().module;
  HCURSOR cursor = module ? LoadCursor(module, MAKEINTRESOURCE(id)) : 0;
  return cursor;
}

}  // namespace

PointerCursorSet& PointerCursors() {
  static PointerCursorSet set;
  return set;
}

// Fills the shared set, releasing the program's own cursors from an earlier call first.
// SetMarkModule must come before it, or only the system cursors load.
void LoadPointerCursors() {
  PointerCursorSet& set = PointerCursors();
  DestroyPointerCursors();
  set.defaultCursor = LoadCursor(0, IDC_ARROW);
  set.sizeVertical = LoadCursor(0, IDC_SIZENS);
  set.sizeHorizontal = LoadCursor(0, IDC_SIZEWE);
  set.sizeDiagonalDown = LoadCursor(0, IDC_SIZENWSE);
  set.sizeDiagonalUp = LoadCursor(0, IDC_SIZENESW);
  set.control = OwnCursor(IDC_MARK_CONTROL);
  set.anchor = OwnCursor(IDC_MARK_ANCHOR);
  set.centre = OwnCursor(IDC_MARK_CENTRE);
  set.rotate = OwnCursor(IDC_MARK_ROTATE);
  set.skewHorizontal = OwnCursor(IDC_MARK_SKEW_H);
  set.skewVertical = OwnCursor(IDC_MARK_SKEW_V);
  set.guideHorizontal = OwnCursor(IDC_MARK_GUIDE_H);
  set.guideVertical = OwnCursor(IDC_MARK_GUIDE_V);
  set.move = OwnCursor(IDC_MARK_MOVE);
}

void DestroyPointerCursors() {
  PointerCursorSet& set = PointerCursors();
  // Only the cursors from the program's module are listed; the arrow and sizing cursors belong to
  // the system. Clearing the handles lets a second call pass without effect.
  for (HCURSOR* own : {&set.control, &set.anchor, &set.centre, &set.rotate, &set.skewHorizontal,
                       &set.skewVertical, &set.guideHorizontal, &set.guideVertical, &set.move}) {
    if (*own) DestroyCursor(*own);
    *own = 0;
  }
}

HCURSOR GetMarkCursor(uint16_t kind, const PointerCursorSet& set) {
  // A cursor the set lacks (no module) falls back to the default.
  auto pick = [&set](HCURSOR cursor) { return cursor ? cursor : set.defaultCursor; };
  if (kind & 0x8000) return set.defaultCursor;
  switch (MarkGlyph(kind)) {
    case MARKGLYPH_END_POINT:
    case MARKGLYPH_HANDLE:
      // The placement bits tell which side or corner a handle sits on: top left and bottom right
      // share one diagonal, the other two corners the other. No bits means the control cursor, and
      // contradictory ones such as left with right give the default.
      switch (kind & 0x0F00) {
        case MARK_BELOW:
        case MARK_ABOVE:
          return pick(set.sizeVertical);
        case MARK_RIGHT:
        case MARK_LEFT:
          return pick(set.sizeHorizontal);
        case MARK_RIGHT | MARK_BELOW:
        case MARK_LEFT | MARK_ABOVE:
          return pick(set.sizeDiagonalDown);
        case MARK_RIGHT | MARK_ABOVE:
        case MARK_LEFT | MARK_BELOW:
          return pick(set.sizeDiagonalUp);
        case 0:
          return pick(set.control);
        default:
          return set.defaultCursor;
      }
    case MARKGLYPH_CONTROL:
      return pick(set.control);
    case MARKGLYPH_ANCHOR:
      return pick(set.anchor);
    case MARKGLYPH_CENTRE:
      return pick(set.centre);
    case MARKGLYPH_ROTATE_TL:
    case MARKGLYPH_ROTATE_TR:
    case MARKGLYPH_ROTATE_BR:
    case MARKGLYPH_ROTATE_BL:
      return pick(set.rotate);
    case MARKGLYPH_SKEW_H:
      return pick(set.skewHorizontal);
    case MARKGLYPH_SKEW_V:
      return pick(set.skewVertical);
    case MARKGLYPH_GUIDE_H:
      return pick(set.guideHorizontal);
    case MARKGLYPH_GUIDE_V:
      return pick(set.guideVertical);
    default:
      return set.defaultCursor;
  }
}

// The holder's resourceId must be set beforehand; without a module the handle becomes 0.
void LoadCursorHandle(CursorHolder& holder) {
  HINSTANCE module = Drawing().module;
  holder.handle = module ? LoadCursor(module, MAKEINTRESOURCE(holder.resourceId)) : 0;
}

void DestroyCursorHandle(CursorHolder& holder) {
  if (holder.handle) DestroyCursor(holder.handle);
  // Cleared so that a repeated call doesn't destroy the same cursor twice.
  holder.handle = 0;
}

}  // namespace graphics
