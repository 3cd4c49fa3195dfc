// The two homes of the hint line: a modeless window of its own ("Hints", or
// "Floating Hints" on a screen 640 pixels wide or less) and a bar in the main
// window. Each attaches its title and text controls to the hint and help
// manager when it opens and lets them go when it closes. The main window's
// Hint Line commands choose between them, and the program's start-up sets the
// hint and help manager up over the main window.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace chrome {
class CHintManager;
}

namespace app {

// The hint line window's templates, its controls (title, text, help button) and the
// help topic of its help button.
inline constexpr uint16_t kHintWindowTemplate = 220;
inline constexpr uint16_t kSmallHintWindowTemplate = 224;
inline constexpr uint16_t kHintTitleControl = 100;
inline constexpr uint16_t kHintTextControl = 101;
inline constexpr uint16_t kHintHelpControl = 102;
inline constexpr uint16_t kHintOptionsMenu = 43;
// The bar's template, its container item in the main window and its two controls.
inline constexpr uint16_t kHintBarTemplate = 189;
inline constexpr uint16_t kHintBarContainer = 12347;
inline constexpr uint16_t kHintBarTitleControl = 11;
inline constexpr uint16_t kHintBarTextControl = 12;
// The help topic of the window's help button.
inline constexpr uint16_t kHintWindowHelpTopic = 18360;

// The main window at its natural size again (after a pane came or went), in its parent's
// coordinates.
void ResizeMainWindow();

// The main window's Hint Line commands and Button Hints; 4379 (no menu item) turns a shown
// hint line off and otherwise opens the window.
enum : uint16_t {
  CMD_HINTLINE_WINDOW = 4372,
  CMD_HINTLINE_BAR = 4373,
  CMD_HINTLINE_OFF = 4374,
  CMD_BUTTON_HINTS = 4378,
  CMD_HINTLINE_TOGGLE = 4379,
};
// The commands of the window's options menu: the font sizes 2560 to 2562, the hint line as
// a bar or off, button hints and Close.
enum : uint16_t {
  CMD_HINTS_FONT_SMALL = 2560,
  CMD_HINTS_FONT_LARGE = 2562,
  CMD_HINTS_WINDOW = 2816,
  CMD_HINTS_BAR = 2817,
  CMD_HINTS_OFF = 2818,
  CMD_HINTS_BUTTON_HINTS = 10,
};
// The profile entry of the hint settings (chrome/hintmanager.h): low byte the hint line's
// place, high byte 1 with button hints on.
int16_t ReadHintSettings();
void WriteHintSettings(uint8_t mode, bool buttonHints);

class CHintLineWindow : public dialogs::CQmModelessDialog {
 public:
  CHintLineWindow();

  // The template for the screen, then the modeless dialog's handling; an execute
  // that opened the window attaches the hint line to it as a window.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The options menu at a screen point: the hint line's places, the font sizes, button
  // hints and Close, with the current ones checked; the chosen command comes to the
  // window's map. Nonzero when the menu was shown.
  BOOL ShowOptionsMenu(POINT screenPoint);

  // The font size chosen in the options menu: 0 small, 1 medium, 2 large.
  int16_t TextSize() const { return m_textSize; }
  // The text heights of the three sizes: the ANSI variable font's, the system font's, and
  // twice the system font's less the first.
  int16_t TextHeight(int16_t size) const { return m_heights[size % 3]; }

  // Placement, colours and fonts once the window exists: in placement mode 2 at the kept
  // rectangle, else at the right of the main window's client area below its panes; the
  // title in blue on white over the text on white.
  int16_t OnInitDialog(HWND focus) override;
  uint8_t PlacementMode() const { return m_placementMode; }
  void SetPlacementMode(uint8_t mode) { m_placementMode = mode; }
  const RECT& SavedRect() const { return m_saved; }
  // The rectangle of a window opened over a client rectangle (scroll bars w wide, h high).
  static RECT DefaultRect(const RECT& client, int w, int h);
  // The title in bold and the text in normal weight at the height of the size.
  void MakeFonts();

 protected:
  // The right button opens the options menu; the hint line lets go of the window's
  // controls when the window goes.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The target of the window's own map: its options and its help button.
  class COptionCommands : public framework::CEventTarget {
   public:
    explicit COptionCommands(CHintLineWindow& window) : m_window(window) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CHintLineWindow& m_window;
  };
  void SaveRect();

  COptionCommands m_options{*this};
  framework::EventMapEntry m_map[8];
  int16_t m_textSize = 0;
  int16_t m_heights[3] = {0, 0, 0};
  RECT m_saved{0, 0, 0, 0};
  uint8_t m_placementMode = 0;
  HFONT m_titleFont = 0;
  HFONT m_textFont = 0;

 public:
  ~CHintLineWindow() override;
};

// The hints window of the hint line is this one class.
using CHintsWindow = CHintLineWindow;

class CHintBarPane : public dialogs::CQmPaneDialog {
 public:
  CHintBarPane();

  // Execute removes a shown bar, or makes it (the title in blue on white beside the text on
  // white, as in the hint line window) and attaches the hint line to it as a bar;
  // either way the main window takes its natural size again. Other events: the pane's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The main window's Hint Line commands over the window and the bar, in the Display menu's
// group: EVT_EXECUTE moves the hint line and writes the hint settings, EVT_QUERY_CHECKED
// answers whether the command's item shows checked; the items' checks follow every change.
// Every other id of the group answers 0: the Display menu's object hands only these here.
class CHintLineCommands : public framework::CEventTarget {
 public:
  CHintLineCommands(CHintLineWindow& window, CHintBarPane& bar) : m_window(window), m_bar(bar) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The stored hint settings taken up (the program's settings applied): the hint line's
  // place and button hints as the main menu offers them (no Button Hints item: off; no
  // Window item: the bar), the window left closed while the main window is minimized (the
  // hint line then off), the window or the bar opened and the other removed, button hints
  // set, the items checked and the settings as adjusted written back.
  void ApplySettings(int16_t stored);

 private:
  void CheckItems();
  CHintLineWindow& m_window;
  CHintBarPane& m_bar;
};

// The start-up of hints and help over the main window: the help files (strings 25 and 24,
// in the directory that [Inkstra 4.1] Help names), the hint and help manager, the main
// window's accelerators for the hints' suffixes, the F1 hook and the help calls of the
// lower layers. The end lets go of all of them again.
void InitProgramHints(chrome::CHintManager& manager);
void EndProgramHints(chrome::CHintManager& manager);

}  // namespace app
