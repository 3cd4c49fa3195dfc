// A change of the current line, line ends or interior fill carried to the selected symbols of
// the active view as one undoable edit ("&Undo Style Change"). A switch suspends it while the
// program itself puts a symbol's attributes into the contexts (picking a style up), so that
// they do not flow back into the selection.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"

namespace app {

// Whether attribute changes are kept from the selection.
bool AttributeApplicationSuspended();

// Holds the switch for its lifetime (nested holders keep it until the outermost goes).
class CSuspendAttributeApplication {
 public:
  CSuspendAttributeApplication();
  ~CSuspendAttributeApplication();
  CSuspendAttributeApplication(const CSuspendAttributeApplication&) = delete;
  CSuspendAttributeApplication& operator=(const CSuspendAttributeApplication&) = delete;
};

// The changed context is the current line, line-ends or fill context: every selected symbol
// whose attribute of that kind differs from the context's takes a copy of it, all under one
// undo step. 0 with the switch set, for another context, without an active view or without a
// selection; 1 when the step ran (even when no symbol needed a change).
int16_t ApplyAttributeChangeToSelection(foundation::CStateContext* changed);

}  // namespace app
