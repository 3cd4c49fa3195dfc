// The Preferences dialog (template 139): seven pages stacked in one place, each chosen by its
// button down the left (buttons 10 to 16, page windows 17 to 23), of which one shows at a
// time and gives the dialog its caption. Each page shows its settings when the dialog opens
// and, when the user confirms with OK, writes what it owns: the profile's keys (mostly of
// section 104), the product settings' SuppressNewOnStartup, and the ruler settings of the
// active drawing. Cancel writes nothing (but for what the .INI Settings and Profile pages
// do at once on their files). The File menu's Preferences commands open it on their page.
#pragma once

#include <cstdint>
#include <string>

#include "app/profilepage.h"
#include "app/settingsbrowser.h"
#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "dialogs/toolboxpage.h"
#include "foundation/units.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kPreferencesTemplate = 139;
// The command of the toolbox pane "Quick Preferences Tools" that button 9 puts on or off.
inline constexpr uint16_t kPreferencesPaneCommand = 26;

// The page buttons, the page windows and the commands that open the dialog on a page.
enum : uint16_t {
  PREFPAGE_GENERAL = 0,
  PREFPAGE_INI = 1,
  PREFPAGE_TOOLBOX = 2,
  PREFPAGE_PROFILE = 3,
  PREFPAGE_INPUT = 4,
  PREFPAGE_RULERS = 5,
  PREFPAGE_ROTATION = 6,
  kPreferencesPageCount = 7,
  PREF_FIRST_SELECTOR = 10,
  PREF_FIRST_PAGE = 17,
  PREF_HELP = 8,
  // The dialog's pane button: the Quick Preferences Tools pane on or off the toolbox.
  PREF_PANE_BUTTON = 9,
};
// The page a command opens (318 and unknown commands: General).
int16_t PreferencesPageOfCommand(uint16_t command);
// The help topic of a page: the dialog's help while the page shows (General for another page).
inline constexpr uint16_t kPreferencesFirstPageHelp = 18700;
inline constexpr uint16_t PreferencesPageHelp(int16_t page) {
  return uint16_t(kPreferencesFirstPageHelp +
                  (page >= 0 && page < kPreferencesPageCount ? page : int16_t(PREFPAGE_GENERAL)));
}

// The General page's controls.
enum : uint16_t {
  PREFGEN_AUTOSCROLL = 24,
  PREFGEN_CONFIRM_DELETE = 25,
  PREFGEN_BACKUPS = 26,
  PREFGEN_SUPPRESS_NEW = 27,
  PREFGEN_UNDO_LIMIT = 28,
  PREFGEN_HANDLE_SIZE = 29,
  PREFGEN_BITMAP_EDITOR = 56,
};
// The Rulers/Snap page's controls: first the horizontal, then the vertical of each pair.
enum : uint16_t {
  PREFRUL_UNIT = 40,
  PREFRUL_SNAPS = 42,
  PREFRUL_LABELS = 44,
  PREFRUL_PRECISION = 46,
  PREFRUL_FIRST_SNAP_POINT = 48,  // to 54: Bounds, Center, Pivot, Vertices, End Points,
  PREFRUL_DRAGGING_SNAP = 55,     // Mid Point, Control Points; then Dragging Snap
};
// The Input and Rotation pages' controls.
enum : uint16_t {
  PREFIN_PICK_OR_EDIT = 70,
  PREFIN_OVERLAPPING = 71,
  PREFIN_MOUSE_MENU = 72,
  PREFIN_SHORTCUTS = 73,
  PREFIN_FEATURE = 74,       // the right button runs the feature of the list
  PREFIN_FEATURE_LIST = 75,  // the features, each with its index as item data
  PREFROT_UNITS = 60,
  PREFROT_F8_INCREMENT = 61,
  PREFROT_MANUAL_INCREMENT = 62,
};
// Keys of section 104.
enum : uint16_t {
  PREFKEY_AUTOSCROLL = 1002,
  PREFKEY_BITMAP_EDITOR = 1003,
  PREFKEY_CONFIRM_DELETE = 1004,
  PREFKEY_HANDLE_SIZE = 1010,
  PREFKEY_BACKUPS = 1012,
  PREFKEY_UNDO_LIMIT = 1049,
  PREFKEY_SNAPS_X = 1044,
  PREFKEY_SNAPS_Y = 1045,
  PREFKEY_LABELS_X = 1019,
  PREFKEY_LABELS_Y = 1020,
  PREFKEY_ACCELERATORS = 1001,   // 1 the earlier version's keyboard shortcuts, 2 the program's
  PREFKEY_LEFT_CLICK = 1011,     // 0 pick or edit, else pick among overlapping symbols
  PREFKEY_RIGHT_CLICK = 1015,    // 0 the mouse menu, else the right-button feature
  PREFKEY_RIGHT_FEATURE = 1016,  // the feature's index
  PREFKEY_F8_INCREMENT = 1047,
  PREFKEY_MANUAL_INCREMENT = 1048,
};
// The snap-point keys in the order of controls 48 to 55.
inline constexpr uint16_t kSnapPointKeys[8] = {1036, 1037, 1038, 1039, 1041, 1042, 1046, 1052};
// The undo limit shown with no document and no stored key.
inline constexpr int16_t kDefaultUndoLimit = 5;

