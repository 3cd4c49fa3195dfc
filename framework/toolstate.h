// The tool state that tools, their option menus and the Coordinates dialog share: which tool
// kinds work together in one readout mode, the check marks of a tool's option menu, and the
// tracked position (a position, a size and eight values) that the current operation publishes.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "framework/toolcontexts.h"
#include "win/windows.h"

namespace framework {

// Whether a tool of the kind works in the state's current kind: kinds 10 to 14 are one family,
// 15 to 17 work in every kind but 13, any other kind only in itself.
bool ToolKindMatches(int16_t kind, int16_t currentKind);
inline bool ToolKindMatches(int16_t kind, const CReadoutContext& state) {
  return ToolKindMatches(kind, state.kind);
}

// The first item of the menu (in position order, submenus included) whose id / 256 is the
// group and that is checked; group * 256 without one.
uint16_t FindCheckedMenuItem(HMENU menu, uint16_t group);
// The option items of a tool's menu for the group g: g*256 + mode (0 to 2) and g*256 + the
// sub-mode (10 to 12) checked, the others of them unchecked; g*256 + 40 enabled only with a
// selection.
void CheckToolOptionItems(HMENU menu, uint16_t group, int16_t mode, int16_t subMode,
                          bool hasSelection);

// The program-wide hit mode of clicks: while it is not 0 a click takes the frontmost
// selectable symbol under the point instead of the pick walk. Set from the settings.
int16_t& ClickHitMode();

// What the pointer or the current operation tracks.
struct TrackedRecord {
  int16_t words[4] = {0, 0, 0, 0};
  bool operator==(const TrackedRecord&) const = default;
};
class CTrackedPositionState : public foundation::CStateContext {
 public:
  TrackedRecord position;
  TrackedRecord size;
  int16_t values[8] = {};
  int32_t value = 0;
  // Set by the first publication; a batch that finds it clear always notifies.
  int16_t changed = 0;
};
CTrackedPositionState& TrackedPositionState();

// Publishes the records in one batch: the first publication notifies, and then each record
// only when it differs from the one stored. The batch's answer.
int16_t SetTrackedPosition(const TrackedRecord& position, const TrackedRecord& size,
                           const int16_t (&values)[8], int32_t value, CTrackedPositionState& state);
// All records zero and the value cleared (a document window that goes).
int16_t ResetTrackedPosition(CTrackedPositionState& state);

}  // namespace framework
