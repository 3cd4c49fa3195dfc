// The class library's application object and its message loop. One object of
// a class derived from CWinApp stands for the running program: AfxWinMain
// calls its InitApplication and InitInstance, then Run, whose loop gives idle
// time to OnIdle while no message waits and hands each message to
// PreTranslateMessage before it is translated and dispatched. ExitInstance
// gives the program's exit code when the loop ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/wnd.h"

class CWinApp {
 public:
  CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  // The module, the command line without the program's name, and how the
  // main window is to be shown first (SW_SHOWNORMAL unless the starter asks
  // otherwise).
  HINSTANCE m_hInstance = 0;
  std::string m_lpCmdLine;
  int m_nCmdShow = SW_SHOWNORMAL;
  // The main window: the loop ends when it goes (its WM_DESTROY posts the
  // quit), and messages that no window on the way up takes are offered to it.
  CWnd* m_pMainWnd = nullptr;

  // Once per program; FALSE ends it. The default does nothing.
  virtual BOOL InitApplication();
  // Makes the main window; FALSE ends the program. The default does nothing.
  virtual BOOL InitInstance();
  // The message loop: answers ExitInstance's code after WM_QUIT.
  virtual int Run();
  // A message before it is translated and dispatched: the window objects from
  // the message's window up through its parents are asked in turn, then the
  // main window when it was not among them. TRUE when one used it up.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Idle time, with a count that starts at 0 for each idle spell and rises
  // while the idle time goes on: TRUE asks for more. The default frees the
  // temporary window objects and asks for no more.
  virtual BOOL OnIdle(LONG count);
  // After the loop: the exit code, the wParam of WM_QUIT by default.
  virtual int ExitInstance();

  // Takes one message from the queue (waiting for one) and handles it; FALSE
  // on WM_QUIT, whose exit code is then kept for ExitInstance.
  BOOL PumpMessage();

 protected:
  MSG m_msgCur{};
  int m_exitCode = 0;
};

// The application object, null while none exists.
CWinApp* AfxGetApp();

// The program's start: the command line and show command are handed to the
// application, then InitApplication, InitInstance and Run; a failed start
// answers ExitInstance's code without running the loop (-1 when that is 0).
int AfxWinMain(CWinApp& app, HINSTANCE instance, std::string_view commandLine, int cmdShow);

// The command line of a program started with these arguments (the program's
// name left out): the words joined by one blank, a word that holds a blank or
// is empty in double quotes, so that AfxCommandLineWords gives them back.
std::string AfxBuildCommandLine(int argc, const char* const* argv);
// The blank-separated words of a command line; double quotes hold blanks in a
// word and are not part of it, and a quote left open runs to the end.
std::vector<std::string> AfxCommandLineWords(std::string_view commandLine);
