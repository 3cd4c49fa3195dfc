// The cursor tables of the drawing tools, one per family of tools: each entry the cursor of
// one tool mode, loaded from the program's resources when a tool first shows it and destroyed
// at the program's end.
//
// The cursor rules of the tool families. Each takes the cursor the common lookup gave and what
// the lookup hit, and picks among the tool's holders; a holder without a handle leaves the
// common cursor, which is also the default drawing cursor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/tool.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "win/wintypes.h"

namespace tools {

enum class ToolCursorFamily : uint8_t {
  kShape,
  kDimension,
  kLine,
  kPointEdit,
  kCurve,
  kReshape,
  kCount
};

// The table of a family and its number of entries.
graphics::CursorHolder* ToolCursorTable(ToolCursorFamily family, size_t* count);
// The entry, null outside the table.
graphics::CursorHolder* ToolCursorEntry(ToolCursorFamily family, size_t entry);
// The entry's cursor, loaded on its first use; 0 outside the table or without the resource.
HCURSOR ToolCursor(ToolCursorFamily family, size_t entry);
// The table entry of a creation tool's mode (its mode text id): the shape, polygon, line and
// curve modes; null for a mode without one.
graphics::CursorHolder* ShapeModeCursor(uint16_t modeId);
// Every loaded cursor destroyed (the program's end).
void DestroyToolCursors();

// The holder's cursor, or fallback while it has none.
HCURSOR HolderOr(const graphics::CursorHolder& holder, HCURSOR fallback);

// The drawing tools' own variants of two common cursors.
struct HitCursorVariants {
  const graphics::CursorHolder& snap;
  const graphics::CursorHolder& controlMark;
};

// Over a symbol-snap point cursor becomes the snap variant; over a mark the control variant
// where cursor is the control mark's, else it stays. False (cursor untouched) when neither was
// hit.
bool ReplaceHitCursor(HCURSOR& cursor, const framework::GuideHitState& hit,
                      const HitCursorVariants& variants);

// Tools with a mode: the two replacements, else the holder of the mode (low four bits 1, 2
// and 3 take holders 0, 1 and 2); any other mode the common cursor.
HCURSOR ModeToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                       const HitCursorVariants& variants, uint8_t mode,
                       const graphics::CursorHolder (&modeHolders)[3]);

// Tools with a state flag: during a drag (input flag bit 3) holder 0 for state 1, holder 1 for
// any other; off a drag and off the marks holder 0 inside the tool's rectangle, holder 1
// outside; over a mark the common cursor.
HCURSOR StateFlagToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                            uint16_t inputFlags, int16_t state, const geometry::BoundsL& rect,
                            geometry::PointL tracked, const graphics::CursorHolder (&holders)[2]);

// Tools with a second cursor: the tool's own while input reaches it (input flag bit 1), else
// the common cursor.
HCURSOR SecondCursorToolCursor(HCURSOR common, uint16_t inputFlags,
                               const graphics::CursorHolder& own);
// Their availability: while current, or while the program-wide option allows them anyway.
int16_t SecondCursorToolAvailable(int16_t isCurrent, int16_t optionBit);

// What a point-list tool keeps between lookups.
struct PointListCursor {
  graphics::CursorHolder onMark;
  graphics::CursorHolder freePointer;
  // The cursor the last lookup gave, kept through a drag.
  HCURSOR kept = 0;
};

// Point-list tools: during a drag the kept cursor, nothing searched; otherwise, of the lists
// shown that hold marks, the first mark met within 5 units of anchor: on it the point state is
// reset, anchor moves to the mark and the on-mark holder shows (the mark's own cursor where it
// has none); off the marks the free-pointer holder while no point was hit, else the common
// cursor. *hitList and *hitIndex get the list and mark (-1 without one; untouched in a drag).
HCURSOR PointListToolCursor(HCURSOR common, framework::GuideHitState& hit, uint16_t inputFlags,
                            graphics::CMarkList* const* lists, int count, geometry::PointL& anchor,
                            PointListCursor& cursors, int* hitList, int32_t* hitIndex);
inline constexpr int32_t kPointListTolerance = 5;

}  // namespace tools
