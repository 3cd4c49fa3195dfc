// The calls from the attribute dialogs up to the application: one typed table in the shape of
// foundation/upcalls.h. Every member has a harmless default, so the dialogs and their tests
// run without the application, whose start-up installs its own.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/statecontext.h"
#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace attrdialogs {

struct AttrDialogUpcalls {
  // Runs the Color Picker (template 106) modally from the colour and name (mode 0 adds a
  // palette colour, 2 edits a colour) and gives 1 when it ended with OK, the chosen colour
  // and name then written back. Default: 0, nothing chosen.
  int16_t (*runColorPicker)(graphics::ColorSpec& color, std::string& name, int16_t mode,
                            HWND owner) = nullptr;
  // Runs Gradient - Edit (template 131) modally on the 1-based entry of the named gradients
  // (0 none) and gives 1 when it ended; added is set when it appended entries. Default: 0.
  int16_t (*runGradientEdit)(uint16_t entry, int16_t& added, HWND owner) = nullptr;
  // Runs the Palette Manager (template 137) modally. Default: nothing.
  void (*runPaletteManager)(HWND owner) = nullptr;
  // The floating palette: whether it is shown, and its command (shown or hidden; refused
  // without an active view). Defaults: 0.
  int16_t (*floatingPaletteShown)() = nullptr;
  int16_t (*toggleFloatingPalette)() = nullptr;
  // The selected symbols of the active view take the current interior fill (fill 1) or the
  // current line (fill 0), as one undo step. Default: nothing.
  void (*applyToSelection)(int16_t fill) = nullptr;
  // The name of a new palette (the Palette Name dialog); empty for none. Default: empty.
  std::string (*askPaletteName)() = nullptr;
  // The selected symbols of the active view take the attribute of the changed context (the
  // current line, line ends or fill) as one undo step; 1 when it ran. Default: 0.
  int16_t (*applyAttributeChange)(foundation::CStateContext* changed) = nullptr;
};

const AttrDialogUpcalls& GetAttrDialogUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
AttrDialogUpcalls SetAttrDialogUpcalls(const AttrDialogUpcalls& calls);
using CScopedAttrDialogUpcalls = foundation::CScopedCalls<AttrDialogUpcalls, SetAttrDialogUpcalls>;

}  // namespace attrdialogs
