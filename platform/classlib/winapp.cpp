/*
 * Runs the application from its start to its exit code, and turns an argument list into a command
 * line and back. Run alternates idle calls with PumpMessage, which leaves the quit code in
 * m_exitCode for ExitInstance to return. The two command line functions share only their quoting
 * rule and touch no application state.
 */
#include "platform/classlib/winapp.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp() {
  g_app = this;
}

CWinApp::~CWinApp() {
  // A later object may have taken the slot, and its pointer must survive this one's end.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() {
  return g_app;
}

BOOL CWinApp::InitApplication() {
  return TRUE;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

BOOL CWinApp::PumpMessage() {
  if (!GetMessage(&m_msgCur, 0, 0, 0)) {
    m_exitCode = int(m_msgCur.wParam);
    return FALSE;
  }
  if (!PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

int CWinApp::Run() {
  for (;;) {
    MSG peek;
    LONG count = 0;
    // PM_NOREMOVE leaves the message queued for PumpMessage. Once OnIdle declines, PumpMessage
    // blocks in GetMessage instead of spinning.
    while (!PeekMessage(&peek, 0, 0, 0, PM_NOREMOVE))
      if (!OnIdle(count++)) break;
    if (!PumpMessage()) break;
  }
  return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  bool mainSeen = false;
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
    CWnd* object = CWnd::FromHandlePermanent(hwnd);
    if (!object) continue;
    if (object == m_pMainWnd) mainSeen = true;
    if (object->PreTranslateMessage(msg)) return TRUE;
  }
  // The flag keeps the main window from being asked twice; messages without a window skip it.
  if (!mainSeen && m_pMainWnd && m_pMainWnd->m_hWnd && msg->hwnd)
    return m_pMainWnd->PreTranslateMessage(msg);
  return FALSE;
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) CWnd::DeleteTempMap();
  return FALSE;
}

int CWinApp::ExitInstance() {
  return m_exitCode;
}

int AfxWinMain(CWinApp& app, HINSTANCE instance, std::string_view commandLine, int cmdShow) {
  app.m_hInstance = instance;
  app.m_lpCmdLine = std::string(commandLine);
  app.m_nCmdShow = cmdShow;
  if (!app.InitApplication() || !app.InitInstance()) {
    int code = app.ExitInstance();
    return code ? code : -1;
  }
  return app.Run();
}

std::string AfxBuildCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i] ? argv[i] : "";
    if (!line.empty()) line += ' ';
    // An empty word must leave a mark: the arguments "a b" and "" become "a b" "".
    bool quote = word.empty() || word.find_first_of(" \t") != std::string_view::npos;
    if (quote) line += '"';
    for (char c : word)
      if (c != '"') line += c;  // a quote cannot stand inside a quoted word
    if (quote) line += '"';
  }
  return line;
}

std::vector<std::string> AfxCommandLineWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        // Quotes may open in mid-word, so a"b c"d is the single word ab cd.
        quoted = !quoted;
        continue;
      }
      if (!quoted && (c == ' ' || c == '\t')) break;
      word += c;
    }
    // The word may be empty here, which is how "" survives.
    words.push_back(std::move(word));
  }
  return words;
}
