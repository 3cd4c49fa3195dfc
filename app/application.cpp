#include "app/application.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/applicationhandlers.h"
#include "app/attributemenus.h"
#include "app/busycursor.h"
#include "app/commandmaps.h"
#include "app/cursortable.h"
#include "app/displaymenu.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/importexportdialogs.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/messagedialog.h"
#include "app/panebuttons.h"
#include "app/program.h"
#include "app/rightclick.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "app/viewrulers.h"
#include "chrome/fontlistrebuild.h"
#include "chrome/framecontrol.h"
#include "chrome/onxbutton.h"
#include "chrome/palettecontrol.h"
#include "chrome/palswatch.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/windowbinding.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "framework/mousetracker.h"
#include "nativefile/preferencestartup.h"
#include "nativefile/profiledocument.h"
#include "nativefile/savedocument.h"
#include "nativefile/scenelibrary.h"
#include "ole/clientdoc.h"
#include "ole/clipboard.h"
#include "ole/drawoleitem.h"
#include "platform/module.h"
#include "platform/unattended.h"
#include "printing/backgroundtask.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/psdevice.h"
#include "printing/targetprinter.h"
#include "printing/upcalls.h"
#include "spelling/textwords.h"
#include "spelling/wordlistsession.h"
#include "text/chainundo.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "text/typingqueue.h"
#include "translate/helperdll.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct ApplicationKept : framework::CStatePart {
  CInkstraApp* app = nullptr;
  CHeraldDialog* herald = nullptr;
  // Set while the program loads; cleared once the class indices are registered,
  // so that the resource monitor stays silent during the start.
  uint8_t lowResourcesWarningOff = 0xFF;
  translate::CTranslationSettings translationSettings;
  std::unique_ptr<foundation::TaskRegistry> registry;
  // The print mode's run: set once it starts, with the count of files named and of those
  // that did not print.
  bool printMode = false;
  int printFiles = 0;
  int printFailures = 0;
  // The main window while the start holds its items' painting, else 0.
  HWND heldMainWindow = 0;
};

ApplicationKept& Kept() {
  return RunState<ApplicationKept>(RunPart::kApplication);
}

}  // namespace

translate::CTranslationSettings& AppTranslationSettings() {
  return Kept().translationSettings;
}

namespace {

constexpr UINT kHeraldTimer = 1;
constexpr UINT kHeraldTimerMilliseconds = 100;
// The start-up step of the font enumeration.
constexpr uint16_t kStartupEnumeratingFonts = 32780;

// A file job that tells, when it is let go, whether its document went to the printer whole.
class CCommandLineFileJob : public printing::CPrintFileJob {
 public:
  CCommandLineFileJob(const std::string& file, bool* printedOut)
      : CPrintFileJob(file), m_printedOut(printedOut) {}
  ~CCommandLineFileJob() override {
    if (m_printedOut) *m_printedOut = printed != 0;
  }

 private:
  bool* m_printedOut;
};

// A text resource of type 200 of the program, cut at its NUL or its end.
std::string LoadNoticeText(uint16_t id) {
  HINSTANCE instance = AfxGetInstanceHandle();
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), MAKEINTRESOURCE(kNoticeResourceType));
  if (!found) return {};
  DWORD size = SizeofResource(instance, found);
  HGLOBAL loaded = LoadResource(instance, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  std::string text;
  if (bytes) text.assign(bytes, strnlen(bytes, size));
  if (loaded) FreeResource(loaded);
  return text;
}

// The font list from the faces of the target printer's information context (its device
// context without one), or of the active view's context while no printer context is built:
// at start-up and whenever the output device changes.
void RebuildProgramFontList(printing::CTargetPrinter& target) {
  chrome::FontListOwner owner;
  owner.context =
      target.InformationContext() ? target.InformationContext() : target.TargetContext();
  if (document::CViewRecord* view = document::GetActiveView())
    owner.activeViewContext = view->context;
  // The herald's "Enumerating Fonts..." is shown once, by the text attributes' part of the
  // start-up, which enumerates the faces first.
  chrome::RebuildFontList(owner);
}

