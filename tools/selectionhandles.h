// The handles of the selection: eight box handles around the selected symbols, the two
// handles of a selected line and the rotate-and-skew handles, as marks of a handle mark list.
// A handle's kind carries its glyph in the low byte and, in the high byte, the sides of the
// box that it moves (1 bottom, 2 top, 4 right, 8 left), which the selection drags read.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace document {
class CSymbol;
}
namespace framework {
class CToolBase;
class CToolView;
}  // namespace framework

namespace tools {

// The set kinds a handle list keeps as its list kind.
enum : uint16_t {
  HANDLES_BOX = 1,
  HANDLES_LINE = 2,
  HANDLES_ROTATE_SKEW = 4,
};

// The kinds of the eight box and rotate-and-skew handles, clockwise from the top left.
extern const uint16_t kBoxHandleKinds[8];
extern const uint16_t kRotateSkewHandleKinds[8];

// Fills the list with the eight handles of the rectangle (the middle ones at the truncated
// midpoints) and sets its set kind.
void SetBoxHandles(const geometry::BoundsL& bounds, graphics::CMarkList& list);
void SetRotateSkewHandles(const geometry::BoundsL& bounds, graphics::CMarkList& list);
// The two handles at the ends of a line symbol, in document coordinates, with the sides of
// each end; nothing for a symbol that is not a line. Shown handles are redrawn in ctx.
void SetLineHandles(const document::CSymbol* symbol, graphics::CMarkList& list,
                    graphics::CRenderContext* ctx = nullptr);
// The handles of the tool's selection for the set kind: box and rotate-and-skew handles on
// its bounds, line handles on its first symbol when that is a line; other kinds do nothing.
void SetSelectionHandles(uint16_t setKind, framework::CToolBase* tool, graphics::CMarkList& list);
// Stores one handle; shown handles (with ctx) have the old glyph erased and the new one drawn.
void SetHandleMark(uint16_t index, uint16_t kind, geometry::PointL point, graphics::CMarkList& list,
                   graphics::CRenderContext* ctx);
// Replaces the marks by count points and kinds, and marks the list changed.
void FillMarkList(const uint16_t* kinds, const geometry::PointL* points, uint16_t count,
                  graphics::CMarkList& list);
// The feedback of the tools that show handles: the list in XOR while the view is the tool's
// and the tool is active.
void DrawHandleMarks(framework::CToolBase* tool, framework::CToolView* view,
                     graphics::CRenderContext* ctx, const graphics::CMarkList& list);

}  // namespace tools
