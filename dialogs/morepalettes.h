// The More Palettes dialog (template 162): every palette of the palette list by name, one to
// choose. OK is enabled while the selected line names a palette; the chosen palette is the
// first whose name equals the line ignoring case, a line "(unnamed)" standing for an empty
// name.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "imaging/colorpalette.h"

namespace dialogs {

enum : uint16_t {
  MOREPAL_PALETTES = 10,
};
inline constexpr uint16_t kMorePalettesTemplate = 162;

class CMorePalettesDialog : public CQmModalDialog {
 public:
  // Lists the program's palettes (GetGlobalPalette) unless another set is given.
  explicit CMorePalettesDialog(imaging::CColorPalette* palettes = nullptr);
  ~CMorePalettesDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The palette chosen at the last selection, -1 for none.
  int32_t ChosenPalette() const { return m_chosen; }
  imaging::CColorPalette& Palettes() const { return *m_palettes; }

 private:
  void OnSelectionChanged();

  imaging::CColorPalette* m_palettes;
  int32_t m_chosen = -1;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[6];
};

// The program's dialog, null while there is none.
CMorePalettesDialog* GetMorePalettesDialog();

}  // namespace dialogs
