#include "graphics/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "geometry/pathops.h"
#include "geometry/rowslicer.h"
#include "graphics/attrpaint.h"
#include "graphics/engine.h"
#include "graphics/offscreencontext.h"
#include "graphics/pathcollection.h"
#include "graphics/ramps.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;
using Polygons = std::vector<std::vector<PointL>>;

namespace {

// Rings of one elliptical painting: a damaged band size of one unit over a huge shape stays
// bounded.
constexpr int64_t kMaxRings = 1024;
constexpr int32_t kMaxLinearBands = 256;
constexpr int32_t kMaxSquareBands = 255;
// The largest area the exclusive-or passes take off-screen (a 32-bit 8192 x 8192 bitmap).
constexpr int64_t kMaxExclusiveOrPixels = int64_t{1} << 26;

enum : int16_t { PASS_CLIPPED = 0, PASS_XOR_FIRST = 1, PASS_XOR_SECOND = 2, PASS_SLICED = 3 };

bool FlagsCBit7(const DeviceCapsBlock& caps) {
  return (caps.flags[2] & 0x80) != 0;
}

BoundsL BoundsOf(const Polygons& polygons) {
  BoundsL b = geometry::kEmptyBounds;
  for (const auto& p : polygons) {
    geometry::ExtendBoundsByPoints(b, p.data(),
                                   static_cast<uint16_t>(std::min<size_t>(p.size(), 0xFFFF)));
  }
  return b;
}

PointL Middle(const BoundsL& b) {
  return {geometry::ClampToLong((int64_t{b.left} + b.right) / 2),
          geometry::ClampToLong((int64_t{b.top} + b.bottom) / 2)};
}

// v x num / den rounded half away from zero, with the sign of v.
int64_t ScaleBy(int64_t v, int32_t num, int32_t den) {
  if (den == 0) return v;
  const int64_t p = v * num;
  const int64_t r = (std::llabs(p) + den / 2) / den;
  return p < 0 ? -r : r;
}

int64_t ISqrt(uint64_t v) {
  // The root of a 64-bit value fits in 32 bits; the estimate is kept there, where its square
  // and the next one's cannot wrap.
  constexpr uint64_t kMaxRoot = 0xFFFFFFFFu;
  uint64_t r =
      std::min<uint64_t>(static_cast<uint64_t>(std::sqrt(static_cast<double>(v))), kMaxRoot);
  while (r * r > v) --r;
  while (r < kMaxRoot && (r + 1) * (r + 1) <= v) ++r;
  return static_cast<int64_t>(r);
}

// dx * dx + dy * dy, saturated at the largest 64-bit value: the points of a shape 2^32 units
// across, or of one stretched by the aspect, lie farther from the centre than 64 bits square.
uint64_t SquaredDistance(int64_t dx, int64_t dy) {
  const auto square = [](int64_t v) {
    const unsigned __int128 m =
        v < 0 ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    return m * m;
  };
  const unsigned __int128 d = square(dx) + square(dy);
  return d > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(d);
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return b > 0 ? (a + b - 1) / b : a;
}

void RotateAbout(std::vector<PointL>& points, PointL c, int32_t angle, int32_t ax, int32_t ay) {
  if (points.empty() || angle % 3600 == 0) return;
  geometry::RotatePointsAbout(points.data(), static_cast<uint16_t>(points.size()), c.x, c.y,
                              static_cast<int16_t>(((angle % 3600) + 3600) % 3600), ay, ax);
}

BoundsL RotatedBounds(const BoundsL& b, PointL c, int32_t angle, int32_t ax, int32_t ay) {
  std::vector<PointL> corners = {
      {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  RotateAbout(corners, c, angle, ax, ay);
  BoundsL r = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(r, corners.data(), 4);
  return r;
}

// The rectangle slicer and painter every generator shares: the shape's inside cut into
// coalesced rectangles, each cut further by the kind and painted piece by piece.
class CBandPainter : public geometry::CGradientBands, public geometry::CRunCoalescer {
 public:
  CBandPainter(CRenderContext& ctx, int16_t winding, int32_t ax, int32_t ay, const BoundsL& clip,
               int32_t pollEvery)
      : CGradientBands(winding, 1),
        m_ctx(ctx),
        m_ax(ax),
        m_ay(ay),
        m_clip(clip),
        m_pollEvery(pollEvery) {}

  ~CBandPainter() override {
    // The context lets go of the band fill before it goes.
    if (m_ctx.InteriorFill() == &m_fill || m_ctx.InteriorFill() == &m_union) {
      m_ctx.SetInteriorFill(StockInvisibleFill(), false);
    }
  }
  CBandPainter(const CBandPainter&) = delete;
  CBandPainter& operator=(const CBandPainter&) = delete;

  int16_t EmitRun(int32_t left, int32_t right, int32_t row) override {
    return AddRun(left, right, row);
  }
  int16_t PaintRect(const BoundsL& rect) override {
    BoundsL r;
    if (!geometry::RectsOverlap(rect, m_clip, r)) return 1;
    return Cut(r);
  }
  // Slices the polygons and paints what is pending; 0 on abort or missing memory.
  int16_t SliceAndPaint(const Polygons& polygons) {
    std::vector<geometry::PolygonView> views;
    for (const auto& p : polygons) {
      if (p.size() >= 3) views.emplace_back(p.data(), p.size());
    }
    if (!Slice(views)) return 0;
    return FlushRuns();
  }

 protected:
  virtual int16_t Cut(const BoundsL& rect) = 0;

  // One piece of the inside in a band's colour (both corners included).
  int16_t PaintPiece(const BoundsL& rect, const ColorSpec& color) {
    m_fill.SetForeColor(color);
    if (m_ctx.SoftwareClipper()) {
      m_ctx.SetInteriorFill(&m_fill, false);
      const BoundsL wider{rect.left, rect.top, geometry::ClampToLong(int64_t{rect.right} + 1),
                          geometry::ClampToLong(int64_t{rect.bottom} + 1)};
      m_ctx.DrawRectangle(wider);
    } else if (COutputDevice* device = m_ctx.Device()) {
      device->FillRect(rect, m_ctx.MakeDrawState(&m_fill, StockInvisibleLine()));
    }
    return Poll(++m_pieces % m_pollEvery == 0);
  }
  // Pieces of one colour (both corners included) painted through the software clipper as
  // one shape, each as PaintPiece paints it: one pass of the clipper for them all. They may
  // overlap, so the shape is filled by the nonzero rule.
  int16_t PaintPieces(const std::vector<BoundsL>& rects, const ColorSpec& color) {
    m_union.SetForeColor(color);
    m_ctx.SetInteriorFill(&m_union, false);
    for (size_t at = 0; at < rects.size();) {
      geometry::Path shape;
      for (; at < rects.size() && shape.count() < geometry::kMaxPathPieces; ++at) {
        geometry::PathPiece* piece = geometry::AddPathPiece(shape);
        if (!piece) return 0;
        const BoundsL& rect = rects[at];
        geometry::InitPathPieceFromRect(
            geometry::PIECE_RECT,
            {rect.left, rect.top, geometry::ClampToLong(int64_t{rect.right} + 1),
             geometry::ClampToLong(int64_t{rect.bottom} + 1)},
            *piece);
        piece->closed = 1;
      }
      m_ctx.DrawPath(shape);
      m_pieces += static_cast<int32_t>(shape.count());
      if (!Poll(true)) return 0;
    }
    return 1;
  }
  // What the software clipper lets through of an area, row by row: the stretches of each
  // pixel row (both ends included) that a fill of the area shows.
  struct VisibleRows {
    int64_t top = 0;
    // Row r's stretches are stretches[starts[r - top]] up to stretches[starts[r - top + 1]].
    std::vector<uint32_t> starts;
    std::vector<std::pair<int32_t, int32_t>> stretches;
  };
  // The stretches of the area (a rectangle as PaintPieces gives its pieces: the right and
  // bottom edges filled too) through one pass of the clipper that draws nothing. False when
  // they cannot be had so: no software clipper, a device that records, a raster operation
  // other than a copy, scans by columns allowed, output in another form than rectangles, or
  // an area of too many rows or stretches.
  bool GatherVisibleRows(const BoundsL& area, VisibleRows& out) {
    CSoftwareClipper* clipper = m_ctx.SoftwareClipper();
    COutputDevice* device = m_ctx.Device();
    if (!clipper || !device || HasDevCap(device->m_caps, DEVCAPS_METAFILE) ||
        m_ctx.RasterOp() != R2_COPYPEN || Engine().settings.allowVerticalScans) {
      return false;
    }
    const int64_t rows = int64_t{area.bottom} - area.top + 1;
    if (rows <= 0 || rows > kMaxVisibleRows) return false;
    geometry::Path shape;
    geometry::PathPiece* piece = geometry::AddPathPiece(shape);
    if (!piece) return false;
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, area, *piece);
    piece->closed = 1;
    std::vector<BoundsL> rects;
    m_union.SetForeColor(ColorSpec{});
    m_ctx.SetInteriorFill(&m_union, false);
    const bool failedBefore = clipper->Failed();
    clipper->GatherVisible(&rects);
    m_ctx.DrawPath(shape);
    clipper->GatherVisible(nullptr);
    if (clipper->GatherFailed() || (clipper->Failed() && !failedBefore)) return false;
    // Every row of every rectangle, as (row, left, right), in order.
    struct Stretch {
      int64_t row;
      int32_t left, right;
    };
    std::vector<Stretch> all;
    uint64_t total = 0;
    for (const BoundsL& r : rects) {
      const int64_t from = std::max<int64_t>(r.top, area.top);
      const int64_t to = std::min<int64_t>(int64_t{r.bottom} - 1, area.bottom);
      if (from <= to) total += static_cast<uint64_t>(to - from + 1);
    }
    if (total > kMaxVisibleStretches) return false;
    if (!foundation::TryAllocate([&] {
          all.reserve(static_cast<size_t>(total));
          out.starts.assign(static_cast<size_t>(rows) + 1, 0);
          out.stretches.reserve(static_cast<size_t>(total));
        })) {
      return false;
    }
    for (const BoundsL& r : rects) {
      const int64_t from = std::max<int64_t>(r.top, area.top);
      const int64_t to = std::min<int64_t>(int64_t{r.bottom} - 1, area.bottom);
      for (int64_t y = from; y <= to; ++y) all.push_back({y, r.left, r.right - 1});
    }
    std::sort(all.begin(), all.end(), [](const Stretch& a, const Stretch& b) {
      return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
    out.top = area.top;
    size_t at = 0;
    for (int64_t y = area.top; y <= area.bottom; ++y) {
      out.starts[static_cast<size_t>(y - area.top)] = static_cast<uint32_t>(out.stretches.size());
      for (; at < all.size() && all[at].row == y; ++at) {
        // Stretches that meet or overlap are one.
        if (out.stretches.size() > out.starts[static_cast<size_t>(y - area.top)] &&
            int64_t{all[at].left} <= int64_t{out.stretches.back().second} + 1) {
          out.stretches.back().second = std::max(out.stretches.back().second, all[at].right);
        } else {
          out.stretches.emplace_back(all[at].left, all[at].right);
        }
      }
    }
    out.starts[static_cast<size_t>(rows)] = static_cast<uint32_t>(out.stretches.size());
    return true;
  }
  // Pieces of one colour inside an area whose visible stretches are gathered, painted as
  // PaintPieces paints them: each piece's pixels (its right column and bottom row too) within
  // the stretches go to the device as the clipper hands them on, without a pass of its own.
  int16_t PaintVisiblePieces(const std::vector<BoundsL>& rects, const ColorSpec& color,
                             const VisibleRows& visible) {
    CSoftwareClipper* clipper = m_ctx.SoftwareClipper();
    if (!clipper) return PaintPieces(rects, color);
    m_union.SetForeColor(color);
    m_ctx.SetInteriorFill(&m_union, false);
    clipper->SetDrawState(m_ctx.MakeDrawState(&m_union, StockInvisibleLine()));
    const int64_t rows = static_cast<int64_t>(visible.starts.size()) - 1;
    for (const BoundsL& rect : rects) {
      const int64_t right = int64_t{rect.right} + 1;
      const int64_t from = std::max<int64_t>(rect.top, visible.top);
      const int64_t to = std::min<int64_t>(int64_t{rect.bottom} + 1, visible.top + rows - 1);
      for (int64_t y = from; y <= to; ++y) {
        const size_t row = static_cast<size_t>(y - visible.top);
        for (uint32_t k = visible.starts[row]; k < visible.starts[row + 1]; ++k) {
          const int64_t l = std::max<int64_t>(rect.left, visible.stretches[k].first);
          const int64_t r = std::min<int64_t>(right, visible.stretches[k].second);
          if (l > r) continue;
          (void)clipper->FillRect({geometry::ClampToLong(l), geometry::ClampToLong(y),
                                   geometry::ClampToLong(r + 1), geometry::ClampToLong(y + 1)});
        }
      }
    }
    m_pieces += static_cast<int32_t>(std::min<size_t>(rects.size(), INT32_MAX));
    return Poll(true);
  }
  // A band outline (a closed polygon) in its colour; the abort callback is asked after the
  // first band and every eighth.
  int16_t DrawBand(const PointL* points, uint16_t count, const ColorSpec& color, int32_t index) {
    m_fill.SetForeColor(color);
    m_ctx.SetInteriorFill(&m_fill, false);
    if (!m_ctx.DrawPolyline(points, count, true)) return 0;
    return Poll(index == 0 || index % 8 == 7);
  }
  int16_t DrawRing(const BoundsL& rect, const ColorSpec& color, int32_t index) {
    m_fill.SetForeColor(color);
    m_ctx.SetInteriorFill(&m_fill, false);
    if (!m_ctx.DrawEllipse(rect)) return 0;
    return Poll(index == 0 || index % 8 == 7);
  }
  int16_t Poll(bool now) {
    if (!now) return 1;
    const CRenderContext::AbortCallback abort = m_ctx.GetAbortCallback();
    return abort ? abort(&m_ctx) : 1;
  }
  void TellColors(const std::vector<ColorSpec>& table) {
    if (CRenderContext::BandCallback cb = m_ctx.GetBandCallback()) {
      cb(&m_ctx, table.data(), static_cast<uint16_t>(table.size()));
    }
  }

  // Bounds of an area whose visible stretches are gathered at once.
  static constexpr int64_t kMaxVisibleRows = 1 << 16;
  static constexpr uint64_t kMaxVisibleStretches = 1u << 22;

  CRenderContext& m_ctx;
  int32_t m_ax, m_ay;
  BoundsL m_clip;
  CSolidFill m_fill{ColorSpec{}, FILLRULE_ALTERNATE};
  CSolidFill m_union{ColorSpec{}, FILLRULE_WINDING};
  int32_t m_pollEvery;
  int32_t m_pieces = 0;
};

// Linear bands: parallelograms across the shape.
class CLinearBands : public CBandPainter {
 public:
  using CBandPainter::CBandPainter;

  int16_t Pass(const GradientSpec& spec, Polygons full, Polygons sliced, int32_t rotation,
               int32_t band, int16_t pass) {
    int32_t angle = ((rotation + spec.angle) % 3600 + 3600) % 3600;
    int32_t p = std::min<int32_t>(spec.centreY, 100);
    if (pass == PASS_SLICED) {
      if (angle >= 1800) {
        angle -= 1800;
        p = 100 - p;
      }
      if (angle > 450 && angle < 1350) {
        // (x, y) becomes (-y, x): the bands run along y again.
        for (Polygons* set : {&full, &sliced}) {
          for (auto& poly : *set) {
            for (PointL& pt : poly) pt = {geometry::ClampToLong(-int64_t{pt.y}), pt.x};
          }
        }
        // The device's clip turns with them, or the sliced rectangles, compared with it
        // unturned, would all fall outside it on a device whose clip starts at its origin.
        if (!m_swapped) {
          m_clip = {geometry::ClampToLong(-int64_t{m_clip.bottom}), m_clip.left,
                    geometry::ClampToLong(-int64_t{m_clip.top}), m_clip.right};
        }
        m_swapped = true;
        if (angle < 900) {
          angle += 900;
          p = 100 - p;
        } else {
          angle -= 900;
        }
      }
    }
    const BoundsL b = BoundsOf(full);
    if (geometry::IsRectEmptyL(b)) return 1;
    const PointL c = Middle(b);
    BoundsL rb = b;
    if (angle != 0 && angle != 1800 && pass != PASS_SLICED) {
      rb = geometry::kEmptyBounds;
      for (auto poly : full) {
        RotateAbout(poly, c, 3600 - angle, m_ax, m_ay);
        geometry::ExtendBoundsByPoints(
            rb, poly.data(), static_cast<uint16_t>(std::min<size_t>(poly.size(), 0xFFFF)));
      }
    }
    const int64_t d = int64_t{rb.bottom} - rb.top + 1;
    int64_t count = std::clamp<int64_t>(CeilDiv(d, band), 1, std::min<int64_t>(kMaxLinearBands, d));
    if (p == 50 && count % 2 == 0) ++count;
    m_count = static_cast<int32_t>(count);
    m_height = std::max<int64_t>(1, d / count);
    m_extra = d % count;
    m_top = rb.top;
    const int32_t q = p < 50 ? 100 - p : p;
    m_n = std::max<int32_t>(0, static_cast<int32_t>((count * q + 50) / 100 - 1));
    m_p = p;
    m_table = GetGradientBandColor(spec, static_cast<uint16_t>(m_n + 1));
    if (m_table.empty()) return 0;
    if (pass == PASS_SLICED) {
      TellColors(m_table);
      return SliceAndPaint(sliced);
    }
    // count + 1 cut lines across the turned bounds, the outer two moved 2 units out.
    std::vector<int64_t> ys(static_cast<size_t>(count + 1));
    ys[0] = rb.top;
    for (int64_t k = 0; k < count; ++k) ys[k + 1] = ys[k] + m_height + (k < m_extra ? 1 : 0);
    ys[0] -= 2;
    ys[count] += 2;
    std::vector<PointL> cuts;
    for (int64_t k = 0; k <= count; ++k) {
      const int32_t y = geometry::ClampToLong(ys[k]);
      cuts.push_back({geometry::ClampToLong(int64_t{rb.left} - 2), y});
      cuts.push_back({geometry::ClampToLong(int64_t{rb.right} + 2), y});
    }
    if (angle != 0 && angle != 1800) RotateAbout(cuts, c, angle, m_ax, m_ay);
    for (int32_t i = 0; i < m_count; ++i) {
      const PointL quad[4] = {cuts[2 * i], cuts[2 * i + 1], cuts[2 * i + 3], cuts[2 * i + 2]};
      if (!DrawBand(quad, 4, m_table[ColorIndex(i)], i)) return 0;
    }
    return 1;
  }

 protected:
  int16_t Cut(const BoundsL& rect) override {
    for (int64_t y = rect.top; y <= rect.bottom;) {
      const int64_t r = std::max<int64_t>(0, y - m_top);
      const int64_t big = m_extra * (m_height + 1);
      int64_t band = r < big ? r / (m_height + 1) : m_extra + (r - big) / m_height;
      band = std::min<int64_t>(band, m_count - 1);
      const int64_t end = band < m_count - 1
                              ? m_top +
                                    (band < m_extra ? (band + 1) * (m_height + 1)
                                                    : big + (band - m_extra + 1) * m_height) -
                                    1
                              : rect.bottom;
      const int32_t last = geometry::ClampToLong(std::min<int64_t>(std::max(end, y), rect.bottom));
      BoundsL piece{rect.left, geometry::ClampToLong(y), rect.right, last};
      if (m_swapped) {
        // Back from (-y, x): x is the swapped y, y the negated swapped x.
        piece = {piece.top, geometry::ClampToLong(-int64_t{piece.right}), piece.bottom,
                 geometry::ClampToLong(-int64_t{piece.left})};
      }
      if (!PaintPiece(piece, m_table[ColorIndex(static_cast<int32_t>(band))])) return 0;
      y = int64_t{last} + 1;
    }
    return 1;
  }

 private:
  size_t ColorIndex(int32_t i) const {
    int32_t k;
    if (m_p < 50) {
      const int32_t o = m_count - m_n - 1;
      k = i < o ? o - i : i - o;
    } else {
      k = i <= m_n ? m_n - i : i - m_n;
    }
    return static_cast<size_t>(std::clamp(k, 0, m_n));
  }

  bool m_swapped = false;
  int32_t m_count = 1;
  int64_t m_height = 1;
  int64_t m_extra = 0;
  int64_t m_top = 0;
  int32_t m_n = 0;
  int32_t m_p = 0;
  std::vector<ColorSpec> m_table;
};

// Elliptical rings around a centre, drawn as nested ellipses or sliced row by row.
class CEllipticalBands : public CBandPainter {
 public:
  using CBandPainter::CBandPainter;

  int16_t Pass(const GradientSpec& spec, const Polygons& full, const Polygons& sliced,
               int32_t rotation, int32_t band, bool wideLines, bool clipInForce, bool display) {
    const BoundsL b = BoundsOf(full);
    if (geometry::IsRectEmptyL(b)) return 1;
    const PointL bc = Middle(b);
    const BoundsL rb = RotatedBounds(b, bc, rotation, m_ax, m_ay);
    std::vector<PointL> centre = {
        {geometry::ClampToLong(
             rb.left +
             ((int64_t{rb.right} - rb.left) * std::min<int>(spec.centreX, 100) + 50) / 100),
         geometry::ClampToLong(
             rb.top +
             ((int64_t{rb.bottom} - rb.top) * std::min<int>(spec.centreY, 100) + 50) / 100)}};
    RotateAbout(centre, bc, 3600 - rotation, m_ax, m_ay);
    m_c = centre[0];
    uint64_t far = 0;
    for (const auto& poly : full) {
      for (const PointL& pt : poly) {
        const int64_t dx = int64_t{pt.x} - m_c.x;
        const int64_t dy = ScaleBy(int64_t{pt.y} - m_c.y, m_ay, m_ax);
        far = std::max(far, SquaredDistance(dx, dy));
      }
    }
    m_r = ISqrt(far);
    // A shape that is all centre has no rings to paint.
    if (m_r == 0) return 1;
    m_n = std::clamp<int64_t>(CeilDiv(m_r, band), 1, kMaxRings);
    m_table = GetGradientBandColor(spec, static_cast<uint16_t>(m_n));
    if (m_table.empty()) return 0;
    if (clipInForce && (wideLines || display)) {
      // Through the software clipper only the pixels within its limits are painted: the
      // rings outside them are passed over, and so are those that the innermost ring holding
      // all of them paints over. Under a steep view the rings are far larger than the
      // swatch, and each one drawn costs its whole outline.
      int64_t first = 0;
      const BoundsL* limits = nullptr;
      BoundsL shown{};
      if (m_ctx.SoftwareClipper()) {
        shown = m_ctx.SoftwareClipper()->ScanLimits();
        limits = &shown;
        while (first + 1 < m_n && RingHolds(first + 1, shown)) ++first;
      }
      for (int64_t ring = first; ring < m_n; ++ring) {
        const int64_t rx = Radius(ring), ry = ScaleBy(rx, m_ax, m_ay);
        const BoundsL r{geometry::ClampToLong(m_c.x - rx), geometry::ClampToLong(m_c.y - ry),
                        geometry::ClampToLong(m_c.x + rx), geometry::ClampToLong(m_c.y + ry)};
        const BoundsL reach{
            geometry::ClampToLong(m_c.x - rx - 2), geometry::ClampToLong(m_c.y - ry - 2),
            geometry::ClampToLong(m_c.x + rx + 2), geometry::ClampToLong(m_c.y + ry + 2)};
        BoundsL meet;
        if (limits && !geometry::RectsOverlap(reach, *limits, meet)) continue;
        if (!DrawRing(r, m_table[static_cast<size_t>(m_n - 1 - ring)], static_cast<int32_t>(ring)))
          return 0;
      }
      return 1;
    }
    TellColors(m_table);
    // With wide lines the rings that lie wholly inside the shape are drawn whole, after the
    // sliced ones that cross its outline.
    m_sliced = m_n;
    if (wideLines && (!m_ctx.SoftwareClipper() || display)) {
      const double reach = InsideDistance(full);
      // A ring's pixels may reach one unit beyond its radius.
      while (m_sliced > 0 && double(Radius(m_sliced - 1)) + 1 < reach) --m_sliced;
    }
    if (m_sliced > 0) {
      m_gathering = m_ctx.SoftwareClipper() != nullptr;
      if (!SliceAndPaint(sliced)) return 0;
      if (m_gathering && !PaintGathered()) return 0;
    }
    for (int64_t ring = m_sliced; ring < m_n; ++ring) {
      const int64_t rx = Radius(ring), ry = ScaleBy(rx, m_ax, m_ay);
      const BoundsL r{geometry::ClampToLong(m_c.x - rx), geometry::ClampToLong(m_c.y - ry),
                      geometry::ClampToLong(m_c.x + rx), geometry::ClampToLong(m_c.y + ry)};
      if (!DrawRing(r, m_table[static_cast<size_t>(m_n - 1 - ring)], static_cast<int32_t>(ring)))
        return 0;
    }
    return 1;
  }

 protected:
  int64_t Radius(int64_t ring) const { return m_r - 2 * ring * m_r / (2 * m_n - 1); }
  // Whether the ring's ellipse, shrunk by what its outline's flattening and rounding may
  // miss, holds the whole rectangle.
  bool RingHolds(int64_t ring, const BoundsL& rect) const {
    constexpr double kSlack = 3;
    const double rx = double(Radius(ring)) - kSlack,
                 ry = double(ScaleBy(Radius(ring), m_ax, m_ay)) - kSlack;
    if (rx <= 0 || ry <= 0) return false;
    for (const double x : {double(rect.left) - 1, double(rect.right) + 1}) {
      for (const double y : {double(rect.top) - 1, double(rect.bottom) + 1}) {
        const double u = (x - m_c.x) / rx, v = (y - m_c.y) / ry;
        if (u * u + v * v > 1) return false;
      }
    }
    return true;
  }

  // The distance from the centre to the nearest point of the outline, measured as the rings
  // are (y distances scaled by the aspect), or -1 when the centre lies outside the shape by
  // its fill rule.
  double InsideDistance(const Polygons& polygons) const {
    const double sy = double(m_ay) / double(m_ax);
    double nearest = std::numeric_limits<double>::infinity();
    int64_t winding = 0, crossings = 0;
    for (const std::vector<PointL>& poly : polygons) {
      const size_t n = poly.size();
      for (size_t i = 0; i < n; ++i) {
        const PointL& a = poly[i];
        const PointL& b = poly[(i + 1) % n];
        const double ax = double(a.x) - m_c.x, ay = (double(a.y) - m_c.y) * sy;
        const double dx = double(b.x) - a.x, dy = (double(b.y) - a.y) * sy;
        const double length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(-(ax * dx + ay * dy) / length, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(ax + t * dx, ay + t * dy));
        // The edges that cross the ray from the centre to the right.
        if ((a.y <= m_c.y) != (b.y <= m_c.y)) {
          const double x = a.x + (double(m_c.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
          if (x > m_c.x) {
            ++crossings;
            winding += b.y > a.y ? 1 : -1;
          }
        }
      }
    }
    const bool inside = m_winding ? winding != 0 : (crossings & 1) != 0;
    return inside ? nearest : -1;
  }

  int16_t Cut(const BoundsL& rect) override {
    // Through the software clipper the rectangles are gathered first: how they are painted
    // depends on how many passes of the clipper they would take.
    if (m_gathering) {
      if (!foundation::TryAllocate([&] { m_rects.push_back(rect); })) return 0;
      return 1;
    }
    const bool batched = m_ctx.SoftwareClipper() != nullptr;
    std::vector<BoundsL> pieces;
    // Where several rings cross the rectangle, what the clip shows of it is found once.
    const int64_t first = FirstRing(rect);
    VisibleRows visible;
    const bool severalRings =
        first + 1 < m_sliced && RingMeets(rect, first) && RingMeets(rect, first + 1);
    const bool direct = batched && severalRings && GatherVisibleRows(Widened(rect), visible);
    for (int64_t ring = first; ring < m_sliced && RingMeets(rect, ring); ++ring) {
      const ColorSpec& color = m_table[static_cast<size_t>(m_n - 1 - ring)];
      if (!batched) {
        if (!EachRingRow(rect, ring, [&](int64_t l, int64_t r, int64_t y) {
              return PaintPiece({geometry::ClampToLong(l), geometry::ClampToLong(y),
                                 geometry::ClampToLong(r), geometry::ClampToLong(y)},
                                color) != 0;
            })) {
          return 0;
        }
        continue;
      }
      pieces.clear();
      (void)RingPieces(rect, ring, pieces);
      if (pieces.empty()) continue;
      if (!(direct ? PaintVisiblePieces(pieces, color, visible) : PaintPieces(pieces, color))) {
        return 0;
      }
    }
    return 1;
  }

  // The gathered rectangles painted. Each ring's pieces of a rectangle go in one pass of the
  // clipper, rectangle by rectangle, as long as that takes few passes. Under a steep view the
  // rectangles are single rows crossed by hundreds of rings each, tens of thousands of
  // passes: then each ring's pieces of every rectangle go in one pass. Where a piece's extra
  // pixel column and row (see RingPieces) reach into a neighbouring rectangle, the ring
  // painted last there keeps that pixel. Either way, when one pass of the clipper can tell
  // what it shows of the rectangles, the rings' pieces are cut to that and go straight to the
  // device instead: the same pixels without a pass for each ring.
  int16_t PaintGathered() {
    m_gathering = false;
    std::vector<BoundsL> rects;
    rects.swap(m_rects);
    std::vector<int64_t> firsts(rects.size());
    int64_t passes = 0;
    int64_t lowest = m_sliced;
    for (size_t i = 0; i < rects.size(); ++i) {
      firsts[i] = FirstRing(rects[i]);
      lowest = std::min(lowest, firsts[i]);
      for (int64_t ring = firsts[i]; ring < m_sliced && RingMeets(rects[i], ring); ++ring) ++passes;
    }
    if (passes <= kRectPassBudget) {
      for (const BoundsL& rect : rects) {
        if (!Cut(rect)) return 0;
      }
      return 1;
    }
    // What the clip shows of the rectangles is found once.
    BoundsL area = geometry::kEmptyBounds;
    for (const BoundsL& rect : rects) geometry::UnionBounds(area, Widened(rect), area);
    VisibleRows visible;
    const bool direct = GatherVisibleRows(area, visible);
    // Neighbouring rings of one colour go in the same pass.
    std::vector<BoundsL> pieces;
    for (int64_t ring = lowest; ring < m_sliced; ++ring) {
      const ColorSpec& color = m_table[static_cast<size_t>(m_n - 1 - ring)];
      for (size_t i = 0; i < rects.size(); ++i) {
        if (ring >= firsts[i]) (void)RingPieces(rects[i], ring, pieces);
      }
      const bool last = ring + 1 >= m_sliced ||
                        !EqualColorSpecs(color, m_table[static_cast<size_t>(m_n - 2 - ring)]);
      if (!last) continue;
      if (!pieces.empty() &&
          !(direct ? PaintVisiblePieces(pieces, color, visible) : PaintPieces(pieces, color))) {
        return 0;
      }
      pieces.clear();
    }
    return 1;
  }

 private:
  // Passes of the clipper that rectangles are painted in one by one before the rings go in
  // one pass each over all of them.
  static constexpr int64_t kRectPassBudget = 2048;

  // A rectangle with the column and row PaintPieces fills past its right and bottom edges.
  static BoundsL Widened(const BoundsL& rect) {
    return {rect.left, rect.top, geometry::ClampToLong(int64_t{rect.right} + 1),
            geometry::ClampToLong(int64_t{rect.bottom} + 1)};
  }
  // The first ring to paint in a rectangle: the innermost that holds its corner farthest from
  // the centre.
  int64_t FirstRing(const BoundsL& rect) const {
    uint64_t far = 0;
    for (int64_t x : {int64_t{rect.left}, int64_t{rect.right}}) {
      for (int64_t y : {int64_t{rect.top}, int64_t{rect.bottom}}) {
        const int64_t dx = x - m_c.x, dy = ScaleBy(y - m_c.y, m_ay, m_ax);
        far = std::max(far, SquaredDistance(dx, dy));
      }
    }
    const int64_t dist = ISqrt(far);
    int64_t ring = 0;
    while (ring + 1 < m_n && Radius(ring + 1) >= dist) ++ring;
    return ring;
  }
  // The ring's box and the rectangle, met; false when they do not meet (nor do the rings
  // inside it).
  bool RingBox(const BoundsL& rect, int64_t ring, int64_t& top, int64_t& bottom, int64_t& left,
               int64_t& right) const {
    const int64_t rx = Radius(ring), ry = ScaleBy(rx, m_ax, m_ay);
    top = std::max<int64_t>(rect.top, m_c.y - ry);
    bottom = std::min<int64_t>(rect.bottom, m_c.y + ry);
    left = std::max<int64_t>(rect.left, m_c.x - rx);
    right = std::min<int64_t>(rect.right, m_c.x + rx);
    return top <= bottom && left <= right;
  }
  bool RingMeets(const BoundsL& rect, int64_t ring) const {
    int64_t top, bottom, left, right;
    return RingBox(rect, ring, top, bottom, left, right);
  }
  // A ring's piece of a row of the rectangle, when it has one there.
  bool Span(const BoundsL& rect, int64_t k, int64_t y, int64_t& l, int64_t& r) const {
    int64_t top, bottom, left, right;
    if (!RingBox(rect, k, top, bottom, left, right) || y < top || y > bottom) return false;
    const int64_t rx = Radius(k), ry = ScaleBy(rx, m_ax, m_ay);
    const int64_t dy = std::llabs(y - m_c.y);
    if (dy > ry) return false;
    double under = double(ry) * ry - double(dy) * dy;
    if (dy > ry * 1000 / 1414) under += double(dy);
    int64_t w = std::llround(std::sqrt(std::max(0.0, under)));
    if (m_ax != m_ay) w = ScaleBy(w, m_ay, m_ax);
    l = std::max<int64_t>(left, m_c.x - w);
    r = std::min<int64_t>(right, m_c.x + w);
    return l <= r;
  }
  // Calls paint(l, r, y) for each of the ring's pieces of the rectangle's rows; false when
  // the ring does not meet the rectangle or paint fails.
  template <typename Paint>
  bool EachRingRow(const BoundsL& rect, int64_t ring, Paint&& paint) const {
    int64_t top, bottom, left, right;
    if (!RingBox(rect, ring, top, bottom, left, right)) return false;
    for (int64_t y = top; y <= bottom; ++y) {
      int64_t l, r;
      if (Span(rect, ring, y, l, r) && !paint(l, r, y)) return false;
    }
    return true;
  }
  // The ring's pieces of the rectangle for one pass of the software clipper, added to pieces;
  // false when the ring does not meet the rectangle. The clipper fills a piece one pixel
  // wider and one row deeper; the ring inside paints the same two rows over from its own
  // piece of the row on, so only what lies outside that is added.
  bool RingPieces(const BoundsL& rect, int64_t ring, std::vector<BoundsL>& pieces) const {
    const bool inner = ring + 1 < m_sliced;
    auto add = [&](int64_t l, int64_t r, int64_t y) {
      pieces.push_back({geometry::ClampToLong(l), geometry::ClampToLong(y),
                        geometry::ClampToLong(r), geometry::ClampToLong(y)});
    };
    return EachRingRow(rect, ring, [&](int64_t l, int64_t r, int64_t y) {
      int64_t il, ir;
      // What this piece fills is [l, r + 1], the inner ring's [il, ir + 1].
      if (!inner || !Span(rect, ring + 1, y, il, ir) || ir + 1 < l || il > r + 1) {
        add(l, r, y);
        return true;
      }
      if (il > l) add(l, il - 1, y);
      if (ir < r) add(ir + 1, r, y);
      return true;
    });
  }

 public:
 private:
  PointL m_c{};
  int64_t m_r = 0;
  int64_t m_n = 1;
  int64_t m_sliced = 1;  // the rings from the outermost that are sliced
  std::vector<ColorSpec> m_table;
  bool m_gathering = false;
  std::vector<BoundsL> m_rects;
};

// Square rings around a centre: nested rectangles turned by the gradient's angle.
class CSquareBands : public CBandPainter {
 public:
  using CBandPainter::CBandPainter;

  int16_t Pass(const GradientSpec& spec, const Polygons& full, const Polygons& sliced,
               int32_t rotation, int32_t band, int16_t pass, bool fullRects) {
    const BoundsL b = BoundsOf(full);
    if (geometry::IsRectEmptyL(b)) return 1;
    const PointL bc = Middle(b);
    const BoundsL rb = RotatedBounds(b, bc, 3600 - rotation, m_ax, m_ay);
    std::vector<PointL> centre = {
        {geometry::ClampToLong(
             rb.left +
             ((int64_t{rb.right} - rb.left) * std::min<int>(spec.centreX, 100) + 50) / 100),
         geometry::ClampToLong(
             rb.top +
             ((int64_t{rb.bottom} - rb.top) * std::min<int>(spec.centreY, 100) + 50) / 100)}};
    RotateAbout(centre, bc, rotation, m_ax, m_ay);
    m_c = centre[0];
    m_angle = ((rotation + spec.angle) % 900 + 900) % 900;
    m_cos = std::cos(m_angle * geometry::kRadiansPerTenth);
    m_sin = std::sin(m_angle * geometry::kRadiansPerTenth);
    // The largest axis distance from the centre to the bounds, in the gradient's axes.
    int64_t e = 0;
    for (const PointL& corner : {PointL{b.left, b.top}, PointL{b.right, b.top},
                                 PointL{b.right, b.bottom}, PointL{b.left, b.bottom}}) {
      double u, v;
      Axes(corner.x, corner.y, u, v);
      e = std::max<int64_t>(e, std::llround(std::max(std::fabs(u), std::fabs(v))));
    }
    const int64_t reach = e + band / 2;
    m_n = std::clamp<int64_t>(CeilDiv(reach, band), 1, kMaxSquareBands);
    m_g = std::max<int64_t>(1, CeilDiv(reach, m_n));
    m_gh = std::max<int64_t>(1, ScaleBy(m_g, m_ax, m_ay));
    m_table = GetGradientBandColor(spec, static_cast<uint16_t>(m_n));
    if (m_table.empty()) return 0;
    if (pass == PASS_SLICED) {
      TellColors(m_table);
      return SliceAndPaint(sliced);
    }
    auto rectPoints = [&](int64_t k, std::vector<PointL>& out) {
      const double hw = (k + 0.5) * double(m_g), hh = (k + 0.5) * double(m_gh);
      std::vector<PointL> r = {
          {geometry::RoundToLong(m_c.x - hw), geometry::RoundToLong(m_c.y - hh)},
          {geometry::RoundToLong(m_c.x + hw), geometry::RoundToLong(m_c.y - hh)},
          {geometry::RoundToLong(m_c.x + hw), geometry::RoundToLong(m_c.y + hh)},
          {geometry::RoundToLong(m_c.x - hw), geometry::RoundToLong(m_c.y + hh)}};
      RotateAbout(r, m_c, m_angle, m_ax, m_ay);
      r.push_back(r[0]);
      out.insert(out.end(), r.begin(), r.end());
    };
    for (int64_t k = 0; k < m_n; ++k) {
      std::vector<PointL> pts;
      const int64_t outer = m_n - 1 - k;
      rectPoints(outer, pts);
      if (!fullRects && outer > 0) rectPoints(outer - 1, pts);
      if (!DrawBand(pts.data(), static_cast<uint16_t>(pts.size()),
                    m_table[static_cast<size_t>(outer)], static_cast<int32_t>(k))) {
        return 0;
      }
    }
    return 1;
  }

 protected:
  void Axes(int64_t x, int64_t y, double& u, double& v) const {
    const double dx = double(x - m_c.x), dy = double(y - m_c.y) * m_ay / m_ax;
    u = dx * m_cos - dy * m_sin;
    v = dx * m_sin + dy * m_cos;
  }
  int64_t BandAt(int64_t x, int64_t y) const {
    double u, v;
    Axes(x, y, u, v);
    const int64_t j = std::llround(std::max(std::fabs(u), std::fabs(v)) / double(m_g));
    return std::clamp<int64_t>(j, 0, m_n - 1);
  }
  // Row by row, runs of one band.
  int16_t Cut(const BoundsL& rect) override {
    for (int64_t y = rect.top; y <= rect.bottom; ++y) {
      int64_t start = rect.left;
      int64_t band = BandAt(start, y);
      for (int64_t x = rect.left + 1; x <= int64_t{rect.right} + 1; ++x) {
        const int64_t next = x <= rect.right ? BandAt(x, y) : -1;
        if (next == band) continue;
        if (!PaintPiece({geometry::ClampToLong(start), geometry::ClampToLong(y),
                         geometry::ClampToLong(x - 1), geometry::ClampToLong(y)},
                        m_table[static_cast<size_t>(band)])) {
          return 0;
        }
        start = x;
        band = next;
      }
    }
    return 1;
  }

 private:
  PointL m_c{};
  int32_t m_angle = 0;
  double m_cos = 1, m_sin = 0;
  int64_t m_n = 1, m_g = 1, m_gh = 1;
  std::vector<ColorSpec> m_table;
};

// The polygons of a device-space path, and the same cut to what the device can show.
// The device area the exclusive-or passes change: the shape's bounds inside the device clip,
// with the right and bottom edges excluded, as copy rectangles take them.
BoundsL ExclusiveOrArea(const Polygons& polygons, const BoundsL& clip) {
  BoundsL b = geometry::kEmptyBounds;
  for (const std::vector<PointL>& p : polygons)
    for (const PointL& q : p) {
      b.left = std::min(b.left, q.x);
      b.top = std::min(b.top, q.y);
      b.right = std::max(b.right, q.x);
      b.bottom = std::max(b.bottom, q.y);
    }
  if (b.left > b.right || b.top > b.bottom) return {0, 0, 0, 0};
  // A filled polygon covers its last column and row.
  b.right = geometry::ClampToLong(int64_t(b.right) + 1);
  b.bottom = geometry::ClampToLong(int64_t(b.bottom) + 1);
  const BoundsL c{clip.left, clip.top, geometry::ClampToLong(int64_t(clip.right) + 1),
                  geometry::ClampToLong(int64_t(clip.bottom) + 1)};
  if (!geometry::IntersectBoundsInPlace(c, b)) return {0, 0, 0, 0};
  return b;
}

void MovePolygons(Polygons& polygons, const PointL& by) {
  for (std::vector<PointL>& p : polygons)
    for (PointL& q : p) {
      q.x = geometry::ClampToLong(int64_t(q.x) + by.x);
      q.y = geometry::ClampToLong(int64_t(q.y) + by.y);
    }
}

bool FlattenForBands(CRenderContext& ctx, const geometry::Path& path, Polygons& full,
                     Polygons& sliced) {
  FlatPath flat;
  if (!flat.Build(path)) return false;
  const BoundsL limits = ctx.Device() ? PaintLimits(ctx, *ctx.Device()) : geometry::kEmptyBounds;
  ClippedPolygons clipped;
  for (const geometry::PointList& l : flat.set.polygons) {
    if (l.count == 0) continue;
    full.emplace_back(l.begin(), l.end());
    if (!clipped.Add(geometry::ViewOf(l), limits)) return false;
  }
  sliced = std::move(clipped.polygons);
  return true;
}

}  // namespace

GradientSpec& InitGradientSpec(const ColorSpec& start, const ColorSpec& end, uint16_t kind,
                               uint16_t reserved, uint8_t centreX, uint8_t centreY, uint16_t angle,
                               uint8_t step, GradientSpec& spec) {
  spec.start = start;
  spec.end = end;
  spec.kind = kind;
  spec.reserved = reserved;
  spec.centreX = centreX;
  spec.centreY = centreY;
  spec.angle = angle;
  spec.step = step;
  spec.stopCount = 0;
  spec.stops.reset();
  return spec;
}

int16_t RenderGradientFill(const GradientSpec& spec, const geometry::Path& path,
                           CRenderContext& ctx) {
  COutputDevice* device = ctx.Device();
  if (!device) return 1;
  geometry::Path outline;
  geometry::CopyPath(path, outline);
  if (outline.count() != path.count()) return 0;
  const DeviceCapsBlock& caps = device->m_caps;
  // The slicer follows the fill rule of the fill being painted.
  const int16_t winding =
      ctx.InteriorFill() && ctx.InteriorFill()->FillRule() == FILLRULE_WINDING ? 1 : 0;
  CRenderContext::AttributeSaver saver(ctx);
  ctx.SetRasterOp(R2_COPYPEN);
  ctx.SetLineFill(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine(), false);
  const BoundsL clipBounds = device->GetClipBounds();
  const int32_t ax = caps.aspectX > 0 ? caps.aspectX : 1;
  const int32_t ay = caps.aspectY > 0 ? caps.aspectY : 1;
  int32_t band = ctx.GradientBandSize();
  if (HasDevCap(caps, DEVCAPS_METAFILE) && !FlagsCBit7(caps)) {
    band = static_cast<uint8_t>(Engine().settings.wmfGradientRes);
  }
  if (band <= 0) band = spec.step;
  if (band <= 0) band = 4;
  CContextFlagsScope flags(ctx, RCFLAG_DEVICE_COORDS);

  const CTransformState& t = ctx.Transform();
  t.UpdateMatrices();
  const geometry::AffineMatrix& otd = t.ObjectToDevice();
  const int32_t rotation = geometry::AngleTenthsOfVector(otd.m11, otd.m12);
  const int32_t total = (rotation + spec.angle) % 3600;
  const uint16_t kind = spec.kind <= 2 ? spec.kind : 0;

  bool sliced =
      kind == 0 && total % 900 == 0 && !HasDevCap(caps, DEVCAPS_CLIP_TO_PATH) && !FlagsCBit7(caps);
  bool clipInForce = false;
  bool xorMethod = false;
  if (!sliced) {
    uint16_t collect = PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS;
    if (!Engine().settings.forceXISClipping &&
        (caps.technology == DT_RASDISPLAY || (kind == 1 && caps.technology != DT_PLOTTER))) {
      collect |= PATHCOLL_DEVICE_CLIP;
    }
    if (ctx.BeginClipPath(1, collect)) {
      geometry::Path copy;
      geometry::CopyPath(outline, copy);
      ctx.DrawPath(copy);
      clipInForce = ctx.EndClipPath(false) != 0;
    }
    if (!clipInForce) {
      const geometry::TransformList& list = t.Transforms();
      const geometry::AffineMatrix& last =
          list.count() ? list.records.back()->matrix : geometry::kIdentityMatrix;
      if (t.HasNonlinear() || last.m11 < 0 || last.m22 < 0) {
        sliced = true;
      } else if (kind != 1) {
        xorMethod = true;
      }
    }
  }

  Polygons full, slicedPolygons;
  if (!FlattenForBands(ctx, outline, full, slicedPolygons)) {
    if (clipInForce) ctx.PopClip();
    return 0;
  }
  int16_t result = 1;
  auto run = [&](CRenderContext& target, const BoundsL& clip, int16_t pass) -> int16_t {
    // Bands and rings reach as far as the shape, which under a steep view runs far past the
    // pixels it covers: the clipper scans only those.
    COutputDevice* const onto = target.Device();
    CScanLimitScope limits(target, onto ? PaintLimits(target, *onto) : clip);
    switch (kind) {
      case 1: {
        CEllipticalBands g(target, winding, ax, ay, clip, 51);
        return g.Pass(spec, full, slicedPolygons, rotation, band,
                      HasDevCap(caps, DEVCAPS_WIDE_LINES), clipInForce,
                      caps.technology == DT_RASDISPLAY);
      }
      case 2: {
        CSquareBands g(target, winding, ax, ay, clip, 21);
        return g.Pass(spec, full, slicedPolygons, rotation, band, pass, FlagsCBit7(caps));
      }
      default: {
        CLinearBands g(target, winding, ax, ay, clip, 21);
        return g.Pass(spec, full, slicedPolygons, rotation, band, pass);
      }
    }
  };
  if (sliced) {
    result = run(ctx, clipBounds, PASS_SLICED);
  } else if (xorMethod) {
    // Bands, the shape in black, the same bands again: outside the shape every pixel gets
    // each band twice and keeps its colour; inside only the second pass shows. The passes
    // run on a copy of the shape's area, which goes back to the device when they are done,
    // so the device never shows the bands between the passes.
    COffscreenContext offscreen;
    const BoundsL area = ExclusiveOrArea(full, clipBounds);
    // An area too large for a bitmap of its own is drawn on the device itself.
    const int64_t pixels = (int64_t(area.right) - area.left) * (int64_t(area.bottom) - area.top);
    const bool away = pixels > 0 && pixels <= kMaxExclusiveOrPixels &&
                      offscreen.InitOffscreen(ctx, area.right - area.left, area.bottom - area.top);
    CRenderContext& target = away ? static_cast<CRenderContext&>(offscreen) : ctx;
    BoundsL clip = clipBounds;
    geometry::Path shape;
    geometry::CopyPath(outline, shape);
    if (away) {
      const BoundsL whole{0, 0, area.right - area.left, area.bottom - area.top};
      offscreen.SetFlags(offscreen.GetFlags() | RCFLAG_DEVICE_COORDS);
      offscreen.SetLineFill(ctx.LineFill(), false);
      offscreen.StretchFromContext(whole, ctx, area, SRCCOPY);
      const geometry::PointL back{-area.left, -area.top};
      MovePolygons(full, back);
      MovePolygons(slicedPolygons, back);
      geometry::OffsetRectL(back, clip);
      const geometry::AffineMatrix move{1, 0, 0, 1, double(back.x), double(back.y)};
      for (uint16_t i = 0; i < shape.count(); ++i)
        if (shape.piece(i) && !geometry::TransformPathPieceByMatrix(move, *shape.piece(i)))
          result = 0;
    }
    if (result) {
      target.SetRasterOp(R2_XORPEN);
      result = run(target, clip, PASS_XOR_FIRST);
    }
    if (result) {
      target.SetRasterOp(R2_COPYPEN);
      target.SetInteriorFill(StockSolidFill(), false);
      target.DrawPath(shape);
      target.SetRasterOp(R2_XORPEN);
      result = run(target, clip, PASS_XOR_SECOND);
    }
    target.SetRasterOp(R2_COPYPEN);
    if (away) {
      offscreen.SetInteriorFill(nullptr, false);
      if (result)
        ctx.StretchFromContext(area, offscreen,
                               {0, 0, area.right - area.left, area.bottom - area.top}, SRCCOPY);
    }
  } else {
    result = run(ctx, clipBounds, PASS_CLIPPED);
  }
  if (clipInForce) ctx.PopClip();
  return result;
}

int16_t CGradientFill::PaintPath(CRenderContext& ctx, const geometry::Path& path) const {
  if (!(ctx.GetFlags() & RCFLAG_OUTPUT)) return 1;
  return RenderGradientFill(m_spec, path, ctx);
}

}  // namespace graphics
