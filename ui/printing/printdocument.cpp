/*
 * Runs the print dialog from its opening to the submitted job. Opening fills the controls from the
 * profile and the page sorter, and events keep them consistent with the target while the user
 * works. Print first validates, then copies the controls into pageMode, rangeText and options;
 * PrintDocumentOK reads those members and not the controls, so collection has to come before it.
 * The connection test and its message also serve the other print commands and the file jobs.
 */
#include "ui/printing/printdocument.h"

#include <algorithm>
#include <memory>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialoglib/spinner.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/filepaths.h"
#include "document/drawdocument.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "nativefile/profiledocument.h"
#include "printing/pagerange.h"
#include "printing/printerlist.h"
#include "printing/printqueue.h"
#include "quilmar.h"
#include "ui/printing/printfiledialogs.h"
#include "ui/printing/printwindows.h"
#include "ui/printing/separation.h"
#include "ui/printing/targetprinterdialog.h"

namespace printing {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
// Counts characters without the terminating null, for which the buffer adds one.
constexpr size_t kMaxDescription = 200;

bool Checked(HWND dialog, uint16_t id) {
  return dialogs::GetControlValue(dialog, id) != 0;
}

void Check(HWND dialog, uint16_t id, bool on) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? 1 : 0, 0);
}

// An id the dialog has no control for is skipped.
void Enable(HWND dialog, uint16_t id, bool on) {
  if (HWND item = GetDlgItem(dialog, id)) {
    EnableWindow(item, on ? TRUE : FALSE);
    InvalidateRect(item, nullptr, TRUE);
  }
}

// The description as wide as its text in its font, the dialog laid out again in its place.
void FitDescription(HWND dialog, const std::string& text) {
  const HWND item = GetDlgItem(dialog, PRINTDOC_DESCRIPTION);
  if (!item) return;
  HDC dc = GetDC(item);
  // The control's own font has to be selected before measuring, since a fresh device context would
  // measure with the system font. The old font goes back before the context is released.
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(item, WM_GETFONT, 0, 0)));
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(item, dc);
  // The cap of 2000 also keeps the width within int16_t: an extent of 40000 would otherwise become
  // -25536. The layout is redone only when the size call answers nonzero.
  if (QMSETCONTROLSIZE(dialog, PRINTDOC_DESCRIPTION, 0x01, int16_t(std::min<LONG>(extent.cx, 2000)),
                       0))
    dialogs::RelayoutWindow(dialog);
}

// The profile value of an option of section 104; a missing one reads as 0.
int16_t StoredOption(uint16_t key) {
  int16_t value = 0;
  if (!nativefile::GetProfileEntryValue(nativefile::PROFILE_SECTION_PREFERENCES, key, &value,
                                        nativefile::GetProfileDocument()))
    return 0;
  return value;
}

}  // namespace

// Looks only at the port's name and never contacts the device, so a printer that is switched off
// still counts as connected. The word it compares with is a program string, so a translated one
// works too.
bool IsTargetConnected(const CTargetPrinter& target) {
  const std::string& port = target.selection.port;
  if (port.empty()) return false;
  return !SameAsciiIgnoringCase(port, foundation::LoadProgramString(kNoPortString, "None"));
}

void ShowNotConnectedMessage() {
  const std::string text = foundation::LoadProgramString(
      kNotConnectedMessage,
      "The target device is not connected to a valid output port.  Use the Windows Control "
      "Panel (Printers option) to connect the device to a valid port.");
  foundation::GetUpcalls().messageBox(text.c_str(), 0, MB_ICONEXCLAMATION,
                                      framework::GetMainWindow());
}

std::string TargetDescription(const CTargetPrinter& target, bool separation) {
  if (!target.IsPrinterSet())
    return foundation::LoadProgramString(kNoTargetString, "No valid target output device.");
  const std::string format =
      separation ? foundation::LoadProgramString(kSeparationLineString,
                                                 "Color Separation using %[0]s (%[1]s) on %[2]s")
                 : foundation::LoadProgramString(kPrinterLineString, "%[0]s (%[1]s) on %[2]s");
  char text[kMaxDescription + 1] = "";
  // The bracketed numbers pick the arguments by position, so a translated format may reorder them.
  // Device "Laser", driver "PCL" and port "LPT1:" give "Laser (PCL) on LPT1:" with the plain
  // format.
  foundation::FormatText(text, int16_t(sizeof text), format.c_str(),
                         target.selection.device.c_str(), target.selection.driver.c_str(),
                         target.selection.port.c_str());
  return text;
}

// --- The dialog -------------------------------------------------------------------------

