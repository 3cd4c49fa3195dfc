// The feedback of a drag of a text's handle: an XOR rectangle that follows the mouse and, in
// the modes that have one, the value being dragged in the hint line (a percentage while
// stretching across, a distance while stretching down).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/units.h"
#include "geometry/bounds.h"

namespace framework {
class CToolView;
}

namespace tools {

// The drag modes: 0 and 1 across with a percentage, 2 and 3 down with a distance, 4 a move,
// 5 down and 6 across without a value.
enum : int16_t {
  TEXTFEEDBACK_ACROSS = 0,
  TEXTFEEDBACK_ACROSS_2 = 1,
  TEXTFEEDBACK_DOWN = 2,
  TEXTFEEDBACK_DOWN_2 = 3,
  TEXTFEEDBACK_MOVE = 4,
  TEXTFEEDBACK_DOWN_PLAIN = 5,
  TEXTFEEDBACK_ACROSS_PLAIN = 6,
};

// What one drag shows: its mode, the frame's origin and fixed extent, the two corners of a
// moved frame, the divisor, base and reference of the value, the hint's format (one
// argument: the percentage as a number, the distance as text) and the distance's unit.
class CTextDragContext {
 public:
  int16_t mode = TEXTFEEDBACK_ACROSS;
  geometry::PointL origin = {0, 0};
  int32_t extent = 0;
  geometry::PointL firstCorner = {0, 0};
  geometry::PointL secondCorner = {0, 0};
  int32_t divisor = 1;
  int32_t base = 0;
  int32_t reference = 1;
  std::string format;
  foundation::UnitDef unit;
};

// The points of the drag and the rectangle on the screen (one set for the program).
struct TextDragPoints {
  geometry::PointL current = {0, 0};
  geometry::PointL last = {0, 0};
  geometry::PointL anchor = {0, 0};
  geometry::BoundsL rect = {0, 0, 0, 0};
  bool shown = false;
};
TextDragPoints& TextDragFeedbackPoints();

// A new drag from the anchor: nothing shown, the rectangle as given.
void BeginTextDragFeedback(geometry::PointL anchor, const geometry::BoundsL& rect);

// One step of the feedback for the current point: false (nothing changed) when it equals the
// point last handled. Otherwise the rectangle before (previous), the new one normalised and
// stored, and the hint text (empty in the modes without a value). A divisor or reference of
// 0 counts as 1.
bool StepTextDragFeedback(const CTextDragContext& drag, TextDragPoints& points,
                          geometry::BoundsL& previous, std::string& hint);

// The step for the point with the rectangles drawn in the view (the new one, then the old one
// again, XOR) and the hint shown in the hint line; false when nothing changed.
bool UpdateTextDragFeedback(const CTextDragContext& drag, geometry::PointL point,
                            framework::CToolView* view);

}  // namespace tools
