// The status bar of the main window: one panel object behind the bar's two layouts (template
// 187, one line, and 188, two lines). It shows the selection's information texts (controls 257,
// 258 and the transformed marker 259, kept by the information listener), the current tool's
// mode (104) and the zoom (110), the coordinate fields with their unit labels (8192, 8448, 8704
// and 8960 before the values 8193, 8449, 8705 and 8961), and buttons for the line (100) and the
// fill (101) of the selection, snap points (103), snap to rulers (102), Zoom Page (111), Zoom In
// (112), Zoom Out (113) and the coordinate system (12318, which drops menu 35).
#pragma once

#include <cstdint>
#include <functional>

#include "attrdialogs/selectioninfo.h"
#include "dialogs/controlmembers.h"
#include "dialogs/qmdialog.h"
#include "foundation/measuresettings.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "geometry/bounds.h"

namespace attrdialogs {

inline constexpr uint16_t kStatusBarSingleTemplate = 187;
inline constexpr uint16_t kStatusBarTemplate = 188;
inline constexpr uint16_t kCoordinateMenu = 35;
// The coordinate commands of menu 35: the id group the panel hands its menu button.
inline constexpr uint16_t kCoordinateCommandGroup = 48;
enum : uint16_t {
  SB_LINE = 100,
  SB_FILL = 101,
  SB_SNAP_TO_RULERS = 102,
  SB_SNAP_POINTS = 103,
  SB_MODE = 104,
  SB_ZOOM = 110,
  SB_ZOOM_PAGE = 111,
  SB_ZOOM_IN = 112,
  SB_ZOOM_OUT = 113,
  SB_INFO_FIRST = 257,
  SB_INFO_SECOND = 258,
  SB_TRANSFORMED = 259,
  SB_COORDINATES = 12318,
  SB_COORD_LABEL = 8192,  // + 256 * field: the label; + 1 the value
};
// The main window's commands that the bar's buttons run.
enum : uint16_t {
  SBFRAME_ZOOM_IN = 4096,
  SBFRAME_ZOOM_OUT = 4097,
  SBFRAME_FULL_PAGE = 4101,
  SBFRAME_SNAP_TO_RULERS = 4359,
  SBFRAME_TOGGLE_SNAP_POINTS = 574,
  SBFRAME_COORDINATES = 321,  // the Coordinates dialog
};
// The command that adds the selection's snap points, which the current tool answers.
inline constexpr uint16_t kAddSnapPointsCommand = 529;

// An event for the main window's map, with the main window as the sender; 0 without one.
int16_t DispatchToMainWindow(uint16_t id, uint16_t code);

// A button of the bar that runs a command of the main window, enabled and pressed as the
// command answers.
class CMainCommandButton : public framework::CEventTarget {
 public:
  explicit CMainCommandButton(uint16_t command) : m_command(command) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  uint16_t Command() const { return m_command; }

 private:
  uint16_t m_command;
};

// The line and fill buttons: owner-drawn, each shows the current attribute it stands for
// (the line as a stroke across a raised face, the fill filling it; pressed while held down).
// Their window is repainted (not erased) whenever that attribute changes, and a click opens
// the dialog of that attribute.
class CAttributeButton : public dialogs::CQmOwnerDrawControl, public foundation::CStateListener {
 public:
  explicit CAttributeButton(foundation::CStateContext& attribute) : m_attribute(attribute) {}
  ~CAttributeButton() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void OnChange(foundation::CStateContext* context) override {
    InvalidateOnLineAttributes(context);
  }
  void InvalidateOnLineAttributes(foundation::CStateContext* context);
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;
  bool Following() const { return m_following; }
  // A click: the line button opens the Line dialog, the fill button the Fill dialog on the
  // page of the current fill. 0 without an active view.
  int16_t OpenDialog();

 private:
  foundation::CStateContext& m_attribute;
  bool m_following = false;
};

// The coordinate button: drops menu 35 of the shared readout options and takes its commands
// (the whole group 48): the coordinate system, the readout mode and the Coordinates dialog.
class CCoordinateMenuButton : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The information listener of the bar: before each rebuild it takes the rulers' units, the
// points unit, the page origin and the character attributes.
class CStatusInfoListener : public CInfoLineListener {
 public:
  CStatusInfoListener();
  void UpdateContext(InfoContext& context) override;
  // Whether the active document window shows its page sorter; none by default.
  std::function<bool()> pageSorterShown;

 private:
  InfoContext m_measure;
};

class CStatusBarPanel : public dialogs::CQmDialog, public foundation::CStateListener {
 public:
  CStatusBarPanel();
  ~CStatusBarPanel() override;

