/*
 * Holds the table that gives the tool modes their hint ids and help context, and writes an entry
 * into the shared tool state. ApplyModeHints looks the entry up, takes the ids from the entry, a
 * family or the caller, and stores them; ActivateInMode does this before it selects the tool and
 * names the mode in the status line afterwards. SwitchModeHints goes the same way in mid-drag but
 * also carries the hint on display over to its counterpart. The table is constant; what changes is
 * the state that framework::GetToolState returns.
 */
#include "tools/modetable.h"

#include <iterator>

#include "framework/statusline.h"
#include "framework/tool.h"
#include "tools/tool.h"

namespace tools {

namespace {

// clang-format off
const ToolMode kModes[] = {
    {5634, 0, MODEHINTS_SELECTION, {0, 0, 0, 0}, false, MODEHELP_SELECTION, 0},
    {5636, 0, MODEHINTS_SELECTION, {0, 0, 0, 0}, false, MODEHELP_SELECTION, 0},
    {5637, 0, MODEHINTS_RESHAPE, {0, 0, 0, 0}, false, MODEHELP_KEPT, 0},
    {5638, 0, MODEHINTS_RESHAPE, {0, 0, 0, 0}, false, MODEHELP_KEPT, 0},
    {5639, 0, MODEHINTS_OWN, {31847, 31844, 31845, 31846}, true, MODEHELP_KEPT, 0},
    {5640, 0, MODEHINTS_OWN, {31851, 31848, 31849, 31850}, true, MODEHELP_KEPT, 0},
    {5642, 0, MODEHINTS_OWN, {31859, 31856, 31857, 31858}, true, MODEHELP_KEPT, 0},
    {5643, 0, MODEHINTS_RESHAPE_OTHERS, {31827, 0, 0, 0}, true, MODEHELP_KEPT, 0},
    {5644, 0, MODEHINTS_OWN, {31835, 31832, 31833, 31834}, true, MODEHELP_KEPT, 0},
    {5647, 0, MODEHINTS_OWN, {31820, 31817, 31818, 31819}, false, MODEHELP_OWN, 17313},
    {5648, 0, MODEHINTS_OWN, {31660, 31657, 31658, 31659}, false, MODEHELP_OWN, 17220},
    {5649, 0, MODEHINTS_OWN, {31770, 31771, 31772, 31773}, false, MODEHELP_OWN, 17249},
    {5650, 0, MODEHINTS_OWN, {31755, 31756, 31757, 31758}, false, MODEHELP_OWN, 17245},
    {5651, 0, MODEHINTS_OWN, {31759, 31760, 31761, 31762}, false, MODEHELP_OWN, 17248},
    {5652, 0, MODEHINTS_OWN, {31766, 31767, 31768, 31769}, false, MODEHELP_OWN, 17250},
    {5653, 0, MODEHINTS_OWN, {31744, 31745, 31746, 31747}, false, MODEHELP_OWN, 17246},
    {5654, 0, MODEHINTS_OWN, {31748, 31749, 31750, 31751}, false, MODEHELP_OWN, 17247},
    {5655, 0, MODEHINTS_OWN, {31708, 31705, 31706, 31707}, false, MODEHELP_OWN, 17231},
    {5656, 0, MODEHINTS_OWN, {31715, 31709, 31710, 31711}, false, MODEHELP_OWN, 17233},
    {5657, 0, MODEHINTS_OWN, {31719, 31716, 31717, 31718}, false, MODEHELP_OWN, 17232},
    {5659, 0, MODEHINTS_OWN, {31667, 31661, 31662, 31663}, false, MODEHELP_OWN, 17221},
    {5660, 0, MODEHINTS_OWN, {31648, 31645, 31646, 31647}, false, MODEHELP_OWN, 17217},
    {5661, 0, MODEHINTS_OWN, {31652, 31649, 31650, 31651}, false, MODEHELP_OWN, 17218},
    {5662, 0, MODEHINTS_OWN, {31656, 31653, 31654, 31655}, false, MODEHELP_OWN, 17219},
    {5663, 0, MODEHINTS_OWN, {31696, 31690, 31691, 31692}, false, MODEHELP_OWN, 17227},
    {5664, 0, MODEHINTS_OWN, {31700, 31697, 31698, 31699}, false, MODEHELP_OWN, 17228},
    {5665, 0, MODEHINTS_OWN, {31675, 31672, 31673, 31674}, false, MODEHELP_OWN, 17229},
    {5666, 0, MODEHINTS_OWN, {31671, 31668, 31669, 31670}, false, MODEHELP_OWN, 17224},
    {5667, 0, MODEHINTS_TOOL_KEPT, {31689, 0, 0, 0}, false, MODEHELP_OWN, 17226},
    {5668, 0, MODEHINTS_TOOL_KEPT, {31682, 0, 0, 0}, false, MODEHELP_OWN, 17225},
    {5669, 0, MODEHINTS_OWN, {31871, 31905, 31906, 31907}, false, MODEHELP_OWN, 18668},
    {5670, 0, MODEHINTS_UNCHANGED, {0, 0, 0, 0}, false, MODEHELP_KEPT, 0},
    {5671, 0, MODEHINTS_OWN, {32047, 32049, 32049, 32050}, false, MODEHELP_OWN, 18682},
    {5672, 0, MODEHINTS_OWN, {32123, 32124, 32125, 32126}, true, MODEHELP_OWN, 19155},
    {5673, 0, MODEHINTS_OWN, {31843, 31840, 31841, 31842}, false, MODEHELP_OWN, 18330},
    {5674, 0, MODEHINTS_OWN, {32029, 32026, 32027, 32028}, false, MODEHELP_OWN, 19095},
    {5675, 0, MODEHINTS_OWN, {32034, 32031, 32032, 32033}, false, MODEHELP_OWN, 19096},
    {5675, 1, MODEHINTS_OWN, {32148, 32148, 32148, 32033}, false, MODEHELP_OWN, 19096},
    {5676, 0, MODEHINTS_OWN, {32076, 32077, 32078, 32079}, false, MODEHELP_KEPT, 0},
    {5677, 0, MODEHINTS_SELECTION, {0, 0, 0, 0}, false, MODEHELP_SELECTION, 0},
    {5678, 0, MODEHINTS_SELECTION, {0, 0, 0, 0}, false, MODEHELP_SELECTION, 0},
    {5679, 0, MODEHINTS_NONE, {0, 0, 0, 0}, false, MODEHELP_KEPT, 0},
    {5680, 0, MODEHINTS_OWN, {31863, 31860, 31861, 31862}, false, MODEHELP_OWN, 17184},
    {5681, 0, MODEHINTS_OWN, {31870, 0, 0, 0}, false, MODEHELP_OWN, 17181},
    {5682, 0, MODEHINTS_SELECTION, {0, 0, 0, 0}, false, MODEHELP_SELECTION, 0},
    {5683, 0, MODEHINTS_OWN, {32130, 32131, 32132, 32133}, true, MODEHELP_OWN, 19156},
    {5684, 0, MODEHINTS_OWN, {31723, 31720, 31721, 31722}, false, MODEHELP_OWN, 17237},
    {5685, 0, MODEHINTS_OWN, {31727, 31724, 31725, 31726}, false, MODEHELP_OWN, 17238},
    {5686, 0, MODEHINTS_OWN, {31731, 31728, 31729, 31730}, true, MODEHELP_OWN, 17239},
    {5687, 0, MODEHINTS_OWN, {31739, 31732, 31733, 31734}, true, MODEHELP_OWN, 17242},
};
// clang-format on

}  // namespace

const ToolMode* ToolModes() {
  return kModes;
}

// Taken from the array itself, so that it follows the table when entries are added; it bounds a
// walk from ToolModes.
int ToolModeCount() {
  return static_cast<int>(std::size(kModes));
}

// Compares id and variant together: 5675 is found with variant 0 and with 1, while 5634 with
// variant 1 gives null. The pointer leads into the constant table and stays valid for the run.
const ToolMode* FindToolMode(uint16_t id, uint8_t variant) {
  for (const ToolMode& mode : kModes) {
    if (mode.id == id && mode.variant == variant) return &mode;
  }
  return nullptr;
}

// The hint shown is matched by its position among the four old ids. Going from 5655 to 5656 while
// 31706 shows, the match is the dragging hint, so 31710 is shown next. The entry of the new mode
// is looked up with variant 0.
void SwitchModeHints(uint16_t to, const uint16_t* keptHints) {
  framework::ToolState& state = framework::GetToolState();
  // The old ids and the hint shown must be read first: ApplyModeHints overwrites the four ids, and
  // for a mode with showInitial the current one too.
  const uint16_t before[4] = {state.initialHintId, state.pressedHintId, state.draggingHintId,
                              state.idleHintId};
  const uint16_t shown = state.currentHintId;
  // An unknown mode leaves everything, the mode text included, as it was.
  if (!ApplyModeHints(to, 0, keptHints)) return;
  const uint16_t after[4] = {state.initialHintId, state.pressedHintId, state.draggingHintId,
                             state.idleHintId};
  for (int i = 0; i < 4; ++i) {
    // The first match counts where ids repeat: with 5671 in force, 32049 is both the pressed and
    // the dragging hint and goes over as the pressed one.
    if (before[i] != shown) continue;
    state.currentHintId = after[i];
    if (state.showHint) state.showHint(state.currentHintId);
    break;
  }
  framework::SetModeText(&framework::GetStatusLine(), to);
}

bool ApplyModeHints(uint16_t id, uint8_t variant, const uint16_t* keptHints) {
  const ToolMode* mode = FindToolMode(id, variant);
  if (!mode) return false;
  framework::ToolState& state = framework::GetToolState();
  // The ids are put together in a copy, as the table is constant, and reach the state only when
  // all four are settled.
  uint16_t hints[4] = {mode->hintIds[0], mode->hintIds[1], mode->hintIds[2], mode->hintIds[3]};
  bool set = true;
  switch (mode->hints) {
    case MODEHINTS_OWN:
      break;
    case MODEHINTS_SELECTION:
      for (int i = 0; i < 4; ++i) hints[i] = kSelectionFamilyHints[i];
      break;
    case MODEHINTS_RESHAPE:
      for (int i = 0; i < 4; ++i) hints[i] = kReshapeFamilyHints[i];
      break;
    case MODEHINTS_RESHAPE_OTHERS:
      // Starts at 1 to keep the entry's own initial id: 5643 ends up with 31827, 31836, 31837 and
      // 31838.
      for (int i = 1; i < 4; ++i) hints[i] = kReshapeFamilyHints[i];
      break;
    case MODEHINTS_TOOL_KEPT:
      // keptHints has no place for the initial hint, so its index runs one behind; null gives 0
      // for all three.
      for (int i = 1; i < 4; ++i) hints[i] = keptHints ? keptHints[i - 1] : 0;
      break;
    case MODEHINTS_NONE:
    case MODEHINTS_UNCHANGED:
      set = false;
      break;
  }
  if (set) {
    state.initialHintId = hints[0];
    state.pressedHintId = hints[1];
    state.draggingHintId = hints[2];
    state.idleHintId = hints[3];
    if (mode->showInitial) state.currentHintId = hints[0];
  }
  // The help goes by its own field, whether or not the mode set any hints.
  switch (mode->help) {
    case MODEHELP_OWN:
      state.toolHelpId = mode->helpId;
      break;
    case MODEHELP_SELECTION:
      state.toolHelpId = kSelectionFamilyHelp;
      break;
    case MODEHELP_KEPT:
      break;
  }
  return true;
}

// No kept hints are passed on, so a mode of the MODEHINTS_TOOL_KEPT kind gets 0 for its last three
// ids here.
void ActivateInMode(CTool* tool, HWND window, uint16_t modeId, uint8_t variant) {
  ApplyModeHints(modeId, variant);
  SelectTool(tool, window);
  framework::SetModeText(&framework::GetStatusLine(), modeId);
}

}  // namespace tools
