/*
 * Runs the Open and Save As dialogs, whose panes show the date, size, thumbnail or description of
 * the file selected in the list, and then opens the chosen file or saves a document under the
 * chosen name. A run goes through OnInitDialog, DispatchEvent, BeforeEnd and OnDialogEnded,
 * sharing the base's m_path. Whether the panes are shown is read from the profile at the start and
 * stored again in BeforeEnd. Save As fixes its target document before the dialog starts and copies
 * the description and type out of the controls in BeforeEnd, because OnDialogEnded works from
 * members alone.
 */
#include "app/openfiledialog.h"

#include <cctype>
#include <ctime>
#include <span>

#include "chrome/dialogpreviews.h"
#include "dialogs/captionbutton.h"
#include "dialogs/eventdispatch.h"
#include "dialogs/filepaths.h"
#include "document/drawdocument.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "nativefile/savedocument.h"
#include "nativefile/thumbnailpart.h"
#include "quilmar.h"

namespace app {

namespace {

// The cast to uint8_t matters for characters above 127: toupper is undefined for the negative
// values that a signed char would give.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

// The string resource that serves as the format for the file size in UpdatePreview.
constexpr uint16_t kBytesString = 76;
// The toolbox pane of the File flyout, which Open and Save As put on and take off.
constexpr uint16_t kFileFlyoutPane = 22;

// The controls of each pane, the pane's frame first.
constexpr uint16_t kOpenPreviewControls[] = {
    COpenFileDialog::kPreviewPane, COpenFileDialog::kPictureId, 106, COpenFileDialog::kDateId, 107,
    COpenFileDialog::kSizeId};
constexpr uint16_t kOpenDescriptionControls[] = {COpenFileDialog::kDescriptionPane,
                                                 COpenFileDialog::kDescriptionId};
constexpr uint16_t kSaveAsDescriptionControls[] = {CSaveAsFileDialog::kDescriptionPane, 105,
                                                   CSaveAsFileDialog::kDescriptionId};

// Tests the control's own style bit. IsWindowVisible would also answer no while the dialog around
// the control is still hidden. A missing control counts as hidden.
bool Visible(HWND dialog, uint16_t id) {
  const HWND control = GetDlgItem(dialog, id);
  return control && (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ShowControls(HWND dialog, std::span<const uint16_t> ids, bool show) {
  for (uint16_t id : ids)
    if (const HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The dialog laid out again for what it shows now, its centre where it was.
void RelayoutAroundCentre(HWND dialog) {
  RECT before;
  GetWindowRect(dialog, &before);
  const int32_t cx = (int32_t(before.left) + before.right) / 2;
  const int32_t cy = (int32_t(before.top) + before.bottom) / 2;
  POINT at{before.left, before.top};
  // GetWindowRect answers in screen coordinates, while a position inside a parent is counted from
  // the parent's client area.
  if (const HWND parent = GetParent(dialog)) ScreenToClient(parent, &at);
  RECT area;
  SetRect(&area, at.x, at.y, at.x + (before.right - before.left),
          at.y + (before.bottom - before.top));
  QMRESIZEDIALOG(dialog, &area);
  RECT after;
  GetWindowRect(dialog, &after);
  const int32_t w = after.right - after.left, h = after.bottom - after.top;
  // A dialog reaching from 100 to 500 has its centre at 300; if the new layout makes it 600 wide,
  // its left edge goes to 300 - 300 = 0.
  POINT corner{int16_t(cx - w / 2), int16_t(cy - h / 2)};
  // SetWindowPos takes client coordinates of the parent for a child window but screen coordinates
  // for a popup, so only a child's corner is converted.
  if ((GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) && GetParent(dialog))
    ScreenToClient(GetParent(dialog), &corner);
  SetWindowPos(dialog, 0, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The file's date as the short date, a blank and the 24-hour time with the locale's
// separator.
std::string FileDateText(const std::string& path) {
  foundation::FileStamp stamp{};
  if (foundation::GetFileDateTime(path.c_str(), &stamp) != 0) return "";
  std::tm when{};
  // A tm counts years from 1900 and months from 0: March 1995 becomes 95 and 2.
  when.tm_year = stamp.year - 1900;
  when.tm_mon = stamp.month - 1;
  when.tm_mday = stamp.day;
  when.tm_hour = stamp.hour;
  when.tm_min = stamp.minute;
  std::string picture;
  foundation::BuildDateTimeFormat(picture);
  char text[64] = {};
  // strftime answers 0 when the text does not fit, and the buffer's contents are then undefined,
  // so they are not used.
  if (std::strftime(text, sizeof text, picture.c_str(), &when) == 0) return "";
  return text;
}

}  // namespace

FilePreview ReadFilePreview(const std::string& path) {
  FilePreview preview;
  auto drawing = foundation::TryNew<document::CDrawing>();
  if (!drawing) return preview;
  drawing->SetFileName(path);
  // The filter asks for the thumbnail part alone, so a preview does not need the drawing's pages.
  nativefile::PartFilterEntry filter{document::PARTKIND_THUMBNAILS, nativefile::PARTFILTER_FIRST,
                                     0};
  uint32_t first = 0;
  // Keeps Windows from putting up its own error box, for instance for a drive without a disk. The
  // former mode is set again before the result is tested, so both outcomes restore it.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const int16_t read = nativefile::ReadDrawingFile(&filter, 1, &first, 1, *drawing);
  SetErrorMode(mode);
  if (!read) return preview;
  // Taken before the parts are checked: a drawing without a thumbnail still gives its description.
  drawing->Props().GetPropertyText(nativefile::PROP_DESCRIPTION, preview.description);
  const auto& parts = drawing->Parts();
  // The drawing is handed out only when its single part is the thumbnail part.
  // COpenFileDialog::DispatchEvent casts the first part without a check and relies on this.
  if (parts.size() == 1 && parts.front()->Kind() == document::PARTKIND_THUMBNAILS)
    preview.drawing = std::move(drawing);
  return preview;
}

int16_t ReadPanesShown(uint16_t key) {
  int16_t shown = 1;
  nativefile::GetProfileListEntryValue(kPaneFlagsList, kPaneFlagsEntry, key, &shown,
                                       nativefile::GetProfileDocument());
  return shown;
}

void WritePanesShown(uint16_t key, int16_t shown) {
  nativefile::SetProfileEntryProperty(nativefile::GetProfileDocument(), shown, key, kPaneFlagsEntry,
                                      kPaneFlagsList);
}

// Answers 1 only if the last file tried was opened. Files opened before a failure stay open, and
// an empty choice answers 0.
int16_t CFindOpenFilesDialog::ApplyChosenFiles(HWND) {
  int16_t result = 0;
  for (const std::string& file : ChosenFiles()) {
    result = nativefile::OpenDocumentFile(file, 0) ? 1 : 0;
    if (!result) break;
  }
  return result;
}

int16_t CFindSaveAsDialog::ApplyChosenFiles(HWND owner) {
  document::CDrawDocument* target = m_saveAs.SaveTarget();
  if (!target || ChosenFiles().empty()) return 0;
  const std::string& file = ChosenFiles().front();
  if (foundation::FileExists(file.c_str()) == 1 &&
      foundation::ShowMessageFmt(nativefile::MSG_FILE_EXISTS_OVERWRITE, file.c_str(), 0,
                                 MB_OKCANCEL, owner) != IDOK)
    return 0;
  // The format is 0x0200 whatever type the Save As dialog has selected, and no description is
  // passed.
  return nativefile::SaveDocumentAs(*target, file, nullptr, 0x0200) ? 1 : 0;
}

COpenFileDialog::COpenFileDialog() : CFileDialogBase(kTemplateId, 28, 1, kFileFlyoutPane) {
  SetFindDialog(&m_find);
  AddControlEvent(kPanesButton);
  AddControlEvent(kPictureId);
}

COpenFileDialog::~COpenFileDialog() = default;

int16_t COpenFileDialog::OnInitDialog(HWND focus) {
  // Stays 0 while the base starts, so a selection made in the list meanwhile does not read a file
  // for the panes. The stored flag is put in afterwards.
  m_shown = 0;
  m_preview.reset();
  // The dialog object can run more than once; buttons left from an earlier run are let go before
  // the new one is added.
  dialogs::ReleaseCaptionButtons(*this);
  dialogs::AddCaptionButton(0, kPanesButton, *this);
  const int16_t answer = CFileDialogBase::OnInitDialog(focus);
  const int16_t shown = ReadPanesShown(kOpenPanesKey);
  if (shown) dialogs::PressCaptionButton(kPanesButton, *this);
  m_shown = shown;
  return answer;
}

int16_t COpenFileDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventTarget* target) {
  if (id == kPanesButton && code == framework::EVT_EXECUTE) {
    TogglePanes();
    return 1;
  }
  if (id == kPictureId && code == framework::EVT_DRAWITEM) {
    if (const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem()) {
      const nativefile::CThumbnailPart* thumbnails =
          m_preview
              ? static_cast<const nativefile::CThumbnailPart*>(m_preview->Parts().front().get())
              : nullptr;
      // Two cases differ here: without a thumbnail part the second argument is false, while a part
      // holding no images gives true with a null image.
      chrome::DrawFileThumbnailBox(
          *item, thumbnails != nullptr,
          thumbnails && thumbnails->Count() ? thumbnails->Image(0) : nullptr);
    }
    return 1;
  }
  // The base goes first because the preview below needs m_path to name the new selection.
  const int16_t answer = CFileDialogBase::DispatchEvent(id, code, control, target);
  if (id == dialogs::FILEDLG_FILES && code == LBN_SELCHANGE && m_shown) UpdatePreview(m_path);
  return answer;
}

void COpenFileDialog::TogglePanes() {
  // If just one of the panes is hidden, the button shows both; they are hidden only when both are
  // visible.
  const bool show = !Visible(m_hWnd, kPreviewPane) || !Visible(m_hWnd, kDescriptionPane);
  ShowControls(m_hWnd, kOpenPreviewControls, show);
  ShowControls(m_hWnd, kOpenDescriptionControls, show);
  m_shown = show ? 1 : 0;
  // The layout depends on which controls are visible, so it follows the showing and hiding.
  RelayoutAroundCentre(m_hWnd);
  if (show) UpdatePreview(m_path);
}

// The old preview and description are dropped first, so a file that cannot be opened leaves the
// picture and description empty.
void COpenFileDialog::UpdatePreview(const std::string& path) {
  m_previewDescription.clear();
  m_preview.reset();
  OFSTRUCT of{};
  // Sharing denies nothing to others, so a file in use elsewhere can still be looked at. The call
  // also puts the full path into szPathName, which the date and the preview use.
  const HFILE file = OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
  if (file != HFILE_ERROR) {
    // Origin 2 is the end of the file, so the offset returned is the file's length. A failed seek
    // gives a negative value, shown as 0 bytes.
    const LONG size = _llseek(file, 0, 2);
    _lclose(file);
    SetDlgItemText(m_hWnd, kDateId, FileDateText(of.szPathName).c_str());
    char format[32] = {};
    LoadString(AfxGetInstanceHandle(), kBytesString, format, sizeof format);
    const uint32_t bytes = size < 0 ? 0 : uint32_t(size);
    char text[48] = {};
    foundation::FormatText(text, int16_t(sizeof text), format, &bytes);
    SetDlgItemText(m_hWnd, kSizeId, text);
    FilePreview preview = ReadFilePreview(of.szPathName);
    m_preview = std::move(preview.drawing);
    m_previewDescription = std::move(preview.description);
  }
  if (const HWND picture = GetDlgItem(m_hWnd, kPictureId)) {
    InvalidateRect(picture, nullptr, TRUE);
    // Paints at once, which brings the draw event to DispatchEvent; m_preview must therefore hold
    // its new value by now.
    UpdateWindow(picture);
  }
  SetDlgItemText(m_hWnd, kDescriptionId, m_previewDescription.c_str());
}

void COpenFileDialog::BeforeEnd() {
  WritePanesShown(kOpenPanesKey, m_shown);
  m_preview.reset();
  dialogs::ReleaseCaptionButtons(*this);
}

int16_t COpenFileDialog::FillTypeList() {
  SetSection("InkstraFileDialogs");
  for (uint16_t id : {512, 514, 515, 516}) AddTypeString(id);
  return 0;
}

int16_t COpenFileDialog::OnDialogEnded(int16_t result) {
  if (result != IDOK || m_path.empty()) return 0;
  return nativefile::OpenDocumentFile(m_path, 0) ? 1 : 0;
}

CSaveAsFileDialog::CSaveAsFileDialog() : CFileDialogBase(kTemplateId, 28, 0, kFileFlyoutPane) {
  SetFindDialog(&m_find);
  AddControlEvent(kPanesButton);
}

CSaveAsFileDialog::~CSaveAsFileDialog() = default;

int16_t CSaveAsFileDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  if (id == kPanesButton && code == framework::EVT_EXECUTE) {
    TogglePane();
    return 1;
  }
  const int16_t answer = CFileDialogBase::DispatchEvent(id, code, control, target);
  if (id == dialogs::FILEDLG_FILES && code == LBN_SELCHANGE && m_shown) UpdateDescription(m_path);
  return answer;
}

void CSaveAsFileDialog::TogglePane() {
  const bool show = !Visible(m_hWnd, kDescriptionPane);
  ShowControls(m_hWnd, kSaveAsDescriptionControls, show);
  m_shown = show ? 1 : 0;
  RelayoutAroundCentre(m_hWnd);
  if (show) UpdateDescription(m_path);
}

void CSaveAsFileDialog::UpdateDescription(const std::string& path) {
  m_preview.reset();
  std::string description;
  // A name that no file has yet empties the description field.
  if (!path.empty() && foundation::FileExists(path.c_str()) == 1) {
    FilePreview preview = ReadFilePreview(path);
    m_preview = std::move(preview.drawing);
    description = std::move(preview.description);
  }
  SetDlgItemText(m_hWnd, kDescriptionId, description.c_str());
}

// A document named through SetNamedSaveDocument goes before the active one. The result can be null
// when neither exists.
document::CDrawDocument* CSaveAsFileDialog::Target() const {
  if (m_named) return m_named;
  return nativefile::GetDocumentHost().ActiveDocument();
}

int16_t CSaveAsFileDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  const bool anyWindow = !nativefile::GetDocumentHost().Documents().empty();
  if (code == framework::EVT_QUERY) return anyWindow ? 1 : 0;
  if (code == framework::EVT_EXECUTE && !anyWindow) return 0;
  // Set before the base handles the event, because OnInitDialog and the file checks read m_target.
  if (code == framework::EVT_EXECUTE) m_target = Target();
  return CFileDialogBase::HandleEvent(id, code, control, sender);
}

int16_t CSaveAsFileDialog::FillTypeList() {
  SetSection("InkstraFileDialogs");
  // The order counts: 513 is index 1, which OnDialogEnded saves with 0x0100; the other entries are
  // saved with 0x0200.
  for (uint16_t id : {512, 513, 515, 516}) AddTypeString(id);
  SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  return 1;
}

int16_t CSaveAsFileDialog::OnInitDialog(HWND focus) {
  m_shown = 0;
  m_preview.reset();
  dialogs::ReleaseCaptionButtons(*this);
  dialogs::AddCaptionButton(0, kPanesButton, *this);
  const int16_t answer = CFileDialogBase::OnInitDialog(focus);
  const int16_t shown = ReadPanesShown(kSaveAsPanesKey);
  if (shown) dialogs::PressCaptionButton(kPanesButton, *this);
  m_shown = shown;
  std::string description;
  if (m_target && m_target->Drawing()) {
    const std::string name = m_target->Drawing()->FileName();
    if (!name.empty()) {
      // A copy is normalized, so a name that is not a valid path leaves m_path and the name field
      // as they were.
      std::string path = name;
      if (dialogs::NormalizePath(path, m_hWnd) == dialogs::PATH_OK) {
        m_path = path;
        RefreshLists();
        dialogs::SetNameFieldText(m_hWnd, dialogs::FILEDLG_NAME, m_path);
      }
    }
    m_target->Drawing()->Props().GetPropertyText(nativefile::PROP_DESCRIPTION, description);
  }
  // Written last, so the document's own description replaces anything the pane's filling put into
  // the same control.
  SetDlgItemText(m_hWnd, kDescriptionId, description.c_str());
  return answer;
}

void CSaveAsFileDialog::BeforeEnd() {
  char text[256] = {};
  // Must be read while the controls still exist. The buffer takes 255 characters and the closing
  // zero; a longer description is cut.
  GetDlgItemText(m_hWnd, kDescriptionId, text, sizeof text);
  m_description = text;
  m_typeIndex = SelectedTypeIndex();
  WritePanesShown(kSaveAsPanesKey, m_shown);
  m_preview.reset();
  dialogs::ReleaseCaptionButtons(*this);
}

// Paired with EndFileChecks. m_reopen remembers that a file was really held, so a target without
// one is not opened afterwards.
void CSaveAsFileDialog::BeginFileChecks() {
  m_reopen = false;
  if (!m_target || m_target->HeldFile() == HFILE_ERROR) return;
  _lclose(m_target->HeldFile());
  m_target->SetHeldFile(HFILE_ERROR);
  m_reopen = true;
}

void CSaveAsFileDialog::EndFileChecks() {
  if (!m_reopen || !m_target || !m_target->Drawing()) return;
  m_reopen = false;
  OFSTRUCT of{};
  // Others may read the file again but not write to it. If opening fails, HFILE_ERROR is stored,
  // the same value that stands for no held file.
  m_target->SetHeldFile(
      OpenFile(m_target->Drawing()->FileName().c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE));
}

bool CSaveAsFileDialog::IsFileOpenAsDrawing(const std::string& fullName) {
  document::CDrawDocument* target = m_target;
  const std::string own = target && target->Drawing() ? Upper(target->Drawing()->FileName()) : "";
  // Saving a drawing over its own file is allowed. Both names are compared in upper case, so a
  // difference in case alone does not matter.
  if (Upper(fullName) == own) return false;
  document::CDrawDocument* other = nativefile::FindOpenDocument(fullName);
  return other && other != target;
}

int16_t CSaveAsFileDialog::OnDialogEnded(int16_t result) {
  document::CDrawDocument* target = m_target;
  // Both pointers are cleared at any end, cancel included, so the next run cannot save a document
  // left from this one; the local copy serves the save below.
  m_named = nullptr;
  m_target = nullptr;
  if (result != IDOK || !target || m_path.empty()) return 0;
  return nativefile::SaveDocumentAs(*target, m_path, m_description.c_str(),
                                    m_typeIndex == 1 ? 0x0100 : 0x0200)
             ? 1
             : 0;
}

}  // namespace app
