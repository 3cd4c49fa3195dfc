// Fixtures of the document tests: a device that records what reaches it, two small shapes
// (a closed rectangle and an open line) that measure and draw through the render context,
// and a running engine with a context on the recording device.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/groupsymbol.h"
#include "document/shape.h"
#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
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
