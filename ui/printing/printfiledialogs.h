// The file dialogs of printing: Print Multiple Files (template 142, File > Print > Multiple...,
// command 301), in which several drawings are chosen and each goes to the print queue as a
// job of its own, and Print To File (template 181), which the Print Document dialog runs to
// name the output file of a colour separation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "framework/eventtarget.h"
#include "ui/printing/dialogcommand.h"

namespace printing {

inline constexpr uint16_t kPrintMultipleTemplate = 142;
inline constexpr uint16_t kPrintToFileTemplate = 181;
inline constexpr uint16_t kPrintMultipleCommand = 301;

// Queues a job for the drawing file, with the target printer's reduce-to-fit setting; without
// a connection message 28744 and 0. 1 when the job was made.
int16_t SubmitFileJob(const std::string& fileName);

// Print Multiple Files' Find File (141): each chosen file printed in turn until one cannot
// be; Print is enabled only while a printer is set.
class CFindPrintFilesDialog : public dialogs::CFileListDialog {
 public:
  CFindPrintFilesDialog() : CFileListDialog(dialogs::kFindPrintTemplate, true) {}

 protected:
  int16_t ApplyChosenFiles(HWND owner) override;
  bool ActionAvailable() const override;
};

class CPrintMultipleFilesDialog : public dialogs::CFileDialogBase {
 public:
  CPrintMultipleFilesDialog();
  // OK queues the chosen files (PrintMultipleFilesOK).
  int16_t OnDialogEnded(int16_t result) override;
  // OK with files selected in the list names the first in the name field, so that the checks
  // of the file dialog pass it; the rest is the file dialog's.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // The chosen files in list order, fully qualified.
  std::vector<std::string>& Chosen() { return m_chosen; }

 protected:
  int16_t FillTypeList() override;
  // Every file selected in the list, else the one the name field names.
  void BeforeEnd() override;
  // The dialog stays open after a Find that printed.
  bool EndsAfterFind() const override { return false; }

 private:
  CFindPrintFilesDialog m_find;
  std::vector<std::string> m_chosen;
};

// The dialog's end: for OK, the chosen files are taken from the front one by one and
// submitted while submission succeeds (a missing connection stops after its one message).
// 1.
int16_t PrintMultipleFilesOK(int16_t result, CPrintMultipleFilesDialog& dialog);

// Command 301: a fresh dialog for each execution.
using CPrintMultipleCommand = CFreshDialogCommand<CPrintMultipleFilesDialog>;

// The output file of a separation (Print Files (*.PRN)); after OK Path() names it.
class CPrintToFileDialog : public dialogs::CFileDialogBase {
 public:
  CPrintToFileDialog();

 protected:
  int16_t FillTypeList() override;
};

}  // namespace printing
