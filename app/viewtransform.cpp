/*
 * Turns zoom, scroll and page commands into view matrices and keeps the page, rulers, scroll bars
 * and zoom text in step with them. A fitted zoom computes its matrix with FitRectInView and hands
 * it to SetViewTransform, which records it in the view's history, applies it and refreshes the
 * rulers and scroll state; PreviousView walks back through that history. Scrolling shifts the
 * current matrix instead and records nothing. CZoomCommand maps command ids to these steps, and
 * Full Screen shows the same page through a second view in a modal dialog. The zoom text, its
 * window, the zoom tool and the open Full Screen dialog live in the program's run state.
 */
#include "app/viewtransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/mainframe.h"
#include "app/runstate.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/qmdialog.h"
#include "dialogs/windowbinding.h"
#include "document/page.h"
#include "document/symbol.h"
#include "framework/eventmap.h"
#include "framework/toolcontexts.h"
#include "printing/backgroundtask.h"
#include "quilmar.h"
#include "win/user.h"

namespace app {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// An extent below this limit can be doubled by ZoomStep and still fit into 32 signed bits.
constexpr int32_t kZoomOutLimit = 0x3FFFFFFF;
// The distance UpdateRulers measures its scale over.
constexpr double kRulerProbe = 1999996000.0;

// What this file keeps for the run, in the program's state.
struct ViewTransformKept : framework::CStatePart {
  char zoomText[32] = "";
  HWND zoomTextWindow = 0;
  framework::CToolBase* zoomTool = nullptr;
};

ViewTransformKept& Kept() {
  return RunState<ViewTransformKept>(RunPart::kViewTransform);
}

// The range is symmetric and leaves out INT32_MIN, so a clamped value can be negated without
// overflow.
int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// The view-to-device scale of an axis: device pixels per view unit.
double DeviceScale(const CDrawView& view, bool vertical) {
  // The sign is kept, so a mirrored axis gives a negative scale and callers that need a length
  // take fabs. Zero becomes 1 because callers divide by the result.
  const geometry::AffineMatrix& vd = view.DisplayContext().Transform().ViewToDevice();
  const double k = vertical ? vd.m22 : vd.m11;
  return k != 0 ? k : 1;
}

// World units to pixels along an axis.
double PixelsPerWorldUnit(const CDrawView& view, bool vertical) {
  const geometry::AffineMatrix& m = view.DisplayContext().Transform().WorldToDevice();
  return std::fabs(vertical ? m.m22 : m.m11);
}

// Pixels along an axis as world units at the view's scale.
int32_t WorldLength(const CDrawView& view, int pixels, bool vertical) {
  // At 0.1 pixels per world unit, 16 pixels are 160 world units. A scale of zero yields 0 instead
  // of a division by zero.
  const double scale = PixelsPerWorldUnit(view, vertical);
  return scale > 0 ? Clamp32(int64_t(std::lround(pixels / scale))) : 0;
}

RECT ClientRect(const CDrawView& view) {
  // A view without a window gets an empty rectangle, which FitRectInView turns away as smaller
  // than 2 pixels.
  RECT r{0, 0, 0, 0};
  if (view.m_hWnd) GetClientRect(view.m_hWnd, &r);
  return r;
}

document::CPage* PageOf(CDrawView& view) {
  return view.position.page;
}

// A negative size counts as 0, which FitPageInView takes as an axis that has no say in the scale.
int32_t PageWidth(const document::CPage& page) {
  return std::max<int32_t>(page.Setup().width, 0);
}
int32_t PageHeight(const document::CPage& page) {
  return std::max<int32_t>(page.Setup().height, 0);
}

bool HasCurrentSelection() {
  return framework::SelectionContext().GetObject() != nullptr;
}

}  // namespace

// --- The transform ----------------------------------------------------------------------

void SetViewTransform(CDrawView& view, int16_t kind, const geometry::AffineMatrix& transform) {
  InvalidateView(view);
  geometry::AffineMatrix t = transform;
  // These two kinds ignore the matrix passed in. Full Page takes the one FitPageInView stored in
  // the view, so that must have run first; Actual Size computes its own here.
  if (kind == VIEWKIND_FULL_PAGE) {
    t = view.FullPageTransform();
  } else if (kind == VIEWKIND_ACTUAL_SIZE) {
    ComputeActualSize(view);
    t = view.ActualSizeTransform();
  }
  view.SetFullPageFlag(kind == VIEWKIND_FULL_PAGE ? 1 : 0);
  // The step comes before the write, so the new transform gets a slot of its own and the entry
  // before it stays for PreviousView.
  view.StepHistoryForward();
  CDrawView::HistoryEntry& entry = view.HistoryAt(view.HistoryCurrent());
  entry.transform = t;
  entry.kind = kind;
  view.ApplyViewMatrix(t);
  UpdateRulers(view, 1);
  UpdateScrollState(view, 1);
  // With VIEWKIND_PAGE_STORED the matrix came from the page itself, so there is nothing to write
  // back.
  if (kind != VIEWKIND_PAGE_STORED)
    if (document::CPage* page = PageOf(view)) {
      page->SetPageTransform(t);
      page->SetTransformFitsWindow(kind == VIEWKIND_FULL_PAGE);
    }
}

