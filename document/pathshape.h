// The free path: a point list (at most 8189 points) with one node-kind byte per point
// (geometry/pathruns.h), which divides the path into polyline, Bezier, B-spline and
// curve-through runs. The node primitives keep points and bytes in step: every operation
// either changes both or neither.
#pragma once

#include <cstdint>
#include <vector>

#include "document/shape.h"
#include "geometry/pathruns.h"
#include "geometry/pointlist.h"

namespace document {

// The node patterns the constructor gives (any other value goes to every node unchanged).
enum : int16_t {
  PATHKIND_BEZIER = 16,
  PATHKIND_SPLINE = 32,
};

class CPathShape : public CShape {
 public:
  CPathShape();
  // count points (copied unless points is null: the caller then sets them) with the node
  // pattern of kind; a path of more than two points whose last point is its first is marked
  // closed, and otherwise closeRequest closes it by repeating the first point. No points at
  // all when the storage cannot be had.
  CPathShape(int16_t kind, const geometry::PointL* points, int32_t count, int16_t closeRequest);
  // A copy; without memory for it, a path without points (Duplicate then fails).
  CPathShape(const CPathShape& source);

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  [[nodiscard]] CPathShape* ConvertToPath() const override;
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  uint16_t GetVertexCount() const override;
  [[nodiscard]] CShape* Duplicate() const override { return ConvertToPath(); }
  uint16_t GetHandleCount() const override;
  uint16_t GetHandles(geometry::PointL* out, uint16_t room) const override;
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  void Offset(geometry::PointL displacement) override;
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void Transform(const geometry::AffineMatrix& m) override;
  // Three or more points and the closed bit on the last node.
  bool IsClosedFigure() const override;
  const CPathShape* AsPath() const override { return this; }
  CPathShape* AsPath() override { return this; }

  uint16_t GetPointCount() const { return m_points.count; }
  // Past the points: kind 0 and the origin; the setters then change nothing.
  uint8_t GetNodeKind(int32_t n) const;
  void SetNodeKind(int32_t n, uint8_t kind);
  geometry::PointL GetPoint(int32_t n) const;
  void SetPoint(int32_t n, geometry::PointL point);
  const geometry::PointL* Points() const { return m_points.points; }
  const uint8_t* NodeKinds() const { return m_nodes.data(); }
  // The closed bit on the last node.
  bool HasClosedMark() const;
  // Replaces every point (the node kinds all 0); false, nothing changed, past the point limit
  // or without memory.
  [[nodiscard]] bool AssignPoints(const geometry::PointL* points, int32_t count);
  // Reverses the order of the points and their bytes; a closed path keeps the closed bit on
  // its last node.
  void ReverseNodes();

  // Inserts count points before index (index = the point count appends), each with the node
  // kind. False, nothing changed, for an index past the points, past the point limit or
  // without memory.
  [[nodiscard]] bool InsertFlaggedPoints(int32_t index, uint8_t kind,
                                         const geometry::PointL* points, int32_t count);
  [[nodiscard]] bool InsertFlaggedPoint(int32_t index, uint8_t kind, geometry::PointL point) {
    return InsertFlaggedPoints(index, kind, &point, 1);
  }
  // Room for total points and bytes, so that insertions up to it cannot fail; false past the
  // point limit or without memory.
  [[nodiscard]] bool ReservePoints(int32_t total);
  // Removes up to count points and their bytes from index.
  void DeleteFlaggedPoints(int32_t index, int32_t count);
  // Replaces count points from index by the points given (both within the path).
  void OverwritePoints(int32_t index, const geometry::PointL* points, int32_t count);

  // Draws count points from first (the whole path: first 0, count the point count) through
  // the context, run by run, with line ends on; the whole path in one figure when it takes
  // more than one run. 1 when there is nothing to draw.
  int16_t DrawRange(graphics::CRenderContext& ctx, int32_t first, int32_t count) const;
  // Draws the segment that starts at node (the first segment for a negative node) with the
  // curve context it needs: the feedback of a point being dragged.
  int16_t DrawSegment(graphics::CRenderContext& ctx, int32_t node) const;

 private:
  geometry::PointList m_points;
  // Exactly one byte per point.
  std::vector<uint8_t> m_nodes;
};

}  // namespace document
