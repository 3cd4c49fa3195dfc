#include "app/documentwindow.h"

#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "app/displaymenu.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/floatingpalette.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/messagedialog.h"
#include "app/openfiledialog.h"
#include "app/pagenavigation.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "app/viewtransform.h"
#include "attrdialogs/statusbar.h"
#include "dialogs/eventdispatch.h"
#include "dialogs/recallmenu.h"
#include "dialogs/windowbinding.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/waitcursor.h"
#include "framework/mainwindow.h"
#include "framework/rulergrid.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "nativefile/drawingfile.h"
#include "nativefile/marklistitem.h"
#include "nativefile/profiledocument.h"
#include "nativefile/streamerrors.h"
#include "nativefile/thumbnailpart.h"
#include "printing/pagesetup.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "quilmar.h"
#include "win/kernel.h"
#include "win/user.h"

namespace app {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// The help contexts of the messages.
enum : int16_t {
  HELP_TOO_MANY = 20008,
  HELP_UNREADABLE = 20007,
  HELP_NOT_A_DRAWING = 20006,
  HELP_READ_ONLY = 20024,
  HELP_SAVE_CHANGES = 20010,
};

// The document properties of the snaps per unit and the profile's defaults of them.
constexpr uint16_t kPropSnapsX = 202;
constexpr uint16_t kPropSnapsY = 203;
constexpr uint16_t kProfileSnapsX = 1044;
constexpr uint16_t kProfileSnapsY = 1045;
constexpr uint16_t kPanelsSection = 104;

// What this file keeps for the run, in the program's state.
struct DocumentWindowKept : framework::CStatePart {
  std::string lastTitle;
  uint8_t lowResources = 0xFF;
  FileProgressDisplay fileProgress;
};

DocumentWindowKept& Kept() {
  return RunState<DocumentWindowKept>(RunPart::kDocumentWindow);
}

std::string LoadText(uint16_t id, const char* fallback) {
  char text[256] = "";
  if (LoadString(foundation::GetMessageModule(), id, text, sizeof text) <= 0) return fallback;
  return text;
}

int16_t Tell(uint16_t id, const std::string& argument, int16_t help, uint16_t style) {
  return foundation::ShowMessageFmt(id, foundation::FormatArg(argument.c_str()), help, style,
                                    framework::GetMainWindow());
}

HWND MdiClient() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->m_hWndMDIClient : 0;
}

bool TooManyWindows() {
  if (DocumentWindowList().size() < kMaxDocumentWindows) return false;
  Tell(MSG_TOO_MANY_DOCUMENTS, std::string(), HELP_TOO_MANY, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void CloseHeldFile(document::CDrawDocument& doc) {
  if (doc.HeldFile() == HFILE_ERROR) return;
  _lclose(doc.HeldFile());
  doc.SetHeldFile(HFILE_ERROR);
}

// The window whose document is doc: its first.
CMDIChildFrame* FirstWindowOf(const document::CDrawDocument& doc) {
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->Document() == &doc) return w;
  return nullptr;
}

void SelectRibbonForNewDocument(bool fromFile) {
  CMainFrame* frame = GetMainFrame();
  if (frame && frame->m_hWnd && IsWindowVisible(frame->m_hWnd))
    frame->DispatchControlEvent(fromFile ? 254 : 252, EVT_EXECUTE, frame->m_hWnd);
}

void UpdateMenusAfterChange() {
  UpdateDocumentMenuItems();
  if (CMainMenu* menu = GetMainMenu()) UpdateImportExportStates(*menu);
}

// The focus to the new window when asked, or when the main frame has it.
void FocusIfAsked(CMDIChildFrame& window, bool focus) {
  HWND active = GetActiveWindow();
  if (focus || (active && active == framework::GetMainWindow())) SetFocus(window.View().m_hWnd);
}

// Binds the window's view to the document's drawing at the parts found.
void BindViewToParts(CMDIChildFrame& window, CWindowDocument& doc, const DrawingParts& parts) {
  CDrawView& view = window.View();
  view.position.drawing = doc.Drawing();
  view.position.pageList = parts.pageList;
  view.position.page = parts.page;
  view.position.layer = parts.layer;
  if (parts.pageList) (void)printing::RelinkMasterPages(*parts.pageList, *doc.Drawing());
  SetViewDocument(view, parts.page);
  window.SetPageIndex(CurrentPageIndex(window));
}

// What OpenDocumentWindow and OpenDocumentWindowOn share once the window and the document
// exist and the drawing is in the document: steps 10 (the parts) and 11.
bool FinishOpening(CMDIChildFrame& window, CWindowDocument& doc, const std::string& name,
                   const char* path, bool focus) {
  document::CDrawing& drawing = *doc.Drawing();
  DrawingParts parts;
  const bool fromFile = path != nullptr;
  // A drawing read from an older file is shown under the current format's name, so that Save
  // writes a new file (asking before it replaces one) and never over the older file.
  std::string shown = name;
  if (fromFile) {
    if (!FindDrawingParts(drawing, parts)) return false;
    if (nativefile::OlderFormatFlag() && name == path) {
      std::string pattern = LoadText(512, "(*.IK4)");
      const size_t open = pattern.find('('), close = pattern.find(')');
      if (open != std::string::npos && close != std::string::npos && close > open)
        pattern = pattern.substr(open + 1, close - open - 1);
      shown = StripFileExtension(pattern, name);
      SetWindowText(window.m_hWnd, shown.c_str());
    } else if (name == path && nativefile::IsReadOnlyFile(path)) {
      Tell(nativefile::MSG_READ_ONLY, path, HELP_READ_ONLY, MB_OK | MB_ICONEXCLAMATION);
      doc.SetReadOnly(1);
    }
  } else {
    parts.pageList = printing::CreateNewDrawingPageList(drawing, 0);
    document::CPageListPart* master = parts.pageList ? CreateMasterPageList(drawing) : nullptr;
    if (!master || !FindDrawingParts(drawing, parts)) return false;
  }
  const std::string masterName = LoadText(STR_MASTER_PAGE, "Master Page");
  (void)parts.masterPage->Props().SetPropertyText(masterName.c_str(), 5);
  BindViewToParts(window, doc, parts);
  ActivateView(window.View(), 1);
  UpdateMenusAfterChange();
  UpdateWindowTitles(window, shown);
  UpdateScrollState(window.View(), 1);
  (void)SyncViewRulers(window, 1);
  UpdatePanelsForDocument(window);
  if (CMainFrame* frame = GetMainFrame();
      frame && frame->m_hWnd && IsWindowVisible(frame->m_hWnd)) {
    SelectRibbonForNewDocument(fromFile);
    if (fromFile && nativefile::OlderFormatFlag()) doc.SetModified(1);
  }
  FocusIfAsked(window, focus);
  Kept().lastTitle = shown;
  return true;
}

// Steps 12 and 13 of the opening: the document and the window go again.
void AbandonWindow(CMDIChildFrame* window, CWindowDocument* doc) {
  if (window && doc) {
    CDrawView& view = window->View();
    (void)UnlinkViewFromDocument(*doc, view);
    if (document::GetActiveView() == &view) document::SetActiveView(nullptr);
    view.position = document::DrawingPosition{};
    view.SetDocument(nullptr);
    window->SetDocument(nullptr);
    SetViewDocument(view, nullptr);
    delete doc;
  }
  if (window) {
    if (window->m_hWnd) {
      window->Close(0);
    } else {
      delete window;
    }
  }
}

// A constructed window with its child window made, or null.
CMDIChildFrame* MakeWindow(const std::string& title) {
  auto* window = new (std::nothrow) CMDIChildFrame;
  if (!window) return nullptr;
  if (!CreateChildWindow(*window, kDocumentTemplate, title)) {
    if (window->m_hWnd) {
      window->Close(0);
    } else {
      delete window;
    }
    return nullptr;
  }
  return window;
}

int16_t SyncRulersOf(CMDIChildFrame& window, int16_t, intptr_t attach, intptr_t) {
  return SyncViewRulers(window, int16_t(attach));
}

}  // namespace

