/*
 * Turns a list of symbols into the forms the clipboard takes: a native block, a metafile picture,
 * a bitmap and a DIB. The metafile and bitmap renderers share one path: PreparePicture measures
 * the selection and sets the context's transform, then DrawSymbols draws into a context that uses
 * it. RenderSymbolDib goes through RenderSymbolBitmap unless the list is a single bitmap symbol.
 * Each renderer frees what it made when a later step fails, and on success hands one handle to the
 * caller.
 */
#include "ole/selectiondata.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/bitmapsymbol.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "graphics/metafilecontext.h"
#include "graphics/offscreencontext.h"
#include "graphics/windowcontext.h"
#include "imaging/imagedata.h"
#include "imaging/packeddib.h"
#include "nativefile/clipboarddrawing.h"
#include "stream/drawingstream.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace ole {

namespace {

constexpr uint32_t kDrawFlags = 0;

// Stays all zero until RenderMetafilePicture first stores its bounds, which it does before
// drawing, so a picture that then fails to draw still replaces them.
geometry::BoundsL g_lastPicture = {0, 0, 0, 0};

// Stops at the first symbol that reports failure; null entries are skipped, and an empty list
// counts as drawn.
int16_t DrawSymbols(const SymbolList& symbols, graphics::CRenderContext& ctx) {
  for (auto* n = symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (symbol && !symbol->Enumerate(ctx, kDrawFlags)) return 0;
  }
  return 1;
}

}  // namespace

bool LargeClipboardObjectsAllowed() {
  return foundation::ReadSettingsInt(foundation::SharedSettings(), "ornivex",
                                     "AllowLargeClipboardObjects", 0) != 0;
}

bool PassesSizeLimit(HGLOBAL block) {
  // 65535 bytes pass on size alone, while 65536 need the setting, which is read only in that case.
  // GlobalSize gives the allocated size, which may exceed the size asked for.
  return GlobalSize(block) < kLargeClipboardObject || LargeClipboardObjectsAllowed();
}

int16_t RenderNativeToGlobal(HGLOBAL& out, uint16_t blockMethod, uint16_t flags,
                             const SymbolList& symbols) {
  out = 0;
  HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, blockMethod);
  if (!block) return 0;
  // The size is known only once the drawing is written, so a refused block already exists and must
  // be freed here.
  if ((flags & NATIVE_SIZE_LIMIT) && !PassesSizeLimit(block)) {
    GlobalFree(block);
    if (flags & NATIVE_REPORT)
      foundation::ShowMessageFmt(kTooMuchDataMessage, nullptr, 0, MB_OK | MB_ICONEXCLAMATION, 0);
    return 0;
  }
  out = block;
  return 1;
}

geometry::BoundsL SelectionBounds(const SymbolList& symbols) {
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  bool any = false;
  for (auto* n = symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (!symbol) continue;
    const geometry::BoundsL& b = symbol->GetBounds();
    // Inverted bounds are left out, but equal edges count, so a straight line with no height still
    // widens the union.
    if (b.right < b.left || b.bottom < b.top) continue;
    if (!any) {
      bounds = b;
      any = true;
    } else {
      // {0, 0, 100, 50} joined with {-20, 10, 60, 80} gives {-20, 0, 100, 80}.
      bounds = {std::min(bounds.left, b.left), std::min(bounds.top, b.top),
                std::max(bounds.right, b.right), std::max(bounds.bottom, b.bottom)};
    }
  }
  return any ? bounds : geometry::BoundsL{0, 0, 0, 0};
}

