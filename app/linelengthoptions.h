// The Line Length Options dialog (template 171, modal, command 1030): the prefix and suffix
// around a line's length label, its unit and displayed precision, and where the label stands
// on the line. With exactly one line selected, OK labels that line with the dialog's values
// and the settings of new labels stay as they were; otherwise OK changes those settings.
// OK then runs Show line length (4865) through the main window, which labels the selected
// lines with the current settings.
#pragma once

#include <cstdint>
#include <string>

#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "text/linelengthlabel.h"

namespace app {

inline constexpr uint16_t kLineLengthOptionsTemplate = 171;
inline constexpr uint16_t kLineLengthOptionsCommand = 1030;
inline constexpr uint16_t kLabelLineCommand = 4865;
enum : uint16_t {
  LLO_PREFIX = 10,
  LLO_SUFFIX = 11,
  LLO_PRECISION = 12,
  LLO_UNIT = 13,
  LLO_LEFT = 14,
  LLO_CENTER = 15,
  LLO_RIGHT = 16,
  LLO_TOP = 17,
  LLO_MIDDLE = 18,
  LLO_BOTTOM = 19,
};

// The horizontal codes of the label (left, centre, right) and the vertical ones.
enum : int16_t { LINELABEL_LEFT = 5, LINELABEL_CENTRE = 0, LINELABEL_RIGHT = 4 };
enum : int16_t { LINELABEL_TOP = 3, LINELABEL_MIDDLE = 1, LINELABEL_BOTTOM = 2 };

// The one selected symbol of the active view when it is a straight line, else null.
const document::CSymbol* SelectedLine();
// The prefix, suffix and unit of the length label tied to the line, when it has one; true
// when the label's unit differs from the one the settings held (which it replaced).
bool ReadLineLabelSettings(const document::CSymbol& line, text::LineLengthSettings& settings);

class CLineLengthOptionsDialog : public dialogs::CQmModalDialog {
 public:
  CLineLengthOptionsDialog();

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  int16_t OnDialogEnded(int16_t result) override;

  // The controls from the settings; the one-line state and its saved settings.
  void FillLineLengthOptions();
  // The controls into the settings (OK).
  void StoreLineLengthOptions();
  bool StartedOnOneLine() const { return m_oneLine; }
  // The context whose listeners hear of a unit change (the unit button among them).
  foundation::CStateContext& UnitContext() { return m_unitContext; }

 private:
  struct UnitTarget : chrome::CUnitTarget {
    explicit UnitTarget(CLineLengthOptionsDialog& owner) : dialog(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    CLineLengthOptionsDialog& dialog;
  };

  bool m_oneLine = false;
  text::LineLengthSettings m_saved;
  foundation::CStateContext m_unitContext;
  UnitTarget m_unitTarget{*this};
  dialogs::CAttrDisplayControl m_unitDisplay;
  dialogs::CPaneButtonHandler m_pane{3080};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[6];
};

}  // namespace app
