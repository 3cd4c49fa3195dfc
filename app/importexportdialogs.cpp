/*
 * Runs the Import and Export file dialogs and supplies the windows and messages that translations
 * show. One dialog class serves both directions: filling its type list rebuilds the shared
 * translation settings, and choosing a type updates the options button and, for export, the file
 * name. Before the dialog ends it copies the chosen type and the selection box into members, and
 * the translation runs from those copies once it has ended. A file-finding dialog uses the same
 * import for several files. Translators are looked up by description in the shared settings, so
 * these must be built first.
 */
#include "app/importexportdialogs.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/runstate.h"
#include "app/texttranslators.h"
#include "dialoglib/include/quilmar.h"
#include "dialogs/filepaths.h"
#include "document/drawdocument.h"
#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "nativefile/savedocument.h"
#include "ole/textimport.h"
#include "printing/pagesetup.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"
#include "translate/translatorlibrary.h"
#include "translate/translatorlist.h"
#include "translate/upcalls.h"

namespace app {

namespace {

BOOL CALLBACK StatusDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // The bar fills in blue on white, from nothing.
    SendDlgItemMessage(dialog, translate::STATUSCTL_BAR, QCM_SETCOLOR, 17, LPARAM(RGB(0, 0, 255)));
    SendDlgItemMessage(dialog, translate::STATUSCTL_BAR, QCM_SETCOLOR, 7,
                       LPARAM(RGB(255, 255, 255)));
    SendDlgItemMessage(dialog, translate::STATUSCTL_BAR, WM_USER + 531, 0, 1);
    // Laid out in its owner's client area and not yet shown: it stands in the middle of it.
    if (HWND owner = GetWindow(dialog, GW_OWNER)) {
      RECT area, r;
      GetClientRect(owner, &area);
      // Mapped to screen coordinates, in which an owned window is placed. With an area from 100 to
      // 500 and a dialog 200 wide, the left edge comes to (600 - 200) / 2 = 200.
      MapWindowPoints(owner, 0, LPPOINT(&area), 2);
      GetWindowRect(dialog, &r);
      SetWindowPos(dialog, 0, int16_t((int32_t(area.left) + area.right - (r.right - r.left)) / 2),
                   int16_t((int32_t(area.top) + area.bottom - (r.bottom - r.top)) / 2), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
  }
  // Cancel only tells the translation to stop; this procedure does not destroy the window itself.
  if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
    translate::CancelTranslation();
    return TRUE;
  }
  return FALSE;
}

// Gives 0 while there is no main frame, which callers that need an owner have to check.
HWND MainWindow() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->m_hWnd : 0;
}

// The active drawing's file name without its directory, in lower case; "Untitled" for a new
// one.
std::string ActiveDocumentName() {
  document::CDrawDocument* doc = nativefile::GetDocumentHost().ActiveDocument();
  std::string name = doc && doc->Drawing() ? doc->Drawing()->FileName() : std::string();
  // The colon counts as a separator too, so both C:\WORK\PLAN.DRW and C:PLAN.DRW become plan.drw.
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // The unsigned cast matters for accented characters: tolower is not defined for negative values
  // other than EOF.
  for (char& c : name) c = char(std::tolower(uint8_t(c)));
  return name.empty() ? "Untitled" : name;
}

// The translations' messages in the program's message box over the window of the running
// translation, else over the main window; the translator library's messages come the same way.
int16_t ShowTranslationMessageBox(const char* text, uint16_t style) {
  // While a translation has a status owner the box belongs to that window, so that it comes up in
  // front of the window the user is waiting on.
  const HWND owner = translate::GetStatusOwner();
  return foundation::GetUpcalls().messageBox(text ? text : "", 0, style,
                                             owner ? owner : MainWindow());
}
int16_t ShowLibraryMessage(int16_t severity, const char* text) {
  return ShowTranslationMessageBox(text, severity >= 3 ? MB_ICONSTOP : MB_ICONEXCLAMATION);
}

}  // namespace

// The window is laid out in the owner's client area, so without an owner none is made and the
// answer is 0.
HWND CreateTranslationStatusWindow(HWND owner, int16_t import) {
  if (!owner) return 0;
  RECT area;
  GetClientRect(owner, &area);
  return QMCREATEDIALOG(AfxGetInstanceHandle(), owner,
                        import ? "DB_IMPORTSTATUS" : "DB_EXPORTSTATUS", &area, &StatusDialogProc,
                        0);
}

namespace {
// What this file keeps for the run, in the program's state.
struct ImportExportKept : framework::CStatePart {
  // Nonzero while the window is up; this handle is what keeps a second one from being made.
  HWND translatorsWindow = 0;
};

ImportExportKept& Kept() {
  return RunState<ImportExportKept>(RunPart::kImportExportDialogs);
}
}  // namespace

