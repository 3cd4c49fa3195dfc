// The Available Units dialog (template 174): the modal unit picker behind a unit button. It
// lists the units of one kind (the angle units, or the built-in lengths followed, when custom
// units are included, by the profile's and then the drawing's custom units), lets the user
// pick one or define a custom unit, and on OK stores the chosen unit into a units settings
// object (whose measurement fields follow it) and writes the unit's name on the button.
// Beside it the command that runs the Custom Units dialog and hands the edited unit back.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/controlmembers.h"
#include "dialogs/qmdialog.h"
#include "foundation/measuresettings.h"
#include "foundation/units.h"
#include "framework/eventmap.h"

namespace dialogs {

inline constexpr uint16_t kAvailableUnitsTemplate = 174;
enum : uint16_t {
  AVAILUNITS_LIST = 10,
  AVAILUNITS_DEFINE = 11,
};

// The dialog's flag bits.
enum : uint8_t {
  AVAILUNITS_LENGTHS = 0x01,     // length units (else angle units)
  AVAILUNITS_CUSTOM = 0x02,      // the custom units too
  AVAILUNITS_HORIZONTAL = 0x04,  // lengths: the first (horizontal) unit, else the second
};

// The group number at the end of a list item's text (",2") cut off: the marker drawn before
// the name, '-' for 0 and 1, '+' for 2, none (0) without a number.
char TakeUnitItemMarker(std::string& text);

// The owner-drawn items of the list: the marker, then the name, single-line and vertically
// centred.
class CUnitListItem : public CQmOwnerDrawControl {
 public:
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;
};

// Runs the Custom Units dialog from a starting unit: its end code, with the unit defined in
// edited after OK (1). Whoever builds that dialog installs it; without one nothing runs.
using CustomUnitsRunner = int16_t (*)(const foundation::UnitDef& start,
                                      foundation::UnitDef& edited);

class CCustomUnitsCommand : public framework::CEventTarget {
 public:
  // EVT_QUERY: whether a document is active; EVT_QUERY_CHECKED: whether its dialog is running;
  // EVT_EXECUTE runs the dialog from the command's unit (when startFromUnit is set) or from the
  // application's first unit, takes the edited unit back, clears the flag and answers the
  // dialog's end code; every other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  static void SetRunner(CustomUnitsRunner runner);
  static CustomUnitsRunner Runner();

  bool startFromUnit = false;
  foundation::UnitDef unit;

 private:
  bool m_running = false;
};
CCustomUnitsCommand& CustomUnitsCommand();

class CAvailableUnitsDialog : public CQmModalDialog {
 public:
  CAvailableUnitsDialog();
  ~CAvailableUnitsDialog() override;

  // What the caller fills before EVT_EXECUTE: the unit to start on, the settings to change
  // and the control that shows the unit's name (either may be null), and the flags.
  void Prepare(const foundation::UnitDef& start, foundation::CInheritedSettings* settings,
               HWND nameControl, uint8_t flags);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // OK (1) stores the current unit into the settings and its name on the control; any other
  // end stores nothing.
  int16_t OnDialogEnded(int16_t result) override;

  // Whether the current unit is known, the list filled, button 11 shown for custom units;
  // 1 when the current unit was selected in the list.
  int16_t Init();
  void FillUnitList();
  // The selected item's unit, looked up by its name in the scopes of the dialog, becomes the
  // current unit; a name no scope knows changes nothing.
  void AcceptSelection();

  const foundation::UnitDef& CurrentUnit() const { return m_current; }
  uint8_t DialogFlags() const { return m_flags; }

 private:
  bool FindInScopes(const std::string& name, foundation::UnitDef& out) const;
  void DefineCustomUnit();
  std::string SelectedName() const;

  foundation::UnitDef m_current;
  foundation::CInheritedSettings* m_settings = nullptr;
  HWND m_nameControl = 0;
  uint8_t m_flags = AVAILUNITS_LENGTHS;
  CUnitListItem m_list;
  framework::CEventTarget m_buttons;
  framework::EventMapEntry m_map[7];
};

// The program's dialog, null while there is none.
CAvailableUnitsDialog* GetAvailableUnitsDialog();

}  // namespace dialogs
