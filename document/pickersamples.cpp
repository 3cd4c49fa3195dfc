/*
 * Builds four sample symbols and hands out copies of them. Each shape is allocated, wrapped in a
 * symbol and stored in one file-wide set; a failed allocation at either step leaves that slot null
 * while the others are still built. CreatePickerSample reads this set, so InitPickerSampleSet has
 * to run first.
 */
#include "document/pickersamples.h"

#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "foundation/alloc.h"
#include "graphics/gradientpresets.h"

namespace document {

namespace {

// Twice the circle's radius: the square below spans 6350, so its inscribed circle reaches only
// 3175 from the origin.
constexpr int32_t kPolygonRadius = 6350;
constexpr geometry::BoundsL kSampleSquare = {-3175, -3175, 3175, 3175};

PickerSampleSet g_samples;

// A shape symbol holding the shape; null (the shape freed) when memory runs out.
CSymbol* SampleOf(CShape* shape) {
  if (!shape) return nullptr;
  CSymbol* symbol = foundation::TryNew<CGroupSymbol>(shape).release();
  // With no symbol to take the shape over, its reference must be dropped here or it leaks.
  if (!symbol) foundation::CSharedObject::Release(shape);
  return symbol;
}

}  // namespace

PickerSampleSet& GetPickerSampleSet() {
  return g_samples;
}

void BuildPickerSamples(PickerSampleSet& set) {
  const geometry::PointL corner = {0, -kPolygonRadius};
  set.samples[PICKERSAMPLE_PENTAGON].Set(
      SampleOf(foundation::TryNew<CPolygonShape>(geometry::PointL{0, 0}, corner, uint16_t{0},
                                                 uint16_t{5}, int16_t{0})
                   .release()));
  set.samples[PICKERSAMPLE_CIRCLE].Set(
      SampleOf(foundation::TryNew<CEllipseShape>(kSampleSquare).release()));
  set.samples[PICKERSAMPLE_SQUARE].Set(
      SampleOf(foundation::TryNew<CRectShape>(kSampleSquare, 0).release()));
  set.samples[PICKERSAMPLE_TRIANGLE].Set(
      SampleOf(foundation::TryNew<CPolygonShape>(geometry::PointL{0, 0}, corner, uint16_t{0},
                                                 uint16_t{3}, int16_t{0})
                   .release()));
}

void InitPickerSampleSet() {
  BuildPickerSamples(g_samples);
}

void DestroyPickerSampleSet(PickerSampleSet& set) {
  for (foundation::SharedRef<CSymbol>& sample : set.samples) sample.Release();
}

void ReleaseGradientPresets() {
  DestroyPickerSampleSet(g_samples);
  graphics::FreeGradientPresets();
}

CSymbol* CreatePickerSample(uint16_t kind) {
  // The range test comes first because kind indexes the array: 4 is already past the last slot.
  if (kind >= PICKERSAMPLE_COUNT || !g_samples.samples[kind]) return nullptr;
  return g_samples.samples[kind]->Copy();
}

}  // namespace document
