/*
 * Edits the nodes of one selected symbol's shape, or of the path a text runs along, through a
 * run-wide ReshapeState and the global mark list. PrepareEditEntries fills the edit list with
 * paths in page coordinates, and BuildReshapeMarks gives each path a separator followed by one
 * mark per node, so a mark index less the entry's first mark is a node index. Code that inserts or
 * deletes nodes must update or rebuild the marks to keep that match. A press runs from GetCursor,
 * which finds the hit mark, through BeginReshapeDrag and MoveReshapePoints to EndReshapeDrag or
 * ReshapeClick. Paths are changed through EditPath, and CommitReshape writes them back to the
 * symbol and the undo history. The point tools work on the same edit and hand the view back to the
 * reshape tool that was last active.
 */
#include "tools/reshapetools.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/nodecommands.h"
#include "document/pathnodes.h"
#include "document/pathshape.h"
#include "document/reshapepoints.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "framework/mainwindow.h"
#include "framework/mousetracker.h"
#include "framework/tool.h"
#include "geometry/beziers.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "nativefile/profiledocument.h"
#include "quilmar.h"
#include "text/textblock.h"
#include "tools/creationtool.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/reshaperibbon.h"
#include "tools/runstate.h"
#include "tools/textpathfit.h"
#include "tools/toolcursors.h"
#include "win/user.h"

namespace tools {

using document::CPathShape;
using document::CShape;
using document::CSymbol;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;
using framework::GetDragState;
using framework::GlobalMarkList;
using framework::Tracking;
using geometry::BoundsL;
using geometry::NODE_BEZIER_CONTROL;
using geometry::NODE_CLOSED;
using geometry::PointD;
using geometry::PointL;

namespace {

// Where the Reshape Wireframe switch is kept.
constexpr uint16_t kWireframeSection = 104;
constexpr uint16_t kWireframeKey = 1053;

// The mode texts of the tools.
constexpr uint16_t kPointReshapeMode = 5637;
constexpr uint16_t kCurveReshapeMode = 5638;
constexpr uint16_t kAddPointMode = 5639;
constexpr uint16_t kRemovePointMode = 5640;
constexpr uint16_t kSliceMode = 5642;

// What this file keeps for the run, in the program's state.
struct ReshapeToolsKept : framework::CStatePart {
  // Slots 0, 1 and 2 hold Add Point, Remove Point and Slice. The pointers are borrowed and stay
  // null until SetPointEditTools is called.
  CPointEditTool* pointTools[3] = {nullptr, nullptr, nullptr};
  ReshapeState state;
  CReshapeRibbonState ribbonState;
};

ReshapeToolsKept& Kept() {
  return RunState<ReshapeToolsKept>(RunPart::kReshapeTools);
}

ReshapeState& State() {
  return Kept().state;
}

graphics::CMarkList& Marks() {
  return GlobalMarkList();
}

// The marks for the seams that keep them in step with a path (no drawing: the view repaints
// after each change).
graphics::ReshapeMarks MarksInStep() {
  return graphics::ReshapeMarks{&Marks(), nullptr};
}

int32_t MarkCount() {
  return Marks().Count();
}

// An index outside the list gives 0 instead of reaching the list, so callers may pass -1 for no
// mark, or the index just before a mark, without checking first.
uint16_t KindAt(int32_t i) {
  return i >= 0 && i < MarkCount() ? Marks().Kind(static_cast<uint16_t>(i)) : uint16_t{0};
}

bool IsSelectedKind(uint16_t kind) {
  return kind == RMARK_SELECTED || kind == RMARK_SELECTED_HIDDEN;
}

// Compares only the low byte, so flag bits in the high byte, such as the 0x8000 that
// DrawMarksAndArms tests, make no difference. The separator is ruled out first so that its low
// byte cannot decide.
bool IsControlKind(uint16_t kind) {
  return kind != RMARK_SEPARATOR && (kind & 0xFF) == RMARK_CONTROL;
}

int32_t EntryCount() {
  return static_cast<int32_t>(State().edit.entries.size());
}

// Gives null for an index out of range, an entry without a shape and a shape that is not a path.
// Callers can therefore pass on the -1 that a failed FindEntryOfMark leaves in their entry
// variable.
const CPathShape* EntryPath(int32_t entry) {
  if (entry < 0 || entry >= EntryCount()) return nullptr;
  const document::ReshapeEntry& e = *State().edit.entries[static_cast<size_t>(entry)];
  return e.shape ? e.shape->AsPath() : nullptr;
}

// The entry's path made private for a change, which the edit list records; null for an entry
// without a path.
CPathShape* EditPath(int32_t entry) {
  // Code that first reads through EntryPath must go on with the pointer returned here, since the
  // entry may now hold a private copy. The modified flag is set before anything has really
  // changed, so a caller that backs out has to put it back to 0, or the next commit would write an
  // unchanged shape.
  if (!EntryPath(entry)) return nullptr;
  document::ReshapeEntry& e = *State().edit.entries[static_cast<size_t>(entry)];
  CShape* own = e.shape.Mutable();
  if (!own) return nullptr;
  State().edit.modified = 1;
  return own->AsPath();
}

// The first mark of each entry's points, in entry order (-1 when its separator is missing).
std::vector<int32_t> EntryFirstMarks() {
  // A separator's x holds its entry index. With 4 nodes in entry 0 and 3 in entry 1 the separators
  // stand at marks 0 and 5, and the result is {1, 6}. The result is a snapshot: inserting marks or
  // calling BuildReshapeMarks makes it stale.
  std::vector<int32_t> first(static_cast<size_t>(EntryCount()), -1);
  for (int32_t i = 0; i < MarkCount(); ++i) {
    if (KindAt(i) != RMARK_SEPARATOR) continue;
    const int32_t entry = Marks().Position(static_cast<uint16_t>(i)).x;
    if (entry >= 0 && entry < EntryCount()) first[static_cast<size_t>(entry)] = i + 1;
  }
  return first;
}

// A closed path repeats its first point as a last node that carries the closed flag. Code that
// moves node 0 therefore has to write node n - 1 as well, or the outline comes apart at the seam.
bool IsClosedPath(const CPathShape& path) {
  return path.GetPointCount() >= 2 && path.HasClosedMark();
}

// The closing node of a closed path counts as an anchor here too; callers that must not treat it
// as a point of its own test NODE_CLOSED themselves.
bool IsAnchorNode(const CPathShape& path, int32_t i) {
  return path.GetNodeKind(i) != NODE_BEZIER_CONTROL;
}

PointD ToDouble(PointL p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Toward zero, held within the 32-bit range.
int32_t TruncateUnit(double v) {
  // The comparisons are written negated so that a NaN fails the first one and gives INT32_MIN
  // instead of reaching the cast, which is undefined for it. Ordinary values drop their fraction:
  // -3.7 becomes -3.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

PointL Truncated(PointD p) {
  return {TruncateUnit(p.x), TruncateUnit(p.y)};
}

void UniteRect(BoundsL& out, PointL p) {
  out.left = std::min(out.left, p.x);
  out.top = std::min(out.top, p.y);
  out.right = std::max(out.right, p.x);
  out.bottom = std::max(out.bottom, p.y);
}

void RepaintView(framework::CToolView* view) {
  if (view && view->Window()) InvalidateRect(view->Window(), nullptr, TRUE);
}

CReshapeToolBase* CurrentReshapeFamilyTool() {
  return dynamic_cast<CReshapeToolBase*>(framework::GetCurrentTool());
}

// The view returns to the tool the point tools hand back to.
void ReturnToReshapeTool(CReshapeToolBase* tool) {
  // Does nothing when the tool is itself the one to return to, so the reshape tools can run the
  // same closing steps as the point tools without being set again.
  framework::CToolView* view = tool ? tool->View() : nullptr;
  CReshapeTool* back = State().currentReshapeTool;
  if (!view || !back || back == tool) return;
  view->SetTool(back, 0);
}

void SetSelectAllHint(bool points) {
  HWND main = framework::GetMainWindow();
  if (!main) return;
  if (points) {
    QMSETHELPHINT(main, app::EDIT_SELECT_ALL, kSelectAllPointsHelp, kSelectAllPointsHint);
  } else {
    QMSETHELPHINT(main, app::EDIT_SELECT_ALL, kSelectAllHelp, kSelectAllHint);
  }
}

}  // namespace

ReshapeState& GetReshapeState() {
  return State();
}

// The order of the arguments is the order of the slots that PointEditTool reads. Passing nulls
// withdraws the tools, after which their buttons answer 0.
void SetPointEditTools(CPointEditTool* add, CPointEditTool* remove, CPointEditTool* slice) {
  Kept().pointTools[0] = add;
  Kept().pointTools[1] = remove;
  Kept().pointTools[2] = slice;
}

CPointEditTool* PointEditTool(uint16_t command) {
  switch (command) {
    case CMD_ADD_POINT:
      return Kept().pointTools[0];
    case CMD_REMOVE_POINT:
      return Kept().pointTools[1];
    case CMD_SLICE:
      return Kept().pointTools[2];
    default:
      return nullptr;
  }
}

void ResetReshapeState() {
  // Puts the whole ReshapeState back to its defaults, including the wireframe switch and the
  // reshape tool the point tools return to. The registered point tools and the ribbon state are
  // kept apart from it and stay as they are.
  ReshapeState& st = State();
  st.edit.entries.clear();
  st = ReshapeState{};
}

CReshapeRibbonState& ReshapeRibbonState() {
  return Kept().ribbonState;
}

// Gives null for a null selection, an empty one and one of several symbols, so the callers' single
// test covers all three.
const CSymbol* GetSingleSelectedSymbol(const document::CSelection* selection) {
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  return document::GetFirst(*selection);
}

namespace {

bool SingleShapeOfType(const document::CSelection* selection, int16_t type) {
  const CSymbol* symbol = GetSingleSelectedSymbol(selection);
  const CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape || shape->ShapeType() != type) return false;
  // Warped symbols are refused, and the matrix may at most scale and move. The range test depends
  // on the MATRIXKIND constants standing in order from identity to scale with translation; a new
  // constant placed between them would be accepted here.
  if (!geometry::TransformExtrasEmpty(symbol->GetTransform().warps)) return false;
  const int16_t kind = geometry::ClassifyMatrix(symbol->GetTransform().matrix);
  return kind >= geometry::MATRIXKIND_IDENTITY && kind <= geometry::MATRIXKIND_SCALE_TRANSLATE;
}

}  // namespace

bool IsSingleEllipseForReshape(const document::CSelection* selection) {
  return SingleShapeOfType(selection, document::SHAPE_ELLIPSE);
}

bool IsSingleRectangleForReshape(const document::CSelection* selection) {
  return SingleShapeOfType(selection, document::SHAPE_RECT);
}

// --- The marks --------------------------------------------------------------------------

void BuildReshapeMarks() {
  // Rebuilding drops the selection and gives the marks new indices, so any mark index kept from
  // before, including the tool's current mark and its controls, is meaningless afterwards. Callers
  // reset currentMark to -1 or select a point again.
  graphics::CMarkList& marks = Marks();
  marks.SetListKind(0);
  marks.Clear();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED));
  for (int32_t e = 0; e < EntryCount(); ++e) {
    // The separator's position is not a place on the page: x carries the entry index, which
    // FindEntryOfMark and EntryFirstMarks read back.
    const PointL header = {e, 0};
    if (!marks.InsertAfter(int32_t{marks.Count()} - 1, RMARK_SEPARATOR, &header, 1)) break;
    const CPathShape* path = EntryPath(e);
    // An entry without a path still gets its separator, so it has a first mark, but no point marks
    // follow it.
    if (!path || path->GetPointCount() == 0) continue;
    const int32_t first = marks.Count();
    const int32_t n = path->GetPointCount();
    // Mark indices are 16 bits wide. When the next path would push the total past 65535 the build
    // stops; the entries after it get no separator, EntryFirstMarks reports -1 for them, and the
    // loops over entries skip them.
    if (first + n > 0xFFFF) break;
    if (!marks.InsertAfter(first - 1, RMARK_POINT, path->Points(), static_cast<uint16_t>(n))) {
      break;
    }
    for (int32_t i = 0; i < n; ++i) {
      // Controls start hidden and are shown later beside the current point. The closing node gets
      // a mark of kind none, because it lies on the first point and must not be selected apart
      // from it, yet it needs a mark to keep the one-to-one match with the nodes.
      const uint8_t kind = path->GetNodeKind(i);
      if (kind == NODE_BEZIER_CONTROL) {
        marks.SetKind(static_cast<uint16_t>(first + i), RMARK_CONTROL_HIDDEN);
      } else if (kind & NODE_CLOSED) {
        marks.SetKind(static_cast<uint16_t>(first + i), RMARK_NONE);
      }
    }
  }
  State().selectedCount = 0;
}

int32_t FindEntryOfMark(int32_t markIndex, int32_t* entryIndex, int32_t* firstMark) {
  if (markIndex < 0 || markIndex >= MarkCount() || KindAt(markIndex) == RMARK_SEPARATOR) {
    return -1;
  }
  // Walks back to the separator in front of the mark. With a separator for entry 1 at mark 5, mark
  // 8 gives entry 1, first mark 6 and node 8 - 5 - 1 = 2. On failure the two outputs are left
  // alone, which is why callers start them at -1.
  int32_t sep = markIndex;
  while (sep >= 0 && KindAt(sep) != RMARK_SEPARATOR) --sep;
  if (sep < 0) return -1;
  const int32_t entry = Marks().Position(static_cast<uint16_t>(sep)).x;
  if (entry < 0 || entry >= EntryCount()) return -1;
  if (entryIndex) *entryIndex = entry;
  if (firstMark) *firstMark = sep + 1;
  return markIndex - sep - 1;
}

