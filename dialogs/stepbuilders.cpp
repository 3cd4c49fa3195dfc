/*
 * Turns editing operations into transform steps at the end of the list the caller passes. Each Add
 * function first asks the block kept in the program's run state, then makes its records with Step
 * and adds them through Append, which reports lack of memory as false. The order of the steps
 * counts: a rectangle map moves before it scales, and a fit reflects, scales and then skews.
 */
#include "dialogs/stepbuilders.h"

#include "dialogs/runstate.h"
#include "foundation/alloc.h"

namespace dialogs {

namespace {

// Appends the step; false when memory runs out.
bool Append(std::vector<TransformStep>& list, const TransformStep& step) {
  return foundation::TryAllocate([&] { list.push_back(step); });
}

// a / b x 100 in double, truncated; a zero divisor is taken as 1.
int32_t Percent(int64_t a, int64_t b) {
  // Percent(150, 200) gives 75 and Percent(5, 0) gives 500.
  const double ratio = double(a) / double(b == 0 ? 1 : b) * 100.0;
  // The negated comparison is true for a NaN as well, which becomes 0. The two limits keep the
  // cast below within int32_t, where it is defined.
  if (!(ratio > -2147483647.0)) return ratio != ratio ? 0 : -2147483647;
  if (ratio > 2147483647.0) return 2147483647;
  return int32_t(ratio);
}

TransformStep Step(int16_t kind, int32_t value1, int32_t value2, int16_t word1, int16_t word2,
                   int16_t word3) {
  TransformStep s;
  s.kind = kind;
  s.value1 = value1;
  s.value2 = value2;
  s.flag = word1;
  s.origin = word2;
  s.cartesian = word3;
  return s;
}

}  // namespace

TransformStep MakeDefaultStep(int16_t kind) {
  switch (kind) {
    case TRANSFORM_MOVE:
      return Step(kind, 0, 0, 1, 0, 1);
    case TRANSFORM_SCALE:
      return Step(kind, 100, 100, 1, 0, 0);
    case TRANSFORM_FLIP:
      return Step(kind, 900, 0, 0, 0, 0);
    case TRANSFORM_ROTATE:
    case TRANSFORM_SKEW:
      return Step(kind, 0, 0, 0, 0, 0);
    default:
      return TransformStep();
  }
}

namespace {

// What this file keeps for the run, in the program's state.
struct StepBuildersKept : framework::CStatePart {
  // Any value but 0 blocks the builders.
  int16_t stepListBlocked = 0;
};

StepBuildersKept& Kept() {
  return RunState<StepBuildersKept>(RunPart::kStepBuilders);
}

}  // namespace

// The reference leads straight to the kept value, so callers set and clear the block through it.
int16_t& TransformStepListBlocked() {
  return Kept().stepListBlocked;
}

TransformStep* AddReflectStep(bool vertical, std::vector<TransformStep>& list) {
  if (TransformStepListBlocked()) return nullptr;
  if (!Append(list, Step(TRANSFORM_FLIP, vertical ? 900 : 0, 0, 0, 0, 0))) return nullptr;
  return &list.back();
}

int16_t AddMoveStep(std::vector<TransformStep>& list, int32_t dx, int32_t dy,
                    int16_t blockedResult) {
  if (TransformStepListBlocked()) return blockedResult;
  return Append(list, Step(TRANSFORM_MOVE, dx, dy, 1, 0, 1)) ? 1 : 0;
}

int16_t AddRectMapSteps(const StepRect& f, const StepRect& t, std::vector<TransformStep>& list) {
  if (TransformStepListBlocked()) return 0;
  // The first shared corner decides, so two equal rectangles get anchor 1 and a scale of 100 by
  // 100.
  int16_t anchor = 0;
  if (t.c4 == f.c4 && t.c3 == f.c3) {
    anchor = 1;
  } else if (t.c2 == f.c2 && t.c3 == f.c3) {
    anchor = 3;
  } else if (t.c4 == f.c4 && t.c1 == f.c1) {
    anchor = 6;
  } else if (t.c2 == f.c2 && t.c1 == f.c1) {
    anchor = 8;
  }
  // From c1..c4 = 0, 0, 100, 100 to 50, 50, 250, 150 no corner is shared: the centre moves by dx =
  // 100 - 50 = 50 and dy = 150 - 50 = 100, and the scale after it is 100 across and 200 down.
  if (anchor == 0) {
    // Halves of 64-bit sums, each truncated, then saturated to 32 bits.
    const int64_t dx = (int64_t(t.c2) + t.c4) / 2 - (int64_t(f.c2) + f.c4) / 2;
    const int64_t dy = (int64_t(t.c1) + t.c3) / 2 - (int64_t(f.c1) + f.c3) / 2;
    auto clamp = [](int64_t v) {
      return int32_t(v > INT32_MAX ? INT32_MAX : v < -INT32_MAX ? -INT32_MAX : v);
    };
    // Rectangles with the same centre need no move, only the scale.
    if ((dx != 0 || dy != 0) &&
        !Append(list, Step(TRANSFORM_MOVE, clamp(dx), clamp(dy), 1, 0, 1))) {
      return 0;
    }
  }
  // Both differences are taken in the same direction, so their signs cancel; a target with its
  // sides swapped against the source gives a negative percentage. The subtraction is done in 64
  // bits because it can exceed 32.
  const int32_t sx = Percent(int64_t(t.c2) - t.c4, int64_t(f.c2) - f.c4);
  const int32_t sy = Percent(int64_t(t.c1) - t.c3, int64_t(f.c1) - f.c3);
  return Append(list, Step(TRANSFORM_SCALE, sx, sy, 0, anchor, 0)) ? 1 : 0;
}

int16_t AddFitSteps(std::vector<TransformStep>& list, int16_t anchor, bool reflectHorizontally,
                    bool reflectVertically, const StepRect& f, const StepRect& t,
                    bool skewVertically, int32_t angle, int16_t blockedResult) {
  if (TransformStepListBlocked()) return blockedResult;
  if (reflectVertically || reflectHorizontally) {
    if (!Append(list, Step(TRANSFORM_FLIP, reflectVertically ? 900 : 0, 0, 0, anchor, 0))) return 0;
  }
  const int64_t fh = int64_t(f.c3) - f.c1, th = int64_t(t.c3) - t.c1;
  const int64_t fw = int64_t(f.c4) - f.c2, tw = int64_t(t.c4) - t.c2;
  // Only the side along the skew decides whether a scale is added: the height for a vertical skew,
  // otherwise the width.
  if (skewVertically ? fh != th : fw != tw) {
    if (!Append(list, Step(TRANSFORM_SCALE, Percent(fh, th), Percent(fw, tw), 0, anchor, 0)))
      return 0;
  }
  // Half or full turns are taken off: 1000 becomes -800, 2700 becomes 900 and 3500 becomes -100.
  // Angles below 901 or above 3600 pass unchanged.
  if (angle > 900 && angle <= 2700) {
    angle -= 1800;
  } else if (angle > 2700 && angle <= 3600) {
    angle -= 3600;
  }
  // The angle goes into value2 for a vertical skew and into value1 for a horizontal one. The step
  // is added for an angle of 0 too.
  const TransformStep skew = skewVertically ? Step(TRANSFORM_SKEW, 0, angle, 0, anchor, 0)
                                            : Step(TRANSFORM_SKEW, angle, 0, 0, anchor, 0);
  return Append(list, skew) ? 1 : 0;
}

}  // namespace dialogs
