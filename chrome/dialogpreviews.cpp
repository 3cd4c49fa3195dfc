/*
 * Paints the owner-drawn preview items of dialogs, building a render context on a device context
 * and drawing from the values handed in. Painters tied to one control number return false for
 * another control and true for their own, even when no context could be made. The symbol fill goes
 * a longer way: Start copies it into a job, a background task draws that on the window's own
 * device context, and Cancel ends the task and frees a job it had not taken. The task's poll reads
 * a deadline kept at file level.
 */
#include "chrome/dialogpreviews.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "chrome/previewclip.h"
#include "document/symbolfill.h"
#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "printing/targetprinter.h"

namespace chrome {

using geometry::BoundsL;
using geometry::PointL;
using graphics::CRenderContext;

namespace {

// One internal unit is a thousandth of a millimetre: 25.4 mm / 25400.
constexpr int32_t kInternalUnitsPerInch = 25400;
constexpr uint32_t kSymbolFillTaskStack = 7168;

BoundsL ItemRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The two-point open polyline of a straight line.
void DrawLine(CRenderContext& ctx, PointL a, PointL b) {
  const PointL points[2] = {a, b};
  ctx.DrawPolyline(points, 2, false);
}

}  // namespace

// Page Setup

void ReadTargetPrinterPage(printing::CTargetPrinter& target, PageSetupPreview& preview) {
  preview.paperSize = target.physicalSize;
  preview.printableSize = target.printableSize;
  preview.printableOffset = target.printingOffset;
  preview.extDeviceMode = target.IsPrinterSet() && target.SupportsExtDeviceMode() != 0;
}

bool DrawPageSetupPreview(const DRAWITEMSTRUCT& item, const PageSetupPreview& p) {
  if (item.CtlID != kPageSetupPreviewId) return false;
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return true;
  int32_t left = item.rcItem.left, top = item.rcItem.top;
  int32_t right = item.rcItem.right, bottom = item.rcItem.bottom;
  ctx.SetInteriorFill(graphics::StockLightGreyFill(), false);
  ctx.SetLineFill(graphics::StockInvisibleLine(), false);
  ctx.DrawRectangle({left, top, right, bottom});
  const int32_t w = p.width, h = p.height;
  // A zero side would divide by zero in the ratios below; the item then keeps just its grey
  // background.
  if (w == 0 || h == 0) return true;
  const int32_t w2 = w / 2, h2 = h / 2;
  // Ten pixels come off each axis and the centre moves by five, leaving a rim of five: an item of
  // 210 by 110 at (0, 0) gives an area of 200 by 100 centred on (105, 55).
  right -= 10;
  bottom -= 10;
  const double sx = double(right - left) / w, sy = double(bottom - top) / h;
  // The smaller ratio fits both axes: a 400 by 400 page in 200 by 100 pixels has ratios 0.5 and
  // 0.25, and 0.25 makes it 100 by 100.
  const double s = sy <= sx ? sy : sx;
  const geometry::PointD centre{double((right - left) / 2 + 5), double((bottom - top) / 2 + 5)};
  geometry::AffineMatrix view = geometry::kIdentityMatrix;
  geometry::ScaleMatrixAbout(centre, s, s, view);
  ctx.SetWorldToView(view);
  if (w > 0 && h > 0) {
    ctx.SetLineFill(graphics::StockBlackLine(), false);
    const graphics::CInteriorFill* fill = graphics::StockWhiteFill();
    if (p.pageFillChecked && p.pageFill && p.pageFill->Kind() != graphics::FILLKIND_NONE)
      fill = p.pageFill;
    ctx.SetInteriorFill(fill, true);
    ctx.DrawRectangle({-w2, h2, w2, -h2});
  }
  // The margin frame only when the margins leave room between them.
  const int64_t mLeft = int64_t(-w2) + p.marginLeft, mRight = int64_t(w2) - p.marginRight;
  const int64_t mBottom = int64_t(-h2) + p.marginBottom, mTop = int64_t(h2) - p.marginTop;
  // The sums are 64-bit so that large margins cannot wrap before this test. Height 1000 with
  // margins of 600 at the bottom and 500 at the top gives 100 and 0, so no frame.
  if (mRight > mLeft && mTop > mBottom) {
    ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    ctx.DrawRectangle({int32_t(mLeft), int32_t(mTop), int32_t(mRight), int32_t(mBottom)});
  }
  // The tile lines, where the printer's pages meet. The record holds widths first: the
  // vertical lines step by the paper's width, the horizontal ones by its height. A page that
  // is the printable area turned on its side needs none when the driver can turn the paper.
  const graphics::CSolidLineFill dotted(graphics::MakeRgbColor(128, 128, 128), 2);
  ctx.SetLineFill(&dotted, true);
  const PointL reference =
      p.printableSize.x != 0 && p.printableSize.y != 0 ? p.printableSize : p.paperSize;
  if (p.extDeviceMode && reference.x == h && reference.y == w) return true;
  // Without a target printer the paper size is 0: an axis whose step is not positive has no
  // lines (stepping by it would never end).
  if (p.paperSize.y > 0) {
    // The first line lies one paper height above the bottom edge plus the offset. With height 600,
    // offset 10 and paper 250, lines fall at -40 and 210, and 460 ends the loop. The 64-bit
    // counter keeps the last step from overflowing.
    for (int64_t y = int64_t(-h2) + p.printableOffset.y + p.paperSize.y; y < h2;
         y += p.paperSize.y) {
      DrawLine(ctx, {-w2, int32_t(y)}, {w2, int32_t(y)});
    }
  }
  if (p.paperSize.x > 0) {
    for (int64_t x = int64_t(-w2) + p.printableOffset.x + p.paperSize.x; x < w2;
         x += p.paperSize.x) {
      DrawLine(ctx, {int32_t(x), -h2}, {int32_t(x), h2});
    }
  }
  return true;
}

// Line dialog

void DrawLineDialogPreview(const DRAWITEMSTRUCT& item, const LineDialogPreview& p) {
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return;
  RECT r = item.rcItem;
  PatBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, WHITENESS);
  // Shrunk after the white fill, so the clip and the stroke's ends lie one pixel inside the item.
  InflateRect(&r, -1, -1);
  CPreviewClip clip(ctx, ItemRect(r));
  ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
  ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
  const int16_t height = int16_t(r.bottom - r.top);
  const int16_t my = int16_t(r.top + height / 2);
  PointL ends[2] = {{r.left, my}, {r.right, my}};
  switch (p.strokeKind) {
    case LINEPREVIEW_PLAIN:
      if (!p.plainStroke) break;
      // The ends are device pixels until here, while DrawPolyline takes world coordinates.
      ctx.Transform().DeviceToWorldPoints(ends, 2);
      ctx.SetLineFill(p.plainStroke, true);
      ctx.DrawPolyline(ends, 2, false);
      break;
    case LINEPREVIEW_PEN: {
      if (!p.penStroke) break;
      // The ends move in by half the height to give a broad pen room: for 1 to 201 across and a
      // height of 38 they are 20 and 182.
      ends[0].x = r.left + height / 2;
      ends[1].x = r.right - height / 2;
      ctx.Transform().DeviceToWorldPoints(ends, 2);
      ctx.SetLineFill(p.penStroke, true);
      ctx.DrawPolyline(ends, 2, false);
      PointL pen{p.penWidth, p.penHeight};
      ctx.Transform().WorldToDeviceVector(pen);
      // The converted size can be negative on an axis, hence the absolute values, taken in 64 bits
      // because the lowest 32-bit value has no positive counterpart. A pen of 10 by 3 pixels gets
      // no red line, one of 10 by 4 does.
      if (std::min(std::abs(int64_t(pen.x)), std::abs(int64_t(pen.y))) >= 4) {
        const graphics::CSolidLineFill red(graphics::MakeRgbColor(255, 0, 0), 0);
        ctx.SetLineFill(&red, true);
        ctx.DrawPolyline(ends, 2, false);
      }
      break;
    }
    default:
      break;  // invisible: the item stays white
  }
}