// Changes the kind and nothing else. A caller that turns a point to or from the selected kind this
// way must correct selectedCount itself, as ToggleReshapePoint does.
void SetReshapeMarkKind(int32_t index, uint16_t kind) {
  if (index < 0 || index >= MarkCount()) return;
  Marks().SetKind(static_cast<uint16_t>(index), kind);
}

// Reacts to plain and selected points and ignores separators, controls and closing nodes, so loops
// can hand it any index. This is where selectedCount is kept in step with the marks one point at a
// time.
void ToggleReshapePoint(int32_t index) {
  const uint16_t kind = KindAt(index);
  if (index < 0 || index >= MarkCount()) return;
  if (kind == RMARK_POINT) {
    SetReshapeMarkKind(index, RMARK_SELECTED);
    ++State().selectedCount;
  } else if (kind == RMARK_SELECTED) {
    SetReshapeMarkKind(index, RMARK_POINT);
    --State().selectedCount;
  }
}

void DeselectAllReshapePoints() {
  // Trusts selectedCount to skip the walk, so a count that had fallen behind the marks would leave
  // points selected.
  if (State().selectedCount < 1) return;
  State().selectedCount = 0;
  for (int32_t i = MarkCount() - 1; i >= 0; --i) {
    if (IsSelectedKind(KindAt(i))) SetReshapeMarkKind(i, RMARK_POINT);
  }
}

void ToggleAllReshapePoints() {
  for (int32_t i = MarkCount() - 1; i >= 0; --i) ToggleReshapePoint(i);
}

void SelectReshapePointsInRect(const BoundsL& rect, int16_t clearFirst) {
  if (clearFirst) DeselectAllReshapePoints();
  // A marquee can be dragged in any direction, so its corners are put in order before the
  // comparison.
  BoundsL r = {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
               std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  for (int32_t i = 0; i < MarkCount(); ++i) {
    const uint16_t kind = KindAt(i);
    if (kind != RMARK_POINT && kind != RMARK_SELECTED) continue;
    const PointL p = Marks().Position(static_cast<uint16_t>(i));
    BoundsL extent;
    // Tests the mark's drawn extent and not just its centre, so a rectangle that touches the edge
    // of a mark takes it. The point is toggled: without clearing first, a point that was already
    // selected is dropped from the selection.
    graphics::GetMarkExtent(kind, p, extent);
    const bool meets = extent.left <= r.right && extent.right >= r.left && extent.top <= r.bottom &&
                       extent.bottom >= r.top;
    if (meets) ToggleReshapePoint(i);
  }
}

void SelectSingleReshapePoint(CReshapeToolBase* tool, int32_t index, int16_t clearFirst) {
  // The mark changes before the current point is worked out, because UpdateCurrentReshapePoint
  // searches the marks for the selected one. An index of -1 with clearFirst simply empties the
  // selection. Without a tool just the marks and the count change.
  if (clearFirst) DeselectAllReshapePoints();
  ToggleReshapePoint(index);
  if (tool) {
    tool->SetPointType(UpdateCurrentReshapePoint(tool, State().selectedCount == 1 ? 1 : 0));
    PublishReshapeRibbonState(tool);
  }
}

int16_t UpdateCurrentReshapePoint(CReshapeToolBase* tool, int16_t single) {
  if (!tool) return 0;
  // With single at 0 the candidate stays -1, which makes MakeReshapePointCurrent drop the current
  // point and hide its controls. The callers pass 1 when exactly one point is selected, so the
  // first selected mark found is the one.
  int32_t candidate = -1;
  if (single) {
    for (int32_t i = 0; i < MarkCount() && candidate < 0; ++i) {
      if (IsSelectedKind(KindAt(i))) candidate = i;
    }
  }
  return MakeReshapePointCurrent(tool, candidate);
}

int16_t MakeReshapePointCurrent(CReshapeToolBase* tool, int32_t candidate) {
  if (!tool) return 0;
  // The same mark again returns the type stored earlier without looking at the path. After nodes
  // or their kinds have changed, callers set currentMark to -1 first to force the controls and the
  // type to be worked out anew.
  if (candidate == tool->currentMark && candidate >= 0) return tool->PointType();
  if (tool->IsCurveReshape()) {
    if (IsControlKind(KindAt(tool->prevControl))) {
      SetReshapeMarkKind(tool->prevControl, RMARK_CONTROL_HIDDEN);
    }
    if (IsControlKind(KindAt(tool->nextControl))) {
      SetReshapeMarkKind(tool->nextControl, RMARK_CONTROL_HIDDEN);
    }
  }
  tool->currentMark = tool->currentFirstMark = tool->prevControl = tool->nextControl = -1;
  if (candidate < 0) return 0;
  int32_t entry = -1, first = -1;
  const int32_t r = FindEntryOfMark(candidate, &entry, &first);
  const CPathShape* path = EntryPath(entry);
  if (r < 0 || !path || r >= path->GetPointCount()) return 0;
  tool->currentMark = candidate;
  tool->currentFirstMark = first;
  const int32_t n = path->GetPointCount();
  // The node right after the anchor is its next control if a curve leaves the anchor. The second
  // bound makes sure that at least one more node stands behind that control.
  if (r + 1 < n && r <= n - 3 && path->GetNodeKind(r + 1) == NODE_BEZIER_CONTROL) {
    tool->nextControl = first + r + 1;
  }
  // The first point of a closed path: its previous control stands before the closing node.
  const int32_t before = r == 0 && IsClosedPath(*path) ? n - 1 : r;
  // An incoming curve needs an anchor and two controls in front, hence at least index 3. In a
  // closed path of 7 nodes (anchors 0 and 3, controls 1, 2, 4 and 5, closing node 6) point 0 looks
  // back from 6 and gets node 5 as its previous control and node 1 as its next.
  if (before > 2 && path->GetNodeKind(before - 1) == NODE_BEZIER_CONTROL) {
    tool->prevControl = first + before - 1;
  }
  if (tool->IsCurveReshape()) {
    if (tool->nextControl >= 0) SetReshapeMarkKind(tool->nextControl, RMARK_CONTROL);
    if (tool->prevControl >= 0) SetReshapeMarkKind(tool->prevControl, RMARK_CONTROL);
  }
  // The mask removes the top bit so that the rest of the kind is compared. The answer is a command
  // id, ready for the ribbon: a cusp with no control on either side is reported as a corner, and
  // one with at least one control as an unlocked cusp.
  switch (path->GetNodeKind(r) & 0x7F) {
    case geometry::NODE_CUSP:
      return tool->nextControl < 0 && tool->prevControl < 0 ? int16_t{CMD_CORNER}
                                                            : int16_t{CMD_UNLOCKED_CUSP};
    case geometry::NODE_LOCKED_CUSP:
      return CMD_LOCKED_CUSP;
    case geometry::NODE_SYMMETRICAL:
      return CMD_SYMMETRICAL;
    default:
      return 0;
  }
}

int16_t CanJoinReshapePoints(const CReshapeToolBase* tool) {
  if (!document::GetActiveView() || !tool) return 0;
  if (!CurrentReshapeFamilyTool() || State().edit.entries.empty()) return 0;
  // One open path is enough, because its own two ends can be joined. A closed path has no free end
  // and does not count.
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* path = EntryPath(e);
    if (path && path->GetPointCount() >= 2 && !IsClosedPath(*path)) return 1;
  }
  return 0;
}

void PublishReshapeRibbonState(CReshapeToolBase* tool) {
  CReshapeRibbonState& ribbon = ReshapeRibbonState();
  // The batch brackets up to three notifications. Followers are told only about values that differ
  // from what was published, so publishing the same state again is quiet. A null tool publishes
  // type 0 and clears the join bit.
  foundation::CStateContext::BatchToken token = ribbon.BeginBatch();
  const int16_t type = tool ? tool->PointType() : int16_t{0};
  if (ribbon.pointType != type) {
    ribbon.pointType = type;
    ribbon.NotifyChange(nullptr);
  }
  auto setBit = [&](uint16_t bit, bool on) {
    const uint16_t flags = static_cast<uint16_t>(on ? ribbon.flags | bit : ribbon.flags & ~bit);
    if (flags == ribbon.flags) return;
    ribbon.flags = flags;
    ribbon.NotifyChange(nullptr);
  };
  // These two bits are what ReshapeRibbonCommand reads: bit 1 enables the point type buttons, bit
  // 2 enables Join Points.
  setBit(1, State().selectedCount >= 1);
  setBit(2, CanJoinReshapePoints(tool) != 0);
  ribbon.EndBatch(token, nullptr);
}

bool ReshapeSelectionBounds(BoundsL& out) {
  // Starts inverted, with the largest left and top and nearly the smallest right and bottom, so
  // that the first united point sets all four sides. When nothing is selected the function returns
  // false and leaves the bounds inverted.
  out = {0x7FFFFFFF, 0x7FFFFFFF, static_cast<int32_t>(0x80000001),
         static_cast<int32_t>(0x80000001)};
  if (State().selectedCount < 1) return false;
  const std::vector<int32_t> firsts = EntryFirstMarks();
  bool any = false;
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* path = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!path || first < 0) continue;
    const int32_t n = path->GetPointCount();
    for (int32_t r = 0; r < n; ++r) {
      if (!IsSelectedKind(KindAt(first + r))) continue;
      any = true;
      // Moving an anchor changes the curve on both sides of it, and a Bezier segment reaches three
      // nodes away, so three neighbours each way are included. Node 3 of a 7-node path brings in
      // nodes 0 to 6.
      for (int32_t k = std::max(0, r - 3); k <= std::min(n - 1, r + 3); ++k) {
        UniteRect(out, path->GetPoint(k));
      }
      // The first point of a closed path also ends the last segment, whose nodes stand at the far
      // end: with 7 nodes, nodes 3 to 6.
      if (r == 0 && IsClosedPath(*path)) {
        for (int32_t k = std::max(0, n - 4); k < n; ++k) UniteRect(out, path->GetPoint(k));
      }
    }
  }
  return any;
}

void RefreshMarkPoints() {
  // Copies positions only. Kinds and selection survive, but the marks must already match the nodes
  // one to one; after nodes were inserted or deleted without their marks, BuildReshapeMarks is
  // needed instead.
  const std::vector<int32_t> firsts = EntryFirstMarks();
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* path = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!path || first < 0) continue;
    for (int32_t r = 0; r < path->GetPointCount() && first + r < MarkCount(); ++r) {
      Marks().SetPosition(static_cast<uint16_t>(first + r), path->GetPoint(r));
    }
  }
}

// --- The tools --------------------------------------------------------------------------

CReshapeToolBase::CReshapeToolBase(framework::CEventTarget* owningCommand)
    : m_owningCommand(owningCommand) {
  SetReadoutKind(12);
}

void CReshapeToolBase::ActivateReshapeToolBase(HWND window, uint16_t modeId) {
  m_wholeRepaint = 1;
  ActivateInMode(this, window, modeId);
  m_selectionIsText =
      document::GetSymbolType(GetSingleSelectedSymbol(Selection())) == document::SYMTYPE_TEXT;
  SetInputFlag(framework::INPUT_DOUBLE_CLICKS, false);
}

void CReshapeToolBase::Attach() {
  CTool::Attach();
  // The flag makes repeated attaching harmless: the hint and the ribbon are switched on once, and
  // Detach switches them off once. The wireframe is checked on each call, since the selected
  // symbol may be another one.
  if (!m_attached) {
    m_attached = true;
    SetSelectAllHint(true);
    ShowReshapeRibbon(true);
  }
  FollowWireframeSwitch();
}

// The steps that use View() come before CTool::Detach. Emptying the entries and clearing the
// symbol makes the next CReshapeTool::Activate build a fresh edit instead of resuming this one.
void CReshapeToolBase::Detach() {
  // Outside reshaping every symbol draws as itself.
  FollowWireframeSwitch(true);
  if (m_attached) {
    m_attached = false;
    SetSelectAllHint(false);
    ShowReshapeRibbon(false);
    // The points' marks and the edit go with the family.
    ReshapeState& st = State();
    st.edit.entries.clear();
    st.edit.modified = 0;
    st.symbol = nullptr;
    st.selectedCount = 0;
    st.hitMark = -1;
    st.marksOffForDrag = 0;
    Marks().Clear();
    RepaintView(View());
  }
  CTool::Detach();
}

