/*
 * Shows a running print and lets the user stop it or the file jobs waiting behind it. The panel's
 * Cancel button leads to the cancel choice, which lists the waiting jobs when it opens and passes
 * its clicks through a button target to OnButton, where the target printer's jobs are cancelled.
 * The list box holds plain pointers to those jobs, which may run and go while the dialog is open.
 * The panel also keeps one window title, stored by KeepTitle and written back when the panel
 * closes.
 */
#include "ui/printing/printstatus.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "printing/upcalls.h"
#include "quilmar.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

namespace {

// Null until a test is installed; OnInitDialog then goes on as if Print Multiple Files were
// closed.
CCancelChoiceDialog::MultipleFilesOpenFn g_multipleFilesOpen = nullptr;

}  // namespace

std::string PendingJobLine(const std::string& fileName) {
  // The colon counts as a separator too, so a name with only a drive is cut as well: in
  // "A:logo.ik4" the cut is at 1 and the line becomes "LOGO.IK4".
  const size_t cut = fileName.find_last_of("\\/:");
  std::string line = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
  if (!line.empty()) AnsiUpperBuff(line.data(), UINT(line.size()));
  return line;
}

// --- The cancel choice -------------------------------------------------------------------

CCancelChoiceDialog::CCancelChoiceDialog(CTargetPrinter& target)
    : dialogs::CQmModalDialog(kCancelChoiceTemplate, m_map, 0x22, 0), m_target(target) {
  framework::InitEventMapEntry(CANCELITEM_CURRENT, &m_buttons, 0, &m_map[0]);
  framework::InitEventMapEntry(CANCELITEM_SELECTED, &m_buttons, 0, &m_map[1]);
  framework::InitEventMapEntry(CANCELITEM_ALL, &m_buttons, 0, &m_map[2]);
  framework::InitEventMapEntry(IDCANCEL, &m_buttons, 0, &m_map[3]);
  framework::InitEventMapEntry(CANCELITEM_LIST, &m_list, 0, &m_map[4]);
  framework::InitEventMapEnd(&m_map[5]);
}

void CCancelChoiceDialog::SetMultipleFilesOpenTest(MultipleFilesOpenFn test) {
  g_multipleFilesOpen = test;
}

