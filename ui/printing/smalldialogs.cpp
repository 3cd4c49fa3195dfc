/*
 * Runs the File Status panel and the text ribbon's alignment pickers. When a picker opens, it
 * examines the active view's selection to decide which justify buttons to enable. A click then
 * ends the picker and posts the button's id to the main window as a command, so the picker itself
 * changes no text.
 */
#include "ui/printing/smalldialogs.h"

#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

// --- The File Status panel ---------------------------------------------------------------

CFileStatusPanel::CFileStatusPanel()
    : CDockedPanel(kFileStatusTemplate, kFileStatusContainer, m_map) {
  framework::InitEventMapEntry(12, &m_label, 0, &m_map[0]);
  framework::InitEventMapEntry(11, &m_gauge, 0, &m_map[1]);
  framework::InitEventMapEntry(10, &m_text, 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
}

void CFileStatusPanel::BeforeClose() {
  // Without a saved text the status text is left as it is.
  if (m_hWnd && !m_savedText.empty()) SetDlgItemText(m_hWnd, 10, m_savedText.c_str());
}

// --- The alignment pickers ---------------------------------------------------------------

CAlignPicker::CAlignPicker(uint16_t templateId)
    : dialogs::CQmModalDialog(templateId, m_map, 19, 1) {
  // Every button of a picker lies in one group of 256 ids (33 across, 34 down).
  framework::InitEventMapEntry(uint16_t(templateId == kVerticalAlignTemplate ? 34 : 33), &m_buttons,
                               1, &m_map[0]);
  // IDCANCEL lies outside the button groups (8451 / 256 gives 33, 8707 / 256 gives 34), so it
  // needs an entry of its own.
  framework::InitEventMapEntry(IDCANCEL, &m_buttons, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
}

TextJustifyKinds SelectedTextJustifyKinds() {
  TextJustifyKinds kinds;
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return kinds;
  // One matching text is enough for each kind: a text of bounded width and another that is not
  // flowed together enable both.
  bool anyText = false, bounded = false, framed = false;
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (const document::CTextBlock* block = document::GetSymbolTextBlock(symbol)) {
          anyText = true;
          bounded = bounded || block->HasBoundedWidth();
          framed = framed || !block->IsFlowed();
        }
        return 1;
      },
      view->selection);
  // With no text selected the defaults stay, both true; assigning the flags regardless would
  // disable the justify buttons.
  if (anyText) kinds = {bounded, framed};
  return kinds;
}

int16_t CAlignPicker::OnInitDialog(HWND focus) {
  const TextJustifyKinds kinds = SelectedTextJustifyKinds();
  if (m_templateId == kVerticalAlignTemplate) {
    EnableWindow(GetDlgItem(m_hWnd, kVerticalJustifyButton), kinds.vertical);
  } else {
    EnableWindow(GetDlgItem(m_hWnd, kJustifyButton), kinds.horizontal);
    EnableWindow(GetDlgItem(m_hWnd, kForceJustifyButton), kinds.horizontal);
  }
  return CQmModalDialog::OnInitDialog(focus);
}

int16_t CAlignPicker::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                            framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  m_picker.EndDialog(int16_t(id));
  if (HWND main = framework::GetMainWindow()) {
    // Posted, not sent, so the command is not carried out inside this handler while the picker is
    // still ending.
    if (id != IDCANCEL) PostMessage(main, WM_COMMAND, id, 0);
    SetFocus(main);
  }
  return 1;
}

}  // namespace printing