void CReshapeToolBase::PrepareEditEntries(int16_t flag) {
  if (!flag) return;
  ReshapeState& st = State();
  st.edit.entries.clear();
  st.edit.modified = 0;
  st.symbol = nullptr;
  const CSymbol* symbol = GetSingleSelectedSymbol(Selection());
  geometry::TransformRecord transform;
  const CShape* shape = EditableShape(symbol, transform);
  // Without exactly one editable shape the marks are rebuilt from the empty list, which clears the
  // old ones, and the view goes back to its default tool. The tool must not go on with an empty
  // edit after this.
  if (!shape) {
    BuildReshapeMarks();
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  st.symbol = symbol;
  st.edit.curveMode = IsCurveReshape();
  st.edit.flags = document::RESHAPEFLAG_PATHS;
  (void)document::AddShapeToReshapeList(st.edit, 1, transform, shape);
  if (IsCurveReshape()) {
    for (int32_t e = 0; e < EntryCount(); ++e) {
      const CPathShape* path = EntryPath(e);
      if (!path) continue;
      bool hasRuns = false;
      // Curve Reshape works by pulling control arms, which curve-through and spline nodes do not
      // have, so a path holding such nodes is turned into Beziers. The scan stops at the first one
      // found and spares paths without them a private copy.
      for (int32_t i = 0; i < path->GetPointCount() && !hasRuns; ++i) {
        hasRuns = geometry::IsCurveThroughNode(path->GetNodeKind(i)) ||
                  geometry::IsSplineNode(path->GetNodeKind(i));
      }
      if (hasRuns) {
        if (CPathShape* own = EditPath(e)) (void)document::ConvertPathRunsToBeziers(*own);
      }
    }
  }
  // EditPath raised the flag during the conversion, but that was preparation and not the user's
  // edit. Without this reset, leaving the shape untouched could still end in a commit.
  st.edit.modified = 0;
  BuildReshapeMarks();
  currentMark = currentFirstMark = prevControl = nextControl = -1;
  m_pointType = 0;
  PublishReshapeRibbonState(this);
  FollowWireframeSwitch();
  RepaintView(View());
}

void CReshapeToolBase::FollowWireframeSwitch(bool leaving) {
  // Compares the symbol that should be drawn as a wireframe with the one that is, and does nothing
  // when they agree, so it can be called after any change. Switched off, forbidden, leaving, or
  // without a single symbol that has a shape, the wanted symbol is null.
  const ReshapeState& st = State();
  const CSymbol* single = GetSingleSelectedSymbol(Selection());
  const bool on = !leaving && st.wireframe && !st.wireframeForbidden && single &&
                  document::GetShapeOfShapeSymbol(single);
  const CSymbol* wanted = on ? single : nullptr;
  const CSymbol* shown = document::WireframeSymbol();
  if (wanted == shown) return;
  // The area of the symbol that stops and of the one that starts drawing as a wireframe.
  BoundsL area = geometry::kEmptyBounds;
  if (shown) area = shown->GetBounds();
  document::SetWireframeSymbol(wanted);
  if (wanted) (void)geometry::UnionBounds(area, wanted->GetBounds(), area);
  if (View() && !geometry::IsRectEmptyL(area)) View()->InvalidateChangedArea(area, 0);
}

const CShape* CReshapeToolBase::EditableShape(const CSymbol* symbol,
                                              geometry::TransformRecord& transform) const {
  // A null result leaves the transform untouched. The transform handed out is the one that takes
  // the shape to the page, and PrepareEditEntries applies it when it fills the edit list.
  const CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (shape) geometry::CopyTransform(symbol->GetTransform(), transform);
  return shape;
}

// The matrix is written only when the answer is true. CommitReshape inverts this same product to
// bring edited page points back into the path's own coordinates, so both directions have to use
// this function.
bool TextPathToPage(const CSymbol* symbol, geometry::AffineMatrix& matrix) {
  const auto* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
  if (!block || !block->IsPathText() || !block->Record().flowShape) return false;
  // A text whose symbol bends it through an envelope is not edited along its path.
  if (!geometry::TransformExtrasEmpty(symbol->GetTransform().warps)) return false;
  // The path's own coordinates go into the text's by the text transform, then to the page.
  geometry::MultiplyMatrices(matrix, symbol->GetTransform().matrix,
                             block->Record().textTransform.matrix);
  return true;
}

int16_t CTextPathReshapeTool::IsAvailable() const {
  if (!document::GetActiveView()) return 0;
  // Asked before the tool is in use, so the active view's selection comes first and the tool's own
  // selection is the fallback.
  framework::CToolView* view = framework::GetActiveToolView();
  const document::CSelection* selection = view ? &view->selection : Selection();
  geometry::AffineMatrix matrix;
  return TextPathToPage(GetSingleSelectedSymbol(selection), matrix) ? 1 : 0;
}

// The switch is forbidden before the base class attaches, because that call already runs
// FollowWireframeSwitch and would otherwise turn the text into a wireframe.
void CTextPathReshapeTool::Attach() {
  // The text draws itself along the path: there is no wireframe of it.
  State().wireframeForbidden = 1;
  CReshapeTool::Attach();
}

void CTextPathReshapeTool::Detach() {
  // The other way round from Attach: the ban is lifted after the base class has finished
  // detaching.
  CReshapeTool::Detach();
  State().wireframeForbidden = 0;
}

const CShape* CTextPathReshapeTool::EditableShape(const CSymbol* symbol,
                                                  geometry::TransformRecord& transform) const {
  geometry::AffineMatrix matrix;
  // Falls back to the ordinary shape when the symbol is not a text on a path. Otherwise the
  // transform is the combined matrix with default warps, and the shape edited is the one the text
  // flows along.
  if (!TextPathToPage(symbol, matrix)) return CReshapeTool::EditableShape(symbol, transform);
  transform = geometry::TransformRecord{};
  transform.matrix = matrix;
  return text::AsTextBlock(document::GetSymbolTextBlock(symbol))->Record().flowShape.Get();
}

namespace {

// The marks and the arms of the current point's controls, inverted: drawing them twice takes
// them off again.
void DrawMarksAndArms(const CReshapeToolBase& tool, graphics::CRenderContext& ctx) {
  graphics::CMarkList& marks = Marks();
  // The arms of the controls shown beside the current point.
  if (tool.currentMark >= 0 && tool.currentMark < MarkCount()) {
    const PointL anchor = marks.Position(static_cast<uint16_t>(tool.currentMark));
    for (int32_t control : {tool.prevControl, tool.nextControl}) {
      if (control < 0 || !IsControlKind(KindAt(control)) || (KindAt(control) & 0x8000)) continue;
      const PointL arm[2] = {anchor, marks.Position(static_cast<uint16_t>(control))};
      (void)ctx.DrawFeedbackPolyline(arm, 2, false);
    }
  }
  for (uint16_t i = 0; i < marks.Count(); ++i) {
    const uint16_t kind = marks.Kind(i);
    if (graphics::IsValidMarkKind(kind)) graphics::DrawMark(ctx, kind, marks.Position(i));
  }
}

// The drag's feedback drawn (or, drawn again, erased) on the view at once.
void ToggleDragFeedback(CReshapeToolBase* tool) {
  // Calls come in pairs around a change: one takes the old outline off, the next puts the new one
  // on. Leaving one out, or changing the path before the first of the pair, leaves stray lines on
  // the screen. A marquee has no outline and is skipped.
  framework::CToolView* view = tool ? tool->View() : nullptr;
  if (view && view->context && !State().marquee) DrawReshapeFeedback(tool, 1);
}

}  // namespace

void CReshapeToolBase::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  if (!ctx || view != View() || !HasInputFlag(framework::INPUT_ENABLED)) return;
  // A repaint in the middle of a drag wipes the inverted outline. It is put back here, because the
  // next ToggleDragFeedback expects to find it and would otherwise draw where it means to erase.
  if (State().dragActive && !State().marquee) DrawReshapeFeedback(this, 1);
  if (!State().marksOffForDrag) DrawMarksAndArms(*this, *ctx);
}

HCURSOR CReshapeToolBase::GetCursor() {
  HCURSOR cursor = CTool::GetCursor();
  // More than a cursor question: this refreshes hitMark and, over a mark, moves the drag state's
  // tracked point onto it. OnDrag and OnClick call it first for that effect, so an override must
  // still call it.
  ReshapeState& st = State();
  st.hitMark = -1;
  if (!View() || !HasInputFlag(framework::INPUT_ENABLED) || MarkCount() == 0) return cursor;
  // The marks' extents follow the view's scale.
  if (View()->context) graphics::SetGlyphUnit(*View()->context);
  const PointL p = Tracking().trackPoint.document;
  const int32_t hit = Marks().HitTest(-1, {p.x, p.y, p.x, p.y}, RMARK_CONTROL);
  // The hit is stored in 16 signed bits, so a mark index above 0x7FFF is treated as no hit.
  if (hit >= 0 && hit <= 0x7FFF && graphics::IsValidMarkKind(KindAt(hit))) {
    st.hitMark = static_cast<int16_t>(hit);
    GetDragState().tracked = Marks().Position(static_cast<uint16_t>(hit));
    // Between drags the current point follows the selected point under the pointer: the
    // marks and arms come off, the point becomes current, and they are drawn again.
    if (KindAt(hit) == RMARK_SELECTED && hit != currentMark && !st.dragActive && !st.marquee &&
        !st.marksOffForDrag && View()->context) {
      DrawMarksAndArms(*this, *View()->context);
      SetPointType(MakeReshapePointCurrent(this, hit));
      PublishReshapeRibbonState(this);
      DrawMarksAndArms(*this, *View()->context);
    }
  }
  if (IsPointReshape() || IsCurveReshape()) {
    // Point Reshape's pair of the point tools' table, or Curve Reshape's: off a point, over one.
    const size_t entry = (IsPointReshape() ? 3 : 2) + (st.hitMark >= 0 ? 2 : 0);
    // The entry is 3 or 5 for Point Reshape and 2 or 4 for Curve Reshape, the higher number over a
    // mark. If the table has no cursor there, the one from CTool stays.
    if (HCURSOR own = ToolCursor(ToolCursorFamily::kPointEdit, entry)) cursor = own;
  }
  return cursor;
}

void CReshapeToolBase::OnDrag(int16_t phase) {
  CTool::OnDrag(phase);
  framework::DragState& drag = GetDragState();
  ReshapeState& st = State();
  const PointL p = Tracking().trackPoint.document;
  framework::CToolView* view = View();
  switch (phase) {
    case framework::DRAG_BEGIN:
      // Brings the hit mark and the tracked point up to date for the place of the press before
      // anything below reads them.
      GetCursor();
      drag.raw = p;
      // The drag starts from the tracked point, which over a mark is the mark's exact position and
      // not the pointer's. The first move then measures from the mark, so the point jumps under
      // the pointer instead of keeping a small gap.
      drag.origin = drag.tracked;
      drag.current = drag.origin;
      st.outsideOffset = {0, 0};
      if (st.hitMark >= 0 && view && view->context && HasInputFlag(framework::INPUT_ENABLED)) {
        // The screen as the last paint left it, then the marks off it for the drag (the
        // press may change them); the drag draws its feedback inverted from here on.
        if (view->Window()) UpdateWindow(view->Window());
        DrawMarksAndArms(*this, *view->context);
        st.marksOffForDrag = 1;
      }
      // Zero means a marquee or a press that moves no points. The outline is drawn once here, so
      // the first move finds something to erase.
      st.dragActive = BeginReshapeDrag(this);
      if (st.dragActive) ToggleDragFeedback(this);
      drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
      break;
    case framework::DRAG_MOVE: {
      // With Ctrl the points keep to steps of 15 degrees from the press (not a control's).
      PointL to = p;
      if (Tracking().ctrlDown && !st.marquee && !st.controlHandle) {
        to = ConstrainToAngleStep(drag.origin, p);
      }
      // The step is taken from the last position and not from the origin. From (100, 100) through
      // (110, 100) to (115, 102) the steps are (10, 0) and (5, 2), and pendingOffset adds up to
      // (15, 2), the whole way. A step of zero is dropped.
      const PointL delta = {to.x - drag.current.x, to.y - drag.current.y};
      if (delta.x == 0 && delta.y == 0) break;
      drag.raw = p;
      drag.current = to;
      drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
      if (!st.marquee && st.dragActive) {
        ToggleDragFeedback(this);
        MoveReshapePoints(this, 0, delta.x, delta.y);
        ToggleDragFeedback(this);
      }
      break;
    }
    case framework::DRAG_END: {
      drag.current = p;
      if (st.dragActive) ToggleDragFeedback(this);
      // The pending offset is the net movement, so a drag that comes back to its start counts as a
      // click. The outside offset covers movement made with the second button, which does not
      // enter the pending one.
      const bool moved = st.pendingOffset.x != 0 || st.pendingOffset.y != 0 ||
                         st.outsideOffset.x != 0 || st.outsideOffset.y != 0;
      if (st.marquee || moved) {
        EndReshapeDrag(this, {drag.origin.x, drag.origin.y, p.x, p.y});
      } else {
        // Back where it started: nothing to commit, the press was a click on the point.
        const bool onControl = st.controlHandle != 0;
        // Whether a control was pressed is remembered before the state is cleared. A click on a
        // control does nothing more, while a click on a point selects it through ReshapeClick.
        st.controlHandle = 0;
        st.dragActive = 0;
        if (!onControl) ReshapeClick(this);
      }
      st.outsideOffset = {0, 0};
      // The marks come back with the repaint of what the drag changed.
      st.marksOffForDrag = 0;
      RepaintView(View());
      break;
    }
    default:
      break;
  }
}

void CReshapeToolBase::OnSecondDrag(int16_t phase) {
  // Moves the whole shape while the first drag goes on, and does nothing without one.
  if (phase != framework::DRAG_MOVE || !State().dragActive) return;
  framework::DragState& drag = GetDragState();
  ReshapeState& st = State();
  const PointL p = Tracking().trackPoint.document;
  const PointL delta = {p.x - drag.raw.x, p.y - drag.raw.y};
  if (delta.x == 0 && delta.y == 0) return;
  drag.raw = p;
  drag.current = {drag.current.x + delta.x, drag.current.y + delta.y};
  // The origin travels along, so the angle steps and the bounds of the first drag stay relative to
  // the moved shape. The distance goes into outsideOffset because MoveReshapePoints does not count
  // a move of everything as pending, and DRAG_END must still see that something moved.
  drag.origin = {drag.origin.x + delta.x, drag.origin.y + delta.y};
  st.outsideOffset = {st.outsideOffset.x + delta.x, st.outsideOffset.y + delta.y};
  ToggleDragFeedback(this);
  MoveReshapePoints(this, 1, delta.x, delta.y);
  ToggleDragFeedback(this);
}

void CReshapeToolBase::OnDoubleClick() {
  if (View()) View()->RestoreDefaultTool();
}

void CReshapeToolBase::OnClick() {
  // Refreshes the hit mark, which ReshapeClick reads to decide between selecting a point and
  // clearing the selection.
  GetCursor();
  ReshapeClick(this);
  RepaintView(View());
}

