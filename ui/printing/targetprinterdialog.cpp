/*
 * Fills a list box with one line per installed printer and port plus a closing "None", and turns
 * the chosen line back into a target printer. m_entries runs parallel to the list: line i belongs
 * to entry i, and the line after the last entry is "None", so the list box has to keep the order
 * of insertion. OnInitDialog builds both, DispatchEvent answers the list and the buttons, and
 * TakeSelectedPrinter passes the names to the target and tells its caller whether to close. The
 * command at the end runs the dialog modally.
 */
#include "ui/printing/targetprinterdialog.h"

#include "dialogs/dialogcommands.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "graphics/engine.h"
#include "text/textattrs.h"
#include "ui/printing/printdocument.h"

namespace printing {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
constexpr size_t kMaxLine = 200;

std::string NoneText() {
  return foundation::LoadProgramString(kNoPrinterString, "None");
}

}  // namespace

CTargetPrinterDialog::CTargetPrinterDialog(CTargetPrinter& target)
    : CQmModalDialog(kTargetPrinterTemplate, &m_map[1], 0, 0), m_target(target) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
  m_map[3].target = &m_member;
}

int16_t CTargetPrinterDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  const HWND list = GetDlgItem(m_hWnd, TARGETDLG_LIST);
  const std::string format =
      foundation::LoadProgramString(kPrinterLineString, "%[0]s (%[1]s) on %[2]s");
  const PrintSelection& current = m_target.selection;
  m_entries.clear();
  LRESULT matched = -1;
  for (PrinterEntry& entry : ReadInstalledPrinters()) {
    char line[kMaxLine + 1] = "";
    foundation::FormatText(line, int16_t(sizeof line), format.c_str(), entry.device.c_str(),
                           entry.driver.c_str(), entry.port.c_str());
    const LRESULT index = SendMessage(list, LB_ADDSTRING, 0, LPARAM(line));
    // A line the list box refuses gets no entry either; otherwise every later index would point at
    // the wrong printer.
    if (index < 0) continue;
    // Compared before the entry is moved into m_entries, which may leave its strings empty. If two
    // lines match, the later one is selected.
    if (SameAsciiIgnoringCase(entry.device, current.device) &&
        SameAsciiIgnoringCase(entry.driver, current.driver) &&
        SameAsciiIgnoringCase(entry.port, current.port))
      matched = index;
    m_entries.push_back(std::move(entry));
  }
  const std::string none = NoneText();
  const LRESULT noneIndex = SendMessage(list, LB_ADDSTRING, 0, LPARAM(none.c_str()));
  SendMessage(list, LB_SETCURSEL, WPARAM(matched >= 0 ? matched : noneIndex), 0);
  EnableWindow(GetDlgItem(m_hWnd, TARGETDLG_SETUP), matched >= 0 ? TRUE : FALSE);
  return answer;
}

bool CTargetPrinterDialog::ReadSelectedPrinter(std::string& device, std::string& driver,
                                               std::string& port) const {
  const LRESULT index = SendDlgItemMessage(m_hWnd, TARGETDLG_LIST, LB_GETCURSEL, 0, 0);
  if (index < 0) return false;
  if (size_t(index) < m_entries.size()) {
    device = m_entries[size_t(index)].device;
    driver = m_entries[size_t(index)].driver;
    port = m_entries[size_t(index)].port;
  } else {
    device.clear();
    driver.clear();
    port.clear();
  }
  return true;
}

// True lets the caller close the dialog, and that includes the case without a readable selection.
// Only a target that answers 0 gives false and keeps the dialog open.
bool CTargetPrinterDialog::TakeSelectedPrinter() {
  std::string device, driver, port;
  // A selection that cannot be read leaves the target as it is.
  if (!ReadSelectedPrinter(device, driver, port)) return true;
  int16_t set = 0;
  {
    // The block ends the wait cursor's scope before the message box below can appear.
    foundation::CWaitCursorScope wait;
    set = m_target.SetTargetPrinter(device.c_str(), driver.c_str(), port.c_str());
    if (set) {
      text::ApplyFontToCharContext(graphics::Engine().defaultFontRecord);
      document::ActiveViewContext().NotifyChange(nullptr);
    }
  }
  if (!set) {
    const std::string text = foundation::LoadProgramString(
        kTargetNotSetMessage,
        "The printer could not be set up as the target printer.  The target printer is "
        "unchanged.");
    foundation::GetUpcalls().messageBox(text.c_str(), 0, MB_ICONEXCLAMATION, m_hWnd);
  }
  return set != 0;
}

int16_t CTargetPrinterDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                            framework::CEventTarget* target) {
  // The base class sees every event first, but its answer counts only for ids that the switch does
  // not handle.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  switch (id) {
    case TARGETDLG_LIST:
      if (code == LBN_SELCHANGE) {
        const HWND list = GetDlgItem(m_hWnd, TARGETDLG_LIST);
        const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
        char text[kMaxLine + 1] = "";
        // LB_GETTEXT takes no buffer size, so the length is checked first: 200 characters and the
        // terminating null just fill the 201 bytes.
        if (index >= 0 && SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0) <= LRESULT(kMaxLine))
          SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text));
        const HWND setup = GetDlgItem(m_hWnd, TARGETDLG_SETUP);
        EnableWindow(setup, NoneText() != text ? TRUE : FALSE);
        InvalidateRect(setup, nullptr, TRUE);
      } else if (code == LBN_DBLCLK) {
        if (TakeSelectedPrinter()) EndDialog(IDOK);
      }
      return 1;
    case TARGETDLG_SETUP:
      if (code == 0) {
        std::string device, driver, port;
        // "None" reads as an empty device name, for which there is no driver to run.
        if (ReadSelectedPrinter(device, driver, port) && !device.empty())
          m_target.RunPrinterSetup(device.c_str(), driver.c_str(), port.c_str());
      }
      return 1;
    case IDOK:
      if (code == 0 && TakeSelectedPrinter()) EndDialog(IDOK);
      return 1;
    case IDCANCEL:
      if (code == 0) EndDialog(IDCANCEL);
      return 1;
    default:
      return answer;
  }
}

int16_t CTargetPrinterCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                           framework::CEventRouter*) {
  CTargetPrinter& target = GetTargetPrinter();
  if (target.busy != 0) return 0;
  if (code == framework::EVT_QUERY || code == framework::EVT_QUERY_CHECKED) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  CTargetPrinterDialog dialog(target);
  // Cancel answers 0, just as a command that did not run does.
  return dialog.DoModal(id, nullptr, nullptr) == IDOK ? 1 : 0;
}

}  // namespace printing
