/*
 * Generates the symbols between two given ones, at steps i of n where n is steps + 1, so neither
 * end is repeated. Both generators copy the first symbol, hand the copy to the callback and then
 * go on changing that same object. BlendByTransform interpolates the matrix, BlendByPaths the
 * points, and both finish with SetBlendAttributes.
 */
#include "document/blend.h"

#include <algorithm>
#include <memory>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "geometry/transform.h"
#include "graphics/interpolate.h"

namespace document {

namespace {

const CPathShape* PathOf(const CSymbol& symbol) {
  const auto* group = dynamic_cast<const CGroupSymbol*>(&symbol);
  return group ? AsPathShape(group->Shape()) : nullptr;
}

}  // namespace

void SetBlendAttributes(const CSymbol& first, const CSymbol& second, uint16_t i, uint16_t n,
                        CSymbol& symbol) {
  const std::unique_ptr<graphics::CLineFill> line =
      graphics::InterpolateLineFill(first.GetAttr1(), second.GetAttr1(), i, n);
  // Without an interpolated object the symbol keeps the attribute it has, which in a blend is the
  // first symbol's. The fill below works alike.
  if (line) symbol.SetAttr1(line.get(), symbol.AttributeWord());
  const std::unique_ptr<graphics::CInteriorFill> fill =
      graphics::InterpolateFill(first.GetAttr3(), second.GetAttr3(), i, n);
  if (fill) symbol.SetAttr3(fill.get(), symbol.AttributeWord());
}

int16_t BlendByTransform(const CSymbol& first, const CSymbol& second, uint16_t steps,
                         const BlendAddCallback& add) {
  const geometry::AffineMatrix a = first.GetTransform().matrix;
  const geometry::AffineMatrix b = second.GetTransform().matrix;
  // Three steps give n = 4 and the quarter points 1 to 3. With 65535 steps n is capped at 65535,
  // and the test i < n ends the loop before the 16-bit counter wraps to 0.
  const uint16_t n = uint16_t(std::min<uint32_t>(steps + 1u, 0xFFFF));
  for (uint16_t i = 1; i <= steps && i < n; ++i) {
    // The symbol is changed after the callback took it: it is the same object the callback
    // now holds.
    CSymbol* raw = first.Copy();
    const foundation::SharedRef<CSymbol> copy(raw);
    // Symbols handed over in earlier steps stay with the callback after a failure.
    if (!raw || !add(copy)) return 0;
    geometry::TransformRecord record;
    geometry::CopyTransform(raw->GetTransform(), record);
    record.matrix = graphics::InterpolateMatrix(a, b, i, n);
    raw->SetTransform(record);
    SetBlendAttributes(first, second, i, n, *raw);
  }
  return 1;
}

int16_t BlendByPaths(const CSymbol& first, const CSymbol& second, uint16_t steps,
                     const BlendAddCallback& add) {
  const CPathShape* pa = PathOf(first);
  const CPathShape* pb = PathOf(second);
  if (!pa || !pb) return 0;
  CShape* rawTemplate = pa->Duplicate();
  const foundation::SharedRef<CShape> templ(rawTemplate);
  CPathShape* path = rawTemplate ? rawTemplate->AsPath() : nullptr;
  if (!path || path->GetPointCount() != pa->GetPointCount()) return 0;
  // Points of the first path beyond this count keep their places; extra points of the second are
  // ignored.
  const int32_t points = std::min<int32_t>(pa->GetPointCount(), pb->GetPointCount());
  const uint16_t n = uint16_t(std::min<uint32_t>(steps + 1u, 0xFFFF));
  for (uint16_t i = 1; i <= steps && i < n; ++i) {
    for (int32_t j = 0; j < points; ++j)
      path->SetPoint(j, graphics::InterpolatePoint(pa->GetPoint(j), pb->GetPoint(j), i, n));
    // The scratch path is overwritten at the next step, so each symbol gets a duplicate of its
    // own.
    CShape* shape = path->Duplicate();
    const foundation::SharedRef<CShape> shapeRef(shape);
    CSymbol* raw = first.Copy();
    const foundation::SharedRef<CSymbol> symbol(raw);
    auto* group = dynamic_cast<CGroupSymbol*>(raw);
    if (!shape || !group) return 0;
    group->SetShape(shape);
    if (!add(symbol)) return 0;
    SetBlendAttributes(first, second, i, n, *group);
  }
  return 1;
}

}  // namespace document