// Shows are not counted: a second show does nothing, and one hide takes the window down however
// many shows came before.
void ShowTranslatorsWindow(int16_t show) {
  if (!show) {
    if (Kept().translatorsWindow) DestroyWindow(Kept().translatorsWindow);
    Kept().translatorsWindow = 0;
    return;
  }
  const HWND main = MainWindow();
  if (Kept().translatorsWindow || !main) return;
  Kept().translatorsWindow =
      QMCREATEDIALOG(AfxGetInstanceHandle(), main, "DB_TRANINIT", nullptr, nullptr, 0);
  // A failed creation leaves the handle 0, so a later show tries again.
  if (!Kept().translatorsWindow) return;
  // Centred over the main window, its size and order kept.
  RECT outer, inner;
  GetWindowRect(main, &outer);
  GetWindowRect(Kept().translatorsWindow, &inner);
  const int x = outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2;
  const int y = outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2;
  SetWindowPos(Kept().translatorsWindow, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(Kept().translatorsWindow, SW_SHOW);
  // Paints at once, since a paint message would otherwise wait until the program next reads its
  // message queue.
  UpdateWindow(Kept().translatorsWindow);
}

HWND TranslatorsWindow() {
  return Kept().translatorsWindow;
}

namespace {

// The toolbox panes that the Import and Export dialogs' Toolbox buttons put on and take off.
constexpr uint16_t kImportPane = 337;
constexpr uint16_t kExportPane = 338;

// The text and Rich Text imports read the file under the status window over the main window.
std::unique_ptr<document::CPage> ImportText(const char* fileName, int16_t rtf) {
  return rtf ? ole::ImportRtfFile(fileName, MainWindow(), AppTranslationSettings())
             : ole::ImportTextFile(fileName, MainWindow(), AppTranslationSettings());
}

}  // namespace

// These are plain functions without an object, so they reach what they need through the main frame
// and the run's state. The calls in the record that are not named here keep their values.
void AddTranslationCalls(translate::TranslateUpcalls& calls) {
  calls.createStatusWindow = &CreateTranslationStatusWindow;
  calls.showTranslatorsWindow = &ShowTranslatorsWindow;
  calls.importTextFile = &ImportText;
  calls.showMessage = &ShowTranslationMessageBox;
}

// The description is what follows the first " - ": an entry "A - B - C" gives "B - C". An entry
// without the separator gives an empty string, which then goes to the translator lookup as it is.
std::string TranslatorOfTypeEntry(const std::string& entry) {
  const size_t dash = entry.find(" - ");
  return dash == std::string::npos ? std::string() : entry.substr(dash + 3);
}

CTranslatorFileDialog::CTranslatorFileDialog(uint16_t templateId, int16_t exporting)
    : CFileDialogBase(templateId, 28, exporting ? 0 : 1, exporting ? kExportPane : kImportPane),
      m_exporting(exporting) {
  m_typesInParentheses = false;
  AddControlEvent(kSetupId);
}

int16_t CTranslatorFileDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  // Query and execute share one condition, so a command that shows disabled also does nothing when
  // it arrives another way. Both directions need an open document; export also needs a page with
  // at least one symbol.
  if (code == framework::EVT_QUERY || code == framework::EVT_EXECUTE) {
    bool enabled = !nativefile::GetDocumentHost().Documents().empty();
    if (m_exporting) {
      const document::CPage* page = document::GetActivePage();
      enabled = enabled && page && document::CountPageSymbols(*page) > 0;
    }
    if (!enabled) return 0;
    // A query is answered here; an execute that passed goes on to the base class, as do the other
    // codes.
    if (code == framework::EVT_QUERY) return 1;
  }
  return CFileDialogBase::HandleEvent(id, code, control, sender);
}

void InstallTranslationMessageHook() {
  (void)translate::SetTranslatorMessageHook(&ShowLibraryMessage);
}

int16_t InitImportFileDialog(CTranslatorFileDialog& dialog) {
  return dialog.InitTypes();
}

int16_t InitExportFileDialog(CTranslatorFileDialog& dialog) {
  return dialog.InitTypes();
}

// Both branches end in InitTypes, which takes the direction from m_exporting again.
int16_t CTranslatorFileDialog::FillTypeList() {
  return m_exporting ? InitExportFileDialog(*this) : InitImportFileDialog(*this);
}

// Rebuilds the one shared record on each call and reads the alternates setting anew. The text
// translators join the list after it is built. A translator index found before a call should not
// be used after it, which is why the dialog looks its translator up afresh each time.
translate::CTranslationSettings& BuiltTranslationSettings() {
  const int16_t alternates = foundation::ReadSettingsInt(foundation::ProductSettings(),
                                                         "Translation", "EnableAltTrans", 0);
  translate::CTranslationSettings& settings = AppTranslationSettings();
  settings.documentName = ActiveDocumentName();
  translate::BuildTranslatorList(0, alternates, settings);
  AddTextTranslators(settings);
  InstallTranslationMessageHook();
  return settings;
}

