// The undo history of a drawing document: records oldest first, a position that separates the
// done records from those that can be redone, and counters that group the records of one user
// action into one step. A change is recorded by building a record that knows how to undo and
// redo it and handing it to the history, which keeps a clone; the records of one action are
// bracketed in an undo group. Two limits hold: a number of undo levels (the user's setting, 5
// by default, 0 to 100, 0 turns recording off) and a total record size of 65536 bytes. The
// history publishes whether Undo and Redo can run, with the string ids of their menu texts,
// through the edit-state context, and it carries the document's modified flag.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "document/selection.h"
#include "foundation/statecontext.h"

namespace document {

class CViewRecord;

// The menu texts of the records: "&Undo ..." at the id, "&Redo ..." at the id + 1.
enum : uint16_t {
  UNDO_ADD = 24576,
  UNDO_DELETE = 24578,
  UNDO_TRANSFORM = 24580,
  UNDO_REPLACE = 24582,
  UNDO_CUT = 24584,
  UNDO_GROUP = 24586,
  UNDO_UNGROUP = 24588,
  UNDO_CONNECT = 24590,
  UNDO_DISCONNECT = 24592,
  UNDO_MOVE_UP = 24594,
  UNDO_MOVE_DOWN = 24596,
  UNDO_MOVE_TOP = 24598,
  UNDO_MOVE_BOTTOM = 24600,
  UNDO_REVERSE = 24602,
  UNDO_RESET_TRANSFORM = 24604,
  UNDO_ALIGNMENT = 24606,
  UNDO_PASTE = 24608,
  UNDO_HIDE = 24610,
  UNDO_SHOW_ALL = 24612,
  UNDO_LOCK = 24614,
  UNDO_UNLOCK_ALL = 24616,
  UNDO_LINK_TEXT = 24618,
  UNDO_REPEL_TEXT = 24620,
  UNDO_OVERPRINT = 24622,
  UNDO_CONVERT_TO_CURVES = 24624,
  UNDO_GROUP_EDIT = 24626,
  UNDO_STYLE_CHANGE = 24628,
  UNDO_FLOW_TEXT = 24630,
  UNDO_PLAIN = 24832,
  UNDO_BITMAP_CROP = 24834,
  UNDO_TRANSFORMATION = 24838,
  UNDO_OLE_CHANGE = 24840,
  UNDO_BITMAP_TRACE = 24842,
  UNDO_IMPORT = 24844,
  UNDO_BLEND = 24846,
  UNDO_RESHAPE = 24864,
  UNDO_DUPLICATE = 24866,
  UNDO_WARP = 24868,
  UNDO_TYPING = 24870,
  UNDO_TEXT_STYLE_CHANGE = 24872,
  UNDO_TEXT_CONTAINER_CHANGE = 24874,
  UNDO_ADD_TEXT_CONTAINER = 24876,
  UNDO_TEXT_KERNING_CHANGE = 24878,
  UNDO_SPLIT_TEXT = 24880,
  UNDO_JOIN_TEXT = 24882,
  UNDO_BEZIER_SEGMENT = 24884,
  UNDO_SPLINE_SEGMENT = 24886,
  UNDO_CURVE_SEGMENT = 24888,
  UNDO_IRREGULAR_POLYGON_SEGMENT = 24890,
  UNDO_JOINTED_LINE_SEGMENT = 24892,
  UNDO_PAGE_ADDITION = 24894,
  UNDO_PAGE_DELETION = 24896,
  UNDO_PAGE_NAME = 24898,
  UNDO_PAGE_SELECTION = 24900,
  UNDO_LAYER_ADDITION = 24902,
  UNDO_LAYER_DELETION = 24904,
  UNDO_LAYER_NAME = 24906,
  UNDO_LAYER_SELECTION = 24908,
  UNDO_PROPERTY = 24910,
  UNDO_SYMBOL_MOVE = 24912,
  UNDO_SPELL_CHECK = 24914,
  UNDO_DIMENSIONING_TEXT = 24916,
  UNDO_DIMENSION_STYLE_CHANGE = 24918,
  UNDO_REMOVE_CURVE = 24920,
  UNDO_REDUCE_POINTS = 24922,
  UNDO_TRANSITION_EFFECT = 975,
  UNDO_SORT = 983,
};

// The base of every undo record: a copyable value object.
class CUndoRecord {
 public:
  virtual ~CUndoRecord() = default;

  // A new record of the same class holding the same state; null when memory runs out (or
  // when the record could not capture what it was made for, so that the history never
  // stores it).
  [[nodiscard]] virtual std::unique_ptr<CUndoRecord> Clone() const = 0;
  // The record's size in bytes, counted against the history's size limit.
  virtual uint32_t GetSize() const = 0;
  // 1 on success. The selection is the selection context of the active view (null without
  // one): records that restore symbols select them through it.
  virtual int16_t Redo(CSelection* selection) = 0;
  virtual int16_t Undo(CSelection* selection) = 0;

  // 0 outside any group; the first record of a group counts the groups it opens, the last
  // one ends lower by the groups closed after it.
  int16_t groupDelta = 0;
  uint16_t nameId = 0;

 protected:
  CUndoRecord() = default;
  explicit CUndoRecord(uint16_t name) : nameId(name) {}
  CUndoRecord(const CUndoRecord&) = default;
  CUndoRecord& operator=(const CUndoRecord&) = default;
};

class CUndoManager {
 public:
  using RecordList = std::list<std::unique_ptr<CUndoRecord>>;
  // Builds the record that replaces a collapsed step from its first and last records and the
  // two values handed to CollapseLastStep; null for none.
  using CollapseCallback = std::unique_ptr<CUndoRecord> (*)(const CUndoRecord& first,
                                                            const CUndoRecord& last, int16_t value,
                                                            int16_t value2);

