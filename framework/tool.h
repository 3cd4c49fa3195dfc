// The tools as the frame and the views see them. Exactly one tool is the
// program's current tool (or none); commands that no map claims go to its
// command part, and the views switch it. A tool's command part is its event
// target, which the tool answers the edit commands through.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"

namespace framework {

class CToolBase : public CEventTarget {
 public:
  // A tool that goes while it is current leaves no current tool behind.
  ~CToolBase() override;

  // The part that receives the commands routed to the tool.
  CEventTarget& EventPart() { return *this; }

  // True when the tool is the current tool.
  virtual int16_t IsCurrent() const;
  // True when the tool can be used: by default, when a view is active.
  virtual int16_t IsAvailable() const;
};

// The current tool, null while there is none.
CToolBase* GetCurrentTool();
void SetCurrentTool(CToolBase* tool);
// True when tool is the current tool (false for null).
int16_t IsCurrentTool(const CToolBase* tool);

// What a drawing view offers for changing its tool: the one operation through
// which a view makes a tool its current one. rememberSticky asks the view to
// remember the tool it leaves when that tool wants it; the answer is 1 when
// the view's tool changed.
class CToolView {
 public:
  virtual int16_t SetTool(CToolBase* tool, int16_t rememberSticky) = 0;

 protected:
  ~CToolView() = default;
};

// The active view (document::GetActiveView) as a tool view; null while no view
// is active or the active one does not change tools.
CToolView* GetActiveToolView();

}  // namespace framework
