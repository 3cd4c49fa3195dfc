// "Checking OLE Status...": the classes the program serves are entered in the
// registration database (unless it was started embedded) and registered with
// the OLE server library; the embedded flag comes from the command line.
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/mainframe.h"
#include "app/pagenavigation.h"
#include "app/runstate.h"
#include "foundation/settings.h"
#include "framework/mainwindow.h"
#include "ole/drawserver.h"
#include "ole/upcalls.h"
#include "platform/oleremote.h"
#include "win/ole.h"
#include "win/shellapi.h"

namespace app {

namespace {

constexpr uint16_t kOldClassDescription = 62;  // "Inkstra 3.1 Drawing"
constexpr uint16_t kClassDescription = 58;     // "Inkstra 4.1 Drawing"
constexpr uint16_t kEditVerb = 10112;          // "Edit"

struct ServerState {
  UINT nativeFormat = 0, ownerLinkFormat = 0, objectLinkFormat = 0;
  LHSERVER firstServer = 0, lastServer = 0;
  bool embedded = false;
  std::string document;
  std::string socket;  // started by a client in another process: where it waits
};

// The document windows as the server sees them.
CMDIChildFrame* FindWindow(HWND window) {
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->m_hWnd == window) return w;
  return nullptr;
}

std::vector<HWND> ServedWindows() {
  std::vector<HWND> out;
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->m_hWnd) out.push_back(w->m_hWnd);
  return out;
}

document::CDrawDocument* ServedDocumentOf(HWND window) {
  CMDIChildFrame* w = FindWindow(window);
  return w ? w->Document() : nullptr;
}

HWND OpenServedWindow(const std::string&, const std::string& file) {
  CMDIChildFrame* w = file.empty() ? OpenDocumentWindow(std::string(), nullptr, true)
                                   : OpenDocumentWindow(file, file.c_str(), true);
  return w ? w->m_hWnd : 0;
}

void ShowServedPage(HWND window, int16_t page) {
  if (CMDIChildFrame* w = FindWindow(window)) GoToPage(*w, page, 1);
}

void RedrawServedWindow(HWND window) {
  if (CMDIChildFrame* w = FindWindow(window))
    if (w->View().m_hWnd) InvalidateRect(w->View().m_hWnd, nullptr, TRUE);
}

HMENU FrameMenu() {
  HWND main = framework::GetMainWindow();
  return main ? GetMenu(main) : 0;
}

// What this file keeps for the run, in the program's state.
struct OleServerKept : framework::CStatePart {
  ServerState server;
};

OleServerKept& Kept() {
  return RunState<OleServerKept>(RunPart::kOleServer);
}

ServerState& Server() {
  return Kept().server;
}

