// Change Link's file dialog: the Open dialog's template titled "Change Link", all files
// listed, starting at the link's document; OK needs a file that exists.
#pragma once

#include <string>

#include "dialogs/filedialogbase.h"

namespace ole {

class CChangeLinkDialog : public dialogs::CFileDialogBase {
 public:
  static constexpr uint16_t kTemplateId = 115;  // the Open dialog's
  explicit CChangeLinkDialog(std::string document);
  int16_t OnInitDialog(HWND focus) override;
  // The chosen file, empty after Cancel.
  const std::string& ChosenPath() const { return m_chosen; }
  int16_t OnDialogEnded(int16_t result) override;

 protected:
  int16_t FillTypeList() override;

 private:
  std::string m_document;
  std::string m_chosen;
};

// Runs the dialog for the document; the chosen file, or empty.
std::string ChooseNewLinkSource(const std::string& document, HWND owner);

}  // namespace ole