void PreviousView(CDrawView& view, int16_t apply) {
  // The view now shown is an entry too, so it takes two for there to be an earlier one.
  if (view.HistoryCount() <= 1) return;
  InvalidateView(view);
  view.StepHistoryBack();
  const CDrawView::HistoryEntry entry = view.HistoryAt(view.HistoryCurrent());
  // Without apply only the history moves and the matrix on the screen stays. Callers use this to
  // drop an entry they are about to replace with a new SetViewTransform.
  if (!apply) return;
  view.SetFullPageFlag(entry.kind == VIEWKIND_FULL_PAGE ? 1 : 0);
  geometry::AffineMatrix t = entry.transform;
  // Fitted again instead of using the recorded matrix, since the window may have changed its size
  // since then.
  if (entry.kind == VIEWKIND_FULL_PAGE) {
    FitPageInView(view);
    t = view.FullPageTransform();
  }
  view.ApplyViewMatrix(t);
  if (document::CPage* page = PageOf(view)) {
    page->SetPageTransform(t);
    page->SetTransformFitsWindow(entry.kind == VIEWKIND_FULL_PAGE);
  }
  UpdateRulers(view, 1);
  UpdateScrollState(view, 1);
}

void ZoomFullPage(CDrawView& view, int16_t replace) {
  // Dropping the current entry first lets the new fit take its slot, so that repeated resizing
  // does not add a history entry each time. When the history has a single entry, nothing is
  // dropped.
  if (replace) PreviousView(view, 0);
  if (!PageOf(view)) return;
  FitPageInView(view);
  SetViewTransform(view, VIEWKIND_FULL_PAGE, view.FullPageTransform());
}

void FitPageInView(CDrawView& view) {
  document::CPage* page = PageOf(view);
  if (!page) return;
  // The pasteboard around the page is one scroll bar wide at the scale of the fit itself: taken
  // at the view's present scale it would make each fit depend on the view shown before it, and
  // the same window would show the page a pixel apart after each resize.
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  // Margins at the present scale, kept only as a fallback: when the window is too small for two
  // scroll bar widths, the scale below is not positive and these remain.
  int32_t mx = WorldLength(view, sx, false), my = WorldLength(view, sy, true);
  const RECT client = ClientRect(view);
  const double kx = std::fabs(DeviceScale(view, false)), ky = std::fabs(DeviceScale(view, true));
  const double pw = PageWidth(*page), ph = PageHeight(*page);
  // Two scroll bar widths are set aside before the page is fitted. With a client 1000 pixels wide,
  // 16-pixel bars, a page of 9680 units and 0.1 pixels per view unit, fitX is 968 / 968 = 1. The
  // margin is then 16 / 0.1 = 160 units, and page and margins together, 10000 units, fill the 1000
  // pixels exactly.
  const double fitX = pw > 0 ? (double(client.right - client.left) - 2.0 * sx) / (pw * kx) : 0;
  const double fitY = ph > 0 ? (double(client.bottom - client.top) - 2.0 * sy) / (ph * ky) : 0;
  const double scale = pw <= 0 ? fitY : ph <= 0 ? fitX : std::min(fitX, fitY);
  if (scale > 0) {
    mx = Clamp32(int64_t(std::lround(sx / (scale * kx))));
    my = Clamp32(int64_t(std::lround(sy / (scale * ky))));
  }
  view.SetScrollMargins(mx, my);
  const geometry::BoundsL rect{Clamp32(-int64_t(mx)), Clamp32(-int64_t(my)),
                               Clamp32(int64_t(PageWidth(*page)) + mx),
                               Clamp32(int64_t(PageHeight(*page)) + my)};
  (void)FitRectInView(rect, view.FullPageTransform(), view);
}

