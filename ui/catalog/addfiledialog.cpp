/*
 * Fills the media and file-type lists, turns the user's pick in the browsing controls into paths
 * and passes them to the catalog's CatalogFiles. Events enter at CAddFileDialog, which takes its
 * own buttons and the file list and hands the rest down to the media layer and then the browsing
 * base. Both dialogs borrow a list of the catalog window: they attach their own control on opening
 * and give the window's back on WM_DESTROY. The selection is kept as list-box indices, to be read
 * again whenever the file list changes. A quick run pumps messages, so m_running and m_cancel
 * decide what the buttons do meanwhile.
 */
#include "ui/catalog/addfiledialog.h"

#include <algorithm>

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "dialoglib/statictext.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"
#include "ui/catalog/catalogwindow.h"
#include "ui/catalog/searchdialog.h"

namespace catalog {

namespace {

// Media type 0 to 3 is added to this string number, so the four names are strings 20150 to 20153.
constexpr uint16_t kMediaNameFirst = 20150;
constexpr uint16_t kAllOfMediaFirst = 20219;  // + media type: "WAV;*.MID|All Sounds"
// The longest search text Find File is given when the pattern has no ";".
constexpr size_t kFindPatternLimit = 12;

// The second value is the control's bit in the window state's controlMask: 1 for the media
// controls, 2 for the label and frame of the file types, 4 for those of the target. The file-type
// list itself has no entry here.
const MaskedControl kAddFileMask[] = {
    {ADDFILE_MEDIA, 1},        {ADDFILE_MEDIA_LABEL, 1}, {ADDFILE_MEDIA_FRAME, 1},
    {ADDFILE_TYPES_LABEL, 2},  {ADDFILE_TYPES_FRAME, 2}, {ADDFILE_TARGET_LABEL, 4},
    {ADDFILE_TARGET_FRAME, 4},
};

// The extension after the last "." of the file name; empty when a "\" follows that dot.
std::string ExtensionOf(const std::string& path) {
  // "C:\X\TUNE.MID" gives "MID". In "C:\A.B\FILE" the last dot belongs to a directory, which the
  // "\" after it shows, so the result is empty.
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('\\', dot) != std::string::npos) return {};
  return path.substr(dot + 1);
}

// While one of these lives, the system's own critical-error box (a drive without a disk, say)
// stays away and the failing call just returns its error. The mode found at the start is put back
// at the end of the scope, on an early return too.
class CErrorModeScope {
 public:
  CErrorModeScope() : m_mode(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CErrorModeScope() { SetErrorMode(m_mode); }

 private:
  UINT m_mode;
};

}  // namespace

// --- the file-type list ---------------------------------------------------------------------

std::string FileTypeEntryText(int16_t fileType, int16_t mediaType) {
  // "WAV;*.MID|All Sounds" becomes "All Sounds (*.WAV;*.MID)": the resource leaves out the first
  // "*.", which is added below. Type 0 without a media type takes the general text of
  // FileTypeText.
  const std::string text = fileType == 0 && mediaType > 0
                               ? LoadCatalogText(uint16_t(kAllOfMediaFirst + mediaType))
                               : FileTypeText(fileType);
  const size_t bar = text.find('|');
  // A text without a bar gives an empty entry, which FillFileTypeList leaves out of the list.
  if (bar == std::string::npos) return {};
  const std::string patterns = text.substr(0, bar);
  const std::string description = text.substr(bar + 1);
  if (!patterns.empty() && patterns[0] == '+') return description;
  return description + " (*." + patterns + ")";
}

// Entry 0 skips the tests on media type and device. For the others a mediaType of 0 or less
// filters nothing, and a type whose own media type is negative is left out.
void FillFileTypeList(HWND list, int16_t mediaType, int16_t fileType, bool withoutDevices) {
  if (!list) return;
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (int16_t n = 0; n < kFileTypeCount; ++n) {
    if (n > 0) {
      const int16_t media = MediaTypeOfFileType(n);
      if (media < 0) continue;
      if (mediaType > 0 && media != mediaType) continue;
      const std::string extension = FileTypeExtension(n);
      if (withoutDevices && !extension.empty() && extension[0] == '+') continue;
    }
    const std::string text = FileTypeEntryText(n, mediaType);
    if (text.empty()) continue;
    // The type number goes into the item data because skipped types make positions and type
    // numbers differ. A negative answer means the string was not added, so there is no item to
    // mark.
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    if (at >= 0) SendMessage(list, CB_SETITEMDATA, WPARAM(at), n);
  }
  const LRESULT count = SendMessage(list, CB_GETCOUNT, 0, 0);
  // When fileType is not among the entries, position 0 stays chosen. CB_SETCURSEL sends no
  // CBN_SELCHANGE, so a caller that needs the controls to follow must update them itself.
  LRESULT chosen = 0;
  for (LRESULT i = 0; i < count; ++i)
    if (int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0)) == fileType) chosen = i;
  SendMessage(list, CB_SETCURSEL, WPARAM(chosen), 0);
}

