/*
 * Selects, moves, duplicates and resizes symbols with the pointer. BeginSelectDrag decides from
 * the press whether the drag is a rubber band, a move or a handle drag. TrackSelectDrag turns each
 * pointer position into a box and a matrix and shows them, and FinishSelectDrag erases that
 * feedback before it changes the document. The shared drag state carries the points, the global
 * mark list carries the handles, and m_dragKind tells nearly every method whether a drag is
 * running. Feedback is erased by drawing it again, so the last matrix and box are kept.
 */
#include "tools/selecttool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "framework/rulersnap.h"
#include "framework/statusline.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "framework/trackposition.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/creationtool.h"
#include "tools/feedback.h"
#include "tools/ribboncommands.h"
#include "tools/runstate.h"
#include "tools/selectionhandles.h"

namespace tools {

using framework::GetDragState;
using framework::Tracking;
using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct SelectToolKept : framework::CStatePart {
  uint16_t selectOptions = 0;
  // The cursor shown while the Duplicate option is on, loaded when first shown.
  graphics::CursorHolder duplicateCursor{0, kDuplicateCursor};
  // Owned here: InstallSelectTool creates it and RemoveSelectTool deletes it.
  CSelectTool* programSelectTool = nullptr;
  foundation::CStateContext optionsContext;
};

SelectToolKept& Kept() {
  return RunState<SelectToolKept>(RunPart::kSelectTool);
}
// The outlines of a move or handle drag: the feedback line without interior, every part of a
// shape, and no outlines beyond this many symbols (the box alone then).
constexpr int16_t kOutlinePen = 6;
constexpr uint32_t kOutlineParts = 0x3FFF;
constexpr uint32_t kMostOutlines = 500;

// Callers add and subtract in 64 bits and narrow the result here, so that coordinates near the
// ends of the 32-bit range stop there instead of wrapping.
int32_t Clamp32(int64_t v) {
  return geometry::ClampToLong(v);
}

// Puts the edges in order for a box dragged up or to the left: left 80 and right 20 become 20 and
// 80.
BoundsL Normalised(const BoundsL& b) {
  return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
          std::max(b.top, b.bottom)};
}

// Equal edges pass, so a level or upright line with no height or width is still valid; only
// reversed edges fail.
bool BoundsValid(const BoundsL& b) {
  return b.left <= b.right && b.top <= b.bottom;
}

// The transformed box, normalised (exact for the scales and translations the tool makes).
BoundsL TransformBox(const BoundsL& b, const AffineMatrix& m) {
  // All four corners are mapped and their extremes taken, because a negative scale swaps the
  // edges: x from 0 to 100 scaled by -1 about 0 gives -100 to 0.
  PointL corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  geometry::TransformPoints(corners, 4, m);
  BoundsL out = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const PointL& p : corners) {
    out.left = std::min(out.left, p.x);
    out.top = std::min(out.top, p.y);
    out.right = std::max(out.right, p.x);
    out.bottom = std::max(out.bottom, p.y);
  }
  return out;
}

// A null selection counts as not idle, so callers leave it alone.
bool SelectionIdle(const document::CSelection* selection) {
  return selection && !selection->walking && !selection->enumerating;
}

const document::CLineShape* SingleSelectedLine(document::CSelection* selection) {
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  const document::CShape* shape = document::GetShapeOfShapeSymbol(document::GetFirst(*selection));
  if (!shape || shape->ShapeType() != document::SHAPE_LINE) return nullptr;
  return dynamic_cast<const document::CLineShape*>(shape);
}

// One scale of a resize: the new extent over the old, the old extent 0 leaving the axis as it
// is and a new extent of 0 kept at one unit, so that no symbol collapses onto a line.
double AxisScale(int64_t newExtent, int64_t oldExtent) {
  // The sign is kept, so a handle dragged past the fixed side mirrors: -50 over 100 gives -0.5. A
  // new extent of 0 over 200 becomes 1 over 200, or 0.005.
  if (oldExtent <= 0) return 1.0;
  if (newExtent == 0) newExtent = 1;
  return double(newExtent) / double(oldExtent);
}

}  // namespace

uint16_t SelectOptions() {
  return Kept().selectOptions;
}

foundation::CStateContext& SelectOptionsContext() {
  return Kept().optionsContext;
}

// Listeners are told only of a real change.
void SetSelectOptions(uint16_t options) {
  if (options == Kept().selectOptions) return;
  Kept().selectOptions = options;
  SelectOptionsContext().NotifyChange(nullptr);
}

// Fills the ids in the order current, pressed, dragging, idle, as ShowSelectHints reads them. When
// the result is false the array has not been written and must not be used.
bool SelectHintsFor(PointerPlace place, uint8_t glyph, uint16_t (&hints)[4]) {
  auto set = [&](uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    hints[0] = a, hints[1] = b, hints[2] = c, hints[3] = d;
    return true;
  };
  switch (place) {
    case PointerPlace::kRotationCentre:
      return set(31784, 31781, 31782, 31783);
    case PointerPlace::kSelection:
      return set(31788, 31785, 31786, 31787);
    case PointerPlace::kNothing: {
      // A tool may set its own first hint; the default id stands in only when that is 0.
      const uint16_t initial = framework::GetToolState().initialHintId;
      return set(initial ? initial : 31780, 31777, 31778, 31779);
    }
    case PointerPlace::kHandle:
      break;
  }
  switch (glyph) {
    case graphics::MARKGLYPH_END_POINT:
    case graphics::MARKGLYPH_HANDLE:
      return set(31792, 31789, 31790, 31791);
    case graphics::MARKGLYPH_ANCHOR:
      return set(31816, 31813, 31814, 31815);
    case graphics::MARKGLYPH_CONTROL:
      return set(31812, 31809, 31810, 31811);
    case graphics::MARKGLYPH_ROTATE_TL:
    case graphics::MARKGLYPH_ROTATE_TR:
    case graphics::MARKGLYPH_ROTATE_BR:
    case graphics::MARKGLYPH_ROTATE_BL:
      return set(31804, 31801, 31802, 31803);
    case graphics::MARKGLYPH_SKEW_H:
      return set(31796, 31793, 31794, 31795);
    case graphics::MARKGLYPH_SKEW_V:
      return set(31800, 31797, 31798, 31799);
    case graphics::MARKGLYPH_GUIDE_H:
    case graphics::MARKGLYPH_GUIDE_V:
      return set(31808, 31805, 31806, 31807);
    default:
      return false;
  }
}

