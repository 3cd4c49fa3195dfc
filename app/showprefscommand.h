// The Page Manager ribbon's Show Preferences button: the show preferences dialog on the
// preferences that the ribbon keeps from its first use, saved to onx.ini on OK. Shift with the
// click gives the full form of the dialog.
#pragma once

#include <memory>

#include "framework/eventtarget.h"
#include "showmedia/showprefs.h"

namespace app {

inline constexpr uint16_t kShowPrefsButton = 47;

class CShowPrefsCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  std::unique_ptr<showmedia::CVelaroPrefs> m_prefs;
};

}  // namespace app
