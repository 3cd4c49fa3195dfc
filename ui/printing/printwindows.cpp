/*
 * Holds the program's printing windows and commands in one Windows object and connects them to the
 * rest of the program. The first installation creates the object and sets g_windows; removal takes
 * the bindings back and sets the pointer to null, but keeps the object. The getters and printing's
 * calls look at g_windows on each use, so they answer null or do nothing while it is unset. File
 * progress reaches the File Status panel through three functions, meant to run in the order begin,
 * show, end.
 */
#include "ui/printing/printwindows.h"

#include <memory>
#include <utility>

#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/textribbon.h"
#include "framework/eventtarget.h"
#include "nativefile/savedocument.h"
#include "printing/targetprinter.h"
#include "printing/upcalls.h"
#include "ui/printing/pagesetupdialog.h"
#include "ui/printing/printcommands.h"
#include "ui/printing/printdocument.h"
#include "ui/printing/printfiledialogs.h"
#include "ui/printing/printstatus.h"
#include "ui/printing/separation.h"
#include "ui/printing/smalldialogs.h"
#include "ui/printing/statustexts.h"
#include "ui/printing/targetprinterdialog.h"

namespace printing {

namespace {

// The command map and the text ribbon are given the addresses of members, so the object must not
// move or be freed while it is installed.
struct Windows {
  Windows() : status(GetTargetPrinter()) {}
  CPrintStatusPanel status;
  CSeparationCommand separation;
  CFileStatusPanel fileStatus;
  CInfoPageDialog infoPage;
  CAlignPicker across{kHorizontalAlignTemplate};
  CAlignPicker down{kVerticalAlignTemplate};
  CPrintCommand print;
  CPrintDocumentCommand printDocument;
  CTargetPrinterCommand targetPrinter;
  CPrintMultipleCommand printMultiple;
  CPageSetupCommand pageSetup;
};

Windows* g_windows = nullptr;

// The commands of File > Print bound to the frame's map (null takes them back).
void BindPrintCommands(Windows* windows) {
  using app::CommandTarget;
  // One table serves both directions: with null windows each command is paired with a null target,
  // which takes its binding back.
  const std::pair<CommandTarget, framework::CEventTarget*> bindings[] = {
      {CommandTarget::kPrintCommand, windows ? &windows->print : nullptr},
      {CommandTarget::kPrintDocumentCommand, windows ? &windows->printDocument : nullptr},
      {CommandTarget::kTargetPrinterCommand, windows ? &windows->targetPrinter : nullptr},
      {CommandTarget::kPrintMultipleCommand, windows ? &windows->printMultiple : nullptr},
      {CommandTarget::kPageSetupCommand, windows ? &windows->pageSetup : nullptr},
  };
  for (const auto& [target, object] : bindings) app::BindCommandTarget(target, object);
  // The cancel choice only beeps while Print Multiple Files is open.
  CCancelChoiceDialog::SetMultipleFilesOpenTest(
      windows ? +[] { return g_windows && g_windows->printMultiple.IsOpen(); } : nullptr);
}

}  // namespace

void InstallPrintingWindows(HINSTANCE module) {
  if (g_windows) return;
  // Built once and kept: windows and tasks may reach them until the process ends.
  static Windows* built = new Windows;
  // An installation after a removal gets the same object back, with whatever state its members
  // still hold.
  g_windows = built;
  g_windows->separation.FindProgram(module);
  app::BindCommandTarget(app::CommandTarget::kSeparationCommand, &g_windows->separation);
  BindPrintCommands(g_windows);
  // The text ribbon's alignment buttons drop the pickers.
  app::GetTextRibbonTargets().horizontalPicker = &g_windows->across;
  app::GetTextRibbonTargets().verticalPicker = &g_windows->down;
  app::FileProgressDisplay display;
  display.begin = &BeginFileProgress;
  display.show = &ShowFileProgress;
  display.hide = &EndFileProgress;
  app::SetFileProgressDisplay(display);
}

void AddPrintingWindowCalls(PrintingUpcalls& calls) {
  // The lambdas capture nothing and look up g_windows when called, so the table may be filled
  // before the windows are installed and can stay in use after their removal.
  calls.printStatusWindow = [] { return g_windows ? g_windows->status.m_hWnd : HWND(0); };
  calls.setPrintGauge = [](int16_t percent) {
    if (g_windows) SetStatusGauge(percent, g_windows->status);
  };
  calls.showPrintStatus = [](int16_t open) {
    // Executing the panel toggles it, so a request for the state it already has must stop here:
    // with the panel open and open = 1 the test is true == true, and going on would close it.
    if (!g_windows || (g_windows->status.m_hWnd != 0) == (open != 0)) return;
    g_windows->status.HandleEvent(kPrintStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  };
  calls.setPrintStatusText = [](const std::string& name, int16_t alsoCaption) {
    if (g_windows) SetPrintStatusText(name, alsoCaption, g_windows->status);
  };
  calls.setLoadingStatusText = [](const std::string& name) {
    if (g_windows) SetLoadingStatusText(name, g_windows->status);
  };
  calls.startSeparationProgram = [](const std::string& file) {
    if (g_windows) g_windows->separation.StartWithFile(file);
  };
}

void RemovePrintingWindows() {
  if (!g_windows) return;
  app::SetFileProgressDisplay(app::FileProgressDisplay{});
  BindPrintCommands(nullptr);
  app::GetTextRibbonTargets().horizontalPicker = nullptr;
  app::GetTextRibbonTargets().verticalPicker = nullptr;
  // Unbound only while this separation command is still the one bound, so a target that other code
  // has bound since then stays.
  if (app::BoundCommandTarget(app::CommandTarget::kSeparationCommand) == &g_windows->separation)
    app::BindCommandTarget(app::CommandTarget::kSeparationCommand, nullptr);
  for (dialogs::CQmDialog* panel : {static_cast<dialogs::CQmDialog*>(&g_windows->status),
                                    static_cast<dialogs::CQmDialog*>(&g_windows->fileStatus)})
    if (panel->m_hWnd) panel->Close(0);
  // Comes last, because the lines above still reach the objects through this pointer.
  g_windows = nullptr;
}

CPrintStatusPanel* GetPrintStatusPanel() {
  return g_windows ? &g_windows->status : nullptr;
}
CSeparationCommand* GetSeparationCommand() {
  return g_windows ? &g_windows->separation : nullptr;
}
CFileStatusPanel* GetFileStatusPanel() {
  return g_windows ? &g_windows->fileStatus : nullptr;
}
CInfoPageDialog* GetInfoPageDialog() {
  return g_windows ? &g_windows->infoPage : nullptr;
}
CAlignPicker* GetAlignPicker(bool vertical) {
  if (!g_windows) return nullptr;
  return vertical ? &g_windows->down : &g_windows->across;
}

CFreshDialogCommand<CPrintDocumentDialog>* GetPrintDocumentCommand() {
  return g_windows ? &g_windows->printDocument : nullptr;
}

void BeginFileProgress(int16_t operation, const std::string& name) {
  CFileStatusPanel* panel = GetFileStatusPanel();
  if (!panel) return;
  // Executing an open panel would close it, so a second begin without an end in between only
  // changes the text and resets the gauge.
  if (!panel->m_hWnd)
    panel->HandleEvent(kFileStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  // Every operation other than saving is shown as opening.
  if (operation == nativefile::PROGRESS_SAVING)
    SetSavingStatusText(name, *panel);
  else
    SetOpeningStatusText(name, *panel);
  SetStatusGauge(0, *panel);
}

void ShowFileProgress(int16_t percent) {
  if (CFileStatusPanel* panel = GetFileStatusPanel()) SetStatusGauge(percent, *panel);
}

void EndFileProgress() {
  if (CFileStatusPanel* panel = GetFileStatusPanel(); panel && panel->m_hWnd) panel->Close(0);
}

}  // namespace printing
