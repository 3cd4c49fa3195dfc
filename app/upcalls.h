// The calls from the application's windows up to the parts of the program above it (the tools,
// the printing, OLE and slide show windows): one typed table in the shape of
// foundation/upcalls.h. Every member has a harmless default, so the windows and their tests run
// without those parts; the program's start-up installs theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/upcalls.h"
#include "geometry/bounds.h"
#include "ole/clipboard.h"
#include "win/windows.h"

class CWnd;

namespace document {
class CSymbol;
class CViewRecord;
}  // namespace document

namespace framework {
class CEventRouter;
class CToolBase;
}  // namespace framework

namespace app {

class CDrawView;
class CMDIChildFrame;
class CWindowDocument;

struct AppUpcalls {
  // A left press on one of a view's rulers or on the box where they meet (which is a
  // RULERPRESS_ value of app/drawview.h), at the view's client point: true when it was taken,
  // and the ruler sees nothing of it (default: false, the ruler sees the press).
  bool (*rulerPress)(CDrawView& view, int16_t which, uint16_t flags, POINT client) = nullptr;

  // A print job for a file named on the command line, started with the current print target;
  // false when it cannot be made (default: StartFilePrintJob, the print queue's own).
  bool (*createFilePrintJob)(const std::string& file) = nullptr;
  // The print queue's question when the frame closes: true when the close may go on (default:
  // AskPrintQueue, true when nothing prints or the user cancels the jobs).
  bool (*queryCancelPrintJobs)() = nullptr;

  // A message of a document window's slide sorter area: true when the slide show answered it
  // with result (default: false, the area paints its background).
  bool (*sorterMessage)(CMDIChildFrame& frame, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result) = nullptr;
  // The sorter's page selection, one '1' or '0' per page (default: empty, no sorter).
  std::string (*sorterSelection)(CMDIChildFrame& frame, int16_t flag) = nullptr;
  // A page of the drawing changed: the sorter's slide of it is brought up to date (default:
  // nothing).
  void (*sorterPageChanged)(CMDIChildFrame& frame, int16_t page) = nullptr;
  // An event of a control of the slide sorter ribbon (default: 0, not handled).
  int16_t (*sorterRibbonEvent)(uint16_t id, uint16_t code, CWnd* control,
                               framework::CEventRouter* sender) = nullptr;
  // The slide sorter ribbon's window was made: its lists are filled and the marked slides'
  // values shown (default: nothing).
  void (*sorterRibbonOpened)(HWND ribbon) = nullptr;

  // Flow Text and Repel Text, answered by the text commands for the tool's view: EVT_QUERY and
  // EVT_QUERY_CHECKED ask, EVT_EXECUTE runs inside the edit bracket as one undo step
  // (default: 0, both disabled and nothing run).
  int16_t (*textEditCommand)(framework::CToolBase* tool, document::CViewRecord& view, uint16_t id,
                             uint16_t code) = nullptr;
  // Paste Special of the drawing, which the OLE dialogs answer: EVT_QUERY whether it is
  // enabled, EVT_EXECUTE runs it (default: 0, disabled and nothing run).
  int16_t (*pasteSpecial)(uint16_t code) = nullptr;
  // The Paste Special dialog over a list of formats (a text being edited pastes only text):
  // the formats of the list the clipboard holds are offered in the list's order and the one
  // chosen is the answer; 0 when the user cancelled or nothing was offered (default: 0, no
  // dialog, and HasPasteFormatChooser is false).
  UINT (*choosePasteFormat)(const std::vector<ole::PasteFormat>& formats) = nullptr;
  // A drawing read from a file got its window: the links of its objects may be brought up to
  // date (default: nothing, the links stay as read).
  void (*linksOnOpen)(CWindowDocument& doc) = nullptr;

  // What the Edit ribbon's Warp (1545), Point Reshape (1555) and Curve Reshape (1557) buttons
  // bring after the main window's command made their tool current: the tool's panel (the warp
  // and cusp panel, the point-editing panel), also when the tool was current already (default:
  // nothing).
  void (*editRibbonToolPanel)(uint16_t toolButton) = nullptr;

  // The Blend dialog's Choose Origins, picked in the view by the tools: start for the two ends
  // of the pair (false when it cannot start), and end. chosenBlendStarts gives the start points
  // chosen on the first and the second end (point indices of their closed outlines), false
  // when there are none (defaults: false, nothing, false: nothing to choose with).
  bool (*startBlendOrigins)() = nullptr;
  void (*endBlendOrigins)() = nullptr;
  bool (*chosenBlendStarts)(int32_t& first, int32_t& second) = nullptr;

  // The Align Symbols dialog's Choose Position, the alignment point dragged along the path in
  // the view: start on the path at the point (false when it cannot start), end, and the point
  // chosen (false when none). While the dialog aligns along a path, alignPathTool(true) makes
  // the view's tool the select tool that shows the alignment (false gives the view its default
  // tool back when that tool is current), and alignFeedback(false) erases what it shows,
  // alignFeedback(true) shows the dialog's path, point and placements afresh (defaults: false,
  // nothing, false, nothing, nothing).
  bool (*startAlignPosition)(const document::CSymbol* path, geometry::PointL point) = nullptr;
  void (*endAlignPosition)() = nullptr;
  bool (*chosenAlignPosition)(geometry::PointL& out) = nullptr;
  void (*alignPathTool)(bool on) = nullptr;
  void (*alignFeedback)(bool show) = nullptr;

  // Where the Rotate/Skew tool turns about when its rotation centre is shown (F8 and the
  // Transform dialog's start turn about it): the point into out, true; false when it shows
  // none (default: false, the centre of the selection).
  bool (*rotatePivot)(geometry::PointL& out) = nullptr;
  // An event of the text ribbon's Path Fit panel (its buttons, and the offset spinner with the
  // spinner's value as offset), answered by the text-path tool (default: 0, disabled).
  int16_t (*textPathPanel)(uint16_t id, uint16_t code, int16_t offset) = nullptr;
  // Whether the text-path tool is current: the text ribbon shows the Path Fit panel in place of
  // its font panel (default: false, the font panel).
  bool (*textPathFitCurrent)() = nullptr;
};

// The table in force.
const AppUpcalls& GetAppUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
AppUpcalls SetAppUpcalls(const AppUpcalls& calls);

using CScopedAppUpcalls = foundation::CScopedCalls<AppUpcalls, SetAppUpcalls>;

// Whether a Paste Special dialog is installed (choosePasteFormat is not its default): without
// one the text's Paste Special is grey.
bool HasPasteFormatChooser();

}  // namespace app
