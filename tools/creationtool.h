// The drag machine of the shape creation tools. A press that moves begins a creation drag: an
// undo group opens, the rubber band is drawn in XOR and follows the pointer (snapped onto the
// path being built, held to 15 degrees while the constraint is on), and the release builds the
// shape and inserts it as one undo step. A drag that never leaves the mark around its start
// builds nothing. Tools whose shapes take several drags or clicks keep a shape in progress
// between them; Escape, a click or the release of the tool finishes it, a cancel during a drag
// discards it.
#pragma once

#include <cstdint>

#include "app/editcommands.h"
#include "foundation/statecontext.h"
#include "framework/toolcontexts.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/marklist.h"
#include "tools/shapeedit.h"
#include "tools/tool.h"

namespace document {
class CShape;
class CSelection;
class CSymbol;
}  // namespace document

namespace tools {

// The undo text of an added shape ("&Undo Add").
inline constexpr uint16_t kUndoAddTextId = 24576;

// The commands the creation tools answer themselves besides the edit commands of
// app/editcommands.h.
enum : uint16_t {
  CMD_ROUNDED_CORNERS = 1031,
  CMD_STAR = 1032,
};

// The creation options, the corner options and the star options (framework/toolcontexts.h):
// the ribbons below the tools show them too.
using framework::CShapeOptionsContext;
using framework::ShapeOptionsContext;

// The four creation options: a tool's option bits name the ones that apply to it.
enum CreationOption : uint8_t {
  CREATION_ANGLE = 0,   // held to steps of 15 degrees (Ctrl)
  CREATION_SQUARE = 1,  // equal extents (Ctrl)
  CREATION_SIDE = 2,    // the tool's side or direction choice (Shift)
  CREATION_CENTRE = 3,  // drawn from the centre (Shift)
};
inline constexpr uint8_t OptionBit(CreationOption option) {
  return static_cast<uint8_t>(1u << option);
}
// The option's two bits of the creation options word.
uint16_t CreationOptionBits(CreationOption option);
// The option's state: on, and applying to the current tool.
bool CreationOptionOn(CreationOption option);
// The rounding value of new rectangles: twice the corner radius while corners are rounded,
// else 0.
int32_t CornerRounding();

// Whether the tools may move the pointer themselves (onto the start and end of a drag).
void SetCursorPositioning(bool on);
bool CursorPositioning();

class CCreationTool;
void ActivateCreationTool(CCreationTool* tool, HWND window);

class CCreationTool : public CTool {
 public:
  // optionBits: which of the four creation options (angle, square, side, centre) apply.
  explicit CCreationTool(uint8_t optionBits = 0, framework::CToolOwner* owner = nullptr);
  ~CCreationTool() override;

  // The operations of the tool with their creation meaning.
  void OnCancel() override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnModifierChanged(int16_t key) override;
  void OnViewRepaint(framework::CToolView* view) override;
  void Release() override;
  void Activate(HWND window) override;
  // The selection context: with no shape in progress the edit record follows the selection.
  // The active-view context: with a drawing active and no shape in progress or drag running,
  // the record is the active one again and starts over from the new view's selection.
  void OnToolContextChanged(foundation::CStateContext* context) override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The drawing tools' cursor: after the common lookup, the symbol-snap cursor and the control
  // mark cursor give way to the tool's own variants of them, and off anything hit the tool's
  // own cursor shows; a holder without a handle leaves the common cursor, and where that is the
  // plain pointer the cursor of the tool's mode shows.
  HCURSOR GetCursor() override;

  // The tool's cursors (loaded by whoever gives it them, destroyed with the tool).
  graphics::CursorHolder& OwnCursor() { return m_cursors[0]; }
  graphics::CursorHolder& SnapCursor() { return m_cursors[1]; }
  graphics::CursorHolder& ControlMarkCursor() { return m_cursors[2]; }
  // The cursor entry of the tool's mode (set when it is activated in a mode; null: none).
  void SetCursorEntry(graphics::CursorHolder* entry) { m_cursorEntry = entry; }
  graphics::CursorHolder* CursorEntry() const { return m_cursorEntry; }

  // The creation tool's own operations.
  // 1 for tools whose shape takes several drags or clicks.
  virtual int16_t BeginsMultiStep() { return 0; }
  // The finished shape of a single drag from the drag state; null builds nothing. The
  // transform starts as the identity and is applied to the new symbol.
  virtual document::CShape* BuildSymbol(geometry::TransformRecord& transform) {
    (void)transform;
    return nullptr;
  }
  // A drag begins while a shape is in progress or on an open path end; nonzero continues it.
  virtual int16_t ContinueShape(int16_t& keepOrigin) {
    (void)keepOrigin;
    return 0;
  }
  virtual void OffsetPending(geometry::PointL delta) { (void)delta; }
  // The rubber band of a drag while a shape is in progress: the record's pending segment.
  virtual void DrawDragFeedback(int16_t phase);
  // The rubber band of a single drag, or of a shape in progress between drags.
  virtual void DrawIdleFeedback() {}
  virtual void EndMultiStep() {}
  virtual document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) {
    (void)transform;
    return nullptr;
  }
  // Whether releasing the button ends the shape.
  virtual int16_t IsStepFinal() { return 1; }
  // Reads (and, for a pressed key, toggles) the tool's creation options; the constraint
  // mode. Ctrl toggles the angle and square options the tool declares, Shift its side and
  // centre options; an option that does not apply is switched off, never on. The answer is
  // the state of the angle option (of the square option when Ctrl was pressed, or when the
  // tool has no angle option); a tool with neither is constrained while Ctrl is held.
  virtual int16_t ComputeConstraintMode(int16_t ctrl, int16_t shift);
  virtual void UpdateMultiStep() {}
  // A step's undo record has put the path, its indices and the tool's step flags back.
  virtual void OnStepRestored() {}
  // Whether the shape of a single drag goes into the one selected shape symbol in place of its
  // shape (built in that symbol's own space) instead of into a new symbol; the selection then
  // stays through the drag.
  virtual bool ShapeGoesIntoSelection() const { return false; }

