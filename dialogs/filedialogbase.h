// The base of the program's file dialogs: a modal dialog over a template that holds the
// file controls (the path display 10, directories 11, drives 12, the name field 13, files
// 14, types 15, the options button 16 and the drive space 21). It browses drives and
// directories, checks the typed name and, after OK, holds the fully qualified file in
// Path() for the subclass's OnDialogEnded. Each dialog keeps its last type and directory
// in its own section of the program's settings.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

enum : uint16_t {
  FILEDLG_PATH = 10,
  FILEDLG_DIRECTORIES = 11,
  FILEDLG_DRIVES = 12,
  FILEDLG_NAME = 13,
  FILEDLG_FILES = 14,
  FILEDLG_TYPES = 15,
  FILEDLG_OPTIONS = 16,
  // The items of the Options button's menu (28).
  FILEDLG_COPY = 17,
  FILEDLG_DELETE = 18,
  FILEDLG_RENAME = 19,
  FILEDLG_FIND = 20,
  FILEDLG_SPACE = 21,
};

// The messages of the name checks.
enum : uint16_t {
  MSG_CREATE_DIRECTORY = 28682,  // "Directory %s does not exist.  Create the directory?"
  MSG_CREATE_FAILED = 28683,     // "Couldn't create directory."
  MSG_INVALID_PATH = 28684,      // "Invalid path."
  MSG_INVALID_DRIVE = 28685,     // "Invalid drive."
  MSG_INVALID_FILENAME = 28686,  // "Invalid filename %s"
  MSG_FILE_NOT_FOUND = 28687,    // "File %s not found."
  MSG_OPEN_AS_DRAWING = 28714,   // "A file with that same filename is already open as a drawing."
};

// The shared values of every file dialog of a run.
// The directory a locked dialog opens in (the last chosen one); empty at start.
std::string& SharedLastDirectory();

class CFileDialogBase : public CQmModalDialog {
 public:
  // mode 1: the chosen file must exist; 0: it is going to be written.
  CFileDialogBase(uint16_t templateId, uint16_t menuId, int16_t mode);

  const std::string& Path() const { return m_path; }
  const std::string& Filter() const { return m_filter; }
  const std::string& Section() const { return m_section; }
  int16_t Mode() const { return m_mode; }
  // The options menu the dialog's button 16 drops (28, or 0 for none).
  uint16_t MenuId() const { return m_menuId; }

  int16_t OnInitDialog(HWND focus) override;
  // The dialog's handling of its controls; others go on to the router.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override { EndFileDialog(result == IDOK ? 1 : 0); }

  // 1 when the dialog may end with OK.
  int16_t CheckBeforeOk();
  // 1 when the name field names an acceptable file (Path() then holds it fully
  // qualified); 0 after the user was told and the lists refreshed.
  int16_t ValidateChosenPath();
  // Ends with OK (1) after the checks pass, or with Cancel (0). OK writes LastType and
  // LastDir.
  void EndFileDialog(int16_t ok);

 protected:
  // The checks of a file that is to be written, around them and within.
  virtual void EndFileChecks() {}
  virtual void BeginFileChecks() {}
  virtual bool IsFileOpenAsDrawing(const std::string&) { return false; }
  // Fills the type list and names the section; 0 when LastType is to be selected.
  virtual int16_t FillTypeList() { return 0; }
  // Just before the window ends (OK after its checks, or Cancel): what the subclass keeps
  // of its controls for OnDialogEnded.
  virtual void BeforeEnd() {}

  void SetSection(std::string section) { m_section = std::move(section); }
  // Adds string resource id to the type list.
  void AddTypeString(uint16_t stringId);
  int16_t SelectedTypeIndex() const;
  // The pattern of the selected type; the default pattern falls back to the first entry
  // when the selected one has wildcards in its extension.
  std::string SelectedTypePattern() const;
  std::string DefaultTypePattern() const;
  // Refills the lists on the current directory.
  void RefreshLists();
  // The path back into the field, focused.
  void RestoreField();
  std::string FieldText() const;

  std::string m_path;
  std::string m_filter;
  // Whether a type's pattern stands in parentheses in its entry; without, the pattern is
  // "*." and the entry's text up to its first blank (the translators' "EXT - description").
  bool m_typesInParentheses = true;

 private:
  // The controls' events all reach DispatchEvent through this target.
  class CMember : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 1; }
  };
  // The Options button: it drops the dialog's menu, whose Copy, Rename and Find wait.
  class COptionsButton : public CPopupMenuButton {
   public:
    explicit COptionsButton(uint16_t menuId) : CPopupMenuButton(menuId, POPUP_BELOW) {}
    void PreparePopup(HMENU popup) override;
  };
  void EnterPath(std::string path);
  // Options > Delete: the file the name field names, after its question; the lists refilled.
  void DeleteNamedFile();

  int16_t m_mode;
  uint16_t m_menuId;
  std::string m_section = "DefaultFileDialogs";
  CMember m_member;
  COptionsButton m_options;
  framework::EventMapEntry m_map[12];
};

}  // namespace dialogs
