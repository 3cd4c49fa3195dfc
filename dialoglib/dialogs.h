// Dialogs built from templates: the per-dialog record, creation, the
// library's own modal loop (normal and menu-like), ending, sub-dialogs over
// a placeholder item, and release at WM_DESTROY; and the keyboard and
// default-button work that the dialog window procedure and the loop share.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// The record of a dialog whose root is of a dialog class, at window long 2 of
// the dialog and in the library's map.
struct DialogState {
  int16_t defaultId = 1;  // the default push button while running; the result once ended
  int16_t ownerWasEnabled = 0;
  int16_t modal = 0;
  int16_t running = 1;
  DLGPROC dialogProc = nullptr;
};

// The record of a dialog window, or null (not a library dialog, or one
// without a record).
[[nodiscard]] DialogState* FindDialogState(HWND dialog);
// Makes a dialog's record (running, default id 1) and enters it in the map
// and at window long 2; null when memory is short.
DialogState* MakeDialogState(HWND dialog, DLGPROC proc);
// Frees the record and clears window long 2 when it holds it.
void FreeDialogState(HWND dialog);

// Creates a dialog from a type-256 template of instance, laid out in rect
// (the creation parent's client coordinates), with owner as its parent in the
// end; the dialog window or 0.
[[nodiscard]] HWND CreateDialogFromTemplate(HINSTANCE instance, HWND creationParent, HWND owner,
                                            LPCSTR name, const RECT& rect, DLGPROC proc,
                                            LPARAM lParam);
// Runs a dialog modally; its result, or -1 when it cannot be created or run.
[[nodiscard]] int16_t RunModalDialog(HINSTANCE instance, HWND owner, LPCSTR name, const RECT& rect,
                                     bool menuMode, DLGPROC proc, LPARAM lParam);
void EndModalDialog(HWND dialog, DialogState& state, int16_t result);

// The keyboard of a library dialog (Tab and arrows across nested panels and
// sub-dialogs, mnemonics); falls back to the system's dialog keyboard.
BOOL HandleDialogKey(HWND dialog, MSG* msg);
// Moves the default-button look from one focus window to another.
void UpdateDefaultButton(HWND container, HWND oldFocus, HWND newFocus);
// Focuses a control, selecting all its text when it takes a selection.
void SetFocusToControl(HWND control);
// The first visible, enabled child with WS_TABSTOP in z-order, else container.
[[nodiscard]] HWND FirstTabStop(HWND container);

// Resets what the library holds when it ends.
void ResetDialogs();

}  // namespace quilmar
