// The commands of File > Print: Current Page (297), Selection (300) and View (302), which
// print in the foreground on the target printer, the Print View tool that View makes the
// view's tool (a dragged rectangle is printed), and the objects of Document... (296),
// Multiple... (301) and Target Printer... (299).
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/frametool.h"

namespace printing {

enum : uint16_t {
  kPrintCurrentPageCommand = 297,
  kPrintSelectionCommand = 300,
  kPrintViewCommand = 302,
};
inline constexpr uint16_t kPrintViewMode = 5674;
inline constexpr uint16_t kPrintViewCursor = 1057;

// The print commands' object. EVT_QUERY: a drawing window is active (for Selection: the
// selection holds a symbol) and a printer is set. EVT_EXECUTE with a printer set: without a
// connection message 28744 (0); else Current Page and Selection print their job (1), View
// makes the Print View tool the view's tool (0). Without a printer nothing happens.
class CPrintCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Print View tool: a rectangle dragged in the view is printed, enlarged or reduced to the
// paper; Esc during the drag prints nothing. Afterwards the view has its previous tool again.
class CPrintViewTool : public tools::CFrameDragTool {
 public:
  ~CPrintViewTool() override;
  // The mode's hints and the mode text "Print View Mode".
  void Activate(HWND window) override;
  HCURSOR GetCursor() override;
  void OnDrag(int16_t phase) override;
  // Cursor 1057, once GetCursor loaded it.
  HCURSOR LoadedCursor() const { return m_cursor.handle; }

 private:
  graphics::CursorHolder m_cursor{0, kPrintViewCursor};
};

// Prints the area of the active view's page when a printer is set and connected (nothing,
// and no message, otherwise).
void PrintDraggedArea(const geometry::BoundsL& area);

// The program's Print View tool (made on first use).
CPrintViewTool& PrintViewTool();

}  // namespace printing
