/*
 * Moves values between the dialog's controls and the shared settings that
 * text::GetLineLengthSettings returns. FillLineLengthOptions loads the controls while the dialog
 * opens, StoreLineLengthOptions writes them back on OK, and OnDialogEnded has the main window make
 * the labels from those settings. When one line is selected, the shared settings hold that line's
 * values for as long as the dialog runs, and m_saved keeps the earlier ones. The unit is the
 * exception: its button writes it through UnitTarget at once.
 */
#include "app/linelengthoptions.h"

#include "app/mainframe.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/dimensionpages.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/viewrecord.h"

namespace app {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;

bool Checked(HWND dialog, uint16_t id) {
  return dialogs::GetControlValue(dialog, id) == 1;
}

}  // namespace

// The count is tested before GetFirst, so the symbol found is the whole selection. A symbol
// without a shape gives null as well, through the last test.
const document::CSymbol* SelectedLine() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) != 1) return nullptr;
  const document::CSymbol* symbol = document::GetFirst(view->selection);
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  return shape && shape->ShapeType() == document::SHAPE_LINE ? symbol : nullptr;
}

// The scope is ignored: the dialog has one unit, the one in the shared settings.
bool CLineLengthOptionsDialog::UnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = text::GetLineLengthSettings().unit;
  return true;
}

// The unit goes straight into the shared settings, which is why StoreLineLengthOptions has no unit
// to read and touches its decimals alone.
void CLineLengthOptionsDialog::UnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  text::GetLineLengthSettings().unit = unit;
  // The precision list follows the new unit's decimals.
  if (dialog.m_hWnd)
    SendDlgItemMessage(dialog.m_hWnd, LLO_PRECISION, CB_SETCURSEL, WPARAM(unit.decimals), 0);
  // Told last, so that a listener asking GetUnit already gets the new unit.
  dialog.m_unitContext.NotifyChange(nullptr);
}

// The unit display takes the addresses of m_unitTarget and m_unitContext, so both must stay
// declared before it in the class. The base is given m_map[1], one past the first entry.
CLineLengthOptionsDialog::CLineLengthOptionsDialog()
    : CQmModalDialog(kLineLengthOptionsTemplate, &m_map[1], 0, 0),
      m_unitDisplay(&m_unitTarget, &m_unitContext, 1, chrome::UNITOPT_ALL_SCOPES) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(LLO_UNIT, &m_unitDisplay, 0, &m_map[1]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[2]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[3]);
  framework::InitEventMapEnd(&m_map[4]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[4].target = &m_member;
}

// The first linked symbol that has the prefix property counts as the label, and the search ends
// there. False does not mean that nothing changed: prefix and suffix may have been read from a
// label whose unit is absent, unreadable or equal to the current one.
bool ReadLineLabelSettings(const document::CSymbol& line, text::LineLengthSettings& settings) {
  const document::CSymbol::LinkList* links = line.Links();
  if (!links) return false;
  for (auto* node = links->GetHeadPosition(); node;
       node = document::CSymbol::LinkList::Next(node)) {
    const document::CSymbol* label = node->data.Get();
    if (!label || !label->Props().HasKey(text::PROP_LENGTH_PREFIX)) continue;
    label->Props().GetPropertyText(text::PROP_LENGTH_PREFIX, settings.prefix);
    label->Props().GetPropertyText(text::PROP_LENGTH_SUFFIX, settings.suffix);
    std::string unitText;
    foundation::UnitDef unit;
    if (label->Props().GetPropertyText(text::PROP_LENGTH_UNIT, unitText) &&
        foundation::ParseUnitDefText(unitText.c_str(), unit) &&
        !foundation::UnitDefsEqual(unit, settings.unit)) {
      settings.unit = unit;
      return true;
    }
    return false;
  }
  return false;
}

