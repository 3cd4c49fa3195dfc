// The "Velaro Preferences" dialog over a copy of the preferences: the short template 2004 or the
// full one 2005. OK puts the boxes back into the preferences; Cancel leaves them as they were.
#pragma once

#include <cstdint>

#include "showmedia/showprefs.h"
#include "win/windows.h"

namespace showmedia {

enum : uint16_t {
  SHOWPREFS_SHORT = 2004,
  SHOWPREFS_FULL = 2005,
  PREFS_OVERRIDE = 2500,
  PREFS_VIA_HYPERLINK = 2501,
  PREFS_ADVANCE_GROUP = 2502,
  PREFS_AUDIBLE_CUE = 2504,
  PREFS_PREBUILD = 2505,
  PREFS_CHANGE_TRANSITIONS = 2506,
  PREFS_DIM_BODY = 2508,
  PREFS_DISABLE_ESC = 2509,
  PREFS_MUTE = 2517,
  PREFS_OPTIONS_GROUP = 2518,
  PREFS_POINTER_PREVIEW = 2521,
  PREFS_POINTER_SCROLL = 2522,
  PREFS_CUE_GROUP = 2524,
  PREFS_RUN_CONTINUOUSLY = 2527,
  PREFS_MINUS = 2528,
  PREFS_SECONDS = 2529,
  PREFS_PLUS = 2530,
  PREFS_SECONDS_LABEL = 2531,
  PREFS_SHOW_POINTER = 2532,
  PREFS_VISIBLE_CUE = 2536,
  PREFS_FASTER = 2539,
  PREFS_SLOWER = 2540,
  PREFS_ALL_AUTOMATIC = 2541,
  PREFS_ALL_MANUAL = 2542,
  PREFS_AS_SPECIFIED = 2543,
};

class CShowPrefsDialog {
 public:
  // The template follows the preferences' full-options flag.
  CShowPrefsDialog(CVelaroPrefs& prefs, HWND owner);
  // IDOK or IDCANCEL; -1 when the dialog cannot be made.
  int Run(HINSTANCE instance);
  uint16_t TemplateId() const { return m_full ? SHOWPREFS_FULL : SHOWPREFS_SHORT; }

 private:
  static BOOL CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit(HWND dialog);
  void OnCommand(uint16_t id, uint16_t code);
  void OnPointerScroll(uint16_t code);
  // Each change of the seconds field: checks "All Automatic After" and takes a number of 0 to
  // 900 (empty is 0) as the seconds; anything else beeps and shows the seconds again.
  void OnAdvanceSecondsChanged();
  void OnOK();
  void EnableAdvanceControls();
  void SelectAllAutomatic();
  void ShowSeconds();
  // An emptied seconds field shows the stored number again (0 answered); else the length of
  // its text.
  int RestoreEmptySeconds();
  void Check(uint16_t id, bool on);
  bool IsChecked(uint16_t id) const;
  void Enable(uint16_t id, bool on);

  CVelaroPrefs& m_prefs;
  HWND m_owner;
  HWND m_dialog = 0;
  bool m_full;
  uint16_t m_pointerId;
  int16_t m_seconds;
  bool m_settingSeconds = false;
};

// Registers those of the dialog's window classes that the module does not have yet ("FrameClass",
// whose pointer preview the dialog paints itself, and "OnxBtn" for its check and radio buttons,
// as the system's buttons); false when one cannot be registered. Unregistering removes only the
// classes registered here, as `registered` tells (a failure leaves none registered).
enum : uint8_t { SHOWPREFS_FRAME = 1, SHOWPREFS_BUTTON = 2 };
bool RegisterShowPrefsClasses(HINSTANCE instance, uint8_t& registered);
void UnregisterShowPrefsClasses(HINSTANCE instance, uint8_t registered);

// Runs the dialog on the preferences: with registerClasses the window classes are registered
// around it (-1 when that fails); with save and OK the preferences are written to the settings.
int RunShowPrefsDialog(CVelaroPrefs& prefs, bool registerClasses, bool save, HWND owner,
                       HINSTANCE instance);

}  // namespace showmedia
