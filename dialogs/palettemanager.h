// The Palette Manager (template 137): the program's palettes edited on a working copy that OK
// puts back (and Cancel drops): the current palette chosen, palettes made, renamed, deleted,
// merged, imported from and exported to palette files; colours named, added through the Color
// Picker, deleted, sorted and converted; and new colours mixed in a two-colour or a
// four-colour mixer. The palette file dialogs (templates 135 and 144) come with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/commandpanel.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kPaletteManagerTemplate = 137;
inline constexpr uint16_t kPaletteImportTemplate = 135;
inline constexpr uint16_t kPaletteExportTemplate = 144;

enum : uint16_t {
  PALMGR_CURRENT = 10,
  PALMGR_NEW = 11,
  PALMGR_RENAME = 12,
  PALMGR_PALETTES = 13,
  PALMGR_DELETE = 14,
  PALMGR_MERGE = 15,
  PALMGR_IMPORT = 16,
  PALMGR_EXPORT = 17,
  PALMGR_NAME = 21,
  PALMGR_APPLY_NAME = 22,
  PALMGR_NEW_COLOR = 23,
  PALMGR_COLORS = 25,
  PALMGR_DELETE_COLOR = 26,
  PALMGR_DESCRIPTION = 28,
  PALMGR_FOUR_COLOR = 30,
  PALMGR_MIX_MODE = 31,
  PALMGR_MIX_COUNT = 32,
  PALMGR_ADD_MIXED = 33,
  PALMGR_ADD_ALL_MIXED = 34,
  PALMGR_MIXER_PANEL = 100,
  PALMGR_SORT = 5120,
  PALMGR_MODEL = 5476,
  PALMGR_TWO_ENDS = 5632,  // 5632, 5633
  PALMGR_TWO_GRID = 5636,
  PALMGR_FOUR_CORNERS = 5888,  // 5888 to 5891
  PALMGR_FOUR_GRID = 5892,
};
// Commands of the sort popup (menu 33) and of the model popup (menu 41).
enum : uint16_t {
  PALSORT_ON = 5121,
  PALSORT_OFF = 5122,
  PALSORT_DESCENDING = 5123,
  PALSORT_ASCENDING = 5124,
  PALSORT_PRIMARY = 5130,    // 5130 to 5140: red, green, blue, hue, lightness, saturation,
  PALSORT_SECONDARY = 5150,  // cyan, magenta, yellow, black, name; the secondary and tertiary
  PALSORT_TERTIARY = 5170,   // keys also 11 for no key
  PALMODEL_RGB = 5376,
  PALMODEL_CMYK = 5377,
  PALMODEL_HLS = 5378,
};

// One mixer: a grid of rows x columns colours made between its four corner colours.
struct PaletteMixer {
  std::unique_ptr<imaging::PaletteRecord> grid;
  int16_t mixMode = 1;  // 1 RGB, 0 HLS
  int16_t rows = 1;
  int16_t columns = 8;
};
// The cells of the grid interpolated, row by row between the left and right edges, from the
// corners (entries 0, columns - 1, (rows - 1) x columns, rows x columns - 1) in RGB or HLS.
void FillMixerGrid(PaletteMixer& mixer);
// A new grid of rows x columns with the corners kept (a new mixer: black, red, blue and
// magenta), filled; false when memory runs out (the mixer unchanged).
bool SetMixerSize(PaletteMixer& mixer, int16_t rows, int16_t columns);
// Corner 0 to 3 (top left, top right, bottom left, bottom right) of the grid.
uint32_t MixerCornerIndex(const PaletteMixer& mixer, int corner);

// The palettes at the indices (any order) taken out of the set; the current palette stays
// current (its index moves down for each palette before it) unless it is itself taken out.
void DeletePalettes(imaging::CColorPalette& set, std::vector<uint16_t> indices);
// Whether the palette's name has the extension of the version-4 form, compared without
// regard to case ("x.pl4" is written in version 4 too).
bool WritesVersion4(const std::string& fileName);

// Import Palette (135) and Export Palette (144), each with the file menu (28). Import's Find
// File (177) adds the files chosen there to those to import and ends Import Palette; Export's
// (176) picks the one file to write, as if it had been typed.
class CPaletteFileDialog : public CFileDialogBase {
 public:
  explicit CPaletteFileDialog(bool import);
  bool ReplaceChosen() const { return m_replace; }
  // The files an import chose, fully qualified: every file selected in its list (in the
  // list's order), or the one its name field names.
  const std::vector<std::string>& Paths() const { return m_paths; }
  // The files Find File chose are added to those to import.
  void AppendPaletteFilesToImport(const std::vector<std::string>& paths);
  // The files to import after a run that ended with the code: the files chosen on OK first,
  // then those Find File added; none after Cancel without a Find.
  std::vector<std::string> FilesToImport(int16_t endCode) const;

