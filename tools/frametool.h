// The base of the tools that drag a frame in the view and then hand the view back to the tool
// it had (Zoom In, Print View): the frame drawn in XOR while it is dragged, Esc taking it away
// (or, between drags, going back at once), and the previous tool remembered when the tool is
// attached.
#pragma once

#include "geometry/bounds.h"
#include "tools/tool.h"

namespace tools {

class CFrameDragTool : public CTool {
 public:
  // The tool that was current goes on once the drag is done.
  void Attach() override;
  // A frame being dragged goes with the tool.
  void Release() override;
  // A drag in progress: its frame goes; otherwise back to the previous tool.
  void OnCancel() override;
  // A frame being dragged is drawn again over the repaint.
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;

  const geometry::BoundsL& Frame() const { return m_frame; }

 protected:
  // The frame's XOR outline in the view (drawn twice it is gone).
  void DrawFrame();
  // A drag's frame: begun at a point, its far corner moved (false when it did not move), and
  // ended: taken away and given normalised.
  void BeginFrame(const geometry::PointL& at);
  bool MoveFrameCorner(const geometry::PointL& at);
  geometry::BoundsL EndFrame();
  void ReturnToPreviousTool();

  framework::CToolBase* m_previous = nullptr;
  bool m_dragging = false;
  geometry::BoundsL m_frame{0, 0, 0, 0};
};

}  // namespace tools
