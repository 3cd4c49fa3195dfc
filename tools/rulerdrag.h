// Guides dragged out of the rulers. A press on a view's horizontal or vertical ruler makes the
// ruler drag tool the view's tool for one drag: the press goes on in the view, the guide
// follows the pointer as an inverted line, and the release inside the view adds a guide there
// (a horizontal one from the horizontal ruler); released back over a ruler, or cancelled with
// Esc, nothing changes. A press on a guide in any tool drags that guide the same way. The view
// returns to the tool it had. Guides belong to the document and show in every view of its page.
// Dragged from the box where the rulers meet, the drag moves the page's ruler origin instead.
#pragma once

#include <cstdint>

#include "app/upcalls.h"
#include "framework/upcalls.h"
#include "geometry/bounds.h"
#include "tools/feedback.h"
#include "tools/tool.h"

namespace app {
class CDrawView;
}

namespace tools {

class CRulerDragTool : public CTool {
 public:
  // A guide drag from the ruler, the press at the view's client point; whether it started.
  bool StartGuideDrag(app::CDrawView& view, bool horizontal, uint16_t flags, POINT client);
  // The drag from the box where the rulers meet: released in the view, the page's ruler origin
  // moves to the point.
  bool StartOriginDrag(app::CDrawView& view, uint16_t flags, POINT client);
  // The drag of the document's guide at the index (a press on it in any tool): released in the
  // view it moves there, dragged out of the view it goes.
  bool StartGuideMove(app::CDrawView& view, int32_t index, uint16_t flags, POINT client);

  void Activate(HWND window) override;
  void Release() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnClick() override;
  void OnCancel() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;

  framework::CToolBase* PreviousTool() const { return m_previous; }
  bool Horizontal() const { return m_horizontal; }

 private:
  void DrawDragFeedback();
  void ReturnToPreviousTool();
  bool BeginRulerDrag(app::CDrawView& view, uint16_t flags, POINT client);

  framework::CToolBase* m_previous = nullptr;
  app::CDrawView* m_dragView = nullptr;
  bool m_horizontal = true;
  bool m_addGuide = true;
  bool m_originMode = false;
  int32_t m_movedGuide = -1;
  bool m_dragging = false;
  bool m_shown = false;
  geometry::PointL m_current{0, 0};
  geometry::BoundsL m_bounds{0, 0, 0, 0};
};

// The guide of the document's list under the point (-1 for none); found gets its point.
int32_t FindGuideAt(app::CDrawView& view, geometry::PointL point, geometry::PointL* found);
// Whether a guide of the orientation lies at the point.
bool IsGuideAt(app::CDrawView& view, geometry::PointL point, bool horizontal);
// A guide through the point unless one of the orientation lies there already: Show Guides is
// switched on, and the views of the page show it.
void AddGuide(app::CDrawView& view, geometry::PointL point, bool horizontal);
void RemoveGuide(app::CDrawView& view, uint16_t index);
// Every other view of the document on the same page is repainted.
void InvalidateOtherViews(app::CDrawView& view);

// The program's ruler drag tool, which the views' rulers start (and stop starting).
void InstallRulerDrags();
// Serves the ruler press and the guide press with the tool, in the tables the program's start
// installs; without the tool they leave the press to the ruler and the view.
void AddRulerDragCalls(app::AppUpcalls& appCalls, framework::FrameworkUpcalls& frameworkCalls);
void RemoveRulerDrags();
CRulerDragTool* ProgramRulerDragTool();

}  // namespace tools