CPrintDocumentDialog::CPrintDocumentDialog(CTargetPrinter& target)
    : CQmModalDialog(kPrintDocumentTemplate, &m_map[1], 0, 0), m_target(target) {
  // The base constructor got the address of m_map[1] before the entries had any content. They are
  // filled here, once the m_pane and m_range objects they point to have been constructed.
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEntry(PRINTDOC_RANGE_TEXT, &m_range, 0, &m_map[3]);
  framework::InitEventMapEnd(&m_map[4]);
  m_map[4].target = &m_member;
}

int16_t CPrintDocumentDialog::OnInitDialog(HWND focus) {
  // Set again before the base class initialises, so that the entry holds the help command of this
  // opening and not that of construction.
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  // From the page sorter: its selected pages become the range to print.
  bool printSelected = false;
  // OnDialogEnded makes the matching End call for every result. An empty range text leaves the
  // usual choice of pages in force.
  if (m_sorter.Begin()) {
    m_target.selection.rangeText = SelectionToRangeText(m_sorter.Selection());
    printSelected = !m_target.selection.rangeText.empty();
  }
  // These four options come from the profile, and CloseWithPrint writes them back; the checkboxes
  // carry their values in between.
  options.reduceToFit = StoredOption(kReduceToFitKey) ? 1 : 0;
  options.pageLabel = StoredOption(kPageLabelKey) ? 1 : 0;
  options.collate = StoredOption(kCollateKey) ? 1 : 0;
  options.centre = StoredOption(kCentreKey) ? 1 : 0;
  Check(m_hWnd, PRINTDOC_REDUCE, options.reduceToFit);
  Check(m_hWnd, PRINTDOC_LABEL, options.pageLabel);
  Check(m_hWnd, PRINTDOC_COLLATE, options.collate);
  Check(m_hWnd, PRINTDOC_CENTRE, options.centre);
  // The number of copies is not stored, so each opening starts at 1.
  SendDlgItemMessage(m_hWnd, PRINTDOC_COPIES, quilmar::SPM_SETVALUE, 1, 0);
  // Pages from the sorter win over whichever button is set. Without them, a button already checked
  // stays, and All is checked only when none of the three is.
  if (printSelected) {
    CheckRadioButton(m_hWnd, PRINTDOC_CURRENT, PRINTDOC_RANGE, PRINTDOC_RANGE);
    const HWND edit = GetDlgItem(m_hWnd, PRINTDOC_RANGE_TEXT);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(edit, EM_REPLACESEL, 0, LPARAM(m_target.selection.rangeText.c_str()));
  } else if (!Checked(m_hWnd, PRINTDOC_CURRENT) && !Checked(m_hWnd, PRINTDOC_ALL) &&
             !Checked(m_hWnd, PRINTDOC_RANGE))
    CheckRadioButton(m_hWnd, PRINTDOC_CURRENT, PRINTDOC_RANGE, PRINTDOC_ALL);
  const CSeparationCommand* separation = GetSeparationCommand();
  // Visibility is decided once, by the separation command; whether the checkbox is enabled depends
  // on the target and is decided again at each refresh.
  ShowWindow(GetDlgItem(m_hWnd, PRINTDOC_SEPARATE),
             separation && separation->Available() ? SW_SHOW : SW_HIDE);
  // Comes after the controls are set, because the wording depends on the Separate checkbox.
  RefreshTargetDescription();
  // The typing starts in the range field, so that Enter prints and stray letters land in
  // the field rather than on the options' mnemonics; focusing it keeps the chosen pages.
  (void)answer;
  // SetFocus sends EN_SETFOCUS before it returns, so the flag has to surround the call. Without it
  // DispatchEvent would check Range and discard the choice made above.
  m_focusingRange = true;
  SetFocus(GetDlgItem(m_hWnd, PRINTDOC_RANGE_TEXT));
  m_focusingRange = false;
  // By the Windows convention, zero says that the focus has already been set, so the dialog
  // manager does not move it.
  return 0;
}

