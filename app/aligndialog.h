// The Align Symbols dialog (template 146, modeless): the selected symbols are lined up against
// one another (panel 13), against the page (panel 14) or along one of them taken as the path
// (panel 15). Nothing changes until Apply, and every Apply is one undo step "Alignment". The
// Arrange menu's To Symbol, To Page and To Path (355, 356, 357) open it on their panel; the
// toolbox button 306 opens it on the panel last used.
#pragma once

#include <cstdint>
#include <vector>

#include "app/firstusedialog.h"
#include "dialogs/commandpanel.h"
#include "document/alignpath.h"
#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace document {
class CSymbol;
}

namespace app {

inline constexpr uint16_t kAlignTemplate = 146;
inline constexpr uint16_t kAlignPane = 24;

enum : uint16_t {
  ALIGNDLG_TO_SYMBOL = 10,
  ALIGNDLG_TO_PAGE = 11,
  ALIGNDLG_TO_PATH = 12,
  ALIGNDLG_SYMBOL_PANEL = 13,
  ALIGNDLG_PAGE_PANEL = 14,
  ALIGNDLG_PATH_PANEL = 15,
  ALIGNDLG_SYMBOL_PREVIEW = 16,
  ALIGNDLG_PAGE_PREVIEW = 17,
  ALIGNDLG_OFFSET = 19,
  ALIGNDLG_SYMBOL_RESET = 27,
  ALIGNDLG_PAGE_RESET = 28,
  ALIGNDLG_PATH_LEFT = 29,
  ALIGNDLG_PATH_RIGHT = 30,
  ALIGNDLG_PATH_CENTRE = 31,
  ALIGNDLG_PATH_JUSTIFY = 32,
  ALIGNDLG_AS_GROUP = 33,
  ALIGNDLG_NEXT = 110,
  ALIGNDLG_PREVIOUS = 111,
  ALIGNDLG_BACKWARD = 120,
  ALIGNDLG_FORWARD = 121,
  ALIGNDLG_OPEN_POINTS = 150,
  ALIGNDLG_CLOSED_POINTS = 151,
  ALIGNDLG_POINT_START = 133,
  ALIGNDLG_POINT_MIDDLE = 134,
  ALIGNDLG_POINT_END = 135,
  ALIGNDLG_POINT_TOP = 139,
  ALIGNDLG_POINT_LEFT = 140,
  ALIGNDLG_POINT_RIGHT = 141,
  ALIGNDLG_POINT_BOTTOM = 142,
  ALIGNDLG_UNDO = 162,
  ALIGNDLG_PITCH_FOLLOW = 4096,
  ALIGNDLG_PITCH_ROTATE = 4097,
  ALIGNDLG_PITCH = 4196,
};

// The panel an opening command shows: 355, 356, 357 give 10, 11, 12; 306 keeps the last.
uint16_t SelectInitialAlignMode(uint16_t command, uint16_t last);
// The alignment commands Apply sends for a mode (10 or 11) and the two choices (0 none).
std::vector<uint16_t> AlignmentCommands(uint16_t mode, uint16_t horizontal, uint16_t vertical,
                                        bool asGroup);
// The path alignment's flag word and backward flag for the pitch, justification (29 to 32) and
// direction (120, 121).
void PathAlignmentFlags(int16_t pitch, uint16_t justification, uint16_t direction, uint16_t& flags,
                        int16_t& backward);
// The group a button of panel 13 or 14 belongs to: 0 horizontal, 1 vertical, -1 none.
int AlignChoiceGroup(uint16_t id);
// The preview's code of a button of panel 13 or 14: 1 left or top, 2 centre or middle, 3 right
// or bottom, 4 justify; 0 for any other id.
int16_t AlignPreviewCode(uint16_t id);

// The two choices of panels 13 and 14.
struct AlignChoices {
  uint16_t horizontal = 0;
  uint16_t vertical = 0;
  // A press: the group's choice, or none when it was the choice already.
  void Press(uint16_t id);
};

// Paints preview 16 (layout 0, the symbols) or 17 (layout 1, a page) for the panel's choices.
void DrawAlignPreviewItem(const DRAWITEMSTRUCT& item, int16_t layoutKind,
                          const AlignChoices& choices);

class CAlignSymbolsDialog : public CPaletteDialog, public foundation::CStateListener {
 public:
  CAlignSymbolsDialog();
  ~CAlignSymbolsDialog() override;

