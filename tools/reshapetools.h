// The reshape tools: Point Reshape and Curve Reshape, which show every point of the selected
// symbol's paths as a mark that the user selects and drags, and the point tools Add Point,
// Remove Point and Slice that the reshape ribbon makes current. The edited paths live in one
// edit list (document::ReshapeEditState, in page coordinates); the marks are the global mark
// list, one separator mark per entry followed by one mark per point. Every change goes back
// into the symbol through CommitReshape as one undo step ("&Undo Reshape").
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/armdrag.h"
#include "document/reshapelist.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/tool.h"

namespace document {
class CSelection;
class CSymbol;
}  // namespace document

namespace tools {

// The commands of the reshape family.
enum : uint16_t {
  CMD_TO_CURVES = 536,
  CMD_ADD_POINT = 1537,
  CMD_REMOVE_POINT = 1538,
  CMD_JOIN_POINTS = 1539,
  CMD_SLICE = 1540,
  CMD_CORNER = 1541,
  CMD_UNLOCKED_CUSP = 1542,
  CMD_LOCKED_CUSP = 1543,
  CMD_SYMMETRICAL = 1544,
  CMD_POINT_RESHAPE = 1555,
  CMD_RESHAPE_WIREFRAME = 1556,
  CMD_CURVE_RESHAPE = 1557,
};

// The family's mouse menu.
inline constexpr uint16_t kReshapeMenuTemplate = 212;

// The undo texts the family records under.
inline constexpr uint16_t kUndoReshapeTextId = 24864;
inline constexpr uint16_t kUndoDeleteTextId = 24578;
inline constexpr uint16_t kUndoToCurvesTextId = 24624;

// The kinds of the reshape marks.
enum : uint16_t {
  RMARK_NONE = 0,  // the repeated closing point of a closed path
  RMARK_POINT = 1,
  RMARK_SELECTED = 2,
  RMARK_CONTROL = 5,
  RMARK_CONTROL_HIDDEN = 0x8005,
  RMARK_SELECTED_HIDDEN = 0x8002,
  RMARK_SEPARATOR = 0xFFFF,  // its point's x is the index of the entry whose marks follow
};

// The Select All hint while a reshape tool is attached, and the one it replaces.
inline constexpr uint16_t kSelectAllPointsHint = 30974;
inline constexpr uint16_t kSelectAllPointsHelp = 17346;
inline constexpr uint16_t kSelectAllHint = 29994;
inline constexpr uint16_t kSelectAllHelp = 17048;

class CReshapeToolBase;
class CReshapeTool;
class CPointEditTool;

// What all reshape tools share (one view has a current tool at a time).
struct ReshapeState {
  int16_t hitMark = -1;
  int16_t selectedCount = 0;
  int16_t marquee = 0;
  int16_t marksHidden = 0;
  int16_t controlHandle = 0;
  int16_t controlHandleShown = 0;
  int16_t dragActive = 0;
  int16_t wireframe = 0;
  int16_t wireframeForbidden = 0;
  // The Point or Curve Reshape tool activated last; the point tools return to it.
  CReshapeTool* currentReshapeTool = nullptr;
  // The tool a Ctrl+Shift click in Point Reshape turns to (a document view's third tool).
  framework::CToolBase* curveReshapeTool = nullptr;
  // The edit list and the symbol it was loaded from.
  document::ReshapeEditState edit;
  const document::CSymbol* symbol = nullptr;
  // The drag of a control point, and the mark of its partner (-1 none).
  document::ArmDragState arm;
  int32_t armDragged = -1;
  int32_t armPartner = -1;
  int32_t armAnchor = -1;
  // The offset the current drag has applied so far, and the one a drag with the second
  // button carried every point by.
  geometry::PointL pendingOffset = {0, 0};
  geometry::PointL outsideOffset = {0, 0};
  // A point drag took the marks off the screen; they come back when it ends.
  int16_t marksOffForDrag = 0;
};
ReshapeState& GetReshapeState();
// Everything back as at start-up (tests).
void ResetReshapeState();

// The state the reshape ribbon follows: the current point type command (0 or 1541-1544) and
// flags (bit 0: a point is selected; bit 1: a join is possible).
class CReshapeRibbonState : public foundation::CStateContext {
 public:
  int16_t pointType = 0;
  uint16_t flags = 0;
  // Ellipse Reshape's sub-mode: 50 a whole ellipse, 51 a pie, 52 an arc (0 for no ellipse).
  int16_t shapeState = 0;
};
CReshapeRibbonState& ReshapeRibbonState();

class CReshapeToolBase : public CTool {
 public:
  explicit CReshapeToolBase(framework::CEventTarget* owningCommand = nullptr);

