/*
 * Decides what a reshape ribbon button answers and keeps the pane's controls in step with that
 * answer. A button's event goes through CButtons to ReshapeRibbonCommand, which handles the three
 * point tool buttons itself, reads ReshapeRibbonState for what is published there, and asks the
 * current tool for the rest. After a command has run, OnRibbonChanged puts the same questions
 * again to set how the buttons look. The registered ribbon is one pointer in the run state,
 * through which ShowReshapeRibbon opens and closes the pane.
 */
#include "tools/reshaperibbon.h"

#include "app/editcommands.h"
#include "dialogs/toolgroups.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "quilmar.h"
#include "tools/creationtool.h"
#include "tools/reshapetools.h"
#include "tools/runstate.h"
#include "win/user.h"

namespace tools {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

// The ids the ribbon's map routes to its buttons.
constexpr uint16_t kRibbonIds[] = {CMD_TO_CURVES,    app::EDIT_SELECT_ALL, CMD_ADD_POINT,
                                   CMD_REMOVE_POINT, CMD_JOIN_POINTS,      CMD_SLICE,
                                   CMD_CORNER,       CMD_UNLOCKED_CUSP,    CMD_LOCKED_CUSP,
                                   CMD_SYMMETRICAL,  CMD_RESHAPE_WIREFRAME};

// What this file keeps for the run, in the program's state.
struct ReshapeRibbonKept : framework::CStatePart {
  // Borrowed from whoever called SetReshapeRibbon; null while no ribbon is registered.
  CReshapeRibbon* ribbon = nullptr;
};

ReshapeRibbonKept& Kept() {
  return RunState<ReshapeRibbonKept>(RunPart::kReshapeRibbon);
}

// With no current tool the answer is 0, which callers read as disabled, unpressed or not done.
int16_t AskCurrentTool(uint16_t id, uint16_t code) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  return tool ? tool->EventPart().HandleEvent(id, code, nullptr, nullptr) : int16_t{0};
}

}  // namespace

int16_t ReshapeRibbonCommand(uint16_t id, uint16_t code) {
  const CReshapeRibbonState& state = ReshapeRibbonState();
  switch (id) {
    case CMD_ADD_POINT:
    case CMD_REMOVE_POINT:
    case CMD_SLICE: {
      CPointEditTool* tool = PointEditTool(id);
      if (!tool) return 0;
      if (code == EVT_QUERY) return tool->IsAvailable();
      if (code == EVT_QUERY_CHECKED) return tool->IsCurrent();
      if (code != EVT_EXECUTE) return 0;
      framework::CToolView* view = framework::GetActiveToolView();
      if (!view) return 0;
      if (tool->IsCurrent()) {
        // Pressed again: back to the reshape tool the point tools return to.
        CReshapeTool* back = GetReshapeState().currentReshapeTool;
        return back ? view->SetTool(back, 0) : int16_t{0};
      }
      return MakePointToolCurrent(tool);
    }
    case CMD_JOIN_POINTS:
      if (code == EVT_QUERY) return (state.flags & 2) ? 1 : 0;
      if (code == EVT_QUERY_CHECKED) return 0;
      return AskCurrentTool(id, code);
    case CMD_CORNER:
    case CMD_SYMMETRICAL:
    case CMD_UNLOCKED_CUSP:
    case CMD_LOCKED_CUSP:
      // Bit 1 of the flags means that at least one point is selected. The two cusp types also ask
      // the tool, because Point Reshape refuses them while Corner and Symmetrical stay enabled.
      if (code == EVT_QUERY) {
        if (!document::GetActiveView() || !(state.flags & 1)) return 0;
        if (id == CMD_UNLOCKED_CUSP || id == CMD_LOCKED_CUSP)
          return AskCurrentTool(id, code) ? 1 : 0;
        return 1;
      }
      // The published point type is itself a command id, so the pressed button is found by
      // comparing ids.
      if (code == EVT_QUERY_CHECKED) return state.pointType == static_cast<int16_t>(id) ? 1 : 0;
      return AskCurrentTool(id, code);
    case CMD_RESHAPE_WIREFRAME:
      if (code == EVT_QUERY_CHECKED) {
        return GetReshapeState().wireframe && !GetReshapeState().wireframeForbidden ? 1 : 0;
      }
      return AskCurrentTool(id, code) ? 1 : 0;
    default:
      if (code == EVT_QUERY_CHECKED) return 0;
      return AskCurrentTool(id, code) ? 1 : 0;
  }
}

int16_t CReshapeRibbon::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  if (code != EVT_EXECUTE && code != EVT_QUERY && code != EVT_QUERY_CHECKED) return 0;
  const int16_t answer = ReshapeRibbonCommand(id, code);
  // A command may change the selection or the current tool, so the buttons are read again; a query
  // changes nothing and needs no refresh.
  if (code == EVT_EXECUTE && Kept().ribbon) Kept().ribbon->OnRibbonChanged();
  return answer;
}

CReshapeRibbon::CReshapeRibbon()
    : app::CRibbonPane(kReshapeRibbonTemplate, kReshapeRibbonContainer, kReshapeRibbonContainer,
                       RIBBONPANE_TAKES_AREA) {
  // One CButtons object serves the whole list and tells the buttons apart by the id it is handed.
  for (uint16_t id : kRibbonIds) AddMember(id, &m_buttons);
  ForwardOthersTo(nullptr);
  Follow(document::ActiveViewContext());
  Follow(ReshapeRibbonState());
}

CReshapeRibbon::~CReshapeRibbon() {
  // Clears the registration only if it still names this pane, so destroying a replaced ribbon
  // leaves its successor registered.
  if (Kept().ribbon == this) Kept().ribbon = nullptr;
}

int16_t CReshapeRibbon::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  return code == EVT_EXECUTE ? OpenRibbon() : int16_t{0};
}

int16_t CReshapeRibbon::OnInitDialog(HWND focus) {
  // While a reshape tool is attached Select All selects points.
  QMSETHELPHINT(m_hWnd, app::EDIT_SELECT_ALL, kSelectAllPointsHelp, kSelectAllPointsHint);
  return app::CRibbonPane::OnInitDialog(focus);
}

void CReshapeRibbon::OnRibbonChanged() {
  // State changes can arrive while the pane has no window; there are no controls to update then.
  if (!m_hWnd) return;
  dialogs::UpdateControlsFromCommands(*this);
  // Push buttons show their pressed state as a held look.
  for (uint16_t id : kRibbonIds) {
    if (HWND button = GetDlgItem(m_hWnd, id)) {
      SendMessage(button, BM_SETSTATE, ReshapeRibbonCommand(id, EVT_QUERY_CHECKED) ? 1 : 0, 0);
    }
  }
}

void SetReshapeRibbon(CReshapeRibbon* ribbon) {
  Kept().ribbon = ribbon;
}

CReshapeRibbon* GetReshapeRibbon() {
  return Kept().ribbon;
}

void ShowReshapeRibbon(bool show) {
  if (!Kept().ribbon || !framework::GetMainWindow()) return;
  if (show) {
    (void)Kept().ribbon->HandleEvent(kReshapeRibbonTemplate, EVT_EXECUTE, nullptr, nullptr);
  } else {
    Kept().ribbon->CloseRibbon();
  }
}

}  // namespace tools
