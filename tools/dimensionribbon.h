// The ribbon of the dimension tools: besides the tool buttons it shows and edits how
// dimensions measure (the unit of the dimension text, the number of decimals, the two
// dimension options and the line ends of dimension lines). It follows the selection: with
// dimensions selected it shows their unit and decimals (blank where they disagree) and a
// change applies to them as one undo step; with none selected it shows and changes the
// application's dimension unit settings, with no undo step.
#pragma once

#include <cstdint>
#include <string>

#include "app/ribbonpane.h"
#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/eventmap.h"

namespace document {
class CSelection;
class CSymbol;
}  // namespace document

namespace tools {

inline constexpr uint16_t kDimensionRibbonTemplate = 18;
// The main window's ribbon area.
inline constexpr uint16_t kRibbonArea = 4;
// The main window's button that shows and hides the ribbon.
inline constexpr uint16_t kDimensionRibbonCommand = 246;
inline constexpr uint16_t kUndoDimensionStyleChange = 24918;
// The decimals picker's entries "x" to "x.xxxx".
inline constexpr uint16_t kDecimalsEntryString = 5376;
inline constexpr int16_t kDecimalsEntryCount = 5;

// The ribbon's controls.
enum : uint16_t {
  DIMRIBBON_FIRST_OPTION = 21,
  DIMRIBBON_SECOND_OPTION = 22,
  DIMRIBBON_UNIT_DISPLAY = 23,
  DIMRIBBON_DECIMALS = 24,
  DIMRIBBON_DIMENSIONS_DIALOG = 361,
  DIMRIBBON_LINE_ENDS = 8960,
};

// The summary of the selected dimensions.
enum : uint8_t {
  DIMSUMMARY_SELECTED = 0x01,         // a dimension is selected
  DIMSUMMARY_UNITS_DIFFER = 0x02,     // their units differ in some field (decimals included)
  DIMSUMMARY_DECIMALS_DIFFER = 0x04,  // their decimals differ
};

// The entries of the decimals picker with the decimal separator given.
std::string DecimalsEntryText(int16_t decimals, char separator);

// It takes the ribbon area; its contexts it follows through a listener of its own, which tells
// it which one changed.
class CDimensionRibbon : public app::CRibbonPane {
 public:
  CDimensionRibbon();
  ~CDimensionRibbon() override;

  // EVT_EXECUTE shows the ribbon in the ribbon area, or takes it away when it shows (1);
  // EVT_QUERY 1 while a drawing is open or the ribbon shows; EVT_QUERY_CHECKED whether it
  // shows.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The set-up: the line ends of dimension lines, the picker's entries, the ribbon joined to
  // its contexts (each but the last told of at once), and, with a drawing open, the Aligned
  // dimension tool made the view's unless one of the ribbon's tools already is.
  int16_t OnInitDialog(HWND focus) override;
  // The control's own handling first, then the ribbon's: a click on the unit display makes
  // the next unit change apply; closing the picker's list applies its decimals; the option
  // boxes switch their options.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  void OnDimensionRibbonContextChanged(foundation::CStateContext* context);
  void ApplyDimensionUnits(bool fromPicker);

  // The walks' steps.
  friend int16_t CollectDimensionUnits(const document::CSymbol* symbol, CDimensionRibbon& ribbon);
  friend int16_t ApplyUnitsToDimension(document::CSelection& walk, const document::CSymbol* symbol,
                                       CDimensionRibbon& ribbon);

  uint8_t SummaryFlags() const { return m_summary; }
  const foundation::UnitDef& WorkingUnit() const { return m_workingUnit; }
  int16_t Decimals() const { return m_decimals; }
  bool ApplyPending() const { return m_applyPending; }
  // The unit the unit display shows and sets.
  foundation::CStateContext& UnitState() { return m_unitState; }
  chrome::CUnitTarget& UnitTarget() { return m_unitState; }
  const foundation::UnitDef& ShownUnit() const { return m_unitState.unit; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Listener : foundation::CStateListener {
    explicit Listener(CDimensionRibbon* ribbon) : owner(ribbon) {}
    void OnChange(foundation::CStateContext* context) override {
      owner->OnDimensionRibbonContextChanged(context);
    }
    CDimensionRibbon* owner;
  };
  // The unit the display watches: a context holding one unit, which it sets when the user
  // picks one.
  struct CUnitState : foundation::CStateContext, chrome::CUnitTarget {
    bool GetUnit(int16_t, foundation::UnitDef& out) const override;
    void SetUnit(int16_t, const foundation::UnitDef& unit) override;
    // "&More units...": the Available Units dialog over the unit; a unit chosen with OK is
    // set with the decimals the unit had.
    bool RunUnitSelection(int16_t scopeKind, uint8_t options) override;
    foundation::UnitDef unit;
  };
  // The commands of the ribbon's other buttons go to the main window's map.
  struct FrameForwarder : app::CMainFrameForwarder {
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };

  void OnSelectionChanged();
  void ShowDecimals();
  void FollowOption(uint16_t box, uint8_t state);
  void StopListening();
  void TakeUpDefaultTool();

  // The main window laid out again as a dialog.
  void RelayoutAround() override;

  framework::CEventTarget m_plain;
  FrameForwarder m_forwarder;
  Listener m_listener{this};
  CUnitState m_unitState;
  dialogs::CAttrDisplayControl m_unitDisplay;
  bool m_applyPending = false;
  bool m_updating = false;
  bool m_listening = false;
  foundation::UnitDef m_workingUnit;
  int16_t m_decimals = 0;
  uint8_t m_summary = 0;
};

int16_t CollectDimensionUnits(const document::CSymbol* symbol, CDimensionRibbon& ribbon);
int16_t ApplyUnitsToDimension(document::CSelection& walk, const document::CSymbol* symbol,
                              CDimensionRibbon& ribbon);

}  // namespace tools