geometry::BoundsL PreparePicture(const SymbolList& symbols, const TargetSize& target,
                                 graphics::CRenderContext& ctx, bool useScale, double scale,
                                 double* naturalScale, geometry::BoundsL* selection) {
  const geometry::BoundsL bounds = SelectionBounds(symbols);
  ctx.SetUnitsPerInch(25400, false);
  const geometry::AffineMatrix model = ctx.Transform().ViewToDevice();
  // A zero scale becomes 1 because both values are divisors below.
  const double m11 = model.m11 ? model.m11 : 1.0;
  const double m22 = model.m22 ? model.m22 : 1.0;
  double s = m11;
  if (!target.IsNone()) {
    // The absolute value lets a target have its edges in either order.
    const double tw = std::abs(double(target.right) - target.left);
    const double th = std::abs(double(target.bottom) - target.top);
    const double sw = double(bounds.right) - bounds.left;
    const double sh = double(bounds.bottom) - bounds.top;
    const double larger = std::max(sw, sh);
    // The shorter target side is divided by the longer selection side, so the picture fits
    // whatever its orientation. A 200 x 100 target and a 5000 x 2000 selection give 100 / 5000 =
    // 0.02, a picture of 100 x 40. A selection without extent keeps the natural scale.
    s = larger > 0 ? std::min(tw, th) / larger : m11;
  } else if (useScale && scale > 0) {
    s = scale;
  }
  // The device matrix still applies after this one, so its scale is divided out. With s = 0.1 and
  // m22 = -0.05 the view gets -2, and the two together give +0.1: the picture runs downwards even
  // where the device's y axis is flipped.
  geometry::AffineMatrix view{s / m11, 0, 0, s / std::abs(m22), 0, 0};
  if (m22 < 0) view.m22 = -view.m22;
  // For left = 500 and a view scale of 2, dx is -998, so 499 maps to 0 and the selection's edge to
  // 2.
  view.dx = (1.0 - bounds.left) * view.m11;
  view.dy = (1.0 - bounds.top) * view.m22;
  ctx.SetWorldToView(view);
  geometry::BoundsL device = ctx.Transform().WorldToDeviceRect(bounds);
  device.right += 2;
  device.bottom += 2;
  // This is the context's own scale, not the chosen s; RenderMetafilePicture divides by it to turn
  // device units back into a physical size.
  if (naturalScale) *naturalScale = m11;
  if (selection) *selection = bounds;
  return device;
}

HBITMAP CopyBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof info, &info) != sizeof info) return 0;
  // Rows are padded to 16 bits: 17 pixels of 1 bit take (17 + 15) / 16 * 2 = 4 bytes.
  const uint32_t rowBytes = (uint32_t(info.bmWidth) * info.bmBitsPixel + 15) / 16 * 2;
  const uint32_t size = uint32_t(info.bmHeight) * info.bmPlanes * rowBytes;
  HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
  if (!buffer) return 0;
  HBITMAP copy = 0;
  if (void* bits = GlobalLock(buffer)) {
    // A short read leaves the copy null. CreateBitmapIndirect copies the bits, so the buffer can
    // go afterwards in either case.
    if (GetBitmapBits(bitmap, LONG(size), bits) == LONG(size)) {
      info.bmBits = bits;
      copy = CreateBitmapIndirect(&info);
    }
    GlobalUnlock(buffer);
  }
  GlobalFree(buffer);
  SIZE dimension{0, 0};
  // BITMAP does not carry the dimension, so it is copied separately; 0 x 0 means none was set.
  if (copy && GetBitmapDimensionEx(bitmap, &dimension) && (dimension.cx || dimension.cy))
    SetBitmapDimensionEx(copy, dimension.cx, dimension.cy, nullptr);
  return copy;
}

const geometry::BoundsL& LastPictureBounds() {
  return g_lastPicture;
}

HGLOBAL RenderMetafilePicture(const SymbolList& symbols, const TargetSize& target) {
  graphics::CMetafileContext ctx;
  if (!ctx.InitForMetafile(nullptr)) return 0;
  double natural = 1;
  const geometry::BoundsL picture =
      PreparePicture(symbols, target, ctx, false, 0, &natural, nullptr);
  const int32_t width = picture.right - picture.left;
  const int32_t height = picture.bottom - picture.top;
  // Clamping comes before the narrowing to 16 bits: a width of 40000 becomes 32767 instead of
  // wrapping to -25536.
  SetWindowExt(ctx.GetDC(), int16_t(std::clamp(width, 1, 32767)),
               int16_t(std::clamp(height, 1, 32767)));
  g_lastPicture = picture;
  if (!DrawSymbols(symbols, ctx)) return 0;
  // From here the metafile belongs to this function, which must delete it if the block cannot be
  // made; afterwards it travels inside the block.
  HMETAFILE metafile = ctx.DetachMetafile();
  if (!metafile) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  auto* pict = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  if (!pict) {
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return 0;
  }
  const double m = natural > 0 ? natural : 1;
  pict->mm = MM_ANISOTROPIC;
  // Dividing by the natural scale gives units of 0.001 mm, and a tenth of that is 0.01 mm. A width
  // of 1000 at scale 0.5 is 2000 units, so xExt is 202.
  pict->xExt = int16_t(std::clamp(std::trunc(width / m * 0.1) + 2, -32768.0, 32767.0));
  pict->yExt = int16_t(std::clamp(std::trunc(height / m * 0.1) + 2, -32768.0, 32767.0));
  pict->hMF = metafile;
  GlobalUnlock(block);
  return block;
}