// The largest snap count of a ruler whose unit is length internal units long: a snap step is
// never shorter than 50 internal units (at least 1, at most 32767).
int16_t SnapLimitForLength(int32_t length);
// One unit's length in internal units, rounded (1 for a unit of no usable scale).
int32_t UnitLengthInInternalUnits(const foundation::UnitDef& unit);

// The image editors the General page's list offers: the registered Pixview class (data 4)
// when its current version's server program is there, then Paintbrush (data 0) and each of
// Glintara, Corvane and Corvane 4.0 (1 to 3) whose key [Ornivex] of onx.ini or WIN.INI
// holds. The entry of key 1003 (default 1) is selected; when it is not offered the key
// becomes 0 and Paintbrush is selected.
void FillImageEditorList(HWND combo);

class CPreferencesDialog : public dialogs::CQmModalDialog {
 public:
  CPreferencesDialog();
  ~CPreferencesDialog() override;

  // EVT_EXECUTE remembers the page of the command before the run.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // Shows one page (its window, its caption) and hides the others.
  void ShowPage(int16_t page);
  int16_t CurrentPage() const { return m_page; }
  HWND PageWindow(int16_t page) const;

  // Every page's settings written (OK), and the stores the Profile page runs before a switch.
  void WriteAllPages();
  void StoreGeneralStartupSettings();
  void StoreRulersPage();
  void StoreInputPage();
  void StoreRotationPage();
  // The pages that keep their settings in the profile filled from it again (after a switch).
  void ReloadProfilePages();

  // A ruler's unit was chosen: its snap field's maximum and value follow the unit.
  void OnRulerUnitChanged(int axis);
  // The unit chosen in a ruler's list, with the precision chosen.
  bool ChosenRulerUnit(int axis, foundation::UnitDef& out) const;

  CSettingsBrowserPage& SettingsPage() { return m_settings; }
  dialogs::CToolboxPage& ToolboxPage() { return m_toolbox; }
  CProfilePage& ProfilePage() { return m_profile; }

 private:
  void InitGeneralPage();
  void InitRulersPage();
  void InitInputPage();
  void InitRotationPage();
  void WriteGeneralPage();
  void EndPages();

  int16_t m_page = PREFPAGE_GENERAL;
  int16_t m_openPage = PREFPAGE_GENERAL;
  int16_t m_suppressChanged = 0;
  int16_t m_savedHelp = 0;
  CSettingsBrowserPage m_settings;
  dialogs::CToolboxPage m_toolbox;
  CProfilePage m_profile;
  framework::CEventTarget m_member;
  dialogs::CPaneButtonHandler m_pane{kPreferencesPaneCommand};
  framework::EventMapEntry m_map[5];
};

// The program's dialog, null while there is none.
CPreferencesDialog* GetPreferencesDialog();

}  // namespace app
