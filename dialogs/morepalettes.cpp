/*
 * Lets the user pick one palette of a set from a list of names. OnInitDialog fills the list with
 * OK disabled; each change of selection then goes through DispatchEvent to OnSelectionChanged,
 * which turns the line's text back into a palette index and enables OK only when it finds one. The
 * index stays in m_chosen after the dialog closes, and Cancel does not reset it. The constructor
 * registers the dialog in the run state and the destructor withdraws it.
 */
#include "dialogs/morepalettes.h"

#include <string>
#include <vector>

#include "dialogs/dialogcommands.h"
#include "dialogs/palettename.h"
#include "dialogs/runstate.h"

namespace dialogs {

namespace {

constexpr uint16_t kHelpButton = 8;

// What this file keeps for the run, in the program's state.
struct MorePalettesKept : framework::CStatePart {
  CMorePalettesDialog* dialog = nullptr;
};

MorePalettesKept& Kept() {
  return RunState<MorePalettesKept>(RunPart::kMorePalettes);
}

// The lengths must agree first, so names that the locale's comparison calls equal despite
// different lengths do not match.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

}  // namespace

CMorePalettesDialog* GetMorePalettesDialog() {
  return Kept().dialog;
}

CMorePalettesDialog::CMorePalettesDialog(imaging::CColorPalette* palettes)
    : CQmModalDialog(kMorePalettesTemplate, &m_map[1], 0, 0),
      m_palettes(palettes ? palettes : &imaging::GetGlobalPalette()) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEntry(IDOK, &m_member, 0, &m_map[2]);
  framework::InitEventMapEntry(IDCANCEL, &m_member, 0, &m_map[3]);
  framework::InitEventMapEntry(MOREPAL_PALETTES, &m_member, 0, &m_map[4]);
  framework::InitEventMapEnd(&m_map[5]);
  Kept().dialog = this;
}

CMorePalettesDialog::~CMorePalettesDialog() {
  // A dialog built later has replaced the pointer, and its registration must outlast this
  // destructor.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CMorePalettesDialog::OnInitDialog(HWND focus) {
  // The Help button's handler may have been built after the dialog.
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  m_chosen = -1;
  HWND list = GetDlgItem(m_hWnd, MOREPAL_PALETTES);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const std::string unnamed = UnnamedPaletteText();
  for (uint16_t i = 0; i < m_palettes->PaletteCount(); ++i) {
    const imaging::PaletteRecord* palette = m_palettes->PaletteAt(i);
    const std::string& name = palette ? palette->Name() : unnamed;
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.empty() ? unnamed.c_str() : name.c_str()));
  }
  EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
  return CQmModalDialog::OnInitDialog(focus);
}

void CMorePalettesDialog::OnSelectionChanged() {
  HWND list = GetDlgItem(m_hWnd, MOREPAL_PALETTES);
  m_chosen = -1;
  const LRESULT line = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (line >= 0) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(line), 0);
    // LB_GETTEXTLEN leaves out the terminator, hence the extra byte.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(line), LPARAM(text.data()));
    std::string name = text.data();
    if (SameIgnoringCase(name, UnnamedPaletteText())) name.clear();
    // Searching by text instead of using the line number keeps the index right even if the list
    // box sorts its lines.
    for (uint16_t i = 0; i < m_palettes->PaletteCount(); ++i) {
      const imaging::PaletteRecord* palette = m_palettes->PaletteAt(i);
      if (palette && SameIgnoringCase(palette->Name(), name)) {
        m_chosen = i;
        break;
      }
    }
  }
  EnableWindow(GetDlgItem(m_hWnd, IDOK), m_chosen >= 0);
}

int16_t CMorePalettesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  // The base class sees every event first; its answer is passed on except when OK or Cancel closes
  // the dialog.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_EXECUTE && (id == IDOK || id == IDCANCEL)) {
    Close(id == IDOK ? 1 : 0);
    return 1;
  }
  if (id == MOREPAL_PALETTES && code == LBN_SELCHANGE) OnSelectionChanged();
  return answer;
}

}  // namespace dialogs
