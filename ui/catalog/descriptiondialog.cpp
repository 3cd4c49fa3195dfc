/*
 * Lets the user write keywords and a description, either for one existing catalog entry or for a
 * queue of new files and their symbols. The two entry points choose the mode and fill m_item or
 * m_pending before the modal run, because the set-up reads them and cancels the dialog when there
 * is nothing to show. In adding mode the front of m_pending is the record on screen; accepting it
 * adds it to the current subject, drops it from the queue and shows the next one in the same
 * dialog. The dialog closes when the queue is empty or the user cancels.
 */
#include "ui/catalog/descriptiondialog.h"

#include <algorithm>

#include "catalog/catalogdata.h"
#include "catalog/catalogsettings.h"
#include "dialogs/eventdispatch.h"
#include "document/drawing.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"
#include "nativefile/drawingfile.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/catalog/catalogwindow.h"
#include "ui/catalog/searchdialog.h"

namespace catalog {

namespace {

std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Searches only the name part, so a dot in a directory does not count: "C:\art.old\tree" gives an
// empty string, "C:\art\tree.drw" gives "drw", without the dot.
std::string ExtensionOf(const std::string& path) {
  const std::string name = NamePart(path);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// The base constructor runs before m_map is filled, so it can only be given the entry's address;
// the body then fills both entries and sets m_commands as the target of the second.
CDescriptionDialog::CDescriptionDialog(CCatalogWindow& window)
    : CQmModalDialog(DESCDLG_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

CDescriptionDialog::~CDescriptionDialog() = default;

int16_t CDescriptionDialog::Run() {
  const int16_t code = DoModal(DESCDLG_TEMPLATE, nullptr, nullptr);
  // However the run ended, nothing of it stays behind.
  m_item.reset();
  m_pending.clear();
  m_adding = true;
  m_fileIndex = -1;
  return code;
}

// With nothing selected m_item stays null and the dialog ends itself with IDCANCEL during set-up.
// Otherwise the dialog owns a separate CatalogItem over the same indexes, not the window's object.
int16_t CDescriptionDialog::SetUpDescriptionForItem() {
  m_adding = false;
  m_pending.clear();
  m_item.reset();
  if (CatalogItem* selected = m_window.SelectedItem())
    m_item = std::make_unique<CatalogItem>(m_window.Catalog(), selected->fileIndex,
                                           selected->symbolIndex, true);
  return Run();
}

// The order of the queue matters: a symbol record does not name its file and is added to the file
// added last, so it has to follow that file's record. A drawing with the symbols Oak, Elm and OAK
// gives three records: the path, Oak and Elm.
int16_t CDescriptionDialog::DescribeNewFiles(const std::vector<std::string>& paths) {
  m_adding = true;
  m_item.reset();
  m_pending.clear();
  m_fileIndex = -1;
  for (const std::string& path : paths) {
    const int16_t type = LookupFileType(ExtensionOf(path));
    // A file without a known file type or media type is dropped silently; if that leaves the queue
    // empty, the dialog cancels itself.
    if (type <= 0 || MediaTypeOfFileType(type) < 0) continue;
    m_pending.push_back({path, type, false});
    if (type < 1 || type > 4) continue;
    document::CDrawing drawing;
    drawing.SetFileName(path);
    // Critical-error boxes are off just for the read, and the former mode is back before the
    // result is tested, so a failed read restores it too.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const bool read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing) != 0;
    SetErrorMode(mode);
    // The file's own record is already queued, so a drawing that cannot be read is still offered,
    // only without its symbols.
    if (!read) continue;
    std::vector<std::string> seen;
    for (const std::string& name : DrawingSymbolNames(drawing)) {
      // Names that differ only in case count as one and the first spelling stays. The list starts
      // afresh for each file, so two drawings may both bring a symbol of the same name.
      const bool twice = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
        return lstrcmpi(s.c_str(), name.c_str()) == 0;
      });
      if (twice) continue;
      seen.push_back(name);
      m_pending.push_back({name, type, true});
    }
  }
  return Run();
}

int16_t CDescriptionDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  // This way out does not pass through CloseAddingDialog; Run clears the state after the modal
  // loop.
  if (!InitDescriptionDialog()) EndDialog(IDCANCEL);
  return answer;
}

// A symbol's item is built over m_fileIndex, so its file must have been added before this is
// called. The symbol has no index yet, hence -1 together with its name.
void CDescriptionDialog::MakeItemFor(const Pending& record) {
  m_item.reset();
  if (!record.symbol) {
    m_item = std::make_unique<CatalogItem>(m_window.Catalog(), record.text, record.fileType, true);
  } else {
    m_item = std::make_unique<CatalogItem>(m_window.Catalog(), m_fileIndex, int16_t(-1),
                                           record.text, true);
  }
}

bool CDescriptionDialog::InitDescriptionDialog() {
  if (m_adding) {
    if (m_pending.empty()) return false;
    MakeItemFor(m_pending.front());
  } else if (!m_item) {
    return false;
  }
  // The subjects: the catalog's, the current one chosen; a file is added to the one shown.
  const HWND subjects = GetDlgItem(m_hWnd, DESCDLG_SUBJECTS);
  CatalogData& catalog = m_window.Catalog();
  SendMessage(subjects, CB_RESETCONTENT, 0, 0);
  for (int16_t i = 0; i < catalog.SubjectCount(); ++i) {
    const LRESULT at =
        SendMessage(subjects, CB_ADDSTRING, 0, LPARAM(catalog.subjects[size_t(i)].name.c_str()));
    // The subject's index travels as item data, because the position in a combo box need not equal
    // it; the selection handler reads it back.
    SendMessage(subjects, CB_SETITEMDATA, WPARAM(at), i);
    if (i == catalog.view.index) SendMessage(subjects, CB_SETCURSEL, WPARAM(at), 0);
  }
  ShowWindow(GetDlgItem(m_hWnd, DESCDLG_ADD), m_adding ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(m_hWnd, DESCDLG_UPDATE), m_adding ? SW_HIDE : SW_SHOW);
  static const MaskedControl kSubjectMask[] = {{DESCDLG_SUBJECT_LABEL, 8},
                                               {DESCDLG_SUBJECT_FRAME, 8}};
  ApplyControlMask(m_hWnd, m_window.State().controlMask, kSubjectMask, std::size(kSubjectMask));
  RefreshDescriptionDialog();
  // Must follow the refresh, which fills the same edit from the item and would overwrite this
  // preset.
  if (m_adding) SetDlgItemText(m_hWnd, DESCDLG_KEYWORDS, NamePart(ItemPath(*m_item)).c_str());
  SendDlgItemMessage(m_hWnd, DESCDLG_KEYWORDS, EM_LIMITTEXT, kKeywordsLimit, 0);
  SendDlgItemMessage(m_hWnd, DESCDLG_DESCRIPTION, EM_LIMITTEXT, kDescriptionLimit, 0);
  SetFocus(GetDlgItem(m_hWnd, DESCDLG_KEYWORDS));
  InvalidateRect(GetDlgItem(m_hWnd, DESCDLG_PREVIEW), nullptr, TRUE);
  return true;
}

void CDescriptionDialog::RefreshDescriptionDialog() {
  if (!m_hWnd) return;
  if (IsWindowVisible(m_hWnd)) InvalidateRect(m_hWnd, nullptr, TRUE);
  if (m_item && m_window.Thumbnails()) {
    foundation::CWaitCursorScope wait;
    (void)BuildItemPreview(*m_item);
  }
  SetDlgItemText(m_hWnd, DESCDLG_KEYWORDS, m_item ? ItemKeywords(*m_item).c_str() : "");
  SetDlgItemText(m_hWnd, DESCDLG_DESCRIPTION, m_item ? ItemDescription(*m_item).c_str() : "");
  // Filling the edits is not a user's change. With the flags cleared, ApplyDescription in updating
  // mode writes back only the texts that were really edited.
  SendDlgItemMessage(m_hWnd, DESCDLG_KEYWORDS, EM_SETMODIFY, FALSE, 0);
  SendDlgItemMessage(m_hWnd, DESCDLG_DESCRIPTION, EM_SETMODIFY, FALSE, 0);
  EnableWindow(GetDlgItem(m_hWnd, DESCDLG_SUBJECTS), m_adding);
  EnableWindow(GetDlgItem(m_hWnd, DESCDLG_ADD), m_adding && m_item != nullptr);
  EnableWindow(GetDlgItem(m_hWnd, DESCDLG_UPDATE), !m_adding && m_item != nullptr);
  InvalidateRect(GetDlgItem(m_hWnd, DESCDLG_PREVIEW), nullptr, TRUE);
}

// The buffer has one character more than the limit for the closing null: with a limit of 80 it
// holds 81 and at most 80 come back. This also cuts a preset longer than the limit, since
// EM_LIMITTEXT restrains typing but not text set by the program.
std::string CDescriptionDialog::EditText(uint16_t id, int16_t limit) const {
  std::string text(size_t(limit) + 1, '\0');
  const int n = GetDlgItemText(m_hWnd, id, text.data(), limit + 1);
  text.resize(size_t(std::max(n, 0)));
  return text;
}

// Answers whether the dialog may close. While adding, that depends on the queue and not on
// AddPendingItem's answer: a failed addition leaves its record in front, so the dialog stays open
// on it.
bool CDescriptionDialog::ApplyDescription() {
  const std::string keywords = EditText(DESCDLG_KEYWORDS, kKeywordsLimit);
  const std::string description = EditText(DESCDLG_DESCRIPTION, kDescriptionLimit);
  CatalogData& catalog = m_window.Catalog();
  bool close = true;
  if (m_adding) {
    (void)AddPendingItem(keywords, description);
    close = m_pending.empty();
  } else if (m_item) {
    const EntryRef ref{m_item->fileIndex, m_item->symbolIndex};
    if (SendDlgItemMessage(m_hWnd, DESCDLG_KEYWORDS, EM_GETMODIFY, 0, 0) &&
        SetEntryKeywords(catalog.view.subject, keywords, ref))
      catalog.view.subject.modified = true;
    if (SendDlgItemMessage(m_hWnd, DESCDLG_DESCRIPTION, EM_GETMODIFY, 0, 0) &&
        SetEntryDescription(catalog.view.subject, description, ref))
      catalog.view.subject.modified = true;
  }
  // The index is read before the subject is closed, so that the same subject can be selected again
  // afterwards.
  const int16_t index = catalog.view.index;
  catalog.CloseCurrentSubject();
  (void)catalog.SelectSubject(index);
  return close;
}

// True means that another record is now shown. False covers both a failure, which leaves the queue
// untouched, and the addition of the last record, which empties it.
bool CDescriptionDialog::AddPendingItem(const std::string& keywords,
                                        const std::string& description) {
  if (m_pending.empty() || !m_item) return false;
  CatalogData& catalog = m_window.Catalog();
  const Pending record = m_pending.front();
  std::string thumbnail;
  if (m_window.Thumbnails()) {
    // The entry takes the thumbnail's bare name, up to the first dot: "C:\thumbs\pic12.bmp"
    // becomes "pic12".
    thumbnail = NamePart(ItemThumbnailPath(*m_item));
    thumbnail = thumbnail.substr(0, thumbnail.find('.'));
  }
  bool added = false;
  if (!record.symbol) {
    // The index is kept for the symbol records that follow, which are added under this file.
    m_fileIndex = catalog.AddFileToSubject(record.text, thumbnail, uint16_t(record.fileType),
                                           catalog.view.index, keywords, description);
    added = m_fileIndex != -1;
  } else if (m_fileIndex >= 0) {
    added = catalog.AddSymbolToFile(record.text, catalog.view.index, m_fileIndex, keywords,
                                    description) != -1;
  }
  if (!added) return false;
  m_pending.erase(m_pending.begin());
  if (m_pending.empty()) return false;
  const Pending& next = m_pending.front();
  MakeItemFor(next);
  RefreshDescriptionDialog();
  // The suggested keywords are the file name, and for a symbol its name as well, such as
  // "trees.drw, Oak". They are set after the refresh, which has just rewritten the edit.
  std::string preset = NamePart(ItemPath(*m_item));
  if (next.symbol) preset += ", " + next.text;
  SetDlgItemText(m_hWnd, DESCDLG_KEYWORDS, preset.c_str());
  return true;
}

// Also ends the updating mode, where m_adding is false and the thumbnail step is skipped. The
// thumbnail's path has to be taken before m_item is released.
void CDescriptionDialog::CloseAddingDialog(int16_t result) {
  // A pending file shown but not added leaves no thumbnail behind; one that was added keeps
  // the thumbnail its entry now names.
  if (m_adding && m_item && !m_pending.empty() && !m_item->FileEntry()) {
    const std::string thumbnail = ItemThumbnailPath(*m_item);
    if (!thumbnail.empty() && foundation::FileExists(thumbnail.c_str()) == 1)
      foundation::DeleteFileByName(thumbnail.c_str());
  }
  m_item.reset();
  m_adding = true;
  m_fileIndex = -1;
  m_pending.clear();
  m_window.RefreshItems();
  EndDialog(result);
}

void CDescriptionDialog::PaintDescriptionPreview(const DRAWITEMSTRUCT& draw) {
  FillRect(draw.hDC, &draw.rcItem, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  if (!m_item) return;
  // Works on a copy with the state cleared, so the preview is not drawn as a selected or focused
  // cell.
  DRAWITEMSTRUCT cell = draw;
  cell.itemState = 0;
  m_window.DrawItemCell(cell, true, *m_item);
}

int16_t CDescriptionDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                  framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  if (code == framework::EVT_DRAWITEM && id == DESCDLG_PREVIEW) {
    if (const DRAWITEMSTRUCT* draw = dialogs::CurrentDrawItem())
      dialog.PaintDescriptionPreview(*draw);
    return 1;
  }
  // A new choice takes effect at once: later additions go to this subject, and Cancel does not
  // switch back to the earlier one.
  if (id == DESCDLG_SUBJECTS && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(dialog.m_hWnd, id, CB_GETCURSEL, 0, 0);
    if (at >= 0) {
      const int16_t index =
          int16_t(SendDlgItemMessage(dialog.m_hWnd, id, CB_GETITEMDATA, WPARAM(at), 0));
      CatalogData& catalog = dialog.m_window.Catalog();
      catalog.CloseCurrentSubject();
      (void)catalog.SelectSubject(index);
    }
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case DESCDLG_UPDATE:
    case DESCDLG_ADD:
    case IDOK:
      // Update, Add and Enter share this path; m_adding decides what is applied. Nothing closes
      // while records are still waiting.
      if (dialog.ApplyDescription()) dialog.CloseAddingDialog(IDOK);
      return 1;
    case DESCDLG_CANCEL:
    case IDCANCEL:
      dialog.CloseAddingDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace catalog