bool IsPointInSelectionBox(framework::CToolView*, PointL point, const BoundsL& box) {
  // The view maps document units to its pixels by a scale and a translation, which keeps
  // the order of the edges: the test in document units is the same.
  const BoundsL b = Normalised(box);
  // The edges belong to the box, so a press exactly on the border takes hold of the selection.
  return point.x >= b.left && point.x <= b.right && point.y >= b.top && point.y <= b.bottom;
}

// --- The tool ------------------------------------------------------------------------------

CSelectTool::CSelectTool() = default;

CSelectTool::~CSelectTool() = default;

void CSelectTool::Activate(HWND window) {
  framework::ToolState& state = framework::GetToolState();
  state.initialHintId = 31780;
  state.pressedHintId = 31777;
  state.draggingHintId = 31778;
  state.idleHintId = 31779;
  state.toolHelpId = kSelectHelpId;
  SelectTool(this, window);
  // Without Shift a rubber band replaces the selection, with Shift it adds to it.
  // OnModifierChanged keeps both flags current from here on.
  m_replaceSelection = m_noShift = !Tracking().shiftDown;
  m_dragKind = SELECTDRAG_NONE;
  if (View()) app::RefreshEditCommandState(*View());
  UpdateEditState();
  // No creation option applies while a selection tool is current: the ribbon shows all four
  // off (their states kept for the next creation tool, which sets its own).
  framework::CShapeOptionsContext& options = framework::ShapeOptionsContext();
  // Sets bits 1, 3, 5 and 7 and leaves the other bits as they are, so 0x05 becomes 0xAF. If they
  // were all set already, nobody is notified.
  const uint16_t blocked = uint16_t(options.creationOptions | 0xAA);
  if (blocked != options.creationOptions) {
    options.creationOptions = blocked;
    options.NotifyChange(this);
  }
  framework::SetModeText(
      &framework::GetStatusLine(),
      (Kept().selectOptions & SELECTOPTION_DUPLICATE) ? MODE_DUPLICATE : MODE_SELECT);
}

void CSelectTool::Release() {
  // The handles are cleared through the view's context, so this comes before ReleaseRibbonTool.
  // Resetting the list kind as well keeps LineSet from answering for handles that are gone.
  if (framework::CToolView* view = View()) {
    view->SetDefaultTool(this);
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, view->context, 1);
    marks.Clear();
    marks.SetListKind(0);
  }
  ReleaseRibbonTool(this);
}

namespace {

constexpr uint16_t kApplyRange = 768 + 10;
constexpr uint16_t kApplySize = 768 + 11;
constexpr uint16_t kApplyPosition = 768 + 15;

// The matrix that takes the box onto the published target (a move alone for a position), whose
// points are measured from the ruler origin; false when the box has no area to scale or
// nothing would change.
bool CoordinatesMatrix(uint16_t id, const BoundsL& box, PointL origin, AffineMatrix& m) {
  const framework::CPositionContext& given = framework::PositionContext();
  m = geometry::kIdentityMatrix;
  if (id == kApplyPosition) {
    // The target is given from the ruler origin, the box in document units: a target of 100 with
    // the origin at 50 and the box's left at 120 gives a move of 30.
    m.dx = double(given.point.x) + origin.x - box.left;
    m.dy = double(given.point.y) + origin.y - box.top;
    return m.dx != 0 || m.dy != 0;
  }
  BoundsL target{Clamp32(int64_t{given.rect.left} + origin.x),
                 Clamp32(int64_t{given.rect.top} + origin.y),
                 Clamp32(int64_t{given.rect.right} + origin.x),
                 Clamp32(int64_t{given.rect.bottom} + origin.y)};
  // A range may be entered from either end; ordering it here means that it never mirrors the
  // selection.
  if (target.left > target.right) std::swap(target.left, target.right);
  if (target.top > target.bottom) std::swap(target.top, target.bottom);
  const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
  const double tw = double(target.right) - target.left, th = double(target.bottom) - target.top;
  // Every extent must be above 0, as the old ones are divisors and a target of 0 would flatten the
  // selection. Written with a negation, the test also turns away values that are not numbers.
  if (!(w > 0) || !(h > 0) || !(tw > 0) || !(th > 0)) return false;
  m.m11 = tw / w;
  m.m22 = th / h;
  // The move is found after the scale. A box from 100 to 300 taken to 0 to 100 has scale 0.5 and
  // move 0 - 100 * 0.5 = -50, so 100 lands on 0 and 300 on 100.
  m.dx = target.left - box.left * m.m11;
  m.dy = target.top - box.top * m.m22;
  return !geometry::IsIdentityMatrix(m);
}

}  // namespace

