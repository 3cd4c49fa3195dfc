/*
 * Reads a symbol's matrix and shape type to tell how far it is scaled and whether it is turned,
 * while the two tool tests share one helper that looks at the active view's selection.
 */
#include "document/transformqueries.h"

#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {

double GetObjectScaleFactor(const CSymbol* symbol) {
  if (!symbol) return 1.0;
  const geometry::TransformRecord& t = symbol->GetTransform();
  if (geometry::IsIdentityTransformRecord(t)) return 1.0;
  // Both ends go through the matrix, so its translation cancels out in the distance. The long
  // probe keeps the fraction in whole-number points: a vertical scale of 2.5 puts the ends
  // 25000000 apart, which gives 2.5.
  geometry::PointL ends[2] = {{0, 0}, {0, 10000000}};
  geometry::TransformPoints(ends, 2, t.matrix);
  return geometry::PointDistance(ends[0], ends[1]) * 1e-7;
}

bool IsRotatedOrComplexShape(const CSymbol* symbol) {
  if (!symbol) return false;
  if (const CShape* shape = GetShapeOfShapeSymbol(symbol)) {
    // The type decides before the matrix does, so an unrotated path still answers true.
    if (shape->ShapeType() == SHAPE_PATH || shape->ShapeType() == SHAPE_COMPOUND) return true;
  }
  return geometry::ClassifyMatrix(symbol->GetTransform().matrix) == geometry::MATRIXKIND_GENERAL;
}

namespace {

bool IsSingleUnrotatedOfType(int16_t type) {
  CViewRecord* view = GetActiveView();
  if (!view || CountSelected(view->selection) != 1) return false;
  const CSymbol* symbol = GetFirst(view->selection);
  if (!symbol || IsRotatedOrComplexShape(symbol)) return false;
  const CShape* shape = GetShapeOfShapeSymbol(symbol);
  return shape && shape->ShapeType() == type;
}

}  // namespace

int16_t IsSingleUnrotatedEllipseSelected(int16_t, int16_t) {
  return IsSingleUnrotatedOfType(SHAPE_ELLIPSE) ? 1 : 0;
}

int16_t IsSingleUnrotatedRectSelected(int16_t, int16_t) {
  return IsSingleUnrotatedOfType(SHAPE_RECT) ? 1 : 0;
}

}  // namespace document
