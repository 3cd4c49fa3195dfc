// A render context whose device records what reaches it instead of painting: every stroked
// polyline and filled path with the colour it was drawn in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace scene3d::testing {

struct DrawnShape {
  std::vector<geometry::PointL> points;
  // A closed piece (an area).
  bool filled = false;
  // The line colour's red, green and blue (0 without a line fill).
  uint8_t line[3] = {0, 0, 0};
};

class CRecordingDevice : public graphics::COutputDevice {
 public:
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                       const graphics::DrawState& state) override {
    Note(points, count, fill != 0, state);
    return 1;
  }
  // The device draws fills and lines itself, so every path reaches FillPath whole.
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override {
    for (const auto& piece : path.pieces) {
      Note(piece->points.points, piece->points.count, piece->closed != 0, state);
    }
    return 1;
  }
  std::vector<DrawnShape> shapes;

 private:
  void Note(const geometry::PointL* points, uint16_t count, bool filled,
            const graphics::DrawState& state) {
    DrawnShape shape;
    shape.points.assign(points, points + count);
    shape.filled = filled;
    if (state.line && state.line->GetForeColor()) {
      for (int i = 0; i < 3; ++i) shape.line[i] = state.line->GetForeColor()->value[i];
    }
    shapes.push_back(std::move(shape));
  }
};

// A context of identity transforms drawing into a recording device.
class CRecordingContext {
 public:
  CRecordingContext() {
    m_device = new CRecordingDevice;
    EXPECT_EQ(m_context.AttachDevice(m_device), 1);
  }
  graphics::CRenderContext& Context() { return m_context; }
  std::vector<DrawnShape>& Shapes() { return m_device->shapes; }
  // The open lines drawn, as "x0,y0-x1,y1" strings in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const DrawnShape& s : m_device->shapes) {
      if (s.filled || s.points.size() != 2) continue;
      lines.push_back(std::to_string(s.points[0].x) + "," + std::to_string(s.points[0].y) + "-" +
                      std::to_string(s.points[1].x) + "," + std::to_string(s.points[1].y));
    }
    return lines;
  }

 private:
  // The engine's stock attributes are what a fresh context draws with.
  graphics::test::CEngineSession m_engine;
  graphics::CRenderContext m_context;
  CRecordingDevice* m_device;
};

}  // namespace scene3d::testing
