#include "app/importexportdialogs.h"

#include <memory>

#include "app/editcommands.h"
#include "dialogs/filepaths.h"
#include "document/drawing.h"
#include "document/page.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "nativefile/savedocument.h"
#include "translate/translatecommands.h"
#include "translate/translatorlist.h"

namespace app {

std::string TranslatorOfTypeEntry(const std::string& entry) {
  const size_t dash = entry.find(" - ");
  return dash == std::string::npos ? std::string() : entry.substr(dash + 3);
}

CTranslatorFileDialog::CTranslatorFileDialog(uint16_t templateId, int16_t exporting)
    : CFileDialogBase(templateId, 28, exporting ? 0 : 1), m_exporting(exporting) {
  m_typesInParentheses = false;
}

int16_t CTranslatorFileDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY || code == framework::EVT_EXECUTE) {
    bool enabled = !nativefile::GetDocumentHost().Documents().empty();
    if (m_exporting) {
      const document::CPage* page = document::GetActivePage();
      enabled = enabled && page && document::CountPageSymbols(*page) > 0;
    }
    if (!enabled) return 0;
    if (code == framework::EVT_QUERY) return 1;
  }
  return CFileDialogBase::HandleEvent(id, code, control, sender);
}

int16_t CTranslatorFileDialog::FillTypeList() {
  SetSection(m_exporting ? "ExportFileDialog" : "ImportFileDialog");
  const int16_t alternates = foundation::ReadSettingsInt(foundation::ProductSettings(),
                                                         "Translation", "EnableAltTrans", 0);
  translate::CTranslationSettings& settings = AppTranslationSettings();
  translate::BuildTranslatorList(0, alternates, settings);
  const std::vector<std::string>& types =
      m_exporting ? translate::GetExportTypeList(settings) : translate::GetImportTypeList(settings);
  for (const std::string& t : types)
    SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM(t.c_str()));
  return 0;
}

void CTranslatorFileDialog::BeforeEnd() {
  m_type.clear();
  const LRESULT index = SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETCURSEL, 0, 0);
  char text[128] = {};
  if (index >= 0 &&
      SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXTLEN, WPARAM(index), 0) <
          LRESULT(sizeof text)) {
    SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
    m_type = text;
  }
}

int16_t CTranslatorFileDialog::OnDialogEnded(int16_t result) {
  translate::CTranslationSettings& settings = AppTranslationSettings();
  if (settings.changed) translate::SaveModuleFormatList(settings);
  if (result != IDOK || m_path.empty()) return 0;
  const std::string description = TranslatorOfTypeEntry(m_type);
  if (m_exporting) {
    const document::CPage* page = document::GetActivePage();
    if (!page) return 0;
    return translate::RunExportCommand(settings, 0, *page, m_path, description) ? 1 : 0;
  }
  std::unique_ptr<document::CPage> page =
      translate::RunImportCommand(description, m_path, 0, settings);
  if (!page) return 0;
  return InsertImportedSymbols(*page);
}

}  // namespace app
