// What a symbol inherits from the pictures around it, for the export translators that write
// pictures flat: a symbol inside pictures is written as if it stood on the page, with the
// pictures' transforms and attribute objects pushed onto (a copy of) it. Also two small
// collection steps of the export walk: the table of distinct gradients and the bounds of
// what was written.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"

namespace document {

class CSymbol;

// The transform of the enclosing pictures (the identity at the top level) and their
// attribute objects, borrowed from the pictures (null where none is set).
struct InheritedState {
  geometry::TransformRecord transform;
  const graphics::CLineFill* lineFill = nullptr;
  const graphics::CLineEnds* lineEnds = nullptr;
  const graphics::CInteriorFill* interiorFill = nullptr;
  const graphics::CLineStyle* lineStyle = nullptr;
  const graphics::FontRecord* font = nullptr;
};

// The state a picture gives its children on its own: its transform and its five attributes.
void InitInheritedState(const CSymbol& picture, InheritedState& state);
// Merges the enclosing level into a picture's state: an attribute of an outer picture wins
// over an inner one, and the state's transform acts first, then the outer one.
void CaptureInherited(const InheritedState& outer, InheritedState& state);
// Whether there is anything to apply.
bool HasInherited(const InheritedState& state);
// Sets each inherited attribute on the symbol, locked for its content, and appends the
// inherited transform after the symbol's own. Meant for a copy of the symbol, never for the
// symbol in the drawing.
void ApplyInherited(CSymbol& symbol, const InheritedState& state);

// The distinct gradients of an export: at most 64 entries of five bytes (the low byte of the
// kind, the centre x, the centre y, the 16-bit angle); the colours do not count.
struct GradientTable {
  static constexpr uint16_t kCapacity = 64;
  uint16_t count = 0;
  uint8_t entries[kCapacity][5] = {};
};
// Adds the gradient's entry unless the table holds limit entries (at most its capacity)
// or an equal entry.
void AddGradientKey(GradientTable& table, const graphics::CGradientFill& gradient,
                    uint16_t limit = GradientTable::kCapacity);

// The bounds an export has covered so far.
struct ExportBoundsState {
  bool gradientAreas = false;  // the export writes gradients over areas grown by their size
  bool first = true;           // no symbol taken yet
  geometry::BoundsL bounds = geometry::kEmptyBounds;
};
// Takes the symbol's bounds into the state; grown by their larger extent on every side when
// gradient areas are asked for and the symbol paints a gradient.
void AccumulateExportBounds(const CSymbol& symbol, ExportBoundsState& state);

}  // namespace document
