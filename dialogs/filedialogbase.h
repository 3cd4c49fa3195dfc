// The base of the program's file dialogs: a modal dialog over a template that holds the
// file controls (the path display 10, directories 11, drives 12, the name field 13, files
// 14, types 15, the options button 16 and the drive space 21). It browses drives and
// directories, checks the typed name and, after OK, holds the fully qualified file in
// Path() for the subclass's OnDialogEnded. Each dialog keeps its last type and directory
// in its own section of the program's settings.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/commandpanel.h"
#include "dialogs/pathlistmembers.h"
#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

class CFileListDialog;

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
  FILEDLG_HELP = 8,
  FILEDLG_TOOLBOX = 9,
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

// What the program's file dialogs and the clip-art catalog's share: a modal dialog over a
// template of the file controls, the chosen path and the filter, the directory and drive
// lists, the name field, the lists filled on the current directory, the Copy, Delete and
// Rename dialogs of the options menu, and the end that lets the lists' glyphs go.
class CFileBrowsingDialog : public CQmModalDialog {
 public:
  const std::string& Path() const { return m_path; }
  const std::string& Filter() const { return m_filter; }
  int16_t Mode() const { return m_mode; }

  // What both kinds answer alike: OK and Cancel end the dialog (EndWith), a double click in the
  // directories enters the one chosen (EnterDirectory), Copy, Delete and Rename run
  // (RunFileCommand); other events go on to the router.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

 protected:
  virtual void EndWith(int16_t ok) = 0;
  virtual void EnterDirectory(const std::string& directory) = 0;
  virtual void RunFileCommand(uint16_t command) = 0;

  // mode 1: the chosen file must exist; 0: it is going to be written.
  CFileBrowsingDialog(uint16_t templateId, const framework::EventMapEntry* map, uint16_t anchor,
                      int16_t mode)
      : CQmModalDialog(templateId, map, anchor, 0), m_mode(mode) {}

  std::string FieldText() const;
  // The text of an entry of the type list (of the selected one), empty for none or one too
  // long to read.
  std::string TypeEntryText(LRESULT index) const;
  std::string SelectedTypeText() const;
  // The text of an entry of the file list, empty for none or one too long to read.
  std::string FileListText(LRESULT index) const;
  // The drive space (shown or not), directories and files of the current directory.
  void RefreshLists(bool showSpace);
  // The drive list filled and the dialog on the start directory with the filter (the Windows
  // directory when the start cannot be entered): the lists refilled and the path in the name
  // field, limited to a path's length.
  void OpenAt(const std::string& start, bool showSpace);
  // Copy (FILEDLG_COPY), Delete or Rename over the owner, on the directory and name given, run
  // once; then the file list filled again.
  void RunFileOperation(uint16_t command, HWND owner, const std::string& directory,
                        const std::string& name);
  // The window ends with the result; the lists' glyphs go first.
  void EndBrowsing(int result);

  // The controls' events all reach DispatchEvent through this target.
  class CMember : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 1; }
  };
  CMember m_member;
  CPathListMember m_directoryList{CPathListMember::DIRECTORIES};
  CPathListMember m_driveList{CPathListMember::DRIVES};
  std::string m_path;
  std::string m_filter;

 private:
  int16_t m_mode;
};

// The shared values of every file dialog of a run.
// The directory a locked dialog opens in (the last chosen one); empty at start.
std::string& SharedLastDirectory();

class CFileDialogBase : public CFileBrowsingDialog {
 public:
  // mode 1: the chosen file must exist; 0: it is going to be written. paneCommand: the
  // command whose toolbox pane the Toolbox button (9) puts on and takes off (0: none).
  CFileDialogBase(uint16_t templateId, uint16_t menuId, int16_t mode, uint16_t paneCommand = 0);

  const std::string& Section() const { return m_section; }
  // The options menu the dialog's button 16 drops (28, or 0 for none).
  uint16_t MenuId() const { return m_menuId; }
  // The Find File dialog the options menu's Find runs (null: Find stays grey).
  void SetFindDialog(CFileListDialog* find) { m_find = find; }
  CFileListDialog* FindDialog() const { return m_find; }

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
  // After a Find whose owner's operation succeeded: the dialog ends with 0 unless it stays
  // open for more (Print Multiple Files).
  virtual bool EndsAfterFind() const { return true; }
  // A dialog whose Find only picks its file takes the first chosen file as if it had been
  // typed and ends through its own checks: true when it took it.
  virtual bool TakeFoundFile(const std::string&) { return false; }
  // The file typed into the name field and OK pressed: the checks of OK, then the end.
  void AcceptFoundFile(const std::string& path);
  void EndWith(int16_t ok) override { EndFileDialog(ok); }
  void EnterDirectory(const std::string& directory) override { EnterPath(directory); }
  void RunFileCommand(uint16_t command) override { RunFileOperation(command); }

  // A further control (or caption button) of the subclass whose events reach DispatchEvent;
  // for its constructor, at most four.
  void AddControlEvent(uint16_t id);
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
  // The directory the path display shows.
  std::string PathDisplayText() const;

  // Whether a type's pattern stands in parentheses in its entry; without, the pattern is
  // "*." and the entry's text up to its first blank (the translators' "EXT - description").
  bool m_typesInParentheses = true;

 private:
  // The Options button: it drops the dialog's menu; Find is grey without a Find File dialog.
  class COptionsButton : public CPopupMenuButton {
   public:
    COptionsButton(uint16_t menuId, CFileDialogBase& dialog)
        : CPopupMenuButton(menuId, POPUP_BELOW), m_dialog(dialog) {}
    void PreparePopup(HMENU popup) override;

   private:
    CFileDialogBase& m_dialog;
  };
  void EnterPath(std::string path);
  // Options > Copy, Delete or Rename: the dialog on the path display's directory and the
  // name field's text, run once; then the file list refilled.
  void RunFileOperation(uint16_t command);
  // Options > Find: the Find File dialog on the same; its success ends this dialog.
  void RunFind();

  uint16_t m_menuId;
  std::string m_section = "DefaultFileDialogs";
  COptionsButton m_options;
  CPaneButtonHandler m_pane;
  CFileListDialog* m_find = nullptr;
  framework::EventMapEntry m_map[21];
  // Where the Help button's entry stands in the map.
  uint16_t m_helpEntry = 0;
  uint16_t m_mapCount = 0;
};

}  // namespace dialogs
