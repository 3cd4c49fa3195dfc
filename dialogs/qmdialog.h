// The program's dialogs over the dialog library. A dialog object is a window
// object and, as its second base, an event router: opening a dialog is sending
// EVT_EXECUTE to its object, and the menu asks the same object with EVT_QUERY
// and EVT_QUERY_CHECKED whether the command is enabled and the dialog open.
// The objects live for the run; a window lives from the EVT_EXECUTE that opens
// it until the dialog ends or is closed. Dialogs have no dialog procedure:
// every message of the window the library builds reaches the object, and
// WM_COMMAND of any control, menu or accelerator becomes an event of the
// dialog's map (OK and Cancel too, which are entries like any other).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/qmwnd.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"

namespace dialogs {

class CCaptionButton;

// Placement states of a dialog.
enum : uint8_t {
  PLACEMENT_NONE = 0,   // the dialog does not keep its screen position
  PLACEMENT_KEEP = 1,   // it keeps it
  PLACEMENT_FOUND = 2,  // a kept position was found for the present run
};

// The message shown when the library cannot make a dialog, and its template.
inline constexpr uint16_t kDialogFailedString = 25088;
inline constexpr uint16_t kMessageBoxTemplate = 16391;
inline constexpr uint16_t kDialogFailedStyle = 0x30;
// Shows string 25088 in the message-box template 16391 with style 0x30.
void ShowDialogCreationFailed();
// A kept dialog position (screen coordinates, the dialog's window rectangle) brought wholly
// onto the desktop as far as it fits, its size kept.
void BringKeptPlacementOnDesktop(RECT& rect);

class CQmDialog : public CQmWnd, public framework::CEventRouter {
 public:
  // templateId 0 takes the template from the low byte of the command id;
  // keepPlacement asks for the dialog's screen position to be kept across runs.
  CQmDialog(uint16_t templateId, const framework::EventMapEntry* eventMap, int16_t keepPlacement);
  ~CQmDialog() override;

  uint16_t GetTemplateId() const { return m_templateId; }
  // The template a command runs: the dialog's own, else the command's low byte.
  uint16_t TemplateFor(uint16_t commandId) const;
  uint16_t ContainerId() const { return m_containerId; }
  int16_t IsMenuDialog() const { return m_menuDialog; }
  // Where a menu dialog is laid out around its rectangle (QMMENUDIALOG's flags).
  uint16_t MenuPlacement() const { return m_menuPlacement; }
  void SetMenuPlacement(uint16_t flags) { m_menuPlacement = flags; }
  // The window a run is owned by when the event names none; null by default.
  CWnd* Owner() const { return m_owner; }
  void SetOwner(CWnd* owner) { m_owner = owner; }
  uint8_t PlacementState() const { return m_placement; }
  // Set when the dialog was told to end; cleared when its window is set up.
  int16_t IsEnded() const { return m_ended; }

  // The caption buttons, the one pressed (-1 for none) and whether the mouse
  // is inside it.
  std::vector<CCaptionButton*>& CaptionButtons() { return m_captionButtons; }
  int16_t PressedCaptionButton() const { return m_pressedButton; }
  int16_t PressedLook() const { return m_pressedLook; }
  void SetPressedCaptionButtonIndex(int16_t index) { m_pressedButton = index; }
  void SetPressedLook(int16_t pressed) { m_pressedLook = pressed; }

  // The router's Close: marks the dialog ended and destroys its window.
  void Close(int16_t result) override;

  // The owner and the rectangle of a run (in the owner's client coordinates):
  // the active window, with the position kept for the template when there is
  // one, else the owner's window rectangle. Without an active window there is
  // no owner, and a kept rectangle stays in screen coordinates.
  virtual CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window,
                                framework::CEventRouter* router, RECT* rect);
  // A pane that has its window is executed again, so that it can take up the
  // current state. Nothing by default.
  virtual void OnReactivate() {}

  // The router's OnInitDialog and Close of dialogs that follow the active view:
  // the dialog's listener joins the active-view context and is told at once;
  // at the end it leaves before the dialog closes.
  int16_t StartListening(HWND focus);
  void StopListeningAndClose(int16_t result);
  // The listener that StartListening puts on the active-view context; none by
  // default.
  virtual foundation::CStateListener* Listener() { return nullptr; }
  // WM_DESTROY, also of a window its owner's end destroys without a Close: the
  // dialog leaves the contexts it listens to (the default: the active-view
  // context of StartListening), before its handlers are detached.
  virtual void StopListeningOnDestroy();

  // An event in the name of the dialog's child with that id, found in the map;
  // 1 when a target took it.
  int16_t DispatchPanelControlEvent(uint16_t id, uint16_t code);
  // WM_DESTROY: the window's screen rectangle goes to the placement store
  // when the dialog keeps its position.
  void SaveDialogPlacement();

