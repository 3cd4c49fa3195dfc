// The state contexts the tools publish: the selection of the current tool (SelectionContext),
// the tracked position (PositionContext) and the kind of position readout (ReadoutContext and
// the second readout context). The status line, the rulers, the menus and the ribbons listen.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "geometry/bounds.h"

namespace document {
class CSelection;
}

namespace framework {

// The current tool's selection and the summary of its state.
class CSelectionContext : public foundation::CStateContext {
 public:
  document::CSelection* Selection() const { return m_selection; }
  // Stores the selection and tells the listeners, only when it differs from the one held.
  void SetContextSelection(document::CSelection* selection,
                           const foundation::CStateListener* sender);

  // The summary the last rebuild gathered: how many symbols were selected.
  uint16_t symbolCount = 0;

 private:
  document::CSelection* m_selection = nullptr;
};
CSelectionContext& SelectionContext();

// The published position: a point and a rectangle relative to the page origin.
class CPositionContext : public foundation::CStateContext {
 public:
  geometry::PointL point = {0, 0};
  geometry::BoundsL rect = {0, 0, 0, 0};
};
CPositionContext& PositionContext();

// The status line's position readout: its kind (what the tool's readout shows) and flags.
class CReadoutContext : public foundation::CStateContext {
 public:
  int16_t kind = 0;
  uint16_t flags = 0;
};
CReadoutContext& ReadoutContext();
// The second readout context: its flag bit 0 says the hover report shows no drag readout.
CReadoutContext& SecondReadoutContext();

// Every context above back as at start-up, its listeners gone (tests).
void ResetToolContexts();

}  // namespace framework
