// The Color Picker (template 106): a colour defined in RGB, CMYK or HLS on the colour picker
// control and its spinners, or chosen among the spot palettes with a tint. It runs in one of
// three modes: 0 adds each colour to the current palette of the program's palette set, 1 adds
// to the palette its caller names (the Palette Manager's), 2 edits one colour for its caller
// (OK and Cancel instead of Add and Close; Cancel gives back the colour it opened with).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/commandpanel.h"
#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kColorPickerTemplate = 106;
inline constexpr uint16_t kColorPickerOptionsMenu = 30;

enum : int16_t {
  PICKER_ADD_TO_PROGRAM = 0,
  PICKER_ADD_TO_PALETTE = 1,
  PICKER_EDIT = 2,
};

// The controls.
enum : uint16_t {
  PICKER_PAGE_RGB = 100,
  PICKER_PAGE_HLS = 101,
  PICKER_PAGE_CMYK = 102,
  PICKER_PAGE_SPOT = 103,
  PICKER_SWATCH = 104,
  PICKER_AXES_RGB = 105,
  PICKER_AXES_CMYK = 106,
  PICKER_AXES_HLS = 107,
  PICKER_SPOT_LIST = 108,
  PICKER_CONTROL = 110,
  PICKER_SPOT_PANEL = 130,
  PICKER_SPOT_COLORS = 131,
  PICKER_TINT_TEXT = 132,
  PICKER_TINT = 133,
  PICKER_TINT_LABEL = 134,
  PICKER_SPIN_C = 120,  // C, M, Y, K, R, G, B, H, L, S: 120 to 129
  PICKER_SPIN_R = 124,
  PICKER_SPIN_H = 127,
  PICKER_ADD = 140,
  PICKER_CLOSE = 141,
  PICKER_OPTIONS = 2560,
};
// Items of the options menu.
enum : uint16_t {
  PICKOPT_FINE = 3001,
  PICKOPT_AVERAGE = 3002,
  PICKOPT_COARSE = 3003,
  PICKOPT_GRID_1 = 3011,  // 3011 to 3016: grids 1, 2, 4, 5, 8, 10
  PICKOPT_BLACK_MANUAL = 3020,
  PICKOPT_BLACK_100 = 3021,  // 3021 to 3031: 100 % down to 0 % removed
  PICKOPT_SHOW_NAMES = 3040,
};

class CColorPickerDialog : public CQmModalDialog {
 public:
  CColorPickerDialog();
  ~CColorPickerDialog() override;

  // The mode and the colour the next run opens with (a name may be empty).
  void Prepare(int16_t mode, const graphics::ColorSpec& color, const std::string& name);
  // Mode 1: the palette the colours go into and what follows each addition.
  void SetTargetPalette(imaging::PaletteRecord* palette, std::function<void()> added);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  const graphics::ColorSpec& Color() const { return m_color; }
  const std::string& Name() const { return m_name; }
  int16_t Mode() const { return m_mode; }
  uint16_t Page() const { return m_page; }
  int16_t BlackRemoval() const { return m_black; }
  int16_t Resolution() const { return m_resolution; }
  int16_t Grid() const { return m_grid; }

  // The options menu's commands; false for an id that is none of them.
  bool HandlePickerOptions(uint16_t id);
  void UpdatePickerOptionsMenu(HMENU menu) const;
  // The colour as the page shows it (ReadPickerColor); false on the spot page without a
  // selected colour.
  bool ReadPickerColor(graphics::ColorSpec& color, std::string& name) const;

 private:
  class COptionsButton : public CPopupMenuButton {
   public:
    explicit COptionsButton(CColorPickerDialog& owner)
        : CPopupMenuButton(kColorPickerOptionsMenu, POPUP_BELOW), m_owner(owner) {}
    void PreparePopup(HMENU popup) override { m_owner.UpdatePickerOptionsMenu(popup); }

   private:
    CColorPickerDialog& m_owner;
  };

  HWND Item(uint16_t id) const { return GetDlgItem(m_hWnd, id); }
  void ShowColor();
  void SwitchPage(uint16_t page);
  void SendModel();
  uint16_t FirstSpinner() const;
  void Relayout();
  void UpdateFromPicker(bool sendCmyk);
  void SpinnersToPicker(uint16_t first);
  void ShowSpotPalette();
  void OnTint();
  void AddColor();
  bool AddOne(const imaging::PaletteEntry& entry);
  std::string PlaceholderName() const;
  const imaging::PaletteRecord* ShownSpotPalette() const;

  int16_t m_mode = PICKER_ADD_TO_PROGRAM;
  graphics::ColorSpec m_color;
  std::string m_name;
  graphics::ColorSpec m_savedColor;
  std::string m_savedName;
  uint16_t m_page = PICKER_PAGE_RGB;
  int16_t m_axes[3] = {0, 0, 0};  // RGB, CMYK, HLS combo entries
  int16_t m_resolution = 1;
  int16_t m_grid = 1;
  int16_t m_black = 100;
  bool m_showSpotNames = false;
  imaging::CColorPalette m_spotPalettes;
  int16_t m_spotShown = 0;
  bool m_filling = false;
  // Set from the end of the opening: the controls' notifications while they are made and
  // filled change nothing.
  bool m_ready = false;
  bool m_firstUpdate = true;
  imaging::PaletteRecord* m_target = nullptr;
  std::function<void()> m_added;
  COptionsButton m_options{*this};
  // The Toolbox button (9): the Color Picker's command in the toolbox.
  CPaneButtonHandler m_toolbox{41};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[6];
};

// Runs the Color Picker on an owner's colour (mode 2): true after OK with the colour and name
// as chosen; false after Cancel with both as they were.
bool RunColorPickerDialog(HWND owner, graphics::ColorSpec& color, std::string& name);
// Runs it in mode 0, adding to the program's current palette, starting from the colour.
void RunAddColorDialog(HWND owner, const graphics::ColorSpec& start);
// Runs it in mode 1, adding to the palette; added runs after each colour that went in.
void RunAddToPaletteDialog(HWND owner, imaging::PaletteRecord& palette,
                           std::function<void()> added);

// The dialog of the run in progress, null while none runs.
CColorPickerDialog* GetColorPickerDialog();

}  // namespace dialogs
