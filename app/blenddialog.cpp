/*
 * Runs the modeless Blend palette. On opening it shows the stored steps and direction and lends
 * its live values to Blend Now; on closing it stores them again. Selection changes reach OnChange,
 * which enables the two buttons after a trial load of the pair, while clicks pass through
 * DispatchEvent to Apply, Close or the choosing of origins. Choosing is a mode held in m_choosing
 * and carried out through the application's upcalls, and it is ended before a blend or a close.
 */
#include "app/blenddialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/blendcommand.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/viewrecord.h"

namespace app {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;

// What this file keeps for the run, in the program's state.
struct BlendDialogKept : framework::CStatePart {
  CBlendDialog* dialog = nullptr;
};

BlendDialogKept& Kept() {
  return RunState<BlendDialogKept>(RunPart::kBlendDialog);
}

// Whether the selection holds two symbols that can be blended.
bool CanBlendSelection() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !IsTwoSymbolSelection(&view->selection)) return false;
  // A local pair, not the shared one: BlendSelection notifies the listeners while Apply still
  // holds the shared pair, and this check would otherwise overwrite and release it.
  BlendPair pair;
  const bool can = SetBlendPairFromSelection(view->selection, pair);
  ReleaseBlendPair(pair);
  return can;
}

}  // namespace

CBlendDialog* GetBlendDialog() {
  return Kept().dialog;
}

// The base class gets only the address of the second entry here; the entries themselves are filled
// in the body.
CBlendDialog::CBlendDialog() : CPaletteDialog(kBlendTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
  m_map[3].target = &m_member;
  Kept().dialog = this;
}

CBlendDialog::~CBlendDialog() {
  // A dialog still open at the program's end leaves no listener behind.
  document::ActiveViewContext().RemoveListener(this);
  if (m_listening) foundation::SelectionStateContext().RemoveListener(this);
  // The callback and the pointer are cleared only if they still belong to this dialog, so a newer
  // instance keeps its own.
  if (GetBlendSettings().dialogValues && Kept().dialog == this)
    GetBlendSettings().dialogValues = nullptr;
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

// Without a window the stored value answers. Text that does not start with a number gives 1, and
// numbers are clamped before they are narrowed to 16 bits: "12x" gives 12, "-5" gives 1 and "2000"
// gives 1000.
int16_t CBlendDialog::Steps() const {
  if (!m_hWnd) return GetBlendSettings().lastSteps;
  const std::string text = dialogs::GetControlText(m_hWnd, BLENDDLG_STEPS);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return 1;
  return int16_t(std::clamp<long>(value, 1, kMostBlendSteps));
}

int16_t CBlendDialog::Reverse() const {
  if (!m_hWnd) return GetBlendSettings().lastOption;
  return dialogs::GetControlValue(m_hWnd, BLENDDLG_REVERSE) == 1 ? 1 : 0;
}

int16_t CBlendDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  m_choosing = false;
  const BlendSettings& kept = GetBlendSettings();
  SetDlgItemInt(m_hWnd, BLENDDLG_STEPS,
                UINT(std::clamp<int16_t>(kept.lastSteps, 1, kMostBlendSteps)), FALSE);
  SendDlgItemMessage(m_hWnd, BLENDDLG_REVERSE, BM_SETCHECK, kept.lastOption ? 1 : 0, 0);
  // Blend Now takes the values shown while the dialog is open.
  GetBlendSettings().dialogValues = [](int16_t& steps, int16_t& option) {
    // The dialog is looked up at each call instead of being captured, so the callback holds no
    // pointer that could outlive it.
    CBlendDialog* dialog = GetBlendDialog();
    if (!dialog || !dialog->m_hWnd) return false;
    steps = dialog->Steps();
    option = dialog->Reverse();
    return true;
  };
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  // The flag keeps a second initialisation from adding the listener twice. Closing, window
  // destruction and the destructor all test it, so whichever comes first removes the listener and
  // the others skip it.
  if (!m_listening) {
    foundation::SelectionStateContext().AddListener(this);
    m_listening = true;
  }
  StartListening(focus);
  // Sets the buttons for the present selection, as no change has been reported yet.
  OnChange(nullptr);
  return answer;
}

void CBlendDialog::StopListeningOnDestroy() {
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    m_listening = false;
  }
  CQmModelessDialog::StopListeningOnDestroy();
}

void CBlendDialog::Close(int16_t result) {
  BlendSettings& kept = GetBlendSettings();
  // The fields must be read while the window exists; afterwards Steps and Reverse would only hand
  // back the stored values.
  if (m_hWnd) {
    kept.lastSteps = Steps();
    kept.lastOption = Reverse();
  }
  kept.dialogValues = nullptr;
  EndChoosing();
  ReleaseBlendPair(GetBlendPair());
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    m_listening = false;
  }
  StopListeningAndClose(result);
}

void CBlendDialog::OnChange(foundation::CStateContext*) {
  if (!m_hWnd) return;
  const BOOL can = CanBlendSelection() ? TRUE : FALSE;
  EnableWindow(GetDlgItem(m_hWnd, IDOK), can);
  EnableWindow(GetDlgItem(m_hWnd, BLENDDLG_ORIGINS), can);
}

// Does nothing outside the mode, so the callers need not test first. The flag is cleared before
// the upcall, which keeps a nested call from ending the mode twice.
void CBlendDialog::EndChoosing() {
  if (!m_choosing) return;
  m_choosing = false;
  GetAppUpcalls().endBlendOrigins();
  if (m_hWnd) SendDlgItemMessage(m_hWnd, BLENDDLG_ORIGINS, BM_SETSTATE, 0, 0);
}

void CBlendDialog::Apply() {
  // The start points chosen pair the two outlines; choosing ends first.
  int32_t starts[2] = {0, 0};
  // The starts are fetched first because EndChoosing clears m_choosing and ends the mode they
  // belong to.
  const bool chosen = m_choosing && GetAppUpcalls().chosenBlendStarts(starts[0], starts[1]);
  EndChoosing();
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !IsTwoSymbolSelection(&view->selection)) return;
  BlendPair& pair = GetBlendPair();
  if (SetBlendPairFromSelection(view->selection, pair)) {
    // Loading the pair makes fresh outlines, so the starts can be set only now, and before
    // BlendSelection turns the second one. A start of 0 is refused and leaves the outline as it
    // was.
    if (chosen) {
      (void)SetOutlineStart(pair.first, starts[0]);
      (void)SetOutlineStart(pair.second, starts[1]);
    }
    (void)BlendSelection(*view, Steps(), Reverse(), pair);
  }
  ReleaseBlendPair(pair);
}

int16_t CBlendDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventTarget* target) {
  // The base class sees every event first; for the three buttons its answer is then replaced by 1
  // on execution.
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  switch (id) {
    case IDOK:
      Apply();
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    case BLENDDLG_ORIGINS:
      if (!document::GetActiveView()) return 1;
      // The button works as a toggle: it is drawn pressed only once the upcall has agreed to
      // start, and a second click ends the mode.
      if (m_choosing) {
        EndChoosing();
      } else if (GetAppUpcalls().startBlendOrigins()) {
        m_choosing = true;
        SendDlgItemMessage(m_hWnd, BLENDDLG_ORIGINS, BM_SETSTATE, 1, 0);
      }
      return 1;
    default:
      return answer;
  }
}

}  // namespace app