void CPrintDocumentDialog::RefreshTargetDescription() {
  // The description can only be refreshed while the dialog has a window.
  if (!m_hWnd) return;
  const bool set = m_target.IsPrinterSet();
  const std::string text = TargetDescription(m_target, Checked(m_hWnd, PRINTDOC_SEPARATE));
  SetDlgItemText(m_hWnd, PRINTDOC_DESCRIPTION, text.c_str());
  FitDescription(m_hWnd, text);
  // Print needs a printer and an open document window. A missing port does not disable it;
  // PrintDocumentOK reports that with a message.
  Enable(m_hWnd, IDOK, set && !app::DocumentWindowList().empty());
  Enable(m_hWnd, PRINTDOC_SEPARATE, m_target.HasPostScriptTarget() != 0);
  // Clipping can be chosen only for a plotter. For other targets the box is also unchecked, or
  // CollectPrintOptions would carry over a check left from a plotter.
  if (m_target.IsPlotterTarget()) {
    Enable(m_hWnd, PRINTDOC_CLIP, true);
  } else {
    Check(m_hWnd, PRINTDOC_CLIP, false);
    Enable(m_hWnd, PRINTDOC_CLIP, false);
  }
  // Neither button works while the target is busy. Target Printer does not need a printer to be
  // set, since it is the way to choose one.
  Enable(m_hWnd, PRINTDOC_SETUP, set && m_target.busy == 0);
  Enable(m_hWnd, PRINTDOC_TARGET, m_target.busy == 0);
}

// The inner scope destroys the nested dialog before the description is read again from the target
// it was given.
void CPrintDocumentDialog::RunTargetPrinterDialog() {
  {
    CTargetPrinterDialog dialog(m_target);
    dialog.DoModal(kTargetPrinterItem, this, nullptr);
  }
  RefreshTargetDescription();
  SetFocus(m_hWnd);
}

int16_t CPrintDocumentDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                            framework::CEventTarget* target) {
  // The base class sees each event first, but its answer counts only for ids not handled below.
  // For the buttons code 0 is BN_CLICKED; their other notifications are answered with 1 and have
  // no further effect here.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  switch (id) {
    case IDOK:
      // The dialog stays open when CloseWithPrint returns false.
      if (code == 0 && CloseWithPrint()) EndDialog(IDOK);
      return 1;
    case IDCANCEL:
      if (code == 0) EndDialog(IDCANCEL);
      return 1;
    case PRINTDOC_RANGE:
      if (code == 0) SetFocus(GetDlgItem(m_hWnd, PRINTDOC_RANGE_TEXT));
      return 1;
    case PRINTDOC_RANGE_TEXT:
      // Entering the field or typing in it chooses Range. Emptying it changes no button, so
      // clearing the text does not by itself choose Range.
      if ((code == EN_SETFOCUS && !m_focusingRange) ||
          (code == EN_CHANGE && !dialogs::GetControlText(m_hWnd, PRINTDOC_RANGE_TEXT).empty()))
        CheckRadioButton(m_hWnd, PRINTDOC_CURRENT, PRINTDOC_RANGE, PRINTDOC_RANGE);
      return 1;
    case PRINTDOC_SEPARATE:
      if (code == 0) RefreshTargetDescription();
      return 1;
    case PRINTDOC_SETUP:
      if (code == 0 && m_target.IsPrinterSet()) {
        RunTargetPrinterSetup(m_target);
        SetFocus(m_hWnd);
      }
      return 1;
    case PRINTDOC_REDUCE:
      // Goes to the target at once and not on Print, so it outlasts Cancel. SubmitFileJob copies
      // this value into the jobs for files.
      if (code == 0) m_target.reduceToFit = Checked(m_hWnd, PRINTDOC_REDUCE) ? 1 : 0;
      return 1;
    case PRINTDOC_TARGET:
      if (code == 0 && m_target.busy == 0) RunTargetPrinterDialog();
      return 1;
    default:
      return answer;
  }
}

