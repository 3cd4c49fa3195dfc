/*
 * Runs the dialog that places text on a path and carries out the button pressed in it. HandleEvent
 * turns the state of the selection or of the path-fit tool into flags, picks the template from
 * them and lets the base class run the dialog. DispatchEvent then ends the dialog before RunButton
 * acts on the text. One dialog pointer is kept for the run and shared with the text ribbon, so it
 * must be set through SetChoosePositionDialog.
 */
#include "tools/choosepositiondialog.h"

#include "app/textribbon.h"
#include "document/viewrecord.h"
#include "framework/tool.h"
#include "tools/programtools.h"
#include "tools/runstate.h"
#include "tools/textpathfit.h"
#include "tools/texttools.h"

namespace tools {

namespace {

// What this file keeps for the run, in the program's state.
struct ChoosePositionKept : framework::CStatePart {
  CChoosePositionDialog* dialog = nullptr;
};

ChoosePositionKept& Kept() {
  return RunState<ChoosePositionKept>(RunPart::kChoosePositionDialog);
}

}  // namespace

CChoosePositionDialog* GetChoosePositionDialog() {
  return Kept().dialog;
}

void SetChoosePositionDialog(CChoosePositionDialog* dialog) {
  Kept().dialog = dialog;
  app::GetTextRibbonTargets().choosePosition = dialog;
}

CChoosePositionDialog::CChoosePositionDialog()
    : dialogs::CQmModalDialog(kChoosePositionOpen, &m_map[1], 19, 1) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  // Position buttons are matched by the high byte of their ids: 12544 >> 8 is 49 and 13055 >> 8 is
  // 50, so two entries cover the whole range.
  framework::InitEventMapEntry(CHOOSEPOS_FIRST >> 8, &m_press, 1, &m_map[1]);
  framework::InitEventMapEntry(CHOOSEPOS_LAST >> 8, &m_press, 1, &m_map[2]);
  framework::InitEventMapEntry(CHOOSEPOS_PICK, &m_press, 0, &m_map[3]);
  framework::InitEventMapEntry(CHOOSEPOS_REMOVE, &m_press, 0, &m_map[4]);
  framework::InitEventMapEntry(IDCANCEL, &m_press, 0, &m_map[5]);
  framework::InitEventMapEnd(&m_map[6]);
}

void CChoosePositionDialog::ChooseTemplate() {
  if (m_flags & CHOOSEPOS_SET_TEMPLATE)
    m_templateId = (m_flags & CHOOSEPOS_OPEN_PATH) ? kChoosePositionOpen : kChoosePositionClosed;
}

int16_t CChoosePositionDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY) return CanFitTextToPath() ? 1 : 0;
  if (code != framework::EVT_EXECUTE) return 0;
  // While the path-fit tool is current its published flags count; otherwise the selection is
  // analysed afresh.
  const uint8_t flags = IsTextPathToolCurrent() ? PublishedTextPathFlags()
                                                : AnalyseTextPathSelection(nullptr, nullptr);
  // If no text can be fitted, the flags set earlier stay in force for this run.
  if (flags & FITFLAG_CAN_FIT) {
    uint16_t own = CHOOSEPOS_SET_TEMPLATE;
    if (!(flags & FITFLAG_CLOSED_PATH)) own |= CHOOSEPOS_OPEN_PATH;
    // Picking is withheld only when both bits are set, that is, in edit mode with a text that
    // already has a path.
    if (!(flags & FITFLAG_EDIT_MODE) || !(flags & FITFLAG_TEXT_HAS_PATH)) own |= CHOOSEPOS_MAY_PICK;
    m_flags = own;
  }
  // The template must be settled before the base class handles the event, since that starts the
  // run.
  ChooseTemplate();
  return CQmModalDialog::HandleEvent(id, code, control, sender);
}

bool CChoosePositionDialog::MayPick() const {
  framework::CToolBase* current = framework::GetCurrentTool();
  const bool textTool =
      current && (current == ActiveTextTool() ||
                  current == static_cast<framework::CToolBase*>(ProgramTextEntryTool()));
  return (m_flags & CHOOSEPOS_MAY_PICK) && document::GetActiveView() && !IsTextPathToolCurrent() &&
         !textTool;
}

int16_t CChoosePositionDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  if (HWND button = GetDlgItem(m_hWnd, CHOOSEPOS_PICK))
    EnableWindow(button, MayPick() ? TRUE : FALSE);
  return answer;
}

int16_t CChoosePositionDialog::RunButton(uint16_t id) {
  if (id >= CHOOSEPOS_FIRST && id <= CHOOSEPOS_LAST) {
    // The path-fit tool is left first, so the position is applied with the former tool back in
    // place.
    if (IsTextPathToolCurrent()) (void)LeaveTextPathTool();
    return ChooseTextPathPosition(id);
  }
  if (id == CHOOSEPOS_PICK) {
    // The tool already holds a text, so there is nothing to switch and the press counts as done.
    if (TextPathToolHoldsText() && IsTextPathToolCurrent()) return 1;
    if (IsTextPathToolCurrent()) (void)LeaveTextPathTool();
    return MakeTextPathToolCurrent();
  }
  if (id == CHOOSEPOS_REMOVE) {
    const int16_t removed = RemoveTextFromCurve();
    // The ribbon's button is disabled only after a successful removal, and only if the ribbon and
    // its window exist.
    if (removed)
      if (app::CTextRibbon* ribbon = app::GetTextRibbon())
        if (ribbon->m_hWnd)
          if (HWND button = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_FIT))
            EnableWindow(button, FALSE);
    return removed;
  }
  return 0;
}

int16_t CChoosePositionDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  // Code 0 is a button press; other notifications and ids keep the base class's answer.
  if (code != 0 || !((id >= CHOOSEPOS_FIRST && id <= CHOOSEPOS_LAST) || id == CHOOSEPOS_PICK ||
                     id == CHOOSEPOS_REMOVE || id == IDCANCEL))
    return answer;
  // Cancel ends the dialog without an action. For the other buttons the answer is 1 even if
  // RunButton returns 0.
  EndDialog(1);
  if (id != IDCANCEL) (void)RunButton(id);
  return 1;
}

}  // namespace tools
