// What the attribute objects share when they paint a device-space path by themselves, for
// devices that cannot draw them: the path flattened into polygons, the polygons cut to what
// the device can show and filled through the device's rectangle fill, and the pixel walk of
// one-pixel lines along their dash pattern.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/polygonset.h"
#include "geometry/transform.h"
#include "graphics/colorrecord.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"

namespace graphics {

class CRenderContext;
class CSoftwareClipper;

// The polygons (or polylines) of a device-space path, one per piece, and which are closed.
struct FlatPath {
  geometry::PolygonSet set;
  std::vector<bool> closed;

  // False when memory runs out.
  [[nodiscard]] bool Build(const geometry::Path& path);
};

// Closed polygons cut to the limits, ready for the slicer. The row slicer sweeps every row of
// its input's bounds, so a shape far larger than the device is brought down to the part that
// can be seen first; the edges that run along the limits change no pixel inside them.
struct ClippedPolygons {
  std::vector<std::vector<geometry::PointL>> polygons;

  // Polygons of fewer than three points, or cut down to fewer, are left out; false when
  // memory runs out.
  [[nodiscard]] bool Add(geometry::PolygonView points, const geometry::BoundsL& limits);
  uint16_t Count() const { return static_cast<uint16_t>(polygons.size()); }
};

// The device rectangle a painting can reach: the context's device clip within the device's
// own clip bounds, with a margin.
geometry::BoundsL PaintLimits(const CRenderContext& ctx, COutputDevice& device);
// While a fill paints through the context's software clipper, rows and positions outside the
// pixels it may show are not scanned: a hatch line or a gradient band runs across the whole
// shape, which under a steep view reaches millions of rows past a small swatch. What is
// scanned is walked from the shape's own edges, so the pixels painted inside the limits stay
// the same. A dashed hairline counts its dashes from where its scan starts: it is scanned a
// long way around the limits, so that only lines reaching that far past them start elsewhere.
// A context without a software clipper is left alone.
class CScanLimitScope {
 public:
  static constexpr int32_t kDashedMargin = 1024;

  CScanLimitScope(CRenderContext& ctx, const geometry::BoundsL& limits);
  ~CScanLimitScope();
  CScanLimitScope(const CScanLimitScope&) = delete;
  CScanLimitScope& operator=(const CScanLimitScope&) = delete;

  // The limits grown by margin pixels on every side, within the clipper's own.
  void Limit(int32_t margin);

 private:
  CRenderContext& m_ctx;
  CSoftwareClipper* m_clipper;
  geometry::BoundsL m_limits;
  geometry::BoundsL m_saved{};
  geometry::BoundsL m_savedShown{};
};
// Fills the polygons' area (winding: nonzero rule, else even-odd) through the device's
// FillRect with the state's fill.
void FillThroughDevice(COutputDevice& device, const DrawState& state, int16_t winding,
                       const ClippedPolygons& polygons);
// The device's horizontal resolution, 96 when it has none.
int32_t DeviceDpi(const COutputDevice& device);

// Paints the path's area (fill rule 2: the winding rule, else even-odd) span by span through
// the device's rectangle fill with the fill (null: the context's interior fill). A context
// without a device paints nothing and still succeeds (1).
int16_t FillPathSpans(CRenderContext& ctx, uint16_t fillRule, const geometry::Path& path,
                      const CInteriorFill* fill = nullptr);
// Draws the path's outline one pixel wide in the hairline's colour with its dash style (a
// style outside 1 to 43 is solid); the result of the walk (1).
int16_t DrawDashedOutline(CRenderContext& ctx, const geometry::Path& path,
                          const CSolidLineFill& line);

// The area a self-painting fill lays its lines or tiles out over, given the device-space
// path it paints: in the object's units when the layout follows the object (the top of the
// context's bounds stack when it holds the path's object bounds, else the path mapped back by
// the object-to-device matrix), otherwise in world units, and then the object transforms
// must be switched off while the layout is drawn (transformsOff).
struct FillLayout {
  geometry::BoundsL area = geometry::kEmptyBounds;
  bool transformsOff = false;
  // The matrix from the layout's frame to device units.
  geometry::AffineMatrix toDevice = geometry::kIdentityMatrix;
};
FillLayout ComputeFillLayout(CRenderContext& ctx, const geometry::Path& devicePath, bool follows);

// The length in layout units that one device unit covers (at least 1): steps smaller than
// that would paint nothing new.
double LayoutUnitsPerDeviceUnit(const geometry::AffineMatrix& toDevice);

// Switches the context's object transforms off for a scope when asked to.
class CObjectTransformsOff {
 public:
  CObjectTransformsOff(CRenderContext& ctx, bool off);
  ~CObjectTransformsOff();
  CObjectTransformsOff(const CObjectTransformsOff&) = delete;
  CObjectTransformsOff& operator=(const CObjectTransformsOff&) = delete;

 private:
  CRenderContext& m_ctx;
  bool m_off;
  geometry::TransformList m_saved;
};

// Sets or clears context flags for a scope and puts the old flags back.
class CContextFlagsScope {
 public:
  CContextFlagsScope(CRenderContext& ctx, uint16_t set, uint16_t clear = 0);
  ~CContextFlagsScope();
  CContextFlagsScope(const CContextFlagsScope&) = delete;
  CContextFlagsScope& operator=(const CContextFlagsScope&) = delete;
  void Set(uint16_t set, uint16_t clear);

