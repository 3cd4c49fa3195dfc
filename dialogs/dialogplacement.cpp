/*
 * Saves and restores dialog rectangles as numbered entries of a profile document, behind an on/off
 * switch that is cached in the run state. The short overload supplies the switch and the document;
 * the long one does the work on what it is given.
 */
#include "dialogs/dialogplacement.h"

#include <optional>

#include "dialogs/runstate.h"
#include "foundation/settings.h"
#include "nativefile/profiledocument.h"

namespace dialogs {

namespace {

// What this file keeps for the run, in the program's state.
struct DialogPlacementKept : framework::CStatePart {
  std::optional<int16_t> placementSwitch;
};

DialogPlacementKept& Kept() {
  return RunState<DialogPlacementKept>(RunPart::kDialogPlacement);
}

std::optional<int16_t>& Switch() {
  return Kept().placementSwitch;
}

}  // namespace

int16_t DialogPlacementEnabled() {
  std::optional<int16_t>& value = Switch();
  // An empty optional means not read yet, so a switch of 0 is cached like any other value.
  if (!value)
    value = foundation::ReadSettingsInt(foundation::ProductSettings(), "OnxQA", "SaveLastDBPos", 1);
  return *value;
}

void ForgetDialogPlacementSwitch() {
  Switch().reset();
}

int16_t DialogPlacementStore(RECT* rect, uint16_t templateId, int16_t save) {
  return DialogPlacementStore(rect, templateId, save, DialogPlacementEnabled(),
                              nativefile::GetProfileDocument());
}

int16_t DialogPlacementStore(RECT* rect, uint16_t templateId, int16_t save, int16_t enabled,
                             nativefile::CProfileDocument& profile) {
  if (!enabled || !rect) return 0;
  // The largest id accepted is 65535 - 1001 = 64534, whose key is 65535; 64535 would wrap to key
  // 0.
  if (templateId > 0xFFFF - kDialogPlacementKeyBase) return 0;
  const uint16_t key = uint16_t(templateId + kDialogPlacementKeyBase);
  int16_t* fields[4] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
  if (save) {
    int16_t written = 0;
    for (uint16_t entry = 1; entry <= 4; ++entry)
      written = int16_t(written +
                        (nativefile::SetProfileEntryProperty(profile, *fields[entry - 1], key,
                                                             entry, kDialogPlacementList) != 0));
    return written == 4 ? 1 : 0;
  }
  // The values wait here until all four are read, so a missing entry cannot leave a half-filled
  // rectangle.
  int16_t values[4];
  for (uint16_t entry = 1; entry <= 4; ++entry)
    if (!nativefile::GetProfileListEntryValue(kDialogPlacementList, entry, key, &values[entry - 1],
                                              profile))
      return 0;
  for (int i = 0; i < 4; ++i) *fields[i] = values[i];
  return 1;
}

}  // namespace dialogs