// --- the catalog's media file dialog --------------------------------------------------------

CCatalogMediaFileDialog::CCatalogMediaFileDialog(uint16_t templateId, CCatalogWindow& window)
    : CCatalogFileDialog(templateId, ADDFILE_MENU, 1),
      m_window(window),
      m_mediaType(window.State().mediaType) {}

// -1 means that no entry is selected, which differs from 0, the type number of the "all" entry.
int16_t CCatalogMediaFileDialog::SelectedFileType() const {
  const HWND types = GetDlgItem(m_hWnd, dialogs::FILEDLG_TYPES);
  const LRESULT at = SendMessage(types, CB_GETCURSEL, 0, 0);
  return at >= 0 ? int16_t(SendMessage(types, CB_GETITEMDATA, WPARAM(at), 0)) : int16_t(-1);
}

std::string CCatalogMediaFileDialog::SelectedTypePattern() const {
  if (IsDeviceFileType(SelectedFileType())) return {};
  return CCatalogFileDialog::SelectedTypePattern();
}

// Media names are added in the order of their type numbers, and the selection and the event
// handler both use the list position as the media type. Reordering this list would therefore
// change what a choice means.
void CCatalogMediaFileDialog::FillTypeList(std::string&) {
  const HWND media = GetDlgItem(m_hWnd, ADDFILE_MEDIA);
  SendMessage(media, CB_RESETCONTENT, 0, 0);
  for (int16_t m = 0; m < 4; ++m)
    SendMessage(media, CB_ADDSTRING, 0,
                LPARAM(LoadCatalogText(uint16_t(kMediaNameFirst + m)).c_str()));
  // A media type outside 0 to 3 has no entry to select, so it becomes MEDIA_ALL before it is used
  // for either list.
  if (m_mediaType < 0 || m_mediaType > 3) m_mediaType = MEDIA_ALL;
  SendMessage(media, CB_SETCURSEL, WPARAM(m_mediaType), 0);
  FillFileTypeList(GetDlgItem(m_hWnd, dialogs::FILEDLG_TYPES), m_mediaType,
                   m_window.State().fileTypeFilter, false);
}

// When the dialog has a name field, that field alone decides: text that names no single file gives
// an empty result and the list is not asked. Without the field, the first selected entry of the
// file list is taken.
std::string CCatalogMediaFileDialog::ChosenFileName() const {
  char text[dialogs::kNormalizedPathMax + 1] = {};
  if (GetDlgItem(m_hWnd, dialogs::FILEDLG_NAME)) {
    GetDlgItemText(m_hWnd, dialogs::FILEDLG_NAME, text, sizeof text);
    if (!dialogs::NamesNoSingleFile(text)) return text;
    return {};
  }
  const HWND files = GetDlgItem(m_hWnd, dialogs::FILEDLG_FILES);
  int16_t first = -1;
  if (SendMessage(files, LB_GETSELITEMS, 1, LPARAM(&first)) != 1 || first < 0) return {};
  // LB_GETTEXT takes no buffer size, so the length is checked first. A length equal to the
  // buffer's size is refused too, as the closing null would not fit.
  if (SendMessage(files, LB_GETTEXTLEN, WPARAM(first), 0) >= LRESULT(sizeof text)) return {};
  SendMessage(files, LB_GETTEXT, WPARAM(first), LPARAM(text));
  return text;
}

