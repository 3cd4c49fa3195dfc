// The program's Fill dialog, fill picker and Edit Symbol Fill dialog: their global objects,
// the calls they make up into the application (applying the current fill or line to the
// selection, the floating palette), and how the fill and line-fill menus open the Fill
// dialog on a page.
#pragma once

#include <cstdint>

#include "attrdialogs/upcalls.h"

namespace app {

class CExitTable;

// The selected symbols of the active view take the current interior fill (fill true) or the
// current line, as one undo step ("&Undo Style Change"); nothing without a selection.
void ApplyCurrentAttributeToSelection(bool fill);

// The fill menu's Custom... items: the Fill dialog opens (or, open, turns to the page) in
// Fill mode (fill true) or Line Fill mode on the page of the fill kind. 0 without an active
// view.
int16_t OpenFillDialogOn(bool fill, uint16_t kind);

// The module of the three dialogs: built at the start, destroyed at exit.
void ConstructFillDialogs(CExitTable& exits);
// Serves the attribute dialogs' calls up (the Color Picker, Gradient - Edit, the Palette
// Manager, the floating palette, applying to the selection) in the table the program's start
// installs.
void AddFillDialogCalls(attrdialogs::AttrDialogUpcalls& calls);

}  // namespace app