// --- The document -----------------------------------------------------------------------

CWindowDocument::CWindowDocument(std::unique_ptr<document::CDrawing> drawing)
    : document::CDrawDocument(std::move(drawing)),
      m_clientDoc(std::make_unique<ole::CDrawClientDoc>()) {
  (void)Undo().SetUndoLevels(document::ProfileUndoLevels());
  // Objects read before the drawing had a window join its client document.
  if (Drawing()) AdoptDrawingItems(*m_clientDoc, *Drawing());
}

CWindowDocument::~CWindowDocument() {
  CloseHeldFile(*this);
  if (ole::GetActiveClientDoc() == m_clientDoc.get()) ole::SetActiveClientDoc(nullptr);
}

void CWindowDocument::OnActivate(int16_t flag) {
  document::CDrawDocument::OnActivate(flag);
  if (flag) ole::SetActiveClientDoc(m_clientDoc.get());
  if (flag) (void)UpdateSnapsPerUnit(*this);
  if (flag) ServerDocumentActivated(*this);
}

bool UpdateSnapsPerUnit(const CWindowDocument& doc) {
  const document::CDrawing* drawing = doc.Drawing();
  bool changed = false;
  const uint16_t props[2] = {kPropSnapsX, kPropSnapsY};
  const uint16_t keys[2] = {kProfileSnapsX, kProfileSnapsY};
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  int16_t* snaps[2] = {&grid.horizontalSubdivisions, &grid.verticalSubdivisions};
  const foundation::UnitDef* units[2] = {&grid.horizontalUnit, &grid.verticalUnit};
  for (int axis = 0; axis < 2; ++axis) {
    int16_t value = 0;
    bool found = drawing && drawing->Props().GetMappedPropertyValue(props[axis], value);
    if (!found)
      found = nativefile::GetProfileEntryValue(kPanelsSection, keys[axis], &value,
                                               nativefile::GetProfileDocument());
    // Without either, the subdivisions of the ruler's unit.
    if (!found) value = foundation::GetUnitSubdivisions(*units[axis]);
    if (value != *snaps[axis]) {
      *snaps[axis] = value;
      changed = true;
    }
  }
  return changed;
}

void ShowFloatingPaletteAsStored(nativefile::CProfileDocument& profile) {
  CFloatingPalette* palette = GetFloatingPalette();
  HWND main = framework::GetMainWindow();
  if (!palette || !main) return;
  const bool shown = palette->m_hWnd && IsWindowVisible(palette->m_hWnd);
  int16_t open = 1;
  // A stored 0 keeps the palette closed even while the main window is still hidden at
  // start-up: the user closed it last time. Without the key the palette opens.
  (void)nativefile::GetProfileEntryValue(104, FLOATPAL_KEY_OPEN, &open, profile);
  const bool want = open != 0 && !IsIconic(main);
  if (want == shown || (open != 0 && IsIconic(main))) return;
  // Show Floating Palette opens a closed panel and closes an open one.
  (void)palette->HandleEvent(kShowFloatingPalette, framework::EVT_EXECUTE, nullptr, nullptr);
}