// Computes the uniform scale and the offset that centre the rectangle in the client area, without
// applying them. The result is 1 when the rectangle spans the client on at least one axis, give or
// take a pixel. An empty rectangle leaves out untouched, and a client below 2 pixels leaves it the
// identity; both return 0.
int16_t FitRectInView(const geometry::BoundsL& rect, geometry::AffineMatrix& out, CDrawView& view) {
  const RECT client = ClientRect(view);
  const double cw = client.right - client.left, ch = client.bottom - client.top;
  const double rw = double(rect.right) - rect.left, rh = double(rect.bottom) - rect.top;
  // Nothing to fit: a rectangle without width and height would divide by zero.
  if (rw <= 0 && rh <= 0) return 0;
  out = geometry::kIdentityMatrix;
  if (cw < 2 || ch < 2) return 0;
  const double kx = DeviceScale(view, false), ky = DeviceScale(view, true);
  const geometry::AffineMatrix& vd = view.DisplayContext().Transform().ViewToDevice();
  // The client area in view units; with one extent 0 the other axis decides.
  const double cwv = cw / kx, chv = ch / ky;
  double scale;
  if (rw <= 0)
    scale = chv / rh;
  else if (rh <= 0)
    scale = cwv / rw;
  else
    scale = std::min(cwv / rw, chv / rh);
  // The view coordinate where the rectangle's left edge has to land: half the spare pixels, less
  // the device offset, in view units. For a client of 1000 pixels at 0.1 pixels per view unit and
  // no offset, a rectangle 2000 wide starting at 500 covers 800 pixels at scale 4. That leaves 100
  // on each side, so left is 1000 and dx becomes 1000 - 500 * 4 = -1000.
  const double left = ((cw - rw * scale * kx) / 2 - vd.dx) / kx;
  const double top = ((ch - rh * scale * ky) / 2 - vd.dy) / ky;
  out = {scale, 0, 0, scale, left - rect.left * scale, top - rect.top * scale};
  const bool spansX = std::fabs(rw * scale * kx - cw) <= 1;
  const bool spansY = std::fabs(rh * scale * ky - ch) <= 1;
  return spansX || spansY ? 1 : 0;
}

void ComputeActualSize(CDrawView& view) {
  geometry::AffineMatrix& t = view.ActualSizeTransform();
  t = geometry::kIdentityMatrix;
  if (!HasCurrentSelection()) return;
  // The identity is applied here only to learn which world area the client covers at that scale.
  // The view is left with it, so the caller has to apply the finished matrix afterwards, as
  // SetViewTransform does.
  view.ApplyViewMatrix(t);
  const geometry::BoundsL client = view.ClientRectWorld();
  const geometry::BoundsL& selected = view.selection.selBounds;
  if (view.selection.count > 0 && !geometry::IsRectEmptyL(selected)) {
    const double cx = (double(selected.left) + selected.right) / 2;
    const double cy = (double(selected.top) + selected.bottom) / 2;
    // Moves the middle of the selection to the middle of the client: with the client's middle at
    // 500 and the selection's at 3000, dx is -2500.
    t.dx = (double(client.left) + client.right) / 2 - cx;
    t.dy = (double(client.top) + client.bottom) / 2 - cy;
  } else {
    t.dx = -double(client.left);
    t.dy = -double(client.top);
  }
}

bool CanZoom(CDrawView& view, bool in) {
  const geometry::BoundsL c = view.ClientRectWorld();
  const RECT client = ClientRect(view);
  const int64_t w = int64_t(c.right) - c.left, h = int64_t(c.bottom) - c.top;
  // Zooming in ends at one world unit per pixel: both axes must still show more units than they
  // have pixels.
  if (in) return w > client.right - client.left && h > client.bottom - client.top;
  return w < kZoomOutLimit && h < kZoomOutLimit;
}

void ZoomStep(CDrawView& view, bool in, const geometry::PointL* atPoint) {
  if (!CanZoom(view, in)) return;
  const geometry::BoundsL c = view.ClientRectWorld();
  const RECT client = ClientRect(view);
  const int64_t w = int64_t(c.right) - c.left, h = int64_t(c.bottom) - c.top;
  int64_t nw, nh;
  if (in) {
    // The last step in stops at the limit instead of passing it: 1500 units across 1000 pixels
    // would halve to 750 and are raised to 1000.
    nw = std::max<int64_t>(w / 2, client.right - client.left);
    nh = std::max<int64_t>(h / 2, client.bottom - client.top);
  } else {
    nw = 2 * w;
    nh = 2 * h;
  }
  // A given point becomes the middle of the new area. Without one the middle stays where it was: 0
  // to 4000 becomes 1000 to 3000 on a full step in, and -2000 to 6000 on a step out.
  int64_t left, top;
  if (atPoint) {
    left = atPoint->x - nw / 2;
    top = atPoint->y - nh / 2;
  } else if (in) {
    left = c.left + w / 4;
    top = c.top + h / 4;
  } else {
    left = c.left - w / 2;
    top = c.top - h / 2;
  }
  const geometry::BoundsL rect{Clamp32(left), Clamp32(top), Clamp32(left + nw), Clamp32(top + nh)};
  geometry::AffineMatrix t;
  (void)FitRectInView(rect, t, view);
  SetViewTransform(view, VIEWKIND_FITTED, t);
  ShowZoomPercent();
}

