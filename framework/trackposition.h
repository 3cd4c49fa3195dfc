// What the tracked position reaches besides the tool: the rulers and the status line, through
// PositionContext, the view's crosshair, and the scrolling of the view while a drag moves
// toward or past its edge.
#pragma once

#include <cstdint>

#include "framework/toolcontexts.h"
#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
}

namespace framework {

class CToolView;

// The messages of the big ruler controls: the marker position and the start and end of the
// highlighted span (wParam: redraw when the value changed, lParam: the position).
enum : uint16_t {
  RULER_SET_MARKER = 0x084E,
  RULER_SET_SPAN_START = 0x084F,
  RULER_SET_SPAN_END = 0x0850,
};

// Publishes the point and rectangle (relative to the page origin of the view): stored in
// PositionContext, the crosshair moved there, the rulers told when the view shows them; the
// listeners of PositionContext hear once.
void PublishTrackPosition(geometry::PointL point, const geometry::BoundsL& rect, CToolView* view);
// A drawing point relative to the page origin of the view (clamped to 32 bits), as the
// position fields show it; the point as it is without a view.
geometry::PointL FromPageOrigin(geometry::PointL point, const CToolView* view);
// While the view scrolls during drags: one line toward a point at or beyond each edge of the
// visible area, at most one per axis; a point strictly inside changes nothing.
void AutoScrollToPoint(geometry::PointL point, CToolView* view);

// The crosshair of a view: two lines across its visible area through the tracked point, drawn
// inverted so that drawing them again erases them.
struct Crosshair {
  graphics::CRenderContext* ctx = nullptr;
  geometry::PointL last = {INT32_MIN + 1, INT32_MIN + 1};
  int16_t enabled = 0;
  int16_t shown = 0;
  geometry::PointL horizontal[2] = {};
  geometry::PointL vertical[2] = {};
};
// Follows the point while crosshairs are switched on and the crosshair is enabled, redrawing
// only the line whose coordinate changed; hides it while crosshairs are off.
void UpdateCrosshair(geometry::PointL point, Crosshair& crosshair);
// Erases a shown crosshair and forgets its point, so that the next update draws both lines.
void HideCrosshair(Crosshair& crosshair);
void SetCrosshairEnabled(Crosshair& crosshair, int16_t on);

}  // namespace framework
