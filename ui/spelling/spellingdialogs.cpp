/*
 * Runs the modal spelling dialog, and the small dialog that creates a dictionary, on top of a
 * background task that does the checking. An execute event starts the task and then shows the
 * dialog; each action button notes itself in the front end's record and resumes the task, which
 * shows its next word through the installed calls, asks whether to continue, or ends. The record
 * and the task's state are global and shared by both sides, so flags left from one run are cleared
 * before the next. A finished task closes the dialog, and a dialog that leaves early has its task
 * cancelled.
 */
#include "ui/spelling/spellingdialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/commandmaps.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/captionbutton.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "document/drawing.h"
#include "document/viewrecord.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "printing/backgroundtask.h"
#include "quilmar.h"
#include "spelling/frontend.h"
#include "tools/spellingcheck.h"
#include "tools/textsession.h"
#include "tools/upcalls.h"
#include "win/kernel.h"
#include "win/user.h"

namespace spelling {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
// CBN_SELCHANGE and LBN_SELCHANGE share the value, as do the double clicks.
constexpr uint16_t kSelectionChange = 1;
constexpr uint16_t kDoubleClick = 2;
constexpr uint16_t kEditChange = 0x300;

// The dialog that the installed calls reach. It is null before InstallSpellingDialogs and after
// RemoveSpellingDialogs, and the calls test for that.
CSpellingDialog* g_dialog = nullptr;
// Set around the whole modal run, so DialogOpen already answers yes while the window does not
// exist yet.
bool g_checking = false;

// The fallback serves when there is no message module and when the string is missing or empty. The
// buffer limits a text to 255 characters.
std::string LoadText(uint16_t id, const char* fallback) {
  char buffer[256] = {};
  const HINSTANCE module = foundation::GetMessageModule();
  const int n = module ? LoadString(module, id, buffer, sizeof buffer) : 0;
  return n > 0 ? std::string(buffer, size_t(n)) : std::string(fallback);
}

// Goes through the hint manager when there is one. Otherwise the text is loaded here and shown by
// the plain message box call.
int16_t ShowMessage(uint16_t id, uint16_t help, uint16_t style) {
  if (chrome::CHintManager* manager = chrome::GetHintManager())
    return chrome::MessageBoxById(id, help, style, *manager);
  const std::string text = LoadText(id, "");
  return foundation::GetUpcalls().messageBox(text.c_str(), int16_t(help), style, 0);
}

HWND Control(HWND dialog, uint16_t id) {
  return dialog ? GetDlgItem(dialog, id) : 0;
}

// The task can end while it is being resumed, so callers ask again after each resume and do not
// keep an earlier answer.
bool TaskAlive() {
  return tools::GetSpellingDialogState().task.task != nullptr;
}

// Serves combo and list boxes, which differ only in their messages. A negative index, as a list
// without a selection reports, gives an empty string. A text of 5 characters gets 6 bytes for its
// terminator and is then cut back to 5.
std::string ItemText(HWND list, UINT lengthMessage, UINT textMessage, LRESULT index) {
  if (!list || index < 0) return {};
  const LRESULT n = SendMessage(list, lengthMessage, WPARAM(index), 0);
  if (n <= 0) return {};
  std::string text(size_t(n) + 1, '\0');
  SendMessage(list, textMessage, WPARAM(index), LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string ComboText(HWND combo, LRESULT index) {
  return ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

std::string ListText(HWND list, LRESULT index) {
  return ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}

std::string Upper(std::string text) {
  AnsiUpperBuff(text.data(), UINT(text.size()));
  return text;
}

// The dialog's side of the check, installed while the dialog is.
void ShowWordInDialog(SpellingFrontEnd&, tools::SpellingDialogState&) {
  if (g_dialog && g_dialog->Window()) g_dialog->ShowCheckedWord();
}

// The question and the end are answered in the dialog's step; a task that reaches them on
// its own (an idle step) has the dialog run one.
void WakeDialog(SpellingFrontEnd&) {
  // Posted and not sent, so the task's step is over before the dialog resumes it. During a step of
  // the dialog no message is needed, because the loop in ResumeCheck looks at the flags itself.
  if (g_dialog && g_dialog->Window() && !g_dialog->InTaskStep())
    PostMessage(g_dialog->Window(), WM_COMMAND, SPD_ASK, 0);
}

bool DialogOpen() {
  return g_dialog && (g_checking || g_dialog->Window());
}

}  // namespace

CCreateDictionaryDialog::CCreateDictionaryDialog(CSpellingDialog& spelling)
    : CQmModalDialog(kCreateDictionaryTemplate, &m_map[1], 0, 0), m_spelling(spelling) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
  m_map[2].target = &m_member;
}

std::string CCreateDictionaryDialog::ProposedName() const {
  const std::string pattern = LoadText(IDS_NEW_DICTIONARY_NAME, "user%i");
  const HWND list = Control(m_spelling.Window(), SPD_CUSTOM);
  const LRESULT count = list ? SendMessage(list, LB_GETCOUNT, 0, 0) : 0;
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    // A pattern without %i would give the same name in every round, so the built-in one replaces
    // it.
    std::snprintf(name, sizeof name,
                  pattern.find("%i") != std::string::npos ? pattern.c_str() : "user%i", n);
    const std::string upper = Upper(name);
    bool taken = false;
    for (LRESULT i = 0; i < count && !taken; ++i)
      taken = Upper(ListText(list, i)).compare(0, upper.size(), upper) == 0;
    if (!taken) return name;
  }
  return {};
}

int16_t CCreateDictionaryDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  SetDlgItemText(m_hWnd, kDictionaryNameEdit, ProposedName().c_str());
  // The limit holds for typing only and not for text set by the program, so CreateDictionary
  // checks the length again.
  SendDlgItemMessage(m_hWnd, kDictionaryNameEdit, EM_LIMITTEXT, kDictionaryNameLength, 0);
  return answer;
}

