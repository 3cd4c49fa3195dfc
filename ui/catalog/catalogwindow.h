// The catalog window: a floating window (template 1011, menu 1004) that shows the items of
// one subject of the open catalog as a grid of cells (the button view) or as a list of lines
// (the file view), with every catalog command in its Options menu. A double click, or a drag
// out of the window, puts the item into the active drawing through the catalog manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalogdata.h"
#include "catalog/catalogitem.h"
#include "catalog/itemmeasure.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "ui/catalog/subjectnamedialog.h"

namespace catalog {

class CMediaCatalogManager;
struct CCatalogStateProps;
struct CCatalogSelectionProps;

// Controls and commands of the window.
enum : uint16_t {
  CATWND_LOCATIONS = 12,
  CATWND_SUBJECTS = 13,
  CATWND_CELLS = 26371,
  CATWND_LINES = 26374,
  CATCMD_RECENT_FIRST = 10000,  // Current1 .. Current8: 10000 .. 10007
  CATCMD_LOCATION_FIRST = 8888,
  CATCMD_PREVIEW = 25858,
  CATCMD_SEARCH = 25860,
  CATCMD_DESCRIPTION = 25862,
  CATCMD_ADD_FILE = 25863,
  CATCMD_PREFERENCES = 25864,
  CATCMD_SWITCH_VIEW = 26370,
  CATCMD_REMOVE_FILE = 26385,
  CATCMD_ADD_SUBJECT = 26386,
  CATCMD_REMOVE_SUBJECT = 26387,
  CATCMD_RENAME_SUBJECT = 26388,
  CATCMD_THUMBNAILS = 26389,
  CATCMD_SMALL_CELLS = 28417,
  CATCMD_LARGE_CELLS = 28419,
  CATCMD_MORE_SUBJECTS = 28420,
  CATCMD_FILE_TYPE_FIRST = 28421,  // + file type; 28421 all pictures
  CATCMD_FILE_TYPE_LAST = 28433,
  CATCMD_LOCATION_PLACEHOLDER = 28436,
  CATCMD_SEARCH_RESULTS = 28437,
  CATCMD_CLOSE = 28438,
};

inline constexpr int16_t kLargeCell = 75;
inline constexpr int16_t kSmallCell = 38;
inline constexpr int16_t kLargePreview = 58;
inline constexpr int16_t kSmallPreview = 29;
inline constexpr int16_t kLabelWidth = 70;
inline constexpr int16_t kLabelHeight = 12;
inline constexpr uint16_t kLargeIconFirst = 10001;
inline constexpr uint16_t kSmallIconStrip = 10010;

class CCatalogWindow : public dialogs::CQmModelessDialog {
 public:
  CCatalogWindow(CMediaCatalogManager& manager, CCatalogStateProps& state,
                 CCatalogSelectionProps& selection);
  ~CCatalogWindow() override;

