// The undo record of one step of a shape that takes several drags or clicks (a Bezier, curve
// or spline segment, a side of a jointed line or an irregular polygon). It is recorded into
// the undo group the creation drag keeps open, so that each step undoes alone while the shape
// is in progress: undoing it gives the path being built, its indices and the tool's step
// flags back as they were before the step. Once the shape is finished or abandoned the steps
// left in the history take nothing back (the shape they built is undone as a whole).
#pragma once

#include <cstdint>
#include <memory>

#include "document/pathshape.h"
#include "document/undohistory.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"

namespace framework {
class CToolView;
}

namespace tools {

class CCreationTool;
struct ShapeEditRecord;

// The shape in progress that step records act on: a tool starts one when its first step
// begins a path and ends it when the shape is finished, cancelled or the tool goes.
uint32_t BeginCreationSteps(CCreationTool* tool);
void EndCreationSteps(const CCreationTool* tool);
// Whether the tool has steps of a shape in progress.
bool CreationStepsOf(const CCreationTool* tool);
// Whether the steps of that start are still the shape in progress.
bool CreationStepsLive(const CCreationTool* tool, uint32_t serial);

// A copy of a path being built (null when memory ran out), and a path's points and node kinds
// put into another (false when memory ran out).
document::CPathShape* CopyPath(const document::CPathShape* path);
bool AssignPath(document::CPathShape& target, const document::CPathShape& source);

class CUndoCreationStep : public document::CUndoRecord {
 public:
  // The state of the tool before its next step: the path being built in its record (copied),
  // the record's indices, two flags and a point of the tool (each may be null) and a value.
  CUndoCreationStep(uint16_t textId, CCreationTool* tool, int16_t* flag1, int16_t* flag2,
                    geometry::PointL* point, int32_t value);
  CUndoCreationStep(const CUndoCreationStep& other);
  ~CUndoCreationStep() override;

  [[nodiscard]] std::unique_ptr<document::CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Undo(document::CSelection* selection) override;
  int16_t Redo(document::CSelection* selection) override;

  // Whether the path copy could be made (a record without it is never stored).
  bool Complete() const { return m_tool && m_beforeState.path.Get(); }
  int32_t Value() const { return m_value; }

 private:
  struct State {
    foundation::SharedRef<document::CPathShape> path;
    int16_t startIndex = 0;
    int16_t endIndex = 0;
    int16_t currentIndex = 0;
    int16_t flag1 = 0;
    int16_t flag2 = 0;
    geometry::PointL point = {0, 0};
  };
  State Capture() const;
  // Puts the state into the tool and its record, the feedback redrawn around the change.
  bool Restore(const State& state);

  CCreationTool* m_tool;
  framework::CToolView* m_view;
  ShapeEditRecord* m_record;
  uint32_t m_serial;
  int16_t* m_flag1;
  int16_t* m_flag2;
  geometry::PointL* m_point;
  int32_t m_value;
  // Before the step (the path copy shared by every clone); and what Undo replaced, for Redo.
  State m_beforeState;
  State m_afterState;
  bool m_hasAfter = false;
};

// Records the step into the active history while an undo group is open; nothing otherwise.
void RecordCreationStep(uint16_t textId, CCreationTool* tool, int16_t* flag1 = nullptr,
                        int16_t* flag2 = nullptr, geometry::PointL* point = nullptr,
                        int32_t value = 0);

}  // namespace tools