void CReshapeToolBase::OnCancel() {
  CancelReshape(this);
  State().marksOffForDrag = 0;
  RepaintView(View());
}

int16_t CReshapeToolBase::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  return ReshapeHandleEvent(id, code, control, sender);
}

// The family's command handling: the wireframe switch, undo and redo, and the Edit menu's
// other commands disabled.
int16_t CReshapeToolBase::ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventRouter* sender) {
  auto handOn = [&] { return CTool::HandleEvent(id, code, control, sender); };
  // Commands are taken only while this tool is current and a view is active; otherwise the base
  // class gets them unchanged.
  if (!document::GetActiveView() || !IsCurrent()) return handOn();
  if (id == CMD_RESHAPE_WIREFRAME) {
    if (code == EVT_QUERY_CHECKED) return State().wireframe;
    if (code == EVT_QUERY) return State().wireframeForbidden ? 0 : 1;
    if (code == EVT_EXECUTE) {
      SwitchReshapeWireframe();
      FollowWireframeSwitch();
      return 1;
    }
    return handOn();
  }
  // From here on only execute and query of ids 512 to 767 are handled. An id in that range without
  // a case of its own answers 0, which shows it disabled.
  if (id < 512 || id > 767 || (code != EVT_EXECUTE && code != EVT_QUERY)) return handOn();
  switch (id) {
    case app::EDIT_UNDO:
    case app::EDIT_REDO: {
      // The edit pipeline's Undo and Redo; its frame hands the view to its default tool, so
      // the edit comes back on what the step restored.
      framework::CToolView* view = View();
      const int16_t done = app::ExecuteEditCommand(this, id, code);
      if (code != EVT_EXECUTE || !done) return done;
      if (view && view->SelectedTool() != this) {
        view->SetTool(this, 0);
      } else {
        // The step put back another state of the symbol, so the entries still hold nodes from
        // before it. They are read again from the selection, which also drops the point selection.
        PrepareEditEntries(1);
      }
      RepaintView(view);
      return done;
    }
    case app::EDIT_ADD_SNAP_POINTS:
    case app::EDIT_REMOVE_SNAP_POINTS:
      return app::ExecuteEditCommand(this, id, code);
    default:
      return 0;
  }
}

// --- Point Reshape and Curve Reshape ----------------------------------------------------

CReshapeTool::CReshapeTool(int16_t pointReshape, framework::CEventTarget* owningCommand)
    : CReshapeToolBase(owningCommand), m_pointReshape(pointReshape ? 1 : 0) {
  m_noWireframe = 1;
}

int16_t CReshapeTool::IsAvailable() const {
  if (!document::GetActiveView()) return 0;
  framework::CToolView* view = framework::GetActiveToolView();
  const document::CSelection* selection = view ? &view->selection : Selection();
  return document::GetShapeOfShapeSymbol(GetSingleSelectedSymbol(selection)) ? 1 : 0;
}

void CReshapeTool::Activate(HWND window) {
  ReshapeState& st = State();
  // Registers this tool as the one the point tools return to, so it has to happen on every
  // activation and not just the first.
  st.currentReshapeTool = this;
  st.marksHidden = 1;
  ActivateReshapeToolBase(window, m_pointReshape ? kPointReshapeMode : kCurveReshapeMode);
  // Back from a point tool on the same symbol the marks and their selection stay.
  const bool same = st.symbol && st.symbol == GetSingleSelectedSymbol(Selection()) &&
                    !st.edit.entries.empty() && st.edit.curveMode == IsCurveReshape();
  // The edit is resumed only for the same symbol with entries still present and in the same mode.
  // Going from Point to Curve Reshape rebuilds it, because the curve edit needs its runs turned
  // into Beziers.
  if (!same) PrepareEditEntries(1);
  // A kept mark index would let MakeReshapePointCurrent return early with the old type, and the
  // controls would not be shown for this tool.
  currentMark = -1;
  CReshapeRibbonState& ribbon = ReshapeRibbonState();
  // PublishReshapeRibbonState opens a batch of its own inside this one, so batches are nested here
  // and both tokens must be closed in order.
  foundation::CStateContext::BatchToken token = ribbon.BeginBatch();
  m_pointType = UpdateCurrentReshapePoint(this, st.selectedCount == 1 ? 1 : 0);
  PublishReshapeRibbonState(this);
  document::ActiveViewContext().NotifyChange(nullptr);
  ribbon.NotifyChange(nullptr);
  ribbon.EndBatch(token, nullptr);
}

void CReshapeTool::Release() {
  (void)UpdateCurrentReshapePoint(this, 0);
  // Curve Reshape leaves straight what it only showed as curves.
  if (!m_pointReshape && Selection()) {
    const CShape* shape = document::GetShapeOfShapeSymbol(GetSingleSelectedSymbol(Selection()));
    const CPathShape* path = shape ? shape->AsPath() : nullptr;
    bool flat = false;
    // A segment is flat when both controls lie on their own anchors, as in (0,0), (0,0), (9,0),
    // (9,0). The search reads the shape first, so a symbol without such a segment is not replaced
    // or repainted.
    for (int32_t i = 1; path && i + 2 < path->GetPointCount() && !flat; ++i) {
      flat = path->GetNodeKind(i) == NODE_BEZIER_CONTROL &&
             path->GetPoint(i) == path->GetPoint(i - 1) &&
             path->GetPoint(i + 1) == path->GetPoint(i + 2);
    }
    if (flat) {
      document::EnumSelection(
          [](document::CSelection& walked, const CSymbol*) -> int16_t {
            // The symbol met in the walk is const, so it is swapped for one that may be changed,
            // and that one's shape is straightened. The selection is committed after the walk has
            // finished.
            CSymbol* own = document::ReplaceCurrentSymbol(walked);
            auto* group = dynamic_cast<document::CGroupSymbol*>(own);
            CShape* mutableShape = group ? group->MutableShape() : nullptr;
            if (CPathShape* p = mutableShape ? mutableShape->AsPath() : nullptr) {
              StraightenFlatSegments(*p);
              group->MarkModified();
            }
            return 1;
          },
          *Selection());
      Selection()->Commit();
      RepaintView(View());
    }
  }
  ReleaseTool(this);
  State().marksHidden = 0;
  State().dragActive = 0;
}

void CReshapeTool::OnEnableChanged() {
  CTool::OnEnableChanged();
  if (HasInputFlag(framework::INPUT_ENABLED)) {
    m_pointType = UpdateCurrentReshapePoint(this, State().selectedCount == 1 ? 1 : 0);
  }
}

int16_t CReshapeTool::ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  const bool taken = document::GetActiveView() && IsCurrent() &&
                     (code == EVT_EXECUTE || code == EVT_QUERY || code == EVT_QUERY_CHECKED);
  if (!taken) return CReshapeToolBase::ReshapeHandleEvent(id, code, control, sender);
  // This comes before the switch and covers all three codes, which is how the ribbon learns that
  // Point Reshape offers no cusps.
  if (m_pointReshape && (id == CMD_UNLOCKED_CUSP || id == CMD_LOCKED_CUSP)) return 0;
  ReshapeState& st = State();
  // Shared by the point tool buttons and the Delete command. Slice has an extra condition when
  // queried: it is disabled for a text, whose path cannot become two symbols here.
  auto usePointTool = [&](uint16_t command) -> int16_t {
    CPointEditTool* tool = PointEditTool(command);
    if (code == EVT_QUERY) {
      if (!tool || !tool->IsAvailable()) return 0;
      if (command == CMD_SLICE) {
        const CSymbol* single = GetSingleSelectedSymbol(Selection());
        return single && single->Type() != document::SYMTYPE_TEXT ? 1 : 0;
      }
      return 1;
    }
    if (code == EVT_QUERY_CHECKED) return tool && tool->IsCurrent() ? 1 : 0;
    return MakePointToolCurrent(tool);
  };
  switch (id) {
    case 340:
    case 341:
    case app::EDIT_CUT:
    case 515:
    case 517:
    case 572:
      return 0;
    // While reshaping, Delete works on points and not on the symbol, so it is enabled only when a
    // point is selected. It runs as Remove Point, which deletes the symbol only if no path is
    // left.
    case app::EDIT_DELETE:
      if (code == EVT_QUERY) {
        CPointEditTool* remove = PointEditTool(CMD_REMOVE_POINT);
        return st.selectedCount >= 1 && remove && remove->IsAvailable() ? 1 : 0;
      }
      if (code != EVT_EXECUTE || st.selectedCount < 1) return 0;
      return usePointTool(CMD_REMOVE_POINT);
    case CMD_ADD_POINT:
    case CMD_REMOVE_POINT:
    case CMD_SLICE:
      return usePointTool(id);
    case app::EDIT_SELECT_ALL:
      if (code == EVT_QUERY) return 1;
      if (code != EVT_EXECUTE) return 0;
      // Without Shift the selection is cleared first, so toggling selects every point. With Shift
      // it is inverted: points 1 and 2 selected out of 4 become points 3 and 4.
      if (!Tracking().shiftDown) DeselectAllReshapePoints();
      ToggleAllReshapePoints();
      // Passing 0 leaves no current point, so no arms stay open on a multiple selection.
      m_pointType = UpdateCurrentReshapePoint(this, 0);
      PublishReshapeRibbonState(this);
      RepaintView(View());
      return 1;
    case CMD_JOIN_POINTS:
    case CMD_CORNER:
    case CMD_UNLOCKED_CUSP:
    case CMD_LOCKED_CUSP:
    case CMD_SYMMETRICAL:
      return PointCommand(id, code);
    case CMD_TO_CURVES: {
      // A text's characters become curves (one undo step "Convert To Curves"); the edit goes
      // on with the curves.
      const CSymbol* single = GetSingleSelectedSymbol(Selection());
      if (document::GetSymbolType(single) == document::SYMTYPE_TEXT) {
        const bool convertible = View() && app::CanConvertSelectionToCurves(View()->selection);
        if (code == EVT_QUERY) return convertible ? 1 : 0;
        if (code != EVT_EXECUTE || !convertible) return 0;
        const int16_t done = app::ConvertSelectionToCurves(*View());
        if (done) PrepareEditEntries(1);
        return done;
      }
      // The symbol's own shape becomes paths, and the edit follows it.
      const CShape* shape = document::GetShapeOfShapeSymbol(single);
      // A shape that is already a path has nothing to convert, so the command is disabled for it.
      const bool convertible = shape && !shape->AsPath();
      if (code == EVT_QUERY) return convertible ? 1 : 0;
      if (code != EVT_EXECUTE || !convertible) return 0;
      const int16_t done = ConvertShapeToCurves(View());
      if (done) PrepareEditEntries(1);
      return done;
    }
    default:
      return CReshapeToolBase::ReshapeHandleEvent(id, code, control, sender);
  }
}

// --- The point tools --------------------------------------------------------------------

int16_t CReshapeTool::PointCommand(uint16_t id, uint16_t code) {
  // Kept apart from ReshapeHandleEvent so that a point tool can put these commands to the reshape
  // tool it returns to, without that tool being current for the query.
  const ReshapeState& st = State();
  switch (id) {
    case CMD_JOIN_POINTS:
      if (code == EVT_QUERY) return CanJoinReshapePoints(this);
      if (code != EVT_EXECUTE) return 0;
      JoinReshapePoints(this);
      RepaintView(View());
      return 1;
    case CMD_UNLOCKED_CUSP:
    case CMD_LOCKED_CUSP:
      // Point Reshape keeps its points' arms to themselves: no cusps.
      if (m_pointReshape) return 0;
      [[fallthrough]];
    case CMD_CORNER:
    case CMD_SYMMETRICAL:
      if (code == EVT_QUERY) return st.selectedCount >= 1 ? 1 : 0;
      if (code == EVT_QUERY_CHECKED) return m_pointType == static_cast<int16_t>(id) ? 1 : 0;
      if (code != EVT_EXECUTE || st.selectedCount < 1) return 0;
      SetReshapePointType(this, static_cast<int16_t>(id));
      RepaintView(View());
      return 1;
    default:
      return 0;
  }
}

void SwitchReshapeWireframe() {
  // Flips between 0 and 1, saves the choice in the profile and tells the ribbon. The symbol on
  // screen does not change yet; the caller follows with FollowWireframeSwitch for that.
  State().wireframe = State().wireframe ? 0 : 1;
  (void)nativefile::WriteSettingValue(kWireframeSection, kWireframeKey, State().wireframe,
                                      nativefile::GetProfileDocument());
  ReshapeRibbonState().NotifyChange(nullptr);
}

int16_t CPointEditTool::ReshapeHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  const bool asked = code == EVT_EXECUTE || code == EVT_QUERY || code == EVT_QUERY_CHECKED;
  // Depends on the point command ids running without a break from Add Point to Symmetrical.
  const bool points = id >= CMD_ADD_POINT && id <= CMD_SYMMETRICAL;
  if (!asked || !points || !document::GetActiveView() || !IsCurrent())
    return CReshapeToolBase::ReshapeHandleEvent(id, code, control, sender);
  // ReshapeRibbonCommand answers these three itself and does not ask the current tool, so the call
  // does not come back here.
  if (id == CMD_ADD_POINT || id == CMD_REMOVE_POINT || id == CMD_SLICE)
    return ReshapeRibbonCommand(id, code);
  CReshapeTool* back = State().currentReshapeTool;
  if (!back) return 0;
  if (code != EVT_EXECUTE) return back->PointCommand(id, code);
  // Asks before switching, so a command that would be refused leaves this point tool current.
  // After the switch it is checked that the reshape tool really became current, because the
  // command works on that tool's state.
  if (!back->PointCommand(id, EVT_QUERY)) return 0;
  ReturnToReshapeTool(this);
  return back->IsCurrent() ? back->PointCommand(id, code) : int16_t{0};
}

