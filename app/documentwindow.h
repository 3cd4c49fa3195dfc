// The document windows: every drawing the editor shows lives in an MDI child of the main
// frame whose content the dialog library lays out from template 10, with one drawing view
// at its centre, its rulers, scroll bars and the Pages and Layers buttons. A document owns
// the drawing and its undo history; it may be shown in several windows at once (Add View),
// each with its own view, page, zoom and tool. At most nine windows are open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/mainframe.h"
#include "app/olesite.h"
#include "app/viewrulers.h"
#include "dialogs/qmwnd.h"
#include "document/drawdocument.h"
#include "framework/eventmap.h"
#include "framework/eventtarget.h"
#include "nativefile/savedocument.h"
#include "platform/classlib/mdiframe.h"

namespace app {

class CMDIChildFrame;

// The template of every document window, its items and the limit of open windows.
inline constexpr uint16_t kDocumentTemplate = 10;
inline constexpr size_t kMaxDocumentWindows = 9;
enum : uint16_t {
  DOCITEM_VIEW = 0,
  DOCITEM_ORIGIN_BUTTON = 1,
  DOCITEM_HRULER = 2,
  DOCITEM_VRULER = 3,
  DOCITEM_PANE = 4,
  DOCITEM_SORTER_PANE = 5,
  DOCITEM_SORTER = 11,
  DOCITEM_VSCROLL = 265,
  DOCITEM_HSCROLL = 266,
  DOCITEM_LAYERS = 281,
  DOCITEM_PAGES = 284,
};

// The messages of the document windows.
enum : uint16_t {
  MSG_TOO_MANY_DOCUMENTS = 28707,
  MSG_UNREADABLE_FILE = 28695,
  MSG_NOT_A_DRAWING = 28709,
  MSG_SAVE_CHANGES = 28692,
  MSG_UPDATE_CONTAINER = 28693,
  MSG_LOW_RESOURCES = 25089,
  MSG_LOW_RESOURCES_CAPTION = 25090,
  STR_VIEW_TITLE = 140,  // "%[0]s:%[1]i"
  STR_MASTER_PAGE = 119,
  STR_UNTITLED = 52,  // "Untitled%i"
};

// The document of one or more document windows: the drawing and its undo history, and the
// windows that show it with their views, in the order they were linked.
class CWindowDocument : public document::CDrawDocument {
 public:
  explicit CWindowDocument(std::unique_ptr<document::CDrawing> drawing = nullptr);
  ~CWindowDocument() override;

  // The base's activation, then the snaps per unit of the document's axes.
  void OnActivate(int16_t flag) override;

  const std::vector<CDrawView*>& Views() const { return m_views; }
  const std::vector<CMDIChildFrame*>& Windows() const { return m_windows; }
  int16_t ClosingViews() const { return m_closing; }
  void SetClosingViews(int16_t count) { m_closing = count; }
  int16_t ReadOnly() const { return m_readOnly; }
  void SetReadOnly(int16_t on) { m_readOnly = on; }
  int16_t Busy() const { return m_busy; }
  void SetBusy(int16_t on) { m_busy = on; }
  // The drawing's OLE client document, shared by its windows.
  ole::CDrawClientDoc& ClientDoc() { return *m_clientDoc; }

 private:
  friend void LinkViewToDocument(CWindowDocument&, CMDIChildFrame&, CDrawView&);
  friend int16_t UnlinkViewFromDocument(CWindowDocument&, CDrawView&);
  std::vector<CDrawView*> m_views;
  std::vector<CMDIChildFrame*> m_windows;
  std::unique_ptr<ole::CDrawClientDoc> m_clientDoc;
  int16_t m_closing = 0;
  int16_t m_readOnly = 0;
  int16_t m_busy = 0;
};

// The snaps per unit the tools snap to, from the document's properties 202 and 203, else
// the profile's entries, else the subdivisions of the rulers' units; whether they changed.
bool UpdateSnapsPerUnit(const CWindowDocument& doc);
// The floating palette opened or closed as key 1032 of section 104 says (opened when the
// key is missing; never opened over a minimized main window).
void ShowFloatingPaletteAsStored(nativefile::CProfileDocument& profile);
// After a window was opened or added: the floating palette as the profile stores it, the
// View menu's settings of the profile for the window, and the document's ruler and snap
// settings (the active view redrawn when they changed).
void UpdatePanelsForDocument(CMDIChildFrame& window);

// The views of a document: linked with their window, unlinked (1 when none is left), counted
// open (the views less those whose windows agreed to close).
void LinkViewToDocument(CWindowDocument& doc, CMDIChildFrame& window, CDrawView& view);
int16_t UnlinkViewFromDocument(CWindowDocument& doc, CDrawView& view);
void MarkViewClosing(CWindowDocument& doc);
int16_t GetOpenViewCount(const CWindowDocument& doc);
// Calls the function for each window of the document with its index from 0, until it answers
// 0; nothing while the document is busy with such a walk already.
using ViewWindowFn = int16_t (*)(CMDIChildFrame& window, int16_t index, intptr_t a, intptr_t b);
void ForEachView(CWindowDocument& doc, ViewWindowFn fn, intptr_t a, intptr_t b);

// The window of the Pages and Layers buttons and the scroll bars: a wrapper that is an event
// target of the window's map.
class CControlWrapper : public dialogs::CQmWnd, public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 0; }
};

