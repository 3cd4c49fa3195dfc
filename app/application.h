// The application object and its start-up: the herald, the class indices,
// the main window, then the start-up steps in their fixed order, each
// announced in the herald by its status string. Idle time and mouse moves
// run the background tasks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/globalobjects.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "framework/eventtarget.h"
#include "ole/upcalls.h"
#include "platform/classlib/winapp.h"

namespace app {

// The status strings of the start-up steps, in the order they are shown.
inline constexpr uint16_t kStartupStepStrings[] = {32768, 32769, 32770, 32771, 32772, 32773, 32774,
                                                   32775, 32779, 32776, 32777, 32778, 32818};
inline constexpr uint16_t kFrameTemplate = 1;
inline constexpr uint16_t kHeraldTemplate = 16;
inline constexpr uint16_t kNoticeTemplate = 17;
inline constexpr uint16_t kAcceleratorTable = 2;
inline constexpr uint16_t kHeraldStatusItem = 118;
inline constexpr uint16_t kHeraldNoticeItem = 119;
inline constexpr uint16_t kFirstNotice = 8200;
inline constexpr uint16_t kLastNotice = 8201;
inline constexpr uint16_t kNoticeResourceType = 200;
inline constexpr uint32_t kNoticeMilliseconds = 2000;
inline constexpr uint16_t kExitCommandId = 317;
inline constexpr uint16_t kNewCommandId = 277;
inline constexpr uint16_t kOpenCommandId = 276;
inline constexpr uint16_t kSaveAsCommandId = 280;

class CInkstraApp : public CWinApp {
 public:
  CInkstraApp();
  ~CInkstraApp() override;

  BOOL InitApplication() override { return TRUE; }
  BOOL InitInstance() override;
  // A mouse move runs one background step first.
  BOOL PreTranslateMessage(MSG* msg) override;
  // One background step; more idle time while tasks are queued.
  BOOL OnIdle(LONG count) override;
  // The class indices leave the dialog library, then the base's exit code.
  int ExitInstance() override;
};

// The application object, null while none exists.
CInkstraApp* GetInkstraApp();

// The target of the start-up steps (RunStartupSteps is its HandleEvent).
class CStartupSteps : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};
int16_t RunStartupSteps(uint16_t id, uint16_t code, CWnd* control, framework::CEventRouter* sender);

// The herald: template 16 on the desktop, the status in item 118 and the
// notices 8200 and 8201 in item 119, each shown at least two seconds.
class CHeraldDialog : public dialogs::CQmModelessDialog {
 public:
  CHeraldDialog();

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The next notice when two seconds have passed since the last change: 1
  // while notices remain (or the time is not up), 0 once both were shown.
  int16_t AdvanceHeraldNotice();
  // Waits out the notices, closes the window, and runs the notice dialog on
  // the first start ([Inkstra] Warning = 0, then set to 1).
  void CloseHerald();
  // The router's Close is the herald's.
  void Close(int16_t result) override;

  uint16_t NextNotice() const { return m_nextNotice; }
  // On the desktop, in the middle of the screen.
  CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window, framework::CEventRouter* router,
                        RECT* rect) override;

 private:
  uint16_t m_nextNotice = kFirstNotice;
  uint32_t m_lastChange = 0;
};

// The notice of the first start: template 17, run modally; its OK button
// ends it.
class CNoticeDialog : public dialogs::CQmModalDialog {
 public:
  CNoticeDialog();

 private:
  framework::EventMapEntry m_map[2];
};

// The herald while it exists, else null.
CHeraldDialog* GetHeraldDialog();
void SetHeraldDialog(CHeraldDialog* herald);
// The status string of a start-up step in the herald; nothing without one.
void ShowStartupStep(uint16_t stringId);

// "-Embedding" or "/Embedding" after leading blanks (the word in exactly this
// case); the document is the rest of the line after the blank that follows.
bool IsEmbeddedStart(std::string_view commandLine);
bool GetEmbeddingDocument(std::string_view commandLine, std::string* document);

// "Checking OLE Status...": the server registered; nonzero for an embedded
// start.
int16_t CheckOleStatus(std::string_view commandLine);
int16_t RegisterOleServer(std::string_view commandLine);
// The print command entered for drawings: the module, quoted only when its
// path holds a blank, then "/p %1".
std::string PrintCommandLine(const std::string& module);
// What the drawing server asks of the document windows (their list, drawings, a new one, the
// page shown, the repaint, the frame's menu) and the main window, into ole's table.
void AddOleServerCalls(ole::OleUpcalls& calls);
// Started for a link ("-Embedding" and a file): the file is opened and served; 0, the main
// window closed, when it cannot be.
int16_t StartServerDocument();
// The classes the program serves, one per call from state 0 on: "Inkstra"
// unless the older installation that [Ornivex] "Inkstra 3.1" names is there,
// then "OnxInkstra"; null at the end.
const char* NextServerClassName(int16_t& state);

// Loads accelerator table id into the frame, freeing the one it held.
void LoadAcceleratorTable(uint16_t tableId);

// The print mode of "/P" or "/p": every file named is printed and Exit is
// posted; 1 when the last print job could be made. 0 without the switch.
// Each file that does not print says why on standard error.
int16_t PrintCommandLineFiles(std::string_view commandLine);
// The program's exit status after the print mode: 0 when every file printed (or the mode did
// not run), 1 when some did not, 2 when none did.
int PrintModeExitStatus();
// Whether the command line asks for the print mode ("/P" or "/p").
bool IsPrintModeStart(std::string_view commandLine);
// Opens each file named; with none, New (or, with [Preferences]
// SuppressNewOnStartup set, the document menus brought up to date). 1.
int16_t OpenStartupFiles(std::string_view commandLine);

// A job for the file, created and started with the current print target (the print job
// of app/upcalls.h unless another is installed); false when it cannot be made.
bool StartFilePrintJob(const std::string& file);

// The program: the program object with the parts of the libraries above app (each at
// its position among the modules), the application object's run and the program
// object's end; the exit code of the run.
int RunInkstra(std::string_view commandLine, int showCommand,
               std::span<const ModuleInitialiser> parts = {});

}  // namespace app
