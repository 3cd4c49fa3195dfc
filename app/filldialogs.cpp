/*
 * Connects the attribute dialogs with the rest of the program. ConstructFillDialogs builds the
 * kept dialogs and two command objects, binds the commands and registers the teardown, while
 * AddFillDialogCalls puts the local functions into the table through which the dialogs call back.
 * Requests then run from a dialog through that table to the selection, the main window or another
 * modal step, and results return as int16_t values or through reference parameters. The kept
 * objects live in one run-state part reached through Kept(), so calls that use them need
 * ConstructFillDialogs to have run first.
 */
#include "app/filldialogs.h"

#include "app/attributechange.h"
#include "app/commandmaps.h"
#include "app/editcommands.h"
#include "app/floatingpalette.h"
#include "app/globalobjects.h"
#include "app/runstate.h"
#include "attrdialogs/editsymbolfill.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/namedfills.h"
#include "attrdialogs/upcalls.h"
#include "dialogs/colorpickerdialog.h"
#include "dialogs/gradientedit.h"
#include "dialogs/palettemanager.h"
#include "dialogs/palettename.h"
#include "document/attributesteps.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"

namespace app {

namespace {

// The main window's Color Picker (41) and Palette Manager (44) commands, which their
// toolbox panes send: the picker adds a colour to the current palette, starting from the
// selected symbol's fill colour when it has one.
class CPaletteDialogCommand : public framework::CEventTarget {
 public:
  // One class serves both commands: ConstructFillDialogs makes the picker's instance with false
  // and the manager's with true.
  explicit CPaletteDialogCommand(bool manager) : m_manager(manager) {}
  int16_t HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) override {
    // A query is answered 1 without looking at the view or selection, so both commands count as
    // available even with nothing selected; codes other than query and execute get 0.
    if (code == framework::EVT_QUERY) return 1;
    if (code != framework::EVT_EXECUTE) return 0;
    HWND owner = framework::GetMainWindow();
    if (m_manager) {
      dialogs::RunPaletteManager(owner);
    } else {
      // The pointer is null when there is no fill colour to start from; the dialog then gets a
      // default ColorSpec.
      const graphics::ColorSpec* fill = SelectedFillColor();
      dialogs::RunAddColorDialog(owner, fill ? *fill : graphics::ColorSpec{});
    }
    return 1;
  }

 private:
  bool m_manager;
};

// What this file keeps for the run, in the program's state.
struct FillDialogsKept : framework::CStatePart {
  CGlobal<attrdialogs::CFillDialog> fillDialog;
  CGlobal<attrdialogs::CFillPickerDialog> fillPicker;
  CGlobal<attrdialogs::CEditSymbolFillDialog> editSymbolFill;
  CGlobal<CPaletteDialogCommand> colorPickerCommand;
  CGlobal<CPaletteDialogCommand> paletteManagerCommand;
};

FillDialogsKept& Kept() {
  return RunState<FillDialogsKept>(RunPart::kFillDialogs);
}

void ApplyToSelection(int16_t fill) {
  ApplyCurrentAttributeToSelection(fill != 0);
}

int16_t FloatingPaletteShown() {
  CFloatingPalette* palette = GetFloatingPalette();
  // The palette object can exist without a window, so both are tested before it counts as shown.
  return palette && palette->m_hWnd ? 1 : 0;
}

int16_t ToggleFloatingPalette() {
  if (!document::GetActiveView()) return 0;
  HWND main = framework::GetMainWindow();
  if (!main) return 0;
  // Goes through the main window's menu command instead of touching the palette here. SendMessage
  // returns only after the window has processed it; the 1 below means that the command was sent,
  // not that the palette is now visible.
  SendMessage(main, WM_COMMAND, kShowFloatingPalette, 0);
  return 1;
}

// The named gradients as the gallery Gradient - Edit works on: an appended or replaced
// gradient is stored in the profile as the fill pages store theirs.
class CNamedGradientGallery : public dialogs::CGradientGallery {
 public:
  // Binds to the shared named gradient list rather than a copy, so changes made through the
  // gallery are changes to that list.
  CNamedGradientGallery() : m_list(attrdialogs::NamedFillList(attrdialogs::NAMEDLIST_GRADIENTS)) {
    attrdialogs::LoadNamedFillList(m_list);
  }
  size_t Count() const override { return m_list.Count(); }
  const graphics::CInteriorFill* Fill(size_t n) const override {
    // The range check comes before the narrowing to uint16_t: with 10 gradients, index 65536 gives
    // null here, whereas narrowed first it would become 0 and return the first gradient.
    return n < m_list.Count() ? m_list.Fill(uint16_t(n)) : nullptr;
  }
  bool Replace(size_t n, const graphics::CGradientFill& fill) override {
    foundation::SharedRef<document::CSymbol> symbol = attrdialogs::NewNamedFillSymbol(fill);
    return symbol && n < m_list.Count() &&
           attrdialogs::ReplaceNamedFill(uint16_t(n), symbol, m_list);
  }
  bool Append(const graphics::CGradientFill& fill) override {
    foundation::SharedRef<document::CSymbol> symbol = attrdialogs::NewNamedFillSymbol(fill);
    if (!symbol || !attrdialogs::AddNamedFill(symbol, m_list)) return false;
    // Set only once the gradient is in the list, and never cleared, so a later failed append does
    // not hide an earlier successful one.
    m_appended = true;
    return true;
  }
  bool Appended() const { return m_appended; }

