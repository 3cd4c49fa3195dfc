/*
 * Shows the current palette of the global set as a grid of cells and ends as soon as one is
 * picked. RunPalettePopup is the way in: it runs the dialog, OnInitDialog sets up the grid and
 * selects the starting colour, and a click reaches ChooseColorFromBar through DispatchEvent. The
 * choice is kept in m_noColor and m_color, from which RunPalettePopup builds the target's fill.
 * m_ready limits the handling of events to the time between the end of the setup and the choice.
 */
#include "dialogs/palettebar.h"

#include "chrome/palettecontrol.h"
#include "dialogs/runstate.h"
#include "graphics/stockattributes.h"
#include "imaging/colorpalette.h"

namespace dialogs {

namespace {

constexpr UINT kPaletteStyle = WM_USER + 106;
// What this file keeps for the run, in the program's state.
struct PaletteBarKept : framework::CStatePart {
  CPaletteBar* current = nullptr;
};

PaletteBarKept& Kept() {
  return RunState<PaletteBarKept>(RunPart::kPaletteBar);
}

const imaging::PaletteRecord* CurrentPalette() {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  return set.PaletteAt(set.CurrentPalette());
}

}  // namespace

CPaletteBar* GetCurrentPaletteBar() {
  return Kept().current;
}

CPaletteBar::CPaletteBar(std::unique_ptr<graphics::CInteriorFill>* target, uint16_t options,
                         bool noColor, const graphics::ColorSpec& color)
    : CQmModalDialog(kPaletteBarTemplate, &m_map[1], 0, 0),
      m_target(target),
      m_options(options),
      m_noColor(noColor),
      m_color(color) {
  framework::InitEventMapEnd(&m_map[0]);
  // The end entry carries m_member as its target, and DispatchEvent acts only on events that
  // arrive with that target.
  framework::InitEventMapEnd(&m_map[1])->target = &m_member;
  framework::InitEventMapEnd(&m_map[2]);
  Kept().current = this;
}

CPaletteBar::~CPaletteBar() {
  if (Kept().current == this) Kept().current = nullptr;
}

int16_t CPaletteBar::OnInitDialog(HWND focus) {
  // Stays false through the setup, so that notifications caused by selecting the first cell are
  // not taken for a click.
  m_ready = false;
  const int16_t result = CQmModalDialog::OnInitDialog(focus);
  HWND colors = GetDlgItem(m_hWnd, PALBAR_COLORS);
  const imaging::PaletteRecord* palette = CurrentPalette();
  if (!colors || !palette) return result;
  // A light grey ground, black frames, white behind the cells.
  SendMessage(colors, WM_USER + 103, chrome::PALCOLOR_BACKGROUND, LPARAM(RGB(192, 192, 192)));
  SendMessage(colors, WM_USER + 103, chrome::PALCOLOR_FRAME, LPARAM(RGB(0, 0, 0)));
  SendMessage(colors, WM_USER + 103, chrome::PALCOLOR_LIST, LPARAM(RGB(255, 255, 255)));
  SendMessage(colors, chrome::PALM_SETPALETTE, 0, LPARAM(palette));
  SendMessage(colors, chrome::PALM_SETCELLWIDTH, 15, 0);
  SendMessage(colors, chrome::PALM_SETCELLHEIGHT, 15, 0);
  SendMessage(colors, chrome::PALM_SETGAP, 1, 0);
  uint16_t style = LOWORD(GetWindowLong(colors, GWL_STYLE));
  // Both option bits are cleared before the wanted ones are set, so a style from the template
  // cannot add to them: options 0x400 leave 0x400 set and 0x40 clear.
  style = uint16_t(style & ~(PALBAR_SHOW_NAMES | PALBAR_NO_COLOR_CELL));
  style = uint16_t(style | (m_options & (PALBAR_SHOW_NAMES | PALBAR_NO_COLOR_CELL)));
  SendMessage(colors, kPaletteStyle, style, 1);
  SendMessage(colors, chrome::PALM_REMEASURE, 0, 1);
  UpdateWindow(colors);
  if (m_noColor && (m_options & PALBAR_NO_COLOR_CELL)) {
    // The index travels as 16 bits; ChooseColorFromBar turns the control's answer back into a
    // signed value before comparing.
    SendMessage(colors, chrome::PALM_SELECT, WPARAM(uint16_t(chrome::kNoColorIndex)), 0);
  } else if (!m_noColor) {
    for (uint16_t i = 0; i < palette->Count(); ++i) {
      if (graphics::EqualColorSpecs(palette->Entry(i)->color, m_color)) {
        SendMessage(colors, chrome::PALM_SELECT, i, 0);
        break;
      }
    }
  }
  m_ready = true;
  return result;
}

bool CPaletteBar::ChooseColorFromBar() {
  HWND colors = GetDlgItem(m_hWnd, PALBAR_COLORS);
  const int16_t cell = int16_t(LOWORD(SendMessage(colors, chrome::PALM_GETCURRENT, 0, 0)));
  const imaging::PaletteRecord* palette = CurrentPalette();
  if (cell == chrome::kNoColorIndex) {
    m_noColor = true;
  } else if (const imaging::PaletteEntry* entry =
                 palette && cell >= 0 ? palette->Entry(uint16_t(cell)) : nullptr) {
    m_color = entry->color;
    m_noColor = false;
  } else {
    return false;
  }
  // Cleared before EndDialog, so a further notification, such as a double click after the release,
  // cannot choose again.
  m_ready = false;
  EndDialog(IDOK);
  return true;
}

int16_t CPaletteBar::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (target != &m_member || !m_ready || !m_hWnd) return answer;
  if (id == PALBAR_COLORS && (code == chrome::PALN_RELEASED || code == chrome::PALN_DBLCLK)) {
    (void)ChooseColorFromBar();
    return 1;
  }
  if (id == IDCANCEL && code == framework::EVT_EXECUTE) {
    m_ready = false;
    EndDialog(IDCANCEL);
    return 1;
  }
  return answer;
}

bool CPaletteBar::RunPalettePopup(HWND owner, const RECT* at) {
  // Without a current palette there is nothing to choose from, and the popup is not opened.
  if (!CurrentPalette()) return false;
  if (DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, at) != IDOK) return false;
  if (m_target) {
    if (m_noColor) {
      // The target owns its fill, so it gets a clone and the shared stock fill stays with the
      // engine. The release hands the clone's ownership on to reset.
      auto none = graphics::StockInvisibleFill()->Clone();
      m_target->reset(static_cast<graphics::CInteriorFill*>(none.release()));
    } else {
      *m_target = std::make_unique<graphics::CSolidFill>(m_color);
    }
  }
  return true;
}

}  // namespace dialogs
