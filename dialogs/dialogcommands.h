// The two shared command objects that dialogs put into their own maps: the
// Help button (id 8) and OK and Cancel (ids 1 and 2). The program builds one of
// each among its global objects and hands them to the dialog framework, where
// the dialogs' constructors find them.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"

namespace dialogs {

// OK and Cancel of the dialogs: executing one closes the sending dialog with
// the id as its result.
class CEndDialogCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Help button of the dialogs: opens the help topic of the dialog that
// holds the button.
class CHelpButtonCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The program's objects, null while they are not built.
CHelpButtonCommand* GetHelpButtonCommand();
CEndDialogCommand* GetEndDialogCommand();
void SetDialogCommands(CHelpButtonCommand* help, CEndDialogCommand* end);

}  // namespace dialogs
