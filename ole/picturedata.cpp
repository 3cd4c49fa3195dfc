/*
 * Converts metafile pictures into the program's own metafile data and fits them into a target
 * rectangle. MetafileDataFromPict does the copying for both routes: a METAFILEPICT block goes to
 * it directly, and a PictureSource is first wrapped in such a block by MetafileFromSource.
 * MakeSourceSymbol and DrawSourceFitted build on the latter, one keeping a symbol in the source,
 * the other drawing and discarding the data.
 */
#include "ole/picturedata.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "win/kernel.h"

namespace ole {

namespace {

constexpr int32_t kOneInch = 25400;

}  // namespace

geometry::BoundsL MetafilePictureBounds(int16_t mappingMode, int16_t xExtent, int16_t yExtent) {
  const bool scalable = mappingMode == MM_ISOTROPIC || mappingMode == MM_ANISOTROPIC;
  if (!scalable || xExtent == 0 || yExtent == 0) return {0, 0, kOneInch, kOneInch};
  // Positive extents are hundredths of a millimetre, 10 units each: 2540 gives 25400, one inch.
  if (xExtent > 0 && yExtent > 0) return {0, 0, 10 * int32_t(xExtent), 10 * int32_t(yExtent)};
  // Only a shape: one inch for the larger side, the other in proportion (at least a unit).
  const int64_t x = std::abs(int32_t(xExtent)), y = std::abs(int32_t(yExtent));
  if (x >= y) return {0, 0, kOneInch, int32_t(std::max<int64_t>(1, kOneInch * y / x))};
  return {0, 0, int32_t(std::max<int64_t>(1, kOneInch * x / y)), kOneInch};
}

document::CMetafileData* MetafileDataFromPict(HGLOBAL pict) {
  if (!pict || GlobalSize(pict) < sizeof(METAFILEPICT)) return nullptr;
  const auto* p = static_cast<const METAFILEPICT*>(GlobalLock(pict));
  if (!p) return nullptr;
  const METAFILEPICT picture = *p;
  GlobalUnlock(pict);
  // The picture is copied because the handle in the block stays with its owner.
  HMETAFILE copy = picture.hMF ? CopyMetaFile(picture.hMF, nullptr) : 0;
  if (!copy) return nullptr;
  HGLOBAL bits = GetMetaFileBits(copy);
  if (!bits) return nullptr;
  auto* data = foundation::TryNewShared<document::CMetafileData>();
  if (!data) {
    // Until SetBits hands the block to the data object, it has to be freed here.
    GlobalFree(bits);
    return nullptr;
  }
  data->mappingMode = picture.mm;
  data->xExtent = picture.xExt;
  data->yExtent = picture.yExt;
  data->frame = MetafilePictureBounds(picture.mm, picture.xExt, picture.yExt);
  data->SetBits(bits);
  return data;
}

document::CMetafileData* MetafileFromSource(const PictureSource& source) {
  if (!source.metafile) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  auto* pict = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  if (!pict) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  pict->mm = MM_ANISOTROPIC;
  // The corners are inclusive and the subtraction wraps at 16 bits: -10 to 89 gives 100.
  pict->xExt = int16_t(uint16_t(source.right) - uint16_t(source.left) + 1);
  pict->yExt = int16_t(uint16_t(source.bottom) - uint16_t(source.top) + 1);
  pict->hMF = source.metafile;
  GlobalUnlock(block);
  document::CMetafileData* data = MetafileDataFromPict(block);
  // Frees only the wrapper block; the metafile still belongs to the source.
  GlobalFree(block);
  return data;
}

const document::CSymbol* MakeSourceSymbol(PictureSource& source) {
  // Released first, so a failure leaves the source without a symbol. The pointer returned is held
  // by the source.
  source.symbol.Release();
  foundation::SharedRef<document::CMetafileData> data(MetafileFromSource(source));
  if (!data) return nullptr;
  source.symbol.Set(foundation::TryNewShared<document::COleSymbol>(
      const_cast<document::CMetafileData*>(data.Get())));
  return source.symbol.Get();
}

geometry::AffineMatrix FitPictureMatrix(const geometry::BoundsL& picture,
                                        const geometry::BoundsL& target) {
  // At least 1, so an empty picture does not divide by zero; the 64-bit difference cannot
  // overflow.
  const double pw = std::max<int64_t>(1, int64_t{picture.right} - picture.left);
  const double ph = std::max<int64_t>(1, int64_t{picture.bottom} - picture.top);
  const double tw = double(int64_t{target.right} - target.left);
  const double th = double(int64_t{target.bottom} - target.top);
  const bool wide = pw > ph;
  // One scale serves both axes. A 200 by 100 picture in a 100 by 100 target at the origin gives s
  // = 0.5, dx = 0 and dy = 25, centred vertically; a square or tall picture fills the height and
  // is centred across.
  const double s = wide ? tw / pw : th / ph;
  const double dx = target.left - picture.left * s + (wide ? 0.0 : (tw - pw * s) / 2);
  const double dy = target.top - picture.top * s + (wide ? (th - ph * s) / 2 : 0.0);
  return {s, 0, 0, s, dx, dy};
}

int16_t DrawSourceFitted(const PictureSource& source, graphics::CRenderContext& ctx,
                         const geometry::BoundsL& target) {
  foundation::SharedRef<document::CMetafileData> data(MetafileFromSource(source));
  // A source that gives no picture counts as drawn; 0 is returned when the transform cannot be
  // pushed.
  if (!data) return 1;
  if (!ctx.PushTransform(FitPictureMatrix(data->frame, target))) return 0;
  const int16_t drawn = data->Draw(ctx, 0);
  ctx.PopTransform();
  return drawn;
}

}  // namespace ole
