/*
 * Turns presses, drags and clicks into single lines, three-point curves, polylines, polygons,
 * Beziers, splines and fitted freehand strokes. The tools that build a path step by step keep it
 * in their ShapeEditRecord: BeginsMultiStep starts it with two coincident points, ContinueShape
 * adds nodes, UpdateMultiStep moves the current one with the pointer and IsStepFinal says whether
 * the shape ends there. BuildMultiStepShape then makes a separate shape and EndMultiStep clears
 * the tool's state. The record's start, end and current indices have to follow every insertion,
 * and the closed bit belongs on the last node. Feedback is XOR, so it is erased before the path
 * changes. The freehand tool gathers its points in vectors of its own and fits curves to them at
 * the end.
 */
#include "tools/pathtools.h"

#include <algorithm>
#include <memory>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "geometry/fitting.h"
#include "geometry/flatten.h"
#include "geometry/nearest.h"
#include "geometry/path.h"
#include "graphics/rendercontext.h"
#include "tools/creationstep.h"
#include "tools/feedback.h"
#include "tools/lineadjust.h"
#include "tools/modetable.h"
#include "tools/shapetools.h"
#include "tools/toolcursors.h"

namespace tools {

using framework::GetDragState;
using framework::GetToolState;
using framework::Tracking;
using geometry::PointL;

namespace {

// Null when the tool has no view or the view has no context, so the result is tested before it is
// drawn on.
graphics::CRenderContext* ContextOf(const CCreationTool* tool) {
  return tool->View() ? tool->View()->context : nullptr;
}

// Changes the ids for later use; the hint on show stays until currentHintId is set and shown, as
// CBezierTool::OnModifierChanged does for itself.
void SetStepHints(uint16_t pressed, uint16_t dragging, uint16_t idle) {
  framework::ToolState& state = GetToolState();
  state.pressedHintId = pressed;
  state.draggingHintId = dragging;
  state.idleHintId = idle;
}

// Reflects a point through another, which then lies midway between the two: (10,20) through
// (30,25) gives (50,30). The doubling is done in 64 bits and the result clamped, so coordinates
// near the limit do not wrap around.
PointL Mirror(PointL point, PointL through) {
  return {geometry::ClampToLong(2 * int64_t{through.x} - point.x),
          geometry::ClampToLong(2 * int64_t{through.y} - point.y)};
}

// Uses whatever pen is selected. Under the XOR feedback pen the same call a second time erases the
// segment, so an erase needs exactly the ends that were drawn.
void DrawSegment(graphics::CRenderContext& ctx, PointL a, PointL b) {
  const PointL line[2] = {a, b};
  ctx.DrawPolyline(line, 2, false);
}

// True if the point already lies exactly on a path end. SnapToPathEnd may move its argument, so it
// works on a copy; a point that is merely near and would be moved gives false.
bool OnStartMark(PointL point, const ShapeEditRecord& record) {
  PointL snapped = point;
  return SnapToPathEnd(snapped, record) && snapped == point;
}

// Lets a bare path point be tested with IsPointOnMark, which takes a mark rather than a point.
CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

// The current point of the record's path follows the drag.
void SetCurrentPoint(ShapeEditRecord& record, PointL point) {
  // An index outside the path is ignored, so the update steps can call this without checking the
  // record first.
  document::CPathShape* path = record.path;
  if (path && record.currentIndex >= 0 && record.currentIndex < path->GetPointCount()) {
    path->SetPoint(record.currentIndex, point);
  }
}

// The erasing of the rubber band of a shape in progress before a step changes it.
void ErasePending(CCreationTool* tool) {
  // The outline has to be drawn again unchanged to disappear; after an edit the new outline would
  // be drawn and the old one would stay on the screen.
  if (GetDragState().shapeInProgress) tool->DrawCreationFeedback(0);
}

// The steps of a shape in progress belong to this tool from its first step on, also when it
// continues a path it did not start.
void JoinCreationSteps(CCreationTool* tool) {
  // Steps this tool has already begun are left as they are, so calling this at every step does not
  // start the history over.
  if (!CreationStepsOf(tool)) BeginCreationSteps(tool);
}

// A path begun by a click holds its first point twice: the next step places the second.
bool OnlyStartPlaced(const ShapeEditRecord& record) {
  // This is also the state StartCreationPath leaves behind. A step that finds it moves the second
  // point instead of adding a third, which would leave a repeated point at the start.
  const document::CPathShape* path = record.path;
  return path && path->GetPointCount() == 2 && path->GetPoint(0) == path->GetPoint(1);
}

// The paths drawn click by click: each click is a step at the pointer; a click on the point
// placed last (where the first click of a double click has just put it) finishes the shape.
void TakePathClick(CCreationTool* tool) {
  // The test uses the mark around the current point, so the second click need not hit it exactly.
  // With no shape in progress, or an index outside the path, the click counts as a normal step.
  const ShapeEditRecord& record = *tool->Record();
  if (GetDragState().shapeInProgress && record.path && record.currentIndex >= 0 &&
      record.currentIndex < record.path->GetPointCount() &&
      IsPointOnMark(GetDragState().tracked, Probe(record.path->GetPoint(record.currentIndex)))) {
    tool->FinishCreation();
    return;
  }
  tool->TakeClickAsStep();
}

// A double click, or Enter between steps, finishes the shape in progress; the tool stays.
bool FinishPathBetweenSteps(CCreationTool* tool) {
  // While the button is held the step under way has to end by its release, so nothing is finished
  // here. The false result tells the callers to pass the event on to the base class.
  if (!GetDragState().shapeInProgress || tool->HasInputFlag(framework::INPUT_DRAGGING)) {
    return false;
  }
  tool->FinishCreation();
  return true;
}

}  // namespace

// --- The path under construction --------------------------------------------------------------

void MarkClosedIfEndsMeet(document::CPathShape& path) {
  // Sets or clears the closed bit on the last node and leaves its other bits alone. A, B, A is
  // closed; A, A is not, because two points enclose nothing. Called after each move, it also takes
  // the mark off again when the end is dragged away from the start.
  const int32_t n = path.GetPointCount();
  if (n == 0) return;
  const uint8_t kind = path.GetNodeKind(n - 1);
  const bool closed = n > 2 && path.GetPoint(n - 1) == path.GetPoint(0);
  path.SetNodeKind(n - 1,
                   static_cast<uint8_t>(closed ? kind | NODEKIND_CLOSED : kind & ~NODEKIND_CLOSED));
}

// Adds a node at the current point, from where UpdateMultiStep moves it. If current is index 0 of
// a longer path, the path grows at its front, otherwise behind current. With two points, current 1
// and keepEnd, the node goes in at 2, currentIndex becomes 2 and endIndex stays 1, the joint. A
// control kind adds two controls and their anchor. Returns 0, with the path as it was, if the
// insertion fails.
int16_t AddCreationNode(ShapeEditRecord& record, uint8_t kind, bool keepEnd) {
  document::CPathShape* path = record.path;
  if (!path) return 0;
  const int32_t n = path->GetPointCount();
  const int32_t current = std::clamp<int32_t>(record.currentIndex, 0, std::max(n - 1, 0));
  const PointL point = path->GetPoint(current);
  const int32_t count = kind == NODEKIND_CONTROL ? 3 : 1;
  const bool atStart = current == 0 && n > 1;
  const int32_t at = atStart ? 0 : current + 1;
  // The closed mark stays on the last node.
  const uint8_t lastKind = n > 0 ? path->GetNodeKind(n - 1) : 0;
  // The last node may stop being the last, so the mark comes off before the insertion; a failed
  // insertion puts the saved kind back, and a successful one moves the mark to the new last node.
  if (n > 0) path->SetNodeKind(n - 1, static_cast<uint8_t>(lastKind & ~NODEKIND_CLOSED));
  const PointL points[3] = {point, point, point};
  if (!path->InsertFlaggedPoints(at, kind, points, count)) {
    if (n > 0) path->SetNodeKind(n - 1, lastKind);
    return 0;
  }
  // All three new nodes went in as controls. The outermost is the new anchor: index 0 when growing
  // at the front, at + 2 when growing at the back.
  if (kind == NODEKIND_CONTROL) path->SetNodeKind(atStart ? 0 : at + 2, NODEKIND_LINE);
  const int32_t total = path->GetPointCount();
  if (lastKind & NODEKIND_CLOSED) {
    path->SetNodeKind(total - 1,
                      static_cast<uint8_t>(path->GetNodeKind(total - 1) | NODEKIND_CLOSED));
  }
  // Growing at the front pushes the old nodes up by count, so startIndex moves with them. The
  // joint that was at 0 is now at index count, which is what endIndex gets when the caller wants
  // to keep it.
  if (atStart) {
    record.startIndex = static_cast<int16_t>(record.startIndex + count);
    record.endIndex = static_cast<int16_t>(keepEnd ? count : 0);
    record.currentIndex = 0;
  } else {
    record.currentIndex = static_cast<int16_t>(current + count);
    record.endIndex = static_cast<int16_t>(keepEnd ? current : record.currentIndex);
  }
  return 1;
}

// Begins a path with the same point twice: index 0 stays as the start while index 1, the current
// and end node, follows the pointer. The record is filled in last, so a failure leaves it
// untouched.
int16_t StartCreationPath(ShapeEditRecord& record, PointL point, uint8_t kind) {
  const PointL points[2] = {point, point};
  document::CPathShape* path = foundation::TryNewShared<document::CPathShape>(0, points, 2, 0);
  // The count is checked because an object may exist without holding both points. Handing it to a
  // local SharedRef releases it.
  if (!path || path->GetPointCount() != 2) {
    foundation::SharedRef<document::CPathShape> drop(path);
    return 0;
  }
  path->SetNodeKind(0, kind);
  path->SetNodeKind(1, kind);
  auto entry = std::make_unique<EditEntry>();
  InitEditEntry(record, path, *entry);
  InsertEditEntry(nullptr, std::move(entry), record.entries);
  record.path = path;
  record.startIndex = 0;
  record.currentIndex = record.endIndex = 1;
  return 1;
}

// Makes the finished shape: a line shape for two points, a copy of the path for more, null for
// fewer than two or for two equal ones. The result is independent of the record's path, so the
// record can be reset afterwards.
document::CShape* PathLineShapes(const document::CPathShape* path) {
  if (!path || path->GetPointCount() < 2) return nullptr;
  if (path->GetPointCount() == 2) {
    if (path->GetPoint(0) == path->GetPoint(1)) return nullptr;
    return foundation::TryNewShared<document::CLineShape>(path->GetPoint(0), path->GetPoint(1));
  }
  document::CPathShape* copy = foundation::TryNewShared<document::CPathShape>(*path);
  // A copy that lacks some of the points is dropped rather than returned as a shortened shape.
  if (copy && copy->GetPointCount() != path->GetPointCount()) {
    foundation::SharedRef<document::CPathShape> drop(copy);
    return nullptr;
  }
  if (copy) MarkClosedIfEndsMeet(*copy);
  return copy;
}

namespace {

// The path as built, without the points that repeat the one before them (the release that
// ended a step on its anchor); a polygon ends on its first point, closed.
document::CShape* FinishedPath(const document::CPathShape* path, bool closed) {
  if (!path) return nullptr;
  std::vector<PointL> points;
  std::vector<uint8_t> kinds;
  for (int32_t i = 0; i < path->GetPointCount(); ++i) {
    const PointL p = path->GetPoint(i);
    // The closed bit comes off every node here, which lets the kinds be compared directly below;
    // MarkClosedIfEndsMeet sets it on the last node of the rebuilt path if the ends meet.
    const uint8_t kind = static_cast<uint8_t>(path->GetNodeKind(i) & ~NODEKIND_CLOSED);
    // Only straight anchors collapse: the controls of a curve may sit on their anchor.
    if (!points.empty() && points.back() == p && kind == NODEKIND_LINE &&
        kinds.back() == NODEKIND_LINE) {
      continue;
    }
    points.push_back(p);
    kinds.push_back(kind);
  }
  // A polygon of corners A, B, C becomes A, B, C, A.
  if (closed && points.size() >= 3 && !(points.back() == points.front())) {
    points.push_back(points.front());
    kinds.push_back(NODEKIND_LINE);
  }
  // Three corners and the closing copy make four points, the least a polygon can have. A, B, A has
  // its ends together but only three points, so it gives no shape.
  if (closed && points.size() < 4) return nullptr;
  // Works on a local path; PathLineShapes then returns a line shape if two points are left, or a
  // copy of its own.
  document::CPathShape built(0, points.data(), static_cast<int32_t>(points.size()), 0);
  if (built.GetPointCount() != points.size()) return nullptr;
  for (size_t i = 0; i < kinds.size(); ++i) built.SetNodeKind(static_cast<int32_t>(i), kinds[i]);
  MarkClosedIfEndsMeet(built);
  return PathLineShapes(&built);
}

}  // namespace

// --- Line ---------------------------------------------------------------------------------------

CLineTool::CLineTool()
    : CLineTool(OptionBit(CREATION_ANGLE) | OptionBit(CREATION_CENTRE), MODE_LINE) {}

// The mode id is a parameter so that the parallel and perpendicular tools share Activate;
// LineStart tests it as well.
CLineTool::CLineTool(uint8_t optionBits, uint16_t modeId)
    : CCreationTool(optionBits), m_modeId(modeId) {}

void CLineTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, m_modeId);
}