// Answers 1 after closing the dialog and 0 to leave it open for another try.
int16_t CCreateDictionaryDialog::CreateDictionary() {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  const std::string typed = dialogs::GetControlText(m_hWnd, kDictionaryNameEdit);
  // The name is its first letters and digits, at most eight of them.
  std::string name;
  for (char c : typed) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Stops at the first other character instead of skipping it: "my-words" becomes "my", and
    // "dictionary1" becomes "dictiona".
    if (!plain || int(name.size()) >= kDictionaryNameLength) break;
    name += c;
  }
  // The shortened name is written back, so the user sees the one that is really used.
  SetDlgItemText(m_hWnd, kDictionaryNameEdit, name.c_str());
  if (name.empty()) {
    ShowMessage(IDS_DICTIONARY_NAME_EMPTY, 0, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const std::string file = Upper(name) + LoadText(IDS_DICTIONARY_EXTENSION, ".PD");
  const std::string path = record.dictionaryDirectory + file;
  // The name must be new both in the dictionary directory and among the open dictionaries.
  if (foundation::FileExists(path.c_str()) == 1 || FindOpenDictionary(record, file.c_str()))
    return 0;
  auto drawing = std::make_unique<document::CDrawing>();
  auto checker = std::make_unique<CSpellChecker>(SPELLING_LIST_SIZE);
  // The drawing takes ownership of the checker on the next line, and this pointer is what is left
  // to attach the speller with.
  CSpellChecker* list = checker.get();
  if (!drawing->AppendPart(std::move(checker))) return 0;
  drawing->SetFileName(file);
  WriteDictionaryFile(record.dictionaryDirectory, *drawing);
  if (record.spellerCell) AttachSpellChecker(*list, *record.spellerCell);
  // The record must hold the dictionary before AddDictionaryName runs, because that call goes on
  // to select it in the record by name.
  record.dictionaries.push_back(std::move(drawing));
  m_spelling.AddDictionaryName(file);
  EndDialog(1);
  return 1;
}

int16_t CCreateDictionaryDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                               framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  if (id == IDOK) return CreateDictionary() ? 1 : answer;
  if (id == IDCANCEL) {
    EndDialog(0);
    return 1;
  }
  return answer;
}

// Three controls are bound to targets here: the pane, the help button and the button that opens
// the Create dialog. The base gets the map from its second entry on.
CSpellingDialog::CSpellingDialog()
    : CQmModalDialog(kSpellingDialogTemplate, &m_map[1], 0, 0), m_create(*this) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEntry(SPD_CREATE, &m_create, 0, &m_map[3]);
  framework::InitEventMapEnd(&m_map[4]);
  m_map[4].target = &m_member;
}