// Without execute this is only a test and leaves the view alone. With execute it returns the
// bounds of the symbols on shown layers plus a margin, and changes the view's matrix on the way.
geometry::BoundsL ComputeUsedArea(CDrawView& view, int16_t execute) {
  geometry::BoundsL area = geometry::kEmptyBounds;
  document::CPage* page = PageOf(view);
  if (!page || !HasCurrentSelection()) return area;
  for (const auto& layer : page->Layers()) {
    if (!layer || !layer->Props().IsShown()) continue;
    const auto& symbols = layer->Symbols();
    for (auto pos = symbols.GetHeadPosition(); pos;
         pos = document::SharedList<document::CSymbol>::Next(pos)) {
      const document::CSymbol* symbol = document::SharedList<document::CSymbol>::GetAt(pos);
      if (!symbol) continue;
      // One symbol on a shown layer is enough for a query. The rectangle is a mere token for "not
      // empty", and its numbers say nothing about the place.
      if (!execute) return {0, 0, 1, 1};
      (void)geometry::UnionBounds(area, symbol->GetBounds(48), area);
    }
  }
  if (!execute || geometry::IsRectEmptyL(area)) return area;
  geometry::AffineMatrix t;
  (void)FitRectInView(area, t, view);
  // A trial fit: the handle margin is fixed in pixels, so its length in world units is known only
  // once the view has the scale of the fit.
  SetViewTransform(view, VIEWKIND_FITTED, t);
  // Three selection handles of margin at that scale.
  constexpr int32_t kHandlePixels = 6;
  // At 0.1 pixels per unit a 6-pixel handle is 60 units, so each side grows by 180.
  const int32_t hx = WorldLength(view, kHandlePixels, false);
  const int32_t hy = WorldLength(view, kHandlePixels, true);
  // Takes the trial fit out of the history, so that going back does not stop at it. Its matrix is
  // still applied, and the caller is expected to set the final one.
  PreviousView(view, 0);
  area = {Clamp32(int64_t(area.left) - 3 * hx), Clamp32(int64_t(area.top) - 3 * hy),
          Clamp32(int64_t(area.right) + 3 * hx), Clamp32(int64_t(area.bottom) + 3 * hy)};
  return area;
}

void ApplyPageTransform(CDrawView& view) {
  document::CPage* page = PageOf(view);
  // A page left at Full Page comes back fitted to this window, which may have another size
  // than the one it was fitted to.
  if (page && page->HasTransform() && !page->TransformFitsWindow()) {
    SetViewTransform(view, VIEWKIND_PAGE_STORED, page->PageTransform());
  } else {
    ZoomFullPage(view, 0);
  }
}

// --- Scrolling --------------------------------------------------------------------------

void ComputeScrollExtent(CDrawView& view, int16_t recompute) {
  document::CPage* page = PageOf(view);
  if (!page) {
    view.ScrollExtent() = {0, 0, 0, 0};
    view.Visible() = {0, 0, 0, 0};
    return;
  }
  view.Visible() = view.ClientRectWorld();
  if (recompute) {
    const int64_t w = PageWidth(*page), h = PageHeight(*page);
    geometry::BoundsL extent{Clamp32(-w), Clamp32(-h), Clamp32(2 * w), Clamp32(2 * h)};
    (void)geometry::UnionBounds(extent, view.Visible(), extent);
    view.ScrollExtent() = extent;
  }
  if (view.selection.count > 0 && !geometry::IsRectEmptyL(view.selection.selBounds))
    (void)geometry::UnionBounds(view.ScrollExtent(), view.selection.selBounds, view.ScrollExtent());
}

// Halves the range until it is below 32767, because the scroll messages carry the thumb position
// in 16 bits. A range of 100000 becomes 25000 with divisor 4.
int32_t ScrollRange(int64_t extent, int64_t visible, int32_t& divisor) {
  divisor = 1;
  int64_t range = extent - visible;
  if (range <= 0) return 0;
  while (range >= 32767) {
    range /= 2;
    divisor *= 2;
  }
  return int32_t(range);
}

void SetScrollBars(CDrawView& view, bool horizontal, bool vertical) {
  const geometry::BoundsL& e = view.ScrollExtent();
  const geometry::BoundsL& v = view.Visible();
  for (int axis = 0; axis < 2; ++axis) {
    const bool vert = axis == 1;
    if (vert ? !vertical : !horizontal) continue;
    HWND bar = vert ? view.VerticalScrollBar() : view.HorizontalScrollBar();
    const int64_t extent = vert ? int64_t(e.bottom) - e.top : int64_t(e.right) - e.left;
    const int64_t visible = vert ? int64_t(v.bottom) - v.top : int64_t(v.right) - v.left;
    int32_t divisor = 1;
    const int32_t range = ScrollRange(extent, visible, divisor);
    if (range <= 0) continue;
    // Kept in the view so that ScrollViewByCode can turn a thumb position back into world units;
    // it must belong to the same range the bar was given.
    view.SetScrollDivisor(vert, divisor);
    if (!bar) continue;
    const int64_t offset = vert ? int64_t(v.top) - e.top : int64_t(v.left) - e.left;
    SetScrollRange(bar, SB_CTL, 0, range, FALSE);
    // The position uses the same divisor as the range; the clamp covers a visible area that
    // reaches past the extent.
    SetScrollPos(bar, SB_CTL, int(std::clamp<int64_t>(offset / divisor, 0, range)), TRUE);
  }
}