// With the centre option the press point is the middle of the line: origin (100,100) and pointer
// (140,120) give a start at (60,80). This applies to the plain line mode alone, because the
// parallel and perpendicular tools read their options while adjusting the segment.
PointL CLineTool::LineStart() const {
  const framework::DragState& drag = GetDragState();
  if (m_modeId == MODE_LINE && CreationOptionOn(CREATION_CENTRE)) {
    return Mirror(drag.current, drag.origin);
  }
  return drag.origin;
}

// Computes the segment just as MakeLineToolShape does, so the line shown is the line created. The
// drag bounds get the adjusted ends in start-to-end order, not sorted, and are set even when there
// is no context to draw on.
void CLineTool::DrawIdleFeedback() {
  PointL start = LineStart();
  PointL end = GetDragState().current;
  AdjustSegment(start, end);
  GetDragState().bounds = {start.x, start.y, end.x, end.y};
  if (graphics::CRenderContext* ctx = ContextOf(this)) DrawSegment(*ctx, start, end);
}

document::CShape* CLineTool::BuildSymbol(geometry::TransformRecord&) {
  return MakeLineToolShape();
}

// A segment whose ends coincide after the adjustment gives null, so such a drag creates nothing.
document::CShape* CLineTool::MakeLineToolShape() {
  PointL start = LineStart();
  PointL end = GetDragState().current;
  AdjustSegment(start, end);
  if (start == end) return nullptr;
  m_segmentCreated = 1;
  return foundation::TryNewShared<document::CLineShape>(start, end);
}

// Extends the path already in the record and returns 0 without one. The new node starts on top of
// the end being continued, and keepEnd leaves endIndex on that end, which UpdateMultiStep needs to
// find the joint.
int16_t CLineTool::ContinueShape(int16_t& keepOrigin) {
  if (!Record()->path) return 0;
  m_segmentCreated = 1;
  keepOrigin = 1;
  return AddCreationNode(*Record(), NODEKIND_LINE, true);
}

