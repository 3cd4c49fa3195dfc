/*
 * Turns transformation steps into matrices and lines of text, keeps the result after each step,
 * and edits the step list as the dialog shows it. In the chain, entry 0 is the base and entry k +
 * 1 comes from entry k and step k, so a change to step k is carried forward from there and leaves
 * the earlier entries alone. The editor's lines run parallel to the steps, with the one in
 * progress last, and its edits pass through the chain to the list. That list lives outside the
 * chain and can hold steps that have no entries yet; Open has the chain rebuilt from it before
 * filling the lines.
 */
#include "dialogs/transformsteps.h"

#include <cmath>
#include <cstring>

#include "dialogs/runstate.h"
#include "foundation/format.h"
#include "foundation/unitformat.h"
#include "geometry/matrix.h"
#include "platform/classlib/wnd.h"

namespace dialogs {

namespace {

// Pi / 1800: 900 tenths come to about 1.5708.
constexpr double kRadiansPerTenthDegree = 0.00174532925208822;

enum : uint16_t {
  STR_IN_PROGRESS = 100,  // "<%s in progress.>"
  STR_ADD_MODIFY = 101,   // "&Add,&Modify"
  STR_MOVE_STEP = 104,    // "Move (%[0]s%[1]c%[2]s)", then Scale, Flip, Rotate and Skew
};
// 80 characters and the terminating zero.
constexpr int16_t kStepTextSize = 81;

std::string LoadText(uint16_t id) {
  char text[256] = "";
  const int n = LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  // LoadString answers 0 when it finds no string, which gives an empty text here.
  return n > 0 ? std::string(text, size_t(n)) : std::string();
}

geometry::AffineMatrix Translation(double dx, double dy) {
  return geometry::AffineMatrix{1, 0, 0, 1, dx, dy};
}

// m, then a.
void Then(const geometry::AffineMatrix& a, geometry::AffineMatrix& m) {
  geometry::PremultiplyMatrix(a, m);
}

geometry::AffineMatrix Rotation(double radians) {
  geometry::AffineMatrix r = geometry::kIdentityMatrix;
  geometry::RotateMatrixAbout({0, 0}, radians, r);
  return r;
}

}  // namespace

double StepAngleRadians(int32_t tenths) {
  // One turn at most is taken off: 2700 becomes -900, about -1.5708 radians, while 1800 and
  // negative values pass unchanged.
  const int32_t a = tenths > 1800 ? tenths - 3600 : tenths;
  return a * kRadiansPerTenthDegree;
}

void BuildStepMatrix(geometry::TransformRecord& out, const OriginPoints& origins,
                     const TransformStep& step, geometry::PointL rulerOrigin) {
  // The record may come in with warps from earlier use; they are released because a step is
  // described by its matrix alone.
  geometry::FreeTransformExtras(out.warps);
  geometry::AffineMatrix& m = out.matrix;
  // The scale and rotate calls below work on m in place, so it has to start as the identity. An
  // unknown kind leaves it so.
  m = geometry::kIdentityMatrix;
  const bool inside = step.origin >= 0 && step.origin < kOriginCount;
  const geometry::PointL p = origins[inside ? size_t(step.origin) : 0];
  const geometry::PointD centre{double(p.x), double(p.y)};
  switch (step.kind) {
    case TRANSFORM_MOVE: {
      int32_t dx = step.value1, dy = step.value2;
      if (!step.cartesian) {
        const double a = StepAngleRadians(step.value2);
        // Polar: the distance is split along the two axes and cut toward zero. A distance of 1000
        // at 450 tenths gives 707 and 707.
        dx = int32_t(step.value1 * std::cos(a));
        dy = int32_t(step.value1 * std::sin(a));
      }
      if (step.flag) {
        m = Translation(dx, dy);
      } else {
        // Brings the origin point to the given place on the rulers. With the ruler origin at 100,
        // a distance of 250 and the point at 500, the shift is 100 + 250 - 500 = -150, and the
        // point lands on 350. The sum is made in double, so it cannot overflow an integer.
        m = Translation(double(rulerOrigin.x) + dx - p.x, double(rulerOrigin.y) + dy - p.y);
      }
      break;
    }
    case TRANSFORM_SCALE:
      geometry::ScaleMatrixAbout(centre, step.value1 * 0.01, step.value2 * 0.01, m);
      break;
    case TRANSFORM_ROTATE:
      geometry::RotateMatrixAbout(centre, StepAngleRadians(step.value1), m);
      break;
    case TRANSFORM_FLIP:
      // The horizontal and vertical mirror lines need no trigonometry, which keeps their matrices
      // free of its rounding.
      if (step.value1 == 0) {
        geometry::ScaleMatrixAbout(centre, 1, -1, m);
      } else if (step.value1 == 900) {
        geometry::ScaleMatrixAbout(centre, -1, 1, m);
      } else {
        const double a = StepAngleRadians(step.value1);
        // The order is fixed: the origin point goes to 0, the mirror line is turned onto the x
        // axis, y is negated, then the turn and the shift are undone in reverse.
        m = Translation(-centre.x, -centre.y);
        Then(Rotation(-a), m);
        Then(geometry::AffineMatrix{1, 0, 0, -1, 0, 0}, m);
        Then(Rotation(a), m);
        Then(Translation(centre.x, centre.y), m);
      }
      break;
    case TRANSFORM_SKEW: {
      m = Translation(-centre.x, -centre.y);
      const double h = StepAngleRadians(step.value1), v = StepAngleRadians(step.value2);
      // Both skews go into one matrix rather than one after the other, so neither acts on the
      // other's result. An angle of 450 tenths puts a tangent of about 1 in its place, and 0
      // leaves that axis alone.
      Then(geometry::AffineMatrix{1, std::tan(v), -std::tan(h), 1, 0, 0}, m);
      Then(Translation(centre.x, centre.y), m);
      break;
    }
    default:
      break;
  }
}

bool StepHasEffect(const TransformStep& step) {
  switch (step.kind) {
    case TRANSFORM_MOVE:
      // A move along the rulers counts even with zero values, since it still brings the origin
      // point to the ruler origin.
      return !step.flag || step.value1 != 0 || step.value2 != 0;
    case TRANSFORM_SCALE:
      return step.value1 != 100 || step.value2 != 100;
    case TRANSFORM_FLIP:
      return true;
    case TRANSFORM_ROTATE:
      return step.value1 != 0;
    case TRANSFORM_SKEW:
      return step.value1 != 0 || step.value2 != 0;
    default:
      return false;
  }
}

std::string FormatStepText(const TransformStep& step, const foundation::UnitDef (&units)[2],
                           char separator) {
  // The kind also picks the string, 104 + kind, so Skew reads 108; the range check keeps other
  // kinds from loading an unrelated string.
  if (step.kind < 0 || step.kind >= kTransformKinds) return {};
  const std::string format = LoadText(uint16_t(STR_MOVE_STEP + step.kind));
  std::string first, second;
  foundation::FormatMeasurement(first, step.value1, false, units[0]);
  foundation::FormatMeasurement(second, step.value2, false, units[1]);
  char text[kStepTextSize] = "";
  // The separator as a one-byte value for "%c" (a char pointer would be read as text).
  const foundation::FormatArg sep(&separator, 1);
  switch (step.kind) {
    case TRANSFORM_SCALE: {
      // Percentages go in as plain numbers, without the units used for lengths and angles.
      const uint32_t h = uint32_t(step.value1), v = uint32_t(step.value2);
      foundation::FormatText(text, kStepTextSize, format.c_str(), &h, sep, &v);
      break;
    }
    case TRANSFORM_FLIP:
    case TRANSFORM_ROTATE:
      foundation::FormatText(text, kStepTextSize, format.c_str(), first.c_str());
      break;
    default:
      foundation::FormatText(text, kStepTextSize, format.c_str(), first.c_str(), sep,
                             second.c_str());
      break;
  }
  return text;
}

namespace {

// What this file keeps for the run, in the program's state.
struct TransformStepsKept : framework::CStatePart {
  std::vector<TransformStep> steps;
};

TransformStepsKept& Kept() {
  return RunState<TransformStepsKept>(RunPart::kTransformSteps);
}

}  // namespace

std::vector<TransformStep>& TransformStepList() {
  return Kept().steps;
}

CTransformChain::CTransformChain(std::vector<TransformStep>& steps) : m_steps(steps) {
  // m_points starts with its base entry already, so this gives m_transforms the matching one. The
  // two must stay equally long, because StepCount looks at m_points alone. The chain refers to the
  // caller's list, which has to outlive it.
  m_transforms.push_back(std::make_unique<geometry::TransformRecord>());
}

void CTransformChain::SetBase(const OriginPoints& points, const geometry::TransformRecord& start) {
  m_points.front() = points;
  geometry::CopyTransform(start, *m_transforms.front());
  // Front to back, as each entry is built from the one before it.
  for (size_t k = 0; k < StepCount(); ++k) ComputeEntry(k);
}

bool CTransformChain::GetTransformStep(int32_t index, TransformStep& out) const {
  const int32_t count = int32_t(StepCount());
  // The last step is the last one with an entry. With no entries this stays -1 and is refused
  // below.
  if (index == -1) index = count - 1;
  if (index < 0 || index >= count || size_t(index) >= m_steps.size()) return false;
  out = m_steps[size_t(index)];
  return true;
}

// The list must already hold step k. Without a transform procedure the new entry is a plain copy
// of entry k.
void CTransformChain::ComputeEntry(size_t k) {
  m_points[k + 1] = m_points[k];
  geometry::CopyTransform(*m_transforms[k], *m_transforms[k + 1]);
  if (!m_compute) return;
  geometry::TransformRecord step;
  // The step gets the origin points as the earlier steps left them, so a rotation that follows a
  // move turns about the moved point.
  m_compute(m_steps[k], m_points[k], step);
  geometry::TransformPoints(m_points[k + 1].data(), kOriginCount, step.matrix);
  geometry::ConcatTransform(*m_transforms[k + 1], step);
}

bool CTransformChain::AppendEntry() {
  m_points.push_back(OriginPoints{});
  m_transforms.push_back(std::make_unique<geometry::TransformRecord>());
  // With only the base present, the vectors have just grown to 2, and entry 1 is computed from
  // step 0.
  ComputeEntry(m_points.size() - 2);
  return true;
}

bool CTransformChain::SetTransformStep(const TransformStep& step) {
  // Overwriting needs an entry for every step of the list; otherwise the last entry would belong
  // to a different step than the last one in the list.
  if (m_inProgress && !m_steps.empty() && StepCount() == m_steps.size()) {
    m_steps.back() = step;
    ComputeEntry(StepCount() - 1);
    return true;
  }
  // The step goes into the list before its entry is made, because ComputeEntry reads it from
  // there.
  m_steps.push_back(step);
  // Entries follow the list: a list that had steps without entries gets them first.
  while (StepCount() < m_steps.size()) AppendEntry();
  m_inProgress = true;
  return true;
}

bool CTransformChain::StartNewStep(const TransformStep& next) {
  if (!m_inProgress) return false;
  // With the flag down, SetTransformStep appends instead of overwriting the step just finished.
  m_inProgress = false;
  return SetTransformStep(next);
}

void CTransformChain::StoreTransformStep(size_t index, const TransformStep& step) {
  if (index >= m_steps.size() || index >= StepCount()) return;
  m_steps[index] = step;
  for (size_t k = index; k < StepCount(); ++k) ComputeEntry(k);
}

void CTransformChain::RemoveTransformStep(size_t index) {
  if (index >= m_steps.size() || index >= StepCount()) return;
  m_steps.erase(m_steps.begin() + std::ptrdiff_t(index));
  // Step index has its result in entry index + 1, since entry 0 is the base. Removing step 1 of 3
  // drops entry 2, and the former step 2 is then computed anew from entry 1.
  m_points.erase(m_points.begin() + std::ptrdiff_t(index + 1));
  m_transforms.erase(m_transforms.begin() + std::ptrdiff_t(index + 1));
  for (size_t k = index; k < StepCount(); ++k) ComputeEntry(k);
  if (m_steps.empty()) m_inProgress = false;
}

bool CTransformChain::RebuildTransformChain() {
  ClearTransformChain(false);
  if (m_steps.empty()) return false;
  while (StepCount() < m_steps.size()) AppendEntry();
  m_inProgress = true;
  return true;
}

void CTransformChain::ClearTransformChain(bool emptySteps) {
  // Shrinking to one element keeps the base, so the origin points and starting transformation
  // survive.
  m_points.resize(1);
  m_transforms.resize(1);
  if (emptySteps) m_steps.clear();
  m_inProgress = false;
}

std::string CTransformStepEditor::AddButtonText() const {
  const std::string both = LoadText(STR_ADD_MODIFY);
  const size_t comma = both.find(',');
  // A string without a comma serves for both states.
  if (comma == std::string::npos) return both;
  return m_edited < 0 ? both.substr(0, comma) : both.substr(comma + 1);
}

std::string CTransformStepEditor::InProgressLine(int16_t kind) {
  const std::string format = LoadText(STR_IN_PROGRESS);
  const std::string name = m_pages.ShortName(kind);
  char text[80] = "";
  foundation::FormatText(text, sizeof text, format.c_str(), name.c_str());
  return text;
}

void CTransformStepEditor::Open(int16_t fallbackKind) {
  m_page = TRANSFORM_NONE;
  m_edited = -1;
  m_lines.clear();
  // False means that no steps were kept, so the page's default step becomes the first one, in
  // progress.
  if (!m_chain.RebuildTransformChain()) {
    m_page = fallbackKind;
    m_chain.SetTransformStep(m_pages.DefaultStep(fallbackKind));
    m_pages.ShowStep(fallbackKind, nullptr);
    m_lines.push_back(InProgressLine(fallbackKind));
    m_selected = 0;
    return;
  }
  // Stops before the last step, whose line is the in-progress one.
  for (size_t k = 0; k + 1 < m_chain.StepCount(); ++k) {
    TransformStep saved;
    (void)m_chain.GetTransformStep(int32_t(k), saved);
    m_lines.push_back(m_pages.StepText(saved));
  }
  TransformStep last;
  (void)m_chain.GetTransformStep(-1, last);
  m_lines.push_back(InProgressLine(last.kind));
  ShowInProgress();
}

// Puts the untouched copy back into the step. It has to run while m_edited still matches the list,
// so before lines are removed or another step is selected.
void CTransformStepEditor::EndModification() {
  if (m_edited < 0) return;
  m_chain.StoreTransformStep(size_t(m_edited), m_untouched);
  m_edited = -1;
}

void CTransformStepEditor::ShowInProgress() {
  TransformStep last;
  if (m_chain.GetTransformStep(-1, last)) {
    m_page = last.kind;
    m_pages.ShowStep(last.kind, &last);
  }
  m_selected = int32_t(m_lines.size()) - 1;
}

void CTransformStepEditor::SelectPage(int16_t kind) {
  if (kind < 0 || kind >= kTransformKinds) return;
  // The saved step is restored first; the new page then replaces the step in progress, not the one
  // that was being modified.
  EndModification();
  m_page = kind;
  m_pages.ShowStep(kind, nullptr);
  m_chain.SetTransformStep(m_pages.DefaultStep(kind));
  if (m_lines.empty()) m_lines.emplace_back();
  m_lines.back() = InProgressLine(kind);
  m_selected = int32_t(m_lines.size()) - 1;
}

void CTransformStepEditor::PageChanged() {
  if (m_page < 0) return;
  const TransformStep step = m_pages.ReadStep(m_page);
  if (m_edited >= 0) {
    // m_untouched is left alone, so the step can still be put back after any number of changes.
    m_chain.StoreTransformStep(size_t(m_edited), step);
  } else {
    m_chain.SetTransformStep(step);
  }
}

void CTransformStepEditor::AddOrModify() {
  if (m_page < 0) return;
  if (m_edited >= 0) {
    // Modify: the step keeps the changes it took.
    TransformStep changed;
    if (m_chain.GetTransformStep(m_edited, changed))
      m_lines[size_t(m_edited)] = m_pages.StepText(changed);
    // Cleared directly, not through EndModification, which would undo the changes being kept.
    m_edited = -1;
    ShowInProgress();
    return;
  }
  TransformStep finished;
  // A step without effect, such as a scale of 100 by 100, is not saved and stays in progress.
  if (!m_chain.HasStepInProgress() || !m_chain.GetTransformStep(-1, finished) ||
      !StepHasEffect(finished)) {
    return;
  }
  if (!m_chain.StartNewStep(m_pages.DefaultStep(finished.kind))) return;
  m_pages.ShowStep(finished.kind, nullptr);
  // Goes in ahead of the last line, which remains right because the new step in progress has the
  // same kind.
  m_lines.insert(m_lines.end() - 1, m_pages.StepText(finished));
  m_selected = int32_t(m_lines.size()) - 1;
}

void CTransformStepEditor::DeleteLine(int32_t line) {
  // The last line stands for the step in progress and cannot be deleted.
  if (line < 0 || size_t(line) + 1 >= m_lines.size()) return;
  EndModification();
  m_lines.erase(m_lines.begin() + line);
  m_chain.RemoveTransformStep(size_t(line));
  ShowInProgress();
}

void CTransformStepEditor::Empty() {
  EndModification();
  TransformStep last;
  const bool kept = m_chain.GetTransformStep(-1, last);
  m_chain.ClearTransformChain(true);
  // Clearing also dropped the in-progress flag, so this appends the saved copy as the sole step:
  // four steps and four lines become one of each.
  if (kept) m_chain.SetTransformStep(last);
  if (!m_lines.empty()) m_lines.erase(m_lines.begin(), m_lines.end() - 1);
  ShowInProgress();
}

void CTransformStepEditor::SelectLine(int32_t line) {
  if (line < 0 || size_t(line) >= m_lines.size()) return;
  EndModification();
  if (size_t(line) + 1 == m_lines.size()) {
    ShowInProgress();
    return;
  }
  TransformStep saved;
  if (!m_chain.GetTransformStep(line, saved)) return;
  // Taken after EndModification, which still needed the copy belonging to the step edited before.
  m_untouched = saved;
  m_edited = line;
  m_page = saved.kind;
  m_pages.ShowStep(saved.kind, &saved);
  m_selected = line;
}

void ApplyCopiesCount(int32_t copies, GroupCopiesState& state) {
  // Acts just when the count crosses between 1 and 2. A box checked at 3 copies is cleared at 1
  // and checked again at 2; going from 3 to 5 changes nothing.
  if (!state.enabled && copies > 1) {
    state.checked = state.remembered;
    state.enabled = true;
  } else if (state.enabled && copies <= 1) {
    state.remembered = state.checked;
    state.checked = false;
    state.enabled = false;
  }
}

}  // namespace dialogs
