#include "app/openfiledialog.h"

#include <cctype>

#include "dialogs/filepaths.h"
#include "document/drawdocument.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "nativefile/savedocument.h"

namespace app {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

}  // namespace

int16_t CFindOpenFilesDialog::ApplyChosenFiles(HWND) {
  int16_t result = 0;
  for (const std::string& file : ChosenFiles()) {
    result = nativefile::OpenDocumentFile(file, 0) ? 1 : 0;
    if (!result) break;
  }
  return result;
}

int16_t CFindSaveAsDialog::ApplyChosenFiles(HWND owner) {
  document::CDrawDocument* target = m_saveAs.SaveTarget();
  if (!target || ChosenFiles().empty()) return 0;
  const std::string& file = ChosenFiles().front();
  if (foundation::FileExists(file.c_str()) == 1 &&
      foundation::ShowMessageFmt(nativefile::MSG_FILE_EXISTS_OVERWRITE, file.c_str(), 0, MB_OKCANCEL, owner) !=
          IDOK)
    return 0;
  return nativefile::SaveDocumentAs(*target, file, nullptr, 0x0200) ? 1 : 0;
}

COpenFileDialog::COpenFileDialog() : CFileDialogBase(kTemplateId, 28, 1) {
  SetFindDialog(&m_find);
}

int16_t COpenFileDialog::FillTypeList() {
  SetSection("InkstraFileDialogs");
  for (uint16_t id : {512, 514, 515, 516}) AddTypeString(id);
  return 0;
}

int16_t COpenFileDialog::OnDialogEnded(int16_t result) {
  if (result != IDOK || m_path.empty()) return 0;
  return nativefile::OpenDocumentFile(m_path, 0) ? 1 : 0;
}

CSaveAsFileDialog::CSaveAsFileDialog() : CFileDialogBase(kTemplateId, 28, 0) {
  SetFindDialog(&m_find);
}

document::CDrawDocument* CSaveAsFileDialog::Target() const {
  if (m_named) return m_named;
  return nativefile::GetDocumentHost().ActiveDocument();
}

int16_t CSaveAsFileDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  const bool anyWindow = !nativefile::GetDocumentHost().Documents().empty();
  if (code == framework::EVT_QUERY) return anyWindow ? 1 : 0;
  if (code == framework::EVT_EXECUTE && !anyWindow) return 0;
  if (code == framework::EVT_EXECUTE) m_target = Target();
  return CFileDialogBase::HandleEvent(id, code, control, sender);
}

int16_t CSaveAsFileDialog::FillTypeList() {
  SetSection("InkstraFileDialogs");
  for (uint16_t id : {512, 513, 515, 516}) AddTypeString(id);
  SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  return 1;
}

int16_t CSaveAsFileDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CFileDialogBase::OnInitDialog(focus);
  std::string description;
  if (m_target && m_target->Drawing()) {
    const std::string name = m_target->Drawing()->FileName();
    if (!name.empty()) {
      std::string path = name;
      if (dialogs::NormalizePath(path, m_hWnd) == dialogs::PATH_OK) {
        m_path = path;
        RefreshLists();
        dialogs::SetNameFieldText(m_hWnd, dialogs::FILEDLG_NAME, m_path);
      }
    }
    m_target->Drawing()->Props().GetPropertyText(nativefile::PROP_DESCRIPTION, description);
  }
  SetDlgItemText(m_hWnd, kDescriptionId, description.c_str());
  return answer;
}

void CSaveAsFileDialog::BeforeEnd() {
  char text[256] = {};
  GetDlgItemText(m_hWnd, kDescriptionId, text, sizeof text);
  m_description = text;
  m_typeIndex = SelectedTypeIndex();
}

void CSaveAsFileDialog::BeginFileChecks() {
  m_reopen = false;
  if (!m_target || m_target->HeldFile() == HFILE_ERROR) return;
  _lclose(m_target->HeldFile());
  m_target->SetHeldFile(HFILE_ERROR);
  m_reopen = true;
}

void CSaveAsFileDialog::EndFileChecks() {
  if (!m_reopen || !m_target || !m_target->Drawing()) return;
  m_reopen = false;
  OFSTRUCT of{};
  m_target->SetHeldFile(
      OpenFile(m_target->Drawing()->FileName().c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE));
}

bool CSaveAsFileDialog::IsFileOpenAsDrawing(const std::string& fullName) {
  document::CDrawDocument* target = m_target;
  const std::string own = target && target->Drawing() ? Upper(target->Drawing()->FileName()) : "";
  if (Upper(fullName) == own) return false;
  document::CDrawDocument* other = nativefile::FindOpenDocument(fullName);
  return other && other != target;
}

int16_t CSaveAsFileDialog::OnDialogEnded(int16_t result) {
  document::CDrawDocument* target = m_target;
  m_named = nullptr;
  m_target = nullptr;
  if (result != IDOK || !target || m_path.empty()) return 0;
  return nativefile::SaveDocumentAs(*target, m_path, m_description.c_str(),
                                    m_typeIndex == 1 ? 0x0100 : 0x0200)
             ? 1
             : 0;
}

}  // namespace app
