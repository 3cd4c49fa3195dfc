/*
 * Turns the engine's change list into calls of the layout's redraw callback. RepaintChangedFrames
 * finds the block that shows each changed frame, brings its descriptor up to date and merges the
 * entry's areas into one. InvalidateFrameChange makes a rectangle of that area, in a different way
 * for path text, frame text and other text, and InvalidateTextArea picks the transform and calls
 * the callback. The descriptor has to be updated first, because the later steps take their origin
 * and size from it. The layout's placement cache is zeroed along the way, even when nothing is
 * redrawn.
 */
#include "text/editrepaint.h"

#include <algorithm>

#include "graphics/rendercontext.h"
#include "text/framelink.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "textengine/changelist.h"
#include "textengine/framerecords.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"

namespace text {

using geometry::BoundsL;
using geometry::PointL;
using textengine::EngineRect;

namespace {

// Only four zeros count as no area: {5, 0, 0, 0} has no width but still has a place, so it takes
// part in a union.
bool AllZero(const EngineRect& r) {
  return r.left == 0 && r.top == 0 && r.width == 0 && r.height == 0;
}

// The smallest area holding both (an all-zero area holds nothing).
EngineRect Unite(const EngineRect& a, const EngineRect& b) {
  // Without these two returns an all-zero area would stretch the union to the frame's origin.
  if (AllZero(a)) return b;
  if (AllZero(b)) return a;
  const int64_t left = std::min(a.left, b.left);
  const int64_t top = std::min(a.top, b.top);
  // The edges are summed in 64 bits so that left plus width can't overflow. {10, 0, 20, 5} and
  // {25, 3, 10, 10} have right edges 30 and 35 and give {10, 0, 25, 13}.
  const int64_t right = std::max(int64_t(a.left) + a.width, int64_t(b.left) + b.width);
  const int64_t bottom = std::max(int64_t(a.top) + a.height, int64_t(b.top) + b.height);
  return EngineRect{int32_t(left), int32_t(top), geometry::ClampToLong(right - left),
                    geometry::ClampToLong(bottom - top)};
}

BoundsL AreaRect(PointL origin, const EngineRect& a) {
  const int64_t left = int64_t(origin.x) + a.left;
  const int64_t top = int64_t(origin.y) + a.top;
  return BoundsL{geometry::ClampToLong(left), geometry::ClampToLong(top),
                 geometry::ClampToLong(left + a.width), geometry::ClampToLong(top + a.height)};
}

// Equal edges do not count as empty here, so a caller that also wants to drop a single point must
// test for it separately.
bool EmptyRect(const BoundsL& r) {
  return r.left > r.right || r.top > r.bottom;
}

// The bounding box of the rectangle's corners through the inverse object transforms.
BoundsL InverseBox(const BoundsL& r, const graphics::CRenderContext* context) {
  return context ? context->Transform().WorldToObjectRect(r) : r;
}

FrameDescriptor* DescriptorOf(CTextBlock& block) {
  TextRecord& r = block.Record();
  return r.frameLink ? r.frameLink->descriptor.get() : nullptr;
}

// The block that shows the frame: the given one, or the block of the chain whose frame it is.
CTextBlock* BlockShowing(CTextBlock* block, const textengine::TextFrame* frame) {
  if (!block) return nullptr;
  TextChainCell* cell = block->ChainCell();
  // An unchained block is returned without comparing its frame, so the caller still has to check
  // that the descriptor holds the frame it asked for.
  if (!cell) return block;
  uint32_t at = 0;
  for (CTextBlock* b = ChainHead(&at, cell); b; b = ChainNext(at, cell)) {
    const FrameDescriptor* d = DescriptorOf(*b);
    if (d && d->frame == frame) return b;
  }
  return nullptr;
}

}  // namespace

void InverseObjectTransform(PointL* points, uint16_t count,
                            const graphics::CRenderContext& context) {
  context.Transform().WorldToObjectPoints(points, count);
}

void RepaintChangedFrames(textengine::CTextLayout* layout, HWND window,
                          const textengine::FrameChange* changes, CTextBlock* block,
                          int16_t counting) {
  if (!layout || !changes || !window) return;
  const bool vertical = layout->IsVertical();
  for (const textengine::FrameChange* entry = changes; entry->frame; ++entry) {
    CTextBlock* showing = BlockShowing(block, entry->frame);
    FrameDescriptor* descriptor = showing ? DescriptorOf(*showing) : nullptr;
    if (descriptor && descriptor->frame != entry->frame) descriptor = nullptr;
    // Must come before the invalidation below, which reads the descriptor's rectangle as origin
    // and, for an all-zero area, its width and height as the area.
    if (descriptor) {
      descriptor->width = entry->width;
      descriptor->height = entry->height;
      UpdateFrameDescriptorRect(*descriptor);
    }
    // Zeroed before the skip, so an entry whose frame no block shows still drops the cached
    // placement.
    layout->m_placementCache = 0;
    if (!descriptor) continue;
    const bool caret = entry->extraPresent != 0;
    EngineRect old = entry->updateArea;
    // A wider extra area takes the place of the update area; otherwise the update area stays and
    // the extra one is joined to it below.
    if (caret && entry->extra.area.width > old.width) old = entry->extra.area;
    if (counting && showing) ++showing->Record().repaintCount;
    EngineRect area = AllZero(entry->newArea) ? old : Unite(old, entry->newArea);
    if (caret) area = Unite(area, entry->extra.area);
    // Vertical text repaints at least its whole frame, whatever part of it changed.
    if (vertical) {
      if (AllZero(area)) area = entry->extra.area;
      area = Unite(area, EngineRect{0, 0, entry->width, entry->height});
    }
    InvalidateFrameChange(layout, window, PointL{descriptor->rect.left, descriptor->rect.top}, area,
                          showing, vertical);
  }
}

void InvalidateFrameChange(textengine::CTextLayout* layout, HWND window, PointL origin,
                           const EngineRect& area, CTextBlock* block, bool vertical) {
  if (!layout || !block) return;
  TextRecord& r = block->Record();
  // Starts inverted, so a branch that finds nothing to repaint leaves a rectangle that the test at
  // the end rejects.
  BoundsL rect{1, 1, 0, 0};
  const TextFrameLink* link = r.frameLink.get();
  // Path text ignores the changed area and repaints all of its gathered bounds, taken back through
  // the object transforms.
  if (IsPathText(&r)) {
    if (link && !EmptyRect(link->textBounds))
      rect = InverseBox(link->textBounds, layout->RenderContext());
  } else if (!IsFrameText(&r)) {
    // For text that is neither path nor frame text, an all-zero area means the whole frame.
    if (!AllZero(area))
      rect = AreaRect(origin, area);
    else if (const FrameDescriptor* d = DescriptorOf(*block))
      rect = BoundsL{origin.x, origin.y, geometry::ClampToLong(int64_t(origin.x) + d->width),
                     geometry::ClampToLong(int64_t(origin.y) + d->height)};
  } else {
    rect = AreaRect(origin, area);
    // The width is the text's: the bounds its drawing gathered, or the lines' when wider (the
    // lines stand anywhere in a frame of unbounded width, so their width counts, not their
    // right edge); never narrower than the changed area itself.
    int64_t width = 0;
    if (link && !EmptyRect(link->textBounds) &&
        !(link->textBounds.left == 0 && link->textBounds.right == 0 && link->textBounds.top == 0 &&
          link->textBounds.bottom == 0))
      width = int64_t(link->textBounds.right) - link->textBounds.left;
    EngineRect lines;
    const FrameDescriptor* d = DescriptorOf(*block);
    if (d && d->frame && textengine::GetFrameTextBounds(layout->Context(), d->frame, &lines) == 0 &&
        lines.width > width)
      width = lines.width;
    width = std::max<int64_t>(width, int64_t(rect.right) - rect.left);
    switch (GetTextJustification(r)) {
      case 0: {
        // Centred text grows evenly about the middle of the changed area: edges 100 and 140 with a
        // width of 100 become 70 and 170.
        const int64_t sum = int64_t(rect.left) + rect.right;
        rect.left = geometry::ClampToLong((sum - width) / 2);
        rect.right = geometry::ClampToLong((sum + width) / 2);
        break;
      }
      // Here the right edge stays and the width extends to the left; the default case keeps the
      // left edge instead.
      case 4:
        rect.left = geometry::ClampToLong(int64_t(rect.right) - width);
        break;
      default:
        rect.right = geometry::ClampToLong(int64_t(rect.left) + width);
        break;
    }
    if (vertical && link) {
      rect.top = link->textBounds.top;
      rect.bottom = link->textBounds.bottom;
    }
  }
  if (EmptyRect(rect) || (rect.left == rect.right && rect.top == rect.bottom)) return;
  const geometry::TransformRecord identity;
  InvalidateTextArea(layout, window, rect, 1, identity, block);
}

void InvalidateTextArea(textengine::CTextLayout* layout, HWND window, const BoundsL& rect,
                        int16_t flag, const geometry::TransformRecord& transform,
                        CTextBlock* block) {
  if (!layout) return;
  layout->m_placementCache = 0;
  BoundsL r = rect;
  const bool path = block && IsPathText(&block->Record());
  // Shapes attached to runs can reach out to the left of the text, so the left edge moves out by
  // their measured width.
  if (block && !path && !IsFrameText(&block->Record()) && TextRunsHaveShapes(block->Record())) {
    PointL size{0, 0};
    if (MeasureRunShapes(size, block->Record()))
      r.left = geometry::ClampToLong(int64_t(r.left) - size.x);
  }
  if (!layout->m_redraw) return;
  const document::CSymbol* owner = block ? block->Owner() : nullptr;
  // The owner's transform is used only while the layout has no outline collector; with one, the
  // caller's transform goes through even for an owned block.
  if (owner && !layout->m_outlineCollector && !path) {
    geometry::TransformRecord copy;
    geometry::CopyTransform(owner->GetTransform(), copy);
    layout->m_redraw(window, r, flag, copy, block);
  } else {
    layout->m_redraw(window, r, flag, transform, block);
  }
}

}  // namespace text
