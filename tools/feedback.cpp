#include "tools/feedback.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "document/shape.h"
#include "framework/tool.h"
#include "geometry/fixedtrig.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/runstate.h"
#include "win/gdi.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct FeedbackKept : framework::CStatePart {
  CFeedback globalFeedback = {{0, 0}, 0, 0, 17};
};

FeedbackKept& Kept() {
  return RunState<FeedbackKept>(RunPart::kFeedback);
}

}  // namespace

CFeedback& GlobalFeedback() {
  return Kept().globalFeedback;
}

CFeedback& InitFeedback(CFeedback& record, PointL point, int16_t kind, int16_t shown) {
  record.point = point;
  record.kind = kind;
  record.shown = shown;
  record.suppress = 0;
  return record;
}

void ResetFeedback(CFeedback& record) {
  record.shown = 0;
  record.suppress = 0;
  record.kind = 0;
}

void DrawFeedback(const CFeedback& record, graphics::CRenderContext& ctx) {
  if (!record.shown || record.suppress != 0) return;
  const int16_t mode = ctx.RasterOp();
  ctx.SetRasterOp(R2_NOTXORPEN);
  graphics::DrawMark(ctx, static_cast<uint16_t>(record.kind), record.point);
  ctx.SetRasterOp(mode);
}

void UpdateFeedbackVisibility(CFeedback& record, int16_t show, graphics::CRenderContext& ctx) {
  if (show) {
    // A show that no hide went before would leave the count below 0, where no later show
    // could bring the mark back.
    if (record.suppress <= 0) return;
    if (--record.suppress == 0) DrawFeedback(record, ctx);
  } else {
    if (record.suppress == 0) DrawFeedback(record, ctx);
    ++record.suppress;
  }
}

int16_t IsPointOnMark(PointL point, const CFeedback& probe) {
  BoundsL hot;
  graphics::GetMarkExtent(static_cast<uint16_t>(probe.kind), probe.point, hot);
  return point.x >= hot.left && point.x <= hot.right && point.y >= hot.top && point.y <= hot.bottom
             ? 1
             : 0;
}

void DrawPointMarks(const graphics::CMarkList& list, graphics::CRenderContext& ctx) {
  if (!(list.Flags() & framework::MARKLIST_TOOL_SHOWN)) return;
  for (uint16_t i = list.Count(); i-- > 0;) {
    CFeedback mark;
    DrawFeedback(InitFeedback(mark, list.Position(i), static_cast<int16_t>(list.Kind(i)), 1), ctx);
  }
}

namespace {

// The feedback fills and lines, made on first use and kept for the program's run. Over the
// XOR mode black inverts; the greys invert part of each colour, so that the fills differ.
struct FeedbackPens {
  graphics::CSolidFill solid{graphics::MakeRgbColor(0, 0, 0)};
  graphics::CSolidFill fillA{graphics::MakeRgbColor(64, 64, 64)};
  graphics::CSolidFill fillB{graphics::MakeRgbColor(128, 128, 128)};
  graphics::CSolidFill fillC{graphics::MakeRgbColor(192, 192, 192)};
  graphics::CInvisibleFill invisible;
  graphics::CSolidLineFill line{graphics::MakeRgbColor(0, 0, 0)};
  // Dotted (pen style 2).
  graphics::CSolidLineFill alternative{graphics::MakeRgbColor(0, 0, 0), 2};
};

// What this file keeps of the pens, in the program's state.
struct FeedbackPensKept : framework::CStatePart {
  FeedbackPens pens;
};

FeedbackPens& Pens() {
  return RunState<FeedbackPensKept>(RunPart::kFeedbackPens).pens;
}

}  // namespace

void SelectFeedbackPen(framework::CToolView* view, int16_t style) {
  if (!view || !view->context) return;
  SelectFeedbackPen(*view->context, style);
}

void SelectFeedbackPen(graphics::CRenderContext& ctx, int16_t style) {
  FeedbackPens& pens = Pens();
  const graphics::CInteriorFill* fill = &pens.invisible;
  const graphics::CLineFill* line = &pens.line;
  switch (style) {
    case 0:
      fill = &pens.solid;
      break;
    case 1:
      fill = &pens.fillC;
      break;
    case 2:
      fill = &pens.fillB;
      break;
    case 3:
    case 4:
      fill = &pens.fillA;
      break;
    case 5:
      line = &pens.alternative;
      break;
    default:
      break;
  }
  ctx.SetRasterOp(R2_NOTXORPEN);
  ctx.SetInteriorFill(fill, false);
  ctx.SetLineFill(line, false);
}

void DrawShapeFeedback(framework::CToolView* view, const document::CShape* shape,
                       const BoundsL* rect, int16_t style) {
  if (!view || !view->context) return;
  SelectFeedbackPen(view, style);
  if (shape) {
    shape->Draw(*view->context, 0);
  } else if (rect) {
    view->context->DrawRectangle(*rect);
  }
}

void ConstrainDragRect(BoundsL& out, int32_t ax, int32_t ay, int32_t bx, int32_t by, int16_t square,
                       int16_t centred) {
  // Wide arithmetic: a drag across the whole coordinate range must not wrap.
  int64_t x0 = ax, y0 = ay, x1 = bx, y1 = by;
  int64_t dx = x1 - x0, dy = y1 - y0;
  if (square) {
    if (std::llabs(dy) <= std::llabs(dx)) {
      dy = dy <= 0 ? -std::llabs(dx) : std::llabs(dx);
      y1 = y0 + dy;
    } else {
      dx = dx <= 0 ? -std::llabs(dy) : std::llabs(dy);
      x1 = x0 + dx;
    }
  }
  if (centred) {
    x0 -= dx;
    y0 -= dy;
  }
  out = {geometry::ClampToLong(std::min(x0, x1)), geometry::ClampToLong(std::min(y0, y1)),
         geometry::ClampToLong(std::max(x0, x1)), geometry::ClampToLong(std::max(y0, y1))};
}

namespace {

// The offset across the major axis for the step nearest the vector (major, minor), both not
// negative: the angle rounded to 15 degrees, its tangent times the major extent.
int64_t StepOffset(int64_t major, int64_t minor) {
  // VectorAngle reads 32-bit values; halving both keeps the angle.
  int64_t x = major, y = minor;
  while (x > INT32_MAX || y > INT32_MAX) {
    x /= 2;
    y /= 2;
  }
  int32_t angle = geometry::VectorAngle(static_cast<int32_t>(x), -static_cast<int32_t>(y), 1, 1);
  angle = (angle + 75) / 150 * 150;
  if (angle > 1800) angle -= 3600;
  const double offset = std::fabs(double(major) * std::tan(angle * 0.0017453292520882224)) + 0.5;
  return offset >= 9.2e18 ? INT64_MAX / 4 : static_cast<int64_t>(offset);
}

}  // namespace

PointL ConstrainToAngleStep(PointL anchor, PointL point) {
  const int64_t dx = int64_t{point.x} - anchor.x;
  const int64_t dy = int64_t{point.y} - anchor.y;
  if (std::llabs(dx) >= std::llabs(dy)) {
    int64_t offset = StepOffset(std::llabs(dx), std::llabs(dy));
    if (dy <= 0) offset = -offset;
    return {point.x, geometry::ClampToLong(int64_t{anchor.y} + offset)};
  }
  int64_t offset = StepOffset(std::llabs(dy), std::llabs(dx));
  if (dx <= 0) offset = -offset;
  return {geometry::ClampToLong(int64_t{anchor.x} + offset), point.y};
}

}  // namespace tools