int16_t CCancelChoiceDialog::OnInitDialog(HWND focus) {
  // Tested before any list work; ending here also skips the base class's initialisation.
  if (g_multipleFilesOpen && g_multipleFilesOpen()) {
    MessageBeep(0);
    EndDialog(1);
    return 1;
  }
  HWND list = GetDlgItem(m_hWnd, CANCELITEM_LIST);
  for (const auto& job : m_target.pendingJobs) {
    if (!job || job->kind != PRINTJOB_FILE) continue;
    const std::string line = PendingJobLine(job->fileName);
    const LRESULT index = SendMessage(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    if (index >= 0) SendMessage(list, LB_SETITEMDATA, WPARAM(index), LPARAM(job.get()));
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  if (SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) {
    EnableWindow(list, FALSE);
    EnableWindow(GetDlgItem(m_hWnd, CANCELITEM_SELECTED), FALSE);
  }
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

int16_t CCancelChoiceDialog::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                   framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  m_dialog.OnButton(id);
  return 1;
}

void CCancelChoiceDialog::OnButton(uint16_t id) {
  switch (id) {
    case CANCELITEM_ALL:
      DeleteAllPendingJobs(m_target.pendingJobs);
      CancelRunningJob(m_target);
      EndDialog(int16_t(id));
      break;
    case CANCELITEM_CURRENT:
      CancelRunningJob(m_target);
      EndDialog(int16_t(id));
      break;
    case CANCELITEM_SELECTED:
      // The one button that leaves the dialog open, so further waiting jobs can be cancelled one
      // after the other.
      CancelSelected();
      break;
    case IDCANCEL:
      // Closed with nothing waiting: the running job is what the user stops.
      if (m_target.pendingJobs.empty()) {
        CancelRunningJob(m_target);
        if (HWND status = GetPrintingUpcalls().printStatusWindow())
          if (HWND button = GetDlgItem(status, STATUSITEM_CANCEL))
            InvalidateRect(button, nullptr, TRUE);
      }
      EndDialog(IDCANCEL);
      break;
    default:
      break;
  }
}

void CCancelChoiceDialog::CancelSelected() {
  HWND list = GetDlgItem(m_hWnd, CANCELITEM_LIST);
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (count <= 0 || selected < 0) return;
  // Read before the line is deleted, since the data goes with it. The job may already be gone, so
  // the pointer is only compared below, never dereferenced.
  const auto* job =
      reinterpret_cast<const CPrintJob*>(SendMessage(list, LB_GETITEMDATA, WPARAM(selected), 0));
  SendMessage(list, LB_DELETESTRING, WPARAM(selected), 0);
  // The line names its job: one that ran meanwhile is no longer in the list.
  std::vector<std::unique_ptr<CPrintJob>>& pending = m_target.pendingJobs;
  const auto found = std::find_if(pending.begin(), pending.end(),
                                  [&](const auto& each) { return each.get() == job; });
  if (found != pending.end()) RemovePendingJob(m_target, size_t(found - pending.begin()));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  if (pending.empty() || SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) {
    EnableWindow(list, FALSE);
    EnableWindow(GetDlgItem(m_hWnd, CANCELITEM_SELECTED), FALSE);
  }
}

void CCancelChoiceDialog::CList::DrawItem(DRAWITEMSTRUCT* item) {
  // Windows can ask for item -1 when an empty list box has the focus; that id, 0xFFFFFFFF, becomes
  // -1 as int16_t.
  if (!item || int16_t(item->itemID) < 0) return;
  char text[256] = "";
  const LRESULT length = SendMessage(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
  // The length excludes the closing null, so 255 characters just fit the 256 bytes; a longer text
  // is not drawn.
  if (length < 0 || length >= LRESULT(sizeof text)) return;
  SendMessage(item->hwndItem, LB_GETTEXT, item->itemID, LPARAM(text));
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH fill = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(item->hDC, &item->rcItem, fill);
  DeleteObject(fill);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  TextOut(item->hDC, item->rcItem.left, item->rcItem.top, text, int(length));
}

// --- The Print Status panel --------------------------------------------------------------

CPrintStatusPanel::CPrintStatusPanel(CTargetPrinter& target)
    : CDockedPanel(kPrintStatusTemplate, kPrintStatusContainer, m_map), m_cancelChoice(target) {
  framework::InitEventMapEntry(STATUSITEM_CANCEL, &m_cancel, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
}

void CPrintStatusPanel::OnOpened() {
  if (HWND gauge = GetDlgItem(m_hWnd, STATUSITEM_GAUGE)) {
    // The colours are in COLORREF order, with red in the lowest byte, so 0x00FF0000 is blue.
    SendMessage(gauge, QCM_SETCOLOR, 17, LPARAM(0x00FF0000));
    SendMessage(gauge, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
  }
}

void CPrintStatusPanel::BeforeClose() {
  // The document window may have been closed during the print, so its handle is tested first.
  // Title and handle are then cleared; otherwise KeepTitle would return early for the same window
  // at the next print and hold on to the old title.
  if (!m_savedTitle.empty() && m_titleWindow && IsWindow(m_titleWindow))
    SetWindowText(m_titleWindow, m_savedTitle.c_str());
  m_savedTitle.clear();
  m_titleWindow = 0;
}

void CPrintStatusPanel::KeepTitle(HWND window, const std::string& title) {
  // The first title kept is the window's own; later status texts replace only the text.
  if (m_titleWindow == window && !m_savedTitle.empty()) return;
  m_titleWindow = window;
  m_savedTitle = title;
}

}  // namespace printing
