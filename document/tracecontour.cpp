#include "document/tracecontour.h"

#include <memory>

#include "document/bitmapsymbol.h"
#include "document/bitmaptoolstate.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/shapeoutline.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "geometry/fitting.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "win/kernel.h"
#include "win/user.h"

namespace document {

using geometry::PointL;

namespace {

// Bytes of free memory a contour needs per point, as lines and as curves.
constexpr uint32_t kBytesPerPoint = 8;
constexpr uint32_t kBytesPerCurvePoint = 24;
// Contours of this many points or more are not traced.
constexpr int32_t kMostContourPoints = 8192;
constexpr int kMostPumpedMessages = 64;

bool IsCurrent(const CTraceJob& job) {
  return job.view && job.view->selection.owner == &job;
}

graphics::ColorSpec ColorOf(uint32_t rgb) {
  return graphics::MakeRgbColor(static_cast<uint8_t>(rgb & 0xFF),
                                static_cast<uint8_t>((rgb >> 8) & 0xFF),
                                static_cast<uint8_t>((rgb >> 16) & 0xFF));
}

// The solid fill and line of the colours; false when memory runs out.
bool Colour(CSymbol& symbol, uint32_t fillColor, uint32_t lineColor) {
  std::unique_ptr<graphics::CSolidFill> fill =
      foundation::TryNew<graphics::CSolidFill>(ColorOf(fillColor));
  std::unique_ptr<graphics::CSolidLineFill> line =
      foundation::TryNew<graphics::CSolidLineFill>(ColorOf(lineColor), 0);
  if (!fill || !line) return false;
  symbol.SetAttr3(fill.get(), 0);
  symbol.SetAttr1(line.get(), 0);
  return symbol.GetAttr3() && symbol.GetAttr1();
}

// Processes what waits in the queue: Esc cancels; other keys and button presses beep once
// and are dropped, like the rest of the mouse; everything else goes on.
void PumpMessages(CTraceJob& job) {
  MSG msg;
  bool beeped = false;
  // What waits now, not what the dispatching adds meanwhile: a queue that keeps filling
  // (a timer, a repaint) must not hold the trace.
  for (int taken = 0; taken < kMostPumpedMessages && PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
       ++taken) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      job.status = TRACE_CANCELLED;
      return;
    }
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN;
    if (key || press) {
      if (!beeped) MessageBeep(MB_ICONEXCLAMATION);
      beeped = true;
      continue;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

bool TraceCurveMode() {
  return GetBitmapToolState().traceLineType == TRACELINES_CURVES;
}

void SetTraceCurveMode(bool curves) {
  (void)StoreTraceLineType(curves ? TRACELINES_CURVES : TRACELINES_LINES);
}

void FilterTraceContour(geometry::PointList& points, int16_t noise) {
  const int32_t count = points.count;
  if (noise > 0) {
    const int32_t side = noise + 1;
    geometry::BoundsL b = geometry::kEmptyBounds;
    geometry::ExtendBoundsByPoints(b, points.points, points.count);
    if (count <= side * side && geometry::RectWidthL(b) <= side &&
        geometry::RectHeightL(b) <= side) {
      points.count = 0;
      return;
    }
  }
  if (count <= 4) return;
  int32_t n = geometry::ReducePoints(points.points, count, noise == 0 ? 1 : 0, 1);
  n = geometry::ReducePoints(points.points, n, 0, 1);
  if (noise > 0) n = geometry::ReducePoints(points.points, n, 0, 2 * noise);
  points.count = static_cast<uint16_t>(n);
}

bool TraceToDocumentMatrix(const CBitmapSymbol& bitmap, geometry::AffineMatrix& out) {
  out = geometry::kIdentityMatrix;
  const geometry::BoundsL& d = bitmap.GetBounds();
  const geometry::BoundsL& s = bitmap.SourceRect();
  const double sw = double(s.right) - s.left, sh = double(s.bottom) - s.top;
  if (sw == 0 || sh == 0 || geometry::IsRectEmptyL(d)) return false;
  out.m11 = (double(d.right) - d.left) / sw;
  out.m22 = (double(d.bottom) - d.top) / sh;
  out.m12 = out.m21 = 0;
  out.dx = d.left - s.left * out.m11;
  out.dy = d.top - s.top * out.m22;
  return true;
}

int16_t TraceContourCallback(uint32_t fillColor, uint32_t lineColor, int32_t count,
                             const PointL* points, CTraceJob& job) {
  if (!points) {
    SymbolNode* last = job.symbols.GetTailPosition();
    if (!last) return 0;
    CSymbol* symbol = SymbolList::RefAt(last).Mutable();
    if (!symbol || !Colour(*symbol, fillColor, lineColor)) {
      job.status = TRACE_OUT_OF_MEMORY;
      return 0;
    }
    return 1;
  }
  if (!IsCurrent(job)) return 0;
  PumpMessages(job);
  if (job.status == TRACE_CANCELLED || !IsCurrent(job)) return 0;
  if (job.symbols.GetCount() >= kMostTracedSymbols) {
    job.status = TRACE_TOO_MANY_SYMBOLS;
    return 0;
  }
  if (count < 2) return 1;
  const bool curves = TraceCurveMode();
  const uint32_t perPoint = curves ? kBytesPerCurvePoint : kBytesPerPoint;
  HGLOBAL block = 0;
  if (count < kMostContourPoints && GlobalCompact(0) >= perPoint * uint32_t(count)) {
    block = GlobalAlloc(GMEM_MOVEABLE, kBytesPerPoint * uint32_t(count));
  }
  if (!block) {
    job.status = TRACE_OUT_OF_MEMORY;
    return 0;
  }
  struct BlockScope {
    HGLOBAL handle;
    ~BlockScope() { GlobalFree(handle); }
  } scope{block};

  // The block stands for the memory the contour needs; the points themselves go into a list
  // of the point limit, which a contour below 8192 points may pass.
  geometry::PointList contour;
  const int32_t kept = count < geometry::kMaxListPoints ? count : geometry::kMaxListPoints;
  if (!geometry::CPointList::Append(contour, points, kept)) {
    job.status = TRACE_OUT_OF_MEMORY;
    return 0;
  }
  FilterTraceContour(contour, job.noise);
  if (contour.count < 2) return 1;

  foundation::SharedRef<CShape> shape;
  if (curves) {
    // A fit that would pass the point limit leaves the contour as straight segments.
    std::unique_ptr<geometry::PointList> fitted =
        geometry::FitCurveToPoints(contour.points, contour.count, 10, 1);
    if (fitted && fitted->count >= 4 && (fitted->count - 1) % 3 == 0) {
      shape.Set(NewPathShape(PATHKIND_BEZIER, fitted->points, fitted->count, 0));
    }
  }
  if (!shape) shape.Set(NewPathShape(0, contour.points, contour.count, 0));
  if (!shape) {
    job.status = TRACE_OUT_OF_MEMORY;
    return 0;
  }
  geometry::AffineMatrix m;
  if (job.bitmap && TraceToDocumentMatrix(*job.bitmap, m)) {
    // The shape is this contour's alone: Mutable() hands it back without a copy.
    if (CShape* own = shape.Mutable()) own->Transform(m);
  }
  if (job.view && job.view->context) shape->Draw(*job.view->context, 0);
  // The symbol is coloured while it is still the contour's alone.
  CGroupSymbol* fresh = foundation::TryNewShared<CGroupSymbol>(shape);
  const foundation::SharedRef<CSymbol> symbol(fresh);
  if (!fresh || !Colour(*fresh, fillColor, lineColor) ||
      !job.symbols.InsertSharedInList(nullptr, fresh)) {
    job.status = TRACE_OUT_OF_MEMORY;
    return 0;
  }
  return 1;
}

}  // namespace document