// Answers the three coordinate commands itself and passes the rest on. For those commands 1 means
// available or dealt with, even if nothing had to change, and 0 means not available, as with an
// empty selection or during a drag.
int16_t CSelectTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  if (id == kApplyRange || id == kApplySize || id == kApplyPosition) {
    framework::CToolView* view = View();
    // A line takes the two points as its ends.
    if (id != kApplyPosition && view && document::CountSelected(view->selection) == 1 && LineSet())
      return HandleRibbonToolEvent(this, id, code, control, sender);
    if (!view || document::CountSelected(view->selection) == 0) return 0;
    if (code == framework::EVT_QUERY) return 1;
    if (code != framework::EVT_EXECUTE || m_dragKind != SELECTDRAG_NONE) return 0;
    view->selection.Commit();
    geometry::TransformRecord transform;
    if (!BoundsValid(view->selection.selBounds) ||
        !CoordinatesMatrix(id, view->selection.selBounds, view->PageOrigin(), transform.matrix))
      return 1;
    // Marks and feedback are suspended around the change and resumed in the opposite order. The
    // undo record comes before the transformation, since it has to hold the geometry as it was.
    document::CSelection* held = view->SuspendSelectionMarks();
    SuspendFeedback(0);
    app::RecordUndoByGeometry(view->selection, document::UNDO_TRANSFORMATION);
    app::ApplyTransformToSelection(*view, transform);
    app::MarkTransformChanged(*view);
    ResumeFeedback(0);
    view->ResumeSelectionMarks(held);
    foundation::SelectionStateContext().NotifyChange(nullptr);
    return 1;
  }
  // The ribbon tools' commands and the edit commands, as the view's tool before it answered
  // them: every other command is off while the tool is current.
  return HandleRibbonToolEvent(this, id, code, control, sender);
}

// Answers for the handles now in the shared list, not for the selection itself, so it is only as
// fresh as the last RefreshHandles.
bool CSelectTool::LineSet() const {
  return framework::GlobalMarkList().ListKind() == HANDLES_LINE;
}

void CSelectTool::RefreshHandles() {
  framework::CToolView* view = View();
  if (!view || view->SelectedTool() != this) return;
  graphics::CMarkList& marks = framework::GlobalMarkList();
  graphics::CMarkListGuard guard(marks, view->context, 1);
  // The list is emptied and its kind reset before the checks below, so each early return leaves no
  // handles rather than those of an earlier selection.
  marks.Clear();
  marks.SetListKind(0);
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED |
                                       framework::MARKLIST_TOOL_SHOWN));
  document::CSelection* selection = Selection();
  if (!selection || document::CountSelected(*selection) == 0) return;
  // Bounds that hold nothing (a symbol collapsed to no area, or inverted) get no handles.
  if (!BoundsValid(selection->selBounds)) return;
  SetSelectionHandles(SingleSelectedLine(selection) ? HANDLES_LINE : HANDLES_BOX, this, marks);
}

void CSelectTool::SetMarksSuppressed(bool suppressed) {
  if (suppressed == m_marksSuppressed) return;
  m_marksSuppressed = suppressed;
  // While suppressed the handles of the selection before an adding rubber band cannot be
  // grabbed, so that the next Shift drag from one of them is a rubber band again.
  graphics::CMarkList& marks = framework::GlobalMarkList();
  // Only the hit testing flag changes; the marks themselves stay in the list, and UpdateEditState
  // lifts the suppression again.
  const uint16_t flags = marks.Flags();
  marks.SetFlags(suppressed ? uint16_t(flags & ~graphics::MARKLIST_HIT_TESTING)
                            : uint16_t(flags | graphics::MARKLIST_HIT_TESTING));
}

void CSelectTool::UpdateEditState() {
  SetMarksSuppressed(false);
  CTool::UpdateEditState();
  document::CSelection* selection = Selection();
  const bool any = selection && document::CountSelected(*selection) > 0;
  SetReadoutOption(any ? 0 : 1);
  // During a drag the handles and the shared drag state belong to the drag. Writing the
  // selection's corners into them here would move its fixed point.
  if (m_dragKind != SELECTDRAG_NONE) return;
  RefreshHandles();
  if (!any) return;
  framework::DragState& drag = GetDragState();
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  // A line is reported from its first end to its second, so these bounds can be reversed; a box
  // always runs from top left to bottom right.
  if (LineSet() && marks.Count() == 2) {
    drag.origin = marks.Position(0);
    drag.current = marks.Position(1);
    drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  } else {
    drag.bounds = selection->selBounds;
    drag.origin = {drag.bounds.left, drag.bounds.top};
    drag.current = {drag.bounds.right, drag.bounds.bottom};
  }
  // The status line's fields follow the selection as a drag from its first corner (or end)
  // to the other would show it, from the page origin. The pointer's own marks (crosshair,
  // rulers) stay where the pointer is.
  const framework::CToolView* view = View();
  const PointL first = framework::FromPageOrigin({drag.bounds.left, drag.bounds.top}, view);
  const PointL second = framework::FromPageOrigin({drag.bounds.right, drag.bounds.bottom}, view);
  framework::PublishTrackPosition(framework::FromPageOrigin(drag.current, view),
                                  {first.x, first.y, second.x, second.y}, nullptr);
}

// --- Cursor and hints ----------------------------------------------------------------------

