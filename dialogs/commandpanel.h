// The toolbox: the main window's panel of command panes. Each pane is a
// one-button sub-dialog from its own template, standing for one command of the
// main frame's event map. Panes fill the main area (container 12345) from the
// top; the first one that does not fit, and every one after it, goes to the
// overflow area (container 12346), whose window shows only while it holds
// panes. The set of open panes lives in entry 103 of the profile's list 100
// (property 1001 the count, 1002 + i the pane table row of pane i) and is
// written at every change, so that the toolbox survives the run.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/eventtarget.h"
#include "win/windows.h"

namespace nativefile {
class CProfileDocument;
}

namespace dialogs {

// One row of the pane table: the command, its pane's template (type 256), a
// word the panel does not read, and 0.
struct PaneRow {
  uint16_t command;
  uint16_t templateId;
  uint16_t extra;
  uint16_t zero;
};

inline constexpr int16_t kPaneRowCount = 117;
// The last row: a space between panes, which may stand more than once.
inline constexpr uint16_t kSpacePaneCommand = 3079;
inline constexpr uint16_t kMainPaneArea = 12345;
inline constexpr uint16_t kOverflowPaneArea = 12346;
// The windows of the two areas in the main window's template.
inline constexpr uint16_t kMainPaneWindow = 12343;
inline constexpr uint16_t kOverflowPaneWindow = 12344;
// Where the open panes are kept.
inline constexpr uint16_t kPanelSection = 100;
inline constexpr uint16_t kPanelEntry = 103;
inline constexpr uint16_t kPanelCountKey = 1001;
inline constexpr uint16_t kPanelFirstRowKey = 1002;

// The row at an index (clamped to the table).
PaneRow PaneTableRow(int16_t row);
// The first row of the command, -1 when it has none.
int16_t FindPaneRow(uint16_t command);
// The string of a row's name: 2048 + the template id's low byte; 0 for the
// space row, which has no name. Show Ruler Position, whose template would give
// 2157, the separation command's name, has 2165 of its own.
uint16_t PaneNameString(int16_t row);

// The stored pane list of entry 103: the rows that can be read, in order.
// A count below 0 reads as 0 and one above the table's size as the table's
// size; rows outside the table, and a second occurrence of a row other than
// the space, are dropped.
std::vector<int16_t> ReadStoredPanes(nativefile::CProfileDocument& profile);
// Writes the list: the count, each row, and removes the rows stored beyond it.
void WriteStoredPanes(const std::vector<int16_t>& rows, nativefile::CProfileDocument& profile);

class CCommandPanel {
 public:
  // The main window, and the router whose map answers for the panes'
  // commands (the main frame).
  CCommandPanel(HWND mainWindow, framework::CEventRouter& router);
  ~CCommandPanel();
  CCommandPanel(const CCommandPanel&) = delete;
  CCommandPanel& operator=(const CCommandPanel&) = delete;

  // Whether a main window's template has the two areas' windows.
  static bool HasAreas(HWND mainWindow);

  // Adds the command's pane at the end; 117 when the command has no row, else
  // its position.
  int16_t OpenPanelPane(uint16_t command);
  // Removes it; -1 when it is not open, else LayoutPanelPanes's answer.
  int16_t ClosePanelPane(uint16_t command);
  // The position of the command's first pane, -1 when none is open.
  int16_t FindOpenPane(uint16_t command) const;
  // Spreads the open panes over the two areas again; 0.
  int16_t LayoutPanelPanes();
  // Rebuilds the panel from the profile unless it already shows the stored
  // list; nothing until the panel is ready.
  void RestorePanelPanes();
  void SaveOpenPanes();
  // Each pane enabled by its command's EVT_QUERY, and pressed by its
  // EVT_QUERY_CHECKED.
  void RefreshPanelPaneStates();
  // The main window's WM_SIZE: the first one that is not a minimisation makes
  // the panel ready and restores it, later ones lay it out again.
  void OnMainWindowSize(WPARAM type, int16_t cx, int16_t cy);

  const std::vector<int16_t>& OpenPanes() const { return m_open; }
  // The window of the pane at a position (0 when it could not be made).
  HWND PaneWindow(size_t position) const;
  int16_t OverflowIndex() const { return m_overflow; }
  bool IsReady() const { return m_ready; }
  HWND MainAreaWindow() const;
  HWND OverflowWindow() const;

 private:
  // Makes the pane of a row in an area: its window, 0 when it failed.
  HWND CreatePane(int16_t row, uint16_t area);
  // A pane made in an area: its state from the map, then shown.
  void ShowPane(HWND pane, uint16_t command);
  // Makes the window of the last open pane: in the main area while the pane fits there; the
  // first that does not fit, and every pane after it, in the overflow window. Its window, 0
  // when it failed.
  HWND PlaceLastPane();
  void DestroyPane(size_t position);
  void ResizeMain();
  // The bottom of the main area in screen coordinates.
  int32_t MainAreaBottom() const;
  int32_t MainAreaTop() const;
  void ShowOverflow();
  void Finish();

  HWND m_main;
  framework::CEventRouter& m_router;
  std::vector<int16_t> m_open;
  std::vector<HWND> m_windows;
  int16_t m_overflow = -1;
  bool m_ready = false;
};

// A window built from a template laid out again over its present rectangle,
// after items came or went. A maximised window keeps its size, and its items
// take its client area.
void RelayoutWindow(HWND window);

// The program's panel, null while the main window has none.
CCommandPanel* GetCommandPanel();
void SetCommandPanel(CCommandPanel* panel);

// The pane button of a dialog: it puts its command's pane onto the toolbox or
// takes it off, and shows whether the pane is there.
class CPaneButtonHandler : public framework::CEventTarget {
 public:
  explicit CPaneButtonHandler(uint16_t command) : m_command(command) {}

  // EVT_EXECUTE toggles the pane and sends the button WM_USER+1 with the new
  // state (1 open), answering 1; EVT_ATTACH sends the button the present
  // state and answers 0; every other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  uint16_t Command() const { return m_command; }

 private:
  uint16_t m_command;
};

}  // namespace dialogs
