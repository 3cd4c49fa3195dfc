// The steps of the Transform dialog: one affine transformation each (move, scale, flip,
// rotate or skew) with its values and the origin point about which it acts, the matrix a
// step builds, whether it changes anything and its line of text; the kept list of steps and
// the chain of intermediate results beside it, in which the last step is the one in progress;
// and the editing of that list as the dialog's step list shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/units.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"

namespace dialogs {

enum : int16_t {
  TRANSFORM_NONE = -1,
  TRANSFORM_MOVE = 0,
  TRANSFORM_SCALE = 1,
  TRANSFORM_FLIP = 2,
  TRANSFORM_ROTATE = 3,
  TRANSFORM_SKEW = 4,
};
inline constexpr int16_t kTransformKinds = 5;

// One step. Move: value1, value2 the horizontal and vertical distance (cartesian) or the
// distance and the angle (polar), flag 1 relative to the current position, 0 along the
// rulers. Scale: the horizontal and vertical percentages, flag 1 proportional. Flip: value1
// the mirror line's angle. Rotate: value1 the angle. Skew: value1, value2 the horizontal and
// vertical skew angles. Angles in tenths of a degree, lengths in internal units; origin the
// index of the origin point (9 the pivot). Kind -1 with all zeros is the empty step.
struct TransformStep {
  int16_t kind = TRANSFORM_NONE;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int16_t flag = 0;
  int16_t origin = 0;
  int16_t cartesian = 0;
  friend bool operator==(const TransformStep&, const TransformStep&) = default;
};

// The ten origin points the selection gives (the reference points of the chain).
inline constexpr int16_t kOriginCount = 10;
inline constexpr int16_t kPivotOrigin = 9;
using OriginPoints = std::array<geometry::PointL, kOriginCount>;

// Tenths of a degree brought into -1799..1800 and made radians.
double StepAngleRadians(int32_t tenths);

// The step's transformation about its origin point (origins[origin], the first for an index
// outside them); rulerOrigin is where a move along the rulers measures from (the ruler origin
// of the active view's page). A step of no kind gives the identity. The record's warps are
// left empty.
void BuildStepMatrix(geometry::TransformRecord& out, const OriginPoints& origins,
                     const TransformStep& step, geometry::PointL rulerOrigin);

// Whether the step changes anything: a move along the rulers always, a relative move of a
// distance that is not 0, a scale that is not 100 % both ways, every flip, a rotation or a
// skew by an angle that is not 0.
bool StepHasEffect(const TransformStep& step);

// The step's line of text (at most 80 characters) from the format strings 104 to 108 of the
// program's strings: units[0] and units[1] the units of the fields of value1 and value2,
// separator the locale's list separator. Empty for a step of no kind.
std::string FormatStepText(const TransformStep& step, const foundation::UnitDef (&units)[2],
                           char separator);

// The program-wide list of kept steps: it outlives the dialog, so that "Repeat Last" shows
// and applies the sequence again.
std::vector<TransformStep>& TransformStepList();

// What a step's transformation is computed with (BuildStepMatrix with the active view's
// ruler origin in the dialog); a chain without one copies each entry.
using StepTransformProc =
    std::function<void(const TransformStep&, const OriginPoints&, geometry::TransformRecord&)>;

// The chain kept in step with the step list: a base entry (the selection's origin points and
// the starting transformation) and then one entry per step, entry k + 1 being entry k after
// step k. When the chain has an in-progress step, the list's last step is that step.
class CTransformChain {
 public:
  explicit CTransformChain(std::vector<TransformStep>& steps);

  void SetStepTransform(StepTransformProc proc) { m_compute = std::move(proc); }
  // The base entry; the entries after it are rebuilt.
  void SetBase(const OriginPoints& points, const geometry::TransformRecord& start);

  // Step index of the list (-1: the last) into out; false (out unchanged) for an index below
  // -1 or not below the number of steps the chain holds entries for.
  bool GetTransformStep(int32_t index, TransformStep& out) const;
  // The number of steps the chain holds entries for.
  size_t StepCount() const { return m_points.size() - 1; }
  bool HasStepInProgress() const { return m_inProgress; }

