// The ribbon: a polyline drawn as a flat band of one width, displaced along one fixed
// across-direction for every segment, optionally closed and optionally dashed by one of the
// built-in dash patterns. Each segment (or each dash of it) becomes a four-cornered face
// handed to EmitPolygonByMode, seen from both sides; a band narrower than one unit of the
// drawing on the target is drawn as bare lines.
#pragma once

#include <cstdint>

#include "scene3d/bounds.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

// One dash pattern: bits read from the most significant bit of the first byte on, a 1 bit
// one dash unit of band, a 0 bit one unit of gap; it repeats after its bit count.
struct RibbonDashPattern {
  uint16_t bitCount;
  uint8_t bits[5];
};

inline constexpr uint16_t kRibbonPatternCount = 43;
// Pattern n (1 to 43) is entry n - 1.
extern const RibbonDashPattern RIBBON_DASH_PATTERNS[kRibbonPatternCount];

class C3DRibbonGeometry final : public C3DGeometry {
 public:
  // The inner chunk's value as written; readers take any.
  static constexpr uint32_t kChunkValue = 0;
  // A dashed segment is cut into at most this many runs; one that would need more is drawn
  // solid, which is what so fine a pattern looks like.
  static constexpr double kMaxRunsPerSegment = 65536.0;

  explicit C3DRibbonGeometry(bool closed = false);
  // The source's pattern, dash unit, points, direction and width; its derived fields follow.
  // Without memory for the points the copy has none.
  C3DRibbonGeometry(const C3DRibbonGeometry& other);
  C3DRibbonGeometry& operator=(const C3DRibbonGeometry&) = delete;

  C3DRibbonGeometry* Clone() const override;
  // Points (vector array chunk), direction (vector chunk), then the 4208 chunk: closed flag,
  // pattern number, width, dash unit and minimum dash length. A pattern number outside 0 to
  // 43 fails the read. A failed read leaves the ribbon as it was.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_RIBBONGEOMETRY; }
  // The point count; the cached bounds are copied out only when there are points.
  [[nodiscard]] int32_t GetBounds(C3DBounds& out) override;
  // Every segment (and the closing one) reaches EmitPolygonByMode, whatever the mode; false
  // at the first face it refuses or when the progress callback stops the render.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // Counts nothing and answers false.
  [[nodiscard]] bool QuerySize(C3DRenderState& state) override;

  // 0 for a solid band, 1 to 43 a pattern of the table; other numbers are refused (false)
  // and change nothing. A number of 0 keeps the old pattern bits, which are then unused.
  [[nodiscard]] bool SetDashPattern(int16_t pattern, double minimumDash);
  void SetDashUnit(double unit) { m_dashUnit = unit; }
  // The width, its half, the offsets and the bounds; the direction stays as stored.
  void SetWidth(double width);
  // Copies the points and the direction and updates the bounds; an empty source keeps the
  // direction and bounds. False, the ribbon left without points, when memory runs out.
  [[nodiscard]] bool SetPoints(const C3DVectorArray& points, const C3DVector& direction);
  void SetClosed(bool closed) { m_closed = closed ? 1 : 0; }

  // One segment from p to q: one face, or one face per dash of the pattern.
  [[nodiscard]] bool EmitSegment(C3DRenderState& state, const C3DVector& p, const C3DVector& q);
  // The face of four vertices, with its normal the stored direction x (vertex 0 - vertex 1).
  [[nodiscard]] bool EmitQuad(C3DRenderState& state, C3DVector* vertices, uint16_t count);
  // The length of the run that starts at the current bit of the pattern; the position moves
  // past it and the gap flag flips.
  double NextDashRun();
  // The dash state at the pattern's start (what every render begins with).
  void ResetDashState();

  const C3DVectorArray& GetPoints() const { return m_points; }
  const C3DVector& GetDirection() const { return m_direction; }
  bool IsClosed() const { return m_closed != 0; }
  int16_t GetPatternNumber() const { return m_pattern; }
  double GetWidth() const { return m_width; }
  double GetDashUnit() const { return m_dashUnit; }
  double GetMinimumDash() const { return m_minimumDash; }
  double GetHalfWidth() const { return m_halfWidth; }
  const C3DVector& GetOffset() const { return m_offset; }
  const C3DVector& GetNegativeOffset() const { return m_negativeOffset; }
  bool IsGap() const { return m_gap != 0; }
  bool DrawsLines() const { return m_lineFlag != 0; }

 private:
  void DeriveOffsets();
  void UpdateBounds();
  bool EmitRun(C3DRenderState& state, const C3DVector& s, const C3DVector& e);

  C3DVectorArray m_points;
  C3DVector m_direction = {0, 1, 0};
  int16_t m_closed = 0;
  int16_t m_pattern = 0;
  double m_width = 1.0;
  double m_dashUnit = 0.5;
  double m_minimumDash = 0.1;
  double m_halfWidth = 0.5;
  C3DVector m_offset = {0, 0, 0.5f};
  C3DVector m_negativeOffset = {0, 0, -0.5f};
  const RibbonDashPattern* m_patternBits = nullptr;
  // The dash state: the byte under the mask, the bits left before the pattern repeats, the
  // mask and whether the current run is a gap.
  uint16_t m_byte = 0;
  int32_t m_bitsLeft = 0;
  uint16_t m_mask = 0x80;
  int16_t m_gap = 0;
  int16_t m_lineFlag = 0;
  C3DBounds m_bounds = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

C3DNamedObject* CreateRibbonGeometry();

}  // namespace scene3d