 private:
  CRenderContext& m_ctx;
  uint16_t m_flags;
};

// Clips the context to a device-space path (a clip group of its closed areas) and keeps the
// clip until the scope ends. InForce() is false when the clip could not be set: a fill then
// paints nothing rather than spill over its shape.
class CDevicePathClip {
 public:
  CDevicePathClip(CRenderContext& ctx, const geometry::Path& devicePath);
  ~CDevicePathClip();
  CDevicePathClip(const CDevicePathClip&) = delete;
  CDevicePathClip& operator=(const CDevicePathClip&) = delete;
  bool InForce() const { return m_inForce; }

 private:
  CRenderContext& m_ctx;
  bool m_inForce = false;
};

// One dashed outline being drawn pixel by pixel: the device and colour the pixels go to and
// where the walk stands in the pattern. A length L of the pattern covers L x unit / 96 pixels
// (at least 1), the unit being the device's resolution (96 when it has none), so that dashes
// keep their length on paper. Without a pattern every pixel is drawn.
struct DashState {
  COutputDevice* device = nullptr;
  const ColorSpec* color = nullptr;
  const int32_t* pattern = nullptr;
  uint16_t patternLength = 0;
  uint16_t index = 0;     // the next length to load
  int32_t remaining = 0;  // pixels left in the current dash or gap
  int32_t unit = 96;
  int16_t on = 1;  // set while a dash (not a gap) is drawn
};
// The pattern starts with its first dash; a null pattern or one of no lengths is solid.
void InitDashState(DashState& state, COutputDevice& device, const ColorSpec& color,
                   const int32_t* pattern, uint16_t patternLength);

// Walks the pixels of one-pixel lines through a dash state, so that the pattern runs on
// across segments; only what lies inside the clip is visited pixel by pixel.
class CDashWalker {
 public:
  CDashWalker(DashState& state, const geometry::BoundsL& clip) : m_state(state), m_clip(clip) {
    if (Patterned()) {
      for (uint16_t i = 0; i < m_state.patternLength; ++i) {
        m_period += ScaledDashLength(m_state.pattern, i, m_state.unit);
      }
    }
  }

  // The pixels from a towards b, b itself excluded unless last.
  void Segment(geometry::PointL a, geometry::PointL b, bool last) {
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    // Only the part of the segment inside the clip is walked; the pattern is advanced
    // over the rest, so a line far outside costs nothing.
    double t0 = 0;
    double t1 = 1;
    if (!ClipSegment(a, b, t0, t1)) {
      Advance(steps + (last ? 1 : 0));
      return;
    }
    const int64_t first = static_cast<int64_t>(std::floor(t0 * static_cast<double>(steps)));
    int64_t end = static_cast<int64_t>(std::ceil(t1 * static_cast<double>(steps)));
    const int64_t limit = last ? steps : steps - 1;
    if (end > limit) end = limit;
    Advance(first);
    // A segment across the whole coordinate range has 2^32 steps: the products need more
    // than 64 bits.
    const auto along = [steps](int32_t from, int64_t d, int64_t i) {
      if (!steps) return int64_t{from};
      const __int128 half = d >= 0 ? steps / 2 : -steps / 2;
      return from + static_cast<int64_t>((static_cast<__int128>(d) * i + half) / steps);
    };
    if (m_state.device->DrawsPixelRuns()) {
      // The pixels of each dash go to the device as one run.
      bool open = false;
      geometry::PointL from{0, 0}, to{0, 0};
      for (int64_t i = first; i <= end; ++i) {
        const geometry::PointL p{static_cast<int32_t>(along(a.x, dx, i)),
                                 static_cast<int32_t>(along(a.y, dy, i))};
        if (!Patterned() || m_state.on) {
          if (!open) from = p;
          to = p;
          open = true;
        } else if (open) {
          m_state.device->DrawPixelRun(from, to, *m_state.color);
          open = false;
        }
        if (Patterned()) Step();
      }
      if (open) m_state.device->DrawPixelRun(from, to, *m_state.color);
    } else {
      for (int64_t i = first; i <= end; ++i) {
        Plot(static_cast<int32_t>(along(a.x, dx, i)), static_cast<int32_t>(along(a.y, dy, i)));
      }
    }
    if (limit > end) Advance(limit - end);
  }

 private:
  bool Patterned() const { return m_state.pattern && m_state.patternLength > 0; }

  void Plot(int32_t x, int32_t y) {
    if (!Patterned()) {
      m_state.device->SetPixel({x, y}, *m_state.color);
      return;
    }
    if (m_state.on) m_state.device->SetPixel({x, y}, *m_state.color);
    Step();
  }

  void Step() {
    if (--m_state.remaining > 0) return;
    m_state.remaining = ScaledDashLength(m_state.pattern, m_state.index, m_state.unit);
    m_state.index = static_cast<uint16_t>((m_state.index + 1) % m_state.patternLength);
    m_state.on = m_state.on ? 0 : 1;
  }

  void Advance(int64_t n) {
    if (!Patterned() || n <= 0) return;
    // Whole periods leave the pattern where it was (the period has an even length count,
    // so the pen state repeats too).
    if (m_period > 0 && (m_state.patternLength % 2) == 0) n %= m_period;
    for (int64_t i = 0; i < n; ++i) Step();
  }

  bool ClipSegment(geometry::PointL a, geometry::PointL b, double& t0, double& t1) const {
    const double x0 = a.x, y0 = a.y;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - m_clip.left, m_clip.right - x0, y0 - m_clip.top, m_clip.bottom - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double r = q[i] / p[i];
      if (p[i] < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
      } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
      }
    }
    return true;
  }

  DashState& m_state;
  geometry::BoundsL m_clip;
  int64_t m_period = 0;
};

}  // namespace graphics