HBITMAP RenderSymbolBitmap(const SymbolList& symbols, const TargetSize& target, bool useScale,
                           double scale) {
  graphics::CWindowContext window;
  HWND owner = GetClipboardOwner();
  // The window only supplies the device's transform and a compatible context; nothing is drawn in
  // it.
  if (!window.InitForWindow(owner ? owner : GetDesktopWindow())) return 0;
  geometry::BoundsL selection{};
  const geometry::BoundsL picture =
      PreparePicture(symbols, target, window, useScale, scale, nullptr, &selection);
  const int32_t width = std::max(picture.right - picture.left, 1);
  const int32_t height = std::max(picture.bottom - picture.top, 1);
  // Oversized pictures are refused before any bitmap is allocated, which also keeps the 16-bit
  // casts below in range.
  if (width > 16384 || height > 16384) return 0;
  graphics::COffscreenContext offscreen;
  if (!offscreen.InitOffscreen(window, width, height)) return 0;
  // Both transforms are taken over so that the symbols land where PreparePicture measured them.
  offscreen.SetViewToDevice(window.Transform().ViewToDevice());
  offscreen.SetWorldToView(window.Transform().WorldToView());
  PatBlt(offscreen.GetDC(), 0, 0, int16_t(width), int16_t(height), WHITENESS);
  const int16_t drawn = DrawSymbols(symbols, offscreen);
  // The bitmap is fetched even after a failed drawing, because it has to be deleted on that path
  // too.
  HBITMAP drawnBitmap = offscreen.ResizeOffscreen(false);
  if (!drawn || !drawnBitmap) {
    if (drawnBitmap) DeleteObject(drawnBitmap);
    return 0;
  }
  HBITMAP result = CopyBitmap(drawnBitmap);
  DeleteObject(drawnBitmap);
  if (!result) return 0;
  // The subtraction is done in 64 bits since the difference of two 32-bit edges may not fit in 32.
  // A selection 25400 units wide gives 254, that is 25.4 mm.
  const int64_t w = (int64_t{selection.right} - selection.left) / 100;
  const int64_t h = (int64_t{selection.bottom} - selection.top) / 100;
  if (w < 32767 && h < 32767) SetBitmapDimensionEx(result, int(w), int(h), nullptr);
  return result;
}

HGLOBAL RenderSymbolDib(const SymbolList& symbols, const TargetSize& target, bool useScale,
                        double scale) {
  if (symbols.GetCount() == 1) {
    const document::CSymbol* only = SymbolList::GetAt(symbols.GetHeadPosition());
    // A lone bitmap symbol gives its stored pixels, so the target and scale have no effect.
    // Without an image the call fails and does not fall back to rendering.
    if (only && only->Type() == document::SYMTYPE_BITMAP) {
      const imaging::CImageData* image = document::GetBitmapImage(only);
      if (!image) return 0;
      return imaging::ImageToPackedDib(image->Image(), false, GMEM_MOVEABLE | GMEM_DDESHARE);
    }
  }
  HBITMAP bitmap = RenderSymbolBitmap(symbols, target, useScale, scale);
  if (!bitmap) return 0;
  imaging::CScreenDC screen;
  HGLOBAL dib = imaging::CaptureDIB(bitmap, screen.Get());
  DeleteObject(bitmap);
  return dib;
}

}  // namespace ole
