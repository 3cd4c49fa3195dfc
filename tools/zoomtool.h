// The Zoom tool (Zoom In, 4096): a frame dragged in the view becomes what the view shows; a
// click zooms one step about the pointer; with Shift held before the press it zooms out at once
// instead. The view then goes back to the tool it had.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/frametool.h"

namespace tools {

inline constexpr uint16_t kZoomMode = 5673;
inline constexpr uint16_t kZoomOutHint = 31904;
inline constexpr uint16_t kZoomInHint = 31840;
inline constexpr uint16_t kZoomInCursor = 1073;
inline constexpr uint16_t kZoomOutCursor = 1074;

class CZoomTool : public CFrameDragTool {
 public:
  ~CZoomTool() override;

  void Activate(HWND window) override;
  void OnModifierChanged(int16_t shift) override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnClick() override;
  // Cut, Copy, Delete and Paste go to the tool that edits; Select All selects and hands the
  // view to the select tool.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The zoom-out cursor while zooming out, else the zoom-in one, each loaded on first use.
  HCURSOR GetCursor() override;

  bool ZoomOut() const { return m_zoomOut; }

 private:
  // The frame cut at the view's right and bottom edges, then zoomed onto.
  void PlaceInFrame(geometry::BoundsL frame);

  bool m_zoomOut = false;
  bool m_zoomedOut = false;
  graphics::CursorHolder m_inCursor{0, kZoomInCursor};
  graphics::CursorHolder m_outCursor{0, kZoomOutCursor};
  geometry::PointL m_start{0, 0};
};

// The program's Zoom tool, which Zoom In makes the view's tool.
void InstallZoomTool();
void RemoveZoomTool();
CZoomTool* ProgramZoomTool();

}  // namespace tools