void CLineLengthOptionsDialog::FillLineLengthOptions() {
  text::LineLengthSettings& settings = text::GetLineLengthSettings();
  const document::CSymbol* line = SelectedLine();
  m_oneLine = line != nullptr;
  // The unit button is told of the unit when the dialog opens on the settings of new labels,
  // and over a line only when its label's unit differs from them.
  bool unitChanged = !m_oneLine;
  if (m_oneLine) {
    // The line's own label settings are shown; the settings of new labels come back after.
    m_saved = settings;
    // This writes into the shared settings themselves, so it must come after the copy into
    // m_saved.
    unitChanged = ReadLineLabelSettings(*line, settings);
  }
  SetDlgItemText(m_hWnd, LLO_PREFIX, settings.prefix.c_str());
  SetDlgItemText(m_hWnd, LLO_SUFFIX, settings.suffix.c_str());
  // A placement that is neither left nor centre shows as right. For example, 0 is LINELABEL_CENTRE
  // and gives LLO_CENTER, 15.
  const uint16_t horizontal = settings.placement == LINELABEL_LEFT     ? LLO_LEFT
                              : settings.placement == LINELABEL_CENTRE ? LLO_CENTER
                                                                       : LLO_RIGHT;
  const uint16_t vertical = settings.alignment == LINELABEL_TOP      ? LLO_TOP
                            : settings.alignment == LINELABEL_MIDDLE ? LLO_MIDDLE
                                                                     : LLO_BOTTOM;
  // Checking one button clears the others between the two ids, so the ids 14 to 16 and 17 to 19
  // must stay consecutive and in separate groups.
  CheckRadioButton(m_hWnd, LLO_LEFT, LLO_RIGHT, horizontal);
  CheckRadioButton(m_hWnd, LLO_TOP, LLO_BOTTOM, vertical);
  const HWND list = GetDlgItem(m_hWnd, LLO_PRECISION);
  dialogs::FillPrecisionCombo(list);
  // The row number is the number of decimals: row 2 stands for two. StoreLineLengthOptions reads
  // it back the same way.
  SendMessage(list, CB_SETCURSEL, WPARAM(settings.unit.decimals), 0);
  if (unitChanged) m_unitContext.NotifyChange(nullptr);
}

void CLineLengthOptionsDialog::StoreLineLengthOptions() {
  text::LineLengthSettings& settings = text::GetLineLengthSettings();
  settings.placement = Checked(m_hWnd, LLO_LEFT)     ? LINELABEL_LEFT
                       : Checked(m_hWnd, LLO_CENTER) ? LINELABEL_CENTRE
                                                     : LINELABEL_RIGHT;
  settings.alignment = Checked(m_hWnd, LLO_TOP)      ? LINELABEL_TOP
                       : Checked(m_hWnd, LLO_MIDDLE) ? LINELABEL_MIDDLE
                                                     : LINELABEL_BOTTOM;
  settings.prefix = dialogs::GetControlText(m_hWnd, LLO_PREFIX);
  settings.suffix = dialogs::GetControlText(m_hWnd, LLO_SUFFIX);
  const auto precision = int16_t(SendDlgItemMessage(m_hWnd, LLO_PRECISION, CB_GETCURSEL, 0, 0));
  // Without a selected row the list answers -1, which the range test drops, so the unit keeps its
  // decimals.
  if (precision >= 0 && precision <= 4 && precision != settings.unit.decimals)
    settings.unit.decimals = uint8_t(precision);
}

int16_t CLineLengthOptionsDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[3]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  FillLineLengthOptions();
  return answer;
}

int16_t CLineLengthOptionsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                                framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  if (id == IDOK) {
    // The controls are read before EndDialog, and the settings are then ready for the label
    // command in OnDialogEnded.
    StoreLineLengthOptions();
    EndDialog(IDOK);
    return 1;
  }
  if (id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return 1;
  }
  return answer;
}

// The label command has to run before the settings are put back, because it labels with the shared
// settings. The restore happens after Cancel too, since opening on a line already replaced them.
// The answer is the command's, or 0 when it did not run.
int16_t CLineLengthOptionsDialog::OnDialogEnded(int16_t result) {
  int16_t ran = 0;
  // The main window's Show line length labels the selected lines; without one it labels none.
  CMainFrame* frame = GetMainFrame();
  if (result == IDOK && frame && frame->m_hWnd)
    ran = frame->DispatchControlEvent(kLabelLineCommand, framework::EVT_EXECUTE, frame->m_hWnd);
  // A dialog that started on one line leaves the settings of new labels as they were.
  if (m_oneLine) {
    text::GetLineLengthSettings() = m_saved;
    m_oneLine = false;
  }
  return ran;
}

}  // namespace app
