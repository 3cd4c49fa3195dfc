// The Custom Units dialog (template 108): the user defines derived units (a map scale, a time
// axis) and keeps each with the drawing or in the profile. The dialog edits working copies of
// the profile's and the drawing's custom units and writes them back only when it ends with
// OK; Cancel drops every change, deletions included. It runs for the Custom Units command
// from the unit it is given.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/availableunits.h"
#include "dialogs/qmdialog.h"
#include "foundation/units.h"
#include "framework/eventmap.h"

namespace dialogs {

inline constexpr uint16_t kCustomUnitsTemplate = 108;
enum : uint16_t {
  CUSTUNITS_LIST = 10,
  CUSTUNITS_SAVE_DRAWING = 11,
  CUSTUNITS_SAVE_PROFILE = 12,
  CUSTUNITS_DELETE = 13,
  CUSTUNITS_NAME = 14,
  CUSTUNITS_BASE = 15,
  CUSTUNITS_ABBREVIATION = 16,
  CUSTUNITS_SECOND_ABBREVIATION = 17,
  CUSTUNITS_DECIMALS = 18,
  CUSTUNITS_SCALE = 2561,  // each number field's spin buttons follow it (id + 1)
  CUSTUNITS_PER = 2817,
  CUSTUNITS_MINOR = 3073,
};
enum : uint16_t {
  kInvalidUnitMessage = 28727,
  kSaveUnitChangesMessage = 28728,
  kAddUnitMessage = 28729,
};
inline constexpr int kCustomUnitNameLength = 30;
// Each abbreviation is held to 15 characters, so that the stored text of a unit always fits.
inline constexpr int kCustomUnitAbbreviationLength = 15;
inline constexpr double kCustomUnitRatioLimit = 10000.0;
inline constexpr int16_t kCustomUnitMinorLimit = 1000;
// The most the number fields take.
inline constexpr double kCustomUnitFieldMaximum = 99999.0;

class CCustomUnitsDialog : public CQmModalDialog {
 public:
  CCustomUnitsDialog();
  ~CCustomUnitsDialog() override;

  // Runs the dialog on a unit: its end code, with the edited unit in edited after OK.
  int16_t Run(const foundation::UnitDef& start, foundation::UnitDef& edited);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  void InitCustomUnitsDialog();
  void RefreshUnitList();
  void ShowEditedUnit();
  void EnableUnitButtons(bool listedUnit);
  void MarkEdited();
  bool CommitPendingEdits();
  bool ReadEditedUnit(bool toDrawing);
  bool SaveEditedUnit(bool toDrawing);
  bool DeleteEditedUnit();
  bool CloseCustomUnitsDialog(bool ok);

  const foundation::UnitDef& EditedUnit() const { return m_unit; }
  int16_t EditState() const { return m_state; }
  const foundation::CNamedUnitMap& DrawingCopy() const { return m_drawing; }
  const foundation::CNamedUnitMap& ProfileCopy() const { return m_profile; }

 private:
  void OnListSelection();
  // The unit of a list entry, found in the working copy its scope number names.
  bool ListedUnit(LRESULT position, foundation::UnitDef& out);
  std::string FieldText(uint16_t id) const;
  // A number field's value: -1 when it is empty or holds no number.
  double FieldNumber(uint16_t id) const;
  void SetFieldNumber(uint16_t id, double value);
  // The spin buttons of a number field stepped: the field shows their value.
  void TakeSpinValue(uint16_t spinId);
  void Refuse(uint16_t id);
  foundation::CNamedUnitMap& CopyOfScope(bool drawing) { return drawing ? m_drawing : m_profile; }

  foundation::CNamedUnitMap m_drawing;
  foundation::CNamedUnitMap m_profile;
  foundation::UnitDef m_unit;
  int16_t m_state = 0;
  CUnitListItem m_list;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

// The program's dialog, null while there is none.
CCustomUnitsDialog* GetCustomUnitsDialog();
// What the Custom Units command runs (CCustomUnitsCommand::SetRunner): the program's dialog.
int16_t RunCustomUnitsDialog(const foundation::UnitDef& start, foundation::UnitDef& edited);

}  // namespace dialogs
