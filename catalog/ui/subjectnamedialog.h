// Enter Subject Name (template 1006): the name Add Subject and Rename Subject ask for, at most
// 79 characters; OK is enabled only once the text was changed and is not empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

inline constexpr uint16_t kSubjectNameTemplate = 1006;
inline constexpr uint16_t kSubjectNameEdit = 11;
inline constexpr int16_t kSubjectNameLimit = 79;

class CSubjectNameDialog : public dialogs::CQmModalDialog {
 public:
  CSubjectNameDialog();

  // Runs the dialog over the initial text; the name, or nothing on Cancel.
  std::optional<std::string> AskSubjectName(const std::string& initialText);

  int16_t OnInitDialog(HWND focus) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CSubjectNameDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CSubjectNameDialog& dialog;
  };
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
  std::string m_initial;
  std::string m_result;
};

}  // namespace catalog
