// The calls from the dialog framework up to the application: one typed table in
// the shape of foundation/upcalls.h. Every member has a harmless default, so the
// dialog classes and their tests run without the application, whose start-up
// installs its own.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace dialogs {

// The free system resources a watch started with, in percent.
struct ResourceWatch {
  int16_t user = 0;
  int16_t gdi = 0;
};

struct DialogUpcalls {
  // The program's message box made from a template of the dialog library (16391
  // for errors and warnings): shows text with a caption (null for the template's
  // own) and the MB_ style bits, and gives the button that closed it. Default:
  // foundation's message box, without a help context or an owner.
  int16_t (*showQmMessageBox)(const char* text, const char* caption, uint16_t style,
                              uint16_t templateId) = nullptr;
  // Around the creation of a modeless dialog: a watch of the free system
  // resources begins, and at its end a warning may say that they are getting
  // low (default: no watch, no warning).
  void (*beginResourceWatch)(ResourceWatch& watch) = nullptr;
  void (*endResourceWatch)(ResourceWatch& watch) = nullptr;
  // The placement store of the dialogs that keep their position: with save 0
  // it fills rect (screen coordinates) with the position kept for the template
  // and answers 1, or answers 0 when none is kept; with save 1 it keeps rect.
  // The application installs DialogPlacementStore at start-up (default: nothing
  // is kept, 0).
  int16_t (*dialogPlacement)(RECT* rect, uint16_t templateId, int16_t save) = nullptr;
};

// The table in force.
const DialogUpcalls& GetDialogUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
DialogUpcalls SetDialogUpcalls(const DialogUpcalls& calls);

using CScopedDialogUpcalls = foundation::CScopedCalls<DialogUpcalls, SetDialogUpcalls>;

}  // namespace dialogs
