// The program's dialogs over the dialog library. A dialog object is a window
// object and, as its second base, an event router: opening a dialog is sending
// EVT_EXECUTE to its object, and the menu asks the same object with EVT_QUERY
// and EVT_QUERY_CHECKED whether the command is enabled and the dialog open.
// The objects live for the run; a window lives from the EVT_EXECUTE that opens
// it until the dialog ends.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "platform/classlib/wnd.h"

namespace dialogs {

class CQmDialog : public CWnd, public framework::CEventRouter {
 public:
  // templateId 0 takes the template from the low byte of the command id;
  // keepPlacement asks for the dialog's screen position to be kept across runs,
  // which no placement store serves yet.
  CQmDialog(uint16_t templateId, const framework::EventMapEntry* eventMap, int16_t keepPlacement);

  uint16_t GetTemplateId() const { return m_templateId; }
  // The window a run is owned by when the event names none; null by default.
  CWnd* Owner() const { return m_owner; }
  void SetOwner(CWnd* owner) { m_owner = owner; }
  // Set when the dialog was told to end.
  int16_t IsEnded() const { return m_ended; }

  // Marks the dialog ended and destroys its window.
  void Close(int16_t result) override;

  // The owner and the rectangle of a run (in the owner's client coordinates):
  // the active window and its window rectangle; without an active window no
  // owner, and the rectangle stays as it is.
  virtual CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window,
                                framework::CEventRouter* router, RECT* rect);

 protected:
  uint16_t m_templateId;
  CWnd* m_owner = nullptr;
  int16_t m_ended = 0;
};

// A dialog that runs modally when its command is executed.
class CQmModalDialog : public CQmDialog {
 public:
  // anchor: the high nibble of its low byte anchors the run horizontally to the
  // window of the event (0x10 its left, 0x20 its centre, 0x30 its right edge),
  // the low nibble vertically (1 top, 2 centre, 3 bottom). menuDialog runs the
  // dialog as a menu dialog.
  CQmModalDialog(uint16_t templateId, const framework::EventMapEntry* eventMap, uint16_t anchor,
                 int16_t menuDialog);

  // EVT_EXECUTE runs the dialog (0 when it is open already or could not be
  // made, else whether OnDialogEnded took its end); EVT_QUERY 1;
  // EVT_QUERY_CHECKED whether it is open; anything else 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The router's Close: ends the dialog with the result.
  void Close(int16_t result) override { EndDialog(result); }

  // The base placement, then the anchor: the event's window becomes the owner
  // and the rectangle collapses onto the anchored edges of its client area.
  CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window, framework::CEventRouter* router,
                        RECT* rect) override;

  // Runs the dialog and gives its end code, -1 when it could not be made. The
  // owner is the given one, else the dialog's owner; the rectangle the given
  // one, else the owner's client rectangle.
  int16_t DoModal(uint16_t id, CWnd* owner, const RECT* rect);
  // Marks the dialog ended and ends it through the dialog library.
  void EndDialog(int16_t result);
  // What an ended run answers; the default takes every end.
  virtual int16_t OnDialogEnded(int16_t result);

  uint16_t Anchor() const { return m_anchor; }
  int16_t IsMenuDialog() const { return m_menuDialog; }

 private:
  uint16_t m_anchor;
  int16_t m_menuDialog;
  // Where a menu dialog is laid out around its rectangle (the bottom left).
  uint16_t m_menuPlacement = 2;
};

}  // namespace dialogs