 protected:
  // Draws every caption button, not pressed, in the window's context.
  void DrawCaptionButtons();
  // The dialog's messages (its map over CQmWnd's).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // While the dialog is ended, commands are swallowed; otherwise every command
  // is an event of the dialog's map.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  uint16_t m_templateId;
  uint16_t m_containerId = 0;
  int16_t m_menuDialog = 0;
  uint16_t m_menuPlacement = 2;
  CWnd* m_owner = nullptr;
  uint8_t m_placement;
  int16_t m_ended = 0;

 private:
  std::vector<CCaptionButton*> m_captionButtons;
  int16_t m_pressedButton = -1;
  int16_t m_pressedLook = 0;
};

// A dialog that runs modally when its command is executed.
class CQmModalDialog : public CQmDialog {
 public:
  // anchor: the high nibble of its low byte anchors the run horizontally to the
  // window of the event (0x10 its left, 0x20 its centre, 0x30 its right edge),
  // the low nibble vertically (1 top, 2 centre, 3 bottom). menuDialog runs the
  // dialog as a menu dialog, which never keeps its position.
  CQmModalDialog(uint16_t templateId, const framework::EventMapEntry* eventMap, uint16_t anchor,
                 int16_t menuDialog);

  // EVT_EXECUTE runs the dialog (0 when it is open already or could not be
  // made, else whether OnDialogEnded took its end); EVT_QUERY 1;
  // EVT_QUERY_CHECKED whether it is open; anything else 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The router's Close: ends the dialog with the result.
  void Close(int16_t result) override { EndDialog(result); }

  // The base placement (a kept position is looked for anew on every run),
  // then the anchor: unless a kept position was found, the event's window
  // becomes the owner and the rectangle collapses onto the anchored edges of
  // its client area.
  CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window, framework::CEventRouter* router,
                        RECT* rect) override;
  // What an ended run answers; the default takes every end.
  virtual int16_t OnDialogEnded(int16_t result);

  // Runs the dialog and gives its end code, -1 when it could not be made (then
  // the failure is shown). The owner is the given one, else the dialog's
  // owner, else the main window; the rectangle the given one, else the owner's
  // client rectangle. The nearest pop-up from the owner up takes no input while
  // the dialog runs, and the focus comes back afterwards.
  int16_t DoModal(uint16_t id, CWnd* owner, const RECT* rect);
  // Marks the dialog ended and ends its run through the dialog library.
  void EndDialog(int16_t result);

  uint16_t Anchor() const { return m_anchor; }

 private:
  uint16_t m_anchor;
};

// A palette or panel that opens on the desktop on its command and closes on the
// next one.
class CQmModelessDialog : public CQmDialog {
 public:
  CQmModelessDialog(uint16_t templateId, const framework::EventMapEntry* eventMap);

  // EVT_EXECUTE opens the dialog (1 when its window was made and bound), or,
  // when it is open, sends id 2 through its own map (whose Cancel entry closes
  // it) and gives that answer; EVT_QUERY 1; EVT_QUERY_CHECKED whether it is
  // open; anything else 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Tab, arrows and mnemonics of the application's loop go to the dialog.
  BOOL PreTranslateMessage(MSG* msg) override;
  // WM_ACTIVATE; nothing by default.
  virtual void OnActivate(uint16_t state, HWND other, int16_t minimized);

 protected:
  // The base placement, with the top moved down by a third of the height
  // unless a kept position was found: the dialog opens in the lower two thirds
  // of its owner.
  CWnd* GetOwnerAndLowerRect(uint16_t id, uint16_t code, CWnd* window,
                             framework::CEventRouter* router, RECT* rect);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Makes and binds the window; a dialog that lies wholly outside the desktop
  // is moved back onto its edge. Without a kept position it opens centred in
  // the rectangle of its run (over its owner), before it is first shown.
  int16_t Open(uint16_t id, uint16_t code, CWnd* control, framework::CEventRouter* sender);

  // The screen rectangle to centre the window in while it is made; empty when
  // a kept position places it.
  RECT m_centreIn{0, 0, 0, 0};
};

// A pane of the main window: the template made as a sub-dialog in a container
// item of the main window's template. It keeps no screen position.
class CQmPaneDialog : public CQmDialog {
 public:
  // containerId 0 takes the container from the low byte of the command id.
  CQmPaneDialog(uint16_t templateId, uint16_t containerId,
                const framework::EventMapEntry* eventMap);

  // EVT_EXECUTE makes the pane (1 when its window was made and bound), or calls
  // OnReactivate when it exists (1); every other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The event of a ribbon that its command shows and hides: EVT_EXECUTE closes the ribbon when
  // its window exists (1), else makes it as HandleEvent does (1 when its window was made);
  // every other code 0.
  int16_t RibbonHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                            framework::CEventRouter* sender);
};

// A modeless dialog that needs an open drawing: while no view is active it
// answers 0 to everything, so that it is disabled and cannot open.
class CViewEventRouter : public CQmModelessDialog {
 public:
  using CQmModelessDialog::CQmModelessDialog;

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace dialogs
