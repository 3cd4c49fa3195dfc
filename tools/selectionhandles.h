// The handles of the selection: eight box handles around the selected symbols, the two
// handles of a selected line and the rotate-and-skew handles, as marks of a handle mark list.
// A handle's kind carries its glyph in the low byte and, in the high byte, the sides of the
// box that it moves (1 bottom, 2 top, 4 right, 8 left), which the selection drags read.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/handlemarks.h"
#include "graphics/marklist.h"

namespace document {
class CSymbol;
}
namespace framework {
class CToolBase;
class CToolView;
}  // namespace framework

namespace tools {

using graphics::FillMarkList;
using graphics::HANDLES_BOX;
using graphics::HANDLES_LINE;
using graphics::HANDLES_ROTATE_SKEW;
using graphics::kBoxHandleKinds;
using graphics::kRotateSkewHandleKinds;
using graphics::SetBoxHandles;
using graphics::SetRotateSkewHandles;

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
// The feedback of the tools that show handles: the list in XOR while the view is the tool's
// and the tool is active.
void DrawHandleMarks(framework::CToolBase* tool, framework::CToolView* view,
                     graphics::CRenderContext* ctx, const graphics::CMarkList& list);

}  // namespace tools
