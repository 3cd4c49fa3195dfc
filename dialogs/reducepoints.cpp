#include "dialogs/reducepoints.h"

#include <algorithm>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/simplifypath.h"
#include "foundation/sharedobject.h"

namespace dialogs {

int32_t ReducePointsTolerance(const geometry::BoundsL& bounds, int32_t slider) {
  const int64_t width = int64_t(bounds.right) - bounds.left;
  const int64_t height = int64_t(bounds.bottom) - bounds.top;
  const double smaller = double(std::min(width, height));
  const double t = 25.2525 / (slider + 1.0101) * smaller * 0.01;
  if (!(t > 0)) return 0;
  return t >= 2147483647.0 ? 2147483647 : int32_t(t);
}

int32_t ToleranceInSymbolSpace(int32_t tolerance, const geometry::AffineMatrix& matrix) {
  geometry::PointL v{tolerance, tolerance};
  geometry::TransformVectorsInverse(&v, 1, matrix);
  return std::max(std::abs(v.x), std::abs(v.y));
}

uint16_t GetSymbolPointCount(const document::CSymbol* symbol) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  return shape ? shape->GetVertexCount() : 0;
}

bool ReduceSymbolPoints(const document::CSymbol& source, const document::CSymbol& base,
                        document::CSymbol& working, int32_t slider) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&base);
  if (!shape || !document::GetShapeOfShapeSymbol(&working)) return false;
  int32_t tolerance = ReducePointsTolerance(source.GetBounds(), slider);
  tolerance = ToleranceInSymbolSpace(tolerance, source.GetTransform().matrix);
  const document::CPathShape* path = shape->AsPath();
  if (!path || shape->AsCompound()) return true;
  // A copy of the base's path, so that every fit starts from the base.
  auto* fitted = foundation::TryNewShared<document::CPathShape>(*path);
  if (!fitted) return false;
  const foundation::SharedRef<document::CShape> held(fitted);
  if (path->GetPointCount() && !fitted->GetPointCount()) return false;
  (void)document::SimplifyPathShape(tolerance, *fitted);
  document::SetSymbolShape(&working, fitted);
  return true;
}

void ShowPointCounts(HWND dialog, bool showCurrent, const document::CSymbol& base,
                     const document::CSymbol& working) {
  char text[16];
  wsprintf(text, "%d", int(GetSymbolPointCount(&working)));
  SetDlgItemText(dialog, REDUCE_ADJUSTED_COUNT, text);
  if (!showCurrent) return;
  wsprintf(text, "%d", int(GetSymbolPointCount(&base)));
  SetDlgItemText(dialog, REDUCE_CURRENT_COUNT, text);
}

}  // namespace dialogs
