// The Open dialog of the File menu (template 115), as the frame's map reaches
// it: a modal dialog that opens the drawing it was left with when the user
// confirms it. The file controls of the dialog set the chosen path while it
// runs.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"

namespace app {

class COpenFileDialog : public dialogs::CQmModalDialog {
 public:
  static constexpr uint16_t kTemplateId = 115;
  COpenFileDialog();

  const std::string& ChosenPath() const { return m_path; }
  void SetChosenPath(std::string path) { m_path = std::move(path); }

  // OK (1) opens the chosen path in a document window (asking first when a
  // window shows it already) and answers whether it was opened; any other end
  // answers 0.
  int16_t OnDialogEnded(int16_t result) override;

 private:
  std::string m_path;
};

}  // namespace app