// AdjustSegment may move the start as well as the end, so both the joint and the current point are
// written back.
void CLineTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return;
  PointL start = GetDragState().origin;
  PointL end = GetDragState().current;
  AdjustSegment(start, end);
  // When endIndex and currentIndex are the same node there is no separate joint to write; that
  // node takes the segment's end below.
  if (record.endIndex >= 0 && record.endIndex < path->GetPointCount() &&
      record.endIndex != record.currentIndex) {
    path->SetPoint(record.endIndex, start);
  }
  SetCurrentPoint(record, end);
  MarkClosedIfEndsMeet(*path);
}

document::CShape* CLineTool::BuildMultiStepShape(geometry::TransformRecord&) {
  return PathLineShapes(Record()->path);
}

// --- Parallel and Perpendicular Line -------------------------------------------------------------

CAdjustedLineTool::CAdjustedLineTool(Kind kind)
    : CLineTool(kind == kParallel ? OptionBit(CREATION_SIDE) : OptionBit(CREATION_CENTRE),
                kind == kParallel ? MODE_PARALLEL_LINE : MODE_PERPENDICULAR_LINE),
      m_kind(kind) {}

CAdjustedLineTool::~CAdjustedLineTool() = default;

// Takes the one selected symbol's shape and a copy of its matrix as the reference, so a later
// change of selection does not alter it. The tool's own selection comes first, then the view's. On
// failure the earlier reference is left in place: Attach releases it, while OnClick goes on using
// it.
bool CAdjustedLineTool::TakeReference() {
  const document::CSelection* selection = Selection();
  if (!selection && View()) selection = &View()->selection;
  if (!selection || document::CountSelected(*selection) != 1) return false;
  const document::CSymbol* symbol = document::GetFirst(*selection);
  if (document::GetSymbolType(symbol) != document::SYMTYPE_GROUP) return false;
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape) return false;
  m_reference.shape.Share(shape);
  m_reference.matrix = symbol->GetTransform().matrix;
  return true;
}

// Without a suitable selection the view is given the fallback tool. SetTool comes last because it
// replaces this tool, and a fallback equal to this tool is skipped so that Attach does not hand
// over to itself.
void CAdjustedLineTool::Attach() {
  CLineTool::Attach();
  if (TakeReference()) return;
  m_reference.shape.Release();
  framework::CToolView* view = View();
  if (view && m_fallback && m_fallback != this) view->SetTool(m_fallback, 0);
}

void CAdjustedLineTool::Detach() {
  m_reference.shape.Release();
  CLineTool::Detach();
}

// The base class's click may change the selection or even the tool, so the reference is taken
// again afterwards and only if this tool is still current. If the new selection does not suit, the
// old reference stays.
void CAdjustedLineTool::OnClick() {
  CLineTool::OnClick();
  if (IsCurrent()) TakeReference();
}

// Finds the reference's edge for the given point, with the shape's matrix applied. edgeKind is
// true for rectangles and lines and false for a piece of a flattened outline;
// AdjustPerpendicularLine treats the two differently. When false is returned e1 and e2 may not be
// set, so callers must not use them.
bool CAdjustedLineTool::ReferenceSegment(PointL point, PointL& e1, PointL& e2,
                                         bool& edgeKind) const {
  const document::CShape* shape = m_reference.shape.Get();
  if (!shape) return false;
  const geometry::AffineMatrix& m = m_reference.matrix;
  edgeKind = true;
  switch (shape->ShapeType()) {
    case document::SHAPE_RECT:
      NearestCorners(m, static_cast<const document::CRectShape*>(shape)->Rect(), point, e1, e2);
      return true;
    case document::SHAPE_LINE: {
      const auto* line = static_cast<const document::CLineShape*>(shape);
      // The line keeps its ends in its own space, while the pointer is outside it, hence the
      // transform.
      PointL ends[2] = {line->Start(), line->End()};
      geometry::TransformPoints(ends, 2, m);
      e1 = ends[0];
      e2 = ends[1];
      return true;
    }
    default:
      break;
  }
  edgeKind = false;
  // Any other outline: its segment nearest to the point, flattened, in the shape's space.
  geometry::Path outline;
  // The path is freed on failure too, since it may have been partly filled before the step that
  // failed.
  if (!shape->AppendToPath(outline, 0, 0, 0) || !geometry::FlattenPath(outline)) {
    geometry::FreePath(outline);
    return false;
  }
  // Bringing the one point into the shape's space saves transforming the whole outline; only the
  // two ends of the segment found go back out.
  PointL local = point;
  geometry::TransformPointsInverse(&local, 1, m);
  uint16_t pieceIndex = 0, segmentIndex = 0;
  bool found =
      geometry::FindNearestPolylineSegment(local, &pieceIndex, &segmentIndex, nullptr, outline);
  if (found) {
    // segmentIndex names the first point of the segment and the next point ends it. Both are
    // copied into ends before FreePath releases the outline.
    const geometry::PathPiece* piece = outline.piece(pieceIndex);
    PointL ends[2] = {piece->points.points[segmentIndex], piece->points.points[segmentIndex + 1]};
    geometry::TransformPoints(ends, 2, m);
    e1 = ends[0];
    e2 = ends[1];
  }
  geometry::FreePath(outline);
  return found;
}

// Finds the anchor being continued and the node on its other side, away from the pointer. With
// endIndex 1 and currentIndex 2 the neighbour is node 0; growing at the front, with endIndex 1 and
// currentIndex 0, it is node 2. If there is no such node the neighbour equals the end, so callers
// may get two equal points.
bool CAdjustedLineTool::ContinuedEnd(PointL& end, PointL& neighbour) const {
  const ShapeEditRecord& record = *Record();
  const document::CPathShape* path = record.path;
  if (!path || !GetDragState().shapeInProgress) return false;
  const int32_t n = path->GetPointCount();
  if (record.endIndex < 0 || record.endIndex >= n) return false;
  end = path->GetPoint(record.endIndex);
  const int32_t other =
      record.currentIndex > record.endIndex ? record.endIndex - 1 : record.endIndex + 1;
  neighbour = other >= 0 && other < n && other != record.currentIndex ? path->GetPoint(other) : end;
  return true;
}

// When a path is continued, its own last segment serves as the reference in place of the selected
// shape. The origin is pinned to the existing anchor, so the joint does not shift.
bool CAdjustedLineTool::ConstrainContinued(PointL& current, PointL& origin) const {
  PointL end, neighbour;
  if (!ContinuedEnd(end, neighbour)) return false;
  origin = end;
  ConstrainToReference(neighbour, end, current);
  return true;
}

// Moves the reference edge sideways to the pointer, so the new line takes its direction and
// length. With an edge from (0,0) to (100,0) and an offset of (0,30) the line runs from (0,30) to
// (100,30). Without a reference segment both points stay as they came.
void CAdjustedLineTool::AdjustParallelLine(PointL& current, PointL& origin) const {
  if (ConstrainContinued(current, origin)) return;
  PointL e1, e2;
  bool edge = false;
  if (!ReferenceSegment(current, e1, e2, edge)) return;
  const PointL delta = PerpendicularOffset(e1, e2, current);
  origin = {geometry::ClampToLong(int64_t{e1.x} + delta.x),
            geometry::ClampToLong(int64_t{e1.y} + delta.y)};
  current = {geometry::ClampToLong(int64_t{e2.x} + delta.x),
             geometry::ClampToLong(int64_t{e2.y} + delta.y)};
}

// For a rectangle or a line the start moves to the foot of the perpendicular from the pointer; for
// other outlines it stays at the press. The centre option then extends the line as far beyond that
// start: foot (40,0) and pointer (40,30) give a line from (40,-30) to (40,30). A continued path
// returns before the option is looked at.
void CAdjustedLineTool::AdjustPerpendicularLine(PointL& current, PointL& origin) const {
  if (ConstrainContinued(current, origin)) return;
  PointL e1, e2;
  bool edge = false;
  if (ReferenceSegment(current, e1, e2, edge) && edge)
    origin = FootOfPerpendicular(e1, e2, current);
  if (CreationOptionOn(CREATION_CENTRE)) origin = Mirror(current, origin);
}

