// Edit Bitmap (the bitmap ribbon's button 322): the selected image goes to the outside image
// editor; the windows' pages are where the edited image comes back to.
#pragma once

#include "framework/eventtarget.h"
#include "ole/upcalls.h"

namespace ole {

class CEditImageCommand : public framework::CEventTarget {
 public:
  // Always enabled; a run still in progress is not started again.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  bool m_running = false;
};

// Binds the command.
void InstallImageEditorCommand();
void RemoveImageEditorCommand();
// What the image items ask of the program's windows: the document windows' drawings and pages,
// and their repaint.
void AddImageEditorCalls(OleUpcalls& calls);

}  // namespace ole