  // The window object as a command: see CatalogCommandHandleEvent.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Every code but EVT_EXECUTE answers 1. EVT_EXECUTE goes to the window's commands while the
  // window is there, else it makes and shows the window with critical-error boxes off; a
  // command that comes while one runs answers 0.
  int16_t CatalogCommandHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender);
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return &m_viewListener; }

  // --- set-up ------------------------------------------------------------------------
  void InitCatalogWindow();
  // A window placed where it was last (placement found) is brought wholly onto the screen.
  void BringOntoScreen();
  void BuildCatalogMenu();
  void UpdateCatalogMenu();
  void ReopenCatalog();
  void OpenCatalogAtLocation();
  // The [Subjects] pairs of the catalog file, lines of any length, CR and LF stripped.
  static std::vector<std::pair<std::string, std::string>> ReadSubjectsSection(
      const std::string& path);
  void LoadSubjectList();
  void FillLocationList();
  int16_t FillSubjectList(bool withAll, bool withSearch, int16_t index);
  // The location and subject lists are the window's hidden combo boxes 12 and 13, or a
  // dialog's combo boxes while the dialog borrows them: attaching one (0 gives the window's
  // own back) fills it and answers the one it served before.
  HWND AttachLocationList(HWND list);
  HWND AttachSubjectList(HWND list, bool withAll, bool withSearch, int16_t index);
  HWND LocationList() const;
  HWND SubjectList() const;
  // A choice in the location list (another catalog opened) or the subject list (that subject
  // shown); 1 when the control is one of them.
  int16_t HandleCatalogListEvent(HWND control, uint16_t code);

  // --- subjects and items ------------------------------------------------------------
  bool SelectSubject(int16_t index);
  void ShowSubject(int16_t index, bool selectInList);
  void RefreshItems();
  void SwitchView(bool fileView);
  void SetCellSize(bool large, bool redraw);
  void SetThumbnails(bool on);
  bool UpdateSelection();
  bool InsertSelectedItem();
  void SelectCatalogLocation(int16_t location);
  // The recent subject i (1 to 8) chosen from the menu.
  void ChooseRecentSubject(int16_t i);
  // Bring a subject chosen by name first in the recent list.
  void BringSubjectFirst(const std::string& name);
  void RemoveFileWithQuestion();
  // The Description dialog in adding mode over new files for the current subject (the Add
  // File dialogs end in it); the dialog's end code.
  int16_t DescribeFiles(const std::vector<std::string>& paths);
  void RemoveCurrentSubject();
  // Add Subject (rename false) and Rename Subject: the name asked for with Enter Subject Name.
  void AddOrRenameSubject(bool rename);
  void ToggleThumbnails();

  // --- drawing -----------------------------------------------------------------------
  void DrawItemCell(const DRAWITEMSTRUCT& draw, bool large, CatalogItem& item);
  void DrawItemLine(const DRAWITEMSTRUCT& draw, CatalogItem& item);
  static void DrawLargeIcon(HDC dc, const RECT& square, const CatalogItem& item);
  static void DrawSmallIcon(HDC dc, POINT at, int16_t fileType);
  static void DrawItemLabel(HDC dc, const RECT& box, bool cutToFit, UINT format,
                            const std::string& text);

  // --- state -------------------------------------------------------------------------
  CatalogData& Catalog() { return m_catalog; }
  CCatalogStateProps& State() { return m_state; }
  CMediaCatalogManager& Manager() { return m_manager; }
  foundation::CatalogSettingsFile& Settings();
  // Runs ClipArt Preferences; after Save the recent subjects and the Catalog menu are built
  // again. Whether it was saved.
  bool RunPreferences();
  // After a search that found something: the Search Results subject shown.
  void ShowSearchResults();
  CatalogItem* SelectedItem();
  const std::vector<std::unique_ptr<CatalogItem>>& Items() const { return m_items; }
  bool FileView() const { return m_fileView; }
  bool Thumbnails() const { return m_thumbnails; }
  bool LargeCells() const { return m_largeCells; }
  bool CatalogAvailable() const { return m_catalogAvailable; }
  bool DragStarted() const { return m_dragStarted; }
  HMENU Menu() const { return m_menu; }

 protected:
  // Closing from the system menu or Alt+F4 closes the window (Escape only ends a drag); the
  // views follow the window's size; the menu is brought up to date as it opens.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CCatalogWindow& w) : window(w) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CCatalogWindow& window;
  };
  struct ViewListener : foundation::CStateListener {
    explicit ViewListener(CCatalogWindow& w) : window(w) {}
    void OnChange(foundation::CStateContext* context) override;
    CCatalogWindow& window;
  };

  int16_t RunCatalogCommand(uint16_t id, uint16_t code);
  void WriteState();
  void LayOutViews();
  void SetRecentMenuItem(int16_t i, const std::string& text);
  HMENU SubjectsMenu() const;
  HMENU PopupByItem(uint16_t firstId) const;

  CSubjectNameDialog m_nameDialog;
  CMediaCatalogManager& m_manager;
  CCatalogStateProps& m_state;
  CCatalogSelectionProps& m_selection;
  Commands m_commands{*this};
  ViewListener m_viewListener{*this};
  framework::EventMapEntry m_map[2];
  bool m_busy = false;
  bool m_running = false;
  bool m_stateSaved = false;
  bool m_fileView = false;
  bool m_thumbnails = false;
  bool m_searchResults = false;
  bool m_dragStarted = false;
  bool m_catalogAvailable = false;
  bool m_largeCells = true;
  bool m_drawing = false;
  // The rows of the file view: the list's width, taken once per opening, and 18 pixels.
  CCatalogItemMeasure m_lineMeasure;
  HMENU m_menu = 0;
  HWND m_locationList = 0;
  HWND m_subjectList = 0;
  CatalogData m_catalog;
  std::vector<std::unique_ptr<CatalogItem>> m_items;
};

}  // namespace catalog
