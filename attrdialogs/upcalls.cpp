#include "attrdialogs/upcalls.h"

namespace attrdialogs {
namespace {

int16_t DefaultColorPicker(graphics::ColorSpec&, std::string&, int16_t, HWND) {
  return 0;
}
int16_t DefaultGradientEdit(uint16_t, int16_t&, HWND) {
  return 0;
}
void DefaultPaletteManager(HWND) {}
int16_t DefaultNone() {
  return 0;
}
void DefaultApply(int16_t) {}
std::string DefaultPaletteName() {
  return {};
}
int16_t DefaultApplyChange(foundation::CStateContext*) {
  return 0;
}

// Filled by position, so the order must follow the struct's members; DefaultNone serves two
// neighbouring entries.
constexpr AttrDialogUpcalls kDefaults = {
    DefaultColorPicker, DefaultGradientEdit, DefaultPaletteManager, DefaultNone,
    DefaultNone,        DefaultApply,        DefaultPaletteName,    DefaultApplyChange};

AttrDialogUpcalls& Table() {
  static AttrDialogUpcalls table = kDefaults;
  return table;
}

}  // namespace

// Refers to the live table, so a held reference sees later changes.
const AttrDialogUpcalls& GetAttrDialogUpcalls() {
  return Table();
}

// Each entry is set along with its default. The old table is copied before the first change, so a
// caller can pass the result back to restore it.
AttrDialogUpcalls SetAttrDialogUpcalls(const AttrDialogUpcalls& calls) {
  using foundation::TakeCall;
  const AttrDialogUpcalls previous = Table();
  AttrDialogUpcalls& t = Table();
  TakeCall(t.runColorPicker, calls.runColorPicker, kDefaults.runColorPicker);
  TakeCall(t.runGradientEdit, calls.runGradientEdit, kDefaults.runGradientEdit);
  TakeCall(t.runPaletteManager, calls.runPaletteManager, kDefaults.runPaletteManager);
  TakeCall(t.floatingPaletteShown, calls.floatingPaletteShown, kDefaults.floatingPaletteShown);
  TakeCall(t.toggleFloatingPalette, calls.toggleFloatingPalette, kDefaults.toggleFloatingPalette);
  TakeCall(t.applyToSelection, calls.applyToSelection, kDefaults.applyToSelection);
  TakeCall(t.askPaletteName, calls.askPaletteName, kDefaults.askPaletteName);
  TakeCall(t.applyAttributeChange, calls.applyAttributeChange, kDefaults.applyAttributeChange);
  return previous;
}

}  // namespace attrdialogs
