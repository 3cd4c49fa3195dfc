// The program's Line dialog: its global object, and how the line menus of the Style ribbon open
// it on a page.
#pragma once

#include <cstdint>

namespace app {

class CExitTable;

// The line menus' last items ("Ends...", "Style...", "Weight..."): the Line dialog opens (or,
// open, turns to the page) on page 0 Ends, 1 Style or 2 Weight. 0 without an active view.
int16_t OpenLineDialogOn(int16_t page);

// The module of the dialog: built at start-up, destroyed at exit.
void ConstructLineDialog(CExitTable& exits);

}  // namespace app
