/*
 * Shows the replace command's options in a modeless palette and sends commands to the main frame.
 * The options are read when the dialog opens and written back only on OK, just before the replace
 * command is dispatched. While it is open, selection and clipboard changes arrive at OnChange,
 * which decides whether OK is enabled.
 */
#include "app/replacedialog.h"

#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/runstate.h"
#include "app/transformdialog.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/transformsteps.h"
#include "document/viewrecord.h"
#include "ole/clipboard.h"
#include "ole/replace.h"

namespace app {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
constexpr uint16_t kCut = 514;
constexpr uint16_t kCopy = 515;
constexpr uint16_t kPaste = 517;

// What this file keeps for the run, in the program's state.
struct ReplaceDialogKept : framework::CStatePart {
  // Not owned: the constructor sets it and the destructor clears it.
  CReplaceDialog* dialog = nullptr;
};

ReplaceDialogKept& Kept() {
  return RunState<ReplaceDialogKept>(RunPart::kReplaceDialog);
}

bool Checked(HWND dialog, uint16_t id) {
  return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == 1;
}

// Answers 0 when the frame or its window does not exist; otherwise the frame handles the id as a
// command of its own.
int16_t DispatchToFrame(uint16_t id) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return 0;
  return frame->DispatchControlEvent(id, framework::EVT_EXECUTE, frame->m_hWnd);
}

}  // namespace

CReplaceDialog* GetReplaceDialog() {
  return Kept().dialog;
}

CReplaceDialog::CReplaceDialog() : CPaletteDialog(kReplaceTemplate, &m_map[1]) {
  Kept().dialog = this;
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEntry(REPLDLG_ORIGIN, &m_originBox, 0, &m_map[3]);
  framework::InitEventMapEnd(&m_map[4]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[4].target = &m_member;
}

// The kept pointer is cleared only if it still names this dialog, so the end of an older instance
// does not hide a newer one.
CReplaceDialog::~CReplaceDialog() {
  // A dialog still open at the program's end leaves no listener behind.
  document::ActiveViewContext().RemoveListener(this);
  Listen(false);
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

// The flag makes repeated calls harmless: after Close, the destructor's Listen(false) finds
// nothing left to remove.
void CReplaceDialog::Listen(bool on) {
  if (on == m_listening) return;
  m_listening = on;
  ListenToContexts(*this, {&foundation::SelectionStateContext(), &ole::ClipboardStateContext()},
                   on);
}

int16_t CReplaceDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const ole::ReplaceOptions& kept = ReplaceCommand().Options();
  // Any value other than 1 selects Align, so one of the two buttons is always checked.
  CheckRadioButton(m_hWnd, REPLDLG_SCALE_TO_FIT, REPLDLG_ALIGN,
                   kept.scaleToFit == 1 ? REPLDLG_SCALE_TO_FIT : REPLDLG_ALIGN);
  SendDlgItemMessage(m_hWnd, REPLDLG_GROUP, BM_SETCHECK, kept.group == 1 ? 1 : 0, 0);
  SendDlgItemMessage(m_hWnd, REPLDLG_LEAVE, BM_SETCHECK, kept.leaveOriginal == 1 ? 1 : 0, 0);
  FillOriginCombo(GetDlgItem(m_hWnd, REPLDLG_ORIGIN), kept.origin);
  // The origin point matters only for Align, so the box is disabled under Scale to Fit.
  EnableWindow(GetDlgItem(m_hWnd, REPLDLG_ORIGIN), kept.scaleToFit == 1 ? FALSE : TRUE);
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  Listen(true);
  (void)StartListening(focus);
  // No context has reported a change yet, so the first state of OK is worked out by hand.
  OnChange(nullptr);
  return answer;
}

void CReplaceDialog::Close(int16_t result) {
  // The selection and clipboard contexts are released here because they were added by Listen,
  // apart from StartListening.
  Listen(false);
  StopListeningAndClose(result);
}

void CReplaceDialog::OnChange(foundation::CStateContext*) {
  if (!m_hWnd) return;
  document::CViewRecord* view = document::GetActiveView();
  // Both an active view and a clipboard that can replace something in it are needed; without a
  // view the clipboard is not asked.
  const bool can = view && ole::CanReplaceFromClipboard(*view);
  EnableWindow(GetDlgItem(m_hWnd, IDOK), can ? TRUE : FALSE);
}

void CReplaceDialog::StoreOptions() {
  ole::ReplaceOptions& options = ReplaceCommand().Options();
  options.leaveOriginal = Checked(m_hWnd, REPLDLG_LEAVE) ? 1 : 0;
  options.group = Checked(m_hWnd, REPLDLG_GROUP) ? 1 : 0;
  options.scaleToFit = Checked(m_hWnd, REPLDLG_SCALE_TO_FIT) ? 1 : 0;
  const auto origin = int16_t(SendDlgItemMessage(m_hWnd, REPLDLG_ORIGIN, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 when nothing is chosen; that, like an index of kOriginCount or more, is
  // stored as origin 0.
  options.origin = origin >= 0 && origin < dialogs::kOriginCount ? origin : 0;
}

int16_t CReplaceDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  switch (id) {
    case REPLDLG_CUT:
      return DispatchToFrame(kCut);
    case REPLDLG_COPY:
      return DispatchToFrame(kCopy);
    case REPLDLG_PASTE:
      return DispatchToFrame(kPaste);
    case REPLDLG_SCALE_TO_FIT:
    case REPLDLG_ALIGN:
      // The two ids form the whole radio range, so checking the pressed one clears the other.
      // Pressing 14 (Align) enables the origin box, 13 disables it.
      CheckRadioButton(m_hWnd, REPLDLG_SCALE_TO_FIT, REPLDLG_ALIGN, id);
      EnableWindow(GetDlgItem(m_hWnd, REPLDLG_ORIGIN), id == REPLDLG_ALIGN ? TRUE : FALSE);
      return 1;
    case IDOK:
      // The options must be stored first, since the command dispatched next works from them.
      StoreOptions();
      (void)DispatchToFrame(kDirectReplaceCommand);
      // The replacement may have changed the selection, so OK is brought up to date at once.
      OnChange(nullptr);
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return answer;
  }
}

}  // namespace app