// Gradient editor

bool DrawGradientPreview(const DRAWITEMSTRUCT& item, const graphics::CInteriorFill& gradient) {
  if (item.CtlID != kGradientPreviewId) return false;
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return true;
  // The preview always shows bands 4 pixels wide: a copy with that band width is drawn, so
  // the dialog's gradient is never touched.
  std::unique_ptr<graphics::CAttribute> copy;
  if (gradient.Kind() == graphics::FILLKIND_GRADIENT) {
    graphics::GradientSpec spec = static_cast<const graphics::CGradientFill&>(gradient).Spec();
    spec.step = 4;
    copy = foundation::TryNew<graphics::CGradientFill>(spec);
  } else {
    copy = gradient.Clone();
  }
  const auto* fill = static_cast<const graphics::CInteriorFill*>(copy.get());
  // Null when the copy could not be made: the item stays undrawn but still counts as handled.
  if (!fill) return true;
  ctx.SetGradientBandSize(0);
  ctx.SetInteriorFill(fill, true);
  ctx.SetLineFill(graphics::StockInvisibleLine(), false);
  ctx.DrawRectangle(ItemRect(item.rcItem));
  return true;
}

// File dialog thumbnail

void DrawThumbnailFitted(CRenderContext& ctx, const RECT& rect, DWORD rop,
                         const graphics::ImageRef* image) {
  if (!image || !image->image) return;
  const int32_t width = image->image->width, height = image->image->height;
  BoundsL dest = ItemRect(rect);
  if (dest.right - dest.left == width && dest.bottom - dest.top == height) {
    ctx.BlitImage(dest, *image, {0, 0}, rop);
    return;
  }
  // Reached only when the sizes differ: in a 100 by 80 rectangle a frame of another size is
  // stretched to 99 by 79, while one of exactly 100 by 80 was copied whole above.
  if (image->kind == graphics::IMAGEKIND_FRAME) {
    --dest.right;
    --dest.bottom;
  }
  const BoundsL whole{0, 0, width, height};
  ctx.DrawImage(dest, *image, &whole, rop);
}

