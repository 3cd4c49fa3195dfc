// ClipArt Search (template 25604): a keyword searched in one subject or all of them, in
// file names, symbol names and keywords; what is found becomes the Search Results subject of
// the catalog window. Controls are tied to bits of the catalog's control mask: a set bit
// disables them, and with 0x1000 also hides them.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

class CCatalogWindow;

enum : uint16_t {
  SEARCHDLG_TEMPLATE = 25604,
  SEARCHDLG_KEYWORD = 27137,
  SEARCHDLG_SUBJECTS = 27138,
  SEARCHDLG_PARTIAL = 27139,
  SEARCHDLG_COMPLETE = 27140,
  SEARCHDLG_MEDIA = 27141,
  SEARCHDLG_SEARCH = 27142,
  SEARCHDLG_SUBJECT_LABEL = 27143,
  SEARCHDLG_MEDIA_LABEL = 27144,
  SEARCHDLG_CATALOG_LABEL = 27145,
  SEARCHDLG_SUBJECT_FRAME = 27146,
  SEARCHDLG_MEDIA_FRAME = 27147,
  SEARCHDLG_CATALOG_FRAME = 27148,
  SEARCHDLG_LOCATIONS = 27149,
  SEARCHDLG_CANCEL = 25857,
};
inline constexpr uint16_t kNoMatchesMessage = 20503;
inline constexpr int16_t kKeywordLimit = 79;

// Enables, disables or hides the controls tied to mask bits (see the header's note).
struct MaskedControl {
  uint16_t id;
  uint16_t bit;
};
void ApplyControlMask(HWND dialog, uint16_t mask, const MaskedControl* controls, size_t count);

// The Help button of the catalog's dialogs: the dialog's topic in the program's help.
inline constexpr uint16_t kCatalogHelpButton = 8;
int16_t CatalogHelpButton(HWND dialog, uint16_t code);

class CSearchDialog : public dialogs::CQmModalDialog {
 public:
  explicit CSearchDialog(CCatalogWindow& window);
  // Runs the dialog; the end code (OK when something was found).
  int16_t Run();
  int16_t OnInitDialog(HWND focus) override;
  void InitSearchDialog();
  // Searches; true when something was found (the dialog then ends).
  bool ExecuteSearch();

 protected:
  // WM_DESTROY: the borrowed lists go back to the window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The dialog's events; 1 when handled.
  int16_t SearchDialogEvent(uint16_t id, uint16_t code);

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CSearchDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CSearchDialog& dialog;
  };
  void FillSubjects();
  CCatalogWindow& m_window;
  HWND m_windowLocations = 0;
  HWND m_windowSubjects = 0;
  bool m_borrowed = false;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
  std::string m_keyword;
  bool m_complete = false;
};

}  // namespace catalog