// A device entry in the type list outweighs a file name. Otherwise the extension of the name
// replaces the list's type, so "TUNE.MID" under the "all" entry gives the type LookupFileType
// finds for "MID". A name without an extension gives -1, which clears the selection package below.
void CCatalogMediaFileDialog::UpdateFileTypeControls() {
  int16_t type = SelectedFileType();
  const std::string name = ChosenFileName();
  if (!IsDeviceFileType(type) && !name.empty()) {
    const std::string extension = ExtensionOf(name);
    type = extension.empty() ? int16_t(-1) : LookupFileType(extension);
  }
  const bool device = IsDeviceFileType(type);
  for (uint16_t id : {uint16_t(dialogs::FILEDLG_NAME), uint16_t(dialogs::FILEDLG_FILES),
                      uint16_t(dialogs::FILEDLG_DIRECTORIES), uint16_t(dialogs::FILEDLG_DRIVES)})
    if (HWND control = GetDlgItem(m_hWnd, id)) EnableWindow(control, !device);
  if (device && GetDlgItem(m_hWnd, dialogs::FILEDLG_NAME))
    SetDlgItemText(m_hWnd, dialogs::FILEDLG_NAME, "");
  // A file type needs a name to make a selection, while a device counts without one and has an
  // empty path. Types -1 and 0 describe no single kind of file and end in the cleared package.
  if (type != -1 && type != 0 && (device || !name.empty())) {
    m_selection.path =
        device ? std::string() : dialogs::AppendPathName(dialogs::CurrentDirectoryText(), name);
    m_selection.name.clear();
    m_selection.itemIndex = -1;
    m_selection.fileType = type;
    m_selection.mediaType = MediaTypeOfFileType(type);
  } else {
    m_selection.path.clear();
    m_selection.name.clear();
    m_selection.itemIndex = -1;
    m_selection.fileType = 0;
    m_selection.mediaType = 0;
  }
}

int16_t CCatalogMediaFileDialog::CatalogFileDialogEvent(uint16_t id, uint16_t code, CWnd* control,
                                                        framework::CEventTarget* target) {
  // The base class is named here on purpose. A plain virtual DispatchEvent call would reach
  // CAddFileDialog::DispatchEvent, which comes back to this method, and the two would call each
  // other without end.
  const int16_t answer = CCatalogFileDialog::DispatchEvent(id, code, control, target);
  if (id == dialogs::FILEDLG_TYPES && code == CBN_SELCHANGE) {
    UpdateFileTypeControls();
    return 1;
  }
  if (id == ADDFILE_MEDIA && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(m_hWnd, ADDFILE_MEDIA, CB_GETCURSEL, 0, 0);
    if (at < 0) return 1;
    // The media type also goes into the window's state, where the next dialog's constructor picks
    // it up. The type list is refilled before the two calls after it, because they work on the
    // type selected there; the old file type may not exist under the new medium, so type 0 is
    // asked for.
    m_mediaType = int16_t(at);
    m_window.State().mediaType = m_mediaType;
    FillFileTypeList(GetDlgItem(m_hWnd, dialogs::FILEDLG_TYPES), m_mediaType, 0, false);
    UpdateFileTypeControls();
    ApplySelectedType();
    return 1;
  }
  return answer;
}

// --- Add Selected Files ---------------------------------------------------------------------

CAddSelectedFilesDialog::CAddSelectedFilesDialog(CAddFileDialog& owner, CCatalogWindow& window)
    : CQmModalDialog(ADDSEL_TEMPLATE, &m_map[1], 0x22, 0), m_owner(owner), m_window(window) {
  // The base constructor received the address of m_map[1] before the array was initialized, so the
  // entries are filled in here, with m_commands as the target of the end entry.
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

// An empty vector stands for the Add File dialog's selection, which AddFiles reads when the run
// starts. The object is used again for later runs, so a cancel left from the last one has to be
// cleared.
int16_t CAddSelectedFilesDialog::Run(std::vector<std::string> paths) {
  m_paths = std::move(paths);
  m_cancel = false;
  return DoModal(ADDSEL_TEMPLATE, nullptr, nullptr);
}

int16_t CAddSelectedFilesDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  // The call returns the list the window used until now; it is kept so that WM_DESTROY can hand it
  // back.
  m_windowSubjects =
      m_window.AttachSubjectList(GetDlgItem(m_hWnd, ADDSEL_SUBJECTS), false, false, -1);
  SetDlgItemText(m_hWnd, ADDSEL_FILE_NAME, "");
  SendDlgItemMessage(m_hWnd, ADDSEL_PROGRESS, STM_SETVALUE, 0, 0);
  return answer;
}