  inline static constexpr int16_t kDefaultLevels = 5;
  inline static constexpr int16_t kMaxLevels = 100;
  inline static constexpr uint32_t kMaxSize = 65536;

  CUndoManager();
  ~CUndoManager();
  CUndoManager(const CUndoManager&) = delete;
  CUndoManager& operator=(const CUndoManager&) = delete;

  // Clears the history (the modified flag too unless keep); open groups become pending, so
  // that their EndUndoGroup calls still balance.
  void ResetUndoHistory(int16_t keep);
  // 0 to 100 (clamped); 0 clears the history and turns recording off. Gives 1.
  int16_t SetUndoLevels(int16_t levels);
  int16_t BeginUndoGroup();
  // 1 when a group that had records was closed or an empty group was dropped.
  int16_t EndUndoGroup();
  // Stores a clone of the record after the last done one; 1 on success. With recording off
  // it stores nothing and gives 1.
  int16_t AddRecord(const CUndoRecord& record);
  // Trims the history to its limits; 0 when it had to clear it.
  int16_t EnforceUndoLimits();
  void DiscardRedoRecords();
  // Takes back (redoes) one step; 1 on success. A record that fails stops the walk, and the
  // records of the step already taken back are done again, so that the step is whole.
  int16_t Undo();
  int16_t Redo();
  // Right after EndUndoGroup: replaces the records of the step that it closed by the one
  // record the callback builds. 0 when there was no such step; a callback that builds none
  // drops the step's records (the changes stay, without undo).
  int16_t CollapseLastStep(CollapseCallback callback, int16_t value, int16_t value2);
  // Publishes can-undo, can-redo and the two name ids in the edit-state context. Only the
  // active history publishes (or any while none is active).
  void UpdateUndoState();
  // Records the selection of the active view for undo: one group named nameId in which the
  // step runs for every selected symbol. With recording off it only marks the document
  // modified. The last result of the step.
  int16_t ApplyToSelectionWithUndo(StepRef step, uint16_t nameId);
  // One edit of the view's selection as one undo step: for each selected symbol, record
  // builds its record and change then makes the change. When memory runs out on the way (a
  // record or a change could not be made), the changes made are taken back, so that the
  // drawing is as before; 0 then. 1 when the edit was made.
  int16_t ApplyEdit(CViewRecord& view, uint16_t nameId, StepRef record, StepRef change);

  int16_t Modified() const { return m_modified; }
  void SetModified(int16_t modified) { m_modified = modified; }
  int16_t MaxLevels() const { return m_maxLevels; }
  int16_t UndoLevels() const { return m_undoLevels; }
  int16_t Steps() const { return m_steps; }
  int16_t OpenGroups() const { return m_openGroups; }
  int16_t PendingGroups() const { return m_pendingGroups; }
  uint32_t TotalSize() const { return m_totalSize; }
  uint32_t RecordCount() const { return static_cast<uint32_t>(m_records.size()); }
  const RecordList& Records() const { return m_records; }
  // The last done record; null when nothing can be undone.
  const CUndoRecord* Current() const { return HasCurrent() ? m_current->get() : nullptr; }
  bool JustClosed() const { return m_justClosed != 0; }

 private:
  using Position = RecordList::iterator;

  bool HasCurrent() const { return m_current != m_records.end(); }
  Position Null() { return m_records.end(); }
  // The record after pos (the head for none), end() when there is none.
  Position After(Position pos) {
    return pos == m_records.end() ? m_records.begin() : std::next(pos);
  }
  Position Before(Position pos) {
    return pos == m_records.begin() ? m_records.end() : std::prev(pos);
  }
  void Erase(Position pos);
  void RecountUndoLevels();
  bool Exceeded() const;
  bool RemoveOldestStep();
  bool RemoveNewestStep();
  // Whether the records the next removal from the head (or the tail) takes include pos.
  bool OldestStepHolds(Position pos);
  bool NewestStepHolds(Position pos);
  // The frame around the walks of Undo and Redo.
  CSelection* BeginUndoFrame();
  void EndUndoFrame(CSelection* selection);

  RecordList m_records;
  int16_t m_modified = 0;
  Position m_current;
  int16_t m_openGroups = 0;
  uint32_t m_totalSize = 0;
  int16_t m_maxLevels = kDefaultLevels;
  uint32_t m_maxSize = kMaxSize;
  int16_t m_pendingGroups = 0;
  int16_t m_undoLevels = 0;
  int16_t m_steps = 0;
  Position m_groupStart;
  int16_t m_justClosed = 0;
};

// The history of the active document, which commands and tools record into; null when no
// document is active. A history that is destroyed while active leaves none active.
CUndoManager* GetActiveHistory();
void SetActiveHistory(CUndoManager* history);
// Makes the history the active one and publishes its undo and redo state; with null, that
// nothing can be undone or redone.
void SetActiveUndoManager(CUndoManager* history);
// The name id of the next group, which the steps that record one record per selected symbol
// give their records.
uint16_t NextGroupNameId();
void SetNextGroupNameId(uint16_t nameId);
// Adds a record to the active history: its result, or 1 when no history is active (nothing
// is recorded then).
int16_t AddToActiveHistory(const CUndoRecord& record);

// The text of the Undo item: the string whose id the state holds as the undo name, given back
// in out; empty for id 0 (and for an id the string table lacks).
std::string& GetUndoMenuText(const foundation::CEditStateContext& state, std::string& out);

// The undo levels of the profile (list 104, entry 1049) with which a document window sets up
// its history.
int16_t ProfileUndoLevels();

}  // namespace document