// The Pages and Layers buttons: their clicks open the Pages and Layers dialogs.
class CPageLayerButton : public CControlWrapper {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The slide sorter's area of a document window (pane 5): the window it paints through. Its
// messages go to the slide show through the sorter calls of app/upcalls.h; without a slide
// show, the area shows its background.
class CSlideSorterWindow : public dialogs::CQmWnd {
 public:
  void SetFrame(CMDIChildFrame* frame) { m_frame = frame; }
  CMDIChildFrame* Frame() const { return m_frame; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMDIChildFrame* m_frame = nullptr;
};

// Whether the window shows its page sorter in place of its view.
bool IsSorterShown(const CMDIChildFrame& window);
// The page sorter's selection of the window, one '1' or '0' per page (flag 1: the selected
// pages); false, out empty, while the window shows no sorter.
bool GetSorterSelection(std::string& out, int16_t flag, CMDIChildFrame& window);
// After a page of the window's drawing changed: the slide show data told and the sorter drawn
// again.
void UpdateSlideParts(CMDIChildFrame& window, int16_t page);

// The Edit menu's commands of a document window (group 2) go to the view's current tool.
class CEditCommandTarget : public framework::CEventTarget {
 public:
  explicit CEditCommandTarget(CMDIChildFrame& window) : m_window(window) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  CMDIChildFrame& m_window;
};

// The rulers of a document window: a double click puts the ruler origin back at the page's
// corner (ResetRulerOrigin).
class CRulerOriginTarget : public framework::CEventTarget {
 public:
  explicit CRulerOriginTarget(CMDIChildFrame& window) : m_window(window) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  CMDIChildFrame& m_window;
};

// The ruler origin of every view of the window's drawing back at (0, 0), their rulers brought
// up to date and the views drawn again; 0 (nothing changed) when the view shows no page.
int16_t ResetRulerOrigin(CMDIChildFrame& window);

class CMDIChildFrame : public CMDIChildWnd,
                       public framework::CEventRouter,
                       public CCloseParticipant {
 public:
  CMDIChildFrame();
  ~CMDIChildFrame() override;

  // The close protocol: the close query, the refused close.
  int16_t QueryClose() override;
  int16_t CloseRefused() override;
  HWND CloseWindowHandle() const override { return m_hWnd; }
  // Through the MDI client, as the router's Close.
  int16_t DestroyCloseWindow() override;
  CDisplayedView* DisplayedView() override { return &m_view; }
  // The router's Close destroys the window.
  void Close(int16_t result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CDrawView& View() { return m_view; }
  CDocumentOleSite& OleSite() { return m_oleSite; }
  CViewRuler& HorizontalRulerObject() { return m_hRuler; }
  CViewRuler& VerticalRulerObject() { return m_vRuler; }
  CSlideSorterWindow& Sorter() { return m_sorter; }
  CWindowDocument* Document() const { return m_document; }
  void SetDocument(CWindowDocument* doc) { m_document = doc; }
  int16_t PageIndex() const { return m_pageIndex; }
  void SetPageIndex(int16_t index) { m_pageIndex = index; }
  int16_t WindowNumber() const { return m_windowNumber; }
  void SetWindowNumber(int16_t n) { m_windowNumber = n; }
  int16_t FirstWindow() const { return m_firstWindow; }
  void SetFirstWindow(int16_t on) { m_firstWindow = on; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The class library deletes the object once its window is gone.
  void PostNcDestroy() override;

 private:
  int16_t m_pageIndex = -9999;
  int16_t m_windowNumber = 0;
  framework::EventMapEntry m_map[10];
  CEditCommandTarget m_editTarget;
  CRulerOriginTarget m_rulerTarget{*this};
  CPageLayerButton m_pagesButton;
  CPageLayerButton m_layersButton;
  CControlWrapper m_vScroll;
  CControlWrapper m_hScroll;
  CSlideSorterWindow m_sorter;
  CDrawView m_view;
  CDocumentOleSite m_oleSite{*this};
  CViewRuler m_hRuler{m_view, false};
  CViewRuler m_vRuler{m_view, true};
  CWindowDocument* m_document = nullptr;
  int16_t m_firstWindow = 1;
  bool m_destroyed = false;
};

// Opens a document window: on the file at path, or on a new untitled drawing without one;
// the window, or null after the message that says why. The name is the title.
CMDIChildFrame* OpenDocumentWindow(const std::string& name, const char* path, bool focus);
// The window on a drawing that was read (the file layer's open); null, the drawing freed,
// when it cannot be made.
CMDIChildFrame* OpenDocumentWindowOn(const std::string& name,
                                     std::unique_ptr<document::CDrawing> drawing, bool focus);
// Another window on the source window's document.
CMDIChildFrame* AddViewWindow(CMDIChildFrame& source);
// The child window of a constructed frame with the template laid out inside; whether the
// window exists.
bool CreateChildWindow(CMDIChildFrame& window, uint16_t templateId, const std::string& title);

// Titles: every window of the document; one window with its index.
void UpdateWindowTitles(CMDIChildFrame& window, const std::string& name);
void SetDocumentWindowTitle(CMDIChildFrame& window, int16_t index, const std::string& name);
// The window's text cut before a view number (a last ':' after the second character).
std::string GetWindowTextString(HWND window);
// The path without its extension, with the pattern's extension.
std::string StripFileExtension(const std::string& pattern, const std::string& path);

int16_t QueryCloseDocumentWindow(CMDIChildFrame& window);

// The drawing's pages: its page list of role 1 with the current page and layer, the master
// page (a list made when there is none) and the thumbnail part (an empty one added). false
// after message 28709 when there are no pages.
struct DrawingParts {
  document::CPageListPart* pageList = nullptr;
  document::CPage* page = nullptr;
  document::CLayer* layer = nullptr;
  document::CPage* masterPage = nullptr;
  document::CDocumentPart* thumbnails = nullptr;
};
bool FindDrawingParts(document::CDrawing& drawing, DrawingParts& parts);
document::CPageListPart* CreateMasterPageList(document::CDrawing& drawing);

// The menu items and the View ribbon that follow the number of windows.
void UpdateDocumentMenuItems();
// The document windows in the order they were opened.
std::vector<CMDIChildFrame*> DocumentWindowList();
CMDIChildFrame* ActiveDocumentWindow();

// The resource monitor around the opening of a window: the free USER and GDI percentages,
// and the one-time warning when they fell by more than half or below 20.
struct ResourceSnapshot {
  int16_t user = 0;
  int16_t gdi = 0;
};
void SnapshotSystemResources(ResourceSnapshot& snapshot);
void CheckSystemResources(const ResourceSnapshot& snapshot);
// Whether either value fell by more than half of its snapshot or lies below 20.
bool ResourcesTooLow(const ResourceSnapshot& before, const ResourceSnapshot& now);
// The low-resources switch (0xFF at start: set until resources were seen above 20).
uint8_t& LowResourcesSwitch();

// Where the progress of reading and writing drawing files shows (printing's windows install
// the File Status panel); nothing is shown by default. Null members show nothing.
struct FileProgressDisplay {
  void (*begin)(int16_t operation, const std::string& name) = nullptr;
  void (*show)(int16_t percent) = nullptr;
  void (*hide)() = nullptr;
};
void SetFileProgressDisplay(const FileProgressDisplay& display);

// The host through which saving and opening reach the document windows.
class CAppDocumentHost : public nativefile::CDocumentHost {
 public:
  void BeginProgress(int16_t operation, const std::string& name) override;
  void ShowProgress(const std::string& name, int16_t percent) override;
  void HideProgress() override;
  std::vector<document::CDrawDocument*> Documents() override;
  document::CDrawDocument* ActiveDocument() override;
  document::CDrawDocument* OpenDocumentWindow(std::unique_ptr<document::CDrawing> drawing) override;
  bool UpdateContainer(document::CDrawDocument& doc, int16_t& updated) override;
  void ActivateWindow(document::CDrawDocument& doc) override;
  void CloseWindow(document::CDrawDocument& doc) override;
  std::string WindowName(const document::CDrawDocument& doc) override;
  void SetWindowName(document::CDrawDocument& doc, const std::string& name) override;
  void EndToolEdit(document::CDrawDocument& doc) override;
  // The document's guides and saved points into its drawing's settings part.
  void UpdateItemList(document::CDrawDocument& doc) override;
  // The Save As dialog with the document as its named save window.
  int16_t RunSaveAsDialog(document::CDrawDocument& doc) override;
  // The drawing's OLE items follow its name.
  void DocumentNamed(document::CDrawDocument& doc, const std::string& name) override;
  // The File menu's Recall popup follows the list.
  void SaveRecentFiles(const std::vector<std::string>& list) override;
};

// File > New: "Untitled%i" with the next number, given back when no window could be made.
class CNewCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  uint16_t Counter() const { return m_counter; }

 private:
  uint16_t m_counter = 0;
};

// File > Close (the active window's close) and Close All (every window's, in order).
class CCloseCommand : public framework::CEventTarget {
 public:
  explicit CCloseCommand(bool all) : m_all(all) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  bool m_all;
};

}  // namespace app