// A paste has no dialog that filled a type list beforehand, so the settings are built here. The
// outcome and the file name come back through the two reference parameters.
foundation::SharedRef<document::CSymbol> ImportPastedImageFile(
    HGLOBAL block, translate::PastedFileOutcome& outcome, std::string& file) {
  return translate::MakeBitmapFromPastedFile(block, 0, BuiltTranslationSettings(), MainWindow(),
                                             &outcome, &file);
}

int16_t CTranslatorFileDialog::InitTypes() {
  SetSection(m_exporting ? "ExportFileDialog" : "ImportFileDialog");
  translate::CTranslationSettings& settings = BuiltTranslationSettings();
  const std::vector<std::string>& types =
      m_exporting ? translate::GetExportTypeList(settings) : translate::GetImportTypeList(settings);
  for (const std::string& t : types)
    SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM(t.c_str()));
  // The dropped list shows the formats a screenful at a time (the template gives it the room
  // of four), as far as the screen reaches below the field.
  if (HWND list = GetDlgItem(m_hWnd, dialogs::FILEDLG_TYPES)) {
    RECT field;
    GetWindowRect(list, &field);
    // At least 1, because the next line divides by it and the message can answer with an error of
    // -1.
    const int item = std::max<int>(int(SendMessage(list, CB_GETITEMHEIGHT, 0, 0)), 1);
    const int room = (GetSystemMetrics(SM_CYSCREEN) - field.bottom - 2) / item;
    // On a screen 1080 high, with the field's bottom at 900 and items of 16, the room is 178 / 16
    // = 11 rows: 30 types show 11 and 2 types show 4. The inner maximum keeps the upper limit from
    // falling below 4, which clamp requires, even when the field is near the bottom of the screen.
    const int rows = std::clamp<int>(int(types.size()), 4, std::max(4, std::min(room, 12)));
    // A combo box's height includes its dropped list, so the field's own height is added to that
    // of the rows.
    SetWindowPos(list, 0, 0, 0, field.right - field.left,
                 (field.bottom - field.top) + rows * item + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_exporting) {
    // The box is usable only with something selected; BeforeEnd relies on this enabled state.
    const document::CViewRecord* view = document::GetActiveView();
    if (HWND only = GetDlgItem(m_hWnd, kSelectionOnlyId))
      EnableWindow(only, view && document::CountSelected(view->selection) > 0);
  }
  return 0;
}

// Answers -1 when no type is selected or its text does not fit, and otherwise whatever the lookup
// finds for the entry's description. The index is meant for immediate use.
int16_t CTranslatorFileDialog::ChosenTranslator() const {
  const LRESULT index = SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETCURSEL, 0, 0);
  char text[128] = {};
  // The length excludes the closing zero, so 127 characters still fit the buffer and 128 are
  // refused.
  if (index < 0 || SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXTLEN,
                                      WPARAM(index), 0) >= LRESULT(sizeof text))
    return -1;
  SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return translate::FindTranslator(TranslatorOfTypeEntry(text), m_exporting ? 1 : 2, 0,
                                   AppTranslationSettings());
}

// Follows the selection in the type list: the button is live only for a translator that was found
// and has options of its own.
void CTranslatorFileDialog::EnableOptions() {
  const int16_t index = ChosenTranslator();
  if (HWND setup = GetDlgItem(m_hWnd, kSetupId))
    EnableWindow(setup, index >= 0 && translate::HasOptions(index, AppTranslationSettings()));
}

int16_t CTranslatorFileDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventTarget* target) {
  if (id == kSetupId && code == framework::EVT_EXECUTE) {
    const int16_t index = ChosenTranslator();
    if (index >= 0 && translate::HasOptions(index, AppTranslationSettings())) {
      // The dialog is the parent of the options and takes no input while they are open; otherwise
      // the type could change under the index in use.
      EnableWindow(m_hWnd, FALSE);
      translate::ShowTranslatorOptions(index, m_exporting ? 1 : 0, m_hWnd,
                                       AppTranslationSettings());
      EnableWindow(m_hWnd, TRUE);
    }
    // The button counts as handled even when the translator has no options.
    return 1;
  }
  // The file takes the type chosen: its name follows the type when one is chosen and once
  // more as OK checks it, so that a name typed with another type's extension is not written
  // in the chosen type under that extension.
  const bool typeChosen = id == dialogs::FILEDLG_TYPES &&
                          dialogs::ComboChoiceMade(m_hWnd, dialogs::FILEDLG_TYPES, code);
  // Has to come before the base class handles OK, so that the name it reads from the field is the
  // corrected one.
  if (m_exporting && id == IDOK && code == framework::EVT_EXECUTE) NameFollowsType();
  const int16_t result = CFileDialogBase::DispatchEvent(id, code, control, target);
  if (id == dialogs::FILEDLG_TYPES) EnableOptions();
  // The base class goes first, so its own response to the new type cannot overwrite the name set
  // here. Its handling may also have closed the window, hence the check.
  if (m_exporting && typeChosen && IsWindow(m_hWnd)) NameFollowsType();
  return result;
}

