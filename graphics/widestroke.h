// The wide line stroker: turns every piece of a device-space path into the outline of its
// stroke with an elliptical nib (two half widths and a rotation), caps at open ends, joins at
// corners, a fixed flattening of curves and dashes cut from the dash style's bit pattern. The
// outline is built as a chain of polygons of at most 512 points that share their boundary
// points, so strokes of any length are filled with bounded memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace graphics {

class CRenderContext;
class CWideLineFill;

// Collects the two sides of a stroke: the left side grows from the front of the buffer, the
// right side from its back, so that front then back in buffer order is one closed outline.
class CStrokeBuilder {
 public:
  static constexpr uint16_t kCapacity = 512;

  CStrokeBuilder();
  virtual ~CStrokeBuilder() = default;
  CStrokeBuilder(const CStrokeBuilder&) = delete;
  CStrokeBuilder& operator=(const CStrokeBuilder&) = delete;

  // False when the buffer could not be allocated.
  bool Ready() const { return m_buffer != nullptr; }
  // Side 0 the front, 1 the back; a full buffer is flushed first. 0 when that emission failed.
  int16_t AddPoint(int side, geometry::PointL point);
  // Emits the points held as one polygon and keeps the last point of each side as the first
  // of the next, so that the next polygon continues where this one ended.
  int16_t Flush();
  // Closes the ring first for a closed piece (the stroke's first back and front points
  // appended), flushes and empties the builder.
  int16_t Finish(bool closed);
  // With merging on, each polygon is emitted with its points merged: a point repeating the
  // one before, or lying on an axis-parallel or 45-degree run between its neighbours, is left
  // out, around the ring (geometry::AppendPointMerged). The outline is the same; a wide line a
  // few pixels across, whose caps and joins round to a handful of pixel corners, reaches the
  // scan converter with those corners instead of the thirty points of its arcs. A polygon
  // that merges to fewer than three points is emitted as it was.
  void MergePoints(bool on) { m_merge = on; }

 protected:
  // Fills one polygon; 0 stops the stroke.
  virtual int16_t EmitPolygon(const geometry::PointL* points, uint16_t count) = 0;

 private:
  // The merged points of each polygon (Merged); count from first on, 0 to emit it unmerged.
  uint16_t Merged(const geometry::PointL* points, uint16_t count, uint16_t& first);

  std::unique_ptr<geometry::PointL[]> m_buffer;
  std::unique_ptr<geometry::PointL[]> m_merged;
  bool m_merge = false;
  uint16_t m_front = 0;
  uint16_t m_back = 0;
  bool m_haveFirstFront = false;
  bool m_haveFirstBack = false;
  geometry::PointL m_firstFront{};
  geometry::PointL m_firstBack{};
};

enum : uint16_t { CAP_ROUND = 0, CAP_BUTT = 1, CAP_SQUARE = 2 };
enum : uint16_t { JOIN_ROUND = 0, JOIN_BEVEL = 1, JOIN_MITER = 2 };

// One stroke's state: the nib, caps, joins and dash pattern of a wide line fill, and the
// bounds of everything emitted. Polygons go to EmitPolygon only with output on.
class CWideStroker : public CStrokeBuilder {
 public:
  CWideStroker(const CWideLineFill& line, bool output);

  // Strokes one piece of device points (closed: its last point repeats its first); 0 when an
  // emission failed or asked to stop.
  int16_t StrokePiece(const geometry::PointL* points, uint16_t count, bool curved, bool closed);

  // Only dashes that can reach the area (device units) are stroked, and only the dashes near
  // it are walked one by one: a dashed stroke far larger than the device (a damaged width, a
  // deep zoom, a steep view) then costs what it shows there, not a million pieces or
  // polygons. Without an area every dash is walked and stroked, as bounds need.
  void SetVisibleArea(const geometry::BoundsL& area) {
    m_visible = area;
    m_hasVisible = true;
  }

