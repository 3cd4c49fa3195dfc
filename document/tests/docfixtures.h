// Fixtures of the document tests: a device that records what reaches it (and one that records
// the pieces themselves), two small shapes (a closed rectangle and an open line) that measure
// and draw through the render context, and a running engine with a context on each device.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/shape.h"
#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace document::test {

// One filled or stroked path as it reached the device: the red byte of its fill and of its
// line (the tests tag attributes by red) and its device bounds.
struct DrawnPath {
  uint8_t fillRed = 0;
  uint16_t fillKind = 0;
  uint8_t lineRed = 0;
  uint16_t lineKind = 0;
  geometry::BoundsL bounds = geometry::kEmptyBounds;
};

class CRecordingDevice : public graphics::COutputDevice {
 public:
  explicit CRecordingDevice(std::vector<DrawnPath>* log) : m_log(log) {}
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override {
    DrawnPath p;
    if (state.fill) {
      p.fillKind = state.fill->Kind();
      p.fillRed = state.fill->GetForeColor()->value[0];
    }
    if (state.line) {
      p.lineKind = state.line->Kind();
      p.lineRed = state.line->GetForeColor()->value[0];
    }
    geometry::GetPathBounds(p.bounds, path);
    m_log->push_back(p);
    return 1;
  }
  void SetOverprint(int16_t mode) override { lastOverprint = mode; }

  int16_t lastOverprint = -1;

 private:
  std::vector<DrawnPath>* m_log;
};

// One piece as it reached a piece recorder: its kind, closed flag, spline option and points,
// and the number of the figure it came in (0 for a piece drawn on its own).
struct DrawnPiece {
  uint16_t kind = 0;
  int16_t closed = 0;
  int16_t option = 0;
  geometry::PointL radii = {0, 0};
  std::vector<geometry::PointL> points;
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  int figure = 0;
  // The fill's tag: whether the piece was filled as an area.
  bool filled = false;
};

// A device that records every piece it is given, alone or in a figure of several.
class CPieceRecorder : public graphics::COutputDevice {
 public:
  explicit CPieceRecorder(std::vector<DrawnPiece>* log) : m_log(log) {}
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override {
    for (uint16_t i = 0; i < path.count(); ++i) Record(*path.piece(i), 0, state);
    return 1;
  }
  int16_t DrawPieces(graphics::PathCollection& pieces, const graphics::DrawState& state) override {
    ++m_figures;
    for (const auto& group : pieces.groups) {
      if (!group) continue;
      for (const auto& entry : group->entries) {
        if (entry) Record(entry->piece, m_figures, state);
      }
    }
    return 1;
  }

 private:
  void Record(const geometry::PathPiece& piece, int figure, const graphics::DrawState& state) {
    DrawnPiece d;
    d.kind = piece.kind;
    d.closed = piece.closed;
    d.option = piece.option;
    d.radii = piece.radii;
    d.points.assign(piece.points.begin(), piece.points.end());
    geometry::GetPathPieceBounds(d.bounds, piece);
    d.figure = figure;
    d.filled = state.fill && state.fill->Kind() != graphics::FILLKIND_NONE;
    m_log->push_back(std::move(d));
  }

  std::vector<DrawnPiece>* m_log;
  int m_figures = 0;
};

// A running engine and a context whose piece recorder keeps what it draws, one unit a pixel.
class PieceTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(ctx.AttachDevice(new CPieceRecorder(&pieces)), 1);
  }
  // The point counts of the pieces recorded.
  std::vector<size_t> PointCounts() const {
    std::vector<size_t> counts;
    for (const DrawnPiece& p : pieces) counts.push_back(p.points.size());
    return counts;
  }

  std::vector<DrawnPiece> pieces;
  graphics::CRenderContext ctx;
};

// Measures by drawing in bounds mode: the context's flags are put back afterwards.
inline int16_t GatherBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out,
                            int16_t (*draw)(graphics::CRenderContext&, const void*),
                            const void* shape) {
  const uint16_t flags = ctx.GetFlags();
  ctx.SetFlags(
      static_cast<uint16_t>((flags & ~graphics::RCFLAG_OUTPUT) | graphics::RCFLAG_GATHER_BOUNDS));
  ctx.ResetBounds();
  const int16_t result = draw(ctx, shape);
  out = ctx.GetBounds();
  ctx.SetFlags(flags);
  return result;
}