void CTranslatorFileDialog::NameFollowsType() {
  std::string name = FieldText();
  // A pattern or an empty field names no single file: the list's own handling stays.
  if (name.empty() || name.find_first_of("*?;") != std::string::npos) return;
  // The whole path is put in lower case, directories included, and goes back into the field that
  // way.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  const size_t separator = name.find_last_of("\\:");
  const size_t file = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = name.rfind('.');
  // Only a dot in the file's own name starts an extension: plan.v2.bmp loses .bmp, while
  // c:\art.old\plan stays whole, its dot at 6 lying before the name's start at 11.
  if (dot != std::string::npos && dot >= file) name.erase(dot);
  // A name such as .bmp has nothing left without its extension, so the field stays as typed.
  if (name.size() <= file) return;
  dialogs::AddDefaultExtension(name, SelectedTypePattern());
  dialogs::SetNameFieldText(m_hWnd, dialogs::FILEDLG_NAME, name);
}

// Gives the whole entry, not just its description. With no selection, or an entry of 128
// characters or more, the text is empty.
std::string CTranslatorFileDialog::SelectedTypeEntry() const {
  const LRESULT index = SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETCURSEL, 0, 0);
  char text[128] = {};
  if (index >= 0 && SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXTLEN,
                                       WPARAM(index), 0) < LRESULT(sizeof text))
    SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
}

// The controls are read here while they still exist; OnDialogEnded works from these copies. A
// selection box that is disabled counts as off even if it carries a check mark.
void CTranslatorFileDialog::BeforeEnd() {
  m_type = SelectedTypeEntry();
  const HWND only = m_exporting ? GetDlgItem(m_hWnd, kSelectionOnlyId) : HWND(0);
  m_selectionOnly =
      only && IsWindowEnabled(only) && IsDlgButtonChecked(m_hWnd, kSelectionOnlyId) == BST_CHECKED;
}

// Takes the type and path as arguments and uses no dialog members, so it works without an open
// dialog. The translated page is owned here and is freed on return, after its symbols have been
// handed to the insertion. No page means 0 and an unchanged drawing.
int16_t CTranslatorFileDialog::ImportFile(const std::string& typeEntry, const std::string& path) {
  std::unique_ptr<document::CPage> page = translate::RunImportCommand(
      TranslatorOfTypeEntry(typeEntry), path, MainWindow(), AppTranslationSettings());
  if (!page) return 0;
  return InsertImportedSymbols(*page);
}

// The type comes from the Import dialog's list, so that dialog must still be open. The first file
// that fails ends the run with 0, and nothing here takes back files imported before it. An empty
// choice also answers 0.
int16_t CFindImportFilesDialog::ApplyChosenFiles(HWND) {
  const std::string type = m_import.SelectedTypeEntry();
  int16_t result = 0;
  for (const std::string& file : ChosenFiles()) {
    result = CTranslatorFileDialog::ImportFile(type, file) ? 1 : 0;
    if (!result) break;
  }
  return result;
}

int16_t CTranslatorFileDialog::OnDialogEnded(int16_t result) {
  translate::CTranslationSettings& settings = AppTranslationSettings();
  // Saved before the result is looked at, so changes to the settings are kept even when the dialog
  // is cancelled.
  if (settings.changed) translate::SaveModuleFormatList(settings);
  if (result != IDOK || m_path.empty()) return 0;
  const std::string description = TranslatorOfTypeEntry(m_type);
  if (m_exporting) {
    const document::CPage* page = document::GetActivePage();
    if (!page) return 0;
    document::CViewRecord* view = document::GetActiveView();
    if (m_selectionOnly && view) {
      // The selected symbols on a page of their own, which the drawing never holds.
      std::unique_ptr<document::CPage> selected =
          printing::NewSelectionExportPage(*page, view->selection);
      if (!selected) return 0;
      // The temporary page is passed by reference and has to live until the export returns; it is
      // freed when this block ends.
      return translate::RunExportCommand(settings, MainWindow(), *selected, m_path, description)
                 ? 1
                 : 0;
    }
    return translate::RunExportCommand(settings, MainWindow(), *page, m_path, description) ? 1 : 0;
  }
  return ImportFile(m_type, m_path);
}

}  // namespace app