int16_t MakePointToolCurrent(CPointEditTool* tool) {
  CReshapeToolBase* current = CurrentReshapeFamilyTool();
  framework::CToolView* view = current ? current->View() : nullptr;
  if (!tool || !view) return 0;
  // With points selected Remove Point and Slice act on them at once, for the tool that holds
  // them; the point tool stays current only while Shift is held.
  const int16_t selected = State().selectedCount;
  if (tool->Command() == CMD_REMOVE_POINT && selected > 0) {
    RemoveSelectedPoints(current);
  } else if (tool->Command() == CMD_SLICE && selected == 1) {
    (void)SliceAtPoint(current, GetDragState().tracked);
  } else {
    return view->SetTool(tool, 0) ? 1 : 0;
  }
  // The family is asked again because the removal may have deleted the symbol and sent the view to
  // its default tool; then Shift has no edit left to continue, and the point tool is not set.
  if (Tracking().shiftDown && CurrentReshapeFamilyTool() && view->SelectedTool() != tool) {
    view->SetTool(tool, 0);
  }
  return 1;
}

CPointEditTool::CPointEditTool(uint16_t command) : m_command(command) {}

int16_t CPointEditTool::IsAvailable() const {
  // A point tool has no edit of its own to start from: it needs a tool of the family to be current
  // and its entries to be filled.
  return document::GetActiveView() && CurrentReshapeFamilyTool() && !State().edit.entries.empty()
             ? 1
             : 0;
}

void CPointEditTool::Activate(HWND window) {
  const uint16_t mode = m_command == CMD_ADD_POINT      ? kAddPointMode
                        : m_command == CMD_REMOVE_POINT ? kRemovePointMode
                                                        : kSliceMode;
  // PrepareEditEntries is not called here, because the tool works on the entries, marks and
  // selection that the reshape tool left.
  ActivateReshapeToolBase(window, mode);
  m_pointType = static_cast<int16_t>(m_command);
}

HCURSOR CPointEditTool::GetCursor() {
  // The base version runs even though its cursor may be thrown away, since it sets hitMark, and
  // the Slice cursor below depends on that.
  const HCURSOR common = CReshapeToolBase::GetCursor();
  const HCURSOR own = m_command == CMD_ADD_POINT ? ToolCursor(ToolCursorFamily::kPointEdit, 1)
                      : m_command == CMD_REMOVE_POINT
                          ? ToolCursor(ToolCursorFamily::kPointEdit, 0)
                          : ToolCursor(ToolCursorFamily::kReshape, State().hitMark >= 0 ? 2 : 1);
  return own ? own : common;
}

void CPointEditTool::OnClick() {
  GetCursor();
  const PointL p = GetDragState().tracked;
  switch (m_command) {
    case CMD_ADD_POINT:
      AddPointAtClick(this, p);
      break;
    case CMD_REMOVE_POINT:
      // Adds an unselected hit point to the selection. One that is already selected is left alone,
      // because toggling would take it out of what is about to be removed.
      if (State().hitMark >= 0 && KindAt(State().hitMark) == RMARK_POINT) {
        ToggleReshapePoint(State().hitMark);
      }
      RemoveSelectedPoints(this);
      break;
    case CMD_SLICE:
      (void)SliceAtPoint(this, p);
      break;
    default:
      break;
  }
  RepaintView(View());
}

void CPointEditTool::OnDrag(int16_t phase) {
  // Goes straight to CTool and past CReshapeToolBase, so no points are moved while a point tool is
  // dragged. Only the release matters: Remove Point takes what the rectangle meets, and the other
  // two treat the place of release as a click.
  CTool::OnDrag(phase);
  if (phase != framework::DRAG_END) return;
  const PointL p = Tracking().trackPoint.document;
  if (m_command == CMD_REMOVE_POINT) {
    const framework::DragState& drag = GetDragState();
    SelectReshapePointsInRect({drag.origin.x, drag.origin.y, p.x, p.y}, 0);
    RemoveSelectedPoints(this);
  } else {
    GetDragState().tracked = p;
    OnClick();
  }
}

void CPointEditTool::OnCancel() {
  ReturnToReshapeTool(this);
}

// --- The chooser ------------------------------------------------------------------------

void CToolChooser::AddCandidate(int16_t key, framework::CToolBase* tool) {
  // Null tools are dropped here, so the loops below use the pointers without a check. The order of
  // adding is the order of preference.
  if (tool) m_candidates.emplace_back(key, tool);
}

framework::CToolBase* CToolChooser::Choose() const {
  // The first available candidate wins, so special tools have to be added ahead of a general one
  // that would also accept the selection.
  for (const auto& [key, tool] : m_candidates) {
    if (tool->IsAvailable()) return tool;
  }
  return nullptr;
}

framework::CToolBase* CToolChooser::CandidateByKey(int16_t key) const {
  for (const auto& [k, tool] : m_candidates) {
    if (k == key) return tool;
  }
  return nullptr;
}

int16_t CToolChooser::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  switch (code) {
    case EVT_EXECUTE: {
      framework::CToolView* view = framework::GetActiveToolView();
      framework::CToolBase* tool = Choose();
      if (!view || !tool) return 0;
      view->SetTool(tool, 1);
      return 1;
    }
    case EVT_QUERY:
      return document::GetActiveView() && Choose() ? 1 : 0;
    case EVT_QUERY_CHECKED:
      for (const auto& [key, tool] : m_candidates) {
        if (tool->IsCurrent()) return 1;
      }
      return 0;
    default:
      return CEventTarget::HandleEvent(id, code, control, sender);
  }
}

// --- Drags ------------------------------------------------------------------------------

namespace {

// The anchor a control mark belongs to: the anchor right before it, else right after it.
int32_t AnchorOfControl(int32_t mark) {
  // Of the two controls in a segment the first follows its anchor and the second precedes its own.
  // With an anchor at mark 6, controls at 7 and 8 and an anchor at 9, mark 7 gives 6 and mark 8
  // gives 9. The result can be the mark of a closing node, which BeginReshapeDrag maps to the
  // first point.
  const uint16_t before = KindAt(mark - 1);
  if (before != RMARK_SEPARATOR && !IsControlKind(before)) return mark - 1;
  return mark + 1;
}

}  // namespace

int16_t BeginReshapeDrag(CReshapeToolBase* tool) {
  ReshapeState& st = State();
  // All drag fields are reset first, since a cancelled or finished drag may have left arm indices
  // behind. A press off every mark makes a marquee and returns 0.
  st.pendingOffset = {0, 0};
  st.armDragged = st.armPartner = st.armAnchor = -1;
  st.marquee = st.hitMark < 0 ? 1 : 0;
  st.controlHandle = 0;
  if (st.marquee || !tool) return 0;
  int32_t hit = st.hitMark;
  // Pressing an already selected point skips this block, so the whole selection moves together. An
  // unselected point becomes the only selected one, unless another mark at the same place takes
  // the press.
  if (KindAt(hit) == RMARK_POINT) {
    if (st.selectedCount == 0) {
      SelectSingleReshapePoint(tool, hit, 1);
    } else {
      // A selected point or a control lying under the same place keeps the selection.
      const PointL p = Marks().Position(static_cast<uint16_t>(hit));
      int32_t stacked = -1;
      // Looks only at later marks, and compares exact positions. This lets a control that lies on
      // its anchor be pulled out although the anchor's mark is found first.
      for (int32_t i = hit + 1; i < MarkCount() && stacked < 0; ++i) {
        const uint16_t kind = KindAt(i);
        if ((kind == RMARK_SELECTED || kind == RMARK_CONTROL) &&
            Marks().Position(static_cast<uint16_t>(i)) == p) {
          stacked = i;
        }
      }
      if (stacked >= 0) {
        hit = stacked;
      } else {
        SelectSingleReshapePoint(tool, hit, 1);
      }
    }
  }
  st.controlHandle = KindAt(hit) == RMARK_CONTROL ? 1 : 0;
  if (!st.controlHandle && Tracking().shiftDown && IsSelectedKind(KindAt(hit))) {
    // Shift pulls a new corner point out of the pressed one.
    DeselectAllReshapePoints();
    int32_t entry = -1, first = -1;
    int32_t r = FindEntryOfMark(hit, &entry, &first);
    CPathShape* path = r >= 0 ? EditPath(entry) : nullptr;
    if (path && r < path->GetPointCount()) {
      graphics::ReshapeMarks marks = MarksInStep();
      int32_t mark = hit;
      const uint8_t kind = path->GetNodeKind(r);
      if (geometry::IsCurveThroughNode(kind) || geometry::IsSplineNode(kind)) {
        (void)document::ExpandCurveRun(
            &marks, mark, *path, r,
            IsClosedPath(*path) ? geometry::NODE_SYMMETRICAL : geometry::NODE_CUSP);
      }
      // Keeps the closed flag and drops the rest of the kind, so the pressed point loses its
      // smoothness before the twin is placed at its position.
      path->SetNodeKind(r, static_cast<uint8_t>(path->GetNodeKind(r) & NODE_CLOSED));
      const PointL p = path->GetPoint(r);
      if (path->InsertFlaggedPoint(r, geometry::NODE_CUSP, p) &&
          graphics::InsertMarks(mark - 1, RMARK_POINT, &p, 1, &marks)) {
        // The inserted mark moves the ones after it up by one, so remembered indices are dropped.
        // Pressing node 2 at mark 9 puts the twin at mark 9 and the old point at 10, and 10 is
        // dragged away. At node 0 the twin itself is dragged, which lengthens the path at its
        // start.
        tool->currentMark = tool->prevControl = tool->nextControl = -1;
        hit = r == 0 ? mark : mark + 1;
      } else {
        hit = mark;
      }
      SelectSingleReshapePoint(tool, hit, 0);
    }
  }
  if (st.controlHandle) {
    int32_t anchor = tool->currentMark;
    // When the control belongs to a point other than the current one, that point is selected by
    // itself first, because the arm's behaviour follows the type of the current point.
    if (hit != tool->prevControl && hit != tool->nextControl) {
      anchor = AnchorOfControl(hit);
      SelectSingleReshapePoint(tool, anchor, 1);
    }
    int32_t entry = -1, first = -1;
    const int32_t ra = FindEntryOfMark(anchor, &entry, &first);
    const CPathShape* path = EntryPath(entry);
    if (ra < 0 || !path) {
      st.controlHandle = 0;
    } else {
      // The closing node stands for the first point of a closed path.
      const int32_t n = path->GetPointCount();
      // In a closed path of 7 nodes the control at node 5 leads to closing node 6, which is mapped
      // to node 0. Its partner is then node 1. Starting from node 1 the search goes back from node
      // 6 and finds node 5.
      const int32_t rAnchor = ra == n - 1 && IsClosedPath(*path) ? 0 : ra;
      st.armAnchor = first + rAnchor;
      st.armDragged = hit;
      const int32_t rel = hit - first;
      int32_t partner = -1;
      if (rel == rAnchor + 1) {
        const int32_t before = rAnchor == 0 && IsClosedPath(*path) ? n - 1 : rAnchor;
        if (before >= 1 && path->GetNodeKind(before - 1) == NODE_BEZIER_CONTROL) {
          partner = first + before - 1;
        }
      } else if (rAnchor + 1 < n && path->GetNodeKind(rAnchor + 1) == NODE_BEZIER_CONTROL) {
        partner = first + rAnchor + 1;
      }
      st.armPartner = partner;
      const PointL anchorPoint = path->GetPoint(rAnchor);
      const PointL dragged = path->GetPoint(rel);
      // With no partner the anchor itself stands in for the opposite end, so the arm data has
      // three defined points in either case.
      const PointL opposite = partner >= 0 ? path->GetPoint(partner - first) : anchorPoint;
      (void)document::InitArmDragPoints(anchorPoint, dragged, opposite, st.arm);
    }
  }
  (void)ReshapeSelectionBounds(tool->DirtyRect());
  st.dragActive = 1;
  return 1;
}

