/*
 * Draws a drawing's current page into a client's device context and measures the device size of
 * its content. Both exports find the page and background page through the handle table, save the
 * client's DC, put a temporary render context on it and take the union of the symbol bounds.
 * Drawing then fits that union into the destination and stores the same view matrix in the
 * library's reference context. Hit tests and symbol rectangles are worked out there later, so they
 * answer in the coordinates of the page drawn last.
 */
#include "renderlib/pagedrawing.h"

#include <algorithm>

#include "document/drawing.h"
#include "document/propertylist.h"
#include "foundation/alloc.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "renderlib/handletable.h"
#include "renderlib/include/trellic.h"
#include "renderlib/pageaccess.h"
#include "renderlib/renderlibapp.h"
#include "win/gdi.h"

namespace renderlib {

// Bounds is added to, not reset: the caller starts it at kEmptyBounds, and GetPageDrawingBounds
// passes the same rectangle through two pages. The returned count includes hidden layers.
uint32_t UnionPageSymbolBounds(const document::CPage& page, geometry::BoundsL& bounds) {
  for (const auto& layer : page.Layers()) {
    if (!layer || !layer->IsShown()) continue;
    const auto& list = layer->Symbols();
    for (auto pos = list.GetHeadPosition(); pos; pos = list.Next(pos)) {
      if (const document::CSymbol* s = list.GetAt(pos))
        geometry::UnionBounds(bounds, s->GetBounds(document::WALK_BOUNDS), bounds);
    }
  }
  return page.LayerCount();
}

// DRAWPAGE passes the background page whether or not its flags ask for it to be drawn, so the fit
// of a page does not change with TRELLIC_DRAW_BACKGROUND.
geometry::BoundsL GetPageDrawingBounds(const document::CPage& page,
                                       const document::CPage* background) {
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  UnionPageSymbolBounds(page, bounds);
  if (background) UnionPageSymbolBounds(*background, bounds);
  return bounds;
}

bool FitPageToRect(geometry::AffineMatrix& view, const geometry::BoundsL& dest,
                   const geometry::BoundsL& bounds, const graphics::CRenderContext& ctx) {
  // Set before the early return, so a destination too small to fit into still leaves a usable
  // matrix.
  view = geometry::kIdentityMatrix;
  const int32_t destWidth = geometry::RectWidthL(dest);
  const int32_t destHeight = geometry::RectHeightL(dest);
  if (destWidth <= 1 || destHeight <= 1) return false;
  // The destination in drawing units, through the device mapping alone.
  geometry::PointL corners[2] = {{dest.left, dest.top}, {dest.right, dest.bottom}};
  // Only the view-to-device part is inverted. The world-to-view matrix is what this function works
  // out, so the one ctx holds must not enter.
  geometry::TransformPointsInverse(corners, 2, ctx.Transform().ViewToDevice());
  const geometry::BoundsL d = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const double dw = geometry::RectWidthL(d);
  const double dh = geometry::RectHeightL(d);
  // The larger of the device extent and the content's limits the magnification to one device
  // unit per drawing unit.
  const double sx = dw / std::max<double>(destWidth, geometry::RectWidthL(bounds));
  const double sy = dh / std::max<double>(destHeight, geometry::RectHeightL(bounds));
  // The width's scale is tried first and given up when the height would then fill or overrun the
  // destination. With one drawing unit per device unit and a 200 by 100 destination, content of
  // 400 by 400 gives sx 0.5 and sy 0.25; 400 * 0.5 is 200, not below 100, so 0.25 is taken.
  // Content of 400 by 100 reaches only 50 and keeps 0.5.
  const double s = double(geometry::RectHeightL(bounds)) * sx >= dh ? sy : sx;
  geometry::ScaleMatrixAbout({0, 0}, s, s, view);
  geometry::BoundsL b = bounds;
  geometry::TransformRect(b, view);
  // Half the space left over, less where the scaled content starts, plus where the destination
  // starts. Scaled content from 20 to 120 in a destination from 0 to 200 moves by 50 - 20 = 30 and
  // lies from 50 to 150. The sums are 64-bit because coordinates far apart would overflow 32 bits.
  const int64_t cx =
      (int64_t{geometry::RectWidthL(d)} - geometry::RectWidthL(b)) / 2 - b.left + d.left;
  const int64_t cy =
      (int64_t{geometry::RectHeightL(d)} - geometry::RectHeightL(b)) / 2 - b.top + d.top;
  // The offsets were measured on the scaled bounds, so they add to the translation without being
  // scaled again.
  view.dx += double(cx);
  view.dy += double(cy);
  b.left = geometry::ClampToLong(b.left + cx);
  b.right = geometry::ClampToLong(b.right + cx);
  b.top = geometry::ClampToLong(b.top + cy);
  b.bottom = geometry::ClampToLong(b.bottom + cy);
  geometry::PointL back[2] = {{b.left, b.top}, {b.right, b.bottom}};
  geometry::TransformPoints(back, 2, ctx.Transform().ViewToDevice());
  const int64_t fittedWidth = int64_t{back[1].x} - back[0].x;
  const int64_t fittedHeight = int64_t{back[1].y} - back[0].y;
  return fittedWidth - destWidth <= 1 || fittedHeight - destHeight <= 1;
}

}  // namespace renderlib

