#include "imaging/imagedata.h"

#include "foundation/alloc.h"

namespace imaging {

foundation::CSharedObject* CImageData::Clone() const {
  return foundation::TryNew<CImageData>(*this).release();
}

}  // namespace imaging
