#include "tools/toolcursors.h"

namespace tools {

namespace {

bool Inside(const geometry::BoundsL& r, geometry::PointL p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

HCURSOR HolderOr(const graphics::CursorHolder& holder, HCURSOR fallback) {
  return holder.handle ? holder.handle : fallback;
}

bool ReplaceHitCursor(HCURSOR& cursor, const framework::GuideHitState& hit,
                      const HitCursorVariants& variants) {
  if (hit.snapPointHit) {
    cursor = HolderOr(variants.snap, cursor);
    return true;
  }
  if (hit.markIndex == -1) return false;
  if (cursor && cursor == graphics::PointerCursors().control)
    cursor = HolderOr(variants.controlMark, cursor);
  return true;
}

HCURSOR ModeToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                       const HitCursorVariants& variants, uint8_t mode,
                       const graphics::CursorHolder (&modeHolders)[3]) {
  if (ReplaceHitCursor(common, hit, variants)) return common;
  const uint8_t kind = mode & 0x0F;
  if (kind >= 1 && kind <= 3) return HolderOr(modeHolders[kind - 1], common);
  return common;
}

HCURSOR StateFlagToolCursor(HCURSOR common, const framework::GuideHitState& hit,
                            uint16_t inputFlags, int16_t state, const geometry::BoundsL& rect,
                            geometry::PointL tracked, const graphics::CursorHolder (&holders)[2]) {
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
  if (inputFlags & framework::INPUT_DRAGGING) return cursors.kept ? cursors.kept : common;
  *hitList = -1;
  *hitIndex = -1;
  const geometry::BoundsL near = {anchor.x - kPointListTolerance, anchor.y - kPointListTolerance,
                                  anchor.x + kPointListTolerance, anchor.y + kPointListTolerance};
  HCURSOR cursor = common;
  for (int i = 0; i < count && *hitIndex < 0; ++i) {
    graphics::CMarkList* list = lists[i];
    if (!list || list->Count() == 0) continue;
    const int32_t found = list->HitTest(-1, near, -1);
    if (found < 0 || found > 0xFFFF) continue;
    *hitList = i;
    *hitIndex = found;
  }
  if (*hitIndex >= 0) {
    hit.markIndex = -1;
    hit.snapPointHit = 0;
    const uint16_t kind =
        lists[*hitList]->GetPathPointKind(static_cast<uint16_t>(*hitIndex), &anchor);
    const HCURSOR markCursor = graphics::GetMarkCursor(kind, graphics::PointerCursors());
    cursor = HolderOr(cursors.onMark, markCursor ? markCursor : common);
  } else if (!hit.snapPointHit) {
    cursor = HolderOr(cursors.freePointer, common);
  }
  cursors.kept = cursor;
  return cursor;
}

}  // namespace tools
