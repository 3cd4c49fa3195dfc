// The select tool, the editor's default mode ("Select Mode", or "Duplicate Mode" while the
// Duplicate option is on): a click picks a symbol, a drag from empty space selects every
// symbol inside its rubber band, a drag from inside the selection moves it (Shift at the start
// drops copies instead, for that drag), a drag of a box handle resizes the selection (past the
// opposite side it mirrors; a corner keeps the proportions unless Shift or Control is held)
// and a drag of an end of a single selected line moves that end. Each change is one undo step.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/tool.h"

namespace tools {

inline constexpr uint16_t MODE_SELECT = 5634;
inline constexpr uint16_t MODE_DUPLICATE = 5682;
// The readout kinds of a rotation-centre drag and of a resize.
inline constexpr int16_t kCentreReadoutKind = 15;
inline constexpr int16_t kResizeReadoutKind = 13;
// The help context of the selection modes.
inline constexpr uint16_t kSelectHelpId = 17002;

// What a selection drag does, chosen where it starts.
enum : int16_t {
  SELECTDRAG_NONE = -1,
  SELECTDRAG_RUBBER_BAND = 0,
  SELECTDRAG_MOVE = 1,
  SELECTDRAG_CENTRE = 2,
  SELECTDRAG_HANDLE = 3,
};

// The select options: bit 0 the Duplicate option. Its context hears of every change.
enum : uint16_t { SELECTOPTION_DUPLICATE = 0x0001 };
// The cursor resource of the Duplicate option.
inline constexpr uint16_t kDuplicateCursor = 1041;
// The select tool's cursor while the Duplicate option is on (0 when it cannot be loaded).
HCURSOR DuplicateCursor();
uint16_t SelectOptions();
void SetSelectOptions(uint16_t options);
foundation::CStateContext& SelectOptionsContext();

// The four hint ids (current, pressed, dragging, idle) of what lies under the pointer: the
// rotation centre, the selection, a handle of the glyph (1 to 12, 32, 33), or nothing. False
// for a glyph without hints of its own (the hints stay).
enum class PointerPlace { kNothing, kRotationCentre, kSelection, kHandle };
bool SelectHintsFor(PointerPlace place, uint8_t glyph, uint16_t (&hints)[4]);

// The hints (and the cursor, from the pointer cursor set) of what lies under the pointer in
// the tool's view: the rotation centre (onCentre), a mark of the global list, the selection or
// nothing; the hint line shows the current one.
void ShowSelectHints(framework::CToolBase* tool, bool onCentre, HCURSOR& cursor);

// Whether the point lies in the box (both corners in document units), both edges included,
// after the view's transformation.
bool IsPointInSelectionBox(framework::CToolView* view, geometry::PointL point,
                           const geometry::BoundsL& box);

// A move of the selection whose box was `start` when the drag began: with snapping to the
// rulers and the guides' box switch, the tracked point of the drag goes where the moved box's
// top left corner lands on the grid (the pointer alone is snapped otherwise).
void SnapMovedBoxToGrid(framework::CToolView* view, const geometry::BoundsL& start);
// The point a drag of the selection goes to: the tracked point, or with Ctrl held the one on
// the nearest angle step from where the drag began.
geometry::PointL ConstrainedDragPoint();

class CSelectTool : public CTool {
 public:
  CSelectTool();
  ~CSelectTool() override;

  // The selection hints, the view's tool, Shift's inverse as the replace flag, then the mode
  // text of the Duplicate option.
  void Activate(HWND window) override;
  // The view keeps the tool as its default tool; the handles go.
  void Release() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  // During a drag: the feedback goes and nothing changes. Outside one: the view's selection
  // is dropped.
  void OnCancel() override;
  void OnModifierChanged(int16_t shift) override;
  HCURSOR GetCursor() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  void OnViewRepaint(framework::CToolView* view) override;
  // The handles of the selection (a line's two ends for one line symbol, else the eight box
  // handles) and the readout kind that goes with them.
  void UpdateEditState() override;
  // The edit commands of the drawing window, and the Coordinates dialog's Apply: 778 (Range)
  // and 779 (Width/Height) make a selected line run between the published points, or fit the
  // selection into their rectangle; 783 (Current Position) moves its top left corner to the
  // published point; each as one undo step.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // The handle drag's result from the drag state and the grabbed handle: the new box, and
  // the transformation into transform. apply: the transformation (or the moved line end) is
  // made, as one undo step, unless it changes nothing.
  virtual geometry::BoundsL ComputeHandleTransform(geometry::TransformRecord& transform,
                                                   bool apply);

  // On: the handles cannot be grabbed (after a rubber band that added to the selection);
  // the next UpdateEditState turns it off. Only a change acts.
  void SetMarksSuppressed(bool suppressed);
  bool MarksSuppressed() const { return m_marksSuppressed; }
  int16_t DragKind() const { return m_dragKind; }
  uint16_t GrabbedHandle() const { return m_grabbedHandle; }
  bool ReplacesSelection() const { return m_replaceSelection; }

 private:
  void BeginSelectDrag();
  void TrackSelectDrag(bool forced);
  void FinishSelectDrag();
  void FinishMove();
  void EndDrag();
  // The outlines of the selected symbols under the drag's transformation, in XOR.
  void DrawSelectedOutlines(framework::CToolView* view, const geometry::AffineMatrix& m);
  void DrawSelectFeedback(const geometry::AffineMatrix* matrix, const geometry::BoundsL& box,
                          bool draw);
  void ToggleDuplicateOption();
  void RefreshHandles();
  bool LineSet() const;
  // The one selected line's ends become start and end (document units, no transform), as
  // one undo step.
  void MoveLineEnds(framework::CToolView& view, geometry::PointL start, geometry::PointL end);

  bool m_replaceSelection = true;
  bool m_marksSuppressed = false;
  int16_t m_dragKind = SELECTDRAG_NONE;
  uint16_t m_grabbedHandle = 0;
  bool m_firstHandleGrabbed = false;
  // The selection's bounds at the start of the drag.
  geometry::BoundsL m_startBounds = {0, 0, 0, 0};
  int16_t m_savedReadout = -1;
  bool m_noShift = true;
  uint16_t m_optionsAtStart = 0;
  // What the XOR feedback shows now.
  bool m_feedbackDrawn = false;
  geometry::AffineMatrix m_lastMatrix = {1, 0, 0, 1, 0, 0};
  geometry::BoundsL m_lastBox = {0, 0, 0, 0};
};

// The view switches to the program's select tool unless it is its tool already.
bool SwitchToSelectTool(framework::CToolView* view);

// The program's select tool (null before InstallSelectTool): made once, the default tool of
// every drawing view opened after it.
CSelectTool* ProgramSelectTool();
void InstallSelectTool();
void RemoveSelectTool();

}  // namespace tools
