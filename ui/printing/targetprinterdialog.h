// The Target Printer dialog (template 143, File > Print > Target Printer..., command 299, and
// the Print Document dialog's Target Printer button): every printer and port that WIN.INI
// [devices] declares, then "None". The current target is selected; Setup runs the driver's
// set-up of the selected printer; OK or a double click makes the selected printer the target
// for the rest of the run (nothing is written to WIN.INI).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "printing/printerlist.h"
#include "printing/targetprinter.h"

namespace printing {

inline constexpr uint16_t kTargetPrinterTemplate = 143;

enum : uint16_t {
  TARGETDLG_LIST = 10,
  TARGETDLG_SETUP = 11,
};
enum : uint16_t {
  kNoPrinterString = 39,         // "None"
  kTargetNotSetMessage = 28779,  // the printer could not be made the target
};

class CTargetPrinterDialog : public dialogs::CQmModalDialog {
 public:
  explicit CTargetPrinterDialog(CTargetPrinter& target = GetTargetPrinter());

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The names of the selected line ("None" gives three empty names); false without one.
  bool ReadSelectedPrinter(std::string& device, std::string& driver, std::string& port) const;
  const std::vector<PrinterEntry>& Entries() const { return m_entries; }

 private:
  // Makes the selected printer the target; false, the old target kept and the failure shown,
  // when the driver refused it.
  bool TakeSelectedPrinter();

  CTargetPrinter& m_target;
  std::vector<PrinterEntry> m_entries;
  dialogs::CPaneButtonHandler m_pane{23};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
};

// Command 299: disabled (every event answering 0) while a print job runs; otherwise the
// queries answer 1 and executing runs the dialog.
class CTargetPrinterCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace printing