// Clears what an earlier run left behind before the new task starts. A leftover SPFA_FINISHED
// would make EndWhenFinished close the new dialog at its first control event.
int16_t CSpellingDialog::StartSpellingCheck() {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  LoadSpellingLanguage();
  record.endMessage = 0;
  record.dialog = this;
  record.flagsA &= uint8_t(~(SPFA_ASK_CONTINUE | SPFA_FINISHED | SPFA_ACTION));
  return tools::StartSpellingCheck() ? 1 : 0;
}

// A query allows the command only with an active view and no running task, and executing tests
// both again. The task is started before the window is made, because OnInitDialog expects to find
// it.
int16_t CSpellingDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY) return document::GetActiveView() && !TaskAlive() ? 1 : 0;
  if (code != framework::EVT_EXECUTE) return CQmModalDialog::HandleEvent(id, code, control, sender);
  if (m_hWnd || !document::GetActiveView() || TaskAlive()) return 0;
  if (!StartSpellingCheck()) {
    ShowMessage(IDS_CHECK_OUT_OF_MEMORY, HELP_OUT_OF_MEMORY, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  g_checking = true;
  // Returns only when the modal dialog has ended, so the lines after it are the cleanup.
  const int16_t answer = CQmModalDialog::HandleEvent(id, code, control, sender);
  g_checking = false;
  dialogs::ReleaseCaptionButtons(*this);
  // A dialog that could not show, or went without the task's end, lets the task end.
  if (TaskAlive()) CancelBackgroundTask(&tools::GetSpellingDialogState().task);
  GetSpellingFrontEnd().dialog = nullptr;
  m_optionsShown = false;
  return answer;
}

// Both lists show the dictionary files in capitals. The combo box also offers the user dictionary
// when no such file exists, while the list of custom dictionaries holds found files only.
void CSpellingDialog::FillDictionaryLists() {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  const HWND addTo = Control(m_hWnd, SPD_ADD_TO);
  const HWND custom = Control(m_hWnd, SPD_CUSTOM);
  SendMessage(addTo, CB_RESETCONTENT, 0, 0);
  SendMessage(custom, LB_RESETCONTENT, 0, 0);
  const std::string pattern = record.dictionaryDirectory + LoadText(IDS_SPELLING_PATTERN, "*.PD");
  SendMessage(addTo, CB_DIR, 0, LPARAM(pattern.c_str()));
  const LRESULT count = SendMessage(addTo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const std::string name = Upper(ComboText(addTo, i));
    // Deleting and inserting at the same index keeps the count and order that the loop relies on;
    // CB_INSERTSTRING does not sort.
    SendMessage(addTo, CB_DELETESTRING, WPARAM(i), 0);
    SendMessage(addTo, CB_INSERTSTRING, WPARAM(i), LPARAM(name.c_str()));
    SendMessage(custom, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
  const std::string user = LoadText(IDS_USER_DICTIONARY, kUserDictionaryName);
  if (SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(user.c_str())) < 0)
    SendMessage(addTo, CB_ADDSTRING, 0, LPARAM(user.c_str()));
  m_addTo = record.userDrawing ? Upper(record.userDrawing->FileName()) : std::string();
  // A name that is not found gives -1, which leaves the combo box without a selection.
  const LRESULT at = SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(m_addTo.c_str()));
  SendMessage(addTo, CB_SETCURSEL, WPARAM(at), 0);
}

int16_t CSpellingDialog::OnInitDialog(HWND focus) {
  // The constructor ran when the dialogs were installed, so the help command is fetched again for
  // each opening.
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  if (!TaskAlive()) return answer;
  // The first Ignore starts the task's search before the user acts.
  PostMessage(m_hWnd, WM_COMMAND, SPD_IGNORE, 0);
  // Released first, so the options button is not added beside one from an earlier opening.
  dialogs::ReleaseCaptionButtons(*this);
  dialogs::AddCaptionButton(0, SPD_TOGGLE_OPTIONS, *this);
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  // The words changed and their replacements belong to a single run of the dialog.
  record.changedWords.clear();
  record.replacements.clear();
  FillDictionaryLists();
  const tools::SpellingDialogState& state = tools::GetSpellingDialogState();
  SendMessage(Control(m_hWnd, SPD_SKIP_CAPITALS), BM_SETCHECK, state.skipCapitals ? 1 : 0, 0);
  SendMessage(Control(m_hWnd, SPD_SKIP_DIGITS), BM_SETCHECK, state.skipDigits ? 1 : 0, 0);
  // There is no word to change until ShowCheckedWord brings one with a replacement.
  EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE), FALSE);
  EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE_ALL), FALSE);
  m_optionsShown = false;
  return answer;
}

