// The guide settings the Display menu, the preferences and the snapping code
// share: seven snap-point switches (Bounds, Center, Pivot, Vertices, End
// Points, Mid Point and Control Points of the preferences) and the flags of
// the guides. Whoever changes them announces it on the record itself.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"

namespace framework {

enum : uint16_t {
  GUIDEFLAG_SELECTION = 0x0001,  // something is selected
  GUIDEFLAG_SNAP = 0x0002,       // snap to guides
  GUIDEFLAG_SHOW = 0x0004,       // show guides
  GUIDEFLAG_KEY_1052 = 0x0008,
};

class CGuideSettings : public foundation::CStateContext {
 public:
  int16_t snapPoints[7] = {0, 0, 1, 1, 1, 1, 1};
  uint16_t flags = GUIDEFLAG_SNAP | GUIDEFLAG_SHOW;
};

CGuideSettings& GuideSettings();

}  // namespace framework
