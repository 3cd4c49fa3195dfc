/*
 * Keeps the tools' cursors for the run and chooses which one a tool shows. The tables hold a
 * handle and a resource id for each cursor; ToolCursor loads a handle when it is first asked for,
 * and DestroyToolCursors goes through them all at the end. The choosing functions start from a
 * common cursor and replace it according to the hit, the drag or the mode. They take their own
 * cursors through HolderOr, which loads nothing, so a holder without a handle leaves the fallback
 * in place.
 */
#include "tools/toolcursors.h"

#include <iterator>

#include "tools/pathtools.h"
#include "tools/polygontool.h"
#include "tools/runstate.h"
#include "tools/shapetools.h"

namespace tools {

namespace {

using graphics::CursorHolder;

struct Table {
  CursorHolder* entries;
  size_t count;
};

// What this file keeps for the run, in the program's state.
struct ToolCursorsKept : framework::CStatePart {
  // ShapeModeCursor picks entries by position, so inserting one would shift the cursors of the
  // modes behind it. Entry 8, for example, is resource 1014, the diameter circle's.
  CursorHolder shape[13] = {{0, 1010}, {0, 1013}, {0, 1016}, {0, 1025}, {0, 1021},
                            {0, 1020}, {0, 1019}, {0, 1024}, {0, 1014}, {0, 1026},
                            {0, 1018}, {0, 1032}, {0, 1031}};
  CursorHolder dimension[3] = {{0, 1060}, {0, 1061}, {0, 1062}};
  CursorHolder line[5] = {{0, 1009}, {0, 1030}, {0, 1028}, {0, 1029}, {0, 1017}};
  CursorHolder pointEdit[6] = {{0, 1068}, {0, 1067}, {0, 1071}, {0, 1069}, {0, 1072}, {0, 1070}};
  CursorHolder curve[6] = {{0, 1011}, {0, 1022}, {0, 1012}, {0, 1027}, {0, 1015}, {0, 1023}};
  // Entry 0 is the general reshape tool's own, which has no cursor of its own.
  CursorHolder reshape[6] = {{0, 0}, {0, 1044}, {0, 1045}, {0, 1046}, {0, 1047}, {0, 1048}};
  // Indexed by ToolCursorFamily, so the rows must stand in the order of its values. They point at
  // the arrays of this same object; a copy of the struct would still lead to the first one's
  // entries.
  const Table tables[size_t(ToolCursorFamily::kCount)] = {
      {shape, std::size(shape)}, {dimension, std::size(dimension)},
      {line, std::size(line)},   {pointEdit, std::size(pointEdit)},
      {curve, std::size(curve)}, {reshape, std::size(reshape)},
  };
};

ToolCursorsKept& Kept() {
  return RunState<ToolCursorsKept>(RunPart::kToolCursors);
}

}  // namespace

CursorHolder* ToolCursorTable(ToolCursorFamily family, size_t* count) {
  // kCount itself is already out of range and gives null with a count of 0. The caller may pass a
  // null count when it needs only the table.
  if (size_t(family) >= std::size(Kept().tables)) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = Kept().tables[size_t(family)].count;
  return Kept().tables[size_t(family)].entries;
}

// The result points into the kept table, so a handle loaded through it is there for the next
// caller. An entry past the end gives null: the dimension family has three, so entry 3 does.
CursorHolder* ToolCursorEntry(ToolCursorFamily family, size_t entry) {
  size_t count = 0;
  CursorHolder* table = ToolCursorTable(family, &count);
  return table && entry < count ? &table[entry] : nullptr;
}

HCURSOR ToolCursor(ToolCursorFamily family, size_t entry) {
  CursorHolder* holder = ToolCursorEntry(family, entry);
  // Entry 0 of the reshape family has resource id 0 and ends here without an attempt to load.
  if (!holder || !holder->resourceId) return 0;
  // If loading leaves the handle at 0, the caller gets 0 and the next request tries again.
  if (!holder->handle) graphics::LoadCursorHandle(*holder);
  return holder->handle;
}

// Gives the holder and not a loaded cursor: its handle may still be 0. A mode without an entry
// gives null.
CursorHolder* ShapeModeCursor(uint16_t modeId) {
  switch (modeId) {
    // This arc's cursor is kept in the line table (resource 1009), apart from the three-point
    // arc's.
    case MODE_QUARTER_ARC:
      return ToolCursorEntry(ToolCursorFamily::kLine, 0);
    case MODE_THREE_POINT_ARC:
      return ToolCursorEntry(ToolCursorFamily::kShape, 0);
    case MODE_THREE_POINT_CIRCLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 1);
    case MODE_HEIGHT_WIDTH_ELLIPSE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 2);
    case MODE_HEIGHT_WIDTH_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 3);
    case MODE_DIAMETER_CIRCLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 8);
    case MODE_DIAGONAL_ELLIPSE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 9);
    case MODE_PIE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 10);
    case MODE_DIAGONAL_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 11);
    case MODE_SINGLE_SIDE_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 12);
    case MODE_SINGLE_SIDE_POLYGON:
      return ToolCursorEntry(ToolCursorFamily::kShape, 4);
    case MODE_TO_SIDE_POLYGON:
      return ToolCursorEntry(ToolCursorFamily::kShape, 5);
    case MODE_TO_CORNER_POLYGON:
      return ToolCursorEntry(ToolCursorFamily::kShape, 6);
    case MODE_STAR_POLYGON:
      return ToolCursorEntry(ToolCursorFamily::kShape, 7);
    case MODE_LINE:
      return ToolCursorEntry(ToolCursorFamily::kLine, 1);
    case MODE_PARABOLA:
      return ToolCursorEntry(ToolCursorFamily::kLine, 2);
    case MODE_PARALLEL_LINE:
      return ToolCursorEntry(ToolCursorFamily::kLine, 3);
    case MODE_PERPENDICULAR_LINE:
      return ToolCursorEntry(ToolCursorFamily::kLine, 4);
    case MODE_BEZIER:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 0);
    case MODE_CURVED_LINE:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 1);
    case MODE_BSPLINE:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 2);
    case MODE_FREEHAND:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 3);
    case MODE_IRREGULAR_POLYGON:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 4);
    case MODE_JOINTED_LINE:
      return ToolCursorEntry(ToolCursorFamily::kCurve, 5);
    default:
      return nullptr;
  }
}