void UpdateScrollState(CDrawView& view, int16_t recompute) {
  // The extent has to be brought up to date first, as SetScrollBars reads both it and the visible
  // area from the view.
  ComputeScrollExtent(view, recompute);
  SetScrollBars(view, true, true);
  UpdateRulers(view, 0);
}

void UpdateRulers(CDrawView& view, int16_t withScale) {
  HWND rulers[2] = {view.HorizontalRuler(), view.VerticalRuler()};
  const geometry::AffineMatrix& m = view.DisplayContext().Transform().WorldToDevice();
  const geometry::PointL origin = view.PageOrigin();
  const double scale[2] = {(m.m11 * kRulerProbe) / kRulerProbe,
                           (m.m22 * kRulerProbe) / kRulerProbe};
  // The page origin as a device position, less one pixel.
  const double pixel[2] = {origin.x * m.m11 + m.dx - 1, origin.y * m.m22 + m.dy - 1};
  for (int axis = 0; axis < 2; ++axis) {
    // The scale is a divisor below, so an axis with a zero or infinite scale is left out.
    if (!rulers[axis] || scale[axis] == 0 || !std::isfinite(scale[axis])) continue;
    // Back from pixels to units: with an origin of 0, an offset of 101 pixels and a scale of 0.1,
    // the position is 100 / 0.1 = 1000. The half is added away from zero because the cast
    // truncates.
    const double units = pixel[axis] / scale[axis];
    const int32_t position = Clamp32(int64_t(units < 0 ? units - 0.5 : units + 0.5));
    // wParam is 1 on the last message a ruler gets: on the position when it goes alone, on the
    // scale when that follows.
    SendMessage(rulers[axis], WM_USER + 1100, withScale ? 0 : 1, LPARAM(position));
    if (withScale) SendMessage(rulers[axis], WM_USER + 1101, 1, LPARAM(&scale[axis]));
  }
}

int32_t ScrollViewByCode(UINT message, uint16_t code, int16_t position, CDrawView& view) {
  if (!PageOf(view)) return 0;
  // The areas may not have been computed yet for this view; without them the distances below would
  // be zero.
  if (geometry::RectWidthL(view.Visible()) <= 0 || geometry::RectWidthL(view.ScrollExtent()) <= 0)
    ComputeScrollExtent(view, 1);
  const bool vertical = message == WM_VSCROLL;
  const geometry::BoundsL& v = view.Visible();
  const geometry::BoundsL& e = view.ScrollExtent();
  // A line step is an eighth of the visible length and a page step all of it: 500 and 4000 units
  // when 4000 are visible.
  const int64_t extent = vertical ? int64_t(v.bottom) - v.top : int64_t(v.right) - v.left;
  int64_t distance = 0;
  switch (code) {
    case SB_LINEUP:
      distance = -extent / 8;
      break;
    case SB_LINEDOWN:
      distance = extent / 8;
      break;
    case SB_PAGEUP:
      distance = -extent;
      break;
    case SB_PAGEDOWN:
      distance = extent;
      break;
    case SB_THUMBPOSITION: {
      const int64_t start = vertical ? e.top : e.left;
      const int64_t visibleStart = vertical ? v.top : v.left;
      // The reverse of SetScrollBars. With the extent starting at -8000, position 3000 and divisor
      // 4, the target is 4000; if the view starts at 1000, the distance is 3000.
      distance = start + int64_t(uint16_t(position)) * view.ScrollDivisor(vertical) - visibleStart;
      break;
    }
    // Other codes, such as SB_THUMBTRACK, give no distance, so the view does not follow the thumb
    // until it is released.
    default:
      break;
  }
  // This is the distance asked for, and it is also what is returned; ScrollViewBy may move less at
  // the edge of the extent.
  const int32_t d = Clamp32(distance);
  if (d != 0) ScrollViewBy(view, vertical ? 0 : d, vertical ? d : 0);
  return d;
}

