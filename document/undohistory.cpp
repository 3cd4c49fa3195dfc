/*
 * Keeps undo records in one list, where m_current is the last record in effect and those behind it
 * can be redone. A record's groupDelta is the number of groups it opens less those that close at
 * it, so a finished step's deltas add up to zero: three records in one group carry 1, 0 and -1.
 * BeginUndoGroup only counts a pending group, AddRecord writes that count into the next record,
 * and EndUndoGroup takes one off the current record. Undo, Redo, collapsing and the limits find a
 * step's edges by summing the deltas.
 */
#include "document/undohistory.h"

#include <algorithm>

#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"

namespace document {

namespace {

CUndoManager*& ActiveHistorySlot() {
  static CUndoManager* history = nullptr;
  return history;
}

uint16_t& NextGroupNameSlot() {
  static uint16_t nameId = UNDO_PLAIN;
  return nameId;
}

void EmptyTextCache() {
  GetDocumentUpcalls().emptyTextCache();
}

// Makes a history the active one for a scope.
class CActiveHistoryScope {
 public:
  explicit CActiveHistoryScope(CUndoManager* history) : m_previous(GetActiveHistory()) {
    // Only the pointer is switched, not through SetActiveUndoManager, so entering and leaving the
    // scope publishes no menu state.
    SetActiveHistory(history);
  }
  ~CActiveHistoryScope() { SetActiveHistory(m_previous); }
  CActiveHistoryScope(const CActiveHistoryScope&) = delete;
  CActiveHistoryScope& operator=(const CActiveHistoryScope&) = delete;