LRESULT CAddSelectedFilesDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The child controls still exist at WM_DESTROY, so the window is turned away from the borrowed
  // list before that list is gone.
  if (message == WM_DESTROY) {
    // The window's own subject list again, showing the subject now current.
    m_window.AttachSubjectList(m_windowSubjects, false, true, m_window.Catalog().view.index);
    m_windowSubjects = 0;
  }
  return CQmModalDialog::WindowProc(message, wParam, lParam);
}

// CatalogFiles is given this function as its cancel test. It empties the message queue so that the
// dialog repaints and its Cancel button works during the run. A dispatched Cancel click sets
// m_cancel through Commands::HandleEvent, and the loop then stops.
bool CAddSelectedFilesDialog::PollCancel(void* context) {
  auto* dialog = static_cast<CAddSelectedFilesDialog*>(context);
  MSG msg;
  while (!dialog->m_cancel && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // PeekMessage has removed the quit message, so it is posted again for the outer message loop;
    // without that the program would not end.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      dialog->m_cancel = true;
      break;
    }
    // Releasing Escape presses Cancel.
    if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE) {
      dialog->m_cancel = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return dialog->m_cancel;
}

void CAddSelectedFilesDialog::AddFiles() {
  const HWND subjects = GetDlgItem(m_hWnd, ADDSEL_SUBJECTS);
  const LRESULT at = SendMessage(subjects, CB_GETCURSEL, 0, 0);
  // With no subject chosen there is nowhere to put the files; the dialog beeps and stays open for
  // another try.
  if (at < 0) {
    MessageBeep(0);
    return;
  }
  const int16_t target = int16_t(SendMessage(subjects, CB_GETITEMDATA, WPARAM(at), 0));
  // Remembered once, as it decides both where the paths come from and whether the owner's buttons
  // need an update after the run.
  const bool fromSelection = m_paths.empty();
  const std::vector<std::string> paths = fromSelection ? m_owner.SelectedPaths() : m_paths;
  CatalogFilesProgress progress;
  progress.context = this;
  progress.status = [](void* context, const char* name) {
    auto* d = static_cast<CAddSelectedFilesDialog*>(context);
    SetDlgItemText(d->m_hWnd, ADDSEL_FILE_NAME, name);
    UpdateWindow(GetDlgItem(d->m_hWnd, ADDSEL_FILE_NAME));
  };
  progress.percent = [](void* context, int16_t percent) {
    auto* d = static_cast<CAddSelectedFilesDialog*>(context);
    SendDlgItemMessage(d->m_hWnd, ADDSEL_PROGRESS, STM_SETVALUE, WPARAM(percent), 0);
  };
  progress.done = [](void* context, size_t index) {
    auto* d = static_cast<CAddSelectedFilesDialog*>(context);
    // Paths from Find File have no entry in the owner's selection, so they must not deselect
    // anything there.
    if (d->m_paths.empty()) d->m_owner.DeselectFile(index);
  };
  progress.cancelled = &PollCancel;
  // Set before the run because PollCancel dispatches messages: a second OK is then ignored, and
  // Cancel just raises the flag instead of closing the dialog under the running loop.
  m_running = true;
  m_cancel = false;
  {
    // The inner block ends the scope with the run, so the refresh and the closing below work in
    // the normal error mode.
    CErrorModeScope quiet;
    m_window.Catalog().CatalogFiles(true, paths, target, progress, nullptr);
  }
  m_running = false;
  // Done after a cancelled run as well, because files finished before the cancel are already in
  // the catalog.
  m_window.RefreshItems();
  if (fromSelection) m_owner.UpdateAddButtons();
  EndDialog(m_cancel ? IDCANCEL : IDOK);
}

int16_t CAddSelectedFilesDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                       framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  // The subject list is attached to the catalog window, so its events go there first. What is left
  // counts just when a button was executed.
  if (dialog.m_window.HandleCatalogListEvent(GetDlgItem(dialog.m_hWnd, id), code)) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case IDOK:
      if (!dialog.m_running) dialog.AddFiles();
      return 1;
    case IDCANCEL:
      // A run stops after its current file and then ends the dialog.
      dialog.m_cancel = true;
      if (!dialog.m_running) dialog.EndDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// --- Add File -------------------------------------------------------------------------------