// Both helpers take the pointer's end first and the origin second, the reverse of this method's
// order.
void CAdjustedLineTool::AdjustSegment(PointL& start, PointL& end) {
  if (m_kind == kParallel) {
    AdjustParallelLine(end, start);
  } else {
    AdjustPerpendicularLine(end, start);
  }
}

// --- Parabola -----------------------------------------------------------------------------------

CParabolaTool::CParabolaTool()
    : CCreationTool(OptionBit(CREATION_ANGLE) | OptionBit(CREATION_CENTRE)) {}

void CParabolaTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_PARABOLA);
}

void CParabolaTool::OnHover() {
  // Between the two steps the pointer pulls the middle without a button held.
  if (m_started && Record()->path && GetDragState().shapeInProgress && HoverAsPress(this)) return;
  CCreationTool::OnHover();
}

// The curve takes two steps. While m_placing is set the drag moves the second end; while m_pulling
// is set it moves the middle node, whose index is -1 until ContinueShape creates it.
int16_t CParabolaTool::BeginsMultiStep() {
  if (!StartCreationPath(*Record(), GetDragState().origin, NODEKIND_LINE)) return 0;
  m_placing = 1;
  m_pulling = 0;
  m_middle = -1;
  m_started = true;
  SetStepHints(31661, 31662, 31663);
  return 1;
}

// Pulling moves the middle node alone, so the ends stay where the first step put them.
void CParabolaTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return;
  const framework::DragState& drag = GetDragState();
  if (m_pulling) {
    if (m_middle >= 0 && m_middle < path->GetPointCount()) path->SetPoint(m_middle, drag.current);
    return;
  }
  // Both ends are written on every move, so switching the centre option during the drag takes
  // effect at once in either direction.
  if (path->GetPointCount() == 2) {
    path->SetPoint(
        0, CreationOptionOn(CREATION_CENTRE) ? Mirror(drag.current, drag.origin) : drag.origin);
    SetCurrentPoint(record, drag.current);
  }
}

// Goes from placing to pulling. From ends (0,0) and (100,40), AddCreationNode repeats the second
// end at index 2; node 1 then becomes the curve's middle and moves to (50,20). If the node cannot
// be added both flags are 0, and so is the result. Only a path this tool started is taken.
int16_t CParabolaTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  if (!m_started || !record.path) return 0;
  if (m_placing) {
    // Erased while the path still has the form in which it was drawn.
    ErasePending(this);
    m_placing = 0;
    m_pulling = AddCreationNode(record, NODEKIND_LINE, false);
    if (m_pulling) {
      SetStepHints(31664, 31665, 31666);
      document::CPathShape* path = record.path;
      // The middle is the node next to current on the inner side: 1 when the path grew at the
      // front, otherwise the one before current.
      m_middle = static_cast<int16_t>(record.currentIndex == 0 ? 1 : record.currentIndex - 1);
      path->SetNodeKind(m_middle, NODEKIND_CURVE);
      const PointL a = path->GetPoint(0), b = path->GetPoint(path->GetPointCount() - 1);
      // Summed in 64 bits because the sum of two large coordinates can exceed 32 bits before it is
      // halved.
      path->SetPoint(m_middle, {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                                static_cast<int32_t>((int64_t{a.y} + b.y) / 2)});
      MarkClosedIfEndsMeet(*path);
    }
  } else {
    m_placing = AddCreationNode(record, NODEKIND_LINE, false);
    if (m_placing) m_pulling = 0;
  }
  keepOrigin = 0;
  return m_placing || m_pulling ? 1 : 0;
}

// The first step leaves m_pulling at 0 and the shape goes on; the release that ends the pull
// completes it.
int16_t CParabolaTool::IsStepFinal() {
  return m_pulling;
}

document::CShape* CParabolaTool::BuildMultiStepShape(geometry::TransformRecord&) {
  m_placing = m_pulling = 0;
  return PathLineShapes(Record()->path);
}

// The record is reset only if this tool started the path. The hints go back to those of the mode's
// table entry, so the next parabola does not open with the hints of the second step.
void CParabolaTool::EndMultiStep() {
  m_placing = m_pulling = 0;
  m_middle = -1;
  if (m_started) ResetShapeEditRecord(*Record());
  m_started = false;
  if (const ToolMode* mode = FindToolMode(MODE_PARABOLA)) {
    SetStepHints(mode->hintIds[1], mode->hintIds[2], mode->hintIds[3]);
  }
}

// --- Jointed Line and Irregular Polygon --------------------------------------------------------

CJointedLineTool::CJointedLineTool(bool closed)
    : CCreationTool(OptionBit(CREATION_ANGLE)), m_closed(closed) {}

// Creation steps are looked up by the tool's pointer, so they are ended before that pointer
// becomes invalid.
CJointedLineTool::~CJointedLineTool() {
  EndCreationSteps(this);
}

void CJointedLineTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, m_closed ? MODE_IRREGULAR_POLYGON : MODE_JOINTED_LINE);
}

// The steps begin after the path exists, so a failed start leaves neither a history nor the
// m_started mark.
int16_t CJointedLineTool::BeginsMultiStep() {
  if (!StartCreationPath(*Record(), GetDragState().origin, NODEKIND_LINE)) return 0;
  m_started = true;
  BeginCreationSteps(this);
  return 1;
}

// The order matters: the step is recorded before the path changes, so that it holds the earlier
// state, and the feedback is erased before the path changes too. With keepOrigin set the new side
// starts from the point placed last.
int16_t CJointedLineTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  // A polygon is always a shape of its own: it does not extend an open path.
  if (!path || (m_closed && !m_started)) return 0;
  JoinCreationSteps(this);
  RecordCreationStep(
      m_closed ? document::UNDO_IRREGULAR_POLYGON_SEGMENT : document::UNDO_JOINTED_LINE_SEGMENT,
      this);
  ErasePending(this);
  if (!OnlyStartPlaced(record)) {
    // At three points A, B, C a copy of A is added at index 3. Current stays at 2, so the next
    // side goes in at 3 and pushes the closing copy to 4: it remains last, and AddCreationNode
    // carries the closed bit along with it.
    if (!AddCreationNode(record, NODEKIND_LINE, true)) return 0;
    // The polygon keeps itself closed: from its third point on, the last point is the first.
    if (m_closed && path->GetPointCount() == 3 &&
        !path->InsertFlaggedPoint(3, NODEKIND_CLOSED, path->GetPoint(0))) {
      return 0;
    }
  }
  keepOrigin = 1;
  return 1;
}

void CJointedLineTool::OnClick() {
  if (!View()) {
    CCreationTool::OnClick();
    return;
  }
  TakePathClick(this);
}

void CJointedLineTool::OnDoubleClick() {
  if (!FinishPathBetweenSteps(this)) CCreationTool::OnDoubleClick();
}

// Enter is used up only if it finished a shape; otherwise the base class gets it like any other
// key.
int16_t CJointedLineTool::OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                                uint16_t keyFlags) {
  if (message == WM_KEYDOWN && virtualKey == VK_RETURN && FinishPathBetweenSteps(this)) return 1;
  return CCreationTool::OnKey(window, message, virtualKey, repeat, keyFlags);
}

// A jointed line dragged onto its start is marked closed during the drag, and the mark goes again
// when the pointer leaves. In the polygon the moving point is the one before the closing copy.
void CJointedLineTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  if (!record.path) return;
  SetCurrentPoint(record, GetDragState().current);
  MarkClosedIfEndsMeet(*record.path);
}

