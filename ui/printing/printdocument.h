// The Print Document dialog (template 140, File > Print > Document..., command 296): the
// target printer's description, the Target Printer and printer set-up buttons, which pages
// (the current one, all, or a typed range), the copies and the options of the run. Print
// checks the range, stores the options that persist (profile section 104), collects the rest
// into the dialog and hands it to PrintDocumentOK, which builds the job and prints it in the
// foreground.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "printing/pagerange.h"
#include "printing/printjob.h"
#include "printing/targetprinter.h"
#include "ui/printing/dialogcommand.h"
#include "ui/printing/pagerangefield.h"
#include "ui/printing/sortermode.h"

namespace printing {

inline constexpr uint16_t kPrintDocumentTemplate = 140;
inline constexpr uint16_t kPrintDocumentCommand = 296;

// The dialog's controls.
enum : uint16_t {
  PRINTDOC_CURRENT = 10,
  PRINTDOC_ALL = 11,
  PRINTDOC_RANGE = 12,
  PRINTDOC_RANGE_TEXT = 13,
  PRINTDOC_LABEL = 14,
  PRINTDOC_COPIES = 15,
  PRINTDOC_COLLATE = 16,
  PRINTDOC_SWAP = 17,  // no control: its value reads as 0
  PRINTDOC_CLIP = 18,
  PRINTDOC_MIRROR = 19,
  PRINTDOC_SEPARATE = 20,
  PRINTDOC_DESCRIPTION = 21,
  PRINTDOC_SETUP = 22,
  PRINTDOC_REDUCE = 24,
  PRINTDOC_CENTRE = 26,
  PRINTDOC_TARGET = 299,
};

// The texts.
enum : uint16_t {
  kPrinterLineString = 40,       // "%[0]s (%[1]s) on %[2]s"
  kSeparationLineString = 212,   // "Color Separation using %[0]s (%[1]s) on %[2]s"
  kNoPortString = 214,           // "None"
  kInvalidRangeMessage = 28725,  // help 20003
  kNoTargetString = 28732,       // "No valid target output device."
  kNotConnectedMessage = 28744,
};
inline constexpr uint16_t kInvalidRangeHelp = 20003;

// The options of profile section 104 that the dialog keeps between runs.
enum : uint16_t {
  kReduceToFitKey = 1017,
  kPageLabelKey = 1055,
  kCollateKey = 1054,
  kCentreKey = 1050,
};

// The page modes.
enum : int16_t { PAGEMODE_CURRENT = 0, PAGEMODE_ALL = 1, PAGEMODE_RANGE = 2 };

// Whether the target's port is one: not empty and not "None" (in any case of its letters).
bool IsTargetConnected(const CTargetPrinter& target);
// Shows message 28744 (exclamation).
void ShowNotConnectedMessage();

// "device (DRIVER) on PORT", or with separation "Color Separation using ..."; without a
// printer "No valid target output device.". At most 200 characters.
std::string TargetDescription(const CTargetPrinter& target, bool separation);

class CPrintDocumentDialog : public dialogs::CQmModalDialog {
 public:
  explicit CPrintDocumentDialog(CTargetPrinter& target = GetTargetPrinter());

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // Print (1) prints through PrintDocumentOK.
  int16_t OnDialogEnded(int16_t result) override;

  // The description, the Print button and the options that depend on the target.
  void RefreshTargetDescription();

  CTargetPrinter& Target() const { return m_target; }
  // What Print collected.
  int16_t pageMode = PAGEMODE_ALL;
  std::string rangeText;
  PrintOptions options;

 private:
  // Print: the checks and the collection; false when the dialog stays open.
  bool CloseWithPrint();
  void CollectPrintOptions();
  void RunTargetPrinterDialog();

  CTargetPrinter& m_target;
  // The focus the dialog opens with goes to the range field without choosing a range.
  bool m_focusingRange = false;
  // Opened from the page sorter: its selection, batch and view.
  CSorterSession m_sorter;
  dialogs::CPaneButtonHandler m_pane{23};
  // The range field takes only what a page range is written with.
  CPageRangeField m_range;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
};

// Prints what the dialog chose on the active document window's drawing: the current page
// (the view's, else the window's page index), all pages or the range, with its options, in
// the foreground. Without a connection message 28744 and nothing.
void PrintDocumentOK(CPrintDocumentDialog& dialog);

// Command 296: a fresh dialog for each execution.
using CPrintDocumentCommand = CFreshDialogCommand<CPrintDocumentDialog>;

}  // namespace printing
