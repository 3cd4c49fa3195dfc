// Devices and paths the graphics tests draw with: devices that record what reaches them
// instead of painting, and one-piece paths.
#pragma once

#include <string>
#include <vector>

#include "geometry/path.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"

namespace graphics::test {

using geometry::BoundsL;
using geometry::PointL;

// Paints nothing itself and logs each run of rectangle fills and pixels as the red byte of
// the colour used ('R' rectangles, 'S' pixels).
class LogDevice : public COutputDevice {
 public:
  explicit LogDevice(int32_t dpi = 300) { m_caps.logPixelsX = m_caps.logPixelsY = dpi; }
  int16_t FillRect(const BoundsL& r, const DrawState& state) override {
    rects.push_back(r);
    Note('R', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    return 1;
  }
  void SetPixel(PointL p, const ColorSpec& color) override {
    pixels.push_back(p);
    Note('S', color.value[0]);
  }
  std::string log;
  std::vector<BoundsL> rects;
  std::vector<PointL> pixels;

 private:
  void Note(char op, uint8_t red) {
    const std::string run = std::string(1, op) + std::to_string(red) + " ";
    if (log.size() >= run.size() && log.compare(log.size() - run.size(), run.size(), run) == 0) {
      return;
    }
    log += run;
  }
};

// A device that answers a fixed mask and records what reaches it, as (operation, colour)
// runs: 'P' FillPath, 'R' FillRect, 'S' SetPixel.
class RecordingDevice : public COutputDevice {
 public:
  explicit RecordingDevice(uint16_t mask, std::string* log) : m_mask(mask), m_log(log) {
    m_caps.horzRes = 2550;
    m_caps.vertRes = 3300;
    m_caps.logPixelsX = m_caps.logPixelsY = 300;
  }
  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line, int16_t) override {
    (void)fill;
    asked.push_back(line ? line->Kind() : 0);
    askedRed.push_back(line ? line->GetForeColor()->value[0] : 0);
    askedDash.push_back(line && line->Kind() == LINEFILL_SOLID
                            ? static_cast<const CSolidLineFill*>(line)->DashStyle()
                            : -1);
    return m_mask;
  }
  int16_t FillPath(const geometry::Path&, const DrawState& state) override {
    Note('P', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    lastLineKind = state.line ? state.line->Kind() : 0;
    lastFillKind = state.fill ? state.fill->Kind() : 0;
    return 1;
  }
  int16_t FillRect(const BoundsL&, const DrawState& state) override {
    Note('R', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    return 1;
  }
  void SetPixel(PointL, const ColorSpec& color) override { Note('S', color.value[0]); }

  std::vector<uint16_t> asked;
  std::vector<uint8_t> askedRed;
  std::vector<int16_t> askedDash;
  uint16_t lastLineKind = 0;
  uint16_t lastFillKind = 0;

 private:
  void Note(char op, uint8_t red) {
    const std::string run = std::string(1, op) + std::to_string(red) + " ";
    if (m_log->size() >= run.size() &&
        m_log->compare(m_log->size() - run.size(), run.size(), run) == 0) {
      return;
    }
    *m_log += run;
  }
  uint16_t m_mask;
  std::string* m_log;
};

inline geometry::Path LinePath(PointL a, PointL b) {
  geometry::Path path;
  auto* piece = geometry::AddPathPiece(path);
  const PointL points[2] = {a, b};
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, 2, 0, 0, 0, *piece);
  return path;
}

inline geometry::Path RectPath(const BoundsL& r) {
  geometry::Path path;
  auto* piece = geometry::AddPathPiece(path);
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, r, *piece);
  return path;
}

}  // namespace graphics::test