// From three corners on, the pointer moves two sides at once, so the whole outline is drawn in
// place of the base class's feedback.
void CJointedLineTool::DrawDragFeedback(int16_t phase) {
  const document::CPathShape* path = Record()->path;
  graphics::CRenderContext* ctx = ContextOf(this);
  // The polygon's pending side and the side that closes it back to the start.
  if (m_closed && path && ctx && path->GetPointCount() >= 4) {
    path->DrawRange(*ctx, 0, path->GetPointCount());
    return;
  }
  CCreationTool::DrawDragFeedback(phase);
}

// Without a path there is nothing to go on with, so the step is final. A polygon needs three
// corners and the closing copy before a release near its first point ends it; a jointed line ends
// when the pointer lies exactly on a path end it snaps to.
int16_t CJointedLineTool::IsStepFinal() {
  const ShapeEditRecord& record = *Record();
  if (!record.path) return 1;
  const PointL current = GetDragState().current;
  if (m_closed) {
    // The polygon's last point is its first: the start mark is that of its first point.
    const int32_t n = record.path->GetPointCount();
    return n >= 4 && IsPointOnMark(current, Probe(record.path->GetPoint(0))) ? 1 : 0;
  }
  return OnStartMark(current, record) ? 1 : 0;
}

document::CShape* CJointedLineTool::BuildMultiStepShape(geometry::TransformRecord&) {
  GetToolState().currentHintId = 31671;
  if (OnlyStartPlaced(*Record())) return nullptr;
  return FinishedPath(Record()->path, m_closed);
}

void CJointedLineTool::EndMultiStep() {
  EndCreationSteps(this);
  if (m_started) ResetShapeEditRecord(*Record());
  m_started = false;
}

// --- Bezier Curve -------------------------------------------------------------------------------

CBezierTool::CBezierTool() : CCreationTool(OptionBit(CREATION_ANGLE)) {}

CBezierTool::~CBezierTool() {
  EndCreationSteps(this);
}

void CBezierTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_BEZIER);
}

// The first drag places the second anchor, so m_placing is set. m_stepStart stays empty, which
// keeps OnModifierChanged from replaying this step: there is no earlier state to return to.
int16_t CBezierTool::BeginsMultiStep() {
  if (!StartCreationPath(*Record(), GetDragState().origin, NODEKIND_LINE)) return 0;
  m_placing = 1;
  m_pulling = 0;
  m_handle = GetDragState().origin;
  m_stepStart = {};
  m_started = true;
  BeginCreationSteps(this);
  SetStepHints(31690, 31691, 31692);
  return 1;
}

// Records the step, then keeps a copy of the state before it so that OnModifierChanged can replay
// it the other way when Shift changes during the drag. A click has no drag and needs no copy. If
// the copy cannot be made, m_stepStart.path stays null and the switch is simply not offered.
int16_t CBezierTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return 0;
  JoinCreationSteps(this);
  // The two flags and the handle have to match the path's nodes, so they are recorded along with
  // it, before any of them changes.
  RecordCreationStep(document::UNDO_BEZIER_SEGMENT, this, &m_placing, &m_pulling, &m_handle);
  ErasePending(this);
  const bool straight = Tracking().shiftDown || m_clickStep;
  m_stepStart = {};
  if (!m_clickStep) {
    if (document::CPathShape* copy = CopyPath(path)) m_stepStart.path.Set(copy);
    m_stepStart.startIndex = record.startIndex;
    m_stepStart.endIndex = record.endIndex;
    m_stepStart.currentIndex = record.currentIndex;
    m_stepStart.placing = m_placing;
    m_stepStart.pulling = m_pulling;
    m_stepStart.handle = m_handle;
    m_stepStart.origin = GetDragState().origin;
    m_stepStart.straight = straight;
  }
  return TakeStep(straight, keepOrigin);
}

// Takes the step in one of three ways: it bends the segment just placed, adds a curve after a
// pulled handle, or adds a straight segment. With neither flag set the step is straight as well.
// The record must hold a path; both callers check this. A result of 0 means that a node could not
// be added.
int16_t CBezierTool::TakeStep(bool straight, int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  const int32_t n = path->GetPointCount();
  const int32_t current = record.currentIndex;
  const bool atStart = current == 0 && n > 1;
  framework::DragState& drag = GetDragState();
  if (m_placing && !straight && n >= 2) {
    // The segment that ends at the placed anchor becomes a curve whose handle this drag pulls.
    const PointL anchor = path->GetPoint(current);
    const PointL from = path->GetPoint(atStart ? 1 : current - 1);
    // Both controls start on the segment's anchors, so the shape does not change until the handle
    // is pulled. A, B with B current becomes A, A, B, B and current moves from 1 to 3; at the
    // front B, A becomes B, B, A, A and current stays 0.
    const PointL controls[2] = {atStart ? anchor : from, atStart ? from : anchor};
    if (!path->InsertFlaggedPoints(atStart ? 1 : current, NODEKIND_CONTROL, controls, 2)) return 0;
    if (atStart) {
      record.startIndex = static_cast<int16_t>(record.startIndex + 2);
    } else {
      record.currentIndex = static_cast<int16_t>(current + 2);
    }
    record.endIndex = record.currentIndex;
    path->SetNodeKind(record.currentIndex, NODEKIND_SMOOTH);
    m_placing = 0;
    m_pulling = 1;
    // The drag now pulls the handle, so the origin has to be the anchor: UpdateMultiStep writes
    // the origin back into the anchor and mirrors the handle through it.
    m_handle = anchor;
    keepOrigin = 1;
  } else if (m_pulling && !straight) {
    // A new segment from the last anchor, whose first control is the handle pulled there, to
    // an anchor at the press; the drag pulls that anchor's handle.
    PointL anchor = drag.origin;
    // A press near the path's other end is put exactly on it, because IsStepFinal and
    // MarkClosedIfEndsMeet compare the points for equality.
    if (OnStartMark(anchor, record) ||
        IsPointOnMark(anchor, Probe(path->GetPoint(atStart ? n - 1 : 0)))) {
      if (n > 2) anchor = path->GetPoint(atStart ? n - 1 : 0);
    }
    drag.origin = anchor;
    path->SetNodeKind(current, static_cast<uint8_t>(NODEKIND_CORNER | (path->GetNodeKind(current) &
                                                                       NODEKIND_CLOSED)));
    // Nodes run in path order. At the back, a pulled handle (30,0) and a press at (100,50) add
    // (30,0), (100,50), (100,50): first control, second control still on its anchor, anchor. At
    // the front the three are reversed, so that the handle again lies next to the old anchor.
    const PointL segment[3] = {atStart ? anchor : m_handle, anchor, atStart ? m_handle : anchor};
    const uint8_t lastKind = path->GetNodeKind(n - 1);
    // The mark is not put back here after a successful insertion; MarkClosedIfEndsMeet in
    // UpdateMultiStep sets it anew from the points.
    path->SetNodeKind(n - 1, static_cast<uint8_t>(lastKind & ~NODEKIND_CLOSED));
    if (!path->InsertFlaggedPoints(atStart ? 0 : current + 1, NODEKIND_CONTROL, segment, 3)) {
      path->SetNodeKind(n - 1, lastKind);
      return 0;
    }
    if (atStart) {
      path->SetNodeKind(0, NODEKIND_LINE);
      record.startIndex = static_cast<int16_t>(record.startIndex + 3);
      record.currentIndex = 0;
    } else {
      path->SetNodeKind(current + 3, NODEKIND_LINE);
      record.currentIndex = static_cast<int16_t>(current + 3);
    }
    record.endIndex = record.currentIndex;
    // The press itself is the new anchor and is already in drag.origin, so the origin is not to be
    // replaced by the previous anchor.
    keepOrigin = 0;
  } else {
    // The new node starts on the last anchor and follows the pointer, which makes the step a
    // placing one again; the next curved step can bend this segment.
    if (!AddCreationNode(record, NODEKIND_LINE, true)) return 0;
    m_placing = 1;
    m_pulling = 0;
    keepOrigin = 1;
  }
  if (m_pulling) SetStepHints(31693, 31694, 31695);
  return 1;
}