bool DrawFileThumbnailBox(const DRAWITEMSTRUCT& item, bool hasThumbnail,
                          const graphics::ImageRef* firstImage) {
  if (item.CtlID != kFileThumbnailId) return false;
  CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return true;
  const RECT& r = item.rcItem;
  if (!hasThumbnail) {
    ctx.SetInteriorFill(graphics::StockLightGreyFill(), false);
    ctx.SetLineFill(graphics::StockInvisibleLine(), false);
    ctx.DrawRectangle(ItemRect(r));
    ctx.SetLineFill(graphics::StockBlackLine(), false);
    DrawLine(ctx, {r.left, r.top}, {r.right, r.bottom});
    DrawLine(ctx, {r.right, r.top}, {r.left, r.bottom});
    return true;
  }
  DrawThumbnailFitted(ctx, r, SRCCOPY, firstImage);
  return true;
}

// Edit Symbol Fill

struct SymbolFillPreviewJob {
  HWND window = 0;
  BoundsL rect{0, 0, 0, 0};
  std::unique_ptr<graphics::CAttribute> fill;  // a document::CSymbolFill
  int16_t zoom = 0;
  // Lets the task clear the owner's m_pending; the owner's destructor cancels the task before this
  // pointer would dangle.
  CSymbolFillPreview* owner = nullptr;
};

// Steps of opposite sign give reciprocal scales: 3 gives 4, -3 gives 1/4.
double SymbolFillZoomScale(int16_t zoom) {
  if (zoom < 0) return 1.0 / (1.0 - zoom);
  if (zoom == 0) return 1.0;
  return zoom + 1.0;
}

namespace {
// A GetTickCount value, meaningful only while g_symbolPreviewTimed is set. It is shared by the
// whole program, as the poll makes no use of its context argument.
uint32_t g_symbolPreviewDeadline = 0;
bool g_symbolPreviewTimed = false;
}  // namespace

int16_t PreviewTaskPoll(CRenderContext*) {
  // Whatever the symbol, the drawing ends at its deadline.
  if (g_symbolPreviewTimed && !printing::TickDeadlineNotPassed(g_symbolPreviewDeadline)) return 0;
  return printing::PollWhenAborting();
}