// The steps that can fail come first and the profile is written after them, so a refused range or
// a cancelled output file leaves the stored options as they were.
bool CPrintDocumentDialog::CloseWithPrint() {
  const bool range = Checked(m_hWnd, PRINTDOC_RANGE);
  const std::string typed = dialogs::GetControlText(m_hWnd, PRINTDOC_RANGE_TEXT);
  if (range) {
    // Stays 0 without an active page list, and the range is then checked against no pages.
    int32_t pages = 0;
    if (document::CPageListPart* list = document::GetActivePageList(document::PAGELIST_PAGES))
      pages = int32_t(list->PageCount());
    // The dialog stays open even when there is no hint manager to show the message.
    if (!ValidatePageRange(typed, pages)) {
      if (chrome::CHintManager* manager = chrome::GetHintManager())
        chrome::MessageBoxById(kInvalidRangeMessage, kInvalidRangeHelp, 0, *manager);
      const HWND edit = GetDlgItem(m_hWnd, PRINTDOC_RANGE_TEXT);
      SetFocus(edit);
      SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      return false;
    }
  }
  if (Checked(m_hWnd, PRINTDOC_SEPARATE)) {
    // The separation's output file; cancelling it keeps the dialog open.
    CPrintToFileDialog file;
    // An empty path counts as a cancel, even after OK.
    if (file.DoModal(kPrintToFileTemplate, this, nullptr) != IDOK || file.Path().empty())
      return false;
    // Works on a copy, so options.printFile is set only when the path was accepted.
    std::string path = file.Path();
    if (dialogs::NormalizePath(path, m_hWnd) != dialogs::PATH_OK) return false;
    options.printFile = path;
  }
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const uint16_t section = nativefile::PROFILE_SECTION_PREFERENCES;
  nativefile::WriteSettingValue(section, kReduceToFitKey, Checked(m_hWnd, PRINTDOC_REDUCE),
                                profile);
  nativefile::WriteSettingValue(section, kPageLabelKey, Checked(m_hWnd, PRINTDOC_LABEL), profile);
  nativefile::WriteSettingValue(section, kCollateKey, Checked(m_hWnd, PRINTDOC_COLLATE), profile);
  nativefile::WriteSettingValue(section, kCentreKey, Checked(m_hWnd, PRINTDOC_CENTRE), profile);
  // The first checked button wins. With none checked the mode is -1, for which PrintDocumentOK
  // builds no job.
  pageMode = Checked(m_hWnd, PRINTDOC_CURRENT) ? PAGEMODE_CURRENT
             : Checked(m_hWnd, PRINTDOC_ALL)   ? PAGEMODE_ALL
             : range                           ? PAGEMODE_RANGE
                                               : -1;
  // Uses the text that was validated above, not a second reading of the field.
  if (range) rangeText = typed;
  CollectPrintOptions();
  return true;
}

void CPrintDocumentDialog::CollectPrintOptions() {
  // Anything below 1 counts as one copy: 0 gives 1, 3 stays 3.
  const auto copies =
      int16_t(SendDlgItemMessage(m_hWnd, PRINTDOC_COPIES, quilmar::SPM_GETVALUE, 0, 0));
  options.copies = copies < 1 ? 1 : copies;
  options.collate = Checked(m_hWnd, PRINTDOC_COLLATE);
  // The template has no control for it, so it reads 0.
  options.swapBlackWhite = int16_t(Checked(m_hWnd, PRINTDOC_SWAP));
  options.mirror = Checked(m_hWnd, PRINTDOC_MIRROR);
  options.pageLabel = Checked(m_hWnd, PRINTDOC_LABEL);
  options.softwareClip = Checked(m_hWnd, PRINTDOC_CLIP);
  options.separate = Checked(m_hWnd, PRINTDOC_SEPARATE);
  options.reduceToFit = Checked(m_hWnd, PRINTDOC_REDUCE);
  options.centre = Checked(m_hWnd, PRINTDOC_CENTRE);
}

int16_t CPrintDocumentDialog::OnDialogEnded(int16_t result) {
  // The sorter session ends on Cancel too, and before any printing starts.
  m_sorter.End();
  if (result != IDOK) return 0;
  PrintDocumentOK(*this);
  return 1;
}

void PrintDocumentOK(CPrintDocumentDialog& dialog) {
  // The dialog's place is painted again before the print starts.
  MSG msg;
  while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
  CTargetPrinter& target = dialog.Target();
  if (!IsTargetConnected(target)) {
    ShowNotConnectedMessage();
    return;
  }
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  document::CDrawing* drawing =
      window && window->Document() ? window->Document()->Drawing() : nullptr;
  // The job constructors below take both the drawing and the window's handle, so neither may be
  // missing.
  if (!window || !drawing) return;
  std::unique_ptr<CPrintJob> job;
  switch (dialog.pageMode) {
    case PAGEMODE_CURRENT: {
      document::CPage* page = nullptr;
      // The view's own page comes first; the window's page index serves only when there is no
      // active view.
      if (document::CViewRecord* view = document::GetActiveView()) {
        page = view->Page();
      } else if (document::CPageListPart* list =
                     document::FindPageList(*drawing, document::PAGELIST_PAGES)) {
        page = list->PageAt(uint32_t(window->PageIndex()));
      }
      job = foundation::TryNew<CPrintPageJob>(drawing, window->m_hWnd, page);
      break;
    }
    case PAGEMODE_ALL:
      job = foundation::TryNew<CPrintDocumentJob>(drawing, window->m_hWnd);
      break;
    case PAGEMODE_RANGE:
      job = foundation::TryNew<CPrintRangeJob>(drawing, window->m_hWnd, dialog.rangeText, target);
      break;
    default:
      return;
  }
  // TryNew can give null, and then nothing is printed.
  if (!job) return;
  // Has to precede the submission, which takes the job away from this function.
  CopyPrintOptions(*job, dialog.options);
  SubmitPrintJob(std::move(job), 0, target);
}

}  // namespace printing
