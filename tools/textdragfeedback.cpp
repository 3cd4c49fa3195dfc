/*
 * Keeps a rectangle in step with the mouse while a text handle is dragged and works out the value
 * that goes with it. BeginTextDragFeedback has to run first, because it sets the anchor that
 * distances are measured from. UpdateTextDragFeedback then stores each new point and calls
 * StepTextDragFeedback, which does the arithmetic without drawing; the drawing, the hint and the
 * track position follow from its result. Begin and Update share one set of points in the run
 * state.
 */
#include "tools/textdragfeedback.h"

#include <algorithm>
#include <utility>

#include "app/globalobjects.h"
#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "foundation/unitformat.h"
#include "framework/tool.h"
#include "framework/trackposition.h"
#include "tools/feedback.h"
#include "tools/runstate.h"

namespace tools {

namespace {

int32_t NonZero(int32_t value) {
  return value == 0 ? 1 : value;
}

int32_t Clamp32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct TextDragFeedbackKept : framework::CStatePart {
  TextDragPoints points;
};

TextDragFeedbackKept& Kept() {
  return RunState<TextDragFeedbackKept>(RunPart::kTextDragFeedback);
}

}  // namespace

TextDragPoints& TextDragFeedbackPoints() {
  return Kept().points;
}

void BeginTextDragFeedback(geometry::PointL anchor, const geometry::BoundsL& rect) {
  TextDragPoints& points = TextDragFeedbackPoints();
  points.anchor = anchor;
  // Current and last both start at the anchor, so an update without movement returns false and
  // draws nothing.
  points.current = anchor;
  points.last = anchor;
  points.rect = rect;
  points.shown = false;
}

bool StepTextDragFeedback(const CTextDragContext& drag, TextDragPoints& points,
                          geometry::BoundsL& previous, std::string& hint) {
  hint.clear();
  if (points.current.x == points.last.x && points.current.y == points.last.y) return false;
  // Stored before the mode is looked at, so a point in an unknown mode counts as handled too,
  // although the step returns false.
  points.last = points.current;
  previous = points.rect;
  const int32_t x = points.current.x, y = points.current.y;
  geometry::BoundsL r = points.rect;
  char buffer[256] = {};
  switch (drag.mode) {
    case TEXTFEEDBACK_ACROSS:
    case TEXTFEEDBACK_ACROSS_2:
    case TEXTFEEDBACK_ACROSS_PLAIN: {
      if (drag.mode != TEXTFEEDBACK_ACROSS_PLAIN) {
        // With anchor x 100, x 350, divisor 2, base 10 and reference 1000, moved is 250 / 2 + 10 =
        // 135 and the percentage 13500 / 1000 + 100 = 113. The 64-bit arithmetic keeps coordinates
        // that are far apart from overflowing.
        const int64_t moved = (int64_t{x} - points.anchor.x) / NonZero(drag.divisor) + drag.base;
        const int32_t percent = Clamp32(moved * 100 / NonZero(drag.reference) + 100);
        // Without a format the buffer stays zeroed and the hint empty, so the caller leaves the
        // hint line alone.
        if (!drag.format.empty())
          foundation::FormatText(buffer, sizeof buffer, drag.format.c_str(), &percent);
        hint = buffer;
      }
      r = {drag.origin.x, drag.origin.y, x, Clamp32(int64_t{drag.origin.y} + drag.extent)};
      break;
    }
    case TEXTFEEDBACK_DOWN:
    case TEXTFEEDBACK_DOWN_2:
    case TEXTFEEDBACK_DOWN_PLAIN: {
      if (drag.mode != TEXTFEEDBACK_DOWN_PLAIN) {
        const int32_t value =
            Clamp32((int64_t{y} - points.anchor.y) / NonZero(drag.divisor) + drag.base);
        std::string text;
        foundation::FormatMeasurement(text, value, false, drag.unit);
        if (!drag.format.empty())
          foundation::FormatText(buffer, sizeof buffer, drag.format.c_str(), text.c_str());
        hint = buffer;
      }
      r = {drag.origin.x, drag.origin.y, Clamp32(int64_t{drag.origin.x} + drag.extent), y};
      break;
    }
    case TEXTFEEDBACK_MOVE:
      // The corners give only the size: (10, 10) and (60, 40) with the mouse at (100, 200) give
      // 100, 200, 150, 230.
      r = {x, y, Clamp32(int64_t{x} + drag.secondCorner.x - drag.firstCorner.x),
           Clamp32(int64_t{y} + drag.secondCorner.y - drag.firstCorner.y)};
      break;
    default:
      return false;
  }
  // The mouse may cross the fixed edge, which would leave the rectangle inverted.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  points.rect = r;
  return true;
}

bool UpdateTextDragFeedback(const CTextDragContext& drag, geometry::PointL point,
                            framework::CToolView* view) {
  TextDragPoints& points = TextDragFeedbackPoints();
  points.current = point;
  geometry::BoundsL previous;
  std::string hint;
  if (!StepTextDragFeedback(drag, points, previous, hint)) return false;
  if (view) {
    DrawShapeFeedback(view, nullptr, &points.rect, 3);
    // The first update draws just the new rectangle: the one given to BeginTextDragFeedback was
    // not drawn, and a second XOR would make it appear instead of vanish.
    if (points.shown) DrawShapeFeedback(view, nullptr, &previous, 3);
    points.shown = true;
  }
  if (!hint.empty())
    if (chrome::CHintManager* hints = app::GetProgramHintManager())
      hints->SetHintLineText(hint.c_str());
  // The rulers, the status line and the crosshair follow the drag, relative to the page.
  const geometry::PointL page = view ? view->PageOrigin() : geometry::PointL{0, 0};
  auto rel = [page](geometry::PointL p) {
    return geometry::PointL{geometry::ClampToLong(int64_t{p.x} - page.x),
                            geometry::ClampToLong(int64_t{p.y} - page.y)};
  };
  const geometry::PointL from = rel({points.rect.left, points.rect.top});
  const geometry::PointL to = rel({points.rect.right, points.rect.bottom});
  framework::PublishTrackPosition(rel(point), {from.x, from.y, to.x, to.y}, view);
  return true;
}

}  // namespace tools