// Copies the task's current word, suggestions and replacement into the controls. An empty
// replacement disables both change buttons.
void CSpellingDialog::ShowCheckedWord() {
  const tools::SpellingDialogState& state = tools::GetSpellingDialogState();
  SetDlgItemText(m_hWnd, SPD_WORD, state.word.c_str());
  const HWND list = GetDlgItem(m_hWnd, SPD_SUGGESTIONS);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& s : state.suggestions)
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(s.c_str()));
  if (!state.suggestions.empty()) SendMessage(list, LB_SETCURSEL, 0, 0);
  // Selecting a line from the program sends no LBN_SELCHANGE, so the replacement has to be set
  // separately.
  SetDlgItemText(m_hWnd, SPD_REPLACEMENT, state.replacement.c_str());
  const BOOL enable = state.replacement.empty() ? FALSE : TRUE;
  EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE), enable);
  EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE_ALL), enable);
}

// If the front end does not accept the dictionary, m_addTo stays as it was and the combo box goes
// back to it.
void CSpellingDialog::SelectAddTo(const std::string& name) {
  const HWND addTo = Control(m_hWnd, SPD_ADD_TO);
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  if (SelectUserDictionary(record, name.c_str())) m_addTo = name;
  const LRESULT at = SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(m_addTo.c_str()));
  SendMessage(addTo, CB_SETCURSEL, WPARAM(at), 0);
}

// Adds the name to each list only where it is not there yet, so repeated calls leave no
// duplicates, and then makes it the dictionary that words are added to.
void CSpellingDialog::AddDictionaryName(const std::string& name) {
  if (!m_hWnd) return;
  const HWND addTo = Control(m_hWnd, SPD_ADD_TO);
  if (SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) < 0)
    SendMessage(addTo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  const HWND custom = Control(m_hWnd, SPD_CUSTOM);
  if (SendMessage(custom, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) < 0)
    SendMessage(custom, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  SelectAddTo(name);
}

// Without a selection the name is empty and nothing happens. A name that the combo box lacks is
// opened first, and if that fails both lists stay as they are.
void CSpellingDialog::UseCustomDictionary() {
  const HWND custom = Control(m_hWnd, SPD_CUSTOM);
  const std::string name = Upper(ListText(custom, SendMessage(custom, LB_GETCURSEL, 0, 0)));
  if (name.empty()) return;
  const HWND addTo = Control(m_hWnd, SPD_ADD_TO);
  if (SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) < 0) {
    if (!OpenCustomDictionary(GetSpellingFrontEnd(), name.c_str())) return;
    SendMessage(addTo, CB_INSERTSTRING, 0, LPARAM(name.c_str()));
  }
  SelectAddTo(name);
}