  // Opening commands choose the mode; when open, the mode changes instead of closing.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  // In the path mode, unless the point is being chosen: activated, the view's tool shows the
  // alignment; deactivated, the view's default tool comes back.
  void OnActivate(uint16_t state, HWND other, int16_t minimized) override;
  foundation::CStateListener* Listener() override { return this; }
  // The active view or its selection changed: Apply, Undo and the path panel follow.
  void OnChange(foundation::CStateContext* context) override;

  void SetMode(uint16_t mode);
  uint16_t Mode() const { return m_mode; }
  const AlignChoices& SymbolChoices() const { return m_symbol; }
  const AlignChoices& PageChoices() const { return m_page; }
  uint16_t PathJustification() const { return m_justification; }
  uint16_t PathDirection() const { return m_direction; }
  int16_t Pitch() const { return m_pitch; }
  // The pitch menu, once the pitch button first opened it.
  HMENU PitchMenu() const { return m_pitchMenu; }
  int16_t Offset() const { return m_offset; }
  bool Choosing() const { return m_choosing; }
  const document::CSymbol* PathSymbol() const { return m_record.symbol.Get(); }
  const document::PathAlignmentRecord& PathRecord() const { return m_record; }
  // Apply: the alignment of the mode as one undo step.
  int16_t ApplyAlignment();
  // Takes the symbol as the path (property 250 moves to it); null clears the path.
  void SetAlignmentPath(const document::CSymbol* symbol);
  // One of the alignment point buttons (133 to 135, 139 to 142).
  bool ChooseAlignmentPoint(uint16_t id);
  // The path alignment as preview (0) or change (1).
  int16_t RunPathAlignment(int16_t apply);
  // The alignment point to the nearest point of the path (false without a path).
  bool MoveAlignmentPoint(geometry::PointL point);
  // Where the path alignment would put the symbols now (empty when it cannot be laid out).
  std::vector<geometry::BoundsL> PathPlacements();

 private:
  void UpdateApply();
  void UpdatePathPanel();
  void ShowChoices();
  void StepPath(bool next);
  void Pressed(uint16_t id, bool on);
  void ShowPitchMenu();
  void EndChoosing();
  // The path mode's tool made current (with onlyActive, only while the dialog is the active
  // window), and its feedback shown afresh.
  void EnterPathTool(bool onlyActive);
  void RefreshPathFeedback();

  uint16_t m_opening = 0;
  uint16_t m_mode = ALIGNDLG_TO_SYMBOL;
  AlignChoices m_symbol;
  AlignChoices m_page;
  uint16_t m_justification = ALIGNDLG_PATH_LEFT;
  uint16_t m_direction = ALIGNDLG_FORWARD;
  int16_t m_pitch = 0;
  int16_t m_offset = 0;
  uint16_t m_pathKind = 0;
  document::PathAlignmentRecord m_record;
  HMENU m_pitchMenu = 0;
  dialogs::CPaneButtonHandler m_pane{kAlignPane};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
  bool m_listening = false;
  bool m_choosing = false;
  bool m_applying = false;
};

CAlignSymbolsDialog* GetAlignSymbolsDialog();

// Commands 306, 355, 356 and 357.
class CAlignDialogCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CAlignSymbolsDialog* Made() const { return m_dialog.get(); }

 private:
  std::unique_ptr<CAlignSymbolsDialog> m_dialog;
};

}  // namespace app