  void Attach() override;
  void Detach() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // A press on a point drags it (or, off the points, a marquee); a release that moved
  // nothing commits nothing and is a click on the point.
  void OnDrag(int16_t phase) override;
  // The second button carries every edited point along.
  void OnSecondDrag(int16_t phase) override;
  void OnDoubleClick() override;
  void OnClick() override;
  void OnCancel() override;
  HCURSOR GetCursor() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // Loads the edit list from the single selected symbol (with flag) and rebuilds the marks;
  // without a symbol to edit the view returns to its default tool.
  virtual void PrepareEditEntries(int16_t flag);
  // The reshape tools' own command handling; the family's for what it does not take.
  virtual int16_t ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender);

  framework::CEventTarget* OwningCommand() const { return m_owningCommand; }
  int16_t NoWireframe() const { return m_noWireframe; }
  int16_t WholeRepaint() const { return m_wholeRepaint; }
  void SetWholeRepaint(int16_t on) { m_wholeRepaint = on; }
  int16_t SelectionIsText() const { return m_selectionIsText; }
  geometry::BoundsL& DirtyRect() { return m_dirty; }
  // The point type command the tool holds (0 or 1541-1544).
  int16_t PointType() const { return m_pointType; }
  void SetPointType(int16_t type) { m_pointType = type; }
  // With the Reshape Wireframe switch on (and not forbidden) the selected shape symbol draws
  // as a wireframe; otherwise, and when leaving, no symbol does. The changed area repaints.
  void FollowWireframeSwitch(bool leaving = false);
  // The shape the tool edits of the symbol, and the transform that takes it to the page: a
  // shape symbol's shape under its transform; null for anything else.
  virtual const document::CShape* EditableShape(const document::CSymbol* symbol,
                                                geometry::TransformRecord& transform) const;
  // Whether the tool is Point Reshape (Unlocked and Locked Cusp refused).
  virtual int16_t IsPointReshape() const { return 0; }
  // Curve Reshape shows the control points of the current point.
  virtual int16_t IsCurveReshape() const { return 0; }

  // The current point: its mark, the first mark of its entry, its control marks.
  int32_t currentMark = -1;
  int32_t currentFirstMark = -1;
  int32_t prevControl = -1;
  int32_t nextControl = -1;

 protected:
  void ActivateReshapeToolBase(HWND window, uint16_t modeId);
  int16_t m_noWireframe = 0;
  int16_t m_wholeRepaint = 1;
  int16_t m_selectionIsText = 0;
  geometry::BoundsL m_dirty = geometry::kEmptyBounds;
  int16_t m_pointType = 0;

 private:
  framework::CEventTarget* m_owningCommand;
  bool m_attached = false;
};

// Point Reshape (pointReshape 1) and Curve Reshape (0).
class CReshapeTool : public CReshapeToolBase {
 public:
  explicit CReshapeTool(int16_t pointReshape, framework::CEventTarget* owningCommand = nullptr);
  void Activate(HWND window) override;
  void Release() override;
  void OnEnableChanged() override;
  // Exactly one symbol is selected and it is a shape symbol.
  int16_t IsAvailable() const override;
  int16_t ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                             framework::CEventRouter* sender) override;
  // Join Points and the point types (1539, 1541-1544) on the marked points of the edit: what
  // the tool answers for them (EVT_QUERY, EVT_QUERY_CHECKED) and does (EVT_EXECUTE), also for
  // a point tool that hands them back to it.
  int16_t PointCommand(uint16_t id, uint16_t code);
  int16_t IsPointReshape() const override { return m_pointReshape; }
  int16_t IsCurveReshape() const override { return m_pointReshape ? 0 : 1; }

 private:
  int16_t m_pointReshape;
};