void MoveReshapePoints(CReshapeToolBase* tool, int16_t all, int32_t dx, int32_t dy) {
  ReshapeState& st = State();
  // Moves nothing during a marquee unless the whole shape is meant, nor for a zero step.
  if ((st.marquee && !all) || (dx == 0 && dy == 0)) return;
  const std::vector<int32_t> firsts = EntryFirstMarks();
  // Whole paths are shifted, closing nodes and controls included, so no node needs separate care.
  // The pending offset is left as it is; OnSecondDrag keeps its own total.
  if (all) {
    for (int32_t e = 0; e < EntryCount(); ++e) {
      if (CPathShape* path = EditPath(e)) path->Offset({dx, dy});
    }
    RefreshMarkPoints();
    return;
  }
  st.pendingOffset = {st.pendingOffset.x + dx, st.pendingOffset.y + dy};
  if (st.controlHandle && st.armDragged >= 0) {
    int32_t entry = -1, first = -1;
    const int32_t rel = FindEntryOfMark(st.armDragged, &entry, &first);
    CPathShape* path = rel >= 0 ? EditPath(entry) : nullptr;
    if (!path) return;
    // The control is placed from where the arm started plus the total offset, not from its last
    // position, so rounding does not add up over many small moves. Cancelling works for the same
    // reason: a total of zero gives back the start.
    const PointL n = {TruncateUnit(st.arm.dragged.x + st.pendingOffset.x),
                      TruncateUnit(st.arm.dragged.y + st.pendingOffset.y)};
    path->SetPoint(rel, n);
    if (st.armPartner >= 0) {
      int16_t type = tool ? tool->PointType() : int16_t{0};
      // Shift swaps the behaviour for as long as it is held: an unlocked cusp acts as locked, and
      // any other type lets the dragged arm move alone. For an unlocked cusp the partner keeps its
      // present position.
      if (Tracking().shiftDown) {
        type = type == CMD_UNLOCKED_CUSP ? int16_t{CMD_LOCKED_CUSP} : int16_t{CMD_UNLOCKED_CUSP};
      }
      PointL partner = path->GetPoint(st.armPartner - first);
      if (type == CMD_LOCKED_CUSP) {
        partner = document::RotateArmForDrag(n, Tracking().ctrlDown, st.arm);
      } else if (type == CMD_SYMMETRICAL) {
        partner = document::MirrorArmForDrag(n, st.arm);
      }
      path->SetPoint(st.armPartner - first, partner);
    }
    const int32_t count = path->GetPointCount();
    // Harmless when neither end was touched, and needed to hold the closing node on the first
    // point.
    if (IsClosedPath(*path)) path->SetPoint(count - 1, path->GetPoint(0));
    RefreshMarkPoints();
    return;
  }
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* view = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!view || first < 0) continue;
    const int32_t n = view->GetPointCount();
    const bool closed = IsClosedPath(*view);
    const bool firstSelected = IsSelectedKind(KindAt(first));
    // Nodes are flagged first and moved afterwards, so a node gets the step once even if two
    // selected neighbours claim it.
    std::vector<uint8_t> moves(static_cast<size_t>(n), 0);
    bool any = false;
    for (int32_t r = 0; r < n; ++r) {
      // The closing node's mark cannot be selected, so it counts as selected when the first point
      // is. In a closed path of 7 nodes, selecting point 0 flags nodes 0, 1, 6 and 5, which takes
      // both of its arms along.
      const bool selected =
          IsSelectedKind(KindAt(first + r)) || (closed && r == n - 1 && firstSelected);
      if (!selected) continue;
      any = true;
      moves[static_cast<size_t>(r)] = 1;
      if (r > 0 && view->GetNodeKind(r - 1) == NODE_BEZIER_CONTROL)
        moves[static_cast<size_t>(r - 1)] = 1;
      if (r + 1 < n && view->GetNodeKind(r + 1) == NODE_BEZIER_CONTROL && !(closed && r == n - 1)) {
        moves[static_cast<size_t>(r + 1)] = 1;
      }
    }
    if (!any) continue;
    // Asked for only after something was found to move, so paths without a selected point are
    // neither copied nor marked as modified.
    CPathShape* path = EditPath(e);
    if (!path) continue;
    for (int32_t r = 0; r < n; ++r) {
      if (!moves[static_cast<size_t>(r)]) continue;
      const PointL p = path->GetPoint(r);
      path->SetPoint(r, {p.x + dx, p.y + dy});
    }
    if (closed && firstSelected) path->SetPoint(n - 1, path->GetPoint(0));
  }
  RefreshMarkPoints();
}

void DrawReshapeFeedback(CReshapeToolBase* tool, int16_t whole) {
  framework::CToolView* view = tool ? tool->View() : nullptr;
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  if (!ctx) return;
  (void)whole;
  // The pen depends on the wireframe switch, so the switch must not change between drawing and
  // erasing the same outline.
  SelectFeedbackPen(view, State().wireframe ? 0 : 2);
  for (int32_t e = 0; e < EntryCount(); ++e) {
    if (const CPathShape* path = EntryPath(e)) {
      (void)path->DrawRange(*ctx, 0, path->GetPointCount());
    }
  }
}

void EndReshapeDrag(CReshapeToolBase* tool, const BoundsL& marqueeRect) {
  ReshapeState& st = State();
  CReshapeRibbonState& ribbon = ReshapeRibbonState();
  foundation::CStateContext::BatchToken token = ribbon.BeginBatch();
  if (st.marquee) {
    // With Shift the rectangle toggles points in the existing selection; without it the selection
    // starts again from nothing.
    SelectReshapePointsInRect(marqueeRect, Tracking().shiftDown ? 0 : 1);
    if (tool) tool->SetPointType(UpdateCurrentReshapePoint(tool, st.selectedCount == 1 ? 1 : 0));
    PublishReshapeRibbonState(tool);
  } else if (tool) {
    // Dragging with Shift moved one arm free of the other, so a symmetrical point or locked cusp
    // no longer fits its arms. It is stored as a locked cusp with its present arms, and the closed
    // flag is carried over because the anchor may be an end node.
    if (st.controlHandle && Tracking().shiftDown &&
        (tool->PointType() == CMD_SYMMETRICAL || tool->PointType() == CMD_LOCKED_CUSP) &&
        st.armAnchor >= 0) {
      int32_t entry = -1, first = -1;
      const int32_t rel = FindEntryOfMark(st.armAnchor, &entry, &first);
      if (CPathShape* path = rel >= 0 ? EditPath(entry) : nullptr) {
        path->SetNodeKind(rel, static_cast<uint8_t>((path->GetNodeKind(rel) & NODE_CLOSED) |
                                                    geometry::NODE_LOCKED_CUSP));
      }
      tool->SetPointType(CMD_LOCKED_CUSP);
      PublishReshapeRibbonState(tool);
    }
    CommitReshape(tool, 1);
    // The nodes have moved and the kind may be new, so the current point is worked out from the
    // start.
    tool->currentMark = -1;
    tool->SetPointType(UpdateCurrentReshapePoint(tool, st.selectedCount == 1 ? 1 : 0));
    PublishReshapeRibbonState(tool);
  }
  // Cleared last, because the steps above still read which kind of drag it was.
  st.controlHandle = 0;
  st.dragActive = 0;
  st.pendingOffset = {0, 0};
  ribbon.EndBatch(token, nullptr);
}

void ReshapeClick(CReshapeToolBase* tool) {
  if (!tool) return;
  ReshapeState& st = State();
  framework::CToolView* view = tool->View();
  const bool shift = Tracking().shiftDown != 0, ctrl = Tracking().ctrlDown != 0;
  if (ctrl) {
    // Ctrl and Shift turn Point Reshape into Curve Reshape; otherwise Ctrl leaves reshaping.
    if (view && shift && tool->IsPointReshape() && st.curveReshapeTool) {
      view->SetTool(st.curveReshapeTool, 0);
    } else if (view) {
      view->RestoreDefaultTool();
    }
    return;
  }
  // Shift on an empty place adds a point on the nearest segment. The marks are rebuilt first,
  // which also clears the selection; if an existing point is nearer than every segment, that point
  // gets selected and none is added.
  if (shift && st.hitMark < 0) {
    BuildReshapeMarks();
    NearestSegment near;
    if (FindNearestSegment(st.edit, GetDragState().tracked, near)) {
      const std::vector<int32_t> firsts = EntryFirstMarks();
      CPathShape* path = EditPath(near.entry);
      const int32_t first = firsts[static_cast<size_t>(near.entry)];
      if (path && first >= 0) {
        const int32_t mark = InsertPointAt(first + near.segment, *path, near.segment, near.t);
        if (mark >= 0) SelectSingleReshapePoint(tool, mark, 1);
        CommitReshape(tool, 1);
      }
    }
    return;
  }
  // Off every mark hitMark is -1: without Shift that clears the selection and selects nothing.
  SelectSingleReshapePoint(tool, st.hitMark, shift ? 0 : 1);
  document::ActiveViewContext().NotifyChange(tool);
}

void CancelReshape(CReshapeToolBase* tool) {
  ReshapeState& st = State();
  // With no drag under way, cancelling means leaving the tool. With one, the points go back and
  // the tool stays.
  if (!st.dragActive) {
    if (tool && tool->View()) tool->View()->RestoreDefaultTool();
    return;
  }
  if (st.pendingOffset.x != 0 || st.pendingOffset.y != 0) {
    if (st.controlHandle) {
      // Moving by the negative of the total undoes the drag: after (15, 2) the step is (-15, -2),
      // and the pending offset ends at zero.
      MoveReshapePoints(tool, 0, -st.pendingOffset.x, -st.pendingOffset.y);
    } else {
      MoveReshapePoints(tool, 0, -st.pendingOffset.x, -st.pendingOffset.y);
    }
  }
  // Every step of the drag raised the flag through EditPath. It is lowered so that a later commit
  // does not take the cancelled drag for an edit.
  st.edit.modified = 0;
  RefreshMarkPoints();
  st.dragActive = 0;
  st.controlHandle = 0;
  st.pendingOffset = {0, 0};
}

// --- The commit -------------------------------------------------------------------------

CShape* CollectEditedShapes(document::ReshapeEditState& edit) {
  // Null means there is nothing to write back, and the flag is used up by asking, so a second call
  // without a new edit gives null too. The caller takes over the returned shape; CommitReshape and
  // ConvertShapeToCurves put it straight into a SharedRef.
  if (!edit.modified) return nullptr;
  edit.modified = 0;
  if (edit.entries.empty()) return nullptr;
  if (edit.entries.size() > 1) {
    // The compound counts as closed only if each of its entries is, so one open path makes the
    // whole compound open.
    bool closed = true;
    for (const auto& entry : edit.entries)
      closed = closed && document::IsShapeClosed(entry->shape.Get());
    auto compound = foundation::TryNew<document::CCompoundShape>(closed ? 1 : 0);
    if (!compound) return nullptr;
    const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>();
    const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
    for (const auto& entry : edit.entries) {
      if (!entry->shape) continue;
      // The members get copies, so the edit list keeps its own paths and later edits do not reach
      // into the committed symbol.
      CShape* copy = entry->shape->Duplicate();
      if (!copy) continue;
      auto* member = foundation::TryNewShared<document::CGroupSymbol>(copy);
      if (!member) {
        // The local reference exists for its destructor, which releases the copy that found no
        // member to hold it.
        foundation::SharedRef<CShape> drop(copy);
        continue;
      }
      foundation::SharedRef<CSymbol> hold(member);
      if (line) member->SetAttr1(line, 0);
      if (fill) member->SetAttr3(fill, 0);
      (void)compound->AppendMember(member);
    }
    return compound.release();
  }
  const CShape* shape = edit.entries.front()->shape.Get();
  if (!shape) return nullptr;
  // A path of two nodes becomes a line shape. If both lie on the same place there is no line to
  // make, and the null result means that the commit writes nothing.
  if (const CPathShape* path = shape->AsPath(); path && path->GetPointCount() == 2) {
    if (path->GetPoint(0) == path->GetPoint(1)) return nullptr;
    return foundation::TryNewShared<document::CLineShape>(path->GetPoint(0), path->GetPoint(1));
  }
  return shape->Duplicate();
}

void CommitReshape(CReshapeToolBase* tool, int16_t recordUndo, uint16_t textId) {
  if (!tool) return;
  ReshapeState& st = State();
  framework::CToolView* view = tool->View();
  document::CSelection* selection = tool->Selection();
  document::CSelection* handle = view ? view->SuspendSelectionMarks() : nullptr;
  // A null shape skips both branches below, but the marks, the selection display and the repaint
  // are still brought up to date.
  foundation::SharedRef<CShape> shape(CollectEditedShapes(st.edit));
  const CSymbol* single = GetSingleSelectedSymbol(selection);
  geometry::AffineMatrix pathToPage;
  if (shape && single && selection && TextPathToPage(single, pathToPage)) {
    // A text along a path: the new path in the path's own coordinates, and the text laid out
    // along it as it was fitted before, as one undo step.
    const BoundsL before = single->GetBounds();
    CShape* built = shape.Mutable();
    geometry::AffineMatrix inverse;
    geometry::InvertMatrix(inverse, pathToPage);
    // The record takes the symbol's present state when it is built, so it must come before the
    // path is replaced. TakeAfter then adds the new state, and the record reaches the history only
    // when Restore has succeeded.
    CTextPathUndoRecord record(textId, single);
    if (built && record.Valid()) {
      built->Transform(inverse);
      CTextPathUndoRecord::State state = CTextPathUndoRecord::Capture(single);
      // Everything captured stays as it was except the path, so the text keeps its fitting while
      // it is laid out along the new curve.
      state.path = shape;
      if (CTextPathUndoRecord::Restore(state, single)) {
        record.TakeAfter();
        if (recordUndo) document::AddToActiveHistory(record);
        if (document::CUndoManager* history = document::GetActiveHistory()) {
          if (!history->Modified()) history->SetModified(1);
        }
      }
    }
    st.symbol = single;
    if (view) {
      const BoundsL& after = single->GetBounds();
      view->InvalidateChangedArea(
          {std::min(before.left, after.left), std::min(before.top, after.top),
           std::max(before.right, after.right), std::max(before.bottom, after.bottom)},
          0);
    }
    tool->UpdateEditState();
    tool->SetWholeRepaint(1);
  } else if (shape && single && selection) {
    // The old bounds are copied before the change, since the area to repaint must cover where the
    // symbol was as well as where it is. The undo state is likewise recorded before the symbol is
    // replaced.
    const BoundsL before = single->GetBounds();
    if (recordUndo) RecordUndoBySymbolState(*selection, textId);
    CShape* built = shape.Mutable();
    document::EnumSelection(
        [&](document::CSelection& walked, const CSymbol*) -> int16_t {
          CSymbol* own = document::ReplaceCurrentSymbol(walked);
          if (!own || !built) return 0;
          const geometry::TransformRecord& transform = own->GetTransform();
          if (geometry::TransformExtrasEmpty(transform.warps)) {
            // The edited points are page points; the symbol keeps its shape in its own.
            geometry::AffineMatrix inverse;
            // With a matrix that scales by 2 and then moves by (100, 0), the page point (140, 60)
            // is stored as (20, 30), and drawing the symbol brings it back to (140, 60).
            geometry::InvertMatrix(inverse, transform.matrix);
            built->Transform(inverse);
          } else {
            // A warped symbol takes the page points as they are.
            own->SetTransform(geometry::TransformRecord{});
          }
          document::SetSymbolShape(own, built);
          own->MarkModified();
          return 1;
        },
        *selection);
    selection->Commit();
    // The walk put a replacement into the selection, so the remembered symbol is renewed.
    // Otherwise CReshapeTool::Activate would take it for another symbol and throw away the edit
    // and its selection.
    st.symbol = GetSingleSelectedSymbol(selection);
    if (view && st.symbol) {
      BoundsL area = before;
      const BoundsL& after = st.symbol->GetBounds();
      area = {std::min(area.left, after.left), std::min(area.top, after.top),
              std::max(area.right, after.right), std::max(area.bottom, after.bottom)};
      view->InvalidateChangedArea(area, 0);
    }
    tool->UpdateEditState();
    tool->SetWholeRepaint(1);
    if (document::CUndoManager* history = document::GetActiveHistory()) {
      if (!history->Modified()) history->SetModified(1);
    }
  }
  // Done for a commit of nothing as well, since callers may have moved nodes without touching
  // their marks.
  RefreshMarkPoints();
  if (view) view->ResumeSelectionMarks(handle);
  // The committed symbol (a new one after the change) goes on drawing as a wireframe.
  tool->FollowWireframeSwitch();
  document::ActiveViewContext().NotifyChange(tool);
  RepaintView(view);
}

