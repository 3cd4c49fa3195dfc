/*
 * Routes cloning to each class's own Duplicate; default reading and writing just report success.
 */
#include "document/shape.h"

namespace document {

foundation::CSharedObject* CShape::Clone() const {
  return Duplicate();
}

int16_t CShape::Read(stream::CDrawingStream&) {
  return 1;
}

int16_t CShape::Write(stream::CDrawingStream&) const {
  return 1;
}

}  // namespace document
