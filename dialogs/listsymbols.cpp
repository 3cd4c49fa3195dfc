/*
 * Runs the List Symbols dialog by sending its controls through one event map and leaving the list
 * and button work to callbacks. The constructor records the dialog in the run's state, where
 * GetListSymbolsDialog finds it, and the destructor takes it out again. OnInitDialog remembers the
 * help topic in force before setting its own, and Close restores it.
 */
#include "dialogs/listsymbols.h"

#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/runstate.h"

namespace dialogs {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
// What this file keeps for the run, in the program's state.
struct ListSymbolsKept : framework::CStatePart {
  CListSymbolsDialog* dialog = nullptr;
};

ListSymbolsKept& Kept() {
  return RunState<ListSymbolsKept>(RunPart::kListSymbols);
}

}  // namespace

CListSymbolsDialog* GetListSymbolsDialog() {
  return Kept().dialog;
}

// The base gets the map from entry 1 on; entry 0 is blank and lies ahead of that start.
CListSymbolsDialog::CListSymbolsDialog() : CQmModelessDialog(kListSymbolsTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  const uint16_t ids[] = {LISTSYM_PROPERTY, LISTSYM_VALUES, LISTSYM_COPY, LISTSYM_PRINT,
                          LISTSYM_SAVE,     LISTSYM_TITLES, IDCANCEL};
  // The seven ids fill entries 1 to 7, so the pane, help and end entries follow at 8, 9 and 10.
  // Another id would move all three and need a larger m_map.
  for (size_t i = 0; i < std::size(ids); ++i)
    framework::InitEventMapEntry(ids[i], ids[i] == LISTSYM_VALUES ? &m_values : &m_member, 0,
                                 &m_map[i + 1]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[8]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[9]);
  framework::InitEventMapEnd(&m_map[10]);
  Kept().dialog = this;
}

CListSymbolsDialog::~CListSymbolsDialog() {
  // A dialog constructed later may have taken the slot, and its pointer must outlast this one.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CListSymbolsDialog::OnInitDialog(HWND focus) {
  // The help command is fetched again at opening, replacing the one found at construction.
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[9]);
  const chrome::CHintManager* manager = chrome::GetHintManager();
  // Read before SetHelpContext changes it. Without a hint manager, Close sets topic 0.
  m_savedTopic = manager ? manager->CurrentTopic() : 0;
  chrome::SetHelpContext(kListSymbolsHelpTopic);
  if (fillLists) fillLists(m_hWnd);
  return CQmModelessDialog::OnInitDialog(focus);
}

int16_t CListSymbolsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  // The base goes first, so its handling is finished before a callback runs; its answer stands for
  // events not dealt with below.
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (id == LISTSYM_PROPERTY && code == CBN_SELCHANGE) {
    if (onPropertyChosen) onPropertyChosen(m_hWnd);
    return answer;
  }
  if (code != framework::EVT_EXECUTE) return answer;
  switch (id) {
    case LISTSYM_TITLES:
      m_titles.HandleEvent(LISTSYM_TITLES, framework::EVT_EXECUTE, CWnd::FromHandle(m_hWnd),
                           nullptr);
      return 1;
    case LISTSYM_COPY:
    case LISTSYM_PRINT:
    case LISTSYM_SAVE:
      // Answered with 1 even when no callback is set.
      if (onButton) onButton(id, m_hWnd);
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return answer;
  }
}

void CListSymbolsDialog::Close(int16_t result) {
  chrome::SetHelpContext(m_savedTopic);
  StopListeningAndClose(result);
}

}  // namespace dialogs
