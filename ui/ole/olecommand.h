// The object commands of the Edit menu: Links... (287), Insert Object... (288), Cancel
// Link... (289), Object (290) with the verbs of the selected object (2304 to 2559), on the
// active document window's drawing.
#pragma once

#include <cstdint>
#include <string>

#include "app/upcalls.h"
#include "framework/eventtarget.h"
#include "ole/drawoleitem.h"
#include "ole/upcalls.h"
#include "ui/ole/insertobject.h"
#include "win/windows.h"

namespace ole {

enum : uint16_t {
  CMD_OLE_LINKS = 287,
  CMD_OLE_INSERT_OBJECT = 288,
  CMD_OLE_CANCEL_LINK = 289,
  CMD_OLE_OBJECT = 290,
  CMD_OLE_FIRST_VERB = 2304,
  CMD_OLE_LAST_VERB = 2559,
};

class COleCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  CInsertObjectDialog& InsertDialog() { return m_insert; }

 private:
  int16_t InsertObject(HWND window, CDrawClientDoc& doc);

  CInsertObjectDialog m_insert;
};

// The verb menu of the item at the position of the popup: "Object" grayed without an item
// (or one without link data); a class with one verb a command "verb description Object",
// with none or only Edit "description Object", with two or more a popup "description
// Object" of the verbs from firstId on.
void BuildObjectVerbMenu(CDrawOleItem* item, HMENU popup, UINT position, UINT firstId);
// The Edit menu of the bar (the second entry, or the third while a maximised document
// window puts its system menu first) and its popup of the object commands; 0 when missing.
HMENU FindEditMenu(HMENU bar);
HMENU FindObjectMenu(HMENU bar);
// Freezes every selected link of the document under a name of its own; the last result
// (the first failure stops).
int16_t CancelSelectedLinks(CDrawClientDoc& doc);

// Binds the command object to the program's command map (and takes it away).
void InstallOleCommands();
void RemoveOleCommands();
// Paste Special, its format dialog and the link update of an opened drawing, which app asks
// through its calls up; the document windows the image items update, which ole asks.
void AddOleCommandCalls(app::AppUpcalls& appCalls, OleUpcalls& oleCalls);
COleCommand* GetOleCommand();

}  // namespace ole
