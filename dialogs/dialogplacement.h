// Where the dialogs that keep their position across runs find it: the
// program's placement store, which the application installs as the dialog
// framework's placement call at start-up. The rectangle of a template lives in
// list 108 of the profile document: entries 1 to 4 hold its left, top, right
// and bottom (screen coordinates), each as the property template id + 1001.
// [OnxQA] SaveLastDBPos of the program's settings (read once, default 1) turns
// the store off when it is 0.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace nativefile {
class CProfileDocument;
}

namespace dialogs {

inline constexpr uint16_t kDialogPlacementList = 108;
inline constexpr uint16_t kDialogPlacementKeyBase = 1001;

// With save 1: keeps rect, 1 when all four values were written. With save 0:
// fills rect and answers 1 only when all four values are kept (rect is left
// alone otherwise). 0 while the store is off, for a null rect, and for a
// template id whose property would pass the last property id.
int16_t DialogPlacementStore(RECT* rect, uint16_t templateId, int16_t save);
// The same over a given profile, with the switch given.
int16_t DialogPlacementStore(RECT* rect, uint16_t templateId, int16_t save, int16_t enabled,
                             nativefile::CProfileDocument& profile);

// Whether the store works: [OnxQA] SaveLastDBPos, read on the first call.
int16_t DialogPlacementEnabled();
// Makes the next call read the switch again.
void ForgetDialogPlacementSwitch();

}  // namespace dialogs
