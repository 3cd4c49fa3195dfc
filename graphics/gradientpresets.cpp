/*
 * Builds a fixed table of gradient descriptions from compact rows and hands out fills that copy
 * one row each. Filling the table takes an engine user before it reads the engine's default
 * colours, and freeing gives that user back; one flag pairs the two calls and also decides whether
 * a fill may be made.
 */
#include "graphics/gradientpresets.h"

#include "foundation/alloc.h"
#include "graphics/engine.h"
#include "graphics/gradient.h"

namespace graphics {

namespace {

struct PresetRow {
  uint16_t kind;
  uint16_t angle;
  uint8_t centreX;
  uint8_t centreY;
};

// The y origin of rows 2 and 3 is 49, not 50.
constexpr PresetRow kPresetRows[kGradientPresetCount] = {
    {0, 0, 0, 0},     {0, 900, 0, 0}, {0, 0, 0, 49},  {0, 900, 0, 49},  {0, 450, 0, 0},
    {0, 3150, 0, 0},  {1, 0, 50, 50}, {1, 0, 0, 0},   {1, 0, 100, 100}, {1, 0, 100, 0},
    {1, 0, 0, 100},   {1, 0, 25, 25}, {2, 0, 50, 50}, {2, 450, 50, 50}, {2, 0, 0, 0},
    {2, 0, 100, 100}, {2, 0, 100, 0}, {2, 0, 0, 100},
};

GradientSpec g_presets[kGradientPresetCount];
// Whether the table holds the engine: set by the fill, cleared by the release.
bool g_filled = false;

}  // namespace

const GradientSpec* GradientPresets() {
  return g_presets;
}

void InitGradientPresets() {
  // A repeated call takes no second engine user, so a single FreeGradientPresets balances it.
  if (g_filled) return;
  AddEngineUser();
  g_filled = true;
  const EngineGlobals& e = Engine();
  for (uint16_t i = 0; i < kGradientPresetCount; ++i) {
    const PresetRow& row = kPresetRows[i];
    InitGradientSpec(e.defaultColors[DEFCOLOR_WHITE], e.defaultColors[DEFCOLOR_BLACK], row.kind, 0,
                     row.centreX, row.centreY, row.angle, 0, g_presets[i]);
  }
}

void FreeGradientPresets() {
  if (!g_filled) return;
  for (GradientSpec& spec : g_presets) {
    spec.stops.reset();
    // The count drops with the stops, while kinds and colours stay in the rows; g_filled, not row
    // content, tells whether a row is usable.
    spec.stopCount = 0;
  }
  g_filled = false;
  ReleaseEngineUser();
}

std::unique_ptr<CGradientFill> NewGradientPreset(uint16_t index) {
  if (!g_filled || index >= kGradientPresetCount) return nullptr;
  return foundation::TryNew<CGradientFill>(g_presets[index]);
}

}  // namespace graphics
