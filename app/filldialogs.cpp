#include "app/filldialogs.h"

#include "app/editcommands.h"
#include "app/floatingpalette.h"
#include "app/globalobjects.h"
#include "attrdialogs/editsymbolfill.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/upcalls.h"
#include "document/attributesteps.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"

namespace app {

namespace {

// A change of the selection's fill or line is one step of this text.
constexpr uint16_t kUndoStyleChange = 24628;

CGlobal<attrdialogs::CFillDialog> g_fillDialog;
CGlobal<attrdialogs::CFillPickerDialog> g_fillPicker;
CGlobal<attrdialogs::CEditSymbolFillDialog> g_editSymbolFill;
attrdialogs::AttrDialogUpcalls g_previousCalls;

void ApplyToSelection(int16_t fill) {
  ApplyCurrentAttributeToSelection(fill != 0);
}

int16_t FloatingPaletteShown() {
  CFloatingPalette* palette = GetFloatingPalette();
  return palette && palette->m_hWnd ? 1 : 0;
}

int16_t ToggleFloatingPalette() {
  if (!document::GetActiveView()) return 0;
  HWND main = framework::GetMainWindow();
  if (!main) return 0;
  SendMessage(main, WM_COMMAND, kShowFloatingPalette, 0);
  return 1;
}

void DestroyFillDialogs() {
  attrdialogs::SetAttrDialogUpcalls(g_previousCalls);
  g_editSymbolFill.Destroy();
  g_fillPicker.Destroy();
  g_fillDialog.Destroy();
}

}  // namespace

void ApplyCurrentAttributeToSelection(bool fill) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) == 0) return;
  document::CSelection& selection = view->selection;
  document::CSelection* marks = view->SuspendSelectionMarks();
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  RecordUndoBySymbolState(selection, kUndoStyleChange);
  document::EnumSelection(
      [&](document::CSelection& walk, const document::CSymbol* symbol) {
        return fill ? document::ApplyInteriorFillStep(walk, symbol, view)
                    : document::ApplyLineFillStep(walk, symbol, view);
      },
      selection);
  selection.Commit();
  if (tool) tool->ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

int16_t OpenFillDialogOn(bool fill, uint16_t kind) {
  attrdialogs::CFillDialog* dialog = attrdialogs::GetFillDialog();
  if (!dialog) return 0;
  return dialog->OpenOn(fill ? attrdialogs::FILLMODE_FILL : attrdialogs::FILLMODE_LINE, kind);
}

void ConstructFillDialogs(CExitTable& exits) {
  g_fillDialog.Construct();
  g_fillPicker.Construct();
  g_editSymbolFill.Construct();
  attrdialogs::AttrDialogUpcalls calls;
  calls.applyToSelection = &ApplyToSelection;
  calls.floatingPaletteShown = &FloatingPaletteShown;
  calls.toggleFloatingPalette = &ToggleFloatingPalette;
  g_previousCalls = attrdialogs::SetAttrDialogUpcalls(calls);
  exits.Register(&DestroyFillDialogs);
}

}  // namespace app
