/*
 * Ties step records to one run of drawing by a tool pointer and a serial number kept in the run's
 * state. A record copies the path under construction with the tool's indices and flags; Undo
 * captures the present state, puts the copied one back and keeps the capture for Redo. Both first
 * ask whether that run is still live, because the record holds raw pointers into the tool.
 * BeginCreationSteps must come before the first record of a shape, and EndCreationSteps leaves
 * older records without effect.
 */
#include "tools/creationstep.h"

#include "framework/tool.h"
#include "tools/creationtool.h"
#include "tools/runstate.h"
#include "tools/shapeedit.h"

namespace tools {

namespace {

struct StepSession {
  const CCreationTool* tool = nullptr;
  uint32_t serial = 0;
};
// What this file keeps for the run, in the program's state.
struct CreationStepKept : framework::CStatePart {
  StepSession session;
  uint32_t nextSerial = 0;
};

CreationStepKept& Kept() {
  return RunState<CreationStepKept>(RunPart::kCreationStep);
}

}  // namespace

document::CPathShape* CopyPath(const document::CPathShape* path) {
  if (!path) return nullptr;
  document::CPathShape* copy = foundation::TryNewShared<document::CPathShape>(*path);
  // A copy that ran out of memory has no points.
  if (copy && copy->GetPointCount() != path->GetPointCount()) {
    // The reference is taken so that its end releases the incomplete copy; the caller gets null,
    // just as for a null path.
    foundation::SharedRef<document::CPathShape> drop(copy);
    return nullptr;
  }
  return copy;
}

bool AssignPath(document::CPathShape& target, const document::CPathShape& source) {
  const int32_t n = source.GetPointCount();
  if (!target.AssignPoints(source.Points(), n)) return false;
  // Kinds are set by index, so they follow the points; a failed point assignment returns before
  // any kind is touched.
  for (int32_t i = 0; i < n; ++i) target.SetNodeKind(i, source.GetNodeKind(i));
  return true;
}

uint32_t BeginCreationSteps(CCreationTool* tool) {
  Kept().session.tool = tool;
  // Incremented before use: the first run gets serial 1, which leaves 0 for a record made outside
  // its tool's run.
  Kept().session.serial = ++Kept().nextSerial;
  return Kept().session.serial;
}

void EndCreationSteps(const CCreationTool* tool) {
  // A tool that ends late leaves the run of another tool alone.
  if (Kept().session.tool == tool) Kept().session = {};
}

bool CreationStepsOf(const CCreationTool* tool) {
  return tool && Kept().session.tool == tool;
}

bool CreationStepsLive(const CCreationTool* tool, uint32_t serial) {
  // The serial separates two shapes drawn by one tool: a record with serial 1 is dead once serial
  // 2 has begun, though the tool pointer is the same.
  return tool && Kept().session.tool == tool && Kept().session.serial == serial &&
         framework::GetDragState().shapeInProgress;
}

CUndoCreationStep::CUndoCreationStep(uint16_t textId, CCreationTool* tool, int16_t* flag1,
                                     int16_t* flag2, geometry::PointL* point, int32_t value)
    : CUndoRecord(textId),
      m_tool(tool),
      m_view(tool ? tool->View() : nullptr),
      m_record(tool ? tool->Record() : nullptr),
      m_serial(Kept().session.tool == tool ? Kept().session.serial : 0),
      m_flag1(flag1),
      m_flag2(flag2),
      m_point(point),
      m_value(value) {
  // Capture reads the record, flag and point pointers, so it runs after the initialisers. The
  // holder count goes up just for a record with a path, the same test the destructor makes.
  m_beforeState = Capture();
  if (m_beforeState.path.Get()) CountEditHolderIn();
}

CUndoCreationStep::CUndoCreationStep(const CUndoCreationStep& other)
    : CUndoRecord(other),
      m_tool(other.m_tool),
      m_view(other.m_view),
      m_record(other.m_record),
      m_serial(other.m_serial),
      m_flag1(other.m_flag1),
      m_flag2(other.m_flag2),
      m_point(other.m_point),
      m_value(other.m_value),
      m_beforeState(other.m_beforeState),
      m_afterState(other.m_afterState),
      m_hasAfter(other.m_hasAfter) {
  if (m_beforeState.path.Get()) CountEditHolderIn();
}

CUndoCreationStep::~CUndoCreationStep() {
  if (m_beforeState.path.Get()) CountEditHolderOut();
}

std::unique_ptr<document::CUndoRecord> CUndoCreationStep::Clone() const {
  if (!Complete()) return nullptr;
  return std::make_unique<CUndoCreationStep>(*this);
}

uint32_t CUndoCreationStep::GetSize() const {
  const document::CPathShape* path = m_beforeState.path.Get();
  // A path of 10 points adds 90 bytes to the object's own size.
  return static_cast<uint32_t>(sizeof(*this) + (path ? path->GetPointCount() * 9u : 0u));
}

CUndoCreationStep::State CUndoCreationStep::Capture() const {
  State state;
  if (m_record) {
    if (document::CPathShape* copy = CopyPath(m_record->path)) state.path.Set(copy);
    state.startIndex = m_record->startIndex;
    state.endIndex = m_record->endIndex;
    state.currentIndex = m_record->currentIndex;
  }
  // Flags are reduced to 0 or 1, and a null pointer reads as 0; Restore skips the same null
  // pointers.
  state.flag1 = m_flag1 && *m_flag1 ? 1 : 0;
  state.flag2 = m_flag2 && *m_flag2 ? 1 : 0;
  state.point = m_point ? *m_point : geometry::PointL{0, 0};
  return state;
}

bool CUndoCreationStep::Restore(const State& state) {
  if (!m_record || !m_record->path || !state.path.Get()) return false;
  // Feedback is redrawn just when the tool is still in the view where the step was recorded.
  const bool drawn = m_tool->View() == m_view && m_view;
  if (drawn) m_tool->DrawCreationFeedback(0);
  const bool assigned = AssignPath(*m_record->path, *state.path.Get());
  // Indices and flags change after the path has been assigned, so on failure they still match the
  // old points.
  if (assigned) {
    m_record->startIndex = state.startIndex;
    m_record->endIndex = state.endIndex;
    m_record->currentIndex = state.currentIndex;
    if (m_flag1) *m_flag1 = state.flag1;
    if (m_flag2) *m_flag2 = state.flag2;
    if (m_point) *m_point = state.point;
    m_tool->OnStepRestored();
  }
  if (drawn) m_tool->DrawCreationFeedback(0);
  return assigned;
}

int16_t CUndoCreationStep::Undo(document::CSelection*) {
  // A finished or abandoned shape: the step has nothing left to take back.
  if (!CreationStepsLive(m_tool, m_serial)) return 1;
  // Captured before Restore overwrites it. If either fails the result is 0 and no state is stored
  // for Redo.
  State after = Capture();
  if (!after.path.Get()) return 0;
  if (!Restore(m_beforeState)) return 0;
  m_afterState = std::move(after);
  m_hasAfter = true;
  return 1;
}

int16_t CUndoCreationStep::Redo(document::CSelection*) {
  // A redo without an earlier successful undo has no state to put back and counts as done.
  if (!CreationStepsLive(m_tool, m_serial) || !m_hasAfter) return 1;
  return Restore(m_afterState) ? 1 : 0;
}

void RecordCreationStep(uint16_t textId, CCreationTool* tool, int16_t* flag1, int16_t* flag2,
                        geometry::PointL* point, int32_t value) {
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history || (history->OpenGroups() == 0 && history->PendingGroups() == 0)) return;
  CUndoCreationStep step(textId, tool, flag1, flag2, point, value);
  if (!step.Complete()) return;
  history->AddRecord(step);
  history->UpdateUndoState();
}

}  // namespace tools