 private:
  CUndoManager* m_previous;
};

}  // namespace

CUndoManager* GetActiveHistory() {
  return ActiveHistorySlot();
}

void SetActiveHistory(CUndoManager* history) {
  ActiveHistorySlot() = history;
}

void SetActiveUndoManager(CUndoManager* history) {
  // The pointer is set before the update, since UpdateUndoState does nothing for a history while
  // another one is active.
  SetActiveHistory(history);
  if (history) {
    history->UpdateUndoState();
    return;
  }
  // No history: nothing can be undone or redone.
  foundation::CEditStateContext& state = foundation::EditStateContext();
  foundation::CStateContext::BatchToken token = state.BeginBatch();
  state.canUndo = 0;
  state.canRedo = 0;
  state.NotifyChange(nullptr);
  state.EndBatch(token, nullptr);
}

uint16_t NextGroupNameId() {
  return NextGroupNameSlot();
}

void SetNextGroupNameId(uint16_t nameId) {
  NextGroupNameSlot() = nameId;
}

int16_t AddToActiveHistory(const CUndoRecord& record) {
  CUndoManager* history = GetActiveHistory();
  // Without an active history there is nothing to record, which counts as success so that the
  // caller goes on with its change.
  return history ? history->AddRecord(record) : 1;
}

std::string& GetUndoMenuText(const foundation::CEditStateContext& state, std::string& out) {
  out = state.undoNameId ? foundation::LoadProgramString(state.undoNameId, "") : std::string();
  return out;
}

int16_t ProfileUndoLevels() {
  // Key 1049 of the preferences section; out of its range it counts as missing.
  int16_t levels = CUndoManager::kDefaultLevels;
  if (!foundation::GetUpcalls().readProfileValue(104, 1049, &levels) || levels < 0 ||
      levels > 100) {
    return CUndoManager::kDefaultLevels;
  }
  return levels;
}

CUndoManager::CUndoManager() : m_current(m_records.end()), m_groupStart(m_records.end()) {
  ResetUndoHistory(0);
}

CUndoManager::~CUndoManager() {
  // The active pointer does not own the history, so it must be cleared before the object goes
  // away.
  if (GetActiveHistory() == this) SetActiveHistory(nullptr);
  // The records go before the rest of the history: their destructors may look at it.
  m_records.clear();
}

void CUndoManager::Erase(Position pos) {
  // Erasing ends the life of the list position, so a member that still names it is set to Null
  // first. Callers that need another current record must set it themselves.
  if (pos == m_current) m_current = Null();
  if (pos == m_groupStart) m_groupStart = Null();
  // The subtraction is capped at what is left, so the total cannot drop below zero.
  m_totalSize -= std::min(m_totalSize, (*pos)->GetSize());
  m_records.erase(pos);
}

void CUndoManager::ResetUndoHistory(int16_t keep) {
  // A nonzero keep saves the modified mark, as SetUndoLevels needs: giving up the history does not
  // undo the changes made to the document.
  if (!keep) m_modified = 0;
  m_current = Null();
  // Groups begun and not ended stay to be ended, those with records as well as the empty.
  m_pendingGroups = static_cast<int16_t>(m_pendingGroups + m_openGroups);
  m_openGroups = 0;
  m_totalSize = 0;
  m_undoLevels = 0;
  m_steps = 0;
  m_groupStart = Null();
  m_justClosed = 0;
  while (!m_records.empty()) m_records.pop_back();
  UpdateUndoState();
}

int16_t CUndoManager::SetUndoLevels(int16_t levels) {
  // Zero is a valid setting and turns recording off: the records go at once, and AddRecord then
  // just marks the document modified.
  levels = std::clamp<int16_t>(levels, 0, kMaxLevels);
  m_maxLevels = levels;
  m_undoLevels = std::min(m_undoLevels, levels);
  if (levels) {
    EnforceUndoLimits();
  } else {
    ResetUndoHistory(1);
  }
  return 1;
}

int16_t CUndoManager::BeginUndoGroup() {
  // The group gets no record yet, so one that ends empty leaves no step behind. The redo records
  // go even if nothing is recorded afterwards.
  ++m_pendingGroups;
  m_justClosed = 0;
  DiscardRedoRecords();
  UpdateUndoState();
  EmptyTextCache();
  return 1;
}

int16_t CUndoManager::EndUndoGroup() {
  m_justClosed = 0;
  int16_t result = 0;
  // A group still pending was begun last and has no record, so it is ended first by lowering the
  // count. The just-closed mark stays off, as there is no step to collapse or take back.
  if (m_pendingGroups >= 1) {
    --m_pendingGroups;
    result = 1;
  } else if (HasCurrent() && m_openGroups > 0) {
    // An end without its begin would take the counts below zero: it closes nothing.
    DiscardRedoRecords();
    // The closing is written into the last record: a group of one record goes from 1 to 0, and the
    // last of three goes from 0 to -1.
    --(*m_current)->groupDelta;
    --m_openGroups;
    // While the group was open, AddRecord counted a level for each record; from here on they count
    // as one step together.
    RecountUndoLevels();
    m_justClosed = 1;
    result = 1;
  }
  m_groupStart = Null();
  UpdateUndoState();
  EmptyTextCache();
  return result;
}

void CUndoManager::RecountUndoLevels() {
  m_undoLevels = 0;
  int32_t depth = m_openGroups;
  for (Position p = m_current; p != Null(); p = Before(p)) {
    // Subtracting the delta gives the depth before the record, and a record that starts at or
    // below the present depth begins a level. With 1, 0, -1 at depth 0 the walk gives 1, 1, 0, so
    // one level is counted.
    depth -= (*p)->groupDelta;
    if (m_undoLevels >= m_maxLevels) break;
    if (depth <= m_openGroups) ++m_undoLevels;
  }
}

int16_t CUndoManager::AddRecord(const CUndoRecord& record) {
  if (m_maxLevels == 0) {
    m_modified = 1;
    return 1;
  }
  m_justClosed = 0;
  std::unique_ptr<CUndoRecord> clone = record.Clone();
  // Up to the insertion a failure returns with the records, counts and redo part untouched, which
  // is why the redo records are discarded only after the new one is in the list.
  if (!clone) return 0;
  const bool newStep = m_openGroups == 0;
  const bool pending = m_pendingGroups != 0;
  // The first record takes over the pending groups: after two begins it carries 2, and the two
  // ends later take them off again.
  if (pending) clone->groupDelta = m_pendingGroups;
  const int16_t delta = clone->groupDelta;
  const uint32_t size = clone->GetSize();
  const Position at = After(m_current);
  Position inserted = Null();
  if (!foundation::TryAllocate([&] { inserted = m_records.insert(at, std::move(clone)); })) {
    return 0;
  }
  m_openGroups = static_cast<int16_t>(m_openGroups + delta);
  m_current = inserted;
  if (pending) {
    m_pendingGroups = 0;
    m_groupStart = inserted;
  }
  m_totalSize += size;
  if (m_undoLevels < m_maxLevels) ++m_undoLevels;
  // Steps are counted at depth zero only, so further records of an open group add to the size but
  // not to the steps.
  if (newStep) ++m_steps;
  DiscardRedoRecords();
  const int16_t result = EnforceUndoLimits();
  // Set after the limits are enforced, because a reset in there clears the mark although the
  // document has changed.
  m_modified = 1;
  return result;
}

void CUndoManager::DiscardRedoRecords() {
  while (!m_records.empty() && std::prev(m_records.end()) != m_current) {
    Erase(std::prev(m_records.end()));
  }
}

bool CUndoManager::Exceeded() const {
  return m_steps > m_maxLevels || m_totalSize > m_maxSize;
}

bool CUndoManager::RemoveOldestStep() {
  int32_t sum = 0;
  bool first = true;
  while (!m_records.empty()) {
    const Position head = m_records.begin();
    // The step ends where the sum returns to zero. If the list runs out first, the step's group is
    // still open, and the false answer makes EnforceUndoLimits reset the history.
    sum += (*head)->groupDelta;
    if (first) {
      if (m_steps > 0) --m_steps;
      first = false;
    }
    Erase(head);
    if (sum == 0) break;
  }
  return sum == 0;
}

bool CUndoManager::RemoveNewestStep() {
  int32_t depth = m_openGroups;
  while (!m_records.empty()) {
    const Position tail = std::prev(m_records.end());
    const int16_t delta = (*tail)->groupDelta;
    // The record whose delta equals the remaining depth is the one that opens the step. For 1, 0,
    // -1 at depth 0 the depth reads 0, 1, 1 from the back, and the first record matches.
    if (delta == depth && m_steps > 0) --m_steps;
    depth -= delta;
    Erase(tail);
    if (depth == 0) break;
  }
  return depth == 0;
}

bool CUndoManager::OldestStepHolds(Position pos) {
  // The records RemoveOldestStep would take: from the head until the group counts balance.
  int32_t sum = 0;
  for (Position p = m_records.begin(); p != m_records.end(); ++p) {
    if (p == pos) return true;
    sum += (*p)->groupDelta;
    if (sum == 0) break;
  }
  return false;
}

bool CUndoManager::NewestStepHolds(Position pos) {
  int32_t depth = m_openGroups;
  for (Position p = m_records.end(); p != m_records.begin();) {
    --p;
    if (p == pos) return true;
    depth -= (*p)->groupDelta;
    if (depth == 0) break;
  }
  return false;
}

int16_t CUndoManager::EnforceUndoLimits() {
  // A step has one record per symbol: the step is kept whenever the current position lies
  // anywhere inside it, not only at its first or last record, so that no removal takes the
  // record the history stands at.
  bool removed = true;
  // Old steps go first, up to the one holding the current record or starting the open group. The
  // second loop then takes redo steps from the far end.
  while (HasCurrent() && Exceeded() && removed && !OldestStepHolds(m_current) &&
         m_records.begin() != m_groupStart) {
    removed = RemoveOldestStep();
  }
  while (Exceeded() && removed && !m_records.empty() && !NewestStepHolds(m_current)) {
    removed = RemoveNewestStep();
  }
  int16_t result = 1;
  // A single step larger than the size limit cannot be trimmed, as it holds the current record, so
  // the whole history is emptied and the caller gets 0.
  if (Exceeded() || !removed) {
    ResetUndoHistory(0);
    result = 0;
  }
  UpdateUndoState();
  return result;
}

CSelection* CUndoManager::BeginUndoFrame() {
  CViewRecord* view = GetActiveView();
  // The marks are suspended before any record touches the symbols. The selection returned here is
  // handed to each record and then to EndUndoFrame, and is null without an active view.
  CSelection* selection = view ? view->SuspendSelectionMarks() : nullptr;
  EmptyTextCache();
  m_justClosed = 0;
  // The view keeps its tool: Undo and Redo decide afterwards whether it still has its object.
  if (view) {
    view->SaveToolState();
    view->selection.BindToPage(view->Page());
  }
  return selection;
}

void CUndoManager::EndUndoFrame(CSelection* selection) {
  CViewRecord* view = GetActiveView();
  if (view) {
    view->selection.ReleasePageBinding();
    view->selection.Commit();
    view->SetDocStateWord(1);
    view->RestoreToolState();
  }
  UpdateUndoState();
  // The marks come back last, once the selection is committed and the tool state restored.
  if (view) view->ResumeSelectionMarks(selection);
}

int16_t CUndoManager::Undo() {
  if (!HasCurrent() || m_undoLevels <= 0) return 0;
  CSelection* selection = BeginUndoFrame();
  const int16_t base = m_openGroups;
  const Position start = m_current;
  bool ok = true;
  // Goes back until the depth is no greater than at the start. From depth 0, deltas 1, 0, -1 give
  // 1, 1, 0 and take three records; inside an open group a record with delta 0 is taken back
  // alone.
  do {
    const Position record = m_current;
    if (!(*record)->Undo(selection)) {
      ok = false;
      break;
    }
    m_current = Before(record);
    m_openGroups = static_cast<int16_t>(m_openGroups - (*record)->groupDelta);
  } while (HasCurrent() && m_openGroups > base);
  if (ok) {
    --m_undoLevels;
    if (m_openGroups == 0 && m_steps > 0) --m_steps;
    // Taking back the record that opened a still open group leaves the group without a record. It
    // becomes pending again, so that the next record carries it or its end finds it: from depth 1
    // to 0 makes one pending.
    if (m_openGroups < base) m_pendingGroups = static_cast<int16_t>(base - m_openGroups);
  } else {
    // The records of the step taken back so far are done again.
    for (Position p = After(m_current); p != m_records.end(); p = std::next(p)) {
      if (!(*p)->Redo(selection)) break;
      m_openGroups = static_cast<int16_t>(m_openGroups + (*p)->groupDelta);
      m_current = p;
      if (p == start) break;
    }
  }
  EndUndoFrame(selection);
  return ok ? 1 : 0;
}

int16_t CUndoManager::Redo() {
  if (m_records.empty() || std::prev(m_records.end()) == m_current) return 0;
  CSelection* selection = BeginUndoFrame();
  const bool wasTop = m_openGroups == 0;
  // Pending groups here come from an Undo inside an open group. With depth 0 and one pending,
  // redoing the opening record reaches depth 1 and must stop there, not run on to the end of the
  // group.
  const int32_t stop = m_openGroups + m_pendingGroups;
  const Position start = m_current;
  Position record = After(m_current);
  bool ok = true;
  while (record != m_records.end()) {
    if (!(*record)->Redo(selection)) {
      ok = false;
      break;
    }
    m_openGroups = static_cast<int16_t>(m_openGroups + (*record)->groupDelta);
    m_current = record;
    record = std::next(record);
    if (m_openGroups <= stop) break;
  }
  if (ok) {
    if (m_undoLevels < m_maxLevels) ++m_undoLevels;
    if (wasTop) ++m_steps;
    m_pendingGroups = 0;
  } else {
    // The records of the step done so far are taken back again.
    while (m_current != start) {
      if (!(*m_current)->Undo(selection)) break;
      m_openGroups = static_cast<int16_t>(m_openGroups - (*m_current)->groupDelta);
      m_current = Before(m_current);
    }
  }
  EndUndoFrame(selection);
  return ok ? 1 : 0;
}

int16_t CUndoManager::CollapseLastStep(CollapseCallback callback, int16_t value, int16_t value2) {
  if (m_maxLevels == 0) return 1;
  if (!m_justClosed || !HasCurrent() || m_undoLevels <= 0) return 0;
  EmptyTextCache();
  m_justClosed = 0;
  const int16_t remembered = m_openGroups;
  const Position last = m_current;
  Position first = m_current;
  // Walks back over the step as Undo does, but without calling the records, so that first and last
  // frame it and m_current lies just before it.
  while (HasCurrent()) {
    first = m_current;
    m_openGroups = static_cast<int16_t>(m_openGroups - (*m_current)->groupDelta);
    m_current = Before(m_current);
    if (m_openGroups <= remembered) break;
  }
  std::unique_ptr<CUndoRecord> record =
      callback ? callback(**first, **last, value, value2) : nullptr;
  if (!record) {
    // An enclosing group whose opening was in the dropped records turns pending again, so its end
    // still balances.
    m_pendingGroups = static_cast<int16_t>(remembered - m_openGroups);
    if (m_openGroups == 0 && m_steps > 0) --m_steps;
    // Left behind current, the step's records would be redone over the changes they
    // recorded; they go now rather than at the next record.
    DiscardRedoRecords();
    RecountUndoLevels();
    UpdateUndoState();
    return 0;
  }
  // The new record carries the net depth of the step: 0 for a finished outer step, 1 when the step
  // also opened a group that is still open.
  record->groupDelta = static_cast<int16_t>(remembered - m_openGroups);
  const uint32_t size = record->GetSize();
  const Position at = After(m_current);
  Position inserted = Null();
  if (!foundation::TryAllocate([&] { inserted = m_records.insert(at, std::move(record)); })) {
    // No memory for the new record: the step stays as it was.
    m_openGroups = remembered;
    m_current = last;
    m_justClosed = 1;
    return 0;
  }
  m_openGroups = remembered;
  m_current = inserted;
  m_totalSize += size;
  // The old records now follow the new one and are erased up to the step's last. The level and
  // step counts stay, since one step replaces one.
  for (Position p = std::next(inserted); p != m_records.end();) {
    const Position next = std::next(p);
    const bool end = p == last;
    Erase(p);
    if (end) break;
    p = next;
  }
  UpdateUndoState();
  return 1;
}

void CUndoManager::UpdateUndoState() {
  // Another active history owns the menu state; with none active, this one may publish.
  if (GetActiveHistory() && GetActiveHistory() != this) return;
  foundation::CEditStateContext& state = foundation::EditStateContext();
  foundation::CStateContext::BatchToken token = state.BeginBatch();
  // A begun group without a record blocks undo, which would otherwise reach into the step before
  // it.
  state.canUndo = HasCurrent() && m_undoLevels > 0 && m_pendingGroups == 0 ? 1 : 0;
  if (state.canUndo) state.undoNameId = (*m_current)->nameId;
  state.canRedo = !m_records.empty() && std::prev(m_records.end()) != m_current ? 1 : 0;
  if (state.canRedo) state.redoNameId = static_cast<uint16_t>((*After(m_current))->nameId + 1);
  state.NotifyChange(nullptr);
  state.EndBatch(token, nullptr);
}

int16_t CUndoManager::ApplyToSelectionWithUndo(StepRef step, uint16_t nameId) {
  if (m_maxLevels == 0) {
    m_modified = 1;
    return 1;
  }
  foundation::CStateContext& commands = foundation::CommandStateContext();
  foundation::CStateContext::BatchToken token = commands.BeginBatch();
  BeginUndoGroup();
  SetNextGroupNameId(nameId);
  CViewRecord* view = GetActiveView();
  const int16_t result = view ? EnumSelection(step, view->selection) : 1;
  EndUndoGroup();
  commands.EndBatch(token, nullptr);
  return result;
}

int16_t CUndoManager::ApplyEdit(CViewRecord& view, uint16_t nameId, StepRef record,
                                StepRef change) {
  CSelection& selection = view.selection;
  // The flag is cleared first, because it is read below as the outcome of this edit alone.
  selection.outOfMemory = false;
  if (m_maxLevels == 0) {
    m_modified = 1;
    if (change) EnumSelection(change, selection);
    return selection.outOfMemory ? 0 : 1;
  }
  // Makes this history the one that AddToActiveHistory reaches while the callbacks run.
  CActiveHistoryScope active(this);
  foundation::CStateContext& commands = foundation::CommandStateContext();
  foundation::CStateContext::BatchToken token = commands.BeginBatch();
  BeginUndoGroup();
  SetNextGroupNameId(nameId);
  // Each symbol is recorded just before it changes, so that taking back the group undoes
  // exactly the changes made.
  bool ok = true;
  EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        if (record && !record(s, symbol)) {
          ok = false;
          return 0;
        }
        // A change that returns 0 stops the enumeration but is no failure: what was changed so far
        // stays and the edit answers 1.
        const int16_t result = change ? change(s, symbol) : 1;
        if (s.outOfMemory) ok = false;
        return ok ? result : 0;
      },
      selection);
  ok = ok && !selection.outOfMemory;
  EndUndoGroup();
  // The just-closed mark shows that the group holds a record; without one, Undo would take back
  // the step before this edit.
  if (!ok && m_justClosed) {
    // What was recorded is taken back with the changes made so far.
    CViewRecord* previousView = GetActiveView();
    // Undo works on the active view, so the edited view takes that place for the call.
    SetActiveView(&view);
    Undo();
    SetActiveView(previousView);
    // Undo leaves the failed edit's records behind the current one, where Redo could run them;
    // they are removed and the menu state is published again.
    DiscardRedoRecords();
    UpdateUndoState();
  }
  commands.EndBatch(token, nullptr);
  return ok ? 1 : 0;
}

}  // namespace document
