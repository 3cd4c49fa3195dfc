// The palette popup (template 170): the current palette of the program's set with the cell
// for no colour first, from which a click chooses the colour of a fill (or just a colour).
// It opens with the colour it is given selected (the no-colour cell for no colour, nothing
// when the palette has no equal colour).
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kPaletteBarTemplate = 170;
enum : uint16_t { PALBAR_COLORS = 10 };
// Options of the creator: the colour names shown, the no-colour cell offered.
enum : uint16_t { PALBAR_SHOW_NAMES = 0x40, PALBAR_NO_COLOR_CELL = 0x400 };

class CPaletteBar : public CQmModalDialog {
 public:
  // target: where the chosen fill goes (null for a plain chooser).
  CPaletteBar(std::unique_ptr<graphics::CInteriorFill>* target, uint16_t options, bool noColor,
              const graphics::ColorSpec& color);
  ~CPaletteBar() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // Runs the popup from the owner (placed at the rectangle of the owner's client area when one
  // is given); whether a colour (or no colour) was chosen. With a target, it then holds the
  // engine's invisible fill for no colour, else a solid fill of the colour.
  bool RunPalettePopup(HWND owner, const RECT* at);
  // A click on a cell ends the popup with its choice: the no-colour cell sets the no-colour
  // flag, a colour cell takes its colour. False for no cell.
  bool ChooseColorFromBar();

  bool NoColor() const { return m_noColor; }
  const graphics::ColorSpec& Color() const { return m_color; }

 private:
  std::unique_ptr<graphics::CInteriorFill>* m_target;
  uint16_t m_options;
  bool m_noColor;
  graphics::ColorSpec m_color;
  bool m_ready = false;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[3];
};

// The popup of the run in progress, null while none runs.
CPaletteBar* GetCurrentPaletteBar();

}  // namespace dialogs