CAddFileDialog::CAddFileDialog(CCatalogWindow& window)
    : CCatalogMediaFileDialog(ADDFILE_TEMPLATE, window) {
  // The directory of the open catalog becomes the shared catalog directory and also the place
  // where browsing starts.
  dialogs::CatalogDirectoryText() = window.Catalog().CurrentCatalogDirectory();
  SetStartPath(dialogs::CatalogDirectoryText());
}

int16_t CAddFileDialog::Run() {
  return DoModal(ADDFILE_TEMPLATE, nullptr, nullptr);
}

int16_t CAddFileDialog::OnInitDialog(HWND focus) {
  // Covers the whole start, since filling the browsing lists can touch drives that are not ready.
  CErrorModeScope quiet;
  const int16_t answer = CCatalogMediaFileDialog::OnInitDialog(focus);
  m_windowLocations = m_window.AttachLocationList(GetDlgItem(m_hWnd, ADDFILE_LOCATIONS));
  // The base has filled the type list by now, and this call reads the selected type from it.
  UpdateFileTypeControls();
  ApplyControlMask(m_hWnd, m_window.State().controlMask, kAddFileMask, std::size(kAddFileMask));
  ReadSelectedFiles();
  UpdateAddButtons();
  return answer;
}

LRESULT CAddFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // Done before the base sees the message, while the borrowed list still exists.
    m_window.AttachLocationList(m_windowLocations);
    m_windowLocations = 0;
  }
  return CCatalogMediaFileDialog::WindowProc(message, wParam, lParam);
}

void CAddFileDialog::ReadSelectedFiles() {
  m_selected.clear();
  const HWND files = GetDlgItem(m_hWnd, dialogs::FILEDLG_FILES);
  const LRESULT count = SendMessage(files, LB_GETSELCOUNT, 0, 0);
  // LB_ERR is negative, so a failed question counts as an empty selection just as 0 does.
  if (count <= 0) return;
  try {
    std::vector<int16_t> indices(size_t(count), int16_t(-1));
    const LRESULT got = SendMessage(files, LB_GETSELITEMS, WPARAM(count), LPARAM(indices.data()));
    if (got > 0) {
      // The list may return fewer indices than it announced; the unused places, still -1, are cut
      // off.
      indices.resize(size_t(got));
      m_selected = std::move(indices);
    }
  } catch (const std::bad_alloc&) {
    // Without memory for the indices the selection counts as empty, which also disables both Add
    // buttons.
    m_selected.clear();
  }
}

void CAddFileDialog::UpdateAddButtons() {
  ReadSelectedFiles();
  const BOOL any = m_selected.empty() ? FALSE : TRUE;
  EnableWindow(GetDlgItem(m_hWnd, ADDFILE_ADD), any);
  EnableWindow(GetDlgItem(m_hWnd, ADDFILE_QUICK_ADD), any);
}

// Works from m_selected and does not ask the list for its selection, so ReadSelectedFiles has to
// have run since the last change. AddWithDescriptions and the Quick Add command both see to that.
std::vector<std::string> CAddFileDialog::SelectedPaths() const {
  std::vector<std::string> paths;
  const HWND files = GetDlgItem(m_hWnd, dialogs::FILEDLG_FILES);
  const std::string directory = dialogs::CurrentDirectoryText();
  for (int16_t index : m_selected) {
    char name[dialogs::kNormalizedPathMax + 1] = {};
    // Entries that would not fit the buffer with their closing null are passed over, since
    // LB_GETTEXT knows no limit.
    if (SendMessage(files, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof name)) continue;
    if (SendMessage(files, LB_GETTEXT, WPARAM(index), LPARAM(name)) <= 0) continue;
    const std::string path = dialogs::AppendPathName(directory, name);
    // A path the DOS tools could not take is left out.
    if (path.size() <= dialogs::kNormalizedPathMax) paths.push_back(path);
  }
  return paths;
}

void CAddFileDialog::DeselectFile(size_t selectionIndex) {
  // Just the list box changes here. m_selected keeps its entries, and with them its numbering,
  // until UpdateAddButtons reads the list again after the run.
  if (selectionIndex >= m_selected.size()) return;
  SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_FILES, LB_SETSEL, FALSE,
                     MAKELPARAM(m_selected[selectionIndex], 0));
}

