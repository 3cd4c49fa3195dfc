/*
 * Turns a gradient description into one colour for each band. GetGradientBandColor picks the
 * route: with stops and more than two bands, BuildStopRamp walks the sorted table from
 * BuildStopTable; otherwise BuildTwoColorRamp blends the two ends. Both convert their key colours
 * to RGB first and then blend each channel in integers. A failed allocation comes back as an empty
 * vector.
 */
#include "graphics/ramps.h"

#include <algorithm>
#include <array>

#include "foundation/alloc.h"

namespace graphics {

namespace {

std::array<uint8_t, 3> RgbOf(const ColorSpec& color) {
  const RgbColor c = ColorToRGB(color);
  return {c.red, c.green, c.blue};
}

}  // namespace

std::vector<ColorSpec> BuildTwoColorRamp(uint16_t n, const ColorSpec& first,
                                         const ColorSpec& last) {
  std::vector<ColorSpec> ramp;
  if (!foundation::TryResize(ramp, n)) return {};
  if (n == 0) return ramp;
  // The start colour is written second, so a ramp of one band shows the start and not the end.
  ramp[n - 1] = last;
  ramp[0] = first;
  if (n <= 2) return ramp;
  const std::array<uint8_t, 3> c0 = RgbOf(first), c1 = RgbOf(last);
  const int32_t span = n - 1;
  for (int32_t i = 1; i < n - 1; ++i) {
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) {
      // Half the span is added to round: from 0 to 255 in 5 bands, span is 4 and band 1 gets (255
      // + 2) / 4 = 64.
      c[k] = static_cast<uint8_t>(c0[k] + (i * (c1[k] - c0[k]) + span / 2) / span);
    }
    ramp[i] = MakeRgbColor(c[0], c[1], c[2]);
  }
  return ramp;
}

std::vector<GradientStop> BuildStopTable(const GradientSpec& spec) {
  std::vector<GradientStop> table;
  const size_t stops = spec.stops ? spec.stopCount : 0;
  if (!foundation::TryReserve(table, stops + 2)) return {};
  table.push_back(GradientStop{spec.start, 0});
  for (size_t i = 0; i < stops; ++i) {
    table.push_back(spec.stops[i]);
    // Positions from a file may lie beyond 100; they sit at the end.
    table.back().position = std::min<uint16_t>(table.back().position, 100);
  }
  // The sort takes a buffer when it can have one and sorts in place otherwise.
  std::stable_sort(
      table.begin() + 1, table.end(),
      [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
  // The end goes in after the sort, so stops at 100 stay in front of it.
  table.push_back(GradientStop{spec.end, 100});
  return table;
}

std::vector<ColorSpec> BuildStopRamp(uint16_t n, const GradientSpec& spec) {
  std::vector<ColorSpec> ramp;
  std::vector<std::array<uint8_t, 3>> colors;
  const std::vector<GradientStop> table = BuildStopTable(spec);
  if (table.size() < 2) return {};
  if (!foundation::TryResize(ramp, n) || !foundation::TryResize(colors, table.size())) return {};
  if (n == 0) return ramp;
  for (size_t i = 0; i < table.size(); ++i) colors[i] = RgbOf(table[i].color);
  // k only moves forward, since p does not fall from band to band.
  size_t k = 0;
  const int32_t span = n > 1 ? n - 1 : 1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = i * 100 / span;
    while (k + 2 < table.size() && table[k + 1].position < p) ++k;
    const int32_t pk = table[k].position, d = table[k + 1].position - pk;
    uint8_t c[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int32_t a = colors[k][ch], b = colors[k + 1][ch];
      // Two stops at one position have d = 0; taking the left colour avoids the division.
      c[ch] = d == 0
                  ? static_cast<uint8_t>(a)
                  : static_cast<uint8_t>(std::clamp(a + (d / 2 + (p - pk) * (b - a)) / d, 0, 255));
    }
    ramp[i] = MakeRgbColor(c[0], c[1], c[2]);
  }
  return ramp;
}

std::vector<ColorSpec> GetGradientBandColor(const GradientSpec& spec, uint16_t n) {
  if (spec.stopCount > 0 && spec.stops && n > 2) return BuildStopRamp(n, spec);
  return BuildTwoColorRamp(n, spec.start, spec.end);
}

}  // namespace graphics
