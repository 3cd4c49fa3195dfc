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
// The dialog's help values and hints: the template's, and those of Add Subject.
inline constexpr uint16_t kSubjectNameHelp = 30170;
inline constexpr uint16_t kAddSubjectHelp = 30171;
inline constexpr uint16_t kSubjectNameHint = 32643;
inline constexpr uint16_t kAddSubjectHint = 32600;

class CSubjectNameDialog : public dialogs::CQmModalDialog {
 public:
  CSubjectNameDialog();

  // Runs the dialog over the initial text; the name, or nothing on Cancel. With addHint (Add
  // Subject) the dialog's hint asks for the name of the new subject.
  std::optional<std::string> AskSubjectName(const std::string& initialText, bool addHint = false);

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
  bool m_addHint = false;
};

// The text prompt (template 1008): a question and an answer of at most 119 characters, as the
// installation from distribution disks asks for the disk's directory.
inline constexpr uint16_t kTextPromptTemplate = 1008;
inline constexpr uint16_t kTextPromptQuestion = 11;
inline constexpr uint16_t kTextPromptAnswer = 12;
inline constexpr int16_t kTextPromptLimit = 119;

class CTextPromptDialog : public dialogs::CQmModalDialog {
 public:
  CTextPromptDialog();
  // OK: true with the edited answer in text; Cancel: false, text as it was.
  bool TextPromptDialog(const std::string& prompt, std::string& text);
  int16_t OnInitDialog(HWND focus) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CTextPromptDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CTextPromptDialog& dialog;
  };
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
  std::string m_prompt;
  std::string m_text;
  bool m_accepted = false;
};

// The installation's disk prompt over the text prompt.
bool PromptForDisk(void* data, const char* text, std::string& directory);

}  // namespace catalog