void CSpellingDialog::ToggleOptions() {
  m_optionsShown = !m_optionsShown;
  for (uint16_t id : kOptionControls)
    ShowWindow(GetDlgItem(m_hWnd, id), m_optionsShown ? SW_SHOW : SW_HIDE);
  // The dialog keeps its place and takes its new size; within the main window's client area
  // when it can.
  RECT now;
  GetWindowRect(m_hWnd, &now);
  POINT at{now.left, now.top};
  const HWND owner = GetParent(m_hWnd);
  if (owner) ScreenToClient(owner, &at);
  RECT area;
  // The corner is in the owner's client coordinates, the size as on the screen: a window from
  // (100, 80) to (400, 300) with an owner whose client area starts at (20, 50) gives (80, 30) to
  // (380, 250).
  SetRect(&area, at.x, at.y, at.x + (now.right - now.left), at.y + (now.bottom - now.top));
  QMRESIZEDIALOG(m_hWnd, &area);
  if (const HWND main = framework::GetMainWindow()) {
    RECT client, grown;
    GetClientRect(main, &client);
    POINT bottom{client.right, client.bottom};
    ClientToScreen(main, &bottom);
    POINT top{client.left, client.top};
    ClientToScreen(main, &top);
    GetWindowRect(m_hWnd, &grown);
    if (grown.bottom > bottom.y) {
      // Moves up by the overshoot, but not past the top of the client area: 40 pixels too low with
      // 30 free above gives 30.
      const int32_t up = std::min<int32_t>(int32_t(grown.bottom) - bottom.y,
                                           std::max<int32_t>(int32_t(grown.top) - top.y, 0));
      if (up > 0) {
        POINT moved{grown.left, int16_t(grown.top - up)};
        if (owner) ScreenToClient(owner, &moved);
        SetWindowPos(m_hWnd, 0, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  RedrawWindow(m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Resumes the task, answers its question if it has one and resumes it again with the answer, until
// it waits for the user or is gone.
void CSpellingDialog::ResumeCheck() {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  tools::SpellingDialogState& state = tools::GetSpellingDialogState();
  // While this is set, OnSpellingControl takes no further action button and WakeDialog posts
  // nothing, so messages handled during the step or its message boxes cannot start a second one.
  m_inStep = true;
  // Each round answers one question; a task that cannot be resumed cannot ask again.
  for (int round = 0; round < 64; ++round) {
    if (TaskAlive()) printing::ResumeBackgroundTask(&state.task);
    if (record.flagsA & SPFA_ASK_CONTINUE) {
      // While a text is being edited the check ends with it.
      const tools::TextEditSession* session = tools::CurrentTextEditSession();
      record.answer = session && session->editor
                          ? uint16_t(IDNO)
                          : uint16_t(ShowMessage(IDS_CONTINUE_CHECK, HELP_CONTINUE_CHECK,
                                                 MB_YESNO | MB_ICONQUESTION));
      // Marks the answer as ready; the next round resumes the task, which can then read it.
      record.flagsB |= SPFB_ANSWERED;
    }
    if (!TaskAlive()) {
      const uint16_t message = record.endMessage;
      // Taken out of the record before the box is shown, so the message appears only once.
      record.endMessage = 0;
      record.flagsA |= SPFA_FINISHED;
      if (message) ShowMessage(message, record.endMessageHelp, MB_OK | MB_ICONINFORMATION);
      break;
    }
    // Without an open question there is nothing to answer, and control goes back to the user.
    if (!(record.flagsA & SPFA_ASK_CONTINUE)) break;
  }
  m_inStep = false;
}

// Does nothing while the task runs unfinished. A finished check cancels a task that is still there
// and closes the dialog, with 0 if Close was the last action and 1 otherwise.
void CSpellingDialog::EndWhenFinished() {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  const bool finished = (record.flagsA & SPFA_FINISHED) != 0;
  if (!finished && TaskAlive()) return;
  if (TaskAlive()) CancelBackgroundTask(&tools::GetSpellingDialogState().task);
  if (finished && m_hWnd) EndDialog(record.lastAction == SPD_CLOSE ? 0 : 1);
}

void CSpellingDialog::OnSpellingControl(uint16_t id, uint16_t code) {
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  tools::SpellingDialogState& state = tools::GetSpellingDialogState();
  // Recorded before the check is resumed, since EndWhenFinished reads it afterwards to choose the
  // dialog's result.
  record.lastAction = id;
  switch (id) {
    case IDOK:
    case SPD_CLOSE:
    case SPD_IGNORE:
    case SPD_IGNORE_ALL:
    case SPD_CHANGE:
    case SPD_CHANGE_ALL:
    case SPD_ADD:
    case SPD_ASK:
      if (code != framework::EVT_EXECUTE || m_inStep) break;
      if (id == SPD_CLOSE) record.flagsA &= uint8_t(~SPFA_WHOLE_DRAWING);
      // Read from the control at each action, so text that the user typed counts as well as a
      // chosen suggestion.
      state.replacement = dialogs::GetControlText(m_hWnd, SPD_REPLACEMENT);
      // SPD_ASK is the message WakeDialog posts and not a choice of the user, so it resumes the
      // task without reporting an action.
      if (id != SPD_ASK) record.flagsA |= SPFA_ACTION;
      ResumeCheck();
      break;
    case SPD_REPLACEMENT:
      if (code == kEditChange) {
        const BOOL filled = GetWindowTextLength(GetDlgItem(m_hWnd, SPD_REPLACEMENT)) > 0;
        EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE), filled);
        EnableWindow(GetDlgItem(m_hWnd, SPD_CHANGE_ALL), filled);
      }
      break;
    case SPD_SUGGESTIONS: {
      const HWND list = GetDlgItem(m_hWnd, SPD_SUGGESTIONS);
      if (code == kSelectionChange) {
        const std::string chosen = ListText(list, SendMessage(list, LB_GETCURSEL, 0, 0));
        if (!chosen.empty()) SetDlgItemText(m_hWnd, SPD_REPLACEMENT, chosen.c_str());
      } else if (code == kDoubleClick) {
        // The first click of the pair has already put the suggestion into the replacement field,
        // so the posted Change uses it.
        PostMessage(m_hWnd, WM_COMMAND, SPD_CHANGE, 0);
      }
      break;
    }
    case SPD_ADD_TO:
      if (code == kSelectionChange) {
        const HWND addTo = Control(m_hWnd, SPD_ADD_TO);
        const std::string chosen = ComboText(addTo, SendMessage(addTo, CB_GETCURSEL, 0, 0));
        if (!chosen.empty()) SelectAddTo(chosen);
      }
      break;
    case SPD_SKIP_CAPITALS:
    case SPD_SKIP_DIGITS:
      if (code == framework::EVT_EXECUTE) {
        // Either box reads both settings again, so the state always matches the two controls.
        state.skipCapitals =
            SendMessage(Control(m_hWnd, SPD_SKIP_CAPITALS), BM_GETCHECK, 0, 0) != 0;
        state.skipDigits = SendMessage(Control(m_hWnd, SPD_SKIP_DIGITS), BM_GETCHECK, 0, 0) != 0;
      }
      break;
    case SPD_USE:
      if (code == framework::EVT_EXECUTE) UseCustomDictionary();
      break;
    case SPD_TOGGLE_OPTIONS:
      if (code == framework::EVT_EXECUTE) ToggleOptions();
      break;
    default:
      break;
  }
  // An event that arrives inside a step leaves the closing to the call that runs the step.
  if (m_hWnd && !m_inStep) EndWhenFinished();
}

// The base handles each event first. Queries and attachment keep its answer and never reach the
// check; everything else is passed on and reported as handled.
int16_t CSpellingDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_QUERY || code == framework::EVT_QUERY_CHECKED ||
      code == framework::EVT_ATTACH)
    return answer;
  OnSpellingControl(id, code);
  return 1;
}

void CSpellingDialog::Close(int16_t result) {
  // The caption buttons are released before the base closes the dialog. HandleEvent releases them
  // once more for a dialog that ended without coming through here.
  dialogs::ReleaseCaptionButtons(*this);
  CQmModalDialog::Close(result);
}

LRESULT CSpellingDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The Create dialog's idle time is the program's, as the dialog's own is.
  if (message == WM_ENTERIDLE)
    if (const HWND owner = GetParent(m_hWnd)) return SendMessage(owner, message, wParam, lParam);
  return CQmModalDialog::WindowProc(message, wParam, lParam);
}

void InstallSpellingDialogs() {
  // Made once and never deleted, so installing again after a removal binds the same object.
  static CSpellingDialog* dialog = new CSpellingDialog;
  g_dialog = dialog;
  app::BindCommandTarget(app::CommandTarget::kSpellingDialog, dialog);
}

// The functions look up g_dialog when they are called, so the table may be filled before the
// dialog is installed. The question and the end share one function because ResumeCheck tells them
// apart by the flags and the task.
void AddSpellingDialogCalls(tools::ToolUpcalls& calls) {
  calls.showSpellingWord = &ShowWordInDialog;
  calls.askSpellingContinue = &WakeDialog;
  calls.spellingCheckEnded = &WakeDialog;
  calls.spellingDialogOpen = &DialogOpen;
}

// Only unbinds the dialog; the object stays for a later installation. Calls that are still in a
// table find g_dialog null and do nothing, and a second removal changes nothing.
void RemoveSpellingDialogs() {
  // The command goes back to the check without a dialog.
  if (g_dialog)
    app::BindCommandTarget(app::CommandTarget::kSpellingDialog, &tools::SpellingCommand());
  g_dialog = nullptr;
}

CSpellingDialog* GetSpellingDialog() {
  return g_dialog;
}

}  // namespace spelling