namespace {

using renderlib::Handles;

// Both pointers are borrowed from the drawing. Page is null when the handle names nothing or there
// is no current page; background can be null by itself, and callers test it apart.
struct PageLookup {
  const document::CPage* page = nullptr;
  const document::CPage* background = nullptr;
};

PageLookup FindPages(HDRAWING drawing) {
  PageLookup found;
  const document::CDrawing* d = Handles().FindDrawing(drawing);
  if (!d) return found;
  found.page = renderlib::FindCurrentPage(*d);
  found.background = renderlib::FindBackgroundPage(*d);
  return found;
}

// The client's DC saved and, unless it records a metafile, set to MM_TEXT from the origin;
// restored when the scope ends.
class CSavedClientDC {
 public:
  explicit CSavedClientDC(HDC hdc) : m_hdc(hdc), m_saved(SaveDC(hdc)) {
    // In a metafile the mapping calls would be recorded and change how it plays back, so its
    // mapping is left alone. After a failed SaveDC nothing could be put back, so nothing is
    // changed.
    if (!m_saved || GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE) return;
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrg(hdc, 0, 0);
    SetViewportOrg(hdc, 0, 0);
  }
  ~CSavedClientDC() {
    // -1 takes back the most recent save, so saves made on this DC in between must be undone
    // first. The exports declare the client context after this object, which closes it before the
    // DC is restored.
    if (m_saved) RestoreDC(m_hdc, -1);
  }
  CSavedClientDC(const CSavedClientDC&) = delete;
  CSavedClientDC& operator=(const CSavedClientDC&) = delete;
  bool Saved() const { return m_saved != 0; }

 private:
  HDC m_hdc;
  int m_saved;
};

// A context on the client's DC, which it does not own; its device is let go of at the end.
class CClientContext {
 public:
  explicit CClientContext(HDC hdc) {
    m_ctx = foundation::TryNew<graphics::CRenderContext>();
    // A context that could not be set up is dropped here, so Get() answers null for both kinds of
    // failure and the destructor closes only a context that was initialised.
    if (m_ctx && !m_ctx->InitFromDC(hdc)) m_ctx.reset();
  }
  ~CClientContext() {
    if (m_ctx) m_ctx->CloseDC();
  }
  CClientContext(const CClientContext&) = delete;
  CClientContext& operator=(const CClientContext&) = delete;
  graphics::CRenderContext* Get() const { return m_ctx.get(); }

