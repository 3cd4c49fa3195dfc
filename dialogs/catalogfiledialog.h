// The base of the clip-art catalog's file dialogs. It browses like the program's file dialogs
// (the path display 10, directories 11, drives 12, the name field 13 when the template has
// one, files 14, types 15, the file menu button 16 and the drive space 21) but remembers no
// settings and shows no messages of its own: the catalog gives the start directory and fills
// the type list, names it cannot accept are refused silently, and a double click in the file
// list does not end the dialog. The directory the user browses to is kept in one text shared
// with the catalog (CatalogDirectoryText), which the catalog stores between runs.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/filedialogbase.h"
#include "dialogs/popupmenubutton.h"
#include "framework/eventmap.h"

namespace dialogs {

// The directory last browsed to in a catalog file dialog.
std::string& CatalogDirectoryText();

class CCatalogFileDialog : public CFileBrowsingDialog {
 public:
  // mode 1: the chosen file must exist; 0: it must not exist yet. menuId: the menu the file
  // button 16 drops (0 for none).
  CCatalogFileDialog(uint16_t templateId, uint16_t menuId, int16_t mode);

  // Where the dialog starts: a directory, or a path with a pattern.
  void SetStartPath(std::string path) { m_path = std::move(path); }

  int16_t OnInitDialog(HWND focus) override;
  // The browsing controls; other events go on to the router.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override { EndCatalogFileDialog(result == IDOK ? 1 : 0); }

  // 1 when the dialog may end with OK.
  int16_t CheckBeforeOk();
  // 1 when the name field names an acceptable file (Path() then holds it fully qualified);
  // 0, silently, otherwise: the lists are refreshed and the field focused again.
  int16_t ValidateChosenPath();
  // OK (1) after the checks pass, or Cancel (0).
  void EndCatalogFileDialog(int16_t ok);

 protected:
  // Fills the type list; given the start path, which it may change.
  virtual void FillTypeList(std::string& startPath) { (void)startPath; }
  // The pattern of the selected type (the text between "(" and ")" of its entry).
  virtual std::string SelectedTypePattern() const;
  // The file list refilled for the selected type.
  void ApplySelectedType();
  // The drive space, directories and files of the current directory.
  void RefreshLists();
  // After Copy, Delete or Rename refilled the file list. Nothing by default.
  virtual void OnFilesChanged() {}

 private:
  // The file menu: Copy, Delete and Rename run the file dialogs' own; Find is the subclass's.
  class CFileMenuButton : public CPopupMenuButton {
   public:
    explicit CFileMenuButton(uint16_t menuId) : CPopupMenuButton(menuId, POPUP_BELOW) {}
    void PreparePopup(HMENU popup) override;
  };
  void EndWith(int16_t ok) override { EndCatalogFileDialog(ok); }
  void EnterDirectory(const std::string& directory) override;
  void RunFileCommand(uint16_t command) override { RunFileOperation(command); }
  void RememberDirectory();
  // Copy, Delete or Rename of the chosen file (the name field's, else the first selected
  // file, else the filter); the file list is filled again afterwards.
  void RunFileOperation(uint16_t command);
  std::string ChosenSourceName() const;

  CFileMenuButton m_fileMenu;
  framework::EventMapEntry m_map[6];
};

}  // namespace dialogs
