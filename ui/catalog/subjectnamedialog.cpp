/*
 * Asks for one line of text in a modal dialog, either a subject name or the answer to a given
 * question. The caller's text is cut to the limit and stored before DoModal, OnInitDialog puts it
 * into the edit control, and the IDOK event copies the edited text back before the dialog ends.
 * The subject dialog signals success by its end code and a text that is not empty, the prompt by a
 * flag. PromptForDisk wraps the prompt as a plain function.
 */
#include "ui/catalog/subjectnamedialog.h"

#include "quilmar.h"
#include "ui/catalog/searchdialog.h"

namespace catalog {

CSubjectNameDialog::CSubjectNameDialog()
    : CQmModalDialog(kSubjectNameTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

std::optional<std::string> CSubjectNameDialog::AskSubjectName(const std::string& initialText,
                                                              bool addHint) {
  m_addHint = addHint;
  // EM_LIMITTEXT restricts typing but not text set by the program, so a name of 100 characters is
  // cut to 79 here.
  m_initial = initialText.substr(0, kSubjectNameLimit);
  // Drops the answer of an earlier run of the same object.
  m_result.clear();
  if (DoModal(kSubjectNameTemplate, nullptr, nullptr) != IDOK || m_result.empty())
    return std::nullopt;
  return m_result;
}

int16_t CSubjectNameDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  const HWND edit = GetDlgItem(m_hWnd, kSubjectNameEdit);
  SendMessage(edit, EM_LIMITTEXT, kSubjectNameLimit, 0);
  SetWindowText(edit, m_initial.c_str());
  // The initial text must count as unmodified, since the EN_CHANGE handler enables OK by this
  // flag.
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
  if (m_addHint)
    QMSETHELPHINT(m_hWnd, 0, kAddSubjectHelp, kAddSubjectHint);
  else
    QMSETHELPHINT(m_hWnd, 0, kSubjectNameHelp, kSubjectNameHint);
  SetFocus(edit);
  return answer;
}

int16_t CSubjectNameDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                  framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  const HWND window = dialog.m_hWnd;
  if (id == kSubjectNameEdit && code == EN_CHANGE) {
    const HWND edit = GetDlgItem(window, kSubjectNameEdit);
    // The flag stays set after an edit, so typing the initial name again still counts as a change.
    const bool changed = SendMessage(edit, EM_GETMODIFY, 0, 0) != 0;
    EnableWindow(GetDlgItem(window, IDOK), changed && GetWindowTextLength(edit) > 0);
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  if (id == IDOK) {
    // One byte more than the limit leaves room for the terminating null.
    char text[kSubjectNameLimit + 1] = {};
    GetDlgItemText(window, kSubjectNameEdit, text, sizeof text);
    dialog.m_result = text;
    dialog.EndDialog(IDOK);
    return 1;
  }
  if (id == IDCANCEL) {
    dialog.EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

CTextPromptDialog::CTextPromptDialog() : CQmModalDialog(kTextPromptTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

// text is both the initial answer and the result; it is written only after OK.
bool CTextPromptDialog::TextPromptDialog(const std::string& prompt, std::string& text) {
  m_prompt = prompt;
  m_text = text.substr(0, kTextPromptLimit);
  m_accepted = false;
  (void)DoModal(kTextPromptTemplate, nullptr, nullptr);
  if (m_accepted) text = m_text;
  return m_accepted;
}

int16_t CTextPromptDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  SetDlgItemText(m_hWnd, kTextPromptQuestion, m_prompt.c_str());
  const HWND edit = GetDlgItem(m_hWnd, kTextPromptAnswer);
  SendMessage(edit, EM_LIMITTEXT, kTextPromptLimit, 0);
  SetWindowText(edit, m_text.c_str());
  // Paints the question at once instead of waiting for the message loop.
  InvalidateRect(m_hWnd, nullptr, FALSE);
  UpdateWindow(m_hWnd);
  SetFocus(edit);
  return answer;
}

int16_t CTextPromptDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                 framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  if (code != framework::EVT_EXECUTE) return 0;
  // Unlike the subject name, an empty answer is accepted here.
  if (id == IDOK) {
    char text[kTextPromptLimit + 1] = {};
    GetDlgItemText(dialog.m_hWnd, kTextPromptAnswer, text, sizeof text);
    dialog.m_text = text;
    dialog.m_accepted = true;
    dialog.EndDialog(IDOK);
    return 1;
  }
  if (id == IDCANCEL) {
    dialog.m_accepted = false;
    dialog.EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

// The first argument is not used. A null text gives an empty question, and directory is offered as
// the answer to edit.
bool PromptForDisk(void*, const char* text, std::string& directory) {
  CTextPromptDialog prompt;
  return prompt.TextPromptDialog(text ? text : "", directory);
}

}  // namespace catalog
