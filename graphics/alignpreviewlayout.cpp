/*
 * Works out where the three sample boxes and the guides of the alignment preview go, then hands
 * them over for drawing. A render puts the boxes back at their starting places, gathers target
 * edges and centres from the boxes or from the page, moves the boxes to them and passes on the
 * guide positions. The boxes live in the layout and are changed in place, while the targets are
 * fixed before the first move.
 */
#include "graphics/alignpreviewlayout.h"

#include <algorithm>
#include <new>

namespace graphics {

namespace {

using geometry::BoundsL;

void MoveBy(BoundsL& box, int32_t dx, int32_t dy) {
  box.left += dx;
  box.right += dx;
  box.top += dy;
  box.bottom += dy;
}

// The edges and centres the boxes align to.
struct AlignTargets {
  int32_t left, right, top, bottom, cx, cy;
};

void Align(int16_t horizontal, int16_t vertical, const AlignTargets& t, int32_t& outX,
           int32_t& outY, AlignPreviewLayout& layout) {
  BoundsL* boxes[3] = {&layout.box1, &layout.box2, &layout.box3};
  auto toLeft = [&](BoundsL& b) { MoveBy(b, t.left - b.left, 0); };
  auto toRight = [&](BoundsL& b) { MoveBy(b, t.right - b.right, 0); };
  // Moves the box's middle onto the target: a box from 30 to 50 with cx = 100 shifts by 60, to 90
  // to 110.
  auto toCx = [&](BoundsL& b) { MoveBy(b, t.cx - (b.left + b.right) / 2, 0); };
  auto toTop = [&](BoundsL& b) { MoveBy(b, 0, t.top - b.top); };
  auto toBottom = [&](BoundsL& b) { MoveBy(b, 0, t.bottom - b.bottom); };
  auto toCy = [&](BoundsL& b) { MoveBy(b, 0, t.cy - (b.top + b.bottom) / 2); };
  // Stays -1, meaning no guide, when the choice is none of the cases below.
  outX = -1;
  switch (horizontal) {
    case ALIGNCHOICE_FIRST:
      for (BoundsL* b : boxes) toLeft(*b);
      outX = t.left;
      break;
    case ALIGNCHOICE_CENTER:
      for (BoundsL* b : boxes) toCx(*b);
      outX = t.cx;
      break;
    case ALIGNCHOICE_LAST:
      for (BoundsL* b : boxes) toRight(*b);
      outX = t.right;
      break;
    case ALIGNCHOICE_JUSTIFY:
      toLeft(layout.box1);
      toCx(layout.box2);
      toRight(layout.box3);
      outX = t.cx;
      break;
    default:
      break;
  }
  outY = -1;
  switch (vertical) {
    case ALIGNCHOICE_FIRST:
      for (BoundsL* b : boxes) toTop(*b);
      outY = t.top;
      break;
    case ALIGNCHOICE_CENTER:
      for (BoundsL* b : boxes) toCy(*b);
      outY = t.cy;
      break;
    case ALIGNCHOICE_LAST:
      for (BoundsL* b : boxes) toBottom(*b);
      outY = t.bottom;
      break;
    case ALIGNCHOICE_JUSTIFY:
      // Box 3 takes the middle and box 2 the bottom, unlike the horizontal case, because
      // PlaceAlignPreviewBoxes starts box 2 lowest; the vertical order is thus kept.
      toTop(layout.box1);
      toCy(layout.box3);
      toBottom(layout.box2);
      outY = t.cy;
      break;
    default:
      break;
  }
}

}  // namespace

void InitAlignPreviewLayout(int16_t kind, const BoundsL& frame, AlignPreviewLayout& layout) {
  layout.kind = kind;
  layout.frame = frame;
  layout.wave.reset();
  if (kind == ALIGNLAYOUT_PATH) {
    // A failed allocation is not reported; wave stays null, so users of it must check.
    layout.wave.reset(new (std::nothrow) geometry::PointL[9]);
    if (layout.wave) {
      // A zigzag across the middle, from a tenth of the width in.
      const int32_t w = frame.right - frame.left;
      const int32_t h = frame.bottom - frame.top;
      const int32_t start = frame.left + w / 10;
      // Nine points make eight steps. A width of 400 gives a start 40 in and a step of (400 - 80)
      // / 8 = 40, ending at 360; a height of 200 swings 10 either side of the middle.
      const int32_t step = (w - 2 * (w / 10)) / 8;
      const int32_t middle = frame.top + h / 2;
      for (int i = 0; i < 9; ++i)
        layout.wave[i] = {start + i * step, middle + (i % 2 ? h / 20 : -(h / 20))};
    }
  }
  PlaceAlignPreviewBoxes(layout);
}

void PlaceAlignPreviewBoxes(AlignPreviewLayout& layout) {
  if (layout.kind == ALIGNLAYOUT_PATH) return;
  const int32_t w = layout.frame.right - layout.frame.left;
  const int32_t h = layout.frame.bottom - layout.frame.top;
  // ew and eh are negative, half a box each, which centres the boxes on the quarter lines. With a
  // width of 800 the boxes are 200 wide and start at 100, 300 and 500, so their centres are at
  // 200, 400 and 600.
  const int32_t qw = w / 4, qh = h / 4, ew = w / -8, eh = h / -8;
  auto place = [&](BoundsL& box, int32_t left, int32_t top) {
    box = {left, top, left + qw, top + qh};
  };
  place(layout.box1, qw + ew, qh + eh);
  place(layout.box2, 2 * qw + ew, 3 * qh + eh);
  place(layout.box3, 3 * qw + ew, 2 * qh + eh);
}

void AlignPreviewToSymbols(int16_t horizontal, int16_t vertical, int32_t& outX, int32_t& outY,
                           AlignPreviewLayout& layout) {
  const BoundsL* boxes[3] = {&layout.box1, &layout.box2, &layout.box3};
  // Seeded from the first box rather than zeros, which could otherwise win the minimum or maximum
  // and pull the targets away from the boxes.
  AlignTargets t{boxes[0]->left, boxes[0]->right, boxes[0]->top, boxes[0]->bottom, 0, 0};
  for (const BoundsL* b : boxes) {
    t.left = std::min(t.left, b->left);
    t.right = std::max(t.right, b->right);
    t.top = std::min(t.top, b->top);
    t.bottom = std::max(t.bottom, b->bottom);
  }
  t.cx = t.left + (t.right - t.left) / 2;
  t.cy = t.top + (t.bottom - t.top) / 2;
  // The vertical move looks at the boxes as the horizontal one left them; only their
  // extremes are fixed beforehand, and a horizontal move leaves the vertical ones alone.
  Align(horizontal, vertical, t, outX, outY, layout);
}

void AlignPreviewToPage(int16_t horizontal, int16_t vertical, int32_t& outX, int32_t& outY,
                        AlignPreviewLayout& layout) {
  const BoundsL& f = layout.frame;
  const int32_t w = f.right - f.left, h = f.bottom - f.top;
  // The margins are the tenth that DrawShadowedPage insets its page by, so boxes meet the drawn
  // page edge: a frame from 0 to 800 gives 80, 720 and a centre of 400.
  AlignTargets t{f.left + w / 10, f.right - w / 10, f.top + h / 10, f.bottom - h / 10, 0, 0};
  t.cx = (t.left + t.right) / 2;
  t.cy = (t.top + t.bottom) / 2;
  Align(horizontal, vertical, t, outX, outY, layout);
}

void RenderAlignPreview(CRenderContext& ctx, int16_t horizontal, int16_t vertical,
                        AlignPreviewLayout& layout) {
  // Starting afresh keeps renders independent: without it, a new choice would act on boxes the
  // previous one had already moved.
  PlaceAlignPreviewBoxes(layout);
  int32_t x = -1, y = -1;
  if (layout.kind == ALIGNLAYOUT_SYMBOLS) AlignPreviewToSymbols(horizontal, vertical, x, y, layout);
  if (layout.kind == ALIGNLAYOUT_PAGE) AlignPreviewToPage(horizontal, vertical, x, y, layout);
  AlignPreview preview;
  preview.background = layout.kind == ALIGNLAYOUT_PAGE ? ALIGNPREVIEW_PAGE : ALIGNPREVIEW_GRID;
  preview.starBox = layout.box1;
  preview.ellipseBox = layout.box2;
  preview.rectangleBox = layout.box3;
  preview.frame = layout.frame;
  DrawAlignPreview(ctx, x, y, preview);
}

}  // namespace graphics