void ShowSelectHints(framework::CToolBase* tool, bool onCentre, HCURSOR& cursor) {
  framework::ToolState& state = framework::GetToolState();
  const framework::GuideHitState& hit = framework::GetGuideHitState();
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  const PointL p = Tracking().trackPoint.document;
  const document::CSelection* selection = tool->Selection();
  // The first match wins: the rotation centre, then a handle, then the inside of the selection. A
  // handle that lies on the selection's border therefore gets the handle's hints.
  PointerPlace place = PointerPlace::kNothing;
  uint8_t glyph = 0;
  if (onCentre) {
    place = PointerPlace::kRotationCentre;
    if (HCURSOR centre = graphics::PointerCursors().centre) cursor = centre;
  } else if (hit.markIndex >= 0 && hit.markIndex < int16_t(marks.Count())) {
    place = PointerPlace::kHandle;
    glyph = graphics::MarkGlyph(marks.Kind(uint16_t(hit.markIndex)));
  } else if (selection && document::CountSelected(*selection) > 0 &&
             BoundsValid(selection->selBounds) &&
             IsPointInSelectionBox(tool->View(), p, selection->selBounds)) {
    place = PointerPlace::kSelection;
    if (HCURSOR move = graphics::PointerCursors().move) cursor = move;
  }
  uint16_t hints[4];
  // For a glyph without hints of its own the ids from before stay in place.
  if (!SelectHintsFor(place, glyph, hints)) return;
  state.currentHintId = hints[0];
  state.pressedHintId = hints[1];
  state.draggingHintId = hints[2];
  state.idleHintId = hints[3];
  if (state.showHint) state.showHint(state.currentHintId);
}

// A cursor that could not be loaded stays null and is tried again on the next call; callers then
// keep the cursor they have.
HCURSOR DuplicateCursor() {
  if (!Kept().duplicateCursor.handle) graphics::LoadCursorHandle(Kept().duplicateCursor);
  return Kept().duplicateCursor.handle;
}

// Does more than choose a cursor: during a move it also snaps drag.tracked to the grid, which
// TrackSelectDrag then reads. The hints are refreshed only while no drag is on.
HCURSOR CSelectTool::GetCursor() {
  HCURSOR cursor = CTool::GetCursor();
  const bool duplicate = (Kept().selectOptions & SELECTOPTION_DUPLICATE) != 0;
  if (!HasInputFlag(framework::INPUT_DRAGGING)) {
    ShowSelectHints(this, false, cursor);
    if (duplicate)
      if (HCURSOR copies = DuplicateCursor()) cursor = copies;
    return cursor;
  }
  if (duplicate)
    if (HCURSOR copies = DuplicateCursor()) cursor = copies;
  if (m_dragKind == SELECTDRAG_MOVE) SnapMovedBoxToGrid(View(), m_startBounds);
  return cursor;
}

void SnapMovedBoxToGrid(framework::CToolView* view, const BoundsL& start) {
  // With the guides' box switch a move snaps the moved selection's corner, not the pointer.
  if (!view || !(framework::GuideSettings().flags & framework::GUIDEFLAG_KEY_1052) ||
      !framework::GetRulerGridSettings().snapToRulers)
    return;
  framework::DragState& drag = GetDragState();
  const PointL raw = Tracking().trackPoint.document;
  // The distance from the box's corner to the grabbed point is taken off before snapping and added
  // back after. With the corner at 100, the grab at 130 and the pointer at 178, the corner would
  // be at 148; snapped to 150, it gives a tracked point of 180.
  const int64_t ox = int64_t{drag.origin.x} - start.left;
  const int64_t oy = int64_t{drag.origin.y} - start.top;
  const PointL corner =
      framework::SnapToRulerGrid({Clamp32(raw.x - ox), Clamp32(raw.y - oy)}, view->PageOrigin());
  drag.tracked = {Clamp32(corner.x + ox), Clamp32(corner.y + oy)};
}

PointL ConstrainedDragPoint() {
  const framework::DragState& drag = GetDragState();
  // The angle is measured from the drag's origin, so Ctrl holds a move to the steps around the
  // point where it began.
  return Tracking().ctrlDown ? ConstrainToAngleStep(drag.origin, drag.tracked) : drag.tracked;
}

// --- The drag ------------------------------------------------------------------------------

