/*
 * Matches tool kinds, reads and sets the marks of option menus, and publishes the tracked
 * position. SetTrackedPosition stores each changed record before it notifies, all inside one
 * batch, and ResetTrackedPosition takes the same path with zeros.
 */
#include "framework/toolstate.h"

namespace framework {

// The test is not symmetric: kind 15 matches current kind 10, but kind 10 does not match current
// kind 15.
bool ToolKindMatches(int16_t kind, int16_t currentKind) {
  if (kind >= 10 && kind <= 14) return currentKind >= 10 && currentKind <= 14;
  if (kind >= 15 && kind <= 17) return currentKind != 13;
  return currentKind == kind;
}

namespace {

// 0 when nothing was found in the menu or its submenus.
uint16_t FindChecked(HMENU menu, uint16_t group) {
  // GetMenuItemCount gives -1 on failure; the loop then does not run and the answer is 0.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (const uint16_t id = FindChecked(sub, group)) return id;
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    // Group 3 takes the ids 768 to 1023.
    if (id == UINT(-1) || id / 256 != group) continue;
    if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) return uint16_t(id);
  }
  return 0;
}

}  // namespace

uint16_t FindCheckedMenuItem(HMENU menu, uint16_t group) {
  const uint16_t first = uint16_t(group * 256);
  if (!menu) return first;
  const uint16_t found = FindChecked(menu, group);
  return found ? found : first;
}

void CheckToolOptionItems(HMENU menu, uint16_t group, int16_t mode, int16_t subMode,
                          bool hasSelection) {
  if (!menu) return;
  // With group 2, mode 1 and sub-mode 11 the items 513 and 523 end up checked. A mode outside 0 to
  // 2 leaves its three items unchecked.
  const UINT base = UINT(group) * 256;
  for (int16_t m = 0; m <= 2; ++m)
    CheckMenuItem(menu, base + UINT(m), MF_BYCOMMAND | (m == mode ? MF_CHECKED : MF_UNCHECKED));
  for (int16_t s = 10; s <= 12; ++s)
    CheckMenuItem(menu, base + UINT(s), MF_BYCOMMAND | (s == subMode ? MF_CHECKED : MF_UNCHECKED));
  EnableMenuItem(menu, base + 40, MF_BYCOMMAND | (hasSelection ? MF_ENABLED : MF_GRAYED));
}

int16_t& ClickHitMode() {
  static int16_t mode = 0;
  return mode;
}

CTrackedPositionState& TrackedPositionState() {
  static CTrackedPositionState state;
  return state;
}

int16_t SetTrackedPosition(const TrackedRecord& position, const TrackedRecord& size,
                           const int16_t (&values)[8], int32_t value,
                           CTrackedPositionState& state) {
  foundation::CStateContext::BatchToken token = state.BeginBatch();
  // Publishing zeros into a fresh state changes no record, yet this still notifies.
  if (!state.changed) {
    state.changed = 1;
    state.NotifyChange(nullptr);
  }
  if (!(state.position == position)) {
    state.position = position;
    state.NotifyChange(nullptr);
  }
  if (!(state.size == size)) {
    state.size = size;
    state.NotifyChange(nullptr);
  }
  // The values in the order the readouts compare them.
  static constexpr int kOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  for (int i : kOrder) {
    if (state.values[i] != values[i]) {
      // The first difference copies all eight and ends the loop, so the values notify at most
      // once.
      for (int k = 0; k < 8; ++k) state.values[k] = values[k];
      state.NotifyChange(nullptr);
      break;
    }
  }
  (void)value;
  return state.EndBatch(token, nullptr);
}

int16_t ResetTrackedPosition(CTrackedPositionState& state) {
  state.value = 0;
  const int16_t zero[8] = {};
  return SetTrackedPosition(TrackedRecord{}, TrackedRecord{}, zero, 0, state);
}

}  // namespace framework