// A closed rectangle.
class CTestRect : public CShape {
 public:
  explicit CTestRect(const geometry::BoundsL& rect, int16_t type = SHAPE_RECT)
      : CShape(type), m_rect(rect) {}
  CTestRect(const CTestRect&) = default;

  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t,
                     uint32_t) const override {
    return GatherBounds(ctx, out, &DrawIt, this);
  }
  uint16_t GetVertexCount() const override { return 4; }
  CShape* Duplicate() const override { return foundation::TryNew<CTestRect>(*this).release(); }
  uint16_t GetHandleCount() const override { return 0; }
  uint16_t GetHandles(geometry::PointL*, uint16_t) const override { return 0; }
  int16_t AppendToPath(geometry::Path&, int16_t, int16_t, int16_t) const override { return 0; }
  void Offset(geometry::PointL d) override { geometry::OffsetRectL(d, m_rect); }
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t) const override { return DrawIt(ctx, this); }
  void Transform(const geometry::AffineMatrix& m) override {
    m_rect = geometry::TransformRectBounds(m_rect, m);
  }
  bool IsClosedFigure() const override { return true; }

  const geometry::BoundsL& Rect() const { return m_rect; }

 private:
  static int16_t DrawIt(graphics::CRenderContext& ctx, const void* self) {
    return ctx.DrawRectangle(static_cast<const CTestRect*>(self)->m_rect);
  }
  geometry::BoundsL m_rect;
};

// An open two-point line.
class CTestLine : public CShape {
 public:
  CTestLine(geometry::PointL a, geometry::PointL b) : CShape(SHAPE_LINE), m_points{a, b} {}
  CTestLine(const CTestLine&) = default;

  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t,
                     uint32_t) const override {
    return GatherBounds(ctx, out, &DrawIt, this);
  }
  uint16_t GetVertexCount() const override { return 2; }
  CShape* Duplicate() const override { return foundation::TryNew<CTestLine>(*this).release(); }
  uint16_t GetHandleCount() const override { return 2; }
  uint16_t GetHandles(geometry::PointL*, uint16_t) const override { return 0; }
  int16_t AppendToPath(geometry::Path&, int16_t, int16_t, int16_t) const override { return 0; }
  void Offset(geometry::PointL d) override {
    geometry::AddPointL(d, m_points[0]);
    geometry::AddPointL(d, m_points[1]);
  }
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t) const override { return DrawIt(ctx, this); }
  void Transform(const geometry::AffineMatrix& m) override {
    geometry::TransformPoints(m_points, 2, m);
  }

 private:
  static int16_t DrawIt(graphics::CRenderContext& ctx, const void* self) {
    return ctx.DrawPolyline(static_cast<const CTestLine*>(self)->m_points, 2, false);
  }
  geometry::PointL m_points[2];
};

// A path shape's node kinds and points, for comparisons.
inline std::vector<uint8_t> KindsOf(const CPathShape& p) {
  return std::vector<uint8_t>(p.NodeKinds(), p.NodeKinds() + p.GetPointCount());
}
inline std::vector<geometry::PointL> PointsOf(const CPathShape& p) {
  return std::vector<geometry::PointL>(p.Points(), p.Points() + p.GetPointCount());
}
// A path shape of the points with the node kinds given (the constructor's for the rest).
inline CPathShape MakePath(const std::vector<geometry::PointL>& points,
                           const std::vector<uint8_t>& kinds) {
  CPathShape path(0, points.data(), int32_t(points.size()), 0);
  for (size_t i = 0; i < kinds.size() && i < points.size(); ++i) {
    path.SetNodeKind(int32_t(i), kinds[i]);
  }
  return path;
}

// A shape symbol of a test rectangle, unheld (count 0).
inline CGroupSymbol* RectSymbol(const geometry::BoundsL& rect) {
  return new CGroupSymbol(new CTestRect(rect));
}

// A solid fill or line tagged by its red byte.
inline std::unique_ptr<graphics::CSolidFill> RedFill(uint8_t red) {
  return std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(red, 0, 0));
}
inline std::unique_ptr<graphics::CSolidLineFill> RedLine(uint8_t red) {
  return std::make_unique<graphics::CSolidLineFill>(graphics::MakeRgbColor(red, 0, 0), 0);
}

// A running engine and a context whose device records what it draws, one unit a pixel.
class DocumentTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(ctx.AttachDevice(new CRecordingDevice(&drawn)), 1);
  }
  CRecordingDevice& Device() { return *static_cast<CRecordingDevice*>(ctx.Device()); }
  // The red bytes of the fills that reached the device, in order.
  std::vector<uint8_t> FillReds() const {
    std::vector<uint8_t> reds;
    for (const DrawnPath& p : drawn) {
      if (p.fillKind != graphics::FILLKIND_NONE) reds.push_back(p.fillRed);
    }
    return reds;
  }

  std::vector<DrawnPath> drawn;
  graphics::CRenderContext ctx;
};

}  // namespace document::test