 private:
  std::unique_ptr<graphics::CRenderContext> m_ctx;
};

geometry::BoundsL Widen(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

extern "C" {

// Clip and page fill are placed in device units before the fitted view is set; the symbols are
// drawn after it. Returns 1 only when each enumeration that ran gave a non-zero result.
BOOL DRAWPAGE(HDRAWING drawing, HDC hdc, LPRECT dest, LPRECT clip, WORD flags) {
  const PageLookup pages = FindPages(drawing);
  if (!pages.page || !dest || !hdc) return 0;
  // An empty destination shows nothing: nothing is drawn and the mapping stays.
  if (dest->right <= dest->left || dest->bottom <= dest->top) return 0;
  CSavedClientDC saved(hdc);
  if (!saved.Saved()) return 0;
  CClientContext client(hdc);
  graphics::CRenderContext* ctx = client.Get();
  if (!ctx) return 0;
  const uint32_t mode =
      (flags & TRELLIC_DRAW_PAINT) ? renderlib::kPaintedDrawMode : renderlib::kUnpaintedDrawMode;
  // The reference context is set to the same units per inch, which lets one view matrix serve
  // both.
  ctx->SetUnitsPerInch(renderlib::kLibraryUnitsPerInch, false);
  geometry::BoundsL destBounds = Widen(*dest);
  // Remembers whether a clip was really set, so that PopClip below runs only when there is one to
  // take off.
  bool clipped = false;
  if (clip) {
    const geometry::BoundsL world = ctx->Transform().DeviceToWorldRect(Widen(*clip));
    if (ctx->BeginClipPath(1, 3)) {
      (void)ctx->DrawRectangle(world);
      clipped = ctx->EndClipPath(false) != 0;
    }
  }
  if (flags & TRELLIC_DRAW_PAINT) {
    // A page of no fill, or with no fill of its own, shows the background page's fill when the
    // background is drawn; one with no fill of its own and none to take shows the paper.
    const graphics::CInteriorFill* fill = pages.page->GetAttr3();
    if ((!fill || fill->Kind() == graphics::FILLKIND_NONE) && (flags & TRELLIC_DRAW_BACKGROUND) &&
        pages.background && pages.background->GetAttr3())
      fill = pages.background->GetAttr3();
    if (!fill) fill = renderlib::PageFill(*pages.page);
    graphics::CRenderContext::AttributeSaver attributes(*ctx);
    ctx->SetInteriorFill(fill, false);
    // The rectangle is there for its fill alone; a visible line would frame the page.
    ctx->SetLineFill(graphics::StockInvisibleLine(), false);
    (void)ctx->DrawRectangle(ctx->Transform().DeviceToWorldRect(destBounds));
  }
  const geometry::BoundsL bounds = renderlib::GetPageDrawingBounds(*pages.page, pages.background);
  // The fill above covers the whole destination, while the content keeps two device units clear on
  // each side: 100 wide leaves 96. A destination 5 or less in width or height comes down to 1 or
  // less and is drawn with the identity view.
  destBounds = {destBounds.left + 2, destBounds.top + 2, destBounds.right - 2,
                destBounds.bottom - 2};
  geometry::AffineMatrix view;
  (void)renderlib::FitPageToRect(view, destBounds, bounds, *ctx);
  ctx->SetWorldToView(view);
  if (graphics::CRenderContext* reference = renderlib::ReferenceContext())
    reference->SetWorldToView(view);
  // Given in world units, so it has to follow SetWorldToView.
  ctx->SetClipRectWorld(bounds);
  int16_t result = 1;
  if (pages.background && (flags & TRELLIC_DRAW_BACKGROUND))
    result = pages.background->Enumerate(*ctx, mode);
  // The page goes over its background, and is not drawn when the background's enumeration answered
  // 0.
  if (result) result = pages.page->Enumerate(*ctx, mode);
  if (clipped) ctx->PopClip();
  return result ? 1 : 0;
}

// Gives the content's size as a rectangle from the origin, with no fit applied, and the device's
// horizontal pixels per inch, a negative value becoming 0. The reference context is not touched.
BOOL GETSYMBOLUNION(HDRAWING drawing, HDC hdc, LPRECT size, WORD* unitsPerInch) {
  const PageLookup pages = FindPages(drawing);
  if (!pages.page || !hdc || !size || !unitsPerInch) return 0;
  CSavedClientDC saved(hdc);
  if (!saved.Saved()) return 0;
  CClientContext client(hdc);
  graphics::CRenderContext* ctx = client.Get();
  if (!ctx || !ctx->Device()) return 0;
  ctx->SetUnitsPerInch(renderlib::kLibraryUnitsPerInch, false);
  const geometry::BoundsL device = ctx->Transform().WorldToDeviceRect(
      renderlib::GetPageDrawingBounds(*pages.page, pages.background));
  *unitsPerInch = WORD(std::max<int16_t>(ctx->Device()->m_caps.logPixelsX, 0));
  // Subtracted in 64 bits and clamped before narrowing: a width of 40000 comes out as 32767
  // instead of wrapping to a negative number.
  const int64_t width = int64_t{device.right} - device.left;
  const int64_t height = int64_t{device.bottom} - device.top;
  *size =
      RECT{0, 0, renderlib::SaturateCoordinate(int32_t(std::clamp<int64_t>(width, -32767, 32767))),
           renderlib::SaturateCoordinate(int32_t(std::clamp<int64_t>(height, -32767, 32767)))};
  return 1;
}

}  // extern "C"
