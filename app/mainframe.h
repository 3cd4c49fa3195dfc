// The main frame: the program's one MDI frame window, built by the dialog
// library from template 1 on the desktop. It is an event router (its second
// base, the start-up interface): commands, accelerators and notifications of
// the template's controls are looked up in the frame's event map. It keeps the
// open document windows, answers the frame-level messages of the system, and
// runs the close protocol: every document window and the frame's CanClose
// must agree before anything is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/commandpanel.h"
#include "dialogs/controlmembers.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "platform/classlib/mdiframe.h"

namespace app {

class CDisplayedView;

// The start-up interface the frame carries: the frame's event router, whose
// target runs the start-up steps once the main window exists. It has no map
// of its own; the frame hands it the frame's.
class CStartupSequence : public framework::CEventRouter {
 public:
  explicit CStartupSequence(framework::CEventTarget* steps,
                            const framework::EventMapEntry* eventMap = nullptr);
  ~CStartupSequence() override;

  // The herald, for a start that is not embedded; nothing by default.
  virtual void ShowSplashUnlessEmbedded() {}
  virtual void CloseSplash() {}

  framework::CEventTarget* StepsTarget() const { return m_steps; }

 private:
  framework::CEventTarget* m_steps;
};

// The start-up interface of the program, null while no frame exists.
CStartupSequence* GetStartupSequence();

// A document window as the close protocol asks it. The document windows derive
// from it.
class CCloseParticipant {
 public:
  virtual ~CCloseParticipant() = default;
  // Whether the window may close; nonzero agrees.
  virtual int16_t QueryClose() = 0;
  // A close the window took part in was refused.
  virtual int16_t CloseRefused() { return 1; }
  virtual HWND CloseWindowHandle() const = 0;
  // Destroys the window once every window agreed to close; 1 when it had one.
  virtual int16_t DestroyCloseWindow();
  // The window's view as the Display menu and the view settings change it;
  // none by default.
  virtual CDisplayedView* DisplayedView() { return nullptr; }
};

// What any template-built MDI frame of the program needs.
class CAppFrameBase : public CMDIFrameWnd, public CStartupSequence {
 public:
  CAppFrameBase(uint16_t templateId, framework::CEventTarget* steps,
                const framework::EventMapEntry* eventMap);
  ~CAppFrameBase() override;

  // CreateMainWindow: EVT_EXECUTE makes the window from the frame's template
  // and hands the event to the start-up steps; every other code answers 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The frame's map, the frame's router lookups and the map's default target.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // A close was refused; 1 by default.
  virtual int16_t CloseRefused() { return 1; }
  // Whether the program may close; 1 by default.
  virtual int16_t CanClose() { return 1; }

  uint16_t TemplateId() const { return m_templateId; }
  // The open document windows, in the order they were opened.
  std::vector<CCloseParticipant*>& DocumentWindows() { return m_documents; }

  // Steps 1, 2 and 4 of the close protocol: 1 when every document window and
  // CanClose agreed, else 0 after the refusal was told. Nothing is destroyed.
  int16_t AskToClose();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The frame is a global object: nothing to free when its window goes.
  void PostNcDestroy() override {}

  uint16_t m_templateId;
  std::vector<CCloseParticipant*> m_documents;
};

// File > Close All: every document window is asked in list order until one refuses. When all
// agree each is destroyed and the answer is 1; otherwise the windows from the first up to and
// including the one that refused hear of the refusal, nothing is destroyed and the answer is 0.
int16_t CloseAllDocumentWindows(CAppFrameBase& frame);

// WM_ERASEBKGND of a window whose class has no brush and whose children leave parts of it
// bare (the main frame between its bars, a document window beside its rulers and scroll
// bars): what its visible children do not cover (a child that lets the pointer through
// lies on it) is filled with the button face colour, so
// that nothing a closed menu or dialog left there stays on the screen. Answers 1.
LRESULT EraseAroundChildren(HWND window, HDC dc);

// A click in the frame while a combo box (or the edit field of one) has the focus closes the
// combo box's list first, so that the click is not taken by the open list.
void CloseFocusedComboList();

// The floating pop-ups owned by the frame (the toolbox, the floating palettes) are enabled or
// disabled with it; top-level windows of other owners are left alone.
void EnablePopupsWithFrame(HWND frame, BOOL enable);

// The main frame: the one global frame of the program.
class CMainFrame : public CAppFrameBase {
 public:
  CMainFrame(framework::CEventTarget* steps, const framework::EventMapEntry* eventMap);
  ~CMainFrame() override;

  int16_t CanClose() override;
  // The shut-down: the placement and the profile, once however often it is
  // reached (the end of the session and WM_DESTROY both come here).
  void Close(int16_t result) override;
  void ShowSplashUnlessEmbedded() override;
  void CloseSplash() override;

  int16_t SessionEnding() const { return m_sessionEnding; }
  uint16_t AcceleratorTableId() const { return m_acceleratorTableId; }
  void SetAcceleratorTableId(uint16_t id) { m_acceleratorTableId = id; }
  dialogs::CQmOwnerDrawControl& Pane(int index) { return m_panes[index]; }
  foundation::CStateListener& ControlStateListener() { return m_controlListener; }
  bool ShutDownDone() const { return m_shutDown; }
  // The toolbox's panel of command panes, null before the window exists.
  dialogs::CCommandPanel* CommandPanel() const { return m_panel.get(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class CControlListener : public foundation::CStateListener {
   public:
    void OnChange(foundation::CStateContext* context) override;
  };
  CControlListener m_controlListener;
  int16_t m_sessionEnding = 0;
  std::unique_ptr<dialogs::CCommandPanel> m_panel;
  uint16_t m_acceleratorTableId = 0;
  dialogs::CQmOwnerDrawControl m_panes[2];
  bool m_shutDown = false;
};

// Files dropped on the frame: the frame restored when iconic, each file opened in order
// (OpenFileByName), the drop block freed; 1.
int16_t OnDropFiles(HWND frame, HDROP drop);

// The main frame, null before CreateMainWindow made its window.
CMainFrame* GetMainFrame();
void SetMainFrame(CMainFrame* frame);

// The print queue's question at close: true when nothing prints or the user cancels the jobs.
bool AskPrintQueue();
// The question asked at close (the print queue's of app/upcalls.h): true when the close may go
// on.
bool QueryCancelPrintJobs();
// The frame windows hand the clipboard's messages (WM_CHANGECBCHAIN, WM_DRAWCLIPBOARD,
// WM_DESTROYCLIPBOARD, WM_RENDERFORMAT, WM_RENDERALLFORMATS) to the clipboard object (nothing
// while there is none); true for those messages, which need nothing more.
bool ForwardClipboardMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The window placement kept in section 110 of the profile.
inline constexpr uint16_t kPlacementSection = 110;
// Shows the main window by the start rules: hidden for show command 0,
// minimised with Shift held or a minimising show command, else the kept
// rectangle (key 1001 = 1) or maximised.
void ShowMainWindowByPlacement(HWND frame, int showCommand);
// Writes the frame's show state and rectangle into section 110.
void StoreMainWindowPlacement(HWND frame);

}  // namespace app
