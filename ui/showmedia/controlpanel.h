// The show's control panel: a modeless dialog at the bottom of the screen (key F1) with
// buttons that move its slide selection and go there, pause, stop the MIDI sequence and end
// the show, a list of the slide names, Preferences and, when the show has media, a volume
// slider. It talks to the show window by WM_COMMAND, and a keyboard hook keeps the show's keys
// working while the panel has the focus.
#pragma once

#include <cstdint>
#include <vector>

#include "win/windows.h"

namespace showmedia {

class CShowView;

enum : uint16_t {
  SHOW_ABOUT = 2000,
  PANEL_PLAIN = 2002,
  PANEL_MEDIA = 2003,
  PANEL_FIRST = 2526,
  PANEL_PREVIOUS = 2525,
  PANEL_NEXT = 2511,
  PANEL_LAST = 2510,
  PANEL_END = 2535,
  PANEL_GO = 2520,
  PANEL_PAUSE = 2519,
  PANEL_STOP_MIDI = 2515,
  PANEL_SLIDES = 2534,
  PANEL_NUMBER = 2533,
  PANEL_OF = 2507,
  PANEL_COUNT = 2513,
  PANEL_PREFERENCES = 2523,
  PANEL_VOLUME_LABEL = 2538,
  PANEL_VOLUME = 2537,
  PANEL_ABOUT_COMMAND = 4000,
  IDB_PANEL_BUTTONS = 50,
  IDB_PANEL_SPEAKER = 51,
};
inline constexpr int kPanelCellWidth = 40;
inline constexpr int kPanelCellHeight = 28;
inline constexpr uint16_t kRepeatThreshold = 1000;

class CShowControlPanel {
 public:
  explicit CShowControlPanel(CShowView& view);
  ~CShowControlPanel();
  CShowControlPanel(const CShowControlPanel&) = delete;
  CShowControlPanel& operator=(const CShowControlPanel&) = delete;

  // The dialog from 2003 with media, else 2002; false when it cannot be made.
  bool Create();
  HWND Window() const { return m_dialog; }
  int16_t Selection() const { return m_selection; }
  uint16_t RepeatThreshold() const { return m_threshold; }
  const std::vector<HWND>& Buttons() const { return m_buttons; }

  // The panel buttons in a row and the keyboard hook.
  void CreateShowControlPanel();
  void SelectPanelSlide(int16_t index, bool updateList);
  void UpdatePanelButtons();

 private:
  static BOOL CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelKeyboardHook(int code, WPARAM key, LPARAM data);
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit();
  void OnCommand(uint16_t id, uint16_t code);
  void MoveSelection(int delta);
  void Go();
  void OnPreferences();
  void Paint();
  void RemoveHook();
  bool HasMedia() const;

  CShowView& m_view;
  HWND m_dialog = 0;
  std::vector<HWND> m_buttons;
  int16_t m_selection = 0;
  uint16_t m_repeat = 0;
  uint16_t m_threshold = kRepeatThreshold;
  HHOOK m_hook = 0;
  HBITMAP m_speaker = 0;
};

// Key F1: gives the open panel the focus, else opens one ("Out of memory" when it cannot).
void OpenControlPanel(CShowView& view);
// Deletes the show's panel, when it has one.
void CloseControlPanel(CShowView& view);
// The open panel's selection follows the show (nothing without a panel).
void SelectPanelSlide(CShowView& view, int16_t index);
void UpdatePanelButtons(CShowView& view);
// The open panel, null when none.
CShowControlPanel* CurrentControlPanel();

// The window classes the show and its panel need ("ONX_PANELBUTTON", "FrameClass", "OnxBtn"
// and the slider), each registered for the run unless the program has it already, and only
// those unregistered again.
class ShowClassRegistration {
 public:
  bool Register(HINSTANCE instance);
  void Unregister(HINSTANCE instance);

 private:
  bool m_panelButton = false;
  bool m_frame = false;
  bool m_button = false;
  uint8_t m_prefsClasses = 0;
  bool m_slider = false;
};

}  // namespace showmedia
