/*
 * Replays pointer actions by feeding mouse messages into the active view's tracker.
 * ExecutePointerCommand adds the ruler origin to the published positions; the helpers map the
 * results to device coordinates and send them with the modifier keys last tracked. The messages
 * are routed by direct calls, not posted, so the steps of a drag reach the tracker in order.
 * Guides and the ruler origin bypass the tracker and are changed directly in the document or view.
 */
#include "app/pointercommands.h"

#include <algorithm>
#include <cstdint>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/viewtransform.h"
#include "document/snappoints.h"
#include "framework/eventtarget.h"
#include "framework/mousetracker.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "win/user.h"

namespace app {

using geometry::PointL;

namespace {

// Adds in 64 bits and then limits the sum, so points near the end of the range stop there instead
// of wrapping.
PointL Offset(PointL p, PointL by) {
  return {geometry::ClampToLong(int64_t{p.x} + by.x), geometry::ClampToLong(int64_t{p.y} + by.y)};
}

// The key flags the last input left.
WPARAM KeyFlags() {
  const framework::TrackerState& state = framework::Tracking();
  return (state.ctrlDown ? MK_CONTROL : 0) | (state.shiftDown ? MK_SHIFT : 0);
}

// Window coordinates are 16-bit: a point far off the window is held at their limits.
int16_t Device16(int32_t v) {
  return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

PointL ToDevice(framework::CToolView& view, PointL p) {
  if (view.context) view.context->Transform().ObjectToDevicePoints(&p, 1);
  return p;
}

// A device x of 40000 is sent as 32767; a bare 16-bit cast would make it negative.
void Send(framework::CToolView& view, uint16_t message, WPARAM flags, PointL device) {
  LRESULT result = 0;
  const LPARAM at = MAKELPARAM(uint16_t(Device16(device.x)), uint16_t(Device16(device.y)));
  view.Tracker().RouteMessage(view.Window(), message, flags, at, &result);
}

void MovePointer(framework::CToolView& view, PointL a) {
  const PointL d = ToDevice(view, a);
  POINT screen;
  screen.x = Device16(d.x);
  screen.y = Device16(d.y);
  ClientToScreen(view.Window(), &screen);
  // Moves the visible cursor; the message sent after it tells the tracker of the move without
  // waiting for the system's own.
  SetCursorPos(screen.x, screen.y);
  Send(view, WM_MOUSEMOVE, KeyFlags(), d);
}

void Press(framework::CToolView& view, PointL a) {
  const PointL d = ToDevice(view, a);
  Send(view, WM_LBUTTONDOWN, KeyFlags() | MK_LBUTTON, d);
  Send(view, WM_LBUTTONUP, KeyFlags(), d);
}

// A guide of the kind at a, or the one there taken away.
void ToggleGuide(CDrawView& view, PointL a, PointL b, bool vertical) {
  CWindowDocument* doc = view.Document();
  if (!doc) return;
  graphics::CMarkList& guides = doc->GuideMarks();
  (void)b;
  const int32_t hit = guides.HitTest(-1, {a.x, a.y, a.x, a.y}, -1);
  const uint16_t kind = vertical ? graphics::MARKGLYPH_GUIDE_V : graphics::MARKGLYPH_GUIDE_H;
  if (hit >= 0) {
    const uint16_t found = graphics::MarkGlyph(guides.Kind(uint16_t(hit)));
    // A hit of the other orientation isn't removed: a vertical command on a horizontal guide falls
    // through and adds a vertical one there.
    if (vertical ? found != graphics::MARKGLYPH_GUIDE_H : found == graphics::MARKGLYPH_GUIDE_H) {
      guides.RemoveAt(uint16_t(hit), 1);
      for (CDrawView* v : doc->Views()) InvalidateView(*v);
      return;
    }
  }
  // Removal leaves the snap state alone; only a guide that was really inserted sets the flag and
  // notifies.
  if (!guides.InsertAfter(int32_t(guides.Count()), kind, &a, 1)) return;
  document::CSnapState& snap = document::GetSnapState();
  snap.flags = uint16_t(snap.flags | 0x0004);
  snap.NotifyChange(nullptr);
  for (CDrawView* v : doc->Views()) InvalidateView(*v);
}

}  // namespace

int16_t ExecutePointerCommand(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  framework::CToolView* view = framework::GetActiveToolView();
  if (!view || !framework::IsCurrentTool(tool)) return 0;
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  const framework::CPositionContext& position = framework::PositionContext();
  // With an origin x of 1000 and a published x of 100, a.x is 1100. SetPageOrigin gets this sum,
  // so the new origin is counted from the same zero as the old one.
  const PointL origin = view->PageOrigin();
  const PointL a = Offset(position.point, origin);
  const PointL b = Offset({position.rect.right, position.rect.bottom}, origin);
  CDrawView* drawView = dynamic_cast<CDrawView*>(view);
  switch (id) {
    case POINTER_DRAG:
    case POINTER_DRAG + 1:
    case POINTER_DRAG + 2:
      Send(*view, WM_LBUTTONDOWN, KeyFlags() | MK_LBUTTON, ToDevice(*view, a));
      MovePointer(*view, b);
      Send(*view, WM_LBUTTONUP, KeyFlags(), ToDevice(*view, b));
      break;
    case POINTER_MOVE:
      MovePointer(*view, a);
      break;
    case POINTER_CLICK:
    case POINTER_DOUBLE_CLICK:
      SetFocus(view->Window());
      Press(*view, a);
      // A double click is sent as two full press and release pairs at one point.
      if (id == POINTER_DOUBLE_CLICK) Press(*view, a);
      MovePointer(*view, a);
      break;
    case POINTER_SET_ORIGIN:
      view->SetPageOrigin(a);
      if (drawView) {
        UpdateRulers(*drawView, 0);
        InvalidateView(*drawView);
      }
      break;
    case POINTER_VERTICAL_GUIDE:
    case POINTER_HORIZONTAL_GUIDE:
      if (drawView) ToggleGuide(*drawView, a, b, id == POINTER_VERTICAL_GUIDE);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace app
