// The builders that append transform steps to the program's one step list for the editing
// commands that describe their work as steps: one reflect step, one move step, the steps that
// map one rectangle onto another and the steps of a fit. While the list is blocked they add
// nothing. The steps are the Transform dialog's records (dialogs/transformsteps.h): flag is
// the first word, origin the anchor code, cartesian the third word.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/transformsteps.h"

namespace dialogs {

// Four coordinates in the order the callers pass them: c2 and c4 across, c1 and c3 down.
struct StepRect {
  int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
};

// The defaults by kind: move (0, 0, 1, 0, 1), scale (100, 100, 1, 0), reflect (900, 0),
// rotate (0, 0), skew (0, 0, 0); any other kind the empty step.
TransformStep MakeDefaultStep(int16_t kind);

// While set, the builders leave the program's list alone.
int16_t& TransformStepListBlocked();

// A reflect step of axis 900 when vertical is set, else 0, anchor 0; the new step, valid until
// the list next grows; null when blocked or out of memory.
TransformStep* AddReflectStep(bool vertical, std::vector<TransformStep>& list);
// A move step (dx, dy, 1, 0, 1): 1; 0 out of memory; blockedResult when blocked.
int16_t AddMoveStep(std::vector<TransformStep>& list, int32_t dx, int32_t dy,
                    int16_t blockedResult);
// The steps that turn from into to: a move between the centres when no corner stays put, then a
// scale with the anchor of the corner that stays. 1; 0 when blocked or out of memory.
int16_t AddRectMapSteps(const StepRect& from, const StepRect& to, std::vector<TransformStep>& list);
// The steps of a fit about an anchor: a reflect, a scale when the sizes differ along the skewed
// side, and a skew by the angle brought into -900..900. 1; 0 out of memory; blockedResult when
// blocked.
int16_t AddFitSteps(std::vector<TransformStep>& list, int16_t anchor, bool reflectHorizontally,
                    bool reflectVertically, const StepRect& from, const StepRect& to,
                    bool skewVertically, int32_t angle, int16_t blockedResult);

}  // namespace dialogs