void DrawSymbolFillPreviewTask(uintptr_t argument) {
  std::unique_ptr<SymbolFillPreviewJob> job(reinterpret_cast<SymbolFillPreviewJob*>(argument));
  // From here the job is the task's: a cancel no longer finds it waiting.
  if (job && job->owner && job->owner->m_pending == job.get()) job->owner->m_pending = nullptr;
  // The job is claimed before this poll: a Cancel that still found it in m_pending would delete it
  // a second time.
  if (!printing::PollAbortProc() || !job || !job->fill) return;
  // The item's own DC belongs to the WM_DRAWITEM call, which may be over when the task runs.
  HDC dc = GetDC(job->window);
  if (!dc) return;
  {
    CRenderContext ctx;
    if (ctx.InitFromDC(dc)) {
      IntersectClipRect(dc, int16_t(job->rect.left), int16_t(job->rect.top),
                        int16_t(job->rect.right), int16_t(job->rect.bottom));
      const double scale = SymbolFillZoomScale(job->zoom);
      geometry::AffineMatrix view = geometry::kIdentityMatrix;
      geometry::ScaleMatrixAbout({0, 0}, scale, scale, view);
      ctx.SetWorldToView(view);
      ctx.SetUnitsPerInch(kInternalUnitsPerInch, false);
      // Taken after the zoom and the units are set, so the rectangle covers the item at any zoom:
      // at step 1, scale 2, it spans half the world width of step 0 and the symbols look twice as
      // large.
      const BoundsL world = ctx.Transform().DeviceToWorldRect(job->rect);
      ctx.SetInteriorFill(graphics::StockWhiteFill(), false);
      ctx.SetLineFill(graphics::StockInvisibleLine(), false);
      ctx.DrawRectangle(world);
      g_symbolPreviewDeadline = GetTickCount() + kSymbolFillPreviewLimit;
      g_symbolPreviewTimed = true;
      // Hooked in after the white background, so only the fill itself can be cut short.
      ctx.SwapHookField(&PreviewTaskPoll);
      ctx.SetInteriorFill(static_cast<const graphics::CInteriorFill*>(job->fill.get()), true);
      ctx.DrawRectangle(world);
      // Cleared so that a later drawing with the same poll is not stopped by this deadline.
      g_symbolPreviewTimed = false;
    }
  }
  ReleaseDC(job->window, dc);
}

CSymbolFillPreview::~CSymbolFillPreview() {
  Cancel();
}

// The task goes first, so that it cannot pick up the job once that is deleted. If it had already
// taken the job, m_pending is null and the delete does nothing, which also makes repeated calls
// harmless.
void CSymbolFillPreview::Cancel() {
  printing::CancelBackgroundTask(&m_task);
  // A task that had not started was freed without running: its job is still here.
  delete m_pending;
  m_pending = nullptr;
  m_task = {};
}

int16_t CSymbolFillPreview::Start(const DRAWITEMSTRUCT& item, const document::CSymbolFill& fill,
                                  int16_t zoom) {
  Cancel();
  std::unique_ptr<SymbolFillPreviewJob> job = foundation::TryNew<SymbolFillPreviewJob>();
  if (job) {
    job->window = item.hwndItem;
    job->rect = ItemRect(item.rcItem);
    job->fill = fill.Clone();
    job->zoom = zoom;
    job->owner = this;
    if (!job->fill) job.reset();
  }
  // A job that could not be had is the null record: the task then has nothing to do.
  SymbolFillPreviewJob* raw = job.release();
  // Set before the task is created, so that the task finds its job here whenever it starts.
  m_pending = raw;
  const int16_t created = printing::CreateBackgroundTask(0, &DrawSymbolFillPreviewTask,
                                                         reinterpret_cast<uintptr_t>(raw), &m_task,
                                                         kSymbolFillTaskStack);
  // Called directly, the task function takes the job over just the same: it clears m_pending and
  // frees the job, so nothing is left to release here.
  if (!created) DrawSymbolFillPreviewTask(reinterpret_cast<uintptr_t>(raw));
  return created;
}

}  // namespace chrome
