/*
 * Keeps the handle marks of a selection in step with what is on the screen. SetSelectionHandles
 * picks the handle set and hands boxes to the graphics helpers and a line to SetLineHandles, which
 * works out both ends and stores each through SetHandleMark. A list that is shown must change
 * together with its glyphs, so that a later inverted drawing of the list erases exactly what is
 * there.
 */
#include "tools/selectionhandles.h"

#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "tools/feedback.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

bool Shown(const graphics::CMarkList& list) {
  return list.IsVisible();
}

}  // namespace

void SetHandleMark(uint16_t index, uint16_t kind, PointL point, graphics::CMarkList& list,
                   graphics::CRenderContext* ctx) {
  // An index past the end is ignored, so the list never grows here.
  if (index >= list.Count()) return;
  const bool redraw = ctx && Shown(list);
  CFeedback mark;
  // The old glyph is drawn a second time to erase it, which must happen while the list still holds
  // its old kind and position.
  if (redraw)
    DrawFeedback(InitFeedback(mark, list.Position(index), int16_t(list.Kind(index)), 1), *ctx);
  list.SetKind(index, kind);
  list.SetPosition(index, point);
  if (redraw) DrawFeedback(InitFeedback(mark, point, int16_t(kind), 1), *ctx);
}

void SetLineHandles(const document::CSymbol* symbol, graphics::CMarkList& list,
                    graphics::CRenderContext* ctx) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape || shape->ShapeType() != document::SHAPE_LINE) return;
  PointL ends[2] = {{0, 0}, {0, 0}};
  if (shape->GetPoints(ends, 2) < 2) return;
  // The shape's points are in its own coordinates; the symbol's matrix takes them into the
  // document.
  geometry::TransformPoints(ends, 2, symbol->GetTransform().matrix);
  // The new marks are not on the screen yet: the list is filled while hidden, then each
  // handle is stored, which draws it when the list is shown.
  const uint16_t flags = list.Flags();
  list.SetFlags(static_cast<uint16_t>(flags & ~graphics::MARKLIST_SHOWN));
  const uint16_t none[2] = {0, 0};
  FillMarkList(none, ends, 2, list);
  list.SetFlags(static_cast<uint16_t>(list.Flags() | (flags & graphics::MARKLIST_SHOWN)));
  // Each end gets the sides on which it lies. Ends {0, 50} and {100, 0} make the first left and
  // below, the second right and above; a level line gets no above or below.
  uint16_t sides[2] = {0, 0};
  if (ends[0].x != ends[1].x) {
    sides[ends[0].x < ends[1].x ? 0 : 1] |= graphics::MARK_LEFT;
    sides[ends[0].x < ends[1].x ? 1 : 0] |= graphics::MARK_RIGHT;
  }
  if (ends[0].y != ends[1].y) {
    sides[ends[0].y < ends[1].y ? 0 : 1] |= graphics::MARK_ABOVE;
    sides[ends[0].y < ends[1].y ? 1 : 0] |= graphics::MARK_BELOW;
  }
  for (uint16_t i = 0; i < 2; ++i) {
    SetHandleMark(i, static_cast<uint16_t>(sides[i] | graphics::MARKGLYPH_HANDLE), ends[i], list,
                  ctx);
  }
  // Set last, so a symbol that is not a line leaves the list kind alone.
  list.SetListKind(HANDLES_LINE);
}

void SetSelectionHandles(uint16_t setKind, framework::CToolBase* tool, graphics::CMarkList& list) {
  document::CSelection* selection = tool ? tool->Selection() : nullptr;
  if (!selection) return;
  switch (setKind) {
    case HANDLES_BOX:
      SetBoxHandles(selection->selBounds, list);
      break;
    case HANDLES_LINE: {
      framework::CToolView* view = tool->View();
      SetLineHandles(document::GetFirst(*selection), list, view ? view->context : nullptr);
      break;
    }
    case HANDLES_ROTATE_SKEW:
      SetRotateSkewHandles(selection->selBounds, list);
      break;
    default:
      break;
  }
}

void DrawHandleMarks(framework::CToolBase* tool, framework::CToolView* view,
                     graphics::CRenderContext* ctx, const graphics::CMarkList& list) {
  if (!tool || !ctx || view != tool->View() || !tool->HasInputFlag(framework::INPUT_ACTIVE)) return;
  graphics::DrawMarkList(*ctx, list);
}

}  // namespace tools