// --- Point commands ---------------------------------------------------------------------

bool FindNearestSegment(const document::ReshapeEditState& edit, PointL point, NearestSegment& out) {
  out = NearestSegment{};
  uint32_t best = UINT32_MAX;
  bool found = false;
  for (size_t e = 0; e < edit.entries.size(); ++e) {
    const CShape* shape = edit.entries[e]->shape.Get();
    const CPathShape* path = shape ? shape->AsPath() : nullptr;
    if (!path) continue;
    document::NearestPathSegment near;
    // The found flag lets the first path win whatever its distance; later ones must be strictly
    // nearer, so a tie keeps the earlier entry.
    if (document::FindNearestPathSegment(*path, point, near) && (!found || near.distance < best)) {
      found = true;
      best = near.distance;
      out = {static_cast<int32_t>(e), near.segment, near.position};
    }
  }
  if (!found) return false;
  // A point nearer than every segment wins, so that nothing is inserted on it.
  for (size_t e = 0; e < edit.entries.size(); ++e) {
    const CShape* shape = edit.entries[e]->shape.Get();
    const CPathShape* path = shape ? shape->AsPath() : nullptr;
    for (int32_t i = 0; path && i < path->GetPointCount(); ++i) {
      if (!IsAnchorNode(*path, i)) continue;
      const double dx = double(path->GetPoint(i).x) - point.x;
      const double dy = double(path->GetPoint(i).y) - point.y;
      const double d = std::sqrt(dx * dx + dy * dy);
      // With the best segment at 5 and an anchor at 4.2 the anchor wins. Position 0 then stands
      // for the node itself: InsertPointAt returns its mark without inserting, and AddPointAtClick
      // does nothing.
      if (d < double(best)) {
        best = static_cast<uint32_t>(d);
        out = {static_cast<int32_t>(e), i, 0};
      }
    }
  }
  return true;
}

int32_t InsertPointAt(int32_t markIndex, CPathShape& path, int32_t segment, double t) {
  const int32_t n = path.GetPointCount();
  if (segment < 0 || segment >= n) return -1;
  // Returns the mark that now stands for the place asked for. At or before the start of the
  // segment that is the given mark, at or past the end it is the mark of the next anchor, and in
  // both cases the path stays unchanged. A failure gives -1.
  if (t <= 0) return markIndex;
  graphics::ReshapeMarks marks = MarksInStep();
  const bool bezier = segment + 3 < n && path.GetNodeKind(segment + 1) == NODE_BEZIER_CONTROL &&
                      path.GetNodeKind(segment + 2) == NODE_BEZIER_CONTROL;
  if (bezier) {
    if (t >= 1) return markIndex + 3;
    PointD p[7];
    for (int k = 0; k < 4; ++k) p[k] = ToDouble(path.GetPoint(segment + k));
    // The split turns four points into seven that trace the same curve, with p[3] on the curve and
    // p[2] and p[4] in line with it. The new anchor can therefore be a locked cusp without a
    // visible bend.
    geometry::SplitBezierAtParameter(p, t);
    const PointL inserted[3] = {Truncated(p[2]), Truncated(p[3]), Truncated(p[4])};
    // For segment 3 the old nodes are 3 to 6. Three go in at node 5, so p[2], p[3] and p[4] become
    // nodes 5, 6 and 7, and the old second control moves to node 8. That is why the new anchor is
    // segment + 3 and the remaining control segment + 5.
    if (!path.InsertFlaggedPoints(segment + 2, NODE_BEZIER_CONTROL, inserted, 3)) return -1;
    path.SetNodeKind(segment + 3, geometry::NODE_LOCKED_CUSP);
    path.SetPoint(segment + 1, Truncated(p[1]));
    path.SetPoint(segment + 5, Truncated(p[5]));
    // The marks repeat the insertion: they follow the first control's mark, the middle one becomes
    // a visible point, and the two outer controls are moved to their shortened arms.
    if (graphics::InsertMarks(markIndex + 1, RMARK_CONTROL_HIDDEN, inserted, 3, &marks)) {
      SetReshapeMarkKind(markIndex + 3, RMARK_POINT);
      graphics::MoveMark(static_cast<uint16_t>(markIndex + 1), Truncated(p[1]), &marks);
      graphics::MoveMark(static_cast<uint16_t>(markIndex + 5), Truncated(p[5]), &marks);
    }
    return markIndex + 3;
  }
  if (segment + 1 >= n) return -1;
  if (t >= 1) return markIndex + 1;
  const PointD a = ToDouble(path.GetPoint(segment)), b = ToDouble(path.GetPoint(segment + 1));
  // A plain linear blend: from (0, 0) to (10, 5) at 0.25 it gives (2.5, 1.25), stored as (2, 1).
  const PointL p = Truncated({(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y});
  if (!path.InsertFlaggedPoint(segment + 1, geometry::NODE_CUSP, p)) return -1;
  (void)graphics::InsertMarks(markIndex, RMARK_POINT, &p, 1, &marks);
  return markIndex + 1;
}

void AddPointAtClick(CReshapeToolBase* tool, PointL point) {
  ReshapeState& st = State();
  if (st.hitMark < 0) {
    NearestSegment near;
    if (FindNearestSegment(st.edit, point, near) && near.t > 0) {
      const std::vector<int32_t> firsts = EntryFirstMarks();
      const int32_t first = firsts[static_cast<size_t>(near.entry)];
      CPathShape* path = first >= 0 ? EditPath(near.entry) : nullptr;
      if (path) {
        const int32_t before = path->GetPointCount();
        const int32_t mark = InsertPointAt(first + near.segment, *path, near.segment, near.t);
        // The node count tells a real insertion from a place at the segment's end, where only an
        // existing mark comes back. In that case the modified flag raised by EditPath is lowered
        // and no undo step appears.
        if (path->GetPointCount() != before) {
          DeselectAllReshapePoints();
          ToggleReshapePoint(mark);
          CommitReshape(tool, 1);
        } else {
          st.edit.modified = 0;
        }
      }
    }
  }
  // Holding Shift keeps Add Point current for more points.
  if (!Tracking().shiftDown) ReturnToReshapeTool(tool);
}

namespace {

// Deletes the symbol being reshaped as one undo step "&Undo Delete".
void DeleteReshapedSymbol(CReshapeToolBase* tool) {
  document::CSelection* selection = tool->Selection();
  framework::CToolView* view = tool->View();
  if (!selection || !view) return;
  document::CSelection* handle = view->SuspendSelectionMarks();
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  document::SetNextGroupNameId(kUndoDeleteTextId);
  document::EnumSelection(
      [history](document::CSelection& walked, const CSymbol* symbol) -> int16_t {
        // The removal is recorded while the symbol is still in place, then it is deleted. The undo
        // group around the walk makes it a single step.
        if (history) (void)document::RecordCurrentRemoval(walked, symbol);
        return document::DeleteCurrent(walked, symbol);
      },
      *selection);
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
    if (!history->Modified()) history->SetModified(1);
  }
  selection->Commit();
  view->ResumeSelectionMarks(handle);
  tool->UpdateEditState();
  State().symbol = nullptr;
}

// The runs of consecutive selected anchors of a path (anchors counted, controls skipped): the
// first point of each run and its number of anchors.
std::vector<std::pair<int32_t, int32_t>> SelectedRuns(const CPathShape& path, int32_t first) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  const int32_t n = path.GetPointCount();
  int32_t start = -1, count = 0;
  for (int32_t r = 0; r < n; ++r) {
    if (!IsAnchorNode(path, r)) continue;
    const bool closing = (path.GetNodeKind(r) & NODE_CLOSED) != 0 && r == n - 1;
    if (!closing && IsSelectedKind(KindAt(first + r))) {
      // The count is of anchors and not of nodes. With anchors at 0, 3 and 6 and the first two
      // selected, the result is one run (0, 2): controls in between do not break it, an unselected
      // anchor or the closing node does. A selection across the start of a closed path gives two
      // runs.
      if (start < 0) start = r, count = 0;
      ++count;
    } else if (start >= 0) {
      runs.emplace_back(start, count);
      start = -1;
    }
  }
  if (start >= 0) runs.emplace_back(start, count);
  return runs;
}

bool SamePath(const CPathShape& a, const CPathShape& b) {
  if (a.GetPointCount() != b.GetPointCount()) return false;
  for (int32_t i = 0; i < a.GetPointCount(); ++i) {
    if (a.GetPoint(i) != b.GetPoint(i) || a.GetNodeKind(i) != b.GetNodeKind(i)) return false;
  }
  return true;
}

// Marks the point again that stands at index of the entry after the marks were rebuilt.
void SelectEntryPoint(CReshapeToolBase* tool, int32_t entry, int32_t index) {
  const std::vector<int32_t> firsts = EntryFirstMarks();
  if (entry < 0 || entry >= static_cast<int32_t>(firsts.size())) return;
  const int32_t first = firsts[static_cast<size_t>(entry)];
  if (first >= 0) SelectSingleReshapePoint(tool, first + index, 1);
}

}  // namespace

void RemoveSelectedPoints(CReshapeToolBase* tool) {
  if (!tool) return;
  ReshapeState& st = State();
  const std::vector<int32_t> firsts = EntryFirstMarks();
  bool removed = false;
  // Entries are erased inside the loop, so it goes from the last to the first and the indices
  // still to come stay valid. The marks are left alone until BuildReshapeMarks, so the first marks
  // read above and the selection hold for the whole loop.
  for (int32_t e = EntryCount() - 1; e >= 0; --e) {
    const CPathShape* view = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!view || first < 0) continue;
    const std::vector<std::pair<int32_t, int32_t>> runs = SelectedRuns(*view, first);
    if (runs.empty()) continue;
    CPathShape* path = EditPath(e);
    if (!path) continue;
    removed = true;
    // From the last run back, so that the earlier runs keep their indices.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      if (path->GetPointCount() == 0) break;
      (void)document::RemoveReshapePoints(nullptr, 0, *path, it->first, it->second);
    }
    const int32_t n = path->GetPointCount();
    // One node, or two of which the second merely closes the path, draws no segment, so the entry
    // is dropped. An open path of two nodes is a line and stays.
    if (n < 2 || (n == 2 && (path->GetNodeKind(1) & NODE_CLOSED))) {
      st.edit.entries.erase(st.edit.entries.begin() + e);
    }
  }
  if (!removed) return;
  if (st.edit.entries.empty()) {
    // Every point went: the symbol goes.
    st.edit.modified = 0;
    BuildReshapeMarks();
    // The view is fetched before the symbol is deleted, because the steps after the deletion need
    // it to leave the tool.
    framework::CToolView* view = tool->View();
    DeleteReshapedSymbol(tool);
    PublishReshapeRibbonState(tool);
    if (view) {
      view->RestoreDefaultTool();
      RepaintView(view);
    }
    return;
  }
  BuildReshapeMarks();
  // The rebuilt marks have new indices and no selection, so no point is current and the published
  // type is 0.
  tool->currentMark = -1;
  CommitReshape(tool, 1);
  tool->SetPointType(0);
  PublishReshapeRibbonState(tool);
  if (!Tracking().shiftDown) ReturnToReshapeTool(tool);
}

