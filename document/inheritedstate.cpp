/*
 * Folds the transforms and attributes of nested pictures into one state and applies it to a
 * symbol, and collects the gradients and bounds of an export. For each picture InitInheritedState
 * fills the state, CaptureInherited merges the enclosing level, and ApplyInherited puts the result
 * on a symbol. The attribute pointers are borrowed, so the pictures must outlive the state.
 */
#include "document/inheritedstate.h"

#include <cstdlib>

#include "document/drawelement.h"
#include "document/symbol.h"
#include "foundation/byteorder.h"

namespace document {

using geometry::BoundsL;

// Overwrites every field, so it has to run before CaptureInherited on the same state.
void InitInheritedState(const CSymbol& picture, InheritedState& state) {
  geometry::CopyTransform(picture.GetTransform(), state.transform);
  state.lineFill = picture.GetAttr1();
  state.lineEnds = picture.GetAttr2();
  state.interiorFill = picture.GetAttr3();
  state.lineStyle = picture.GetAttr4();
  state.font = picture.GetAttr5();
}

void CaptureInherited(const InheritedState& outer, InheritedState& state) {
  if (outer.lineFill) state.lineFill = outer.lineFill;
  if (outer.lineEnds) state.lineEnds = outer.lineEnds;
  if (outer.interiorFill) state.interiorFill = outer.interiorFill;
  if (outer.lineStyle) state.lineStyle = outer.lineStyle;
  if (outer.font) state.font = outer.font;
  if (!geometry::IsIdentityTransformRecord(outer.transform)) {
    // The order matters: with an inner move by 10 and an outer scale of 2, x = 1 becomes 11 and
    // then 22, not 12.
    geometry::ComposeTransforms(state.transform, outer.transform, state.transform);
  }
}

bool HasInherited(const InheritedState& state) {
  return !geometry::IsIdentityTransformRecord(state.transform) || state.lineFill ||
         state.lineEnds || state.interiorFill || state.lineStyle || state.font;
}

void ApplyInherited(CSymbol& symbol, const InheritedState& state) {
  // The high-byte bits of each slot: locked for the symbol's content, the symbol's own
  // refusal of that slot cleared.
  if (state.lineFill) symbol.SetAttr1(state.lineFill, uint32_t{0x0300} << 16);
  if (state.lineEnds) symbol.SetAttr2(state.lineEnds, uint32_t{0x0400} << 16);
  if (state.interiorFill) symbol.SetAttr3(state.interiorFill, uint32_t{0x3000} << 16);
  if (state.lineStyle) symbol.SetAttr4(state.lineStyle, uint32_t{0x0800} << 16);
  if (state.font) symbol.SetAttr5(state.font, uint32_t{0x4000} << 16);
  if (!geometry::IsIdentityTransformRecord(state.transform)) {
    geometry::TransformRecord combined;
    geometry::ComposeTransforms(symbol.GetTransform(), state.transform, combined);
    symbol.SetTransform(combined);
  }
}

void AddGradientKey(GradientTable& table, const graphics::CGradientFill& gradient, uint16_t limit) {
  // A full table returns before the search, and further gradients are dropped without notice.
  if (table.count >= limit || table.count >= GradientTable::kCapacity) return;
  const graphics::GradientSpec& spec = gradient.Spec();
  uint8_t entry[5] = {static_cast<uint8_t>(spec.kind & 0xFF), spec.centreX, spec.centreY};
  // The angle fills bytes 3 and 4, low byte first: 300 is 0x012C and is stored as 0x2C, 0x01.
  foundation::PutLe16(entry + 3, static_cast<uint16_t>(spec.angle));
  for (uint16_t i = 0; i < table.count; ++i) {
    bool same = true;
    for (int b = 0; b < 5; ++b) same = same && table.entries[i][b] == entry[b];
    if (same) return;
  }
  for (int b = 0; b < 5; ++b) table.entries[table.count][b] = entry[b];
  ++table.count;
}

namespace {

bool IsGradient(const graphics::CInteriorFill* fill) {
  return fill && fill->Kind() == graphics::FILLKIND_GRADIENT;
}

bool PaintsGradient(const CSymbol& symbol) {
  if (IsGradient(symbol.GetAttr3())) return true;
  const graphics::CLineFill* line = symbol.GetAttr1();
  // Only a wide line has a paint of its own, so the kind is tested before the cast.
  if (line && line->Kind() == graphics::LINEFILL_WIDE) {
    return IsGradient(static_cast<const graphics::CWideLineFill*>(line)->Paint());
  }
  return false;
}

}  // namespace

void AccumulateExportBounds(const CSymbol& symbol, ExportBoundsState& state) {
  BoundsL rect = symbol.GetBounds();
  if (state.gradientAreas && PaintsGradient(symbol) && !geometry::IsRectEmptyL(rect)) {
    // The subtraction is done in 64 bits because the extent of a rectangle can exceed 32 bits.
    const int64_t w = std::llabs(int64_t{rect.right} - rect.left);
    const int64_t h = std::llabs(int64_t{rect.bottom} - rect.top);
    const int64_t m = w > h ? w : h;
    // For example (0, 0, 100, 40) has m = 100 and grows to (-100, -100, 200, 140). Results beyond
    // the coordinate range are clamped.
    rect = {geometry::ClampToLong(rect.left - m), geometry::ClampToLong(rect.top - m),
            geometry::ClampToLong(rect.right + m), geometry::ClampToLong(rect.bottom + m)};
  }
  // The first rectangle replaces the empty start value, so that value never takes part in a union.
  if (state.first) {
    state.bounds = rect;
    state.first = false;
  } else {
    geometry::UnionBounds(state.bounds, rect, state.bounds);
  }
}

}  // namespace document
