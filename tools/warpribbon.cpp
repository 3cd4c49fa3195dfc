/*
 * Connects the warp ribbon's buttons with whatever tool is current. A button's event goes to
 * CButtons, which turns a press on the type button into a choice from the popup, passes the
 * command to the tool and then refreshes the ribbon. The refresh asks the tool again for each
 * button's state, so the pane keeps no copy of it. The ribbon pointer and the state context that
 * the pane follows live in the run state.
 */
#include "tools/warpribbon.h"

#include "dialogs/toolgroups.h"
#include "dialogs/valuepopup.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "tools/dimensionribbon.h"
#include "tools/runstate.h"
#include "tools/warptool.h"
#include "win/user.h"

namespace tools {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

// The constructor routes these ids to the buttons' handler and OnRibbonChanged refreshes the same
// list, so a new button has to be entered here to get both.
constexpr uint16_t kRibbonIds[] = {
    CMD_WARP_ADD,     CMD_WARP_REMOVE,       WARP_LINE,          WARP_CURVE,
    WARP_BEZIER,      CMD_WARP_MORE_COLUMNS, CMD_WARP_MORE_ROWS, WARP_NODE_CUSP,
    WARP_NODE_SMOOTH, WARP_NODE_PROPORTIONAL};

// What this file keeps for the run, in the program's state.
struct WarpRibbonKept : framework::CStatePart {
  CWarpRibbon* ribbon = nullptr;
  foundation::CStateContext state;
};

WarpRibbonKept& Kept() {
  return RunState<WarpRibbonKept>(RunPart::kWarpRibbon);
}

int16_t AskCurrentTool(uint16_t id, uint16_t code) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  return tool ? tool->EventPart().HandleEvent(id, code, nullptr, nullptr) : int16_t{0};
}

}  // namespace

foundation::CStateContext& WarpRibbonState() {
  return Kept().state;
}

CWarpTypePopup::CWarpTypePopup(uint16_t current)
    : dialogs::CValuePopupDialog(dialogs::kValuePopupTemplate, current) {}

int16_t CWarpTypePopup::OnInitDialog(HWND focus) {
  const int16_t answer = dialogs::CValuePopupDialog::OnInitDialog(focus);
  // The type in use has the focus, so that Enter keeps it.
  if (HWND current = GetDlgItem(m_hWnd, uint16_t(Value()))) {
    SetFocus(current);
    // By the WM_INITDIALOG convention 0 says the focus is already set; another answer would let
    // the dialog manager move it.
    return 0;
  }
  return answer;
}

uint16_t ChooseWarpType(CWnd* button, uint16_t current) {
  CWarpTypePopup popup(current);
  const int16_t chosen = popup.DoModal(dialogs::kValuePopupTemplate, button, nullptr);
  // A result outside the three types, such as a cancel, becomes 0, which the caller takes as no
  // choice.
  return chosen >= WARP_LINE && chosen <= WARP_BEZIER ? uint16_t(chosen) : uint16_t(0);
}

int16_t CWarpRibbon::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter*) {
  if (code != EVT_EXECUTE && code != EVT_QUERY && code != EVT_QUERY_CHECKED) return 0;
  // The one warp type button shown drops the choice of the three types; the command without
  // its button sets its own type.
  if (code == EVT_EXECUTE && id >= WARP_LINE && id <= WARP_BEZIER && control) {
    id = ChooseWarpType(control, id);
    // Closed without a choice: the event counts as handled and the tool is not asked.
    if (!id) return 1;
  }
  const int16_t answer = AskCurrentTool(id, code);
  // The command may have changed the warp type or node type, so the buttons are brought up to date
  // at once.
  if (code == EVT_EXECUTE && Kept().ribbon) Kept().ribbon->OnRibbonChanged();
  return answer;
}

CWarpRibbon::CWarpRibbon() : app::CRibbonPane(kWarpRibbonTemplate, kRibbonArea, kRibbonArea, 0) {
  for (uint16_t id : kRibbonIds) AddMember(id, &m_buttons);
  ForwardOthersTo(nullptr);
  Follow(document::ActiveViewContext());
  Follow(WarpRibbonState());
}

CWarpRibbon::~CWarpRibbon() {
  // Another ribbon may have been installed since, and its pointer must stay.
  if (Kept().ribbon == this) Kept().ribbon = nullptr;
}

int16_t CWarpRibbon::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  return code == EVT_EXECUTE ? OpenRibbon() : int16_t{0};
}

void CWarpRibbon::OnRibbonChanged() {
  if (!m_hWnd) return;
  dialogs::UpdateControlsFromCommands(*this);
  // The warp type's button follows the last of the others at the spacing the layout gave
  // them (the hidden type buttons keep no place of their own).
  auto clientRect = [this](uint16_t id, RECT& out) {
    HWND item = GetDlgItem(m_hWnd, id);
    if (!item) return false;
    GetWindowRect(item, &out);
    // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its
    // parent's client coordinates.
    POINT corners[2] = {{out.left, out.top}, {out.right, out.bottom}};
    ScreenToClient(m_hWnd, &corners[0]);
    ScreenToClient(m_hWnd, &corners[1]);
    out = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
  };
  RECT before, last, type;
  if (clientRect(WARP_NODE_SMOOTH, before) && clientRect(WARP_NODE_PROPORTIONAL, last) &&
      clientRect(WARP_LINE, type)) {
    // If the smooth button ends at 96 and the proportional one spans 100 to 124, the gap is 4 and
    // the slot starts at 128. When one of the three buttons is missing, the slot keeps its earlier
    // value.
    const int16_t gap = static_cast<int16_t>(last.left - before.right);
    const int16_t left = static_cast<int16_t>(last.right + gap);
    m_typeSlot = {left, last.top, static_cast<int16_t>(left + (type.right - type.left)),
                  last.bottom};
  }
  for (uint16_t id : kRibbonIds) {
    HWND button = GetDlgItem(m_hWnd, id);
    if (!button) continue;
    // Without a current tool the answer is 0, which hides all three type buttons and leaves the
    // others unpressed.
    const int16_t checked = AskCurrentTool(id, EVT_QUERY_CHECKED);
    if (id >= WARP_LINE && id <= WARP_BEZIER) {
      if (checked) {
        SetWindowPos(button, 0, m_typeSlot.left, m_typeSlot.top, m_typeSlot.right - m_typeSlot.left,
                     m_typeSlot.bottom - m_typeSlot.top, SWP_NOZORDER);
      }
      ShowWindow(button, checked ? SW_SHOW : SW_HIDE);
      InvalidateRect(button, nullptr, TRUE);
    } else {
      // BM_SETSTATE changes only the pushed look and sends no click, so the refresh does not set
      // off the command again.
      SendMessage(button, BM_SETSTATE, checked ? 1 : 0, 0);
    }
  }
}

void SetWarpRibbon(CWarpRibbon* ribbon) {
  Kept().ribbon = ribbon;
}

CWarpRibbon* GetWarpRibbon() {
  return Kept().ribbon;
}

void ShowWarpRibbon(bool show) {
  if (!Kept().ribbon || !framework::GetMainWindow()) return;
  if (show) {
    (void)Kept().ribbon->HandleEvent(kWarpRibbonTemplate, EVT_EXECUTE, nullptr, nullptr);
  } else {
    Kept().ribbon->CloseRibbon();
  }
}

}  // namespace tools
