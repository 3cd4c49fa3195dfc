/*
 * Fills the dimension pages through a few shared helpers that take a value and a flag for "mixed".
 * The summary functions derive that flag from one bit of mixedA or mixedB per setting, while the
 * settings functions pass false or set the value alone. The precision list has to be filled before
 * its entry is selected, because the selection is a position in that list.
 */
#include "dialogs/dimensionpages.h"

#include <algorithm>

#include "foundation/locale.h"
#include "quilmar.h"

namespace dialogs {

namespace {

using Summary = DimensionSummary;

constexpr uint16_t kThreeStateStyle = 0x08;
constexpr uint16_t kPrecisionStrings = 5376;  // "x" to "x.xxxx"
constexpr int kPrecisionEntries = 5;

void SetCheck(HWND page, uint16_t id, bool on) {
  SendDlgItemMessage(page, id, BM_SETCHECK, on ? 1 : 0, 0);
}

// A check box's mixed look, then its check unless it is mixed.
void FillCheck(HWND page, uint16_t id, bool mixed, bool on) {
  // The style comes first because ToggleControlStyleFlag also sets the check: for a mixed box it
  // has already set state 2, which a SetCheck here would overwrite.
  HWND box = GetDlgItem(page, id);
  ToggleControlStyleFlag(mixed, box);
  if (!mixed) SetCheck(page, id, on);
}

void FillField(CMeasureValue* field, int32_t value, bool blank) {
  if (!field) return;
  field->SetMeasureValue(value);
  field->Edit().SetFieldBlankState(blank ? 1 : 0);
}

// Checks first + index of the group, or none.
void CheckRadio(HWND page, uint16_t first, uint16_t last, bool none, int16_t index) {
  // Button 0 lies outside the group, so CheckRadioButton clears every button. With first 27 and
  // last 30, index 3 checks 30, while index 4 would reach 31, a button of the next group, and so
  // checks none.
  const int check = none || index < 0 || first + index > last ? 0 : first + index;
  CheckRadioButton(page, first, last, check);
}

}  // namespace

void ToggleControlStyleFlag(bool on, HWND checkBox) {
  if (!checkBox) return;
  const uint16_t style = LOWORD(DWORD(GetWindowLong(checkBox, GWL_STYLE)));
  const uint16_t changed =
      on ? uint16_t(style | kThreeStateStyle) : uint16_t(style & ~kThreeStateStyle);
  SendMessage(checkBox, QCM_SETSTYLE, changed, 1);
  if (on) {
    SendMessage(checkBox, BM_SETCHECK, 2, 0);
  } else if (LOWORD(DWORD(SendMessage(checkBox, WM_USER + 0, 0, 0))) == 2) {
    // Only a box still in state 2 is cleared; one that is plainly checked or unchecked keeps its
    // state when the style goes.
    SendMessage(checkBox, BM_SETCHECK, 0, 0);
  }
}

void FillGeneralPageFromSummary(const DimensionPages& pages, const Summary& s) {
  FillField(pages.gap, s.gap, s.mixedA & Summary::A_GAP);
  FillField(pages.extension, s.extension, s.mixedA & Summary::A_EXTENSION);
  FillCheck(pages.general, DIMCTL_SHOW_EXTENSIONS, s.mixedA & Summary::A_SHOW_EXTENSIONS,
            s.options & Summary::SHOW_EXTENSIONS);
  FillCheck(pages.general, DIMCTL_SHOW_TEXT, s.mixedA & Summary::A_SHOW_TEXT,
            s.options & Summary::SHOW_TEXT);
  // A mixed prefix is shown as empty text, so the control's text alone does not tell it from a
  // prefix that is empty in all the dimensions.
  SetDlgItemText(pages.general, DIMCTL_PREFIX,
                 (s.mixedB & Summary::B_PREFIX) ? "" : s.prefix.c_str());
  SetDlgItemText(pages.general, DIMCTL_SUFFIX,
                 (s.mixedB & Summary::B_SUFFIX) ? "" : s.suffix.c_str());
  FillField(pages.arrowLength, s.outsideArrowLength, s.mixedB & Summary::B_ARROW_LENGTH);
  FillCheck(pages.general, DIMCTL_OUTSIDE_ARROWS, s.mixedB & Summary::B_OUTSIDE_ARROWS,
            s.options & Summary::OUTSIDE_ARROWS);
}

void FillGeneralPageFromSettings(const DimensionPages& pages,
                                 const document::DimensionSettings& settings) {
  if (pages.gap) pages.gap->SetMeasureValue(settings.gap);
  if (pages.extension) pages.extension->SetMeasureValue(settings.extension);
  // Passing false also takes away a third state that an earlier fill from a summary left in the
  // box.
  FillCheck(pages.general, DIMCTL_SHOW_EXTENSIONS, false, settings.showExtensions);
  FillCheck(pages.general, DIMCTL_SHOW_TEXT, false, settings.showText);
  SetDlgItemText(pages.general, DIMCTL_PREFIX, settings.format.prefix.c_str());
  SetDlgItemText(pages.general, DIMCTL_SUFFIX, settings.format.suffix.c_str());
  if (pages.arrowLength) pages.arrowLength->SetMeasureValue(settings.outsideArrowLength);
  FillCheck(pages.general, DIMCTL_OUTSIDE_ARROWS, false, settings.outsideArrows);
}

void FillOrientationFromSummary(const DimensionPages& pages, const Summary& s) {
  CheckRadio(pages.orientation, DIMCTL_ORIENTATION_FIRST, DIMCTL_ORIENTATION_LAST,
             s.mixedB & Summary::B_ORIENTATION, s.orientation);
  FillField(pages.angle, int32_t(s.angle), s.mixedB & Summary::B_ANGLE);
}

void FillOrientationFromSettings(const DimensionPages& pages,
                                 const document::DimensionSettings& settings) {
  CheckRadio(pages.orientation, DIMCTL_ORIENTATION_FIRST, DIMCTL_ORIENTATION_LAST, false,
             settings.orientation);
  if (pages.angle) pages.angle->SetMeasureValue(int32_t(settings.angle));
}

void FillPositionFromSummary(const DimensionPages& pages, const Summary& s) {
  CheckRadio(pages.position, DIMCTL_HPOS_FIRST, DIMCTL_HPOS_LAST, s.mixedB & Summary::B_HPOS,
             s.hpos);
  CheckRadio(pages.position, DIMCTL_VPOS_FIRST, DIMCTL_VPOS_LAST, s.mixedB & Summary::B_VPOS,
             s.vpos);
}

void FillPositionFromSettings(const DimensionPages& pages,
                              const document::DimensionSettings& settings) {
  CheckRadio(pages.position, DIMCTL_HPOS_FIRST, DIMCTL_HPOS_LAST, false, settings.hpos);
  CheckRadio(pages.position, DIMCTL_VPOS_FIRST, DIMCTL_VPOS_LAST, false, settings.vpos);
}

void SelectPrecisionEntry(const DimensionPages& pages, bool filling, const Summary& summary,
                          uint8_t decimals) {
  // The summary counts only while filling is true; otherwise the given decimals are selected even
  // if its A_DECIMALS bit is set.
  const bool mixed = filling && (summary.mixedA & Summary::A_DECIMALS);
  // Position -1 removes the selection. Otherwise the position equals the decimals, so 2 selects
  // the third entry, "x.xx".
  SendDlgItemMessage(pages.general, DIMCTL_PRECISION, CB_SETCURSEL,
                     mixed ? WPARAM(-1) : WPARAM(decimals), 0);
}

void FillPrecisionList(const DimensionPages& pages) {
  FillPrecisionCombo(GetDlgItem(pages.general, DIMCTL_PRECISION));
}

void FillPrecisionCombo(HWND list) {
  // Emptying the list first lets it be filled again without doubling the entries.
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const char separator = foundation::GetDecimalSeparator();
  for (int i = 0; i < kPrecisionEntries; ++i) {
    // A string that fails to load still adds an entry, which keeps the later positions equal to
    // their number of decimals.
    char text[32] = "";
    LoadString(AfxGetInstanceHandle(), uint16_t(kPrecisionStrings + i), text, sizeof text);
    // With a comma as separator, "x.xx" becomes "x,xx".
    if (separator != '.') std::replace(text, text + sizeof text, '.', separator);
    SendMessage(list, CB_ADDSTRING, 0, LPARAM(text));
  }
}

}  // namespace dialogs