void CSelectTool::OnDrag(int16_t phase) {
  switch (phase) {
    case framework::DRAG_BEGIN:
      // Without a view or selection m_dragKind stays at none, and the later phases of the drag do
      // nothing.
      if (View() && Selection()) BeginSelectDrag();
      break;
    case framework::DRAG_MOVE:
      if (m_dragKind != SELECTDRAG_NONE) TrackSelectDrag(false);
      break;
    case framework::DRAG_END:
      if (m_dragKind != SELECTDRAG_NONE) FinishSelectDrag();
      break;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CSelectTool::BeginSelectDrag() {
  framework::DragState& drag = GetDragState();
  document::CSelection& selection = *Selection();
  if (!selection.changed) selection.Commit();
  const bool any = document::CountSelected(selection) > 0 && BoundsValid(selection.selBounds);
  // The box at the press stays fixed for the whole drag: moves and resizes are worked out from it
  // each time, so rounding does not build up. All zeros stand for no usable selection.
  m_startBounds = any ? selection.selBounds : BoundsL{0, 0, 0, 0};
  drag.bounds = m_startBounds;
  const PointL p = Tracking().trackPoint.document;
  drag.origin = drag.current = p;
  m_savedReadout = ReadoutKind();
  m_grabbedHandle = 0;
  m_firstHandleGrabbed = false;
  // A rubber band is the default; only a press on a handle or inside the selection box changes it.
  m_dragKind = SELECTDRAG_RUBBER_BAND;
  graphics::CMarkList& marks = framework::GlobalMarkList();
  // The handles catch the press at the size this view shows them.
  if (View() && View()->context) graphics::SetGlyphUnit(*View()->context);
  const int32_t hit = (marks.Flags() & framework::MARKLIST_TOOL_SHOWN) && marks.Count() > 0
                          ? marks.HitTest(-1, {p.x, p.y, p.x, p.y}, -1)
                          : -1;
  if (hit < 0) {
    // Handles are tested before the box, so a handle on the border resizes and the rest of the box
    // moves.
    if (any && IsPointInSelectionBox(View(), p, m_startBounds)) m_dragKind = SELECTDRAG_MOVE;
  } else {
    const uint16_t kind = marks.Kind(uint16_t(hit));
    const uint8_t glyph = graphics::MarkGlyph(kind);
    const uint16_t count = marks.Count();
    // The range test relies on the four rotate glyphs having consecutive values from top left to
    // bottom left.
    if (glyph >= graphics::MARKGLYPH_ROTATE_TL && glyph <= graphics::MARKGLYPH_ROTATE_BL) {
      m_dragKind = SELECTDRAG_HANDLE;
      drag.origin = drag.current = marks.Position(uint16_t(hit));
    } else if (glyph == graphics::MARKGLYPH_HANDLE || glyph == graphics::MARKGLYPH_SKEW_H ||
               glyph == graphics::MARKGLYPH_SKEW_V) {
      m_dragKind = SELECTDRAG_HANDLE;
      drag.current = marks.Position(uint16_t(hit));
      // The fixed point is the handle halfway round the list. Of eight handles, number 1 is held
      // by (4 + 1) % 8 = 5 and number 6 by (4 + 6) % 8 = 2; of a line's two, each is held by the
      // other.
      drag.origin = marks.Position(uint16_t((count / 2 + hit) % count));
      if (LineSet()) {
        drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
        // Remembered so that the line keeps its direction whichever end is dragged.
        m_firstHandleGrabbed = hit == 0;
      }
    }
    if (m_dragKind == SELECTDRAG_HANDLE) m_grabbedHandle = kind;
  }
  // The pointer goes to the exact point of the handle, so a press slightly off its centre does not
  // shift the result.
  MoveCursorToPoint(View(), drag.current);
  // No handle catches the pointer while it drags.
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
  m_feedbackDrawn = false;
  m_lastMatrix = geometry::kIdentityMatrix;
  // Taken before the toggle below, which can change the options when Shift is already down.
  m_optionsAtStart = Kept().selectOptions;
  // The first drawing uses the identity matrix, so the outlines start where the symbols are.
  DrawSelectFeedback(&geometry::kIdentityMatrix, drag.bounds, true);
  if (Tracking().shiftDown) ToggleDuplicateOption();
}

// Works out the preview for the current point. Forced skips the test for an unmoved pointer, for
// when a modifier key alone changes the result.
void CSelectTool::TrackSelectDrag(bool forced) {
  framework::DragState& drag = GetDragState();
  // Handle drags take the raw point, because ComputeHandleTransform gives Ctrl its own meaning for
  // lines and for corners.
  const PointL p = m_dragKind != SELECTDRAG_HANDLE ? ConstrainedDragPoint() : drag.tracked;
  if (!forced && p == drag.current) return;
  drag.current = p;
  AffineMatrix m = geometry::kIdentityMatrix;
  switch (m_dragKind) {
    case SELECTDRAG_RUBBER_BAND:
      ConstrainDragRect(drag.bounds, drag.origin.x, drag.origin.y, p.x, p.y, 0, 0);
      break;
    case SELECTDRAG_MOVE: {
      const int64_t dx = int64_t{p.x} - drag.origin.x, dy = int64_t{p.y} - drag.origin.y;
      drag.bounds = {Clamp32(m_startBounds.left + dx), Clamp32(m_startBounds.top + dy),
                     Clamp32(m_startBounds.right + dx), Clamp32(m_startBounds.bottom + dy)};
      // Taken from the box after clamping, so that the outlines and the status fields show the
      // same move.
      m.dx = double(drag.bounds.left) - m_startBounds.left;
      m.dy = double(drag.bounds.top) - m_startBounds.top;
      break;
    }
    case SELECTDRAG_CENTRE:
      drag.bounds = {p.x, p.y, p.x, p.y};
      break;
    case SELECTDRAG_HANDLE: {
      geometry::TransformRecord t;
      // Passing false only computes the box; the document is not touched until the drag ends.
      drag.bounds = ComputeHandleTransform(t, false);
      m = t.matrix;
      geometry::FreeTransformExtras(t.warps);
      break;
    }
    default:
      return;
  }
  DrawSelectFeedback(&m, drag.bounds, true);
  ShowTrackPosition(this);
}

void CSelectTool::FinishSelectDrag() {
  // The pointer may have moved since the last move phase, so its final place is taken first.
  TrackSelectDrag(false);
  framework::CSelectionContext& context = framework::SelectionContext();
  // Notices of the selection context are gathered until EndBatch, which is the last step, after
  // the handles have been brought up to date.
  foundation::CStateContext::BatchToken token = context.BeginBatch();
  // The feedback goes before the document changes, because it can only be erased by the same
  // drawing over the same picture.
  DrawSelectFeedback(nullptr, {}, false);
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | framework::MARKLIST_TOOL_SHOWN));
  framework::CToolView* view = View();
  // Copied because EndDrag resets m_dragKind and the kind is still needed after it.
  const int16_t kind = m_dragKind;
  if (view) {
    switch (kind) {
      case SELECTDRAG_RUBBER_BAND: {
        document::CSelection* held = view->SuspendSelectionMarks();
        app::SelectInsideRectangle(*view, Normalised(GetDragState().bounds),
                                   m_replaceSelection ? 1 : 0);
        view->ResumeSelectionMarks(held);
        break;
      }
      case SELECTDRAG_HANDLE: {
        geometry::TransformRecord t;
        ComputeHandleTransform(t, true);
        geometry::FreeTransformExtras(t.warps);
        break;
      }
      case SELECTDRAG_MOVE:
        FinishMove();
        break;
      default:
        break;
    }
  }
  // The Duplicate option is back as it was, Shift still held.
  if (Tracking().shiftDown) ToggleDuplicateOption();
  // Comes after the toggle, which acts only while m_dragKind is a move, and before
  // UpdateEditState, which leaves the handles alone while a drag is on.
  EndDrag();
  // A band that added to the selection leaves the handles alone until Shift is let go;
  // meanwhile they cannot be grabbed.
  if (kind == SELECTDRAG_RUBBER_BAND && !m_replaceSelection && Selection() &&
      SelectionIdle(Selection())) {
    SetMarksSuppressed(true);
  } else {
    UpdateEditState();
  }
  foundation::SelectionStateContext().NotifyChange(nullptr);
  context.EndBatch(token, nullptr);
}

