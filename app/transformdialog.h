// The Transform dialog (template 155, modeless): an ordered list of transform steps built on
// five pages (Move, Scale, Flip, Rotate, Skew), each step about one of ten origin points of the
// selection, applied to the selected symbols in place or as copies, as one undo step. The
// commands Move... to Skew... (342 to 346) open it on their page, Repeat Last... (315) with the
// steps kept from the last use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/firstusedialog.h"
#include "app/origincombo.h"
#include "app/transformapply.h"
#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/measurevalue.h"
#include "dialogs/qmdialog.h"
#include "dialogs/transformsteps.h"
#include "foundation/measuresettings.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace framework {
class CToolBase;
}

namespace app {

inline constexpr uint16_t kTransformTemplate = 155;
enum : uint16_t {
  CMD_TRANSFORM_REPEAT = 315,
  CMD_TRANSFORM_MOVE = 342,
  CMD_TRANSFORM_SKEW = 346,
};
// The controls of the dialog and its pages.
enum : uint16_t {
  XFDLG_COPIES = 10,
  XFDLG_ADD = 11,
  XFDLG_DELETE = 12,
  XFDLG_EMPTY = 13,
  XFDLG_LIST = 14,
  XFDLG_GROUP = 15,
  XFDLG_FIRST_PAGE_BUTTON = 16,  // to 20
  XFDLG_FIRST_PAGE = 22,         // to 26
  XFDLG_ORIGIN = 30,
  XFDLG_MOVE_RULER = 45,
  XFDLG_MOVE_RELATIVE = 46,
  XFDLG_SCALE_H = 51,
  XFDLG_SCALE_V = 52,
  XFDLG_SCALE_PROPORTIONAL = 54,
  XFDLG_FLIP_HORIZONTAL = 62,
  XFDLG_FLIP_VERTICAL = 63,
  XFDLG_MOVE_H_GROUP = 41,
  XFDLG_MOVE_V_GROUP = 42,
  XFDLG_LIST_TOGGLE = 28,
  XFDLG_MOVE_SWITCH = 99,
  XFDLG_MOVE_UNITS = 47,
  XFDLG_MOVE_DISTANCE_GROUP = 43,
  XFDLG_MOVE_DISTANCE = 11009,
  XFDLG_MOVE_ANGLE = 11265,
  XFDLG_MOVE_H = 10497,
  XFDLG_MOVE_V = 10753,
  XFDLG_FLIP_DIAL = 64,
  XFDLG_ROTATE_DIAL = 72,
  XFDLG_SKEW_H_DIAL = 85,
  XFDLG_SKEW_V_DIAL = 86,
  XFDLG_FLIP_ANGLE = 15617,
  XFDLG_ROTATE_ANGLE = 18177,
  XFDLG_SKEW_H = 20737,
  XFDLG_SKEW_V = 20993,
};
inline constexpr uint16_t kTransformPane = 25;
inline constexpr int32_t kMostCopies = 999;

// The program's chain over the kept steps, computing each step about its origin with the
// ruler origin of the active view's page.
dialogs::CTransformChain& TransformChain();

class CTransformDialog : public CPaletteDialog,
                         public dialogs::CTransformPageAccess,
                         public foundation::CStateListener {
 public:
  CTransformDialog();
  ~CTransformDialog() override;

  // Remembers the command that opens the dialog.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  // The active view or its selection changed: a view left in the preview mode gets its
  // default tool back, Apply is enabled only with a selection, and the preview follows.
  void OnChange(foundation::CStateContext* context) override;

  // The pages as the step list's editing sees them.
  dialogs::TransformStep DefaultStep(int16_t kind) override;
  dialogs::TransformStep ReadStep(int16_t kind) override;
  void ShowStep(int16_t kind, const dialogs::TransformStep* step) override;
  std::string ShortName(int16_t kind) override;
  std::string StepText(const dialogs::TransformStep& step) override;

  // Applies the list to the selection: in place, or the copies the Copies field asks for.
  void Apply();
  dialogs::CTransformStepEditor& Editor() { return m_editor; }
  // The Move page's mode: Cartesian (horizontal and vertical) or polar (distance and angle).
  // The switch converts the values shown, truncating toward zero.
  bool MoveCartesian() const { return m_moveCartesian; }
  void SwitchMoveMode();
  // The caption button 28: the list of steps with Add, Delete and Empty shown or hidden (kept
  // for the next opening), the dialog taking its new size.
  void ToggleListPanel();
  static bool ListPanelShown();

  // The preview in the active view: the frames of the selection as the steps leave it (in
  // place), or of the first and last five copies, drawn inverted. Shown while the dialog is
  // open and the view has a selection; every change takes it off and puts the new one on.
  void UpdatePreview();
  bool PreviewShown() const { return m_preview.shown; }
  // The pivot mark: while the dialog is the active window and "Pivot point" is the origin,
  // the point the steps turn and scale about is marked in the view with the preview.
  bool PivotMarkShown() const { return m_preview.shown && m_preview.pivot; }
  geometry::PointL PivotMarkPoint() const { return m_preview.pivotPoint; }
  void OnActivate(uint16_t state, HWND other, int16_t minimized) override;
  const document::CViewRecord* PreviewView() const { return m_preview.view; }
  size_t PreviewFrameCount() const { return m_preview.frames.size(); }
  // Draws the frames once (on or off) in the context.
  void DrawPreview(graphics::CRenderContext& ctx) const;
  // Takes the frames off the screen (the preview mode is left or another tool taken).
  void HidePreview() { ErasePreview(); }
  // The dialog in use puts the active view into the preview mode (the tool the program's
  // tools set): nothing when there is no such tool, no active view, or the view is in it.
  void EnterPreviewMode();
  // A view still in the preview mode goes back to its default tool.
  void LeavePreviewMode();
  int16_t CurrentPage() const { return m_editor.CurrentPage(); }

 private:
  HWND Page(int16_t kind) const;
  void ShowPage(int16_t kind);
  void RefreshList();
  void UpdateGroupCopies();
  void ShowMoveMode();
  void ShowListPanel(bool shown);
  // The dial of an angle field turns with it.
  void TurnDial(int16_t kind, uint16_t dial, uint16_t field);
  int32_t Copies() const;

  foundation::CInheritedSettings m_units;
  dialogs::CMeasureValue m_horizontal{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_vertical{&m_units, 1, 0, 1};
  dialogs::CMeasureValue m_distance{&m_units, 3, 0, 1};
  // The Move page's unit button (47): the unit of its distances, and the switch between
  // Cartesian and polar (99) at the end of its menu.
  struct MoveUnitTarget : chrome::CUnitTarget {
    explicit MoveUnitTarget(foundation::CInheritedSettings& owner) : units(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    foundation::CInheritedSettings& units;
  } m_moveUnitTarget{m_units};
  dialogs::CAttrDisplayControl m_moveUnits{&m_moveUnitTarget, &m_units.notifier, 1,
                                           chrome::UNITOPT_ALL_SCOPES};
  dialogs::CTransformStepEditor m_editor;
  dialogs::CPaneButtonHandler m_pane{kTransformPane};
  framework::CEventTarget m_member;
  COriginComboBox m_originBox;
  framework::EventMapEntry m_map[9];
  uint16_t m_command = CMD_TRANSFORM_MOVE;
  bool m_filling = false;
  bool m_moveCartesian = true;
  bool m_turningDial = false;
  bool m_closing = false;
  bool m_followingSelection = false;
  bool m_active = false;
  struct Preview {
    document::CViewRecord* view = nullptr;
    std::vector<std::pair<HandleFrame, bool>> frames;
    bool pivot = false;
    geometry::PointL pivotPoint{0, 0};
    bool shown = false;
  } m_preview;
  void TogglePreview();
  void ErasePreview();
  int16_t DispatchControl(uint16_t id, uint16_t code, CWnd* control,
                          framework::CEventTarget* target);
};

// The program's dialog, null before the first Transform command.
CTransformDialog* GetTransformDialog();

// The preview mode's tool that the dialog makes the active view's tool while it is in use (the
// program's tools set it). Null: the frames are drawn over each paint of the active view.
void SetTransformPreviewTool(framework::CToolBase* tool);
framework::CToolBase* TransformPreviewTool();

// Commands 315 and 342 to 346.
using CTransformDialogCommand = CFirstUseDialogCommand<CTransformDialog>;

}  // namespace app
