#include "document/placesources.h"

#include "document/symbol.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {

namespace {

// Positions 0 to 8 in order.
constexpr uint8_t kAnchorCodes[9] = {0x11, 0x00, 0x10, 0x20, 0x01, 0x21, 0x02, 0x12, 0x22};

int32_t Middle(int32_t a, int32_t b) {
  return static_cast<int32_t>((int64_t{a} + b) / 2);
}

int32_t Pick(uint8_t nibble, int32_t low, int32_t high) {
  switch (nibble) {
    case 0:
      return low;
    case 1:
      return Middle(low, high);
    default:
      return high;
  }
}

// A side of the source counts one unit more than it measures (a source of width 0 counts as
// 1), and never less than 1: an empty or inverted rectangle from a drawing divides by 1.
double SourceExtent(int32_t low, int32_t high) {
  const double extent = double(high) - double(low) + 1;
  return extent < 1 ? 1 : extent;
}

}  // namespace

uint8_t AnchorCodeOfPosition(int16_t position, int16_t size) {
  if (size) return 0x00;
  if (position < 0 || position > 8) return kAnchorCodes[PLACE_CENTRE];
  return kAnchorCodes[position];
}

geometry::PointL AnchorPoint(uint8_t code, const geometry::BoundsL& rect) {
  return {Pick(code >> 4, rect.left, rect.right), Pick(code & 0x0F, rect.top, rect.bottom)};
}

int16_t PlaceSourceAtSymbol(CSelection& selection, const CSymbol* target, PlacementWalk& walk) {
  if (!walk.sources || !target) return 1;
  if (!walk.current) walk.current = walk.sources->GetTailPosition();
  SymbolNode* node = walk.current;
  if (!node) return 1;
  walk.current = SymbolList::Prev(node);
  // A source that more than one target receives is copied for each after the first.
  CSymbol* source = node->data.Mutable();
  if (!source) {
    selection.outOfMemory = true;
    return 0;
  }
  const geometry::BoundsL from = source->GetBounds();
  const geometry::BoundsL to = target->GetBounds();
  geometry::TransformRecord m;
  if (!geometry::CopyTransformExtras(m.warps, source->GetTransform().warps)) {
    selection.outOfMemory = true;
    return 0;
  }
  m.matrix = source->GetTransform().matrix;

  // Position -1 moves nothing; the size flag alone can still scale.
  double dx = 0;
  double dy = 0;
  if (walk.position != PLACE_NONE) {
    const uint8_t code = AnchorCodeOfPosition(walk.position, walk.size);
    const geometry::PointL a = AnchorPoint(code, to);
    const geometry::PointL b = AnchorPoint(code, from);
    dx = double(a.x) - double(b.x);
    dy = double(a.y) - double(b.y);
    m.matrix.dx += dx;
    m.matrix.dy += dy;
  }
  if (walk.size) {
    // The target's extent as it measures, the source's with one unit more.
    const double sx = (double(to.right) - double(to.left)) / SourceExtent(from.left, from.right);
    const double sy = (double(to.bottom) - double(to.top)) / SourceExtent(from.top, from.bottom);
    geometry::ScaleMatrixAbout({double(from.left) + dx, double(from.top) + dy}, sx, sy, m.matrix);
  }
  source->SetTransform(m);

  const SymbolNode* placed =
      walk.insert ? InsertBesideCurrent(source, selection) : ReplaceCurrent(source, selection);
  return placed ? 1 : 0;
}

bool PlaceSourcesAtSelection(CSelection& selection, SymbolList& sources, int16_t insert,
                             int16_t size, int16_t position) {
  const uint32_t selected = CountSelected(selection);
  const uint32_t count = sources.GetCount();
  if (selected == 0 || count == 0) return true;
  PlacementWalk walk;
  walk.sources = &sources;
  walk.insert = insert;
  walk.size = size;
  walk.position = position;
  // The walk goes front to back, each step stepping back one source: starting at source
  // (selected mod count) makes the back-most selected symbol receive the first.
  const uint32_t start = selected % count;
  walk.current = start ? sources.FindIndex(start - 1) : nullptr;
  return EnumSelection([&](CSelection& s,
                           const CSymbol* target) { return PlaceSourceAtSymbol(s, target, walk); },
                       selection) != 0;
}

}  // namespace document
