// What the print dialogs do when they are opened from the page sorter: they take the sorter's
// page selection, hold one change batch on the active-view context for their whole run (so
// that listeners see one change) and make the window's drawing view the active view while
// they run.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/statecontext.h"

namespace app {
class CMDIChildFrame;
}

namespace printing {

class CSorterSession {
 public:
  CSorterSession() = default;
  ~CSorterSession() { End(); }
  CSorterSession(const CSorterSession&) = delete;
  CSorterSession& operator=(const CSorterSession&) = delete;

  // When the active document window shows its sorter with a selection: the session begins
  // and true.
  bool Begin();
  // The sorter drawn again when asked, the view as it was, the batch ended and the active-view
  // context told. Nothing when no session runs.
  void End(bool repaintSorter = false);

  bool Active() const { return m_window != nullptr; }
  app::CMDIChildFrame* Window() const { return m_window; }
  // One '1' (selected) or '0' per page.
  const std::string& Selection() const { return m_selection; }

 private:
  app::CMDIChildFrame* m_window = nullptr;
  std::string m_selection;
  foundation::CStateContext::BatchToken m_batch = nullptr;
  bool m_activated = false;
};

}  // namespace printing