  int16_t OnInitDialog(HWND focus) override;
  // The rulers' units, the readout options or the active view changed: the coordinate
  // labels follow.
  void OnChange(foundation::CStateContext* context) override;

  // Labels the coordinate fields with the units of the form and pairs chosen.
  void ShowCoordinateLabels();
  // Widens each coordinate label and value to show its longest text in the current units
  // whole (never below the template's widths) and lays the panel out again when one changed.
  void FitCoordinateFields();
  // The coordinate fields show the position published in the active drawing window (blank
  // without one and until the pointer moves in it), by the readout mode: Range the drag's start and
  // the pointer, Width/Height the drag's top left corner and its size, Length/Angle the start and
  // the length and angle to the pointer; the first pair is polar in a polar system. Lengths from
  // the page origin.
  void ShowCoordinateValues();
  // A double click on a coordinate value opens an edit over it, holding the value shown;
  // Enter takes the typed value with the other three as they are shown, publishes them (as
  // the Coordinates dialog does) and hands them to the current tool as command 768 + method
  // (Range 10, Width/Height 11, Length/Angle 12). Escape or leaving the edit drops it. Only
  // while the fields show a position of the active drawing.
  bool BeginCoordinateEntry(int field);
  bool CommitCoordinateEntry();
  void EndCoordinateEntry();
  HWND CoordinateEntry() const { return m_entry; }
  // The open edit keeps its keys: the main window's accelerators (Delete, the arrows) would
  // act on the drawing.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The mode field is the status line's: it shows the current tool's mode while a drawing is
  // open and a tool has named its mode, else "Select Mode".
  void ShowMode();
  // The snap-point button: checked while the active drawing holds snap points; enabled while
  // it holds them or the current tool can add them (the rule of the toggle command 574),
  // disabled without a drawing window.
  void ShowSnapPointButton();
  // Page, In and Out: enabled while a drawing window is open.
  void EnableViewControls(bool enable);

  CStatusInfoListener& Info() { return m_info; }
  CCoordinateMenuButton& CoordinateMenu() { return m_coordinateMenu; }
  CAttributeButton& LineButton() { return m_line; }
  CAttributeButton& FillButton() { return m_fill; }
  // The words the panel is laid out with.
  const uint16_t* LayoutWords() const { return m_layout; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend void BuildStatusBarEventMap(CStatusBarPanel& panel);

  CCoordinateMenuButton m_coordinateMenu;
  CStatusInfoListener m_info;
  CAttributeButton m_line;
  CAttributeButton m_fill;
  bool m_positionShown = false;
  // The position the coordinate fields show, as it was published.
  geometry::PointL m_point = {0, 0};
  geometry::BoundsL m_rect = {0, 0, 0, 0};
  // The values the coordinate fields show, their units, and the edit a double click opened.
  int32_t m_shownValues[4] = {0, 0, 0, 0};
  foundation::UnitDef m_shownUnits[4];
  // The template's widths of the labels and values, label then value per field (0 until
  // the panel was first fitted).
  int16_t m_fieldWidths[8] = {};
  HWND m_entry = 0;
  HWND m_entryFocus = 0;
  int m_entryField = -1;
  int m_lastDownField = -1;
  int m_entryPending = -1;
  LONG m_lastDownTime = 0;
  CMainCommandButton m_snapToRulers{SBFRAME_SNAP_TO_RULERS};
  CMainCommandButton m_snapPoints{SBFRAME_TOGGLE_SNAP_POINTS};
  CMainCommandButton m_zoomPage{SBFRAME_FULL_PAGE};
  CMainCommandButton m_zoomIn{SBFRAME_ZOOM_IN};
  CMainCommandButton m_zoomOut{SBFRAME_ZOOM_OUT};
  framework::CEventTarget m_zoom;
  framework::CEventTarget m_mode;
  framework::EventMapEntry m_map[16];
  uint16_t m_layout[3] = {2, 1, 0};
};

// The coordinates the four fields' values stand for (the inverse of what the fields show): the
// first pair a point (polar in a polar system), the second a point (Range), a size
// (Width/Height) or a length and angle from the first (Length/Angle).
void CoordinatesFromFields(const int32_t values[4], int16_t readoutMode, bool polar,
                           geometry::PointL& first, geometry::PointL& second);
// The method of the Coordinates dialog a readout mode stands for.
int16_t CoordinateMethodOfReadout(int16_t readoutMode);

// The panel's map: 101, 100, 102, 103, 110 and 104 to their members, the zoom buttons to
// theirs, the information texts (ids 257 to 259) to the listener, 12318 and every id of group
// 48 to the coordinate button.
void BuildStatusBarEventMap(CStatusBarPanel& panel);

}  // namespace attrdialogs