// When Shift changes during a drag the current step is undone and taken again as straight or
// curved. The feedback is erased first and drawn again at the end, so the old outline does not
// stay behind. A step begun without a saved state, or a change that matches the way already taken,
// goes straight to the base class.
void CBezierTool::OnModifierChanged(int16_t key) {
  ShapeEditRecord& record = *Record();
  framework::DragState& drag = GetDragState();
  const bool straight = Tracking().shiftDown != 0;
  if (key != 0 && m_stepStart.path && straight != m_stepStart.straight &&
      HasInputFlag(framework::INPUT_DRAGGING) && drag.shapeInProgress && record.path) {
    DrawCreationFeedback(0);
    const auto restore = [&] {
      // Copies the saved points into the record's existing path, so pointers to that path stay
      // valid. If this fails, nothing else is put back.
      if (!AssignPath(*record.path, *m_stepStart.path.Get())) return false;
      record.startIndex = m_stepStart.startIndex;
      record.endIndex = m_stepStart.endIndex;
      record.currentIndex = m_stepStart.currentIndex;
      m_placing = m_stepStart.placing;
      m_pulling = m_stepStart.pulling;
      m_handle = m_stepStart.handle;
      drag.origin = m_stepStart.origin;
      return true;
    };
    // The step again the other way; when memory is short for it, the way it began.
    for (const bool way : {straight, !straight}) {
      int16_t keepOrigin = 1;
      if (!restore()) break;
      // A failed attempt may have left the path or the flags changed, so the next round restores
      // before it tries the other way.
      if (!TakeStep(way, keepOrigin)) continue;
      // Does for the replayed step what keepOrigin asks for: the drag starts from the current
      // anchor.
      if (keepOrigin) drag.origin = record.path->GetPoint(record.currentIndex);
      m_stepStart.straight = way;
      break;
    }
    // The hints change only if the wanted way was taken, not when the step fell back to the way it
    // began.
    if (m_stepStart.straight == straight) {
      if (straight) {
        SwitchModeHints(MODE_JOINTED_LINE);
      } else {
        SwitchModeHints(MODE_BEZIER);
        OnStepRestored();
        framework::ToolState& state = GetToolState();
        state.currentHintId = state.draggingHintId;
        if (state.showHint) state.showHint(state.currentHintId);
      }
    }
    DrawCreationFeedback(0);
  }
  CCreationTool::OnModifierChanged(key);
}

// While placing, the anchor follows the pointer. While pulling it stays put and the control on its
// inner side takes the opposite direction: anchor (100,100) and pointer (130,110) put that control
// at (70,90). The pointer's position is kept in m_handle as the first control of the next segment.
void CBezierTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return;
  const framework::DragState& drag = GetDragState();
  const PointL handle = drag.current;
  const int32_t n = path->GetPointCount();
  if (m_placing) {
    SetCurrentPoint(record, handle);
  } else {
    // The anchor stays where the drag began; the control on its other side mirrors the handle.
    SetCurrentPoint(record, drag.origin);
    const int32_t other = record.currentIndex > 0 ? record.currentIndex - 1 : 1;
    // If the neighbour is an anchor, the segment is straight and has no control to move.
    if (other >= 0 && other < n &&
        (path->GetNodeKind(other) & ~NODEKIND_CLOSED) == NODEKIND_CONTROL) {
      path->SetPoint(other, Mirror(handle, drag.origin));
    }
    m_handle = handle;
  }
  MarkClosedIfEndsMeet(*path);
}

// Draws the line from the anchor to the pulled handle, then a polyline through all nodes from
// startIndex to currentIndex, controls included. The indices may come in either order, as the path
// can grow at its front. Pen 0 is selected again afterwards for the drawing that follows.
void CBezierTool::DrawPendingHandles() {
  const ShapeEditRecord& record = *Record();
  const document::CPathShape* path = record.path;
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!path || !ctx) return;
  SelectFeedbackPen(View(), 1);
  DrawSegment(*ctx, path->GetPoint(record.currentIndex), m_handle);
  const int32_t first = std::min(record.startIndex, record.currentIndex);
  const int32_t last = std::max(record.startIndex, record.currentIndex);
  const int32_t count = std::min<int32_t>(last, path->GetPointCount() - 1) - first + 1;
  if (count >= 2) ctx->DrawPolyline(path->Points() + first, static_cast<uint16_t>(count), false);
  SelectFeedbackPen(View(), 0);
}

// The handles are XOR feedback too, so m_pulling and m_handle must have the same values at the
// erase as at the draw.
void CBezierTool::DrawDragFeedback(int16_t phase) {
  CCreationTool::DrawDragFeedback(phase);
  if (m_pulling) DrawPendingHandles();
}

// Compares the placed anchor, not the pointer, with the path's other end, because during a pull
// the pointer is at the handle. Two points or fewer do not count as closed, since a new path
// starts with both on the same spot.
int16_t CBezierTool::IsStepFinal() {
  const ShapeEditRecord& record = *Record();
  if (!record.path) return 1;
  const int32_t n = record.path->GetPointCount();
  if (n <= 2) return 0;
  // Closed on its first anchor.
  const PointL anchor = record.path->GetPoint(record.currentIndex);
  const PointL start = record.path->GetPoint(record.currentIndex == 0 ? n - 1 : 0);
  return anchor == start ? 1 : 0;
}

// m_clickStep is set just for the call, during which ContinueShape reads it to choose a straight
// segment and to skip the saved state. The click that starts a curve goes to the base class.
void CBezierTool::OnClick() {
  // While a curve is in progress a click places an anchor, joined by a straight segment.
  if (!GetDragState().shapeInProgress || !View()) {
    CCreationTool::OnClick();
    return;
  }
  m_clickStep = true;
  TakeClickAsStep();
  m_clickStep = false;
}

// The flags are cleared only if the base class ended the shape; a shape still in progress needs
// them for its next step.
void CBezierTool::OnCancel() {
  CCreationTool::OnCancel();
  if (!GetDragState().shapeInProgress) m_placing = m_pulling = 0;
}

document::CShape* CBezierTool::BuildMultiStepShape(geometry::TransformRecord&) {
  framework::ToolState& state = GetToolState();
  state.currentHintId = state.initialHintId;
  m_placing = m_pulling = 0;
  return FinishedPath(Record()->path, false);
}

// Clearing m_stepStart releases the saved copy of the path. As in the other tools, a path this
// tool did not start stays in the record.
void CBezierTool::EndMultiStep() {
  m_placing = m_pulling = 0;
  m_stepStart = {};
  EndCreationSteps(this);
  if (m_started) ResetShapeEditRecord(*Record());
  m_started = false;
  if (const ToolMode* mode = FindToolMode(MODE_BEZIER)) {
    SetStepHints(mode->hintIds[1], mode->hintIds[2], mode->hintIds[3]);
  }
}

// The hints follow from m_pulling, so the flag has to be restored before this is called.
void CBezierTool::OnStepRestored() {
  if (m_pulling) {
    SetStepHints(31693, 31694, 31695);
  } else {
    SetStepHints(31690, 31691, 31692);
  }
}

// --- Curved Line and B-Spline -------------------------------------------------------------------

namespace {

// The pressed, dragging and idle hints the two tools keep.
constexpr uint16_t kCurvedLineHints[3] = {31682, 31682, 31682};
constexpr uint16_t kBSplineHints[3] = {31689, 31689, 31689};

}  // namespace

CSplineTool::CSplineTool(Kind kind) : CCreationTool(OptionBit(CREATION_ANGLE)), m_kind(kind) {}

CSplineTool::~CSplineTool() {
  EndCreationSteps(this);
}

