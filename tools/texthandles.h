// The handles of an edited text: two size markers on its container (one on the right edge,
// one on the bottom edge) and, when the text overflows its last container, the link marker.
// Dragging a size marker stretches the container, or with Shift or Ctrl changes a spacing of
// the text (the step divisor and the base value are chosen when the drag begins); the link
// marker adds a further container into which the text flows on.
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace graphics {
class CMarkList;
}

namespace tools {

struct TextEditSession;

// The mark kinds of the text handles: the right marker (placed at the container's top-right
// corner), the bottom marker (bottom-left) and the link marker (bottom-right).
inline constexpr uint16_t kTextWidthMark = 1293;
inline constexpr uint16_t kTextHeightMark = 1294;
inline constexpr uint16_t kTextLinkMark = 2319;

// The handle kinds of a drag.
enum : int16_t {
  TEXTDRAG_NONE = -1,
  TEXTDRAG_TRACKING = 0,
  TEXTDRAG_WORD_SPACING = 1,
  TEXTDRAG_LEADING = 2,
  TEXTDRAG_PARAGRAPH_SPACING = 3,
  TEXTDRAG_LINK = 4,
  TEXTDRAG_HEIGHT = 5,
  TEXTDRAG_WIDTH = 6,
};
// The directions of BeginSpacingDrag: the right marker, the bottom marker, the link marker.
enum : int16_t {
  TEXTHANDLE_RIGHT = 0,
  TEXTHANDLE_BOTTOM = 1,
  TEXTHANDLE_LINK = 2,
};
// The status texts of the drags.
enum : uint16_t {
  MSG_ADJUST_TRACKING = 28720,
  MSG_ADJUST_WORD_SPACING = 28721,
  MSG_ADJUST_LEADING = 28722,
  MSG_ADJUST_PARAGRAPH_SPACING = 28723,
};

// What a drag's set-up reads of the text.
struct SpacingFacts {
  int32_t words = 0;
  int32_t lines = 1;
  int32_t paragraphs = 1;
  // One blank in the text's attributes (0 is taken as 1).
  int32_t blankWidth = 1;
  int32_t blankHeight = 1;
  int32_t wordSpacing = 0;
  int32_t tracking = 0;
  int32_t leading = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
};

struct SpacingDrag {
  int16_t kind = TEXTDRAG_NONE;
  int32_t oldExtent = 0;
  uint16_t message = 0;
  int32_t divisor = 1;
  int32_t base = 0;
  // The container when the drag began, normalised, and where it is now.
  geometry::BoundsL start = {0, 0, 0, 0};
  geometry::BoundsL rect = {0, 0, 0, 0};
};

// The places where a blank follows a non-blank, and one more when the text does not end with
// a blank; 0 for no text.
int32_t CountWords(std::string_view text);
// The kind, message, divisor and base of a drag of the marker in the direction with the keys
// held, for a container of the rectangle.
void ChooseSpacingDrag(int16_t direction, bool shift, bool ctrl, const geometry::BoundsL& container,
                       const SpacingFacts& facts, SpacingDrag& drag);
// The value a finished spacing drag sets: the distance over the divisor plus the base; a
// leading never below 0.
int32_t SpacingDragValue(const SpacingDrag& drag, int32_t dx, int32_t dy);
// Appends the scale and translation that map from onto to (an extent of 0 counts as 1); 1
// when the mapping is not the identity.
int16_t RectToRectMatrix(geometry::AffineMatrix& matrix, const geometry::BoundsL& from,
                         const geometry::BoundsL& to);

// The marks of the edited text in the list: in modes 1 and 3 outside the Edit Text dialog the
// two size markers, with the link marker when the text overflows; no marks otherwise. 1 when
// the list holds marks.
int16_t ShowLinkMark(const TextEditSession& session, bool overflow, graphics::CMarkList& marks);
// Whether the text overflows the last block of its chain and is not empty.
bool TextOverflows(const TextEditSession& session);

// The facts of the session's text for a drag.
SpacingFacts MeasureSpacingFacts(TextEditSession& session);
// Applies a finished drag with the distance (dx, dy); the sender is the tool, which does not
// hear its own changes of the contexts.
void ApplyHandleDrag(const SpacingDrag& drag, int32_t dx, int32_t dy, const void* sender,
                     TextEditSession& session);
// A new text symbol that continues the session's chain in a copy of its last container moved
// by the offset, added in one step (Add Text Container); false when none could be made.
bool AddLinkedContainer(geometry::PointL offset, TextEditSession& session);
// The matrix applied to the edited text's container, the text laid out again in it.
void TransformEditedText(const geometry::AffineMatrix& matrix, TextEditSession& session);
// The container change as one undo step of the id: the container scaled from before to after
// (undo) and back (redo).
int16_t RecordContainerUndo(const geometry::BoundsL& before, const geometry::BoundsL& after,
                            uint16_t nameId, TextEditSession& session);

}  // namespace tools