 protected:
  int16_t FillTypeList() override;
  void BeforeEnd() override;
  bool TakeFoundFile(const std::string& path) override;

 private:
  class CFindPaletteFiles : public CFileListDialog {
   public:
    explicit CFindPaletteFiles(CPaletteFileDialog& owner)
        : CFileListDialog(kFindImportTemplate, true), m_owner(owner) {}

   protected:
    int16_t ApplyChosenFiles(HWND) override {
      if (ChosenFiles().empty()) return 0;
      m_owner.AppendPaletteFilesToImport(ChosenFiles());
      return 1;
    }

   private:
    CPaletteFileDialog& m_owner;
  };

  bool m_import;
  bool m_replace = false;
  std::vector<std::string> m_paths;
  std::vector<std::string> m_found;
  CFindPaletteFiles m_findImport{*this};
  CFileListDialog m_findExport{kFindExportTemplate, false};
};

class CPaletteManagerDialog : public CQmModalDialog {
 public:
  CPaletteManagerDialog();
  ~CPaletteManagerDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The working copy (null when it could not be made).
  imaging::CColorPalette* Working() { return m_working.get(); }
  PaletteMixer& Mixer(bool four) { return four ? m_four : m_two; }
  bool ShowsFourColors() const { return m_showFour; }

  void RefreshButtons();
  void HandleSortCommand(uint16_t command);
  // The sort popup (menu 33) as the settings stand: the sorting item, the direction and each
  // key submenu's key checked; the direction and the key submenus grey while sorting is off;
  // in the secondary submenu the primary key greyed, in the tertiary the primary and the
  // secondary, so that no key is chosen twice.
  void UpdateSortMenu(HMENU popup) const;
  void HandleModelCommand(uint16_t command);
  // Exports the working set to the file (version 4 for a ".PL4" name in any case).
  bool SavePaletteCommand(const std::string& fileName);
  void SetMixerCorner(bool four, int corner);

 private:
  class CSortButton : public CPopupMenuButton {
   public:
    explicit CSortButton(CPaletteManagerDialog& owner)
        : CPopupMenuButton(33, POPUP_BELOW), m_owner(owner) {}
    void PreparePopup(HMENU popup) override { m_owner.UpdateSortMenu(popup); }

   private:
    CPaletteManagerDialog& m_owner;
  };
  class CModelButton : public CPopupMenuButton {
   public:
    explicit CModelButton(CPaletteManagerDialog& owner)
        : CPopupMenuButton(41, POPUP_BELOW), m_owner(owner) {}
    void PreparePopup(HMENU popup) override;

   private:
    CPaletteManagerDialog& m_owner;
  };

  HWND Item(uint16_t id) const { return GetDlgItem(m_hWnd, id); }
  imaging::PaletteRecord* Current();
  // Makes the master palette changeable (a copy through the question); false when refused.
  bool UnlockCurrent();
  void FillLists();
  void FillColors();
  void ShowCurrentColor();
  void ApplyName();
  std::vector<uint16_t> SelectedPalettes() const;
  std::vector<uint16_t> SelectedColors() const;
  void ResortCurrentPalette();
  void ShowMixers();
  void AddMixed(bool all);
  void Import();
  void Relayout();

  std::unique_ptr<imaging::CColorPalette> m_working;
  bool m_sortOn = false;
  bool m_descending = false;
  int16_t m_keys[3] = {imaging::SORTKEY_RED, imaging::SORTKEY_NONE, imaging::SORTKEY_NONE};
  PaletteMixer m_two;
  PaletteMixer m_four;
  bool m_showFour = false;
  bool m_panelShown = true;
  bool m_ready = false;
  CSortButton m_sort{*this};
  CModelButton m_model{*this};
  // The Toolbox button (9): the Palette Manager's command in the toolbox.
  CPaneButtonHandler m_toolbox{44};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[7];
};

// Runs the Palette Manager on the program's palettes.
void RunPaletteManager(HWND owner);
// The dialog of the run in progress, null while none runs.
CPaletteManagerDialog* GetPaletteManagerDialog();

}  // namespace dialogs
