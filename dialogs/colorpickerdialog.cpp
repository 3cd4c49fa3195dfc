/*
 * Runs a modal dialog that either edits one colour or adds colours to a palette while it stays
 * open. m_color holds the colour shown. Spinner input goes to the picker control first;
 * UpdateFromPicker then reads the current page back into m_color and writes the spinners and
 * swatch from it. Those writes can raise notifications of their own, so m_filling and m_ready make
 * DispatchEvent ignore events while the dialog fills its controls. Prepare, and SetTargetPalette
 * for a given palette, must be called before the dialog runs.
 */
#include "dialogs/colorpickerdialog.h"

#include <cstdio>
#include <vector>

#include "chrome/palettecontrol.h"
#include "dialoglib/colorpicker.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/palettecommands.h"
#include "dialogs/palettename.h"
#include "dialogs/runstate.h"
#include "quilmar.h"

namespace dialogs {

namespace {

using graphics::ColorSpec;

constexpr uint16_t kHelpButton = 8;
constexpr uint16_t kToolboxButton = 9;
constexpr uint16_t kTitleRgb = 11, kTitleHls = 12, kTitleCmyk = 13, kTitleSpot = 14;
constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr UINT kSpinSetStep = WM_USER + 712;
constexpr UINT kSliderGetPos = WM_USER + 651;
constexpr UINT kSliderSetPos = WM_USER + 658;
constexpr UINT kSwatchSetColor = WM_USER + 801;
constexpr UINT kPaletteStyle = WM_USER + 106;
constexpr uint16_t kShowNamesStyle = 0x40;
// The spinners have consecutive ids from PICKER_SPIN_C: four for CMYK, three for RGB, three for
// HLS. Loops over them and the values array in UpdateFromPicker depend on that order.
constexpr uint16_t kSpinnerCount = 10;

// The axes of the combo boxes' entries: high word the vertical component, low word the
// horizontal one.
constexpr DWORD kAxes[3][3] = {
    {0x30001, 0x20001, 0x20003},  // RGB
    {0x30001, 0x20001, 0x30002},  // CMYK
    {0x20001, 0x30001, 0x20003},  // HLS
};
// Indexed by the distance from PICKOPT_GRID_1: the fourth menu entry, offset 3, sets a grid of 5.
constexpr int16_t kGrids[6] = {1, 2, 4, 5, 8, 10};

// What this file keeps for the run, in the program's state.
struct ColorPickerKept : framework::CStatePart {
  // Not owned. It is set when the dialog initialises and cleared by the destructor, so it is null
  // while no picker exists.
  CColorPickerDialog* dialog = nullptr;
};

ColorPickerKept& Kept() {
  return RunState<ColorPickerKept>(RunPart::kColorPickerDialog);
}

std::string LoadText(uint16_t id, const char* fallback) {
  char text[128] = "";
  // LoadString returns 0 when the string is missing, and the fallback is used. Longer strings are
  // cut to fit the buffer.
  const int n = LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  return n > 0 ? std::string(text, size_t(n)) : std::string(fallback);
}

// Gives the row shared by kAxes, m_axes and the combo texts in OnInitDialog: RGB 0, CMYK 1, HLS 2.
// All of them must keep this order.
int PageIndex(uint16_t page) {
  return page == PICKER_PAGE_RGB ? 0 : page == PICKER_PAGE_CMYK ? 1 : 2;
}

// The CMYK page has two models. A negative black value, which the manual menu entry stores,
// selects the one with four components; a percentage of 0 or more selects CMY.
int16_t PickerModelOfPage(uint16_t page, int16_t black) {
  if (page == PICKER_PAGE_RGB) return quilmar::CPMODEL_RGB;
  if (page == PICKER_PAGE_HLS) return quilmar::CPMODEL_HSL;
  return black < 0 ? quilmar::CPMODEL_CMYK : quilmar::CPMODEL_CMY;
}

bool IsSpot(const ColorSpec& color) {
  return color.Model() == graphics::COLORMODEL_SPOT || color.Model() == graphics::COLORMODEL_SPOT2;
}

// The picker's record: RGB as red, blue, green; HLS as hue, lightness, saturation; CMYK as
// cyan, yellow, magenta and black.
struct Components {
  int16_t model;
  int32_t a, b, c, black;
};
// Only RGB changes order here: red 10, green 20, blue 30 are stored as 10, 30, 20. CMYK callers
// must already pass yellow before magenta. Black is kept for CMYK alone.
quilmar::PickerColor RecordOf(const Components& v) {
  quilmar::PickerColor r{};
  r.model = v.model;
  if (v.model == quilmar::CPMODEL_RGB) {
    r.field[0] = int16_t(v.a), r.field[1] = int16_t(v.c), r.field[2] = int16_t(v.b);
  } else {
    r.field[0] = int16_t(v.a), r.field[1] = int16_t(v.b), r.field[2] = int16_t(v.c);
  }
  r.black = v.model == quilmar::CPMODEL_CMYK ? int16_t(v.black) : 0;
  return r;
}
// Components in the order red, green, blue / hue, lightness, saturation / cyan, yellow,
// magenta.
Components ComponentsOf(const quilmar::PickerColor& r) {
  // Undoes RecordOf: fields 10, 30, 20 give red 10, green 20, blue 30 again.
  if (r.model == quilmar::CPMODEL_RGB) return {r.model, r.field[0], r.field[2], r.field[1], 0};
  return {r.model, r.field[0], r.field[1], r.field[2], r.black};
}

}  // namespace

CColorPickerDialog* GetColorPickerDialog() {
  return Kept().dialog;
}

CColorPickerDialog::CColorPickerDialog() : CQmModalDialog(kColorPickerTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEntry(PICKER_OPTIONS, &m_options, 0, &m_map[2]);
  framework::InitEventMapEntry(kToolboxButton, &m_toolbox, 0, &m_map[3]);
  // Events not claimed by the entries above go to m_member, the target DispatchEvent looks for
  // before handling an event itself.
  framework::InitEventMapEnd(&m_map[4])->target = &m_member;
  framework::InitEventMapEnd(&m_map[5]);
}

CColorPickerDialog::~CColorPickerDialog() {
  // The check keeps an older dialog's destruction from erasing the pointer to a newer one.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

void CColorPickerDialog::Prepare(int16_t mode, const ColorSpec& color, const std::string& name) {
  m_mode = mode;
  m_color = color;
  m_name = name;
}

void CColorPickerDialog::SetTargetPalette(imaging::PaletteRecord* palette,
                                          std::function<void()> added) {
  // Only the pointer is kept, so the palette must outlive the dialog. The callback runs after each
  // entry that was really added, not for one refused as a duplicate.
  m_target = palette;
  m_added = std::move(added);
}

// Shown in place of an empty name. ReadPickerColor turns exactly this text back into an empty
// name, so both sides must use this method.
std::string CColorPickerDialog::PlaceholderName() const {
  return "Name";
}

const imaging::PaletteRecord* CColorPickerDialog::ShownSpotPalette() const {
  return m_spotPalettes.PaletteAt(uint32_t(m_spotShown));
}

int16_t CColorPickerDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  Kept().dialog = this;
  // Both flags must be set before the first message to a control, because filling the combos and
  // spinners may send notifications that would otherwise be taken for user input.
  m_ready = false;
  m_filling = true;
  m_firstUpdate = true;
  // Cancel in edit mode goes back to these.
  m_savedColor = m_color;
  m_savedName = m_name;
  SetWindowText(Item(PICKER_SWATCH), m_name.empty() ? PlaceholderName().c_str() : m_name.c_str());
  HWND picker = Item(PICKER_CONTROL);
  // Manual black is held as -1, which is no percentage, so the control gets 0 instead.
  SendMessage(picker, quilmar::CPM_SETBLACKGEN, WPARAM(m_black < 0 ? 0 : m_black), 0);
  SendMessage(picker, quilmar::CPM_SETPRECISION, WPARAM(m_resolution), 0);
  SendMessage(picker, quilmar::CPM_SETSTEP, WPARAM(m_grid), 0);
  for (uint16_t i = 0; i < kSpinnerCount; ++i)
    SendMessage(Item(uint16_t(PICKER_SPIN_C + i)), kSpinSetStep, WPARAM(m_grid), 0);
  const char* axes[3][3] = {{"Red - Blue", "Red - Green", "Blue - Green"},
                            {"Cyan - Magenta", "Cyan - Yellow", "Yellow - Magenta"},
                            {"Hue - Lightness", "Hue - Saturation", "Saturation - Lightness"}};
  const uint16_t combos[3] = {PICKER_AXES_RGB, PICKER_AXES_CMYK, PICKER_AXES_HLS};
  for (int c = 0; c < 3; ++c) {
    SendMessage(Item(combos[c]), CB_RESETCONTENT, 0, 0);
    for (const char* text : axes[c]) SendMessage(Item(combos[c]), CB_ADDSTRING, 0, LPARAM(text));
    SendMessage(Item(combos[c]), CB_SETCURSEL, WPARAM(m_axes[c]), 0);
  }
  SendMessage(Item(PICKER_SPOT_LIST), CB_RESETCONTENT, 0, 0);
  SendMessage(Item(PICKER_SPOT_LIST), CB_ADDSTRING, 0, LPARAM("PANTONE \xAE Spot"));
  SendMessage(Item(PICKER_SPOT_LIST), CB_ADDSTRING, 0, LPARAM("PANTONE \xAE Process"));
  const bool edit = m_mode == PICKER_EDIT;
  // Editing ends with OK or Cancel; the adding modes offer Add and Close instead. One pair is
  // hidden here, and Relayout later hands over its places.
  ShowWindow(Item(PICKER_ADD), edit ? SW_HIDE : SW_SHOW);
  ShowWindow(Item(PICKER_CLOSE), edit ? SW_HIDE : SW_SHOW);
  ShowWindow(Item(IDOK), edit ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(IDCANCEL), edit ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(PICKER_PAGE_SPOT), imaging::SpotPaletteHasColors() ? SW_SHOW : SW_HIDE);
  const int16_t result = CQmModalDialog::OnInitDialog(focus);
  ShowColor();
  // SwitchPage skips its own layout while m_filling is set, so the layout is done once here, when
  // the visible controls are settled.
  Relayout();
  m_filling = false;
  m_ready = true;
  // The focus starts on the page's first spinner (on the spot page, its colours): a page
  // button that took it would choose its page.
  SetFocus(Item(FirstSpinner()));
  (void)result;
  // By the convention of WM_INITDIALOG, 0 says that the focus has already been set.
  return 0;
}

// Picks the page from the colour's own model. For RGB, HLS and CMYK the control gets the colour
// before SwitchPage sends it the page's model; a spot colour is not sent to the control and only
// sets the palette list and the tint.
void CColorPickerDialog::ShowColor() {
  HWND picker = Item(PICKER_CONTROL);
  const uint8_t model = m_color.Model();
  quilmar::PickerColor record{};
  if (model == graphics::COLORMODEL_RGB) {
    const graphics::RgbColor rgb = graphics::ColorToRGB(m_color);
    record = RecordOf({quilmar::CPMODEL_RGB, rgb.red, rgb.green, rgb.blue, 0});
    SendMessage(picker, quilmar::CPM_SETCOLOR, 0, LPARAM(&record));
    SwitchPage(PICKER_PAGE_RGB);
  } else if (model == graphics::COLORMODEL_HLS) {
    const uint32_t hls = graphics::ColorToHls(m_color);
    // The packed value holds hue in the low 16 bits, then lightness, then saturation: 0x32500078
    // is hue 120, lightness 80, saturation 50.
    record = RecordOf({quilmar::CPMODEL_HSL, int32_t(hls & 0xFFFF), int32_t((hls >> 16) & 0xFF),
                       int32_t(hls >> 24), 0});
    SendMessage(picker, quilmar::CPM_SETCOLOR, 0, LPARAM(&record));
    SwitchPage(PICKER_PAGE_HLS);
  } else if (IsSpot(m_color) && imaging::SpotPaletteHasColors()) {
    m_spotShown = model == graphics::COLORMODEL_SPOT ? 1 : 0;
    SendMessage(Item(PICKER_SPOT_LIST), CB_SETCURSEL, WPARAM(m_spotShown), 0);
    SwitchPage(PICKER_PAGE_SPOT);
    const graphics::SpotValue spot = graphics::GetSpotValue(m_color);
    SendMessage(Item(PICKER_TINT), kSliderSetPos, WPARAM(spot.tint), 0);
    char text[16];
    std::snprintf(text, sizeof text, "%u%%", unsigned(spot.tint));
    SetWindowText(Item(PICKER_TINT_TEXT), text);
  } else {
    // CMYK, and spot colours while there are no spot palettes.
    const uint32_t cmyk = graphics::ColorToCMYK(m_color);
    // One byte per component, cyan lowest and black highest. Yellow and magenta change places in
    // the next call because the record wants yellow first.
    const int32_t c = cmyk & 0xFF, m = (cmyk >> 8) & 0xFF, y = (cmyk >> 16) & 0xFF, k = cmyk >> 24;
    record = RecordOf({quilmar::CPMODEL_CMYK, c, y, m, k});
    SendMessage(picker, quilmar::CPM_SETCOLOR, 0, LPARAM(&record));
    SwitchPage(PICKER_PAGE_CMYK);
  }
  for (uint16_t page : {PICKER_PAGE_RGB, PICKER_PAGE_HLS, PICKER_PAGE_CMYK, PICKER_PAGE_SPOT})
    SendMessage(Item(page), BM_SETCHECK, page == m_page ? 1 : 0, 0);
  // The picker keeps the colour in the page's own model: going through CMYK percentages
  // would change an RGB or HLS colour just by opening it.
  UpdateFromPicker(false);
}

void CColorPickerDialog::Relayout() {
  // Hidden controls give up their places: the shown ones take them, and the dialog takes
  // the size they need where it stands.
  RECT window;
  GetWindowRect(m_hWnd, &window);
  QMRESIZEDIALOG(m_hWnd, &window);
  RECT client;
  GetClientRect(m_hWnd, &client);
  QMONSIZEDIALOG(m_hWnd, int16_t(client.right), int16_t(client.bottom));
  RedrawWindow(m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

uint16_t CColorPickerDialog::FirstSpinner() const {
  return m_page == PICKER_PAGE_RGB    ? PICKER_SPIN_R
         : m_page == PICKER_PAGE_HLS  ? PICKER_SPIN_H
         : m_page == PICKER_PAGE_CMYK ? PICKER_SPIN_C
                                      : PICKER_SPOT_COLORS;
}

// The spot page does not use the picker control, so there is no model to send. An axis entry
// outside 0 to 2 falls back to the first.
void CColorPickerDialog::SendModel() {
  if (m_page == PICKER_PAGE_SPOT) return;
  const int index = PageIndex(m_page);
  const int16_t entry = m_axes[index];
  SendMessage(Item(PICKER_CONTROL), quilmar::CPM_SETMODEL,
              WPARAM(PickerModelOfPage(m_page, m_black)),
              LPARAM(kAxes[index][entry < 0 || entry > 2 ? 0 : entry]));
}

void CColorPickerDialog::SwitchPage(uint16_t page) {
  const bool wasSpot = m_page == PICKER_PAGE_SPOT;
  // Set first, because FirstSpinner, SendModel and ReadPickerColor below all work from m_page.
  m_page = page;
  for (uint16_t p : {PICKER_PAGE_RGB, PICKER_PAGE_HLS, PICKER_PAGE_CMYK, PICKER_PAGE_SPOT})
    SendMessage(Item(p), BM_SETCHECK, p == page ? 1 : 0, 0);
  const uint16_t spotItems[] = {PICKER_SPOT_PANEL, PICKER_SPOT_COLORS, PICKER_TINT_TEXT,
                                PICKER_TINT, PICKER_TINT_LABEL};
  if (page == PICKER_PAGE_SPOT) {
    // The two spot palettes are copied on the first visit only. An absent one is replaced by an
    // empty palette, so that indexes 0 and 1 keep matching the entries of the spot list.
    if (m_spotPalettes.PaletteCount() == 0) {
      for (int which = 0; which < 2; ++which) {
        const imaging::PaletteRecord* spot = imaging::GetSpotPalette(which);
        (void)m_spotPalettes.AppendPalette(spot ? imaging::CopyPalette(*spot)
                                                : imaging::NewPalette());
      }
      m_spotPalettes.SetCurrentPalette(0);
    }
    ShowSpotPalette();
    SetWindowText(m_hWnd, LoadText(kTitleSpot, "Color Picker - Spot").c_str());
    ShowWindow(Item(PICKER_CONTROL), SW_HIDE);
    for (uint16_t id : spotItems) ShowWindow(Item(id), SW_SHOW);
    // The colours are laid out when they are first painted; selecting needs the layout.
    UpdateWindow(Item(PICKER_SPOT_COLORS));
    // A spot colour is chosen from the palette, so no spinner accepts input here; they still
    // display the converted values.
    for (uint16_t i = 0; i < kSpinnerCount; ++i)
      EnableWindow(Item(uint16_t(PICKER_SPIN_C + i)), FALSE);
    for (uint16_t id : {PICKER_AXES_RGB, PICKER_AXES_CMYK, PICKER_AXES_HLS})
      ShowWindow(Item(id), SW_HIDE);
    SendMessage(Item(PICKER_SPOT_LIST), CB_SETCURSEL, WPARAM(m_spotShown), 0);
    ShowWindow(Item(PICKER_SPOT_LIST), SW_SHOW);
    if (!m_filling) Relayout();
    return;
  }
  const uint16_t title = page == PICKER_PAGE_RGB   ? kTitleRgb
                         : page == PICKER_PAGE_HLS ? kTitleHls
                                                   : kTitleCmyk;
  SetWindowText(m_hWnd, LoadText(title, page == PICKER_PAGE_RGB   ? "Color Picker - RGB"
                                        : page == PICKER_PAGE_HLS ? "Color Picker - HLS"
                                                                  : "Color Picker - CMYK")
                            .c_str());
  if (wasSpot) {
    for (uint16_t id : spotItems) ShowWindow(Item(id), SW_HIDE);
    // Only the spot page hides the picker control, so only leaving that page has to show it again.
    ShowWindow(Item(PICKER_CONTROL), SW_SHOW);
  } else {
    for (uint16_t id : spotItems) ShowWindow(Item(id), SW_HIDE);
  }
  SendModel();
  const uint16_t first = FirstSpinner();
  const uint16_t count = page == PICKER_PAGE_CMYK ? 4 : 3;
  for (uint16_t i = 0; i < kSpinnerCount; ++i) {
    const uint16_t id = uint16_t(PICKER_SPIN_C + i);
    // Enables just the page's own group: for RGB the three ids from PICKER_SPIN_R, leaving the
    // CMYK and HLS ones disabled.
    EnableWindow(Item(id), id >= first && id < first + count);
  }
  const uint16_t combo = page == PICKER_PAGE_RGB   ? PICKER_AXES_RGB
                         : page == PICKER_PAGE_HLS ? PICKER_AXES_HLS
                                                   : PICKER_AXES_CMYK;
  for (uint16_t id : {PICKER_AXES_RGB, PICKER_AXES_CMYK, PICKER_AXES_HLS, PICKER_SPOT_LIST})
    ShowWindow(Item(id), id == combo ? SW_SHOW : SW_HIDE);
  if (!m_filling) {
    Relayout();
    ColorSpec color;
    std::string name;
    // Reads the colour back in the new page's model, so choosing HLS turns an RGB colour into an
    // HLS one. During opening this is skipped, as the colour given to Prepare is still being
    // shown.
    if (ReadPickerColor(color, name)) m_color = color;
    SetFocus(Item(first));
  }
}

// Brings the colour list in line with m_spotShown and m_showSpotNames. It has to be called after
// either changes, and it drops the selection.
void CColorPickerDialog::ShowSpotPalette() {
  HWND colors = Item(PICKER_SPOT_COLORS);
  SendMessage(colors, chrome::PALM_SETPALETTE, 0, LPARAM(ShownSpotPalette()));
  SendMessage(colors, chrome::PALM_SETCELLWIDTH, 15, 0);
  SendMessage(colors, chrome::PALM_SETCELLHEIGHT, 15, 0);
  SendMessage(colors, chrome::PALM_SETGAP, 1, 0);
  // The other style bits are read and passed on, so only the bit for names changes.
  const uint16_t style = LOWORD(GetWindowLong(colors, GWL_STYLE));
  SendMessage(colors, kPaletteStyle,
              WPARAM(m_showSpotNames ? (style | kShowNamesStyle) : (style & ~kShowNamesStyle)), 1);
  // Remeasuring follows the palette, cell size, gap and style, since it has to work from all of
  // them.
  SendMessage(colors, chrome::PALM_REMEASURE, 0, 1);
  SendMessage(colors, chrome::PALM_SELECT, WPARAM(0xFFFF), 0);
  InvalidateRect(colors, nullptr, TRUE);
}

// Reads the current page's colour without changing the dialog. False is returned only on the spot
// page, when no palette entry is current; the name has been filled from the swatch even then.
bool CColorPickerDialog::ReadPickerColor(ColorSpec& color, std::string& name) const {
  char text[128] = "";
  GetWindowText(Item(PICKER_SWATCH), text, sizeof text);
  name = text;
  if (name == PlaceholderName()) name.clear();
  HWND picker = Item(PICKER_CONTROL);
  quilmar::PickerColor record{};
  switch (m_page) {
    case PICKER_PAGE_RGB: {
      SendMessage(picker, quilmar::CPM_GETCOLOR, quilmar::CPMODEL_RGB, LPARAM(&record));
      const Components c = ComponentsOf(record);
      // MakeRgbColor builds a new value, so the flag bits beside the model are carried over from
      // the present colour.
      const uint8_t upper = uint8_t(m_color.flags & ~graphics::kColorModelMask);
      color = graphics::MakeRgbColor(uint8_t(c.a), uint8_t(c.b), uint8_t(c.c));
      color.flags = uint8_t(upper | graphics::COLORMODEL_RGB);
      return true;
    }
    case PICKER_PAGE_HLS: {
      SendMessage(picker, quilmar::CPM_GETCOLOR, quilmar::CPMODEL_HSL, LPARAM(&record));
      const Components c = ComponentsOf(record);
      color = graphics::MakeHlsColor(uint16_t(c.a), uint8_t(c.b), uint8_t(c.c));
      return true;
    }
    case PICKER_PAGE_CMYK: {
      SendMessage(picker, quilmar::CPM_GETCOLOR, quilmar::CPMODEL_CMYK, LPARAM(&record));
      const Components c = ComponentsOf(record);
      // The components come as cyan, yellow, magenta, while the function takes magenta second,
      // hence c before b.
      color = graphics::MakeCmykColor(uint8_t(c.a), uint8_t(c.c), uint8_t(c.b), uint8_t(c.black));
      return true;
    }
    default: {
      const DWORD current =
          DWORD(SendMessage(Item(PICKER_SPOT_COLORS), chrome::PALM_GETCURRENT, 0, 0));
      const imaging::PaletteRecord* palette = ShownSpotPalette();
      const imaging::PaletteEntry* entry = palette ? palette->Entry(LOWORD(current)) : nullptr;
      // Values from 0xFFFE up stand for no entry and must not be used as an index.
      if (!entry || LOWORD(current) >= 0xFFFE) return false;
      color = entry->color;
      // An entry without a name leaves the swatch's text as the name.
      if (!entry->name.empty()) name = entry->name;
      ApplySpotTint(color, Item(PICKER_TINT));
      return true;
    }
  }
}

// Makes m_color follow the current page and every other display follow m_color. When nothing can
// be read, m_color stays as it is and the displays are still rewritten from it.
void CColorPickerDialog::UpdateFromPicker(bool sendCmyk) {
  ColorSpec color;
  std::string name;
  if (ReadPickerColor(color, name)) m_color = color;
  // The old value is restored at the end instead of false, because ShowColor calls this during
  // opening, when the flag must stay set.
  const bool filling = m_filling;
  m_filling = true;
  const uint32_t hls = graphics::ColorToHls(m_color);
  const uint32_t cmyk = graphics::ColorToCMYK(m_color);
  const graphics::RgbColor rgb = graphics::ColorToRGB(m_color);
  // In the order of the spinner ids, so that values[i] belongs to PICKER_SPIN_C + i.
  const int32_t values[kSpinnerCount] = {int32_t(cmyk & 0xFF),
                                         int32_t((cmyk >> 8) & 0xFF),
                                         int32_t((cmyk >> 16) & 0xFF),
                                         int32_t(cmyk >> 24),
                                         rgb.red,
                                         rgb.green,
                                         rgb.blue,
                                         int32_t(hls & 0xFFFF),
                                         int32_t((hls >> 16) & 0xFF),
                                         int32_t(hls >> 24)};
  for (uint16_t i = 0; i < kSpinnerCount; ++i)
    SendMessage(Item(uint16_t(PICKER_SPIN_C + i)), kSpinSetValue, WPARAM(values[i]), 0);
  SendMessage(Item(PICKER_SWATCH), kSwatchSetColor, 0, LPARAM(graphics::ColorToCOLORREF(m_color)));
  if (sendCmyk && m_page != PICKER_PAGE_SPOT) {
    const quilmar::PickerColor record =
        RecordOf({quilmar::CPMODEL_CMYK, values[0], values[2], values[1], values[3]});
    SendMessage(Item(PICKER_CONTROL), quilmar::CPM_SETCOLOR, 0, LPARAM(&record));
  }
  // Only the first pass writes the name given to Prepare. Later ones leave the text alone, so
  // changing the colour does not rename it.
  if (m_firstUpdate) {
    m_firstUpdate = false;
    SetWindowText(Item(PICKER_SWATCH), m_name.empty() ? PlaceholderName().c_str() : m_name.c_str());
  }
  m_filling = filling;
}

// The argument is the first spinner of the group that changed. The whole group is read because the
// control takes a complete colour, and the read-back then brings the other groups into line.
void CColorPickerDialog::SpinnersToPicker(uint16_t first) {
  auto value = [&](uint16_t id) {
    // The inner cast keeps the sign of a 16-bit value before it is widened.
    return int32_t(int16_t(SendMessage(Item(id), kSpinGetValue, 0, 0)));
  };
  Components c{};
  if (first == PICKER_SPIN_C) {
    // Yellow (122) is read before magenta (121) to suit the component order of the record.
    c = {quilmar::CPMODEL_CMYK, value(120), value(122), value(121), value(123)};
  } else if (first == PICKER_SPIN_R) {
    c = {quilmar::CPMODEL_RGB, value(124), value(125), value(126), 0};
  } else {
    c = {quilmar::CPMODEL_HSL, value(127), value(128), value(129), 0};
  }
  const quilmar::PickerColor record = RecordOf(c);
  SendMessage(Item(PICKER_CONTROL), quilmar::CPM_SETCOLOR, 0, LPARAM(&record));
  UpdateFromPicker(false);
}

void CColorPickerDialog::OnTint() {
  const unsigned tint = unsigned(SendMessage(Item(PICKER_TINT), kSliderGetPos, 0, 0));
  char text[16];
  std::snprintf(text, sizeof text, "%u%%", tint);
  SetWindowText(Item(PICKER_TINT_TEXT), text);
  if (IsSpot(m_color)) {
    graphics::SpotValue spot = graphics::GetSpotValue(m_color);
    // The tint is also stored in the colour itself, limited to 100. If no palette entry is
    // current, the read in UpdateFromPicker fails and this stored tint is what the swatch shows.
    spot.tint = uint8_t(tint > 100 ? 100 : tint);
    graphics::SetSpotValue(spot, m_color);
  }
  UpdateFromPicker(false);
}

// Adds to the given palette when there is one, else to the program's current palette. False means
// that nothing was added: the entry was already there, no palette was found, or a needed copy of a
// master palette was not made.
bool CColorPickerDialog::AddOne(const imaging::PaletteEntry& entry) {
  if (m_mode == PICKER_ADD_TO_PALETTE && m_target) {
    if (!m_target->AddEntryIfNew(entry)) return false;
    if (m_added) m_added();
    return true;
  }
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  // A master palette is not added to directly; it is copied first, with the user asked for a name.
  if (imaging::IsMasterPalette(-1, set) &&
      !imaging::CopyMasterPalette(set.CurrentPalette(), set, m_hWnd, PaletteNameAsker(m_hWnd)))
    return false;
  // The current index is asked for again, as copying may have changed it.
  imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
  if (!palette || !palette->AddEntryIfNew(entry)) return false;
  set.NotifyPaletteChange();
  return true;
}

// Editing stores the colour and name and ends the dialog. The other modes add the colour, or all
// selected spot colours, and leave the dialog open for more.
void CColorPickerDialog::AddColor() {
  if (m_mode == PICKER_EDIT) {
    ColorSpec color;
    std::string name;
    if (ReadPickerColor(color, name)) m_color = color;
    m_name = name;
    // Cleared before the dialog ends, so that notifications sent while it closes are ignored.
    m_ready = false;
    EndDialog(IDOK);
    return;
  }
  if (m_page == PICKER_PAGE_SPOT) {
    HWND colors = Item(PICKER_SPOT_COLORS);
    const imaging::PaletteRecord* palette = ShownSpotPalette();
    const int count = int(SendMessage(colors, chrome::PALM_GETSELCOUNT, 0, 0));
    std::vector<int16_t> selected;
    if (count > 0) {
      selected.resize(size_t(count));
      SendMessage(colors, chrome::PALM_GETSELECTED, WPARAM(count), LPARAM(selected.data()));
    } else {
      // Without a selection the current entry is taken, if there is one.
      const DWORD current = DWORD(SendMessage(colors, chrome::PALM_GETCURRENT, 0, 0));
      if (LOWORD(current) < 0xFFFE) selected.push_back(int16_t(LOWORD(current)));
    }
    for (int16_t index : selected) {
      const imaging::PaletteEntry* entry = palette ? palette->Entry(uint16_t(index)) : nullptr;
      if (!entry) continue;
      // The tint goes into a copy, so the dialog's spot palette keeps its entries unchanged for
      // the next addition.
      imaging::PaletteEntry copy = *entry;
      ApplySpotTint(copy.color, Item(PICKER_TINT));
      (void)AddOne(copy);
    }
  } else {
    imaging::PaletteEntry entry;
    if (ReadPickerColor(entry.color, entry.name)) (void)AddOne(entry);
  }
  // The name belonged to the colour just handled; without the reset the next one would inherit it.
  SetWindowText(Item(PICKER_SWATCH), PlaceholderName().c_str());
}

// Returns true when the id was one of the options menu's commands, which stops DispatchEvent from
// looking further. Each branch stores the setting and passes it to the controls at once.
bool CColorPickerDialog::HandlePickerOptions(uint16_t id) {
  HWND picker = Item(PICKER_CONTROL);
  if (id >= PICKOPT_FINE && id <= PICKOPT_COARSE) {
    // The first entry gives 2, the next 1 and the last 0. UpdatePickerOptionsMenu uses the same
    // formula for its check marks.
    m_resolution = int16_t(2 - (id - PICKOPT_FINE));
    SendMessage(picker, quilmar::CPM_SETPRECISION, WPARAM(m_resolution), 0);
    return true;
  }
  if (id >= PICKOPT_GRID_1 && id < PICKOPT_GRID_1 + 6) {
    m_grid = kGrids[id - PICKOPT_GRID_1];
    SendMessage(picker, quilmar::CPM_SETSTEP, WPARAM(m_grid), 0);
    for (uint16_t i = 0; i < kSpinnerCount; ++i)
      SendMessage(Item(uint16_t(PICKER_SPIN_C + i)), kSpinSetStep, WPARAM(m_grid), 0);
    return true;
  }
  if (id >= PICKOPT_BLACK_MANUAL && id <= PICKOPT_BLACK_100 + 10) {
    // Each entry after PICKOPT_BLACK_100 is 10 less: offset 3 gives 70 and offset 10 gives 0.
    // Manual is kept apart as -1.
    m_black =
        id == PICKOPT_BLACK_MANUAL ? int16_t(-1) : int16_t(100 - 10 * (id - PICKOPT_BLACK_100));
    SendMessage(picker, quilmar::CPM_SETBLACKGEN, WPARAM(m_black < 0 ? 0 : m_black), 0);
    // Going between manual and a percentage changes the model the page uses, so the control needs
    // it again.
    if (m_page == PICKER_PAGE_CMYK) SendModel();
    return true;
  }
  if (id == PICKOPT_SHOW_NAMES) {
    m_showSpotNames = !m_showSpotNames;
    if (m_page == PICKER_PAGE_SPOT) ShowSpotPalette();
    return true;
  }
  return false;
}

// Sets the check marks by turning offsets into values just as HandlePickerOptions does; the two
// must be changed together. Black Component is enabled on the CMYK page only, and the name option
// on the spot page only.
void CColorPickerDialog::UpdatePickerOptionsMenu(HMENU menu) const {
  auto check = [&](UINT id, bool on) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  for (uint16_t i = 0; i < 3; ++i) check(PICKOPT_FINE + i, m_resolution == 2 - i);
  for (uint16_t i = 0; i < 6; ++i) check(PICKOPT_GRID_1 + i, m_grid == kGrids[i]);
  check(PICKOPT_BLACK_MANUAL, m_black < 0);
  for (uint16_t i = 0; i <= 10; ++i) check(PICKOPT_BLACK_100 + i, m_black == 100 - 10 * i);
  check(PICKOPT_SHOW_NAMES, m_showSpotNames);
  const bool spot = m_page == PICKER_PAGE_SPOT;
  // The submenus by position: Display, Color Grid, Black Component.
  EnableMenuItem(menu, 0, MF_BYPOSITION | (spot ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, 1, MF_BYPOSITION | (spot ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, 2, MF_BYPOSITION | (m_page == PICKER_PAGE_CMYK ? MF_ENABLED : MF_GRAYED));
  if (!imaging::SpotPaletteHasColors())
    DeleteMenu(menu, PICKOPT_SHOW_NAMES, MF_BYCOMMAND);
  else
    EnableMenuItem(menu, PICKOPT_SHOW_NAMES, MF_BYCOMMAND | (spot ? MF_ENABLED : MF_GRAYED));
}

int16_t CColorPickerDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  // The base has had its turn. What follows is for events that reached m_member from an open
  // dialog that is not filling its controls.
  if (target != &m_member || m_filling || !m_ready || !m_hWnd) return answer;
  if (HandlePickerOptions(id)) return 1;
  switch (id) {
    case PICKER_PAGE_RGB:
    case PICKER_PAGE_HLS:
    case PICKER_PAGE_CMYK:
    case PICKER_PAGE_SPOT:
      // Choosing the page already shown does nothing, so the colour is not read back needlessly.
      if (code == framework::EVT_EXECUTE && id != m_page) {
        SwitchPage(id);
        UpdateFromPicker(false);
      }
      return 1;
    case PICKER_AXES_RGB:
    case PICKER_AXES_CMYK:
    case PICKER_AXES_HLS:
      if (code == CBN_SELCHANGE) {
        const int index = id == PICKER_AXES_RGB ? 0 : id == PICKER_AXES_CMYK ? 1 : 2;
        const LRESULT entry = SendMessage(Item(id), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 without a selection, which becomes the first entry.
        m_axes[index] = int16_t(entry < 0 || entry > 2 ? 0 : entry);
        SendModel();
      }
      return 1;
    case PICKER_SPOT_LIST:
      if (code == CBN_SELCHANGE) {
        const LRESULT entry = SendMessage(Item(id), CB_GETCURSEL, 0, 0);
        m_spotShown = int16_t(entry == 1 ? 1 : 0);
        ShowSpotPalette();
      }
      return 1;
    case PICKER_CONTROL:
      if (code == 1 || code == 2 || code == QCN_DBLCLK) UpdateFromPicker(false);
      // The colour is read before it is added. In edit mode the double click therefore ends the
      // dialog as OK does.
      if (code == QCN_DBLCLK) AddColor();
      return 1;
    case PICKER_SPOT_COLORS:
      if (code == chrome::PALN_DBLCLK)
        AddColor();
      else if (code == chrome::PALN_SELECTED)
        UpdateFromPicker(false);
      return 1;
    case PICKER_TINT:
      OnTint();
      return 1;
    case PICKER_ADD:
    case IDOK:
      // Add and OK share this path; AddColor tells them apart by the mode.
      if (code == framework::EVT_EXECUTE) AddColor();
      return 1;
    case PICKER_CLOSE:
    case IDCANCEL:
      if (code == framework::EVT_EXECUTE) {
        // Only edit mode puts the old colour and name back. In the adding modes, colours already
        // added stay in their palette.
        if (m_mode == PICKER_EDIT) {
          m_color = m_savedColor;
          m_name = m_savedName;
        }
        m_ready = false;
        EndDialog(IDCANCEL);
      }
      return 1;
    default:
      if (id >= PICKER_SPIN_C && id < PICKER_SPIN_C + kSpinnerCount) {
        if (code == 0x300 || code == 0x301)
          SpinnersToPicker(id >= PICKER_SPIN_H   ? PICKER_SPIN_H
                           : id >= PICKER_SPIN_R ? PICKER_SPIN_R
                                                 : PICKER_SPIN_C);
        return 1;
      }
      return answer;
  }
}

namespace {

int16_t RunPicker(CColorPickerDialog& dialog, HWND owner) {
  return dialog.DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr);
}

}  // namespace

bool RunColorPickerDialog(HWND owner, ColorSpec& color, std::string& name) {
  CColorPickerDialog dialog;
  dialog.Prepare(PICKER_EDIT, color, name);
  // The caller's colour and name are written only after OK; any other result leaves them
  // untouched.
  if (RunPicker(dialog, owner) != IDOK) return false;
  color = dialog.Color();
  name = dialog.Name();
  return true;
}

// Returns nothing, because colours are added while the dialog is open rather than when it closes.
void RunAddColorDialog(HWND owner, const ColorSpec& start) {
  CColorPickerDialog dialog;
  dialog.Prepare(PICKER_ADD_TO_PROGRAM, start, std::string());
  (void)RunPicker(dialog, owner);
}

void RunAddToPaletteDialog(HWND owner, imaging::PaletteRecord& palette,
                           std::function<void()> added) {
  CColorPickerDialog dialog;
  dialog.Prepare(PICKER_ADD_TO_PALETTE, ColorSpec{}, std::string());
  // The address stays valid for as long as the dialog needs it, since the modal run ends before
  // this function returns.
  dialog.SetTargetPalette(&palette, std::move(added));
  (void)RunPicker(dialog, owner);
}

}  // namespace dialogs
