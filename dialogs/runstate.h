// What dialogs keeps for a run of the program: one part per file that holds objects for the run,
// made on its first use and ended with the program object (framework/programstate.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/programstate.h"

namespace dialogs {

// The parts, one per file; the comment says what it keeps.
enum class RunPart : uint16_t {
  kAvailableUnits,  // availableunits.cpp: the Available Units dialog, the Custom Units runner and
                    // command
  kCatalogFileDialog,  // catalogfiledialog.cpp: the catalog file dialogs' directory
  kColorPickerDialog,  // colorpickerdialog.cpp: the Color Picker dialog
  kCommandPanel,       // commandpanel.cpp: the command panel of the main window
  kCustomUnitsDialog,  // customunitsdialog.cpp: the Custom Units dialog
  kDialogCommands,     // dialogcommands.cpp: the dialogs' Help and end commands
  kDialogPlacement,    // dialogplacement.cpp: the placement switch
  kEventDispatch,      // eventdispatch.cpp: the owner-draw records being dispatched
  kFileDialogBase,     // filedialogbase.cpp: the drive space switch and the shared last directory
  kFileList,           // filelist.cpp: the search panel
  kListSymbols,        // listsymbols.cpp: the List Symbols dialog
  kMorePalettes,       // morepalettes.cpp: the More Palettes dialog
  kNewKeyDialog,       // newkeydialog.cpp: the New Key dialog
  kPaletteBar,         // palettebar.cpp: the current palette bar
  kPaletteManager,     // palettemanager.cpp: the Palette Manager dialog
  kQmDialog,           // qmdialog.cpp: whether the creation failure is being reported
  kRecallMenu,         // recallmenu.cpp: the Recall popup
  kStepBuilders,       // stepbuilders.cpp: the transform step list's block count
  kToolboxPage,        // toolboxpage.cpp: the Preferences' changed flag
  kToolGroups,         // toolgroups.cpp: the tool groups and the ribbon in activation
  kTransformSteps,     // transformsteps.cpp: the transform step list
  kUpcalls,            // upcalls.cpp: the dialog framework's calls up
  kWindowBinding,  // windowbinding.cpp: the class names, the pending creation hook and the creation
                   // map
  kCount
};

// A part of dialogs's state: T is the one type the part stands for.
template <class T>
T& RunState(RunPart part) {
  return framework::LibraryState(framework::StateLibrary::kDialogs, size_t(RunPart::kCount))
      .Part<T>(size_t(part));
}

}  // namespace dialogs