std::string LoadText(uint16_t id) {
  char buffer[257] = {};
  int n = LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace

// One drawing file of the command line is printed at once on the target printer. A file that does
// not print says why on standard error.
bool StartFilePrintJob(const std::string& file) {
  // Printing from the command line goes to the printer WIN.INI names as the default when no
  // target was chosen.
  printing::CTargetPrinter& target = printing::GetTargetPrinter();
  if (!target.IsPrinterSet()) printing::InitTargetPrinterFromWinIni(target);
  if (!target.IsPrinterSet()) {
    std::fprintf(stderr, "inkstra: %s: not printed: no printer is set up\n", file.c_str());
    return false;
  }
  bool printed = false;
  std::unique_ptr<printing::CPrintJob> job =
      foundation::TryNew<CCommandLineFileJob>(file, &printed);
  if (!job) {
    std::fprintf(stderr, "inkstra: %s: not printed: out of memory\n", file.c_str());
    return false;
  }
  printing::SubmitPrintJob(std::move(job), 0, target);
  if (!printed) {
    OFSTRUCT found = {};
    const bool exists = OpenFile(file.c_str(), &found, OF_EXIST) != HFILE_ERROR;
    std::fprintf(stderr, "inkstra: %s: not printed: %s\n", file.c_str(),
                 exists ? "the drawing could not be read (damaged, or not a drawing)"
                        : "the file could not be opened");
  }
  std::fflush(stderr);
  return printed;
}

// --- The application object -------------------------------------------------------------

CInkstraApp::CInkstraApp() {
  Kept().app = this;
}

CInkstraApp::~CInkstraApp() {
  if (Kept().app == this) Kept().app = nullptr;
}

CInkstraApp* GetInkstraApp() {
  return Kept().app;
}

BOOL CInkstraApp::InitInstance() {
  CStartupSequence* startup = GetStartupSequence();
  if (!startup) return FALSE;
  startup->ShowSplashUnlessEmbedded();
  size_t rows = 0;
  while (dialogs::kClassIndexTable[rows].index != 0) ++rows;
  bool registered = size_t(dialogs::RegisterClassIndexTable()) == rows &&
                    RegisterPaneButtons(AfxGetInstanceHandle());
  // The palette controls of the floating palette; without them it opens empty.
  (void)chrome::RegisterPaletteControlClasses(AfxGetInstanceHandle());
  // The 3-D frames, separators and buttons of the templates; without them they stay blank.
  (void)chrome::RegisterFrameClass(AfxGetInstanceHandle());
  (void)chrome::RegisterOnxBtn(AfxGetInstanceHandle());
  Kept().lowResourcesWarningOff = 0;
  BOOL result = FALSE;
  if (registered) result = startup->HandleEvent(0, framework::EVT_EXECUTE, nullptr, nullptr);
  if (GetStartupSequence()) GetStartupSequence()->CloseSplash();
  ShowHeldMainWindow();
  if (result) {
    // Messages posted during the start (the Exit of the print mode) are
    // handled before the loop starts.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
      if (!PumpMessage()) break;
  }
  return result;
}

BOOL CInkstraApp::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE) printing::RunBackgroundTasks();
  return CWinApp::PreTranslateMessage(msg);
}

BOOL CInkstraApp::OnIdle(LONG count) {
  if (printing::RunBackgroundTasks()) return TRUE;
  return CWinApp::OnIdle(count);
}

int CInkstraApp::ExitInstance() {
  dialogs::RemoveClassIndices();
  UnregisterPaneButtons(AfxGetInstanceHandle());
  UnregisterClass(chrome::PaletteClass().GetWndClassName(), AfxGetInstanceHandle());
  UnregisterClass(chrome::PalSwatchClass().GetWndClassName(), AfxGetInstanceHandle());
  UnregisterClass(chrome::kFrameClass, AfxGetInstanceHandle());
  chrome::UnregisterOnxBtn(AfxGetInstanceHandle());
  return CWinApp::ExitInstance();
}