// Curve Reshape of a text set along a path: the path the text follows is edited, and every
// commit lays the text out along the new path in the same undo step. No wireframe while it
// is attached.
class CTextPathReshapeTool : public CReshapeTool {
 public:
  explicit CTextPathReshapeTool(framework::CEventTarget* owningCommand = nullptr)
      : CReshapeTool(0, owningCommand) {}
  // Exactly one symbol is selected: a text along a path, not bent by an envelope.
  int16_t IsAvailable() const override;
  void Attach() override;
  void Detach() override;
  // The text's path, under the text transform and the symbol's matrix.
  const document::CShape* EditableShape(const document::CSymbol* symbol,
                                        geometry::TransformRecord& transform) const override;
};

// The matrix from the path a text follows (its flow shape) to the page; false for anything
// but a text set along a path, or one bent by an envelope.
bool TextPathToPage(const document::CSymbol* symbol, geometry::AffineMatrix& matrix);

// Add Point (1537), Remove Point (1538) and Slice (1540).
class CPointEditTool : public CReshapeToolBase {
 public:
  explicit CPointEditTool(uint16_t command);
  void Activate(HWND window) override;
  // Add Point's and Delete Point's own cursors; Slice's pair, the second over a point.
  HCURSOR GetCursor() override;
  void OnClick() override;
  void OnDrag(int16_t phase) override;
  void OnCancel() override;
  // Enabled while a reshape tool with edit entries is current.
  int16_t IsAvailable() const override;
  // The points' commands while the tool is current: the three point tools switch among
  // themselves (and back, pressed again) as the reshape ribbon's buttons do; Join Points and
  // the point types are the reshape tool's the point tools return to, which answers them, and
  // the view goes back to it to run one.
  int16_t ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                             framework::CEventRouter* sender) override;
  uint16_t Command() const { return m_command; }

 private:
  uint16_t m_command;
};

// The object behind the commands 1555 and 1557: its candidates are asked in order whether
// they are available, and the first that is becomes the active view's tool.
class CToolChooser : public framework::CEventTarget {
 public:
  void AddCandidate(int16_t key, framework::CToolBase* tool);
  void ClearCandidates() { m_candidates.clear(); }
  // The first available candidate; null when none is.
  framework::CToolBase* Choose() const;
  framework::CToolBase* CandidateByKey(int16_t key) const;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  const std::vector<std::pair<int16_t, framework::CToolBase*>>& Candidates() const {
    return m_candidates;
  }

 private:
  std::vector<std::pair<int16_t, framework::CToolBase*>> m_candidates;
};

// The point tools the reshape tools make current for 1537, 1538 and 1540 (null: none).
void SetPointEditTools(CPointEditTool* add, CPointEditTool* remove, CPointEditTool* slice);
CPointEditTool* PointEditTool(uint16_t command);
// Makes the point tool current for the current reshape tool; Remove Point with points
// selected, and Slice with one, act on them at once and leave the reshape tool current
// (unless Shift is held). 0 without a reshape tool in a view.
int16_t MakePointToolCurrent(CPointEditTool* tool);
// Reshape Wireframe switched over: kept in the profile, and the reshape ribbon told.
void SwitchReshapeWireframe();

// Whether the selection holds exactly one shape symbol whose shape is an ellipse (a
// rectangle) under a matrix of no more than scaling and moving: what the shape reshape tools
// take.
bool IsSingleEllipseForReshape(const document::CSelection* selection);
bool IsSingleRectangleForReshape(const document::CSelection* selection);
// The selected symbol when exactly one is selected, else null.
const document::CSymbol* GetSingleSelectedSymbol(const document::CSelection* selection);

// --- The marks --------------------------------------------------------------------------