void UpdatePanelsForDocument(CMDIChildFrame& window) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  ShowFloatingPaletteAsStored(profile);
  ApplyViewSettings(window, profile);
  if (CWindowDocument* doc = window.Document(); doc && ApplyDocumentRulerSettings(*doc, profile))
    if (CDrawView* active = GetActiveDrawView()) InvalidateView(*active);
}

void LinkViewToDocument(CWindowDocument& doc, CMDIChildFrame& window, CDrawView& view) {
  doc.m_views.push_back(&view);
  doc.m_windows.push_back(&window);
  view.SetDocument(&doc);
  const std::string name = doc.Drawing() ? doc.Drawing()->FileName() : std::string();
  (void)doc.ClientDoc().RegisterOleFormats(name.c_str(), &window.OleSite());
}

int16_t UnlinkViewFromDocument(CWindowDocument& doc, CDrawView& view) {
  auto it = std::find(doc.m_views.begin(), doc.m_views.end(), &view);
  if (it != doc.m_views.end()) {
    doc.m_windows.erase(doc.m_windows.begin() + (it - doc.m_views.begin()));
    doc.m_views.erase(it);
    if (doc.m_closing > 0) --doc.m_closing;
    (void)doc.ClientDoc().CloseClientDoc();
  }
  return doc.m_views.empty() ? 1 : 0;
}

void MarkViewClosing(CWindowDocument& doc) {
  doc.SetClosingViews(int16_t(doc.ClosingViews() + 1));
}

int16_t GetOpenViewCount(const CWindowDocument& doc) {
  return int16_t(int16_t(doc.Views().size()) - doc.ClosingViews());
}

void ForEachView(CWindowDocument& doc, ViewWindowFn fn, intptr_t a, intptr_t b) {
  if (doc.Busy()) return;
  doc.SetBusy(1);
  const std::vector<CMDIChildFrame*> windows = doc.Windows();
  for (size_t i = 0; i < windows.size(); ++i)
    if (!fn(*windows[i], int16_t(i), a, b)) break;
  doc.SetBusy(0);
}

// --- The window's parts -----------------------------------------------------------------

bool IsSorterShown(const CMDIChildFrame& window) {
  const HWND pane = window.m_hWnd ? GetDlgItem(window.m_hWnd, DOCITEM_SORTER_PANE) : HWND(0);
  return pane && IsWindowVisible(pane);
}

bool GetSorterSelection(std::string& out, int16_t flag, CMDIChildFrame& window) {
  out.clear();
  if (!IsSorterShown(window)) return false;
  out = GetAppUpcalls().sorterSelection(window, flag);
  return !out.empty();
}

void UpdateSlideParts(CMDIChildFrame& window, int16_t page) {
  GetAppUpcalls().sorterPageChanged(window, page);
}

LRESULT CSlideSorterWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (m_frame && m_hWnd &&
      GetAppUpcalls().sorterMessage(*m_frame, m_hWnd, message, wParam, lParam, result))
    return result;
  if (message == WM_PAINT) {
    // The sorter draws its slides once the slide show gives it a state; until then the
    // area shows its background.
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    EndPaint(m_hWnd, &ps);
    return 0;
  }
  return dialogs::CQmWnd::WindowProc(message, wParam, lParam);
}

int16_t CEditCommandTarget::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventRouter* sender) {
  framework::CToolBase* tool = m_window.View().SelectedTool();
  if (!tool) return 0;
  return tool->EventPart().HandleEvent(id, code, control, sender);
}

int16_t CRulerOriginTarget::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  return code == QCN_DBLCLK ? ResetRulerOrigin(m_window) : 0;
}

int16_t ResetRulerOrigin(CMDIChildFrame& window) {
  CDrawView& view = window.View();
  if (!view.position.page) return 0;
  std::vector<CDrawView*> views =
      window.Document() ? window.Document()->Views() : std::vector<CDrawView*>{&view};
  for (CDrawView* v : views) {
    v->SetPageOrigin({0, 0});
    UpdateRulers(*v, 0);
    InvalidateView(*v);
  }
  return 1;
}

// --- The window -------------------------------------------------------------------------

CMDIChildFrame::CMDIChildFrame()
    : framework::CEventRouter(m_map), m_editTarget(*this), m_view(DefaultViewTool()) {
  m_sorter.SetFrame(this);
  framework::InitEventMapEntry(DOCITEM_PAGES, &m_pagesButton, 0, &m_map[0]);
  framework::InitEventMapEntry(DOCITEM_LAYERS, &m_layersButton, 0, &m_map[1]);
  framework::InitEventMapEntry(DOCITEM_VSCROLL, &m_vScroll, 0, &m_map[2]);
  framework::InitEventMapEntry(DOCITEM_HSCROLL, &m_hScroll, 0, &m_map[3]);
  framework::InitEventMapEntry(2, &m_editTarget, 1, &m_map[4]);
  framework::InitEventMapEntry(DOCITEM_HRULER, &m_rulerTarget, 0, &m_map[5]);
  framework::InitEventMapEntry(DOCITEM_VRULER, &m_rulerTarget, 0, &m_map[6]);
  framework::InitEventMapEnd(&m_map[7]);
}

CMDIChildFrame::~CMDIChildFrame() {
  dialogs::ForgetCreatingObject(this);
}

void CMDIChildFrame::PostNcDestroy() {
  delete this;
}

void CMDIChildFrame::Close(int16_t) {
  if (m_hWnd) {
    if (HWND client = MdiClient(); client && GetParent(m_hWnd) == client)
      SendMessage(client, WM_MDIDESTROY, WPARAM(m_hWnd), 0);
    else
      ::DestroyWindow(m_hWnd);
  }
}