  uint8_t OptionBits() const { return m_optionBits; }
  void SetOptionBits(uint8_t bits) { m_optionBits = static_cast<uint8_t>(bits & 0x0F); }
  uint16_t OptionValue() const { return m_optionValue; }
  void SetOptionValue(uint16_t value) { m_optionValue = value; }
  const void* ModeTable() const { return m_modeTable; }
  void SetModeTable(const void* table) { m_modeTable = table; }
  ShapeEditRecord* Record() const { return m_record; }
  int16_t Moved() const { return m_moved; }
  // Whether a drag of the tool runs.
  bool Dragging() const;

  // The steps of the machine, which the tools built on it call.
  void BeginCreationDrag();
  void ContinueCreationDrag();
  void FinishCreation();
  void EndCreationUndoGroup();
  // A click taken as a step of the shape: a drag that begins and ends at the clicked point.
  void TakeClickAsStep();
  // Whether the drag left the mark around its start (latched).
  int16_t HasLeftClickTolerance();
  // The rubber band in pen 0: the drag's while a shape is in progress, else the idle one.
  void DrawCreationFeedback(int16_t phase);
  // The tracker's point snapped onto the path end (else the tracked point), held to 15 degrees
  // while the constraint is on.
  geometry::PointL ComputeTrackedPoint();
  // A new shape symbol for the shape, inserted as one undo step and selected.
  void InsertCreatedShape(document::CShape* shape, const geometry::TransformRecord& transform);
  // The shape takes the place of the shape of the one selected shape symbol, and the transform
  // (when not the identity) applies to the symbol, as one undo step.
  void ReplaceSelectedShape(document::CShape* shape, const geometry::TransformRecord& transform);
  // The record from the single selected shape symbol, else reset; then the end-point marks.
  void SyncShapeEditRecord();
  // The global mark list gets the end points of the first open candidate path.
  void RebuildEndPointMarks();
  // The open candidate path with an end under the point: it becomes the path being extended
  // and the point moves onto the end; 0 when none.
  int16_t FindOpenPathEnd(geometry::PointL& point);

 private:
  friend void ActivateCreationTool(CCreationTool* tool, HWND window);
  graphics::CursorHolder m_cursors[3];
  uint8_t m_optionBits;
  uint16_t m_optionValue = 0;
  graphics::CursorHolder* m_cursorEntry = nullptr;
  const void* m_modeTable = nullptr;
  ShapeEditRecord* m_record;
  int16_t m_moved = 0;
  // The undo group the drag opened, and the view's default tool while the drag runs.
  bool m_groupOpen = false;
  framework::CToolBase* m_savedDefault = nullptr;
  bool m_defaultSaved = false;
};

// The activation every shape creation tool shares: SelectTool, the active window's edit
// record, the constraint mode, the tool's options published to the ribbons, the tool joined
// to the selection context (and told of it at once), and the tool as the last creation tool.
void ActivateCreationTool(CCreationTool* tool, HWND window);
// The tool stores its option bits and, in one change batch with the tool as sender, the
// creation options word marks every option the tool does not declare as not applying and
// every one it declares as applying; the options' states stay. The listeners are told even
// when the word is unchanged, since what follows the current tool has a new tool to follow.
void SetToolOptionBits(CCreationTool* tool, uint8_t optionBits);

// The commands of the creation tools; what they do not take goes to the tool base.
int16_t CreationToolHandleEvent(CCreationTool* tool, uint16_t id, uint16_t code, CWnd* control,
                                framework::CEventRouter* sender);

// One undo step that records the state of every selected symbol under the text id; with the
// history not recording, the document is only marked modified.
using app::RecordUndoBySymbolState;
// Adds the symbol to the view's current layer as one undo step under the text id, selects it
// when select is set, and marks the document modified. 0 when it could not be added.
int16_t ApplyOperationToOne(framework::CToolBase* target, document::CSymbol* symbol,
                            uint16_t textId, int16_t select);
// The drag's bounds and point relative to the page origin go to the rulers and the status
// line, its readout kind to the readout, and origin, current and bounds to the drag-geometry
// context.
void ShowTrackPosition(CTool* tool);
// Puts the pointer on the document point of the view, unless positioning is off, a button was
// just pressed or any input waits (looked at without taking it).
void MoveCursorToPoint(framework::CToolView* view, geometry::PointL point);
// The snapped point of the path end the pointer is on (the end it would close onto); 0 when
// the path is too short or the point is elsewhere.
int16_t SnapToPathEnd(geometry::PointL& point, const ShapeEditRecord& record);

// Between the steps of a shape whose next point follows the pointer without a button held:
// the hover goes to the tool's tracker as a press of the first button, with the Shift and
// Ctrl flags of the keys held. 0 (nothing done) without a view.
int16_t HoverAsPress(CTool* tool);

// The drag geometry the creation drag publishes: relative origin, current point and bounds,
// and whether a drag runs. Told only when a value changed.
class CDragGeometryContext : public foundation::CStateContext {
 public:
  geometry::PointL origin = {0, 0};
  geometry::PointL current = {0, 0};
  geometry::BoundsL bounds = {0, 0, 0, 0};
  int16_t dragRunning = 0;
};
CDragGeometryContext& DragGeometryContext();

}  // namespace tools
