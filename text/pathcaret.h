// The caret and the selection of text set along a path, and their feedback. The characters
// of such text are not in lines: the caret stands at the edge of a character's placement,
// turned with it, and a selected range is highlighted by a polygon that follows the selected
// characters (their top corners forward, then their bottom corners back). A click goes before
// the character whose placement is nearest (after the last one when the point one advance
// beyond it is nearer still); a drag selects from there to the character under the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "graphics/rendercontext.h"

namespace textengine {
class CTextLayout;
struct TextSelection;
}  // namespace textengine

namespace text {

class CTextBlock;
class CTextEditor;

enum : int16_t {
  CARETSHAPE_BOX = 1,
  CARETSHAPE_POLYGON = 2,
};

// The shape a caret box is drawn as: a thin box (under 2 units wide or high) a filled
// rectangle, any other (a selection end) a polygon; in overtype a thin box is widened into a
// polygon.
int16_t CaretShapeKind(const geometry::BoundsL& box, bool overtype);
// The caret box the engine reports relative to a frame origin, made absolute: the layout's
// caret point becomes its top-left corner and a thin box becomes the layout's caret box (path
// text places its caret on its characters instead); then the caret is kept visible. The shape
// kind it is drawn as.
int16_t ReportCaret(textengine::CTextLayout* layout, const geometry::BoundsL& box,
                    geometry::PointL origin);
// Reports the attributes at a caret that moved into another frame (feedback kind 6, with the
// run at the caret, else the chain's records) and asks the view to show a caret box that lies
// outside the edit window (kind 1). 1 when it asked for the scroll.
int16_t KeepCaretVisible(textengine::CTextLayout* layout, CTextBlock& block);
// Inverts the caret in the context: a box (kind 1, the shape's bounds) or the polygon of the
// points (kind 2), in the context's object coordinates.
void DrawCaretShape(graphics::CRenderContext& ctx, int16_t kind,
                    const std::vector<geometry::PointL>& shape);

// The placed character a position of the text stands before (the count of placed characters
// before paragraph and code index).
int32_t PathCharIndexAt(const CTextBlock& block, int32_t paragraph, int32_t index);
// The placed character nearest to the point: before it, or the count when the point lies
// nearer to the end of the last one; 0 without placements.
int32_t NearestPathCharacter(const CTextBlock& block, geometry::PointL point);
// The outline of the caret before character first (first = last) or of the characters first to
// last - 1, in the text's coordinates. Without placements the caret of an empty text at the
// path's start (its end for right-aligned text). False when nothing can be placed.
bool PathSelectionShape(graphics::CRenderContext& ctx, CTextBlock& block, int32_t first,
                        int32_t last, std::vector<geometry::PointL>& shape);
// The highlight of the layout's path text (textengine::PathSelectionFn): false for text that
// is not set along a path.
bool InvertPathSelection(textengine::CTextLayout* layout, graphics::CRenderContext* context,
                         const textengine::TextSelection* selection);

// The editor's caret and range on path text. SelectCharRange takes placed-character indexes
// (a range given backwards is taken in order) and makes the run at the caret the typing style.
int16_t PlaceCaretOnPathText(geometry::PointL point, CTextEditor& editor);
int16_t ExtendOnPathText(geometry::PointL point, CTextEditor& editor);
int16_t SelectCharRange(int32_t first, int32_t last, CTextEditor& editor);

}  // namespace text
