// The view transform of a drawing view and everything that follows it: the sixteen-step view
// history, fitting a world rectangle into the window, the zoom steps and their limits, the
// scroll extent with the two scroll bars, scrolling by scroll-bar codes and by distance, the
// rulers, the zoom text of the View ribbon, and the view commands (Zoom In to Add View).
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace app {

class CDrawView;

// Applies a transform of a kind (VIEWKIND_): a history step, both contexts, the rulers, the
// scroll state, and (but for the page's own) the page's stored transform.
void SetViewTransform(CDrawView& view, int16_t kind, const geometry::AffineMatrix& transform);
// Back one history step (nothing while it holds one entry or none); with apply the entry's
// transform is shown again, a full-page entry fitted anew to the window.
void PreviousView(CDrawView& view, int16_t apply);
// Full Page; with replace the newest history entry goes first.
void ZoomFullPage(CDrawView& view, int16_t replace);
// The full-page transform: the page with one scroll bar of pasteboard on every side.
void FitPageInView(CDrawView& view);
// The transform that shows the world rectangle centred in the window. 0, the transform the
// identity, for a client area under 2 pixels or a rectangle without width and height; 1 when
// the fit spans the client area to within a pixel along an axis.
int16_t FitRectInView(const geometry::BoundsL& rect, geometry::AffineMatrix& out, CDrawView& view);
// The actual-size transform (one world inch to the screen inch), centred on the selection.
void ComputeActualSize(CDrawView& view);
// Whether the view can zoom in (more than one world unit a pixel) or out (below 0x3FFFFFFF
// units visible).
bool CanZoom(CDrawView& view, bool in);
// One zoom step in or out, centred on the window or on the remembered zoom point.
void ZoomStep(CDrawView& view, bool in, const geometry::PointL* atPoint);
// The symbols of the shown layers: with execute their union widened by three handles, else
// (0, 0, 1, 1) once one is found. Empty without a page or selection.
geometry::BoundsL ComputeUsedArea(CDrawView& view, int16_t execute);
// The transform the page stored, else Full Page.
void ApplyPageTransform(CDrawView& view);

// The scroll state: the extent (three page sizes around the page with the visible area and
// the selection), the scroll bars (ranges below 32767 through the divisors), the rulers.
void ComputeScrollExtent(CDrawView& view, int16_t recompute);
void SetScrollBars(CDrawView& view, bool horizontal, bool vertical);
void UpdateScrollState(CDrawView& view, int16_t recompute);
void UpdateRulers(CDrawView& view, int16_t withScale);
// The scroll range of an axis and its divisor: the range halved (the divisor doubled) while
// it is 32767 or more; 0 when there is nothing to scroll.
int32_t ScrollRange(int64_t extent, int64_t visible, int32_t& divisor);
// WM_HSCROLL or WM_VSCROLL of the document window; the world distance scrolled.
int32_t ScrollViewByCode(UINT message, uint16_t code, int16_t position, CDrawView& view);
void ScrollViewBy(CDrawView& view, int32_t dx, int32_t dy);

// The zoom of the active view in the zoom text ("%lu %%"), empty without one.
void ShowZoomPercent();
// The zoom text as ShowZoomPercent last wrote it.
const char* ZoomPercentText();
// The window the zoom text goes to (the View ribbon's zoom control), 0 for none.
void SetZoomTextWindow(HWND window);

// The window's resize: the template laid out again, Full Page kept, the scroll state.
void OnViewWindowSized(CDrawView& view, WPARAM sizeType);

// The view commands: ids 4608 + k (the View button sends 4096 + k again).
enum : uint16_t {
  VIEWCMD_ZOOM_IN = 0,
  VIEWCMD_ZOOM_OUT = 1,
  VIEWCMD_PREVIOUS = 2,
  VIEWCMD_ACTUAL_SIZE = 3,
  VIEWCMD_USED_AREA = 4,
  VIEWCMD_FULL_PAGE = 5,
  VIEWCMD_FULL_SCREEN = 6,
  VIEWCMD_REFRESH = 7,
  VIEWCMD_ADD_VIEW = 8,
  VIEWCMD_ZOOM_IN_CENTRED = 9,
};

class CZoomCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Full Screen view of the active view's page (template 15), until a key or a click.
int16_t RunFullScreen(CDrawView& view);
// Closes the open Full Screen view with the result (what RunFullScreen's loop ends with): its
// paint stopped, the view active before it active again. 0 when none is open or it is closing.
int16_t CloseFullView(int16_t result);

// The zoom tool the Zoom In command makes the view's tool (the interactive tools give it);
// null leaves Zoom In to zoom one step.
void SetZoomTool(framework::CToolBase* tool);

}  // namespace app
