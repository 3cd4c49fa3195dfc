// The modes of the tools: for each mode text the tools pass to SetModeText, the hint ids that
// its activation sets (initial, pressed, dragging, idle) and its help context. A tool's
// activation applies its mode's hints before the activation of its base and shows the mode
// text after it (ActivateInMode).
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace tools {

class CTool;

// Where a mode's hint ids come from.
enum ModeHints : uint8_t {
  MODEHINTS_OWN,             // the four ids of the entry
  MODEHINTS_SELECTION,       // the selection family's
  MODEHINTS_RESHAPE,         // the reshape family's
  MODEHINTS_RESHAPE_OTHERS,  // the entry's initial id, then the reshape family's other three
  MODEHINTS_TOOL_KEPT,       // the entry's initial id, then three ids the tool object keeps
  MODEHINTS_NONE,            // none set: what the last release cleared stays 0
  MODEHINTS_UNCHANGED,       // none touched
};

// Where a mode's help context comes from.
enum ModeHelp : uint8_t {
  MODEHELP_OWN,        // the entry's
  MODEHELP_SELECTION,  // the selection family's
  MODEHELP_KEPT,       // the one in force stays
};

struct ToolMode {
  uint16_t id;
  // 1 for the second set of one mode (the sizing clip-art placement).
  uint8_t variant;
  ModeHints hints;
  uint16_t hintIds[4];
  // The initial hint is also shown at once.
  bool showInitial;
  ModeHelp help;
  uint16_t helpId;
};

// The families' values.
inline constexpr uint16_t kSelectionFamilyHints[4] = {31780, 31777, 31778, 31779};
inline constexpr uint16_t kSelectionFamilyHelp = 17002;
inline constexpr uint16_t kReshapeFamilyHints[4] = {31839, 31836, 31837, 31838};

// The entry of a mode id (and variant), null for an id that is no mode.
const ToolMode* FindToolMode(uint16_t id, uint8_t variant = 0);
// Every mode, in id order, and how many.
const ToolMode* ToolModes();
int ToolModeCount();

// Sets the hint ids and help context of the mode as its tool's activation does, before the
// activation of the tool's base. keptHints are the three ids (pressed, dragging, idle) of a
// tool that keeps its own (MODEHINTS_TOOL_KEPT); null keeps none. False for an id that is no
// mode (nothing changes).
bool ApplyModeHints(uint16_t id, uint8_t variant = 0, const uint16_t* keptHints = nullptr);
// A method switch of the current tool in the middle of a drag: the hints of mode `to` (with
// the tool's kept ones, as ApplyModeHints takes them) replace those in force, the hint shown
// carried to the matching one of `to`, and the mode text names `to`.
void SwitchModeHints(uint16_t to, const uint16_t* keptHints = nullptr);
// A tool's activation in a mode: the mode's hints, SelectTool, then the mode text.
void ActivateInMode(CTool* tool, HWND window, uint16_t modeId, uint8_t variant = 0);

}  // namespace tools
