// The program's windows of printing and of file progress, built once for the run: the Print
// Status panel with its cancel choice, the separation command, the File Status panel, the
// information page and the alignment pickers. Installing them binds the separation command to
// the frame's map, points printing's calls up at the Print Status panel and the separation
// program, and shows the progress of drawing files in the File Status panel.
#pragma once

#include <cstdint>
#include <string>

#include "printing/upcalls.h"
#include "win/wintypes.h"

namespace dialogs {
class CInfoPageDialog;
}  // namespace dialogs

namespace printing {

class CAlignPicker;
class CFileStatusPanel;
class CPrintDocumentDialog;
template <class Dialog>
class CFreshDialogCommand;
class CPrintStatusPanel;
class CSeparationCommand;

// Builds the objects (once) and installs them; the separation program is looked for beside
// the module's executable. Remove takes the bindings back.
void InstallPrintingWindows(HINSTANCE module);
// Serves printing's calls up of the Print Status window, the gauge and the separation
// program, in the table the program's start installs; without the windows they do nothing.
void AddPrintingWindowCalls(PrintingUpcalls& calls);
void RemovePrintingWindows();

// The objects; null while they are not installed.
CPrintStatusPanel* GetPrintStatusPanel();
CSeparationCommand* GetSeparationCommand();
CFileStatusPanel* GetFileStatusPanel();
dialogs::CInfoPageDialog* GetInfoPageDialog();
CAlignPicker* GetAlignPicker(bool vertical);
CFreshDialogCommand<CPrintDocumentDialog>* GetPrintDocumentCommand();

// The File Status panel around a drawing file's read or write: opened with "Opening %s." or
// "Saving %s." and the gauge at 0, the gauge moved, closed at the end.
void BeginFileProgress(int16_t operation, const std::string& name);
void ShowFileProgress(int16_t percent);
void EndFileProgress();

}  // namespace printing
