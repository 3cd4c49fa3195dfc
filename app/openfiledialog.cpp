#include "app/openfiledialog.h"

#include "nativefile/savedocument.h"

namespace app {

COpenFileDialog::COpenFileDialog() : CQmModalDialog(kTemplateId, nullptr, 0, 0) {}

int16_t COpenFileDialog::OnDialogEnded(int16_t result) {
  if (result != IDOK || m_path.empty()) return 0;
  return nativefile::OpenDocumentFile(m_path, 0) ? 1 : 0;
}

}  // namespace app