void CSelectTool::EndDrag() {
  // A saved kind of -1 means that there is none to put back, so a second call does no harm.
  if (m_savedReadout >= 0) SetReadoutKind(m_savedReadout);
  m_savedReadout = -1;
  m_dragKind = SELECTDRAG_NONE;
}

void CSelectTool::FinishMove() {
  framework::CToolView* view = View();
  const BoundsL& b = GetDragState().bounds;
  const bool duplicate = (Kept().selectOptions & SELECTOPTION_DUPLICATE) != 0;
  // A plain move that ends where it began does nothing and leaves no undo step. With Duplicate on,
  // the copy is made even at distance 0 and lies on the original.
  if (!duplicate && b == m_startBounds) return;
  const int32_t dx = Clamp32(int64_t{b.left} - m_startBounds.left);
  const int32_t dy = Clamp32(int64_t{b.top} - m_startBounds.top);
  document::CSelection* held = view->SuspendSelectionMarks();
  // The same argument must go to ResumeFeedback below, so the option is read once and kept.
  SuspendFeedback(duplicate ? 1 : 0);
  if (duplicate) {
    app::DuplicateSelection(*view, dx, dy);
  } else {
    // Recorded before the offset, while the symbols still have their old geometry.
    app::RecordUndoByGeometry(view->selection, document::UNDO_TRANSFORMATION);
    app::OffsetSelection(*view, dx, dy);
  }
  ResumeFeedback(duplicate ? 1 : 0);
  view->ResumeSelectionMarks(held);
}

void CSelectTool::OnSecondDrag(int16_t phase) {
  if (phase != framework::DRAG_MOVE || m_dragKind == SELECTDRAG_NONE) return;
  if (m_dragKind == SELECTDRAG_MOVE || m_dragKind == SELECTDRAG_CENTRE) {
    TrackSelectDrag(false);
    return;
  }
  // The other button carries the whole rubber band or handle drag with the pointer.
  framework::DragState& drag = GetDragState();
  const PointL p = drag.tracked;
  const int64_t dx = int64_t{p.x} - drag.current.x, dy = int64_t{p.y} - drag.current.y;
  if (!dx && !dy) return;
  // Both ends move by the same step, so the band keeps its size. From {10, 10} to {60, 40}, a
  // pointer at {70, 45} gives a step of {10, 5} and a band from {20, 15} to {70, 45}.
  auto shift = [&](PointL& q) { q = {Clamp32(q.x + dx), Clamp32(q.y + dy)}; };
  shift(drag.current);
  shift(drag.origin);
  drag.bounds = {Clamp32(drag.bounds.left + dx), Clamp32(drag.bounds.top + dy),
                 Clamp32(drag.bounds.right + dx), Clamp32(drag.bounds.bottom + dy)};
  // The step is added to the matrix last drawn, so the preview moves without being computed again.
  AffineMatrix m = m_lastMatrix;
  m.dx += double(dx);
  m.dy += double(dy);
  DrawSelectFeedback(&m, drag.bounds, true);
  ShowTrackPosition(this);
}

void CSelectTool::OnCancel() {
  if (m_dragKind == SELECTDRAG_NONE) {
    // With no drag to end, only the handles and fields are refreshed, and not while the selection
    // is being walked.
    if (Selection() && SelectionIdle(Selection())) UpdateEditState();
    return;
  }
  // Must run while m_dragKind still names the drag, as it decides which shape is drawn over to
  // erase it.
  DrawSelectFeedback(nullptr, {}, false);
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | framework::MARKLIST_TOOL_SHOWN));
  // Nothing of the drag stays, the Duplicate option neither.
  SetSelectOptions(m_optionsAtStart);
  ToggleDuplicateOption();
  EndDrag();
}

void CSelectTool::OnModifierChanged(int16_t shift) {
  if (shift) {
    // Each press or release of Shift flips the option once, so during a move it follows the key.
    if (m_dragKind != SELECTDRAG_NONE) ToggleDuplicateOption();
    m_replaceSelection = m_noShift = !Tracking().shiftDown;
    // Letting go of Shift between drags makes the handles grabbable again after a band that added
    // to the selection.
    if (!Tracking().shiftDown && !HasInputFlag(framework::INPUT_PRESSED) && Selection() &&
        SelectionIdle(Selection()))
      UpdateEditState();
  }
  // Shift and Ctrl both change how a handle drag is computed, so it is done again though the
  // pointer has not moved.
  if (m_dragKind == SELECTDRAG_HANDLE) TrackSelectDrag(true);
}

