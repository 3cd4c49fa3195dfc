// The palette panel docked in the Style ribbon: the current palette's colours as a strip two
// cells high (control 40). A click gives the current interior fill or line the cell's colour
// as the floating palette's does, the cell under the pointer is named in the hint line, and
// Enter (button 1) hands the focus back to the main window. It follows the program's palettes
// while its ribbon shows.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "win/windows.h"

namespace app {

inline constexpr uint16_t kDockedPaletteControl = 40;

class CDockedPalettePanel : public framework::CEventTarget, public foundation::CStateListener {
 public:
  ~CDockedPalettePanel() override;

  // The ribbon's window was made: the control is set up and the panel listens.
  void Attach(HWND ribbon);
  // The ribbon goes: the panel stops listening.
  void Detach();
  HWND Control() const;

  // 40: a click applies the cell, a hover shows its hint; 1: the focus goes back to the main
  // window. EVT_QUERY 1.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The palettes or the selection changed: the control shows the current palette.
  void OnChange(foundation::CStateContext* context) override;

 private:
  HWND m_ribbon = 0;
  bool m_listening = false;
};

}  // namespace app