  // Walks the dashes of a piece of straight segments (device points) that can reach the
  // visible area as StrokePiece would stroke them, handing each dash's vertices to `take`
  // instead. False without a visible area, when the piece is solid, when `take` answered
  // false, or when the bounds on what one stroke cuts and draws ended the walk early. Each walk
  // has those bounds anew, so that one stroker walks many pieces.
  using DashTaker = std::function<bool(const geometry::PointD* vertices, size_t count)>;
  bool WalkDashes(const geometry::PointL* points, uint16_t count, const DashTaker& take);

  // The bounds of the last piece stroked.
  const geometry::BoundsL& Bounds() const { return m_bounds; }
  uint16_t Cap() const { return m_cap; }
  uint16_t Join() const { return m_join; }
  double HalfWidthX() const { return m_a; }
  double HalfWidthY() const { return m_b; }

 protected:
  // Where the polygons go; the base collects bounds only.
  int16_t EmitPolygon(const geometry::PointL*, uint16_t) override { return 1; }

 private:
  // The chords each curve segment of a piece is stroked as.
  static constexpr uint32_t kCurveSteps = 32;

  struct Vertex {
    geometry::PointD p;
    bool smooth;  // a flattened point inside one curve segment
  };

  int16_t StrokeVertices(const Vertex* v, size_t count, bool closed);
  int16_t StrokeDashed(const std::vector<Vertex>& v);
  // One dash: stroked, or handed to the walk's taker.
  int16_t StrokeDash(const std::vector<Vertex>& dash);
  // The stretch [enter, leave] of the segment a + s * d (0 <= s <= length, d a unit vector)
  // near enough to the visible area for a dash on it to show; false when there is none.
  bool VisibleStretch(geometry::PointD a, geometry::PointD d, double length, double& enter,
                      double& leave) const;
  // Whether a dash of these vertices can reach the visible area.
  bool DashVisible(const std::vector<Vertex>& dash) const;
  // Measuring only: the bounds of the dash begun and of the path's vertices from `from` on,
  // grown by what a dash's caps and joins reach; 1.
  int16_t BoundRest(const std::vector<Vertex>& dash, const std::vector<Vertex>& v, size_t from);
  // The vertices of a piece: its points, or with curved the points of its poly-Bezier at
  // kCurveSteps steps a segment (a quadratic tail raised to a cubic); false when memory ran
  // out.
  [[nodiscard]] bool Flatten(const geometry::PointL* points, uint16_t count, bool curved,
                             std::vector<Vertex>& out) const;
  bool Emit(int side, geometry::PointD p);
  bool Cap(geometry::PointD v, geometry::PointD d, bool start);
  bool JoinAt(geometry::PointD v, geometry::PointD d1, geometry::PointD d2, bool smooth);
  bool Arc(int side, geometry::PointD v, geometry::PointD from, geometry::PointD to,
           geometry::PointD through, bool half);
  // The nib point whose outward normal is n (a unit vector).
  geometry::PointD Offset(geometry::PointD n) const;
  // The nib's radius along the unit vector d.
  double RadiusAlong(geometry::PointD d) const;
  double DashLength(uint32_t bits, bool dash) const;

  uint16_t m_cap;
  uint16_t m_join;
  double m_a;  // half widths
  double m_b;
  double m_unit;
  bool m_circular;
  // The nib: M maps the unit circle onto it, Q = M M^T.
  geometry::AffineMatrix m_nib;
  geometry::AffineMatrix m_nibInverse;
  double m_q11, m_q12, m_q22;
  std::vector<uint32_t> m_runs;  // dash runs in bits, dash first; empty when solid
  bool m_output;
  bool m_failed = false;
  uint32_t m_pieces = 0;
  uint32_t m_strokedDashes = 0;
  geometry::BoundsL m_visible = geometry::kEmptyBounds;
  bool m_hasVisible = false;
  DashTaker m_takeDash;
  std::vector<geometry::PointD> m_dashEnds;
  geometry::BoundsL m_bounds = geometry::kEmptyBounds;
};

}  // namespace graphics