bool SliceAtPoint(CReshapeToolBase* tool, PointL point) {
  if (!tool) return false;
  ReshapeState& st = State();
  int32_t mark = -1;
  // A single selected point comes first, then the mark under the pointer. Only without either is a
  // new point made on the nearest segment, where the path is cut.
  if (st.selectedCount == 1) {
    for (int32_t i = 0; i < MarkCount() && mark < 0; ++i) {
      if (IsSelectedKind(KindAt(i))) mark = i;
    }
  } else if (st.hitMark >= 0) {
    mark = st.hitMark;
  } else {
    NearestSegment near;
    if (FindNearestSegment(st.edit, point, near)) {
      const std::vector<int32_t> firsts = EntryFirstMarks();
      const int32_t first = firsts[static_cast<size_t>(near.entry)];
      CPathShape* path = first >= 0 ? EditPath(near.entry) : nullptr;
      if (path) mark = InsertPointAt(first + near.segment, *path, near.segment, near.t);
    }
  }
  // With mark still at -1 the kind is 0 and the node index -1, so the block below is skipped.
  // Controls and closing nodes are refused as well.
  const uint16_t kind = KindAt(mark);
  int32_t entry = -1, first = -1;
  const int32_t i = FindEntryOfMark(mark, &entry, &first);
  const CPathShape* view = EntryPath(entry);
  bool done = false;
  if (i >= 0 && view && (kind == RMARK_POINT || kind == RMARK_SELECTED) &&
      i < view->GetPointCount()) {
    const int32_t n = view->GetPointCount();
    const bool closed = IsClosedPath(*view);
    document::CUndoManager* history = document::GetActiveHistory();
    // The commit and the new symbol for the piece belong together, so the group lets one undo take
    // back both.
    if (history) history->BeginUndoGroup();
    foundation::SharedRef<CShape> piece;
    int32_t slicePoint = i;
    if (closed) {
      CPathShape* path = EditPath(entry);
      if (path && i >= 1 && i <= n - 2) {
        // The path opens at the slice point: it begins and ends there.
        CPathShape copy(*path);
        // In a closed path of 7 nodes cut at node 3 the new order is 3, 4, 5, 0, 1, 2, 3. The
        // closing node 6 is left out because node 0 stands in the same place, and the cut point
        // appears at both ends.
        std::vector<PointL> points;
        std::vector<uint8_t> kinds;
        for (int32_t k = i; k <= n - 2; ++k)
          points.push_back(copy.GetPoint(k)), kinds.push_back(copy.GetNodeKind(k));
        for (int32_t k = 0; k <= i; ++k)
          points.push_back(copy.GetPoint(k)), kinds.push_back(copy.GetNodeKind(k));
        if (path->AssignPoints(points.data(), static_cast<int32_t>(points.size()))) {
          for (size_t k = 0; k < kinds.size(); ++k) {
            path->SetNodeKind(static_cast<int32_t>(k),
                              static_cast<uint8_t>(kinds[k] & ~NODE_CLOSED));
          }
          // Both ends become cusps, since they no longer have a curve on the other side to stay
          // smooth with.
          path->SetNodeKind(0, geometry::NODE_CUSP);
          path->SetNodeKind(static_cast<int32_t>(kinds.size()) - 1, geometry::NODE_CUSP);
          slicePoint = 0;
          done = true;
        }
      } else if (path) {
        // Cut at the seam, the path already begins and ends in the right place, so taking the
        // closed flag off is enough.
        path->SetNodeKind(0, static_cast<uint8_t>(path->GetNodeKind(0) & ~NODE_CLOSED));
        path->SetNodeKind(n - 1, static_cast<uint8_t>(path->GetNodeKind(n - 1) & ~NODE_CLOSED));
        done = true;
      }
    } else if (i >= 1 && i <= n - 2) {
      CPathShape* path = EditPath(entry);
      auto clone = path ? foundation::TryNew<CPathShape>(*path) : nullptr;
      if (clone && clone->GetPointCount() == n) {
        // With 5 nodes cut at node 2 the clone loses nodes 0 and 1 and keeps 2 to 4, while the
        // path loses 3 and 4 and keeps 0 to 2. Both keep the cut point. At either end of an open
        // path there is nothing to cut off.
        clone->DeleteFlaggedPoints(0, i);
        path->DeleteFlaggedPoints(i + 1, n - 1 - i);
        piece.Set(clone.release());
        done = true;
      }
    }
    if (done) {
      BuildReshapeMarks();
      // The commit runs before the piece is placed, so the symbol copied for the piece is the one
      // already changed.
      SelectEntryPoint(tool, entry, slicePoint);
      CommitReshape(tool, 1);
      if (piece) {
        // The piece after the slice point becomes a symbol of its own, beside the first.
        const CSymbol* single = GetSingleSelectedSymbol(tool->Selection());
        if (single) {
          foundation::SharedRef<CSymbol> made(single->Copy());
          if (CSymbol* own = made.Mutable()) {
            geometry::AffineMatrix inverse;
            // The piece is still in page coordinates and is brought into the copy's own before it
            // becomes its shape; the copy brings along the rest of the first symbol.
            geometry::InvertMatrix(inverse, own->GetTransform().matrix);
            CShape* pieceShape = piece.Mutable();
            if (pieceShape) pieceShape->Transform(inverse);
            document::SetSymbolShape(own, pieceShape);
            (void)ApplyOperationToOne(tool, own, kUndoReshapeTextId, 0);
          }
        }
      }
    } else {
      // A point may have been inserted, or the path made private, before the cut was refused, so
      // the edit is marked as unmodified and no commit follows.
      st.edit.modified = 0;
    }
    if (history) {
      history->EndUndoGroup();
      history->UpdateUndoState();
    }
  }
  if (!Tracking().shiftDown) ReturnToReshapeTool(tool);
  return done;
}

void JoinReshapePoints(CReshapeToolBase* tool) {
  if (!tool) return;
  ReshapeState& st = State();
  struct End {
    int32_t entry;
    bool start;
  };
  std::vector<End> all, selected;
  const std::vector<int32_t> firsts = EntryFirstMarks();
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* path = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!path || first < 0 || path->GetPointCount() < 2 || IsClosedPath(*path)) continue;
    const int32_t last = path->GetPointCount() - 1;
    all.push_back({e, true});
    all.push_back({e, false});
    if (IsSelectedKind(KindAt(first))) selected.push_back({e, true});
    if (IsSelectedKind(KindAt(first + last))) selected.push_back({e, false});
  }
  // Selected ends have priority. Without any, the first two free ends are taken, which are both
  // ends of the first open path, so it is closed. A single selected end gives no pair, and nothing
  // happens.
  const std::vector<End>& use = selected.empty() ? all : selected;
  if (use.size() < 2) return;
  const End a = use[0], b = use[1];
  if (a.entry == b.entry) {
    CPathShape* path = EditPath(a.entry);
    if (!path) return;
    const int32_t last = path->GetPointCount() - 1;
    // If the ends already meet, the last node just gets the closed flag. Otherwise a closing node
    // is added at the first point, which draws a straight segment back to it.
    if (path->GetPoint(0) == path->GetPoint(last)) {
      path->SetNodeKind(last, static_cast<uint8_t>(path->GetNodeKind(last) | NODE_CLOSED));
    } else if (!path->InsertFlaggedPoint(last + 1, NODE_CLOSED, path->GetPoint(0))) {
      st.edit.modified = 0;
      return;
    }
  } else {
    CPathShape* first = EditPath(a.entry);
    CPathShape* second = EditPath(b.entry);
    if (!first || !second) return;
    // The end of the first meets the start of the second.
    if (a.start) first->ReverseNodes();
    if (!b.start) second->ReverseNodes();
    // The kinds are copied after the reversal, and put back below, because the insertion gives all
    // the new nodes kind 0.
    std::vector<uint8_t> kinds(second->NodeKinds(), second->NodeKinds() + second->GetPointCount());
    const int32_t at = first->GetPointCount();
    if (!first->InsertFlaggedPoints(at, 0, second->Points(), second->GetPointCount())) {
      st.edit.modified = 0;
      return;
    }
    for (size_t k = 0; k < kinds.size(); ++k)
      first->SetNodeKind(at + static_cast<int32_t>(k), kinds[k]);
    // The ends were gathered in entry order, so b stands behind a, and erasing it leaves a's index
    // valid.
    st.edit.entries.erase(st.edit.entries.begin() + b.entry);
  }
  BuildReshapeMarks();
  tool->currentMark = -1;
  CommitReshape(tool, 1);
  tool->SetPointType(0);
  PublishReshapeRibbonState(tool);
}

void SetReshapePointType(CReshapeToolBase* tool, int16_t command) {
  if (!tool) return;
  // The type is stored even when it is 0, which changes no nodes and returns at once.
  tool->SetPointType(command);
  if (command == 0) return;
  ReshapeState& st = State();
  (void)ReshapeSelectionBounds(tool->DirtyRect());
  (void)UpdateCurrentReshapePoint(tool, 0);
  // Read after the current point was dropped, with its arms hidden again, so the nodes are changed
  // without stale control indices in the tool.
  const std::vector<int32_t> firsts = EntryFirstMarks();
  bool changed = false;
  // From the last entry back, and each entry's runs from the last back, so that the marks of
  // what is still to come keep their indices while controls come and go.
  for (int32_t e = EntryCount() - 1; e >= 0; --e) {
    const CPathShape* view = EntryPath(e);
    const int32_t first = firsts[static_cast<size_t>(e)];
    if (!view || first < 0) continue;
    const std::vector<std::pair<int32_t, int32_t>> runs = SelectedRuns(*view, first);
    if (runs.empty()) continue;
    // EditPath marks the edit as modified whatever the command does, so a copy is kept to find out
    // whether the nodes really changed.
    const CPathShape before(*view);
    CPathShape* path = EditPath(e);
    if (!path) continue;
    graphics::ReshapeMarks marks = MarksInStep();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      // An earlier run may have removed controls and shortened the path, so the index is checked
      // again before the node is read.
      if (it->first >= path->GetPointCount()) continue;
      const uint8_t kind = path->GetNodeKind(it->first);
      if ((kind & NODE_CLOSED) || (kind & 0x7F) > geometry::NODE_SPLINE) continue;
      document::ApplyNodeTypeCommand(command, 0, it->second, it->first, *path, nullptr,
                                     first + it->first, &marks);
    }
    // A closed path whose first point changed keeps its closing node on it.
    if (IsClosedPath(*path)) path->SetPoint(path->GetPointCount() - 1, path->GetPoint(0));
    if (SamePath(before, *path)) continue;
    changed = true;
  }
  // Applying the type a point already has changes nothing, and then neither a commit nor an undo
  // step should follow.
  if (!changed) st.edit.modified = 0;
  // The controls inserted got marks of their own; every mark follows its node again.
  const std::vector<int32_t> after = EntryFirstMarks();
  for (int32_t e = 0; e < EntryCount(); ++e) {
    const CPathShape* path = EntryPath(e);
    const int32_t first = after[static_cast<size_t>(e)];
    if (!path || first < 0) continue;
    for (int32_t r = 0; r < path->GetPointCount() && first + r < MarkCount(); ++r) {
      // Kinds that still suit their node are kept, which is what preserves the selection. A mark
      // left over from a control or closing node whose node is now an anchor becomes a plain
      // point.
      const uint16_t kind = KindAt(first + r);
      const uint8_t node = path->GetNodeKind(r);
      if (node == NODE_BEZIER_CONTROL) {
        if (!IsControlKind(kind)) SetReshapeMarkKind(first + r, RMARK_CONTROL_HIDDEN);
      } else if (node & NODE_CLOSED) {
        SetReshapeMarkKind(first + r, RMARK_NONE);
      } else if (IsControlKind(kind) || kind == RMARK_NONE) {
        SetReshapeMarkKind(first + r, RMARK_POINT);
      }
    }
  }
  // The kinds were set directly and not through ToggleReshapePoint, so the count is taken anew
  // from the marks.
  int16_t count = 0;
  for (int32_t i = 0; i < MarkCount(); ++i) count += IsSelectedKind(KindAt(i)) ? 1 : 0;
  st.selectedCount = count;
  tool->currentMark = -1;
  (void)UpdateCurrentReshapePoint(tool, st.selectedCount == 1 ? 1 : 0);
  PublishReshapeRibbonState(tool);
  // The commit comes last, when marks, count and current point agree with the nodes again.
  if (changed) CommitReshape(tool, 1);
}

void StraightenFlatSegments(CPathShape& path) {
  for (int32_t i = 1; i + 2 < path.GetPointCount();) {
    if (path.GetNodeKind(i) == NODE_BEZIER_CONTROL && path.GetPoint(i) == path.GetPoint(i - 1) &&
        path.GetPoint(i + 1) == path.GetPoint(i + 2)) {
      // The closed flag is read before the deletion and given back to the node that moves down, or
      // a closed path would come open here.
      const uint8_t closing = path.GetNodeKind(i + 2) & NODE_CLOSED;
      path.DeleteFlaggedPoints(i, 2);
      path.SetNodeKind(i - 1, static_cast<uint8_t>(path.GetNodeKind(i - 1) & NODE_CLOSED));
      path.SetNodeKind(i, closing);
      // The index stays where it is, because the nodes behind have moved down by two and the next
      // segment now starts here. In A, A, B, B, C the two middle nodes go, leaving A, B, C.
      continue;
    }
    ++i;
  }
}

int16_t ConvertShapeToCurves(framework::CToolView* view) {
  if (!view) return 0;
  document::CSelection& selection = view->selection;
  const CSymbol* symbol = GetSingleSelectedSymbol(&selection);
  const CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape || shape->AsPath()) return 0;
  document::ReshapeEditState edit;
  // The default transform keeps the paths in the symbol's own coordinates, so, unlike in
  // CommitReshape, no inverse is applied before they are put back.
  if (!document::AddShapeToReshapeList(edit, 1, geometry::TransformRecord{}, shape)) return 0;
  // CollectEditedShapes gives null for an edit that is not marked as modified, so the flag is
  // raised by hand.
  edit.modified = 1;
  foundation::SharedRef<CShape> curves(CollectEditedShapes(edit));
  if (!curves) return 0;
  document::CSelection* handle = view->SuspendSelectionMarks();
  // Recorded before the walk replaces the symbol, so that the undo step holds the original shape.
  RecordUndoBySymbolState(selection, kUndoToCurvesTextId);
  CShape* built = curves.Mutable();
  document::EnumSelection(
      [built](document::CSelection& walked, const CSymbol*) -> int16_t {
        CSymbol* own = document::ReplaceCurrentSymbol(walked);
        if (!own || !built) return 0;
        document::SetSymbolShape(own, built);
        own->MarkModified();
        return 1;
      },
      selection);
  selection.Commit();
  view->ResumeSelectionMarks(handle);
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    if (!history->Modified()) history->SetModified(1);
  }
  RepaintView(view);
  return 1;
}

}  // namespace tools
