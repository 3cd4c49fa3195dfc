/*
 * Computes one colour for each band of a gradient, blending channel by channel in integers.
 * GetGradientBandColor picks the route: BuildStopRamp walks the sorted table that BuildStopTable
 * makes, while BuildTwoColorRamp needs only the two end colours. Both routes read colours through
 * the caller's toRgb and write blended bands as RGB records.
 */
#include "geometry/ramps.h"

#include <algorithm>
#include <array>

namespace geometry {

RampColor MakeRampRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return RampColor{{0, 0, 0, 0, red, green, blue, 0}};
}

std::vector<RampColor> BuildTwoColorRamp(uint16_t n, const RampColor& first, const RampColor& last,
                                         ColorToRgbFn toRgb) {
  std::vector<RampColor> ramp(n);
  if (n == 0) return ramp;
  // The ends keep their own colour model; only the bands between become RGB. With n = 1 both
  // writes hit the same entry and the later one wins, so the band is first.
  ramp[n - 1] = last;
  ramp[0] = first;
  if (n <= 2) return ramp;
  uint8_t c0[3], c1[3];
  toRgb(first, c0);
  toRgb(last, c1);
  const int32_t span = n - 1;
  for (int32_t i = 1; i < n - 1; ++i) {
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) {
      // Half the span is added before dividing, so a rising channel rounds to nearest: from 0 to
      // 255 with n = 3, the middle band gets (255 + 1) / 2 = 128.
      c[k] = static_cast<uint8_t>(c0[k] + (i * (c1[k] - c0[k]) + span / 2) / span);
    }
    ramp[i] = MakeRampRgb(c[0], c[1], c[2]);
  }
  return ramp;
}

std::vector<RampStop> BuildStopTable(const GradientRampSource& fill) {
  std::vector<RampStop> table;
  table.reserve(fill.stopCount + 2u);
  table.push_back(RampStop{fill.first, 0});
  if (fill.stops) {
    std::vector<RampStop> stops(fill.stops, fill.stops + fill.stopCount);
    // Positions from a file may lie outside 0..100; they sit at the ends.
    for (RampStop& s : stops) s.position = std::clamp<int16_t>(s.position, 0, 100);
    // Stability keeps stops that share a position in their given order, which fixes the two
    // colours that meet at a sharp change.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const RampStop& a, const RampStop& b) { return a.position < b.position; });
    table.insert(table.end(), stops.begin(), stops.end());
  }
  table.push_back(RampStop{fill.last, 100});
  return table;
}

std::vector<RampColor> BuildStopRamp(uint16_t n, const GradientRampSource& fill,
                                     ColorToRgbFn toRgb) {
  std::vector<RampColor> ramp(n);
  if (n == 0) return ramp;
  const std::vector<RampStop> table = BuildStopTable(fill);
  std::vector<std::array<uint8_t, 3>> colors(table.size());
  for (size_t i = 0; i < table.size(); ++i) toRgb(table[i].color, colors[i].data());
  size_t k = 0;
  const int32_t span = n > 1 ? n - 1 : 1;
  for (int32_t i = 0; i < n; ++i) {
    // Positions are whole percents, so with more than 101 bands neighbours share a value and a
    // colour.
    const int32_t p = i * 100 / span;
    while (k + 2 < table.size() && table[k + 1].position < p) ++k;
    // With one stop at 50 and n = 5, band 3 has p = 75, pk = 50 and d = 50; a channel going from 0
    // to 200 gives (25 + 25 * 200) / 50 = 100.
    const int32_t pk = table[k].position, d = table[k + 1].position - pk;
    uint8_t c[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int32_t a = colors[k][ch], b = colors[k + 1][ch];
      // d is 0 only while p is 0 and a stop also sits at 0; the first colour is then used and the
      // division avoided.
      c[ch] = d == 0
                  ? static_cast<uint8_t>(a)
                  : static_cast<uint8_t>(std::clamp(a + (d / 2 + (p - pk) * (b - a)) / d, 0, 255));
    }
    ramp[i] = MakeRampRgb(c[0], c[1], c[2]);
  }
  return ramp;
}

std::vector<RampColor> GetGradientBandColor(const GradientRampSource& fill, uint16_t n,
                                            ColorToRgbFn toRgb) {
  if (fill.stopCount > 0 && fill.stops && n > 2) return BuildStopRamp(n, fill, toRgb);
  return BuildTwoColorRamp(n, fill.first, fill.last, toRgb);
}

}  // namespace geometry