void ClientGone() {
  if (HWND main = framework::GetMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
}

std::string Text(uint16_t id) {
  char buffer[257] = {};
  int n = LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
  return std::string(buffer, size_t(n > 0 ? n : 0));
}

bool Exists(LPCSTR subKey) {
  HKEY key = 0;
  if (RegOpenKey(HKEY_CLASSES_ROOT, subKey, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The entries of one class: its description when it has none, the server, the
// Edit verb when it has no verbs, the print command; the handler and the open
// command of an older installation go.
void EnterClass(const std::string& name, const std::string& description,
                const std::string& module) {
  char value[256];
  LONG size = sizeof value;
  if (RegQueryValue(HKEY_CLASSES_ROOT, name.c_str(), value, &size) != ERROR_SUCCESS)
    RegSetValue(HKEY_CLASSES_ROOT, name.c_str(), REG_SZ, description.c_str(), 0);
  const std::string editing = name + "\\protocol\\StdFileEditing";
  RegSetValue(HKEY_CLASSES_ROOT, (editing + "\\server").c_str(), REG_SZ, module.c_str(), 0);
  const std::string verb = editing + "\\verb";
  if (!Exists(verb.c_str())) {
    RegSetValue(HKEY_CLASSES_ROOT, verb.c_str(), REG_SZ, "", 0);
    RegSetValue(HKEY_CLASSES_ROOT, (verb + "\\0").c_str(), REG_SZ, Text(kEditVerb).c_str(), 0);
  }
  const std::string print = name + "\\shell\\print\\command";
  if (RegSetValue(HKEY_CLASSES_ROOT, print.c_str(), REG_SZ, "", 0) == ERROR_SUCCESS)
    RegSetValue(HKEY_CLASSES_ROOT, print.c_str(), REG_SZ, PrintCommandLine(module).c_str(), 0);
  RegDeleteKey(HKEY_CLASSES_ROOT, (editing + "\\handler").c_str());
  RegDeleteKey(HKEY_CLASSES_ROOT, (name + "\\shell\\open\\command").c_str());
}

void RestorePlainMenus() {
  if (ole::ServerMenusShown()) ole::SetServerMenus(nullptr, FrameMenu());
}

}  // namespace

std::string PrintCommandLine(const std::string& module) {
  // A module path holding a blank is quoted, so that whoever starts the
  // command splits it into the module and its arguments, never more; a path
  // without one is entered as it stands.
  const bool blank = module.find_first_of(" \t") != std::string::npos;
  return (blank ? "\"" + module + "\"" : module) + " /p %1";
}

const char* NextServerClassName(int16_t& state) {
  switch (state) {
    case 0: {
      char directory[81] = {};
      foundation::ReadSettingsString(foundation::ProductSettings(), "Ornivex", "Inkstra 3.1", "",
                                     directory, sizeof directory);
      OFSTRUCT of{};
      std::string older = std::string(directory) + "\\INKSTRA.EXE";
      if (!directory[0] || OpenFile(older.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
        state = 1;
        return "Inkstra";
      }
      state = 2;
      return "OnxInkstra";
    }
    case 1:
    case -1:
      state = 2;
      return "OnxInkstra";
    default:
      return nullptr;
  }
}

int16_t RegisterOleServer(std::string_view commandLine) {
  ServerState& server = Server();
  // A registration made before (a second start-up step) goes first.
  // Its release must not end this run as it would end an embedded one.
  ole::CDrawServer& drawServer = ole::GetDrawServer();
  drawServer.m_bLaunchEmbedded = FALSE;
  if (drawServer.m_secondServer) OleRevokeServer(drawServer.m_secondServer);
  drawServer.m_secondServer = 0;
  drawServer.Revoke();
  drawServer.m_closing = drawServer.m_clientShown = drawServer.m_lastWindowClosing = false;
  server.nativeFormat = RegisterClipboardFormat("Native");
  server.ownerLinkFormat = RegisterClipboardFormat("OwnerLink");
  server.objectLinkFormat = RegisterClipboardFormat("ObjectLink");
  server.embedded = GetEmbeddingDocument(commandLine, &server.document);
  server.socket.clear();
  if (server.embedded && platform::IsOleSocketName(server.document)) {
    server.socket = server.document;
    server.document.clear();
  }
  char module[260] = {};
  GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
  int16_t state = 0;
  server.firstServer = server.lastServer = 0;
  while (const char* name = NextServerClassName(state)) {
    std::string description =
        Text(std::string_view(name) == "Inkstra" ? kOldClassDescription : kClassDescription);
    if (!server.embedded) EnterClass(name, description, module);
    LHSERVER handle = 0;
    if (OleRegisterServer(name, drawServer.GetServerTable(), &handle, AfxGetInstanceHandle(),
                          OLE_SERVER_MULTI) == OLE_OK) {
      if (!server.firstServer) server.firstServer = handle;
      server.lastServer = handle;
    }
  }
  // The program's own class is the main registration; the older one, when both were
  // registered, the second.
  drawServer.m_lhServer = server.lastServer;
  drawServer.m_secondServer = server.firstServer != server.lastServer ? server.firstServer : 0;
  drawServer.m_bLaunchEmbedded = server.embedded;
  return server.embedded ? 1 : 0;
}

void AddOleServerCalls(ole::OleUpcalls& calls) {
  calls.mainWindow = &framework::GetMainWindow;
  calls.documentWindows = &ServedWindows;
  calls.documentOf = &ServedDocumentOf;
  calls.openDocumentWindow = &OpenServedWindow;
  calls.showWindowPage = &ShowServedPage;
  calls.redrawWindow = &RedrawServedWindow;
  calls.frameMenu = &FrameMenu;
}

int16_t StartServerDocument() {
  ServerState& server = Server();
  if (server.embedded && !server.socket.empty()) {
    // The client's calls come on its socket; when it goes, so does the program.
    platform::SetOleClientGoneHandler(&ClientGone);
    if (platform::ConnectOleClient(server.socket)) return 1;
    if (HWND main = framework::GetMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
    return 0;
  }
  if (!server.embedded || server.document.empty()) return 1;
  ole::CDrawServer& drawServer = ole::GetDrawServer();
  ole::CDrawServerDoc* doc = drawServer.OpenServerDocument(server.document, server.document);
  if (!doc) {
    if (HWND main = framework::GetMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
    return 0;
  }
  doc->m_linked = true;
  doc->m_embedded = false;
  if (doc->IsOpen()) return 1;
  if (drawServer.m_secondServer)
    OleRegisterServerDoc(drawServer.m_secondServer, server.document.c_str(), doc->GetDocTable(),
                         &doc->m_secondRegistration);
  doc->Register(&drawServer, server.document.c_str());
  return 1;
}

ole::CDrawServerDoc* ServerDocumentOf(const document::CDrawDocument& doc) {
  return ole::GetDrawServer().ServerDocOf(doc);
}

void ServerDocumentClosing(const document::CDrawDocument& doc) {
  if (ole::CDrawServerDoc* served = ServerDocumentOf(doc)) {
    ole::OnServerWindowClosing(*served, DocumentWindowList().size());
    RestorePlainMenus();
  }
}

void ServerDocumentActivated(const document::CDrawDocument& doc) {
  ole::CDrawServerDoc* served = ServerDocumentOf(doc);
  if (served && served->IsOpen()) {
    ole::SetServerMenus(served, FrameMenu());
  } else {
    RestorePlainMenus();
  }
}

bool UpdateServerContainer(document::CDrawDocument& doc, int16_t& updated) {
  ole::CDrawServerDoc* served = ServerDocumentOf(doc);
  updated = 0;
  if (!served || !served->m_embedded) return false;
  try {
    ole::NotifyServerSaved(*served, nullptr);
    doc.SetModified(0);
    updated = 1;
  } catch (const COleException&) {
  }
  return true;
}

void ServerDocumentNamed(document::CDrawDocument& doc, const std::string& name) {
  ole::CDrawServerDoc* served = ServerDocumentOf(doc);
  if (!served || served->m_embedded) return;
  try {
    ole::NotifyServerSaved(*served, name.c_str());
  } catch (const COleException&) {
  }
}

}  // namespace app
