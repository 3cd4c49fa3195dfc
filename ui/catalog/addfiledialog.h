// Add File (template 25607): picture, sound and movie files picked from the disk and
// catalogued into a subject of the open catalog, together with the named symbols of drawings.
// "Add..." describes each chosen file in the Description dialog; "Quick Add..." catalogues them
// all at once into the subject chosen in Add Selected Files (template 1005), whose progress bar
// follows the run and whose Cancel (or Escape) stops it after the current file. The file
// button's Find... runs Find File, whose files go to Add Selected Files as well.
//
// The dialog is built in layers: the catalog file dialog base (browsing), the catalog's media
// file dialog (media type and file-type lists, its own selection package) and Add File itself
// (the selected files, the target catalog list borrowed from the catalog window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/catalogfiledialog.h"
#include "framework/eventmap.h"
#include "ui/catalog/catalogmanager.h"

namespace catalog {

class CCatalogWindow;

enum : uint16_t {
  ADDFILE_TEMPLATE = 25607,
  ADDFILE_MENU = 1002,
  ADDFILE_MEDIA = 27393,
  ADDFILE_MEDIA_LABEL = 27394,
  ADDFILE_TYPES_LABEL = 27395,
  ADDFILE_TYPES_FRAME = 27396,
  ADDFILE_MEDIA_FRAME = 27397,
  ADDFILE_TARGET_LABEL = 27905,
  ADDFILE_QUICK_ADD = 27906,
  ADDFILE_TARGET_FRAME = 27907,
  ADDFILE_ADD = 27908,
  ADDFILE_LOCATIONS = 27909,
  ADDSEL_TEMPLATE = 1005,
  ADDSEL_FILE_NAME = 11,
  ADDSEL_PROGRESS = 12,
  ADDSEL_SUBJECTS = 13,
  // Find File of the file menu: the program's find-file dialog over this template.
  FINDDLG_TEMPLATE = 1010,
};

// The entries of a file-type list: the media type's "all" entry (type 0 without a media
// type), then every file type of the media type, a device ("+CD") by its description alone
// and left out with withoutDevices, a file type as "Description (*.EXT)"; the type number as
// item data. The entry of fileType is selected, else the first.
void FillFileTypeList(HWND list, int16_t mediaType, int16_t fileType, bool withoutDevices);
// The text of one entry ("Digitized Sound (*.WAV)", "CD Audio (device)").
std::string FileTypeEntryText(int16_t fileType, int16_t mediaType);
// Device types (15 CD audio, 19 video disk) name no file.
inline bool IsDeviceFileType(int16_t fileType) {
  return fileType == 15 || fileType == 19;
}

// The catalog's file dialog: the media type list and the file-type list over the browsing.
class CCatalogMediaFileDialog : public dialogs::CCatalogFileDialog {
 public:
  CCatalogMediaFileDialog(uint16_t templateId, CCatalogWindow& window);

  // The file-type and media type lists after the browsing; 1 when handled.
  int16_t CatalogFileDialogEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventTarget* target);
  // The type in force (the selected entry's, or the typed name's) decides whether the file
  // controls can be used, and the dialog's selection package is written from it.
  void UpdateFileTypeControls();
  const CCatalogSelectionProps& Selection() const { return m_selection; }
  int16_t MediaType() const { return m_mediaType; }
  int16_t SelectedFileType() const;

 protected:
  void FillTypeList(std::string& startPath) override;
  // A device entry lists no files.
  std::string SelectedTypePattern() const override;
  // The first file selected in the file list, or the name field's; empty for none.
  std::string ChosenFileName() const;

  CCatalogWindow& m_window;
  CCatalogSelectionProps m_selection;
  int16_t m_mediaType = 0;
};

class CAddFileDialog;

// Add Selected Files (template 1005): the target subject, then the run with its progress.
class CAddSelectedFilesDialog : public dialogs::CQmModalDialog {
 public:
  CAddSelectedFilesDialog(CAddFileDialog& owner, CCatalogWindow& window);
  // Runs the dialog for the paths (none: the Add File dialog's selected files); the end code.
  int16_t Run(std::vector<std::string> paths);
  int16_t OnInitDialog(HWND focus) override;
  // Catalogues the files into the chosen subject; the dialog then ends.
  void AddFiles();
  bool Running() const { return m_running; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CAddSelectedFilesDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CAddSelectedFilesDialog& dialog;
  };
  static bool PollCancel(void* context);

  CAddFileDialog& m_owner;
  CCatalogWindow& m_window;
  std::vector<std::string> m_paths;
  HWND m_windowSubjects = 0;
  bool m_cancel = false;
  bool m_running = false;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
};

class CAddFileDialog : public CCatalogMediaFileDialog {
 public:
  explicit CAddFileDialog(CCatalogWindow& window);
  // Runs the dialog; the end code.
  int16_t Run();

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  int16_t AddFileDialogEvent(uint16_t id, uint16_t code, CWnd* control,
                             framework::CEventTarget* target);
  // Reads the file list's selection; Add and Quick Add are enabled only with one.
  void UpdateAddButtons();
  void ReadSelectedFiles();
  const std::vector<int16_t>& SelectedIndices() const { return m_selected; }
  // The full paths of the selected files, in list order.
  std::vector<std::string> SelectedPaths() const;
  // A file of the selection that has been catalogued leaves it.
  void DeselectFile(size_t selectionIndex);
  CAddSelectedFilesDialog& AddSelectedFiles() { return m_addSelected; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFilesChanged() override { UpdateAddButtons(); }

 private:
  void AddWithDescriptions();
  void FindFiles();

  std::vector<int16_t> m_selected;
  CAddSelectedFilesDialog m_addSelected{*this, m_window};
  HWND m_windowLocations = 0;
};

}  // namespace catalog