// Applies the parts of the mode one by one, since the three hints come from the arrays above. A
// mode without a cursor entry leaves the cursor as it is.
void CSplineTool::Activate(HWND window) {
  const uint16_t mode = m_kind == kCurvedLine ? MODE_CURVED_LINE : MODE_BSPLINE;
  ApplyModeHints(mode, 0, m_kind == kCurvedLine ? kCurvedLineHints : kBSplineHints);
  if (graphics::CursorHolder* entry = ShapeModeCursor(mode)) SetCursorEntry(entry);
  ActivateCreationTool(this, window);
  framework::SetModeText(&framework::GetStatusLine(), mode);
}

// Turns the current segment straight or curved by changing the kind of its node; no point is added
// or removed, so nothing has to be replayed as in the Bezier tool. The closed bit is carried over,
// as the current node may also be the last.
void CSplineTool::OnModifierChanged(int16_t key) {
  ShapeEditRecord& record = *Record();
  const bool straight = Tracking().shiftDown != 0;
  if (key != 0 && straight != (m_straight != 0) && HasInputFlag(framework::INPUT_DRAGGING) &&
      GetDragState().shapeInProgress && record.path && record.currentIndex >= 0 &&
      record.currentIndex < record.path->GetPointCount()) {
    document::CPathShape& path = *record.path;
    const int32_t current = record.currentIndex;
    const uint8_t closed = path.GetNodeKind(current) & NODEKIND_CLOSED;
    path.SetNodeKind(
        current, static_cast<uint8_t>((straight ? uint8_t(NODEKIND_LINE) : NodeKind()) | closed));
    m_straight = straight ? 1 : 0;
    if (straight)
      SwitchModeHints(MODE_JOINTED_LINE);
    else if (m_kind == kCurvedLine)
      SwitchModeHints(MODE_CURVED_LINE, kCurvedLineHints);
    else
      SwitchModeHints(MODE_BSPLINE, kBSplineHints);
  }
  CCreationTool::OnModifierChanged(key);
}

int16_t CSplineTool::BeginsMultiStep() {
  if (!StartCreationPath(*Record(), GetDragState().origin, NodeKind())) return 0;
  m_shapeFlag = 1;
  m_straight = 0;
  m_started = true;
  BeginCreationSteps(this);
  return 1;
}

// Adds a straight node with Shift and a curve node without. The step is recorded with both flags
// before anything changes, and the feedback is erased in its old form.
int16_t CSplineTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return 0;
  JoinCreationSteps(this);
  RecordCreationStep(
      m_kind == kCurvedLine ? document::UNDO_CURVE_SEGMENT : document::UNDO_SPLINE_SEGMENT, this,
      &m_shapeFlag, &m_straight);
  ErasePending(this);
  if (OnlyStartPlaced(record)) {
    // The path begun by a click: this step places its second point.
    m_straight = Tracking().shiftDown ? 1 : 0;
    path->SetNodeKind(record.currentIndex, m_straight ? uint8_t(NODEKIND_LINE) : NodeKind());
  } else if (Tracking().shiftDown) {
    if (!AddCreationNode(record, NODEKIND_LINE, true)) return 0;
    m_straight = 1;
  } else {
    const int32_t current = record.currentIndex;
    // m_straight still describes the previous step here. Unless that was straight, the node the
    // path continues from gets this tool's kind, which matters when the path was begun elsewhere
    // and ends in another kind. A straight node stays as it is.
    if (!m_straight) {
      path->SetNodeKind(current, static_cast<uint8_t>(
                                     NodeKind() | (path->GetNodeKind(current) & NODEKIND_CLOSED)));
    }
    if (!AddCreationNode(record, NodeKind(), true)) return 0;
    m_straight = 0;
  }
  m_shapeFlag = 1;
  keepOrigin = 1;
  return 1;
}

void CSplineTool::OnClick() {
  if (!View()) {
    CCreationTool::OnClick();
    return;
  }
  TakePathClick(this);
}

void CSplineTool::OnDoubleClick() {
  if (!FinishPathBetweenSteps(this)) CCreationTool::OnDoubleClick();
}

int16_t CSplineTool::OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                           uint16_t keyFlags) {
  if (message == WM_KEYDOWN && virtualKey == VK_RETURN && FinishPathBetweenSteps(this)) return 1;
  return CCreationTool::OnKey(window, message, virtualKey, repeat, keyFlags);
}

void CSplineTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  if (!record.path) return;
  SetCurrentPoint(record, GetDragState().current);
  MarkClosedIfEndsMeet(*record.path);
}

// The pointer must lie exactly on a path end it snaps to; being near is not enough.
int16_t CSplineTool::IsStepFinal() {
  const ShapeEditRecord& record = *Record();
  if (!record.path) return 1;
  return OnStartMark(GetDragState().current, record) ? 1 : 0;
}

document::CShape* CSplineTool::BuildMultiStepShape(geometry::TransformRecord&) {
  framework::ToolState& state = GetToolState();
  state.currentHintId = state.initialHintId;
  m_shapeFlag = 0;
  if (OnlyStartPlaced(*Record())) return nullptr;
  return FinishedPath(Record()->path, false);
}

void CSplineTool::EndMultiStep() {
  m_shapeFlag = 0;
  m_straight = 0;
  EndCreationSteps(this);
  if (m_started) ResetShapeEditRecord(*Record());
  m_started = false;
}

// --- Freehand -----------------------------------------------------------------------------------

namespace {

// The fitting settings of the stroke: corner finding and the distance the curves keep.
constexpr int16_t kFreehandFitMode = 10;
constexpr int32_t kFreehandFitTolerance = 700;

}  // namespace

CFreehandTool::CFreehandTool() : CCreationTool(0) {}

void CFreehandTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_FREEHAND);
}

// m_points and m_straight grow together: entry i of m_straight says whether the segment from point
// i-1 to point i is straight, so entry 0 has no meaning and is 0. The stroke counts as shown from
// here on, and an earlier result is released.
void CFreehandTool::BeginStroke(bool continuing) {
  m_points.clear();
  m_straight.clear();
  m_points.push_back(GetDragState().origin);
  m_straight.push_back(0);
  m_straightNow = false;
  m_continuing = continuing;
  m_strokeShown = true;
  m_result.Release();
}

int16_t CFreehandTool::BeginsMultiStep() {
  BeginStroke(false);
  return 1;
}

// A stroke is a single step, so this continues a path from the record but refuses once a shape is
// in progress.
int16_t CFreehandTool::ContinueShape(int16_t& keepOrigin) {
  if (!Record()->path || GetDragState().shapeInProgress) return 0;
  BeginStroke(true);
  keepOrigin = 1;
  return 1;
}

// Shift down repeats the last point with its flag set: A, B becomes A, B, B, and the final B then
// follows the pointer. Shift up merely clears m_straightNow, so the next move adds a freehand
// point after the straight segment.
void CFreehandTool::OnModifierChanged(int16_t key) {
  const bool straight = Tracking().shiftDown != 0;
  if (key != 0 && straight != m_straightNow && HasInputFlag(framework::INPUT_DRAGGING) &&
      GetDragState().shapeInProgress && !m_points.empty()) {
    m_straightNow = straight;
    // Shift down: a straight segment starts at the stroke's end; its end follows the pointer.
    if (straight && m_points.size() < static_cast<size_t>(kMaxStrokePoints)) {
      m_points.push_back(m_points.back());
      m_straight.push_back(1);
    } else if (straight && m_points.size() >= 2) {
      // A full stroke: its last segment becomes the straight one.
      m_straight.back() = 1;
    }
    SwitchModeHints(straight ? MODE_JOINTED_LINE : MODE_FREEHAND);
  }
  CCreationTool::OnModifierChanged(key);
}

