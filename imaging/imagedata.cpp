#include "imaging/imagedata.h"

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"

namespace imaging {

foundation::CSharedObject* CImageData::Clone() const {
  return foundation::TryNew<CImageData>(*this).release();
}

int16_t DrawImageData(graphics::CRenderContext& ctx, const geometry::BoundsL* source,
                      const geometry::BoundsL& dest, DWORD rop, const CImageData* data) {
  static const graphics::ImageRef s_none;
  return ctx.DrawImage(dest, data ? data->Image() : s_none, source, rop);
}

}  // namespace imaging