  // Makes step the in-progress step: overwrites it when there is one, else appends it to the
  // list with a new entry. Whether the entries exist afterwards.
  bool SetTransformStep(const TransformStep& step);
  // The in-progress step stays as a finished step and next becomes the new step in progress.
  bool StartNewStep(const TransformStep& next);
  // Overwrites step index and recomputes the entries from there to the end.
  void StoreTransformStep(size_t index, const TransformStep& step);
  // Removes step index with its entry and recomputes the entries after it.
  void RemoveTransformStep(size_t index);
  // Rebuilds every entry from the list; the in-progress flag becomes whether the list held a
  // step (its last is then in progress).
  bool RebuildTransformChain();
  // Drops every entry but the base; with emptySteps also every step of the list.
  void ClearTransformChain(bool emptySteps);
  // The last entry: the transformation of every step in order, and the points after them.
  const geometry::TransformRecord& Combined() const { return *m_transforms.back(); }
  const OriginPoints& LastPoints() const { return m_points.back(); }

 private:
  // Entry k + 1 from entry k and step k.
  void ComputeEntry(size_t k);
  bool AppendEntry();

  std::vector<TransformStep>& m_steps;
  StepTransformProc m_compute;
  std::vector<OriginPoints> m_points{OriginPoints{}};
  std::vector<std::unique_ptr<geometry::TransformRecord>> m_transforms;
  bool m_inProgress = false;
};

// What the step list's editing asks of the page of a kind: its defaults, the step its
// controls show, showing a step, and its short name for the in-progress line ("Move").
class CTransformPageAccess {
 public:
  virtual ~CTransformPageAccess() = default;
  virtual TransformStep DefaultStep(int16_t kind) = 0;
  virtual TransformStep ReadStep(int16_t kind) = 0;
  virtual void ShowStep(int16_t kind, const TransformStep* step) = 0;
  virtual std::string ShortName(int16_t kind) = 0;
  virtual std::string StepText(const TransformStep& step) = 0;
};

// The dialog's step list as lines (one per saved step, then the in-progress line "<%s in
// progress.>" of string 100) with the editing of the list: choosing a page, Add (or Modify),
// Delete, Empty and selecting a line. While a saved step is modified its untouched copy is
// kept; the page's changes go into the step at once (so the preview shows them), Modify keeps
// them, and leaving the step any other way puts the copy back.
class CTransformStepEditor {
 public:
  CTransformStepEditor(CTransformChain& chain, CTransformPageAccess& pages)
      : m_chain(chain), m_pages(pages) {}

  const std::vector<std::string>& Lines() const { return m_lines; }
  int32_t SelectedLine() const { return m_selected; }
  int16_t CurrentPage() const { return m_page; }
  // -1 while the in-progress step is edited, else the saved step being modified.
  int32_t EditedStep() const { return m_edited; }
  // "&Add" or "&Modify" (the parts of string 101).
  std::string AddButtonText() const;
  // Delete and Empty are enabled while there is more than the in-progress line.
  bool CanDelete() const { return m_lines.size() > 1; }

  // Fills the lines from the kept steps: each but the last as a saved line, the last (or the
  // default step of fallbackKind when none is kept) in progress on its page.
  void Open(int16_t fallbackKind);
  // A page button: its defaults become the step in progress; a modification ends.
  void SelectPage(int16_t kind);
  // The page's controls changed: the step they show goes into the edited step.
  void PageChanged();
  // Add: with an effect, the in-progress step becomes a saved step and the page's defaults
  // the new step in progress. Modify: the modified step keeps its changes.
  void AddOrModify();
  void DeleteLine(int32_t line);
  void Empty();
  void SelectLine(int32_t line);

 private:
  void EndModification();
  void ShowInProgress();
  std::string InProgressLine(int16_t kind);

  CTransformChain& m_chain;
  CTransformPageAccess& m_pages;
  std::vector<std::string> m_lines;
  int32_t m_selected = -1;
  int16_t m_page = TRANSFORM_NONE;
  int32_t m_edited = -1;
  TransformStep m_untouched;
};

// The Copies spinner's rule for Group Copies: above 1 a disabled box takes the remembered
// state and is enabled; at 1 or less an enabled box's state is remembered, and it is cleared
// and disabled.
struct GroupCopiesState {
  bool enabled = false;
  bool checked = false;
  bool remembered = false;
};
void ApplyCopiesCount(int32_t copies, GroupCopiesState& state);

}  // namespace dialogs