// Adds the pointer's position and draws just the new segment. Where the last point is moved
// instead, its old segment is drawn again first, which erases it. When a path is continued, the
// point snaps to the path's ends.
void CFreehandTool::UpdateMultiStep() {
  if (m_points.empty()) return;
  PointL p = GetDragState().current;
  if (Record()->path) SnapToPathEnd(p, *Record());
  if (p == m_points.back()) return;
  graphics::CRenderContext* ctx = m_strokeShown ? ContextOf(this) : nullptr;
  if (ctx) SelectFeedbackPen(View(), 0);
  const PointL last = m_points.back();
  if (m_straightNow && m_points.size() >= 2) {
    // The straight segment's end follows the pointer.
    const PointL from = m_points[m_points.size() - 2];
    if (ctx) DrawSegment(*ctx, from, last);
    m_points.back() = p;
    if (ctx) DrawSegment(*ctx, from, p);
    return;
  }
  if (m_points.size() >= static_cast<size_t>(kMaxStrokePoints)) {
    // A full stroke keeps following the pointer with its last point.
    const PointL before = m_points[m_points.size() - 2];
    if (ctx) DrawSegment(*ctx, before, last);
    m_points.back() = p;
    if (ctx) DrawSegment(*ctx, before, p);
    return;
  }
  m_points.push_back(p);
  m_straight.push_back(0);
  if (ctx) DrawSegment(*ctx, last, p);
}

// Draws the segments one by one, as UpdateMultiStep did, so that a second pass cancels them; one
// long polyline could treat the shared end pixels differently under XOR.
void CFreehandTool::DrawStroke() {
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!ctx) return;
  for (size_t i = 1; i < m_points.size(); ++i) DrawSegment(*ctx, m_points[i - 1], m_points[i]);
}

void CFreehandTool::DrawDragFeedback(int16_t) {
  // The stroke is drawn segment by segment as it grows, and whole only on a repaint.
}

void CFreehandTool::OnViewRepaint(framework::CToolView* view) {
  CCreationTool::OnViewRepaint(view);
  if (view == View() && m_strokeShown && HasInputFlag(framework::INPUT_DRAGGING)) {
    SelectFeedbackPen(View(), 0);
    DrawStroke();
  }
}

// Erases the stroke, fits curves to it and leaves the shape in m_result. It empties the point
// lists, so it must run once per stroke: a second call would find no points and release the
// result. A stroke of fewer than two points gives none.
void CFreehandTool::FinishStroke() {
  // Erasing comes before the swap below, because DrawStroke reads m_points.
  if (m_strokeShown) {
    SelectFeedbackPen(View(), 0);
    DrawStroke();
    m_strokeShown = false;
  }
  m_result.Release();
  std::vector<PointL> points;
  std::vector<uint8_t> straight;
  points.swap(m_points);
  straight.swap(m_straight);
  m_straightNow = false;
  if (points.size() < 2) return;
  // A new stroke that ends near its start gets the start point added, so its ends meet exactly and
  // can be closed.
  if (!m_continuing && !(points.back() == points.front()) &&
      IsPointOnMark(points.back(), Probe(points.front()))) {
    points.push_back(points.front());
    straight.push_back(0);
  }
  const std::vector<PointL> fitted = FitStroke(points, straight);
  if (fitted.size() < 2) return;
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (m_continuing && path) {
    std::vector<PointL> curve(fitted);
    const bool atStart = record.currentIndex == 0;
    // At the front the curve has to run towards the path, so it is reversed and the point shared
    // with the path becomes its last.
    if (atStart) std::reverse(curve.begin(), curve.end());
    // The first fitted point is the path's end itself.
    const int32_t inserted = static_cast<int32_t>(curve.size()) - 1;
    const PointL* from = atStart ? curve.data() : curve.data() + 1;
    const int32_t at = atStart ? 0 : record.currentIndex + 1;
    const int32_t n = path->GetPointCount();
    const uint8_t lastKind = path->GetNodeKind(n - 1);
    path->SetNodeKind(n - 1, static_cast<uint8_t>(lastKind & ~NODEKIND_CLOSED));
    if (!path->InsertFlaggedPoints(at, NODEKIND_CONTROL, from, inserted)) {
      path->SetNodeKind(n - 1, lastKind);
      return;
    }
    for (int32_t i = 0; i < inserted; ++i) {
      // Every third node is an anchor. Behind the path the order is control, control, anchor,
      // hence remainder 2; in front the reversed curve begins with its anchor, hence remainder 0.
      const bool anchor = atStart ? i % 3 == 0 : i % 3 == 2;
      if (anchor) path->SetNodeKind(at + i, NODEKIND_SMOOTH);
    }
    MarkClosedIfEndsMeet(*path);
    // The result is a copy, separate from the record's path, which has been extended as well.
    m_result.Set(foundation::TryNewShared<document::CPathShape>(*path));
    return;
  }
  const int32_t count = static_cast<int32_t>(fitted.size());
  auto* made = foundation::TryNewShared<document::CPathShape>(document::PATHKIND_BEZIER,
                                                              fitted.data(), count, 0);
  if (made && made->GetPointCount() == count) {
    m_result.Set(made);
  } else {
    foundation::SharedRef<document::CPathShape> drop(made);
  }
}

// Cuts the stroke into straight segments and freehand runs and joins their curves into one list of
// anchors and controls. With flags 0, 0, 0, 1, 0 the points 0 to 2 are fitted, 2 to 3 become a
// straight segment and 3 to 4 are fitted again. The list is empty if all points coincide and no
// curve fits.
std::vector<PointL> CFreehandTool::FitStroke(const std::vector<PointL>& points,
                                             const std::vector<uint8_t>& straight) const {
  std::vector<PointL> out;
  const auto append = [&out](const PointL* from, size_t count) {
    // Each piece begins at the end of the one before.
    if (!out.empty() && count) {
      ++from;
      --count;
    }
    out.insert(out.end(), from, from + count);
  };
  const auto straightAt = [&straight](size_t i) { return i < straight.size() && straight[i]; };
  size_t i = 0;
  while (i + 1 < points.size()) {
    if (straightAt(i + 1)) {
      const PointL a = points[i], b = points[i + 1];
      if (!(a == b)) {
        // Controls at a third and two thirds make the curve a straight line: (0,0) to (90,30) gets
        // (30,10) and (60,20).
        const PointL segment[4] = {a,
                                   {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
                                   {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3},
                                   b};
        append(segment, 4);
      }
      ++i;
      continue;
    }
    // j runs to the last point before the next straight segment, so that the fit does not round
    // off the corner there.
    size_t j = i + 1;
    while (j + 1 < points.size() && !straightAt(j + 1)) ++j;
    std::unique_ptr<geometry::PointList> fitted =
        geometry::FitCurveToPoints(points.data() + i, static_cast<int32_t>(j - i + 1),
                                   kFreehandFitMode, kFreehandFitTolerance);
    if (fitted && fitted->count >= 2) {
      append(fitted->points, static_cast<size_t>(fitted->count));
    } else if (!(points[i] == points[j])) {
      const PointL a = points[i], b = points[j];
      const PointL segment[4] = {a, a, b, b};
      append(segment, 4);
    }
    i = j;
  }
  return out;
}

// Besides answering, this does the fitting, so it has to run before BuildMultiStepShape, which
// merely hands out the result.
int16_t CFreehandTool::IsStepFinal() {
  FinishStroke();
  return 1;
}

// Null when the stroke was too short or the shape could not be made.
document::CShape* CFreehandTool::BuildMultiStepShape(geometry::TransformRecord&) {
  return m_result.Mutable();
}

// A stroke still shown here was not finished, as after a cancel, so it is erased now while its
// points exist. Swapping with empty vectors gives their memory back, which clear() need not do.
void CFreehandTool::EndMultiStep() {
  if (m_strokeShown) {
    SelectFeedbackPen(View(), 0);
    DrawStroke();
    m_strokeShown = false;
  }
  std::vector<PointL>().swap(m_points);
  std::vector<uint8_t>().swap(m_straight);
  m_straightNow = false;
  m_result.Release();
  m_continuing = false;
}

}  // namespace tools