// The marks from the edit entries: a separator per entry, kind 1 per point, hidden control
// marks for Bezier controls and no mark for a closing point. No point is selected after.
void BuildReshapeMarks();
// The entry whose marks hold mark index: its index, the mark of its first point, and the
// point's index within its path (-1 for a separator or a mark past the list).
int32_t FindEntryOfMark(int32_t markIndex, int32_t* entryIndex, int32_t* firstMark);
void ToggleReshapePoint(int32_t index);
void SetReshapeMarkKind(int32_t index, uint16_t kind);
void DeselectAllReshapePoints();
void ToggleAllReshapePoints();
void SelectReshapePointsInRect(const geometry::BoundsL& rect, int16_t clearFirst);
void SelectSingleReshapePoint(CReshapeToolBase* tool, int32_t index, int16_t clearFirst);
// The point type command of the current point (the first selected one when single is set);
// Curve Reshape shows its control marks.
int16_t UpdateCurrentReshapePoint(CReshapeToolBase* tool, int16_t single);
// Makes the mark's point current (-1: none): its point type command; Curve Reshape shows
// its control marks and hides those of the point before.
int16_t MakeReshapePointCurrent(CReshapeToolBase* tool, int32_t candidate);
void PublishReshapeRibbonState(CReshapeToolBase* tool);
int16_t CanJoinReshapePoints(const CReshapeToolBase* tool);
// The extent of the selected points with their neighbouring segments; false when no point
// is selected.
bool ReshapeSelectionBounds(geometry::BoundsL& out);
// Every entry's points written into their marks.
void RefreshMarkPoints();

// --- Drags ------------------------------------------------------------------------------

// The press at the drag state's origin on the hit mark (GetReshapeState().hitMark); 1 when a
// reshape drag of points runs, 0 for a marquee.
int16_t BeginReshapeDrag(CReshapeToolBase* tool);
// Moves the selected points (and their controls), or the dragged control point, by the
// delta from the press; with all every point.
void MoveReshapePoints(CReshapeToolBase* tool, int16_t all, int32_t dx, int32_t dy);
void DrawReshapeFeedback(CReshapeToolBase* tool, int16_t whole);
// The release: a marquee selects the points in the rectangle from the origin to current;
// a point or control drag commits.
void EndReshapeDrag(CReshapeToolBase* tool, const geometry::BoundsL& marqueeRect);
void ReshapeClick(CReshapeToolBase* tool);
void CancelReshape(CReshapeToolBase* tool);

// --- The commit -------------------------------------------------------------------------

// The shape that replaces the symbol's, null when nothing changed.
[[nodiscard]] document::CShape* CollectEditedShapes(document::ReshapeEditState& edit);
// The edited paths back into the single selected symbol (in its own coordinates); with
// recordUndo as one undo step under textId. The marks follow the new points.
void CommitReshape(CReshapeToolBase* tool, int16_t recordUndo,
                   uint16_t textId = kUndoReshapeTextId);

// --- Point commands ---------------------------------------------------------------------

struct NearestSegment {
  int32_t entry = -1;
  int32_t segment = -1;
  double t = 0;
};
// The place on the edited paths nearest the point; a point that is nearer than every segment
// wins with t 0. False without a path.
bool FindNearestSegment(const document::ReshapeEditState& edit, geometry::PointL point,
                        NearestSegment& out);
// Inserts a point at t of the segment that starts at point segment of the path (mark index
// markIndex is that point's); the mark of the new point (or of the segment's end when nothing
// was inserted).
int32_t InsertPointAt(int32_t markIndex, document::CPathShape& path, int32_t segment, double t);
void AddPointAtClick(CReshapeToolBase* tool, geometry::PointL point);
void RemoveSelectedPoints(CReshapeToolBase* tool);
// The slice at the only selected point, else the hit mark, else a point inserted nearest the
// point. False when nothing could be sliced.
bool SliceAtPoint(CReshapeToolBase* tool, geometry::PointL point);
void JoinReshapePoints(CReshapeToolBase* tool);
void SetReshapePointType(CReshapeToolBase* tool, int16_t command);
// Leaving Curve Reshape: every Bezier segment of the symbol's path whose controls both lie on
// their anchors becomes straight.
void StraightenFlatSegments(document::CPathShape& path);
// The Edit command To Curves for a single shape symbol: its shape becomes paths (in its own
// coordinates) as one undo step "&Undo Convert To Curves". 0 when it does not apply.
int16_t ConvertShapeToCurves(framework::CToolView* view);

}  // namespace tools