void ScrollViewBy(CDrawView& view, int32_t dx, int32_t dy) {
  const geometry::BoundsL& v = view.Visible();
  const geometry::BoundsL& e = view.ScrollExtent();
  int64_t x = dx, y = dy;
  // Each direction stops where the visible area meets the edge of the extent: with 300 units left
  // on the right, a request for 500 moves 300.
  if (x < 0) x = std::max<int64_t>(x, int64_t(e.left) - v.left);
  if (x > 0) x = std::min<int64_t>(x, int64_t(e.right) - v.right);
  if (y < 0) y = std::max<int64_t>(y, int64_t(e.top) - v.top);
  if (y > 0) y = std::min<int64_t>(y, int64_t(e.bottom) - v.bottom);
  if (x == 0 && y == 0) return;
  // The pixels move by the whole pixels of the distance (never beyond the clamp); the
  // transform moves by exactly as much.
  const int px = int(std::trunc(-double(x) * PixelsPerWorldUnit(view, false)));
  const int py = int(std::trunc(-double(y) * PixelsPerWorldUnit(view, true)));
  // A distance below one pixel changes nothing, so that pixels and matrix cannot drift apart.
  if (px == 0 && py == 0) return;
  geometry::AffineMatrix m = view.ViewMatrix();
  // The offset is in view units, hence the division by the view-to-device scale: -5 pixels at 0.1
  // are -50 units.
  m.dx += px / DeviceScale(view, false);
  m.dy += py / DeviceScale(view, true);
  // Applied before the pixels move, so that the strips invalidated below are painted with the new
  // matrix.
  view.ApplyViewMatrix(m);
  if (view.m_hWnd) {
    RECT client = ClientRect(view);
    ScrollWindow(view.m_hWnd, px, py, nullptr, nullptr);
    // The strips the move uncovered are drawn anew, completely.
    RECT strip = client;
    // A positive px moves the picture right and uncovers a strip at the left; a negative one
    // uncovers the right. In a client 800 wide, -100 gives the strip from 700 to 800. The min and
    // max keep it inside the client when the move is longer than the window.
    if (px > 0) strip.right = int16_t(std::min<int>(client.right, px));
    if (px < 0) strip.left = int16_t(std::max<int>(client.left, client.right + px));
    if (px != 0) InvalidateViewArea(view, 0, &strip);
    strip = client;
    if (py > 0) strip.bottom = int16_t(std::min<int>(client.bottom, py));
    if (py < 0) strip.top = int16_t(std::max<int>(client.top, client.bottom + py));
    if (py != 0) InvalidateViewArea(view, 0, &strip);
  }
  // The extent is kept during a scroll, so the thumb positions go on meaning the same places.
  ComputeScrollExtent(view, 0);
  SetScrollBars(view, px != 0, py != 0);
  UpdateRulers(view, 0);
}

// --- The zoom text ----------------------------------------------------------------------

void ShowZoomPercent() {
  // Cleared first, so the text is empty while no document window is active.
  Kept().zoomText[0] = 0;
  if (CMDIChildFrame* window = ActiveDocumentWindow()) {
    const geometry::AffineMatrix& m = window->View().ViewMatrix();
    // Adding 0.5 rounds, since the cast truncates: a scale of 0.756 shows as 76 %. The cap of
    // 4.0e9 keeps the number within a 32-bit unsigned long.
    const double percent = std::fabs(m.m11 * 100.0);
    std::snprintf(Kept().zoomText, sizeof Kept().zoomText, "%lu %%",
                  static_cast<unsigned long>(std::min(percent + 0.5, 4.0e9)));
  }
  // The window may have been destroyed since SetZoomTextWindow; the text itself is kept for
  // ZoomPercentText either way.
  if (Kept().zoomTextWindow && IsWindow(Kept().zoomTextWindow))
    SetWindowText(Kept().zoomTextWindow, Kept().zoomText);
}

const char* ZoomPercentText() {
  return Kept().zoomText;
}

void SetZoomTextWindow(HWND window) {
  Kept().zoomTextWindow = window;
}

void SetZoomTool(framework::CToolBase* tool) {
  // Only the pointer is kept, so the tool must live until another, or null, is set. With null,
  // Zoom In makes a plain step.
  Kept().zoomTool = tool;
}

void OnViewWindowSized(CDrawView& view, WPARAM sizeType) {
  // A minimized window has no client area worth fitting to, so its transform and scroll state wait
  // until it is restored.
  if (sizeType == SIZE_MINIMIZED) return;
  // A view at Full Page follows the size of its window; otherwise the scale stays and only the
  // scroll state is computed anew.
  if ((sizeType == SIZE_RESTORED || sizeType == SIZE_MAXIMIZED) && view.FullPageFlag())
    ZoomFullPage(view, 1);
  UpdateScrollState(view, 1);
  ShowZoomPercent();
}

// --- The view commands ------------------------------------------------------------------