// --- The start-up steps -----------------------------------------------------------------

int16_t CStartupSteps::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  return RunStartupSteps(id, code, control, sender);
}

namespace {

// The text attributes' part of "Initializing Contexts...": the faces of the screen, then the
// contexts from the profile's default text style.
void FillTextContexts() {
  ShowStartupStep(kStartupEnumeratingFonts);
  text::EnumerateProgramFonts();
  ShowStartupStep(32770);
  text::InitTextContextsFromProfile();
  text::FollowSelectionWithTextContexts(true);
}

}  // namespace

int16_t RunStartupSteps(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) {
  CMainFrame* frame = GetMainFrame();
  CInkstraApp* application = GetInkstraApp();
  std::string commandLine = application ? application->m_lpCmdLine : std::string();
  // A run of the print mode counts its own files; an earlier start's count is gone.
  Kept().printMode = false;
  Kept().printFiles = Kept().printFailures = 0;
  int showCommand = application ? application->m_nCmdShow : SW_SHOWNORMAL;
  foundation::CStateContext& selection = foundation::SelectionStateContext();
  auto batch = selection.BeginBatch();

  ShowStartupStep(32768);
  foundation::InitLocaleInfo();

  ShowStartupStep(32769);
  LoadAcceleratorTable(kAcceleratorTable);

  ShowStartupStep(32770);
  nativefile::PreferenceStartupHooks hooks;
  // The application's own handlers replace some of these at "Initializing Dialogs...".
  hooks.registerFileHandlers = [] { spelling::RegisterProgramFileHandlers(); };
  // Embedded and linked objects in drawings.
  hooks.oleItemFactory = &ole::MakeDrawOleItem;
  hooks.showStartupStep = &ShowStartupStep;
  hooks.fillContextLists = &FillTextContexts;
  hooks.loadCursorTable = &LoadCursorTable;
  hooks.startCommandObjects = &SetupMainMenu;
  nativefile::RunPreferenceStartup(hooks);
  // The target printer WIN.INI names (the display without one): new pages take its sheet.
  printing::InitTargetPrinterFromWinIni(printing::GetTargetPrinter());
  // The attribute menus take their samples from the profile just loaded.
  StartAttributeMenuLoading();
  // Hints and help, once the profile that keeps their settings is loaded.
  if (chrome::CHintManager* hints = GetProgramHintManager()) InitProgramHints(*hints);
  RebuildProgramFontList(printing::GetTargetPrinter());

  ShowStartupStep(32771);
  InitForums();

  ShowStartupStep(32772);
  RegisterApplicationHandlers();

  ShowStartupStep(32773);
  if (frame && frame->m_hWnd) {
    ShowMainWindowByPlacement(frame->m_hWnd, showCommand);
    RedrawWindow(frame->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    // Under the herald the window shows its face and frame, and its bars and panes only
    // once the start has laid them out and the herald goes: the later steps make, move and
    // fill them. Without a herald it is painted whole now.
    if (GetHeraldDialog()) {
      SendMessage(frame->m_hWnd, WM_SETREDRAW, FALSE, 0);
      Kept().heldMainWindow = frame->m_hWnd;
      UpdateWindow(frame->m_hWnd);
      // The face its panes paint when they are shown, empty.
      if (HDC dc = GetDC(frame->m_hWnd)) {
        RECT client;
        GetClientRect(frame->m_hWnd, &client);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
        ReleaseDC(frame->m_hWnd, dc);
      }
    } else {
      RedrawWindow(frame->m_hWnd, nullptr, 0,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
  }
  // The herald stays in front of the window it announces.
  if (CHeraldDialog* herald = GetHeraldDialog(); herald && herald->m_hWnd) {
    SetWindowPos(herald->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(herald->m_hWnd, nullptr, 0,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }

  ShowStartupStep(32774);
  if (ole::CClipboard* clipboard = ole::GetClipboard(); clipboard && frame && frame->m_hWnd) {
    clipboard->JoinChain(frame->m_hWnd);
    ole::RegisterClipboardFormats(clipboard);
  }
  if (frame && frame->m_hWnd) DragAcceptFiles(frame->m_hWnd, TRUE);

  ShowStartupStep(32775);
  translate::InitHelperDllSettings("onx.ini", "Inkstra 4.1", "Help", "Libraries",
                                   Kept().translationSettings);

  ShowStartupStep(32779);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  // The right button of every tool that has no use of its own for it.
  framework::SetDefaultSecondaryTarget(&RightClickTarget());

  ShowStartupStep(32776);
  bool embedded = CheckOleStatus(commandLine) != 0;
  if (!embedded) {
    ShowStartupStep(32777);
    // The print mode opens nothing, whether or not its jobs could be made:
    // the switch word is no drawing, and the program ends once Exit runs.
    bool printMode = IsPrintModeStart(commandLine);
    if (!PrintCommandLineFiles(commandLine) && !printMode) {
      if (!AfxCommandLineWords(commandLine).empty()) {
        if (GetStartupSequence()) GetStartupSequence()->CloseSplash();
      } else {
        ShowStartupStep(32778);
      }
      OpenStartupFiles(commandLine);
    }
  }

  ShowStartupStep(32818);
  selection.EndBatch(batch, nullptr);
  return 1;
}

int16_t CheckOleStatus(std::string_view commandLine) {
  const int16_t embedded = RegisterOleServer(commandLine);
  if (embedded) StartServerDocument();
  return embedded;
}

void LoadAcceleratorTable(uint16_t tableId) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  frame->SetAcceleratorTableId(tableId);
  frame->LoadAccelTable(MAKEINTRESOURCE(tableId));
}

bool GetEmbeddingDocument(std::string_view line, std::string* document) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string_view rest = line.substr(i);
  if (rest.size() < 10 || (rest[0] != '-' && rest[0] != '/') || rest.substr(1, 9) != "Embedding")
    return false;
  if (document) {
    document->clear();
    if (rest.size() > 10) {
      size_t blank = rest.find(' ', 10);
      if (blank != std::string_view::npos) {
        std::vector<std::string> words = AfxCommandLineWords(rest.substr(blank + 1));
        if (!words.empty()) *document = words.front();
      }
    }
  }
  return true;
}

bool IsEmbeddedStart(std::string_view line) {
  return GetEmbeddingDocument(line, nullptr);
}

namespace {

// The print switch is a word of its own: a drawing's path that holds "/p" is no switch.
bool IsPrintSwitch(const std::string& word) {
  return word == "/P" || word == "/p";
}

}  // namespace

bool IsPrintModeStart(std::string_view line) {
  for (const std::string& word : AfxCommandLineWords(line))
    if (IsPrintSwitch(word)) return true;
  return false;
}

int16_t PrintCommandLineFiles(std::string_view line) {
  if (!IsPrintModeStart(line)) return 0;
  // Nobody waits for the first start's notice of a run that only prints.
  Kept().printMode = true;
  if (GetStartupSequence()) GetStartupSequence()->CloseSplash();
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  bool last = false;
  // A message nobody answers names the file it came from.
  const std::string program = platform::UnattendedMessageBoxesProgram();
  for (const std::string& file : AfxCommandLineWords(line)) {
    if (file.empty() || IsPrintSwitch(file)) continue;
    if (!program.empty()) platform::SetUnattendedMessageBoxes(program + ": " + file);
    last = GetAppUpcalls().createFilePrintJob(file);
    ++Kept().printFiles;
    if (!last) ++Kept().printFailures;
  }
  if (!program.empty()) platform::SetUnattendedMessageBoxes(program);
  if (CMainFrame* frame = GetMainFrame(); frame && frame->m_hWnd)
    PostMessage(frame->m_hWnd, WM_COMMAND, kExitCommandId, 0);
  return last ? 1 : 0;
}

int PrintModeExitStatus() {
  const ApplicationKept& kept = Kept();
  if (!kept.printMode || kept.printFailures == 0) return 0;
  return kept.printFailures < kept.printFiles ? 1 : 2;
}

int16_t OpenStartupFiles(std::string_view line) {
  int opened = 0;
  for (const std::string& word : AfxCommandLineWords(line)) {
    if (word.empty()) continue;
    if (OpenFileByName(word)) ++opened;
  }
  if (opened == 0) {
    if (foundation::ReadSettingsInt(foundation::ProductSettings(), "Preferences",
                                    "SuppressNewOnStartup", 0) == 0) {
      if (CMainFrame* frame = GetMainFrame(); frame && frame->m_hWnd)
        frame->DispatchControlEvent(kNewCommandId, framework::EVT_EXECUTE, frame->m_hWnd);
    } else if (CMainMenu* menu = GetMainMenu()) {
      UpdateChangeMenuStates(*menu);
      UpdateImportExportStates(*menu);
    }
  }
  return 1;
}

// --- The herald -------------------------------------------------------------------------

void ShowHeldMainWindow() {
  const HWND held = Kept().heldMainWindow;
  Kept().heldMainWindow = 0;
  if (!held || !IsWindow(held)) return;
  SendMessage(held, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(held, nullptr, 0,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

namespace {

// What waits to be painted of the program's windows, the herald in front of them among them,
// each window's face before its items (an item painted alone before a face still to come
// would be erased by it): the main window under the herald is seen painted at each step.
void PaintHerald(HWND herald) {
  if (herald) RedrawWindow(0, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

CHeraldDialog::CHeraldDialog() : CQmModelessDialog(kHeraldTemplate, nullptr) {}

int16_t CHeraldDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  if (code == framework::EVT_EXECUTE && !m_hWnd) {
    m_nextNotice = kFirstNotice;
    m_lastChange = GetTickCount();
  }
  return CQmModelessDialog::HandleEvent(id, code, control, sender);
}

CWnd* CHeraldDialog::GetOwnerAndRect(uint16_t, uint16_t, CWnd*, framework::CEventRouter*,
                                     RECT* rect) {
  if (rect)
    *rect =
        RECT{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  return nullptr;
}

int16_t CHeraldDialog::AdvanceHeraldNotice() {
  uint32_t now = GetTickCount();
  if (now - m_lastChange < kNoticeMilliseconds) return 1;
  m_lastChange = now;
  if (m_nextNotice > kLastNotice) return 0;
  std::string text = LoadNoticeText(m_nextNotice);
  ++m_nextNotice;
  if (m_hWnd) {
    SetDlgItemText(m_hWnd, kHeraldNoticeItem, text.c_str());
    PaintHerald(m_hWnd);
  }
  return 1;
}

void CHeraldDialog::CloseHerald() {
  // Each notice stays at least two seconds. Between two ticks of the herald's own timer the
  // program sleeps in the wait for the next one, which gives a virtual clock its deadline.
  // Meanwhile the windows under it paint what they were asked to (the new drawing's window
  // among them); nothing else is handled.
  MSG msg;
  if (m_hWnd) SetTimer(m_hWnd, kHeraldTimer, kHeraldTimerMilliseconds, nullptr);
  for (;;) {
    PaintHerald(m_hWnd);
    if (!AdvanceHeraldNotice()) break;
    if (m_hWnd) GetMessage(&msg, m_hWnd, WM_TIMER, WM_TIMER);
  }
  if (m_hWnd) KillTimer(m_hWnd, kHeraldTimer);
  if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
  CQmDialog::Close(0);
  // The main window takes the activation the herald leaves, not a window opened beside it
  // meanwhile (the hint line's): the first start's notice stands over the main window.
  if (HWND main = framework::GetMainWindow(); main && IsWindowVisible(main) && !IsIconic(main))
    SetActiveWindow(main);
  const foundation::SettingsFile& settings = foundation::ProductSettings();
  if (!Kept().printMode && foundation::ReadSettingsInt(settings, "Inkstra", "Warning", 0) == 0) {
    CNoticeDialog notice;
    notice.HandleEvent(kNoticeTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
    foundation::WriteSettingsString(settings, "Inkstra", "Warning", "1");
  }
}

void CHeraldDialog::Close(int16_t) {
  CloseHerald();
}

CNoticeDialog::CNoticeDialog() : CQmModalDialog(kNoticeTemplate, m_map, 0x22, 0) {
  framework::InitEventMapEntry(IDOK, dialogs::GetEndDialogCommand(), 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
}

CHeraldDialog* GetHeraldDialog() {
  return Kept().herald;
}

void SetHeraldDialog(CHeraldDialog* herald) {
  Kept().herald = herald;
}

void ShowStartupStep(uint16_t stringId) {
  CHeraldDialog* herald = Kept().herald;
  if (!herald) return;
  std::string text = LoadText(stringId);
  if (!text.empty() && herald->m_hWnd) {
    SetDlgItemText(herald->m_hWnd, kHeraldStatusItem, text.c_str());
    PaintHerald(herald->m_hWnd);
  }
  herald->AdvanceHeraldNotice();
}

// --- The program ------------------------------------------------------------------------

namespace {

void DestroyProgramRegistry() {
  DestroyBusyCursors();
  foundation::DestroyTaskRegistry(Kept().registry);
}

// Module 57: the program's messages and the PostScript device (the calls up are the
// program's start's, program/programcalls.cpp).
void StartProgramCalls(CExitTable&) {
  foundation::SetMessageModule(AfxGetInstanceHandle());
  // PostScript printers draw through the program's own PostScript device.
  printing::InstallPostScriptDevice();
}

// Module 58: the task's handlers (the drawing files' and the reader's yield) and the busy
// cursor.
void StartProgramRegistry(CExitTable& exits) {
  foundation::CreateTaskRegistry(Kept().registry);
  InstallBusyCursor();
  exits.Register(&DestroyProgramRegistry);
}

constexpr ModuleInitialiser kStartupSteps[] = {
    {57, "program messages and calls up", &StartProgramCalls},
    {58, "task registry and busy cursor", &StartProgramRegistry},
};

}  // namespace

std::span<const ModuleInitialiser> ProgramStartupSteps() {
  return kStartupSteps;
}

void AddApplicationCalls(ProgramCalls& calls, ProgramScope scope) {
  // A new target printer brings its faces into the font list.
  calls.printing.rebuildTargetFontList = &RebuildProgramFontList;
  // The undo of a symbol's object change moves items between the active drawing's lists.
  calls.document.activeOleItemRegistry = [] {
    return static_cast<document::COleItemRegistry*>(ole::GetActiveClientDoc());
  };
  // A removed object symbol's item waits in the detached list until Undo brings it back.
  calls.document.showOleSymbol = &ole::ShowOleSymbolInDrawing;
  // The drawing server and the image editor reach the document windows and the main window.
  AddOleServerCalls(calls.ole);
  if (scope != ProgramScope::kWhole) return;
  calls.foundation.activeDrawingUnits = &ActiveDrawingUnits;
  // The print queue greys the frame's print items; a close refused while a job printed in
  // the foreground is asked for again once it has ended.
  calls.printing.frameMenu = [] {
    HWND main = framework::GetMainWindow();
    return main ? GetMenu(main) : HMENU(0);
  };
  calls.printing.repeatClose = [] {
    if (HWND main = framework::GetMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
  };
}

int RunInkstra(std::string_view commandLine, int showCommand,
               std::span<const ModuleInitialiser> parts) {
  if (!platform::RunLibraryEntries()) return 1;
  StartProgram(parts, ProgramScope::kWhole);
  int code = 1;
  if (CInkstraApp* application = GetInkstraApp())
    code = AfxWinMain(*application, AfxGetInstanceHandle(), commandLine, showCommand);
  if (code == 0) code = PrintModeExitStatus();
  EndProgram();
  return code;
}

}  // namespace app
