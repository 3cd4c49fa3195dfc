/*
 * Passes a tracked point on to the position context, the view's crosshair and its rulers, and
 * scrolls the view at its edges. Published points are relative to the page origin, while the
 * crosshair works in drawing coordinates. Its state must match the screen, because a line is
 * erased by drawing it a second time.
 */
#include "framework/trackposition.h"

#include "framework/mousetracker.h"
#include "framework/tool.h"
#include "graphics/rendercontext.h"
#include "win/user.h"

namespace framework {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// The value Crosshair::last starts with, so a hidden crosshair looks like one not yet drawn.
constexpr PointL kNoCrosshairPoint = {INT32_MIN + 1, INT32_MIN + 1};

void DrawLine(Crosshair& crosshair, const PointL* line) {
  if (crosshair.ctx) crosshair.ctx->DrawFeedbackPolyline(line, 2, false);
}

}  // namespace

PointL FromPageOrigin(PointL point, const CToolView* view) {
  const PointL page = view ? view->PageOrigin() : PointL{0, 0};
  // Subtracted in 64 bits: x 2147483647 with the page at -10 gives 2147483657, which is clamped
  // back to 2147483647.
  return {geometry::ClampToLong(int64_t{point.x} - page.x),
          geometry::ClampToLong(int64_t{point.y} - page.y)};
}

void PublishTrackPosition(PointL point, const BoundsL& rect, CToolView* view) {
  CPositionContext& context = PositionContext();
  foundation::CStateContext::BatchToken token = context.BeginBatch();
  if (!(rect == context.rect)) {
    context.rect = rect;
    context.NotifyChange(nullptr);
  }
  if (!(point == context.point)) {
    context.point = point;
    context.NotifyChange(nullptr);
  }
  if (view) {
    const PointL origin = view->PageOrigin();
    // Adds the origin back: x 30 on a page at 100 puts the vertical line at 130.
    UpdateCrosshair({point.x + origin.x, point.y + origin.y}, view->ViewCrosshair());
    if (view->ViewFlags() & VIEW_RULERS_SHOWN) {
      const HWND h = view->HorizontalRuler();
      const HWND v = view->VerticalRuler();
      // The span messages carry wParam 0 and so ask for no redraw; the marker messages after them
      // carry 1.
      if (h) SendMessage(h, RULER_SET_SPAN_START, 0, rect.left);
      if (h) SendMessage(h, RULER_SET_SPAN_END, 0, rect.right);
      if (v) SendMessage(v, RULER_SET_SPAN_START, 0, rect.top);
      if (v) SendMessage(v, RULER_SET_SPAN_END, 0, rect.bottom);
      if (h) SendMessage(h, RULER_SET_MARKER, 1, point.x);
      if (v) SendMessage(v, RULER_SET_MARKER, 1, point.y);
    }
  }
  context.EndBatch(token, nullptr);
}

void AutoScrollToPoint(PointL point, CToolView* view) {
  if (!view || !(view->ViewFlags() & VIEW_SCROLL_WHILE_DRAGGING)) return;
  const BoundsL visible = view->VisibleRect();
  const HWND window = view->Window();
  if (point.x <= visible.left) {
    // In WM_HSCROLL, SB_LINEUP has the value of SB_LINELEFT and SB_LINEDOWN that of SB_LINERIGHT.
    SendMessage(window, WM_HSCROLL, SB_LINEUP, 0);
  } else if (point.x >= visible.right) {
    SendMessage(window, WM_HSCROLL, SB_LINEDOWN, 0);
  }
  if (point.y <= visible.top) {
    SendMessage(window, WM_VSCROLL, SB_LINEUP, 0);
  } else if (point.y >= visible.bottom) {
    SendMessage(window, WM_VSCROLL, SB_LINEDOWN, 0);
  }
}

void UpdateCrosshair(PointL point, Crosshair& crosshair) {
  if (!CrosshairsShown()) {
    // Tested before the enabled flag, so switching crosshairs off also erases one that is shown
    // here.
    if (crosshair.shown) HideCrosshair(crosshair);
    return;
  }
  if (!crosshair.enabled) return;
  const bool wasShown = crosshair.shown != 0;
  const bool xChanged = point.x != crosshair.last.x;
  const bool yChanged = point.y != crosshair.last.y;
  // The old lines must be erased before their end points are overwritten below. A move from (10,
  // 20) to (10, 25) redraws only the horizontal line.
  if (wasShown && xChanged) DrawLine(crosshair, crosshair.vertical);
  if (wasShown && yChanged) DrawLine(crosshair, crosshair.horizontal);
  BoundsL area = crosshair.ctx ? crosshair.ctx->GetClipRectWorld() : BoundsL{0, 0, 0, 0};
  crosshair.horizontal[0] = {area.left, point.y};
  crosshair.horizontal[1] = {area.right, point.y};
  crosshair.vertical[0] = {point.x, area.top};
  crosshair.vertical[1] = {point.x, area.bottom};
  if (!wasShown || xChanged) DrawLine(crosshair, crosshair.vertical);
  if (!wasShown || yChanged) DrawLine(crosshair, crosshair.horizontal);
  crosshair.last = point;
  crosshair.shown = 1;
}

void HideCrosshair(Crosshair& crosshair) {
  if (crosshair.shown) {
    DrawLine(crosshair, crosshair.vertical);
    DrawLine(crosshair, crosshair.horizontal);
    crosshair.shown = 0;
  }
  crosshair.last = kNoCrosshairPoint;
}

void SetCrosshairEnabled(Crosshair& crosshair, int16_t on) {
  // Erased here because, while crosshairs stay switched on, UpdateCrosshair leaves a disabled one
  // alone and its lines would remain on screen.
  if (!on) HideCrosshair(crosshair);
  crosshair.enabled = on ? 1 : 0;
}

}  // namespace framework
