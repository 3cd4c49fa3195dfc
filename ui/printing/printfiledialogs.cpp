/*
 * Turns chosen files into print jobs, one for each file, and supplies the dialog that names an
 * output file. The multiple-file dialog and its search dialog both end in SubmitFileJob and stop
 * at its first 0. BeforeEnd gathers the names from the list box, and PrintMultipleFilesOK then
 * uses them up, so the first has to run before the second.
 */
#include "ui/printing/printfiledialogs.h"

#include <memory>

#include "dialogs/filepaths.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "ui/printing/printdocument.h"
#include "ui/printing/printstatus.h"

namespace printing {

namespace {

constexpr uint16_t kDrawingTypeString = 512;
// The toolbox pane that Print Multiple Files' Toolbox button puts on and takes off.
constexpr uint16_t kPrintMultiplePane = 23;
constexpr uint16_t kPrintFileTypeString = 1795;

std::string CurrentDirectory() {
  char buffer[260] = "";
  const uint32_t length = foundation::GetCurrentDirectoryPath(buffer, sizeof buffer);
  // A length of 260 or more means the path did not fit and gives an empty string; the longest path
  // accepted has 259 characters.
  return std::string(buffer, length < sizeof buffer ? length : 0);
}

}  // namespace

int16_t SubmitFileJob(const std::string& fileName) {
  CTargetPrinter& target = GetTargetPrinter();
  // Tested for each file. As the callers stop at 0, a missing port shows the message once and not
  // for every remaining file.
  if (!IsTargetConnected(target)) {
    ShowNotConnectedMessage();
    return 0;
  }
  std::unique_ptr<CPrintJob> job = foundation::TryNew<CPrintFileJob>(fileName);
  if (!job) return 0;
  // The setting comes from the target, where the Print Document dialog leaves it.
  job->reduceToFit = target.reduceToFit;
  SubmitPrintJob(std::move(job), 1, target);
  return 1;
}

int16_t CFindPrintFilesDialog::ApplyChosenFiles(HWND) {
  // Stays 0 when no file is chosen. Otherwise 1 means that all were submitted; jobs submitted
  // before a failure are not withdrawn.
  int16_t result = 0;
  for (const std::string& file : ChosenFiles()) {
    result = SubmitFileJob(file);
    if (!result) break;
  }
  return result;
}

bool CFindPrintFilesDialog::ActionAvailable() const {
  return IsTargetConnected(GetTargetPrinter());
}

CPrintMultipleFilesDialog::CPrintMultipleFilesDialog()
    : CFileDialogBase(kPrintMultipleTemplate, 28, 1, kPrintMultiplePane) {
  SetFindDialog(&m_find);
}

int16_t CPrintMultipleFilesDialog::FillTypeList() {
  SetSection("PrintMultipleFileDialogs");
  AddTypeString(kDrawingTypeString);
  return 0;
}

int16_t CPrintMultipleFilesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                                 framework::CEventTarget* target) {
  // Copies the first selected name into the name field before the base class handles OK. The
  // length test leaves room for the terminating null: 259 characters fit, 260 do not.
  if (id == IDOK && code == 0) {
    const HWND list = GetDlgItem(m_hWnd, dialogs::FILEDLG_FILES);
    int16_t first = -1;
    char text[260] = "";
    if (SendMessage(list, LB_GETSELITEMS, 1, LPARAM(&first)) == 1 && first >= 0 &&
        SendMessage(list, LB_GETTEXTLEN, WPARAM(first), 0) < LRESULT(sizeof text)) {
      SendMessage(list, LB_GETTEXT, WPARAM(first), LPARAM(text));
      dialogs::SetNameFieldText(m_hWnd, dialogs::FILEDLG_NAME, text);
    }
  }
  return CFileDialogBase::DispatchEvent(id, code, control, target);
}

void CPrintMultipleFilesDialog::BeforeEnd() {
  // Names from an earlier closing must not be printed again.
  m_chosen.clear();
  const HWND list = GetDlgItem(m_hWnd, dialogs::FILEDLG_FILES);
  // A list box error is negative, so it is treated like an empty selection.
  const LRESULT count = SendMessage(list, LB_GETSELCOUNT, 0, 0);
  if (count > 0) {
    std::vector<int16_t> items(static_cast<size_t>(count));
    const LRESULT got = SendMessage(list, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data()));
    const std::string directory = CurrentDirectory();
    for (LRESULT i = 0; i < got; ++i) {
      // A name too long for the buffer is left out, and the others are still collected.
      char text[260] = "";
      if (SendMessage(list, LB_GETTEXTLEN, WPARAM(items[size_t(i)]), 0) >= LRESULT(sizeof text))
        continue;
      SendMessage(list, LB_GETTEXT, WPARAM(items[size_t(i)]), LPARAM(text));
      // The directory is joined on now, so the stored path no longer depends on the current
      // directory.
      m_chosen.push_back(dialogs::AppendPathName(directory, text));
    }
  }
  // With nothing collected from the list, the dialog's single path is used, if there is one.
  if (m_chosen.empty() && !m_path.empty()) m_chosen.push_back(m_path);
}

int16_t CPrintMultipleFilesDialog::OnDialogEnded(int16_t result) {
  return PrintMultipleFilesOK(result, *this);
}

int16_t PrintMultipleFilesOK(int16_t result, CPrintMultipleFilesDialog& dialog) {
  if (result != IDOK) return 1;
  std::vector<std::string>& names = dialog.Chosen();
  int16_t submitted = 1;
  while (submitted && !names.empty()) {
    // Copied before the erase, which would leave a reference to the front element dangling. If the
    // second of three files fails, the first is already submitted and the third is dropped by the
    // clear below.
    const std::string name = names.front();
    names.erase(names.begin());
    submitted = SubmitFileJob(name);
  }
  names.clear();
  return 1;
}

// Submits nothing itself; CloseWithPrint runs it for a separation and reads its path after OK.
CPrintToFileDialog::CPrintToFileDialog() : CFileDialogBase(kPrintToFileTemplate, 0, 0) {}

int16_t CPrintToFileDialog::FillTypeList() {
  SetSection("PrintToFileDialogs");
  AddTypeString(kPrintFileTypeString);
  return 0;
}

}  // namespace printing
