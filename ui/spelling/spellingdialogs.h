// The Spelling dialog (template 105) over the spelling check of the drawing's text, and the
// Create Dictionary dialog (template 166) that makes a new custom dictionary from it.
//
// Executing the Spelling dialog's command starts the check as a background task; the dialog
// then shows each word the task stops at, hands the user's choice back to the task and
// resumes it, asks whether the whole drawing follows when the task asks, shows the end
// message and closes when the task has ended. Its options area (the caption button) chooses
// the dictionary that receives added words, the words to pass over and the custom
// dictionaries of the check.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "tools/upcalls.h"

namespace spelling {

inline constexpr uint16_t kSpellingDialogTemplate = 105;
inline constexpr uint16_t kCreateDictionaryTemplate = 166;
inline constexpr uint16_t kSpellingCommand = 329;

// Controls of the Spelling dialog.
enum : uint16_t {
  SPD_WORD = 11,
  SPD_REPLACEMENT = 12,
  SPD_SUGGESTIONS = 13,
  SPD_ADD_TO = 14,
  SPD_IGNORE = 15,
  SPD_IGNORE_ALL = 16,
  SPD_CHANGE = 17,
  SPD_CHANGE_ALL = 18,
  SPD_ADD = 19,
  SPD_ASK = 21,  // the task waits for the dialog: its question or its end
  SPD_SKIP_CAPITALS = 24,
  SPD_SKIP_DIGITS = 25,
  SPD_CUSTOM = 26,
  SPD_USE = 27,
  SPD_TOGGLE_OPTIONS = 29,
  SPD_CREATE = 30,
  SPD_CLOSE = 2,
};
// The controls of the options area, hidden at first.
inline constexpr uint16_t kOptionControls[] = {
    22, SPD_ADD_TO, 23, SPD_SKIP_CAPITALS, SPD_SKIP_DIGITS, 33, SPD_CUSTOM, SPD_USE, SPD_CREATE};
// The name edit of the Create Dictionary dialog.
inline constexpr uint16_t kDictionaryNameEdit = 31;
inline constexpr int kDictionaryNameLength = 8;

// Messages and their help contexts.
enum : uint16_t {
  IDS_SPELLING_PATTERN = 219,
  IDS_NEW_DICTIONARY_NAME = 220,
  IDS_DICTIONARY_EXTENSION = 221,
  IDS_CONTINUE_CHECK = 28672,
  IDS_CHECK_COMPLETE = 28673,
  IDS_CHECK_OUT_OF_MEMORY = 28674,
  IDS_DICTIONARY_UNREADABLE = 28675,
  IDS_DICTIONARY_NAME_EMPTY = 28676,
  HELP_OUT_OF_MEMORY = 20040,
  HELP_CONTINUE_CHECK = 20041,
  HELP_CHECK_COMPLETE = 20042,
};

class CSpellingDialog;

class CCreateDictionaryDialog : public dialogs::CQmModalDialog {
 public:
  explicit CCreateDictionaryDialog(CSpellingDialog& spelling);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The name proposed: "user1", "user2" ... the first that no custom dictionary begins with.
  std::string ProposedName() const;
  // Create: 1 when the dictionary was made (the dialog then ends).
  int16_t CreateDictionary();

 private:
  CSpellingDialog& m_spelling;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

class CSpellingDialog : public dialogs::CQmModalDialog {
 public:
  CSpellingDialog();

  // EVT_EXECUTE starts the check and runs the dialog; without the task the user hears that
  // the check is out of memory and no dialog shows. EVT_QUERY: a drawing is open and no check
  // runs.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;

  // 1 when the check task was created.
  int16_t StartSpellingCheck();
  // The dialog's part of an event.
  void OnSpellingControl(uint16_t id, uint16_t code);
  // The shown word and its suggestions into the controls.
  void ShowCheckedWord();
  // A new dictionary's name joins both lists and becomes the one words are added to.
  void AddDictionaryName(const std::string& name);
  bool OptionsShown() const { return m_optionsShown; }
  // The dialog's window while it shows, else 0.
  HWND Window() const { return m_hWnd; }
  // Whether the dialog is working through a step of the task (it then answers the task's
  // questions itself).
  bool InTaskStep() const { return m_inStep; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillDictionaryLists();
  void UseCustomDictionary();
  void ToggleOptions();
  void SelectAddTo(const std::string& name);
  void ResumeCheck();
  void EndWhenFinished();

  bool m_optionsShown = false;
  bool m_inStep = false;
  std::string m_addTo;  // the name selected in list 14
  CCreateDictionaryDialog m_create;
  dialogs::CPaneButtonHandler m_pane{kSpellingCommand};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[6];
};

// Builds the dialogs once and binds the Spelling dialog to the spelling command; Remove takes
// them back.
void InstallSpellingDialogs();
// Serves the dialog's side of the check in the tools' table the program's start installs.
void AddSpellingDialogCalls(tools::ToolUpcalls& calls);
void RemoveSpellingDialogs();
// The dialog while installed, else null.
CSpellingDialog* GetSpellingDialog();

}  // namespace spelling