void DestroyToolCursors() {
  // Entries that were never loaded are passed on too, among them the reshape entry without a
  // resource.
  for (const Table& table : Kept().tables)
    for (size_t i = 0; i < table.count; ++i) graphics::DestroyCursorHandle(table.entries[i]);
}

namespace {

// The edges count as inside. The sides must be in order: with left 50 and right 10 no point is
// inside.
bool Inside(const geometry::BoundsL& r, geometry::PointL p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

HCURSOR HolderOr(const graphics::CursorHolder& holder, HCURSOR fallback) {
  return holder.handle ? holder.handle : fallback;
}

// True means that a hit has settled the matter, even if the cursor stayed the same; ModeToolCursor
// then leaves its mode cursors aside.
bool ReplaceHitCursor(HCURSOR& cursor, const framework::GuideHitState& hit,
                      const HitCursorVariants& variants) {
  // A snap point goes before a mark when both are hit.
  if (hit.snapPointHit) {
    cursor = HolderOr(variants.snap, cursor);
    return true;
  }
  if (hit.markIndex == -1) return false;
  // Over a mark only the control cursor is exchanged. The test for null keeps a missing cursor
  // from matching a control cursor that is null as well.
  if (cursor && cursor == graphics::PointerCursors().control)
    cursor = HolderOr(variants.controlMark, cursor);
  return true;
}

HCURSOR ModeToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                       const HitCursorVariants& variants, uint8_t mode,
                       const graphics::CursorHolder (&modeHolders)[3]) {
  if (ReplaceHitCursor(common, hit, variants)) return common;
  // Only the low four bits choose: mode 0x12 gives 2 and so modeHolders[1], while 0x10 gives 0 and
  // keeps the common cursor.
  const uint8_t kind = mode & 0x0F;
  if (kind >= 1 && kind <= 3) return HolderOr(modeHolders[kind - 1], common);
  return common;
}

HCURSOR StateFlagToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                            uint16_t inputFlags, int16_t state, const geometry::BoundsL& rect,
                            geometry::PointL tracked, const graphics::CursorHolder (&holders)[2]) {
  // During a drag the state alone decides, and neither the marks nor the rectangle are looked at.
  if (inputFlags & framework::INPUT_DRAGGING) return HolderOr(holders[state == 1 ? 0 : 1], common);
  if (hit.markIndex != -1) return common;
  return HolderOr(holders[Inside(rect, tracked) ? 0 : 1], common);
}

HCURSOR SecondCursorToolCursor(HCURSOR common, uint16_t inputFlags,
                               const graphics::CursorHolder& own) {
  return (inputFlags & framework::INPUT_ENABLED) ? HolderOr(own, common) : common;
}

int16_t SecondCursorToolAvailable(int16_t isCurrent, int16_t optionBit) {
  return (isCurrent || optionBit) ? 1 : 0;
}

HCURSOR PointListToolCursor(HCURSOR common, framework::GuideHitState& hit, uint16_t inputFlags,
                            graphics::CMarkList* const* lists, int count, geometry::PointL& anchor,
                            PointListCursor& cursors, int* hitList, int32_t* hitIndex) {
  // A drag keeps the cursor of the last hover. hitList and hitIndex are left untouched, so they
  // still name the point found before the drag.
  if (inputFlags & framework::INPUT_DRAGGING) return cursors.kept ? cursors.kept : common;
  *hitList = -1;
  *hitIndex = -1;
  const geometry::BoundsL near = {anchor.x - kPointListTolerance, anchor.y - kPointListTolerance,
                                  anchor.x + kPointListTolerance, anchor.y + kPointListTolerance};
  HCURSOR cursor = common;
  // The first list with a hit ends the search, so the order of the lists is their precedence.
  for (int i = 0; i < count && *hitIndex < 0; ++i) {
    graphics::CMarkList* list = lists[i];
    if (!list || list->Count() == 0) continue;
    const int32_t found = list->HitTest(-1, near, -1);
    // The index is cut to 16 bits below: 65536 would turn into 0 and name the wrong point, so such
    // a hit is passed over.
    if (found < 0 || found > 0xFFFF) continue;
    *hitList = i;
    *hitIndex = found;
  }
  if (*hitIndex >= 0) {
    // The caller's hit state is cleared, so that the list's point replaces a mark or snap point
    // found earlier.
    hit.markIndex = -1;
    hit.snapPointHit = 0;
    const uint16_t kind =
        lists[*hitList]->GetPathPointKind(static_cast<uint16_t>(*hitIndex), &anchor);
    const HCURSOR markCursor = graphics::GetMarkCursor(kind, graphics::PointerCursors());
    // The tool's own cursor comes first, then the one for the kind of point, then the common one.
    cursor = HolderOr(cursors.onMark, markCursor ? markCursor : common);
  } else if (!hit.snapPointHit) {
    cursor = HolderOr(cursors.freePointer, common);
  }
  // Kept for the drag that may follow; with a snap point hit and no list point this is the common
  // cursor.
  cursors.kept = cursor;
  return cursor;
}

}  // namespace tools