 private:
  attrdialogs::CNamedFillList& m_list;
  bool m_appended = false;
};

// Only PICKER_EDIT can return 1. In the other modes name is left untouched and 0 does not mean
// that the user cancelled.
int16_t RunColorPicker(graphics::ColorSpec& color, std::string& name, int16_t mode, HWND owner) {
  if (mode == dialogs::PICKER_EDIT)
    return dialogs::RunColorPickerDialog(owner, color, name) ? 1 : 0;
  // Adding a colour puts it on the palette itself; the caller has nothing to take.
  dialogs::RunAddColorDialog(owner, color);
  return 0;
}

// The new gallery starts with its flag clear, so added covers this run alone. Replacing a gradient
// without appending one leaves added at 0; the return value is 1 either way.
int16_t RunGradientEdit(uint16_t entry, int16_t& added, HWND owner) {
  CNamedGradientGallery gallery;
  dialogs::RunGradientEditDialog(owner, gallery, entry);
  added = gallery.Appended() ? 1 : 0;
  return 1;
}

void RunPaletteManager(HWND owner) {
  dialogs::RunPaletteManager(owner);
}

std::string AskPaletteName() {
  return dialogs::RunPaletteNameDialog(framework::GetMainWindow(), std::string());
}

void DestroyFillDialogs() {
  // The bindings are cleared before the command objects are destroyed; otherwise the command map
  // would keep pointers to dead objects.
  BindCommandTarget(CommandTarget::kColorPickerDialog, nullptr);
  BindCommandTarget(CommandTarget::kPaletteManagerDialog, nullptr);
  Kept().colorPickerCommand.Destroy();
  Kept().paletteManagerCommand.Destroy();
  Kept().editSymbolFill.Destroy();
  Kept().fillPicker.Destroy();
  Kept().fillDialog.Destroy();
}

}  // namespace

void ApplyCurrentAttributeToSelection(bool fill) {
  (void)ApplyAttributeChangeToSelection(fill ? &foundation::CurrentFillContext()
                                             : &foundation::CurrentLineContext());
}

int16_t OpenFillDialogOn(bool fill, uint16_t kind) {
  attrdialogs::CFillDialog* dialog = attrdialogs::GetFillDialog();
  if (!dialog) return 0;
  return dialog->OpenOn(fill ? attrdialogs::FILLMODE_FILL : attrdialogs::FILLMODE_LINE, kind);
}

void ConstructFillDialogs(CExitTable& exits) {
  Kept().fillDialog.Construct();
  Kept().fillPicker.Construct();
  Kept().editSymbolFill.Construct();
  // The map receives the address of the kept object, so the binding must not outlive it;
  // DestroyFillDialogs sees to that.
  BindCommandTarget(CommandTarget::kColorPickerDialog, &Kept().colorPickerCommand.Construct(false));
  BindCommandTarget(CommandTarget::kPaletteManagerDialog,
                    &Kept().paletteManagerCommand.Construct(true));
  exits.Register(&DestroyFillDialogs);
}

void AddFillDialogCalls(attrdialogs::AttrDialogUpcalls& calls) {
  calls.applyToSelection = &ApplyToSelection;
  calls.floatingPaletteShown = &FloatingPaletteShown;
  calls.toggleFloatingPalette = &ToggleFloatingPalette;
  calls.runColorPicker = &RunColorPicker;
  calls.runGradientEdit = &RunGradientEdit;
  calls.runPaletteManager = &RunPaletteManager;
  calls.askPaletteName = &AskPaletteName;
  calls.applyAttributeChange = &ApplyAttributeChangeToSelection;
}

}  // namespace app