// Flips the option only during a move, but refreshes the mode text for any drag. Because it is a
// toggle, each call needs a partner to bring the option back.
void CSelectTool::ToggleDuplicateOption() {
  if (m_dragKind == SELECTDRAG_MOVE)
    SetSelectOptions(Kept().selectOptions ^ SELECTOPTION_DUPLICATE);
  framework::SetModeText(
      &framework::GetStatusLine(),
      (Kept().selectOptions & SELECTOPTION_DUPLICATE) ? MODE_DUPLICATE : MODE_SELECT);
}

// --- Feedback ------------------------------------------------------------------------------

void CSelectTool::DrawSelectedOutlines(framework::CToolView* view, const AffineMatrix& m) {
  document::CSelection* selection = Selection();
  if (!view || !view->context || !selection) return;
  const uint32_t count = document::CountSelected(*selection);
  // Nothing is drawn for a very large selection, which keeps the drag quick; the box alone then
  // shows the movement.
  if (count == 0 || count > kMostOutlines) return;
  graphics::CRenderContext& ctx = *view->context;
  const int16_t rop = ctx.RasterOp();
  SelectFeedbackPen(view, kOutlinePen);
  // The drag's matrix is pushed first and each symbol's own inside it, so a shape goes through its
  // symbol into the document and from there to the dragged place. A push that fails must not be
  // popped.
  if (ctx.PushTransform(m)) {
    document::ForEachSelected(
        [&ctx](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
          if (shape && ctx.PushTransform(symbol->GetTransform().matrix)) {
            shape->Draw(ctx, kOutlineParts);
            ctx.PopTransform();
          }
          // Returning 1 goes on to the next symbol even if this one could not be drawn.
          return 1;
        },
        *selection);
    ctx.PopTransform();
  }
  ctx.SetRasterOp(rop);
}

// Erases what was drawn last, if anything, and then draws the new state. A null matrix or draw set
// to false erases only. Whatever drawOne reads, such as m_dragKind, m_startBounds and the handle
// kind, must not change between a drawing and its erasing.
void CSelectTool::DrawSelectFeedback(const AffineMatrix* matrix, const BoundsL& box, bool draw) {
  framework::CToolView* view = View();
  if (!view || !view->context) return;
  auto drawOne = [&](const AffineMatrix& m, const BoundsL& b) {
    switch (m_dragKind) {
      case SELECTDRAG_RUBBER_BAND: {
        const BoundsL r = Normalised(b);
        DrawShapeFeedback(view, nullptr, &r, 2);
        break;
      }
      case SELECTDRAG_CENTRE: {
        CFeedback mark;
        DrawFeedback(InitFeedback(mark, {b.left, b.top}, graphics::MARKGLYPH_CENTRE, 1),
                     *view->context);
        break;
      }
      default:
        if (m_dragKind == SELECTDRAG_HANDLE && LineSet()) {
          // For a line the box holds two ends rather than edges, so it is not put in order; doing
          // that would flip lines that rise to the right.
          const document::CLineShape line({b.left, b.top}, {b.right, b.bottom});
          DrawShapeFeedback(view, &line, nullptr, 2);
        } else {
          DrawSelectedOutlines(view, m);
          const BoundsL r = TransformBox(m_startBounds, m);
          DrawShapeFeedback(view, nullptr, &r, 3);
        }
        break;
    }
  };
  if (m_feedbackDrawn) {
    drawOne(m_lastMatrix, m_lastBox);
    m_feedbackDrawn = false;
  }
  if (!draw || !matrix) return;
  // Kept so that the next call can repeat exactly this drawing, even if the drag state has moved
  // on by then.
  m_lastMatrix = *matrix;
  m_lastBox = box;
  drawOne(m_lastMatrix, m_lastBox);
  m_feedbackDrawn = true;
}

void CSelectTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  // The handles by their glyphs.
  DrawHandleMarks(this, view, ctx, framework::GlobalMarkList());
}

void CSelectTool::OnViewRepaint(framework::CToolView* view) {
  // The repaint took the feedback off the screen: it is drawn again.
  if (view != View() || m_dragKind == SELECTDRAG_NONE || !m_feedbackDrawn) return;
  // With the flag still set, DrawSelectFeedback would first draw the old state to erase it and so
  // leave a stray copy on the fresh picture.
  m_feedbackDrawn = false;
  const AffineMatrix m = m_lastMatrix;
  DrawSelectFeedback(&m, m_lastBox, true);
}

// --- The handle transformation -------------------------------------------------------------