int16_t CZoomCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  CDrawView* view = GetActiveDrawView();
  if (!view || (code != EVT_EXECUTE && code != EVT_QUERY)) return 0;
  // Only the low byte selects the command, so 4098 from the View button's items and 4610 from the
  // view commands are both number 2.
  const uint16_t k = id % 256;
  if (code == EVT_QUERY) {
    switch (k) {
      case VIEWCMD_ZOOM_IN:
        return CanZoom(*view, true) ? 1 : 0;
      case VIEWCMD_ZOOM_OUT:
        return CanZoom(*view, false) ? 1 : 0;
      case VIEWCMD_PREVIOUS:
        return view->HistoryCount() > 1 ? 1 : 0;
      case VIEWCMD_USED_AREA:
        // Called with execute 0, so asking does not disturb the view or its history.
        return geometry::IsRectEmptyL(ComputeUsedArea(*view, 0)) ? 0 : 1;
      case VIEWCMD_ACTUAL_SIZE:
      case VIEWCMD_FULL_PAGE:
      case VIEWCMD_FULL_SCREEN:
      case VIEWCMD_REFRESH:
      case VIEWCMD_ADD_VIEW:
      case VIEWCMD_ZOOM_IN_CENTRED:
        return 1;
      default:
        return 0;
    }
  }
  switch (k) {
    case VIEWCMD_ZOOM_IN:
      // Tested again here because a command can arrive without a query before it; the zoom tool
      // would otherwise be set where no step in is possible.
      if (!CanZoom(*view, true)) return 0;
      // The zoom tool drags the rectangle to show; without one a step in stands for it.
      if (Kept().zoomTool)
        view->SetTool(Kept().zoomTool, 1);
      else
        ZoomStep(*view, true, nullptr);
      return 1;
    case VIEWCMD_ZOOM_OUT:
      ZoomStep(*view, false, nullptr);
      return 1;
    case VIEWCMD_PREVIOUS:
      PreviousView(*view, 1);
      break;
    case VIEWCMD_ACTUAL_SIZE:
      SetViewTransform(*view, VIEWKIND_ACTUAL_SIZE, geometry::kIdentityMatrix);
      break;
    case VIEWCMD_USED_AREA: {
      const geometry::BoundsL area = ComputeUsedArea(*view, 1);
      if (!geometry::IsRectEmptyL(area) && (area.right > area.left || area.bottom > area.top)) {
        geometry::AffineMatrix t;
        (void)FitRectInView(area, t, *view);
        // Replaces the trial fit that ComputeUsedArea left applied, now with the margin included.
        SetViewTransform(*view, VIEWKIND_FITTED, t);
      }
      ShowZoomPercent();
      return 1;
    }
    case VIEWCMD_FULL_PAGE:
      ZoomFullPage(*view, 0);
      break;
    case VIEWCMD_FULL_SCREEN:
      return RunFullScreen(*view);
    case VIEWCMD_REFRESH:
      InvalidateView(*view);
      // The view's window paints again whole: its rulers, their corner and its scroll bars.
      if (HWND window = view->m_hWnd ? GetParent(view->m_hWnd) : 0)
        RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      return 1;
    case VIEWCMD_ADD_VIEW:
      if (CMDIChildFrame* window = ActiveDocumentWindow()) return AddViewWindow(*window) ? 1 : 0;
      return 0;
    case VIEWCMD_ZOOM_IN_CENTRED:
      ZoomStep(*view, true, nullptr);
      return 1;
    default:
      return 0;
  }
  // Reached by the cases that break. The zoom steps return earlier because ZoomStep has already
  // shown the percentage.
  ShowZoomPercent();
  return 1;
}

// --- Full Screen ------------------------------------------------------------------------

namespace {

constexpr uint16_t kFullScreenTemplate = 15;
constexpr uint16_t kFullScreenView = 10;

class CFullScreenDialog;

// The tool of the Full Screen view, one for the program: a cancel, a click, a double-click or
// a key ends the view with 1.
class CFullScreenTool : public framework::CToolBase {
 public:
  void OnCancel() override { (void)CloseFullView(1); }
  void OnClick() override { (void)CloseFullView(1); }
  void OnDoubleClick() override { (void)CloseFullView(1); }
  int16_t OnKey(HWND, uint16_t message, uint16_t, uint16_t, uint16_t) override {
    // Only the key going down closes the view, though other key messages are answered with 1 as
    // well.
    if (message == WM_KEYDOWN) (void)CloseFullView(1);
    return 1;
  }
  int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 0; }
};

// What this file keeps for Full Screen, in the program's state.
struct FullScreenKept : framework::CStatePart {
  // The view while it is open.
  CFullScreenDialog* fullView = nullptr;
  // Kept apart from the dialog, so the tool outlives each view it is set on.
  CFullScreenTool tool;
};

FullScreenKept& FullScreen() {
  return RunState<FullScreenKept>(RunPart::kFullScreen);
}

CFullScreenTool& FullScreenTool() {
  return FullScreen().tool;
}

class CFullScreenDialog : public dialogs::CQmModalDialog {
  static constexpr UINT kPlaceOverScreen = WM_USER + 0x3F0;

