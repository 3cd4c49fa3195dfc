// Commands that move or rebuild the selected symbols without changing their order: the
// alignment and distribution shortcuts (ids 537 to 565), Reset Transform (535), the
// translation of the selection that the placing tools use, and the flip and rotate keys
// (F7 340, Shift+F7 341, F8 354, Shift+F8 358) with the transformation history that Repeat
// Last reads.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/transformsteps.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "geometry/transform.h"

namespace document {
class CSelection;
class CViewRecord;
}  // namespace document

namespace app {

enum : uint16_t {
  EDIT_RESET_TRANSFORM = 535,
  EDIT_CONVERT_TO_CURVES = 536,
  EDIT_ALIGN_FIRST = 537,
  EDIT_ALIGN_GRID = 555,
  EDIT_ALIGN_LAST = 565,
};

enum : uint16_t {
  QUICK_FLIP_HORIZONTAL = 340,
  QUICK_FLIP_VERTICAL = 341,
  QUICK_ROTATE = 354,
  QUICK_ROTATE_BACK = 358,
};

// The marks suspended and the current tool's feedback put away around a transformation or
// another change of the selected symbols, and back at the end of the scope.
class CTransformBracket {
 public:
  CTransformBracket(document::CViewRecord& view, int16_t feedbackFlag);
  ~CTransformBracket();
  CTransformBracket(const CTransformBracket&) = delete;
  CTransformBracket& operator=(const CTransformBracket&) = delete;

 private:
  document::CViewRecord& m_view;
  framework::CToolBase* m_tool;
  int16_t m_flag;
  document::CSelection* m_marks = nullptr;
};

// The alignment code of a command id: id - 512 (25 to 53).
inline int16_t AlignmentCode(uint16_t id) {
  return int16_t(id - 512);
}
// Whether the alignment command is enabled with count symbols selected: those against each
// other (537-544, 553) need two, those against the page one; the ids without a use none.
bool AlignmentEnabled(uint16_t id, uint32_t count);

// Moves the selected symbols by the code's offsets (the caller records the geometry and
// brackets the edit); the view's transform-changed mark is set.
void AlignSelection(document::CViewRecord& view, int16_t code);
// Snaps every selected symbol's top-left corner to the nearest line of the rulers' grid.
void AlignSelectionToGrid(document::CViewRecord& view);
// Every selected symbol loses its moves, scales, flips, rotations and skews.
void ResetSelectionTransforms(document::CViewRecord& view);

// Convert To Curves (536): enabled for one selected symbol that is a shape symbol whose
// shape is not a path or that carries a transform, or a dimension. The shape becomes a path
// in place, its transform taken into the path; a dimension is replaced by the picture that
// draws like it. 0 when nothing could be converted (the symbol stays).
bool CanConvertSelectionToCurves(document::CSelection& selection);
int16_t ConvertSelectionToCurves(document::CViewRecord& view);

// Composes the transform after every selected symbol's own (each made private first) and
// repaints the old and the new area.
void ApplyTransformToSelection(document::CViewRecord& view,
                               const geometry::TransformRecord& transform);
// Moves the selection by (dx, dy).
void OffsetSelection(document::CViewRecord& view, int32_t dx, int32_t dy);
// Copies of the selected symbols, moved by (dx, dy), go on top of the view's current layer
// and become the selection, as one undo step "Undo Duplicate". 0 with nothing selected or
// when memory ran out (the copies made so far stay, with their undo).
int16_t DuplicateSelection(document::CViewRecord& view, int32_t dx, int32_t dy);
// Moves the selection so that the centre of its bounds lies at the device point of the view,
// or at the centre of the view's client area without one; nothing for empty bounds.
void CentreSelection(document::CViewRecord& view, const geometry::PointL* devicePoint);

// The view's transform-changed mark.
void MarkTransformChanged(document::CViewRecord& view);

// The F8 rotation step of the preferences, tenths of a degree (0: free rotation).
int16_t RotationStepPreference();
// The rotation constraint of the handles, the manual rotation increment of the preferences
// (0: none).
int16_t RotationConstraintPreference();
// The last transformations, for Repeat Last: the kept steps of the Transform dialog.
std::vector<dialogs::TransformStep>& TransformationHistory();
// The history is locked while the Transform dialog is open with a step in progress (the
// dialog's chain is built over the list then): nothing is added to it or taken from it.
bool TransformationHistoryLocked();
// Appends a rotation by angle (tenths) about the origin point to the history; null when
// the history is locked or there is no memory for it.
dialogs::TransformStep* AppendRotationToHistory(int16_t angle, int16_t origin,
                                                std::vector<dialogs::TransformStep>& history);
// The end of a resize drag: the transform (a scale that takes oldRect to newRect) applied to
// the selection as one step "Undo Transformation", inside a mark suspension with the tool's
// feedback off (feedbackFlag goes to the tool's SuspendFeedback), and the scale added to the
// history for Repeat Last (percentages about the side or corner that stays).
void ApplyResizeTransform(document::CViewRecord& view, framework::CToolBase* tool,
                          const geometry::TransformRecord& transform,
                          const geometry::BoundsL& oldRect, const geometry::BoundsL& newRect,
                          int16_t feedbackFlag);

// The tools that take no flip or rotate shortcut (F7, Shift+F7, F8, Shift+F8) while they
// are current: the tools that edit text or points of a symbol, and those that pick points
// for a dialog. The program's tools join when they are installed.
void RefuseQuickTransforms(const framework::CToolBase* tool, bool refuse);
bool RefusesQuickTransforms(const framework::CToolBase* tool);

// F8 and Shift+F8 with the rotate tool current: a rotation by the step about the tool's
// pivot. 1.
int16_t RotateSelectionByStep(document::CViewRecord& view, bool reverse, geometry::PointL pivot);

// The tool (the Rotate/Skew tool) while whose turn F8 and Shift+F8 rotate about the pivot by
// RotateSelectionByStep; the program's tools set it, null for none.
void SetRotateTool(const framework::CToolBase* tool);
// The rotate tool's pivot into out when its rotation centre is shown (the app table's
// rotatePivot); false (out untouched) otherwise.
bool RotationPivot(geometry::PointL& out);

// The global object of ids 340, 341, 354 and 358.
class CQuickTransformCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace app