int16_t CMDIChildFrame::DestroyCloseWindow() {
  if (!m_hWnd) return 0;
  Close(0);
  return 1;
}

BOOL CMDIChildFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (framework::RouteCommandToEventMap(uint16_t(wParam), HIWORD(lParam), HWND(LOWORD(lParam)),
                                        *this))
    return TRUE;
  // What the map leaves: the keys that move between pages and layers.
  const uint16_t code =
      (HIWORD(lParam) == 1 && !LOWORD(lParam)) ? uint16_t(EVT_EXECUTE) : uint16_t(HIWORD(lParam));
  return HandleNavigationCommand(*this, uint16_t(wParam), code) != 0;
}

int16_t CMDIChildFrame::QueryClose() {
  // The drawing stays while a job it issued prints it.
  if (printing::IsWindowPrinting(printing::GetTargetPrinter(), m_hWnd)) return 0;
  return QueryCloseDocumentWindow(*this);
}

int16_t CMDIChildFrame::CloseRefused() {
  if (m_document) m_document->SetClosingViews(0);
  return 1;
}

namespace {

void OnDocumentWindowDestroy(CMDIChildFrame& window) {
  CDrawView& view = window.View();
  // What the window's operations tracked goes with it.
  framework::ResetTrackedPosition(framework::TrackedPositionState());
  printing::CancelBackgroundTask(&view.PaintTask());
  // The view's tool lets go while the drawing it works on is still there: what it puts back on
  // leaving (a bitmap it hid, a pending step) goes into the drawing, not into freed memory. The
  // view's own WM_DESTROY comes after the window's, when the drawing has gone.
  if (view.SelectedTool() && view.AttachedTool() == view.SelectedTool())
    view.SelectedTool()->Detach();
  if (view.position.drawing) {
    LeaveAllSelectionLevels(view);
    document::CSelection* marks = view.SuspendMarks(&view.selection, 1);
    view.selection.Clear();
    view.ResumeMarks(marks, 1);
    view.position = document::DrawingPosition{};
    SetViewDocument(view, nullptr);
  }
  if (document::GetActiveView() == &view) ActivateView(view, 0);
  // The window's rulers hear no more of the ruler settings.
  (void)SyncViewRulers(window, 0);
  if (CWindowDocument* doc = window.Document()) {
    const bool wasFirst = window.FirstWindow() != 0;
    if (doc->Windows().size() == 1) ServerDocumentClosing(*doc);
    if (UnlinkViewFromDocument(*doc, view)) {
      window.SetDocument(nullptr);
      view.SetDocument(nullptr);
      const bool active = document::GetActiveHistory() == &doc->Undo();
      delete doc;
      if (active) document::SetActiveUndoManager(nullptr);
    } else {
      window.SetDocument(nullptr);
      view.SetDocument(nullptr);
      if (CMDIChildFrame* other = FirstWindowOf(*doc)) {
        UpdateWindowTitles(*other, std::string());
        if (wasFirst) other->SetFirstWindow(1);
      }
    }
  }
  dialogs::BroadcastDetach(window);
  QMONDESTROYDIALOG(window.m_hWnd);
  if (CMainFrame* frame = GetMainFrame()) {
    auto& list = frame->DocumentWindows();
    list.erase(std::remove(list.begin(), list.end(), static_cast<CCloseParticipant*>(&window)),
               list.end());
    if (list.empty()) framework::SelectionContext().NotifyChange(nullptr);
  }
  UpdateMenusAfterChange();
}

}  // namespace