void CAddFileDialog::AddWithDescriptions() {
  ReadSelectedFiles();
  std::vector<std::string> collected;
  CatalogData& catalog = m_window.Catalog();
  // The false and the last argument make this a collecting call: the files come back in collected
  // and are described one step later. If none comes back the dialog stays open; otherwise it ends
  // with IDOK whatever DescribeFiles answers.
  catalog.CatalogFiles(false, SelectedPaths(), catalog.view.index, {}, &collected);
  if (collected.empty()) return;
  (void)m_window.DescribeFiles(collected);
  EndDialog(IDOK);
}

void CAddFileDialog::FindFiles() {
  const size_t semicolon = m_filter.find(';');
  // "*.WAV;*.MID" searches for "*.WAV". The length limit applies just to a filter without a
  // semicolon; a first pattern before one is passed whole.
  const std::string pattern = semicolon != std::string::npos
                                  ? m_filter.substr(0, semicolon)
                                  : m_filter.substr(0, kFindPatternLimit);
  dialogs::CFileListDialog find(FINDDLG_TEMPLATE, true);
  // Run over the main window as the catalog's other dialogs are.
  if (!find.Run(0, dialogs::CurrentDirectoryText(), pattern)) return;
  std::vector<std::string> found = find.ChosenFiles();
  // Only files the catalog has a type for (not the all-files entry) can be added.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [](const std::string& path) {
                               const std::string extension = ExtensionOf(path);
                               return extension.empty() || LookupFileType(extension) <= 0;
                             }),
              found.end());
  if (found.empty()) return;
  (void)m_addSelected.Run(found);
}

int16_t CAddFileDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventTarget* target) {
  return AddFileDialogEvent(id, code, control, target);
}

// Commands handled here return at once. A break, as for a button's other notification codes, leads
// to the media layer at the end, so that layer still sees them.
int16_t CAddFileDialog::AddFileDialogEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(m_hWnd, code);
  if (id == ADDFILE_LOCATIONS && m_window.HandleCatalogListEvent(GetDlgItem(m_hWnd, id), code))
    return 1;
  switch (id) {
    case IDCANCEL:
      if (code != framework::EVT_EXECUTE) break;
      EndDialog(IDCANCEL);
      return 1;
    case dialogs::FILEDLG_FILES:
      // The first click of a double click has selected the entry, so this adds the current
      // selection just as Add does.
      if (code == LBN_DBLCLK) {
        AddWithDescriptions();
        return 1;
      }
      if (code == LBN_SELCHANGE) {
        (void)CatalogFileDialogEvent(id, code, control, target);
        // The browsing layer has its turn first; the buttons and the type controls then follow the
        // new selection.
        UpdateAddButtons();
        UpdateFileTypeControls();
        return 1;
      }
      break;
    case IDOK:
    case ADDFILE_ADD:
      if (code != framework::EVT_EXECUTE) break;
      AddWithDescriptions();
      return 1;
    case ADDFILE_QUICK_ADD:
      if (code != framework::EVT_EXECUTE) break;
      ReadSelectedFiles();
      // The empty list tells the run to use this dialog's selection, so it is not started when
      // there is none.
      if (!m_selected.empty()) (void)m_addSelected.Run({});
      return 1;
    case dialogs::FILEDLG_FIND:
      if (code != framework::EVT_EXECUTE) break;
      FindFiles();
      return 1;
    default:
      break;
  }
  const int16_t answer = CatalogFileDialogEvent(id, code, control, target);
  // A change of drive, type or directory refills the file list, which makes the old indices
  // worthless; they are read again and the Add buttons follow.
  if ((id == dialogs::FILEDLG_DRIVES && (code == CBN_SELCHANGE || code == CBN_CLOSEUP)) ||
      (id == dialogs::FILEDLG_TYPES && (code == CBN_SELENDOK || code == CBN_SELCHANGE)) ||
      (id == dialogs::FILEDLG_DIRECTORIES && code == LBN_DBLCLK) ||
      (id == dialogs::FILEDLG_PATH && code == 0))
    UpdateAddButtons();
  return answer;
}

}  // namespace catalog