 public:
  explicit CFullScreenDialog(CDrawView& source)
      : dialogs::CQmModalDialog(kFullScreenTemplate, m_map, 0, 0), m_source(source) {
    // The base constructor received only the address of m_map, which is a member constructed after
    // it. The entries are therefore filled in here, before Run starts the dialog.
    framework::InitEventMapEntry(IDCANCEL, dialogs::GetEndDialogCommand(), 0, &m_map[0]);
    framework::InitEventMapEnd(&m_map[1]);
  }

  int16_t OnInitDialog(HWND focus) override {
    // Placed over the whole screen once the dialog library has given it its owner, before it
    // shows.
    if (m_hWnd) PostMessage(m_hWnd, kPlaceOverScreen, 0, 0);
    if (m_view.m_hWnd) {
      // The position has to be filled in first: SetViewDocument is given its page, and
      // ZoomFullPage does nothing without one.
      m_view.position.drawing = m_source.position.drawing;
      m_view.position.pageList = m_source.position.pageList;
      m_view.position.page = m_source.Page();
      m_view.position.layer = m_source.CurrentLayer();
      m_view.SetDrawFlags(m_source.DrawFlags());
      SetViewDocument(m_view, m_view.position.page);
      m_view.ApplyViewMatrix(m_source.ViewMatrix());
      ZoomFullPage(m_view, 0);
      ActivateView(m_source, 0);
      ActivateView(m_view, 1);
      m_view.SetDisplayFlags(uint16_t(m_view.DisplayFlags() & ~VIEWFLAG_PAGE));
      m_view.SetTool(&FullScreenTool(), 0);
      InvalidateView(m_view);
      SetFocus(m_view.m_hWnd);
      // Zero tells the dialog manager that the focus has been set here, so it does not move it to
      // a control.
      return 0;
    }
    return dialogs::CQmModalDialog::OnInitDialog(focus);
  }

  // Over the whole screen, the main window's caption and menu bar too, whatever its
  // template's own size: a window of the screen's, in front of all; the view fills it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kPlaceOverScreen)
      return dialogs::CQmModalDialog::WindowProc(message, wParam, lParam);
    if (GetParent(m_hWnd)) SetParent(m_hWnd, 0);
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), 0);
    // The page fits the screen the view now fills.
    if (m_view.m_hWnd) {
      ZoomFullPage(m_view, 0);
      InvalidateView(m_view);
    }
    return 0;
  }

  int16_t Run() {
    RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)),
                int16_t(GetSystemMetrics(SM_CYSCREEN))};
    // The previous pointer is put back after the loop, so that CloseFullView never reaches a
    // dialog that has ended.
    CFullScreenDialog* outer = std::exchange(FullScreen().fullView, this);
    dialogs::BeginWindowCreate(&m_view, kFullScreenView);
    const int16_t result = DoModal(kFullScreenTemplate, nullptr, &screen);
    dialogs::EndWindowCreate(&m_view, kFullScreenView);
    FullScreen().fullView = outer;
    // Cancel can end the dialog through its event map without passing CloseView, so the clean-up
    // is made here as well. m_view is destroyed soon after Run returns and must not be left with a
    // running paint task.
    printing::CancelBackgroundTask(&m_view.PaintTask());
    m_view.SetTool(NeutralTool(), 0);
    // The tests leave the activation alone where CloseView has already handed it back to the
    // source view.
    if (document::GetActiveView() == &m_view) ActivateView(m_view, 0);
    if (document::GetActiveView() != &m_source) ActivateView(m_source, 1);
    InvalidateView(m_source);
    return result;
  }

  // Ends the view: its paint task cancelled (a paint under way is resumed once to end), the
  // view before it active again, the modal loop ended with the result. Once only.
  int16_t CloseView(int16_t result) {
    // A click can be followed by a double-click or a key before the loop ends; only the first one
    // counts, and later ones get 0.
    if (m_closing) return 0;
    m_closing = 1;
    printing::CancelBackgroundTask(&m_view.PaintTask());
    ActivateView(m_view, 0);
    ActivateView(m_source, 1);
    EndDialog(result);
    return 1;
  }

 private:
  // Held by reference, so the source view has to outlive the dialog, which RunFullScreen keeps on
  // its stack.
  CDrawView& m_source;
  int16_t m_closing = 0;
  CDrawView m_view;
  framework::EventMapEntry m_map[2];
};

}  // namespace

int16_t CloseFullView(int16_t result) {
  // Gives 0 when no Full Screen view is open or when it is closing already.
  return FullScreen().fullView ? FullScreen().fullView->CloseView(result) : 0;
}

int16_t RunFullScreen(CDrawView& view) {
  if (!view.position.drawing) return 0;
  CFullScreenDialog dialog(view);
  // A negative result means the dialog could not be run, which is reported as 0.
  return dialog.Run() >= 0 ? 1 : 0;
}

}  // namespace app