LRESULT CMDIChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ForwardClipboardMessage(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return EraseAroundChildren(m_hWnd, HDC(wParam));
    case WM_MDIACTIVATE:
      // The rulers of the drawing's windows follow the ruler settings while it is active.
      if (m_document && m_view.position.drawing)
        ForEachView(*m_document, &SyncRulersOf, (HWND(LOWORD(lParam)) == m_hWnd && wParam) ? 1 : 0,
                    0);
      // The window that becomes active is in the low word of lParam.
      if (HWND(LOWORD(lParam)) == m_hWnd && wParam) {
        ActivateView(m_view, 1);
      } else if (document::GetActiveView() == &m_view) {
        ActivateView(m_view, 0);
      }
      break;
    case WM_DESTROY:
      if (!m_destroyed) {
        m_destroyed = true;
        OnDocumentWindowDestroy(*this);
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollViewByCode(message, uint16_t(wParam), int16_t(LOWORD(lParam)), m_view);
      return 0;
    case WM_SETFOCUS:
      if (m_view.m_hWnd) {
        HWND sorter = GetDlgItem(m_hWnd, DOCITEM_SORTER_PANE);
        if (!sorter || !IsWindowVisible(sorter)) {
          SetFocus(m_view.m_hWnd);
          return 0;
        }
      }
      break;
    case WM_SIZE: {
      LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
      if (wParam != SIZE_MINIMIZED)
        QMONSIZEDIALOG(m_hWnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      if (m_view.m_hWnd) OnViewWindowSized(m_view, wParam);
      return result;
    }
    case WM_MOVE:
      if (!IsIconic(m_hWnd) && !IsZoomed(m_hWnd))
        QMONMOVEDIALOG(m_hWnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      break;
    case WM_CLOSE:
      if (QueryClose()) {
        Close(0);
      } else {
        CloseRefused();
      }
      return 0;
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
      if (auto answer = dialogs::DispatchMapMessage(message, wParam, lParam, *this)) return *answer;
      break;
    default:
      break;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

bool CreateChildWindow(CMDIChildFrame& window, uint16_t templateId, const std::string& title) {
  HWND client = MdiClient();
  if (!client) return false;
  const LRESULT active = SendMessage(client, WM_MDIGETACTIVE, 0, 0);
  const HWND activeChild = HWND(LOWORD(active));
  const bool activeMaximized = activeChild && HIWORD(active);
  const bool maximize = !activeChild || activeMaximized;
  if (activeMaximized) {
    SendMessage(client, WM_SETREDRAW, FALSE, 0);
    SendMessage(client, WM_MDIRESTORE, WPARAM(activeChild), 0);
    SendMessage(client, WM_SETREDRAW, TRUE, 0);
  }
  DWORD style = 0x46CF0000;
  if (maximize) style |= WS_MAXIMIZE;
  LPCSTR className = dialogs::ClassIndexName(3);
  if (!className || !window.Create(className, title.c_str(), style, client)) return false;
  // The template is laid out in the window as it stands: its rectangle in the client's
  // coordinates.
  RECT rect;
  GetWindowRect(window.m_hWnd, &rect);
  MapWindowPoints(0, client, reinterpret_cast<POINT*>(&rect), 2);
  // Nothing of the template shows before it is laid out: the window paints whole once it is.
  SendMessage(window.m_hWnd, WM_SETREDRAW, FALSE, 0);
  struct RedrawAfterLayout {
    HWND window;
    ~RedrawAfterLayout() {
      if (!IsWindow(window)) return;
      SendMessage(window, WM_SETREDRAW, TRUE, 0);
      RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  } redrawAfterLayout{window.m_hWnd};
  dialogs::FileCreatingObject(dialogs::CREATE_KIND_DOCUMENT, 0, &window);
  CDrawView& view = window.View();
  dialogs::BeginWindowCreate(&view, DOCITEM_VIEW);
  dialogs::BeginWindowCreate(&window.Sorter(), DOCITEM_SORTER);
  HWND made = QMCREATEDIALOG(AfxGetInstanceHandle(), client, MAKEINTRESOURCE(templateId), &rect,
                             nullptr, 0);
  dialogs::EndWindowCreate(&window.Sorter(), DOCITEM_SORTER);
  dialogs::EndWindowCreate(&view, DOCITEM_VIEW);
  dialogs::RemoveCreatingObject(dialogs::CREATE_KIND_DOCUMENT, 0);
  if (made != window.m_hWnd || !view.m_hWnd) return false;
  const HWND self = window.m_hWnd;
  // The layout sizes a restored window to the template's own small size: it keeps the
  // place and size the MDI client gave it.
  if (!IsZoomed(self) && !IsIconic(self))
    SetWindowPos(self, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
  // The window had its size before it had the template: the layout takes it now.
  RECT area;
  GetClientRect(self, &area);
  QMONSIZEDIALOG(self, int16_t(area.right), int16_t(area.bottom));
  view.SetCompanions(GetDlgItem(self, DOCITEM_HRULER), GetDlgItem(self, DOCITEM_VRULER),
                     GetDlgItem(self, DOCITEM_HSCROLL), GetDlgItem(self, DOCITEM_VSCROLL),
                     GetDlgItem(self, DOCITEM_ORIGIN_BUTTON));
  // The cursor marks of the rulers in blue.
  for (HWND ruler : {view.HorizontalRuler(), view.VerticalRuler()})
    if (ruler) SendMessage(ruler, WM_USER + 103, 24, LPARAM(0x00FF0000));
  if (CMainFrame* frame = GetMainFrame()) frame->DocumentWindows().push_back(&window);
  return true;
}

// --- Opening ----------------------------------------------------------------------------

CMDIChildFrame* OpenDocumentWindowOn(const std::string& name,
                                     std::unique_ptr<document::CDrawing> drawing, bool focus) {
  foundation::CStateContext& selection = framework::SelectionContext();
  const auto batch = selection.BeginBatch();
  CMDIChildFrame* result = nullptr;
  if (!TooManyWindows()) {
    foundation::CWaitCursorScope wait;
    ResourceSnapshot snapshot;
    SnapshotSystemResources(snapshot);
    const bool fromFile = drawing != nullptr;
    const std::string path = drawing ? drawing->FileName() : std::string();
    CMDIChildFrame* window = MakeWindow(name);
    CWindowDocument* doc = nullptr;
    if (window) {
      doc = new (std::nothrow) CWindowDocument(std::move(drawing));
      if (doc && !doc->Drawing()) {
        delete doc;
        doc = nullptr;
      }
    }
    if (window && doc) {
      // The guides and saved points the drawing keeps come back with it.
      nativefile::RestoreViewMarks(*doc->Drawing(), doc->GuideMarks(), doc->SnapPointMarks());
      window->SetDocument(doc);
      LinkViewToDocument(*doc, *window, window->View());
      SetViewDocument(window->View(), nullptr);
      if (FinishOpening(*window, *doc, name, fromFile ? path.c_str() : nullptr, focus)) {
        result = window;
      }
    }
    if (!result) AbandonWindow(window, doc);
    CheckSystemResources(snapshot);
  }
  // The flag told this opening of its file; a later opening reads its own.
  nativefile::ClearOlderFormatFlag();
  selection.EndBatch(batch, nullptr);
  if (result && result->Document() && !result->Document()->Drawing()->FileName().empty())
    GetAppUpcalls().linksOnOpen(*result->Document());
  return result;
}

CMDIChildFrame* OpenDocumentWindow(const std::string& name, const char* path, bool focus) {
  if (!path) return OpenDocumentWindowOn(name, nullptr, focus);
  if (DocumentWindowList().size() >= kMaxDocumentWindows) {
    (void)TooManyWindows();
    return nullptr;
  }
  std::unique_ptr<document::CDrawing> drawing = document::NewEmptyDrawing();
  if (!drawing) return nullptr;
  drawing->SetFileName(path);
  nativefile::ClearOlderFormatFlag();
  if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing)) {
    Tell(MSG_UNREADABLE_FILE, path, HELP_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  CMDIChildFrame* window = OpenDocumentWindowOn(name, std::move(drawing), focus);
  if (window && window->Document() && std::string(path) == name) {
    CWindowDocument& doc = *window->Document();
    if (!doc.ReadOnly()) {
      OFSTRUCT of{};
      doc.SetHeldFile(OpenFile(path, &of, OF_READ | OF_SHARE_DENY_WRITE));
    }
  }
  return window;
}

CMDIChildFrame* AddViewWindow(CMDIChildFrame& source) {
  if (TooManyWindows()) return nullptr;
  CWindowDocument* doc = source.Document();
  foundation::CWaitCursorScope wait;
  ResourceSnapshot snapshot;
  SnapshotSystemResources(snapshot);
  const std::string title = GetWindowTextString(source.m_hWnd);
  CDrawView& sourceView = source.View();
  if (doc && GetOpenViewCount(*doc) == 1) sourceView.SetTool(NeutralTool(), 0);
  CMDIChildFrame* window = doc ? MakeWindow(title) : nullptr;
  if (window) {
    window->SetFirstWindow(0);
    window->SetDocument(doc);
    CDrawView& view = window->View();
    LinkViewToDocument(*doc, *window, view);
    view.position.drawing = sourceView.position.drawing;
    view.position.pageList = sourceView.position.pageList;
    view.position.page = sourceView.Page();
    view.position.layer = sourceView.CurrentLayer();
    view.SetDrawFlags(sourceView.DrawFlags());
    SetViewDocument(view, view.position.page);
    ActivateView(view, 1);
    ForEachView(*doc, &SyncRulersOf, 1, 0);
    UpdateMenusAfterChange();
    window->SetPageIndex(source.PageIndex());
    UpdateWindowTitles(*window, title);
    ZoomFullPage(view, 0);
    UpdateScrollState(view, 1);
    UpdatePanelsForDocument(*window);
    view.RestoreTool(0);
    const int16_t tile = foundation::ReadSettingsInt(foundation::ProductSettings(), "Preferences",
                                                     "TileOrCascadeAddedViews", 1);
    if (HWND client = MdiClient()) SendMessage(client, tile ? WM_MDITILE : WM_MDICASCADE, 0, 0);
  }
  CheckSystemResources(snapshot);
  return window;
}

bool FindDrawingParts(document::CDrawing& drawing, DrawingParts& parts) {
  parts = DrawingParts{};
  for (const auto& part : drawing.Parts()) {
    if (!part) continue;
    if (part->Kind() == document::PARTKIND_PAGELIST) {
      auto* list = dynamic_cast<document::CPageListPart*>(part.get());
      if (!list) continue;
      const int16_t role = list->Role();
      if (role == document::PAGELIST_PAGES && !parts.pageList) {
        const int16_t current = std::max<int16_t>(list->CurrentPage(), 0);
        document::CPage* page = list->PageAt(uint32_t(current));
        if (!page) page = list->PageAt(0);
        document::CLayer* layer = nullptr;
        if (page) {
          layer = page->LayerAt(uint32_t(std::max<int16_t>(page->CurrentLayer(), 0)));
          if (!layer) layer = page->LayerAt(0);
        }
        if (page && layer) {
          parts.pageList = list;
          parts.page = page;
          parts.layer = layer;
        }
      } else if (role == document::PAGELIST_MASTER && !parts.masterPage) {
        parts.masterPage = list->PageAt(0);
      }
    } else if (part->Kind() == document::PARTKIND_THUMBNAILS && !parts.thumbnails) {
      parts.thumbnails = part.get();
    }
  }
  if (!parts.pageList) {
    Tell(MSG_NOT_A_DRAWING, drawing.FileName(), HELP_NOT_A_DRAWING, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!parts.masterPage) {
    if (document::CPageListPart* master = CreateMasterPageList(drawing))
      parts.masterPage = master->PageAt(0);
  }
  if (!parts.thumbnails) {
    std::unique_ptr<nativefile::CThumbnailPart> made =
        foundation::TryNew<nativefile::CThumbnailPart>();
    document::CDocumentPart* kept = made.get();
    if (made && drawing.AppendPart(std::move(made))) parts.thumbnails = kept;
  }
  return parts.page && parts.masterPage && parts.thumbnails;
}

document::CPageListPart* CreateMasterPageList(document::CDrawing& drawing) {
  document::CPageListPart* list = printing::CreateNewDrawingPageList(drawing, 1);
  if (list)
    (void)list->Props().StorePropertyNumber(document::PROP_PAGELIST_ROLE,
                                            document::PAGELIST_MASTER);
  return list;
}

// --- Titles -----------------------------------------------------------------------------

std::string GetWindowTextString(HWND window) {
  char text[256] = "";
  if (window) GetWindowText(window, text, sizeof text);
  std::string s = text;
  const size_t colon = s.rfind(':');
  if (colon != std::string::npos && colon > 1) s.resize(colon);
  return s;
}

std::string StripFileExtension(const std::string& pattern, const std::string& path) {
  std::string s = path;
  const size_t dot = s.rfind('.');
  const size_t slash = s.find_last_of("\\/");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.resize(dot);
  const size_t patternDot = pattern.rfind('.');
  if (patternDot != std::string::npos) {
    std::string extension = pattern.substr(patternDot);
    if (extension.find_first_of("*?;") == std::string::npos) s += extension;
  }
  return s;
}

void SetDocumentWindowTitle(CMDIChildFrame& window, int16_t index, const std::string& name) {
  std::string title = name.empty() ? GetWindowTextString(window.m_hWnd) : name;
  window.SetWindowNumber(index);
  CWindowDocument* doc = window.Document();
  if (doc && GetOpenViewCount(*doc) > 1) {
    const std::string format = LoadText(STR_VIEW_TITLE, "%[0]s:%[1]i");
    char text[300] = "";
    const int16_t number = int16_t(index + 1);
    foundation::FormatText(text, sizeof text, format.c_str(), title.c_str(), &number);
    title = text;
  }
  if (window.m_hWnd) SetWindowText(window.m_hWnd, title.c_str());
}

void UpdateWindowTitles(CMDIChildFrame& window, const std::string& name) {
  CWindowDocument* doc = window.Document();
  if (!doc) {
    SetDocumentWindowTitle(window, 0, name);
    return;
  }
  const std::string bare = name.empty() ? GetWindowTextString(window.m_hWnd) : name;
  const std::vector<CMDIChildFrame*> windows = doc->Windows();
  for (size_t i = 0; i < windows.size(); ++i) SetDocumentWindowTitle(*windows[i], int16_t(i), bare);
}

// --- Closing ----------------------------------------------------------------------------

int16_t QueryCloseDocumentWindow(CMDIChildFrame& window) {
  int16_t answer = 1;
  CWindowDocument* doc = window.Document();
  if (doc && doc->Modified() && GetOpenViewCount(*doc) == 1) {
    // An embedded start with its main window hidden asks nothing: the container decides.
    HWND main = framework::GetMainWindow();
    CInkstraApp* application = GetInkstraApp();
    const bool embedded = application && IsEmbeddedStart(application->m_lpCmdLine);
    if ((main && IsWindowVisible(main)) || !embedded) {
      const int16_t button = Tell(MSG_SAVE_CHANGES, GetWindowTextString(window.m_hWnd),
                                  HELP_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
      if (button == IDYES) {
        answer = nativefile::SaveDocument(*doc) ? 1 : 0;
      } else if (button == IDNO) {
        answer = 1;
      } else {
        answer = 0;
      }
    }
  }
  if (answer == 1) {
    CDrawView& view = window.View();
    if (framework::CToolBase* tool = view.SelectedTool(); tool && view.AttachedTool() == tool)
      tool->Detach();
    if (doc) MarkViewClosing(*doc);
  }
  return answer;
}

// --- Menus ------------------------------------------------------------------------------

std::vector<CMDIChildFrame*> DocumentWindowList() {
  std::vector<CMDIChildFrame*> list;
  if (CMainFrame* frame = GetMainFrame())
    for (CCloseParticipant* p : frame->DocumentWindows())
      if (auto* w = dynamic_cast<CMDIChildFrame*>(p)) list.push_back(w);
  return list;
}

CMDIChildFrame* ActiveDocumentWindow() {
  HWND client = MdiClient();
  if (!client) return nullptr;
  HWND active = HWND(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->m_hWnd == active) return w;
  return nullptr;
}

void UpdateDocumentMenuItems() {
  CMainFrame* frame = GetMainFrame();
  HWND main = framework::GetMainWindow();
  HMENU menu = main ? GetMenu(main) : 0;
  const bool any = !DocumentWindowList().empty();
  if (menu && frame) {
    for (uint16_t id : {278, 285, 279, 280, 282, 323}) {
      framework::CEventTarget* target = framework::FindEventTarget(id, 0, *frame);
      const bool on = target && target->HandleEvent(id, EVT_QUERY, nullptr, frame);
      EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    }
    for (uint16_t id : {0xFE00, 0xFE01, 0xFE02, 4104})
      EnableMenuItem(menu, id, MF_BYCOMMAND | (any ? MF_ENABLED : MF_GRAYED));
  }
  // The status bar's view controls: Page, In and Out only while a drawing is open.
  if (auto* bar = dynamic_cast<attrdialogs::CStatusBarPanel*>(StatusBar().Panel())) {
    bar->EnableViewControls(any);
    bar->ShowSnapPointButton();
  }
  if (!any) ShowZoomPercent();
}

// --- Resources --------------------------------------------------------------------------

uint8_t& LowResourcesSwitch() {
  return Kept().lowResources;
}

void SnapshotSystemResources(ResourceSnapshot& snapshot) {
  const int16_t user = int16_t(GetFreeSystemResources(2));
  const int16_t gdi = int16_t(GetFreeSystemResources(1));
  if (Kept().lowResources && user > 20 && gdi > 20) Kept().lowResources = 0;
  if (!Kept().lowResources) {
    snapshot.user = user;
    snapshot.gdi = gdi;
  }
}

bool ResourcesTooLow(const ResourceSnapshot& before, const ResourceSnapshot& now) {
  const int16_t was[2] = {before.user, before.gdi};
  const int16_t is[2] = {now.user, now.gdi};
  for (int i = 0; i < 2; ++i) {
    if (was[i] > 0 && double(was[i] - is[i]) / was[i] > 0.5) return true;
    if (is[i] < 20) return true;
  }
  return false;
}

void CheckSystemResources(const ResourceSnapshot& snapshot) {
  if (Kept().lowResources) return;
  const ResourceSnapshot now{int16_t(GetFreeSystemResources(2)),
                             int16_t(GetFreeSystemResources(1))};
  if (!ResourcesTooLow(snapshot, now)) return;
  const std::string text =
      LoadText(MSG_LOW_RESOURCES, "Windows system resources are getting too low.");
  const std::string caption = LoadText(MSG_LOW_RESOURCES_CAPTION, "Warning");
  if (now.user && now.gdi) {
    ShowQmMessageBox(text, caption, MB_OK | MB_ICONEXCLAMATION, kMessageTemplate);
  } else {
    if (CStartupSequence* startup = GetStartupSequence()) startup->CloseSplash();
    MessageBox(GetDesktopWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  Kept().lowResources = 1;
}

// --- The host ---------------------------------------------------------------------------

std::vector<document::CDrawDocument*> CAppDocumentHost::Documents() {
  std::vector<document::CDrawDocument*> docs;
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->Document() && std::find(docs.begin(), docs.end(), w->Document()) == docs.end())
      docs.push_back(w->Document());
  return docs;
}

document::CDrawDocument* CAppDocumentHost::ActiveDocument() {
  CMDIChildFrame* w = ActiveDocumentWindow();
  return w ? w->Document() : nullptr;
}

document::CDrawDocument* CAppDocumentHost::OpenDocumentWindow(
    std::unique_ptr<document::CDrawing> drawing) {
  if (!drawing) return nullptr;
  const std::string name = drawing->FileName();
  CMDIChildFrame* window = OpenDocumentWindowOn(name, std::move(drawing), true);
  return window ? window->Document() : nullptr;
}

void CAppDocumentHost::DocumentNamed(document::CDrawDocument& doc, const std::string& name) {
  if (auto* window = dynamic_cast<CWindowDocument*>(&doc))
    window->ClientDoc().NotifySavedAs(name.c_str());
  ServerDocumentNamed(doc, name);
}

void CAppDocumentHost::SaveRecentFiles(const std::vector<std::string>&) {
  dialogs::RebuildRecallMenu(framework::GetMainWindow());
}

bool CAppDocumentHost::UpdateContainer(document::CDrawDocument& doc, int16_t& updated) {
  return UpdateServerContainer(doc, updated);
}

void CAppDocumentHost::ActivateWindow(document::CDrawDocument& doc) {
  CMDIChildFrame* w = FirstWindowOf(doc);
  HWND client = MdiClient();
  if (w && client) SendMessage(client, WM_MDIACTIVATE, WPARAM(w->m_hWnd), 0);
}

void SetFileProgressDisplay(const FileProgressDisplay& display) {
  Kept().fileProgress = display;
}

void CAppDocumentHost::BeginProgress(int16_t operation, const std::string& name) {
  if (Kept().fileProgress.begin) Kept().fileProgress.begin(operation, name);
}

void CAppDocumentHost::ShowProgress(const std::string&, int16_t percent) {
  if (Kept().fileProgress.show) Kept().fileProgress.show(percent);
}

void CAppDocumentHost::HideProgress() {
  if (Kept().fileProgress.hide) Kept().fileProgress.hide();
}

void CAppDocumentHost::CloseWindow(document::CDrawDocument& doc) {
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->Document() == &doc) w->Close(0);
}

std::string CAppDocumentHost::WindowName(const document::CDrawDocument& doc) {
  CMDIChildFrame* w = FirstWindowOf(doc);
  return w ? GetWindowTextString(w->m_hWnd) : nativefile::CDocumentHost::WindowName(doc);
}

void CAppDocumentHost::SetWindowName(document::CDrawDocument& doc, const std::string& name) {
  if (CMDIChildFrame* w = FirstWindowOf(doc)) UpdateWindowTitles(*w, name);
}

void CAppDocumentHost::UpdateItemList(document::CDrawDocument& doc) {
  // The guides and the saved points go with the drawing.
  if (doc.Drawing())
    (void)nativefile::StoreViewMarks(*doc.Drawing(), doc.GuideMarks(), doc.SnapPointMarks());
}

void CAppDocumentHost::EndToolEdit(document::CDrawDocument& doc) {
  for (CMDIChildFrame* w : DocumentWindowList())
    if (w->Document() == &doc) w->View().RestoreTool(0);
}

int16_t CAppDocumentHost::RunSaveAsDialog(document::CDrawDocument& doc) {
  CSaveAsFileDialog* dialog = GetSaveAsFileDialog();
  if (!dialog) return 0;
  dialog->SetNamedSaveDocument(&doc);
  const int16_t saved =
      dialog->HandleEvent(kSaveAsCommandId, framework::EVT_EXECUTE, nullptr, nullptr);
  dialog->SetNamedSaveDocument(nullptr);
  return saved;
}

// --- The commands -----------------------------------------------------------------------

int16_t CNewCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  // A new drawing can always be made: its button and item are never greyed.
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  ++m_counter;
  const std::string pattern = LoadText(STR_UNTITLED, "Untitled%i");
  char title[121] = "";
  const int16_t number = int16_t(m_counter);
  foundation::FormatText(title, sizeof title, pattern.c_str(), &number);
  if (!OpenDocumentWindow(title, nullptr, true)) {
    --m_counter;
    return 0;
  }
  return 1;
}

int16_t CCloseCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code == EVT_QUERY) return DocumentWindowList().empty() ? 0 : 1;
  if (code != EVT_EXECUTE) return 0;
  if (m_all) {
    CMainFrame* frame = GetMainFrame();
    return frame && !frame->DocumentWindows().empty() ? CloseAllDocumentWindows(*frame) : 0;
  }
  CMDIChildFrame* w = ActiveDocumentWindow();
  if (!w) return 0;
  return SendMessage(w->m_hWnd, WM_CLOSE, 0, 0) == 0 ? 1 : 0;
}

}  // namespace app
