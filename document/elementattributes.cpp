/*
 * Puts an element's own attributes into a render context and later takes them out again, leaving
 * alone those that the walk flags lock. The save record carries the state between the two calls:
 * the saver for the context's objects, the old font, and any merged fills made on the way. It must
 * outlive the drawing of the element, because the context borrows the merged fills from it.
 */
#include "document/elementattributes.h"

namespace document {

using graphics::CInteriorFill;
using graphics::CLineFill;
using graphics::CRenderContext;

namespace {

template <class T>
std::unique_ptr<T> Merge(const T& own, const T& locked, bool colourLocked) {
  // The lock decides which side gives what. With an own pattern P in red and a locked pattern Q in
  // blue, a colour lock gives P in blue; otherwise the result is Q in red.
  const T& shape = colourLocked ? own : locked;
  const T& colours = colourLocked ? locked : own;
  std::unique_ptr<T> merged = graphics::CloneOf(shape);
  if (!merged) return nullptr;
  // An attribute without colours refuses them and keeps its own.
  merged->SetForeColor(*colours.GetForeColor());
  merged->SetBackColor(*colours.GetBackColor());
  return merged;
}

}  // namespace

std::unique_ptr<CLineFill> MergeLineFill(const CLineFill& own, const CLineFill& locked,
                                         bool colourLocked) {
  return Merge(own, locked, colourLocked);
}

std::unique_ptr<CInteriorFill> MergeInteriorFill(const CInteriorFill& own,
                                                 const CInteriorFill& locked, bool colourLocked) {
  return Merge(own, locked, colourLocked);
}

uint32_t ApplyElementAttributes(CRenderContext& ctx, uint32_t flags, uint32_t attrWord,
                                AttributeSaveRecord& save, const CDrawElement& element) {
  // Undoes whatever the record still holds, so one record can serve several elements in turn.
  RestoreElementAttributes(save, ctx);
  const uint16_t overrides = static_cast<uint16_t>(attrWord >> 16);
  // The upper half of the attribute word lifts locks bit by bit: 0x00040000 gives overrides of
  // 0x0004 and clears that bit from the locks in force.
  const uint32_t inForce = flags & WALK_LOCK_MASK & ~uint32_t{overrides};
  save.m_saver.emplace(ctx);

  if (!(inForce & LOCK_FONT)) {
    if (const graphics::FontRecord* font = element.GetAttr5()) {
      save.m_font = ctx.Font();
      save.m_fontSaved = true;
      ctx.SetFont(*font);
    }
  }

  // Without an element object, the default replaces the context's (null selects it).
  if (!(inForce & LOCK_LINESTYLE)) ctx.SetLineStyle(element.GetAttr4(), false);

  const uint32_t fillLock = inForce & LOCK_INTERIORFILL;
  // The lock has separate parts. Fully locked leaves the context's fill; partly locked merges the
  // two; unlocked takes the element's own. If the merge runs out of memory, the own fill is used
  // whole.
  if (fillLock != LOCK_INTERIORFILL) {
    // Unlike the others, an element without an interior fill keeps the context's.
    if (const CInteriorFill* own = element.GetAttr3()) {
      const CInteriorFill* use = own;
      if (fillLock && ctx.InteriorFill()) {
        save.m_mergedFill =
            MergeInteriorFill(*own, *ctx.InteriorFill(), fillLock == LOCK_INTERIORFILL_COLOR);
        if (save.m_mergedFill) use = save.m_mergedFill.get();
      }
      ctx.SetInteriorFill(use, false);
    }
  }

  if (!(inForce & LOCK_LINEENDS)) ctx.SetLineEnds(element.GetAttr2(), false);

  const uint32_t lineLock = inForce & LOCK_LINEFILL;
  if (lineLock != LOCK_LINEFILL) {
    const CLineFill* use = element.GetAttr1();
    if (use && lineLock && ctx.LineFill()) {
      save.m_mergedLine = MergeLineFill(*use, *ctx.LineFill(), lineLock == LOCK_LINEFILL_COLOR);
      if (save.m_mergedLine) use = save.m_mergedLine.get();
    }
    // Unlike the interior fill, a null line fill is passed on.
    ctx.SetLineFill(use, false);
  }
  // Derived from the caller's flags and the overrides, not from the reduced lock set above.
  return ContentWalkFlags(flags, overrides);
}

// A second call in a row changes nothing, since each saved item is dropped once it has been put
// back.
void RestoreElementAttributes(AttributeSaveRecord& save, CRenderContext& ctx) {
  // The context's objects go back first; only then may the merged ones it borrowed go.
  save.m_saver.reset();
  if (save.m_fontSaved) {
    ctx.SetFont(save.m_font);
    save.m_fontSaved = false;
  }
  save.m_mergedLine.reset();
  save.m_mergedFill.reset();
}

}  // namespace document
