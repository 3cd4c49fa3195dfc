// The "&Recall" popup of the File menu: the recent-file list, numbered, one command each
// (2560 upwards); choosing an entry opens its file.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kRecallFirstCommand = 2560;
inline constexpr uint16_t kRecallMenuText = 135;  // "&Recall"
inline constexpr uint16_t kRecallEntryText = 77;  // "&%[0]i. %[1]s"
inline constexpr int kRecallMenuPosition = 4;

// Rewrites the popup from the recent-file list, making it (at position 4 of the File menu)
// the first time; "&Recall" is grey while the list is empty. Nothing without the window's
// menu.
void RebuildRecallMenu(HWND mainWindow);
// The popup, 0 until it was made.
HMENU RecallMenu();
// Forgets the popup (its menu bar went with the window).
void ForgetRecallMenu();

// The commands of the entries: a file that exists opens; a missing one is told (28687) and,
// like one that did not open, leaves the list.
class CRecallCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace dialogs
