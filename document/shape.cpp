#include "document/shape.h"

namespace document {

foundation::CSharedObject* CShape::Clone() const {
  return Duplicate();
}

int16_t CShape::Read(nativefile::CDrawingStream&) {
  return 1;
}

int16_t CShape::Write(nativefile::CDrawingStream&) const {
  return 1;
}

}  // namespace document