BoundsL CSelectTool::ComputeHandleTransform(geometry::TransformRecord& transform, bool apply) {
  framework::DragState& drag = GetDragState();
  transform.matrix = geometry::kIdentityMatrix;
  framework::CToolView* view = View();
  // A line is not scaled: its dragged end follows the pointer, the matrix stays the identity, and
  // the box returned holds the two ends and may be reversed.
  if (LineSet()) {
    PointL c = drag.current;
    if (Tracking().ctrlDown) c = ConstrainToAngleStep(drag.origin, c);
    drag.current = c;
    const BoundsL box = {drag.origin.x, drag.origin.y, c.x, c.y};
    if (apply && view) {
      // The fixed end and the moved end are put back in the line's own order, so dragging the
      // first end does not turn the line round.
      const PointL start = m_firstHandleGrabbed ? c : drag.origin;
      const PointL end = m_firstHandleGrabbed ? drag.origin : c;
      MoveLineEnds(*view, start, end);
    }
    return box;
  }
  // The kind shown before is put back by EndDrag.
  SetReadoutKind(kResizeReadoutKind);
  const BoundsL& b = m_startBounds;
  // The high byte of the handle's kind tells which sides it moves. An edge handle has sides on one
  // axis only, and the other axis keeps scale 1.
  const uint16_t sides = m_grabbedHandle & 0xFF00;
  const bool horizontal = (sides & (graphics::MARK_LEFT | graphics::MARK_RIGHT)) != 0;
  const bool vertical = (sides & (graphics::MARK_ABOVE | graphics::MARK_BELOW)) != 0;
  const PointL fixed = drag.origin;
  const PointL moved = drag.current;
  double sx = 1, sy = 1;
  if (horizontal) {
    // Measured outward from the fixed side. For a box from 100 to 300 the right handle at 400
    // gives 300 / 200 = 1.5; dragged across to 50 it gives -50 / 200 = -0.25, a mirrored box.
    const int64_t extent =
        (sides & graphics::MARK_RIGHT) ? int64_t{moved.x} - fixed.x : int64_t{fixed.x} - moved.x;
    sx = AxisScale(extent, int64_t{b.right} - b.left);
  }
  if (vertical) {
    const int64_t extent =
        (sides & graphics::MARK_BELOW) ? int64_t{moved.y} - fixed.y : int64_t{fixed.y} - moved.y;
    sy = AxisScale(extent, int64_t{b.bottom} - b.top);
  }
  // A corner keeps the proportions unless Shift or Control is held: the larger change wins.
  if (horizontal && vertical && !Tracking().shiftDown && !Tracking().ctrlDown && b.right > b.left &&
      b.bottom > b.top) {
    // The sizes are compared without their signs, and each axis keeps its own direction: scales of
    // 1.5 and -1.2 become 1.5 and -1.5.
    const double larger = std::max(std::fabs(sx), std::fabs(sy));
    sx = std::copysign(larger, sx);
    sy = std::copysign(larger, sy);
  }
  // Scaling about the opposite handle keeps that point in place while the grabbed side moves.
  geometry::ScaleMatrixAbout({double(fixed.x), double(fixed.y)}, sx, sy, transform.matrix);
  const BoundsL box = TransformBox(b, transform.matrix);
  if (!apply || !view) return box;
  const bool duplicate = (Kept().selectOptions & SELECTOPTION_DUPLICATE) != 0;
  // An unchanged box is left alone, unless Duplicate is on, when the resize still goes ahead.
  if (!duplicate && geometry::IsIdentityMatrix(transform.matrix)) return box;
  app::ApplyResizeTransform(*view, this, transform, b, box, 0);
  return box;
}

void CSelectTool::MoveLineEnds(framework::CToolView& view, PointL start, PointL end) {
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  // Ends that match the present handles need no change, so no empty undo step is made.
  if (marks.Count() == 2 && marks.Position(0) == start && marks.Position(1) == end) return;
  document::CSelection& selection = view.selection;
  if (!SingleSelectedLine(&selection)) return;
  document::CSelection* held = view.SuspendSelectionMarks();
  SuspendFeedback(0);
  document::CUndoManager* history = document::GetActiveHistory();
  // With no undo levels the change is still made, and the history is only told below that the
  // document was modified.
  const bool recording = history && history->MaxLevels() > 0;
  if (recording) {
    history->BeginUndoGroup();
    document::SetNextGroupNameId(document::UNDO_TRANSFORMATION);
  }
  document::EnumSelection(
      [&](document::CSelection& s, const document::CSymbol*) -> int16_t {
        // The change is made on the symbol returned here; without one, returning 0 ends the walk.
        document::CSymbol* own = document::ReplaceCurrentSymbol(s);
        if (!own) return 0;
        // The new ends in document units, without a transform: the exchange makes the change
        // and keeps what it replaced for Undo.
        document::CUndoLineGeometry record(own, start, end, geometry::TransformRecord{},
                                           document::UNDO_TRANSFORMATION);
        // Redo carries out the change, and the record goes into the history only after it has
        // succeeded.
        if (!record.Redo(&s)) return 0;
        if (recording) history->AddRecord(record);
        return 1;
      },
      selection);
  if (recording) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  } else if (history) {
    history->SetModified(1);
  }
  app::MarkTransformChanged(view);
  ResumeFeedback(0);
  view.ResumeSelectionMarks(held);
}

// --- The program's tool --------------------------------------------------------------------

CSelectTool* ProgramSelectTool() {
  return Kept().programSelectTool;
}

// False also means that the select tool is already in use, not only that the switch failed.
bool SwitchToSelectTool(framework::CToolView* view) {
  if (!view || !Kept().programSelectTool || view->SelectedTool() == Kept().programSelectTool)
    return false;
  return view->SetTool(Kept().programSelectTool, 0) != 0;
}

void InstallSelectTool() {
  // A second call keeps the existing tool, so views that already use it are not disturbed.
  if (Kept().programSelectTool) return;
  Kept().programSelectTool = new CSelectTool();
  app::SetDefaultViewTool(Kept().programSelectTool);
}

void RemoveSelectTool() {
  // Released even when no tool was installed, as the cursor is loaded separately from it.
  graphics::DestroyCursorHandle(Kept().duplicateCursor);
  if (!Kept().programSelectTool) return;
  // Every shared pointer to the tool is cleared, first the default and then the current one,
  // before the object is deleted, so nothing reaches it afterwards through them.
  app::SetDefaultViewTool(nullptr);
  framework::CToolBase* tool = Kept().programSelectTool;
  Kept().programSelectTool = nullptr;
  if (framework::GetCurrentTool() == tool) framework::SetCurrentTool(nullptr);
  delete tool;
}

}  // namespace tools
