// The picker sample set: the four sample symbols from which the attribute pickers build their
// previews, each a shape symbol of one shape. Built once before the program's message loop,
// right after the gradient presets, and released after it with them by one exit handler.
#pragma once

#include <cstdint>

#include "document/symbol.h"
#include "foundation/sharedobject.h"

namespace document {

// The samples in their order.
enum : uint16_t {
  PICKERSAMPLE_PENTAGON,  // five corners around the origin, one at (0, -6350)
  PICKERSAMPLE_CIRCLE,    // the circle inscribed in the square below
  PICKERSAMPLE_SQUARE,    // (-3175, -3175) to (3175, 3175), square corners
  PICKERSAMPLE_TRIANGLE,  // three corners like the pentagon's
  PICKERSAMPLE_COUNT
};

struct PickerSampleSet {
  // Null for a sample that could not be made.
  foundation::SharedRef<CSymbol> samples[PICKERSAMPLE_COUNT];
};

// The program's set.
PickerSampleSet& GetPickerSampleSet();

// The picker sample builder: makes the four samples into the set (replacing what it held).
void BuildPickerSamples(PickerSampleSet& set);
// Builds the program's set.
void InitPickerSampleSet();
// Lets go of each sample that is not null, first to fourth (the last holder deletes it).
void DestroyPickerSampleSet(PickerSampleSet& set);
// The exit handler of the gradient presets and the sample set, in this order: the program's
// samples, the presets' further-colour tables, the presets' hold on the engine.
void ReleaseGradientPresets();

// A sample symbol for a picker: a private copy of the program's sample of that kind, not yet
// held; null for a kind outside the set, a sample that was not made, or without memory.
[[nodiscard]] CSymbol* CreatePickerSample(uint16_t kind);

}  // namespace document
