/*
 * Fits a symbol's shape within a tolerance and shows the resulting point counts.
 * ReduceSymbolPoints derives the tolerance from the slider and the source's bounds, converts it
 * with the source's matrix and hands it to FitShapeCopy. That function works on copies, so the
 * base stays unchanged and each slider position can start from it again.
 */
#include "dialogs/reducepoints.h"

#include <algorithm>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/simplifypath.h"
#include "foundation/sharedobject.h"

namespace dialogs {

// At slider 0, bounds of 1010 by 2000 give 25 % of 1010, 252.5, truncated to 252; at slider 100
// the share is about 0.25 %, which gives 2. The 64-bit differences keep extreme bounds from
// overflowing.
int32_t ReducePointsTolerance(const geometry::BoundsL& bounds, int32_t slider) {
  const int64_t width = int64_t(bounds.right) - bounds.left;
  const int64_t height = int64_t(bounds.bottom) - bounds.top;
  const double smaller = double(std::min(width, height));
  const double t = 25.2525 / (slider + 1.0101) * smaller * 0.01;
  if (!(t > 0)) return 0;
  return t >= 2147483647.0 ? 2147483647 : int32_t(t);
}

// With a matrix that scales x by 2 and y by 4, a tolerance of 100 maps back to (50, 25), and the
// answer is 50.
int32_t ToleranceInSymbolSpace(int32_t tolerance, const geometry::AffineMatrix& matrix) {
  geometry::PointL v{tolerance, tolerance};
  geometry::TransformVectorsInverse(&v, 1, matrix);
  return std::max(std::abs(v.x), std::abs(v.y));
}

uint16_t GetSymbolPointCount(const document::CSymbol* symbol) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  return shape ? shape->GetVertexCount() : 0;
}

namespace {

// A fitted copy of a path, or of a compound whose path members (nested in compounds too) are
// fitted on copies of their symbols; null for other shapes, and when a fit cannot be made.
document::CShape* FitShapeCopy(const document::CShape& shape, int32_t tolerance, bool& failed) {
  if (const document::CPathShape* path = shape.AsPath()) {
    auto* fitted = foundation::TryNewShared<document::CPathShape>(*path);
    // A copy without points, made from a path that has some, counts as a failed copy; the
    // temporary reference then releases it.
    if (!fitted || (path->GetPointCount() && !fitted->GetPointCount())) {
      foundation::SharedRef<document::CShape> drop(fitted);
      failed = true;
      return nullptr;
    }
    (void)document::SimplifyPathShape(tolerance, *fitted);
    return fitted;
  }
  const document::CCompoundShape* compound = shape.AsCompound();
  if (!compound) return nullptr;
  auto* out = foundation::TryNewShared<document::CCompoundShape>(compound->Closed());
  if (!out) {
    failed = true;
    return nullptr;
  }
  const auto& members = compound->Members();
  for (auto pos = members.GetHeadPosition(); pos; pos = members.Next(pos)) {
    const document::CSymbol* member = members.GetAt(pos);
    const document::CShape* own = document::GetShapeOfShapeSymbol(member);
    // The flag is passed by reference through the whole recursion, so a failure in a nested
    // compound also stops the fitting of the outer members that follow.
    document::CShape* fitted = failed || !own ? nullptr : FitShapeCopy(*own, tolerance, failed);
    if (!fitted) {
      // Members without a path, and all after a failed fit, are shared as they are.
      if (!out->AppendMember(member)) failed = true;
      continue;
    }
    foundation::SharedRef<document::CShape> fittedRef(fitted);
    // The member is copied before its shape is replaced, because the base's compound holds that
    // same member and would change with it.
    const foundation::SharedRef<document::CSymbol> copy(member->Copy());
    if (!copy) {
      failed = true;
      (void)out->AppendMember(member);
      continue;
    }
    document::CSymbol* writable = const_cast<document::CSymbol*>(copy.Get());
    document::SetSymbolShape(writable, fitted);
    if (!out->AppendMember(writable)) failed = true;
  }
  return out;
}

}  // namespace

bool ReduceSymbolPoints(const document::CSymbol& source, const document::CSymbol& base,
                        document::CSymbol& working, int32_t slider) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&base);
  if (!shape || !document::GetShapeOfShapeSymbol(&working)) return false;
  int32_t tolerance = ReducePointsTolerance(source.GetBounds(), slider);
  tolerance = ToleranceInSymbolSpace(tolerance, source.GetTransform().matrix);
  bool failed = false;
  document::CShape* fitted = FitShapeCopy(*shape, tolerance, failed);
  // Null without a failure means a shape that is neither path nor compound: the working symbol
  // keeps what it has and the answer is true.
  if (!fitted) return !failed;
  const foundation::SharedRef<document::CShape> held(fitted);
  document::SetSymbolShape(&working, fitted);
  return true;
}

void ShowPointCounts(HWND dialog, bool showCurrent, const document::CSymbol& base,
                     const document::CSymbol& working) {
  char text[16];
  wsprintf(text, "%d", int(GetSymbolPointCount(&working)));
  SetDlgItemText(dialog, REDUCE_ADJUSTED_COUNT, text);
  // Fitting leaves the base's count as it was, so a caller can skip it when only the slider has
  // moved.
  if (!showCurrent) return;
  wsprintf(text, "%d", int(GetSymbolPointCount(&base)));
  SetDlgItemText(dialog, REDUCE_CURRENT_COUNT, text);
}

}  // namespace dialogs
